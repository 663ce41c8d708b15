// Messages left half-made on the phone: a write, send or restore the link
// cut after the entry was made, so that it could not be taken back then.
// They are listed in "Messages/Unfinished.dat" of the phone's cache folder,
// one "id TAB folder id" line each, ended by CR LF, and taken back at the
// next connection: the user was told the message failed, a later send of
// such an entry would reach only the recipients written before the cut, and
// a later restore would write the message again beside its half.
//
// The folders a restore made and has not filled yet are listed there too,
// as "id TAB parent id TAB F" (a line the older two-field reading passes
// over): they are not taken back, but the next restore fills them.

#include "services/messages/n7650msg.h"

#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"

#include <QFile>

#include <algorithm>

namespace {

const QString UnfinishedFileName = QStringLiteral("Unfinished.dat");
const QByteArray FolderMark = QByteArrayLiteral("F");
// More than any cut could leave; a longer file is not ours.
constexpr qint64 UnfinishedFileLimit = 64 * 1024;

QByteArray UnfinishedEntriesText(const QList<T7650Messages::TUnfinishedEntry> &entries)
{
    QByteArray text;
    for (const T7650Messages::TUnfinishedEntry &entry : entries)
        text += QByteArray::number(entry.Id) + '\t' + QByteArray::number(entry.FolderId)
                + (entry.Folder ? '\t' + FolderMark : QByteArray()) + "\r\n";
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
    Unfinished.append({id, folderId});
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
    if (!file.open(QIODevice::ReadOnly) || file.size() > UnfinishedFileLimit)
        return;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        const bool folder = fields.size() == 3 && fields[2] == FolderMark;
        if (fields.size() != 2 && !folder)
            continue;
        bool idRead = false;
        bool folderRead = false;
        const qint32 id = fields[0].toInt(&idRead);
        const qint32 folderId = fields[1].toInt(&folderRead);
        if (idRead && folderRead && id != 0)
            Unfinished.append({id, folderId, folder});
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
        if (entry.Folder) {
            left.append(entry);
            continue;
        }
        const TTakeBack result = TakeBackEntry(entry.Id, entry.FolderId);
        if (result == TTakeBack::Kept) {
            left.append(entry);
            continue;
        }
        // A read in between may have listed it; it is gone from the phone.
        if (result == TTakeBack::Removed)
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
    Unfinished.append({id, parentId, true});
    KeepUnfinishedEntries();
}

bool T7650Messages::IsUnfinishedFolder(qint32 id) const
{
    return std::any_of(Unfinished.cbegin(), Unfinished.cend(),
                       [id](const TUnfinishedEntry &entry) { return entry.Folder && entry.Id == id; });
}

void T7650Messages::ForgetUnfinishedFolder(qint32 id)
{
    if (Unfinished.removeIf([id](const TUnfinishedEntry &entry) { return entry.Folder && entry.Id == id; }) > 0)
        KeepUnfinishedEntries();
}
