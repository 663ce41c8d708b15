// The creates of calendar entries and to-dos whose end the cache does not
// know yet (the older command set). A new entry reaches the phone in steps
// (create, its parts, commit), and the cache learns the ID the phone gave
// only when it is saved after the write: a kill in between leaves entries
// on the phone, whole or empty, that the cache does not know, and the next
// write would make them again. Each create is therefore noted on disk
// before its request goes out, and again with the ID the phone answered;
// the next write finds that entry by its ID, proves it is ours (empty, or
// holding what was sent) and binds the new entry here to it, or fills it.
// An entry it cannot prove ours stays on the phone for the next read.
//
// The record starts with the owner line of the lists of half-made work
// (link/store/UnfinishedLists.h); one not written for this phone in this
// folder is not taken. Then one line a create, fields parted by TAB, ended
// by CR LF: "C", the hex of the digest of what the entry held as sent, the
// highest ID the phone listed before, the ID the phone gave (0 while
// unknown).

#include "services/calendar/n7650agn.h"

#include "services/calendar/n7650agnConfirm.h"
#include "services/calendar/n7650agnKeys.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray EntryCreateMark = QByteArrayLiteral("C");
constexpr qsizetype EntryCreateFields = 4;
// More than any run of cut writes could leave; a longer file is not ours.
constexpr qint64 EntryCreatesFileLimit = 1024 * 1024;

bool HoldsNoText(const T7650CalendarBasicEntry &entry)
{
    return entry.GetText().isEmpty() && entry.Location.isEmpty() && entry.NotesText.isEmpty();
}

} // namespace

QString T7650Calendar::CreatesFileOf(TCalendarTypes types) const
{
    const QString folder = !CreatesFolder.isEmpty() ? CreatesFolder : Phone() ? Phone()->GetDataDir() : QString();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(
        QString::fromLatin1(types == clToDoTypes ? ToDoCreatesFileName : CalendarCreatesFileName));
}

QByteArray T7650Calendar::CreatesOwner(const QString &file) const
{
    return UnfinishedListOwner(Phone() ? Phone()->GetIMEI() : QString(), QFileInfo(file).absolutePath());
}

void T7650Calendar::LoadCreates(TCalendarTypes types)
{
    CreatesFile = CreatesFileOf(types);
    // Without a cache folder the record lives in memory for this run.
    if (CreatesFile.isEmpty())
        return;
    Creates.clear();
    QList<QByteArray> lines;
    if (!ReadUnfinishedListLines(CreatesFile, EntryCreatesFileLimit, lines))
        return;
    if (lines.isEmpty() || !IsOwnUnfinishedList(lines.first(), CreatesOwner(CreatesFile))) {
        CallLogger.Log(QStringLiteral("The list of calendar creates in doubt was not kept for this phone here: "
                                      "it is not taken"));
        return;
    }
    int skipped = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QList<QByteArray> fields = lines.at(i).split('\t');
        TEntryCreate create;
        bool read[2] = {};
        if (fields.size() == EntryCreateFields && fields[0] == EntryCreateMark) {
            create.Digest = QByteArray::fromHex(fields[1]);
            create.HighestBefore = fields[2].toInt(&read[0]);
            create.PhoneId = fields[3].toInt(&read[1]);
        }
        if (read[0] && read[1] && !create.Digest.isEmpty() && create.PhoneId >= 0)
            Creates.append(create);
        else
            ++skipped;
    }
    if (skipped > 0)
        CallLogger.Log(QStringLiteral("Lines of the calendar creates in doubt that did not read: ")
                       + QString::number(skipped));
}

bool T7650Calendar::KeepCreates()
{
    // Without a cache folder there is nothing on disk to settle by: the
    // record lives in memory for this run.
    if (CreatesFile.isEmpty())
        return true;
    QByteArray text;
    if (!Creates.isEmpty()) {
        QDir().mkpath(QFileInfo(CreatesFile).absolutePath());
        const QByteArray owner = CreatesOwner(CreatesFile);
        if (owner.isEmpty())
            return false;
        text = UnfinishedListOwnerLine(owner) + "\r\n";
        for (const TEntryCreate &create : std::as_const(Creates))
            text += EntryCreateMark + '\t' + create.Digest.toHex() + '\t' + QByteArray::number(create.HighestBefore)
                    + '\t' + QByteArray::number(create.PhoneId) + "\r\n";
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(CreatesFile, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The calendar creates in doubt were not kept: ") + reason);
    return kept;
}

bool T7650Calendar::NoteCreate(T7650CalendarBasicEntry &entry, qint32 highestBefore)
{
    Creates.append({entry.ContentDigest(), highestBefore, 0});
    OpenCreate = Creates.size() - 1;
    return KeepCreates();
}

void T7650Calendar::NoteCreateAnswered(qint32 phoneId)
{
    if (OpenCreate < 0 || OpenCreate >= Creates.size())
        return;
    if (phoneId > 0)
        Creates[OpenCreate].PhoneId = phoneId;
    else
        Creates.removeAt(OpenCreate);
    OpenCreate = -1;
    KeepCreates();
}

void T7650Calendar::ForgetCreateOf(qint32 phoneId)
{
    if (Creates.removeIf([phoneId](const TEntryCreate &create) { return create.PhoneId == phoneId; }) > 0)
        KeepCreates();
}

void T7650Calendar::SettleCreates(const QList<qint32> &phoneIds, TCalendarTypes types, quint8 mode)
{
    LoadCreates(types);
    OpenCreate = -1;
    if (Creates.isEmpty())
        return;
    const QSet<qint32> listed(phoneIds.cbegin(), phoneIds.cend());
    QSet<const T7650CalendarBasicEntry *> taken;
    // A new entry here, bound to nothing, that held this content as sent.
    const auto waiting = [&](const QByteArray &digest) -> T7650CalendarBasicEntry * {
        for (int i = 0; i < GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = GetEntry(i);
            if (entry->GetID() == 0 && !entry->Deleted && entry->GetStorage() == 0
                && InTypes(types, entry->GetEntryType()) && !taken.contains(entry) && entry->ContentDigest() == digest)
                return entry;
        }
        return nullptr;
    };
    QList<TEntryCreate> open;
    for (const TEntryCreate &create : std::as_const(Creates)) {
        if (create.PhoneId < 1) {
            // The phone's answer never came: an empty entry made since,
            // that nothing here holds, is ours and goes before the entry is
            // made again.
            if (!LostCreate.Pending) {
                LostCreate.Pending = true;
                for (const qint32 id : phoneIds)
                    if (id <= create.HighestBefore)
                        LostCreate.KnownIds.insert(id);
            }
            continue;
        }
        // Gone from the phone, or bound here already: settled.
        if (!listed.contains(create.PhoneId) || IndexOfID(create.PhoneId) >= 0)
            continue;
        const std::unique_ptr<T7650CalendarBasicEntry> copy = ReadPhoneCopy<TIdKeys>(create.PhoneId, mode);
        if (LinkLost())
            throw TCalendarException(clCommunicationError);
        if (!copy) {
            open.append(create);
            continue;
        }
        const bool empty = HoldsNoText(*copy);
        if (!empty && copy->PhoneDigest != create.Digest)
            continue;
        T7650CalendarBasicEntry *ours = waiting(create.Digest);
        if (!ours) {
            // No entry here waits for it: an empty one goes, a whole one
            // comes with the next read.
            if (empty && DeletePhoneEntry(create.PhoneId) != 0)
                open.append(create);
            continue;
        }
        taken.insert(ours);
        const bool mark = ours->GetChanged();
        ours->SetID(create.PhoneId);
        if (empty) {
            // The write fills the record it left.
            UnfinishedIds.insert(create.PhoneId);
            ours->SetChanged(mark);
        } else {
            ours->PhoneDigest = copy->PhoneDigest;
            ours->SetChanged(false);
        }
        CallLogger.Log(QStringLiteral("A create in doubt was found on the phone and bound: ")
                       + QString::number(create.PhoneId));
        // Kept until the cache holds the binding: the next write finds it
        // bound and forgets it.
        open.append(create);
    }
    if (open.size() != Creates.size()) {
        Creates = open;
        KeepCreates();
    }
}
