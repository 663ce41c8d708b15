// The contacts' creates in doubt. A new contact reaches the phone in steps
// (create, fields, commit, groups) and the cache learns its phone id only
// when it is saved after the whole write: a kill, a cut link, a lost answer
// or a refused commit in between leaves a contact on the phone that the
// cache does not know. Each create is therefore noted on disk before its
// request goes out, and again with the id the phone answered; the next
// write finds that contact by its id, proves it is ours (still empty, or
// holding nothing but what the contact holds or held as it was sent) and
// finishes it; what it cannot prove is kept, beside the user's copy, and
// told. An empty contact no contact here waits for is filled by the next
// new one, as the agent deletes no contacts. A read before that write
// settles what it can: a create that went through binds the contact to the
// phone's copy, and an empty contact of ours does not come in as one of
// the phone's.
//
// "ContactCreates.dat" starts with the owner line of the lists of half-made
// work (link/store/UnfinishedLists.h); a list not written for this phone in
// this folder is not taken. Then one line a create, fields parted by TAB,
// ended by CR LF: "C", the contact's id here before the create, the digest
// of what it held, the highest id the phone listed before, the id the
// phone gave (0 while unknown).

#include "contacts/phone/n7650pbk.h"
#include "contacts/copies/n7650pbkCopies.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

const QByteArray CreateMark = QByteArrayLiteral("C");
constexpr qsizetype CreateFields = 5;
// More than any run of cut writes could leave; a longer file is not ours.
constexpr qint64 CreatesFileLimit = 1024 * 1024;

// The value of a field as a read keeps it: none for an empty or hidden one.
bool KeptByRead(const TSymbianPhoneNumber &field)
{
    return !field.Hidden() && !field.GetValueText().isEmpty();
}

bool SameValue(const TSymbianPhoneNumber &a, const TSymbianPhoneNumber &b)
{
    return a.GetKind() == b.GetKind() && a.GetLocation() == b.GetLocation() && a.GetValueText() == b.GetValueText();
}

} // namespace

void T7650Phonebook::LoadCreatesInDoubt(const QString &folder)
{
    CreatesFolder = folder;
    CreatesInDoubt.clear();
    if (folder.isEmpty())
        return;
    ReadUnfinishedRecords(
        QDir(folder).filePath(QString::fromLatin1(ContactCreatesFileName)), CreatesFileLimit,
        UnfinishedListOwner(Owner ? Owner->GetIMEI() : QString(), QDir(folder).absolutePath()),
        QStringLiteral("contact creates in doubt"), [this](const QList<QByteArray> &fields) {
            if (fields.size() != CreateFields || fields[0] != CreateMark)
                return false;
            TCreateInDoubt create;
            bool read[3] = {};
            create.LocalId = fields[1].toInt(&read[0]);
            create.Digest = fields[2];
            create.HighestBefore = fields[3].toInt(&read[1]);
            create.PhoneId = fields[4].toInt(&read[2]);
            if (!read[0] || !read[1] || !read[2] || create.LocalId >= 1 || create.PhoneId < 0)
                return false;
            CreatesInDoubt.append(create);
            return true;
        });
}

bool T7650Phonebook::KeepCreatesInDoubt()
{
    const QString folder = !CreatesFolder.isEmpty() ? CreatesFolder : Owner ? Owner->GetDataDir() : QString();
    // Without a cache folder the phone has nothing on disk to settle by:
    // the record lives in memory for this run.
    if (folder.isEmpty())
        return true;
    QByteArray text;
    if (!CreatesInDoubt.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        QDir().mkpath(folder);
        const QByteArray owner = UnfinishedListOwner(Owner ? Owner->GetIMEI() : QString(), QDir(folder).absolutePath());
        if (owner.isEmpty())
            return false;
        text = UnfinishedListOwnerLine(owner) + "\r\n";
        for (const TCreateInDoubt &create : std::as_const(CreatesInDoubt))
            text += CreateMark + '\t' + QByteArray::number(create.LocalId) + '\t' + create.Digest + '\t'
                    + QByteArray::number(create.HighestBefore) + '\t' + QByteArray::number(create.PhoneId) + "\r\n";
    }
    QString reason;
    const bool kept =
        Zandrel::KeepCacheList(QDir(folder).filePath(QString::fromLatin1(ContactCreatesFileName)), text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The contact creates in doubt were not kept: ") + reason);
    return kept;
}

bool T7650Phonebook::NoteCreate(const TSymbianPhonebookEntry &entry, qint32 localId, qint32 highestBefore,
                                qint32 phoneId)
{
    // One record a contact, and one a phone contact.
    CreatesInDoubt.removeIf([&](const TCreateInDoubt &c) {
        return (localId != 0 && c.LocalId == localId) || (phoneId > 0 && c.PhoneId == phoneId);
    });
    CreatesInDoubt.append({localId, entry.ContentDigest(), highestBefore, phoneId});
    return KeepCreatesInDoubt();
}

bool T7650Phonebook::HoldsOnlyOurs(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone,
                                   const QByteArray &digestSent)
{
    bool empty = true;
    bool within = true;
    const TSymbianPhoneNumberList &fields = phone.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (!KeptByRead(*field))
            continue;
        empty = false;
        bool held = false;
        for (int j = 0; j < ours.Fields().Count() && !held; ++j)
            held = SameValue(*field, *ours.Fields().GetField(j));
        within = within && held;
    }
    if (empty)
        return true;
    const QList<qint32> groups = phone.Groups.Values();
    within = within && std::all_of(groups.cbegin(), groups.cend(),
                                   [&ours](qint32 group) { return ours.Groups.IndexOf(group) >= 0; });
    return within || (!digestSent.isEmpty() && phone.ContentDigest() == digestSent);
}

TSymbianPhonebookEntry *T7650Phonebook::ContactOfCreate(const TCreateInDoubt &create,
                                                        const QSet<const TSymbianPhonebookEntry *> &taken)
{
    if (create.LocalId == 0 && create.Digest.isEmpty())
        return nullptr;
    // Among those the phone does not hold: by its id here, else (a cache
    // saved without that id) by what it held as it was sent.
    TSymbianPhonebookEntry *byDigest = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if (entry->ID() > 0 || entry->PhoneStorage() == 1 || entry->Deleted || taken.contains(entry))
            continue;
        if (create.LocalId != 0 && entry->ID() == create.LocalId)
            return entry;
        if (!byDigest && entry->ContentDigest() == create.Digest)
            byDigest = entry;
    }
    return byDigest;
}

void T7650Phonebook::SettleCreatesAtRead()
{
    HalfMadeHidden.clear();
    if (CreatesInDoubt.isEmpty())
        return;
    QList<qint32> phoneIds;
    if (ReadContactIDs(phoneIds) != 0)
        throw TPBException(pbReadContactsListError);
    const QSet<qint32> listed(phoneIds.cbegin(), phoneIds.cend());
    QSet<qint32> known;
    for (int i = 0; i < Count(); ++i)
        known.insert(GetEntry(i)->ID());
    for (int i = 0; i < DeletedCount(); ++i)
        known.insert(GetDeletedEntry(i)->ID());
    QSet<const TSymbianPhonebookEntry *> taken;
    bool bound = false;

    for (TCreateInDoubt &create : CreatesInDoubt) {
        if (create.Bound)
            continue;
        if (create.PhoneId < 1) {
            // The phone's answer never came: an empty contact above the
            // highest id it listed then, that no contact here knows, is the
            // one the write fills (as it finds it).
            for (const qint32 id : phoneIds) {
                if (id > create.HighestBefore && !known.contains(id) && !HalfMadeHidden.contains(id) &&
                    EmptyOnPhone(id))
                    HalfMadeHidden.insert(id);
            }
            continue;
        }
        if (!listed.contains(create.PhoneId))
            continue;
        std::unique_ptr<TSymbianPhonebookEntry> phone;
        const qint32 read = ReadContact(create.PhoneId, nullptr, phone, pbPhoneMemory, false, 0, {}, 1, 1, 0);
        if (read == ContactLinkLost)
            throw TPBException(pbReadContactError);
        // What could not be read whole the listing reads as any contact.
        if (read != 0 || !phone || phone->ReadInPart())
            continue;
        if (phone->Fields().Count() == 0 && phone->Groups.Count() == 0) {
            // Our half-made contact: no contact of the user's. (An earlier
            // read that brought it in leaves a copy the listing now misses,
            // which goes as the phone's copies do.)
            HalfMadeHidden.insert(create.PhoneId);
            continue;
        }
        // The create went through: bound to our contact where the phone's
        // copy holds nothing but ours (its id proven by its content).
        TSymbianPhonebookEntry *ours = ContactOfCreate(create, taken);
        if (!ours || !HoldsOnlyOurs(*ours, *phone, create.Digest))
            continue;
        if (TSymbianPhonebookEntry *copy = GetEntry(IndexOfID(create.PhoneId))) {
            // An earlier read brought it in as a contact of its own: ours
            // takes its place, unless the user changed that copy.
            if (copy->ChangedSinceAgreed())
                continue;
            copy->RebindID(NewLocalID());
            DeleteEntry(IndexOf(copy));
        }
        taken.insert(ours);
        ours->RebindID(create.PhoneId);
        if (TContactCopies::Unagreed(*ours, *phone)) {
            // The phone holds part of ours (its groups still to come): ours
            // stays to be written to the copy of this time, whose content
            // no agreement tells.
            ours->LastModified = phone->LastModified;
            ours->StringUid = phone->StringUid;
            ours->AgreedDigest.clear();
        } else {
            ours->Changed = false;
            ours->RecordAgreed();
        }
        create.Bound = true;
        bound = true;
    }
    if (bound)
        SetSaved(false);
}

QList<qint32> T7650Phonebook::SettleCreatesInDoubt(const QList<qint32> &phoneIds, TCopiesReport &report)
{
    HalfMadeOf.clear();
    const QSet<qint32> listed(phoneIds.cbegin(), phoneIds.cend());
    QList<TCreateInDoubt> open;
    QList<qint32> empties;
    QSet<const TSymbianPhonebookEntry *> taken;
    bool forgot = false;

    for (const TCreateInDoubt &create : std::as_const(CreatesInDoubt)) {
        if (create.Bound) {
            // Bound here already: the next save of the cache settles it.
            open.append(create);
            continue;
        }
        if (create.PhoneId < 1) {
            // The phone's answer never came: an empty contact above the
            // highest id it listed then, that no contact here knows, is ours.
            if (!UnansweredCreateAbove || create.HighestBefore < *UnansweredCreateAbove)
                UnansweredCreateAbove = create.HighestBefore;
            forgot = true;
            continue;
        }
        if (!listed.contains(create.PhoneId)) {
            // Never made, or gone from the phone since: the contact is
            // still to be made.
            forgot = true;
            continue;
        }
        TSymbianPhonebookEntry *ours = ContactOfCreate(create, taken);
        const int held = IndexOfID(create.PhoneId);
        TSymbianPhonebookEntry *copy = held >= 0 ? GetEntry(held) : nullptr;
        if (ours && copy) {
            if (copy->ChangedSinceAgreed()) {
                // A read brought the phone's copy in and the user changed
                // it: neither is put over the other. Ours stays on the
                // computer only, beside it, and is told.
                ours->MoveStorage(1);
                report.Add(TCopyDone::KeptBeside, ours->GetDisplayName());
                forgot = true;
                continue;
            }
            // A read brought the phone's copy of our own create in as a
            // contact of its own: ours takes its place.
            copy->RebindID(NewLocalID());
            DeleteEntry(IndexOf(copy));
        }
        if (ours) {
            taken.insert(ours);
            HalfMadeOf.insert(ours, create.PhoneId);
            open.append(create);
        } else if (copy) {
            // The cache holds it bound: settled.
            forgot = true;
        } else if (EmptyOnPhone(create.PhoneId)) {
            // No contact here waits for it: the next new one fills it.
            empties.append(create.PhoneId);
            open.append({0, QByteArray(), create.HighestBefore, create.PhoneId});
        } else {
            // Whole on the phone with nothing of it here: the next read
            // brings it.
            forgot = true;
        }
    }
    if (forgot || open.size() != CreatesInDoubt.size()) {
        CreatesInDoubt = open;
        KeepCreatesInDoubt();
    }

    // The empty contacts of creates whose answer was lost.
    const QList<qint32> lost = FindUnansweredCreates(phoneIds);
    for (const qint32 id : lost) {
        if (empties.contains(id))
            continue;
        empties.append(id);
        CreatesInDoubt.append({0, QByteArray(), id - 1, id});
    }
    if (!lost.isEmpty())
        KeepCreatesInDoubt();
    std::sort(empties.begin(), empties.end());
    return empties;
}

QByteArray T7650Phonebook::CreateDigestOf(qint32 phoneId) const
{
    for (const TCreateInDoubt &create : CreatesInDoubt) {
        if (create.PhoneId == phoneId)
            return create.Digest;
    }
    return QByteArray();
}

void T7650Phonebook::ForgetSettledCreates()
{
    const qsizetype forgotten = CreatesInDoubt.removeIf([this](const TCreateInDoubt &create) {
        if (create.LocalId == 0 || create.PhoneId < 1)
            return false;
        const TSymbianPhonebookEntry *entry = GetEntry(IndexOfID(create.PhoneId));
        // An empty contact a read brought in is no contact of ours yet: the
        // next write puts ours in its place.
        return entry && entry->PhoneStorage() == 0 && entry->Fields().Count() > 0;
    });
    if (forgotten > 0)
        KeepCreatesInDoubt();
}
