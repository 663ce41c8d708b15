#pragma once
// The small pictures of the gallery's grid, folder tree and tool buttons:
// the shared picture table's by image index, and the folder and file icons,
// kept once because a tree of thousands of rows asks for them on every
// paint.

#include <QHash>
#include <QIcon>
#include <QString>

enum class TGalleryIcon { Folder, File };

const QIcon &GalleryIcon(TGalleryIcon icon);

// The picture of an image index: 79 phone memory and ROM, 271 memory card,
// 78 another drive, 297 local copy on disk, 298 not read, 272 read-only,
// 353 no picture; 264 to 266, 273 to 275 and 347 to 349 add, delete and
// delete all of images, melodies and videos; 65 and 66 the sort
// directions, 335 open folder and 350 preview. An empty icon for any other.
const QIcon &GalleryImage(int index);

// The image index of a drive kind (dk*).
int DriveImageIndex(int driveKind);

// The shell icon indexes of the files the window lists, asked of the
// desktop once per extension and window (GetFileIcons).
class TGalleryFileIcons
{
public:
    // The open (selected) and normal small icon indexes of a local file's
    // type; a name without a local copy takes the type without extension.
    void GetFileIcons(const QString &localFile, int &openIndex, int &index);
    int CachedTypes() const { return int(IconCache.size()); }

private:
    QHash<QString, int> IconCache;
    QHash<QString, int> OpenIconCache;
};
