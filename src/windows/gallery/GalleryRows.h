#pragma once
// The gallery's row record and what is asked of rows without any widget:
// the record each row of the file grid and the folder tree carries, the
// melody format of a file name, whether a row has local data or still
// needs reading, and the read-only test of a whole view.
//
// A row names its file by phone path, never by a pointer into the file
// tree: a whole-phone read or a rescan may free tree items inside any
// transaction's wait, and a row then simply finds nothing (Resolve).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class TAbstractFileManager;
class TFileTreeItem;
class TMobileFile;

struct TFileRec
{
    // Phone path of the row's file or folder (PathKey-equal to the item's).
    QString Path;
    // The picture as the views show it, decoded at their size; commands
    // that need the whole picture read the local copy.
    QImage Picture;
    QByteArray MelodyData;
    // MelodyFormatIndex of the name for melodies; 0 otherwise.
    quint8 SoundFormat = 0;
    QByteArray VideoData;
    // Thumbnail list only: the item drawn ready, plain and selected, so that
    // painting an item is one picture copy.
    QImage Tile;
    QImage SelectedTile;
    // Thumbnail list only: the picture is still to be loaded. Loading clears
    // it whether a picture came or not, so each item is loaded once a fill.
    bool PicturePending = false;
    // Thumbnail list only: the caption of an item a writer added (its name
    // without extension, cut to the tile); empty shows the file's name.
    QString Caption;

    // The unique id of the memory card the row's file was listed from; 0
    // for a drive of the phone's own. Another card in the drive holds
    // other files under the same paths: the row finds its file on its own
    // card only, so that a step by its path is refused there rather than
    // done on the card in the drive.
    quint32 VolumeId = 0;

    // Path and VolumeId of the item, as `files` listed it.
    void Take(const TAbstractFileManager &files, const TFileTreeItem &item);
    // The row's item in `files` now; none once it left the tree. The item
    // found is kept until the tree frees any item.
    TFileTreeItem *Resolve(const TAbstractFileManager *files) const;

private:
    mutable TFileTreeItem *item_ = nullptr;
    mutable const TAbstractFileManager *itemFiles_ = nullptr;
    mutable quint64 itemFreedCount_ = 0;
};

// The row's file, none when the row's item is gone or holds no file.
const TMobileFile *RowFile(const TAbstractFileManager *files, const TFileRec &rec);

// The melody formats by extension; 0 (".rng"), 5 (".awb") and 8 (".ra")
// are formats the window does not play. Any other extension gives 11.
int MelodyFormatIndex(const QString &fileName);
bool IsPlayableSoundFormat(int format);

// Window media kinds (0 images, 1 melodies, 2 videos, 3 all) as the file
// model numbers them (pmk*).
inline int FileModelKind(int mediaKind)
{
    return mediaKind + 1;
}

// Images: the row holds a picture; melodies and videos: the local copy is
// on disk.
bool HasLocalData(const TFileRec &rec, const TMobileFile *file, int mediaKind);
// The row's local copy is not on disk.
bool NeedsReading(const TMobileFile *file);

// The local copy of the phone file at `path` when it is on disk; empty when
// the file left the tree, was never read or its copy is gone.
QString GalleryLocalCopy(const TAbstractFileManager *files, const QString &path);
// False at the root (or with no folder); else true when the view has rows
// and none holds a writable file (rows without a file count as read-only).
bool AllFilesReadOnly(bool atRoot, const QList<const TMobileFile *> &rowFiles);

// Loads the whole local copy into MelodyData (file-model kind 2) or
// VideoData (3); a copy that cannot be read leaves the field as it was.
void LoadLocalBody(TFileRec &rec, const TMobileFile *file, int fileModelKind);
// The same into `body`.
bool LoadLocalBody(const TMobileFile *file, QByteArray &body);

// The longest new name the in-place editor takes for a file at `phonePath`:
// the whole path stays within the phone's 255 characters.
int GalleryNameMaxLength(const QString &phonePath);
