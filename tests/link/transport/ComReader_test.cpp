// The serial link against the simulated agent over a real pseudo-terminal:
// the port, the reading thread, framing, matching and time-outs all run as
// they do with a phone.

#include "link/transport/ComReader.h"
#include "link/transport/Timers.h"
#include "phonesim/PhoneSim.h"
#include "support/AgentRequestPrinter.h"
#include "support/TestTickClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kComNumber = 5;

class ComReaderTest : public ::testing::Test
{
protected:
    // The simulator starts first because it provides the port that the link then opens. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
        link.SetPortNumber(kComNumber);
        ASSERT_TRUE(link.Open(false));
    }

    // The handler goes first: a test's lambda may capture locals by reference, and those are gone
    // by now, so a disconnect reported while closing must not reach it.
    void TearDown() override
    {
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    // Keeps the event queue running until `done` or the deadline.
    template <typename Pred>
    static bool WaitUntil(Pred done, int timeoutMs = 3000)
    {
        // Real time, not the tick clock. The condition is tested again after the loop, so one that
        // comes true in the last pass still counts.
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            ProcessMessagesPass(20);
        return done();
    }

    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim.Requests())
            keys.append(f.Request());
        return keys;
    }

    PhoneSim sim;
    TComReader link;
};

} // namespace

TEST_F(ComReaderTest, ProbeReadsImeiAndAgentVersion)
{
    sim.WithPhone([](PhoneDescription &phone) {
        // Sixteen digits with separators: the dashes and the space are dropped and the first 15
        // digits kept, so the trailing 9 disappears.
        phone.identity.imei = QStringLiteral("35-209900-176148-1 9");
        phone.identity.agentMajor = 2;
        phone.identity.agentMinor = 5;
        phone.identity.platformWord = 819;
    });

    EXPECT_EQ(link.GetIMEI(), QStringLiteral("352099001761481"));
    EXPECT_EQ(link.IMEI, QStringLiteral("352099001761481"));
    EXPECT_EQ(link.AgentVersion, QStringLiteral("2.05"));
    EXPECT_TRUE(link.IsUIQ3);
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::GetMemoryCardId, AgentRequest::GetMemoryCardId,
                                                   AgentRequest::Probe, AgentRequest::Probe,
                                                   AgentRequest::ProbeMessaging, AgentRequest::GetIMEI}));
    EXPECT_FALSE(link.Busy);
    EXPECT_FALSE(link.InTransaction);
}

TEST_F(ComReaderTest, ProbeSurvivesBadlyBehavedLinks)
{
    struct Case {
        const char *name;
        int split;
        int filler;
        bool reset;
    };
    const Case cases[] = {
        {"one-byte pieces", 1, 0, false},
        {"filler between frames", 0, 7, false},
        {"pieces and filler", 3, 5, false},
        {"reset signal before replies", 2, 0, true},
    };
    // One link serves the four cases in turn, so bytes left over from one could spoil the next.
    // The three settings are written anew each time.
    for (const Case &c : cases) {
        sim.SetSplit(c.split);
        sim.SetFiller(c.filler);
        sim.SetResetBeforeReply(c.reset, 0);
        EXPECT_EQ(link.GetIMEI(), QStringLiteral("352099001761481")) << c.name;
        EXPECT_EQ(link.AgentVersion, QStringLiteral("2.61")) << c.name;
    }
}

TEST_F(ComReaderTest, ShortVersionReplyStillAsksForTheImei)
{
    sim.On(AgentRequest::Probe, [](const SimRequest &, SimReply &reply) { reply.Bytes(QByteArray(3, '\0')); });
    EXPECT_EQ(link.GetIMEI(), QStringLiteral("352099001761481"));
    EXPECT_EQ(link.AgentVersion, QStringLiteral("0.01"));
    EXPECT_TRUE(RequestKeys().contains(AgentRequest::ProbeMessaging));
}

TEST_F(ComReaderTest, SilentAgentGivesNoImeiAfterTheTimeOut)
{
    sim.SetSilent(true);
    TestTickClock clock;
    clock.SkipIdleWaits();
    // 34 ticks of 55 ms are 1870 ms, so three unanswered requests must move the clock by at least
    // 5610 ms.
    const quint32 start = clock.NowMs();
    EXPECT_TRUE(link.GetIMEI().isEmpty());
    // Two GetMemoryCardId and one Probe, each waiting out its 2000 ms (34 ticks).
    EXPECT_GE(clock.NowMs() - start, 3u * 34 * 55);
    // The clock ran ahead of the terminal: the last request may still be on its way.
    ASSERT_TRUE(sim.WaitForRequests(3, 30000));
    // With no answer to the first Probe the sequence stops there: no second Probe, no
    // ProbeMessaging, no GetIMEI.
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::GetMemoryCardId, AgentRequest::GetMemoryCardId,
                                                   AgentRequest::Probe}));
    EXPECT_FALSE(link.Busy);
}

TEST_F(ComReaderTest, LargeReplyHoldingTheResetBytesArrivesWhole)
{
    QByteArray block(60 * 1024, Qt::Uninitialized);
    // The pattern repeats only every 256 bytes, as 31 is odd, so losing a 1000-byte piece shifts
    // what follows and shows up in the comparison.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    block.replace(100, 8, "XXXXZZZZ");
    // The payload now also ends on the reset bytes, close to where the reader has to recognise the
    // end of the reply. The size stays 61440, as eight bytes replace eight.
    block.replace(block.size() - 8, 8, "XXXXZZZZ");
    sim.On(AgentRequest::ReadFileBlock, [block](const SimRequest &, SimReply &reply) { reply.Bytes(block); });
    sim.SetSplit(1000);

    QByteArray reply;
    link.Transact(AgentRequest::ReadFileBlock, QByteArray("\x00\x01", 2), 3000, reply);
    ASSERT_EQ(reply.size(), 6 + block.size());
    EXPECT_EQ(reply.mid(6), block);
}

TEST_F(ComReaderTest, HangUpEndsTheLinkAndFiresTheDisconnect)
{
    int disconnects = 0;
    link.OnDisconnect = [&](TBasicReader *sender) {
        EXPECT_EQ(sender, &link);
        ++disconnects;
    };
    sim.HangUpNow();
    EXPECT_TRUE(WaitUntil([&] { return disconnects > 0; }));
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(link.Active);

    // A request on the dead link returns at once with nothing: it does not
    // even begin to wait out its minute-long time-out.
    TestTickClock clock;
    // Were the request to wait after all, the clock would run ahead and the test would fail
    // quickly instead of taking a minute.
    clock.SkipIdleWaits();
    QByteArray reply;
    link.Transact(AgentRequest::Probe, {}, 60000, reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_EQ(clock.IdlePasses(), 0);
}

TEST_F(ComReaderTest, HangUpDuringAWaitEndsItAtOnce)
{
    sim.SetSilent(true);
    // The tick clock stands still, so only the hang-up can end the wait.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    // A way out for a broken wait: after 30 real seconds the clock jumps past the 60000 ms limit,
    // and the check that it has not moved then fails.
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
    // Transact blocks this thread, so the timer can fire only if the wait inside it serves the
    // event queue.
    QTimer::singleShot(100, Qt::PreciseTimer, [&] { sim.HangUpNow(); });
    QByteArray reply;
    link.Transact(AgentRequest::ReadAgentPath, {}, 60000, reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_FALSE(link.Active);
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_FALSE(link.InTransaction);
}

TEST_F(ComReaderTest, ClosedLinkReopensOnTheSamePort)
{
    link.Close();
    EXPECT_FALSE(link.Active);
    ASSERT_TRUE(link.Open(false));
    EXPECT_EQ(link.GetIMEI(), QStringLiteral("352099001761481"));
}

// Uses no fixture, so no simulator is started here. Both ways in are tried: a COM number and a
// device path.
TEST(ComReaderOpen, MissingPortFailsAndStaysInactive)
{
    TComReader link;
    link.SetPortNumber(77);
    EXPECT_FALSE(link.Open(false));
    EXPECT_FALSE(link.Active);
    EXPECT_FALSE(link.OpenDevice(QStringLiteral("/nonexistent/ttyACM9"), false));
    EXPECT_FALSE(link.Active);
}
