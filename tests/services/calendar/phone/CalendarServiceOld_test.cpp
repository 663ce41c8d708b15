// The calendar service on phones that name entries by numeric IDs, against
// the simulated agent: what the requests carry, how a read fills the
// calendar, how a write deletes, adds and changes, and that no read or
// write that ends early costs the phone an entry.

#include "CalendarServiceRig.h"
#include "link/phone/EntryTexts.h"
#include "link/phone/PhoneErrorTexts.h"
#include "link/phone/PhoneProgress.h"
#include "services/calendar/CalendarProgressTexts.h"

#include "support/BytesByHand.h"
#include "CalendarTestSupport.h"


using namespace CalendarServiceTest;
using CalendarTest::At;

namespace CalendarServiceTest {

// Turns a calendar into sorted text lines, one per entry, so that two calendars can be compared
// with a single EXPECT_EQ and a mismatch prints the fields that differ. IDs and UIDs are left out,
// as are the to-do priority and the end of a repeat, so a difference in those does not show here
// and needs its own check.
QStringList Summary(TSymbianCalendar &calendar)
{
    QStringList lines;
    for (int i = 0; i < calendar.GetCount(); ++i) {
        T7650CalendarBasicEntry *e = calendar.GetEntry(i);
        // An entry marked deleted stays in the container after a write, while a fresh read of the
        // phone does not bring it back, so it has to be skipped for the two sides to match.
        if (e->Deleted || e->GetStorage() == 1)
            continue;
        QStringList days;
        for (int d = 0; d < e->RecDays.GetCount(); ++d) {
            const TRecDay *day = e->RecDays.GetDay(d);
            // The four numbers keep the kinds of repeat days apart: a day of the month fills the
            // second place, a weekday the first, and a weekday within a month the first and the
            // third.
            days << QStringLiteral("%1/%2/%3/%4").arg(day->Day).arg(day->DayNum).arg(day->Week).arg(day->Month);
        }
        // The repeat days are joined with spaces and the fields with bars, so an entry gives the
        // same number of fields however many repeat days it has.
        lines << QStringList{QString::number(e->GetEntryType()), e->GetText(), e->Location, e->NotesText,
                             QString::fromStdString(CalendarTest::Show(e->GetStartDate())),
                             QString::fromStdString(CalendarTest::Show(e->GetEndDate())),
                             QString::number(e->GetHasAlarm()), QString::number(CalendarTest::Minutes(e->AlarmTime)),
                             QString::number(e->GetRepeating()), QString::number(e->Recurrence),
                             e->Exceptions.GetCommaText(), days.join(QLatin1Char(' '))}
                     .join(QLatin1Char('|'));
    }
    // Sorting makes the result independent of the order in which the entries entered the
    // container, which may differ between an edited calendar and one read afresh.
    lines.sort();
    return lines;
}

} // namespace CalendarServiceTest

namespace {

// Six entries over three 4/7 pages: an appointment with an alarm, a to-do
// without a due date, an event, an anniversary, a weekly and a monthly
// appointment.
const char *const kOlderCalendar = R"({"pageSize": 2, "entries": [
  {"id": 11, "type": 1, "text": "Dentist", "location": "Clinic", "notes": "Bring the card",
   "start": "2007-05-10T10:00:00", "end": "2007-05-10T11:00:00", "alarm": {"daysBefore": 1, "minuteOfDay": 450}},
  {"id": 12, "type": 2, "text": "Buy milk", "priority": 1},
  {"id": 13, "type": 3, "text": "Holiday", "start": "2007-06-01T00:00:00", "end": "2007-06-03T00:00:00"},
  {"id": 14, "type": 4, "text": "Wedding day", "start": "2001-07-07T00:00:00", "hasBaseYear": true, "baseYear": 2001},
  {"id": 15, "type": 1, "text": "Team meeting", "start": "2007-05-07T09:00:00", "end": "2007-05-07T10:00:00",
   "repeat": {"recurrence": 2, "start": "2007-05-07T09:00:00", "end": "2007-12-31T00:00:00",
              "exceptions": ["2007-05-14"], "days": [{"day": 1}, {"day": 3}]}},
  {"id": 16, "type": 1, "text": "Rent", "start": "2007-05-01T08:00:00", "end": "2007-05-01T08:30:00",
   "repeat": {"recurrence": 3, "start": "2007-05-01T08:00:00", "end": "2008-05-01T00:00:00",
              "days": [{"dayNum": 1}, {"dayNum": 31}]}}
]})";

// A reply's text never reads past the reply, and the status needs its word.
TEST(CalendarWire, RepliesAreReadOnlyAsFarAsTheyGo)
{
    // The field next is the position that follows the text, counted from 1 as the start position
    // is. A caller reading several texts in a row depends on it being right even when the text was
    // cut.
    struct Case
    {
        const char *name;
        QByteArray reply;
        QString text;
        qsizetype next;
    };
    const QByteArray head = H("0004 000A 0000 0000");
    // The head is eight bytes, so the count stands at position 9 and the text at 11. The count is
    // in bytes: 4 means two characters and next 11 + 4 = 15. With a count of 0xFF and two bytes
    // left, next stops at 13, just past the twelve-byte reply. A NUL shortens the text but not the
    // step to 15, and a missing count still moves next over its two bytes to 11.
    const Case cases[] = {
        {"whole", head + H("0004 0041 0042"), QStringLiteral("AB"), 15},
        {"count beyond the end", head + H("00FF 0041"), QStringLiteral("A"), 13},
        {"ends at NUL", head + H("0004 0041 0000"), QStringLiteral("A"), 15},
        {"no count", head, QString(), 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype next = 0;
        EXPECT_EQ(CalendarReplyText(c.reply, 9, next), c.text);
        EXPECT_EQ(next, c.next);
    }
    EXPECT_EQ(CalendarReplyStatus(QByteArray()), clNoReply);
    // The status is the fourth 16-bit word, bytes 7 and 8. Seven bytes hold half of it, which
    // counts as no reply and not as a status of zero.
    EXPECT_EQ(CalendarReplyStatus(H("0004 0008 0000 00")), clNoReply);
    // The word holds the phone's error code, negative: its magnitude is the
    // status, and the low byte of that.
    EXPECT_EQ(CalendarReplyStatus(H("0004 0008 0002 FFF2")), 14);
    // A positive word gives the same status as its negative: 0xFFF2 is -14 and 0x000E is 14, and
    // both yield 14.
    EXPECT_EQ(CalendarReplyStatus(H("0004 0008 0002 000E")), 14);
    EXPECT_EQ(CalendarReplyStatus(H("0004 0008 0002 FFFF")), 1);
    // 0x0102 is 258, and its low byte is 2.
    EXPECT_EQ(CalendarReplyStatus(H("0004 0008 0002 0102")), 2);
    // The leading count is in bytes and is taken after CR LF has become the single character
    // U+2029: three characters remain, so it is 6 and not 8.
    EXPECT_EQ(CalendarRequestText(QStringLiteral("a\r\nb")), H("0006 0061 2029 0062"));
}

// The six entries of kOlderCalendar are in place before a test body runs. A test that changes the
// phone or installs a fault does so through sim, and further calendars reach the same phone
// through link.
class OlderCalendarTest : public CalendarRig
{
protected:
    void SetUp() override { Begin(CalendarPhone(kOlderCalendar), OlderModel); }
};

// Checks the requests as well as the result. The agenda payload is three big-endian minutes of the
// day: 0x021C is 540, or 9 * 60, and 0x030C is 780, or 13 * 60.
TEST_F(OlderCalendarTest, AReadFillsTheCalendarWithEveryTypeAsThePhoneHasIt)
{
    TCallbackLog log;
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true, log.Callbacks()), clDone);
    EXPECT_EQ(log.Finished, 1);
    EXPECT_EQ(log.FinishResult, clDone);
    ASSERT_EQ(calendar.GetCount(), 6);
    EXPECT_FALSE(link->Busy);
    // The agenda opens with 09:00, 13:00 and 09:00 and is closed again.
    EXPECT_EQ(PayloadsOf(AgentRequest::OpenAgenda), QList<QByteArray>{H("02 1C 03 0C 02 1C")});
    EXPECT_EQ(CountOf(AgentRequest::CloseAgenda), 1);
    // With two IDs to a page, six entries take exactly three requests: the last full page is not
    // followed by a request for an empty one.
    EXPECT_EQ(CountOf(AgentRequest::ReadEntryIdPage), 3);

    T7650CalendarBasicEntry *dentist = Find(calendar, QStringLiteral("Dentist"));
    ASSERT_TRUE(dentist);
    EXPECT_EQ(dentist->GetID(), 11);
    EXPECT_EQ(dentist->Location, QStringLiteral("Clinic"));
    EXPECT_EQ(dentist->GetStartDate(), At(2007, 5, 10, 10));
    EXPECT_TRUE(dentist->GetHasAlarm());
    EXPECT_EQ(dentist->AlarmDaysBefore, 1);
    // The phone stores the alarm as one day before at minute 450, which is 07:30. The calendar
    // keeps the day count and the time of day in separate fields.
    EXPECT_EQ(CalendarTest::Minutes(dentist->AlarmTime), 450);
    EXPECT_FALSE(dentist->GetChanged());
    EXPECT_EQ(dentist->GetStorage(), 0);

    auto *milk = dynamic_cast<T7650CalendarToDo *>(Find(calendar, QStringLiteral("Buy milk")));
    ASSERT_TRUE(milk);
    // A missing due date must show in both ways, as not dated and as a due date of 0, since
    // calling code may look at either.
    EXPECT_FALSE(milk->GetIsDated());
    EXPECT_EQ(milk->GetDueDate(), 0);
    EXPECT_EQ(milk->GetPriority(), 1);

    // Monthly by date on the 1st and the 31st; the exception of the weekly
    // one arrives as its day number.
    T7650CalendarBasicEntry *rent = Find(calendar, QStringLiteral("Rent"));
    ASSERT_TRUE(rent);
    ASSERT_EQ(rent->RecDays.GetCount(), 2);
    EXPECT_EQ(rent->RecDays.GetDay(0)->DayNum, 1);
    EXPECT_EQ(rent->RecDays.GetDay(1)->DayNum, 31);
    T7650CalendarBasicEntry *meeting = Find(calendar, QStringLiteral("Team meeting"));
    ASSERT_TRUE(meeting);
    // The exception is compared as a whole number because the cast drops the time of day: the
    // meeting starts at 09:00, but the exception names the day alone.
    EXPECT_EQ(meeting->Exceptions.Values(), QList<qint32>{qint32(At(2007, 5, 14))});
    EXPECT_EQ(meeting->RecDays.GetCount(), 2);
}

TEST_F(OlderCalendarTest, ATypeSetReadsOnlyItsEntries)
{
    ASSERT_EQ(calendar.ReadAll(0, clToDoTypes, true), clDone);
    ASSERT_EQ(calendar.GetCount(), 1);
    EXPECT_EQ(calendar.GetEntry(0)->GetText(), QStringLiteral("Buy milk"));
    // 0x0C is 12, the ID of "Buy milk". A single request shows that entries of other types are not
    // fetched at all, rather than fetched and then dropped.
    EXPECT_EQ(PayloadsOf(AgentRequest::ReadEntryCommon), QList<QByteArray>{H("00 00 00 0C")});

    // Entries of the other types, read before, keep their place on the phone.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(calendar.ReadAll(0, clToDoTypes, true), clDone);
    T7650CalendarBasicEntry *dentist = Find(calendar, QStringLiteral("Dentist"));
    ASSERT_TRUE(dentist);
    EXPECT_EQ(dentist->GetID(), 11);
    EXPECT_EQ(dentist->GetStorage(), 0);
}

// An entry the phone deleted and the user did not touch goes from the
// computer too; it is no entry of the computer's own.
TEST_F(OlderCalendarTest, AReadAgainUpdatesTheSameEntriesAndDropsTheVanishedOnes)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    // The pointer is kept across the second read on purpose, to compare it with what Find returns
    // afterwards.
    T7650CalendarBasicEntry *dentist = Find(calendar, QStringLiteral("Dentist"));
    ASSERT_TRUE(Find(calendar, QStringLiteral("Rent")));
    sim->WithPhone([](PhoneDescription &p) {
        p.calendar.entries[0].notes = QStringLiteral("Bring the new card");
        p.calendar.entries.removeLast();
    });

    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    EXPECT_EQ(calendar.GetCount(), 5);
    // The second read updates the existing object instead of replacing it, so pointers to entries
    // that are still on the phone stay valid. A pointer to a vanished entry such as "Rent" must
    // not be used after the read.
    EXPECT_EQ(Find(calendar, QStringLiteral("Dentist")), dentist);
    EXPECT_EQ(dentist->NotesText, QStringLiteral("Bring the new card"));
    EXPECT_FALSE(Find(calendar, QStringLiteral("Rent")));
    // The vanished entry leaves no deletion behind, so a later write has nothing to ask of the
    // phone on its account.
    EXPECT_EQ(calendar.GetDeletedCount(), 0);
}

// Faults of the agent that end a read, by their result and callbacks.
TEST_F(OlderCalendarTest, FailuresOfTheAgentEndTheReadWithTheirResult)
{
    // The field finished tells how often the finish callback ran. It is 0 for the refused agenda,
    // where the return value alone reports the failure, and 1 once the read has got past the
    // opening.
    struct Case
    {
        const char *name;
        std::function<void(PhoneSim &)> fault;
        qint32 result;
        int finished;
    };
    // The two statuses for an agenda in use are one code in two widths: 242 is 0xF2, the low byte
    // of 0xFFF2, which is -14. The number after a refusal's bytes picks which request is refused,
    // so the second sync request fails after one entry has gone through.
    const Case cases[] = {
        // An agenda in use opens as well, whichever way the agent says it.
        {"opened already", [](PhoneSim &s) { s.WithPhone([](PhoneDescription &p) { p.calendar.openStatus = 242; }); },
         clDone, 1},
        {"in use", [](PhoneSim &s) { s.WithPhone([](PhoneDescription &p) { p.calendar.openStatus = 0xFFF2; }); },
         clDone, 1},
        {"refused agenda", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::OpenAgenda, H("00 05")); },
         clCommunicationError, 0},
        // A page that does not echo its number plus one, whatever its status.
        {"page not echoed",
         [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadEntryIdPage, H("00 00 00 05 00 00 00")); },
         clReadIdsError, 1},
        {"sync refused", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadSyncData, H("00 01"), 2); },
         ReadRefusal(1), 1},
        // A failed own part ends the read as a failure, not as success.
        {"part refused", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadEventPart, H("00 01")); },
         ReadRefusal(1), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCallbackLog log;
        // A new calendar for each case keeps entries read under one fault from affecting the next.
        // The model number has to be set before UpdateModelFlags, which takes no argument and
        // works from what the object holds.
        T7650Calendar fresh(nullptr);
        fresh.ModelNumber = OlderModel;
        fresh.UpdateModelFlags();
        fresh.SetTransport(link.get());
        c.fault(*sim);
        EXPECT_EQ(fresh.ReadAll(0, clAllTypes, true, log.Callbacks()), c.result);
        EXPECT_EQ(log.Finished, c.finished);
        // The link must be released on failure too, or the next case would end as busy before
        // sending anything.
        EXPECT_FALSE(link->Busy);
        // The simulator is shared by all cases, so every fault the table can install is taken back
        // here, whichever was used. A request number of 0 removes a refusal.
        sim->WithPhone([](PhoneDescription &p) { p.calendar.openStatus = 0; });
        sim->RefuseRequest(AgentRequest::OpenAgenda, {}, 0);
        sim->RefuseRequest(AgentRequest::ReadEntryIdPage, {}, 0);
        sim->RefuseRequest(AgentRequest::ReadSyncData, {}, 0);
        sim->RefuseRequest(AgentRequest::ReadEventPart, {}, 0);
    }
}

// A read that ends early tells why: the phone's own reason for a step it
// refused, the disconnection for a link that went away; never a lack of
// memory that nobody reported.
TEST_F(OlderCalendarTest, AReadThatEndsEarlyTellsItsOwnReason)
{
    // The refusal bytes are the phone's own negative codes in 16 bits: FF FF is -1, FF F2 is -14
    // and FF FB is -5. A reply lost while the link stays up has no such code and gets the general
    // text.
    const struct
    {
        const char *Name;
        std::function<void(PhoneSim &)> Fault;
        QString Text;
    } cases[] = {
        {"entry refused", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadEntryCommon, H("FF FF"), 2); },
         PhoneErrorText(-1)},
        {"sync refused", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadSyncData, H("FF F2"), 2); },
         PhoneErrorText(-14)},
        {"part refused", [](PhoneSim &s) { s.RefuseRequest(AgentRequest::ReadEventPart, H("FF FB")); },
         PhoneErrorText(-5)},
        {"no reply, link up", [](PhoneSim &s) { s.LoseReplyAt(AgentRequest::ReadEntryCommon, 2); },
         QStringLiteral("Can't read calendar now")},
        {"link cut at an entry", [](PhoneSim &s) { s.HangUpAt(AgentRequest::ReadEntryCommon, 2); },
         QStringLiteral("The phone was disconnected.")},
        {"link cut at a part", [](PhoneSim &s) { s.HangUpAt(AgentRequest::ReadEventPart, 1); },
         QStringLiteral("The phone was disconnected.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case uses what SetUp built. The later ones build the rig again, because a case
        // that cut the link leaves nothing to go on with, and faults of earlier cases would still
        // be installed.
        if (&c != &cases[0]) {
            TearDown();
            Begin(CalendarPhone(kOlderCalendar), OlderModel);
            // A fatal assertion inside a called function leaves that function alone, so the test
            // has to check for it here before it uses the rig.
            ASSERT_FALSE(HasFatalFailure());
        }
        // The case that loses a reply has to wait for the timeout to run out; a small value keeps
        // that wait short.
        calendar.Timeout = 300;
        c.Fault(*sim);
        TCallbackLog log;
        // Abort makes the fault the result of the read. With phoneChoiceIgnore a refused entry
        // would be skipped and the read would end as done, leaving no reason to show.
        log.Choice = phoneChoiceAbort;
        const qint32 result = calendar.ReadAll(0, clAllTypes, true, log.Callbacks());
        EXPECT_EQ(log.FinishResult, result);
        const QString text = CalendarEntryTexts().ResultText(phoneOpRead, result, nullptr);
        EXPECT_EQ(text, c.Text) << result;
        // The wording for to-dos may differ, so this compares just whether there is a text at all.
        EXPECT_EQ(ToDoEntryTexts().ResultText(phoneOpRead, result, nullptr).isEmpty(), c.Text.isEmpty()) << result;
    }
}

TEST_F(OlderCalendarTest, AnEntryOfAnUnknownTypeBuildsNothingButIsClosed)
{
    // The same ten bytes answer the request for each of the six entries, so none of them has a
    // type the calendar can build.
    sim->On(AgentRequest::ReadEntryCommon, [](const SimRequest &rq, SimReply &rp) {
        rq.phone.calendar.readEntry = 0;
        rp.Bytes(H("00 00 00 05 00 00 00 00 00 00"));
    });
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    EXPECT_EQ(calendar.GetCount(), 0);
    // Six of each request show that an entry that builds nothing still goes through the remaining
    // steps. It does not stop the read and does not stay open on the phone.
    EXPECT_EQ(CountOf(AgentRequest::ReadSyncData), 6);
    EXPECT_EQ(CountOf(AgentRequest::CloseEntry), 6);
}

TEST_F(OlderCalendarTest, BusyAndDeclinedStartsEndBeforeAnyRequest)
{
    TCallbackLog busy;
    // The test plays the part of another operation that holds the link.
    link->Busy = true;
    EXPECT_EQ(calendar.ReadAll(0, clAllTypes, true, busy.Callbacks()), clCheckingConnection);
    EXPECT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes, busy.Callbacks()), clCheckingConnection);
    // A busy start runs the finish callback, once for the read and once for the write. A declined
    // start, below, does not run it.
    EXPECT_EQ(busy.Finished, 2);
    EXPECT_EQ(busy.FinishResult, clCheckingConnection);
    // Busy belongs to whoever set it.
    EXPECT_TRUE(link->Busy);
    link->Busy = false;

    TCallbackLog declined;
    declined.Decline = true;
    EXPECT_EQ(calendar.ReadAll(0, clAllTypes, true, declined.Callbacks()), clNotStarted);
    EXPECT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes, declined.Callbacks()), clNotStarted);
    EXPECT_EQ(declined.Finished, 0);
    // The count covers both halves of the test: neither the busy nor the declined starts reached
    // the phone.
    EXPECT_EQ(sim->RequestCount(), 0);
}

TEST_F(OlderCalendarTest, ARoundTripKeepsWhatTheUserMade)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    Find(calendar, QStringLiteral("Dentist"))->SetText(QStringLiteral("Dentist, Dr. Øberg"));
    // The flag is set directly on the entry, which stays in the container. The write must still
    // find it and delete ID 13, sent as 0x0D.
    Find(calendar, QStringLiteral("Holiday"))->Deleted = true;
    auto toDo = std::make_unique<T7650CalendarToDo>(&calendar);
    toDo->SetText(QStringLiteral("Call\r\nback"));
    toDo->SetDueDate(At(2007, 6, 15));
    toDo->SetPriority(3);
    toDo->SetChanged(true);
    calendar.AddEntry(std::move(toDo));
    auto monthly = std::make_unique<T7650CalendarAppointment>(&calendar);
    monthly->SetText(QStringLiteral("Club"));
    monthly->SetStartDate(At(2007, 5, 8, 19, 30));
    monthly->SetEndDate(At(2007, 5, 8, 21));
    monthly->IsRepeating = true;
    monthly->Recurrence = 4;
    monthly->RepStartDate = At(2007, 5, 8);
    monthly->RepEndDate = At(2008, 5, 8);
    monthly->RepeatForever = false;
    // Day 2 and Week 2 name the second Tuesday of a month, and 8 May 2007 is one, so the start
    // date and the rule agree.
    std::unique_ptr<TRecDay> day = monthly->RecDays.NewDay();
    day->Day = 2;
    day->Week = 2;
    monthly->RecDays.AddDay(std::move(day));
    monthly->SetChanged(true);
    calendar.AddEntry(std::move(monthly));

    TCallbackLog log;
    ASSERT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes, log.Callbacks()), clDone);
    EXPECT_EQ(log.FinishResult, clDone);
    for (int i = 0; i < calendar.GetCount(); ++i)
        EXPECT_FALSE(calendar.GetEntry(i)->GetChanged());
    EXPECT_EQ(PayloadsOf(AgentRequest::DeleteEntry), QList<QByteArray>{H("00 00 00 0D")});
    // The two new entries are created. The ones already on the phone are changed under their own
    // IDs, so they do not appear twice.
    EXPECT_EQ(CountOf(AgentRequest::CreateEntry), 2);
    EXPECT_FALSE(PhoneTexts().contains(QStringLiteral("Holiday")));
    // CR LF travels as the paragraph separator.
    EXPECT_EQ(PhoneEntry(QStringLiteral("Call\u2029back")).priority, 3);

    // A second, empty calendar reads the phone back, so the comparison rests on what the phone
    // holds and not on what the first calendar remembers.
    T7650Calendar again(nullptr);
    again.ModelNumber = OlderModel;
    again.UpdateModelFlags();
    again.SetTransport(link.get());
    ASSERT_EQ(again.ReadAll(0, clAllTypes, true), clDone);
    QStringList expected = Summary(calendar);
    // A read does not turn the paragraph separator back into CR LF, so the expected text has to be
    // converted before comparing.
    expected.replaceInStrings(QStringLiteral("Call\r\nback"), QStringLiteral("Call\u2029back"));
    EXPECT_EQ(Summary(again), expected);
}

// The payload is a flag byte, the days as 32 bits and the minute as 32 bits: 07:30 is 7 * 60 + 30
// = 450, or 0x01C2. Without an alarm the flag 00 is sent alone, with no old days or minutes after
// it.
TEST_F(OlderCalendarTest, TheAlarmTravelsAsDaysAndAMinuteOfTheDay)
{
    T7650CalendarAppointment entry(&calendar);
    entry.SetStartDate(At(2007, 5, 10, 10));
    // The alarm time is a time of day on the zero date, so it carries no date of its own; the days
    // before go in the first argument.
    entry.SetAlarmFields(2, At(1899, 12, 30, 7, 30));
    calendar.WriteAlarm(entry);
    entry.HasAlarm = false;
    calendar.WriteAlarm(entry);
    EXPECT_EQ(PayloadsOf(AgentRequest::WriteAlarm),
              (QList<QByteArray>{H("01 00 00 00 02 00 00 01 C2"), H("00")}));
}

// ---- nothing the user has is lost ----

// Cancelling a read half-way, or skipping an entry that failed to read,
// leaves the calendar so that the next write deletes nothing on the phone.
TEST_F(OlderCalendarTest, AReadThatEndsEarlyCostsThePhoneNoEntry)
{
    struct Case
    {
        const char *name;
        qint32 cancelAt;
        bool skipFourth;
    };
    // The two cases end a read in different ways, one by cancelling and one by passing over an
    // entry, and must leave the same state behind.
    for (const Case c : {Case{"cancel", 4, false}, Case{"skip", 0, true}}) {
        SCOPED_TRACE(c.name);
        T7650Calendar desk(nullptr);
        desk.ModelNumber = OlderModel;
        desk.UpdateModelFlags();
        desk.SetTransport(link.get());
        int whole = 0;
        // OnReadWhole reports a read that covered the whole calendar. Counting the calls lets the
        // test tell the first, complete read from the second one.
        desk.OnReadWhole = [&whole] { ++whole; };
        // What the desktop kept from an earlier complete read.
        ASSERT_EQ(desk.ReadAll(0, clAllTypes, true), clDone);
        EXPECT_EQ(whole, 1);
        if (c.skipFourth)
            sim->RefuseRequest(AgentRequest::ReadEntryCommon, H("00 01"), 4, 1);
        // The refusal counts requests from the moment it is installed: the first read already sent
        // six, and the fourth of the second read is the one refused. Ignore then skips that entry
        // and goes on, so both cases return clDone, and OnReadWhole is the sign that something was
        // left out.
        TCallbackLog log;
        log.CancelAt = c.cancelAt;
        log.Choice = phoneChoiceIgnore;
        EXPECT_EQ(desk.ReadAll(0, clAllTypes, true, log.Callbacks()), clDone);
        // Ended early: not a read of the whole calendar.
        EXPECT_EQ(whole, 1);
        // Entries the second read did not reach must keep their ID and storage 0. The write below
        // would otherwise not know them as entries the phone already has.
        for (int i = 0; i < desk.GetCount(); ++i) {
            EXPECT_EQ(desk.GetEntry(i)->GetStorage(), 0) << desk.GetEntry(i)->GetText().toStdString();
            EXPECT_NE(desk.GetEntry(i)->GetID(), 0);
        }

        ASSERT_EQ(desk.WriteChanges(true, 0, true, clAllTypes), clDone);
        EXPECT_EQ(CountOf(AgentRequest::DeleteEntry), 0);
        EXPECT_EQ(PhoneTexts().size(), 6);
        // The simulator outlives the case, so its record is emptied to let the next case count its
        // deletions from zero.
        sim->ClearRequests();
    }
}

TEST_F(OlderCalendarTest, AHangUpInAReadPutsEveryMarkBackAndDisconnects)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    // One mark is made different from the rest. Putting all of them to 0 after the hang-up would
    // then fail the comparison, which asks for the former values.
    calendar.GetEntry(5)->SetStorage(1);
    QList<int> storages;
    for (int i = 0; i < calendar.GetCount(); ++i)
        storages << calendar.GetEntry(i)->GetStorage();

    // The link goes at the third entry, after two have been read, so the read has work under way
    // that it must put back.
    sim->HangUpAt(AgentRequest::ReadEntryCommon, 3);
    TCallbackLog log;
    bool whole = false;
    calendar.OnReadWhole = [&whole] { whole = true; };
    EXPECT_EQ(calendar.ReadAll(0, clAllTypes, true, log.Callbacks()), clLinkLost);
    EXPECT_FALSE(whole);
    EXPECT_EQ(log.FinishResult, clLinkLost);
    QList<int> after;
    for (int i = 0; i < calendar.GetCount(); ++i)
        after << calendar.GetEntry(i)->GetStorage();
    EXPECT_EQ(after, storages);
    EXPECT_FALSE(link->Busy);
    EXPECT_TRUE(disconnected);
    // The calendar lets go of the dead link, so it needs SetTransport again before another read or
    // write.
    EXPECT_EQ(calendar.Transport(), nullptr);
}

TEST_F(OlderCalendarTest, AWriteDeletesOnlyWhatTheUserDeletedHere)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    // Made on the phone after the read: the desktop never saw it.
    sim->WithPhone([](PhoneDescription &p) {
        // ID 40 is not used by any entry the calendar has read, so the write meets an entry it
        // knows nothing about and must not take its absence here for a deletion.
        SimCalendarEntry fresh;
        fresh.id = 40;
        fresh.uid = "new-on-phone";
        fresh.text = QStringLiteral("Made on the phone");
        fresh.start = fresh.end = QDateTime(QDate(2007, 7, 1), QTime(12, 0), Qt::UTC);
        p.calendar.entries.append(fresh);
    });
    // Deleted here: one marked deleted, one removed.
    calendar.DeleteEntry(Find(calendar, QStringLiteral("Rent")));
    // RemoveEntry takes the entry out of the container, while DeleteEntry leaves it there marked.
    // Both have to reach the phone as a deletion.
    calendar.RemoveEntry(Find(calendar, QStringLiteral("Holiday")));

    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    const QStringList texts = PhoneTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Made on the phone")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Rent")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Holiday")));
    // Once the phone has deleted them, the record of removed entries is empty and a later write
    // does not ask again. "Rent" stays in the container with ID 0, so it no longer names any entry
    // on the phone.
    EXPECT_EQ(calendar.GetDeletedCount(), 0);
    EXPECT_EQ(Find(calendar, QStringLiteral("Rent"))->GetID(), 0);
}

TEST_F(OlderCalendarTest, AFailedWriteKeepsTheUnwrittenEntriesChanged)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    for (const char *text : {"Dentist", "Holiday", "Rent"})
        Find(calendar, QString::fromLatin1(text))->NotesText = QStringLiteral("edited");
    // NotesText is a plain field, so assigning it does not mark the entry. Without SetChanged a
    // write of changed entries would pass it by.
    for (const char *text : {"Dentist", "Holiday", "Rent"})
        Find(calendar, QString::fromLatin1(text))->SetChanged(true);
    // The second commit is refused.
    sim->RefuseRequest(AgentRequest::CommitEntry, H("00 0E"), 2, 1);

    TCallbackLog log;
    // The first argument true limits the write to changed entries. "Buy milk" is unchanged and
    // makes no commit, so the second commit is that of "Holiday". Its refusal, 0x000E, comes back
    // as -14.
    EXPECT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes, log.Callbacks()), -14);
    EXPECT_EQ(log.FinishResult, -14);
    // The mark is cleared entry by entry as each commit succeeds: "Dentist" went through,
    // "Holiday" was refused and "Rent" was not reached. The next write can therefore take up the
    // remaining two.
    EXPECT_FALSE(Find(calendar, QStringLiteral("Dentist"))->GetChanged());
    EXPECT_TRUE(Find(calendar, QStringLiteral("Holiday"))->GetChanged());
    EXPECT_TRUE(Find(calendar, QStringLiteral("Rent"))->GetChanged());
    // The refused entry is cancelled on the phone and not left open. There is one cancel because
    // the write stops there.
    EXPECT_EQ(CountOf(AgentRequest::CancelEntry), 1);
}

} // namespace
