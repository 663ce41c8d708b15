// TFileManager: the phone, the busy rule, the reads and the listing.

#include "services/files/n7650files.h"

#include "link/phone/n7650sys.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "services/files/n7650filesOperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

// The phone session as the file manager sees it.
class TFileManager::TSessionPhone final : public IFileManagerPhone
{
public:
    // Holds a reference only, so the IPhone must outlive this adapter.
    explicit TSessionPhone(IPhone &phone) : phone_(phone) {}

    T7650System *FileSystem() override { return phone_.AgentSystem(); }
    qint32 FileModelNumber() const override { return phone_.GetModelNumber(); }
    quint32 CardUniqueId() const override
    {
        const IPhoneSystemView *system = phone_.SystemView();
        return system ? system->MemoryCardUniqueId() : 0;
    }
    QChar CardDriveLetter() const override
    {
        const IPhoneSystemView *system = phone_.SystemView();
        return system ? system->MemoryCardLetter() : QChar();
    }
    QString CacheFolder() const override { return phone_.GetDataDir(); }
    QString PhoneIMEI() const override { return phone_.GetIMEI(); }

private:
    IPhone &phone_;
};

namespace {

// The local files of a node as they were before a folder was read again.
struct TLocalFiles
{
    QString LocalPath;
    QString ThumbnailPath;
};

void RemoveLocal(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

TFileManager::TFileManager() = default;

TFileManager::~TFileManager() = default;

void TFileManager::SetPhone(IPhone *phone)
{
    if (!phone) {
        // The cast picks the other overload; a plain nullptr would fit both.
        SetPhone(static_cast<IFileManagerPhone *>(nullptr));
        return;
    }
    auto session = std::make_unique<TSessionPhone>(*phone);
    IFileManagerPhone *view = session.get();
    // The adapter must be stored before SetPhone sees it: that call compares the pointer with
    // sessionPhone_ and would otherwise not know the adapter as its own. `view` is taken first
    // because the move empties `session`.
    sessionPhone_ = std::move(session);
    SetPhone(view);
}

void TFileManager::SetPhone(IFileManagerPhone *phone)
{
    // A phone that is not our own adapter makes the adapter useless, so it goes; phone_, which may
    // still point to it, is replaced straight after.
    if (phone != sessionPhone_.get())
        sessionPhone_.reset();
    phone_ = phone;
    if (!phone_)
        return;
    // phone_ has to be set by now, as both calls read the card through it.
    SyncListingBase();
    InitSpecialFolders(CardIdNow());
}

T7650System *TFileManager::System() const
{
    return phone_ ? phone_->FileSystem() : nullptr;
}

bool TFileManager::IsLinkOpen() const
{
    const T7650System *system = System();
    const TBasicReader *link = system ? system->Transport() : nullptr;
    return link && link->Active;
}

qint32 TFileManager::ModelNumber() const
{
    return phone_ ? phone_->FileModelNumber() : 0;
}

quint32 TFileManager::CardIdNow() const
{
    // Without a phone the card last taken over by SyncListingBase still counts, so the tree can be
    // used offline.
    return phone_ ? phone_->CardUniqueId() : CardVolumeId;
}

QChar TFileManager::CardLetterNow() const
{
    return phone_ ? phone_->CardDriveLetter() : CardLetter;
}

QString TFileManager::FilesFolder() const
{
    const QString cache = phone_ ? phone_->CacheFolder() : QString();
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("Files")) + QLatin1Char('/');
}

void TFileManager::SyncListingBase()
{
    // An empty folder leaves the former ListingBase, and without a phone the card fields stay too:
    // forgetting the phone does not change what the loaded tree refers to.
    const QString files = FilesFolder();
    if (!files.isEmpty())
        ListingBase = files;
    if (phone_) {
        CardVolumeId = phone_->CardUniqueId();
        CardLetter = phone_->CardDriveLetter();
    }
}

bool TFileManager::FollowMemoryCard()
{
    // Copied before the sync, which overwrites both fields. The letter is compared too, so the
    // same card under another drive letter counts as a change.
    const quint32 before = CardVolumeId;
    const QChar letterBefore = CardLetter;
    SyncListingBase();
    return CardVolumeId != before || CardLetter != letterBefore;
}

// The phone operations refuse without a link, and with `ownBusy` while
// another operation holds it.
bool TFileManager::Refuses(bool ownBusy) const
{
    const T7650System *system = System();
    const TBasicReader *link = system ? system->Transport() : nullptr;
    return !link || (ownBusy && link->Busy);
}

// ---- reads -----------------------------------------------------------------

bool TFileManager::ScanDrives(bool ownBusy)
{
    const TOperation operation(*this, true, ownBusy);
    if (!operation)
        return false;
    T7650System *system = System();

    // No answer is not the same as no drives: the tree is left untouched.
    const std::optional<QStringList> letters = system->GetDriveList();
    if (!letters)
        return false;
    TFileTreeItem *root = Root();
    const auto listed = [&letters](const QString &path) {
        return !path.isEmpty()
               && std::any_of(letters->cbegin(), letters->cend(), [&path](const QString &letter) {
                      return letter.compare(path.left(1), Qt::CaseInsensitive) == 0;
                  });
    };
    // Runs from the end, so that a deletion does not shift the children still to be visited. A
    // node goes with its drive letter; the node of a former card stays as long as the phone still
    // lists that letter.
    for (int i = root->GetChildCount() - 1; i >= 0; --i) {
        if (!listed(root->GetChild(i)->GetPath()))
            root->DeleteChild(i);
    }
    for (const QString &letter : *letters) {
        const QString path = letter.left(1) + QStringLiteral(":\\");
        if (IsHiddenFolder(path))
            continue;
        // Each drive's volume as it is now: a memory card changed since the
        // last read gets a drive node of its own, and the old card's node
        // keeps what was read of that card.
        TVolumeInfo volume;
        const quint32 volumeId =
            system->GetVolumeInfo(path.at(0), volume) ? volume.UniqueId : system->GetVolumeUniqueId(path);
        // The phone object must learn of the card before SyncListingBase below asks it for the
        // card's id and letter.
        if (volume.MediaType == MemoryCardMediaType && volume.UniqueId != 0 && system->Phone)
            system->Phone->SetMemoryCard(volume.DriveLetter, volume.VolumeName, volume.UniqueId);
        // Path and volume together identify a drive. If "E:\" is in the tree with volume 5 and the
        // phone now reports 9, nothing is found and a second "E:\" node is added.
        if (root->FindChild(path, volumeId))
            continue;
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->IsFolder = true;
        root->InsertFile(std::move(entry), volumeId, true);
    }
    // The window shows the card in the phone now.
    SyncListingBase();
    root->IsRead = true;
    return true;
}

bool TFileManager::ScanFolder(TFileTreeItem *folder, bool recursive, bool force, int kind,
                              const TReadTreeProgress &progress, bool ownBusy)
{
    const TOperation operation(*this, folder && folder->GetKind() != tikFile, ownBusy);
    // The operation is tested first, so OnListedCard neither runs without a link nor gets a null
    // folder. The status in `refused` goes no further, as this method answers only true or false.
    if (int refused = fsDone; !operation || !OnListedCard(folder, refused))
        return false;
    return ScanOne(folder, recursive, force, kind, false, progress);
}

bool TFileManager::ScanFolderByMask(TFileTreeItem *folder, bool recursive, bool force, int kindSet,
                                    const TReadTreeProgress &progress, bool ownBusy)
{
    const TOperation operation(*this, folder && folder->GetKind() != tikFile, ownBusy);
    if (int refused = fsDone; !operation || !OnListedCard(folder, refused))
        return false;
    return ScanOne(folder, recursive, force, kindSet, true, progress);
}

// One folder and, with `recursive`, the folders below it that can hold the
// kind; the caller holds the link.
bool TFileManager::ScanOne(TFileTreeItem *folder, bool recursive, bool force, int kind, bool byMask,
                           const TReadTreeProgress &progress)
{
    T7650System *system = System();
    const QString folderPath = folder->GetPath();
    const auto contains = [&](const TFileTreeItem *node) {
        return byMask ? ContainsKindMask(node, kind) : ContainsKind(node, kind);
    };
    // Local files of the children before the read, by path key: a folder of
    // thousands of files is matched in one pass.
    QHash<QString, TLocalFiles> remembered;
    bool result = true;

    // A folder not read before is read whatever its kind, since its content is unknown. One read
    // before needs `force` and must contain the kind: a forced read for images passes by the
    // listing of a known folder without any.
    const bool read = !IsHiddenFolder(folderPath) && (force || !folder->IsRead) && (contains(folder) || !folder->IsRead);
    if (read) {
        bool cancel = false;
        if (progress) {
            try {
                progress(folderPath, foldersScanned_, cancel, byMask ? GetMediaKind(folder) : kind, entriesSeen_);
            } catch (...) {
                // The view's trouble is no reason to stop reading.
            }
        }
        // Leaves before the phone is asked for this folder, so its children stay as they were; the
        // false also ends the loops of the callers above.
        if (cancel)
            return false;
        int count = system->GetDirEntryCount(folderPath);
        // Below -1 the listing failed and the folder stays as it was. An answer of -1 is taken as
        // an empty folder, so the children it had are deleted further down.
        if (count < -1)
            return false;
        if (count < 0)
            count = 0;

        // Clears the marks of the last read, and notes the local files now because InsertFile and
        // DeleteChild below change the nodes that name them.
        for (int i = 0; i < folder->GetChildCount(); ++i) {
            TFileTreeItem *child = folder->GetChild(i);
            child->ScanMark = false;
            const TMobileFile *entry = child->Entry();
            if (entry && !entry->LocalPath.isEmpty())
                remembered.insert(child->GetPathKey(), {entry->LocalPath, entry->ThumbnailPath});
        }

        // Whether every entry of the listing came: one whose reply was lost
        // may still be on the phone, so nothing the listing did not name is
        // taken for gone.
        bool listedWhole = true;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<TMobileFile> entry = system->GetDirEntry(i);
            if (!entry) {
                // A link lost in the middle of the listing says nothing about
                // the entries not read: the folder stays as it was.
                if (!system->Transport())
                    return false;
                listedWhole = false;
                continue;
            }
            if (entry->Path.isEmpty())
                continue;
            // The phone gives bare names, while the tree wants full paths with "\" after a folder:
            // "E:\Images\" and "Trip" become "E:\Images\Trip\".
            entry->Path = folderPath + entry->Path + (entry->IsFolder ? QStringLiteral("\\") : QString());
            const auto known = remembered.find(PathKey(entry->Path));
            if (known != remembered.end()) {
                // The size decides whether the local copy still fits. A missing local file has
                // size 0 for QFileInfo, so it is not taken over for a phone file that has bytes.
                if (QFileInfo(known->LocalPath).size() == entry->Size) {
                    entry->LocalPath = known->LocalPath;
                    entry->ThumbnailPath = known->ThumbnailPath;
                } else {
                    RemoveLocal(known->LocalPath);
                    RemoveLocal(known->ThumbnailPath);
                }
                // Taken out of the map, the entry is spared by the clean-up at the end, which
                // deletes the local files of whatever is left there.
                remembered.erase(known);
            }
            if (entry->IsFolder && IsHiddenFolder(entry->Path))
                continue;
            // Read before the call below, because the move empties `entry`.
            const quint32 volume = system->GetVolumeUniqueId(entry->Path);
            if (TFileTreeItem *node = folder->InsertFile(std::move(entry), volume, true))
                node->ScanMark = true;
        }
        // Children without a mark were not named by the phone. The loop does nothing after an
        // incomplete listing, and goes backwards so that deletions keep the remaining indexes
        // valid.
        for (int i = folder->GetChildCount() - 1; listedWhole && i >= 0; --i) {
            if (!folder->GetChild(i)->ScanMark)
                folder->DeleteChild(i);
        }
        system->EndDirListing();
        ++foldersScanned_;
        // Adds the number the phone announced, so nameless and hidden entries are counted as well.
        entriesSeen_ += count;
        if (!listedWhole) {
            // Emptied so that the clean-up at the end deletes no local file of an entry that may
            // still exist; the false result also keeps the read from going deeper.
            remembered.clear();
            result = false;
        }
    }

    if (result && recursive) {
        bool skipped = false;
        for (int i = 0; i < folder->GetChildCount(); ++i) {
            TFileTreeItem *child = folder->GetChild(i);
            if (child->GetKind() == tikFile)
                continue;
            const int media = GetMediaKind(child);
            bool descend;
            // With the set 6 (bits 1 and 2) a folder of media kind 1 or 2 is entered, and one of
            // kind 3 only if it already contains a wanted file.
            if (byMask)
                descend = (kind & 1) || kind == 0 || (kind & (1 << media)) || contains(child);
            else
                descend = kind == 0 || media == kind || (media == pmkMixed && kind >= 1 && kind <= 4)
                          || contains(child);
            if (!descend) {
                // A folder passed over keeps this one from being marked as read, so a later read
                // for another kind comes back to it.
                skipped = true;
                continue;
            }
            if (!ScanOne(child, recursive, force, kind, byMask, progress)) {
                result = false;
                break;
            }
        }
        if (!skipped)
            folder->IsRead = true;
    }

    // What is still remembered has gone from the phone.
    for (const TLocalFiles &gone : std::as_const(remembered)) {
        // Returns taken earlier, on a cancel or a lost link, do not reach this loop, so the local
        // files survive them.
        RemoveLocal(gone.LocalPath);
        RemoveLocal(gone.ThumbnailPath);
    }
    return result;
}

bool TFileManager::ReadFolder(TFileTreeItem *folder)
{
    return ScanFolder(folder, false, false, 0, TReadTreeProgress(), true);
}

bool TFileManager::ReadTree(TFileTreeItem *node, int kind, bool ownBusy, bool force, const TReadTreeProgress &progress)
{
    return ReadTreeAny(node, kind, false, ownBusy, force, progress);
}

bool TFileManager::ReadTreeByMask(TFileTreeItem *node, int kindSet, bool ownBusy, bool force,
                                  const TReadTreeProgress &progress)
{
    return ReadTreeAny(node, kindSet, true, ownBusy, force, progress);
}

bool TFileManager::ReadTreeAny(TFileTreeItem *node, int kind, bool byMask, bool ownBusy, bool force,
                               const TReadTreeProgress &progress)
{
    // The counters are reset only once the operation is accepted; a refused read leaves those of
    // the read before.
    const TOperation operation(*this, node && node->GetKind() != tikFile, ownBusy);
    if (!operation)
        return false;
    T7650System *system = System();
    foldersScanned_ = 0;
    entriesSeen_ = 0;

    // A read that reads nothing (a folder read before, or drives that
    // cannot be listed) has no end steps either.
    if (node->GetChildCount() > 0 && !force && node->IsRead)
        return true;
    bool result = true;
    bool readAny = true;
    if (node == Root()) {
        // False because the operation above already holds the link: asking with true would meet
        // its own busy flag and refuse.
        result = ScanDrives(false);
        readAny = result;
        if (result) {
            for (int i = 0; i < node->GetChildCount(); ++i) {
                TFileTreeItem *drive = node->GetChild(i);
                const QString path = drive->GetPath();
                // Compares the volume the phone has at this letter with the node's own, so that of
                // two "E:\" nodes only the one for the inserted card is scanned.
                const TVolumeInfo *volume = path.isEmpty() ? nullptr : system->Volume(path.at(0));
                // A drive of another memory card than the one in the phone
                // keeps what was read of it.
                if (!volume || !SameVolume(drive->VolumeId, volume->UniqueId))
                    continue;
                if (!ScanOne(drive, true, force, kind, byMask, progress)) {
                    result = false;
                    break;
                }
            }
            // ScanDrives marked the root as read when it had listed the drives. One unread drive
            // takes that back, so that the next ReadTree does not stop at the early return above.
            for (int i = 0; i < node->GetChildCount(); ++i) {
                if (!node->GetChild(i)->IsRead)
                    node->IsRead = false;
            }
        }
    } else if (int refused = fsDone; OnListedCard(node, refused)) {
        result = ScanOne(node, true, force, kind, byMask, progress);
    } else {
        result = false;
        readAny = false;
    }

    // The link is asked for again because it can break during the read. A read that ended with
    // false still gets these steps while the link stands, as part of the tree may be new.
    if (readAny && system->Transport()) {
        InitSpecialFolders(CardIdNow());
        system->ScanMemoryCard(QChar(), false);
    }
    return result;
}

std::unique_ptr<TMobileFile> TFileManager::StatFile(const QString &path, bool ownBusy)
{
    const TOperation operation(*this, !path.isEmpty(), ownBusy);
    if (!operation)
        return nullptr;
    T7650System *system = System();
    std::unique_ptr<TMobileFile> entry;
    // Lists the file's own path and accepts exactly one match; none, several or a failure give no
    // entry. The listing is ended in each case.
    if (system->GetDirEntryCount(path) == 1) {
        entry = system->GetDirEntry(0);
        if (entry)
            entry->Path = path;
    }
    system->EndDirListing();
    return entry;
}

// ---- listing ---------------------------------------------------------------

bool TFileManager::LoadListing(const QString &file, bool setUpSpecialsWhenMissing)
{
    // Comes before the base class call so that the listing is read against the present cache
    // folder and card, not those of an earlier phone.
    SyncListingBase();
    return TAbstractFileManager::LoadListing(file, setUpSpecialsWhenMissing);
}

bool TFileManager::SaveListing(const QString &file)
{
    // The card or cache folder may have changed since the load, so both are taken over again
    // before writing.
    SyncListingBase();
    return TAbstractFileManager::SaveListing(file);
}
