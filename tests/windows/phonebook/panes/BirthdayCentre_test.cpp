// The birthday centre of the contacts window: its rows' order, bold row and
// hint, the calendar's marked days and the row a chosen day leads to, in
// the main window over one stored phone with a fixed centre year and day.

#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTextCharFormat>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace GridTest;

// Dates are written as ISO text throughout. Text that does not parse gives an invalid QDate, not
// an error, so a mistyped date shows up only in the checks that use it.
QDate D(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The helpers look the centre's widgets up in the window by object name on each call and read the
// items themselves, so the tests check what the user would see. Column 0 of the birthday list
// shows the date, column 1 the contact's display name.
class BirthdayCentreTest : public OnePhoneWindowTest
{
protected:
    // The centre shown (or refilled) as it would be in `year` on `today`.
    void ShowCentre(int year, const char *today)
    {
        // Year and day go in before the list is filled, since the order of the rows and the bold
        // one depend on them. The button is clicked only while the centre is not shown; after that
        // a refresh is enough, so a test may call this repeatedly.
        window->BirthdayCentre().Year = year;
        window->BirthdayCentre().Today = D(today);
        if (window->ShowBirthdayCenter)
            window->RefreshBirthdays();
        else
            window->ShowBirthdayCenterButtonClick();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(FormControl<QFrame>(*window, "BirthdayPanel")->isVisible());
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < FormControl<QTreeWidget>(*window, "BirthdayGrid")->topLevelItemCount(); ++i)
            names << FormControl<QTreeWidget>(*window, "BirthdayGrid")->topLevelItem(i)->text(1);
        return names;
    }

    // The row is found by the contact's whole display name, as column 1 shows it. No match and
    // several matches both give null, so the contacts of one test need distinct names, and callers
    // check for null before they read the row.
    QTreeWidgetItem *Row(const char *name) const
    {
        const QList<QTreeWidgetItem *> found = FormControl<QTreeWidget>(*window, "BirthdayGrid")
                                                   ->findItems(Contact(name)->GetDisplayName(), Qt::MatchExactly, 1);
        return found.size() == 1 ? found.first() : nullptr;
    }

    QString Current() const
    {
        const QTreeWidgetItem *item = FormControl<QTreeWidget>(*window, "BirthdayGrid")->currentItem();
        return item ? item->text(1) : QString();
    }

    // Qt keeps the current item and the selection apart, so tests of a chosen day compare both
    // this and Current().
    QStringList Selected() const
    {
        QStringList names;
        for (const QTreeWidgetItem *item : FormControl<QTreeWidget>(*window, "BirthdayGrid")->selectedItems())
            names << item->text(1);
        return names;
    }

    // Only the date column's font is read. An item that was given no font yields a default QFont
    // here.
    static bool Bold(const QTreeWidgetItem *item) { return item->data(0, Qt::FontRole).value<QFont>().bold(); }

    // The days of the month the calendar shows as birthdays.
    std::set<int> MarkedDays(int year, int month) const
    {
        // Walks the month day by day until addDays() steps into the next one, so its length and
        // leap years need no care. Only formats set on single dates are seen, not the calendar's
        // weekday formats.
        std::set<int> days;
        for (QDate day(year, month, 1); day.month() == month; day = day.addDays(1)) {
            if (FormControl<QCalendarWidget>(*window, "CalGroup")->dateTextFormat(day).fontWeight() == QFont::Bold)
                days.insert(day.day());
        }
        return days;
    }
};

// In 2027 the birthday of 29 February is kept on 1 March, between Zoe's and March's; in 2028 it is
// kept on the 29th itself. The order of the rows is therefore the same in both years while the
// bold day moves. The contact without a birthday has no row.
TEST_F(BirthdayCentreTest, LeapDayBirthdayIsListedAndBoldOnItsAnniversary)
{
    Open({{.First = "Zoe", .Birthday = "1990-02-28"},
          {.First = "Leap", .Birthday = "1980-02-29"},
          {.First = "March", .Birthday = "1975-03-02"},
          {.First = "Nobody"}});
    struct Case
    {
        int year;
        const char *today;
        const char *bold;
    } cases[] = {
        {2027, "2027-03-01", "Leap"},
        {2027, "2027-02-28", "Zoe"},
        {2028, "2028-02-29", "Leap"},
        {2028, "2028-03-01", ""},
        {2028, "2028-03-02", "March"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today);
        ShowCentre(c.year, c.today);
        EXPECT_EQ(Names(), Texts({"Zoe", "Leap", "March"}));
        QStringList bold;
        for (const char *name : {"Zoe", "Leap", "March"}) {
            ASSERT_NE(Row(name), nullptr) << name;
            if (Bold(Row(name)))
                bold << QString::fromLatin1(name);
            // The font drawn must agree with the centre's own answer, row by row.
            EXPECT_EQ(Bold(Row(name)), window->BirthdayCentre().TodayIsAnniversary(Contact(name))) << name;
        }
        EXPECT_EQ(bold, *c.bold ? Texts({c.bold}) : QStringList());
        // The row shows the birthday itself, whatever day it is kept on.
        EXPECT_EQ(Row("Leap")->text(0), QLocale().toString(QDate(1980, 2, 29), QLocale::ShortFormat));
    }

    // In a year without 29 February the first of March leads to it; in a
    // leap year that day is the next one's.
    ShowCentre(2027, "2027-01-10");
    window->BirthdayCentre().DaySelected(D("2027-03-01"));
    EXPECT_EQ(Selected(), Texts({"Leap"}));
    ShowCentre(2028, "2028-01-10");
    window->BirthdayCentre().DaySelected(D("2028-03-01"));
    EXPECT_EQ(Selected(), Texts({"March"}));
}

// The age is the one reached during the centre's year, whatever today is: Fifty, born on
// 1977-12-31, counts as 2027 - 1977 = 50 already on 10 January. The birth year 1604 stands for no
// year known; counted, it would make 423.
TEST_F(BirthdayCentreTest, HintTellsTheAgeAndRoundOnesAreJubilees)
{
    Open({{.First = "Forty", .Birthday = "1987-06-01"},
          {.First = "ThirtyNine", .Birthday = "1988-06-01"},
          {.First = "Fifty", .Birthday = "1977-12-31"},
          {.First = "One", .Birthday = "2026-01-01"},
          {.First = "NoYear", .Birthday = "1604-06-01"}});
    ShowCentre(2027, "2027-01-10");
    struct Case
    {
        const char *name;
        const char *age;
    } cases[] = {
        {"Forty", "40 years old, Jubilee!"},
        {"ThirtyNine", "39 years old"},
        {"Fifty", "50 years old, Jubilee!"},
        {"One", "1 years old"},
    };
    for (const Case &c : cases) {
        const QString name = Contact(c.name)->GetDisplayName();
        const QString age = QString::fromLatin1(c.age);
        // The hint parts name and age with a carriage return, the row's tooltip with a line feed.
        EXPECT_EQ(window->BirthdayCentre().Hint(Contact(c.name)), name + QLatin1Char('\r') + age);
        ASSERT_NE(Row(c.name), nullptr);
        EXPECT_EQ(Row(c.name)->data(1, Qt::ToolTipRole).toString(), name + QLatin1Char('\n') + age);
    }
    // A birthday a card gave without its year tells no age.
    EXPECT_EQ(window->BirthdayCentre().Hint(Contact("NoYear")), Contact("NoYear")->GetDisplayName());
}

// Anniversaries are looked for from the centre's year on. From 2027-12-21 Spring's next is
// 2028-04-10, 111 days away, while Winter's, passed the day before, comes 365 days later.
TEST_F(BirthdayCentreTest, ChosenDayFocusesTheNextBirthdayOrNothing)
{
    Open({{.First = "Winter", .Birthday = "1970-12-20"},
          {.First = "Spring", .Birthday = "1982-04-10"},
          {.First = "AlsoSpring", .Birthday = "1999-04-10"}});
    ShowCentre(2027, "2027-01-10");
    // Today's nearest comes focused.
    EXPECT_EQ(Current(), Contact("Spring")->GetDisplayName());

    struct Case
    {
        const char *day;
        const char *selected;
    } cases[] = {
        {"2027-12-21", "Spring"},      // past this year's last: next year's first
        {"2027-04-10", "Spring"},      // the first of two on the day
        {"2027-04-11", "Winter"},
        {"2026-04-11", "Spring"},      // this year's is 364 days away
    };
    // QCalendarWidget reports a selection only when the date changes, so two neighbouring cases
    // must not name the same day.
    for (const Case &c : cases) {
        // Through the calendar itself.
        FormControl<QCalendarWidget>(*window, "CalGroup")->setSelectedDate(D(c.day));
        EXPECT_EQ(Selected(), QStringList{Contact(c.selected)->GetDisplayName()}) << c.day;
        EXPECT_EQ(Current(), Contact(c.selected)->GetDisplayName()) << c.day;
    }

    // No anniversary within the 366 days from these: the list stays as it was.
    for (const char *day : {"2030-05-01", "2025-04-09"}) {
        // Winter is chosen first because the centre comes up with Spring focused: a list left
        // alone can then be told from one set back. From 2030-05-01 the anniversaries of 2027 and
        // 2028 are past; from 2025-04-09 Spring's in 2027 is 731 days away.
        window->BirthdayCentre().DaySelected(D("2027-04-11"));
        window->BirthdayCentre().DaySelected(D(day));
        EXPECT_EQ(window->BirthdayCentre().NearestRow(D(day)), -1) << day;
        EXPECT_EQ(Selected(), QStringList{Contact("Winter")->GetDisplayName()}) << day;
        EXPECT_EQ(Current(), Contact("Winter")->GetDisplayName()) << day;
    }
}

TEST_F(BirthdayCentreTest, DateColumnSortsByAnniversaryAndHeaderTurnsTheOrder)
{
    Open({{.First = "Old", .Birthday = "1950-12-24"},
          {.First = "Young", .Birthday = "2001-01-05"},
          {.First = "Mid", .Birthday = "1975-06-30"}});
    ShowCentre(2027, "2027-01-10");
    EXPECT_EQ(Names(), Texts({"Young", "Mid", "Old"}));
    EXPECT_LT(window->BirthdayCentre().Compare(Contact("Young"), Contact("Old"), 0), 0);
    // Column 0 compares by the days between the anniversaries in the centre's year, here 177, and
    // ignores the birth years. Column 1 compares by name.
    EXPECT_EQ(window->BirthdayCentre().Compare(Contact("Old"), Contact("Mid"), 0),
              QDate(2027, 6, 30).daysTo(QDate(2027, 12, 24)));
    EXPECT_GT(window->BirthdayCentre().Compare(Contact("Young"), Contact("Old"), 1), 0);

    // A real click on the date column's header turns the order once.
    QHeaderView *header = FormControl<QTreeWidget>(*window, "BirthdayGrid")->header();
    // The point is in the viewport's coordinates, where the header takes its mouse events, and in
    // the middle of the section, away from the edges that resize it.
    const QPoint dateHeader(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dateHeader);
    EXPECT_EQ(Names(), Texts({"Old", "Mid", "Young"}));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Another column keeps the direction; a refill keeps the order.
    window->BirthdayCentre().HeaderClick(1, Qt::LeftButton);
    EXPECT_EQ(Names(), Texts({"Young", "Old", "Mid"}));
    // The right button must not turn the order. Had it done so, the left click after it would turn
    // it back to Young, Old, Mid; a single turn gives the ascending names expected below.
    window->BirthdayCentre().HeaderClick(1, Qt::RightButton);
    window->BirthdayCentre().HeaderClick(1, Qt::LeftButton);
    EXPECT_EQ(Names(), Texts({"Mid", "Old", "Young"}));
    ShowCentre(2027, "2027-01-10");
    EXPECT_EQ(Names(), Texts({"Mid", "Old", "Young"}));
}

TEST_F(BirthdayCentreTest, DoubleClickLocatesTheContact)
{
    Open({{.First = "Anna", .Birthday = "1980-05-03"},
          {.First = "Boris"},
          {.First = "Clara", .Birthday = "1990-07-01"}});
    ShowCentre(2027, "2027-01-10");
    ASSERT_NE(Row("Clara"), nullptr);
    // RowDoubleClicked() takes no row, so the current item has to be set first. The contact's row
    // in the grid is asked of the model, as it need not match the row in this list.
    FormControl<QTreeWidget>(*window, "BirthdayGrid")->setCurrentItem(Row("Clara"));
    window->BirthdayCentre().RowDoubleClicked();
    EXPECT_EQ(Grid()->currentIndex().row(), window->GridModel()->VisibleRowOfEntry(Contact("Clara")));
}

// Days at the month's edges show that neighbouring months do not mix, and two birthdays on 3 May
// mark one day. Unlike the list, the calendar does not move 29 February: March 2027 stays
// unmarked, and the day is marked in 2028 only.
TEST_F(BirthdayCentreTest, CalendarMarksExactlyTheBirthdayDaysOfTheMonthShown)
{
    Open({{.First = "Anna", .Birthday = "1980-05-03"},
          {.First = "Boris", .Birthday = "1960-05-03"},
          {.First = "Clara", .Birthday = "1990-05-31"},
          {.First = "Dora", .Birthday = "1970-06-01"},
          {.First = "Emil", .Birthday = "1985-04-30"},
          {.First = "Leap", .Birthday = "1980-02-29"},
          {.First = "Nobody"}});
    ShowCentre(2027, "2027-01-10");
    struct Case
    {
        int year;
        int month;
        std::set<int> days;
    } cases[] = {
        {2027, 5, {3, 31}}, {2027, 6, {1}}, {2027, 4, {30}}, {2027, 2, {}}, {2028, 2, {29}}, {2027, 3, {}},
    };
    for (const Case &c : cases) {
        FormControl<QCalendarWidget>(*window, "CalGroup")->setCurrentPage(c.year, c.month);
        EXPECT_EQ(MarkedDays(c.year, c.month), c.days) << c.year << '-' << c.month;
    }

    // A birthday taken away leaves its day unmarked after the refill.
    FormControl<QCalendarWidget>(*window, "CalGroup")->setCurrentPage(2027, 6);
    // Zero means no birthday. The page is turned to June beforehand, so the refresh has to clear a
    // mark on the month being shown.
    Contact("Dora")->SetBirthday(0);
    window->RefreshBirthdays();
    EXPECT_EQ(MarkedDays(2027, 6), std::set<int>{});
    EXPECT_FALSE(window->BirthdayCentre().DayMarked(D("2027-06-01")));
    // Marks go by day and month, so a year far from the centre's is marked as well.
    EXPECT_TRUE(window->BirthdayCentre().DayMarked(D("2031-05-03")));
}

} // namespace
