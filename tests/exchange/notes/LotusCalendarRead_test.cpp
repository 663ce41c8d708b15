// Reading the Notes calendar: appointment documents made in code, one per
// row, turned into events (alarm, repeat rule, end of the repetition, unit
// data); instances dropped for their appointment; handing the events on to
// the import callback, all or by a range.

#include "LotusCalendarRig.h"

#include <functional>
#include <stdexcept>

namespace {

// Appointment documents built from item lists go through a LotusCalendarRig, and the events they
// become are compared field by field. The table rows share this start, and each brings its own
// check for the one event that LoadEvents makes of its document. Later tests look at which
// documents become events at all, how ExportAll passes them to a callback while reporting stages,
// and how SelectEvents narrows them to a range. LoadEvents has to run before events are read
// directly; the ExportAll tests leave loading to ExportAll, and the selection test fills the list
// by hand.
const QDateTime LotusRowStart = LotusAt(2030, 3, 4, 9, 0);

// One table line: the items of a single document and the check for its event. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct LotusReadRow
{
    const char *name;
    QList<Zandrel::TNotesItemData> items;
    std::function<void(const TLotusEvent &)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LotusReadRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const LotusReadRow &row, std::ostream *out)
{
    *out << row.name;
}

// A repeating appointment of the row's start with the given items added.
QList<Zandrel::TNotesItemData> LotusRepeating(const QList<Zandrel::TNotesItemData> &items)
{
    // No RepeatUnit is among these, so a row that leaves it out tests the end date alone. AB01 is
    // what the event later carries as its UNID.
    QList<Zandrel::TNotesItemData> all{LotusText("Repeats", S("1")), LotusText("ApptUNID", S("AB01")),
                                       LotusDate("StartDateTime", LotusRowStart),
                                       LotusDate("EndDateTime", LotusRowStart.addSecs(3600))};
    // The row's items are appended, not merged: naming one of the four above again would give the
    // document two items of that name.
    return all + items;
}

// "1" to "n".
QStringList LotusCounting(int n)
{
    // Rows ask for 40 texts, more than the rule's lists hold; an n below 1 gives an empty list.
    QStringList texts;
    for (int i = 1; i <= n; ++i)
        texts << QString::number(i);
    return texts;
}

class LotusReadEvents : public ::testing::TestWithParam<LotusReadRow>
{
};

TEST_P(LotusReadEvents, TurnsTheDocumentIntoAnEvent)
{
    LotusCalendarRig rig({LotusDocument(S("0001"), GetParam().items)});
    rig.calendar->LoadEvents();
    // Stops the test before GetEvent(0) can reach into an empty list.
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    const TLotusEvent &event = *rig.calendar->GetEvent(0);
    // Loading leaves the index at -1; it is a handed-on copy that carries 0.
    EXPECT_EQ(event.Index, -1);
    EXPECT_EQ(event.Calendar, rig.calendar);
    GetParam().check(event);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LotusReadEvents,
    ::testing::Values(
        LotusReadRow{"AlarmInDays",
                     {LotusDate("StartDateTime", LotusRowStart), LotusInteger("$Alarm", 1),
                      LotusInteger("$AlarmOffset", -1), LotusText("$AlarmUnit", S("D"))},
                     [](const TLotusEvent &e) {
                         // One day before the start is -1 * 1440 minutes, which takes 4 March 9:00
                         // back to 3 March 9:00.
                         EXPECT_TRUE(e.Alarm);
                         EXPECT_EQ(e.AlarmOffset, -1440);
                         EXPECT_EQ(e.GetAlarmDateTime(), LotusAt(2030, 3, 3, 9, 0));
                     }},
        LotusReadRow{"AlarmInHoursWithSound",
                     {LotusInteger("$AlarmOffset", -2), LotusText("$AlarmUnit", S("h")),
                      LotusText("$AlarmSound", S("tada"))},
                     [](const TLotusEvent &e) {
                         // The unit is taken in either case: -2 with "h" is -2 * 60 = -120
                         // minutes.
                         EXPECT_EQ(e.AlarmOffset, -120);
                         EXPECT_TRUE(e.AlarmSound);
                         // Offset and sound are read even without a $Alarm item, but they do not
                         // switch the alarm on.
                         EXPECT_FALSE(e.Alarm);
                     }},
        LotusReadRow{"AlarmInMinutes",
                     {LotusText("$AlarmOffset", S("-15")), LotusText("$AlarmUnit", S("M"))},
                     [](const TLotusEvent &e) { EXPECT_EQ(e.AlarmOffset, -15); }},
        LotusReadRow{"YearlyForThreeYears",
                     LotusRepeating({LotusText("RepeatUnit", S("yd")), LotusText("RepeatHow", S("F")),
                                     LotusInteger("RepeatFor", 3), LotusText("RepeatForUnit", S("Y")),
                                     LotusDate("RepeatStartDate", LotusAt(2030, 5, 17))}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtYearly);
                         // The first year counts as one of the three, so the end lies (3 - 1) * 12
                         // = 24 months on. A single year is the exception: the next row expects 12
                         // months, not 0.
                         EXPECT_EQ(e.End, LotusRowStart.addMonths(24));
                         // Month and day come from RepeatStartDate, 17 May, and not from the
                         // appointment's start on 4 March.
                         EXPECT_EQ(e.RepeatRule.Month, 5);
                         EXPECT_EQ(e.RepeatRule.Day, 17);
                         EXPECT_EQ(e.UNID, "AB01");
                     }},
        LotusReadRow{"YearlyForOneYear",
                     LotusRepeating({LotusText("RepeatUnit", S("YD")), LotusText("RepeatHow", S("F")),
                                     LotusInteger("RepeatFor", 1), LotusText("RepeatForUnit", S("Y"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.End, LotusRowStart.addMonths(12)); }},
        LotusReadRow{"DailyForDays",
                     LotusRepeating({LotusText("RepeatUnit", S("D")), LotusText("RepeatHow", S("f")),
                                     LotusInteger("RepeatFor", 10), LotusText("RepeatForUnit", S("d")),
                                     LotusInteger("RepeatInterval", 2)}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtDaily);
                         EXPECT_EQ(e.RepeatRule.Interval, 2);
                         EXPECT_EQ(e.RepeatRule.DailyInterval, 2);
                         // RepeatFor measures time, not occurrences: 10 days end on 14 March
                         // whatever the interval of 2. The rows below follow suit with 3 * 7 = 21
                         // days and 5 months. A count running past the year 9999 stops there, on
                         // 31 December when counted in days, and in December on the start's own
                         // day, the 4th, when counted in years.
                         EXPECT_EQ(e.End, LotusRowStart.addDays(10));
                     }},
        LotusReadRow{"ForWeeks",
                     LotusRepeating({LotusText("RepeatHow", S("F")), LotusInteger("RepeatFor", 3),
                                     LotusText("RepeatForUnit", S("W"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.End, LotusRowStart.addDays(21)); }},
        LotusReadRow{"ForMonths",
                     LotusRepeating({LotusText("RepeatHow", S("F")), LotusInteger("RepeatFor", 5),
                                     LotusText("RepeatForUnit", S("M"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.End, LotusRowStart.addMonths(5)); }},
        LotusReadRow{"ADamagedCountEndsOnTheLastDate",
                     LotusRepeating({LotusText("RepeatHow", S("F")), LotusText("RepeatFor", S("2147483647")),
                                     LotusText("RepeatForUnit", S("D"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.End, LotusAt(9999, 12, 31, 9, 0)); }},
        LotusReadRow{"ADamagedCountOfYearsEndsOnTheLastMonth",
                     LotusRepeating({LotusText("RepeatHow", S("F")), LotusText("RepeatFor", S("2147483647")),
                                     LotusText("RepeatForUnit", S("Y"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.End, LotusAt(9999, 12, 4, 9, 0)); }},
        LotusReadRow{"Until",
                     LotusRepeating({LotusText("RepeatUnit", S("C")), LotusText("RepeatHow", S("U")),
                                     LotusDate("RepeatUntil", LotusAt(2030, 6, 1, 10, 0))}),
                     [](const TLotusEvent &e) {
                         // Two ways lead to a custom rule: the unit C here, and RepeatFromEnd in
                         // the next row, which outweighs its unit D.
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtCustom);
                         // RepeatUntil is taken with its time of day, so the end is at 10:00
                         // although the appointment starts at 9:00.
                         EXPECT_EQ(e.End, LotusAt(2030, 6, 1, 10, 0));
                     }},
        LotusReadRow{"FromEndIsCustom",
                     LotusRepeating({LotusText("RepeatUnit", S("D")), LotusText("RepeatFromEnd", S("1"))}),
                     [](const TLotusEvent &e) { EXPECT_EQ(e.RepeatRule.RepeatType, lrtCustom); }},
        LotusReadRow{"MonthlyOnTwoDays",
                     LotusRepeating({LotusText("RepeatUnit", S("MD")), LotusTexts("RepeatAdjust", {S("5"), S("20")})}),
                     [](const TLotusEvent &e) {
                         // The number of RepeatAdjust values picks the type: two days give the
                         // list form with DayCount and Days, while the single day of the next row
                         // goes into MonthDay.
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtMonthlyByDays);
                         EXPECT_EQ(e.RepeatRule.DayCount, 2);
                         EXPECT_EQ(e.RepeatRule.Days[0], 5);
                         EXPECT_EQ(e.RepeatRule.Days[1], 20);
                     }},
        LotusReadRow{"MonthlyOnOneDay",
                     LotusRepeating({LotusText("RepeatUnit", S("MD")), LotusTexts("RepeatAdjust", {S("5")})}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtMonthlyByDay);
                         EXPECT_EQ(e.RepeatRule.MonthDay, 5);
                     }},
        LotusReadRow{"MonthlyOnAWeekdayOfAWeek",
                     LotusRepeating({LotusText("RepeatUnit", S("MP")), LotusTexts("RepeatAdjust", {S("2.3")})}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtMonthlyByWeekday);
                         // Both parts of "2.3" are stored one lower, as 1 and 2.
                         EXPECT_EQ(e.RepeatRule.Positions[0], (LotusWeekPosition{1, 2}));
                         // A Week of 255 marks the end of the positions in use; there is no
                         // separate count to read here.
                         EXPECT_EQ(e.RepeatRule.Positions[1].Week, 255);
                     }},
        LotusReadRow{"WeeklySortsItsDaysAndStartsOnTheFirstDate",
                     LotusRepeating({LotusText("RepeatUnit", S("W")),
                                     LotusTexts("RepeatAdjust", {S("3"), S(""), S("1")}),
                                     LotusDates("RepeatDates",
                                                {LotusAt(2030, 3, 13, 9, 0), LotusAt(2030, 3, 6, 9, 0)})}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.RepeatType, lrtWeekly);
                         // The blank text is dropped, so three values leave two weekdays, put in
                         // rising order.
                         EXPECT_EQ(e.RepeatRule.WeekdayCount, 2);
                         EXPECT_EQ(e.RepeatRule.Weekdays[0], 1);
                         EXPECT_EQ(e.RepeatRule.Weekdays[1], 3);
                         // The earliest repeat date replaces StartDateTime: the start moves from 4
                         // to 6 March, though the document lists 13 March first.
                         EXPECT_EQ(e.Start, LotusAt(2030, 3, 6, 9, 0));
                         // An ASSERT leaves only this lambda, which is enough to keep the lines
                         // below from indexing a short list.
                         ASSERT_EQ(e.Dates.size(), 2);
                         EXPECT_EQ(e.Dates[0].Start, LotusAt(2030, 3, 6, 9, 0));
                         EXPECT_EQ(e.Dates[1].Start, LotusAt(2030, 3, 13, 9, 0));
                         // The document gives starts alone, so an instance's end stays invalid and
                         // is not worked out from the appointment's length.
                         EXPECT_FALSE(e.Dates[0].End.isValid());
                     }},
        LotusReadRow{"ManyWeekdaysKeepAWeek",
                     LotusRepeating({LotusText("RepeatUnit", S("W")),
                                     LotusTexts("RepeatAdjust", {S("6"), S("5"), S("4"), S("3"), S("2"), S("1"),
                                                                 S("0"), S("6"), S("6")})}),
                     [](const TLotusEvent &e) {
                         // Nine texts come in, 6 among them three times and in falling order; the
                         // rule ends up with the seven days 0 to 6, rising.
                         EXPECT_EQ(e.RepeatRule.WeekdayCount, 7);
                         EXPECT_EQ(e.RepeatRule.Weekdays[0], 0);
                         EXPECT_EQ(e.RepeatRule.Weekdays[6], 6);
                     }},
        LotusReadRow{"ManyMonthDaysKeepWhatTheRuleHolds",
                     LotusRepeating({LotusText("RepeatUnit", S("MD")), LotusTexts("RepeatAdjust", LotusCounting(40))}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.DayCount, LotusMaxDays);
                         // Texts count from "1", so the last slot holding LotusMaxDays shows that
                         // the first values are kept and the surplus is dropped.
                         EXPECT_EQ(e.RepeatRule.Days[LotusMaxDays - 1], LotusMaxDays);
                     }},
        LotusReadRow{"ManyWeekPositionsKeepWhatTheRuleHolds",
                     LotusRepeating({LotusText("RepeatUnit", S("MP")), LotusTexts("RepeatAdjust", LotusCounting(40))}),
                     [](const TLotusEvent &e) {
                         EXPECT_EQ(e.RepeatRule.Positions[LotusMaxWeekPositions - 1].Week, LotusMaxWeekPositions - 1);
                         // The array has one slot more than LotusMaxWeekPositions, so a full list
                         // still ends with the 255 mark. Code that walks the positions up to that
                         // mark depends on it.
                         EXPECT_EQ(e.RepeatRule.Positions[LotusMaxWeekPositions].Week, 255);
                     }},
        LotusReadRow{"InstanceDatesWithoutRepeatDates",
                     LotusRepeating({LotusDates("RepeatInstanceDates", {LotusAt(2030, 4, 1), LotusAt(2030, 3, 1)})}),
                     [](const TLotusEvent &e) {
                         // RepeatInstanceDates stands in when RepeatDates is missing, and is
                         // sorted the same way: 1 March comes before 1 April.
                         ASSERT_EQ(e.Dates.size(), 2);
                         EXPECT_EQ(e.Dates[0].Start, LotusAt(2030, 3, 1));
                     }},
        LotusReadRow{"OtherTypesAreFive",
                     {LotusText("AppointmentType", S("7"))},
                     [](const TLotusEvent &e) { EXPECT_EQ(e.EventType, 5); }},
        LotusReadRow{"MeetingIsKept",
                     {LotusText("AppointmentType", S("3")), LotusText("Subject", S("Встреча")),
                      LotusText("Location", S("Room")), LotusText("Body", S("Agenda"))},
                     [](const TLotusEvent &e) {
                         // Type 3 passes through unchanged, whereas the 7 of the row above is
                         // folded into 5.
                         EXPECT_EQ(e.EventType, 3);
                         EXPECT_EQ(e.Subject, S("Встреча"));
                         EXPECT_EQ(e.Location, S("Room"));
                         EXPECT_EQ(e.Body, S("Agenda"));
                     }},
        LotusReadRow{"MissingItemsReadAsEmpty", {}, [](const TLotusEvent &e) {
                         EXPECT_TRUE(e.Subject.isEmpty());
                         EXPECT_FALSE(e.Start.isValid());
                         // A missing type reads as 0 and is not folded into 5 like an unknown
                         // number.
                         EXPECT_EQ(e.EventType, 0);
                         // Without a Repeats item the rule stays equal to a freshly made one.
                         EXPECT_EQ(e.RepeatRule, LotusRepeatRule());
                         EXPECT_TRUE(e.UNID.isEmpty());
                         EXPECT_TRUE(e.Dates.isEmpty());
                     }}),
    [](const ::testing::TestParamInfo<LotusReadRow> &info) { return std::string(info.param.name); });

// An instance is dropped when its parent or its ApptUNID names a repeating appointment that was
// read: 0004 goes by its parent, 0005 by its ApptUNID. 0002 stays because 00FF is not among the
// documents, and 0006 stays because identities are compared exactly, trailing space included.
TEST(LotusCalendarRead, InstancesOfARepeatingAppointmentAreDroppedAndTheRestKeepTheirOrder)
{
    LotusCalendarRig rig({
        LotusDocument(S("0001"), {LotusText("Subject", S("single"))}),
        LotusDocument(S("0002"), {LotusText("Subject", S("orphan instance"))}, S("00FF")),
        LotusDocument(S("0003"), {LotusText("Subject", S("weekly")), LotusText("Repeats", S("1")),
                                  LotusText("ApptUNID", S("0003"))}),
        LotusDocument(S("0004"), {LotusText("Subject", S("instance")), LotusText("Repeats", S("1"))}, S("0003")),
        LotusDocument(S("0005"), {LotusText("Subject", S("copy")), LotusText("ApptUNID", S("0003"))}),
        LotusDocument(S("0006"), {LotusText("Subject", S("almost")), LotusText("ApptUNID", S("0003 "))}),
    });
    QList<int> positions;
    rig.storage->OnProcess = [&](const TLotusObject *sender, int stage, int position, int maximum, const QString &) {
        EXPECT_EQ(sender, rig.calendar);
        EXPECT_EQ(stage, lpsCalendarStep);
        // Progress runs over documents, not events: six steps are told although four events
        // remain.
        EXPECT_EQ(maximum, 6);
        positions << position;
    };
    rig.calendar->LoadEvents();
    EXPECT_EQ(positions, (QList<int>{0, 1, 2, 3, 4, 5}));
    QStringList subjects;
    QByteArrayList unids;
    for (int i = 0; i < rig.calendar->GetEventCount(); ++i) {
        subjects << rig.calendar->GetEvent(i)->Subject;
        unids << rig.calendar->GetEvent(i)->UNID;
    }
    // The repeating appointment moves to the front, ahead of "single", which was read before it;
    // the others follow in document order.
    EXPECT_EQ(subjects, (QStringList{S("weekly"), S("single"), S("orphan instance"), S("almost")}));
    // With no ApptUNID of its own, the orphan takes its parent's identity, 00FF; the single
    // appointment has neither and stays empty.
    EXPECT_EQ(unids, (QByteArrayList{"0003", "", "00FF", "0003 "}));
}

// The sample's appointments handed on to an import callback.
class LotusHandOn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set once the rig is built, so the records hold what the test itself sets off. Stages are
        // noted for any report, texts just for events that were handed on.
        rig.storage->OnProcess = [this](const TLotusObject *, int stage, int, int, const QString &text) {
            stages << stage;
            if (stage == lpsEventHandedOn)
                handedOn << text;
        };
    }

    LotusCalendarRig rig{LotusSampleFolder()};
    QList<int> stages;
    QStringList handedOn;
};

TEST_F(LotusHandOn, AnEqualRangeHandsOnEveryEventWithItsPosition)
{
    QList<int> indexes;
    int counted = 0;
    // An empty range has equal limits and filters nothing. The 7 has no meaning here beyond having
    // to reach the callback unchanged.
    rig.calendar->ExportAll({}, 7, true, [&](int index, int count, int value, TLotusCalendar &calendar,
                                            TLotusEvent &event) {
        EXPECT_EQ(value, 7);
        EXPECT_EQ(&calendar, rig.calendar);
        // The callback gets a lent event of its own; the position is the index.
        EXPECT_EQ(event.Index, 0);
        EXPECT_EQ(event.Subject, calendar.GetEvent(index)->Subject);
        EXPECT_EQ(event.Dates, calendar.GetEvent(index)->Dates);
        indexes << index;
        counted = count;
        return true;
    });
    // Guards against a sample without events, for which the comparisons below would prove little.
    ASSERT_GT(counted, 0);
    EXPECT_EQ(counted, rig.calendar->GetEventCount());
    EXPECT_EQ(indexes.size(), counted);
    EXPECT_EQ(stages.first(), lpsStart);
    EXPECT_EQ(stages.last(), lpsDone);
    EXPECT_EQ(handedOn.size(), counted);
}

TEST_F(LotusHandOn, ARangeHandsOnTheEventsWithInstancesInsideWithJustThose)
{
    QHash<QString, QList<QDateTime>> seen;
    // The limits are instance starts: both count.
    rig.calendar->ExportAll({LotusAt(2030, 3, 4, 7, 0), LotusAt(2030, 3, 6, 7, 0)}, 0, true,
                            [&](int, int, int, TLotusCalendar &, TLotusEvent &event) {
                                // A one-off appointment goes on as itself, without dates.
                                if (event.Dates.isEmpty())
                                    seen[event.Subject] << event.Start;
                                // Dates has already been cut down to the range, so what is
                                // collected here is what an import would see.
                                for (const LotusDateRange &range : std::as_const(event.Dates))
                                    seen[event.Subject] << range.Start;
                                return true;
                            });
    // A missing subject yields an empty list and fails its comparison; the count at the end
    // catches subjects that should not be there.
    EXPECT_EQ(seen.value(S("Morning run")), (QList<QDateTime>{LotusAt(2030, 3, 4, 7, 0), LotusAt(2030, 3, 6, 7, 0)}));
    EXPECT_EQ(seen.value(S("Choir practice")), (QList<QDateTime>{LotusAt(2030, 3, 4, 18, 0)}));
    EXPECT_EQ(seen.value(S("Pay the bills")), (QList<QDateTime>{LotusAt(2030, 3, 5, 10, 0)}));
    EXPECT_EQ(seen.value(S("Dentist")), (QList<QDateTime>{LotusAt(2030, 3, 4, 9, 0)}));
    EXPECT_EQ(seen.value(S("Team lunch")), (QList<QDateTime>{LotusAt(2030, 3, 5, 12, 0)}));
    // "Call the bank" starts after the range, the conference long after it.
    EXPECT_EQ(seen.size(), 5);
}

TEST_F(LotusHandOn, AFalseAnswerStopsTheWalk)
{
    int calls = 0;
    rig.calendar->ExportAll({}, 0, true, [&](int, int, int, TLotusCalendar &, TLotusEvent &) {
        ++calls;
        // A false answer ends the walk and also means that this event was not taken, so it is not
        // told as handed on.
        return false;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stages.first(), lpsStart);
    // Stopping early still ends with lpsDone, so a listener can rely on it to close what lpsStart
    // opened.
    EXPECT_EQ(stages.last(), lpsDone);
    EXPECT_TRUE(handedOn.isEmpty());
}

TEST_F(LotusHandOn, AThrowingCallbackIsLoggedAndTheWalkGoesOn)
{
    int calls = 0;
    rig.calendar->ExportAll({}, 0, true, [&](int index, int, int, TLotusCalendar &, TLotusEvent &) -> bool {
        ++calls;
        // The first event throws, so the calls after it prove that the walk continues.
        if (index == 0)
            throw std::runtime_error("no room in the phone");
        return true;
    });
    EXPECT_EQ(calls, rig.calendar->GetEventCount());
    // The logged line is a fixed text; the exception's own message is not part of it.
    EXPECT_EQ(rig.storage->Errors.last(), S("TLotusCalendar.ExportAll Error while processing record..."));
    EXPECT_EQ(rig.storage->Errors.count(rig.storage->Errors.last()), 1);
    // The event whose callback threw is left out of the handed-on reports, hence one fewer than
    // the calls.
    EXPECT_EQ(handedOn.size(), calls - 1);
    EXPECT_EQ(stages.count(lpsStart), 1);
    EXPECT_EQ(stages.last(), lpsDone);
}

TEST(LotusCalendarRead, SelectingTakesTheInstancesByStartOrByStartAndEnd)
{
    LotusCalendarRig rig({LotusDocument(S("0001"), {})});
    auto event = std::make_unique<TLotusEvent>();
    event->Subject = S("course");
    event->Dates = {{LotusAt(2030, 1, 1, 9, 0), LotusAt(2030, 1, 1, 11, 0)},
                    {LotusAt(2030, 1, 2, 9, 0), LotusAt(2030, 1, 2, 11, 0)}};
    // LoadEvents is not called, so the rig's document never turns into an event and the two made
    // here are the whole list.
    rig.calendar->Events.push_back(std::move(event));
    // A one-off appointment: no instance dates, its own start and end.
    auto single = std::make_unique<TLotusEvent>();
    single->Subject = S("dentist");
    // Differs from the default, to show below that a selected event keeps its index.
    single->Index = 1;
    single->Start = LotusAt(2030, 1, 2, 10, 30);
    single->End = LotusAt(2030, 1, 2, 12, 0);
    rig.calendar->Events.push_back(std::move(single));
    using Mode = TLotusCalendar::TSelectMode;
    // Limits are inclusive. In the first row the course's first instance counts by its end at
    // 11:00 and the second by its start at 9:00, giving 2; asking for both limits inside gives 0.
    // Merely spanning the range is not enough: from 11:00 to 11:30 the dentist, 10:30 to 12:00,
    // has neither limit inside and is left out, while a range up to 12:00 takes him in by his end.
    const struct
    {
        LotusDateRange range;
        Mode mode;
        // How many of the course's dates remain; 0 means that the course is not selected at all.
        int instances;
        bool dentist;
    } rows[] = {
        {{LotusAt(2030, 1, 1, 10, 0), LotusAt(2030, 1, 2, 10, 0)}, Mode::StartOrEnd, 2, false},
        {{LotusAt(2030, 1, 1, 10, 0), LotusAt(2030, 1, 2, 10, 0)}, Mode::StartAndEnd, 0, false},
        {{LotusAt(2030, 1, 1, 9, 0), LotusAt(2030, 1, 1, 11, 0)}, Mode::StartAndEnd, 1, false},
        {{LotusAt(2030, 1, 3), LotusAt(2030, 1, 4)}, Mode::StartOrEnd, 0, false},
        {{LotusAt(2030, 1, 2), LotusAt(2030, 1, 3)}, Mode::StartAndEnd, 1, true},
        // The one-off appointment's limits count like an instance's.
        {{LotusAt(2030, 1, 2, 11, 0), LotusAt(2030, 1, 2, 11, 30)}, Mode::StartOrEnd, 1, false},
        {{LotusAt(2030, 1, 2, 11, 0), LotusAt(2030, 1, 2, 12, 0)}, Mode::StartOrEnd, 1, true},
        {{LotusAt(2030, 1, 2, 11, 0), LotusAt(2030, 1, 2, 12, 0)}, Mode::StartAndEnd, 0, false},
        // A range of a few seconds (or a reversed one) takes every instance.
        {{LotusAt(2031, 1, 1), LotusAt(2031, 1, 1).addSecs(8)}, Mode::StartAndEnd, 2, true},
        {{LotusAt(2031, 1, 2), LotusAt(2031, 1, 1)}, Mode::StartAndEnd, 2, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.range.Start.toString(Qt::ISODate).toStdString());
        // The rows share one calendar, so selecting must leave the stored events whole: the later
        // rows expect both instances again after earlier ones took one or none.
        const auto selected = rig.calendar->SelectEvents(row.range, row.mode);
        // However many instances match, they come back as dates of one event.
        const size_t courses = row.instances ? 1 : 0;
        ASSERT_EQ(selected.size(), courses + (row.dentist ? 1 : 0));
        if (courses) {
            EXPECT_EQ(selected[0]->Subject, S("course"));
            EXPECT_EQ(selected[0]->Dates.size(), row.instances);
        }
        if (row.dentist) {
            // Selection keeps the list's order, so the dentist is last whether or not the course
            // comes before him.
            const TLotusEvent &dentist = *selected.back();
            EXPECT_EQ(dentist.Subject, S("dentist"));
            EXPECT_EQ(dentist.Index, 1);
            EXPECT_EQ(dentist.Start, LotusAt(2030, 1, 2, 10, 30));
            EXPECT_EQ(dentist.End, LotusAt(2030, 1, 2, 12, 0));
            // A one-off appointment is matched by its own start and end, without an instance being
            // made up for it.
            EXPECT_TRUE(dentist.Dates.isEmpty());
        }
    }
}

TEST(LotusCalendarRead, WithoutACallbackNothingHappens)
{
    LotusCalendarRig rig({LotusDocument(S("0001"), {})});
    bool told = false;
    rig.storage->OnProcess = [&](const TLotusObject *, int, int, int, const QString &) { told = true; };
    rig.calendar->ExportAll({}, 0, true, {});
    EXPECT_FALSE(told);
    // The document is there to be read, so a count of 0 shows that ExportAll turns back before
    // loading, not just before reporting.
    EXPECT_EQ(rig.calendar->GetEventCount(), 0);
}

} // namespace
