#include "contacts/model/Phonebook.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhonebookPhone.h"
#include "options/OptionsModel.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

const QString TSymbianPhonebook::CacheFileName = QStringLiteral("PB.dat");

TSymbianPhonebook::TSymbianPhonebook()
    : Format(::AddressFormat)
{
}

TSymbianPhonebook::~TSymbianPhonebook()
{
    // Contacts may reach the container while they go (their fields' change
    // events); unhook them first.
    for (auto &entry : Items)
        entry->SetPhonebook(nullptr);
    for (auto &entry : Deleted)
        entry->SetPhonebook(nullptr);
    for (auto &entry : Tombstones)
        entry->SetPhonebook(nullptr);
    Lookup->Clear();
    NameItems.clear();
    Items.clear();
    Deleted.clear();
}

bool TSymbianPhonebook::SetAddressFormat(const QString &format)
{
    if (!format.contains(QLatin1String("%Country")) || !format.contains(QLatin1String("%City"))
        || !format.contains(QLatin1String("%Street")))
        return false;
    Format = format;
    for (const auto &entry : Items)
        entry->ResetCache();
    return true;
}

bool TSymbianPhonebook::IsModified() const
{
    // A removed contact no write has met yet; once a write has, it waits
    // for the phone to lose it, which no write of this program can bring.
    for (const auto &entry : Deleted)
        if (entry->Changed)
            return true;
    for (const auto &entry : Items)
        if (entry->Changed)
            return true;
    return std::any_of(SpeedDialMarks.begin(), SpeedDialMarks.end(), [](bool mark) { return mark; });
}

bool TSymbianPhonebook::IsSaved()
{
    if (SavedFlag)
        SavedFlag = !IsModified();
    return SavedFlag;
}

TSymbianPhonebookEntry *TSymbianPhonebook::GetEntry(int position) const
{
    return position >= 0 && position < Count() ? Items[size_t(position)].get() : nullptr;
}

TSymbianPhonebookEntry *TSymbianPhonebook::GetDeletedEntry(int position) const
{
    return position >= 0 && position < DeletedCount() ? Deleted[size_t(position)].get() : nullptr;
}

std::vector<std::unique_ptr<TSymbianPhonebookEntry>> TSymbianPhonebook::TakeDeletedEntries()
{
    return std::exchange(Deleted, {});
}

bool TSymbianPhonebook::IsRemoved(qint32 id) const
{
    return std::any_of(Deleted.begin(), Deleted.end(), [id](const auto &entry) { return entry->ID() == id; });
}

int TSymbianPhonebook::ForgetRemovedNotOnPhone(const QSet<qint32> &onPhone)
{
    std::erase_if(Deleted, [&onPhone](const auto &entry) { return !onPhone.contains(entry->ID()); });
    return DeletedCount();
}

void TSymbianPhonebook::ForgetRemoved(qint32 id)
{
    std::erase_if(Deleted, [id](const auto &entry) { return entry->ID() == id; });
}

const TSymbianPhonebookEntry *TSymbianPhonebook::DesktopTombstone(const QString &uid) const
{
    if (uid.isEmpty())
        return nullptr;
    const auto found = std::find_if(Tombstones.begin(), Tombstones.end(),
                                    [&uid](const auto &tombstone) { return tombstone->Desktop.Uid == uid; });
    return found == Tombstones.end() ? nullptr : found->get();
}

void TSymbianPhonebook::ForgetDesktopTombstone(const QString &uid)
{
    if (std::erase_if(Tombstones, [&uid](const auto &tombstone) { return tombstone->Desktop.Uid == uid; }) > 0) {
        ++Edits;
        SavedFlag = false;
    }
}

void TSymbianPhonebook::KeepDesktopTombstone(const TSymbianPhonebookEntry &entry)
{
    // Only what the two agreed on tells a card unchanged since from one
    // changed there.
    if (!entry.Desktop.Agreed())
        return;
    ForgetDesktopTombstone(entry.Desktop.Uid);
    auto tombstone = std::make_unique<TSymbianPhonebookEntry>();
    tombstone->Desktop = entry.Desktop;
    tombstone->Removed = true;
    tombstone->SetPhonebook(this);
    Tombstones.push_back(std::move(tombstone));
    ++Edits;
    SavedFlag = false;
}

int TSymbianPhonebook::IndexOf(const TSymbianPhonebookEntry *entry) const
{
    const quint64 order = Lookup->OrderOf(entry);
    if (order == 0)
        return -1;
    const auto at = std::lower_bound(ItemOrder.begin(), ItemOrder.end(), order);
    if (at == ItemOrder.end() || *at != order)
        return -1;
    return int(at - ItemOrder.begin());
}

int TSymbianPhonebook::IndexOfID(qint32 id) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items[size_t(i)]->ID() == id)
            return i;
    return -1;
}

TSymbianPhonebookEntry *
TSymbianPhonebook::FirstOf(const TPhonebookLookup::TCandidates *candidates,
                           const std::function<bool(const TSymbianPhonebookEntry *)> &accept) const
{
    if (!candidates)
        return nullptr;
    TSymbianPhonebookEntry *first = nullptr;
    quint64 firstOrder = 0;
    for (TSymbianPhonebookEntry *candidate : *candidates) {
        const quint64 order = Lookup->OrderOf(candidate);
        if ((!first || order < firstOrder) && accept(candidate)) {
            first = candidate;
            firstOrder = order;
        }
    }
    return first;
}

namespace {

// Cuts the part out of the text where it first occurs; false when it does
// not occur. An empty part is always there.
bool CutNamePart(QString &text, const QString &part)
{
    if (part.isEmpty())
        return true;
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return false;
    text.remove(at, part.size());
    return true;
}

} // namespace

std::vector<TSymbianPhonebookEntry *> TSymbianPhonebook::EntriesNamedIn(const QString &text) const
{
    // Only contacts whose names are made of the text's letters can match:
    // the index narrows ten thousand contacts to those few.
    std::vector<TSymbianPhonebookEntry *> named;
    const TPhonebookLookup::TCandidates *candidates = Lookup->WithNameLetters(text);
    if (!candidates)
        return named;
    for (TSymbianPhonebookEntry *candidate : *candidates) {
        QString rest = text;
        if (CutNamePart(rest, candidate->GetFirstName()) && CutNamePart(rest, candidate->GetMiddleName())
            && CutNamePart(rest, candidate->GetLastName()) && rest.remove(QLatin1Char(' ')).isEmpty())
            named.push_back(candidate);
    }
    std::sort(named.begin(), named.end(), [this](const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b) {
        return Lookup->OrderOf(a) < Lookup->OrderOf(b);
    });
    return named;
}

TSymbianPhonebookEntry *TSymbianPhonebook::FindEntry(quint8 storage, qint16 id)
{
    // The index files a contact under its storage and id as they are; check
    // them again all the same, in case a change went unreported.
    return FirstOf(Lookup->WithID(storage, id), [storage, id](const TSymbianPhonebookEntry *entry) {
        return entry->PhoneStorage() == storage && entry->ID() == id;
    });
}

bool TSymbianPhonebook::SameContact(const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b)
{
    const QString firstA = a->GetFirstName();
    const QString lastA = a->GetLastName();
    if (firstA != b->GetFirstName() || lastA != b->GetLastName())
        return false;
    const QString middleA = a->GetMiddleName();
    const QString middleB = b->GetMiddleName();
    if (!middleA.isEmpty() && !middleB.isEmpty() && middleA != middleB)
        return false;
    if (!firstA.isEmpty() || !lastA.isEmpty())
        return true;
    const QString company = a->GetCompany();
    return !company.isEmpty() && company == b->GetCompany();
}

TSymbianPhonebookEntry *TSymbianPhonebook::FindSameContact(const TSymbianPhonebookEntry *entry)
{
    return FirstOf(Lookup->WithSameName(entry),
                   [entry](const TSymbianPhonebookEntry *held) { return SameContact(entry, held); });
}

qint32 TSymbianPhonebook::NewLocalID()
{
    const qint32 smallest = Lookup->SmallestID();
    if (smallest > 0)
        return -1;
    if (smallest > std::numeric_limits<qint32>::min())
        return std::min(smallest - 1, -1);
    // Nothing lies below the smallest id: take the highest free one.
    qint32 id = -1;
    while (Lookup->HasID(id))
        --id;
    return id;
}

void TSymbianPhonebook::PrepareUntrusted(TSymbianPhonebookEntry *entry)
{
    TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        // Another phone's path, or a bare name, means nothing here: find the
        // file on this phone.
        if (kind == FieldKind::RingingTone || kind == FieldKind::PictureFile)
            field->SetValueText(PhoneRef ? PhoneRef->FullPhonePath(field->ValueText()) : QString());
        if (field->VoiceDial())
            field->SetVoiceDial(false);
        if (Model != 0) {
            const int first = field->GetLocation();
            if (!TSymbianPhoneNumber::IsFieldSupported(kind, first, Model)) {
                int location = FieldLocation::Business;
                field->SetLocation(location);
                if (!TSymbianPhoneNumber::IsFieldSupported(kind, location, Model)) {
                    location = FieldLocation::Home;
                    field->SetLocation(location);
                }
                if (!TSymbianPhoneNumber::IsFieldSupported(kind, location, Model)) {
                    location = FieldLocation::General;
                    field->SetLocation(location);
                }
                if (TSymbianPhoneNumber::IsFieldSupported(kind, location, Model))
                    SetFieldLocation(field->FieldTypes(), location);
                else
                    field->SetLocation(first);
            }
        }
    }
    entry->SetID(NewLocalID());
}

TSymbianPhonebookEntry *TSymbianPhonebook::AddForeignEntry(std::unique_ptr<TSymbianPhonebookEntry> entry)
{
    entry->SetID(NewLocalID());
    const TSymbianPhonebookEntry *own = entry.get();
    TSymbianPhonebookEntry *added = AddEntry(std::move(entry), false);
    if (added && added == own) {
        added->SetID(0);
        added->StringUid.clear();
        added->LastModified = 0;
        EntryChanged(added);
    }
    return added;
}

void TSymbianPhonebook::ReplaceSamePerson(TSymbianPhonebookEntry *held, TSymbianPhonebookEntry *entry)
{
    // The person lives on in the new contact, bound to the same desktop
    // card: nothing of that card was deleted.
    if (entry->Desktop.Uid.isEmpty())
        entry->Desktop = std::exchange(held->Desktop, {});
    RemoveEntry(held);
}

TSymbianPhonebookEntry *TSymbianPhonebook::AddEntry(std::unique_ptr<TSymbianPhonebookEntry> owned, bool trusted)
{
    if (!owned)
        return nullptr;
    ++Edits;
    TSymbianPhonebookEntry *entry = owned.get();
    entry->SetPhonebook(this);
    if (!trusted)
        PrepareUntrusted(entry);

    // A computer-only contact under the same id makes room; when it is the
    // same person, the new contact takes its place, unless the user changed
    // it and did not write it yet. Giving up an id or a storage is the
    // program's own move, no edit.
    if (TSymbianPhonebookEntry *held = FindEntry(1, qint16(entry->ID()))) {
        held->RebindID(NewLocalID());
        if (SameContact(entry, held) && !held->Changed)
            ReplaceSamePerson(held, entry);
    }
    // The phone's id belongs to this contact now: the same person is
    // replaced, another (or the user's unwritten edit) keeps its data on the
    // computer.
    if (entry->ID() > 0) {
        if (TSymbianPhonebookEntry *held = FindEntry(0, qint16(entry->ID()))) {
            if (SameContact(entry, held) && !held->Changed) {
                held->RebindID(NewLocalID());
                ReplaceSamePerson(held, entry);
            } else {
                held->MoveStorage(1);
                held->RebindID(NewLocalID());
            }
        }
    }

    // The phone's copy (or the phone's own cache) never merges into a
    // contact the user changed and did not write: that edit stays the
    // user's, beside the phone's copy.
    // Two contacts bound to two cards of the user's desktop contacts are
    // two people, whatever their names: namesakes are not merged into one.
    const auto mayTake = [entry, trusted](const TSymbianPhonebookEntry *held) {
        return SameContact(entry, held) && !(trusted && held->Changed)
               && (entry->Desktop.Uid.isEmpty() || held->Desktop.Uid.isEmpty()
                   || entry->Desktop.Uid == held->Desktop.Uid);
    };
    TSymbianPhonebookEntry *target = FirstOf(Lookup->WithSameName(entry), mayTake);
    TSymbianPhonebookEntry *result;
    if (!target || (target->ID() > 0 && entry->ID() > 0 && target->ID() != entry->ID())) {
        result = Append(std::move(owned), trusted);
    } else {
        result = MergeInto(target, std::move(owned), trusted);
    }

    FinishAdded(result);
    return result;
}

// The merge step of AddEntry: the contact's fields join the held one's.
TSymbianPhonebookEntry *TSymbianPhonebook::MergeInto(TSymbianPhonebookEntry *target,
                                                     std::unique_ptr<TSymbianPhonebookEntry> owned, bool trusted)
{
    TSymbianPhonebookEntry *entry = owned.get();
    bool changed = target->Changed;
    if (trusted) {
        target->SetStorage(entry->PhoneStorage());
        target->SetID(entry->ID());
        target->UnreadFields = entry->UnreadFields;
    }
    TSymbianPhoneNumberList &into = target->Fields();
    const TSymbianPhoneNumberList &from = entry->Fields();
    // A contact brought in again (one's own export read back) keeps its
    // fields: it is changed only when it gained a value.
    const QByteArray before = trusted ? QByteArray() : into.SaveToString();
    std::array<bool, 3> addressReplaced{};
    // An address the contact holds whole already, on one line or in
    // its parts at some place, is not added again part by part: a
    // person brought in through two imports keeps one address.
    std::array<bool, 3> addressHeld{};
    if (!trusted) {
        for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
            addressHeld[size_t(location)] = into.HoldsAddress(from.GetAddressText(location));
    }
    for (int i = 0; i < from.Count(); ++i) {
        TSymbianPhoneNumber *field = from.GetField(i);
        if (!trusted && field->IsAddressPart() && field->GetLocation() >= FieldLocation::General
            && field->GetLocation() <= FieldLocation::Business && addressHeld[size_t(field->GetLocation())])
            continue;
        if (trusted && field->IsAddressPart()) {
            // The phone's address replaces the held one of its location
            // as a whole, not part by part.
            const int location = field->GetLocation();
            if (location >= 0 && location <= 2 && !addressReplaced[size_t(location)]) {
                addressReplaced[size_t(location)] = true;
                into.DeleteAddress(location);
            }
        }
        into.AddField(field, trusted ? TSymbianPhoneNumberList::CopyReplace : TSymbianPhoneNumberList::CopyKeep);
    }
    const bool gained = !trusted && into.SaveToString() != before;
    if (!SameFields(target, entry) && (trusted || gained))
        changed = true;
    // The same contact marked for deletion, brought in again with a value
    // it did not hold (changed there): the person lives on, keeping the
    // place on the phone. Brought in as it was deleted, it stays deleted,
    // for what one side deleted is not made again by the other.
    if (gained && target->Deleted) {
        Undelete(target);
        changed = true;
    }
    // The card the merged contact came from is the held one's now, unless
    // that one has its own (keeping it is bookkeeping, no edit).
    if (target->Desktop.Uid.isEmpty()) {
        target->Desktop.Uid = entry->Desktop.Uid;
        target->Desktop.Store = entry->Desktop.Store;
    }
    // What the card held when it came in goes with it; the contact's own
    // values are the merged ones, so the next export still writes them.
    if (target->Desktop.Uid == entry->Desktop.Uid && !entry->Desktop.ItemDigest.isEmpty()) {
        target->Desktop.Digest = entry->Desktop.Digest;
        target->Desktop.ItemDigest = entry->Desktop.ItemDigest;
        target->Desktop.Owned = entry->Desktop.Owned;
        if (!entry->Desktop.Store.isEmpty())
            target->Desktop.Store = entry->Desktop.Store;
    }
    owned.reset();
    target->Changed = changed;
    return target;
}

TSymbianPhonebookEntry *TSymbianPhonebook::TakeCardInto(TSymbianPhonebookEntry *bound,
                                                        std::unique_ptr<TSymbianPhonebookEntry> card)
{
    if (!bound || !card)
        return nullptr;
    ++Edits;
    card->SetPhonebook(this);
    PrepareUntrusted(card.get());
    // A rename made in the card: the names are the card's, then the rest
    // joins as on any import.
    bool renamed = false;
    const auto take = [&](QString (TSymbianPhonebookEntry::*get)() const,
                          void (TSymbianPhonebookEntry::*set)(const QString &)) {
        const QString value = (card.get()->*get)();
        if (value != (bound->*get)()) {
            (bound->*set)(value);
            renamed = true;
        }
    };
    take(&TSymbianPhonebookEntry::GetFirstName, &TSymbianPhonebookEntry::SetFirstName);
    take(&TSymbianPhonebookEntry::GetLastName, &TSymbianPhonebookEntry::SetLastName);
    take(&TSymbianPhonebookEntry::GetMiddleName, &TSymbianPhonebookEntry::SetMiddleName);
    take(&TSymbianPhonebookEntry::GetCompany, &TSymbianPhonebookEntry::SetCompany);
    TSymbianPhonebookEntry *result = MergeInto(bound, std::move(card), false);
    if (renamed)
        result->Changed = true;
    FinishAdded(result);
    return result;
}

TSymbianPhonebookEntry *TSymbianPhonebook::AddPhoneCopy(std::unique_ptr<TSymbianPhonebookEntry> owned)
{
    if (!owned)
        return nullptr;
    ++Edits;
    owned->SetPhonebook(this);
    TSymbianPhonebookEntry *result = Append(std::move(owned), true);
    FinishAdded(result);
    return result;
}

void TSymbianPhonebook::FinishAdded(TSymbianPhonebookEntry *entry) const
{
    TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i)
        TSymbianPhoneNumberList::UpdateDefaultFieldLabel(fields.GetField(i));
    RemoveUnknownGroups(entry);
}

TSymbianPhonebookEntry *TSymbianPhonebook::Append(std::unique_ptr<TSymbianPhonebookEntry> owned, bool trusted)
{
    TSymbianPhonebookEntry *entry = owned.get();
    TSymbianPhoneNumberList &fields = entry->Fields();
    // The contact is in no list yet: its fields are set again quietly, and
    // it hears once, and only when some UID set came out other than it was
    // (the contacts of the phone's own cache come back as they were saved).
    // Each field's change would tell it again and empty its name caches,
    // which the look-ups have just filled.
    struct TFieldBefore
    {
        QList<qint32> Types;
        bool Notifying;
    };
    std::vector<TFieldBefore> before;
    before.reserve(size_t(fields.Count()));
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        before.push_back({field->FieldTypes().Values(), field->IsNotifying()});
        field->SetNotifying(false);
    }
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        // Setting the kind again drops UIDs that this program does not
        // know, the default-for marks among them: keep those.
        const bool call = field->GetDefaultCall();
        const bool sms = field->GetDefaultSMS();
        const bool mms = field->GetDefaultMMS();
        const bool email = field->GetDefaultEmail();
        const bool video = field->GetDefaultVideoCall();
        const bool internet = field->GetDefaultInternet();
        const bool ptt = field->GetDefaultPTT();
        SetFieldKind(field->FieldTypes(), field->GetKind());
        if (call)
            field->SetDefaultCall(true);
        if (sms)
            field->SetDefaultSMS(true);
        if (mms)
            field->SetDefaultMMS(true);
        if (email)
            field->SetDefaultEmail(true);
        if (video)
            field->SetDefaultVideoCall(true);
        if (internet)
            field->SetDefaultInternet(true);
        if (ptt)
            field->SetDefaultPTT(true);
    }
    bool rewritten = false;
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        field->SetNotifying(before[size_t(i)].Notifying);
        rewritten = rewritten || field->FieldTypes().Values() != before[size_t(i)].Types;
    }
    if (rewritten)
        entry->NotifyChanged();
    entry->Changed = !trusted;
    Items.push_back(std::move(owned));
    ItemOrder.push_back(NextOrder);
    Lookup->Add(entry, NextOrder++);
    return entry;
}

void TSymbianPhonebook::RemoveUnknownGroups(TSymbianPhonebookEntry *entry) const
{
    if (!Groups)
        return;
    for (int i = entry->Groups.Count() - 1; i >= 0; --i)
        if (Groups->IndexOfID(entry->Groups.Get(i)) == -1)
            entry->Groups.Delete(i);
}

void TSymbianPhonebook::RemoveUnknownGroups()
{
    for (int i = Count() - 1; i >= 0; --i)
        RemoveUnknownGroups(Items[size_t(i)].get());
}

void TSymbianPhonebook::MarkDeleted(TSymbianPhonebookEntry *entry)
{
    if (!entry || entry->Deleted)
        return;
    entry->Changed = true;
    entry->Deleted = true;
    if (entry->OnChange)
        entry->OnChange(entry);
}

void TSymbianPhonebook::Undelete(TSymbianPhonebookEntry *entry)
{
    if (!entry || !entry->Deleted)
        return;
    entry->Changed = true;
    entry->Deleted = false;
    if (entry->OnChange)
        entry->OnChange(entry);
}

void TSymbianPhonebook::DeleteEntry(int position)
{
    TSymbianPhonebookEntry *entry = GetEntry(position);
    if (!entry)
        return;
    ++Edits;
    if (OnDelete) {
        try {
            OnDelete(this, entry);
        } catch (...) {
            // A window's refresh must not keep a contact from going.
        }
    }
    // The handler may have changed the list; find the contact again.
    position = IndexOf(entry);
    if (position < 0)
        return;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i)
        FieldGoing(*fields.GetField(i));
    std::unique_ptr<TSymbianPhonebookEntry> owned = std::move(Items[size_t(position)]);
    Items.erase(Items.begin() + position);
    ItemOrder.erase(ItemOrder.begin() + position);
    Lookup->Remove(entry);
    DropFromNameIndex(entry);
    KeepDesktopTombstone(*entry);
    if (entry->ID() < 1) {
        owned.reset();
        SavedFlag = false;
    } else {
        // The phone still holds it: the deletion is the user's change.
        entry->Removed = true;
        entry->Changed = true;
        Deleted.push_back(std::move(owned));
    }
}

void TSymbianPhonebook::RemoveEntry(TSymbianPhonebookEntry *entry)
{
    if (!entry)
        throw EPhonebookError(QStringLiteral("Trying to kill empty contact!"));
    DeleteEntry(IndexOf(entry));
}

int TSymbianPhonebook::ReplacePrefix(const QString &oldPrefix, const QString &newPrefix)
{
    int changed = 0;
    for (const auto &entry : Items)
        changed += ReplacePrefix(*entry, oldPrefix, newPrefix);
    return changed;
}

int TSymbianPhonebook::ReplacePrefix(TSymbianPhonebookEntry &entry, const QString &oldPrefix, const QString &newPrefix)
{
    if (oldPrefix.isEmpty())
        return 0;
    int changed = 0;
    TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        // The text first: it is the cheaper test, and most values fail it.
        if (!field->ValueText().startsWith(oldPrefix))
            continue;
        const TFieldKind kind = field->GetKind();
        if ((kind >= FieldKind::Telephone && kind <= FieldKind::Pager) || kind == FieldKind::VideoCall
            || kind == FieldKind::Unlabelled34) {
            field->SetValueText(newPrefix + field->ValueText().mid(oldPrefix.size()));
            ++changed;
        }
    }
    return changed;
}

void TSymbianPhonebook::ClearVoiceDials()
{
    for (const auto &entry : Items)
        ::ClearVoiceDials(entry.get());
}

bool TSymbianPhonebook::IsGroupInUse(int group) const
{
    const auto holds = [group](const TSymbianPhonebookEntry *entry) {
        return entry->Groups.IndexOf(group) >= 0 || (group == NoGroup && entry->Groups.Count() == 0);
    };
    for (const auto &entry : Items)
        if (entry->Changed && holds(entry.get()))
            return true;
    // A removal a write has met is done as far as this program can.
    for (const auto &entry : Deleted)
        if (entry->Changed && holds(entry.get()))
            return true;
    // The table names fields of held contacts only (FieldGoing).
    for (const TSymbianPhoneNumber *bound : SpeedDials) {
        if (bound && bound->Entry() && bound->Entry()->Groups.IndexOf(group) >= 0)
            return true;
    }
    return false;
}

TSymbianPhoneNumber *TSymbianPhonebook::GetSpeedDial(int position) const
{
    return position >= 1 && position <= SpeedDialCount ? SpeedDials[size_t(position - 1)] : nullptr;
}

bool TSymbianPhonebook::SpeedDialChanged(int position) const
{
    return position >= 1 && position <= SpeedDialCount && SpeedDialMarks[size_t(position - 1)];
}

void TSymbianPhonebook::ClearSpeedDialMark(int position)
{
    if (position >= 1 && position <= SpeedDialCount)
        SpeedDialMarks[size_t(position - 1)] = false;
}

void TSymbianPhonebook::MarkSpeedDialChanged(int position)
{
    if (position >= 1 && position <= SpeedDialCount)
        SpeedDialMarks[size_t(position - 1)] = true;
}

void TSymbianPhonebook::SetSpeedDial(int position, TSymbianPhoneNumber *field)
{
    if (position < 1 || position > SpeedDialCount)
        return;
    // Only the fields of held contacts hear the one path that frees them
    // (FieldGoing): a position bound to any other would outlive its field.
    if (field) {
        const TSymbianPhonebookEntry *entry = field->Entry();
        if (!entry || IndexOf(entry) < 0 || entry->Fields().IndexOf(field) < 0)
            return;
    }
    TSymbianPhoneNumber *&bound = SpeedDials[size_t(position - 1)];
    if (bound == field)
        return;
    for (const auto &entry : Items) {
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *other = fields.GetField(i);
            if (other != field && other->SpeedDial() == position)
                other->SetSpeedDial(0);
        }
    }
    if (field) {
        // The field leaves the position it had: bound to two positions here,
        // it would be bound to one on the phone.
        const int previous = field->SpeedDial();
        if (previous >= 1 && previous <= SpeedDialCount && previous != position
            && SpeedDials[size_t(previous - 1)] == field) {
            SpeedDials[size_t(previous - 1)] = nullptr;
            SpeedDialMarks[size_t(previous - 1)] = true;
        }
        field->SetSpeedDial(quint8(position));
    }
    bound = field;
    SpeedDialMarks[size_t(position - 1)] = true;
}

void TSymbianPhonebook::FieldGoing(const TSymbianPhoneNumber &field)
{
    for (int position = 1; position <= SpeedDialCount; ++position) {
        if (SpeedDials[size_t(position - 1)] == &field) {
            SpeedDials[size_t(position - 1)] = nullptr;
            SpeedDialMarks[size_t(position - 1)] = true;
        }
    }
}

void TSymbianPhonebook::RebuildSpeedDials(bool clearMarks)
{
    SpeedDials.fill(nullptr);
    if (clearMarks)
        SpeedDialMarks.fill(false);
    for (const auto &entry : Items) {
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *field = fields.GetField(i);
            const quint8 position = field->SpeedDial();
            if (position >= 1 && position <= SpeedDialCount)
                SpeedDials[size_t(position - 1)] = field;
        }
    }
}

void TSymbianPhonebook::ValidateSpeedDials()
{
    for (TSymbianPhoneNumber *&bound : SpeedDials) {
        if (!bound)
            continue;
        const bool held = std::any_of(Items.begin(), Items.end(),
                                      [bound](const auto &entry) { return entry->Fields().IndexOf(bound) >= 0; });
        if (!held)
            bound = nullptr;
    }
}

void TSymbianPhonebook::RebuildNameIndex()
{
    NameItems.clear();
    for (const auto &entry : Items) {
        // Only the fields are asked: decoding every picture to learn whether
        // there is one would cost more than the whole index saves.
        const TSymbianPhoneNumber *picture = entry->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
        if (!picture || picture->ValueData().isEmpty())
            continue;
        NameItems.push_back({entry->GetLastName() + QLatin1Char(' ') + entry->GetFirstName() + QLatin1Char(' ')
                                 + entry->GetMiddleName(),
                             entry.get()});
    }
    std::stable_sort(NameItems.begin(), NameItems.end(), [](const TNameIndexItem &a, const TNameIndexItem &b) {
        return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
    });
    NameIndexEdits = Edits;
    ++NameIndexBuildCount;
}

void TSymbianPhonebook::RefreshNameIndex()
{
    if (Edits != NameIndexEdits)
        RebuildNameIndex();
}

void TSymbianPhonebook::DropFromNameIndex(const TSymbianPhonebookEntry *entry)
{
    NameItems.erase(std::remove_if(NameItems.begin(), NameItems.end(),
                                   [entry](const TNameIndexItem &item) { return item.Entry == entry; }),
                    NameItems.end());
}
