// The simulated agent's file commands. Request and reply layouts are in
// README.md; every handler runs on the simulator's thread with the phone
// description locked, so the per-link state below needs no lock of its own.

#include "phonesim/SimFiles.h"

#include "phonesim/PhoneSim.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

using namespace SimBytes;

constexpr qsizetype kChunkSize = 1024;

// What the agent keeps between requests: the open listing, the file read
// chunk by chunk and the file being uploaded.
struct FileState
{
    struct Entry
    {
        QString name;
        bool folder = false;
        quint64 size = 0;
        QDateTime modified;
        quint32 attributes = 0;
    };
    QList<Entry> listing;
    QString chunkFile;
    bool uploading = false;
    QString uploadPath;
    QByteArray uploadData;
};

bool Same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file an upload writes into in place stays open until the upload is
// closed or aborted, also across a lost link: the file server refuses to
// delete, rename or move it meanwhile.
bool HeldByUpload(const FileState &state, const PhoneDescription &phone, const QString &path)
{
    return phone.uploadsInPlace && state.uploading && Same(path, state.uploadPath);
}

bool StartsWith(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString WithBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

QString WithoutBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) ? path.chopped(1) : path;
}

// "C:\..." with an upper-case drive letter; empty for anything else.
QString Canon(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (p.size() < 3 || p[1] != QLatin1Char(':') || p[2] != QLatin1Char('\\'))
        return QString();
    const QChar letter = p[0].toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return QString();
    p[0] = letter;
    return p;
}

QString ParentOf(const QString &path)
{
    const QString trimmed = WithoutBackslash(path);
    return trimmed.left(trimmed.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString NameOf(const QString &path)
{
    const QString trimmed = WithoutBackslash(path);
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool DriveReady(const PhoneDescription &phone, const QString &path)
{
    return !path.isEmpty() && phone.Drive(path[0]) != nullptr;
}

// The drive of the path is the phone's ROM (media type 7), which the file
// server will not change.
bool OnRomDrive(const PhoneDescription &phone, const QString &path)
{
    const PhoneDrive *drive = path.isEmpty() ? nullptr : phone.Drive(path[0]);
    return drive && drive->mediaType == 7;
}

quint64 SizeOf(const PhoneFile &file)
{
    if (file.IsFolder())
        return 0;
    if (!file.hostPath.isEmpty())
        return quint64(QFileInfo(file.hostPath).size());
    return quint64(file.data.size());
}

// The index of the file (not folder) of that path, or -1.
qsizetype FindFile(const PhoneDescription &phone, const QString &path)
{
    for (qsizetype i = 0; i < phone.files.size(); ++i) {
        if (!phone.files[i].IsFolder() && Same(phone.files[i].path, path))
            return i;
    }
    return -1;
}

bool FolderExists(const PhoneDescription &phone, const QString &path)
{
    const QString folder = WithBackslash(path);
    if (!DriveReady(phone, folder))
        return false;
    if (folder.size() == 3)
        return true;
    // The agent lives in its folder, so that folder (and the ones above it)
    // is there even when the description lists nothing in it: the desktop
    // uploads contact pictures into it.
    const QString &agent = phone.identity.agentPath;
    if (StartsWith(agent.left(agent.lastIndexOf(QLatin1Char('\\')) + 1), folder))
        return true;
    for (const PhoneFile &file : phone.files) {
        if (StartsWith(file.path, folder))
            return true;
    }
    return false;
}

// Whether anything lies below the folder.
bool HasChildren(const PhoneDescription &phone, const QString &folder)
{
    for (const PhoneFile &file : phone.files) {
        if (StartsWith(file.path, folder) && file.path.size() > folder.size())
            return true;
    }
    return false;
}

void ChargeDrive(PhoneDescription &phone, QChar letter, qint64 grown)
{
    PhoneDrive *drive = phone.Drive(letter);
    if (!drive)
        return;
    if (grown > 0)
        drive->freeSpace = drive->freeSpace > quint64(grown) ? drive->freeSpace - quint64(grown) : 0;
    else
        drive->freeSpace = std::min(drive->size, drive->freeSpace + quint64(-grown));
}

// Lists the folders above a path on their own, so that they stay when what
// made them exist goes (a folder is otherwise there only while something
// lies in it).
void KeepParents(PhoneDescription &phone, const QString &path)
{
    for (QString folder = ParentOf(path); folder.size() > 3; folder = ParentOf(folder)) {
        const bool listed = std::any_of(phone.files.cbegin(), phone.files.cend(),
                                        [&](const PhoneFile &file) { return Same(file.path, folder); });
        if (!listed) {
            PhoneFile entry;
            entry.path = folder;
            phone.files.append(entry);
        }
    }
}

// Removes every entry at or below the path (a folder path ends with "\").
// The path is a copy: callers pass an entry's own path, and listing the
// parents may move the entries.
void RemoveTree(PhoneDescription &phone, const QString path)
{
    KeepParents(phone, path);
    const bool folder = path.endsWith(QLatin1Char('\\'));
    for (qsizetype i = phone.files.size() - 1; i >= 0; --i) {
        const PhoneFile &file = phone.files[i];
        if (folder ? StartsWith(file.path, path) : Same(file.path, path)) {
            ChargeDrive(phone, file.path[0], -qint64(SizeOf(file)));
            phone.files.removeAt(i);
        }
    }
}

// The entries directly inside a folder: folders first, then files, each by name.
QList<FileState::Entry> Children(const PhoneDescription &phone, const QString &folder)
{
    QList<FileState::Entry> folders;
    QList<FileState::Entry> files;
    auto known = [](const QList<FileState::Entry> &list, const QString &name) {
        return std::any_of(list.begin(), list.end(), [&](const FileState::Entry &e) { return Same(e.name, name); });
    };
    for (const PhoneFile &file : phone.files) {
        if (!StartsWith(file.path, folder) || file.path.size() <= folder.size())
            continue;
        const QString rest = file.path.mid(folder.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
        if (slash >= 0) {
            const QString name = rest.left(slash);
            if (!known(folders, name)) {
                const bool self = slash == rest.size() - 1;
                folders.append({name, true, 0, self ? file.modified : QDateTime(),
                                (self ? file.attributes : 0) | SimAttDir});
            }
        } else if (!known(files, rest)) {
            files.append({rest, false, SizeOf(file), file.modified, file.attributes});
        }
    }
    auto byName = [](const FileState::Entry &a, const FileState::Entry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    return folders + files;
}

// A directory entry: attribute byte, folder, hidden, read-only and system
// flags, size (32-bit), modification time, a spare byte, two spare words,
// the name (UCS-2, NUL-terminated).
void PutEntry(SimReply &rp, const FileState::Entry &entry)
{
    rp.Byte(quint8(entry.attributes & 0xFF))
        .Byte(entry.folder ? 1 : 0)
        .Byte(entry.attributes & SimAttHidden ? 1 : 0)
        .Byte(entry.attributes & SimAttReadOnly ? 1 : 0)
        .Byte(entry.attributes & SimAttSystem ? 1 : 0)
        .BE32(quint32(std::min<quint64>(entry.size, 0xFFFFFFFFu)))
        .DateTime7(entry.modified)
        .Byte(0)
        .BE16(0)
        .BE16(0)
        .UCS2(entry.name)
        .BE16(0);
}

// The two names of rename, copy and move: both byte counts, then both texts.
bool NamePair(const SimRequest &rq, QString &first, QString &second)
{
    const qsizetype a = GetBE16(rq.payload, 0);
    const qsizetype b = GetBE16(rq.payload, 2);
    if (rq.payload.size() < 4 + a + b)
        return false;
    first = Canon(GetUCS2(rq.payload, 4, a));
    second = Canon(GetUCS2(rq.payload, 4 + a, b));
    return !first.isEmpty() && !second.isEmpty();
}

QString PayloadPath(const SimRequest &rq, qsizetype offset = 0)
{
    return Canon(GetUCS2(rq.payload, offset, rq.payload.size() - offset));
}

// Moves a file or a folder tree; the target must be free unless overwriting.
qint16 MoveEntry(PhoneDescription &phone, const QString &from, const QString &to, bool overwrite)
{
    if (!DriveReady(phone, from) || !DriveReady(phone, to))
        return SimErrNotReady;
    if (from[0] != to[0])
        return SimErrAccessDenied;
    const qsizetype file = FindFile(phone, WithoutBackslash(from));
    const bool folder = file < 0 && FolderExists(phone, from) && WithBackslash(from).size() > 3;
    if (file < 0 && !folder)
        return SimErrNotFound;
    if (!FolderExists(phone, ParentOf(to)))
        return SimErrPathNotFound;
    KeepParents(phone, from);
    if (file >= 0) {
        const QString target = WithoutBackslash(to);
        if (FolderExists(phone, target))
            return SimErrAccessDenied;
        const qsizetype existing = FindFile(phone, target);
        if (existing >= 0 && !Same(phone.files[existing].path, phone.files[file].path)) {
            if (!overwrite)
                return SimErrAlreadyExists;
            RemoveTree(phone, target);
        }
        const qsizetype moved = FindFile(phone, WithoutBackslash(from));
        phone.files[moved].path = target;
        return SimErrNone;
    }
    const QString source = WithBackslash(from);
    const QString target = WithBackslash(to);
    if (FindFile(phone, WithoutBackslash(to)) >= 0 || (FolderExists(phone, target) && !Same(source, target)))
        return SimErrAlreadyExists;
    if (StartsWith(target, source) && !Same(source, target))
        return SimErrArgument;
    for (PhoneFile &entry : phone.files) {
        if (StartsWith(entry.path, source))
            entry.path = target + entry.path.mid(source.size());
    }
    return SimErrNone;
}

QString SystemFolder(const PhoneDescription &phone, int kind, int storage)
{
    QString root;
    switch (storage) {
    case 1:
        root = QStringLiteral("C:\\Data\\");
        break;
    case 2:
        if (const PhoneDrive *card = phone.MemoryCard())
            root = QString(card->letter) + QStringLiteral(":\\");
        break;
    case 3:
        root = QStringLiteral("Z:\\Data\\");
        break;
    default:
        break;
    }
    if (root.isEmpty())
        return QString();
    switch (kind) {
    case 1:
        return root + QStringLiteral("Images\\");
    case 2:
        return root + QStringLiteral("Sounds\\");
    case 3:
        return root + QStringLiteral("Videos\\");
    case 5:
        return root;
    default:
        return QString();
    }
}

} // namespace

void StoreSimFile(PhoneDescription &phone, const QString &path, const QByteArray &data, const QDateTime &modified)
{
    const qsizetype existing = FindFile(phone, path);
    const qint64 oldSize = existing >= 0 ? qint64(SizeOf(phone.files[existing])) : 0;
    ChargeDrive(phone, path[0], qint64(data.size()) - oldSize);
    if (existing >= 0) {
        PhoneFile &file = phone.files[existing];
        file.data = data;
        file.hostPath.clear();
        file.modified = modified;
        return;
    }
    PhoneFile file;
    file.path = path;
    file.data = data;
    file.modified = modified;
    phone.files.append(file);
}

void AddGeneratedFiles(PhoneDescription &phone, const QString &folder, int count, qsizetype size,
                       const QString &extension)
{
    const QString base = WithBackslash(Canon(folder));
    if (base.size() < 3 || count <= 0)
        return;
    const QDateTime first(QDate(2007, 1, 1), QTime(12, 0));
    phone.files.reserve(phone.files.size() + count);
    for (int i = 0; i < count; ++i) {
        PhoneFile file;
        file.path = base + QStringLiteral("file%1.").arg(i, 5, 10, QLatin1Char('0')) + extension;
        file.data = QByteArray(size, char('a' + i % 26));
        file.modified = first.addSecs(i);
        phone.files.append(file);
    }
    ChargeDrive(phone, base[0], qint64(count) * size);
}

std::optional<PhoneDrive> EjectMemoryCard(PhoneDescription &phone)
{
    for (qsizetype i = 0; i < phone.drives.size(); ++i) {
        if (phone.drives[i].mediaType == 3)
            return phone.drives.takeAt(i);
    }
    return std::nullopt;
}

void InsertMemoryCard(PhoneDescription &phone, const PhoneDrive &card)
{
    if (PhoneDrive *drive = phone.Drive(card.letter))
        *drive = card;
    else
        phone.drives.append(card);
}

namespace {

bool OnDrive(const PhoneFile &file, QChar letter)
{
    return !file.path.isEmpty() && file.path.at(0).toUpper() == letter.toUpper();
}

} // namespace

std::optional<PhoneCard> TakeOutMemoryCard(PhoneDescription &phone)
{
    std::optional<PhoneDrive> drive = EjectMemoryCard(phone);
    if (!drive)
        return std::nullopt;
    PhoneCard card{*drive, {}};
    for (const PhoneFile &file : std::as_const(phone.files))
        if (OnDrive(file, drive->letter))
            card.files << file;
    phone.files.removeIf([&](const PhoneFile &file) { return OnDrive(file, drive->letter); });
    return card;
}

void PutInMemoryCard(PhoneDescription &phone, const PhoneCard &card)
{
    phone.files.removeIf([&](const PhoneFile &file) { return OnDrive(file, card.drive.letter); });
    phone.files << card.files;
    InsertMemoryCard(phone, card.drive);
}

void InstallFileHandlers(PhoneSim &sim)
{
    auto state = std::make_shared<FileState>();

    // Open a listing: the mask is a folder followed by a name pattern
    // ("C:\Images\*", "C:\Images\*.jpg"). Answers the entry count, or -1
    // when the folder is not there.
    sim.On(AgentRequest::GetDirEntryCount, [state](const SimRequest &rq, SimReply &rp) {
        state->listing.clear();
        const QString mask = PayloadPath(rq);
        const QString folder = mask.left(mask.lastIndexOf(QLatin1Char('\\')) + 1);
        if (folder.isEmpty() || !FolderExists(rq.phone, folder)) {
            Status(rp, SimErrNotFound);
            return;
        }
        QString pattern = mask.mid(folder.size());
        if (pattern.isEmpty())
            pattern = QStringLiteral("*");
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
        for (const FileState::Entry &entry : Children(rq.phone, folder)) {
            if (match.match(entry.name).hasMatch())
                state->listing.append(entry);
        }
        rp.BE16(quint16(state->listing.size()));
    });

    // One entry of the open listing by 0-based index; -1 past the end.
    sim.On(AgentRequest::GetDirEntry, [state](const SimRequest &rq, SimReply &rp) {
        const qsizetype index = GetBE16(rq.payload, 0);
        if (index >= state->listing.size()) {
            Status(rp, SimErrNotFound);
            return;
        }
        PutEntry(rp, state->listing[index]);
    });

    // End the listing.
    sim.On(AgentRequest::EndDirListing, [state](const SimRequest &, SimReply &rp) {
        state->listing.clear();
        Status(rp, SimErrNone);
    });

    // The entry of one file or folder; -1 when it is not there.
    sim.On(AgentRequest::GetFileInfo, [](const SimRequest &rq, SimReply &rp) {
        const QString path = PayloadPath(rq);
        const qsizetype file = FindFile(rq.phone, WithoutBackslash(path));
        if (file >= 0) {
            const PhoneFile &f = rq.phone.files[file];
            PutEntry(rp, {NameOf(f.path), false, SizeOf(f), f.modified, f.attributes});
        } else if (!path.isEmpty() && FolderExists(rq.phone, path)) {
            PutEntry(rp, {NameOf(path), true, 0, QDateTime(), SimAttDir});
        } else {
            Status(rp, SimErrNotFound);
        }
    });

    // Read a block: offset (32-bit), size (32-bit), name byte count
    // (16-bit), name. The bytes that are there; none for a missing file or
    // an offset at or past its end.
    sim.On(AgentRequest::ReadFileBlock, [](const SimRequest &rq, SimReply &rp) {
        const quint32 offset = GetBE32(rq.payload, 0);
        const quint32 size = GetBE32(rq.payload, 4);
        const QString path = Canon(GetUCS2(rq.payload, 10, GetBE16(rq.payload, 8)));
        const qsizetype file = DriveReady(rq.phone, path) ? FindFile(rq.phone, path) : -1;
        if (file < 0)
            return;
        const QByteArray content = rq.phone.files[file].Content();
        if (offset >= quint64(content.size()))
            return;
        rp.Bytes(content.mid(qsizetype(offset), qsizetype(std::min<quint32>(size, SimMaxPayload))));
    });

    // Open a file for reading by chunks; then chunk n (from 1) of 1024 bytes,
    // none past the end; CloseFile closes it (and ends an upload).
    sim.On(AgentRequest::OpenFileForRead, [state](const SimRequest &rq, SimReply &rp) {
        const QString path = PayloadPath(rq);
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (FindFile(rq.phone, path) < 0) {
            Status(rp, SimErrNotFound);
            return;
        }
        state->chunkFile = path;
        Status(rp, SimErrNone);
    });
    sim.On(AgentRequest::ReadFileChunk, [state](const SimRequest &rq, SimReply &rp) {
        const qsizetype chunk = GetBE16(rq.payload, 0);
        const qsizetype file = state->chunkFile.isEmpty() ? -1 : FindFile(rq.phone, state->chunkFile);
        if (file < 0 || chunk < 1)
            return;
        rp.Bytes(rq.phone.files[file].Content().mid((chunk - 1) * kChunkSize, kChunkSize));
    });
    sim.On(AgentRequest::CloseFile, [state](const SimRequest &rq, SimReply &) {
        state->chunkFile.clear();
        if (state->uploading) {
            StoreSimFile(rq.phone, state->uploadPath, state->uploadData, rq.phone.identity.Now());
            state->uploading = false;
            state->uploadData.clear();
        }
    });

    // Create a file for an upload; WriteFileBlock appends a block (length
    // 16-bit, bytes); CloseFile stores it; AbortFileWrite drops it. With
    // uploadsInPlace the phone's file itself is emptied at once and grows
    // block by block; an abort deletes it.
    sim.On(AgentRequest::CreateFileForWrite, [state](const SimRequest &rq, SimReply &rp) {
        state->uploading = false;
        state->uploadData.clear();
        const QString path = PayloadPath(rq);
        if (path.isEmpty() || path.endsWith(QLatin1Char('\\'))) {
            Status(rp, SimErrArgument);
            return;
        }
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (!FolderExists(rq.phone, ParentOf(path))) {
            Status(rp, SimErrPathNotFound);
            return;
        }
        const qsizetype existing = FindFile(rq.phone, path);
        if (FolderExists(rq.phone, path) ||
            (existing >= 0 && (rq.phone.files[existing].attributes & SimAttReadOnly))) {
            Status(rp, SimErrAccessDenied);
            return;
        }
        state->uploading = true;
        state->uploadPath = existing >= 0 ? rq.phone.files[existing].path : path;
        if (rq.phone.uploadsInPlace)
            StoreSimFile(rq.phone, state->uploadPath, QByteArray(), rq.phone.identity.Now());
        Status(rp, SimErrNone);
    });
    sim.On(AgentRequest::WriteFileBlock, [state](const SimRequest &rq, SimReply &rp) {
        if (!state->uploading || !DriveReady(rq.phone, state->uploadPath)) {
            Status(rp, SimErrNotReady);
            return;
        }
        const qsizetype length = GetBE16(rq.payload, 0);
        if (rq.payload.size() != 2 + length) {
            Status(rp, SimErrArgument);
            return;
        }
        const qsizetype existing = FindFile(rq.phone, state->uploadPath);
        const qint64 oldSize = existing >= 0 ? qint64(SizeOf(rq.phone.files[existing])) : 0;
        const qint64 grown = state->uploadData.size() + length - oldSize;
        if (grown > 0 && quint64(grown) > rq.phone.Drive(state->uploadPath[0])->freeSpace) {
            Status(rp, SimErrDiskFull);
            return;
        }
        state->uploadData.append(rq.payload.mid(2, length));
        if (rq.phone.uploadsInPlace)
            StoreSimFile(rq.phone, state->uploadPath, state->uploadData, rq.phone.identity.Now());
        Status(rp, SimErrNone);
    });
    sim.On(AgentRequest::AbortFileWrite, [state](const SimRequest &rq, SimReply &rp) {
        if (state->uploading && rq.phone.uploadsInPlace)
            RemoveTree(rq.phone, state->uploadPath);
        state->uploading = false;
        state->uploadData.clear();
        Status(rp, SimErrNone);
    });

    // Delete a file.
    sim.On(AgentRequest::DeleteFile, [state](const SimRequest &rq, SimReply &rp) {
        const QString path = PayloadPath(rq);
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (HeldByUpload(*state, rq.phone, path)) {
            Status(rp, SimErrInUse);
            return;
        }
        const qsizetype file = FindFile(rq.phone, path);
        if (file < 0) {
            Status(rp, FolderExists(rq.phone, path) ? SimErrAccessDenied : SimErrNotFound);
            return;
        }
        if ((rq.phone.files[file].attributes & SimAttReadOnly) || OnRomDrive(rq.phone, path)) {
            Status(rp, SimErrAccessDenied);
            return;
        }
        RemoveTree(rq.phone, rq.phone.files[file].path);
        Status(rp, SimErrNone);
    });

    // Rename a file or folder; the new name must be free.
    sim.On(AgentRequest::RenameFile, [state](const SimRequest &rq, SimReply &rp) {
        QString from, to;
        if (!NamePair(rq, from, to)) {
            Status(rp, SimErrArgument);
            return;
        }
        if (HeldByUpload(*state, rq.phone, from) || HeldByUpload(*state, rq.phone, to)) {
            Status(rp, SimErrInUse);
            return;
        }
        Status(rp, MoveEntry(rq.phone, from, to, false));
    });

    // Move on one drive; an existing target file is replaced.
    sim.On(AgentRequest::MoveFile, [state](const SimRequest &rq, SimReply &rp) {
        QString from, to;
        if (!NamePair(rq, from, to)) {
            Status(rp, SimErrArgument);
            return;
        }
        if (HeldByUpload(*state, rq.phone, from) || HeldByUpload(*state, rq.phone, to)) {
            Status(rp, SimErrInUse);
            return;
        }
        Status(rp, MoveEntry(rq.phone, from, to, true));
    });

    // Copy a file, on one drive or across; an existing target file is
    // replaced.
    sim.On(AgentRequest::CopyFile, [](const SimRequest &rq, SimReply &rp) {
        QString from, to;
        if (!NamePair(rq, from, to)) {
            Status(rp, SimErrArgument);
            return;
        }
        if (!DriveReady(rq.phone, from) || !DriveReady(rq.phone, to)) {
            Status(rp, SimErrNotReady);
            return;
        }
        const qsizetype file = FindFile(rq.phone, from);
        if (file < 0) {
            Status(rp, SimErrNotFound);
            return;
        }
        if (!FolderExists(rq.phone, ParentOf(to))) {
            Status(rp, SimErrPathNotFound);
            return;
        }
        if (FolderExists(rq.phone, to)) {
            Status(rp, SimErrAccessDenied);
            return;
        }
        const QByteArray content = rq.phone.files[file].Content();
        const qsizetype existing = FindFile(rq.phone, to);
        const qint64 grown = content.size() - (existing >= 0 ? qint64(SizeOf(rq.phone.files[existing])) : 0);
        if (grown > 0 && quint64(grown) > rq.phone.Drive(to[0])->freeSpace) {
            Status(rp, SimErrDiskFull);
            return;
        }
        StoreSimFile(rq.phone, existing >= 0 ? rq.phone.files[existing].path : to, content,
                     rq.phone.files[file].modified);
        Status(rp, SimErrNone);
    });

    // Make a folder (its parent must exist).
    sim.On(AgentRequest::CreateFolder, [](const SimRequest &rq, SimReply &rp) {
        const QString path = WithBackslash(PayloadPath(rq));
        if (path.size() < 4) {
            Status(rp, path.size() == 3 ? SimErrAlreadyExists : SimErrArgument);
            return;
        }
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (FolderExists(rq.phone, path) || FindFile(rq.phone, WithoutBackslash(path)) >= 0) {
            Status(rp, SimErrAlreadyExists);
            return;
        }
        if (!FolderExists(rq.phone, ParentOf(path))) {
            Status(rp, SimErrPathNotFound);
            return;
        }
        PhoneFile folder;
        folder.path = path;
        folder.modified = rq.phone.identity.Now();
        rq.phone.files.append(folder);
        Status(rp, SimErrNone);
    });

    // Remove an empty folder.
    sim.On(AgentRequest::RemoveFolder, [](const SimRequest &rq, SimReply &rp) {
        const QString path = WithBackslash(PayloadPath(rq));
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (path.size() <= 3) {
            Status(rp, SimErrAccessDenied);
            return;
        }
        if (!FolderExists(rq.phone, path)) {
            Status(rp, SimErrPathNotFound);
            return;
        }
        if (HasChildren(rq.phone, path)) {
            Status(rp, SimErrInUse);
            return;
        }
        RemoveTree(rq.phone, path);
        Status(rp, SimErrNone);
    });

    // Delete a folder and everything in it.
    sim.On(AgentRequest::DeleteFolderTree, [](const SimRequest &rq, SimReply &rp) {
        const QString path = WithBackslash(PayloadPath(rq));
        if (!DriveReady(rq.phone, path)) {
            Status(rp, SimErrNotReady);
            return;
        }
        if (path.size() <= 3) {
            Status(rp, SimErrAccessDenied);
            return;
        }
        if (!FolderExists(rq.phone, path)) {
            Status(rp, SimErrPathNotFound);
            return;
        }
        RemoveTree(rq.phone, path);
        Status(rp, SimErrNone);
    });

    // Does the file exist; does the folder exist.
    sim.On(AgentRequest::FileExists, [](const SimRequest &rq, SimReply &rp) {
        const QString path = PayloadPath(rq);
        Status(rp, DriveReady(rq.phone, path) && FindFile(rq.phone, path) >= 0 ? SimErrNone : SimErrNotFound);
    });
    sim.On(AgentRequest::FolderExists, [](const SimRequest &rq, SimReply &rp) {
        const QString path = PayloadPath(rq);
        Status(rp, !path.isEmpty() && FolderExists(rq.phone, path) ? SimErrNone : SimErrPathNotFound);
    });

    // The standard folder of a media kind (16-bit) on a storage
    // (16-bit), NUL-terminated; nothing for a kind or storage it lacks.
    sim.On(AgentRequest::GetSystemPath, [](const SimRequest &rq, SimReply &rp) {
        const QString path = SystemFolder(rq.phone, GetBE16(rq.payload, 0), GetBE16(rq.payload, 2));
        if (!path.isEmpty())
            rp.UCS2(path).BE16(0);
    });
}
