#pragma once
// The folder bar's combo box: one entry per known phone-data folder, the
// quick-list folders first, a separator line before the others, each entry
// with its phone count and the work folder marked; drawn by
// TFolderBarDelegate (the separator as a 3-pixel line).

#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QComboBox;
class TTarnelDirectories;

// The item data role that holds an entry's index in the folder list; -1 for
// the separator.
inline constexpr int FolderIndexRole = Qt::UserRole + 1;

struct TFolderBarEntry
{
    QString Text;
    // Index in the folder list; -1: the separator.
    int Folder = -1;
};

// The entries in their order; `workFolder` is the index of the work folder
// (-1: none). The folder the phone list works in (`currentFolder`) counts
// at least the `knownPhones` the list holds, also those whose data is not
// written yet.
QList<TFolderBarEntry> FolderBarEntries(const TTarnelDirectories &folders, int workFolder, int currentFolder = -1,
                                        int knownPhones = 0);

// Fills the combo box with the entries and selects the entry of folder
// `current` (none when it is not in the list), without signalling a choice.
void FillFolderBar(QComboBox *combo, const QList<TFolderBarEntry> &entries, int current);

class TFolderBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int SeparatorHeight = 3;
    static constexpr int TextIndent = 2;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
