// phones/calendar-s60.json and phones/calendar-uiq3.json, the phones for
// trying the calendar window: each holds a dozen entries of the kinds its
// family has, timed and all-day, an anniversary, repeating ones, alarms,
// locations and a subject in another script.

#include "phonesim/PhoneDescription.h"
#include "phonesim/SimCalendarBook.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives false for a book without entries, so a phone whose calendar came out empty fails the
// checks built on this.
bool AnyEntry(const SimCalendarBook &book, const std::function<bool(const SimCalendarEntry &)> &test)
{
    return std::any_of(book.entries.begin(), book.entries.end(), test);
}

// Gathered as a set, so that a missing type and a type too many both fail the comparison.
QSet<int> TypesOf(const SimCalendarBook &book)
{
    QSet<int> types;
    for (const SimCalendarEntry &entry : book.entries)
        types.insert(entry.type);
    return types;
}

} // namespace

TEST(CalendarPhones, EachHoldsADozenEntriesOfItsFamilysKinds)
{
    // The first phone's 21 entries are 12 of type 2, counted again in the next test, and nine of
    // the other types.
    const struct
    {
        const char *file;
        QSet<int> types;
        bool uiq3;
        qsizetype entries;
    } phones[] = {
        // An older Series 60 phone: appointments, day notes, anniversaries,
        // and the dozen to-dos of its separate to-do list.
        {"/calendar-s60.json", {1, 2, 3, 4}, false, 21},
        // A UIQ 3 phone: reminders too.
        {"/calendar-uiq3.json", {1, 2, 3, 4, 5}, true, 12},
    };
    for (const auto &p : phones) {
        SCOPED_TRACE(p.file);
        // Load throws when a description cannot be read or is malformed, which ends the test as a
        // failure.
        const PhoneDescription phone = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR) + QLatin1String(p.file));
        const SimCalendarBook &book = phone.calendar;
        EXPECT_EQ(book.entries.size(), p.entries);
        EXPECT_EQ(book.uiq3, p.uiq3);
        EXPECT_EQ(TypesOf(book), p.types);
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) { return e.type == 1 && e.start != e.end; }));
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) { return e.isDayNote; }));
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) { return e.repeating; }));
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) { return e.hasAlarm; }));
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) { return !e.location.isEmpty(); }));
        // Accented letters such as "é" (0xE9) lie below this bound and do not count as another
        // script; Greek and Cyrillic letters, from 0x370 up, do.
        EXPECT_TRUE(AnyEntry(book, [](const SimCalendarEntry &e) {
            return std::any_of(e.text.begin(), e.text.end(), [](QChar c) { return c.unicode() > 0x2FF; });
        }));
    }
}

TEST(CalendarPhones, TheSeries60PhonesToDoListHasEveryPriorityDoneAndUndoneDatedAndUndated)
{
    const PhoneDescription phone =
        PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR) + QLatin1String("/calendar-s60.json"));
    // Gathered first, so that a priority, a date or a subject on an entry of another type cannot
    // satisfy the checks below.
    QList<SimCalendarEntry> toDos;
    for (const SimCalendarEntry &entry : phone.calendar.entries)
        if (entry.type == 2)
            toDos.append(entry);
    EXPECT_EQ(toDos.size(), 12);
    // Three priorities, each done and undone, make six pairs, and every pair needs a to-do of its
    // own; the other six of the twelve are free.
    for (int priority = 1; priority <= 3; ++priority) {
        for (const bool done : {false, true}) {
            EXPECT_TRUE(std::any_of(toDos.begin(), toDos.end(), [&](const SimCalendarEntry &e) {
                return e.priority == priority && e.crossedOut == done;
            })) << priority << done;
        }
    }
    // An invalid QDate stands for a to-do without a due date; both kinds have to be present.
    EXPECT_TRUE(std::any_of(toDos.begin(), toDos.end(), [](const SimCalendarEntry &e) { return e.dueDate.isValid(); }));
    EXPECT_TRUE(std::any_of(toDos.begin(), toDos.end(), [](const SimCalendarEntry &e) { return !e.dueDate.isValid(); }));
    EXPECT_TRUE(std::any_of(toDos.begin(), toDos.end(), [](const SimCalendarEntry &e) {
        return std::any_of(e.text.begin(), e.text.end(), [](QChar c) { return c.unicode() > 0x2FF; });
    }));
}
