// Which events the call-log window lists.

#include "windows/calllog/CallLogFilter.h"

#include "LogTestEvents.h"

#include <gtest/gtest.h>

using namespace CallsLogTest;

namespace {

// Checks which log events the filter lets through, with the clock fixed at 20 March 2006, 15:30.
// FilterBy builds a filter with default date bounds for that moment and one active criterion;
// tests then fill in the fields they need. PassesFilter and DateFilterAccepts are compared with
// tables of expected answers.
const QDateTime FilterNow(QDate(2006, 3, 20), QTime(15, 30));

// Bounds are set whatever the criterion, so a date filter is ready to use and the other kinds must
// ignore them.
TCallLogFilter FilterBy(quint8 by)
{
    TCallLogFilter filter;
    filter.SetDefaultBounds(FilterNow);
    filter.FilterBy = by;
    return filter;
}

} // namespace

TEST(PassesFilter, FollowsTheActiveFilterOnly)
{
    T7650Log log;
    // These references are held while more events are added, so the log must keep its records at
    // fixed addresses.
    const TLogEventRecord &in = log.AddEvent(MakeEvent({.id = 1, .kind = lkVoice, .number = "+491701234567"}));
    const TLogEventRecord &out =
        log.AddEvent(MakeEvent({.id = 2, .kind = lkSMS, .direction = "Outgoing", .number = "555 1234"}));
    // A second voice kind without a number: the voice filter must take it, the numbers filter must
    // not.
    const TLogEventRecord &voice9 = log.AddEvent(MakeEvent({.id = 3, .kind = lkVoiceToo, .direction = "Missed call"}));
    const TLogEventRecord &gprs = log.AddEvent(MakeEvent({.id = 4, .kind = lkGPRS, .direction = "Outgoing"}));

    TCallLogFilter byOutgoing = FilterBy(cfDirection);
    byOutgoing.Direction = logOutgoing;
    TCallLogFilter byMissed = FilterBy(cfDirection);
    byMissed.Direction = logMissed;
    TCallLogFilter byNumbers = FilterBy(cfNumbers);
    byNumbers.Numbers = {QStringLiteral("555 1234")};
    TCallLogFilter byVoice = FilterBy(cfKind);
    byVoice.Kind = lkVoice;
    TCallLogFilter byGprs = FilterBy(cfKind);
    byGprs.Kind = lkGPRS;
    // Another filter's fields are passed over.
    TCallLogFilter none = FilterBy(cfNoFilter);
    // Both values would reject the whole table if they were looked at, so four passes prove that
    // they are not.
    none.Numbers = {QStringLiteral("nothing")};
    none.Kind = lkFax;

    struct TCase
    {
        const char *name;
        const TCallLogFilter &filter;
        // Expected answers, in the order the four events were added.
        bool in, out, voice9, gprs;
    } const cases[] = {
        {"none", none, true, true, true, true},
        {"outgoing", byOutgoing, false, true, false, true},
        {"missed", byMissed, false, false, true, false},
        {"numbers", byNumbers, false, true, false, false},
        {"voice takes kind 9", byVoice, true, false, true, false},
        {"gprs", byGprs, false, false, false, true},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(PassesFilter(in, c.filter, false), c.in) << c.name;
        EXPECT_EQ(PassesFilter(out, c.filter, false), c.out) << c.name;
        EXPECT_EQ(PassesFilter(voice9, c.filter, false), c.voice9) << c.name;
        EXPECT_EQ(PassesFilter(gprs, c.filter, false), c.gprs) << c.name;
    }
}

TEST(PassesFilter, DateBoundsAreInclusiveAndTheDefaultsEndBeforeToday)
{
    TCallLogFilter filter = FilterBy(cfDateRange);
    const TDateTime after = filter.After;
    const TDateTime before = filter.Before;
    // The defaults run from midnight 14 days back, 6 March, to midnight at the start of today.
    // 15:30 today is therefore already past the upper bound.
    EXPECT_EQ(DecodeDateTime(after), QDateTime(QDate(2006, 3, 6), QTime(0, 0)));
    EXPECT_EQ(DecodeDateTime(before), QDateTime(QDate(2006, 3, 20), QTime(0, 0)));
    const TDateTime today = EncodeDateTime(FilterNow);
    // Times count in days, so 1/86400 is one second: this is 23:59:59 on 5 March.
    const TDateTime early = after - 1.0 / 86400;

    struct TCase
    {
        // With both switches off, any time passes. The rows then try a bound at its exact value,
        // which passes, and a time beyond it, which does not; the last one is 13 March, halfway
        // between them.
        bool useAfter, useBefore;
        TDateTime time;
        bool passes;
    } const cases[] = {
        {false, false, early, true},        {false, false, today, true},
        {true, false, after, true},         {true, false, early, false},
        {false, true, before, true},        {false, true, today, false},
        {true, true, (after + before) / 2, true},
    };
    for (const TCase &c : cases) {
        filter.UseAfter = c.useAfter;
        filter.UseBefore = c.useBefore;
        EXPECT_EQ(DateFilterAccepts(filter, c.time), c.passes) << c.useAfter << c.useBefore << " " << c.time;
    }
}

TEST(PassesFilter, EventsGoneFromThePhoneOnlyWhileShown)
{
    T7650Log log;
    const TLogEventRecord &gone = log.AddEvent(MakeEvent({.id = 1, .gone = true}));
    // The third argument says whether events gone from the phone are shown; without it they fail
    // even when no filter is active.
    EXPECT_FALSE(PassesFilter(gone, FilterBy(cfNoFilter), false));
    EXPECT_TRUE(PassesFilter(gone, FilterBy(cfNoFilter), true));
}
