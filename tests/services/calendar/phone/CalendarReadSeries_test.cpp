// Reading the calendar with the reads of an entry in flight together, in
// both command sets: an agent that takes them and one that serves one
// request at a time give the same calendar, and a reply lost on the way
// keeps no entry as if it were whole.

#include "CalendarServiceRig.h"

#include "link/transport/BasicReader.h"
#include "support/LostReplyCase.h"


using namespace CalendarServiceTest;

namespace {

constexpr int kEntries = 12;

// Generated appointments, some repeating, with notes longer than a page.
PhoneDescription GeneratedCalendar()
{
    PhoneDescription phone;
    SimCalendarGeneration generation;
    generation.count = kEntries;
    generation.notesLength = 700;
    phone.calendar.Generate(generation);
    return phone;
}

class CalendarReadSeries : public CalendarRig
{
protected:
    std::unique_ptr<T7650Calendar> FreshCalendar(qint32 model)
    {
        auto fresh = std::make_unique<T7650Calendar>(nullptr);
        fresh->ModelNumber = model;
        fresh->UpdateModelFlags();
        fresh->SetTransport(link.get());
        return fresh;
    }

    // The agent holds no entry open once a read is over: each one opened
    // (the newer set opens only what it reads) was closed.
    void ExpectEveryOpenEntryClosed(bool older) const
    {
        if (older)
            EXPECT_LE(CountOf(AgentRequest::ReadEntryCommon), CountOf(AgentRequest::CloseEntry));
        else
            EXPECT_LE(CountOf(AgentRequest::ReadEntryByUid), CountOf(AgentRequest::CloseEntryByUid));
    }

    // The payload of the last `open` request before the `occurrence`-th
    // `request`: the entry that request read.
    QByteArray EntryOf(TAgentRequest request, int occurrence, TAgentRequest open) const
    {
        QByteArray entry;
        int seen = 0;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == open)
                entry = f.payload;
            if (f.Request() == request && ++seen == occurrence)
                return entry;
        }
        return QByteArray();
    }
};

TEST_F(CalendarReadSeries, TheSameCalendarWhetherTheAgentTakesRequestsTogetherOrOneAtATime)
{
    for (const qint32 model : {OlderModel, NewerModel}) {
        QStringList together;
        for (const bool oneAtATime : {false, true}) {
            SCOPED_TRACE(testing::Message() << model << (oneAtATime ? " one at a time" : " together"));
            Begin(GeneratedCalendar(), model);
            ASSERT_FALSE(HasFatalFailure());
            sim->SetOneRequestAtATime(oneAtATime);
            const std::unique_ptr<T7650Calendar> read = FreshCalendar(model);
            ASSERT_EQ(read->ReadAll(0, clAllTypes, true), clDone);
            EXPECT_EQ(read->GetCount(), kEntries);
            if (oneAtATime) {
                EXPECT_EQ(link->AgentSeries(), TAgentSeries::Dropped);
                EXPECT_GT(sim->DroppedRequests(), 0u);
                EXPECT_EQ(Summary(*read), together);
            } else {
                EXPECT_EQ(link->AgentSeries(), TAgentSeries::Taken);
                together = Summary(*read);
            }
            read->SetTransport(nullptr);
            TearDown();
        }
    }
}

// A reply lost in a series leaves its entry unread: the read ends as a
// failure and holds no such entry.
TEST_F(CalendarReadSeries, AReplyLostInASeriesKeepsNoEntryAsIfWhole)
{
    const struct
    {
        qint32 Model;
        LostReplyCase Case;
    } rows[] = {
        // The open of the next entry rides behind the close of the one
        // before; either without its reply is closed again and opened alone.
        {OlderModel, {"an open sent ahead", AgentRequest::ReadEntryCommon, 4, true}},
        {OlderModel, {"a close with an open behind it", AgentRequest::CloseEntry, 3, true}},
        {NewerModel, {"an open sent ahead", AgentRequest::ReadEntryByUid, 4, true}},
        {NewerModel, {"a close with an open behind it", AgentRequest::CloseEntryByUid, 3, true}},
        {OlderModel, {"sync data", AgentRequest::ReadSyncData, 4, false}},
        {OlderModel, {"an appointment's part", AgentRequest::ReadAppointmentPart, 5, false}},
        {OlderModel, {"a repeat rule", AgentRequest::ReadRepeatRule, 2, false}},
        {NewerModel, {"a notes page", AgentRequest::ReadNotesPage, 6, false}},
        {NewerModel, {"exception dates", AgentRequest::ReadExceptionDates, 3, false}},
        {NewerModel, {"a repeat rule", AgentRequest::ReadRepeatRuleByUid, 5, false}},
    };
    for (const auto &row : rows) {
        const LostReplyCase &c = row.Case;
        SCOPED_TRACE(c.Name);
        Begin(GeneratedCalendar(), row.Model);
        ASSERT_FALSE(HasFatalFailure());
        const std::unique_ptr<T7650Calendar> read = FreshCalendar(row.Model);
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        read->Timeout = 2000;
        sim->LoseReplyAt(c.Lost, c.Occurrence);
        const qint32 result = read->ReadAll(0, clAllTypes, true);
        const bool older = row.Model == OlderModel;
        ExpectEveryOpenEntryClosed(older);
        if (c.Whole) {
            EXPECT_EQ(result, clDone);
            EXPECT_EQ(read->GetCount(), kEntries);
            read->SetTransport(nullptr);
            TearDown();
            continue;
        }
        EXPECT_NE(result, clDone);
        const QByteArray lost =
            EntryOf(c.Lost, c.Occurrence, older ? AgentRequest::ReadEntryCommon : AgentRequest::ReadEntryByUid);
        ASSERT_FALSE(lost.isEmpty());
        if (older)
            EXPECT_LT(read->IndexOfID(qint32(SimBytes::GetBE32(lost, 0))), 0);
        else
            EXPECT_LT(read->IndexOfStrUid(lost), 0);
        EXPECT_LT(read->GetCount(), kEntries);
        read->SetTransport(nullptr);
        TearDown();
    }
}

// A read cancelled between two entries leaves none open, also the one
// opened ahead of its turn.
TEST_F(CalendarReadSeries, ACancelledReadLeavesNoEntryOpen)
{
    for (const qint32 model : {OlderModel, NewerModel}) {
        SCOPED_TRACE(model);
        Begin(GeneratedCalendar(), model);
        ASSERT_FALSE(HasFatalFailure());
        const std::unique_ptr<T7650Calendar> read = FreshCalendar(model);
        TCallbackLog log;
        log.CancelAt = 6;
        read->ReadAll(0, clAllTypes, true, log.Callbacks());
        EXPECT_LT(read->GetCount(), kEntries);
        ASSERT_TRUE(sim->WaitForIdle(5000));
        ExpectEveryOpenEntryClosed(model == OlderModel);
        read->SetTransport(nullptr);
        TearDown();
    }
}

} // namespace
