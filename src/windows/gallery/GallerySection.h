#pragma once
// The gallery window's side of the phone tree's drag and drop
// (IGallerySection) and the rules by which the tree's drives and folders
// take its files, and the rules of its own drags and drops that need no
// widget.

#include "shell/SectionRegistry.h"

#include <QList>
#include <QStringList>
#include <Qt>

class QUrl;

class TFileTreeItem;

// The gallery window as a source of files dropped on a folder.
class IGallerySection
{
public:
    virtual ~IGallerySection();
    virtual QObject *FilesGrid() const = 0;
    virtual QObject *ThumbsList() const = 0;
    // A file move of the window runs.
    virtual bool FileMoveRunning() const = 0;
    // The selected items of the grid or the thumbnail list.
    virtual QList<TFileTreeItem *> SelectedItems(const QObject *source) const = 0;
    virtual void MoveFilesToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) = 0;
    virtual void MoveThumbsToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) = 0;

    // The list holds a file whose read-only attribute is clear.
    static bool HasWritableFiles(const QList<TFileTreeItem *> *items);
};

// The controls FilesGrid and ThumbsList of the window's panes share the
// interface's names; the window answers them here.
class TGallerySectionSide : public IGallerySection
{
public:
    QObject *FilesGrid() const final { return GridSource(); }
    QObject *ThumbsList() const final { return ListSource(); }

protected:
    virtual QObject *GridSource() const = 0;
    virtual QObject *ListSource() const = 0;
};

// The gallery section's part in the tree's drag and drop: the window's
// writable files move into a drive or folder of the same phone.
TSectionDrops GalleryTreeDrops();

// Whether a drag of the grid or the folder tree may start on `item`: a
// writable file of a connected phone, and Ctrl not held (Ctrl there means
// a selection, not a drag).
bool GalleryDragAllowed(const TFileTreeItem *item, bool connected, Qt::KeyboardModifiers modifiers);

// Whether files may be dropped into `target` (a drive or folder): never
// into ROM, nor onto a memory card the phone has no letter for.
bool GalleryDropTargetAllowed(const TFileTreeItem *target, int driveKind, bool phoneHasMemoryCard);

// The dropped files a window of `mediaKind` (0 images, 1 melodies, 2 videos)
// takes: local, existing, regular files whose extension is of that kind.
QStringList GalleryDroppedFiles(const QList<QUrl> &urls, int mediaKind);
