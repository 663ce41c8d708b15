// TFileManager: the folder and file operations. The tree changes only when
// the phone reports success; local copies are named through LocalCopyPath,
// so a phone name never leaves the "Files" folder.

#include "services/files/n7650files.h"

#include "link/phone/n7650sys.h"
#include "platform/AtomicFile.h"
#include "services/files/n7650filesOperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Both the download and the upload hand this to MakeThumbnail, so a picture gets the same
// thumbnail size whichever way it came.
constexpr int kThumbnailSize = 96;

// A null node counts as no folder, so callers may pass a pointer they have not checked. Any kind
// other than tikFile passes.
bool IsFolderNode(const TFileTreeItem *node)
{
    return node && node->GetKind() != tikFile;
}

// Callers put the name straight after a folder path that ends in a backslash, so it has to be a
// single component: "a\b" would land one folder deeper than the tree shows.
bool IsPlainName(const QString &name)
{
    return TFileManager::IsPathComponent(name);
}

} // namespace

bool TFileManager::IsPathComponent(const QString &name)
{
    // A phone that resolves "." and ".." would take such a name for a
    // folder above: deleting it would delete that folder with all below.
    static const QRegularExpression separators(QStringLiteral("[\\\\/:]"));
    // A null character is refused as well, since code reading the name as a null-terminated string
    // would see a shorter name than the one checked here. "a.b" and "..." pass; "", "..", "a/b"
    // and "C:" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(separators)
        && !name.contains(QChar(0));
}

// Takes the local copy and the thumbnail away from one entry. With a KeepFolder set the copy goes
// to ArchiveLocalFile instead of being deleted; the thumbnail is deleted either way.
void TFileManager::DropLocalFiles(TMobileFile &entry)
{
    if (!entry.LocalPath.isEmpty()) {
        if (!KeepFolder.isEmpty())
            ArchiveLocalFile(entry.LocalPath);
        else
            QFile::remove(entry.LocalPath);
    }
    if (!entry.ThumbnailPath.isEmpty())
        QFile::remove(entry.ThumbnailPath);
    // Both paths are emptied so that the entry no longer names files that are gone, and a second
    // call finds nothing to do.
    entry.LocalPath.clear();
    entry.ThumbnailPath.clear();
}

// Walks the subtree depth first and leaves the nodes themselves in place. It reads the entries
// from the nodes, so it has to run before the folder is taken out of the tree.
void TFileManager::DropLocalFilesBelow(TFileTreeItem &folder)
{
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        TFileTreeItem *child = folder.GetChild(i);
        if (child->GetKind() == tikFile) {
            if (TMobileFile *entry = child->Entry())
                DropLocalFiles(*entry);
        } else {
            DropLocalFilesBelow(*child);
        }
    }
}

// Gathers the entries by value, so the list can outlive the nodes and be given to DropLocalCopies
// later. An entry with only one of the two paths is still listed; one with neither is left out.
std::vector<TMobileFile> TFileManager::LocalCopiesBelow(const TFileTreeItem &folder) const
{
    std::vector<TMobileFile> copies;
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        const TFileTreeItem *child = folder.GetChild(i);
        if (child->GetKind() != tikFile) {
            std::vector<TMobileFile> below = LocalCopiesBelow(*child);
            copies.insert(copies.end(), below.begin(), below.end());
        } else if (const TMobileFile *entry = child->Entry();
                   entry && (!entry->LocalPath.isEmpty() || !entry->ThumbnailPath.isEmpty())) {
            copies.push_back(*entry);
        }
    }
    return copies;
}

// Works on the gathered list alone: the paths are cleared in these copies, while entries still in
// the tree keep theirs.
void TFileManager::DropLocalCopies(std::vector<TMobileFile> &copies)
{
    for (TMobileFile &copy : copies)
        DropLocalFiles(copy);
}

TFileTreeItem *TFileManager::InsertEntry(TFileTreeItem *parent, std::unique_ptr<TMobileFile> entry)
{
    // Read before the entry is moved into InsertFile below, because the moved pointer is null
    // afterwards.
    const quint32 volume = System()->GetVolumeUniqueId(entry->Path);
    // The node of the same path is refreshed by the new entry: its old local
    // copy would be left behind unnamed.
    if (TFileTreeItem *old = parent->FindChild(entry->Path, volume); old && old->Entry())
        DropLocalFiles(*old->Entry());
    return parent->InsertFile(std::move(entry), volume, true);
}

// When this returns true, `status` is not an answer to rely on: a CreateFolder that said
// fsAlreadyExists leaves that value in it and the work goes on. Callers set it again from their
// next request.
bool TFileManager::TOperation::MakeRoomFor(const QString &folderPath, const QString &target, TExisting existing,
                                           int &status, bool *occupied)
{
    T7650System *system = Files.System();
    // Cleared first, so that each early return leaves it false; only a file found under Replaced
    // sets it.
    if (occupied)
        *occupied = false;
    // fsAlreadyExists from CreateFolder is as good as fsDone here: the folder is there even though
    // FolderExists did not say so.
    if (!system->FolderExists(folderPath)) {
        status = system->CreateFolder(folderPath);
        if (status != fsDone && status != fsAlreadyExists)
            return false;
    }
    if (existing == TExisting::Unchecked)
        return true;
    // Only the phone's "not found" makes the target free: any other answer
    // (no answer, a file in use, a folder it will not show) ends the
    // operation with it, rather than write over a file it did not show.
    const int there = system->FileExistsStatus(target);
    if (there == fsNotFound || there == fsPathNotFound)
        return true;
    if (there != fsDone) {
        status = there;
        return false;
    }
    if (existing == TExisting::Refused) {
        status = fsAlreadyExists;
        return false;
    }
    if (occupied)
        *occupied = true;
    return true;
}

// Gives the path of the new copy, or an empty string when the source is missing, is no file,
// cannot be read or cannot be saved. Callers store the result as it comes, so a failed copy simply
// leaves the entry without a local file.
QString TFileManager::CopyLocalFile(const QString &localFile, const QString &phoneName)
{
    if (localFile.isEmpty() || !QFileInfo::exists(localFile))
        return QString();
    SyncListingBase();
    if (ListingBase.isEmpty())
        return QString();
    QDir().mkpath(ListingBase);
    const QString target = LocalCopyPath(phoneName);
    QFile source(localFile);
    // The exists() check above also passes a directory, so isFile() is asked before opening.
    if (!QFileInfo(localFile).isFile() || !source.open(QIODevice::ReadOnly))
        return QString();
    const auto copy = [&source](QIODevice &device, QString *reason) {
        // Reading in blocks of 1048576 bytes keeps memory use flat whatever the file size: a file
        // of 2.5 MiB goes over as 1, 1 and 0.5 MiB.
        constexpr qint64 block = 1 << 20;
        while (!source.atEnd()) {
            const QByteArray bytes = source.read(block);
            // An empty block before the end of the file means the read failed; without this test
            // the loop would go round for ever.
            if (bytes.isEmpty() || !Zandrel::WriteAllTo(device, bytes, reason))
                return false;
        }
        return source.error() == QFileDevice::NoError;
    };
    return Zandrel::SaveFileAtomically(target, copy) == Zandrel::SaveResult::Saved ? target : QString();
}

// Returns the folder's node both when the phone made the folder and when it already had it;
// `status` then tells fsDone from fsAlreadyExists. The status is set ahead of each check, so a
// null result from a refused name or link carries a reason.
TFileTreeItem *TFileManager::CreateFolder(TFileTreeItem *parent, const QString &name, bool ownBusy, int &status)
{
    status = fsBadName;
    if (!IsPlainName(name))
        return nullptr;
    status = fsNoReply;
    const TOperation operation(*this, IsFolderNode(parent), ownBusy);
    if (!operation || !OnListedCard(parent, status))
        return nullptr;
    T7650System *system = System();
    // Folder paths in the tree end in a backslash: "E:\Data\" and "New" give "E:\Data\New\". Other
    // methods append file names to them directly.
    const QString path = parent->GetPath() + name + QLatin1Char('\\');
    status = system->CreateFolder(path);
    // Without an answer the phone may or may not have made the folder, so no node is added and the
    // parent is handed to ReadAgainAtConnection.
    if (status == fsNoReply)
        ReadAgainAtConnection(parent->GetPath());
    if (status != fsDone && status != fsAlreadyExists)
        return nullptr;
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = path;
    entry->IsFolder = true;
    TFileTreeItem *node = parent->InsertFile(std::move(entry), system->GetVolumeUniqueId(path), true);
    // A folder that was already on the phone may have contents the tree does not know, so the node
    // is marked as not read yet.
    if (node)
        node->IsRead = false;
    return node;
}

// A node without a parent is refused, so the root of the tree cannot be deleted this way. "Not
// found" from the phone clears the folder from the tree just as success does, but the caller still
// gets that status.
int TFileManager::DeleteFolder(TFileTreeItem *folder, bool ownBusy)
{
    const TOperation operation(*this, IsFolderNode(folder) && folder->Parent(), ownBusy);
    if (!operation)
        return fsNoReply;
    if (int refused = fsDone; !OnListedCard(folder, refused))
        return refused;
    T7650System *system = System();
    const QString path = folder->GetPath();
    const int status = system->DeleteFolderTree(path);
    if (status == fsNoReply)
        ReadAgainAtConnection(folder->Parent()->GetPath());
    if (status == fsDone || status == fsNotFound || status == fsPathNotFound) {
        SpecialFolders().Delete(path);
        // The files below went with the folder: their local copies would
        // stay in the cache folder unnamed by any listing.
        DropLocalFilesBelow(*folder);
        // Comes last, because the calls above still need the node and what hangs below it.
        folder->Parent()->RemoveChild(folder);
    }
    return status;
}

// The phone is given both names without the trailing backslash, the tree keeps it. Renaming
// "E:\A\B\" to "C" sends "E:\A\B" and "E:\A\C", then replaces the prefix "E:\A\B\" with "E:\A\C\".
int TFileManager::RenameFolder(TFileTreeItem *folder, const QString &newName, bool ownBusy)
{
    if (!IsPlainName(newName))
        return fsBadName;
    const TOperation operation(*this, IsFolderNode(folder) && folder->Parent(), ownBusy);
    if (!operation)
        return fsNoReply;
    if (int refused = fsDone; !OnListedCard(folder, refused))
        return refused;
    const QString oldPath = folder->GetPath();
    const QString oldName = ExcludeTrailingBackslashW(oldPath);
    const QString newPath = ExtractParentFolder(oldName) + newName;
    const int status = SendRename(*folder, oldName, newPath);
    // The paths below the folder begin with its old path, so they have to change together with it;
    // otherwise later requests for those files would name a folder the phone no longer has.
    if (status == fsDone)
        folder->ReplacePathPrefix(oldPath, newPath + QLatin1Char('\\'));
    return status;
}

// A file path has no trailing backslash, so the new name simply follows the parent folder. When
// the phone answers fsNotFound the node is removed, and the caller still receives fsNotFound.
int TFileManager::RenameFile(TFileTreeItem *file, const QString &newName, bool ownBusy)
{
    if (!IsPlainName(newName))
        return fsBadName;
    const TOperation operation(*this, file && file->GetKind() == tikFile && file->Parent(), ownBusy);
    if (!operation)
        return fsNoReply;
    if (int refused = fsDone; !OnListedCard(file, refused))
        return refused;
    const QString oldPath = file->GetPath();
    const QString newPath = ExtractParentFolder(oldPath) + newName;
    const int status = SendRename(*file, oldPath, newPath);
    if (status == fsDone) {
        file->SetPath(newPath);
    } else if (status == fsNotFound) {
        // The phone no longer has the file: neither has the tree.
        if (TMobileFile *entry = file->Entry())
            DropLocalFiles(*entry);
        file->Parent()->RemoveChild(file);
    }
    return status;
}

// Only fsDone changes the tree; with any other answer the node and its local copies stay as they
// were.
int TFileManager::DeleteFile(TFileTreeItem *file, bool ownBusy)
{
    const TOperation operation(*this, file && file->GetKind() == tikFile && file->Parent(), ownBusy);
    if (!operation)
        return fsNoReply;
    if (int refused = fsDone; !OnListedCard(file, refused))
        return refused;
    T7650System *system = System();
    const QString path = file->GetPath();
    const int status = system->DeleteFile(path);
    if (status == fsNoReply)
        ReadAgainAtConnection(ExtractParentFolder(path));
    if (status != fsDone)
        return status;
    if (GetMediaKind(file) == pmkImages) {
        // The phone's own thumbnail of the picture; it may not have one.
        const QLatin1String thumbnails(ModelNumber() == 7650 ? "_PAlbTN\\" : "Images_tn\\");
        // The answer is ignored: the picture itself is already deleted, and a missing thumbnail
        // must not turn that into a failure. For "C:\Pics\a.jpg" the path is
        // "C:\Pics\_PAlbTN\a.jpg" on model 7650 and "C:\Pics\Images_tn\a.jpg" on others.
        system->DeleteFile(ExtractParentFolder(path) + thumbnails + ExtractPhoneFileName(path));
    }
    if (TMobileFile *entry = file->Entry())
        DropLocalFiles(*entry);
    file->Parent()->RemoveChild(file);
    return status;
}

bool TFileManager::DownloadFile(TFileTreeItem *file, int &status, bool ownBusy, const TFilePartProgress &progress)
{
    status = fsNoReply;
    const TOperation operation(*this, file && file->GetKind() == tikFile && file->Entry(), ownBusy);
    if (!operation || !OnListedCard(file, status))
        return false;
    T7650System *system = System();
    SyncListingBase();
    if (ListingBase.isEmpty() || !QDir().mkpath(ListingBase))
        return false;
    TMobileFile &entry = *file->Entry();
    const QString target = LocalCopyPath(entry.Path);

    // The file is written beside its place and takes its name only once it
    // is whole: a cut download leaves nothing behind.
    int outcome = dsNotStarted;
    // The save step learns only true or false from this callback, so the transfer's own result is
    // kept in `outcome` for the status chosen below.
    const auto write = [&](QIODevice &device, QString *) {
        outcome = system->DownloadFileToStream(&device, entry.Path, false, progress, entry.Size);
        return outcome == dsDone;
    };
    const Zandrel::SaveResult saved = Zandrel::SaveFileAtomically(target, write);
    if (saved == Zandrel::SaveResult::NotOpened)
        return false;
    switch (outcome) {
    case dsDone:
        status = fsDone;
        break;
    case dsCancelled:
        status = fsCancelled;
        break;
    case dsNotStarted:
        // A transfer that did not start while the transport is still there is reported as a
        // missing file; with no transport it is a lost link.
        status = system->Transport() ? fsNotFound : fsNoReply;
        break;
    default:
        // A block error of 0 names no cause, so fsNoReply is given in its place.
        status = system->LastBlockError != 0 ? int(system->LastBlockError) : int(fsNoReply);
        break;
    }
    if (outcome != dsDone)
        return false;
    // The transfer ended well but the local file did not get its place, so the fsDone set above is
    // taken back and the entry is left untouched.
    if (saved != Zandrel::SaveResult::Saved) {
        status = fsNoReply;
        return false;
    }
    DropLocalFiles(entry);
    entry.LocalPath = target;
    if (CreateThumbnails)
        entry.ThumbnailPath = MakeThumbnail(target, kThumbnailSize);
    // The file is whole even when the phone gave no date or the date could
    // not be set.
    if (entry.Date != 0)
        SetFileDate(target, entry.Date);
    return true;
}

// The outcome of replacing a file is dropped here; a caller of a copy sees the node and the status
// only.
TFileTreeItem *TFileManager::CopyFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                      const QString &newName, bool ownBusy, int &status)
{
    TReplaceOutcome outcome = TReplaceOutcome::Kept;
    return CopyOrMove(source, targetFolder, overwrite, newName, ownBusy, status, false, outcome);
}

TFileTreeItem *TFileManager::MoveFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                      const QString &newName, bool ownBusy, int &status)
{
    TReplaceOutcome outcome = TReplaceOutcome::Kept;
    return CopyOrMove(source, targetFolder, overwrite, newName, ownBusy, status, true, outcome);
}

// For callers that must know what was left under the target name when a replacing move fails or
// its last answer is lost.
TFileTreeItem *TFileManager::MoveFile(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                      const QString &newName, bool ownBusy, int &status, TReplaceOutcome &outcome)
{
    return CopyOrMove(source, targetFolder, overwrite, newName, ownBusy, status, true, outcome);
}

// Shared by copy and move. Room is made at the target, ReplaceWith brings the file there, and
// StatFile supplies the entry for the new node; then a move across drives deletes its source, and
// last the local copies are handed over or duplicated. A null result with fsDone means the file
// arrived but its details did not.
TFileTreeItem *TFileManager::CopyOrMove(TFileTreeItem *source, TFileTreeItem *targetFolder, bool overwrite,
                                        const QString &newName, bool ownBusy, int &status, bool move,
                                        TReplaceOutcome &outcome)
{
    outcome = TReplaceOutcome::Kept;
    status = move ? fsDone : fsNoReply;
    if (!IsFolderNode(targetFolder)) {
        status = fsTargetNotFolder;
        return nullptr;
    }
    TOperation operation(*this, source && source->Entry(), ownBusy);
    if (!operation)
        return nullptr;
    if (!OnListedCard(source, status) || !OnListedCard(targetFolder, status))
        return nullptr;
    // An empty new name keeps the source's own: "E:\A\x.jpg" gives "x.jpg". A trailing backslash
    // is cut first, as there would be no name after it.
    const QString name = newName.isEmpty() ? ExtractPhoneFileName(ExcludeTrailingBackslashW(source->GetPath()))
                                           : newName;
    if (!IsPlainName(name)) {
        status = fsBadName;
        return nullptr;
    }
    T7650System *system = System();

    const QString target = targetFolder->GetPath() + name;
    // Overwriting a file with itself would delete the only copy first.
    if (SamePath(target, source->GetPath())) {
        status = fsAlreadyExists;
        return nullptr;
    }
    using TExisting = TOperation::TExisting;
    bool occupied = false;
    // Without `overwrite`, a file at the target ends the operation here with fsAlreadyExists,
    // before any copy or move request is sent.
    if (!operation.MakeRoomFor(targetFolder->GetPath(), target, overwrite ? TExisting::Replaced : TExisting::Refused,
                               status, &occupied))
        return nullptr;

    const QString sourcePath = source->GetPath();
    // Across drives the phone moves by a copy and a delete: the copy alone
    // takes the old file's place, so that a source the phone will not let
    // go is told apart from a target that did not come.
    const bool acrossDrives = move && sourcePath.at(0).toUpper() != target.at(0).toUpper();
    status = operation.ReplaceWith(
        targetFolder, target, occupied,
        [&] {
            // From "C:\A\x" to "C:\B\x" a move is one MoveFile request. From "C:\A\x" to "E:\B\x"
            // it is a CopyFile now and a DeleteFile of the source further down.
            return move && !acrossDrives ? system->MoveFile(sourcePath, target, false)
                                         : system->CopyFile(sourcePath, target);
        },
        outcome);
    // A lost answer leaves open whether the file has left its old folder or reached the new one,
    // so both are read again.
    if (status == fsNoReply) {
        ReadAgainAtConnection(ExtractParentFolder(sourcePath));
        ReadAgainAtConnection(targetFolder->GetPath());
    }
    if (status != fsDone)
        return nullptr;
    TFileTreeItem *node = nullptr;
    if (std::unique_ptr<TMobileFile> entry = StatFile(target, false)) {
        node = InsertEntry(targetFolder, std::move(entry));
    } else {
        // The file has the name; only the phone's word on it was lost.
        if (outcome == TReplaceOutcome::Kept)
            outcome = occupied ? TReplaceOutcome::Replaced : TReplaceOutcome::Written;
        ReadAgainAtConnection(targetFolder->GetPath());
    }
    if (acrossDrives) {
        // The source is deleted only after the copy has succeeded, so a failure up to this point
        // leaves it on the phone. fsNotFound counts as deleted, since the source is gone either
        // way.
        const int dropped = system->DeleteFile(sourcePath);
        if (dropped == fsNoReply)
            ReadAgainAtConnection(ExtractParentFolder(sourcePath));
        if (dropped != fsDone && dropped != fsNotFound) {
            // The move became a copy: the source stays, and so do its node
            // and local copies.
            status = dropped;
            // From here on the code below treats the operation as a copy. The caller can therefore
            // get a node together with a status other than fsDone.
            move = false;
        }
    }
    TMobileFile &from = *source->Entry();
    if (move) {
        // A move hands over the local files by path, without copying them on disk, so they must
        // not be dropped with the source node. When there is no new node to name them, they are
        // dropped instead.
        if (node && node->Entry()) {
            node->Entry()->LocalPath = from.LocalPath;
            node->Entry()->ThumbnailPath = from.ThumbnailPath;
        } else {
            DropLocalFiles(from);
        }
        if (source->Parent())
            source->Parent()->RemoveChild(source);
    } else if (node && node->Entry()) {
        // After a copy each node has local files of its own; if both named the same ones, dropping
        // one entry's files would take them from the other.
        node->Entry()->LocalPath = CopyLocalFile(from.LocalPath, name);
        // The thumbnail follows only when the local copy was made, so an entry does not get a
        // thumbnail without the file it shows.
        if (!node->Entry()->LocalPath.isEmpty())
            node->Entry()->ThumbnailPath = CopyLocalFile(from.ThumbnailPath, GetThumbnailName(from.ThumbnailPath));
    }
    return node;
}

// The short form, which replaces a file already at the target.
TFileTreeItem *TFileManager::UploadFile(TFileTreeItem *targetFolder, const QString &name, bool ownBusy,
                                        const TFilePartProgress &progress, int &status, const QString &localFile)
{
    return UploadFile(targetFolder, name, ownBusy, progress, status, localFile, true);
}

TFileTreeItem *TFileManager::UploadFile(TFileTreeItem *targetFolder, const QString &name, bool ownBusy,
                                        const TFilePartProgress &progress, int &status, const QString &localFile,
                                        bool replace, TReplaceOutcome *outcome)
{
    TReplaceOutcome left = TReplaceOutcome::Kept;
    // Reports the outcome on each way out, the early refusals included. `left` is declared before
    // the guard, so it still exists when the guard runs.
    const auto tell = qScopeGuard([&] {
        if (outcome)
            *outcome = left;
    });
    status = fsDone;
    if (!IsFolderNode(targetFolder)) {
        status = fsTargetNotFolder;
        return nullptr;
    }
    if (!IsPlainName(name)) {
        status = fsBadName;
        return nullptr;
    }
    // The folder and the name were checked above, where each has a status of its own, so only the
    // link is left to refuse.
    TOperation operation(*this, true, ownBusy);
    if (!operation) {
        status = fsNoReply;
        return nullptr;
    }
    if (!OnListedCard(targetFolder, status))
        return nullptr;
    const QString target = targetFolder->GetPath() + name;
    status = PutFile(operation, targetFolder, target, localFile, progress, replace, left);
    if (status != fsDone)
        return nullptr;
    std::unique_ptr<TMobileFile> entry = StatFile(target, false);
    if (!entry) {
        // The file has its name; only the phone's word on it was lost.
        if (left == TReplaceOutcome::Kept)
            left = TReplaceOutcome::Written;
        return nullptr;
    }
    TFileTreeItem *node = InsertEntry(targetFolder, std::move(entry));
    if (node && node->Entry()) {
        // The node gets a copy of the uploaded file, not its path: DropLocalFiles deletes or
        // archives what LocalPath names, which would otherwise be the user's own file. If the copy
        // fails the upload still stands, with LocalPath empty.
        node->Entry()->LocalPath = CopyLocalFile(localFile, name);
        if (CreateThumbnails && !node->Entry()->LocalPath.isEmpty())
            node->Entry()->ThumbnailPath = MakeThumbnail(node->Entry()->LocalPath, kThumbnailSize);
    }
    return node;
}

// Uploads to a full phone path without a tree node, so no node is added or refreshed here.
// "C:\x.txt" has its last backslash at index 2 and the name "x.txt"; a target with no backslash,
// or with nothing after it, is refused with fsNoReply.
int TFileManager::UploadFileTo(const QString &target, const QString &localFile, bool ownBusy,
                               const TFilePartProgress &progress, TReplaceOutcome *outcome)
{
    TReplaceOutcome left = TReplaceOutcome::Kept;
    const qsizetype slash = target.lastIndexOf(QLatin1Char('\\'));
    TOperation operation(*this, slash > 0 && IsPlainName(target.mid(slash + 1)), ownBusy);
    const int status = operation ? PutFile(operation, nullptr, target, localFile, progress, true, left) : int(fsNoReply);
    if (outcome)
        *outcome = left;
    return status;
}

// The common part of both uploads. The data goes to the phone under a free temporary name beside
// the target and takes the target's name only when complete, so a broken transfer does not touch a
// file already there. `folderNode` may be null, as UploadFileTo passes it.
int TFileManager::PutFile(TOperation &operation, TFileTreeItem *folderNode, const QString &target,
                          const QString &localFile, const TFilePartProgress &progress, bool replace,
                          TReplaceOutcome &outcome)
{
    T7650System *system = System();
    using TExisting = TOperation::TExisting;
    int status = fsDone;
    bool occupied = false;
    if (!operation.MakeRoomFor(ExtractParentFolder(target), target, replace ? TExisting::Replaced : TExisting::Refused,
                               status, &occupied))
        return status;
    // Asked only after room was made, because the name has to be free in a folder that exists.
    const QString upload = operation.FreeName(target, &UploadTempName, status);
    if (upload.isEmpty())
        return status;
    // Listed before the phone may hold it: a cut from here on leaves it.
    TUnfinishedUploads unfinished = UnfinishedUploads();
    const TUnfinishedUpload record{upload, QString(), VolumeIdOf(upload)};
    unfinished.Remember(record);
    status = system->UploadLocalFile(upload, localFile, false, progress);
    // The rename is tried only after a complete upload; a failure of either step goes through the
    // same cleanup below.
    if (status == fsDone) {
        status = operation.ReplaceWith(
            folderNode, target, occupied, [&] { return system->RenameFile(upload, target); }, outcome);
    }
    if (status != fsDone) {
        // The agent drops a refused or cancelled upload itself; what a cut
        // left waits for the next connection.
        const int dropped = system->DeleteFile(upload);
        // The record goes only when the phone confirms that the temporary file is gone. After any
        // other answer it stays, so the leftover can still be found later.
        if (dropped == fsDone || dropped == fsNotFound)
            unfinished.Forget({record});
        // The caller gets the reason the upload or the rename failed, not the answer to the
        // cleanup.
        return status;
    }
    // The rename has used up the temporary name, so the record would point at a file that no
    // longer exists.
    unfinished.Forget({record});
    return fsDone;
}
