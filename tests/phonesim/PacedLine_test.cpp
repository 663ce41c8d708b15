// The simulator's paced line never carries bytes faster than its speed: every
// byte of a reply reaches the far end no earlier than the request's bytes and
// the reply's bytes up to it would have taken on the line, however early its
// thread wakes to hand a piece over and however early it deals with the
// request.

#include "phonesim/PhoneSim.h"
#include "RawClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using PacedClock = std::chrono::steady_clock;

constexpr TAgentRequest kPacedLineRequest{1, 99};
// Rounds per case: the simulator's wake-up lead is learnt over the first.
constexpr int kPacedLineRounds = 4;

struct PacedArrival
{
    qsizetype bytesSoFar = 0;
    PacedClock::duration at{};  // since the request's write began
};

// Reads until `count` bytes have come or the deadline passes, noting when
// each read's bytes arrived.
std::vector<PacedArrival> ReadArrivals(int fd, qsizetype count, PacedClock::time_point start)
{
    std::vector<PacedArrival> arrivals;
    qsizetype total = 0;
    const PacedClock::time_point deadline = PacedClock::now() + std::chrono::milliseconds(10 * Deadline);
    char buffer[4096];
    while (total < count && PacedClock::now() < deadline) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        total += got;
        arrivals.push_back({total, PacedClock::now() - start});
    }
    return arrivals;
}

struct PacedLineCase
{
    const char *name;
    int baud;
    qsizetype payload;
    // Requests written back to back in one write; each reply waits for its
    // own request and for the replies before it.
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

    const auto lineTime = [&c](qsizetype bytes) {
        return std::chrono::duration<double>(double(bytes) * 10.0 / c.baud);
    };
    const qsizetype replyBytes = (c.payload + 16) * c.requests;
    for (int round = 1; round <= kPacedLineRounds; ++round) {
        QByteArray request;
        for (int r = 0; r < c.requests; ++r)
            request += MakeFrame(kPacedLineRequest, quint16(round * 16 + r));
        const PacedClock::time_point start = PacedClock::now();
        ASSERT_TRUE(client.Write(request));
        const std::vector<PacedArrival> arrivals = ReadArrivals(client.Fd(), replyBytes, start);
        ASSERT_FALSE(arrivals.empty());
        ASSERT_EQ(arrivals.back().bytesSoFar, replyBytes) << "round " << round;
        for (const PacedArrival &arrival : arrivals) {
            EXPECT_GE(arrival.at, lineTime(request.size() + arrival.bytesSoFar))
                << "round " << round << ": " << arrival.bytesSoFar << " of " << replyBytes << " bytes";
        }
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
