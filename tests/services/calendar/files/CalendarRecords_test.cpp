/*
 * Saves calendar entries and to-do lists as comma-separated text records, loads them into fresh
 * objects and compares the two. The main test runs a table of cases: a case fills a source entry,
 * its record is loaded by a second entry of the same calendar, and common fields, class fields and
 * the bytes of a second save must agree. The other tests load hand-written records to pin key
 * order, missing or unreadable values, and alarms that must survive repeated saving. The type
 * number given to CreateEntryByType decides the class, so a case has to cast to that same class.
 */
#include "CalendarTestSupport.h"

#include "link/core/RecordText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CalendarTest;

namespace {

// The common fields set to values other than their defaults, with text
// that no 8-bit code page holds and notes across lines.
void FillCommon(T7650CalendarBasicEntry &entry)
{
    entry.SetID(1234);
    entry.SetStrUid("uid,\"17\"");
    entry.SetLastModifiedDate(At(2024, 1, 2, 3, 4));
    entry.SetText(QStringLiteral("Встреча 会议 \"quoted\", comma"));
    entry.HasAlarm = true;
    entry.HasCategories = true;
    entry.HasExceptions = true;
    // Exceptions are whole day numbers on the same scale as the dates: 45300 is 9 January 2024 and
    // 45310 is ten days later. Two values are needed to show that the list keeps its length and
    // order.
    entry.Exceptions.Add(45300);
    entry.Exceptions.Add(45310);
    entry.SetStorage(1);
    entry.Location = QStringLiteral("Zürich, 東京");
    entry.NotesText = QStringLiteral("line one\r\nline two");
    entry.RepeatForever = false;
    entry.RepEndDate = At(2025, 6, 30);
    entry.BackgroundColor = 0x123456;
    entry.AlarmSoundName = QStringLiteral("C:\\Sounds\\Ring.wav");
    entry.SyncCount = 9;
    entry.SyncStatus = 3;
    entry.SyncDeleted = true;
    entry.SyncDate = At(2023, 12, 31, 23, 59);
    entry.NotesUid = "notes-uid";
}

// Compares the fields that all entry classes share, field by field, so that a failure names the
// one that was lost. Dates go through Show because the record keeps 15 significant digits: a time
// such as 10:30:20 may come back with different last bits, and comparing the raw doubles would
// fail on them. A field added to the common record needs a line here and a value in FillCommon, or
// its loss goes unnoticed.
void ExpectCommonEqual(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b)
{
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetStrUid(), b.GetStrUid());
    EXPECT_EQ(Show(a.GetLastModifiedDate()), Show(b.GetLastModifiedDate()));
    EXPECT_EQ(a.GetEntryType(), b.GetEntryType());
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.HasAlarm, b.HasAlarm);
    EXPECT_EQ(a.HasCategories, b.HasCategories);
    EXPECT_EQ(a.IsRepeating, b.IsRepeating);
    EXPECT_EQ(a.Recurrence, b.Recurrence);
    EXPECT_EQ(a.Interval, b.Interval);
    EXPECT_EQ(Show(a.RepStartDate), Show(b.RepStartDate));
    EXPECT_EQ(Show(a.RepEndDate), Show(b.RepEndDate));
    EXPECT_EQ(a.HasExceptions, b.HasExceptions);
    EXPECT_EQ(a.Exceptions.Values(), b.Exceptions.Values());
    EXPECT_EQ(a.GetStorage(), b.GetStorage());
    EXPECT_EQ(a.Deleted, b.Deleted);
    EXPECT_EQ(a.Location, b.Location);
    EXPECT_EQ(a.IsDayNote, b.IsDayNote);
    // The loop below indexes both lists by the count of the first, so unequal counts must stop
    // here. ASSERT leaves just this helper, which is why it has to return void; the calling test
    // goes on to the class's own check.
    ASSERT_EQ(a.RecDays.GetCount(), b.RecDays.GetCount());
    for (int i = 0; i < a.RecDays.GetCount(); ++i) {
        EXPECT_EQ(a.RecDays.GetDay(i)->Day, b.RecDays.GetDay(i)->Day);
        EXPECT_EQ(a.RecDays.GetDay(i)->DayNum, b.RecDays.GetDay(i)->DayNum);
        EXPECT_EQ(a.RecDays.GetDay(i)->Week, b.RecDays.GetDay(i)->Week);
        EXPECT_EQ(a.RecDays.GetDay(i)->Month, b.RecDays.GetDay(i)->Month);
        EXPECT_EQ(a.RecDays.GetDay(i)->Year, b.RecDays.GetDay(i)->Year);
    }
    EXPECT_EQ(a.NotesText, b.NotesText);
    EXPECT_EQ(a.RepeatForever, b.RepeatForever);
    EXPECT_EQ(a.BackgroundColor, b.BackgroundColor);
    EXPECT_EQ(a.AlarmSoundName, b.AlarmSoundName);
    EXPECT_EQ(a.SyncCount, b.SyncCount);
    EXPECT_EQ(a.SyncStatus, b.SyncStatus);
    EXPECT_EQ(a.SyncDeleted, b.SyncDeleted);
    EXPECT_EQ(Show(a.SyncDate), Show(b.SyncDate));
    EXPECT_EQ(a.NotesUid, b.NotesUid);
    // The getters are virtual in effect: what they return is worked out from the class's own
    // fields, so these three lines also cover how the stored alarm and dates are interpreted after
    // loading.
    EXPECT_EQ(Show(a.GetAlarmDateTime()), Show(b.GetAlarmDateTime()));
    EXPECT_EQ(Show(a.GetStartDate()), Show(b.GetStartDate()));
    EXPECT_EQ(Show(a.GetEndDate()), Show(b.GetEndDate()));
}

// One row of the round-trip table. Fill runs on the source alone, before it is saved; Check runs
// after the common comparison and receives the source first and the loaded copy second. Phone and
// EntryType must name a pair for which the calendar creates the class that both functions cast to.
struct RoundTripCase
{
    const char *Name;
    Family Phone;
    int EntryType;
    std::function<void(T7650CalendarBasicEntry &)> Fill;
    std::function<void(T7650CalendarBasicEntry &, T7650CalendarBasicEntry &)> Check;
};

// Appends one recurrence day with its five parts set; callers pass -1 for a part that the rule
// does not use. The list makes the day and then takes ownership of it through the move, so recDay
// must not be used after AddDay.
void AddDay(T7650CalendarBasicEntry &entry, int day, int dayNum, int week, int month, int year)
{
    auto recDay = entry.RecDays.NewDay();
    recDay->Day = day;
    recDay->DayNum = dayNum;
    recDay->Week = week;
    recDay->Month = month;
    recDay->Year = year;
    entry.RecDays.AddDay(std::move(recDay));
}

// The repeat rule of each recurrence kind with the days it reads.
void Repeat(T7650CalendarBasicEntry &entry, int recurrence)
{
    entry.IsRepeating = true;
    // Kinds 1 and 5 reach the default branch and get no days, which makes them the cases of a
    // repeating entry whose day list is empty. Kind 2 gets two days, so the order of several days
    // is covered as well.
    entry.Recurrence = quint8(recurrence);
    entry.Interval = 2;
    switch (recurrence) {
    case 2:
        AddDay(entry, 1, -1, -1, -1, -1);
        AddDay(entry, 3, -1, -1, -1, -1);
        break;
    case 3:
        AddDay(entry, -1, 31, -1, -1, -1);
        break;
    case 4:
        AddDay(entry, 2, -1, 5, -1, -1);
        break;
    case 6:
        AddDay(entry, 7, -1, 1, 11, 2024);
        break;
    default:
        break;
    }
}

// An unchecked downcast: a wrong class is undefined behaviour, not a failed test. The type numbers
// used here are 1 appointment, 2 to-do, 3 event, 4 anniversary and 5 reminder. Type 5 depends on
// the phone, because UIQ 2 answers it with an appointment, so the reminder case runs on UIQ 3.
template <typename T>
T &As(T7650CalendarBasicEntry &entry)
{
    return static_cast<T &>(entry);
}

TEST(CalendarRecords, EveryFieldOfEveryClassRoundTrips)
{
    std::vector<RoundTripCase> cases;
    // All six recurrence kinds run through the appointment. The lambda takes recurrence by value,
    // since it is called long after this loop has ended and a reference would dangle.
    for (int recurrence = 1; recurrence <= 6; ++recurrence) {
        cases.push_back({"appointment", S60, 1,
                         [recurrence](T7650CalendarBasicEntry &e) {
                             FillCommon(e);
                             Repeat(e, recurrence);
                             e.SetStartDate(At(2024, 3, 12, 10, 30));
                             e.SetEndDate(At(2024, 3, 12, 11, 45));
                             // The start is set before the alarm because S60 stores the alarm
                             // relative to it. From 12 March 10:30 back to 10 March 08:00 gives
                             // two days before plus the time of day 08:00, and the check expects
                             // that 2 in the source as well as in the copy.
                             e.SetAlarmDateTime(At(2024, 3, 10, 8));
                             As<T7650CalendarAppointment>(e).DisplayTimeInt = 77;
                         },
                         [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                             EXPECT_EQ(As<T7650CalendarAppointment>(a).DisplayTimeInt,
                                       As<T7650CalendarAppointment>(b).DisplayTimeInt);
                             EXPECT_EQ(a.AlarmDaysBefore, 2);
                             EXPECT_EQ(b.AlarmDaysBefore, 2);
                         }});
    }
    cases.push_back({"day note", UIQ2, 1,
                     [](T7650CalendarBasicEntry &e) {
                         FillCommon(e);
                         // A day note has no type number of its own: it is an appointment, type 1,
                         // whose kind is 4. The check on IsDayNote shows that the kind survives
                         // the record although EntryType says 1.
                         e.SetEntryKind(4);
                         e.SetStartDate(At(2024, 3, 12, 0, 0));
                     },
                     [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                         EXPECT_TRUE(b.IsDayNote);
                         EXPECT_EQ(a.GetEntryKind(), b.GetEntryKind());
                     }});
    cases.push_back({"event", S60Third, 3,
                     [](T7650CalendarBasicEntry &e) {
                         FillCommon(e);
                         e.SetStartDate(At(2024, 3, 12, 10, 30));
                         e.SetEndDate(At(2024, 3, 14, 9));
                         // On this phone an event's alarm counts back from midnight of its first
                         // day, not from 10:30. From 12 March 00:00 to 11 March 22:45 is 75
                         // minutes, the number the check expects.
                         e.SetAlarmDateTime(At(2024, 3, 11, 22, 45));
                     },
                     [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                         EXPECT_EQ(Show(As<T7650CalendarEvent>(a).StartDate), Show(As<T7650CalendarEvent>(b).StartDate));
                         EXPECT_EQ(As<T7650CalendarEvent>(a).DisplayTimeInt, As<T7650CalendarEvent>(b).DisplayTimeInt);
                         EXPECT_EQ(Minutes(b.AlarmTime), 75);
                     }});
    cases.push_back({"anniversary", S60, 4,
                     [](T7650CalendarBasicEntry &e) {
                         FillCommon(e);
                         // The year of the start date becomes BaseYear. The check reads it back
                         // from the copy and also expects the display date to be the original day
                         // in 1950.
                         e.SetStartDate(At(1950, 3, 12));
                         As<T7650CalendarAnniversary>(e).DisplayAs = 2;
                     },
                     [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                         auto &x = As<T7650CalendarAnniversary>(a);
                         auto &y = As<T7650CalendarAnniversary>(b);
                         EXPECT_EQ(y.BaseYear, 1950);
                         EXPECT_EQ(x.HasBaseYear, y.HasBaseYear);
                         EXPECT_EQ(x.DisplayAs, y.DisplayAs);
                         EXPECT_EQ(Show(y.GetDisplayDate()), Show(At(1950, 3, 12)));
                     }});
    cases.push_back({"reminder", UIQ3, 5,
                     [](T7650CalendarBasicEntry &e) {
                         FillCommon(e);
                         e.SetStartDate(At(2024, 3, 12, 10));
                         // Fifteen minutes before the start at 10:00. Symbian 9 phones store that
                         // distance in AlarmTime, so the check finds 15 there and not the time
                         // 09:45.
                         e.SetAlarmDateTime(At(2024, 3, 12, 9, 45));
                         As<T7650CalendarReminder>(e).DisplayTimeInt = 5;
                     },
                     [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                         EXPECT_EQ(As<T7650CalendarReminder>(a).DisplayTimeInt, As<T7650CalendarReminder>(b).DisplayTimeInt);
                         EXPECT_EQ(Minutes(b.AlarmTime), 15);
                     }});
    // The to-do runs on both alarm forms. With the due date 5 May and the alarm 4 May 08:00, S60
    // stores one day before and the time 08:00, while UIQ 3 counts back from 23:59 of the due day:
    // 1440 + 959 = 2399 minutes.
    for (const Family &phone : {S60, UIQ3}) {
        cases.push_back({"to-do", phone, 2,
                         [](T7650CalendarBasicEntry &e) {
                             FillCommon(e);
                             auto &t = As<T7650CalendarToDo>(e);
                             t.SetPriority(3);
                             // The due date has to be in place before the alarm is set at the end
                             // of this function, since the alarm is stored as a distance from it.
                             t.SetDueDate(At(2024, 5, 5));
                             t.SetCrossedOutDate(At(2024, 5, 6, 7, 8));
                             t.DisplayTimeInt = 11;
                             t.Duration = 12;
                             t.TodoListId = 13;
                             t.SetAlarmDateTime(At(2024, 5, 4, 8));
                         },
                         [](T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) {
                             auto &x = As<T7650CalendarToDo>(a);
                             auto &y = As<T7650CalendarToDo>(b);
                             EXPECT_EQ(x.GetPriority(), y.GetPriority());
                             EXPECT_EQ(x.GetCrossedOut(), y.GetCrossedOut());
                             EXPECT_EQ(Show(x.GetCrossedOutDate()), Show(y.GetCrossedOutDate()));
                             EXPECT_EQ(x.GetIsDated(), y.GetIsDated());
                             EXPECT_EQ(Show(x.GetDueDate()), Show(y.GetDueDate()));
                             EXPECT_EQ(x.DisplayTimeInt, y.DisplayTimeInt);
                             EXPECT_EQ(x.Duration, y.Duration);
                             EXPECT_EQ(x.TodoListId, y.TodoListId);
                         }});
    }
    // A to-do without an alarm keeps none.
    cases.push_back({"to-do without alarm", S60, 2,
                     [](T7650CalendarBasicEntry &e) { As<T7650CalendarToDo>(e).SetDueDate(At(2024, 5, 5)); },
                     [](T7650CalendarBasicEntry &, T7650CalendarBasicEntry &b) { EXPECT_FALSE(b.HasAlarm); }});

    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " on " + c.Phone.Name + " recurrence ");
        auto calendar = MakeCalendar(c.Phone.Model);
        auto source = calendar->CreateEntryByType(c.EntryType);
        c.Fill(*source);
        const QByteArray record = source->SaveToString();
        auto copy = calendar->CreateEntryByType(c.EntryType);
        // Clears the flag first, so that the check after loading proves that reading a record
        // marks the entry as changed.
        copy->SetChanged(false);
        copy->LoadFromString(record);
        EXPECT_TRUE(copy->GetChanged());
        // The common fields come first and the class's own after them. Both comparisons can miss a
        // difference smaller than what Show prints; the byte comparison of the second save closes
        // that gap.
        ExpectCommonEqual(*source, *copy);
        c.Check(*source, *copy);
        // Written again, the record is the same to the byte.
        EXPECT_EQ(copy->SaveToString(), record);
    }
}

// Uses an anniversary because its record ends with keys of its own after the common ones. Just the
// subject is set, so the expected list also shows which keys an otherwise empty entry writes:
// dates and flags appear even when unset, while the unique id, location, notes, alarm sound and
// exceptions have no key. RecCount is written for an empty day list, with no Day keys behind it.
TEST(CalendarRecords, KeysAreWrittenInTheirOrder)
{
    auto calendar = MakeCalendar(S60.Model);
    auto entry = calendar->CreateEntryByType(4);
    entry->SetText(QStringLiteral("A"));
    TRecordText record = TRecordText::FromCommaText(entry->SaveToString());
    QByteArrayList names;
    for (const QByteArray &item : record.Items())
        names << item.left(item.indexOf('='));
    const QByteArrayList expected = {
        "ID", "LastModifiedDate", "EntryType", "Text", "HasAlarm", "AlarmDaysBefore", "AlarmTime",
        "Hascategories", "IsRepeating", "Recurrence", "Interval", "RepStartDate", "RepEndDate", "HasExceptions",
        "Storage", "Changed", "Deleted", "IsDayNote", "RecCount", "RepeatForever", "BackgroundColor",
        "SyncCount", "SyncStatus", "SyncDeleted", "SyncDate", "StartDate", "EndDate", "DisplayTimeInt",
        "AlarmDateTime", "HasBaseYear", "BaseYear", "DisplayAs"};
    EXPECT_EQ(names, expected);
    // Text is written as four hex digits for a UTF-16 unit, so "A", code 0x41, becomes 0041.
    // Commas, quotes and line breaks inside a subject therefore cannot split the record.
    EXPECT_EQ(record.Value("Text"), "0041");
}

TEST(CalendarRecords, OddRecordsReadAsOlderVersionsWroteThem)
{
    auto calendar = MakeCalendar(S60Third.Model);
    // An empty subject writes no key and reads back empty.
    auto blank = calendar->CreateEntryByType(1);
    const QByteArray blankRecord = blank->SaveToString();
    EXPECT_FALSE(TRecordText::FromCommaText(blankRecord).Has("Text"));
    auto blankCopy = calendar->CreateEntryByType(1);
    // The copy starts with a subject, so an empty result can come only from the load: a missing
    // Text key clears the old subject instead of leaving it.
    blankCopy->SetText(QStringLiteral("old"));
    blankCopy->LoadFromString(blankRecord);
    EXPECT_TRUE(blankCopy->GetText().isEmpty());

    // The small c of the written key reads as HasCategories.
    auto categories = calendar->CreateEntryByType(1);
    categories->LoadFromString("EntryType=1,Hascategories=1,RecCount=0");
    EXPECT_TRUE(categories->HasCategories);

    // No "AlarmDateTime": the days and time are counted from the start.
    auto old = calendar->CreateEntryByType(1);
    // AlarmTime=0.375 is 09:00 as a fraction of a day. Together with AlarmDaysBefore=1 and the
    // start on 10 May 10:00 it must give 9 May 09:00. The phone here is one that stores minutes
    // before the start, so the old pair has to be converted; taken as a distance, 0.375 would mean
    // nine hours before.
    old->LoadFromString(QByteArray("EntryType=1,AlarmDaysBefore=1,AlarmTime=0.375,HasAlarm=1,StartDate=")
                        + QByteArray::number(At(2024, 5, 10, 10), 'g', 15));
    EXPECT_EQ(Show(old->GetAlarmDateTime()), Show(At(2024, 5, 9, 9)));
    EXPECT_TRUE(old->HasAlarm);

    // Unreadable numbers keep the field; "," reads as a decimal separator.
    auto odd = calendar->CreateEntryByType(1);
    odd->SetID(5);
    // An item that contains a comma is quoted as a whole, or the comma would end it. In the
    // Exceptions item the x adds nothing and the closing 3 is not taken either, which leaves 1 and
    // 2.
    odd->LoadFromString("ID=x,Interval=3,\"RepEndDate=45000,5\",\"Exceptions=1,x,2,3\",RecCount=0");
    EXPECT_EQ(odd->GetID(), 5);
    EXPECT_EQ(odd->Interval, 3);
    // Half a day is exact in binary, so this date can be compared as a plain double without Show.
    EXPECT_EQ(odd->RepEndDate, 45000.5);
    EXPECT_EQ(odd->Exceptions.Values(), (QList<qint32>{1, 2}));
}

// RecCount claims two billion days, but reading ends at the first day whose keys are incomplete:
// Day0 has all five parts, Day1 has one. The list therefore holds a single day, and no memory or
// time is spent on the claimed number. NotesText, which follows, must still be read.
TEST(CalendarRecords, AHugeDayCountIsOnlyAsLargeAsTheRecord)
{
    auto calendar = MakeCalendar(S60.Model);
    auto entry = calendar->CreateEntryByType(1);
    entry->LoadFromString("EntryType=1,RecCount=2000000000,Day0=1,DayNum0=-1,Week0=-1,Month0=-1,Year0=-1,"
                          "Day1=2,NotesText=0041");
    // Has to be an ASSERT, because the next line uses day 0 without a check of its own.
    ASSERT_EQ(entry->RecDays.GetCount(), 1);
    EXPECT_EQ(entry->RecDays.GetDay(0)->Day, 1);
    EXPECT_EQ(entry->NotesText, QStringLiteral("A"));

    // Without a readable count the rest of that block is not read.
    auto noCount = calendar->CreateEntryByType(1);
    // NotesText belongs to the block that starts with RecCount and is lost with it; SyncDeleted
    // lies outside that block and is still read.
    noCount->LoadFromString("EntryType=1,RecCount=many,NotesText=0041,SyncDeleted=1");
    EXPECT_TRUE(noCount->NotesText.isEmpty());
    EXPECT_TRUE(noCount->SyncDeleted);
}

TEST(CalendarRecords, ATodoListRoundTrips)
{
    TSymbianCalendarTodoList list;
    list.ID = 42;
    list.Count = 7;
    list.Name = QStringLiteral("Дом, \"home\"");
    list.SortOrder = 3;
    TSymbianCalendarTodoList copy;
    int changes = 0;
    // Counts the notifications of the copy. Loading sets four fields but must report a single
    // change, so a listener does not see a half-filled list.
    copy.OnChange = [&changes](TSymbianCalendarTodoList *) { ++changes; };
    copy.LoadFromString(list.SaveToString());
    EXPECT_EQ(copy.GetID(), 42);
    EXPECT_EQ(copy.GetCount(), 7);
    EXPECT_EQ(copy.GetName(), list.Name);
    EXPECT_EQ(copy.GetSortOrder(), 3);
    EXPECT_TRUE(copy.GetChanged());
    EXPECT_EQ(changes, 1);
    // Fifteen characters reach just into the third key, which pins the order ID, Count, Name
    // without repeating the encoded name.
    EXPECT_EQ(list.SaveToString().left(15), "ID=42,Count=7,N");
}

} // namespace

TEST(CalendarRecords, AnAlarmAtMidnightOfTheStartsDayStaysThereThroughTheCache)
{
    // The start as the cache keeps it (15 digits: a hair below 10:10), the
    // alarm 610 minutes before it, at midnight: each writing and reading
    // once moved it a minute earlier.
    auto calendar = MakeCalendar(UIQ3.Model);
    auto entry = calendar->CreateEntryByType(1);
    // 45430 is 18 May 2024 at midnight. 610 minutes are 0.42361111... of a day, and cutting that
    // to 15 digits leaves the start about a microsecond early. Truncating the distance to the
    // alarm would give 609 minutes, and subtracting a full 610 would land on the evening of 17
    // May.
    entry->LoadFromString("EntryType=1,StartDate=45430.4236111111,EndDate=45430.4583333333,HasAlarm=1,"
                          "AlarmDateTime=45430");
    QByteArray record = entry->SaveToString();
    // Each round loads what the round before it saved, so an error of one minute would add up and
    // show in the record even if a single pass happened to hide it.
    for (int round = 0; round < 3; ++round) {
        auto copy = calendar->CreateEntryByType(1);
        copy->LoadFromString(record);
        EXPECT_EQ(Show(copy->GetAlarmDateTime()), Show(At(2024, 5, 18))) << round;
        record = copy->SaveToString();
    }
}

TEST(CalendarRecords, AnAlarmBeforeTheLowestYearStaysThereThroughTheCache)
{
    // A to-do due before the phone's first year (a date of 1899, whose
    // value is below 0): the alarm's offset is kept against the due date
    // brought into the phone's years, and is read against the same.
    auto calendar = MakeCalendar(UIQ3.Model);
    auto entry = calendar->CreateEntryByType(2);
    // DueDate=0 is 30 December 1899, the zero of the date scale, and .3333333333 in the alarm is
    // 08:00. IsDated=1 goes with it, so that the zero stands for a real due date.
    entry->LoadFromString("EntryType=2,IsDated=1,DueDate=0,HasAlarm=1,AlarmDateTime=29434.3333333333");
    QByteArray record = entry->SaveToString();
    // The moment found after the first load is the reference. The test does not say which moment
    // it should be, just that later rounds leave it where it is.
    const std::string first = Show(entry->GetAlarmDateTime());
    for (int round = 0; round < 3; ++round) {
        auto copy = calendar->CreateEntryByType(2);
        copy->LoadFromString(record);
        EXPECT_EQ(Show(copy->GetAlarmDateTime()), first) << round;
        record = copy->SaveToString();
    }
}
