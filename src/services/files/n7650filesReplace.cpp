// Replacing a file on the phone without ever holding neither file: the old
// file is set aside under a free name, the new one takes the name, and only
// then does the old one go. A cut link in between leaves files the next
// connection settles, each on the volume it was written to only: another
// memory card in the drive may hold the user's files of those names.

#include "services/files/n7650files.h"

#include "link/store/PhoneDataFolder.h"
#include "link/core/TraceLog.h"
#include "services/files/n7650filesOperation.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

QString NumberedName(const QString &target, QLatin1StringView suffix, int attempt)
{
    return target + suffix + (attempt > 1 ? QString::number(attempt) : QString());
}

// The file is not on the phone (any more), or no longer where it was.
bool Gone(int status)
{
    return status == fsDone || status == fsNotFound || status == fsPathNotFound;
}

// The phone's answer to whether it holds a file proves that it holds none
// there. Any other answer (a file in use, a folder it will not show) may
// hide a file of the user's.
bool ProvedAbsent(int there)
{
    return there == fsNotFound || there == fsPathNotFound;
}

} // namespace

QString TFileManager::UploadTempName(const QString &target, int attempt)
{
    return NumberedName(target, QLatin1StringView(".new"), attempt);
}

QString TFileManager::SetAsideName(const QString &target, int attempt)
{
    return NumberedName(target, QLatin1StringView(".old"), attempt);
}

TUnfinishedUploads TFileManager::UnfinishedUploads() const
{
    const QString cache = phone_ ? phone_->CacheFolder() : QString();
    if (cache.isEmpty())
        return TUnfinishedUploads(QString(), QString(), QString());
    return TUnfinishedUploads(QDir(cache).filePath(QString::fromLatin1(UnfinishedUploadsFileName)),
                              phone_->PhoneIMEI(), cache);
}

QString TFileManager::TOperation::FreeName(const QString &target, QString (*name)(const QString &, int), int &status)
{
    T7650System *system = Files.System();
    // A name the phone would not answer for is passed over like one it
    // holds: the program writes, renames and at the next connection
    // deletes only under a name it knows to be its own.
    int refused = fsAlreadyExists;
    for (int attempt = 1; attempt <= WorkingNameAttempts; ++attempt) {
        const QString candidate = name(target, attempt);
        const int there = system->FileExistsStatus(candidate);
        if (there == fsNoReply) {
            status = fsNoReply;
            return QString();
        }
        if (ProvedAbsent(there))
            return candidate;
        if (there != fsDone)
            refused = there;
    }
    status = refused;
    return QString();
}

int TFileManager::TOperation::ReplaceWith(TFileTreeItem *folder, const QString &target, bool occupied,
                                          const std::function<int()> &bringIn, TReplaceOutcome &outcome)
{
    if (!occupied) {
        const int status = bringIn();
        if (status == fsNoReply)
            outcome = TReplaceOutcome::Unknown;
        return status;
    }
    T7650System *system = Files.System();
    int status = fsDone;
    const QString aside = FreeName(target, &SetAsideName, status);
    if (aside.isEmpty())
        return status;
    // Listed before the rename is sent: its answer may never come.
    TUnfinishedUploads unfinished = Files.UnfinishedUploads();
    const TUnfinishedUpload record{aside, target, Files.VolumeIdOf(target)};
    unfinished.Remember(record);
    status = system->RenameFile(target, aside);
    if (status != fsDone) {
        if (status == fsNoReply)
            outcome = TReplaceOutcome::Pending;
        else
            unfinished.Forget({record});
        return status;
    }
    status = bringIn();
    if (status == fsNoReply) {
        // Only the answer may be lost: the phone may hold the new file
        // under the name already. The next connection looks.
        outcome = TReplaceOutcome::MayBeReplaced;
        return status;
    }
    if (status != fsDone) {
        // A phone that just refused the new file may hold the name a moment
        // longer: the old file is given its name back more than once before
        // it is left to the next connection.
        int back = fsNoReply;
        for (int attempt = 0; attempt < RenameBackAttempts; ++attempt) {
            back = system->RenameFile(aside, target);
            if (back == fsDone || back == fsNoReply)
                break;
        }
        if (back == fsDone)
            unfinished.Forget({record});
        else
            outcome = TReplaceOutcome::Pending;
        return status;
    }
    // The old file's local copies show a file the phone no longer holds.
    if (TFileTreeItem *old = folder ? folder->FindChild(target, system->GetVolumeUniqueId(target)) : nullptr;
        old && old->Entry())
        Files.DropLocalFiles(*old->Entry());
    // The new file has the name whatever the delete answers; a set-aside
    // file it leaves goes at the next connection.
    const int dropped = system->DeleteFile(aside);
    if (Gone(dropped))
        unfinished.Forget({record});
    else if (dropped == fsNoReply)
        outcome = TReplaceOutcome::Replaced;
    return fsDone;
}

namespace {

// Whether a listed file lies on the volume it was made on.
enum class TListedVolume {
    Same,
    // Another volume, or none, is in the drive: the file waits for its own.
    Other,
    // An older list's line on a memory card: nothing proves the card.
    Unproven,
};

// The volumes of the drives as the phone names them at this connection,
// each read once.
class TVolumesNow
{
public:
    explicit TVolumesNow(T7650System &system) : system_(system) {}

    // Unknown when the phone did not answer for the drive.
    std::optional<TListedVolume> Of(const TUnfinishedUpload &file)
    {
        const QChar letter = file.Path.at(0).toUpper();
        auto it = volumes_.constFind(letter);
        if (it == volumes_.cend()) {
            TVolumeInfo info;
            std::optional<TVolumeInfo> read;
            if (system_.GetVolumeInfo(letter, info))
                read = info;
            // A drive the phone says is not there loses its record; one it
            // did not answer for keeps it.
            else if (!system_.Transport() || !system_.Transport()->Active || system_.Volume(letter))
                return std::nullopt;
            it = volumes_.insert(letter, read);
        }
        const std::optional<TVolumeInfo> &now = *it;
        if (!now)
            return TListedVolume::Other;
        if (file.VolumeId != 0)
            return file.VolumeId == now->UniqueId ? TListedVolume::Same : TListedVolume::Other;
        // A drive of the phone's own is the same drive whatever list
        // named it; a card may have been changed since.
        return now->MediaType == MemoryCardMediaType ? TListedVolume::Unproven : TListedVolume::Same;
    }

private:
    T7650System &system_;
    QHash<QChar, std::optional<TVolumeInfo>> volumes_;
};

QString TargetOf(const TUnfinishedUpload &file)
{
    return file.Target.isEmpty() ? file.Path.left(file.Path.lastIndexOf(QLatin1Char('.'))) : file.Target;
}

} // namespace

void TFileManager::SettleUnfinishedUploads()
{
    TUnfinishedUploads unfinished = UnfinishedUploads();
    const QList<TUnfinishedUpload> files = unfinished.Load();
    if (files.isEmpty()) {
        // Lines not of our making go all the same.
        unfinished.Forget({});
        return;
    }
    const TOperation operation(*this, true, true);
    if (!operation)
        return;
    TVolumesNow volumes(*System());
    QList<TUnfinishedUpload> here;
    QList<TUnfinishedUpload> settled;
    for (const TUnfinishedUpload &file : files) {
        const std::optional<TListedVolume> volume = volumes.Of(file);
        if (!volume) {
            // The link went: the rest waits for the next connection.
            unfinished.Forget(settled);
            return;
        }
        switch (*volume) {
        case TListedVolume::Same:
            here << file;
            break;
        case TListedVolume::Other:
            settleNotes_.append({TUploadSettleNote::OtherVolume, file.Path, TargetOf(file)});
            break;
        case TListedVolume::Unproven:
            // Kept on the phone, and no longer listed: no later connection
            // could prove the card either.
            settleNotes_.append({TUploadSettleNote::UnprovenVolume, file.Path, TargetOf(file)});
            settled << file;
            break;
        }
    }
    // A temporary copy cut off by a lost link may still be open on the
    // agent, which then refuses its delete: the dead transfer ends first.
    if (std::any_of(here.cbegin(), here.cend(), [](const TUnfinishedUpload &file) { return file.Target.isEmpty(); }))
        System()->AbortUpload();
    for (const TUnfinishedUpload &file : std::as_const(here)) {
        if (SettleUnfinishedUpload(file))
            settled << file;
    }
    unfinished.Forget(settled);
}

bool TFileManager::SettleUnfinishedUpload(const TUnfinishedUpload &file)
{
    T7650System *system = System();
    if (!file.Target.isEmpty()) {
        const int there = system->FileExistsStatus(file.Target);
        // The new file never took the name: the old one takes it again. A
        // phone that does not say leaves both as they are, for the next
        // connection.
        // Only what the phone did is told: a name the cut came before left
        // nothing set aside.
        if (ProvedAbsent(there)) {
            const int back = system->RenameFile(file.Path, file.Target, Root());
            if (back == fsDone)
                settleNotes_.append({TUploadSettleNote::OldFileBack, file.Path, file.Target});
            return Gone(back);
        }
        if (there != fsDone)
            return false;
        const int dropped = system->DeleteFile(file.Path, Root());
        if (dropped == fsDone)
            settleNotes_.append({TUploadSettleNote::NewFileKept, file.Path, file.Target});
        return Gone(dropped);
    }
    return Gone(system->DeleteFile(file.Path, Root()));
}

QList<TUploadSettleNote> TFileManager::TakeSettleNotes()
{
    return std::exchange(settleNotes_, {});
}

quint32 TFileManager::VolumeIdOf(const QString &path)
{
    T7650System *system = System();
    if (!system || path.isEmpty())
        return 0;
    // Read now, never taken from what an earlier read kept: the card may
    // have been changed since, and a record under the old card's id would
    // later settle that card's files of the same name. Unknown (0) when
    // the phone does not say: such a line is never settled on a card.
    TVolumeInfo info;
    return system->GetVolumeInfo(path.at(0), info) ? info.UniqueId : 0;
}

bool TFileManager::OnListedCard(const TFileTreeItem *node, int &status)
{
    T7650System *system = System();
    const QString path = node ? node->GetPath() : QString();
    if (!system || path.isEmpty() || node->VolumeId == 0)
        return true;
    const QChar letter = path.at(0).toUpper();
    // A drive known as one of the phone's own cannot have been changed.
    const TVolumeInfo *known = system->Volume(letter);
    if (known && known->MediaType != MemoryCardMediaType && !IsOnMemoryCard(path))
        return true;
    TVolumeInfo now;
    if (!system->GetVolumeInfo(letter, now)) {
        const TBasicReader *link = system->Transport();
        // The drive is not there (the card is out), or the phone is gone.
        status = link && link->Active && !system->Volume(letter) ? fsOtherCard : fsNoReply;
        return false;
    }
    if (now.UniqueId == node->VolumeId)
        return true;
    // The card in the phone is told at once, so the window follows it.
    if (now.MediaType == MemoryCardMediaType && system->Phone)
        system->Phone->SetMemoryCard(now.DriveLetter, now.VolumeName, now.UniqueId);
    CallLogger.Log(QStringLiteral("Not done on another memory card: ") + path);
    status = fsOtherCard;
    return false;
}

void TFileManager::ReadAgainAtConnection(const QString &folderPath)
{
    if (!folderPath.isEmpty() && !foldersInDoubt_.contains(folderPath, Qt::CaseInsensitive))
        foldersInDoubt_ << folderPath;
}

void TFileManager::ReadFoldersInDoubt()
{
    QStringList unread;
    for (const QString &path : std::as_const(foldersInDoubt_)) {
        TFileTreeItem *folder = FindItem(path);
        if (folder && !ScanFolder(folder, false, true, 0, TReadTreeProgress(), true))
            unread << path;
    }
    foldersInDoubt_ = unread;
}

TRenamesInDoubt TFileManager::RenamesInDoubt() const
{
    const QString cache = phone_ ? phone_->CacheFolder() : QString();
    if (cache.isEmpty())
        return TRenamesInDoubt(QString(), QString(), QString());
    return TRenamesInDoubt(QDir(cache).filePath(QString::fromLatin1(RenamesInDoubtFileName)), phone_->PhoneIMEI(),
                           cache);
}

int TFileManager::SendRename(const TFileTreeItem &node, const QString &oldPath, const QString &newPath)
{
    // Listed before the rename is sent: its answer may never come, and the
    // phone may then hold the item under either name.
    TRenamesInDoubt renames = RenamesInDoubt();
    const TRenameInDoubt rename{oldPath, newPath, node.VolumeId};
    const bool listed = renames.Remember(rename);
    const int status = System()->RenameFile(oldPath, newPath);
    if (status != fsNoReply)
        renames.Forget(rename);
    else if (!listed)
        // Without a list on disk this run still reads the folder again.
        ReadAgainAtConnection(ExtractParentFolder(oldPath));
    return status;
}

void TFileManager::SettleRenamesInDoubt()
{
    TRenamesInDoubt list = RenamesInDoubt();
    const QList<TRenameInDoubt> renames = list.Load();
    // A tree not loaded yet holds no folder to list again: the renames wait
    // for a connection that has one.
    if (renames.isEmpty() || !Root() || Root()->GetChildCount() == 0)
        return;
    const TOperation operation(*this, true, true);
    if (!operation)
        return;
    for (const TRenameInDoubt &rename : renames) {
        const QString folderPath = ExtractParentFolder(rename.OldPath);
        // Another card in the drive holds other files under these names:
        // the rename waits for its own card.
        if (rename.VolumeId != 0 && VolumeIdOf(folderPath) != rename.VolumeId)
            continue;
        if (TFileTreeItem *folder = FindItem(folderPath)) {
            if (!ScanFolder(folder, false, true, 0, TReadTreeProgress(), false))
                continue;
            // The listing names a folder only; what it holds is read too, so
            // that it never shows as empty under its new name.
            if (TFileTreeItem *renamed = FindItem(rename.NewPath + QLatin1Char('\\'));
                renamed && renamed->GetKind() != tikFile)
                ScanFolder(renamed, true, true, 0, TReadTreeProgress(), false);
        }
        CallLogger.Log(QStringLiteral("A rename whose answer was lost is settled by the phone's listing: ")
                       + rename.NewPath);
        list.Forget(rename);
    }
}
