/*
 * Keeps a calendar's entries in memory and controls how they are added, marked deleted, restored
 * and taken out. Deletion has two stages: the first marks an entry and keeps it in the list, the
 * second takes it out, leaving a copy if the phone knows it. The key index and the day index refer
 * to entries in the list, so code that takes entries out must drop or clean both first. Handlers
 * are called only while ControlsOn is set, though the data changes either way. Filters, counters,
 * outdated marks and the to-do lists work on the same object.
 */
#include "services/calendar/model/Calendar.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEvents.h"
#include "services/calendar/model/CalendarKeyIndex.h"
#include "services/calendar/model/SymbianAgnTypes.h"

#include <algorithm>

// Filters above 6 or below 0 become 7, which lies outside the entry kinds 0-6. Filter 8, for
// example, matches no entry by kind and has to be handled by its priority.
int EntryKindFromFilter(int filter)
{
    return filter >= 0 && filter <= 6 ? filter : 7;
}

// Filter 8 gives 8 - 6 = 2. The result 0 means that the filter names no priority, which
// MatchesFilter relies on.
int PriorityFromFilter(int filter)
{
    return filter >= 7 && filter <= 9 ? filter - 6 : 0;
}

// The handlers start as the shared dispatch functions and may be replaced for one calendar.
// PhoneRef has to be set before the body runs, because UpdateModelFlags reads it.
TSymbianCalendar::TSymbianCalendar(IPhone *phone)
    : OnChange(DispatchCalendarChanged),
      OnAdd(DispatchEntryAdded),
      OnDelete(DispatchEntryRemoved),
      OnRestore(DispatchEntryRestored),
      OnDeleteMany(DispatchEntriesRemoved),
      OnRestoreMany(DispatchEntriesRestored),
      PhoneRef(phone)
{
    UpdateModelFlags();
}

TSymbianCalendar::~TSymbianCalendar()
{
    // The index links point at the entries: drop them first.
    DateIndex.Items.clear();
    DatesIndex.Items.clear();
    KeyIndex.reset();
    Entries.clear();
    TodoLists.clear();
    DeletedEntries.clear();
}

void TSymbianCalendar::UpdateModelFlags()
{
    // A phone takes precedence: ModelNumber is read only when there is none. Call this again after
    // the model number changes, as the flags are stored and do not follow it by themselves.
    const int model = PhoneRef ? PhoneRef->GetModelNumber() : ModelNumber;
    ModelIsUIQ = IsUIQModel(model);
    ModelIsSymbian9 = UsesNewCalendarCommands(model);
    ModelIsS60Third = IsGeneration3Model(model);
    ModelIsUIQ3 = IsUIQ3Model(model);
    ModelIsSeries80Or90 = IsModel9x00Or77x0(model);
}

int TSymbianCalendar::GetMinYear() const
{
    return ModelIsSymbian9 ? 1900 : 1980;
}

// Differs from GetMinYear only when both the Symbian 9 and the UIQ 3 flags are set: entries then
// start at 1900 but to-dos at 1980.
int TSymbianCalendar::GetToDoMinYear() const
{
    return ModelIsUIQ3 ? 1980 : GetMinYear();
}

void TSymbianCalendar::NotifyCalendarChanged()
{
    if (ControlsOn && OnChange)
        OnChange(this);
}

// An unknown type, or type 5 on a model without both flags, falls through to an appointment, so
// the result is never null.
std::unique_ptr<T7650CalendarBasicEntry> TSymbianCalendar::CreateEntryByType(int entryType)
{
    switch (entryType) {
    case 2:
        return std::make_unique<T7650CalendarToDo>(this);
    case 3:
        return std::make_unique<T7650CalendarEvent>(this);
    case 4:
        return std::make_unique<T7650CalendarAnniversary>(this);
    case 5:
        if (ModelIsSymbian9 && ModelIsUIQ3)
            return std::make_unique<T7650CalendarReminder>(this);
        break;
    default:
        break;
    }
    return std::make_unique<T7650CalendarAppointment>(this);
}

// Several kinds share a class: 1 and 5 are both events, for example. The class alone therefore
// does not tell the kind, and it is stored in the entry before the entry is returned.
std::unique_ptr<T7650CalendarBasicEntry> TSymbianCalendar::CreateEntryByKind(int kind)
{
    std::unique_ptr<T7650CalendarBasicEntry> entry;
    switch (kind) {
    case 1:
    case 5:
        entry = std::make_unique<T7650CalendarEvent>(this);
        break;
    case 2:
        entry = std::make_unique<T7650CalendarAnniversary>(this);
        break;
    case 4:
        if (ModelIsUIQ3)
            entry = std::make_unique<T7650CalendarReminder>(this);
        else
            entry = std::make_unique<T7650CalendarAppointment>(this);
        break;
    case 6:
        entry = std::make_unique<T7650CalendarToDo>(this);
        break;
    default:
        entry = std::make_unique<T7650CalendarAppointment>(this);
        break;
    }
    entry->SetEntryKind(kind);
    return entry;
}

// ---- access ----

T7650CalendarBasicEntry *TSymbianCalendar::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? Entries[size_t(index)].get() : nullptr;
}

T7650CalendarBasicEntry *TSymbianCalendar::GetDeletedEntry(int index) const
{
    return index >= 0 && index < GetDeletedCount() ? DeletedEntries[size_t(index)].get() : nullptr;
}

TSymbianCalendarTodoList *TSymbianCalendar::GetTodoList(int index) const
{
    return index >= 0 && index < GetTodoListCount() ? TodoLists[size_t(index)].get() : nullptr;
}

int TSymbianCalendar::IndexOf(const T7650CalendarBasicEntry *entry) const
{
    if (!entry)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (Entries[size_t(i)].get() == entry)
            return i;
    }
    return -1;
}

// Several entries may have the ID 0, as those without a phone ID do; a search for 0 gives just the
// first of them.
int TSymbianCalendar::IndexOfID(qint32 id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Entries[size_t(i)]->GetID() == id)
            return i;
    }
    return -1;
}

int TSymbianCalendar::IndexOfStrUid(const QByteArray &strUid) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Entries[size_t(i)]->GetStrUid() == strUid)
            return i;
    }
    return -1;
}

T7650CalendarBasicEntry *TSymbianCalendar::FindByText(const QString &text,
                                                      const T7650CalendarBasicEntry *except) const
{
    for (const auto &entry : Entries) {
        if (entry.get() != except && entry->GetText() == text)
            return entry.get();
    }
    return nullptr;
}

// lower_bound finds the first place not below the UID, so inserting there keeps the list sorted.
// With "a" and "c" held, "b" goes between them and a second "a" is ignored. IsUnreadableUid
// searches by halving and depends on this order.
void TSymbianCalendar::AddUnreadableUid(const QByteArray &uid)
{
    const auto place = std::lower_bound(UnreadableUids.begin(), UnreadableUids.end(), uid);
    if (place == UnreadableUids.end() || *place != uid)
        UnreadableUids.insert(place, uid);
}

bool TSymbianCalendar::IsUnreadableUid(const QByteArray &uid) const
{
    return std::binary_search(UnreadableUids.begin(), UnreadableUids.end(), uid);
}

// ---- changes ----

int TSymbianCalendar::FindDuplicate(T7650CalendarBasicEntry *entry, T7650CalendarBasicEntry **duplicate)
{
    // Cleared before any return, so the caller never reads an old pointer when nothing is found.
    if (duplicate)
        *duplicate = nullptr;
    if (!entry)
        return -1;
    int found = -1;
    if (KeyIndex) {
        // The key index answers with a position in Entries, not a pointer. It is therefore valid
        // only while no entry is taken out, which is why the removing methods reset it.
        found = KeyIndex->Find(entry->GetComparisonKey());
    } else {
        for (int i = 0; i < GetCount(); ++i) {
            if (entry->HasSameComparisonKey(*Entries[size_t(i)])) {
                found = i;
                break;
            }
        }
    }
    if (found >= 0 && duplicate)
        *duplicate = Entries[size_t(found)].get();
    return found;
}

// Null means that the entry was not taken, and the object passed in is then freed on return.
// Callers must use the returned pointer and not one they kept from before the call.
T7650CalendarBasicEntry *TSymbianCalendar::AddEntry(std::unique_ptr<T7650CalendarBasicEntry> entry, bool flag)
{
    Q_UNUSED(flag);
    if (!entry)
        return nullptr;
    T7650CalendarBasicEntry *duplicate = nullptr;
    if (FindDuplicate(entry.get(), &duplicate) >= 0) {
        // With reports off, as in a bulk change, a deleted duplicate stays deleted and the new
        // entry is still dropped.
        if (duplicate->Deleted && ControlsOn)
            RestoreEntry(duplicate);
        return nullptr;
    }
    entry->Calendar = this;
    // The pointer is taken before the move empties the unique_ptr. The object itself stays at the
    // same address when the vector grows.
    T7650CalendarBasicEntry *added = entry.get();
    Entries.push_back(std::move(entry));
    // The entry has just been appended, so its position is the count less one: with five entries
    // held before, the new one is at 5.
    if (KeyIndex)
        KeyIndex->Add(added->GetComparisonKey(), GetCount() - 1);
    if (ControlsOn && OnAdd)
        OnAdd(this, added);
    return added;
}

// First stage of deletion: the entry stays in the list at the same index. An entry already marked
// is left alone, so OnDelete does not fire twice for it.
void TSymbianCalendar::DeleteEntryAt(int index)
{
    T7650CalendarBasicEntry *entry = GetEntry(index);
    if (!entry || entry->Deleted)
        return;
    entry->Outdated = false;
    entry->Changed = true;
    entry->Deleted = true;
    if (ControlsOn && OnDelete)
        OnDelete(this, entry);
}

// Calling this twice on one entry first marks it and then takes it out and frees it, so the
// pointer must not be used after the second call. An entry of another calendar is ignored.
void TSymbianCalendar::DeleteEntry(T7650CalendarBasicEntry *entry)
{
    const int index = IndexOf(entry);
    if (index < 0)
        return;
    if (entry->Deleted)
        RemoveEntryAt(index);
    else
        DeleteEntryAt(index);
}

// Only undoes the mark. An entry that was taken out is freed and cannot come back this way.
// Changed stays set, since the restore is itself a change.
void TSymbianCalendar::RestoreEntry(T7650CalendarBasicEntry *entry)
{
    if (!entry || !entry->Deleted)
        return;
    entry->Changed = true;
    entry->Deleted = false;
    if (ControlsOn && OnRestore)
        OnRestore(this, entry);
}

namespace {

// Older phones name an entry by its ID, newer ones by its UID alone: either
// is a phone entry that the next write must delete when it is removed here.
bool HasPhoneIdentity(T7650CalendarBasicEntry &entry)
{
    return entry.GetID() != 0 || !entry.GetStrUid().isEmpty();
}

} // namespace

void TSymbianCalendar::DeleteEntries(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    // Which of them this calendar holds, found in one walk rather than a
    // search for each: a whole calendar is deleted at once.
    const QSet<const T7650CalendarBasicEntry *> given(entries.begin(), entries.end());
    QSet<const T7650CalendarBasicEntry *> held;
    held.reserve(given.size());
    for (const auto &entry : Entries) {
        if (given.contains(entry.get()))
            held.insert(entry.get());
    }
    // Everything that may fail comes first, so that a failure changes
    // nothing: the list of changes and the copies for the phone.
    std::vector<T7650CalendarBasicEntry *> changed;
    changed.reserve(size_t(held.size()));
    QSet<const T7650CalendarBasicEntry *> leaving;
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> copies;
    for (T7650CalendarBasicEntry *entry : entries) {
        // Removing the pointer from the set tests two things at once: entries not held, null among
        // them, were never in it, and a repeat finds its pointer gone. Without this, a repeated
        // entry would get two copies.
        if (!held.remove(entry))
            continue;
        // A second deletion: the entry leaves the list. Its copy is made only if the phone knows
        // it, while the tombstone is tried in either case.
        if (entry->Deleted) {
            if (HasPhoneIdentity(*entry)) {
                auto copy = std::make_unique<T7650CalendarBasicEntry>(this);
                copy->Assign(entry);
                copies.push_back(std::move(copy));
            }
            leaving.insert(entry);
            if (DesktopTombstones.Bury(*entry))
                Saved = false;
        }
        changed.push_back(entry);
    }
    // Space is reserved up front, so the moves below need no further allocation.
    DeletedEntries.reserve(DeletedEntries.size() + copies.size());
    for (auto &copy : copies)
        DeletedEntries.push_back(std::move(copy));
    for (T7650CalendarBasicEntry *entry : changed) {
        if (leaving.contains(entry))
            continue;
        entry->Outdated = false;
        entry->Changed = true;
        entry->Deleted = true;
    }
    // The handlers run before the erase, so both the marked entries and those about to leave can
    // still be read.
    if (!changed.empty() && ControlsOn) {
        if (OnDeleteMany) {
            OnDeleteMany(this, changed);
        } else if (OnDelete) {
            for (T7650CalendarBasicEntry *entry : changed)
                OnDelete(this, entry);
        }
    }
    if (leaving.isEmpty())
        return;
    // The indexes would point at freed entries.
    KeyIndex.reset();
    DateIndex.Forget(leaving);
    // One pass closes all the gaps and keeps the order of the remaining entries; this frees the
    // ones that leave.
    std::erase_if(Entries, [&leaving](const auto &entry) { return leaving.contains(entry.get()); });
}

void TSymbianCalendar::RestoreEntries(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    std::vector<T7650CalendarBasicEntry *> restored;
    QSet<const T7650CalendarBasicEntry *> seen;
    for (T7650CalendarBasicEntry *entry : entries) {
        // The Deleted test alone would also stop a repeat, as the first pass over an entry clears
        // the flag.
        if (!entry || !entry->Deleted || seen.contains(entry))
            continue;
        seen.insert(entry);
        entry->Changed = true;
        entry->Deleted = false;
        restored.push_back(entry);
    }
    if (restored.empty() || !ControlsOn)
        return;
    if (OnRestoreMany) {
        OnRestoreMany(this, restored);
    } else if (OnRestore) {
        for (T7650CalendarBasicEntry *entry : restored)
            OnRestore(this, entry);
    }
}

// Entries already marked must be left out, because DeleteEntries would take them out of the list
// instead of marking them.
void TSymbianCalendar::DeleteAll()
{
    // An entry marked already stays as it is.
    std::vector<T7650CalendarBasicEntry *> marking;
    marking.reserve(Entries.size());
    for (const auto &entry : Entries) {
        if (!entry->Deleted)
            marking.push_back(entry.get());
    }
    DeleteEntries(marking);
}

// Takes the entry out whether or not it was marked deleted before. An index outside the list does
// nothing, so RemoveEntry may pass on the -1 of IndexOf.
void TSymbianCalendar::RemoveEntryAt(int index)
{
    T7650CalendarBasicEntry *entry = GetEntry(index);
    if (!entry)
        return;
    if (HasPhoneIdentity(*entry)) {
        // The copy is of the base class, whatever the class of the entry. It has to be made before
        // the erase, which frees the source.
        auto copy = std::make_unique<T7650CalendarBasicEntry>(this);
        copy->Assign(entry);
        DeletedEntries.push_back(std::move(copy));
    }
    if (DesktopTombstones.Bury(*entry))
        Saved = false;
    if (ControlsOn && OnDelete)
        OnDelete(this, entry);
    // The indexes would point at a freed entry.
    KeyIndex.reset();
    DateIndex.Forget(entry);
    Entries.erase(Entries.begin() + index);
}

void TSymbianCalendar::RemoveEntry(T7650CalendarBasicEntry *entry)
{
    RemoveEntryAt(IndexOf(entry));
}

void TSymbianCalendar::Clear()
{
    // The earlier setting is put back rather than simply switched on, so a caller that had already
    // disabled the reports keeps them off.
    const bool wasOn = ControlsOn;
    ControlsOn = false;
    // As removing the first entry again and again, without moving the rest
    // each time: phone entries leave copies, in list order.
    for (const auto &entry : Entries) {
        if (HasPhoneIdentity(*entry)) {
            auto copy = std::make_unique<T7650CalendarBasicEntry>(this);
            copy->Assign(entry.get());
            DeletedEntries.push_back(std::move(copy));
        }
    }
    KeyIndex.reset();
    DateIndex.ForgetAll();
    Entries.clear();
    ControlsOn = wasOn;
}

void TSymbianCalendar::ClearDeletedEntries()
{
    DeletedEntries.clear();
}

// `keep` holds the addresses of the copies themselves, as GetDeletedEntry returns them, not those
// of the entries they were made from.
void TSymbianCalendar::ClearDeletedEntriesExcept(const QSet<const T7650CalendarBasicEntry *> &keep)
{
    std::erase_if(DeletedEntries, [&](const auto &copy) { return !keep.contains(copy.get()); });
}

// ---- state ----

bool TSymbianCalendar::MatchesFilter(T7650CalendarBasicEntry *entry, int filter, bool todosByPriority)
{
    if (filter == cefAllEntries)
        return true;
    if (filter == cefDeletedEntries)
        return entry->Deleted;
    const int kind = entry->GetEntryKind();
    // Priority filters apply only without Symbian 9 and when the caller asks for them. Filter 9
    // then takes tasks of priority 3; otherwise it goes on to the kind test, becomes 7 and matches
    // nothing.
    if (todosByPriority && !ModelIsSymbian9 && PriorityFromFilter(filter) != 0) {
        const auto *todo = dynamic_cast<T7650CalendarToDo *>(entry);
        return kind == cekTask && todo && todo->GetPriority() == PriorityFromFilter(filter);
    }
    return kind == EntryKindFromFilter(filter);
}

// Without a phone there is nothing to send changes to, so the answer is false even if entries are
// marked changed.
bool TSymbianCalendar::HasChangedEntries(int filter)
{
    if (!PhoneRef)
        return false;
    for (const auto &entry : Entries) {
        if (entry->GetChanged() && MatchesFilter(entry.get(), filter, true))
            return true;
    }
    return false;
}

bool TSymbianCalendar::GetModified()
{
    // The copies count by themselves: once a phone entry is taken out, no entry in the list may
    // show the change any more.
    return HasChangedEntries(cefAllEntries) || !DeletedEntries.empty();
}

TCalendarCounts TSymbianCalendar::CountEntries(bool deletedMode, TCalendarSet kinds)
{
    TCalendarCounts counts;
    const TDateTime today = NowValue();
    for (const auto &entry : Entries) {
        if (!kinds.Has(entry->GetEntryKind()))
            continue;
        // Deleted is counted before the mode is tested, so it is right in both modes. With three
        // entries of the wanted kinds, one of them deleted, the normal mode gives Total 2 and
        // Deleted 1, the deleted mode Total 1 and Deleted 1.
        if (entry->Deleted)
            ++counts.Deleted;
        if (entry->Deleted != deletedMode)
            continue;
        ++counts.Total;
        // An entry bound for the phone that no write has taken there yet
        // (an import) is on neither side: it stays in the total only.
        if (entry->GetStorage() == 1)
            ++counts.LocalOnly;
        else if (entry->HasPhoneIdentity())
            ++counts.OnPhone;
        if (entry->OccursOn(true, today))
            ++counts.Today;
    }
    return counts;
}

// Tests the entry type, where CountEntries tests the kind; the two number ranges differ, so their
// sets must not be exchanged.
int TSymbianCalendar::CountByTypes(TCalendarSet types) const
{
    int count = 0;
    for (const auto &entry : Entries) {
        if (!entry->Deleted && types.Has(entry->GetEntryType()))
            ++count;
    }
    return count;
}

// ---- outdated entries ----

bool TSymbianCalendar::MatchesOutdatedFilter(T7650CalendarBasicEntry *entry, int filter)
{
    // Without Symbian 9, tasks are reached only through the filters for all and for deleted
    // entries. Even the filter for the task kind leaves them out here.
    if (filter != cefAllEntries && filter != cefDeletedEntries && entry->GetEntryKind() == cekTask && !ModelIsSymbian9)
        return false;
    return MatchesFilter(entry, filter, false);
}

bool TSymbianCalendar::MarkOutdated(int days, int filter)
{
    HasOutdated = false;
    // One clock reading for the pass: the clock costs more than the test,
    // and every entry is measured against the same moment.
    const TDateTime now = NowValue();
    for (const auto &entry : Entries) {
        // The filter is tested first, so entries outside it are not checked. The loop does not
        // stop at the first hit, as each matching entry needs its own check.
        if (MatchesOutdatedFilter(entry.get(), filter) && entry->CheckOutdated(days, now))
            HasOutdated = true;
    }
    return HasOutdated;
}

void TSymbianCalendar::DeleteOutdated(int filter)
{
    std::vector<T7650CalendarBasicEntry *> outdated;
    // The walk runs from the end, so the entries are handed over last first, and any copies
    // DeleteEntries makes follow that order.
    for (int i = GetCount() - 1; i >= 0; --i) {
        T7650CalendarBasicEntry *entry = GetEntry(i);
        if (entry && entry->Outdated && MatchesOutdatedFilter(entry, filter))
            outdated.push_back(entry);
    }
    DeleteEntries(outdated);
    HasOutdated = false;
}

// ---- to-do lists ----

void TSymbianCalendarTodoList::SetChanged(bool value)
{
    Changed = value;
    // Fires even when the value stays the same.
    if (OnChange)
        OnChange(this);
}

void TSymbianCalendarTodoList::MarkChanged()
{
    SetChanged(true);
}

// Copies the values, the changed mark among them, but leaves this list's OnChange in place and
// does not fire it.
void TSymbianCalendarTodoList::Assign(const TSymbianCalendarTodoList &source)
{
    Changed = source.Changed;
    Count = source.Count;
    ID = source.ID;
    Name = source.Name;
    SortOrder = source.SortOrder;
}

int TSymbianCalendar::IndexOfTodoList(qint32 id) const
{
    for (int i = 0; i < GetTodoListCount(); ++i) {
        if (TodoLists[size_t(i)]->ID == id)
            return i;
    }
    return -1;
}

int TSymbianCalendar::AddTodoList(std::unique_ptr<TSymbianCalendarTodoList> list)
{
    if (!list)
        return -1;
    // The mark is cleared before the search, so Assign also carries the cleared mark into a list
    // that is already held.
    list->SetChanged(false);
    const int found = IndexOfTodoList(list->ID);
    if (found >= 0) {
        // The held object is filled in rather than replaced, so pointers to it and its index stay
        // valid; the list passed in is freed on return.
        TodoLists[size_t(found)]->Assign(*list);
        return found;
    }
    TodoLists.push_back(std::move(list));
    return GetTodoListCount() - 1;
}

void TSymbianCalendar::ClearTodoLists()
{
    TodoLists.clear();
}
