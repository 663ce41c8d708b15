// How the contacts service binds, compares and settles the phone's copy of a
// contact with the computer's, for the loop between copies. The listing of
// a read lives with the read's requests (n7650pbkRead.cpp).

#include "contacts/n7650pbkCopies.h"

#include <utility>

bool T7650Phonebook::TContactCopies::Unagreed(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone)
{
    return !SamePhoneTime(ours.LastModified, phone.LastModified) ||
           (!ours.StringUid.isEmpty() && !phone.StringUid.isEmpty() && ours.StringUid != phone.StringUid);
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
    // no copy of the phone's.
    if (ours.ID() >= 1 && ours.PhoneStorage() != 1)
        return ours.ID();
    return std::nullopt;
}

// ---- the phone's copy ---------------------------------------------------------------

bool T7650Phonebook::TContactCopies::OtherChanged(const TSymbianPhonebookEntry &ours,
                                                 const TSymbianPhonebookEntry &phone) const
{
    return !SamePhoneTime(ours.LastModified, phone.LastModified);
}

bool T7650Phonebook::TContactCopies::HoldsAnother(const TSymbianPhonebookEntry &ours,
                                                 const TSymbianPhonebookEntry &phone) const
{
    return !ours.StringUid.isEmpty() && !phone.StringUid.isEmpty() && ours.StringUid != phone.StringUid;
}

TSymbianPhonebookEntry *T7650Phonebook::TContactCopies::Bind(const qint32 &id, const TSymbianPhonebookEntry &phone,
                                                            const TAwaiting &awaiting)
{
    if (TSymbianPhonebookEntry *bound = awaiting.value(id))
        return bound;
    // A phone that numbered its contacts anew lists them under ids the
    // computer never saw: such a contact is found among the copies the
    // phone no longer lists under their ids, by its names, and proven by
    // its content.
    const auto named = Unlisted.find(NameKey(phone));
    if (named == Unlisted.end())
        return nullptr;
    for (qsizetype n = 0; n < named->size(); ++n) {
        if (SameContact(&phone, named->at(n)))
            return named->takeAt(n);
    }
    return nullptr;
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
    DropOurs(ours);
    TSymbianPhonebookEntry *taken = Book.AddPhoneCopy(std::move(phone));
    taken->RecordAgreed();
    return taken;
}

void T7650Phonebook::TContactCopies::KeepOurs(TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone)
{
    // The phone's copy is the one the user's edit was made on: the edit
    // stays to be written, bound to the phone's id.
    ours.MoveStorage(Before.value(&ours).Storage);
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

void T7650Phonebook::TContactCopies::AfterWholeListing(const QSet<qint32> &)
{
    // The user's own contacts under an id the phone now gives another
    // contact forget it. (The ids a read passed over without a request
    // count as listed too.)
    for (int i = 0; i < Book.Count(); ++i) {
        TSymbianPhonebookEntry *entry = Book.GetEntry(i);
        if (entry->PhoneStorage() == 1 && entry->ID() >= 1 && Listed.contains(entry->ID()))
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
