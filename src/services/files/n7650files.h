#pragma once
// TFileManager: the file service of one Symbian phone. It reads the phone's
// drives and folders over the system service's file commands into the file
// tree, keeps local copies and thumbnails in step with what the phone holds,
// and creates, deletes, renames, copies, moves, downloads and uploads files
// and folders. It also knows each drive's kind, each family's standard media
// folders and the special Images, Sounds and Videos folders
// (MediaFolders.cpp).
//
// Every operation that talks to the phone runs on the UI thread inside agent
// transactions. With `ownBusy` it refuses while the link is busy (answering
// its failure value: false, none or 255) and holds the busy flag for its run;
// operations called from inside another pass false. Without a link the
// phone operations fail the same way.

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "services/files/RenamesInDoubt.h"
#include "services/files/UnfinishedUploads.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class T7650System;

// The files below a node and their bytes by media kind (pmk*).
struct TMediaTotals
{
    int Count[pmkThumbnails + 1] = {};
    qint64 Size[pmkThumbnails + 1] = {};

    // Of the kind; 0 every file.
    int CountOf(int kind) const;
    qint64 SizeOf(int kind) const;
};

class IPhone;

// What the file manager needs of the phone it serves. A phone that talks to
// the agent gives it through SetPhone(IPhone *) (its agent system and its
// system view's card); tests and other owners may implement it themselves.
class IFileManagerPhone
{
public:
    virtual ~IFileManagerPhone() = default;

    // The phone's system service; its transport is the link (none while the
    // phone is not connected).
    virtual T7650System *FileSystem() = 0;
    virtual qint32 FileModelNumber() const = 0;
    // The memory card in the phone now: its unique id (0 none) and upper-case
    // drive letter (null none).
    virtual quint32 CardUniqueId() const = 0;
    virtual QChar CardDriveLetter() const = 0;
    // The phone's cache folder on the computer; empty when it has none.
    virtual QString CacheFolder() const = 0;
    // The phone's IMEI, which the lists kept in the cache folder name.
    virtual QString PhoneIMEI() const { return QString(); }
};

// Status of the operations beyond the agent's: the copy, move or upload
// target is not a folder.
inline constexpr int fsTargetNotFolder = 2;
// The phone's own status for a name it cannot take.
inline constexpr int fsBadName = 28;
// A step refused before anything was sent: the memory card in the drive is
// not the card the file or folder was listed on (or no card is there).
inline constexpr int fsOtherCard = 241;

// What a write that did not end well left under its target's name.
enum class TReplaceOutcome {
    // The phone's file of that name, if there was one, is as it was.
    Kept,
    // The link broke (or the phone would not take the old file back) while
    // the old file was set aside: the next connection keeps the new file
    // when the phone took it, else puts the old one back.
    Pending,
    // The link broke as a new file (none of that name before) was given
    // its name: the phone holds it under the name, or the next connection
    // deletes what is left of it.
    Unknown,
    // The link broke as the new file was given the name of an old one set
    // aside: the phone may hold either under the name. The next
    // connection keeps the new file when it took the name, else puts the
    // old one back, and says which (TakeSettleNotes).
    MayBeReplaced,
    // The new file has the name; the phone's answer to a later step was
    // lost (the status is then 0, but the file has no node).
    Written,
    // The same, and the new file replaced an old one.
    Replaced,
};

// What the settle of a cut write's file found, for the user: the files a
// write set aside under a name of the user's, and those it left as they
// are for want of proof that the drive is the one they were made on.
struct TUploadSettleNote
{
    enum TKind {
        // The new file had taken the name; the old one set aside went.
        NewFileKept,
        // The new file never took the name; the old one has it again.
        OldFileBack,
        // Another memory card, or none, is in the drive the file was
        // written to: left as it is and kept listed for that card.
        OtherVolume,
        // A line of an older list (no volume id) on a memory card: the
        // card cannot be proved the one it was made on, so the file is
        // left as it is on the phone and no longer listed.
        UnprovenVolume,
    };
    TKind Kind = NewFileKept;
    // The phone file the write made or set aside, and the name it was for
    // (for a temporary copy its own name without the suffix).
    QString Path;
    QString Target;
};

class TFileManager : public TAbstractFileManager
{
public:
    TFileManager();
    ~TFileManager() override;

    // ---- the phone ----
    // Remembers the phone (not owned) and sets up its special folders; none
    // forgets it.
    void SetPhone(IPhone *phone);
    void SetPhone(IFileManagerPhone *phone);
    IFileManagerPhone *Phone() const { return phone_; }
    // The phone's system service, none without a phone.
    T7650System *System() const;
    // The phone is connected: its link is open.
    bool IsLinkOpen() const;
    qint32 ModelNumber() const;

    // The images folder of the phone memory, as the phone named it at connect.
    QString DefaultFolder;

    // Takes the memory card in the phone, as the phone's last look at its
    // drives named it, for the card that paths on the card drive stand
    // for (CardVolumeId): another card's nodes stay in the tree, no longer
    // shown nor found by path. True when the card changed.
    bool FollowMemoryCard();

    // ---- counters of the last ReadTree ----
    int FoldersScanned() const { return foldersScanned_; }
    int EntriesSeen() const { return entriesSeen_; }

    // ---- reads ----
    bool ScanDrives(bool ownBusy) override;
    // Reads the folder's entries (and with `recursive` those of the folders
    // below it that can hold `kind`, 0 everything), skipping folders read
    // before unless `force`. False on a missing answer or a cancel.
    bool ScanFolder(TFileTreeItem *folder, bool recursive, bool force, int kind, const TReadTreeProgress &progress,
                    bool ownBusy);
    // The same with a set of kinds (MediaKindBit; bit 0 everything).
    bool ScanFolderByMask(TFileTreeItem *folder, bool recursive, bool force, int kindSet,
                          const TReadTreeProgress &progress, bool ownBusy);
    bool ReadFolder(TFileTreeItem *folder) override;
    bool ReadTree(TFileTreeItem *node, int kind, bool ownBusy, bool force, const TReadTreeProgress &progress) override;
    bool ReadTreeByMask(TFileTreeItem *node, int kindSet, bool ownBusy, bool force, const TReadTreeProgress &progress);
    // The phone's entry of one file (Path set to `path`), or none.
    std::unique_ptr<TMobileFile> StatFile(const QString &path, bool ownBusy);

    // ---- folder and file operations ----
    TFileTreeItem *CreateFolder(TFileTreeItem *parent, const QString &name, bool ownBusy, int &status) override;
    int DeleteFolder(TFileTreeItem *folder, bool ownBusy) override;
    int RenameFolder(TFileTreeItem *folder, const QString &newName, bool ownBusy) override;
    int RenameFile(TFileTreeItem *file, const QString &newName, bool ownBusy) override;
    int DeleteFile(TFileTreeItem *file, bool ownBusy) override;
    // A folder the phone deletes item by item through the system, whose tree
    // upkeep drops the nodes alone: its files' local copies are taken before
    // the delete and dropped once it went through, as DeleteFolder does.
    std::vector<TMobileFile> LocalCopiesBelow(const TFileTreeItem &folder) const;
    void DropLocalCopies(std::vector<TMobileFile> &copies);
    // True when the whole file arrived; its local copy then replaces the old
    // one and carries the phone's date when there is one. A failed download
    // leaves no file behind and the node as it was.
    bool DownloadFile(TFileTreeItem *file, int &status, bool ownBusy, const TFilePartProgress &progress) override;
    TFileTreeItem *CopyFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                            const QString &newName, bool ownBusy, int &status) override;
    // A move to another drive that reached the target but whose source the
    // phone would not delete answers the new node with the delete's status:
    // the move became a copy and the source stays.
    TFileTreeItem *MoveFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                            const QString &newName, bool ownBusy, int &status) override;
    // The same; `outcome` says what a move that brought no node left under
    // the target's name (Kept: the phone's file there, if any, is as it
    // was). A lost answer reads the target's folder again at the next
    // connection.
    TFileTreeItem *MoveFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                            const QString &newName, bool ownBusy, int &status, TReplaceOutcome &outcome);
    // Puts the local file into the folder as `name`, replacing a file of
    // that name. The bytes travel under a name no phone file has
    // (UploadTempName) and take the name only once the phone confirmed the
    // last block; a file already there is set aside first and goes only
    // once the new one is in place (a copy or move that replaces does the
    // same). So a refused, cancelled or cut upload leaves the phone's file
    // whole, and what a cut leaves is settled at the next connection
    // (SettleUnfinishedUploads). A name the phone cannot take ("\" or ":")
    // is refused with status 28 before anything is sent.
    TFileTreeItem *UploadFile(TFileTreeItem *targetFolder, const QString &name, bool ownBusy,
                              const TFilePartProgress &progress, int &status, const QString &localFile) override;
    // The same; without `replace` a file of that name stays and the status
    // is fsAlreadyExists, so that the caller may ask first. `outcome` says
    // what a failure left under the name.
    TFileTreeItem *UploadFile(TFileTreeItem *targetFolder, const QString &name, bool ownBusy,
                              const TFilePartProgress &progress, int &status, const QString &localFile,
                              bool replace, TReplaceOutcome *outcome = nullptr);
    // Puts the local file at a phone path outside the tree (a file of the
    // phone's own, such as its wallpaper) the same way, replacing a file of
    // that name; the folder is made when the phone has none. The status;
    // `outcome` says what a failure left under the name.
    int UploadFileTo(const QString &target, const QString &localFile, bool ownBusy,
                     const TFilePartProgress &progress, TReplaceOutcome *outcome = nullptr);
    // The phone path an upload to `target` travels under, and the name an
    // old file is set aside under while a new one takes its place: the
    // first choice, then (attempt 2 on) numbered ones when the phone holds
    // a file of that name.
    // The name is one component of a phone path: not empty, not "." or "..",
    // no separator or drive colon. Operations refuse any other with
    // fsBadName before anything is sent.
    static bool IsPathComponent(const QString &name);
    static QString UploadTempName(const QString &target, int attempt = 1);
    static QString SetAsideName(const QString &target, int attempt = 1);
    // How many of those names an operation tries before it gives up.
    static constexpr int WorkingNameAttempts = 100;
    // How often an old file set aside is given its name back when the phone
    // refuses it, before it is left to the next connection.
    static constexpr int RenameBackAttempts = 3;

    // ---- writes a cut left on the phone (n7650filesReplace.cpp) ----
    // Settles, at a connection, each file a cut write left: a temporary copy
    // goes while the phone holds it; an old file set aside goes when a new
    // file took its name, else takes its name again. Those the phone could
    // not settle now stay listed for the next connection. A file is
    // settled only on the volume it was written to (the drive's unique id
    // read at this connection); on another memory card it stays as it is.
    void SettleUnfinishedUploads();
    // What the settles found that the user should hear of, oldest first;
    // taking them forgets them, so each is told once.
    QList<TUploadSettleNote> TakeSettleNotes();
    // The list of those files in the phone's cache folder.
    TUnfinishedUploads UnfinishedUploads() const;
    // A folder whose content a lost answer left unsure (a rename, move,
    // delete or new folder the phone may have carried out): it is read
    // again at the next connection, so the tree shows what the phone holds.
    void ReadAgainAtConnection(const QString &folderPath);
    // Reads each such folder still in the tree; those the phone would not
    // list now stay for the next connection.
    void ReadFoldersInDoubt();
    // The renames whose answer was lost, listed in the phone's cache folder
    // before each was sent (RenamesInDoubt.h).
    TRenamesInDoubt RenamesInDoubt() const;
    // Settles each of them at a connection: its folder is listed again, so
    // the tree holds the item under the name the phone gave it, and a
    // folder under its new name is read whole. One on a memory card not in
    // the phone, or whose folder the phone would not list now, waits for a
    // later connection.
    void SettleRenamesInDoubt();

    // ---- drives and media folders (MediaFolders.cpp) ----
    int GetDriveKind(const QString &path) override;
    // The standard folder of a media kind (0 all, 1 images, 2 sounds,
    // 3 videos) at a location (dkPhoneMemory, dkMemoryCard, dkROM); empty
    // when the family has none there.
    QString GetStandardFolder(int kind, int location) override;
    void InitSpecialFolders(quint32 cardVolumeId) override;
    // Registers a special folder (flag byte sdf*) when the phone has it; a
    // phone that is not connected is not asked.
    void AddSpecialFolderIfExists(const QString &path, int flagByte, quint32 volumeId);

    // pmk* of a node; 0 for none.
    int GetMediaKind(const TFileTreeItem *node) const;
    // 1 to 3 by a file's extension, 0 for other files and anything else.
    int GetFileMediaKind(const TFileTreeItem *node) const;
    bool ContainsKind(const TFileTreeItem *node, int kind) const;
    bool ContainsKindMask(const TFileTreeItem *node, int kindSet) const;
    // The files below the node of the kind (0 every file); 0 for a node of
    // another memory card than `volumeId` (0 any).
    int CountFiles(const TFileTreeItem *node, int kind, quint32 volumeId);
    qint64 GetTotalSize(const TFileTreeItem *node, int kind, quint32 volumeId);
    // Both for every kind at once, in one walk of the tree.
    TMediaTotals GetMediaTotals(const TFileTreeItem *node, quint32 volumeId);
    // Not read-only and not in ROM.
    bool CanModify(const TFileTreeItem *node) const;
    // The media files of the tree, depth first; the nodes stay the tree's.
    QList<TFileTreeItem *> GetImageFiles();
    QList<TFileTreeItem *> GetSoundFiles();
    QList<TFileTreeItem *> GetVideoFiles();

    // ---- listing ----
    // Both work in the phone cache folder's "Files" folder, which holds the
    // local copies the listing names.
    bool LoadListing(const QString &file, bool setUpSpecialsWhenMissing) override;
    bool SaveListing(const QString &file) override;
    // The phone cache folder's "Files" folder; empty without a phone or a
    // cache folder.
    QString FilesFolder() const;

private:
    QStringList foldersInDoubt_;
    QList<TUploadSettleNote> settleNotes_;
    class TSessionPhone;
    // The opening steps of an operation on the phone (n7650filesOperation.h).
    class TOperation;

    bool Refuses(bool ownBusy) const;
    quint32 CardIdNow() const;
    QChar CardLetterNow() const;
    void SyncListingBase();
    bool ScanOne(TFileTreeItem *folder, bool recursive, bool force, int kind, bool byMask,
                 const TReadTreeProgress &progress);
    bool ReadTreeAny(TFileTreeItem *node, int kind, bool byMask, bool ownBusy, bool force,
                     const TReadTreeProgress &progress);
    TFileTreeItem *InsertEntry(TFileTreeItem *parent, std::unique_ptr<TMobileFile> entry);
    TFileTreeItem *CopyOrMove(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                              const QString &newName, bool ownBusy, int &status, bool move,
                              TReplaceOutcome &outcome);
    QString CopyLocalFile(const QString &localFile, const QString &phoneName);
    // The phone side of both uploads: `folderNode` (none outside the tree)
    // loses the old file's local copies once the new one has the name.
    int PutFile(TOperation &operation, TFileTreeItem *folderNode, const QString &target, const QString &localFile,
                const TFilePartProgress &progress, bool replace, TReplaceOutcome &outcome);
    void DropLocalFiles(TMobileFile &entry);
    // True when the file is settled: gone, or an old file back in place.
    bool SettleUnfinishedUpload(const TUnfinishedUpload &file);
    // The unique id of the path's drive, read from the phone now; 0 when
    // the phone does not say.
    quint32 VolumeIdOf(const QString &path);
    // Whether the node, when it was listed from a memory card, is on the
    // card in its drive now: the drive's volume is read from the phone
    // before any step by the node's path, as a card changed since the
    // listing holds other files under the same names. Nodes of the phone's
    // own drives pass unread. False with the status to end with:
    // fsOtherCard, or fsNoReply when the phone did not answer.
    bool OnListedCard(const TFileTreeItem *node, int &status);
    // DropLocalFiles for every file in the folder's subtree.
    void DropLocalFilesBelow(TFileTreeItem &folder);
    // Sends the rename of the node to `newPath`, listed among the renames
    // in doubt while its answer is out; a lost answer reads the folder
    // again at the next connection.
    int SendRename(const TFileTreeItem &node, const QString &oldPath, const QString &newPath);

    IFileManagerPhone *phone_ = nullptr;
    std::unique_ptr<IFileManagerPhone> sessionPhone_;
    int foldersScanned_ = 0;
    int entriesSeen_ = 0;
};
