// Messages left half-made on the phone: a write, send or restore the link
// cut after the entry was made, so that it could not be taken back then.
// They are listed in "Messages/Unfinished.dat" of the phone's cache folder,
// one "id TAB folder id" line each, ended by CR LF, and taken back at the
// next connection: the user was told the message failed, a later send of
// such an entry would reach only the recipients written before the cut, and
// a later restore would write the message again beside its half.
//
// Further kinds of line, which the older two-field reading passes over:
// "id TAB parent id TAB F", a folder a restore made and has not filled yet
// (not taken back: the next restore fills it), and "0 TAB folder id TAB C
// TAB description TAB details" (the texts as hex of their UCS-2 form), a
// create whose answer the link cut off: the message it may have made is
// found by its texts and taken back.

#include "services/messages/n7650msg.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/RegularFiles.h"
#include "link/transport/BasicReader.h"

#include <QFile>

#include <algorithm>

namespace {

const QString UnfinishedFileName = QStringLiteral("Unfinished.dat");
const QByteArray FolderMark = QByteArrayLiteral("F");
const QByteArray UnansweredMark = QByteArrayLiteral("C");
// More than any cut could leave; a longer file is not ours.
constexpr qint64 UnfinishedFileLimit = 64 * 1024;

QByteArray UnfinishedEntriesText(const QList<T7650Messages::TUnfinishedEntry> &entries)
{
    QByteArray text;
    using Kind = T7650Messages::TUnfinishedKind;
    for (const T7650Messages::TUnfinishedEntry &entry : entries) {
        text += QByteArray::number(entry.Id) + '\t' + QByteArray::number(entry.FolderId);
        if (entry.Kind == Kind::Folder)
            text += '\t' + FolderMark;
        else if (entry.Kind == Kind::Unanswered)
            text += '\t' + UnansweredMark + '\t' + WideStrToHex(entry.Description) + '\t'
                    + WideStrToHex(entry.Details);
        text += "\r\n";
    }
    return text;
}

} // namespace

void T7650Messages::RememberUnfinishedEntry(qint32 id, qint32 folderId)
{
    if (id == 0)
        return;
    for (const TUnfinishedEntry &entry : std::as_const(Unfinished)) {
        if (entry.Id == id)
            return;
    }
    Unfinished.append({id, folderId, TUnfinishedKind::Message, {}, {}});
    KeepUnfinishedEntries();
}

bool T7650Messages::KeepUnfinishedEntries() const
{
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return false;
    const QString fileName = folder + UnfinishedFileName;
    QString reason;
    const bool kept = Zandrel::KeepCacheList(
        fileName, Unfinished.isEmpty() ? QByteArray() : UnfinishedEntriesText(Unfinished), &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The half-made messages were not kept: ") + reason);
    return kept;
}

void T7650Messages::LoadUnfinishedEntries()
{
    Unfinished.clear();
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return;
    QFile file(folder + UnfinishedFileName);
    if (!OpenRegularFileForReading(file) || file.size() > UnfinishedFileLimit)
        return;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // An empty text ends its line in a TAB: only the line's end goes.
        const QList<QByteArray> fields = line.chopped(line.endsWith('\r') ? 1 : 0).split('\t');
        TUnfinishedEntry entry;
        if (fields.size() == 3 && fields[2] == FolderMark)
            entry.Kind = TUnfinishedKind::Folder;
        else if (fields.size() == 5 && fields[2] == UnansweredMark)
            entry.Kind = TUnfinishedKind::Unanswered;
        else if (fields.size() != 2)
            continue;
        bool idRead = false;
        bool folderRead = false;
        entry.Id = fields[0].toInt(&idRead);
        entry.FolderId = fields[1].toInt(&folderRead);
        if (!idRead || !folderRead || (entry.Id != 0) == (entry.Kind == TUnfinishedKind::Unanswered))
            continue;
        if (entry.Kind == TUnfinishedKind::Unanswered) {
            entry.Description = HexToWideStr(fields[3]);
            entry.Details = HexToWideStr(fields[4]);
        }
        Unfinished.append(entry);
    }
}

void T7650Messages::TakeBackUnfinishedEntries()
{
    if (Unfinished.isEmpty())
        return;
    QList<TUnfinishedEntry> left;
    for (const TUnfinishedEntry &entry : std::as_const(Unfinished)) {
        // A folder may hold messages restored whole already: it is filled
        // by the next restore, never taken back.
        if (entry.Kind == TUnfinishedKind::Folder) {
            left.append(entry);
            continue;
        }
        const TTakeBack result = entry.Kind == TUnfinishedKind::Unanswered
                                     ? TakeBackUnansweredCreate(entry)
                                     : TakeBackEntry(entry.Id, entry.FolderId);
        if (result == TTakeBack::Kept) {
            left.append(entry);
            continue;
        }
        // A read in between may have listed it; it is gone from the phone.
        if (result == TTakeBack::Removed && entry.Id != 0)
            DeleteEntryTree(FindEntry(entry.Id));
    }
    if (left.size() == Unfinished.size())
        return;
    Unfinished = left;
    KeepUnfinishedEntries();
}

void T7650Messages::TakeBackHalfMadeEntry(qint32 id, qint32 folderId)
{
    if (id == 0)
        return;
    const TTakeBack result = TakeBackEntry(id, folderId);
    if (result == TTakeBack::Kept)
        RememberUnfinishedEntry(id, folderId);
    else if (result == TTakeBack::Removed)
        DeleteEntryTree(FindEntry(id));
}

void T7650Messages::RememberUnfinishedFolder(qint32 id, qint32 parentId)
{
    if (id == 0 || IsUnfinishedFolder(id))
        return;
    Unfinished.append({id, parentId, TUnfinishedKind::Folder, {}, {}});
    KeepUnfinishedEntries();
}

bool T7650Messages::IsUnfinishedFolder(qint32 id) const
{
    return std::any_of(Unfinished.cbegin(), Unfinished.cend(), [id](const TUnfinishedEntry &entry) {
        return entry.Kind == TUnfinishedKind::Folder && entry.Id == id;
    });
}

void T7650Messages::ForgetUnfinishedFolder(qint32 id)
{
    const qsizetype forgotten = Unfinished.removeIf([id](const TUnfinishedEntry &entry) {
        return entry.Kind == TUnfinishedKind::Folder && entry.Id == id;
    });
    if (forgotten > 0)
        KeepUnfinishedEntries();
}

void T7650Messages::RememberUnansweredCreate(qint32 folderId, const QString &description, const QString &details)
{
    Unfinished.append({0, folderId, TUnfinishedKind::Unanswered, description, details});
    KeepUnfinishedEntries();
}

T7650Messages::TTakeBack T7650Messages::TakeBackUnansweredCreate(const TUnfinishedEntry &create)
{
    if (!LinkAlive() || Channel.Link()->Busy)
        return TTakeBack::Kept;
    TBusyGuard busy(Channel.Link());
    const THeader folder = ReadEntryHeader(create.FolderId);
    if (folder.Status == msgNoReply)
        return TTakeBack::Kept;
    if (folder.Status != msgStatusOk)
        return TTakeBack::NotThere;
    // The phone lists a folder's newest entries last: the half is met first
    // from the end.
    for (auto it = folder.ChildIds.crbegin(); it != folder.ChildIds.crend(); ++it) {
        const qint32 child = *it;
        // A message the program has read is no half of its own.
        if (FindEntry(child))
            continue;
        TBasicMessage info;
        const int status = ReadEntryInfo(child, info);
        if (!LinkAlive())
            return TTakeBack::Kept;
        if (status != msgStatusOk || info.GetEntryKind() != mekMessage || info.Description != create.Description
            || info.Details != create.Details)
            continue;
        QString body;
        ReadBodyText(child, body);
        if (!LinkAlive())
            return TTakeBack::Kept;
        if (!body.isEmpty())
            continue;
        const int moved = MoveEntryLocked(child, create.FolderId);
        return moved == msgStatusOk ? TTakeBack::Removed : TTakeBack::Kept;
    }
    return TTakeBack::NotThere;
}
