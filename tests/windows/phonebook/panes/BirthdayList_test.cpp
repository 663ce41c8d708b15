/*
 * Checks the date rules behind the birthday list without a window: a birthday is turned into its
 * anniversary in a given year, contacts without one are left out, and the row nearest to a day is
 * searched for. The search builds on the anniversaries, so the leap day rule shows in both.
 * Contacts are made in a local phone book, whose entries the rows point to, so the book has to
 * outlive them.
 */
#include "windows/phonebook/panes/BirthdayList.h"

#include "GridTestContacts.h"

#include <gtest/gtest.h>

namespace {

using namespace GridTest;

QDate Day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(BirthdayList, AnniversaryInTheCentreYear)
{
    struct Case
    {
        const char *birthday;
        int year;
        const char *anniversary;
    } cases[] = {
        {"1980-02-29", 2023, "2023-03-01"},
        {"1980-02-29", 2024, "2024-02-29"},
        {"1990-05-15", 2023, "2023-05-15"},
        {"1990-12-31", 2024, "2024-12-31"},
        {"1990-03-01", 2023, "2023-03-01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnniversaryInYear(Day(c.birthday), c.year), Day(c.anniversary)) << c.birthday << ' ' << c.year;
    // An invalid birthday gives an invalid anniversary, not some default day.
    EXPECT_FALSE(AnniversaryInYear(QDate(), 2023).isValid());
}

TEST(BirthdayList, OnlyContactsWithABirthdayAreListed)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Anna", .Birthday = "1980-02-29"}, {.First = "Boris"},
                       {.First = "Clara", .Birthday = "1975-07-01"}});
    QStringList names;
    for (const TSymbianPhonebookEntry *entry : BirthdayContacts(book))
        names << entry->GetFirstName();
    EXPECT_EQ(names, Texts({"Anna", "Clara"}));
}

// The rows stay in the book's order, unsorted, so the search cannot rely on sorted input. December
// (row 0) and AlsoDecember (row 4) share a day, and the lower index wins. From 2023-12-28,
// January's 2024-01-03 is 6 days away.
TEST(BirthdayList, NearestBirthdayFromADay)
{
    TSymbianPhonebook book;
    AddContacts(book, {
                          {.First = "December", .Birthday = "1970-12-01"},
                          {.First = "January", .Birthday = "1982-01-03"},
                          {.First = "Leap", .Birthday = "1980-02-29"},
                          {.First = "Nobody"},
                          {.First = "AlsoDecember", .Birthday = "1999-12-01"},
                      });
    QList<const TSymbianPhonebookEntry *> rows;
    for (int i = 0; i < book.Count(); ++i)
        rows << book.GetEntry(i);

    struct Case
    {
        const char *date;
        int centreYear;
        int row;
    } cases[] = {
        // Across the year end: 3 January comes before 1 December.
        {"2023-12-28", 2023, 1},
        {"2023-11-30", 2023, 0},
        // The day itself wins, and the first row on it.
        {"2023-12-01", 2023, 0},
        {"2023-01-03", 2023, 1},
        // Born on 29 February, in a year without it: 1 March.
        {"2023-03-01", 2023, 2},
        {"2023-02-28", 2023, 2},
        {"2024-02-29", 2024, 2},
        // From a day more than a year after the centre's year nothing is near.
        {"2026-06-01", 2023, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearestBirthdayRow(rows, Day(c.date), c.centreYear), c.row) << c.date << ' ' << c.centreYear;

    // Rows without a birthday, or none at all, lead nowhere.
    EXPECT_EQ(NearestBirthdayRow({book.GetEntry(3)}, Day("2023-06-01"), 2023), -1);
    EXPECT_EQ(NearestBirthdayRow({}, Day("2023-06-01"), 2023), -1);
    // An invalid day finds nothing even though the rows have birthdays.
    EXPECT_EQ(NearestBirthdayRow(rows, QDate(), 2023), -1);
}

TEST(BirthdayList, ABirthdayNoCalendarHasIsPassedOver)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Odd"}, {.First = "May", .Birthday = "1990-05-15"}});
    book.GetEntry(0)->SetBirthday(1.0e12);
    // The value must still be stored as non-zero; otherwise the invalid date below could come from
    // a missing birthday and not from one outside the calendar.
    ASSERT_NE(book.GetEntry(0)->GetBirthday(), 0);
    EXPECT_FALSE(BirthdayDate(book.GetEntry(0)).isValid());
    const QList<const TSymbianPhonebookEntry *> rows = {book.GetEntry(0), book.GetEntry(1)};
    // The odd row is skipped but keeps its place: the result is an index into the list passed in.
    EXPECT_EQ(NearestBirthdayRow(rows, Day("2023-05-01"), 2023), 1);
}

} // namespace
