/*
 * Exercises a link's request and reply exchange without a real port: a test subclass records the
 * frames it is asked to write and plays the agent, answering from the same thread, a worker thread
 * or the event queue. Transact numbers a request, writes it and waits for a matching reply, the
 * deadline or the end of the link. Frames are four X, group, command, length, payload, sequence
 * and four Z; the answer has the request's group and sequence and a command one higher. Timing
 * tests replace the global tick clock, which the fixture resets after each test.
 */
#include "link/transport/BasicReader.h"

#include "link/core/Converters.h"
#include "platform/Exception.h"
#include "support/TestTickClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A link whose "wire" is a function: the test plays the agent by handing
// frames back through the hand-off slot, from any thread.
class FakeLink : public TBasicReader
{
public:
    FakeLink() { Active = true; }

    using TBasicReader::HandOverFrame;
    // As a serial assembler does: the frame is handed over inside the lock.
    void HandOverUnderLock(const QByteArray &frame)
    {
        std::lock_guard lock(HandoffLock());
        HandOverFrameLocked(frame);
    }

    QString GetIMEI() override { return {}; }

    // Called from WriteFrame on the sending thread, so a reply given directly is in the slot
    // before Transact begins to wait.
    std::function<void(FakeLink &, const QByteArray &)> Peer;
    bool ThrowOnWrite = false;
    QList<QByteArray> Written;
    QStringList Calls;
    // Taken during the write, because Transact has put the flags back by the time it returns.
    bool BusyAtWrite = false;
    bool InTransactionAtWrite = false;
    quint32 ClockAtWrite = 0;

protected:
    void ResetReceiveSide() override { Calls << u"reset"_s; }
    void WriteFrame(const QByteArray &frame) override
    {
        Calls << u"write"_s;
        Written << frame;
        BusyAtWrite = Busy;
        InTransactionAtWrite = InTransaction;
        ClockAtWrite = TickClockMs();
        if (ThrowOnWrite)
            throw Zandrel::Exception(u"The port is gone"_s);
        if (Peer)
            Peer(*this, frame);
    }
};

// Runs posted jobs on its own thread, like a port's reading thread.
class WorkerThread
{
public:
    WorkerThread() : thread_([this] { Run(); }) {}
    // Jobs already posted are still run: Run returns only once the queue is empty. A test that
    // declares its worker after the link thus has the worker joined before the link is destroyed.
    ~WorkerThread()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    // Stays the last member: the thread starts in the constructor and uses the mutex, the queue
    // and stop_ at once, so these have to exist by then.
    std::thread thread_;
};

struct Header
{
    quint16 group = 0;
    quint16 command = 0;
    quint16 sequence = 0;
};

// Cuts the four marker bytes from both ends, so ParseReplyHeader gets a body: 8 of the 16 bytes of
// an empty request.
Header HeaderOf(const QByteArray &frame)
{
    Header header;
    TBasicReader::ParseReplyHeader(frame.mid(4, frame.size() - 8), header.group, header.command, header.sequence);
    return header;
}

// The agent's answer to `request`, optionally with a wrong group, command or sequence.
QByteArray ReplyFor(const QByteArray &request, const QByteArray &payload, int groupDelta = 0, int commandDelta = 1,
                    int sequenceDelta = 0)
{
    // The defaults give the right answer: a request 3, 17 with sequence 1 gets 3, 18 with sequence
    // 1.
    const Header h = HeaderOf(request);
    return AgentFrame(quint16(h.group + groupDelta), quint16(h.command + commandDelta), payload,
                      quint16(h.sequence + sequenceDelta));
}

// What Transact hands back for a reply frame: no markers, no sequence.
QByteArray ReplyBody(const QByteArray &frame)
{
    // Ten bytes go: four in front, and the sequence and end marker behind. An empty reply of 16
    // bytes leaves six.
    return frame.mid(4, frame.size() - 10);
}

// Runs on real time, not the tick clock, so a condition that never comes true ends in false rather
// than in a hang.
bool WaitUntil(const std::function<bool()> &condition, int ms = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class BasicReaderTest : public ::testing::Test
{
protected:
    // The clock source is global and may refer to variables of the finished test, so it must not
    // outlive the test.
    void TearDown() override { SetTickClockSource({}); }
};

} // namespace

TEST(AgentFrame, LaysOutMarkersHeaderPayloadAndSequence)
{
    EXPECT_EQ(AgentFrame(3, 17, {}, 1), QByteArray("XXXX") + QByteArray::fromHex("0003 0011 0000 0001") + "ZZZZ");
    EXPECT_EQ(AgentFrame(1, 2, QByteArray::fromHex("01020304"), 5),
              QByteArray("XXXX") + QByteArray::fromHex("0001 0002 0004 01020304 0005") + "ZZZZ");

    const QByteArray largest = AgentFrame(1, 1, QByteArray(MaxAgentPayload, 'p'), 0x1234);
    ASSERT_EQ(largest.size(), MaxAgentPayload + 16);
    // GetBE16 counts positions from 1: position 9 is the length field at index 8, after the
    // marker, group and command.
    EXPECT_EQ(GetBE16(largest, 9), 0xFFFF);
    EXPECT_EQ(GetBE16(largest, largest.size() - 5), 0x1234);
    // The length field has 16 bits: a longer payload cannot be framed.
    EXPECT_TRUE(AgentFrame(1, 1, QByteArray(MaxAgentPayload + 1, 'p'), 1).isEmpty());
}

TEST(AgentFrame, SequenceNeverEndsInTheEndMarkerByte)
{
    // The end marker is made of Z, 0x5A. A sequence with that low byte would put a fifth Z before
    // the marker, and a search for the first ZZZZ would end the frame a byte early. Hence 0x59
    // steps to 0x5B, while 0x5A as the high byte, as in 0x5A00, is allowed.
    const std::pair<quint16, quint16> cases[] = {
        {0x0000, 0x0001}, {0x0059, 0x005B}, {0xFF59, 0xFF5B}, {0xFFFF, 0x0000}, {0x5959, 0x595B},
        {0x59FF, 0x5A00}, {0x5A00, 0x5A01}, {0x0100, 0x0101},
    };
    for (const auto &[before, after] : cases)
        EXPECT_EQ(TBasicReader::NextSequence(before), after) << std::hex << before;
}

TEST(AgentFrame, ParsesReplyHeadersReadingMissingBytesAsZero)
{
    struct Case
    {
        const char *body;
        Header expected;
    };
    // The sequence is found behind the payload by way of the length field: in the second body the
    // length 2 leads past abcd to 0102. A field that is cut off or lies past the end reads as
    // zero.
    const Case cases[] = {
        {"0003 0012 0000 0007", {3, 0x12, 7}},
        {"0001 0008 0002 abcd 0102", {1, 8, 0x0102}},
        {"0001 0008 0005 abcd 0102", {1, 8, 0}},  // length says more than there is
        {"0001 00", {1, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const Case &c : cases) {
        Header h;
        TBasicReader::ParseReplyHeader(QByteArray::fromHex(c.body), h.group, h.command, h.sequence);
        EXPECT_EQ(h.group, c.expected.group) << c.body;
        EXPECT_EQ(h.command, c.expected.command) << c.body;
        EXPECT_EQ(h.sequence, c.expected.sequence) << c.body;
    }
}

TEST(AgentFrame, MatchesOnlyTheReplyToTheRequest)
{
    const QByteArray good = AgentFrame(3, 18, "ok", 7);
    QByteArray lengthTooLong = good;
    lengthTooLong[9] = 5;  // says 5 payload bytes, carries 2
    QByteArray lengthTooShort = good;
    lengthTooShort[9] = 1;
    struct Case
    {
        const char *what;
        QByteArray frame;
        quint16 group, command, sequence;
        bool matches;
    };
    // The three numbers are those of the request, so the matching frame has command 18 for 17. For
    // 65535 the next command would wrap to 0 in 16 bits; a frame with command 0 must not pass as
    // its reply.
    const Case cases[] = {
        {"the reply", good, 3, 17, 7, true},
        {"reply carrying the request's command", AgentFrame(3, 17, "ok", 7), 3, 17, 7, false},
        {"another group", AgentFrame(4, 18, "ok", 7), 3, 17, 7, false},
        {"the previous sequence", AgentFrame(3, 18, "ok", 6), 3, 17, 7, false},
        {"length field too long", lengthTooLong, 3, 17, 7, false},
        {"length field too short", lengthTooShort, 3, 17, 7, false},
        {"no markers", good.mid(4, good.size() - 8), 3, 17, 7, false},
        {"empty", QByteArray(), 3, 17, 7, false},
        {"command 65535 has no reply command", AgentFrame(3, 0, "ok", 7), 3, 0xFFFF, 7, false},
        {"sequence 0 after the wrap", AgentFrame(1, 8, {}, 0), 1, 7, 0, true},
    };
    for (const Case &c : cases) {
        QByteArray reply = "untouched";
        EXPECT_EQ(TBasicReader::ReplyFromFrame(c.frame, c.group, c.command, c.sequence, reply), c.matches) << c.what;
        if (c.matches) {
            EXPECT_EQ(reply, ReplyBody(c.frame)) << c.what;
        }
    }
}

TEST_F(BasicReaderTest, SendsTheRequestAndHandsBackTheReplyWithoutMarkersAndSequence)
{
    FakeLink link;
    link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, {})); };
    QByteArray reply;
    link.Transact(3, 17, {}, 3000, reply);

    ASSERT_EQ(link.Written.size(), 1);
    EXPECT_EQ(link.Written[0], AgentFrame(3, 17, {}, 1));  // a new link's first request carries 1
    EXPECT_EQ(link.Written[0].size(), 16);
    EXPECT_EQ(reply, QByteArray::fromHex("0003 0012 0000"));
    EXPECT_EQ(link.Calls, QStringList({u"reset"_s, u"write"_s}));
    EXPECT_EQ(link.Sequence, 1);

    // The payload begins with a zero byte, so its length is given; a C string would come out
    // empty.
    link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, QByteArray("\x00\x05xyz", 5))); };
    link.Transact(1, 7, "a", 3000, reply);
    EXPECT_EQ(link.Written[1], AgentFrame(1, 7, "a", 2));
    EXPECT_EQ(GetBE16(reply, 3), 8);
    EXPECT_EQ(GetBE16(reply, 5), 5);
    EXPECT_EQ(reply.mid(6), QByteArray("\x00\x05xyz", 5));
}

TEST_F(BasicReaderTest, StepsTheSequenceAroundTheEndMarkerByteAndTheWrap)
{
    FakeLink link;
    link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, {})); };
    const std::pair<quint16, quint16> cases[] = {{0x0059, 0x005B}, {0xFF59, 0xFF5B}, {0xFFFF, 0x0000}};
    for (const auto &[before, sent] : cases) {
        // Sequence holds the last number used and Transact steps it first, so the value before the
        // step is set here.
        link.Sequence = before;
        QByteArray reply;
        link.Transact(1, 1, {}, 3000, reply);
        EXPECT_EQ(HeaderOf(link.Written.last()).sequence, sent);
        EXPECT_EQ(link.Sequence, sent);
        // Six bytes are a reply header without payload: the answer to the stepped number was
        // accepted, not dropped.
        EXPECT_EQ(reply.size(), 6) << "the reply to sequence " << sent << " was not taken";
    }
}

TEST_F(BasicReaderTest, DropsFramesOfOtherRequestsAndWaitsOn)
{
    FakeLink link;
    WorkerThread reader;
    bool allTaken = true;
    link.Peer = [&](FakeLink &l, const QByteArray &request) {
        QByteArray lengthWrong = ReplyFor(request, "ok");
        lengthWrong[9] = 9;
        const QList<QByteArray> strays = {
            ReplyFor(request, "cmd", 0, 0),        // the request's own command
            ReplyFor(request, "grp", 1),           // group 4
            ReplyFor(request, "seq", 0, 1, -1),    // the previous sequence
            lengthWrong,
        };
        reader.Post([&l, &allTaken, strays, request] {
            for (const QByteArray &stray : strays) {
                l.HandOverFrame(stray);
                // Each stray must be looked at (and dropped) before the next replaces it.
                allTaken = WaitUntil([&] { return !l.FrameWaiting(); }) && allTaken;
            }
            // The right answer goes through the locked hand-over, the strays through the plain
            // one, so both ways have to reach the wait.
            l.HandOverUnderLock(ReplyFor(request, "right"));
        });
    };
    QByteArray reply;
    link.Transact(3, 17, {}, 3000, reply);
    EXPECT_TRUE(allTaken);
    EXPECT_EQ(reply, ReplyBody(AgentFrame(3, 18, "right", 1)));
}

TEST_F(BasicReaderTest, NoMatchingReplyEndsWithAnEmptyReplyWithoutSpinning)
{
    // The clock moves one step each time a timer of the test fires; a wait
    // that sleeps in the event loop between those wake-ups makes about one
    // pass per step, one that spins makes thousands.
    TestTickClock clock;
    int steps = 0;
    QTimer driver;
    driver.setTimerType(Qt::PreciseTimer);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        ++steps;
        clock.Advance(5);
    });
    driver.start(1);

    FakeLink link;
    // Carries the sequence before the request's, so it is dropped and the wait has to run to its
    // deadline.
    link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, "late", 0, 1, -1)); };
    QByteArray reply = "stale";
    const quint32 start = clock.NowMs();
    link.Transact(3, 17, {}, 0, reply);  // 5 ticks: 275 to 330 ms
    const quint32 waited = clock.NowMs() - start;
    EXPECT_TRUE(reply.isEmpty());
    // A time-out of 0 stands for 5 ticks of 55 ms. The wait ends on the tick after them, by 330
    // ms, plus at most one clock step of 5.
    EXPECT_GT(waited, 5u * 55);
    EXPECT_LE(waited, 6u * 55 + 5);
    // Besides the test's timer, only a pass's own bound (MaxPassMs) wakes it.
    EXPECT_LE(clock.IdlePasses(), 2 * steps + 2) << "the wait must sleep in the event loop, not spin";
    EXPECT_FALSE(link.FrameWaiting());
}

TEST_F(BasicReaderTest, DeadlineCountsTicksFromAfterTheWrite)
{
    // The clock starts just before the wrap of the millisecond count, so the
    // longer deadlines straddle it.
    std::atomic<quint32> now{0xFFFFFFFFu - 1000};
    SetTickClockSource([&] { return now.load(); });
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { now += 5; });
    driver.start(0);

    // Milliseconds with the ticks they come to; apart from 0 the pairs follow 17 ticks a second,
    // rounded down: 58 * 17 / 1000 gives 0, 59 gives 1 and 3000 gives 51.
    const std::pair<qint32, qint32> cases[] = {{0, 5}, {1, 0}, {58, 0}, {59, 1}, {1000, 17}, {3000, 51}};
    for (const auto &[timeoutMs, ticks] : cases) {
        SCOPED_TRACE("time-out " + std::to_string(timeoutMs) + " ms");
        FakeLink link;
        QByteArray reply;
        link.Transact(1, 1, {}, timeoutMs, reply);
        // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF5 to 0x14 is 31 ms.
        const quint32 waited = now - link.ClockAtWrite;
        EXPECT_TRUE(reply.isEmpty());
        EXPECT_GT(waited, quint32(ticks) * 55);
        EXPECT_LE(waited, quint32(ticks + 1) * 55 + 5);
    }
}

TEST_F(BasicReaderTest, NestedTransactReturnsEmptyAndLeavesTheFirstWaitIntact)
{
    FakeLink link;
    QByteArray firstRequest;
    // Only keeps the request; its answer is handed over after the nested attempt, so the first
    // wait is still open then.
    link.Peer = [&](FakeLink &, const QByteArray &request) { firstRequest = request; };
    struct
    {
        bool ran = false;
        QByteArray reply = "untouched";
        int passes = -1;
        bool busy = false;
        bool inTransaction = false;
        quint16 sequence = 0;
        qsizetype written = 0;
    } nested;
    // The clock stands still: the waits below end by what the test does, and
    // a refused request ends without a single pass of waiting.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    // A way out should the wait hang: 61000 ms carries the clock past the 60000 ms time-out, and
    // the comparison with start then fails instead of the test standing still.
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
    // Fires inside the wait of the first Transact, which runs the event loop.
    QTimer::singleShot(20, [&] {
        const int passesBefore = clock.IdlePasses();
        link.Transact(3, 19, "abc", 60000, nested.reply);
        nested.passes = clock.IdlePasses() - passesBefore;
        nested.ran = true;
        nested.busy = link.Busy;
        nested.inTransaction = link.InTransaction;
        nested.sequence = link.Sequence;
        nested.written = link.Written.size();
        link.HandOverFrame(ReplyFor(firstRequest, "first"));
    });

    QByteArray reply;
    link.Transact(3, 17, {}, 60000, reply);

    ASSERT_TRUE(nested.ran);
    EXPECT_TRUE(nested.reply.isEmpty());
    EXPECT_EQ(nested.passes, 0);
    // Refusing the second request must not touch what the first owns: Busy and the guard stay set,
    // no number is used up and nothing is written.
    EXPECT_TRUE(nested.busy);
    EXPECT_TRUE(nested.inTransaction);
    EXPECT_EQ(nested.sequence, 1);
    EXPECT_EQ(nested.written, 1);
    EXPECT_EQ(reply, ReplyBody(AgentFrame(3, 18, "first", 1)));
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_FALSE(link.Busy);
    EXPECT_FALSE(link.InTransaction);
}

TEST_F(BasicReaderTest, RestoresBusyAndTheGuardOnEveryExit)
{
    enum class Ending { Reply, TimeOut, WriteThrows };
    for (const bool busyBefore : {false, true}) {
        // A write that throws counts as an ordinary ending: the exception does not leave Transact,
        // and the caller sees an empty reply.
        for (const Ending ending : {Ending::Reply, Ending::TimeOut, Ending::WriteThrows}) {
            SCOPED_TRACE("busy " + std::to_string(busyBefore) + ", ending " + std::to_string(int(ending)));
            FakeLink link;
            link.Busy = busyBefore;
            link.ThrowOnWrite = ending == Ending::WriteThrows;
            if (ending == Ending::Reply)
                link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, {})); };
            QByteArray reply;
            link.Transact(1, 1, {}, 1, reply);  // 0 ticks: ends at the next tick
            EXPECT_TRUE(link.BusyAtWrite);
            EXPECT_TRUE(link.InTransactionAtWrite);
            EXPECT_EQ(link.Busy, busyBefore);
            EXPECT_FALSE(link.InTransaction);
            EXPECT_EQ(reply.isEmpty(), ending != Ending::Reply);
        }
    }
}

TEST_F(BasicReaderTest, RefusesWithoutSendingOnAnInactiveLinkOrAnUnframablePayload)
{
    for (const bool busy : {false, true}) {
        FakeLink link;
        link.Busy = busy;
        link.Active = false;
        QByteArray reply = "stale";
        link.Transact(1, 1, {}, 3000, reply);
        EXPECT_TRUE(reply.isEmpty());

        link.Active = true;
        reply = "stale";
        // One byte too long for the 16-bit length field, so AgentFrame gives an empty frame and
        // there is nothing to send.
        link.Transact(1, 1, QByteArray(MaxAgentPayload + 1, 'p'), 3000, reply);
        EXPECT_TRUE(reply.isEmpty());

        // Refusal comes before the receive side is reset and before a number is taken; the stale
        // reply is cleared all the same.
        EXPECT_TRUE(link.Calls.isEmpty());
        EXPECT_EQ(link.Sequence, 0);
        EXPECT_EQ(link.Busy, busy);
        EXPECT_FALSE(link.InTransaction);
    }
}

// The early frame matches group, command and sequence of the coming request, so the comparison
// cannot keep it out; it has to be discarded before the wait.
TEST_F(BasicReaderTest, AFrameLeftFromEarlierIsNotTakenForTheReply)
{
    FakeLink link;
    link.HandOverFrame(AgentFrame(3, 18, "stale", 1));  // looks like the answer to the next request
    QByteArray reply;
    link.Transact(3, 17, {}, 1, reply);
    EXPECT_TRUE(reply.isEmpty());
}

TEST_F(BasicReaderTest, TakesRepliesDeliveredByQueuedCalls)
{
    FakeLink link;
    link.Peer = [](FakeLink &l, const QByteArray &request) {
        const QByteArray answer = ReplyFor(request, "queued");
        // Runs only when the waiting thread handles its events: a wait that merely blocked would
        // never see this answer.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&l, answer] { l.HandOverFrame(answer); },
                                  Qt::QueuedConnection);
    };
    QByteArray reply;
    link.Transact(6, 131, "\x01", 3000, reply);
    EXPECT_EQ(reply, ReplyBody(AgentFrame(6, 132, "queued", 1)));
}

// How fast a woken wait ends (no polling pass between a reply and its
// reader) is BasicReader_bench's to measure; here every round gets its own.
TEST_F(BasicReaderTest, ManyRoundTripsEachGetTheirOwnReply)
{
    FakeLink link;
    WorkerThread reader;
    link.Peer = [&](FakeLink &l, const QByteArray &request) {
        // Echoes the two payload bytes at index 10, the round number, so a reply from another
        // round would be noticed.
        reader.Post([&l, request] { l.HandOverUnderLock(ReplyFor(request, request.mid(10, 2))); });
    };
    constexpr int kRounds = 300;
    int matched = 0;
    for (int i = 0; i < kRounds; ++i) {
        QByteArray reply;
        link.Transact(2, 1, BE16ToBytes(quint32(i)), 3000, reply);
        matched += GetBE16(reply, 7) == i ? 1 : 0;
    }
    EXPECT_EQ(matched, kRounds);
}

TEST_F(BasicReaderTest, WaitsOnAThreadWithoutAnEventLoop)
{
    FakeLink link;
    WorkerThread reader;
    link.Peer = [&](FakeLink &l, const QByteArray &request) {
        reader.Post([&l, request] { l.HandOverFrame(ReplyFor(request, "probe")); });
    };
    int matched = 0;
    QByteArray unanswered = "stale";
    constexpr int kRounds = 300;
    std::thread finder([&] {
        for (int i = 0; i < kRounds; ++i) {
            QByteArray reply;
            link.Transact(1, 1, {}, 2000, reply);
            // The link's own number is compared, not the round: past 0x59 the sequence skips one,
            // so round 90 carries 91.
            matched += reply == ReplyBody(AgentFrame(1, 2, "probe", link.Sequence)) ? 1 : 0;
        }
        // Nobody answers the last request; Peer is called on this thread, so it can be changed
        // here.
        link.Peer = nullptr;
        link.Transact(1, 7, {}, 1, unanswered);
    });
    finder.join();
    // Each wait ends on its own reply (BasicReader_bench times how soon);
    // the last, unanswered, ends empty at its time-out.
    EXPECT_EQ(matched, kRounds);
    EXPECT_TRUE(unanswered.isEmpty());
}

TEST_F(BasicReaderTest, ALinkFreedDuringItsWaitIsNotTouchedAgain)
{
    auto *link = new FakeLink;
    // Runs within the wait, so Transact goes on with its own object gone; it may only return, with
    // the reply emptied.
    QTimer::singleShot(10, [&] {
        delete link;
        link = nullptr;
    });
    // The clock stands still: only the free can end the wait, not its
    // minute-long time-out.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
    QByteArray reply = "stale";
    link->Transact(1, 7, {}, 60000, reply);
    EXPECT_EQ(link, nullptr);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_EQ(clock.NowMs(), start);
}

TEST_F(BasicReaderTest, WaitWhileBusyWaitsOnlyForARunningHandshake)
{
    // Each wait below may last a minute; the clock stands still, so where a
    // wait ends it ended by what the test did, not by its time-out.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
    FakeLink link;

    // No handshake: at once, whatever Busy says, without a single pass.
    link.Busy = true;
    // InHandshake is still false here and decides alone; Busy from other work is not waited for.
    link.WaitWhileBusy(60000);
    EXPECT_EQ(clock.IdlePasses(), 0);

    // A handshake that ends: as soon as Busy clears.
    link.InHandshake = true;
    QTimer::singleShot(30, Qt::PreciseTimer, [&] { link.Busy = false; });
    link.WaitWhileBusy(60000);
    EXPECT_FALSE(link.Busy);
    EXPECT_GE(clock.IdlePasses(), 1);

    // Busy already clear: one pass of the event queue, then back.
    bool ran = false;
    // Shows that queued calls are handled even when there is nothing to wait for.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    const int passesBefore = clock.IdlePasses();
    link.WaitWhileBusy(60000);
    EXPECT_TRUE(ran);
    EXPECT_EQ(clock.IdlePasses(), passesBefore + 1);
    EXPECT_EQ(clock.NowMs(), start);
}

TEST_F(BasicReaderTest, WaitWhileBusyGivesUpAfterItsTicks)
{
    std::atomic<quint32> now{1000};
    SetTickClockSource([&] { return now.load(); });
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { now += 5; });
    driver.start(0);

    FakeLink link;
    link.InHandshake = true;
    link.Busy = true;
    const quint32 start = now;
    link.WaitWhileBusy(3000);  // 51 ticks
    const quint32 waited = now - start;
    // 51 ticks are 2805 ms, and the next tick ends at 2860; the 5 is one step of the clock.
    EXPECT_GT(waited, 51u * 55);
    EXPECT_LE(waited, 52u * 55 + 5);
    // Giving up leaves the flag as it is; the handshake may still be running.
    EXPECT_TRUE(link.Busy);
}

TEST_F(BasicReaderTest, BusyGuardRestoresTheValueItFound)
{
    FakeLink link;
    {
        TBusyGuard outer(&link);
        EXPECT_TRUE(link.Busy);
        {
            // Finds Busy already true and so puts true back.
            TBusyGuard inner(&link);
        }
        EXPECT_TRUE(link.Busy) << "an inner chain must not clear the outer one's flag";
    }
    EXPECT_FALSE(link.Busy);

    try {
        TBusyGuard guard(&link);
        throw Zandrel::Exception(u"cancelled"_s);
    } catch (const Zandrel::Exception &) {
    }
    EXPECT_FALSE(link.Busy);

    link.Busy = true;
    {
        TBusyGuard guard(&link);
    }
    EXPECT_TRUE(link.Busy);

    TBusyGuard none(nullptr);
    auto *gone = new FakeLink;
    {
        TBusyGuard guard(gone);
        delete gone;  // the guard must not write into the freed link
    }
}

TEST_F(BasicReaderTest, DisconnectClearsActiveAndTellsTheOwner)
{
    FakeLink link;
    TBasicReader *sender = nullptr;
    int calls = 0;
    link.OnDisconnect = [&](TBasicReader *s) {
        sender = s;
        ++calls;
    };
    link.DoDisconnect();
    EXPECT_FALSE(link.Active);
    EXPECT_EQ(sender, &link);
    EXPECT_EQ(calls, 1);

    link.Active = true;
    // Close ends the link without telling the owner: the count stays at 1.
    link.Close();
    EXPECT_FALSE(link.Active);
    EXPECT_EQ(calls, 1);

    FakeLink unowned;
    unowned.DoDisconnect();
    EXPECT_FALSE(unowned.Active);
}

TEST_F(BasicReaderTest, ExitAgentSendsTheQuitRequest)
{
    FakeLink link;
    link.Peer = [](FakeLink &l, const QByteArray &request) { l.HandOverFrame(ReplyFor(request, {})); };
    link.ExitAgent();
    ASSERT_EQ(link.Written.size(), 1);
    // Goes out like any request, with an empty payload and the first sequence number of a new
    // link.
    EXPECT_EQ(link.Written[0], AgentFrame(AgentRequest::ExitAgent, {}, 1));
}
