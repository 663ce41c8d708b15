#pragma once
// TAbstractFileManager: the phone-independent half of a phone's file service.
// It owns the file tree, the special media folders, the hidden-folder list,
// the local-copy and thumbnail rules, the path look-ups and the listing file
// that keeps the tree between runs ("Files.dat", or "amFiles.dat" for the
// applications' own file manager). The phone operations are left to the
// phone's file service.
//
// Listing file: one line per node, depth first (every node followed at once
// by its subtree, the root itself without a line), lines ended by CR LF.
// Each line holds eleven fields, each followed by a TAB: path, parent path,
// IsFolder, IsHidden, IsReadOnly, IsSystem ("1"/"0"), Size (decimal), Date
// (days, decimal with "."), file name of the local copy, VolumeId (decimal),
// file name of the thumbnail. The text is Windows-1252 when every path fits
// it, as other readers of the file expect; otherwise UTF-8 behind a byte
// order mark, so that no name is narrowed to "?".

#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "platform/UnreadableFiles.h"

#include <QIODevice>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// Progress of the agent's file transfers and deletes: the file, the current
// part, the part count, the kind (0 reading, 1 writing, 2 deleting) and a
// cancel flag that the callee sets.
using TFilePartProgress =
    std::function<void(const QString &fileName, qint32 part, qint32 partCount, quint8 kind, bool &cancel)>;

// Progress of the folder reads: the folder, the folders scanned so far, a
// cancel flag that the callee sets, the media kind and the entries seen so far.
using TReadTreeProgress =
    std::function<void(const QString &folder, int foldersScanned, bool &cancel, int kind, int entriesSeen)>;

// Media kinds of files and folders.
enum : int {
    pmkOther = 0,
    pmkImages = 1,
    pmkSounds = 2,
    pmkVideos = 3,
    pmkMixed = 4,
    pmkThumbnails = 5,
};

// Drive kinds of phone paths.
enum : int {
    dkOther = 0,
    dkPhoneMemory = 1,
    dkMemoryCard = 3,
    dkROM = 4,
};

// The extensions of a media kind, lower case, each enclosed in ";";
// empty for any other kind.
QString GetMediaExtensions(int kind);
// Whether a file name's extension belongs to the kind.
bool IsFileOfKind(const QString &fileName, int kind);
// The first kind (pmkImages to pmkVideos) whose extensions hold the file
// name's, else pmkOther.
int FileNameMediaKind(const QString &fileName);
// 1 equal, 2 `b` a prefix of `a`, 3 `a` a prefix of `b`, else 0; any case.
int ComparePaths(const QString &a, const QString &b);
// "tmb_", the name up to and including its first ".", then "jpg".
QString GetThumbnailName(const QString &file);

// Writes a JPEG of the picture `localFile` whose longer side is `size` to
// `target`; false when the file is no picture, is no larger than that
// already, or nothing could be written. The picture code lives above the
// phone's file tree and hands its writer in at start; without one no
// thumbnails are made.
using TThumbnailWriter = bool (*)(const QString &localFile, const QString &target, int size);
void SetThumbnailWriter(TThumbnailWriter writer);

class TAbstractFileManager
{
public:
    TAbstractFileManager();
    virtual ~TAbstractFileManager();

    TAbstractFileManager(const TAbstractFileManager &) = delete;
    TAbstractFileManager &operator=(const TAbstractFileManager &) = delete;

    // ---- phone operations (the phone's file service) ----
    // Status results: 0 done, 1 not found, 11 already exists, 12 path not
    // found, 2 target not a folder, 255 busy or no transport.
    virtual bool ScanDrives(bool ownBusy) = 0;
    virtual bool ReadFolder(TFileTreeItem *folder) = 0;
    virtual bool ReadTree(TFileTreeItem *node, int kind, bool ownBusy, bool force,
                          const TReadTreeProgress &progress) = 0;
    virtual TFileTreeItem *CreateFolder(TFileTreeItem *parent, const QString &name, bool ownBusy,
                                        int &status) = 0;
    virtual int DeleteFolder(TFileTreeItem *folder, bool ownBusy) = 0;
    virtual int RenameFolder(TFileTreeItem *folder, const QString &newName, bool ownBusy) = 0;
    virtual int RenameFile(TFileTreeItem *file, const QString &newName, bool ownBusy) = 0;
    virtual int DeleteFile(TFileTreeItem *file, bool ownBusy) = 0;
    virtual bool DownloadFile(TFileTreeItem *file, int &status, bool ownBusy,
                              const TFilePartProgress &progress) = 0;
    virtual TFileTreeItem *CopyFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                    const QString &newName, bool ownBusy, int &status) = 0;
    virtual TFileTreeItem *MoveFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                    const QString &newName, bool ownBusy, int &status) = 0;
    virtual TFileTreeItem *UploadFile(TFileTreeItem *targetFolder, const QString &name, bool ownBusy,
                                      const TFilePartProgress &progress, int &status,
                                      const QString &localFile) = 0;
    virtual int GetDriveKind(const QString &path) = 0;
    virtual QString GetStandardFolder(int kind, int location) = 0;
    virtual void InitSpecialFolders(quint32 cardVolumeId) = 0;

    // ---- listing ----
    // A missing file loads nothing (and, with the flag, sets up the special
    // folders). Damaged lines are skipped and the rest loaded; the result is
    // then false and ListingError() says why. Into an empty tree every
    // other line becomes a node of its own below the node its parent path
    // names, so a listing that was written reads back into the tree that
    // wrote it; over nodes already there, the lines refresh them.
    // A file that is not a regular one is refused; one larger than
    // MaxListingSize is refused and set aside (UnreadableFiles.h). When it
    // cannot be set aside, every save to it is refused until it can.
    virtual bool LoadListing(const QString &file, bool setUpSpecialsWhenMissing);
    // The listing's bytes as LoadListing reads them from its file, into the
    // tree; false, with ListingError() naming `name` and `damagedLines`
    // (when given) counting the lines skipped, when lines were damaged or
    // refused. Nothing is set aside: that is the file's load's part.
    bool LoadListingFrom(const QByteArray &bytes, const QString &name, int *damagedLines = nullptr);
    // A phone's tree of tens of thousands of files lists in a few megabytes.
    static constexpr qint64 MaxListingSize = 64 * 1024 * 1024;
    // Written atomically; false (ListingError() says why) when it failed,
    // the old file then staying whole, and while `file` is an oversized
    // listing that could not be set aside.
    virtual bool SaveListing(const QString &file);
    // The same listing written to `device`; false (ListingError() says why)
    // when the device refused some of it.
    bool SaveListingTo(QIODevice &device);
    QString ListingError() const { return listingError_; }
    // Appends the node's line and those of its subtree to `text`.
    void WriteListingItem(TFileTreeItem *node, QString &text);
    // The whole listing as the file holds it: Windows-1252, or UTF-8 after a
    // byte-order mark when a name needs it.
    QByteArray ListingBytes();

    // ---- state ----
    TFileTreeItem *Root() const { return root_.get(); }
    TSpecialDirectoryList &SpecialFolders() { return *specialFolders_; }
    const TSpecialDirectoryList &SpecialFolders() const { return *specialFolders_; }

    bool CreateThumbnails = false; // downloads and uploads make thumbnails
    QStringList HiddenFolders;     // never added to the tree by a read
    QString KeepFolder;            // when set, deleted local copies go here
    QString ListingBase;           // host folder of the local copies named in the listing
    quint32 CardVolumeId = 0;      // memory card present, 0 when none
    QChar CardLetter;              // its drive letter, upper case; null when none

    // ---- look-ups ----
    bool IsHiddenFolder(const QString &path) const;
    bool IsOnMemoryCard(const QString &path) const;
    TFileTreeItem *FindItem(const QString &path) const;
    TFileTreeItem *FindItemFrom(TFileTreeItem *node, const QString &path) const;
    TFileTreeItem *FindItemByNameFrom(TFileTreeItem *node, const QString &name) const;
    TFileTreeItem *FindItemOrByName(const QString &path, bool exactOnly) const;
    // The file nodes below `node` whose extension belongs to the kind (every
    // file for a kind without a list), depth first; another memory card's
    // nodes are left out. The nodes stay owned by the tree.
    QList<TFileTreeItem *> CollectFilesOfKind(TFileTreeItem *node, int kind, quint32 cardVolumeId);

    // ---- local files ----
    // A free host path in the listing base for a local copy of `phonePath`.
    QString LocalCopyPath(const QString &phonePath) const;
    // A JPEG thumbnail beside `localFile` whose longer side is `size` (made
    // by the thumbnail writer); empty when the file is no picture, is no
    // larger than that already, the thumbnail could not be written or no
    // writer is installed.
    QString MakeThumbnail(const QString &localFile, int size);
    // Moves a local copy into the keep folder (answering the name it got
    // there) or deletes it. A copy that cannot be moved is kept, not lost.
    QString ArchiveLocalFile(const QString &localFile);

private:
    // A listing line's node, appended below `parent`.
    TFileTreeItem *AddListedNode(TFileTreeItem *parent, std::unique_ptr<TMobileFile> entry, quint32 volumeId);
    std::unique_ptr<TFileTreeItem> root_;
    std::unique_ptr<TSpecialDirectoryList> specialFolders_;
    QString listingError_;
    // The listing that was too large to load and could not be set aside.
    TUnreadCacheFiles unreadListing_;
};
