// Several requests in flight on the serial link against the simulated agent
// over a pseudo-terminal: the agent takes them in order and answers each in
// turn, and the link pairs every reply with its request by sequence number.

#include "link/transport/ComReader.h"
#include "link/transport/Timers.h"
#include "phonesim/PhoneSim.h"
#include "support/TestTickClock.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr int kSeriesComNumber = 6;
constexpr TAgentRequest kSeriesEcho = AgentRequest::ReadContactField;

QByteArray SeriesIndex(int i)
{
    return QByteArray(1, char(i));
}

QList<TAgentCall> SeriesEchoCalls(int count, qint32 timeoutMs = 5000)
{
    QList<TAgentCall> calls;
    for (int i = 0; i < count; ++i)
        calls.append({kSeriesEcho, SeriesIndex(i), timeoutMs});
    return calls;
}

class TransactSeriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each reply carries its request's payload back, so a reply shows
        // which request it was paired with.
        sim.On(kSeriesEcho, [](const SimRequest &request, SimReply &reply) { reply.Bytes("echo").Bytes(request.payload); });
        ASSERT_TRUE(sim.Start(kSeriesComNumber)) << sim.LastError().toStdString();
        link.SetPortNumber(kSeriesComNumber);
        ASSERT_TRUE(link.Open(false));
    }

    void TearDown() override
    {
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    // The payload each reply carries after "echo"; "-" for an empty reply.
    static QList<QByteArray> Echoed(const QList<QByteArray> &replies)
    {
        QList<QByteArray> echoed;
        for (const QByteArray &reply : replies)
            echoed.append(reply.isEmpty() ? QByteArray("-") : reply.mid(6 + 4));
        return echoed;
    }

    static QList<QByteArray> Expected(std::initializer_list<int> indices)
    {
        QList<QByteArray> expected;
        for (const int i : indices)
            expected.append(i < 0 ? QByteArray("-") : SeriesIndex(i));
        return expected;
    }

    QList<quint16> LoggedSequences() const
    {
        QList<quint16> sequences;
        for (const SimFrame &frame : sim.Requests())
            sequences.append(frame.sequence);
        return sequences;
    }

    PhoneSim sim;
    TComReader link;
};

} // namespace

TEST_F(TransactSeriesTest, RequestsInFlightAreAnsweredInOrderAndPairedWithTheirRequests)
{
    constexpr int kCalls = SeriesWindow + 4;
    // The line's clock stands, so no reply can leave before the test moves
    // it: whatever the agent has read by then was in flight at once.
    sim.SetBaudRate(115200);
    sim.StopClock();
    qsizetype inFlight = 0;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] { sim.AdvanceClock(std::chrono::milliseconds(100)); });
    QTimer::singleShot(0, [&] {
        sim.WaitForRequests(SeriesWindow, 30000);
        inFlight = sim.RequestCount();
        mover.start(1);
    });
    TestTickClock clock;  // stands: no request may time out while the agent's clock stands

    QList<QByteArray> replies;
    link.TransactSeries(SeriesEchoCalls(kCalls), replies);

    EXPECT_EQ(inFlight, SeriesWindow);
    ASSERT_EQ(replies.size(), kCalls);
    EXPECT_EQ(Echoed(replies), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The same requests on the line, in order, each with the next sequence.
    const QList<quint16> sequences = LoggedSequences();
    ASSERT_EQ(sequences.size(), kCalls);
    for (qsizetype i = 0; i < sequences.size(); ++i)
        EXPECT_EQ(sequences.at(i), quint16(i + 1));
    EXPECT_EQ(link.Sequence, quint16(kCalls));
    EXPECT_FALSE(link.Busy);
    EXPECT_FALSE(link.InTransaction);
    EXPECT_EQ(link.AgentSeries(), TAgentSeries::Taken);
}

TEST_F(TransactSeriesTest, AMissingReplyLeavesOnlyItsRequestEmptyWithoutWaitingItsTimeOut)
{
    struct Case
    {
        const char *name;
        int silentAt;
        std::initializer_list<int> expected;
    };
    const Case cases[] = {
        {"first", 0, {-1, 1, 2, 3, 4}},
        {"in the middle", 2, {0, 1, -1, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.On(kSeriesEcho, [silentAt = c.silentAt](const SimRequest &request, SimReply &reply) {
            if (request.payload == SeriesIndex(silentAt))
                reply.NoReply();
            else
                reply.Bytes("echo").Bytes(request.payload);
        });
        // The agent answers in order, so the next reply shows this one lost:
        // the tick clock stands, and the series ends without its time-out.
        TestTickClock clock;
        const quint32 start = clock.NowMs();
        clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);

        QList<QByteArray> replies;
        link.TransactSeries(SeriesEchoCalls(5, 3000), replies);

        EXPECT_EQ(Echoed(replies), Expected(c.expected));
        EXPECT_EQ(clock.NowMs(), start);
        EXPECT_FALSE(link.Busy);
        EXPECT_FALSE(link.InTransaction);
        // The later replies show an agent that took the requests in flight.
        EXPECT_NE(link.AgentSeries(), TAgentSeries::Dropped);
    }
}

TEST_F(TransactSeriesTest, EachUnansweredRequestWaitsItsOwnTimeOutInTurn)
{
    sim.SetSilent(true);
    TestTickClock clock;
    clock.SkipIdleWaits();
    const quint32 start = clock.NowMs();

    QList<QByteArray> replies;
    link.TransactSeries({{kSeriesEcho, SeriesIndex(0), 3000}, {kSeriesEcho, SeriesIndex(1), 1000}}, replies);

    EXPECT_EQ(Echoed(replies), Expected({-1, -1}));
    // 3000 ms is 51 ticks, 1000 ms 17; the second counts from the first's end.
    EXPECT_GE(clock.NowMs() - start, (51u + 17u) * 55);
    ASSERT_TRUE(sim.WaitForRequests(2, 30000));
    EXPECT_FALSE(link.Busy);
}

TEST_F(TransactSeriesTest, NothingIsSentWhereATransactWouldSendNothing)
{
    const QList<TAgentCall> tooLong{{kSeriesEcho, SeriesIndex(0), 3000}, {kSeriesEcho, QByteArray(MaxAgentPayload + 1, 'x'), 3000}};
    QList<QByteArray> replies;
    link.TransactSeries(tooLong, replies);
    EXPECT_EQ(Echoed(replies), Expected({-1, -1}));

    link.InTransaction = true;
    link.TransactSeries(SeriesEchoCalls(2), replies);
    EXPECT_EQ(Echoed(replies), Expected({-1, -1}));
    link.InTransaction = false;

    EXPECT_TRUE(sim.WaitForIdle(3000));
    EXPECT_EQ(sim.RequestCount(), 0);
    EXPECT_EQ(link.Sequence, 0);
}

TEST_F(TransactSeriesTest, AHangUpEndsTheSeriesAtOnce)
{
    sim.HangUpAfter(2);
    // The tick clock stands still, so only the hang-up can end the wait.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
    QList<QByteArray> replies;
    link.TransactSeries(SeriesEchoCalls(5, 60000), replies);
    EXPECT_FALSE(link.Active);
    EXPECT_TRUE(replies.at(4).isEmpty());
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_FALSE(link.InTransaction);
}

TEST_F(TransactSeriesTest, AnAgentThatServesOneRequestAtATimeLosesNoReplyAndIsAskedOneByOneFromThen)
{
    sim.SetOneRequestAtATime(true);
    // The agent says nothing of the requests it lost: only a time-out on the
    // running tick clock shows it, once (ten times a busy machine's reply).
    constexpr qint32 kTimeoutMs = 3000;
    QList<QByteArray> replies;
    link.TransactSeries(SeriesEchoCalls(SeriesWindow + 4, kTimeoutMs), replies);

    EXPECT_EQ(Echoed(replies), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const quint64 dropped = sim.DroppedRequests();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(link.AgentSeries(), TAgentSeries::Dropped);
    EXPECT_FALSE(link.Busy);
    EXPECT_FALSE(link.InTransaction);

    // From now on one request at a time: none is lost or asked twice.
    sim.ClearRequests();
    link.TransactSeries(SeriesEchoCalls(5, kTimeoutMs), replies);
    EXPECT_EQ(Echoed(replies), Expected({0, 1, 2, 3, 4}));
    EXPECT_EQ(sim.DroppedRequests(), dropped);
    EXPECT_EQ(sim.RequestCount(), 5);
}

// An agent with room for one request beside the one it works on answers any
// two sent together: that proves no more than two in flight. A longer series
// then keeps no more than that in flight, and loses no reply.
TEST_F(TransactSeriesTest, AnAgentThatKeepsOneRequestWhileBusyIsNeverSentMoreThanItTook)
{
    sim.SetKeepOneRequestWhileBusy(true);
    constexpr qint32 kTimeoutMs = 3000;
    QList<QByteArray> replies;
    link.TransactSeries(SeriesEchoCalls(2, kTimeoutMs), replies);
    EXPECT_EQ(Echoed(replies), Expected({0, 1}));

    link.TransactSeries(SeriesEchoCalls(SeriesWindow + 4, kTimeoutMs), replies);
    EXPECT_EQ(Echoed(replies), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(sim.DroppedRequests(), 0u);
    EXPECT_EQ(sim.RequestCount(), 2 + SeriesWindow + 4) << "no request asked twice";
    EXPECT_FALSE(link.Busy);
    EXPECT_FALSE(link.InTransaction);
}
