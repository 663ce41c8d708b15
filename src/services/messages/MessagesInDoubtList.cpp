// The steps whose answer the link lost, kept in "Messages/InDoubt.dat" of
// the phone's cache folder from the moment each is noted until the phone
// tells what became of it, so that a restart between the cut and the next
// connection forgets none of them: a move asked again then finds its copy
// rather than making another, and a message written again is not written
// or sent twice.
//
// The list starts with the owner line of the lists of half-made work
// (link/store/UnfinishedLists.h); a list not written for this phone is not
// taken, one of this phone kept in another folder is. Then one line each, fields parted by TAB, ended by
// CR LF:
//   "F", folder id: a folder to read again;
//   "M", entry id, its folder's id, the target's id, the copy's id (0 when
//     unknown), the target's children before the copy (parted by ","):
//     a move (one into its own folder is a delete);
//   "C", the parent's id, the name (hex of its UCS-2 form), the parent's
//     children before (parted by ","): a folder create;
//   "W", then the line of a write record as "Messages/Unfinished.dat" keeps
//     it: a short message whose last answer was lost;
//   "S", then such a line: a send a connection found done, asked about
//     when Send is pressed on the same message again.

#include "services/messages/n7650msg.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"

#include <algorithm>

namespace {

const QString InDoubtFileName = QStringLiteral("InDoubt.dat");
const QByteArray InDoubtFolderMark = QByteArrayLiteral("F");
const QByteArray InDoubtMoveMark = QByteArrayLiteral("M");
const QByteArray InDoubtWriteMark = QByteArrayLiteral("W");
const QByteArray InDoubtCreateMark = QByteArrayLiteral("C");
const QByteArray InDoubtSentMark = QByteArrayLiteral("S");
// More than any run of cuts could leave; a longer file is not ours.
constexpr qint64 InDoubtFileLimit = 256 * 1024;
constexpr qsizetype MoveFields = 6;
constexpr qsizetype CreateFields = 4;

QByteArray InDoubtIdsText(const QList<qint32> &ids)
{
    QByteArray text;
    for (const qint32 id : ids)
        text += (text.isEmpty() ? QByteArray() : QByteArrayLiteral(",")) + QByteArray::number(id);
    return text;
}

bool ReadInDoubtIds(const QByteArray &text, QList<qint32> &ids)
{
    ids.clear();
    if (text.isEmpty())
        return true;
    for (const QByteArray &field : text.split(',')) {
        bool read = false;
        ids.append(field.toInt(&read));
        if (!read)
            return false;
    }
    return true;
}

// Whether the list's owner line names the phone the owner does, whatever
// folder it was kept in: settling the steps in doubt only reads the phone
// and finishes what it proves by content, so a folder copied or put back
// keeps them for its phone.
bool IsSamePhoneList(const QByteArray &firstLine, const QByteArray &owner)
{
    const QList<QByteArray> listed = firstLine.split('\t');
    const QList<QByteArray> own = UnfinishedListOwnerLine(owner).split('\t');
    return !owner.isEmpty() && listed.size() == own.size() && own.size() > 2 && !own[1].isEmpty()
           && listed[0] == own[0] && listed[1] == own[1];
}

} // namespace

bool T7650Messages::KeepStepsInDoubt() const
{
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return false;
    QByteArray text;
    if (!FoldersInDoubt.isEmpty() || !MovesInDoubt.isEmpty() || !WritesInDoubt.isEmpty()
        || !FolderCreatesInDoubt.isEmpty() || !WritesSettled.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        CreateFolderPath(folder);
        text = UnfinishedListOwnerLine(UnfinishedOwner()) + "\r\n";
        for (const qint32 id : FoldersInDoubt)
            text += InDoubtFolderMark + '\t' + QByteArray::number(id) + "\r\n";
        for (const TMoveInDoubt &move : MovesInDoubt)
            text += InDoubtMoveMark + '\t' + QByteArray::number(move.Id) + '\t' + QByteArray::number(move.SourceId) + '\t'
                    + QByteArray::number(move.TargetId) + '\t' + QByteArray::number(move.CopyId) + '\t'
                    + InDoubtIdsText(move.TargetChildren) + "\r\n";
        for (const TFolderCreateInDoubt &create : FolderCreatesInDoubt)
            text += InDoubtCreateMark + '\t' + QByteArray::number(create.ParentId) + '\t' + WideStrToHex(create.Name)
                    + '\t' + InDoubtIdsText(create.ParentChildren) + "\r\n";
        for (const TUnfinishedEntry &write : WritesInDoubt)
            text += InDoubtWriteMark + '\t' + WriteRecordLine(write) + "\r\n";
        for (const TUnfinishedEntry &write : WritesSettled)
            text += InDoubtSentMark + '\t' + WriteRecordLine(write) + "\r\n";
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(folder + InDoubtFileName, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The message steps in doubt were not kept: ") + reason);
    return kept;
}

void T7650Messages::LoadStepsInDoubt()
{
    FoldersInDoubt.clear();
    MovesInDoubt.clear();
    WritesInDoubt.clear();
    FolderCreatesInDoubt.clear();
    WritesSettled.clear();
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return;
    QList<QByteArray> lines;
    if (!ReadUnfinishedListLines(folder + InDoubtFileName, InDoubtFileLimit, lines))
        return;
    const QByteArray owner = UnfinishedOwner();
    if (lines.isEmpty() || !(IsOwnUnfinishedList(lines.first(), owner) || IsSamePhoneList(lines.first(), owner))) {
        CallLogger.Log(QStringLiteral("The list of message steps in doubt was not kept for this phone: "
                                      "it is not taken"));
        return;
    }
    const bool ownFolder = IsOwnUnfinishedList(lines.first(), owner);
    int skipped = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        const QByteArray mark = line.left(tab);
        const QByteArray rest = tab < 0 ? QByteArray() : line.mid(tab + 1);
        bool read = false;
        if (mark == InDoubtFolderMark) {
            const qint32 id = rest.toInt(&read);
            if (read && !FoldersInDoubt.contains(id))
                FoldersInDoubt.append(id);
        } else if (mark == InDoubtMoveMark) {
            const QList<QByteArray> fields = line.split('\t');
            TMoveInDoubt move;
            bool ids[4] = {};
            if (fields.size() == MoveFields) {
                move.Id = fields[1].toInt(&ids[0]);
                move.SourceId = fields[2].toInt(&ids[1]);
                move.TargetId = fields[3].toInt(&ids[2]);
                move.CopyId = fields[4].toInt(&ids[3]);
                read = ids[0] && ids[1] && ids[2] && ids[3] && ReadInDoubtIds(fields[5], move.TargetChildren);
            }
            if (read)
                MovesInDoubt.append(move);
        } else if (mark == InDoubtCreateMark) {
            const QList<QByteArray> fields = line.split('\t');
            TFolderCreateInDoubt create;
            if (fields.size() == CreateFields) {
                create.ParentId = fields[1].toInt(&read);
                create.Name = HexToWideStr(fields[2]);
                read = read && !create.Name.isEmpty() && ReadInDoubtIds(fields[3], create.ParentChildren);
            }
            if (read)
                FolderCreatesInDoubt.append(create);
        } else if (mark == InDoubtWriteMark) {
            TUnfinishedEntry write;
            read = ReadWriteRecordLine(rest, write) && write.Id != 0;
            if (read)
                WritesInDoubt.append(write);
        } else if (mark == InDoubtSentMark) {
            TUnfinishedEntry write;
            read = ReadWriteRecordLine(rest, write) && write.Id != 0;
            if (read && !std::any_of(WritesSettled.cbegin(), WritesSettled.cend(),
                                     [&write](const TUnfinishedEntry &w) { return w.Id == write.Id; }))
                WritesSettled.append(write);
        }
        skipped += read ? 0 : 1;
    }
    if (skipped > 0)
        CallLogger.Log(QStringLiteral("Lines of the message steps in doubt that did not read: ")
                       + QString::number(skipped));
    // Kept again under this folder's owner line, so that the next load
    // takes it as this folder's own.
    if (!ownFolder) {
        CallLogger.Log(QStringLiteral("The message steps in doubt of this phone kept in another folder are taken"));
        KeepStepsInDoubt();
    }
}
