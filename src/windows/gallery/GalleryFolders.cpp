#include "windows/gallery/GalleryFolders.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GallerySort.h"
#include "windows/gallery/GalleryTexts.h"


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
    setHorizontalHeaderLabels({QString(), QString(), tr("Name"), tr("Type"), tr("Total Files"), tr("Total Size"),
                               QString()});
}

void TGalleryFoldersModel::Fill(TFileManager &files, int kind, bool showAllFlashFolders, const QString &cardName)
{
    cardName_ = cardName;
    removeRows(0, rowCount());
    TFileTreeItem *root = files.Root();
    if (!root)
        return;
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
        const int media = files.GetMediaKind(drive);
        if (media != kind && media != pmkOther && media != pmkMixed)
            continue;
        if (files.GetDriveKind(drive->GetPath()) != dkMemoryCard && !files.ContainsKind(drive, kind))
            continue;
        AddFolderNode(files, kind, drive, nullptr, showAllFlashFolders);
    }
}

void TGalleryFoldersModel::AddFolderNode(TFileManager &files, int kind, TFileTreeItem *item, QStandardItem *parent,
                                         bool showAll)
{
    QStandardItem *node = parent;
    if (item->Entry()) {
        const QList<QStandardItem *> row = MakeRow(files, kind, item);
        if (parent)
            parent->appendRow(row);
        else
            appendRow(row);
        node = row.first();
    }
    static const QCollator names = GalleryNameCollator();
    for (TFileTreeItem *child : SortedChildren(item, names)) {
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
}

QList<QStandardItem *> TGalleryFoldersModel::MakeRow(TFileManager &files, int kind, TFileTreeItem *item) const
{
    QList<QStandardItem *> row;
    for (int column = 0; column < FoldersColumnCount; ++column) {
        auto *cell = new QStandardItem;
        cell->setEditable(false);
        row.append(cell);
    }
    const TMobileFile *file = item->Entry();
    const TreeItemKind itemKind = item->GetKind();
    row[fcHidden]->setData(item->GetPath(), PathRole);
    row[fcHidden]->setData(int(itemKind), KindRole);
    switch (itemKind) {
    case tikDrive: {
        const int driveKind = files.GetDriveKind(item->GetPath());
        row[fcName]->setText(DriveTreeCaption(driveKind, item->GetPath(), cardName_));
        row[fcName]->setIcon(GalleryImage(DriveImageIndex(driveKind)));
        row[fcType]->setText(DriveTypeText(driveKind));
        break;
    }
    case tikFolder:
        row[fcName]->setText(item->GetName());
        row[fcName]->setIcon(GalleryIcon(TGalleryIcon::Folder));
        row[fcType]->setText(FolderTypeText());
        break;
    default:
        row[fcName]->setText(item->GetName());
        row[fcName]->setIcon(GalleryIcon(TGalleryIcon::File));
        row[fcType]->setText(FileTypeText(item->GetName(), kind - 1));
        if (file && file->LocalPath.isEmpty())
            for (QStandardItem *cell : row)
                cell->setForeground(UnreadFileColor);
        break;
    }
    if (itemKind != tikFile) {
        const quint32 card = files.CardVolumeId;
        row[fcTotalFiles]->setText(QString::number(files.CountFiles(item, kind, card)));
        row[fcTotalFiles]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row[fcTotalSize]->setText(TotalSizeText(files.GetTotalSize(item, kind, card)));
    }
    return row;
}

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
    return this->index(index.row(), fcHidden, index.parent()).data(PathRole).toString();
}
