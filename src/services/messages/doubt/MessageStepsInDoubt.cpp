// The steps whose answer the link lost, kept in "Messages/InDoubt.dat" of
// the phone's cache folder from the moment each is noted until the phone
// tells what became of it, so that a restart between the cut and the next
// connection forgets none of them: a move asked again then finds its copy
// rather than making another, and a message written again is not written
// or sent twice.
//
// The list starts with the owner line of the lists of half-made work
// (link/store/UnfinishedLists.h); a list not written for this phone is not
// taken, one of this phone kept in another folder is. One of another phone
// found here is set aside for that phone as "Messages/InDoubt-<IMEI>.dat",
// and taken by it at its next load. Then one line each, fields parted by
// TAB, ended by CR LF:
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

#include "services/messages/doubt/MessageStepsInDoubt.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString InDoubtFileName = QStringLiteral("InDoubt.dat");
// "InDoubt-<IMEI>.dat" (then "-2", "-3" ...): another phone's list found in
// this phone's folder, waiting for that phone.
const QString SetAsidePrefix = QStringLiteral("InDoubt-");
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

// The IMEI an owner line names; empty when it names none.
QByteArray ListOwnerIMEI(const QByteArray &firstLine)
{
    const QList<QByteArray> fields = firstLine.split('\t');
    return IsUnfinishedListOwnerLine(firstLine) && fields.size() > 2 ? fields[1] : QByteArray();
}

} // namespace

bool TMessageStepsInDoubt::HasFolderCreate(qint32 parentId, const QString &name) const
{
    return std::any_of(FolderCreates.cbegin(), FolderCreates.cend(),
                       [&](const TFolderCreate &c) { return c.ParentId == parentId && c.Name == name; });
}

bool TMessageStepsInDoubt::Keep(const QString &messagesDir, const std::function<QByteArray()> &ownerOf) const
{
    const QString &folder = messagesDir;
    if (folder.isEmpty())
        return false;
    if (OtherPhoneHeld) {
        CallLogger.Log(QStringLiteral("The message steps in doubt were not kept: the file holds another phone's"));
        return false;
    }
    QByteArray text;
    if (!Folders.isEmpty() || !Moves.isEmpty() || !Writes.isEmpty() || !FolderCreates.isEmpty()
        || !WritesSettled.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        CreateFolderPath(folder);
        text = UnfinishedListOwnerLine(ownerOf()) + "\r\n";
        for (const qint32 id : Folders)
            text += InDoubtFolderMark + '\t' + QByteArray::number(id) + "\r\n";
        for (const TMove &move : Moves)
            text += InDoubtMoveMark + '\t' + QByteArray::number(move.Id) + '\t' + QByteArray::number(move.SourceId) + '\t'
                    + QByteArray::number(move.TargetId) + '\t' + QByteArray::number(move.CopyId) + '\t'
                    + InDoubtIdsText(move.TargetChildren) + "\r\n";
        for (const TFolderCreate &create : FolderCreates)
            text += InDoubtCreateMark + '\t' + QByteArray::number(create.ParentId) + '\t' + WideStrToHex(create.Name)
                    + '\t' + InDoubtIdsText(create.ParentChildren) + "\r\n";
        for (const TUnfinishedMessage &write : Writes)
            text += InDoubtWriteMark + '\t' + WriteRecordLine(write) + "\r\n";
        for (const TUnfinishedMessage &write : WritesSettled)
            text += InDoubtSentMark + '\t' + WriteRecordLine(write) + "\r\n";
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(folder + InDoubtFileName, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The message steps in doubt were not kept: ") + reason);
    return kept;
}

void TMessageStepsInDoubt::Load(const QString &messagesDir, const QByteArray &owner, const QByteArray &imei)
{
    Folders.clear();
    Moves.clear();
    Writes.clear();
    FolderCreates.clear();
    WritesSettled.clear();
    OtherPhoneHeld = false;
    const QString &folder = messagesDir;
    if (folder.isEmpty())
        return;
    bool ownFolder = true;
    QList<QByteArray> lines;
    if (ReadUnfinishedListLines(folder + InDoubtFileName, InDoubtFileLimit, lines)) {
        if (!lines.isEmpty() && (IsOwnUnfinishedList(lines.first(), owner) || IsSamePhoneList(lines.first(), owner))) {
            ownFolder = IsOwnUnfinishedList(lines.first(), owner);
            TakeLines(lines);
        } else if (!SetAsideOtherPhone(lines, folder, imei)) {
            CallLogger.Log(QStringLiteral("The list of message steps in doubt was not kept for this phone: "
                                          "it is not taken"));
        }
    }
    // What a phone's folder found of this phone's steps and set aside.
    QStringList setAside;
    if (IsValidIMEI(QString::fromLatin1(imei))) {
        const QDir phones(QDir::cleanPath(folder + QStringLiteral("../..")));
        const QString pattern = SetAsidePrefix + QString::fromLatin1(imei) + QStringLiteral("*.dat");
        for (const QString &phoneFolder : phones.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!IsValidIMEI(phoneFolder))
                continue;
            const QDir messages(phones.filePath(phoneFolder) + QStringLiteral("/Messages"));
            for (const QString &name : messages.entryList({pattern}, QDir::Files)) {
                if (!ReadUnfinishedListLines(messages.filePath(name), InDoubtFileLimit, lines) || lines.isEmpty()
                    || ListOwnerIMEI(lines.first()) != imei)
                    continue;
                TakeLines(lines);
                setAside << messages.filePath(name);
            }
        }
    }
    // Kept again under this folder's owner line, so that the next load
    // takes it as this folder's own; what was set aside goes only once it
    // is kept here.
    if (!ownFolder || !setAside.isEmpty()) {
        if (!ownFolder)
            CallLogger.Log(QStringLiteral("The message steps in doubt of this phone kept in another folder are taken"));
        if (Keep(folder, [&owner] { return owner; })) {
            for (const QString &file : std::as_const(setAside))
                QFile::remove(file);
        }
    }
}

void TMessageStepsInDoubt::TakeLines(const QList<QByteArray> &lines)
{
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
            if (read && !Folders.contains(id))
                Folders.append(id);
        } else if (mark == InDoubtMoveMark) {
            const QList<QByteArray> fields = line.split('\t');
            TMove move;
            bool ids[4] = {};
            if (fields.size() == MoveFields) {
                move.Id = fields[1].toInt(&ids[0]);
                move.SourceId = fields[2].toInt(&ids[1]);
                move.TargetId = fields[3].toInt(&ids[2]);
                move.CopyId = fields[4].toInt(&ids[3]);
                read = ids[0] && ids[1] && ids[2] && ids[3] && ReadInDoubtIds(fields[5], move.TargetChildren);
            }
            if (read && !std::any_of(Moves.cbegin(), Moves.cend(), [&move](const TMove &m) { return m.Id == move.Id; }))
                Moves.append(move);
        } else if (mark == InDoubtCreateMark) {
            const QList<QByteArray> fields = line.split('\t');
            TFolderCreate create;
            if (fields.size() == CreateFields) {
                create.ParentId = fields[1].toInt(&read);
                create.Name = HexToWideStr(fields[2]);
                read = read && !create.Name.isEmpty() && ReadInDoubtIds(fields[3], create.ParentChildren);
            }
            if (read && !HasFolderCreate(create.ParentId, create.Name))
                FolderCreates.append(create);
        } else if (mark == InDoubtWriteMark) {
            TUnfinishedMessage write;
            read = ReadWriteRecordLine(rest, write) && write.Id != 0;
            if (read && !std::any_of(Writes.cbegin(), Writes.cend(),
                                     [&write](const TUnfinishedMessage &w) { return w.Id == write.Id; }))
                Writes.append(write);
        } else if (mark == InDoubtSentMark) {
            TUnfinishedMessage write;
            read = ReadWriteRecordLine(rest, write) && write.Id != 0;
            if (read && !std::any_of(WritesSettled.cbegin(), WritesSettled.cend(),
                                     [&write](const TUnfinishedMessage &w) { return w.Id == write.Id; }))
                WritesSettled.append(write);
        }
        skipped += read ? 0 : 1;
    }
    if (skipped > 0)
        CallLogger.Log(QStringLiteral("Lines of the message steps in doubt that did not read: ")
                       + QString::number(skipped));
}

bool TMessageStepsInDoubt::SetAsideOtherPhone(const QList<QByteArray> &lines, const QString &messagesDir,
                                              const QByteArray &ownIMEI)
{
    const QByteArray other = lines.isEmpty() ? QByteArray() : ListOwnerIMEI(lines.first());
    const QByteArray &own = ownIMEI;
    if (!IsValidIMEI(QString::fromLatin1(other)) || other == own)
        return false;
    // Another phone's steps are settled only on that phone: they wait here,
    // under its IMEI, for its next connection, and this phone's own list
    // takes the file's place.
    const QString &folder = messagesDir;
    const QString base = folder + SetAsidePrefix + QString::fromLatin1(other);
    QString target = base + QStringLiteral(".dat");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".dat");
    if (QFile::rename(folder + InDoubtFileName, target)) {
        CallLogger.Log(QStringLiteral("The message steps in doubt of another phone were set aside for it: ") + target);
        Notices << QCoreApplication::translate(
                            "T7650Messages",
                            "This phone's folder held steps in doubt of the messages of another phone (IMEI %1). "
                            "They were kept for that phone and are settled when it connects.")
                            .arg(QString::fromLatin1(other));
        return true;
    }
    // Never written over: nothing of this phone is noted until the file
    // can be set aside, so the steps that must be noted first are refused.
    OtherPhoneHeld = true;
    CallLogger.Log(QStringLiteral("The message steps in doubt of another phone could not be set aside: ") + target);
    Notices << QCoreApplication::translate(
                        "T7650Messages",
                        "This phone's folder holds steps in doubt of the messages of another phone (IMEI %1), and "
                        "they could not be set aside for it. They are kept as they are; until they can be, moves, "
                        "sends and deletes for good of this phone's messages are refused.")
                        .arg(QString::fromLatin1(other));
    return true;
}

QString TMessageStepsInDoubt::TakeNotice()
{
    const QString notice = Notices.join(QLatin1Char('\n'));
    Notices.clear();
    return notice;
}
