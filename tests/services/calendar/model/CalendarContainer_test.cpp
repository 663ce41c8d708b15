/*
 * Runs a calendar through adding, deleting, restoring, counting, filtering and indexing its
 * entries, with a recorder set as the event handler to show what is reported. Entries are made by
 * the calendar, filled in, and moved into AddEntry, which returns a plain pointer to the held
 * entry or null when it does not take it. Deletion has two steps: the first marks an entry, the
 * second takes it out and leaves a copy in the deleted list if it has a phone id. The first
 * fixture covers single calls, the second the forms that take many entries and report once. The
 * log is cleared just before a step whose reports are compared, since setting up reports too.
 */
#include "CalendarTestSupport.h"

#include "link/phone/Phone.h"
#include "support/QuietPhone.h"

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

// A phone as far as its calendar asks: its model number.
using TModelOnlyPhone = TQuietPhone;

// An appointment of `calendar` with the fields the duplicate key reads.
std::unique_ptr<T7650CalendarBasicEntry> Appointment(TSymbianCalendar &calendar, const QString &text,
                                                     TDateTime start, qint32 id = 0)
{
    // Type 1 is the appointment, which the counts further down see as kind 0; the two numberings
    // differ.
    auto entry = calendar.CreateEntryByType(1);
    entry->SetText(text);
    entry->Location = QStringLiteral("Room 1");
    entry->SetStartDate(start);
    // Dates are counted in days, so 1.0 / 24 makes the entry one hour long.
    entry->SetEndDate(start + 1.0 / 24);
    // Id 0 stands for an entry without a phone identity: removing it leaves no copy in the deleted
    // list.
    entry->SetID(id);
    return entry;
}

// GoogleTest builds a new fixture object for each test, so neither entries nor log lines pass from
// one test to the next.
class CalendarContainer : public testing::Test
{
protected:
    // The handler is a plain pointer to a member of this fixture, so TearDown has to withdraw it
    // before the member is destroyed.
    void SetUp() override { SetCalendarEvents(&Events); }
    void TearDown() override { SetCalendarEvents(nullptr); }

    TRecordingEvents Events;
    std::unique_ptr<TSymbianCalendar> Calendar = MakeCalendar(S60.Model);
};

TEST_F(CalendarContainer, AddsDeletesRestoresAndRemovesWithCopiesOfPhoneEntries)
{
    const TDateTime start = At(2024, 3, 12, 10);
    T7650CalendarBasicEntry *phoneEntry = Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Meeting"), start, 7));
    ASSERT_NE(phoneEntry, nullptr);
    // The start is the same as the first entry's, but the subject differs, which is enough for
    // both to be taken. The earlier one keeps index 0.
    T7650CalendarBasicEntry *local = Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Lunch"), start));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(Calendar->GetCount(), 2);
    EXPECT_EQ(Calendar->IndexOfID(7), 0);
    EXPECT_EQ(Calendar->FindByText(QStringLiteral("Lunch")), local);
    // With the hit itself as the second argument nothing is found, because no other entry has this
    // text.
    EXPECT_EQ(Calendar->FindByText(QStringLiteral("Lunch"), local), nullptr);
    // Two entries fill indexes 0 and 1; an index past either end gives null.
    EXPECT_EQ(Calendar->GetEntry(2), nullptr);
    EXPECT_EQ(Calendar->GetEntry(-1), nullptr);

    // The same subject, place, type, start and identity again: not taken.
    EXPECT_EQ(Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Meeting"), start, 7)), nullptr);
    EXPECT_EQ(Calendar->GetCount(), 2);

    // Deleted first, then a duplicate arrives: the deleted one comes back.
    phoneEntry->SetChanged(false);
    // The first deletion only marks: the entry keeps its place and the count stays 2. The changed
    // mark was cleared just before, so its return must come from the deletion.
    Calendar->DeleteEntry(phoneEntry);
    EXPECT_TRUE(phoneEntry->Deleted);
    EXPECT_TRUE(phoneEntry->GetChanged());
    EXPECT_EQ(Calendar->GetCount(), 2);
    auto again = Appointment(*Calendar, QStringLiteral("Meeting"), start, 7);
    Events.Log.clear();
    // Null does not mean that nothing happened here: the new object is not taken, but the held
    // entry it matches loses its deleted mark. The old pointer therefore stays the one to use.
    EXPECT_EQ(Calendar->AddEntry(std::move(again)), nullptr);
    EXPECT_FALSE(phoneEntry->Deleted);
    EXPECT_EQ(Events.Log, QStringList{"restored"});

    // Deleting twice removes: a phone entry leaves one copy, a local none.
    Calendar->DeleteEntry(phoneEntry);
    // The second call takes the entry out of the list. What is left of it is read through
    // GetDeletedEntry from here on, not through the old pointer.
    Calendar->DeleteEntry(phoneEntry);
    Calendar->DeleteEntry(local);
    Calendar->DeleteEntry(local);
    EXPECT_EQ(Calendar->GetCount(), 0);
    ASSERT_EQ(Calendar->GetDeletedCount(), 1);
    EXPECT_EQ(Calendar->GetDeletedEntry(0)->GetID(), 7);
    EXPECT_EQ(Calendar->GetDeletedEntry(0)->GetText(), QStringLiteral("Meeting"));

    // Nothing changed is left, but the phone still has to delete one.
    EXPECT_TRUE(Calendar->GetModified());
    // The list is empty by now, so the one copy alone keeps the calendar modified; dropping it
    // ends that.
    Calendar->ClearDeletedEntries();
    EXPECT_FALSE(Calendar->GetModified());
}

TEST_F(CalendarContainer, WithoutPhoneIdsEntriesDifferingOnlyInThemAreDuplicates)
{
    const TDateTime start = At(2024, 3, 12, 10);
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Meeting"), start, 7));
    // This entry is only compared and not added. It differs from the held one in nothing but the
    // id, 8 against 7.
    auto other = Appointment(*Calendar, QStringLiteral("Meeting"), start, 8);
    EXPECT_EQ(Calendar->FindDuplicate(other.get()), -1);
    // Ids are compared until this is switched off, which is why the same lookup gave -1 just
    // before and gives index 0 now.
    Calendar->MatchPhoneIds = false;
    T7650CalendarBasicEntry *found = nullptr;
    // The optional second argument receives the matching entry along with the returned index.
    EXPECT_EQ(Calendar->FindDuplicate(other.get(), &found), 0);
    EXPECT_EQ(found, Calendar->GetEntry(0));
}

TEST_F(CalendarContainer, SubjectsInAnyScriptStayApart)
{
    const TDateTime start = At(2024, 3, 12, 10);
    struct Pair
    {
        QString First, Second;
        bool Duplicates;
    };
    // Upper and lower case count as different. The padded row has a space and a tab in front and
    // an ideographic space (U+3000) and a control character behind, so trimming must go beyond
    // ASCII blanks.
    const Pair pairs[] = {
        {QStringLiteral("Встреча"), QStringLiteral("Совещание"), false},
        {QStringLiteral("会议"), QStringLiteral("午餐"), false},
        {QStringLiteral("Встреча"), QStringLiteral("会议"), false},
        // White space and control characters at the ends do not count.
        {QStringLiteral("会议"), QStringLiteral(" \t会议\u3000\u0001"), true},
        {QStringLiteral("Meeting"), QStringLiteral("meeting"), false},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.Second.toStdString());
        // Each pair needs its own calendar. In a shared one the second row would leave 会议 behind,
        // and the third row's second entry would be refused as its duplicate.
        auto calendar = MakeCalendar(S60.Model);
        ASSERT_NE(calendar->AddEntry(Appointment(*calendar, pair.First, start)), nullptr);
        auto second = Appointment(*calendar, pair.Second, start);
        // The key and the quick comparison agree.
        EXPECT_EQ(second->GetComparisonKey() == calendar->GetEntry(0)->GetComparisonKey(), pair.Duplicates);
        EXPECT_EQ(second->HasSameComparisonKey(*calendar->GetEntry(0)), pair.Duplicates);
        // This check comes last because it moves the entry away; the two comparisons above still
        // need it.
        EXPECT_EQ(calendar->AddEntry(std::move(second)) == nullptr, pair.Duplicates);
    }
}

TEST_F(CalendarContainer, TheKeyTellsLocationsAndSubjectsApart)
{
    const TDateTime start = At(2024, 3, 12, 10);
    auto a = Appointment(*Calendar, QStringLiteral("ab"), start);
    a->Location = QStringLiteral("c");
    auto b = Appointment(*Calendar, QStringLiteral("a"), start);
    b->Location = QStringLiteral("bc");
    // Subject and location run together would read "abc" for both entries, so the key has to keep
    // the border between the fields.
    EXPECT_NE(a->GetComparisonKey(), b->GetComparisonKey());
    EXPECT_FALSE(a->HasSameComparisonKey(*b));
    b->SetText(QStringLiteral("ab"));
    // The location is trimmed like the subject, so "c " equals "c".
    b->Location = QStringLiteral("c ");
    EXPECT_EQ(a->GetComparisonKey(), b->GetComparisonKey());
    EXPECT_TRUE(a->HasSameComparisonKey(*b));
    // One minute's difference in the start is enough to tell two entries apart.
    b->SetStartDate(At(2024, 3, 12, 10, 1));
    EXPECT_FALSE(a->HasSameComparisonKey(*b));
    // A to-do's key has its due day, and none while it is undated.
    T7650CalendarToDo todo(Calendar.get());
    // The key is taken before the due date is set, to have the undated form to compare with.
    const QString undated = todo.GetComparisonKey();
    todo.SetDueDate(At(2024, 5, 5));
    EXPECT_NE(todo.GetComparisonKey(), undated);
}

TEST_F(CalendarContainer, ClearLeavesCopiesOfPhoneEntriesQuietly)
{
    const TDateTime start = At(2024, 3, 12, 10);
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("A"), start, 3));
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("B"), start));
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("C"), start, 5));
    Events.Log.clear();
    // Of the ids 3, 0 and 5 only the two real ones leave copies, in calendar order. Reports are
    // off while the list is emptied and must be on again afterwards, which ControlsEnabled shows.
    Calendar->Clear();
    EXPECT_TRUE(Events.Log.isEmpty());
    EXPECT_TRUE(Calendar->ControlsEnabled());
    EXPECT_EQ(Calendar->GetCount(), 0);
    ASSERT_EQ(Calendar->GetDeletedCount(), 2);
    EXPECT_EQ(Calendar->GetDeletedEntry(0)->GetID(), 3);
    EXPECT_EQ(Calendar->GetDeletedEntry(1)->GetID(), 5);
}

TEST_F(CalendarContainer, CountsByKindStorageAndToday)
{
    // The dates are laid out around the current day, because the Today count depends on it.
    const TDateTime now = NowValue();
    // A daily entry that began a week ago falls on today.
    auto daily = Appointment(*Calendar, QStringLiteral("Daily"), DateOfValue(now) - 7 + 0.5, 7);
    daily->SetEndDate(DateOfValue(now) - 7 + 0.6);
    daily->IsRepeating = true;
    daily->Recurrence = 1;
    Calendar->AddEntry(std::move(daily));
    auto past = Appointment(*Calendar, QStringLiteral("Past"), DateOfValue(now) - 20 + 0.5);
    // Storage 1 makes this an entry kept off the phone, the one that LocalOnly counts.
    past->SetStorage(1);
    Calendar->AddEntry(std::move(past));
    // Deleted once, this entry is marked but still held; it goes into Deleted and stays out of the
    // live totals.
    T7650CalendarBasicEntry *deleted = Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Gone"), now - 3));
    Calendar->DeleteEntry(deleted);
    auto event = Calendar->CreateEntryByType(3);
    event->SetStartDate(now);
    Calendar->AddEntry(std::move(event));
    auto todo = Calendar->CreateEntryByType(2);
    Calendar->AddEntry(std::move(todo));

    // The set names kinds, not types: 0 takes the appointments. Live are the daily one, on the
    // phone and falling on today, and the past one, which is local; the marked one makes Deleted
    // 1.
    const TCalendarCounts counts = Calendar->CountEntries(false, {0});
    EXPECT_EQ(counts.Total, 2);
    EXPECT_EQ(counts.OnPhone, 1);
    EXPECT_EQ(counts.LocalOnly, 1);
    EXPECT_EQ(counts.Deleted, 1);
    EXPECT_EQ(counts.Today, 1);
    // Kind 1 adds the entry of type 3 that starts now, so Total goes from 2 to 3 and Today from 1
    // to 2. The to-do is in neither kind.
    const TCalendarCounts both = Calendar->CountEntries(false, {0, 1});
    EXPECT_EQ(both.Total, 3);
    EXPECT_EQ(both.Today, 2);
    // With true as the first argument the total is that of the deleted entries instead, here the
    // single marked appointment.
    const TCalendarCounts deletedMode = Calendar->CountEntries(true, {0, 1});
    EXPECT_EQ(deletedMode.Total, 1);
    EXPECT_EQ(deletedMode.Deleted, 1);
    // Types are given here, and marked entries are left out: two appointments remain, and with the
    // type 3 entry and the to-do all types make four.
    EXPECT_EQ(Calendar->CountByTypes({1}), 2);
    EXPECT_EQ(Calendar->CountByTypes(kAllEntryTypes), 4);
}

// An entry meant for the phone that no write has taken there yet (an
// imported one: no phone id, no phone UID) is not counted as on the phone;
// it stays in the total.
TEST_F(CalendarContainer, EntriesNotYetWrittenAreNotCountedOnThePhone)
{
    const TDateTime start = At(2024, 3, 12, 10);
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Read"), start, 12));
    auto withUid = Appointment(*Calendar, QStringLiteral("Read by UID"), start + 1);
    // A phone UID counts as proof of being on the phone even while the id is 0.
    withUid->SetStrUid("uid-1");
    Calendar->AddEntry(std::move(withUid));
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Imported"), start + 2));
    auto local = Appointment(*Calendar, QStringLiteral("Disk"), start + 3);
    local->SetStorage(1);
    Calendar->AddEntry(std::move(local));

    const TCalendarCounts counts = Calendar->CountEntries(false, {0});
    // 4 in total less 2 on the phone and 1 local leaves the imported entry, which belongs to
    // neither group; the parts need not add up to the total.
    EXPECT_EQ(counts.Total, 4);
    EXPECT_EQ(counts.OnPhone, 2);
    EXPECT_EQ(counts.LocalOnly, 1);
}

TEST_F(CalendarContainer, OutdatedEntriesAreMarkedAndDeleted)
{
    const TDateTime now = NowValue();
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Old"), now - 40));
    Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("New"), now + 2));
    auto todo = Calendar->CreateEntryByType(2);
    static_cast<T7650CalendarToDo *>(todo.get())->SetDueDate(now - 40);
    Calendar->AddEntry(std::move(todo));

    // The limit is 30 days: the entries dated 40 days back are past it and the one two days ahead
    // is not. Filter 10 takes in to-dos as well.
    EXPECT_TRUE(Calendar->MarkOutdated(30, 10));
    EXPECT_TRUE(Calendar->GetHasOutdated());
    // On an older phone to-dos count only under "all" and "deleted".
    EXPECT_TRUE(Calendar->GetEntry(2)->GetOutdated());
    // Filter 0 is narrower than the filter used for marking, so only the old appointment is
    // deleted, and by marking, since all three entries keep their indexes.
    Calendar->DeleteOutdated(0);
    EXPECT_TRUE(Calendar->GetEntry(0)->Deleted);
    EXPECT_FALSE(Calendar->GetEntry(1)->Deleted);
    EXPECT_FALSE(Calendar->GetEntry(2)->Deleted);
    // The calendar's flag drops even though the old to-do is still there undeleted.
    EXPECT_FALSE(Calendar->GetHasOutdated());
    // None of the three entries comes under filter 1, so nothing is marked and the result is
    // false.
    EXPECT_FALSE(Calendar->MarkOutdated(30, 1));
}

TEST_F(CalendarContainer, ATodoListOfAKnownIdTakesTheLaterValues)
{
    auto first = std::make_unique<TSymbianCalendarTodoList>();
    first->ID = 4;
    first->Name = QStringLiteral("Home");
    // The mark is set on purpose, to show that taking a list in clears it.
    first->MarkChanged();
    EXPECT_EQ(Calendar->AddTodoList(std::move(first)), 0);
    EXPECT_FALSE(Calendar->GetTodoList(0)->GetChanged());
    auto second = std::make_unique<TSymbianCalendarTodoList>();
    second->ID = 4;
    second->Name = QStringLiteral("Work");
    second->Count = 3;
    second->SortOrder = 2;
    // The id is already known, so the return value is the index of the existing place, 0, and the
    // number of lists stays 1 while name, count and sort order change.
    EXPECT_EQ(Calendar->AddTodoList(std::move(second)), 0);
    ASSERT_EQ(Calendar->GetTodoListCount(), 1);
    EXPECT_EQ(Calendar->GetTodoList(0)->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(Calendar->GetTodoList(0)->GetCount(), 3);
    EXPECT_EQ(Calendar->GetTodoList(0)->GetSortOrder(), 2);
    EXPECT_EQ(Calendar->IndexOfTodoList(4), 0);
    EXPECT_EQ(Calendar->IndexOfTodoList(5), -1);
    EXPECT_EQ(Calendar->GetTodoList(1), nullptr);
}

TEST_F(CalendarContainer, ChangedEntriesAreFoundByFilter)
{
    // The result is true only if a changed entry comes under the filter. Filter 6 takes to-dos of
    // whatever priority, 7 only priority 1 and 8 only priority 2, so the to-do here answers to 6,
    // 8 and 10. Filter 0 reaches just the unchanged appointment. On the third edition model filter
    // 8 does not find the to-do, but 6 still does.
    struct Case
    {
        Family Phone;
        int Filter;
        bool Changed;
    };
    // One changed to-do of priority 2 and one unchanged appointment.
    const Case cases[] = {
        {S60, 6, true}, {S60, 8, true}, {S60, 7, false}, {S60, 10, true}, {S60, 0, false},
        {S60, 11, false}, {S60Third, 8, false}, {S60Third, 6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Phone.Name) + " filter " + std::to_string(c.Filter));
        // The calendar keeps working with this phone by pointer, so the phone is declared first
        // and thereby outlives it.
        TModelOnlyPhone phone(c.Phone.Model);
        TSymbianCalendar calendar(&phone);
        EXPECT_EQ(calendar.ModelIsSymbian9, c.Phone.Model == S60Third.Model);
        T7650CalendarBasicEntry *meeting =
            calendar.AddEntry(Appointment(calendar, QStringLiteral("Meeting"), At(2024, 3, 12, 10)));
        // The appointment must not count as changed, or filter 0 would be true as well.
        meeting->SetChanged(false);
        auto todo = std::make_unique<T7650CalendarToDo>(&calendar);
        todo->SetPriority(2);
        calendar.AddEntry(std::move(todo));
        EXPECT_EQ(calendar.HasChangedEntries(c.Filter), c.Changed);
    }
    // Without a phone nothing is to be sent.
    Calendar->AddEntry(Calendar->CreateEntryByType(2));
    // Filter 10 found a changed to-do in the table above; here the calendar has no phone, and that
    // alone makes it false.
    EXPECT_FALSE(Calendar->HasChangedEntries(10));
}

TEST_F(CalendarContainer, FiltersMapToKindsAndPriorities)
{
    EXPECT_EQ(EntryKindFromFilter(0), 0);
    EXPECT_EQ(EntryKindFromFilter(6), 6);
    // The priority filters fold into the to-do kind 7, and so does a number far outside the list
    // such as 255.
    EXPECT_EQ(EntryKindFromFilter(9), 7);
    EXPECT_EQ(EntryKindFromFilter(255), 7);
    // The priority is the filter less 6: 7 gives 1 and 9 gives 3. Filter 6 gives 0, which asks for
    // no particular priority.
    EXPECT_EQ(PriorityFromFilter(7), 1);
    EXPECT_EQ(PriorityFromFilter(9), 3);
    EXPECT_EQ(PriorityFromFilter(6), 0);
    // Bit n stands for member n. 62 is 2 + 4 + 8 + 16 + 32, so 1 to 5 are in and 0 and 6 are out;
    // the other way, {1, 3, 4} gives 2 + 8 + 16 = 26.
    const TCalendarSet all = TCalendarSet::FromMask(62);
    EXPECT_TRUE(all.Has(1) && all.Has(5));
    EXPECT_FALSE(all.Has(0) || all.Has(6));
    EXPECT_EQ(TCalendarSet({1, 3, 4}).Mask(), 26u);
}

TEST_F(CalendarContainer, UnreadableUidsStaySortedWithoutRepeats)
{
    // The uids arrive unsorted and "a" comes twice; the second one must not add an item.
    for (const char *uid : {"b", "a", "c", "a"})
        Calendar->AddUnreadableUid(uid);
    EXPECT_EQ(Calendar->UnreadableUids, (QByteArrayList{"a", "b", "c"}));
    EXPECT_TRUE(Calendar->IsUnreadableUid("b"));
    EXPECT_FALSE(Calendar->IsUnreadableUid("d"));
}

TEST_F(CalendarContainer, TheDayIndexCoversAYearAroundTheDayShown)
{
    const TDateTime day = At(2024, 3, 12);
    auto daily = Appointment(*Calendar, QStringLiteral("Daily"), At(2024, 3, 1, 9));
    daily->IsRepeating = true;
    daily->Recurrence = 1;
    // The end of the repeat is inclusive: 20 March still has the entry, 21 March no longer.
    daily->RepEndDate = At(2024, 3, 20);
    T7650CalendarBasicEntry *dailyEntry = Calendar->AddEntry(std::move(daily));
    T7650CalendarBasicEntry *once = Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Once"), day + 0.5));
    // A to-do without a date belongs to no day, so the day counts below must come out as if it
    // were not there.
    Calendar->AddEntry(Calendar->CreateEntryByType(2));

    TCalendarIndex &index = Calendar->DateIndex;
    // The time of day is dropped, so the index stands on the whole day.
    index.MoveTo(day + 0.7);
    EXPECT_EQ(index.Date, day);
    // 30 days before, the day itself and 355 days after make 386 items.
    ASSERT_EQ(index.GetCount(), 386);
    EXPECT_EQ(index.RangeStart, day - 30);
    EXPECT_EQ(index.RangeEnd, day + 355);
    ASSERT_NE(index.ItemOf(day), nullptr);
    EXPECT_EQ(index.ItemOf(day)->GetCount(), 2);
    EXPECT_EQ(index.ItemOf(day)->GetEntry(0), dailyEntry);
    EXPECT_EQ(index.ItemOf(day)->GetEntry(1), once);
    // 29 February lies inside the range, which starts on 11 February, so it has an item with
    // nothing in it. A day outside the range has no item at all and gives null, as day - 31 shows.
    EXPECT_EQ(index.ItemOf(At(2024, 2, 29))->GetCount(), 0);
    EXPECT_EQ(index.ItemOf(At(2024, 3, 1))->GetCount(), 1);
    EXPECT_EQ(index.ItemOf(At(2024, 3, 20))->GetCount(), 1);
    EXPECT_EQ(index.ItemOf(At(2024, 3, 21))->GetCount(), 0);
    EXPECT_EQ(index.ItemOf(day - 31), nullptr);

    // A removed entry leaves no link behind; the days stay.
    Calendar->DeleteEntry(once);
    // Only this second call takes the entry out, and the index has to drop its pointer at once,
    // without a rebuild, or the day would keep a link to an entry no longer held.
    Calendar->DeleteEntry(once);
    EXPECT_EQ(index.GetCount(), 386);
    EXPECT_EQ(index.ItemOf(day)->GetCount(), 1);
    EXPECT_EQ(index.ItemOf(day)->GetEntry(0), dailyEntry);
    // The old pointer is of no use after the removal, so it is set to the new entry, which the
    // last checks need.
    once = Calendar->AddEntry(Appointment(*Calendar, QStringLiteral("Once"), day + 0.5));
    index.Rebuild();

    // A day inside the range moves nothing; the items stay as they were.
    TIndexItem *before = index.ItemOf(day);
    index.MoveTo(day + 100);
    EXPECT_EQ(index.ItemOf(day), before);
    EXPECT_EQ(index.Date, day + 100);
    // The last day is still in the range but already moves it: the new range starts 30 days before
    // that day. Item pointers fetched earlier must not be used after this.
    index.MoveTo(day + 355);
    EXPECT_EQ(index.RangeStart, day + 355 - 30);

    // An item can be used apart from the index's own days. Adding returns the position, and -1 for
    // an entry it already has.
    TIndexItem item(&index);
    EXPECT_EQ(item.AddEntry(once), 0);
    EXPECT_EQ(item.AddEntry(once), -1);
    EXPECT_TRUE(item.HasEntry(once));
    EXPECT_FALSE(item.HasEntry(dailyEntry));
}

} // namespace

namespace {

// Records the batch reports as such: "removed n" and "restored n", and
// whether every entry reported was still held when it was reported.
class TBatchRecordingEvents : public TRecordingEvents
{
public:
    // Whether the entries are still held can only be asked during the call, because those being
    // removed are gone once DeleteEntries returns.
    void EntriesRemoved(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries) override
    {
        Log << QStringLiteral("removed %1").arg(entries.size());
        for (T7650CalendarBasicEntry *entry : entries)
            AllHeld = AllHeld && sender->IndexOf(entry) >= 0;
        // Addresses are kept, not entries. After a removal they may be compared but not followed.
        Reported = entries;
    }
    void EntriesRestored(TSymbianCalendar *, const std::vector<T7650CalendarBasicEntry *> &entries) override
    {
        Log << QStringLiteral("restored %1").arg(entries.size());
        Reported = entries;
    }

    // Once false it stays false, so a single entry reported too late shows at the end.
    bool AllHeld = true;
    std::vector<T7650CalendarBasicEntry *> Reported;
};

// Like the first fixture, but with a recorder that understands batch reports, and with entries
// whose marks are in a known state.
class CalendarBatch : public testing::Test
{
protected:
    void SetUp() override { SetCalendarEvents(&Events); }
    void TearDown() override { SetCalendarEvents(nullptr); }

    // Entry `text` at noon on 12 March 2024 plus `day` days, with `id`,
    // marked deleted when asked, its changed mark cleared.
    T7650CalendarBasicEntry *Add(const QString &text, int day, qint32 id, bool deleted)
    {
        // Each test gives its entries different days, so their order in the calendar is fixed; day
        // 5, for example, is 17 March.
        T7650CalendarBasicEntry *entry = Calendar->AddEntry(Appointment(*Calendar, text, At(2024, 3, 12 + day, 12), id));
        EXPECT_NE(entry, nullptr);
        if (deleted)
            Calendar->DeleteEntry(entry);
        // Set so that a test can see a deletion take the outdated mark away again.
        entry->Outdated = true;
        // This has to follow the deletion, which sets the changed mark itself.
        entry->SetChanged(false);
        return entry;
    }

    TBatchRecordingEvents Events;
    std::unique_ptr<TSymbianCalendar> Calendar = MakeCalendar(S60.Model);
};

} // namespace

TEST_F(CalendarBatch, DeletingManyMarksTheLiveOnesAndRemovesTheDeletedOnesInOneReport)
{
    T7650CalendarBasicEntry *phone = Add(QStringLiteral("Phone"), 0, 7, false);
    T7650CalendarBasicEntry *local = Add(QStringLiteral("Local"), 1, 0, false);
    T7650CalendarBasicEntry *deletedPhone = Add(QStringLiteral("Deleted phone"), 2, 9, true);
    T7650CalendarBasicEntry *deletedLocal = Add(QStringLiteral("Deleted local"), 3, 0, true);
    T7650CalendarBasicEntry *otherPhone = Add(QStringLiteral("Other phone"), 4, 11, true);
    T7650CalendarBasicEntry *untouched = Add(QStringLiteral("Untouched"), 5, 12, false);
    // Its entry is a valid one, but the calendar under test does not hold it and must leave it
    // alone.
    auto elsewhere = MakeCalendar(S60.Model);
    T7650CalendarBasicEntry *foreign =
        elsewhere->AddEntry(Appointment(*elsewhere, QStringLiteral("Foreign"), At(2024, 3, 12, 12), 13));
    Events.Log.clear();

    // In the order of a list sorted otherwise than the calendar, with a
    // repeat, a null and an entry of another calendar among them.
    Calendar->DeleteEntries({otherPhone, local, deletedLocal, phone, local, nullptr, foreign, deletedPhone});

    // Eight pointers go in; the repeat, the null and the foreign one fall out, which leaves 5.
    // Marked and removed entries share the one report.
    EXPECT_EQ(Events.Log, QStringList{QStringLiteral("removed 5")});
    EXPECT_TRUE(Events.AllHeld) << "reported while every one of them is still held";
    // The order is that of the argument, not of the calendar, and a repeated entry stands where it
    // was first named.
    EXPECT_EQ(Events.Reported,
              (std::vector<T7650CalendarBasicEntry *>{otherPhone, local, deletedLocal, phone, deletedPhone}));
    for (T7650CalendarBasicEntry *marked : {phone, local}) {
        EXPECT_TRUE(marked->Deleted);
        EXPECT_TRUE(marked->GetChanged());
        EXPECT_FALSE(marked->Outdated);
    }
    EXPECT_FALSE(untouched->Deleted);
    EXPECT_FALSE(untouched->GetChanged());
    // Of six entries the three that were deleted before are gone. The repeat of the local one must
    // not count as its second deletion, or it would be missing too.
    ASSERT_EQ(Calendar->GetCount(), 3);
    EXPECT_EQ(Calendar->GetEntry(0), phone);
    EXPECT_EQ(Calendar->GetEntry(1), local);
    EXPECT_EQ(Calendar->GetEntry(2), untouched);
    // Phone entries leave their copies, in the order they were given.
    ASSERT_EQ(Calendar->GetDeletedCount(), 2);
    // The phone entries 11 and 9 were given in that order. The deleted local one has id 0 and
    // leaves no copy.
    EXPECT_EQ(Calendar->GetDeletedEntry(0)->GetID(), 11);
    EXPECT_EQ(Calendar->GetDeletedEntry(1)->GetID(), 9);
    EXPECT_EQ(elsewhere->GetCount(), 1);
    EXPECT_FALSE(foreign->Deleted);

    // The marked ones come back in one report; one not deleted is passed over.
    Events.Log.clear();
    Calendar->RestoreEntries({local, untouched, phone, local});
    EXPECT_EQ(Events.Log, QStringList{QStringLiteral("restored 2")});
    EXPECT_EQ(Events.Reported, (std::vector<T7650CalendarBasicEntry *>{local, phone}));
    EXPECT_FALSE(phone->Deleted);
    EXPECT_FALSE(local->Deleted);
    EXPECT_FALSE(untouched->GetChanged());
}

TEST_F(CalendarBatch, DeletingAllMarksEveryLiveEntryOnceAndKeepsTheDeletedOnes)
{
    T7650CalendarBasicEntry *first = Add(QStringLiteral("First"), 0, 7, false);
    T7650CalendarBasicEntry *gone = Add(QStringLiteral("Gone"), 1, 8, true);
    T7650CalendarBasicEntry *last = Add(QStringLiteral("Last"), 2, 0, false);
    Events.Log.clear();
    // Unlike DeleteEntries with the same three entries, this does not remove the one already
    // marked; it neither reports nor touches it.
    Calendar->DeleteAll();
    EXPECT_EQ(Events.Log, QStringList{QStringLiteral("removed 2")});
    EXPECT_EQ(Events.Reported, (std::vector<T7650CalendarBasicEntry *>{first, last}));
    EXPECT_EQ(Calendar->GetCount(), 3);
    EXPECT_TRUE(first->Deleted && last->Deleted && gone->Deleted);
    EXPECT_FALSE(gone->GetChanged()) << "marked already: left as it was";
    // No entry has left the list, so there is nothing to keep a copy of.
    EXPECT_EQ(Calendar->GetDeletedCount(), 0);
}

TEST_F(CalendarBatch, WithTheReportsOffNothingIsReportedAndEveryChangeIsMade)
{
    T7650CalendarBasicEntry *live = Add(QStringLiteral("Live"), 0, 7, false);
    T7650CalendarBasicEntry *gone = Add(QStringLiteral("Gone"), 1, 8, true);
    Events.Log.clear();
    // Only the reports are switched off: marking, removing and keeping a copy go on as usual.
    Calendar->DisableControls();
    Calendar->DeleteEntries({live, gone});
    EXPECT_TRUE(live->Deleted);
    EXPECT_EQ(Calendar->GetCount(), 1);
    EXPECT_EQ(Calendar->GetDeletedCount(), 1);
    Calendar->RestoreEntries({live});
    EXPECT_FALSE(live->Deleted);
    Calendar->EnableControls();
    // Checked after the reports are on again, so a report put off until then would show as well.
    EXPECT_TRUE(Events.Log.isEmpty());
}

TEST_F(CalendarBatch, AHandlerWithoutABatchFormHearsOfEachEntry)
{
    TRecordingEvents single;
    // This recorder has no batch methods of its own, so each entry of a batch must reach it
    // through the single ones.
    SetCalendarEvents(&single);
    T7650CalendarBasicEntry *live = Add(QStringLiteral("Live"), 0, 7, false);
    T7650CalendarBasicEntry *gone = Add(QStringLiteral("Gone"), 1, 8, true);
    single.Log.clear();
    Calendar->DeleteEntries({live, gone});
    // Marking the live entry and taking out the deleted one are both reported as "removed".
    EXPECT_EQ(single.Log, (QStringList{QStringLiteral("removed"), QStringLiteral("removed")}));
    single.Log.clear();
    Calendar->RestoreEntries({live});
    EXPECT_EQ(single.Log, QStringList{QStringLiteral("restored")});
    // The recorder is local to this test, so the handler must point elsewhere before it goes out
    // of scope.
    SetCalendarEvents(&Events);
}
