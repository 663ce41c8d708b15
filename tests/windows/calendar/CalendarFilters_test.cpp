#include "windows/calendar/CalendarFilters.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

#include <gtest/gtest.h>

namespace {

struct TFilterFixtureEntry
{
    int Kind;
    bool Deleted;
    quint8 Storage;
};

// Every kind on the phone, one of each on the computer only and in the
// unknown place 2, and deleted ones of two kinds.
QList<TFilterFixtureEntry> FilterFixture()
{
    QList<TFilterFixtureEntry> entries;
    for (int kind = cekMeeting; kind <= cekTask; ++kind)
        for (const quint8 storage : {0, 1, 2})
            entries.append({kind, false, storage});
    entries.append({cekMemo, true, 0});
    entries.append({cekTask, true, 1});
    return entries;
}

// The entries listed, as "kind/storage" with a "d" for a deleted one.
QStringList Listed(int filter, quint8 location)
{
    QStringList listed;
    for (const TFilterFixtureEntry &e : FilterFixture()) {
        if (EntryMatchesFilter(filter, e.Kind, e.Deleted) && EntryMatchesLocation(location, e.Storage))
            listed.append(QStringLiteral("%1/%2%3").arg(e.Kind).arg(e.Storage).arg(e.Deleted ? "d" : ""));
    }
    return listed;
}

} // namespace

TEST(CalendarFilters, EachFilterWithEachLocationListsItsEntries)
{
    const struct
    {
        int filter;
        quint8 location;
        QStringList listed;
    } cases[] = {
        {cefAllEntries, cflAll, {"0/0", "0/1", "1/0", "1/1", "2/0", "2/1", "3/0", "3/1", "4/0", "4/1", "5/0", "5/1",
                                 "6/0", "6/1"}},
        {cefAllEntries, cflPhone, {"0/0", "1/0", "2/0", "3/0", "4/0", "5/0", "6/0"}},
        {cefAllEntries, cflDisk, {"0/1", "1/1", "2/1", "3/1", "4/1", "5/1", "6/1"}},
        {cefAllEntries, 0, {}},
        {cefDeletedEntries, cflAll, {"1/0d", "6/1d"}},
        {cefDeletedEntries, cflPhone, {"1/0d"}},
        {cefDeletedEntries, cflDisk, {"6/1d"}},
        {cefDeletedEntries, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Listed(c.filter, c.location), c.listed) << c.filter << " " << int(c.location);

    // A kind lists its own entries that are not deleted, by the same places.
    for (int kind = cekMeeting; kind <= cekTask; ++kind) {
        const QString k = QString::number(kind);
        EXPECT_EQ(Listed(kind, cflAll), QStringList({k + "/0", k + "/1"})) << kind;
        EXPECT_EQ(Listed(kind, cflPhone), QStringList({k + "/0"})) << kind;
        EXPECT_EQ(Listed(kind, cflDisk), QStringList({k + "/1"})) << kind;
        EXPECT_EQ(Listed(kind, 0), QStringList()) << kind;
    }
}

TEST(CalendarFilters, AStorageWithoutABitPassesNoLocationFilter)
{
    for (int location = 0; location < 256; ++location) {
        EXPECT_FALSE(EntryMatchesLocation(quint8(location), 8)) << location;
        EXPECT_FALSE(EntryMatchesLocation(quint8(location), 255)) << location;
    }
    // The place 2 has a bit, but no command of the window sets it.
    for (const quint8 location : {0, 1, 2, 3})
        EXPECT_FALSE(EntryMatchesLocation(location, 2));
}

TEST(CalendarFilters, AnEntryIsAskedForItsDeletedMark)
{
    TSymbianCalendar calendar;
    auto entry = T7650CalendarBasicEntry::Create(TCalendarEntryClass::Appointment, &calendar);
    EXPECT_TRUE(EntryMatchesFilter(cefAllEntries, *entry));
    EXPECT_FALSE(EntryMatchesFilter(cefDeletedEntries, *entry));
    entry->Deleted = true;
    EXPECT_FALSE(EntryMatchesFilter(cefAllEntries, *entry));
    EXPECT_TRUE(EntryMatchesFilter(cefDeletedEntries, *entry));
    EXPECT_FALSE(EntryMatchesFilter(entry->GetEntryKind(), *entry));
}
