#pragma once
// The gallery window's side of the phone tree's drag and drop
// (IGallerySection), and the rules of its own drags and drops that need no
// widget.

#include "shell/SectionForms.h"

#include <QList>
#include <QStringList>
#include <Qt>

class QUrl;

class TFileTreeItem;

// The window's fields FilesGrid and ThumbsList hide the interface's
// functions of those names; the window answers them here instead.
class TGallerySectionSide : public IGallerySection
{
public:
    QObject *FilesGrid() const final { return GridSource(); }
    QObject *ThumbsList() const final { return ListSource(); }

protected:
    virtual QObject *GridSource() const = 0;
    virtual QObject *ListSource() const = 0;
};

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
