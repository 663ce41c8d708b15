#include "link/transport/IrReader.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "support/AgentRequestPrinter.h"
#include "support/IrdaStandIn.h"
#include "support/TestTickClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Request = IrdaTestAgent::Request;

std::optional<QByteArray> NoReply(const Request &)
{
    return std::nullopt;
}

class IrReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layer = std::make_shared<IrdaStandIn>();
        layer->SetDevices({{0x11223344, "Nokia 6600", 0}});
        TIrThread::SetPollIntervalMs(30);
    }
    void TearDown() override { TIrThread::SetPollIntervalMs(30); }

    // A link connected to the first device, with the agent on its far end.
    std::unique_ptr<TIrReader> Connect(const QByteArray &imei = "352099001761481", quint8 major = 2,
                                       quint8 minor = 61)
    {
        int error = 0;
        const Zandrel::IrdaSocketHandle socket = layer->CreateStreamSocket(error);
        Zandrel::IrdaSocketAddress address;
        address.DeviceId[0] = 0x11;
        address.DeviceId[1] = 0x22;
        address.DeviceId[2] = 0x33;
        address.DeviceId[3] = 0x44;
        address.ServiceName = IrDAAgentService;
        EXPECT_EQ(layer->Connect(socket, address), 0);
        agent = std::make_unique<IrdaTestAgent>(layer->TakePeer(), imei, major, minor);
        return std::make_unique<TIrReader>(socket, layer);
    }

    std::shared_ptr<IrdaStandIn> layer;
    std::unique_ptr<IrdaTestAgent> agent;
};

// ---- Name filter -------------------------------------------------------------------

TEST(IrDeviceName, ClassifiesAndRecordsTheModel)
{
    struct Case
    {
        QString name;
        int kind;
        qint32 model;
    };
    const Case cases[] = {
        {u"Nokia 6600"_s, 2, 0},
        {u"Nokia 6230"_s, 1, 0},       // a Nokia the agent does not run on: not connected
        {u"NOKIA 6230"_s, 1, 0},
        {u"nokia 6230"_s, 1, 0},       // "NOKIA" is looked for in the upper-cased name
        {u"Nokia 3660"_s, 2, 3660},
        {u"Nokia 7650"_s, 2, 0},
        {u"Nokia 3620"_s, 2, 3620},
        {u"3660/3600"_s, 2, 3600},     // the last of the three checks wins
        {u"SonyEricsson P910i"_s, 2, 0},
        {u"SIEMENS SX1"_s, 2, 0},
        {u"Siemens SX1"_s, 0, 0},      // the model names compare with case
        {u"sendo x"_s, 0, 0},
        {u"Printer"_s, 0, 0},
        {QString(), 0, 0},
    };
    for (const Case &c : cases) {
        IrDAModelNumber = 12345;
        EXPECT_EQ(ClassifyIrDeviceName(c.name), c.kind) << c.name.toStdString();
        EXPECT_EQ(IrDAModelNumber.load(), c.model) << c.name.toStdString();
    }
}

// ---- Discovery ------------------------------------------------------------------------

TEST(IrEnumerator, ConnectsEverySupportedDeviceInOnePass)
{
    auto layer = std::make_shared<IrdaStandIn>();
    layer->SetDevices({{1, "Nokia 6230", 0}, {2, "Nokia 6600", 0}, {3, "Nokia N95", 0}});
    TIrEnumerator enumerator(layer);
    QStringList names;
    QList<int> sockets;
    enumerator.OnDeviceConnected = [&](TIrEnumerator *sender, const QString &name, int socket) {
        EXPECT_EQ(sender, &enumerator);
        names << name;
        sockets << socket;
    };
    EXPECT_EQ(enumerator.Discover(), 2);
    EXPECT_EQ(names, QStringList({u"Nokia 6600"_s, u"Nokia N95"_s}));
    EXPECT_EQ(layer->ConnectAttempts(), QList<quint32>({2, 3}));
    // Only the two handed-over sockets stay open.
    EXPECT_EQ(layer->OpenSockets(), 2);
    for (const int socket : sockets)
        layer->CloseSocket(socket);
    EXPECT_TRUE(CallLogger.Lines().join('\n').contains("Error: unknown model - Nokia 6230"));
}

TEST(IrEnumerator, AFailedDeviceIsNotTriedAgainInThePass)
{
    auto layer = std::make_shared<IrdaStandIn>();
    layer->SetDevices({{7, "Nokia 6600", ECONNREFUSED}, {8, "Nokia 6620", 0}});
    TIrEnumerator enumerator(layer);
    int connected = 0;
    enumerator.OnDeviceConnected = [&](TIrEnumerator *, const QString &, int socket) {
        ++connected;
        layer->CloseSocket(socket);
    };
    EXPECT_EQ(enumerator.Discover(), 1);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(layer->ConnectAttempts(), QList<quint32>({7, 8}));
    EXPECT_EQ(enumerator.LastError.load(), ECONNREFUSED);
    EXPECT_EQ(layer->OpenSockets(), 0);
}

TEST(IrEnumerator, ReportsWhyNothingWasConnected)
{
    struct Case
    {
        const char *what;
        int startupError;
        int socketError;
        int queryError;
        QList<IrdaStandIn::Device> devices;
        int lastError;
    };
    const Case cases[] = {
        {"no device in range", 0, 0, 0, {}, TIrEnumerator::irNoDevice},
        {"no IrDA socket", 0, EAFNOSUPPORT, 0, {}, TIrEnumerator::irNoSocket},
        {"device query failed", 0, 0, EIO, {{1, "Nokia 6600", 0}}, TIrEnumerator::irNoSocket},
        {"only unsupported devices", 0, 0, 0, {{1, "Nokia 6230", 0}}, TIrEnumerator::irOk},
        {"connect refused", 0, 0, 0, {{1, "Nokia 6600", EHOSTDOWN}}, EHOSTDOWN},
    };
    for (const Case &c : cases) {
        auto layer = std::make_shared<IrdaStandIn>();
        layer->SetStartupError(c.startupError);
        layer->SetSocketError(c.socketError);
        layer->SetQueryError(c.queryError);
        layer->SetDevices(c.devices);
        TIrEnumerator enumerator(layer);
        EXPECT_EQ(enumerator.Discover(), 0) << c.what;
        EXPECT_EQ(enumerator.LastError.load(), c.lastError) << c.what;
        EXPECT_EQ(layer->OpenSockets(), 0) << c.what;
    }
}

TEST(IrEnumerator, SocketLayerThatDoesNotStart)
{
    auto layer = std::make_shared<IrdaStandIn>();
    layer->SetStartupError(10091);
    {
        TIrEnumerator enumerator(layer);
        EXPECT_TRUE(enumerator.StartupFailed());
        EXPECT_EQ(enumerator.LastError.load(), TIrEnumerator::irNoSockets);
        EXPECT_EQ(layer->Startups(), 1);
    }
    // Restarted on creation (a shutdown first), shut down at the end.
    EXPECT_EQ(layer->Cleanups(), 2);
}

TEST(IrEnumerator, CountBeyondTheAnswerIsNotBelieved)
{
    auto layer = std::make_shared<IrdaStandIn>();
    QByteArray list = IrdaStandIn::DeviceList({{5, "Nokia 6600", 0}});
    list[0] = char(0xFF); // 255 devices announced, one present
    list.append("XX");    // and a torn entry
    layer->SetRawDeviceList(list);
    layer->SetDevices({{5, "Nokia 6600", 0}});
    TIrEnumerator enumerator(layer);
    int connected = 0;
    enumerator.OnDeviceConnected = [&](TIrEnumerator *, const QString &, int socket) {
        ++connected;
        layer->CloseSocket(socket);
    };
    EXPECT_EQ(enumerator.Discover(), 1);
    EXPECT_EQ(enumerator.DeviceCount, 1);
    EXPECT_EQ(connected, 1);
}

TEST(IrEnumerator, MachineLayerHasNoIrDA)
{
    TIrEnumerator enumerator(std::make_shared<Zandrel::MachineIrdaSockets>());
    EXPECT_FALSE(enumerator.StartupFailed());
    EXPECT_FALSE(enumerator.IrDAAvailable());
    EXPECT_EQ(enumerator.Discover(), 0);
    EXPECT_EQ(enumerator.LastError.load(), TIrEnumerator::irNoSocket);
}

TEST(IrEnumerator, DeviceIdIsBigEndian)
{
    EXPECT_EQ(TIrEnumerator::GetDeviceId(QByteArray::fromHex("11223344")), 0x11223344u);
    EXPECT_EQ(TIrEnumerator::GetDeviceId(QByteArray::fromHex("1122")), 0u);
}

// ---- The link -------------------------------------------------------------------------

TEST_F(IrReaderTest, TransactGetsTheReply)
{
    auto link = Connect();
    EXPECT_TRUE(link->Active);
    agent->On(3, 17, [](const Request &rq) -> std::optional<QByteArray> { return "ok" + rq.payload; });
    QByteArray reply;
    link->Transact(3, 17, "ab", 2000, reply);
    EXPECT_EQ(reply, QByteArray::fromHex("000300120004") + "okab");
}

TEST_F(IrReaderTest, LongFrameGoesInPiecesOf256)
{
    auto link = Connect();
    agent->On(1, 21, [](const Request &rq) -> std::optional<QByteArray> {
        return BE16ToBytes(quint32(rq.payload.size()));
    });
    QByteArray reply;
    link->Transact(1, 21, QByteArray(684, 'p'), 3000, reply); // 700 bytes framed
    EXPECT_EQ(layer->SendSizes(), QList<qint64>({256, 256, 188}));
    EXPECT_EQ(GetBE16(reply, 7), 684);
}

TEST_F(IrReaderTest, NoiseWithoutMarkerIsDropped)
{
    auto link = Connect();
    agent->On(1, 9, [this](const Request &rq) -> std::optional<QByteArray> {
        agent->SendRaw(QByteArray(20, '\x88'));
        agent->SendRaw(IrdaTestAgent::Frame(1, 10, "done", rq.sequence));
        return std::nullopt;
    });
    QByteArray reply;
    link->Transact(1, 9, {}, 2000, reply);
    EXPECT_EQ(reply.mid(6), "done");
}

TEST_F(IrReaderTest, RestAfterAFrameIsKept)
{
    // A late answer and the first half of the awaited one arrive together;
    // the second half follows later.
    auto link = Connect();
    agent->On(1, 9, [this](const Request &rq) -> std::optional<QByteArray> {
        const QByteArray late = IrdaTestAgent::Frame(1, 10, "late", quint16(rq.sequence - 1));
        const QByteArray reply = IrdaTestAgent::Frame(1, 10, "answer", rq.sequence);
        const qint64 afterFirstPart = layer->EmptyPolls() + 2;
        agent->SendRaw(late + reply.left(9));
        // The second half follows once the reading thread has taken the first.
        EXPECT_TRUE(layer->WaitForEmptyPolls(afterFirstPart, 30000));
        agent->SendRaw(reply.mid(9));
        return std::nullopt;
    });
    QByteArray reply;
    link->Transact(1, 9, {}, 2000, reply);
    EXPECT_EQ(reply.mid(6), "answer");
}

TEST_F(IrReaderTest, HalfFrameIsDroppedAfterLongSilence)
{
    TIrThread::SetPollIntervalMs(1);
    auto link = Connect();
    // The torn frame's length field ends it exactly where the awaited frame
    // ends, so while it is kept it swallows that frame whole.
    agent->On(1, 9, [this](const Request &rq) -> std::optional<QByteArray> {
        const QByteArray answer = IrdaTestAgent::Frame(1, 10, "answer", rq.sequence);
        QByteArray torn = IrdaTestAgent::Frame(1, 10, QByteArray(answer.size() - 4, 't'), rq.sequence);
        torn.truncate(12);
        agent->SendRaw(torn);
        // More than IdlePollLimit polls go by without a byte, counted rather
        // than timed: a loaded machine polls less often than every 1 ms. Two
        // more cover a poll that had begun before the torn frame was sent.
        const qint64 idleUntil = layer->EmptyPolls() + TIrThread::IdlePollLimit + 2;
        EXPECT_TRUE(layer->WaitForEmptyPolls(idleUntil, 10000));
        agent->SendRaw(answer);
        return std::nullopt;
    });
    QByteArray reply;
    link->Transact(1, 9, {}, 10000, reply);
    EXPECT_EQ(reply.mid(6), "answer");
}

TEST_F(IrReaderTest, ProbeReadsVersionAndIMEI)
{
    auto link = Connect("35-20990 0176148199", 2, 5);
    EXPECT_EQ(link->GetIMEI(), u"352099001761481"_s);
    EXPECT_EQ(link->IMEI, u"352099001761481"_s);
    EXPECT_EQ(link->AgentVersion, u"2.05"_s);
    EXPECT_FALSE(link->IsUIQ3);
    const QList<Request> requests = agent->Requests();
    ASSERT_EQ(requests.size(), 5);
    const QList<TAgentRequest> expected = {AgentRequest::GetMemoryCardId, AgentRequest::GetMemoryCardId,
                                           AgentRequest::Probe, AgentRequest::ProbeMessaging, AgentRequest::GetIMEI};
    for (qsizetype i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].Id(), expected[i]) << i;
    EXPECT_TRUE(requests[2].payload.isEmpty());
    EXPECT_EQ(requests[3].payload, QByteArray(1, '\x01'));
}

TEST_F(IrReaderTest, ProbeMarksUIQ3)
{
    auto link = Connect();
    agent->On(AgentRequest::Probe, [](const Request &) -> std::optional<QByteArray> {
        QByteArray p = QByteArray::fromHex("0001030A") + QByteArray(8, '\0');
        p.append(BE16ToBytes(819));
        return p;
    });
    EXPECT_FALSE(link->GetIMEI().isEmpty());
    EXPECT_EQ(link->AgentVersion, u"3.10"_s);
    EXPECT_TRUE(link->IsUIQ3);
}

TEST_F(IrReaderTest, ProbeStopsWithoutAUsableFirstReply)
{
    struct Case
    {
        const char *what;
        std::optional<QByteArray> payload; // of the probe's reply
        bool goesOn;
    };
    const Case cases[] = {
        {"reply of 7 bytes", QByteArray(1, '\0'), false},
        {"reply of 8 bytes", QByteArray(2, '\0'), true},
    };
    for (const Case &c : cases) {
        auto link = Connect();
        agent->On(AgentRequest::Probe, [&c](const Request &) { return c.payload; });
        const QString imei = link->GetIMEI();
        EXPECT_EQ(imei.isEmpty(), !c.goesOn) << c.what;
        if (c.goesOn) {
            EXPECT_EQ(link->AgentVersion, u"0.01"_s) << c.what;
        }
        EXPECT_EQ(agent->Requests().size(), c.goesOn ? 5 : 3) << c.what;
        link.reset();
        agent.reset();
    }
}

TEST_F(IrReaderTest, ProbeOfAFrameFromAnotherGroupFails)
{
    auto link = Connect();
    // The tick clock stands still (even the pause after writing the request
    // waits) until the reading thread has handed the stray frame over: it
    // polls empty twice after the frame was sent. From then on the wait's idle
    // passes move the clock to the deadline; a wait that took the stray frame
    // for its reply would end before any such pass.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    agent->On(AgentRequest::Probe, [&](const Request &rq) -> std::optional<QByteArray> {
        const qint64 afterFrame = layer->EmptyPolls() + 2;
        agent->SendRaw(IrdaTestAgent::Frame(AgentRequest::Probe.Group + 1, AgentRequest::Probe.ReplyCommand(),
                                            QByteArray(14, '\0'), rq.sequence));
        EXPECT_TRUE(layer->WaitForEmptyPolls(afterFrame, 30000));
        clock.SkipIdleWaits();
        return std::nullopt;
    });
    QByteArray reply = "stale";
    link->Transact(AgentRequest::Probe, {}, ProbeTimeoutMs, reply);
    EXPECT_TRUE(reply.isEmpty());
    // The wait ran out its 2000 ms (34 ticks).
    EXPECT_GT(clock.NowMs() - start, 34u * TickMs);
}

TEST_F(IrReaderTest, PeerGoneMakesRequestsTimeOut)
{
    auto link = Connect();
    agent->HangUp();
    // Writing to a connection the peer has closed neither raises a signal
    // nor ends the link: the request just gets no answer.
    TestTickClock clock;
    clock.SkipIdleWaits();
    QByteArray reply;
    link->Transact(AgentRequest::Probe, QByteArray(600, 'q'), 0, reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(link->Active);
    EXPECT_GE(clock.IdlePasses(), 1);
}

TEST_F(IrReaderTest, CloseFiresOnceAndStopsTheLink)
{
    auto link = Connect();
    int fired = 0;
    link->OnDisconnect = [&](TBasicReader *sender) {
        EXPECT_EQ(sender, link.get());
        ++fired;
    };
    link->Close();
    link->Close();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(link->Active);
    EXPECT_EQ(layer->OpenSockets(), 0);
    QByteArray reply;
    link->Transact(AgentRequest::Probe, {}, 0, reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(agent->Requests().isEmpty());
}

TEST_F(IrReaderTest, DestroyingTheLinkClosesItsSocket)
{
    auto link = Connect();
    int fired = 0;
    link->OnDisconnect = [&](TBasicReader *) { ++fired; };
    link.reset();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(layer->OpenSockets(), 0);
}

TEST_F(IrReaderTest, ExitAgentSendsTheQuitRequest)
{
    auto link = Connect();
    agent->On(AgentRequest::ExitAgent, NoReply);
    // The agent that quits does not answer: the wait for it ends at once.
    TestTickClock clock;
    clock.SkipIdleWaits();
    link->ExitAgent();
    ASSERT_TRUE(agent->WaitForRequests(1, 2000));
    EXPECT_EQ(agent->Requests().first().Id(), AgentRequest::ExitAgent);
}

} // namespace
