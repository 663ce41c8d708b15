// Birthdays of the contacts as anniversaries of the same phone's calendar,
// with the alarm asked for.

#include "BirthdayContacts.h"

#include "exchange/birthdays/PhonebookBirthdays.h"
#include "services/calendar/model/SymbianAgnTypes.h"
#include "tests/services/calendar/CalendarTestSupport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

// Imports the birthdays of a phonebook into an empty calendar and checks the anniversaries that
// come out. Contacts are placed in the book around one base date, ImportPhonebookBirthdays turns
// those with a birthday into entries, and the tests look at the entries' texts, marks and alarm
// times. One test runs the import twice on the same calendar, the other starts a new calendar for
// each alarm setting.
const QDate kBirthday(1990, 6, 15);

class PhonebookBirthdaysTest : public ::testing::Test
{
protected:
    std::unique_ptr<TSymbianCalendar> calendar = CalendarTest::MakeCalendar(CalendarTest::S60Third.Model);
    TSymbianPhonebook book;
};

} // namespace

TEST_F(PhonebookBirthdaysTest, OneAnniversaryPerContactAlsoWhenRunTwice)
{
    // Four contacts but three birthdays: the one with an invalid date gets none and must not be
    // counted.
    AddBirthdayContact(book, S("Ann"), S("Smith"), kBirthday);
    AddBirthdayContact(book, S("Иван"), S("Петров"), kBirthday.addDays(3));
    AddBirthdayContact(book, S("No"), S("Birthday"), QDate());
    AddBirthdayContact(book, QString(), S("Lee"), kBirthday.addDays(9));
    const TBirthdayAlarm alarm;
    EXPECT_EQ(ImportPhonebookBirthdays(*calendar, book, alarm), 3);
    ASSERT_EQ(calendar->GetCount(), 3);
    QStringList texts;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        texts << calendar->GetEntry(i)->GetText();
        EXPECT_EQ(calendar->GetEntry(i)->GetEntryKind(), cekAnniversary);
    }
    // Sorted so that the check does not depend on the order of the entries in the calendar. A
    // missing first name leaves no space in front: \"Lee Birthday\".
    texts.sort();
    EXPECT_EQ(texts, (QStringList{S("Ann Smith Birthday"), S("Lee Birthday"), S("Иван Петров Birthday")}));

    // The marks are cleared and one entry is deleted, so that what the second run does to each
    // entry can be seen.
    for (int i = 0; i < calendar->GetCount(); ++i)
        calendar->GetEntry(i)->SetChanged(false);
    calendar->DeleteEntry(calendar->GetEntry(0));
    const bool matching = calendar->MatchPhoneIds;
    // The second run reports three again, yet the calendar still holds three: entries are reused,
    // the deleted one comes back, and MatchPhoneIds is as it was before the call.
    EXPECT_EQ(ImportPhonebookBirthdays(*calendar, book, alarm), 3);
    EXPECT_EQ(calendar->MatchPhoneIds, matching);
    ASSERT_EQ(calendar->GetCount(), 3);
    for (int i = 0; i < calendar->GetCount(); ++i) {
        EXPECT_TRUE(calendar->GetEntry(i)->GetChanged());
        EXPECT_FALSE(calendar->GetEntry(i)->Deleted);
    }
}

TEST_F(PhonebookBirthdaysTest, AlarmLiesTheChosenDaysBeforeAtTheChosenTime)
{
    struct TCase
    {
        bool On;
        int Days;
        QTime Time;
    };
    AddBirthdayContact(book, S("Ann"), S("Smith"), kBirthday);
    for (const TCase &c : {TCase{true, 0, QTime(10, 0)}, TCase{true, 30, QTime(10, 0)}, TCase{false, 2, QTime(7, 30)}}) {
        SCOPED_TRACE(c.Days);
        // With a new calendar each round holds one entry, made under that round's alarm alone.
        calendar = CalendarTest::MakeCalendar(CalendarTest::S60Third.Model);
        TBirthdayAlarm alarm;
        alarm.On = c.On;
        alarm.DaysBefore = c.Days;
        alarm.Time = c.Time;
        ImportPhonebookBirthdays(*calendar, book, alarm);
        ASSERT_EQ(calendar->GetCount(), 1);
        T7650CalendarBasicEntry *entry = calendar->GetEntry(0);
        EXPECT_EQ(entry->GetHasAlarm(), c.On);
        // 30 days before 15 June 1990 is 16 May at 10:00. With the alarm off the time is still
        // expected to be filled in, here 13 June at 7:30.
        const TDateTime expected = EncodeDateTime(kBirthday.addDays(-c.Days), c.Time);
        // Date values count in days, so 1.0 / 86400 allows one second for rounding.
        EXPECT_NEAR(entry->GetAlarmDateTime(), expected, 1.0 / 86400);
        EXPECT_NEAR(entry->GetStartDate(), EncodeDateTime(kBirthday, QTime(0, 0)), 1.0 / 86400);
    }
}
