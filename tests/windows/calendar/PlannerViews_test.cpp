// The planner's columns, rows and layout, its filling from a calendar and
// its drawing, driven without the window: the day columns by view and first
// weekday, the options' rows, recurring entries on every shown day, the
// all-day band, lanes of overlapping items, hit tests and colours.

#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarIndex.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarClasses.h"
#include "windows/calendar/CalendarPlanner.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendar/PlannerLayout.h"
#include "windows/calendar/PlannerOptions.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The column setters take a date with a time while the tests compare days, so a fixed midday fills
// the time part.
QDateTime Noon(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0));
}

// The days come in column order, unsorted, so a test can see the order in which the columns were
// made. Fill also hands this list to the planner as its column days.
QList<QDate> DaysOf(const TPlannerColumns &columns)
{
    QList<QDate> days;
    for (int i = 0; i < columns.Count(); ++i)
        days.append(columns.Items(i)->Day());
    return days;
}

struct TWeekCase
{
    // Numbered as Qt numbers weekdays: 1 is Monday, 7 is Sunday.
    int WeekStart;
    QDate Day;
    bool WorkWeek;
    QDate First;
    int Count;
};

// The first column is the last configured week start on or before the given day. Sunday 21 January
// closes the week begun on Monday the 15th when weeks start on Monday, but opens its own week when
// they start on Sunday. The five-column view takes its first day by the same rule, so with Sunday
// as the start it begins on Sunday the 14th, not on a Monday.
TEST(PlannerColumns, WeeksStartOnTheConfiguredDayAndContainTheDay)
{
    // 17 January 2024 is a Wednesday, 21 January a Sunday.
    const TWeekCase cases[] = {
        {1, QDate(2024, 1, 17), true, QDate(2024, 1, 15), 5},
        {1, QDate(2024, 1, 21), true, QDate(2024, 1, 15), 5},
        {1, QDate(2024, 1, 17), false, QDate(2024, 1, 15), 7},
        {1, QDate(2024, 1, 21), false, QDate(2024, 1, 15), 7},
        {7, QDate(2024, 1, 17), true, QDate(2024, 1, 14), 5},
        {7, QDate(2024, 1, 21), true, QDate(2024, 1, 21), 5},
        {7, QDate(2024, 1, 17), false, QDate(2024, 1, 14), 7},
        {7, QDate(2024, 1, 21), false, QDate(2024, 1, 21), 7},
    };
    for (const TWeekCase &c : cases) {
        TPlannerColumns columns;
        columns.WeekStart = c.WeekStart;
        const QDateTime date(c.Day, QTime(9, 0));
        if (c.WorkWeek)
            columns.SetWorkWeek(date);
        else
            columns.SetWeek(date);
        const auto label = QString::number(c.WeekStart) + QLatin1Char(' ') + c.Day.toString(Qt::ISODate);
        // This has to stop the test on a mismatch, because the lines below dereference the first
        // and the last expected column.
        ASSERT_EQ(columns.Count(), c.Count) << label.toStdString();
        EXPECT_EQ(columns.Items(0)->Day(), c.First) << label.toStdString();
        EXPECT_EQ(columns.Items(c.Count - 1)->Index, c.Count - 1);
        // An index one past the end gives null instead of failing, so callers can probe for a
        // column but must check the result.
        EXPECT_EQ(columns.Items(c.Count), nullptr);
    }
}

TEST(PlannerColumns, MonthDatesDayAndHeaderTexts)
{
    TPlannerColumns columns;
    // A new object already holds one column before a setter is called.
    EXPECT_EQ(columns.Count(), 1);
    columns.SetMonth(Noon(2024, 2, 10));
    // 2024 is a leap year, so February fills 29 columns and 1 March stays outside.
    EXPECT_EQ(columns.Count(), 29);
    EXPECT_TRUE(columns.Contains(QDate(2024, 2, 29)));
    EXPECT_FALSE(columns.Contains(QDate(2024, 3, 1)));

    // The dates are given out of order on purpose: the columns keep the order of picking, and the
    // Index of 5 March is its place in that list, 2, not its rank by date.
    const QList<QDateTime> picked{Noon(2024, 3, 9), Noon(2024, 3, 2), Noon(2024, 3, 5)};
    columns.SetDates(picked);
    EXPECT_EQ(DaysOf(columns), (QList<QDate>{QDate(2024, 3, 9), QDate(2024, 3, 2), QDate(2024, 3, 5)}));
    EXPECT_EQ(columns.FindByDate(QDate(2024, 3, 5))->Index, 2);

    columns.SetDay(Noon(2024, 3, 1));
    EXPECT_EQ(DaysOf(columns), QList<QDate>{QDate(2024, 3, 1)});

    // The header's order follows the short date pattern it is given: day first puts the weekday
    // last, month first gives weekday, month, day, and year first gives weekday, day, month. A
    // pattern with none of these letters gives an empty format.
    EXPECT_EQ(TPlannerColumns::HeaderFormat(S("dd/MM/yyyy")), S("d MMM, ddd"));
    EXPECT_EQ(TPlannerColumns::HeaderFormat(S("M/d/yy")), S("ddd, MMM d"));
    EXPECT_EQ(TPlannerColumns::HeaderFormat(S("yyyy-MM-dd")), S("ddd, d MMM"));
    EXPECT_EQ(TPlannerColumns::HeaderFormat(S("EEE")), QString());
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The text opens with a line break because its first section, the one above the sidebar, has
    // an empty caption. HeaderCaptions gives the same sections as a list, again with the empty one
    // in front of the day columns.
    EXPECT_EQ(columns.HeaderText(british), S("\r\n1 Mar, Fri"));
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(columns.HeaderCaptions(american), (QStringList{QString(), S("Fri, Mar 1")}));
}

// The options count active time in half hours, the planner in rows of the given number of minutes,
// so a bound becomes value * 30 / unit. With 10-minute rows 16 (08:00) becomes row 48 and the
// whole day has 144 rows.
TEST(PlannerOptions, RowsScaleHalfHoursToTheUnitHalvesToEven)
{
    TCalendarShown options;
    options.ActiveTimeStartsOn = 16;
    options.ActiveTimeEndsOn = 42;
    options.ShowOnlyActiveTime = false;
    options.HourType = 1;
    TPlannerRanges ranges = PlannerRangesOf(options, 10);
    EXPECT_EQ(ranges.DisplayStart, 0);
    EXPECT_EQ(ranges.DisplayEnd, 144);
    EXPECT_EQ(ranges.ActiveStart, 48);
    EXPECT_EQ(ranges.HourType, TPlannerHourType::Hours24);
    EXPECT_EQ(ranges.NonActiveColor, options.NonActiveTimeColor);

    // With 60-minute rows both bounds fall between two rows: 17 gives 8.5 and 19 gives 9.5. Halves
    // go to the even neighbour, hence 8 and 10; rounding up would give 9 for the first.
    options.ActiveTimeStartsOn = 17;
    options.ActiveTimeEndsOn = 19;
    ranges = PlannerRangesOf(options, 60);
    EXPECT_EQ(ranges.ActiveStart, 8);
    EXPECT_EQ(ranges.ActiveEnd, 10);

    options.ActiveTimeStartsOn = 16;
    options.ActiveTimeEndsOn = 42;
    // Showing active time alone narrows the displayed rows to 16 up to 42, and the non-active
    // colour is replaced by the active one.
    options.ShowOnlyActiveTime = true;
    ranges = PlannerRangesOf(options, 30);
    EXPECT_EQ(ranges.DisplayStart, 16);
    EXPECT_EQ(ranges.DisplayEnd, 42);
    EXPECT_EQ(ranges.NonActiveColor, ranges.ActiveColor);
}

// Round sizes that make the expected rectangles easy to work out by hand: the view is as wide as
// the sidebar plus 100 pixels a column, so column 0 starts at x = 50 and column 1 at x = 150.
TPlannerMetrics Metrics(int columns)
{
    TPlannerMetrics m;
    m.SidebarWidth = 50;
    m.HeaderHeight = 20;
    m.BandRowHeight = 10;
    m.RowHeight = 10;
    m.MinColumnWidth = 40;
    m.Columns = columns;
    m.ViewWidth = 50 + 100 * columns;
    return m;
}

// A span gives its first row, the row after its last, its column and whether it belongs to the
// band. Lanes are counted per group of overlapping items, so the third span gets the whole width
// back although it shares the column with the first two.
TEST(PlannerLayout, OverlapsShareTheColumnAndBandItemsStack)
{
    const QList<TPlannerItemSpan> spans{
        {20, 24, 0, false}, // lane 0
        {22, 26, 0, false}, // overlaps: lane 1
        {30, 31, 0, false}, // alone again: whole width
        {0, 1, 1, true},
        {0, 1, 1, true},
    };
    const TPlannerLayout layout = LayoutPlanner(Metrics(2), spans);
    // Two band items of one 10-pixel row each share column 1 and are stacked, so the band is 20
    // high. The grid then starts at 40, below the header's 20 and the band's 20.
    EXPECT_EQ(layout.BandHeight, 20);
    EXPECT_EQ(layout.GridTop, 40);
    // Items leave three pixels of their column free. The remaining 97 are halved with integer
    // division, so a lane is 48 wide.
    const int inner = 100 - 3;
    EXPECT_EQ(layout.ItemRects[0], QRect(50, 40 + 200, inner / 2, 40));
    EXPECT_EQ(layout.ItemRects[1], QRect(50 + inner / 2, 40 + 220, inner / 2, 40));
    EXPECT_EQ(layout.ItemRects[2].width(), inner);
    EXPECT_EQ(layout.ItemRects[3].top(), 20);
    EXPECT_EQ(layout.ItemRects[4].top(), 30);

    EXPECT_EQ(layout.ItemAt(layout.ItemRects[1].center()), 1);
    // This point lies in column 0 at row 0, where no item is, and the answer for that is -1.
    EXPECT_EQ(layout.ItemAt(QPoint(60, 45)), -1);
    int column = -1;
    int row = -1;
    // The point resolves to column (175 - 50) / 100 = 1 and row 95 / 10 = 9, both rounded down.
    ASSERT_TRUE(layout.CellAt(QPoint(175, 40 + 95), &column, &row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 9);
    // Header sections count the sidebar as section 0, so they run one ahead of the columns: x =
    // 160 is column 1 but section 2.
    EXPECT_EQ(layout.HeaderSectionAt(QPoint(10, 5)), 0);
    EXPECT_EQ(layout.HeaderSectionAt(QPoint(160, 5)), 2);
}

TEST(PlannerLayout, ItemsOutsideTheShownRowsTakeTheNearestRowAndColumnsKeepAMinimumWidth)
{
    TPlannerMetrics m = Metrics(31);
    // The 350 pixels beside the sidebar would leave 31 columns about 11 pixels each. The minimum
    // of 40 wins, and the content becomes 1290 wide, more than the view shows.
    m.ViewWidth = 400;
    m.DisplayStart = 16;
    m.DisplayEnd = 42;
    // The first item ends before the displayed rows begin and the second starts after they end.
    // They are moved to rows 16 and 42 instead of being dropped, and the first keeps a height of
    // one row.
    const TPlannerLayout layout = LayoutPlanner(m, {{2, 4, 0, false}, {45, 46, 1, false}});
    EXPECT_EQ(layout.ColumnWidth, 40);
    EXPECT_EQ(layout.ContentWidth, 50 + 31 * 40);
    EXPECT_EQ(layout.ItemRects[0].top(), layout.CellRect(0, 16).top());
    EXPECT_EQ(layout.ItemRects[0].height(), 10);
    EXPECT_EQ(layout.ItemRects[1].top(), layout.CellRect(1, 42).top());
}

// A calendar of an S60 third edition phone without a phone behind it.
class PlannerFillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calendar = std::make_unique<TSymbianCalendar>(nullptr);
        calendar->ModelNumber = 73;
        // The model's flags follow from ModelNumber, so this call has to come after a change of
        // the number; the UIQ test below repeats the pair.
        calendar->UpdateModelFlags();
        planner.resize(800, 600);
        columns.WeekStart = 1;
    }

    // The calendar takes ownership of the new entry, and the returned pointer is for looking at
    // it. Zero minutes make an entry that ends when it starts.
    T7650CalendarBasicEntry *Add(int kind, const QString &text, const QDateTime &start, int minutes = 60)
    {
        std::unique_ptr<T7650CalendarBasicEntry> made = calendar->CreateEntryByKind(kind);
        made->SetText(text);
        made->SetStartDate(EncodeDateTime(start));
        made->SetEndDate(EncodeDateTime(start.addSecs(minutes * 60)));
        return calendar->AddEntry(std::move(made));
    }

    // The default filter and location leave out none of the entries the tests make; the test of
    // the location filter passes its own value. Columns must be set before this call, since both
    // the items and the planner's column days are taken from them.
    void Fill(int filter = 10, int location = 3)
    {
        TPlannerFillSettings settings;
        settings.EntryFilter = filter;
        settings.FilterLocation = location;
        settings.OutdatedColor = QColor(Qt::red);
        FillPlanner(planner, columns, calendar.get(), settings);
        planner.SetColumnDays(DaysOf(columns), DaysOf(columns).value(0));
    }

    // A repeating entry has one item for each day it is shown on, so the result is a list. Items
    // are matched by the entry's address, which keeps two entries with equal texts apart.
    QList<int> ItemsOf(const T7650CalendarBasicEntry *entry) const
    {
        QList<int> items;
        for (int i = 0; i < planner.ItemCount(); ++i)
            if (planner.Item(i).Entry == entry)
                items.append(i);
        return items;
    }

    // Declared before the planner and therefore destroyed after it, because the planner's items
    // point to entries this calendar owns.
    std::unique_ptr<TSymbianCalendar> calendar;
    TDayPlanner planner;
    TPlannerColumns columns;
};

TEST_F(PlannerFillTest, AWeeklyMeetingShowsOnEachMatchingDayLinkedOnlyOnItsStart)
{
    // Wednesday 10 January 2024, weekly on Wednesdays.
    T7650CalendarBasicEntry *meeting = Add(0, S("Stand-up"), QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
    meeting->IsRepeating = true;
    // Recurrence 2 is weekly, and the Day of 3 added below is Wednesday.
    meeting->Recurrence = 2;
    auto day = std::make_unique<TRecDay>(&meeting->RecDays);
    day->Day = 3;
    meeting->RecDays.AddDay(std::move(day));
    columns.SetMonth(Noon(2024, 1, 1));
    Fill();
    const QList<int> items = ItemsOf(meeting);
    ASSERT_EQ(items.size(), 4); // 10, 17, 24 and 31 January
    int bases = 0;
    for (int i : items) {
        EXPECT_EQ(columns.Items(planner.Item(i).Column)->Day().dayOfWeek(), 3);
        // Base is set on the item of the entry's own start day and stays unset on its repeats. The
        // entry in turn points to an item through PlannerItem.
        if (planner.Item(i).Base) {
            ++bases;
            EXPECT_EQ(columns.Items(planner.Item(i).Column)->Day(), QDate(2024, 1, 10));
        }
    }
    EXPECT_EQ(bases, 1);
    EXPECT_NE(meeting->PlannerItem, nullptr);
}

// Each case runs through the planner and the month calendar, which must agree on the days. A
// repeat begun on 20 December and ending on 3 January shows on 1 to 3 January: the part before the
// month is cut off and the end day is included.
TEST_F(PlannerFillTest, ADailyRepeatShowsAndMarksOnlyTheDaysFromItsStartToItsEnd)
{
    const QDateTime noEnd;
    const struct
    {
        QDate start;
        QDateTime repeatEnd;
        int firstDay; // of January 2024; 0: no item
        int lastDay;
    } cases[] = {
        {QDate(2024, 1, 5), noEnd, 5, 31},
        {QDate(2024, 1, 5), QDateTime(QDate(2024, 1, 12), QTime(0, 0)), 5, 12},
        // An end during the day still shows that day.
        {QDate(2024, 1, 5), QDateTime(QDate(2024, 1, 12), QTime(18, 0)), 5, 12},
        {QDate(2023, 12, 20), QDateTime(QDate(2024, 1, 3), QTime(0, 0)), 1, 3},
        {QDate(2023, 11, 1), noEnd, 1, 31},
        {QDate(2024, 2, 1), noEnd, 0, 0},
        {QDate(2023, 12, 10), QDateTime(QDate(2023, 12, 31), QTime(0, 0)), 0, 0},
        // An end before the start leaves the start's own day.
        {QDate(2024, 1, 5), QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 5, 5},
    };
    columns.SetMonth(Noon(2024, 1, 1));
    for (const auto &c : cases) {
        // The items go first, since they point to the entries the calendar is about to drop.
        planner.ClearItems();
        calendar->Clear();
        T7650CalendarBasicEntry *daily = Add(0, S("Rounds"), QDateTime(c.start, QTime(7, 0)));
        daily->IsRepeating = true;
        daily->Recurrence = 1;
        // Without a repeat end the entry keeps the one it was created with, which lies beyond the
        // shown month.
        if (c.repeatEnd.isValid())
            daily->RepEndDate = EncodeDateTime(c.repeatEnd);
        Fill();
        QList<int> shown;
        for (int i : ItemsOf(daily))
            shown.append(columns.Items(planner.Item(i).Column)->Day().day());
        // Sorted because the order of the items is not what is tested; the marked days below come
        // from a set and have no order at all.
        std::sort(shown.begin(), shown.end());
        QList<int> expected;
        // The test of firstDay inside the loop condition turns the pair 0, 0 into an empty list.
        for (int day = c.firstDay; c.firstDay > 0 && day <= c.lastDay; ++day)
            expected.append(day);
        EXPECT_EQ(shown, expected) << c.start.toString(Qt::ISODate).toStdString();
        // The month calendar marks the same days.
        QList<int> marked;
        for (const QDate &day : MarkedDaysOfMonth(calendar.get(), 10, 2024, 1))
            marked.append(day.day());
        std::sort(marked.begin(), marked.end());
        EXPECT_EQ(marked, expected) << c.start.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(PlannerFillTest, CellsBandsAnniversariesOutdatedAndTheLocationFilter)
{
    columns.SetWeek(Noon(2024, 1, 17));
    T7650CalendarBasicEntry *instant = Add(0, S("Call"), QDateTime(QDate(2024, 1, 15), QTime(10, 0)), 0);
    T7650CalendarBasicEntry *memo = Add(1, S("Memo"), QDateTime(QDate(2024, 1, 16), QTime(0, 0)));
    // An anniversary shows by its day and month: although it starts in 2100, it appears in the
    // week of January 2024, on Thursday the 18th, which is column 3 of a week starting on Monday
    // the 15th.
    T7650CalendarBasicEntry *birthday = Add(2, S("Birthday"), QDateTime(QDate(2100, 1, 18), QTime(0, 0)));
    T7650CalendarBasicEntry *old = Add(0, S("Old"), QDateTime(QDate(2024, 1, 19), QTime(8, 0)));
    old->Outdated = true;
    T7650CalendarBasicEntry *onDisk = Add(0, S("Kept"), QDateTime(QDate(2024, 1, 19), QTime(14, 0)));
    onDisk->SetStorage(1);
    Fill(10, 1);

    ASSERT_EQ(ItemsOf(instant).size(), 1);
    const TPlannerItem &cell = planner.Item(ItemsOf(instant)[0]);
    // Rows are half hours here, so 10:00 is row 20. The call lasts no time at all but still gets
    // one full row, ending at 21.
    EXPECT_EQ(cell.Begin, 20);
    EXPECT_EQ(cell.End, 21);
    EXPECT_FALSE(cell.Band);
    // The expected time is formatted with the current locale, so the check holds whatever the
    // machine's settings are.
    EXPECT_EQ(cell.Caption, QLocale().toString(QTime(10, 0), QLocale::ShortFormat) + S(" Call"));
    ASSERT_EQ(ItemsOf(memo).size(), 1);
    EXPECT_TRUE(planner.Item(ItemsOf(memo)[0]).Band);
    ASSERT_EQ(ItemsOf(birthday).size(), 1);
    EXPECT_EQ(planner.Item(ItemsOf(birthday)[0]).Column, 3);
    EXPECT_TRUE(planner.Item(ItemsOf(birthday)[0]).Band);
    EXPECT_EQ(planner.Item(ItemsOf(old)[0]).Color, QColor(Qt::red));
    EXPECT_EQ(planner.Item(ItemsOf(instant)[0]).Color, QColor(Qt::white));
    EXPECT_TRUE(ItemsOf(onDisk).isEmpty());
    // An entry the filter leaves out has no item to link to.
    EXPECT_EQ(onDisk->PlannerItem, nullptr);

    // The location filter hides the item but not the day's mark.
    const QSet<QDate> marks = MarkedDaysOfMonth(calendar.get(), 10, 2024, 1);
    EXPECT_TRUE(marks.contains(QDate(2024, 1, 19)));
    EXPECT_TRUE(marks.contains(QDate(2024, 1, 15)));
    EXPECT_FALSE(marks.contains(QDate(2024, 1, 17)));
}

// The four kinds get the same hour, so what separates band from grid is the kind alone.
TEST_F(PlannerFillTest, UIQAllDayEventsAndToDosSitInTheBandAppointmentsAndRemindersInTheGrid)
{
    calendar->ModelNumber = 11;
    calendar->UpdateModelFlags();
    columns.SetDay(Noon(2024, 1, 17));
    const QDateTime at(QDate(2024, 1, 17), QTime(9, 0));
    const int kinds[] = {cekAppointment, cekReminder, cekAllDayEvent, cekTask};
    QList<T7650CalendarBasicEntry *> entries;
    for (int kind : kinds)
        entries.append(Add(kind, QString::number(kind), at));
    Fill();
    for (T7650CalendarBasicEntry *entry : entries) {
        const int kind = entry->GetEntryKind();
        ASSERT_EQ(ItemsOf(entry).size(), 1) << kind;
        EXPECT_EQ(planner.Item(ItemsOf(entry)[0]).Band, kind == cekAllDayEvent || kind == cekTask) << kind;
    }
}

TEST_F(PlannerFillTest, MonthMarksFollowRepeatsAndTheEntryFilter)
{
    T7650CalendarBasicEntry *rent = Add(0, S("Rent"), QDateTime(QDate(2023, 11, 5), QTime(9, 0)));
    rent->IsRepeating = true;
    // Recurrence 3 is monthly, and DayNum names the day of the month. The rent from 5 November
    // 2023 thus falls on 5 February 2024.
    rent->Recurrence = 3;
    auto day = std::make_unique<TRecDay>(&rent->RecDays);
    day->DayNum = 5;
    rent->RecDays.AddDay(std::move(day));
    Add(1, S("Memo"), QDateTime(QDate(2024, 2, 12), QTime(0, 0)));
    TDatesIndex index(calendar.get());
    const QSet<QDate> all = MarkedDaysOfMonth(calendar.get(), 10, 2024, 2, &index);
    EXPECT_EQ(all, (QSet<QDate>{QDate(2024, 2, 5), QDate(2024, 2, 12)}));
    EXPECT_EQ(index.Items.size(), 2);
    // Filter 0 keeps the meeting and leaves out the memo, so 12 February loses its mark.
    const QSet<QDate> meetings = MarkedDaysOfMonth(calendar.get(), 0, 2024, 2);
    EXPECT_EQ(meetings, QSet<QDate>{QDate(2024, 2, 5)});

    TMonthCalendar month;
    month.setCurrentPage(2024, 2);
    month.MarkedDaysOf = [&](int y, int m) { return MarkedDaysOfMonth(calendar.get(), 10, y, m); };
    bool painting = true;
    // While this returns false the calendar reports no marks, even for a day that has events.
    month.PaintEnabled = [&] { return painting; };
    EXPECT_TRUE(month.IsMarked(QDate(2024, 2, 5)));
    EXPECT_FALSE(month.IsMarked(QDate(2024, 2, 6)));
    EXPECT_EQ(month.accessibleDescription(), S("Days with events: 5, 12"));
    // Drawn, the grid asks the months before and after for their marks too
    // (the rent falls on 5 January and 5 March): the description stays the
    // shown month's.
    month.show();
    month.grab();
    EXPECT_EQ(month.accessibleDescription(), S("Days with events: 5, 12"));
    painting = false;
    EXPECT_FALSE(month.IsMarked(QDate(2024, 2, 5)));
}

TEST_F(PlannerFillTest, DrawingShowsActiveTimeItemsLanesAndTodaysCell)
{
    // Wednesday 17 January 2024 to Saturday 20 January.
    columns.SetDates({Noon(2024, 1, 17), Noon(2024, 1, 20)});
    TCalendarShown options;
    options.ActiveTimeStartsOn = 16;
    options.ActiveTimeEndsOn = 42;
    options.ShowOnlyActiveTime = false;
    // These numbers hold red in the lowest byte and blue in the third, the reverse of the usual
    // RGB notation: 0x00FFFF00 is green plus blue.
    options.ActiveTimeColor = 0x00FFFF00; // aqua
    options.NonActiveTimeColor = 0x000000FF; // red
    planner.SetRanges(PlannerRangesOf(options, 30));
    // With 30-minute rows 06:10 falls into row 12, which covers 06:00 to 06:30.
    planner.SetNow(QDateTime(QDate(2024, 1, 17), QTime(6, 10)));
    planner.SetHeaderCaptions(columns.HeaderCaptions());
    // A covers rows 4 to 7 and B rows 6 to 9 of Saturday's column. They share rows 6 and 7 and so
    // need two lanes.
    T7650CalendarBasicEntry *a = Add(0, S("A"), QDateTime(QDate(2024, 1, 20), QTime(2, 0)), 120);
    T7650CalendarBasicEntry *b = Add(0, S("B"), QDateTime(QDate(2024, 1, 20), QTime(3, 0)), 120);
    Fill();
    planner.ScrollToRow(0);
    const QImage image = planner.viewport()->grab().toImage();

    auto colourAt = [&](int column, int row) {
        const QRect cell = planner.CellRect(column, row);
        return QColor(image.pixel(cell.center() + QPoint(0, 0)));
    };
    // Samples close to the right edge of the cell, in the narrow strip that items leave free, so
    // the background colour is what is read.
    auto probe = [&](int column, int row) {
        const QRect cell = planner.CellRect(column, row);
        return QColor(image.pixel(cell.left() + cell.width() - 2, cell.center().y()));
    };
    EXPECT_EQ(probe(0, 10), QColor(Qt::red));        // before the active start
    EXPECT_EQ(colourAt(0, 12), QColor(Qt::yellow));  // today at 06:10
    EXPECT_EQ(probe(1, 12), QColor(Qt::red));        // Saturday
    (void)planner.ItemAt(QPoint());
    // Scrolling changes the cell rectangles, which are positions in the viewport. The image has to
    // be taken again after it, or the pixels would belong to other rows.
    planner.ScrollToRow(16);
    const QImage active = planner.viewport()->grab().toImage();
    const QRect wednesday = planner.CellRect(0, 20);
    EXPECT_EQ(QColor(active.pixel(wednesday.right() - 2, wednesday.center().y())), QColor(Qt::cyan));
    const QRect saturday = planner.CellRect(1, 20);
    // Row 20 is 10:00, within the active time, yet Saturday is drawn in the non-active colour.
    EXPECT_EQ(QColor(active.pixel(saturday.right() - 4, saturday.center().y())), QColor(Qt::red));

    // Two overlapping items: left and right halves, white inside.
    planner.ScrollToRow(0);
    const QImage items = planner.viewport()->grab().toImage();
    const QRect left = planner.ItemRect(ItemsOf(a)[0]);
    const QRect right = planner.ItemRect(ItemsOf(b)[0]);
    // The halves may touch but not overlap; right() of a QRect is its last pixel, not the one
    // after it.
    EXPECT_LT(left.right(), right.left() + 1);
    EXPECT_EQ(left.top(), planner.CellRect(1, 4).top());
    // Read near the bottom corner, away from the frame and from the caption at the top.
    EXPECT_EQ(QColor(items.pixel(left.left() + 4, left.bottom() - 3)), QColor(Qt::white));
    EXPECT_EQ(QColor(items.pixel(right.right() - 4, right.bottom() - 3)), QColor(Qt::white));
    EXPECT_EQ(planner.ItemAt(left.center()), ItemsOf(a)[0]);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(planner.CellAt(planner.CellRect(0, 7).center(), &column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 7);
}

} // namespace

namespace {

// A language whose every planner text is the English one behind a mark.
class TMarkedLanguage : public QTranslator
{
public:
    // No file is loaded into this translator, so by default it would count as empty, and Qt
    // announces no language change for an empty one.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no text for the context, so the other texts
    // stay as they are.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        const QByteArray of(context);
        return of == "TDayPlanner" || of == "TMonthCalendar" ? QStringLiteral("[de] ") + QString::fromUtf8(source)
                                                            : QString();
    }
};

} // namespace

// A screen reader hears the planner's day view and the month calendar's
// controls in the language the user switched to, not in the one they were
// made in.
TEST(PlannerViews, ScreenReaderNamesFollowALanguageSwitch)
{
    TDayPlanner planner;
    TMonthCalendar month;
    // The controls are found by the object names Qt gives the inner parts of its calendar widget.
    // A missing one yields "(none)", which fails the comparison with a readable text instead of
    // dereferencing null.
    const auto name = [&month](const char *control) {
        const auto *widget = month.findChild<QWidget *>(QLatin1String(control));
        return widget ? widget->accessibleName() : QStringLiteral("(none)");
    };
    ASSERT_EQ(planner.viewport()->accessibleName(), QStringLiteral("Day view"));
    ASSERT_EQ(name("qt_calendar_nextmonth"), QStringLiteral("Next month"));

    TMarkedLanguage language;
    QCoreApplication::installTranslator(&language);
    // No event loop runs in the test, so the posted language changes are delivered by hand before
    // the names are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    const struct
    {
        QString Shown;
        const char *Expected;
    } cases[] = {
        {planner.viewport()->accessibleName(), "[de] Day view"},
        {name("qt_calendar_prevmonth"), "[de] Previous month"},
        {name("qt_calendar_nextmonth"), "[de] Next month"},
        {name("qt_calendar_monthbutton"), "[de] Month"},
        {name("qt_calendar_yearbutton"), "[de] Year"},
        {name("qt_calendar_calendarview"), "[de] Days of the month"},
    };
    // The names were copied into the cases while the language was active, so they can be compared
    // after it is gone. The second delivery lets the widgets return to English for the last check.
    QCoreApplication::removeTranslator(&language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (const auto &c : cases)
        EXPECT_EQ(c.Shown, QString::fromLatin1(c.Expected));
    EXPECT_EQ(planner.viewport()->accessibleName(), QStringLiteral("Day view"));
}
