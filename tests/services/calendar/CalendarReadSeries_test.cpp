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
        EXPECT_NE(read->ReadAll(0, clAllTypes, true), clDone);
        const bool older = row.Model == OlderModel;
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

} // namespace
