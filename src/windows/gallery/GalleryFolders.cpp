/*
 * Builds the rows of the gallery's folder tree from the phone's file tree, for one media kind at a
 * time. Fill empties the model, picks and sorts the drives, and has each drive's branch built by
 * recursion, with one row of cells per item. It sets the card's name and the sort order first,
 * because the rows depend on both. Each row carries its phone path in a hidden cell, and the path
 * lookups in both directions rest on that cell. Counts, sizes and colours are taken when a row is
 * made, so a change on the phone shows only after another Fill.
 */
#include "windows/gallery/GalleryFolders.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GallerySort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool IsBlankName(const QString &text)
{
    return text.trimmed().isEmpty();
}

// One child of a node with what its place among its siblings needs.
struct TFolderChild
{
    // The collation key is worked out once per child, so that the sort does not collate the same
    // names again for each comparison.
    TFileTreeItem *Item;
    bool File;
    QCollatorSortKey Name;
};

// Folders before files; each group by name in the locale's order.
std::vector<TFileTreeItem *> SortedChildren(const TFileTreeItem *item, const QCollator &names)
{
    std::vector<TFolderChild> children;
    children.reserve(size_t(item->GetChildCount()));
    for (int i = 0; i < item->GetChildCount(); ++i) {
        TFileTreeItem *child = item->GetChild(i);
        children.push_back({child, child->GetKind() == tikFile, names.sortKey(child->GetName())});
    }
    // The stable sort leaves children with equal names in the order of the file tree. For example
    // b.jpg, Zoo (a folder) and a.jpg come out as Zoo, a.jpg, b.jpg.
    std::stable_sort(children.begin(), children.end(), [](const TFolderChild &a, const TFolderChild &b) {
        if (a.File != b.File)
            return !a.File;
        return a.Name.compare(b.Name) < 0;
    });
    std::vector<TFileTreeItem *> sorted;
    sorted.reserve(children.size());
    for (const TFolderChild &child : children)
        sorted.push_back(child.Item);
    return sorted;
}

} // namespace

TGalleryFoldersModel::TGalleryFoldersModel(QObject *parent) : QStandardItemModel(0, FoldersColumnCount, parent)
{
    RetranslateHeader();
}

void TGalleryFoldersModel::RetranslateHeader()
{
    // Labels go by position, so this list has to follow the order of the columns; the first two
    // and the last show no title.
    setHorizontalHeaderLabels({QString(), QString(), tr("Name"), tr("Type"), tr("Total Files"), tr("Total Size"),
                               QString()});
}

// Rebuilds everything, so indexes and items from before the call are no longer valid; a caller
// that needs its place again keeps the path and asks IndexOfPath.
void TGalleryFoldersModel::Fill(TFileManager &files, int kind, bool showAllFlashFolders, const QString &cardName)
{
    cardName_ = cardName;
    // The locale's order as it is now.
    names_ = GalleryNameCollator();
    // Removing the rows keeps the header, which clear would drop. It happens before the root is
    // checked, so without a root the tree ends up empty.
    removeRows(0, rowCount());
    TFileTreeItem *root = files.Root();
    if (!root)
        return;
    // A card drive stays when its volume id is this one or 0. With card 7 in the phone, drives
    // with ids 7 and 0 are kept and one with id 5 is skipped.
    const quint32 card = files.CardVolumeId;
    std::vector<TFileTreeItem *> drives;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        TFileTreeItem *drive = root->GetChild(i);
        if (drive->GetKind() != tikDrive)
            continue;
        // A card that is not in the phone now.
        if (files.GetDriveKind(drive->GetPath()) == dkMemoryCard && drive->VolumeId != 0 && drive->VolumeId != card)
            continue;
        drives.push_back(drive);
    }
    std::stable_sort(drives.begin(), drives.end(), [](const TFileTreeItem *a, const TFileTreeItem *b) {
        return PathKey(a->GetPath()) < PathKey(b->GetPath());
    });
    for (TFileTreeItem *drive : drives) {
        if (IsBlankName(drive->GetName()) && IsBlankName(drive->GetPath()))
            continue;
        // Drives of another kind are dropped, while mixed ones and those of no special kind stay
        // in the running.
        const int media = files.GetMediaKind(drive);
        if (media != kind && media != pmkOther && media != pmkMixed)
            continue;
        // A memory card is shown even when it holds nothing of the kind; another drive needs at
        // least one matching file.
        if (files.GetDriveKind(drive->GetPath()) != dkMemoryCard && !files.ContainsKind(drive, kind))
            continue;
        AddFolderNode(files, kind, drive, nullptr, showAllFlashFolders);
    }
}

// Adds the item and, by recursion, what lies below it. A null parent means the top level of the
// model.
void TGalleryFoldersModel::AddFolderNode(TFileManager &files, int kind, TFileTreeItem *item, QStandardItem *parent,
                                         bool showAll)
{
    // The node's subtree is built before the node joins the tree, so the
    // views hear of each drive once, not of every file.
    QList<QStandardItem *> row;
    // An item without an entry gets no row of its own; its children then go to the parent given.
    QStandardItem *node = parent;
    if (item->Entry()) {
        row = MakeRow(files, kind, item);
        node = row.first();
    }
    for (TFileTreeItem *child : SortedChildren(item, names_)) {
        const QString path = child->GetPath();
        if (IsBlankName(path))
            continue;
        const TreeItemKind childKind = child->GetKind();
        if (childKind == tikFile) {
            // A file of the kind has the kind; files in thumbnail folders
            // are never reached, as their folders are not.
            if (IsFileOfKind(path, kind))
                AddFolderNode(files, kind, child, node, showAll);
            continue;
        }
        // With showAll, each folder on the card is taken even if empty, except thumbnail folders.
        // Otherwise a folder must be of the kind, mixed or unclassified, and also contain a file
        // of the kind.
        const int media = files.GetMediaKind(child);
        if (showAll && childKind == tikFolder && media != pmkThumbnails && files.GetDriveKind(path) == dkMemoryCard) {
            AddFolderNode(files, kind, child, node, showAll);
            continue;
        }
        if (media != kind && media != pmkOther && media != pmkMixed)
            continue;
        if (files.ContainsKind(child, kind))
            AddFolderNode(files, kind, child, node, showAll);
    }
    // No row was made, and the children have already been added to the parent.
    if (row.isEmpty())
        return;
    if (parent)
        parent->appendRow(row);
    else
        appendRow(row);
}

// The caller owns the returned items until it appends the row. Cells with nothing to show stay
// null, so code that walks the row has to test each one.
QList<QStandardItem *> TGalleryFoldersModel::MakeRow(TFileManager &files, int kind, TFileTreeItem *item) const
{
    // Only the cells that show something get an item: a tree of tens of
    // thousands of files is made of them.
    QList<QStandardItem *> row(FoldersColumnCount, nullptr);
    // Creates a cell at its first use and returns the same one afterwards; none of them can be
    // edited in the view.
    const auto cell = [&row](int column) {
        if (!row[column]) {
            row[column] = new QStandardItem;
            row[column]->setEditable(false);
        }
        return row[column];
    };
    const TMobileFile *file = item->Entry();
    const TreeItemKind itemKind = item->GetKind();
    const QString path = item->GetPath();
    cell(fcHidden)->setData(path, PathRole);
    cell(fcHidden)->setData(int(itemKind), KindRole);
    switch (itemKind) {
    case tikDrive: {
        const int driveKind = files.GetDriveKind(path);
        cell(fcName)->setText(DriveTreeCaption(driveKind, path, cardName_));
        cell(fcName)->setIcon(GalleryImage(DriveImageIndex(driveKind)));
        cell(fcType)->setText(DriveTypeText(driveKind));
        break;
    }
    case tikFolder:
        cell(fcName)->setText(item->GetName());
        cell(fcName)->setIcon(GalleryIcon(TGalleryIcon::Folder));
        cell(fcType)->setText(FolderTypeText());
        break;
    default: {
        const QString name = item->GetName();
        cell(fcName)->setText(name);
        cell(fcName)->setIcon(GalleryIcon(TGalleryIcon::File));
        cell(fcType)->setText(FileTypeText(name, kind - 1));
        // Must come after the texts are set, because it colours just the cells that exist by then.
        // It goes by the recorded local path alone and does not look at the disk, which would cost
        // a check per file.
        if (file && file->LocalPath.isEmpty())
            for (QStandardItem *shown : row)
                if (shown)
                    shown->setForeground(UnreadFileColor);
        break;
    }
    }
    // Only drives and folders show totals; in a file's row both cells stay empty.
    if (itemKind != tikFile) {
        const quint32 card = files.CardVolumeId;
        cell(fcTotalFiles)->setText(QString::number(files.CountFiles(item, kind, card)));
        cell(fcTotalFiles)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell(fcTotalSize)->setText(TotalSizeText(files.GetTotalSize(item, kind, card)));
    }
    return row;
}

// The search covers all levels and stops at the first hit. MatchFixedString without the case flag
// ignores upper and lower case. The index found is in the hidden column, so callers move to the
// column they need.
QModelIndex TGalleryFoldersModel::IndexOfPath(const QString &path) const
{
    const QModelIndexList found =
        match(index(0, fcHidden), PathRole, path, 1, Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchFixedString);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QString TGalleryFoldersModel::PathAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return QString();
    // Works for a cell of any column, since the path is read from the hidden cell of the same row.
    // The parameter hides the method of the same name, hence the explicit this.
    return this->index(index.row(), fcHidden, index.parent()).data(PathRole).toString();
}
