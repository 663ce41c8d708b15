// The simulator's paced line never carries bytes faster than its speed: every
// byte of a reply reaches the far end no earlier than the request's bytes and
// the reply's bytes up to it would have taken on the line, however early it
// deals with the request. The line's clock stands still and the test moves
// it, so what the far end has been given is compared with what is due, not
// with how long anything took.

#include "phonesim/PhoneSim.h"
#include "RawClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <ostream>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr TAgentRequest kPacedLineRequest{1, 99};
// Rounds per case: each reply starts on a line that the one before has used.
constexpr int kPacedLineRounds = 4;

// What the far end can read now, without waiting for more.
qsizetype ReadWaiting(int fd)
{
    qsizetype total = 0;
    char buffer[4096];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN))
            return total;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return total;
        total += got;
    }
}

struct PacedLineCase
{
    const char *name;
    int baud;
    qsizetype payload;
    // Requests written back to back in one write; each reply waits for its
    // own request's bytes (the line carries both ways at once) and for the
    // replies before it.
    int requests = 1;
};

void PrintTo(const PacedLineCase &c, std::ostream *os)
{
    *os << c.name << " (" << c.baud << " baud, " << c.payload << " payload bytes, " << c.requests
        << " requests)";
}

class PacedLineSpeed : public ::testing::TestWithParam<PacedLineCase>
{
};

TEST_P(PacedLineSpeed, NoByteArrivesBeforeItsLineTime)
{
    const PacedLineCase &c = GetParam();
    PhoneSim sim;
    sim.On(kPacedLineRequest, [&c](const SimRequest &, SimReply &rp) { rp.Bytes(QByteArray(c.payload, 'p')); });
    sim.SetBaudRate(c.baud);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    RawClient client(sim.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    sim.StopClock();

    // Ten bits a byte; half a byte is asked for too.
    const auto lineTime = [&c](double bytes) {
        return std::chrono::nanoseconds(qint64(bytes * 10.0 * 1e9 / c.baud));
    };
    const qsizetype oneReply = c.payload + 16;
    const qsizetype replyBytes = oneReply * c.requests;
    for (int round = 1; round <= kPacedLineRounds; ++round) {
        SCOPED_TRACE(round);
        QByteArray request;
        // Where each reply may start on the line, in bytes' time from the
        // write: once its own request is in and the reply before it is out.
        QList<qsizetype> replyStart;
        for (int r = 0; r < c.requests; ++r) {
            request += MakeFrame(kPacedLineRequest, quint16(round * 16 + r));
            replyStart.append(std::max<qsizetype>(request.size(), r == 0 ? 0 : replyStart.last() + oneReply));
        }
        // Reply byte `byte` (1-based over all the replies) is due after this many bytes' time.
        const auto due = [&](qsizetype byte) {
            const qsizetype r = (byte - 1) / oneReply;
            return replyStart.at(r) + (byte - r * oneReply);
        };
        ASSERT_TRUE(client.Write(request));
        // The request is in while the clock stands, so its line time and the
        // reply's run from here.
        ASSERT_TRUE(sim.WaitForRequests(round * c.requests, 10 * Deadline));
        std::chrono::nanoseconds moved{0};
        qsizetype received = 0;
        for (qsizetype byte = 1; byte <= replyBytes; ++byte) {
            // Half a byte's time before reply byte `byte` is due it must not
            // have come.
            const std::chrono::nanoseconds dueSoon = lineTime(double(due(byte)) - 0.5);
            sim.AdvanceClock(dueSoon - moved);
            moved = dueSoon;
            ASSERT_TRUE(sim.WaitForClock(10 * Deadline));
            received += ReadWaiting(client.Fd());
            ASSERT_LT(received, byte) << "reply byte " << byte << " of " << replyBytes << " came early";
        }
        // Once it is all due it all comes.
        sim.AdvanceClock(lineTime(double(due(replyBytes))) - moved);
        if (received < replyBytes)
            received += client.Read(10 * Deadline, replyBytes - received).size();
        EXPECT_EQ(received, replyBytes);
    }
}

// A reply in one piece, one whose short remainder rides with the piece
// before it, and replies of many pieces, at a slow and a fast line.
const PacedLineCase kPacedLineCases[] = {
    {"OnePiece", 115200, 4},
    {"RemainderJoinsThePieceBefore", 115200, 14},
    {"ManyPieces", 115200, 400},
    {"ManyPiecesOnAFastLine", 921600, 1500},
    {"RequestsBackToBack", 115200, 4, 3},
    {"RequestsBackToBackOnAFastLine", 921600, 40, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, PacedLineSpeed, ::testing::ValuesIn(kPacedLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A paced request is dealt with as soon as its bytes are read, not once its
// line time has passed: the simulator's thread then wakes once per request,
// for the reply, and its handler's time is not added to the line's.
TEST(PacedLine, RequestIsDealtWithAsItIsRead)
{
    // 300 baud: the request's 16 bytes take 533 ms on the line, a byte 33 ms.
    // The line's clock stands still, so the handler runs before that time has
    // passed only if the request is dealt with as it is read.
    constexpr int kSlowBaud = 300;
    std::promise<void> handled;
    PhoneSim sim;
    sim.On(kPacedLineRequest, [&handled](const SimRequest &, SimReply &rp) {
        handled.set_value();
        rp.Byte(1);
    });
    sim.SetBaudRate(kSlowBaud);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    RawClient client(sim.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    sim.StopClock();

    ASSERT_TRUE(client.Write(MakeFrame(kPacedLineRequest, 1)));
    ASSERT_EQ(handled.get_future().wait_for(std::chrono::milliseconds(10 * Deadline)), std::future_status::ready);
    // The reply still keeps to the line: once the request and five of the
    // reply's bytes would have passed (700 ms, and 10 more), five have come.
    sim.AdvanceClock(std::chrono::milliseconds(710));
    const QByteArray first = client.Read(10 * Deadline, 5);
    EXPECT_EQ(first.size(), 5);
    sim.AdvanceClock(std::chrono::seconds(1));
    EXPECT_EQ(first + client.Read(10 * Deadline, 17 - first.size()),
              MakeFrame(kPacedLineRequest.Group, kPacedLineRequest.ReplyCommand(), 1, QByteArray(1, '\1')));
}

} // namespace
