// The simulator on the wire: a bare POSIX client on the terminal's far end
// sends hand-built frames and checks the bytes that come back.

#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "RawClient.h"
#include "support/AgentRequestPrinter.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {


// Requests of the tests' own: one no handler knows, and ones the tests
// install handlers for.
constexpr TAgentRequest kUnknownRequest{9, 77};
constexpr TAgentRequest kHandledRequest{1, 99};
constexpr TAgentRequest kThrowingRequest{1, 101};
constexpr TAgentRequest kOversizedRequest{1, 103};

PhoneDescription TestPhone()
{
    PhoneDescription phone;
    phone.identity.imei = QStringLiteral("359876543210987");
    phone.identity.agentMajor = 2;
    phone.identity.agentMinor = 5;
    phone.identity.platformWord = 819;
    phone.identity.clock = QDateTime(QDate(2006, 12, 31), QTime(23, 59, 58));
    return phone;
}

class PhoneSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        client = std::make_unique<RawClient>(sim.SlavePath());
        ASSERT_TRUE(client->IsOpen());
    }

    // Sends one request and returns its reply (or none by the deadline).
    std::optional<WireReply> Ask(TAgentRequest request, quint16 sequence, const QByteArray &payload = {},
                                 int timeoutMs = Deadline)
    {
        EXPECT_TRUE(client->Write(MakeFrame(request, sequence, payload)));
        return client->ReadFrame(timeoutMs);
    }

    // A hung-up terminal: poll reports POLLHUP, reads find the end of the
    // stream (or EIO) and writes fail with EIO.
    static void ExpectHungUp(RawClient &client)
    {
        const RawClient::Outcome outcome = client.PollAndRead(Deadline);
        EXPECT_TRUE(outcome.revents & POLLHUP);
        EXPECT_TRUE(outcome.readResult == 0 || (outcome.readResult < 0 && outcome.readErrno == EIO))
            << outcome.readResult << " " << outcome.readErrno;
        EXPECT_EQ(outcome.writeResult, -1);
        EXPECT_EQ(outcome.writeErrno, EIO);
    }

    // Nothing comes back for the request just logged.
    void ExpectSilence(qsizetype logged)
    {
        ASSERT_TRUE(sim.WaitForRequests(logged, Deadline));
        ASSERT_TRUE(sim.WaitForIdle(Deadline));
        EXPECT_TRUE(client->Read(150).isEmpty());
    }

    PhoneSim sim{TestPhone()};
    std::unique_ptr<RawClient> client;
};

TEST_F(PhoneSimTest, AnswersTheIdentificationProbeAsTheDesktopSendsIt)
{
    struct Step
    {
        TAgentRequest request;
        quint16 sequence;
        QByteArray payload;
    };
    const QList<Step> probe = {
        {AgentRequest::GetMemoryCardId, 1, {}},
        {AgentRequest::GetMemoryCardId, 2, {}},
        {AgentRequest::Probe, 3, {}},
        {AgentRequest::Probe, 4, {}},
        {AgentRequest::ProbeMessaging, 5, QByteArray(1, '\x01')},
        {AgentRequest::GetIMEI, 6, {}},
    };
    QList<WireReply> replies;
    for (const Step &s : probe) {
        const auto reply = Ask(s.request, s.sequence, s.payload);
        ASSERT_TRUE(reply) << testing::PrintToString(s.request);
        EXPECT_EQ(reply->group, s.request.Group);
        EXPECT_EQ(reply->command, s.request.Command + 1);
        EXPECT_EQ(reply->sequence, s.sequence);
        replies.append(*reply);
    }

    // GetMemoryCardId: the card's unique id.
    EXPECT_EQ(replies[0].payload, QByteArray::fromHex("5e3c91d7"));

    // Probe: accepted at 8, version at 9 and 10, clock at 11-17, platform word at 19-20.
    const WireReply &version = replies[3];
    ASSERT_EQ(version.positions.size(), 20);
    EXPECT_EQ(version.At(8), 1);
    EXPECT_EQ(version.At(9), 2);
    EXPECT_EQ(version.At(10), 5);
    EXPECT_EQ(version.positions.mid(10, 7), QByteArray::fromHex("07d60c1f173b3a"));
    EXPECT_EQ(version.BE16At(19), 819);

    // ProbeMessaging: status word 1.
    EXPECT_EQ(replies[4].payload, QByteArray::fromHex("0001"));

    // GetIMEI: as many IMEI digits as the low byte of the length says.
    const WireReply &imei = replies[5];
    EXPECT_EQ(imei.At(6), 15);
    EXPECT_EQ(imei.payload, QByteArray("359876543210987"));

    const QList<SimFrame> log = sim.Requests();
    ASSERT_EQ(log.size(), probe.size());
    for (qsizetype i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].Request(), probe[i].request);
        EXPECT_EQ(log[i].sequence, probe[i].sequence);
        EXPECT_EQ(log[i].payload, probe[i].payload);
    }
}

TEST_F(PhoneSimTest, MemoryCardIdentityFollowsTheCard)
{
    auto card = Ask(AgentRequest::GetMemoryCardId, 1, QByteArray("token"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->payload, QByteArray::fromHex("5e3c91d7"));

    sim.WithPhone([](PhoneDescription &phone) {
        phone.drives.removeIf([](const PhoneDrive &d) { return d.mediaType == 3; });
    });
    const auto none = Ask(AgentRequest::GetMemoryCardId, 2);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->payload, QByteArray::fromHex("0000"));
}

TEST_F(PhoneSimTest, RequestWrittenOneByteAtATimeIsAnswered)
{
    const QByteArray frame = MakeFrame(AgentRequest::GetIMEI, 0x1234);
    for (char byte : frame) {
        ASSERT_TRUE(client->Write(QByteArray(1, byte)));
        ::usleep(300);  // keeps the bytes apart on the line
    }
    const auto reply = client->ReadFrame(Deadline);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->command, AgentRequest::GetIMEI.ReplyCommand());
    EXPECT_EQ(reply->sequence, 0x1234);
}

TEST_F(PhoneSimTest, JunkBeforeAFrameIsIgnored)
{
    const struct
    {
        const char *name;
        QByteArray junk;
    } cases[] = {
        {"filler", QByteArray(5, char(0x88))},
        {"text", QByteArray("AT\r\nOK\r\n")},
        {"part of a marker", QByteArray("XXX")},
        {"stray X", QByteArray("X")},
        {"reset signal", QByteArray("XXXXZZZZ")},
        {"frame with a bad end marker", MakeFrame(AgentRequest::Probe, 9).replace("ZZZZ", "ZZZY")},
        {"header promising more than comes", QByteArray::fromHex("58585858000100010fff")},
    };
    quint16 sequence = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++sequence;
        const auto reply = Ask(AgentRequest::GetIMEI, sequence, {}, Deadline);
        ASSERT_TRUE(reply);  // the link is in step before the junk
        ASSERT_TRUE(client->Write(c.junk + MakeFrame(AgentRequest::Probe, ++sequence)));
        const auto answer = client->ReadFrame(Deadline);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->command, AgentRequest::Probe.ReplyCommand());
        EXPECT_EQ(answer->sequence, sequence);
    }
    EXPECT_GT(sim.JunkBytes(), 0u);
}

TEST_F(PhoneSimTest, TwoFramesInOneWriteAreAnsweredInOrder)
{
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::GetIMEI, 1) + MakeFrame(AgentRequest::Probe, 2)));
    const auto first = client->ReadFrame(Deadline);
    const auto second = client->ReadFrame(Deadline);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sequence, 1);
    EXPECT_EQ(first->command, AgentRequest::GetIMEI.ReplyCommand());
    EXPECT_EQ(second->sequence, 2);
    EXPECT_EQ(second->command, AgentRequest::Probe.ReplyCommand());
}

TEST_F(PhoneSimTest, AnAgentServingOneRequestAtATimeLosesWhatCameWithItButNotWhatFollowsItsReply)
{
    sim.SetOneRequestAtATime(true);
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::GetIMEI, 1) + MakeFrame(AgentRequest::Probe, 2) +
                              MakeFrame(AgentRequest::Probe, 3)));
    const auto first = client->ReadFrame(Deadline);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sequence, 1);
    ExpectSilence(1);
    EXPECT_EQ(sim.DroppedRequests(), 2u);

    // Sent once the reply is in, a request finds the agent free.
    const auto next = Ask(AgentRequest::Probe, 4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sequence, 4);
    EXPECT_EQ(sim.RequestCount(), 2);
    EXPECT_EQ(sim.DroppedRequests(), 2u);
}

TEST_F(PhoneSimTest, UnknownRequestIsLoggedAndNotAnswered)
{
    ASSERT_TRUE(client->Write(MakeFrame(kUnknownRequest, 3, "abc")));
    ExpectSilence(1);
    const QList<SimFrame> log = sim.Requests();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], (SimFrame{kUnknownRequest.Group, kUnknownRequest.Command, 3, "abc"}));
}

TEST_F(PhoneSimTest, AgentExitSilencesTheAgentUntilRestarted)
{
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::ExitAgent, 1)));
    ExpectSilence(1);
    EXPECT_TRUE(sim.AgentExited());
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::Probe, 2)));
    ExpectSilence(2);

    sim.RestartAgent();
    const auto reply = Ask(AgentRequest::Probe, 3);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->sequence, 3);
}

TEST_F(PhoneSimTest, HandlersAreRegisteredAndReplacedAtRunTime)
{
    // Raw mode matters: line-discipline bytes must pass both ways untouched.
    const QByteArray controls = QByteArray::fromHex("000d0a03040a0d111315197f1a1c88ff");
    sim.On(kHandledRequest, [](const SimRequest &rq, SimReply &rp) { rp.Bytes(rq.payload); });
    const auto echo = Ask(AgentRequest::AbortFileWrite, 1, controls);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->payload, controls);

    sim.On(kHandledRequest, [](const SimRequest &, SimReply &rp) {
        rp.sequence = 4711;  // a confused agent
        rp.BE16(2);
    });
    const auto confused = Ask(AgentRequest::AbortFileWrite, 2);
    ASSERT_TRUE(confused);
    EXPECT_EQ(confused->sequence, 4711);
    EXPECT_EQ(confused->payload, QByteArray::fromHex("0002"));
}

TEST_F(PhoneSimTest, RefusedRequestIsAnsweredWithTheGivenPayloadWithoutItsHandler)
{
    int handled = 0;
    sim.On(kHandledRequest, [&handled](const SimRequest &, SimReply &rp) {
        ++handled;
        rp.Byte(0);
    });
    sim.RefuseRequest(kHandledRequest, QByteArray::fromHex("05"), 2, 2);
    QByteArray answers;
    for (quint16 sequence = 1; sequence <= 4; ++sequence) {
        const auto reply = Ask(kHandledRequest, sequence);
        ASSERT_TRUE(reply);
        answers += reply->payload;
    }
    EXPECT_EQ(answers, QByteArray::fromHex("00050500"));
    EXPECT_EQ(handled, 2);
}

TEST_F(PhoneSimTest, FailingOrOversizedHandlerGivesNoReplyAndTheLinkGoesOn)
{
    sim.On(kThrowingRequest, [](const SimRequest &, SimReply &) { throw std::runtime_error("broken"); });
    sim.On(kOversizedRequest, [](const SimRequest &, SimReply &rp) { rp.Bytes(QByteArray(70000, 'a')); });
    ASSERT_TRUE(client->Write(MakeFrame(kThrowingRequest, 1)));
    ExpectSilence(1);
    ASSERT_TRUE(client->Write(MakeFrame(kOversizedRequest, 2)));
    ExpectSilence(2);
    const auto reply = Ask(AgentRequest::Probe, 3);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->sequence, 3);
}

TEST_F(PhoneSimTest, SplitRepliesArriveInPieces)
{
    // Each piece waits its pause on the line's clock: with the clock standing
    // only the first has come, and each move of the clock by one pause brings
    // exactly one more, however slow the reader.
    sim.SetSplit(5, 100);
    sim.StopClock();
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::Probe, 1)));
    QByteArray all;
    for (int piece = 0; piece < 6; ++piece) {
        if (piece > 0)
            sim.AdvanceClock(std::chrono::milliseconds(100));
        const QByteArray got = client->Read(Deadline, 5);
        EXPECT_EQ(got.size(), 5) << "piece " << piece;
        all += got;
    }
    const auto reply = ParseFirstFrame(all);
    ASSERT_TRUE(reply);
    EXPECT_EQ(all.size(), 30);
    EXPECT_EQ(reply->BE16At(19), 819);
}

TEST_F(PhoneSimTest, FillerBytesComeBeforeEveryReply)
{
    sim.SetFiller(6);
    for (quint16 sequence : {1, 2}) {
        ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::GetIMEI, sequence)));
        const QByteArray bytes = client->Read(Deadline, 6 + 31);
        ASSERT_EQ(bytes.size(), 6 + 31);
        EXPECT_EQ(bytes.left(6), QByteArray(6, char(0x88)));
        const auto reply = ParseFirstFrame(bytes);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->sequence, sequence);
    }
}

TEST_F(PhoneSimTest, ResetSignalPrecedesTheReply)
{
    // The reply waits its pause on the line's clock, which stands until the
    // reset signal has come alone.
    sim.SetResetBeforeReply(true, 200);
    sim.StopClock();
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::GetIMEI, 1)));
    // Alone, so a receiver that empties its buffer keeps the reply.
    EXPECT_EQ(client->Read(Deadline, 8), QByteArray("XXXXZZZZ"));
    sim.AdvanceClock(std::chrono::milliseconds(200));
    const QByteArray rest = client->Read(Deadline, 31);
    const auto reply = ParseFirstFrame(rest);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(rest.startsWith("XXXX"));
    EXPECT_EQ(reply->sequence, 1);

    sim.SetResetBeforeReply(true, 0);
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::GetIMEI, 2)));
    const QByteArray together = client->Read(Deadline, 8 + 31);
    EXPECT_TRUE(together.startsWith("XXXXZZZZXXXX"));
}

TEST_F(PhoneSimTest, SilentAgentLogsButNeverAnswers)
{
    sim.SetSilent(true);
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::Probe, 1)));
    ExpectSilence(1);
    sim.SetSilent(false);
    EXPECT_TRUE(Ask(AgentRequest::Probe, 2));
}

TEST_F(PhoneSimTest, HangUpNowFailsTheFarEndsReads)
{
    sim.HangUpNow();
    EXPECT_TRUE(sim.HungUp());
    EXPECT_FALSE(sim.IsRunning());
    ExpectHungUp(*client);

    // Plugged in again: a new terminal that answers.
    ASSERT_TRUE(sim.Start());
    RawClient again(sim.SlavePath());
    ASSERT_TRUE(again.IsOpen());
    ASSERT_TRUE(again.Write(MakeFrame(AgentRequest::GetIMEI, 1)));
    EXPECT_TRUE(again.ReadFrame(Deadline));
}

TEST_F(PhoneSimTest, HangUpAfterRequestsAnswersThemFirst)
{
    sim.HangUpAfter(2);
    EXPECT_TRUE(Ask(AgentRequest::GetIMEI, 1));
    EXPECT_FALSE(sim.HungUp());
    const auto last = Ask(AgentRequest::Probe, 2);
    ASSERT_TRUE(last);  // the last reply is delivered whole before the line drops
    EXPECT_EQ(last->sequence, 2);
    ExpectHungUp(*client);
    EXPECT_TRUE(sim.HungUp());
}

TEST_F(PhoneSimTest, FarEndClosingAndReopeningNeitherSpinsNorBreaksTheLink)
{
    client->Close();
    const quint64 before = sim.LoopPasses();
    EXPECT_FALSE(sim.WaitForRequests(1, 200));  // a quiet spell
    EXPECT_LT(sim.LoopPasses() - before, 10u);

    client = std::make_unique<RawClient>(sim.SlavePath());
    ASSERT_TRUE(client->IsOpen());
    EXPECT_TRUE(Ask(AgentRequest::GetIMEI, 1));
}

// The line's clock stands still and the test moves it in steps: after each
// step the bytes whose line time has passed arrive, and none beyond them.
TEST_F(PhoneSimTest, BaudRatePacesOutput)
{
    constexpr int kBaud = 115200;
    constexpr qsizetype kPayload = 2000;
    constexpr qsizetype kReplyBytes = kPayload + 16;
    const auto bytesWithin = [](std::chrono::nanoseconds line) {
        return qsizetype(double(line.count()) * kBaud / 10 / 1e9);
    };
    // A piece of about 2 ms of line time is handed over once its last byte is due.
    constexpr qsizetype piece = kBaud / 10 / 500;
    sim.On(kHandledRequest, [](const SimRequest &, SimReply &rp) { rp.Bytes(QByteArray(kPayload, 'p')); });
    sim.SetBaudRate(kBaud);
    // The simulator's thread takes up the new speed on its next turn.
    ASSERT_TRUE(Ask(AgentRequest::GetIMEI, 1));
    sim.StopClock();
    sim.ClearRequests();
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::AbortFileWrite, 2)));
    ASSERT_TRUE(sim.WaitForRequests(1, 10 * Deadline));

    // The request's 16 bytes come first on the line; the reply follows them.
    sim.AdvanceClock(std::chrono::nanoseconds(std::chrono::seconds(16 * 10)) / kBaud);
    const std::chrono::milliseconds step(20);
    QByteArray bytes;
    int steps = 0;
    while (bytes.size() < kReplyBytes && steps < 100) {
        ++steps;
        sim.AdvanceClock(step);
        const qsizetype due = std::min(kReplyBytes, bytesWithin(step * steps));
        // What is due arrives, but for a piece still under way (a short
        // remainder rides with the piece before it).
        const qsizetype surely = due == kReplyBytes ? due : due - 2 * piece;
        if (surely > bytes.size())
            bytes += client->Read(10 * Deadline, surely - bytes.size());
        EXPECT_LE(bytes.size(), due) << "step " << steps;
    }
    EXPECT_EQ(bytes.size(), kReplyBytes);
    // 2016 bytes take 175 ms on the line: nine steps of 20 ms.
    EXPECT_EQ(steps, 9);
}

// The paced line times a reply from the request's last byte: a simulator
// thread that is late to answer (here a handler that takes longer than the
// whole reply's line time) makes up for it instead of adding its lateness to
// the line's time. The reply's bytes are all due when the handler returns, so
// they follow at once: they arrive while the line's clock stands still from
// there on; adding the lateness would hold them back for another second.
TEST_F(PhoneSimTest, PacedReplyKeepsItsLineTimeWhenTheSimulatorIsLate)
{
    const qsizetype payload = 11520;  // 1 s at 115200 baud
    sim.On(kHandledRequest, [this, payload](const SimRequest &, SimReply &rp) {
        sim.AdvanceClock(std::chrono::milliseconds(1100));
        rp.Bytes(QByteArray(payload, 'p'));
    });
    sim.SetBaudRate(115200);
    // The simulator's thread takes up the new speed on its next turn.
    ASSERT_TRUE(Ask(AgentRequest::GetIMEI, 1));
    sim.StopClock();
    ASSERT_TRUE(client->Write(MakeFrame(AgentRequest::AbortFileWrite, 2)));
    const QByteArray bytes = client->Read(10 * Deadline, payload + 16);
    EXPECT_EQ(bytes.size(), payload + 16);
}

TEST(PhoneSimLink, ComLinkAppearsUnderProgramDirAndGoesOnStop)
{
    const QString link = Zandrel::ProgramPath(QStringLiteral("ports/COM7"));
    PhoneSim sim;
    ASSERT_TRUE(sim.Start(7)) << sim.LastError().toStdString();
    EXPECT_EQ(sim.LinkPath(), link);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.SlavePath());
    {
        RawClient client(link);
        ASSERT_TRUE(client.IsOpen());
        ASSERT_TRUE(client.Write(MakeFrame(AgentRequest::GetIMEI, 1)));
        EXPECT_TRUE(client.ReadFrame(Deadline));
    }
    sim.Stop();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(link));
}

TEST(PhoneSimLink, StaleLinkIsReplacedAndAFileIsLeftAlone)
{
    const QString link = Zandrel::ProgramPath(QStringLiteral("ports/COM8"));
    ASSERT_TRUE(QDir().mkpath(Zandrel::ProgramPath(QStringLiteral("ports"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/pts"), link));
    {
        PhoneSim sim;
        ASSERT_TRUE(sim.Start(8)) << sim.LastError().toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.SlavePath());
    }
    EXPECT_FALSE(QFileInfo(link).isSymLink());  // the destructor stops and unlinks

    const QString file = Zandrel::ProgramPath(QStringLiteral("ports/COM9"));
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    PhoneSim sim;
    EXPECT_FALSE(sim.Start(9));
    EXPECT_FALSE(sim.LastError().isEmpty());
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(PhoneSimLink, HangUpRemovesTheComLink)
{
    const QString link = Zandrel::ProgramPath(QStringLiteral("ports/COM10"));
    PhoneSim sim;
    ASSERT_TRUE(sim.Start(10));
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    sim.HangUpNow();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(sim.Start(10));  // plugged in again
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.SlavePath());
}

TEST(PhoneSimLog, WaitForRequestsKeepsItsDeadline)
{
    PhoneSim sim;
    ASSERT_TRUE(sim.Start());
    // A deadline of the same length begun just before the wait's own has
    // passed whenever the wait gives up.
    const QDeadlineTimer sameDeadline(100);
    EXPECT_FALSE(sim.WaitForRequests(1, 100));
    EXPECT_TRUE(sameDeadline.hasExpired());

    RawClient client(sim.SlavePath());
    ASSERT_TRUE(client.Write(MakeFrame(AgentRequest::GetIMEI, 1) + MakeFrame(AgentRequest::GetIMEI, 2)));
    EXPECT_TRUE(sim.WaitForRequests(2, Deadline));
    sim.ClearRequests();
    EXPECT_EQ(sim.RequestCount(), 0);
}

} // namespace
