// The creates of calendar entries and to-dos whose end the cache does not
// know yet. A new entry reaches the phone in steps (create, its parts,
// commit or save), and the cache learns the ID or UID the phone gave only
// when it is saved after the write: a kill, a cut line or a lost answer in
// between leaves entries on the phone, whole or empty, that the cache does
// not know, and the next write would make them again. Each create is
// therefore noted on disk before its request goes out, and again with the
// ID or UID the phone answered; the next write or read finds that entry,
// proves it is ours (the UID the phone gave, or the ID and its content:
// empty, or holding what was sent) and binds the new entry here to it, or
// fills it. An entry it cannot prove ours stays on the phone for the next
// read. A note goes once a save of the cache holds its entry bound, or once
// the phone no longer holds what the create made.
//
// The record starts with the owner line of the lists of half-made work
// (link/store/UnfinishedLists.h); one not written for this phone in this
// folder is not taken. Then one line a create, fields parted by TAB, ended
// by CR LF. The older set: "C", the hex of the digest of what the entry
// held as sent, the highest ID the phone listed before, the ID the phone
// gave (0 while unknown). The newer set: "U", the hex of the digest, the
// hex of the UID the phone gave (empty while unknown), and while it is
// unknown the hex of each UID the phone listed before, parted by commas.

#include "services/calendar/phone/n7650agn.h"

#include "services/calendar/copies/n7650agnConfirm.h"
#include "services/calendar/phone/n7650agnKeys.h"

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
const QByteArray UidCreateMark = QByteArrayLiteral("U");
constexpr qsizetype UidCreateFields = 4;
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
    ReadUnfinishedRecords(
        CreatesFile, EntryCreatesFileLimit, CreatesOwner(CreatesFile), QStringLiteral("calendar creates in doubt"),
        [this](const QList<QByteArray> &fields) {
            TEntryCreate create;
            if (fields.size() == EntryCreateFields && fields[0] == EntryCreateMark) {
                bool read[2] = {};
                create.Digest = QByteArray::fromHex(fields[1]);
                create.HighestBefore = fields[2].toInt(&read[0]);
                create.PhoneId = fields[3].toInt(&read[1]);
                if (!read[0] || !read[1] || create.Digest.isEmpty() || create.PhoneId < 0)
                    return false;
            } else if (fields.size() == UidCreateFields && fields[0] == UidCreateMark) {
                create.ByUid = true;
                create.Digest = QByteArray::fromHex(fields[1]);
                create.PhoneUid = QByteArray::fromHex(fields[2]);
                for (const QByteArray &uid : fields[3].split(','))
                    if (!uid.isEmpty())
                        create.ListedBefore.append(QByteArray::fromHex(uid));
                if (create.Digest.isEmpty())
                    return false;
            } else {
                return false;
            }
            Creates.append(create);
            return true;
        });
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
        for (const TEntryCreate &create : std::as_const(Creates)) {
            if (create.ByUid) {
                QByteArrayList listed;
                for (const QByteArray &uid : create.ListedBefore)
                    listed.append(uid.toHex());
                text += UidCreateMark + '\t' + create.Digest.toHex() + '\t' + create.PhoneUid.toHex() + '\t'
                        + listed.join(',') + "\r\n";
            } else {
                text += EntryCreateMark + '\t' + create.Digest.toHex() + '\t'
                        + QByteArray::number(create.HighestBefore) + '\t' + QByteArray::number(create.PhoneId)
                        + "\r\n";
            }
        }
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(CreatesFile, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The calendar creates in doubt were not kept: ") + reason);
    return kept;
}

bool T7650Calendar::NoteCreate(T7650CalendarBasicEntry &entry, qint32 highestBefore)
{
    Creates.append({entry.ContentDigest(), highestBefore, 0, false, {}, {}});
    OpenCreate = Creates.size() - 1;
    return KeepCreates();
}

bool T7650Calendar::NoteCreateByUid(T7650CalendarBasicEntry &entry)
{
    Creates.append({entry.ContentDigest(), 0, 0, true, {}, KnownUids});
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

void T7650Calendar::NoteCreateAnsweredByUid(const QByteArray &uid)
{
    if (OpenCreate < 0 || OpenCreate >= Creates.size())
        return;
    if (!uid.isEmpty()) {
        Creates[OpenCreate].PhoneUid = uid;
        Creates[OpenCreate].ListedBefore.clear();
        KnownUids.append(uid);
    } else {
        Creates.removeAt(OpenCreate);
    }
    OpenCreate = -1;
    KeepCreates();
}

void T7650Calendar::ForgetCreateOf(qint32 phoneId)
{
    if (Creates.removeIf([phoneId](const TEntryCreate &create) { return create.PhoneId == phoneId; }) > 0)
        KeepCreates();
}

T7650CalendarBasicEntry *T7650Calendar::WaitingFor(const QByteArray &digest, TCalendarTypes types,
                                                   const QSet<const T7650CalendarBasicEntry *> &taken)
{
    for (int i = 0; i < GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = GetEntry(i);
        if (!entry->HasPhoneIdentity() && !entry->Deleted && entry->GetStorage() == 0
            && InTypes(types, entry->GetEntryType()) && !taken.contains(entry) && entry->ContentDigest() == digest)
            return entry;
    }
    return nullptr;
}

void T7650Calendar::SettleCreates(const QList<qint32> &phoneIds, TCalendarTypes types, quint8 mode)
{
    LoadCreates(types);
    OpenCreate = -1;
    if (Creates.isEmpty())
        return;
    const QSet<qint32> listed(phoneIds.cbegin(), phoneIds.cend());
    QSet<const T7650CalendarBasicEntry *> taken;
    QList<TEntryCreate> open;
    for (const TEntryCreate &create : std::as_const(Creates)) {
        if (create.ByUid) {
            open.append(create);
            continue;
        }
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
        // Gone from the phone: settled. Bound here: settled once a save of
        // the cache holds it.
        if (!listed.contains(create.PhoneId))
            continue;
        if (IndexOfID(create.PhoneId) >= 0) {
            open.append(create);
            continue;
        }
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
        T7650CalendarBasicEntry *ours = WaitingFor(create.Digest, types, taken);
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
        // Kept until a save of the cache holds the binding.
        open.append(create);
    }
    if (open.size() != Creates.size()) {
        Creates = open;
        KeepCreates();
    }
}

void T7650Calendar::SettleCreatesByUid(const QList<QByteArray> &phoneUids, TCalendarTypes types, quint8 mode)
{
    LoadCreates(types);
    OpenCreate = -1;
    KnownUids = phoneUids;
    const QSet<QByteArray> listed(phoneUids.cbegin(), phoneUids.cend());
    QSet<QByteArray> heldHere;
    for (int i = 0; i < GetDeletedCount(); ++i)
        heldHere.insert(GetDeletedEntry(i)->GetStrUid());
    QSet<const T7650CalendarBasicEntry *> taken;
    QList<TEntryCreate> open;
    for (const TEntryCreate &create : std::as_const(Creates)) {
        if (!create.ByUid) {
            open.append(create);
            continue;
        }
        if (create.PhoneUid.isEmpty()) {
            // The phone's answer never came: an empty entry made since,
            // that nothing here holds, is ours and goes before the entry is
            // made again. The note stays until that search is done.
            if (!LostCreate.Pending) {
                LostCreate.Pending = true;
                LostCreate.KnownUids = QSet<QByteArray>(create.ListedBefore.cbegin(), create.ListedBefore.cend());
            }
            open.append(create);
            continue;
        }
        // Gone from the phone: settled. Bound here: settled once a save of
        // the cache holds it.
        if (!listed.contains(create.PhoneUid))
            continue;
        if (IndexOfStrUid(create.PhoneUid) >= 0 || heldHere.contains(create.PhoneUid)) {
            open.append(create);
            continue;
        }
        const std::unique_ptr<T7650CalendarBasicEntry> copy = ReadPhoneCopy<TUidKeys>(create.PhoneUid, mode);
        if (!copy) {
            open.append(create);
            continue;
        }
        const bool empty = HoldsNoText(*copy);
        T7650CalendarBasicEntry *ours = WaitingFor(create.Digest, types, taken);
        if (!ours) {
            // No entry here waits for it: an empty one goes, a whole one
            // comes with the next read as the phone's.
            if (empty && DeletePhoneEntryByUid(create.PhoneUid) != 0)
                open.append(create);
            if (LinkLost())
                throw TCalendarException(clCommunicationError);
            continue;
        }
        taken.insert(ours);
        const bool mark = ours->GetChanged();
        ours->SetStrUid(create.PhoneUid);
        if (empty) {
            // The write fills the entry it left; a read deletes it.
            UnfinishedUids.insert(create.PhoneUid);
            ours->SetChanged(mark);
        } else {
            // Agreed on what was sent: a copy the phone keeps in its own
            // form, or changed since, is then the phone's change.
            ours->PhoneDigest = create.Digest;
            if (copy->PhoneDigest == create.Digest)
                ours->SetLastModifiedDate(copy->GetLastModifiedDate());
            ours->SetChanged(false);
        }
        CallLogger.Log(QStringLiteral("A create in doubt was found on the phone and bound: ")
                       + QString::fromLatin1(create.PhoneUid.toHex()));
        open.append(create);
    }
    if (open.size() != Creates.size()) {
        Creates = open;
        KeepCreates();
    }
}

void T7650Calendar::ForgetLostCreates()
{
    if (Creates.removeIf([](const TEntryCreate &create) { return create.ByUid && create.PhoneUid.isEmpty(); }) > 0)
        KeepCreates();
}

bool T7650Calendar::SaveToDisk(const QString &folder, TCalendarSet types, QString *error)
{
    // What the cache will hold bound, taken with its records.
    QSet<qint32> boundIds;
    QSet<QByteArray> boundUids;
    for (int i = 0; i < GetCount(); ++i) {
        boundIds.insert(GetEntry(i)->GetID());
        boundUids.insert(GetEntry(i)->GetStrUid());
    }
    for (int i = 0; i < GetDeletedCount(); ++i) {
        boundIds.insert(GetDeletedEntry(i)->GetID());
        boundUids.insert(GetDeletedEntry(i)->GetStrUid());
    }
    const std::weak_ptr<char> alive = CreatesAlive;
    const bool saved = TSymbianCalendar::SaveToDisk(folder, types, error);
    // A create on the wire keeps every note where it is.
    if (!saved || alive.expired() || Creates.isEmpty() || OpenCreate >= 0)
        return saved;
    // Only the cache beside the record counts (none: the record is this
    // run's alone).
    if (!CreatesFile.isEmpty() && QFileInfo(CreatesFile).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return saved;
    const qsizetype forgotten = Creates.removeIf([&](const TEntryCreate &create) {
        return create.ByUid ? !create.PhoneUid.isEmpty() && boundUids.contains(create.PhoneUid)
                            : create.PhoneId > 0 && boundIds.contains(create.PhoneId);
    });
    if (forgotten > 0)
        KeepCreates();
    return saved;
}
