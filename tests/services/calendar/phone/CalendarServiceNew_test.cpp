// The calendar service on Symbian 9 phones, which name entries by UIDs,
// against the simulated agent: paged lists and texts, the dates of all-day
// events and to-dos, refusals of single steps, and that an unreadable entry
// stays on the phone.

#include "CalendarServiceRig.h"

#include "CalendarTestSupport.h"
#include "support/BytesByHand.h"

using namespace CalendarServiceTest;
using CalendarTest::At;

namespace {

const char *const kNewerCalendar = R"({"entries": [
  {"uid": "u-review", "type": 1, "text": "Review", "location": "Room 4", "notes": "Slides",
   "start": "2008-03-03T14:00:00", "end": "2008-03-03T15:00:00", "alarm": {"minutesBefore": 15, "sound": "Chime"}},
  {"uid": "u-bill", "type": 2, "text": "Pay bill", "priority": 1, "due": "2008-03-10T00:00:00"},
  {"uid": "u-someday", "type": 2, "text": "Someday", "priority": 3},
  {"uid": "u-trip", "type": 3, "text": "Trip", "start": "2008-04-01T00:00:00", "end": "2008-04-01T00:00:00"},
  {"uid": "u-club", "type": 1, "text": "Club", "start": "2008-03-11T19:00:00", "end": "2008-03-11T21:00:00",
   "repeat": {"recurrence": 4, "start": "2008-03-11T19:00:00", "forever": true,
              "days": [{"day": 2, "week": 5}], "exceptions": ["2008-04-29"]}}
]})";

class NewerCalendarTest : public CalendarRig
{
protected:
    void SetUp() override { Begin(CalendarPhone(kNewerCalendar), NewerModel); }

    std::unique_ptr<T7650Calendar> Another(qint32 model = NewerModel)
    {
        auto other = std::make_unique<T7650Calendar>(nullptr);
        other->ModelNumber = model;
        other->UpdateModelFlags();
        other->SetTransport(link.get());
        return other;
    }
};

TEST_F(NewerCalendarTest, AReadFillsTheCalendarAsThePhoneShowsIt)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(calendar.GetCount(), 5);
    EXPECT_EQ(CountOf(AgentRequest::OpenAgendaByUid), 1);
    EXPECT_EQ(CountOf(AgentRequest::CloseAgenda), 0);
    EXPECT_EQ(CountOf(AgentRequest::CloseEntryByUid), 5);

    T7650CalendarBasicEntry *review = Find(calendar, QStringLiteral("Review"));
    ASSERT_TRUE(review);
    EXPECT_EQ(review->GetStrUid(), QByteArray("u-review"));
    EXPECT_EQ(review->NotesText, QStringLiteral("Slides"));
    EXPECT_TRUE(review->GetHasAlarm());
    EXPECT_EQ(CalendarTest::Minutes(review->AlarmTime), 15);
    EXPECT_EQ(review->AlarmSoundName, QStringLiteral("Chime"));

    // The phone reports the all-day event's end on the next day.
    T7650CalendarBasicEntry *trip = Find(calendar, QStringLiteral("Trip"));
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->GetEndDate(), trip->GetStartDate());

    auto *bill = dynamic_cast<T7650CalendarToDo *>(Find(calendar, QStringLiteral("Pay bill")));
    ASSERT_TRUE(bill);
    EXPECT_TRUE(bill->GetIsDated());
    EXPECT_EQ(bill->GetDueDate(), At(2008, 3, 10));
    auto *someday = dynamic_cast<T7650CalendarToDo *>(Find(calendar, QStringLiteral("Someday")));
    ASSERT_TRUE(someday);
    EXPECT_FALSE(someday->GetIsDated());

    // Monthly on the last Tuesday, for ever, but not on 29 April.
    T7650CalendarBasicEntry *club = Find(calendar, QStringLiteral("Club"));
    ASSERT_TRUE(club);
    EXPECT_EQ(club->Recurrence, 4);
    ASSERT_EQ(club->RecDays.GetCount(), 1);
    EXPECT_EQ(club->RecDays.GetDay(0)->Day, 2);
    EXPECT_EQ(club->RecDays.GetDay(0)->Week, 5);
    EXPECT_TRUE(club->RepeatForever);
    EXPECT_EQ(club->Exceptions.Values(), QList<qint32>{qint32(At(2008, 4, 29))});
}

TEST_F(NewerCalendarTest, TheUidListFollowsItsPagesAndEndsWhenAPageAddsNothing)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> pages;
        QList<QByteArray> uids;
        qsizetype requests;
    };
    const Case cases[] = {
        {"two pages", {H("0002 0001 0002 6131 0002 6132"), H("0001 0000 0002 6133")}, {"a1", "a2", "a3"}, 2},
        // An agent that keeps saying "more" with nothing new.
        {"endless", {H("0001 0001 0002 6131"), H("0001 0001 0002 6131")}, {"a1"}, 2},
        // A count beyond the bytes that follow takes what is there.
        {"cut short", {H("0005 0000 0002 6131 0009 62")}, {"a1"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = std::make_shared<QList<QByteArray>>(c.pages);
        sim->On(AgentRequest::ReadUidPage, [pages](const SimRequest &, SimReply &rp) {
            rp.payload = pages->size() > 1 ? pages->takeFirst() : pages->first();
        });
        sim->ClearRequests();
        QList<QByteArray> uids;
        EXPECT_EQ(calendar.ReadUidList(uids), 0);
        EXPECT_EQ(uids, c.uids);
        EXPECT_EQ(CountOf(AgentRequest::ReadUidPage), c.requests);
    }
}

TEST_F(NewerCalendarTest, AWrittenEntryCarriesItsTextsInPiecesAndItsDatesAsThePhoneWantsThem)
{
    ASSERT_EQ(calendar.OpenAgenda(QString(), 1), 0);
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<T7650CalendarBasicEntry>(TSymbianCalendar &)> make;
        QByteArray dates;
    };
    const Case cases[] = {
        {"all-day event",
         [](TSymbianCalendar &c) {
             auto e = std::make_unique<T7650CalendarEvent>(&c);
             e->SetStartDate(At(2008, 4, 1));
             e->SetEndDate(At(2008, 4, 1));
             return e;
         },
         // The end goes back on the day after.
         H("07D8 04 01 000000 00  07D8 04 02 000000 00  076B 0C 1E 000000 00  0000")},
        {"undated to-do",
         [](TSymbianCalendar &c) {
             auto e = std::make_unique<T7650CalendarToDo>(&c);
             e->SetCrossedOut(true);
             return e;
         },
         QByteArray(24, '\0') + H("0001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearRequests();
        std::unique_ptr<T7650CalendarBasicEntry> entry = c.make(calendar);
        entry->SetText(QStringLiteral("Subject"));
        entry->NotesText = QString(5000, QLatin1Char('n'));
        EXPECT_EQ(calendar.StoreEntryNew(*entry, {}, 0, 1, 1, 0), 1);
        EXPECT_FALSE(entry->GetStrUid().isEmpty());
        EXPECT_EQ(PayloadsOf(AgentRequest::WriteEntryDates), QList<QByteArray>{c.dates});
        // Subject, location (empty: announced only) and notes.
        EXPECT_EQ(PayloadsOf(AgentRequest::BeginEntryText), (QList<QByteArray>{H("0003"), H("0001"), H("0002")}));
        QList<int> pieces;
        for (const QByteArray &p : PayloadsOf(AgentRequest::WriteEntryTextPiece))
            pieces << SimBytes::GetBE16(p, 2) / 2;
        EXPECT_EQ(pieces, (QList<int>{7, 2048, 2048, 904}));
        EXPECT_EQ(CountOf(AgentRequest::SaveEntryByUid), 1);
        EXPECT_EQ(PhoneEntry(QStringLiteral("Subject")).notes.size(), 5000);
        sim->WithPhone([](PhoneDescription &p) { p.calendar.entries.removeLast(); });
    }
}

// A step the phone refuses loses nothing: the entry is closed unsaved and
// stays changed for the next write.
TEST_F(NewerCalendarTest, ARefusedStepLeavesTheEntryChangedAndUnsaved)
{
    for (const TAgentRequest refused : {AgentRequest::WriteEntryDates, AgentRequest::WriteAlarmByUid,
                                        AgentRequest::WriteEntryTextPiece, AgentRequest::WriteRepeatRuleByUid}) {
        SCOPED_TRACE(refused.Command);
        std::unique_ptr<T7650Calendar> desk = Another();
        ASSERT_EQ(desk->ReadAll(0, clAllTypes, true), clDone);
        T7650CalendarBasicEntry *review = Find(*desk, QStringLiteral("Review"));
        review->NotesText = QStringLiteral("New slides");
        review->SetChanged(true);
        sim->ClearRequests();
        sim->RefuseRequest(refused, H("000E"));

        TCallbackLog log;
        EXPECT_EQ(desk->WriteChanges(true, 0, true, clAllTypes, log.Callbacks()), -14);
        EXPECT_EQ(log.FinishResult, -14);
        EXPECT_EQ(CountOf(AgentRequest::SaveEntryByUid), 0);
        // The look at the phone's copy before the write closes what it
        // read; the refused write closes the entry it opened, last.
        EXPECT_EQ(CountOf(AgentRequest::CloseEntryByUid), 2);
        EXPECT_EQ(RequestKeys().last(), AgentRequest::CloseEntryByUid);
        EXPECT_TRUE(review->GetChanged());
        EXPECT_EQ(PhoneEntry(QStringLiteral("Review")).notes, QStringLiteral("Slides"));
        sim->RefuseRequest(refused, {}, 0);
    }
}

TEST_F(NewerCalendarTest, AnUnreadableEntryStaysOnThePhone)
{
    sim->WithPhone([](PhoneDescription &p) { p.calendar.shortReadUids.insert("u-trip"); });
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    EXPECT_EQ(calendar.GetCount(), 4);
    EXPECT_FALSE(Find(calendar, QStringLiteral("Trip")));
    EXPECT_EQ(calendar.UnreadableUids, QByteArrayList{"u-trip"});
    EXPECT_EQ(CountOf(AgentRequest::CloseEntryByUid), 5);

    ASSERT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes), clDone);
    EXPECT_EQ(CountOf(AgentRequest::DeleteEntryByUid), 0);
    EXPECT_TRUE(PhoneTexts().contains(QStringLiteral("Trip")));
}

// The UID list names every entry whatever its type: a read of some types
// takes only theirs, and a write of some types still learns which entries
// of the others the phone no longer has.
TEST_F(NewerCalendarTest, TheUidListSpeaksForEveryType)
{
    ASSERT_EQ(calendar.ReadAll(0, clToDoTypes, true), clDone);
    QStringList texts;
    for (int i = 0; i < calendar.GetCount(); ++i)
        texts << calendar.GetEntry(i)->GetText();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Pay bill"), QStringLiteral("Someday")}));

    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    sim->WithPhone([](PhoneDescription &p) {
        p.calendar.entries.removeIf([](const SimCalendarEntry &e) { return e.uid == "u-review"; });
    });
    ASSERT_EQ(calendar.WriteChanges(false, 0, true, clToDoTypes), clDone);
    // Gone from the phone and untouched here: gone from here too, so that
    // no later write makes it again.
    EXPECT_FALSE(Find(calendar, QStringLiteral("Review")));
    ASSERT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes), clDone);
    EXPECT_FALSE(PhoneTexts().contains(QStringLiteral("Review")));
}

TEST_F(NewerCalendarTest, OnlyUIQ3PhonesFrameTheirWrites)
{
    for (const qint32 model : {NewerModel, UIQ3Model}) {
        SCOPED_TRACE(model);
        std::unique_ptr<T7650Calendar> desk = Another(model);
        sim->ClearRequests();
        ASSERT_EQ(desk->WriteChanges(false, 0, true, clAllTypes), clDone);
        const QList<TAgentRequest> keys = RequestKeys();
        EXPECT_EQ(keys.count(AgentRequest::BeginCalendarWrite), model == UIQ3Model ? 1 : 0);
        EXPECT_EQ(keys.count(AgentRequest::EndCalendarWrite), model == UIQ3Model ? 1 : 0);
        if (model == UIQ3Model) {
            EXPECT_EQ(keys.value(1), AgentRequest::BeginCalendarWrite);
            EXPECT_EQ(keys.last(), AgentRequest::EndCalendarWrite);
        }
    }
}

TEST_F(NewerCalendarTest, ACancelledReadCostsThePhoneNoEntry)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    TCallbackLog log;
    log.CancelAt = 2;
    EXPECT_EQ(calendar.ReadAll(0, clAllTypes, true, log.Callbacks()), clDone);
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(CountOf(AgentRequest::DeleteEntryByUid), 0);
    EXPECT_EQ(PhoneTexts().size(), 5);
}

TEST_F(NewerCalendarTest, ARoundTripKeepsWhatTheUserMade)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    Find(calendar, QStringLiteral("Review"))->Location = QStringLiteral("Room 5");
    Find(calendar, QStringLiteral("Review"))->SetChanged(true);
    calendar.DeleteEntry(Find(calendar, QStringLiteral("Someday")));
    auto yearly = std::make_unique<T7650CalendarAppointment>(&calendar);
    yearly->SetText(QStringLiteral("Harbour festival"));
    yearly->SetStartDate(At(2008, 8, 9, 10));
    yearly->SetEndDate(At(2008, 8, 9, 18));
    yearly->IsRepeating = true;
    yearly->Recurrence = 6;
    yearly->RepStartDate = At(2008, 8, 9);
    yearly->RepEndDate = At(2012, 8, 9);
    yearly->RepeatForever = false;
    std::unique_ptr<TRecDay> day = yearly->RecDays.NewDay();
    day->Day = 6;
    day->Week = 2;
    day->Month = 8;
    yearly->RecDays.AddDay(std::move(day));
    yearly->SetChanged(true);
    calendar.AddEntry(std::move(yearly));

    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_FALSE(PhoneTexts().contains(QStringLiteral("Someday")));

    std::unique_ptr<T7650Calendar> again = Another();
    ASSERT_EQ(again->ReadAll(0, clAllTypes, true), clDone);
    EXPECT_EQ(Summary(*again), Summary(calendar));
}

// A write of every entry gives the phone back what it held, also where the
// container keeps less: a reminder's end, the time a to-do was crossed
// out, and an exception list the user emptied.
class NewerWriteBackTest : public CalendarRig
{
protected:
    void SetUp() override
    {
        Begin(CalendarPhone(R"({"uiq3": true, "entries": [
  {"uid": "u-call", "type": 5, "text": "Call Eve", "start": "2008-03-04T17:00:00", "end": "2008-03-04T17:00:00"},
  {"uid": "u-done", "type": 2, "text": "Done", "due": "2008-03-10T00:00:00", "crossedOutDate": "2008-03-09T16:20:00"},
  {"uid": "u-gym", "type": 1, "text": "Gym", "start": "2008-03-03T18:00:00", "end": "2008-03-03T19:00:00",
   "repeat": {"recurrence": 1, "start": "2008-03-03T18:00:00", "forever": true, "exceptions": ["2008-03-05"]}}
]})"),
              UIQ3Model);
    }
};

TEST_F(NewerWriteBackTest, AWriteOfAllEntriesKeepsWhatThePhoneHeld)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    T7650CalendarBasicEntry *gym = Find(calendar, QStringLiteral("Gym"));
    ASSERT_TRUE(gym);
    ASSERT_EQ(gym->Exceptions.Values().size(), 1);
    gym->Exceptions.Clear();
    gym->SetChanged(true);

    ASSERT_EQ(calendar.WriteChanges(false, 0, true, clAllTypes), clDone);
    const SimCalendarEntry call = PhoneEntry(QStringLiteral("Call Eve"));
    EXPECT_EQ(call.start, QDateTime(QDate(2008, 3, 4), QTime(17, 0)));
    EXPECT_EQ(call.end, call.start);
    const SimCalendarEntry done = PhoneEntry(QStringLiteral("Done"));
    EXPECT_TRUE(done.crossedOut);
    EXPECT_EQ(done.crossedOutDate, QDateTime(QDate(2008, 3, 9), QTime(16, 20)));
    EXPECT_TRUE(PhoneEntry(QStringLiteral("Gym")).exceptions.isEmpty());

    std::unique_ptr<T7650Calendar> again = std::make_unique<T7650Calendar>(nullptr);
    again->ModelNumber = UIQ3Model;
    again->UpdateModelFlags();
    again->SetTransport(link.get());
    ASSERT_EQ(again->ReadAll(0, clAllTypes, true), clDone);
    EXPECT_FALSE(Find(*again, QStringLiteral("Gym"))->HasExceptionDates());
}

} // namespace

namespace {

// A text the phone answers with "no such text" (0xFFFF) on a page after its
// first, which announced the text's length, is cut, not ended: the entry is
// not taken as read whole and keeps its former copy. On the first page the
// same answer means the entry has no such text.
TEST_F(NewerCalendarTest, ATextCutAfterItsFirstPageIsNoWholeRead)
{
    const QString notes = QString(2500, QLatin1Char('n'));
    sim->WithPhone([&](PhoneDescription &p) { p.calendar.entries[0].notes = notes; });
    const struct
    {
        int Page;
        bool Whole;
        QString NotesAfter;
    } cases[] = {
        {1, false, notes},
        {0, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Page);
        calendar.Clear();
        calendar.ClearDeletedEntries();
        ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
        ASSERT_EQ(Find(calendar, QStringLiteral("Review"))->NotesText, notes);

        // Review's notes come first: page 0, then page 1.
        sim->RefuseRequest(AgentRequest::ReadNotesPage, H("ffff"), c.Page + 1);
        bool whole = false;
        calendar.OnReadWhole = [&whole] { whole = true; };
        TCallbackLog log;
        log.Choice = phoneChoiceIgnore;
        (void)calendar.ReadAll(0, clAllTypes, true, log.Callbacks());
        calendar.OnReadWhole = nullptr;
        sim->RefuseRequest(AgentRequest::ReadNotesPage, QByteArray(), 0);
        EXPECT_EQ(whole, c.Whole);
        T7650CalendarBasicEntry *review = Find(calendar, QStringLiteral("Review"));
        ASSERT_TRUE(review);
        EXPECT_EQ(review->NotesText.size(), c.NotesAfter.size());
        EXPECT_FALSE(review->GetChanged());
        EXPECT_EQ(calendar.GetCount(), 5);

        // Nothing to write, and the phone keeps its notes whole.
        ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
        EXPECT_EQ(PhoneEntry(QStringLiteral("Review")).notes, notes);
    }
}

} // namespace
