// How the contacts service binds, compares and settles the phone's copy of a
// contact with the computer's, for the loop between copies. The listing of
// a read lives with the read's requests (n7650pbkRead.cpp).

#include "contacts/copies/n7650pbkCopies.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhoneNumber.h"
#include "link/transport/Timers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The phone's copy holds a caller group the computer does not keep (one
// the phone manages itself, or one of a kind the model's groups exclude).
bool HoldsUnknownGroup(const TSymbianPhonebookEntry &phone, const TSymbianCallerGroupList *groups)
{
    if (!groups)
        return false;
    for (const qint32 group : phone.Groups.Values()) {
        if (groups->IndexOfID(group) < 0)
            return true;
    }
    return false;
}

// A field of the phone's copy has no label: the phone gave none, and the
// label is the computer's alone.
bool LacksALabel(const TSymbianPhonebookEntry &phone)
{
    const TSymbianPhoneNumberList &fields = phone.Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        if (fields.GetField(f)->FieldLabel().isEmpty())
            return true;
    }
    return false;
}

// The dates ours keeps without a year where the phone's copy holds none of
// their kind: no write sends such a date, so the phone's lack of it is no
// deletion, and the phone's copy holds it as the computer keeps it.
QList<const TSymbianPhoneNumber *> DatesThePhoneCannotHold(const TSymbianPhonebookEntry &phone,
                                                           const TSymbianPhonebookEntry &ours)
{
    QList<const TSymbianPhoneNumber *> dates;
    const TSymbianPhoneNumberList &fields = ours.Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        if (field->DateWithoutYear() && !phone.Fields().FindKind(field->GetKind(), FieldLocation::Any))
            dates.append(field);
    }
    return dates;
}

void AddDatesThePhoneCannotHold(TSymbianPhonebookEntry &phone, const TSymbianPhonebookEntry &ours)
{
    // A copy mode: the field is only read.
    for (const TSymbianPhoneNumber *date : DatesThePhoneCannotHold(phone, ours))
        phone.Fields().AddField(const_cast<TSymbianPhoneNumber *>(date), TSymbianPhoneNumberList::CopyKeep);
}

// The digest of the phone's copy in the form the computer keeps it, so
// that it compares with ours: a field the phone gave no label takes the
// label ours gives the same value, without the caller groups the computer
// does not keep and, for a copy a write read with every field
// (`allFields`), without empty and hidden fields and empty addresses.
QByteArray KeptContentDigest(const TSymbianPhonebookEntry &phone, const TSymbianPhonebookEntry &ours, bool allFields,
                             bool kindLabels = false)
{
    const TSymbianCallerGroupList *groups = ours.Phonebook() ? ours.Phonebook()->CallerGroups() : nullptr;
    const bool unlabelled = LacksALabel(phone);
    if (!allFields && !HoldsUnknownGroup(phone, groups) && !unlabelled
        && DatesThePhoneCannotHold(phone, ours).isEmpty())
        return phone.ContentDigest();
    TSymbianPhonebookEntry kept;
    kept.LoadFromString(phone.SaveToString());
    AddDatesThePhoneCannotHold(kept, ours);
    if (unlabelled) {
        const auto keyOf = [](const TSymbianPhoneNumber &field) {
            return QString::number(field.GetKind()) + QLatin1Char(',') + QString::number(field.GetLocation())
                   + QLatin1Char(':') + field.GetValueText();
        };
        QHash<QString, QString> labelOf;
        for (int f = 0; f < ours.Fields().Count(); ++f) {
            const TSymbianPhoneNumber &field = *ours.Fields().GetField(f);
            labelOf.insert(keyOf(field), field.FieldLabel());
        }
        // A value ours no longer holds had no label, or (`kindLabels`) the
        // one the book gives its kind: which, only the agreed copy tells.
        const TFieldLabelList *labels = ours.Phonebook() ? ours.Phonebook()->FieldLabels() : nullptr;
        for (int f = 0; f < kept.Fields().Count(); ++f) {
            TSymbianPhoneNumber *field = kept.Fields().GetField(f);
            if (!field->FieldLabel().isEmpty())
                continue;
            const auto own = labelOf.constFind(keyOf(*field));
            if (own != labelOf.cend())
                field->AssignFieldLabel(*own);
            else if (labels && kindLabels)
                field->AssignFieldLabel(labels->GetFieldLabel(field->GetKind(), field->GetLocation()));
        }
    }
    for (int i = kept.Groups.Count() - 1; groups && i >= 0; --i) {
        if (groups->IndexOfID(kept.Groups.Get(i)) < 0)
            kept.Groups.Delete(i);
    }
    if (allFields) {
        // (The clone stands outside the book, so an address is judged blank
        // here by its parts, as the book judges it by their text.)
        TSymbianPhoneNumberList &fields = kept.Fields();
        const auto blank = [](const QString &text) {
            return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u','; });
        };
        QSet<int> filled;
        for (int f = 0; f < fields.Count(); ++f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            if (field->IsAddressPart() && !field->Hidden() && !blank(field->GetValueText()))
                filled.insert(field->GetLocation());
        }
        for (int f = fields.Count() - 1; f >= 0; --f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            if (field->GetValueText().isEmpty() || field->Hidden() ||
                (field->IsAddressPart() && !filled.contains(field->GetLocation())))
                fields.DeleteField(f);
        }
    }
    return kept.ContentDigest();
}


// The phone's copy is the one the two last agreed on, the labels the phone
// does not keep aside.
bool HoldsAgreed(const TSymbianPhonebookEntry &phone, const TSymbianPhonebookEntry &ours, bool allFields,
                 const QByteArray &agreed)
{
    return KeptContentDigest(phone, ours, allFields) == agreed
           || (LacksALabel(phone) && KeptContentDigest(phone, ours, allFields, true) == agreed);
}
} // namespace

bool T7650Phonebook::TContactCopies::Unagreed(TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone)
{
    if (!ours.StringUid.isEmpty() && !phone.StringUid.isEmpty() && ours.StringUid != phone.StringUid)
        return true;
    // A copy of ours read in part lacks some of the phone's fields: only
    // the time tells of it.
    const QByteArray kept = phone.ReadInPart() || ours.ReadInPart() ? QByteArray() : KeptContentDigest(phone, ours, true);
    if (!kept.isEmpty() && kept == ours.ContentDigest()) {
        ours.LastModified = phone.LastModified;
        if (!phone.StringUid.isEmpty())
            ours.StringUid = phone.StringUid;
        return false;
    }
    if (!SamePhoneTime(ours.LastModified, phone.LastModified))
        return true;
    // A phone may keep a contact's time when it changes it: what it holds
    // tells then. (Without a known agreed copy the time alone does.)
    const QByteArray agreed = AgreedDigestOf(ours);
    if (kept.isEmpty() || agreed.isEmpty() || HoldsAgreed(phone, ours, true, agreed))
        return false;
    ours.LastModified = 0;
    return true;
}

QByteArray T7650Phonebook::TContactCopies::AgreedDigestOf(const TSymbianPhonebookEntry &ours)
{
    return ours.Changed ? ours.AgreedDigest : ours.ContentDigest();
}

bool T7650Phonebook::TContactCopies::MovedOffPhone(const TSymbianPhonebookEntry &ours)
{
    return ours.PhoneStorage() == 1 && ours.ID() >= 1 && !ours.StringUid.isEmpty();
}

// ---- our copies ---------------------------------------------------------------------

QList<TSymbianPhonebookEntry *> T7650Phonebook::TContactCopies::Ours()
{
    QList<TSymbianPhonebookEntry *> ours;
    Before.clear();
    for (int i = 0; i < Book.Count(); ++i) {
        TSymbianPhonebookEntry *entry = Book.GetEntry(i);
        ours.append(entry);
        Before.insert(entry, {entry->ID(), entry->PhoneStorage(), entry->PreviousStorage});
    }
    return ours;
}

std::optional<qint32> T7650Phonebook::TContactCopies::BoundKey(const TSymbianPhonebookEntry &ours) const
{
    // The user's own contacts (new ones and those kept on the computer) are
    // no copy of the phone's; a phone contact the user moved to the
    // computer is, while its string UID proves it.
    if (ours.ID() >= 1 && (ours.PhoneStorage() != 1 || MovedOffPhone(ours)))
        return ours.ID();
    return std::nullopt;
}

// ---- the phone's copy ---------------------------------------------------------------

bool T7650Phonebook::TContactCopies::OtherChanged(const TSymbianPhonebookEntry &ours,
                                                 const TSymbianPhonebookEntry &phone) const
{
    if (!SamePhoneTime(ours.LastModified, phone.LastModified))
        return true;
    // Under the agreed time, the content tells a change a phone made without
    // moving its stamp; a copy read in part tells nothing of it.
    const QByteArray agreed = AgreedDigestOf(ours);
    return !phone.ReadInPart() && !ours.ReadInPart() && !agreed.isEmpty() &&
           !HoldsAgreed(phone, ours, false, agreed);
}

bool T7650Phonebook::TContactCopies::SameContent(const TSymbianPhonebookEntry &ours,
                                                const TSymbianPhonebookEntry &phone) const
{
    // Both sides made the same change (or a write whose answer was lost
    // went through): the copies agree.
    return !phone.ReadInPart() && !ours.ReadInPart() && !WasOnDisk(ours) &&
           ours.ContentDigest() == KeptContentDigest(phone, ours, false);
}

bool T7650Phonebook::TContactCopies::WasOnDisk(const TSymbianPhonebookEntry &ours) const
{
    const auto was = Before.constFind(&ours);
    return (was != Before.cend() ? was->Storage : ours.PhoneStorage()) == 1;
}

bool T7650Phonebook::TContactCopies::HoldsAnother(const TSymbianPhonebookEntry &ours,
                                                 const TSymbianPhonebookEntry &phone) const
{
    return !ours.StringUid.isEmpty() && !phone.StringUid.isEmpty() && ours.StringUid != phone.StringUid;
}

bool T7650Phonebook::TContactCopies::HoldsAgreedCopy(const TSymbianPhonebookEntry &ours,
                                                    const TSymbianPhonebookEntry &phone) const
{
    // A copy read in part proves nothing by what it lacks.
    const QByteArray agreed = ours.ReadInPart() ? QByteArray() : AgreedDigestOf(ours);
    return !phone.ReadInPart() && !agreed.isEmpty() && HoldsAgreed(phone, ours, false, agreed);
}

QString T7650Phonebook::TContactCopies::NameKey(const TSymbianPhonebookEntry &entry)
{
    const QString first = entry.GetFirstName();
    const QString last = entry.GetLastName();
    if (!first.isEmpty() || !last.isEmpty())
        return first + QChar(0) + last;
    const QString company = entry.GetCompany();
    return company.isEmpty() ? QString() : QString(2, QChar(0)) + company;
}

// ---- what the rule decided ----------------------------------------------------------

void T7650Phonebook::TContactCopies::Await(TSymbianPhonebookEntry &ours)
{
    // Gone from the phone until the phone lists it: the program's own move,
    // which leaves the user's change marks alone.
    ours.MoveStorage(1);
}

void T7650Phonebook::TContactCopies::Restore(TSymbianPhonebookEntry &ours)
{
    const auto was = Before.constFind(&ours);
    if (was == Before.cend() || was->ID != ours.ID() || ours.PhoneStorage() == was->Storage)
        return;
    ours.MoveStorage(was->Storage);
    ours.PreviousStorage = was->PreviousStorage;
}

void T7650Phonebook::TContactCopies::Breathe()
{
    // A share of a pass, so that the pass the last step of the read ends
    // stays short too.
    constexpr qint64 BreathMs = 10;
    if (SinceBreath.isValid() && SinceBreath.elapsed() < BreathMs)
        return;
    if (SinceBreath.isValid())
        ProcessMessagesPass(0);
    SinceBreath.start();
}

void T7650Phonebook::TContactCopies::TakeNew(TOtherCopy phone)
{
    // What was read is the copy the two now agree on.
    Book.AddPhoneCopy(std::move(phone))->RecordAgreed();
}

TSymbianPhonebookEntry *T7650Phonebook::TContactCopies::TakeOther(TSymbianPhonebookEntry &ours, TOtherCopy phone)
{
    // The phone's copy takes the place of the computer's: the phone's values
    // are new, what the contact agreed on with its desktop card is not.
    // It moves over whole: the copy dropped leaves no tombstone of its card.
    phone->Desktop = std::exchange(ours.Desktop, {});
    // A date kept here without a year never reached the phone: its lack
    // there is no deletion.
    AddDatesThePhoneCannotHold(*phone, ours);
    DropOurs(ours);
    TSymbianPhonebookEntry *taken = Book.AddPhoneCopy(std::move(phone));
    taken->RecordAgreed();
    return taken;
}

void T7650Phonebook::TContactCopies::KeepOurs(TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone)
{
    // The phone's copy is the one the user's edit was made on: the edit
    // stays to be written, bound to the phone's id. (A contact the user
    // moved to the computer stays there, the phone's contact still.)
    const quint8 storage = Before.value(&ours).Storage;
    if (storage == 1)
        StillOnPhone.insert(&ours);
    ours.MoveStorage(storage);
    ours.RebindID(phone.ID());
    ours.LastModified = phone.LastModified;
    ours.StringUid = phone.StringUid;
}

void T7650Phonebook::TContactCopies::KeepBoth(TSymbianPhonebookEntry &ours, TOtherCopy phone)
{
    // The user's copy stays beside the phone's, on the computer only and
    // marked, until the user settles the two.
    ours.MoveStorage(1);
    ours.RebindID(Book.NewLocalID());
    ours.PreviousStorage = 0;
    ours.UnreadFields.clear();
    TakeNew(std::move(phone));
}

void T7650Phonebook::TContactCopies::DropOurs(TSymbianPhonebookEntry &ours)
{
    // A contact dropped as the computer's copy of a phone contact is no
    // removal of the user's: a local id first keeps it off the deleted list.
    ours.RebindID(Book.NewLocalID());
    Before.remove(&ours);
    Book.RemoveEntry(&ours);
}

bool T7650Phonebook::TContactCopies::KeepOursOnly(TSymbianPhonebookEntry &ours)
{
    ours.RebindID(Book.NewLocalID());
    ours.PreviousStorage = 0;
    // The phone no longer has it: there are no fields left there that it
    // failed to read.
    ours.UnreadFields.clear();
    return true;
}

void T7650Phonebook::TContactCopies::AfterWholeListing()
{
    // The user's own contacts under an id the phone now gives another
    // contact forget it. (The ids a read passed over without a request
    // count as listed too.)
    for (int i = 0; i < Book.Count(); ++i) {
        TSymbianPhonebookEntry *entry = Book.GetEntry(i);
        if (entry->PhoneStorage() == 1 && entry->ID() >= 1 && Listed.contains(entry->ID()) &&
            !StillOnPhone.contains(entry))
            entry->RebindID(Book.NewLocalID());
    }
    Book.WasRead = true;
    Book.MarkRead();
}

void T7650Phonebook::TContactCopies::SettleGone(const QSet<qint32> &listed, TContactsSync &sync)
{
    Book.IdsNotOnPhone.clear();
    for (int i = 0; i < Book.Count(); ++i) {
        TSymbianPhonebookEntry *entry = Book.GetEntry(i);
        if (entry->ID() < 1 || listed.contains(entry->ID()) || entry->PhoneStorage() == 1 || entry->Deleted)
            continue;
        if (sync.Look(*entry, nullptr) != TWriteOutcome::AskBeforeMakingAgain)
            KeepUnwritten(*entry);
    }
    sync.AskQueued();
}

void T7650Phonebook::TContactCopies::Unbind(TSymbianPhonebookEntry &ours)
{
    ours.RebindID(Book.NewLocalID());
    ours.UnreadFields.clear();
}

void T7650Phonebook::TContactCopies::MakeNew(TSymbianPhonebookEntry &ours)
{
    if (ours.ID() >= 1)
        ours.RebindID(Book.NewLocalID());
}

void T7650Phonebook::TContactCopies::KeepUnwritten(TSymbianPhonebookEntry &ours)
{
    if (ours.ID() >= 1) {
        // Gone from the phone: it stays bound to the id it had, and the next
        // read of all contacts settles it.
        NotAgain.insert(&ours);
        Book.IdsNotOnPhone.insert(ours.ID());
        return;
    }
    // Its id now holds another contact: it stays on the computer only.
    ours.MoveStorage(1);
    ours.PreviousStorage = 0;
}
