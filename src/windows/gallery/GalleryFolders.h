#pragma once
// The gallery's folder tree of one media kind: the drives of the phone's
// file tree that can hold the kind, their folders and the files of the
// kind, each level with folders before files in the locale's name order,
// and the columns of type, file count and total size. Each row names its
// file-tree item by path (TFileRec), so a rescan leaves no dangling rows.

#include <QCollator>
#include <QStandardItemModel>

class TFileManager;
class TFileTreeItem;

// The folder tree's columns.
enum TFoldersColumn : int {
    fcHidden = 0,
    fcIcon = 1,
    fcName = 2,
    fcType = 3,
    fcTotalFiles = 4,
    fcTotalSize = 5,
    fcRest = 6,
    FoldersColumnCount = 7,
};

class TGalleryFoldersModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // On column 0 of each row: the phone path and the tik* kind.
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int KindRole = Qt::UserRole + 2;

    explicit TGalleryFoldersModel(QObject *parent = nullptr);

    // The columns' captions in the language now in use.
    void RetranslateHeader();

    // Refills the tree for file-model kind `kind` (pmk*): every drive that
    // can hold it (a card drive only of the card in the phone now), with
    // `showAllFlashFolders` every folder on the card but the thumbnail ones.
    // The card's drive is captioned with `cardName` when it has one.
    void Fill(TFileManager &files, int kind, bool showAllFlashFolders, const QString &cardName);
    // The row of the item's path; invalid when the tree has none.
    QModelIndex IndexOfPath(const QString &path) const;
    QString PathAt(const QModelIndex &index) const;

private:
    void AddFolderNode(TFileManager &files, int kind, TFileTreeItem *item, QStandardItem *parent, bool showAll);
    QList<QStandardItem *> MakeRow(TFileManager &files, int kind, TFileTreeItem *item) const;

    QString cardName_;
    QCollator names_;
};
