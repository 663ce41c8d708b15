// T7650System's file commands (agent group 1): folder listing, file
// information, block and chunk downloads, block uploads, deleting, renaming,
// copying and moving, folders, existence tests and the standard media
// folders, with the upkeep of the phone's file tree; and the neighbouring
// commands: applications, the phone clock, dialling and the screen snapshot.

#include "link/phone/n7650sys.h"

#include "link/core/Converters.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/transport/Timers.h"
#include "platform/DesktopFileReads.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileDevice>
#include <QSaveFile>

namespace {

// These limits apply to the requests that name them; a Request or StatusRequest call without one
// uses the default declared elsewhere. Copy and same-drive move share the longest.
constexpr qint32 kCopyTimeOut = 40000;
constexpr qint32 kFolderTreeTimeOut = 15000;
constexpr qint32 kChunkTimeOut = 7000;
constexpr qint32 kUploadBlockTimeOut = 5000;
constexpr qint32 kAbortTimeOut = 3000;
constexpr qint32 kApplicationTimeOut = 5000;
constexpr qint32 kRunTimeOut = 3000;
constexpr qint32 kDialTimeOut = 5000;
constexpr qint32 kScreenshotTimeOut = 5000;
// A chunk shorter than this ends a chunk download, so the value has to equal the chunk length the
// agent sends.
constexpr qsizetype kChunkSize = 1024;
constexpr int kBlockTries = 3;
constexpr int kChunkTries = 3;
// Chunk numbers travel as 16 bits. With 1024 bytes a chunk, that limits DownloadFile to files
// below 65535 * 1024 = 67107840 bytes.
constexpr int kMaxChunkNumber = 0xFFFF;

// Calls a progress callback and answers whether it asked to cancel. The
// callback's own failures are not the transfer's.
bool Report(const TFilePartProgress &progress, const QString &name, qint32 part, qint32 count, quint8 kind)
{
    if (!progress)
        return false;
    bool cancel = false;
    try {
        progress(name, part, count, kind, cancel);
    } catch (...) {
        // A callback that throws counts as not cancelling, even if it set the flag before it
        // threw.
        return false;
    }
    return cancel;
}

// Two names as the rename, copy and move requests take them: the byte
// counts of both, then both texts.
QByteArray NamePair(const QString &first, const QString &second)
{
    // The counts are taken after conversion, because the agent needs bytes rather than characters
    // to find where the first text stops and the second begins.
    const QByteArray a = WideStrToUCS2(first);
    const QByteArray b = WideStrToUCS2(second);
    return BE16ToBytes(quint32(a.size())) + BE16ToBytes(quint32(b.size())) + a + b;
}

// An empty path would come back as a lone backslash, so the folder commands turn an empty path
// away before they call this.
QString WithTrailingBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

// A directory entry of GetDirEntry and GetFileInfo replies; the name alone is in Path.
std::unique_ptr<TMobileFile> ParseDirEntry(const QByteArray &reply)
{
    auto entry = std::make_unique<TMobileFile>();
    entry->IsFolder = GetFlagByte(reply, 8);
    entry->IsHidden = GetFlagByte(reply, 9);
    entry->IsReadOnly = GetFlagByte(reply, 10);
    entry->IsSystem = GetFlagByte(reply, 11);
    // The detour through quint32 keeps sizes of 2 GB and more positive: 0x80000000 becomes
    // 2147483648 instead of a negative number.
    entry->Size = qint64(quint32(GetBE32(reply, 12)));
    entry->Date = GetDateTime7(reply, 16);
    entry->Path = reply.size() > 27 ? UCS2ToWideStr(reply.mid(27)) : QString();
    return entry;
}

// Leaves a stream that was being filled empty: a download that did not
// bring the whole file keeps nothing of it.
void EmptyStream(QIODevice *stream, qint64 start)
{
    // QSaveFile is itself a QFileDevice, so it must be tested before the general case below. After
    // cancelWriting, a later commit discards the new data and leaves the target file as it was.
    if (auto *saving = qobject_cast<QSaveFile *>(stream)) {
        saving->cancelWriting();
        return;
    }
    // Only what was written from start onwards goes, so bytes the buffer held before the download
    // survive. A stream that is none of these three kinds is left as it is.
    if (auto *buffer = qobject_cast<QBuffer *>(stream)) {
        buffer->buffer().truncate(qsizetype(start));
        buffer->seek(start);
        return;
    }
    if (auto *file = qobject_cast<QFileDevice *>(stream)) {
        file->resize(start);
        file->seek(start);
    }
}

} // namespace

// Downloads by blocks and uploads both cut files by this size, so a change here alters both the
// offsets ReadBlocks asks for and the pieces UploadSource sends.
int T7650System::BlockSize() const
{
    const int generation = GetModelGeneration(ModelNumber);
    return IsUIQ3Model(ModelNumber) || generation == 1 || generation == 2 ? 4096 : 1024;
}

// ---- listing ----------------------------------------------------------------------

int T7650System::GetDirEntryCount(const QString &path)
{
    if (path.isEmpty() || !Transport())
        return -255;
    // A last name part with a dot is taken as a ready mask, so "C:\Data\*.jpg" goes out unchanged
    // while "C:\Data" becomes "C:\Data\*". A folder whose own name has a dot therefore needs its
    // trailing backslash to be listed as a folder.
    QString mask = path;
    if (!ExtractPhoneFileName(path).contains(QLatin1Char('.')))
        mask = WithTrailingBackslash(path) + QLatin1Char('*');
    const QByteArray reply = Request(AgentRequest::GetDirEntryCount, WideStrToUCS2(mask));
    if (reply.size() < 8)
        return -255;
    // A value with the sign bit is the phone's error code, never a count.
    return qint16(GetBE16(reply, 7)) < 0 ? int(qint16(GetBE16(reply, 7))) : int(GetBE16(reply, 7));
}

// Entries are fetched by number from the listing that GetDirEntryCount started. The request names
// no folder, so the listing is state kept on the phone, and another count request in between would
// change what the number refers to.
std::unique_ptr<TMobileFile> T7650System::GetDirEntry(int index)
{
    // The index is sent as 16 bits; a larger one would be cut and fetch some other entry.
    if (!Transport() || index < 0 || index > 0xFFFF)
        return nullptr;
    const QByteArray reply = Request(AgentRequest::GetDirEntry, BE16ToBytes(quint32(index)));
    if (reply.size() < 7)
        return nullptr;
    return ParseDirEntry(reply);
}

void T7650System::EndDirListing()
{
    Request(AgentRequest::EndDirListing);
}

std::unique_ptr<TMobileFile> T7650System::GetFileInfo(const QString &name)
{
    // Set before the link is tested, so that a null result without a connection is not explained
    // by the error of an earlier call.
    LastFileInfoError = fsNoReply;
    if (!Transport())
        return nullptr;
    const QByteArray reply = Request(AgentRequest::GetFileInfo, WideStrToUCS2(name));
    if (reply.size() < 9) {
        // The agent's "not found" (-1) is an answer about the file; any
        // other short reply tells nothing of it.
        if (reply.size() >= 8) {
            // The code is the low byte of the status: 0xFF05 gives 5, and 0xFFFF was already taken
            // as "not found". A low byte of 0 would read as success beside a null result, so it
            // becomes fsNoReply.
            const quint16 status = quint16(GetBE16(reply, 7));
            LastFileInfoError = status == 0xFFFF ? int(fsNotFound) : (status & 0xFF) ? int(status & 0xFF) : int(fsNoReply);
        }
        return nullptr;
    }
    LastFileInfoError = fsDone;
    return ParseDirEntry(reply);
}

// ---- single commands --------------------------------------------------------------

QByteArray T7650System::ReadFileBlock(const QString &name, quint32 offset, quint32 size)
{
    if (!Transport())
        return QByteArray();
    // Cleared for each block, so after an empty result a value of 0 means the phone answered with
    // a block of no bytes, and any other value tells why the read failed.
    LastBlockError = 0;
    const QByteArray text = WideStrToUCS2(name);
    const QByteArray reply = Request(AgentRequest::ReadFileBlock, BE32ToBytes(offset) + BE32ToBytes(size) +
                                                BE16ToBytes(quint32(text.size())) + text);
    // Bytes 4 and 5 hold the block length, high byte first, and a high byte of 0xFF marks an error
    // whose code is in byte 5. A full block of 4096 bytes has the length 0x1000, so it can't be
    // mistaken for an error.
    if (reply.size() >= 6 && quint8(reply.at(4)) != 0xFF)
        return reply.mid(6, GetBE16(reply, 5));
    LastBlockError = reply.size() >= 6 ? quint8(reply.at(5)) : quint8(fsNoReply);
    return QByteArray();
}

int T7650System::DeleteFile(const QString &name, TFileTreeItem *root)
{
    if (!Transport())
        return fsNoReply;
    const int status = StatusRequest(AgentRequest::DeleteFile, WideStrToUCS2(name));
    // "Not found" also removes the node: the phone has no such file, so the tree was out of date.
    if (root && (status == fsDone || status == fsNotFound)) {
        if (TFileTreeItem *node = root->FindDescendant(name, TreeVolumeId(name)))
            root->RemoveChild(node);
    }
    return status;
}

int T7650System::RenameFile(const QString &oldName, const QString &newName, TFileTreeItem *root)
{
    if (!Transport())
        return fsNoReply;
    const int status = StatusRequest(AgentRequest::RenameFile, NamePair(oldName, newName));
    if (!root)
        return status;
    const quint32 volume = TreeVolumeId(oldName);
    if (status == fsDone) {
        for (int i = 0; i < root->GetChildCount(); ++i) {
            TFileTreeItem *node = root->GetChild(i)->FindDescendant(oldName, volume);
            if (!node)
                continue;
            // The old path has to be read before SetPath overwrites it, since the children are
            // rewritten from it. Renaming "C:\A\" to "C:\B" makes the folder node "C:\B\" and its
            // child "C:\A\x" becomes "C:\B\x".
            const QString oldPath = node->GetPath();
            const bool folder = node->Entry() && node->Entry()->IsFolder;
            // Folder nodes keep a trailing backslash, also when the caller gives the new name
            // without one.
            node->SetPath(folder ? WithTrailingBackslash(newName) : newName);
            // The node's own path is new already: its subtree follows from
            // the old text as the tree spelled it.
            for (int c = 0; c < node->GetChildCount(); ++c)
                node->GetChild(c)->ReplacePathPrefix(oldPath, node->GetPath());
        }
    } else if (status == fsNotFound) {
        if (TFileTreeItem *node = root->FindDescendant(oldName, volume))
            root->RemoveChild(node);
    }
    return status;
}

int T7650System::CopyFile(const QString &source, const QString &target)
{
    if (!Transport())
        return fsNoReply;
    return StatusRequest(AgentRequest::CopyFile, NamePair(source, target), kCopyTimeOut);
}

int T7650System::MoveFile(const QString &source, const QString &target, bool skipIfBusy, TFileTreeItem *root)
{
    TBasicReader *link = Transport();
    // With skipIfBusy a link in use refuses the move at once; without it the move goes ahead,
    // which lets a caller that already holds the link use this method. The empty tests also
    // protect the at(0) calls below.
    if (!link || (skipIfBusy && link->Busy) || source.isEmpty() || target.isEmpty())
        return fsNoReply;
    const TBusyGuard busy(link);
    // The first character is the drive letter, compared without regard to case. Across drives the
    // move is a copy followed by a delete, and the source is deleted only after the copy reported
    // success. If that delete fails, both files remain and its status is returned.
    if (source.at(0).toUpper() != target.at(0).toUpper()) {
        int status = CopyFile(source, target);
        if (status == fsDone)
            status = DeleteFile(source, nullptr);
        return status;
    }
    const int status = StatusRequest(AgentRequest::MoveFile, NamePair(source, target), kCopyTimeOut);
    if (root && status == fsNotFound) {
        if (TFileTreeItem *node = root->FindDescendant(source, TreeVolumeId(source)))
            root->RemoveChild(node);
    }
    return status;
}

int T7650System::CreateFolder(const QString &path, TFileTreeItem *root)
{
    if (path.isEmpty() || !Transport())
        return fsNoReply;
    const QString folder = WithTrailingBackslash(path);
    const int status = StatusRequest(AgentRequest::CreateFolder, WideStrToUCS2(folder));
    // A folder that already exists is added as well, since the tree may not have known of it.
    if (root && (status == fsDone || status == fsAlreadyExists)) {
        for (int i = 0; i < root->GetChildCount(); ++i)
            root->GetChild(i)->AddPath(folder, 0);
    }
    return status;
}

void T7650System::RemoveFolderNode(const QString &path, TFileTreeItem *root)
{
    if (!root)
        return;
    // The given root may itself be the removed folder, which a search below its children would
    // miss. A root without a parent is the top of the tree and stays.
    if (root->Parent() && SamePath(root->GetPath(), path)) {
        root->RemoveChild(root);
        return;
    }
    const quint32 volume = TreeVolumeId(path);
    for (int i = 0; i < root->GetChildCount(); ++i) {
        if (TFileTreeItem *node = root->GetChild(i)->FindDescendant(path, volume)) {
            root->RemoveChild(node);
            return;
        }
    }
}

int T7650System::RemoveFolder(const QString &path, TFileTreeItem *root)
{
    // Nothing removed is no success.
    if (path.isEmpty() || !Transport())
        return fsNoReply;
    const QString folder = WithTrailingBackslash(path);
    const int status = StatusRequest(AgentRequest::RemoveFolder, WideStrToUCS2(folder));
    // A missing folder or missing path is as good a reason to drop the node as a successful
    // removal, but the caller still gets the phone's own status.
    if (status == fsDone || status == fsNotFound || status == fsPathNotFound)
        RemoveFolderNode(folder, root);
    return status;
}

int T7650System::DeleteFolderTree(const QString &path, TFileTreeItem *root)
{
    if (path.isEmpty() || !Transport())
        return fsNoReply;
    const QString folder = WithTrailingBackslash(path);
    const int status = StatusRequest(AgentRequest::DeleteFolderTree, WideStrToUCS2(folder), kFolderTreeTimeOut);
    if (status == fsDone || status == fsNotFound || status == fsPathNotFound)
        RemoveFolderNode(folder, root);
    return status;
}

bool T7650System::FileExists(const QString &name)
{
    return FileExistsStatus(name) == fsDone;
}

int T7650System::FileExistsStatus(const QString &name)
{
    if (name.isEmpty() || !Transport())
        return fsNoReply;
    return StatusRequest(AgentRequest::FileExists, WideStrToUCS2(name));
}

bool T7650System::FolderExists(const QString &path)
{
    if (path.isEmpty() || !Transport())
        return false;
    // The status must be exactly 0; a reply too short to hold it counts as "does not exist", so
    // false does not prove that the folder is missing.
    const QByteArray reply = Request(AgentRequest::FolderExists, WideStrToUCS2(path));
    return reply.size() >= 8 && GetBE16(reply, 7) == 0;
}

QString T7650System::GetSystemPath(int mediaKind, int storage)
{
    QString path;
    if (Transport()) {
        const QByteArray reply =
            Request(AgentRequest::GetSystemPath, BE16ToBytes(quint32(mediaKind)) + BE16ToBytes(quint32(storage)));
        if (reply.size() >= 6)
            path = UCS2ToWideStr(reply.mid(6));
    }
    // Stored on failure too, so an unanswered request replaces the last path with an empty one.
    LastStandardPath = path;
    return path;
}

// Deletes depth first: it lists the folder, deletes its files, calls itself for each subfolder and
// removes the emptied folder last. Only the folder removals update the tree, as dropping a
// folder's node makes separate steps for its files needless. The first status that does not count
// as "gone" ends the whole run, and what was deleted before stays deleted.
int T7650System::DeleteFolderRecursive(const QString &path, bool holdBusy, TFileTreeItem *root,
                                       const TFilePartProgress &progress)
{
    TBasicReader *link = Transport();
    if (path.isEmpty() || !link || (holdBusy && link->Busy))
        return fsNoReply;
    // The guard lives in an optional because it must last until the method returns, yet exist only
    // when the caller asked for it.
    std::optional<TBusyGuard> busy;
    if (holdBusy)
        busy.emplace(link);

    const QString folder = WithTrailingBackslash(path);
    struct Item
    {
        QString path;
        bool folder;
    };
    // All names are collected and the listing is closed before anything is deleted. Deleting while
    // listing could shift the entry numbers, and a nested call starts a listing of its own on the
    // same phone.
    QList<Item> items;
    const int count = GetDirEntryCount(folder);
    if (count < 0)
        return fsNoReply;
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<TMobileFile> entry = GetDirEntry(i);
        if (!entry || entry->Path.isEmpty())
            continue;
        items.append({folder + entry->Path, entry->IsFolder});
    }
    EndDirListing();

    for (const Item &item : items) {
        if (item.folder) {
            // holdBusy is false here because the outermost call decides about the link; with true,
            // the nested call would find the link busy and refuse.
            const int status = DeleteFolderRecursive(item.path, false, root, progress);
            if (status != fsDone)
                return status;
            continue;
        }
        const int status = DeleteFile(item.path, nullptr);
        // For deletions, kind 2, the progress callback receives the status in place of the part
        // number and 0 as the count.
        const bool cancel = Report(progress, item.path, status, 0, 2);
        // A file that is already gone does not stop the run, as the aim is an empty folder.
        if (status > fsNotFound && status != fsPathNotFound)
            return status;
        if (cancel)
            return fsCancelled;
    }
    const int status = RemoveFolder(folder, root);
    // The folder is already handled at this point, so a wish to cancel is ignored here. The caller
    // gets the status of the removal.
    Report(progress, folder, status, 0, 2);
    return status;
}

// ---- downloads --------------------------------------------------------------------

bool T7650System::DownloadFile(const QString &name, qint32 total, QByteArray &result, bool skipIfBusy,
                               const TFilePartProgress &progress)
{
    result.clear();
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return false;
    const TBusyGuard busy(link);

    // From here on the agent holds an open file. The exits of the loop below therefore lead
    // through the CloseFile request instead of returning directly.
    QByteArray reply = Request(AgentRequest::OpenFileForRead, WideStrToUCS2(name));
    if (reply.size() < 8 || GetBE16(reply, 7) != 0)
        return false;

    QByteArray data;
    bool whole = true;
    // Chunks count from 1 and are asked for until one is short. A file of 2500 bytes arrives as
    // 1024, 1024 and 452 bytes. One of 2048 bytes needs a third request, whose empty chunk ends
    // it. An empty file ends at its first chunk and succeeds with an empty result.
    int chunk = 1;
    for (;;) {
        if (Report(progress, name, chunk, total, 0) || chunk > kMaxChunkNumber) {
            whole = false;
            break;
        }
        qsizetype lastLength = 0;
        for (int attempt = 0; attempt < kChunkTries && chunk <= kMaxChunkNumber; ++attempt) {
            reply = Request(AgentRequest::ReadFileChunk, BE16ToBytes(quint32(chunk)), kChunkTimeOut);
            // No answer, or the agent's error form (at any length: the
            // agent may pad it out to the whole length field), ends the
            // download.
            if (reply.size() < 5 || quint8(reply.at(4)) == 0xFF) {
                whole = false;
                break;
            }
            // An empty chunk ends the file.
            if (reply.size() <= 6) {
                lastLength = 0;
                break;
            }
            // A chunk is never longer than the chunk asked for, and carries
            // the bytes its length names: anything else is no part of the file.
            const qsizetype length = GetBE16(reply, 5);
            if (length > kChunkSize || length > reply.size() - 6) {
                whole = false;
                break;
            }
            const QByteArray bytes = reply.mid(6, length);
            data.append(bytes);
            lastLength = bytes.size();
            ++chunk;
            Delay(30);
            if (!data.isEmpty())
                break;
        }
        if (!whole || data.isEmpty() || lastLength < kChunkSize)
            break;
    }
    // The link is looked up again, since it may have gone during the transfer. Closing is also
    // needed after a cancelled or failed download.
    if (Transport())
        Request(AgentRequest::CloseFile);
    if (!whole)
        return false;
    result = data;
    return true;
}

// The loop shared by both block downloads. It hands each complete block to the sink in file order
// and tells through outcome how it ended. dsNotStarted means that the sink was not called, so the
// caller has nothing to undo.
bool T7650System::ReadBlocks(const QString &name, qint64 fileSize, bool skipIfBusy, const TFilePartProgress &progress,
                             const std::function<bool(const QByteArray &)> &sink, int &outcome)
{
    outcome = dsNotStarted;
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return false;
    const TBusyGuard busy(link);
    LastBlockError = 0;
    // Offsets travel as 32 bits.
    if (fileSize < 0 || fileSize > qint64(0xFFFFFFFFu))
        return false;
    const qint64 blockSize = BlockSize();
    if (!FileExists(name))
        return false;

    // Rounds up: 10000 bytes in blocks of 4096 give 14095 / 4096 = 3 blocks, the last of 10000 -
    // 8192 = 1808 bytes. A size of 0 gives no blocks and ends as dsDone.
    const qint64 count = (fileSize + blockSize - 1) / blockSize;
    for (qint64 i = 1; i <= count; ++i) {
        if (Report(progress, name, qint32(i), qint32(count), 0)) {
            outcome = dsCancelled;
            return false;
        }
        const qint64 offset = (i - 1) * blockSize;
        const qint64 wanted = std::min(blockSize, fileSize - offset);
        QByteArray block;
        // Only an empty answer is asked for again. A block that came with a wrong length fails the
        // download at once.
        for (int attempt = 0; attempt < kBlockTries && block.isEmpty(); ++attempt)
            block = ReadFileBlock(name, quint32(offset), quint32(wanted));
        // Three empty answers, or a block of another length, would leave a
        // hole or a tail missing in the file.
        if (block.size() != wanted || !sink(block)) {
            outcome = dsFailed;
            return false;
        }
    }
    outcome = dsDone;
    return true;
}

bool T7650System::DownloadFileByBlocks(const QString &name, qint64 fileSize, QByteArray &result, bool skipIfBusy,
                                       const TFilePartProgress &progress)
{
    result.clear();
    QByteArray data;
    int outcome = dsNotStarted;
    // Blocks gather in a local array, so result stays empty unless the whole file arrived.
    if (!ReadBlocks(name, fileSize, skipIfBusy, progress, [&data](const QByteArray &block) {
                        data.append(block);
                        return true;
                    },
                    outcome))
        return false;
    result = data;
    return true;
}

int T7650System::DownloadFileToStream(QIODevice *stream, const QString &name, bool skipIfBusy,
                                      const TFilePartProgress &progress, qint64 fileSize)
{
    if (!stream || !stream->isWritable())
        return dsNotStarted;
    // The stream may already hold data before this position; on failure EmptyStream goes back to
    // here and no further.
    const qint64 start = stream->pos();
    int outcome = dsNotStarted;
    // A write that takes fewer bytes than the block holds makes the sink answer false, which ends
    // the download as dsFailed.
    ReadBlocks(
        name, fileSize, skipIfBusy, progress,
        [stream](const QByteArray &block) { return stream->write(block) == block.size(); }, outcome);
    if (outcome == dsCancelled || outcome == dsFailed)
        EmptyStream(stream, start);
    return outcome;
}

// ---- uploads ----------------------------------------------------------------------

int T7650System::UploadSource(const QString &name, QIODevice &source, qint64 size, const TFilePartProgress &progress)
{
    // Creates the file, sends its blocks and closes it, with one open file on the agent
    // throughout; the callers hold the busy guard meanwhile. A size of 0 sends no block and just
    // creates and closes the file.
    const int opened = StatusRequest(AgentRequest::CreateFileForWrite, WideStrToUCS2(name));
    if (opened != fsDone)
        return opened;

    const qint64 blockSize = BlockSize();
    const qint64 count = (size + blockSize - 1) / blockSize;
    for (qint64 i = 1; i <= count; ++i) {
        if (Report(progress, name, qint32(i), qint32(count), 1)) {
            Request(AgentRequest::AbortFileWrite, QByteArray(), kAbortTimeOut);
            return fsCancelled;
        }
        const qint64 wanted = std::min(blockSize, size - (i - 1) * blockSize);
        // WriteFileBlock carries no offset, so blocks must be sent in file order, each once. A
        // local read that comes up short is not sent: status keeps fsNoReply and the upload is
        // aborted below.
        const QByteArray block = source.read(wanted);
        int status = fsNoReply;
        if (block.size() == wanted)
            status = StatusRequest(AgentRequest::WriteFileBlock, BE16ToBytes(quint32(block.size())) + block,
                                   kUploadBlockTimeOut);
        if (status != fsDone) {
            // The agent drops the partial file.
            Request(AgentRequest::AbortFileWrite, QByteArray(), kAbortTimeOut);
            return status;
        }
    }
    // The close has the last word on the upload. Its status is read at position 5, not at 7 as in
    // most replies here.
    const QByteArray reply = Request(AgentRequest::CloseFile);
    return reply.size() >= 6 ? GetBE16Abs(reply, 5) : fsNoReply;
}

int T7650System::UploadFile(const QString &name, const QByteArray &bytes, bool skipIfBusy,
                            const TFilePartProgress &progress)
{
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return fsNoReply;
    const TBusyGuard busy(link);
    // QBuffer needs a changeable array and keeps only a pointer to it, so the copy must outlive
    // the buffer. The copy shares its bytes with the original, as it is opened for reading only.
    QByteArray copy = bytes;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    return UploadSource(name, source, copy.size(), progress);
}

int T7650System::UploadLocalFile(const QString &name, const QString &localPath, bool skipIfBusy,
                                 const TFilePartProgress &progress)
{
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return fsNoReply;
    const TBusyGuard busy(link);
    QFile source(localPath);
    if (!Zandrel::OpenOutsideFileForReading(source, nullptr))
        return fsNoReply;
    // The size is taken once, when the upload starts. If the file shrinks meanwhile, a read falls
    // short and UploadSource aborts.
    return UploadSource(name, source, source.size(), progress);
}

void T7650System::AbortUpload()
{
    if (Transport())
        Request(AgentRequest::AbortFileWrite, QByteArray(), kAbortTimeOut);
}

// ---- applications, clock, dialling, snapshot ---------------------------------------

int T7650System::GetApplicationCount()
{
    if (!Transport())
        return -1;
    const QByteArray reply = Request(AgentRequest::GetApplicationCount, QByteArray(), kApplicationTimeOut);
    // A reply too short to hold the count is no count of 0.
    if (reply.size() < 10 || GetBE16(reply, 7) != 0)
        return -1;
    return GetBE16(reply, 9);
}

// The request carries no number, so the agent decides which application it describes. info is
// reset first and stays empty when the call fails.
bool T7650System::GetApplicationInfo(TApplicationInfo &info)
{
    info = TApplicationInfo();
    if (!Transport())
        return false;
    const QByteArray reply = Request(AgentRequest::GetApplicationInfo, QByteArray(), kApplicationTimeOut);
    if (reply.size() < 9)
        return false;
    info.UID = quint32(GetBE32(reply, 7));
    // Two texts follow the UID, each after its own byte count. With a title of 8 bytes, the title
    // fills bytes 12 to 19, the path's count is read at position 21 and the path starts at byte
    // 22.
    const qsizetype titleBytes = GetBE16(reply, 11);
    info.Title = UCS2ToWideStr(reply.mid(12, titleBytes));
    const qsizetype pathBytes = GetBE16(reply, 13 + titleBytes);
    info.Path = UCS2ToWideStr(reply.mid(14 + titleBytes, pathBytes));
    return true;
}

bool T7650System::RunApplication(const QString &application, const QString &parameters)
{
    if (!Transport())
        return false;
    const QByteArray reply = Request(AgentRequest::RunApplication, NamePair(application, parameters), kRunTimeOut);
    return reply.size() >= 8 && GetBE16(reply, 7) == 0;
}

bool T7650System::InstallApplication(const QString &packagePath)
{
    if (!Transport())
        return false;
    const QByteArray reply = Request(AgentRequest::InstallApplication, WideStrToUCS2(packagePath), kRunTimeOut);
    return reply.size() >= 8 && GetBE16(reply, 7) == 0;
}

bool T7650System::SetPhoneClock(TDateTime value)
{
    if (!Transport())
        return false;
    const QByteArray reply = Request(AgentRequest::SetPhoneClock, DateTimeToBytes7(value));
    if (reply.size() < 8 || GetBE16(reply, 7) != 0)
        return false;
    // The time set and the computer's time at that moment are stored as a pair, and only after the
    // phone accepted the new time; one is of no use without the other.
    PhoneClock = value;
    PhoneClockTakenAt = EncodeDateTime(QDateTime::currentDateTime());
    return true;
}

void T7650System::NotifyUploadDone(const QString &text)
{
    if (Transport())
        Request(AgentRequest::NotifyUploadDone, WideStrToUCS2(text));
}

int T7650System::TakeScreenshot()
{
    if (!Transport())
        return -1;
    const QByteArray reply = Request(AgentRequest::TakeScreenshot, QByteArray(), kScreenshotTimeOut);
    // -1 stands for a missing or short reply; otherwise the phone's status is passed on.
    return reply.size() >= 8 ? GetBE16Abs(reply, 7) : -1;
}

QString T7650System::FilterDialString(const QString &number)
{
    // The number editors accept "P" and "W" for a pause and a wait; the
    // phone knows only the lower-case forms, and dropping them would dial
    // the extension straight after the number.
    QString kept;
    for (const QChar c : number) {
        // isDigit also accepts digits of other scripts, which Latin-1 can't hold, so the range
        // test limits it to 0 to 9. Spaces, brackets and dashes fall away: "+12 (34)-5P6" becomes
        // "+12345p6".
        if (c.isDigit() && c.unicode() < 128)
            kept.append(c);
        else if (c == QLatin1Char('#') || c == QLatin1Char('*') || c == QLatin1Char('+'))
            kept.append(c);
        else if (c == QLatin1Char('p') || c == QLatin1Char('P') || c == QLatin1Char('w') || c == QLatin1Char('W'))
            kept.append(c.toLower());
    }
    return kept;
}

bool T7650System::DialNumber(const QString &number)
{
    // Filtering comes first, so a text without any dialable character is refused instead of being
    // sent as an empty number.
    const QString dial = FilterDialString(number);
    if (!Transport() || dial.isEmpty())
        return false;
    // Symbian 9 models get a request of their own with the number as UCS-2. For the others
    // toLatin1 loses nothing, because the filter let only ASCII characters through.
    const QByteArray reply = IsSymbian9Model(ModelNumber)
                                 ? Request(AgentRequest::DialNumberUCS2, WideStrToUCS2(dial), kDialTimeOut)
                                 : Request(AgentRequest::DialNumber, dial.toLatin1(), kDialTimeOut);
    return reply.size() >= 8 && GetBE16(reply, 7) == 0;
}
