// Reading the log with the requests of several events in flight: an agent
// that takes them and one that serves one request at a time give the same
// list, and a reply lost on the way keeps no event as if it were whole.

#include "LogRig.h"

#include "link/transport/BasicReader.h"
#include "support/LostReplyCase.h"

namespace {

// More events than go out in one series, and not a multiple of it.
constexpr int kEvents = 11;

PhoneDescription ElevenEvents()
{
    PhoneDescription phone;
    phone.logs.events = SimLog::Generate(kEvents, QDateTime(QDate(2008, 3, 1), QTime(8, 0)));
    return phone;
}

std::unique_ptr<TLogEventRecord> Cached(qint32 id)
{
    auto e = std::make_unique<TLogEventRecord>();
    e->EventId = id;
    e->FirstText = QStringLiteral("cached %1").arg(id);
    return e;
}

class LogReadSeries : public LogRig
{
protected:
    // The phone's event ids in its order, as Summary() writes them.
    QString PhoneSummary() const
    {
        QStringList ids;
        for (const SimLogEvent &e : sim->Phone().logs.events)
            ids << QString::number(e.id);
        return ids.join(QLatin1Char(' '));
    }
};

TEST_F(LogReadSeries, TheSameListWhetherTheAgentTakesRequestsTogetherOrOneAtATime)
{
    QByteArray together;
    for (const bool oneAtATime : {false, true}) {
        SCOPED_TRACE(oneAtATime ? "one at a time" : "together");
        Begin(ElevenEvents());
        sim->SetOneRequestAtATime(oneAtATime);
        ASSERT_TRUE(log.ReadFromPhone(true));
        EXPECT_EQ(Summary(), PhoneSummary());
        const SimLogEvent &last = sim->Phone().logs.events.constLast();
        EXPECT_EQ(log.GetEvent(kEvents - 1)->Party, last.party);
        EXPECT_EQ(log.GetEvent(kEvents - 1)->Number, last.number);
        // Three names, the count, the first event, then each event's eight
        // reads and its step once: no event is asked for twice.
        EXPECT_EQ(RequestKeys().size(), 3 + 1 + 1 + kEvents * 9);
        if (oneAtATime) {
            EXPECT_EQ(link->AgentSeries(), TAgentSeries::Dropped);
            EXPECT_GT(sim->DroppedRequests(), 0u);
            EXPECT_EQ(log.SaveToBytes(), together);
        } else {
            EXPECT_EQ(link->AgentSeries(), TAgentSeries::Taken);
            together = log.SaveToBytes();
        }
        TearDown();
        log.ClearEvents();
    }
}

// A reply lost on the line inside a series leaves its event unread: the
// read fails and the list stays as it was. While the agent is still on
// trial a lost reply is asked for again on its own, and the read is whole.
TEST_F(LogReadSeries, AReplyLostInASeriesKeepsNoEventAsIfWhole)
{
    const LostReplyCase cases[] = {
        {"the first event's data, on trial", AgentRequest::ReadLogEventData, 1, true},
        {"a later event's subject", AgentRequest::ReadLogEventSubject, 6, false},
        {"a later event's numbers", AgentRequest::ReadLogEventNumbers, 3, false},
        {"a step inside a series", AgentRequest::ReadNextLogEvent, 3, false},
        {"the step that ends a series", AgentRequest::ReadNextLogEvent, 5, false},
        {"the last event's data", AgentRequest::ReadLogEventData, kEvents, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Begin(ElevenEvents());
        log.AddEvent(Cached(12));
        log.AddEvent(Cached(99));
        log.Modified = false;
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        log.Timeout = 2000;
        sim->LoseReplyAt(c.Lost, c.Occurrence);
        EXPECT_EQ(log.ReadFromPhone(true), c.Whole);
        if (c.Whole) {
            EXPECT_EQ(Summary(), PhoneSummary());
            EXPECT_TRUE(log.Modified);
        } else {
            EXPECT_EQ(Summary(), "12 99");
            EXPECT_EQ(log.GetEvent(0)->FirstText, "cached 12");
            EXPECT_FALSE(log.Modified);
        }
        TearDown();
        log.ClearEvents();
    }
}

} // namespace
