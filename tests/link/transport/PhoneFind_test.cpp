// The phone finder end to end: simulated phones on pseudo-terminals linked as
// COM ports, simulated infrared devices on socket pairs, and a fake mobile
// device; the UI thread is the test's thread, which serves its event queue
// while it waits.

#include "link/transport/PhoneFind.h"

#include "link/core/TraceLog.h"
#include "link/transport/ComReader.h"
#include "link/transport/IrReader.h"
#include "link/transport/Timers.h"
#include "phonesim/PhoneSim.h"
#include "platform/MobileDevice.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "support/IrdaStandIn.h"
#include "support/SimCallbackScope.h"
#include "support/TestTickClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// SetUp deletes the two values the tests use under this key and SetOption writes them, so an
// option set by one test does not reach the next.
const QString kCommonKey = u"Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common\\"_s;

// Plays the user: WarningYesNo gives the answer set beforehand and notes the question, ErrorBox
// notes the text. The lists have no lock, so they rely on the finder putting its prompts to the UI
// thread, which onUIThread checks.
class FakePrompts : public TFinderPrompts
{
public:
    bool WarningYesNo(const QString &text) override
    {
        questions << text;
        // Sticks at false once a question has come in on another thread; a later question on the
        // right thread does not hide it.
        onUIThread = onUIThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        return answer;
    }
    void ErrorBox(const QString &text) override { errors << text; }

    bool answer = false;
    bool onUIThread = true;
    QStringList questions;
    QStringList errors;
};

// The device's answers are set by the test before the finder starts. deviceId and unlocks are
// atomic because the finder's thread uses them while the test may be looking; copies is a plain
// list, to be read once the search has been switched off.
class FakeMobileDevice : public Zandrel::MobileDeviceQuery
{
public:
    qint32 GetCEDeviceId() override { return deviceId; }
    void RunDeviceUnlockScript() override { ++unlocks; }
    // The result follows from the facts themselves, so a test makes a device that does not answer
    // by leaving the processor and memory facts at their defaults.
    bool Refresh(Zandrel::MobileDeviceFacts &f) override
    {
        f = facts;
        return f.Present();
    }
    QString GetPhoneID() override { return phoneId; }
    bool Connect() override { return true; }
    void Disconnect() override {}
    bool CopyFileToDevice(const QString &local, const QString &device, bool failIfExists) override
    {
        // Both paths and the overwrite choice go into one string, ending in "keep" or "replace",
        // so that a single comparison checks the whole call.
        copies << local + u" -> "_s + device + (failIfExists ? u" keep"_s : u" replace"_s);
        return true;
    }
    QString GetGeneralInfoId() override { return generalId; }

    std::atomic<qint32> deviceId{0};
    Zandrel::MobileDeviceFacts facts;
    QString phoneId;
    QString generalId;
    std::atomic<int> unlocks{0};
    QStringList copies;
};

// One call of OnFailure. For a COM port, kind is the port number; for a search such as USB or IrDA
// it is one of the finder's fk constants. code says what went wrong.
struct Failure
{
    int kind;
    int code;
    bool operator==(const Failure &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Failure. Without it a failed comparison would print the raw bytes.
void PrintTo(const Failure &f, std::ostream *os)
{
    *os << "(" << f.kind << ", " << f.code << ")";
}

// Holds the simulated world around one finder. The handlers set by MakeFinder fill the lists below
// while WaitUntil serves the event queue, so a test that does not wait sees no reports.
class FinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The finder weighs an agent's version against this one, and the text of the error box
        // quotes it, so the expected strings in the tests depend on it.
        QCoreApplication::setApplicationVersion(u"2.6.0.0"_s);
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        registry.OpenKey(kCommonKey, true);
        registry.DeleteValue(u"BluetoothOutgoing"_s);
        registry.DeleteValue(u"MultipleConnect"_s);
        // COM names are links in this directory. Removing it keeps a port simulated or blocked by
        // an earlier test from turning up in this one.
        QDir(Zandrel::ProgramPath(u"ports"_s)).removeRecursively();
        irda = std::make_shared<IrdaStandIn>();
        mobile = std::make_shared<FakeMobileDevice>();
    }

    // The order matters: the finder goes first because its handlers reach into the other members.
    // Some tests also call this between the cases of a table; running again at the end is
    // harmless, as everything is empty by then. It leaves found, failures and the prompts' lists
    // alone, so those loops clear them.
    void TearDown() override
    {
        finder.reset();
        for (auto &link : links) {
            // The handler may refer to locals of a test body that has already returned, so it is
            // dropped before Close can call it.
            link->OnDisconnect = nullptr;
            link->Close();
        }
        links.clear();
        irAgents.clear();
        sims.clear();
    }

    // Call this before the finder is started. The ASSERT leaves just this function, so a failure
    // is recorded but the calling test runs on.
    static void SetOption(const QString &name, const QString &value)
    {
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(kCommonKey, true));
        registry.WriteString(name, value);
    }

    // COM n names a device that is not there, whatever the machine has.
    static void BlockPort(int n)
    {
        QDir().mkpath(Zandrel::ProgramPath(u"ports"_s));
        const QByteArray link = QFile::encodeName(Zandrel::ProgramPath(u"ports/COM%1"_s.arg(n)));
        ::unlink(link.constData());
        // The link dangles on purpose: opening it follows the link to a path that does not exist
        // and fails at once, which the finder reports as fcNotOpened. An existing link has to be
        // removed first, since symlink refuses a name already taken.
        ASSERT_EQ(::symlink("/nonexistent/zandrel-test-port", link.constData()), 0);
    }

    // The simulators are held by pointer, so the returned reference stays good when a second one
    // is started. It ends with TearDown. A test passes 0 for com when it reaches the phone by
    // SlavePath instead of a COM number.
    PhoneSim &StartSim(int com, PhoneDescription phone = PhoneDescription())
    {
        sims.push_back(std::make_unique<PhoneSim>(std::move(phone)));
        EXPECT_TRUE(sims.back()->Start(com)) << sims.back()->LastError().toStdString();
        return *sims.back();
    }

    // Replaces any finder the fixture still holds. The new one is not yet searching: the test sets
    // ports and switches first and then calls SetActive, so the handlers are in place before
    // anything can be found.
    TPhoneFinder &MakeFinder(TPortListers listers = TPortListers())
    {
        TFinderSetup setup;
        setup.Listers = std::move(listers);
        setup.IrdaLayer = irda;
        setup.MobileDevices = mobile;
        setup.SleepPercent = 5;
        finder = std::make_unique<TPhoneFinder>(setup);
        finder->Prompts = &prompts;
        finder->OnPhoneFound = [this](TPhoneFinder *sender, TBasicReader *link, const QString &imei, bool &accepted) {
            EXPECT_EQ(sender, finder.get());
            foundOnUIThread = foundOnUIThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            found << imei;
            foundLinks << link;
            // The fixture owns the link from here on, whether or not the phone is accepted. A
            // mobile device comes without a link; foundLinks then gets a null entry, which keeps
            // it in step with found.
            if (link)
                links.emplace_back(link);
            accepted = acceptPhones;
        };
        finder->OnFailure = [this](TPhoneFinder *, int kind, quint8 code) { failures << Failure{kind, code}; };
        return *finder;
    }

    // As the options window applies them: every port off, then the given ones.
    static void ApplyPorts(TPhoneFinder &f, const QList<std::pair<int, quint8>> &ports)
    {
        // A fresh finder starts with its ports enabled, so a test that skipped this loop would
        // leave ports on that it never named.
        for (int p = 1; p <= TPhoneFinder::MaxPort; ++p) {
            f.SetPortEnabled(p, false);
            f.SetPortType(p, ctNotUsed);
        }
        for (const auto &[port, type] : ports) {
            f.SetPortEnabled(port, true);
            f.SetPortType(port, type);
        }
    }

    // The events are served here, so this is where queued reports from the finder's thread run.
    // The time limit is real time and therefore still ends the wait while a TestTickClock stands
    // still.
    template <typename Pred>
    static bool WaitUntil(Pred done, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            ProcessMessagesPass(20);
        // Asked once more after the loop, so a condition that came true in the last pass counts
        // even if the time is up.
        return done();
    }

    // Counts from now, and the cycle under way is probably partly done. A wait for 3 therefore
    // proves two whole cycles, so ask for one more than the check needs.
    bool WaitCycles(quint64 count, int timeoutMs = 20000)
    {
        const quint64 until = finder->CycleCount() + count;
        return WaitUntil([&] { return finder->CycleCount() >= until; }, timeoutMs);
    }

    // Counts reports of any code for this port or search, so expecting 0 is stronger than looking
    // for one particular code.
    qsizetype FailuresOf(int kind) const
    {
        return std::count_if(failures.begin(), failures.end(), [kind](const Failure &f) { return f.kind == kind; });
    }

    std::shared_ptr<IrdaStandIn> irda;
    // Shared with the finder through its setup. A test that puts another object here must do so
    // before MakeFinder, which hands over the pointer.
    std::shared_ptr<FakeMobileDevice> mobile;
    std::vector<std::unique_ptr<PhoneSim>> sims;
    std::vector<std::unique_ptr<IrdaTestAgent>> irAgents;
    // Owns the links handed over by the finder; foundLinks points into the same objects, so its
    // entries are not to be used after TearDown.
    std::vector<std::unique_ptr<TBasicReader>> links;
    FakePrompts prompts;
    // The lists below are declared later and would be destroyed earlier than the finder, whose
    // handlers write to them. TearDown's explicit reset is what keeps that order right.
    std::unique_ptr<TPhoneFinder> finder;

    QStringList found;
    QList<TBasicReader *> foundLinks;
    bool foundOnUIThread = true;
    bool acceptPhones = true;
    QList<Failure> failures;
};

// ---- Agent version --------------------------------------------------------------------

TEST(AgentVersion, FirstTwoFieldsDecide)
{
    struct Case
    {
        const char *agent;
        const char *program;
        bool acceptable;
        const char *agentText;
    };
    const Case cases[] = {
        {"2.05", "2.6.0.0", false, "2.0.5"}, // 002000 < 002006
        {"2.61", "2.6.0.0", true, "2.6.1"},  // 002006
        {"2.60", "2.6.0.0", true, "2.6.0"},
        {"3.00", "2.6.0.0", true, "3.0.0"},
        {"1.10", "1.1.1.0", true, "1.1.0"},
        {"1.09", "1.1.1.0", false, "1.0.9"},
        {"0.01", "1.1.1.0", false, "0.0.1"},
        {"2.6x", "2.6.0.0", true, "2.6.x"},  // only the first two fields count
        {"x.61", "2.6.0.0", false, "x.6.1"}, // and they must be numbers
        {"a.61", "2.6.0.0", false, "a.6.1"},
        {"", "2.6.0.0", false, ""},
        {"2.61", "x.6.0.0", false, "2.6.1"},
    };
    for (const Case &c : cases) {
        QString text;
        EXPECT_EQ(AgentVersionIsAcceptable(QString::fromLatin1(c.agent), QString::fromLatin1(c.program), &text),
                  c.acceptable)
            << c.agent << " / " << c.program;
        // The text is checked for refused versions too, because the error box needs it just then.
        EXPECT_EQ(text, QString::fromLatin1(c.agentText)) << c.agent;
    }
}

TEST_F(FinderTest, OldAgentIsRefusedWithTheErrorBox)
{
    // accepted and exitSent are separate because a refusal does not always tell the phone to end
    // its agent: that depends on the platform word.
    struct Case
    {
        quint8 major;
        quint8 minor;
        quint16 platform;
        bool accepted;
        bool exitSent;
    };
    // Minor version 5 is the agent "2.05", which the error box writes as 2.0.5; 61 is "2.61",
    // whose first two fields equal those of the program.
    const Case cases[] = {
        {2, 5, 0, false, false},
        {2, 5, 819, false, true}, // a UIQ 3 phone is told to end its agent
        {2, 61, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.major) << "." << int(c.minor) << " platform " << c.platform);
        PhoneDescription phone;
        phone.identity.agentMajor = c.major;
        phone.identity.agentMinor = c.minor;
        phone.identity.platformWord = c.platform;
        PhoneSim &sim = StartSim(5, phone);
        // The request is left without an answer, so the refusal has to complete without one.
        sim.On(AgentRequest::ExitAgent, [](const SimRequest &, SimReply &rp) { rp.NoReply(); });
        TPhoneFinder &f = MakeFinder();
        ApplyPorts(f, {{5, ctSerial}});
        f.SetActive(true);
        // The port is taken out before the UI thread hears of the phone: wait
        // for what the UI thread does with it.
        ASSERT_TRUE(WaitUntil([&] {
            return !f.GetPortEnabled(5) && (c.accepted ? !found.isEmpty() : !prompts.errors.isEmpty());
        }));
        // With the finder gone, no further report can change the lists while they are checked. The
        // simulator stays, since its requests are still to be examined.
        finder.reset();

        EXPECT_EQ(found.size(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(prompts.errors.isEmpty());
        } else {
            EXPECT_EQ(prompts.errors,
                      QStringList(u"The version 2.0.5 of ZDLAgent.SIS is incompatible with the 2.6.0.0 version of "
                                  u"Zandrel for Symbian OS phones. Please use ZDLAgent.SIS from Zandrel 2.6.0.0 "
                                  u"installation"_s));
            const QList<QByteArray> trace = CallLogger.Lines();
            EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const QByteArray &line) {
                return line.endsWith("NewPhoneFound - Invalid Agent version - Exiting");
            }));
        }
        // The simulator reads on a thread of its own: give the request time to arrive.
        const auto exitSent = [&sim] {
            // Kept in a local so that begin and end belong to the same list.
            const QList<SimFrame> requests = sim.Requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const SimFrame &f) { return f.group == 1 && f.command == 2303; });
        };
        // A request that should come may take up to 10 s and ends the wait as soon as it is seen.
        // Its absence can only be shown by waiting, so that case is kept to 200 ms.
        EXPECT_EQ(WaitUntil(exitSent, c.exitSent ? 10000 : 200), c.exitSent);
        // A refused agent is not reported as a port failure.
        EXPECT_EQ(FailuresOf(5), 0);
        // Frees COM 5 and its simulator for the next case. SetUp is not run again, so the lists
        // are cleared by hand.
        TearDown();
        prompts.errors.clear();
        found.clear();
        failures.clear();
    }
}

// ---- COM ports -------------------------------------------------------------------------

TEST_F(FinderTest, FindsThePhoneOnCom5WithinOneCycle)
{
    PhoneSim &sim = StartSim(5);
    BlockPort(3);
    BlockPort(6);
    BlockPort(9);
    TPhoneFinder &f = MakeFinder();
    // Serial ports lie on both sides of the phone's, 3 before it and 9 after it, so the test shows
    // that finding a phone switches off the ones already probed as well as those still to come.
    // Port 6 is of another type and must stay.
    ApplyPorts(f, {{3, ctSerial},
                   {5, ctSerial},
                   {6, ctWidcommBT},
                   {9, ctSerial}});
    const quint64 before = f.CycleCount();
    f.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !found.isEmpty(); }));
    // The difference may already be 1 because the phone is found on one thread and reported on
    // another, and the cycle can end in between.
    EXPECT_LE(f.CycleCount() - before, 1u);

    EXPECT_EQ(found, QStringList(u"352099001761481"_s));
    EXPECT_TRUE(foundOnUIThread);
    auto *link = dynamic_cast<TComReader *>(foundLinks.first());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->Active);
    EXPECT_EQ(link->PortNumber, 5);
    EXPECT_EQ(link->AgentVersion, u"2.61"_s);

    // The port that found it and the other plain serial ports are out.
    EXPECT_FALSE(f.GetPortEnabled(5));
    EXPECT_FALSE(f.GetPortEnabled(9));
    EXPECT_EQ(f.GetPortType(9), ctNotUsed);
    EXPECT_FALSE(f.GetPortEnabled(3));
    EXPECT_EQ(f.GetPortType(3), ctNotUsed);
    // Another kind of port goes on being probed.
    EXPECT_TRUE(f.GetPortEnabled(6));
    EXPECT_EQ(f.GetPortError(5), 0);

    // Further cycles give a second find, or a false failure of port 5, the chance to show. Port 6
    // fails again in them and must still have been reported just once.
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(FailuresOf(5), 0);
    EXPECT_EQ(failures.count(Failure{6, TPhoneFinder::fcNotOpened}), 1);

    // The link now belongs to the UI thread: a pulled cable reaches it here.
    bool lost = false;
    link->OnDisconnect = [&](TBasicReader *) { lost = true; };
    sim.HangUpNow();
    EXPECT_TRUE(WaitUntil([&] { return lost; }, 5000));
    EXPECT_FALSE(link->Active);
}

// The counterpart of the test before: with the option set, a find neither ends the cycle nor
// switches off the other serial ports. Both phones come in one cycle, in the order of their ports,
// and the blocked port 9 stays enabled.
TEST_F(FinderTest, MultipleConnectProbesEveryPort)
{
    SetOption(u"MultipleConnect"_s, u"1"_s);
    PhoneDescription second;
    second.identity.imei = u"490154203237518"_s;
    StartSim(5);
    StartSim(7, second);
    BlockPort(9);
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {{5, ctSerial}, {7, ctSerial}, {9, ctSerial}});
    const quint64 before = f.CycleCount();
    f.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return found.size() == 2; }));
    EXPECT_LE(f.CycleCount() - before, 1u);
    EXPECT_EQ(found, QStringList({u"352099001761481"_s, u"490154203237518"_s}));
    EXPECT_FALSE(f.GetPortEnabled(5));
    EXPECT_FALSE(f.GetPortEnabled(7));
    EXPECT_TRUE(f.GetPortEnabled(9));
    EXPECT_EQ(f.GetPortType(9), ctSerial);
}

// A port given back right after its phone was found rests for 3 × 2000 ms on the tick clock. The
// test holds that clock, shows that cycles pass without a request, then moves it by 6000 and
// counts the cycles until the port is asked.
TEST_F(FinderTest, APortWhosePhoneLeftAtOnceWaitsAsLongAsThreeProbeTimeOuts)
{
    PhoneSim &sim = StartSim(5);
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {{5, ctSerial}});
    f.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !found.isEmpty(); }));
    // The session ends at once and the port goes back to the finder.
    links.front()->Close();
    // Drops what the first find sent, so that any request counted below belongs to a new probe.
    sim.ClearRequests();
    // From here the tick clock moves only by the finder's own pauses (and a
    // probe, should one come, would not wait for its answers).
    TestTickClock clock;
    clock.SkipIdleWaits();
    f.SetPortEnabled(5, true);
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(sim.RequestCount(), 0);
    // Three probe time-outs of 2 s after the hand-over the port is asked
    // again, in the cycle under way or the next (counted on the simulator's
    // thread as the request arrives). The finder's pauses now hold it on the
    // standing clock, so however late the request arrives, the cycles it
    // could have run meanwhile are only those the clock's move allows.
    std::atomic<qint64> cycleOfTheAsk{-1};
    // Declared after the atomic its callback writes to, and so ended before it.
    SimCallbackScope watch(sim);
    watch.OnEveryRequest([&](const SimFrame &) {
        qint64 none = -1;
        // Succeeds for the first request alone: it swaps -1 for the current cycle, and later
        // requests find another value and change nothing.
        cycleOfTheAsk.compare_exchange_strong(none, qint64(f.CycleCount()));
    });
    clock.StopSkippingIdleWaits();
    // Read before the clock moves. Read afterwards, it could already include cycles that the move
    // had allowed, and the bound below would be checked against too late a start.
    const quint64 movedAt = f.CycleCount();
    clock.Advance(3 * 2000);
    // A pause the finder began just after the move stands on the clock:
    // while the ask has not come, the clock moves on by one pause, each
    // allowing the finder one more cycle at most.
    int nudges = 0;
    while (!WaitUntil([&] { return sim.RequestCount() > 0; }, 2000) && nudges < 3) {
        clock.Advance(200);
        ++nudges;
    }
    ASSERT_TRUE(WaitUntil([&] { return sim.RequestCount() > 0; }, 30000));
    EXPECT_EQ(sim.Requests().first().Request(), AgentRequest::GetMemoryCardId);
    // Without a nudge the ask may come in the cycle under way or the next, give or take the
    // count's own step, hence 2. With movedAt at 40 and one nudge, 43 is the latest cycle
    // accepted.
    EXPECT_LE(cycleOfTheAsk.load() - qint64(movedAt), 2 + nudges);
}

TEST_F(FinderTest, FailureIsReportedOncePerChangeOfCode)
{
    BlockPort(7);
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {{7, ctSerial}});
    f.SetActive(true);
    // The port fails again and again in these ten cycles; the single entry in failures shows that
    // an unchanged code is not repeated.
    ASSERT_TRUE(WaitCycles(10));
    EXPECT_EQ(failures, QList<Failure>({{7, TPhoneFinder::fcNotOpened}}));
    EXPECT_EQ(f.GetPortError(7), TPhoneFinder::fcNotOpened);

    // Now the port opens, but the agent does not answer the probe. The
    // probe's waits end at once as their time-outs would: the only answers
    // they can miss are the first ones, which the probe disregards.
    TestTickClock tickClock;
    tickClock.SkipIdleWaits();
    // Takes over the COM name that was blocked, while the finder is running. The port now opens,
    // so the code changes from fcNotOpened to fcNoAgent, and that change brings the second report.
    PhoneSim &sim = StartSim(7);
    sim.On(AgentRequest::Probe, [](const SimRequest &, SimReply &rp) { rp.NoReply(); });
    ASSERT_TRUE(WaitUntil([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures.last(), (Failure{7, TPhoneFinder::fcNoAgent}));
    // A failure does not switch the port off; otherwise a phone plugged in later would never be
    // noticed.
    EXPECT_TRUE(f.GetPortEnabled(7));
    EXPECT_TRUE(found.isEmpty());
}

// Every kind of search is switched on and has something to find, and just SetActive is left out.
// The finder's thread still runs its cycles, so the zero counts come from the main switch and not
// from a thread at rest.
TEST_F(FinderTest, DisabledFinderOpensNothing)
{
    PhoneSim &sim = StartSim(5);
    std::atomic<int> listings{0};
    TPortListers listers;
    // The listers are called on the finder's thread, hence the atomic counter.
    listers.Widcomm = [&] { ++listings; return QList<int>{5}; };
    listers.UsbPhoneInterfaces = [&] { ++listings; return QStringList{sim.SlavePath()}; };
    irda->SetDevices({{1, "Nokia 6600", 0}});
    mobile->deviceId = 9;
    TPhoneFinder &f = MakeFinder(listers);
    ApplyPorts(f, {{5, ctSerial}});
    f.SearchIrDA = true;
    f.SearchUSB = true;
    f.SearchActiveSync = true;
    f.SetSearchWidcomm(true);
    ASSERT_TRUE(WaitCycles(5));
    EXPECT_EQ(sim.RequestCount(), 0);
    EXPECT_EQ(listings, 0);
    EXPECT_TRUE(irda->ConnectAttempts().isEmpty());
    EXPECT_EQ(mobile->unlocks, 0);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(FinderTest, StopEndsPromptlyAndRunsTheLastCall)
{
    BlockPort(7);
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {{7, ctSerial}});
    f.SetActive(true);
    // Without the event queue served, the thread stays in its report of the failure.
    QElapsedTimer clock;
    clock.start();
    // Sleeps instead of using WaitUntil, which would serve the queue and let the report through.
    // LastFailureKind is already set at this point, while GetPortError changes with the queued
    // report.
    while (f.LastFailureKind() != 7 && clock.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(f.LastFailureKind(), 7);
    EXPECT_EQ(f.GetPortError(7), TPhoneFinder::NoFailure);

    // On a tick clock that stands still, a Stop that waited out a pause or
    // a probe's time-out would never end: a late rescue moves the clock.
    TestTickClock tickClock;
    const quint32 start = tickClock.NowMs();
    // Turns a hang into a failure: after 30 s of real time the clock jumps by 60000, the waiting
    // Stop comes back, and the comparison of NowMs with start fails.
    tickClock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 60000);
    f.Stop();
    EXPECT_EQ(tickClock.NowMs(), start);
    EXPECT_TRUE(f.Finished());
    // The queued report ran; the handler was let go first.
    EXPECT_EQ(f.GetPortError(7), TPhoneFinder::fcNotOpened);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(f.GetPortEnabled(7));
}

TEST_F(FinderTest, StopAnswersAPendingQuestion)
{
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {{8, ctAVMBT}});
    BlockPort(8);
    // A Yes would let the finder go on to open the port, so Stop must not let the question reach
    // these prompts.
    prompts.answer = true;
    f.SetActive(true);
    QElapsedTimer clock;
    clock.start();
    // An AVM port is asked about before it is opened, and no events are served here, so the count
    // is expected to stay at 0. The loop then gives the thread its 300 ms to get as far as the
    // question.
    while (f.CycleCount() == 0 && clock.elapsed() < 300)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TestTickClock tickClock;
    const quint32 start = tickClock.NowMs();
    tickClock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 60000);
    f.Stop();
    EXPECT_EQ(tickClock.NowMs(), start);
    EXPECT_TRUE(f.Finished());
    // The question was put after the prompts were let go: nobody said Yes.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(f.GetPortEnabled(8));
}

TEST_F(FinderTest, BluetoothQuestions)
{
    struct Case
    {
        const char *what;
        quint8 type;
        bool outgoing;
        bool answer;
        int questions;
        bool foundPhone;
        int failure; // 0: none
        int requests; // the agent saw requests
    };
    // The code after a No shows the order of steps: the AVM port was never opened, hence
    // fcNotOpened, while the Microsoft port was already open and simply not probed, hence
    // fcNoAgent. In neither case may the agent see a request.
    const Case cases[] = {
        // AVM: asked before the port is opened.
        {"AVM, No", ctAVMBT, false, false, 1, false, TPhoneFinder::fcNotOpened, 0},
        {"AVM, Yes", ctAVMBT, false, true, 1, true, 0, 1},
        {"AVM, outgoing", ctAVMBT, true, false, 0, true, 0, 1},
        // Microsoft: opened first, asked afterwards.
        {"Microsoft, No", ctMicrosoftBT, false, false, 1, false, TPhoneFinder::fcNoAgent, 0},
        {"Microsoft, Yes", ctMicrosoftBT, false, true, 1, true, 0, 1},
        {"Microsoft, outgoing", ctMicrosoftBT, true, false, 0, true, 0, 1},
        // Widcomm is never asked about.
        {"Widcomm", ctWidcommBT, false, false, 0, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written as "0" too, because SetUp runs once for the whole table: the AVM case with
        // outgoing set would otherwise carry over to the Microsoft cases.
        SetOption(u"BluetoothOutgoing"_s, c.outgoing ? u"1"_s : u"0"_s);
        PhoneSim &sim = StartSim(4);
        prompts.answer = c.answer;
        TPhoneFinder &f = MakeFinder();
        ApplyPorts(f, {{4, c.type}});
        f.SetActive(true);
        // Either outcome ends the wait, so a case that goes the wrong way fails at the checks
        // below instead of running out the time.
        ASSERT_TRUE(WaitUntil([&] { return !found.isEmpty() || !failures.isEmpty(); }));
        finder.reset();
        EXPECT_EQ(prompts.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(prompts.questions.first(), u"Start Bluetooth connection in the ZDL Agent, then press Yes"_s);
        }
        EXPECT_TRUE(prompts.onUIThread);
        EXPECT_EQ(found.size(), c.foundPhone ? 1 : 0);
        if (c.failure) {
            EXPECT_EQ(failures, QList<Failure>({{4, c.failure}}));
        } else {
            EXPECT_TRUE(failures.isEmpty());
        }
        // Compared as yes or no: requests in the table is a flag, not the number of frames.
        EXPECT_EQ(sim.RequestCount() > 0, c.requests > 0);
        if (c.type == ctAVMBT && c.foundPhone) {
            // AVM ports get the probe word in their 1/1 requests.
            const QList<SimFrame> requests = sim.Requests();
            const auto probe = std::find_if(requests.begin(), requests.end(),
                                            [](const SimFrame &f) { return f.group == 1 && f.command == 1; });
            ASSERT_NE(probe, requests.end());
            EXPECT_EQ(probe->payload, QByteArray::fromHex("0040"));
        }
        TearDown();
        prompts.questions.clear();
        found.clear();
        failures.clear();
    }
}

// ---- Bluetooth stacks ----------------------------------------------------------------------

TEST_F(FinderTest, StacksAreListedOnceWhileSwitchedOn)
{
    std::atomic<int> widcomm{0}, widcommOut{0}, avm{0}, ivt{0}, toshiba{0};
    TPortListers listers;
    listers.Widcomm = [&] { ++widcomm; return QList<int>{21, 22}; };
    listers.WidcommOutgoing = [&] { ++widcommOut; return QList<int>{}; };
    listers.AVM = [&] { ++avm; return QList<int>{}; };
    listers.IVT = [&] { ++ivt; return QList<int>{23, 24, 25}; };
    listers.Toshiba = [&]() -> QList<int> {
        // Counted before the throw, so that failed calls show up in the total.
        ++toshiba;
        throw std::runtime_error("registry gone");
    };
    for (int port = 21; port <= 25; ++port)
        BlockPort(port);
    TPhoneFinder &f = MakeFinder(listers);
    ApplyPorts(f, {});
    f.SetSearchWidcomm(true);
    f.SetSearchAVM(true);
    f.SetSearchIVT(true);
    f.SetSearchToshiba(true);
    f.SetActive(true);
    ASSERT_TRUE(WaitCycles(4));

    // Four cycles have passed, yet a lister that succeeded ran once. This holds for AVM as well,
    // so an empty list counts as an answer.
    EXPECT_EQ(widcomm, 1);
    EXPECT_EQ(widcommOut, 0);
    EXPECT_EQ(avm, 1);
    EXPECT_EQ(ivt, 1);
    // A lister that fails is asked again in the next cycle.
    EXPECT_GE(toshiba, 3);
    EXPECT_EQ(f.GetPortType(21), ctWidcommBT);
    EXPECT_EQ(f.GetPortType(22), ctWidcommBT);
    // Of the ports listed for IVT, the first gets the stack's own type and the others become plain
    // serial ports.
    EXPECT_EQ(f.GetPortType(23), ctIVTBT);
    EXPECT_EQ(f.GetPortType(24), ctSerial);
    EXPECT_EQ(f.GetPortType(25), ctSerial);
    for (int port = 21; port <= 25; ++port)
        EXPECT_TRUE(f.GetPortEnabled(port)) << port;
    EXPECT_EQ(failures.count(Failure{TPhoneFinder::fkAVM, TPhoneFinder::fcNoPorts}), 1);
    // A lister that throws is not the same as a stack without ports, so fcNoPorts must not be
    // reported for it.
    EXPECT_EQ(FailuresOf(TPhoneFinder::fkToshiba), 0);
    EXPECT_EQ(failures.count(Failure{21, TPhoneFinder::fcNotOpened}), 1) << testing::PrintToString(failures);

    // Switched off and on again, a stack is listed afresh; an empty stack
    // already reported is not reported again.
    f.SetSearchWidcomm(false);
    f.SetSearchAVM(false);
    f.SetSearchWidcomm(true);
    f.SetSearchAVM(true);
    ASSERT_TRUE(WaitCycles(2));
    EXPECT_EQ(widcomm, 2);
    EXPECT_EQ(avm, 2);
    EXPECT_EQ(failures.count(Failure{TPhoneFinder::fkAVM, TPhoneFinder::fcNoPorts}), 1);
}

TEST_F(FinderTest, OutgoingListersWhenBluetoothOutgoing)
{
    SetOption(u"BluetoothOutgoing"_s, u"1"_s);
    std::atomic<int> incoming{0}, outgoing{0};
    TPortListers listers;
    listers.Microsoft = [&] { ++incoming; return QList<int>{}; };
    listers.MicrosoftOutgoing = [&] { ++outgoing; return QList<int>{}; };
    // The sign of the result shows which flag the finder passed: a positive type means it asked
    // for outgoing ports, as the option demands.
    listers.StackPortCount = [](int type, bool outgoing) { return outgoing ? type : -type; };
    TPhoneFinder &f = MakeFinder(listers);
    EXPECT_EQ(f.GetStackPortCount(ctMicrosoftBT), ctMicrosoftBT);
    ApplyPorts(f, {});
    f.SetSearchMicrosoft(true);
    f.SetActive(true);
    ASSERT_TRUE(WaitCycles(2));
    EXPECT_EQ(incoming, 0);
    EXPECT_EQ(outgoing, 1);
    EXPECT_EQ(failures, QList<Failure>({{TPhoneFinder::fkMicrosoft, TPhoneFinder::fcNoPorts}}));
}

TEST_F(FinderTest, MachineListersReadTheStacksRegistry)
{
    {
        // The inner scope lets go of the key before a finder reads the registry.
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(u"Software\\Widcomm\\BTConfig\\Services\\0001"_s, true));
        registry.WriteString(u"GUID"_s, u"{00001101-0000-1000-8000-00805f9b34fb}"_s);
        registry.WriteInteger(u"ComPortNumber"_s, 31);
    }
    BlockPort(31);
    // Listers is left at its default here, unlike in MakeFinder's users that pass their own, so
    // the ports come from the registry entry written above.
    TFinderSetup setup;
    setup.IrdaLayer = irda;
    setup.MobileDevices = mobile;
    setup.SleepPercent = 5;
    finder = std::make_unique<TPhoneFinder>(setup);
    TPhoneFinder &f = *finder;
    EXPECT_EQ(f.GetStackPortCount(ctWidcommBT), 1);
    EXPECT_EQ(f.GetStackPortCount(ctToshibaBT), -1);
    // The options reach the finder through their switch interface.
    IPhoneFinderSwitches &switches = f;
    ApplyPorts(f, {});
    switches.SetSearchWidcomm(true);
    switches.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return f.GetPortType(31) == ctWidcommBT; }));
    EXPECT_TRUE(f.GetPortEnabled(31));
    Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
    // The entry outlives the fixture and SetUp does not remove it, so it is deleted here to keep
    // later tests from finding a Widcomm stack.
    registry.DeleteKey(u"Software\\Widcomm"_s);
}

// ---- USB ------------------------------------------------------------------------------------

TEST_F(FinderTest, UsbInterfacesEveryFifthCycle)
{
    PhoneSim &sim = StartSim(0);
    const QString phonePath = sim.SlavePath();
    const QString missing = u"/nonexistent/zandrel-usb"_s;
    std::atomic<int> listings{0};
    TPortListers listers;
    // The missing path comes first, to show that an interface that cannot be opened does not keep
    // the next one from being tried.
    listers.UsbPhoneInterfaces = [&] { ++listings; return QStringList{missing, phonePath}; };
    TPhoneFinder &f = MakeFinder(listers);
    ApplyPorts(f, {});
    f.SearchUSB = true;
    f.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !found.isEmpty(); }));
    auto *link = dynamic_cast<TComReader *>(foundLinks.first());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->DevicePath, phonePath);
    EXPECT_EQ(f.UsbConnected(), QStringList(phonePath));
    EXPECT_EQ(failures, QList<Failure>({{TPhoneFinder::fkUSB, TPhoneFinder::fcNotOpened}}));

    // Once the phone lets the link go, the path is tried again.
    links.back()->Close();
    // Closing the link is not enough: the path stays in UsbConnected until it is removed, and is
    // not tried again before that.
    f.RemoveUsbConnected(phonePath);
    ASSERT_TRUE(WaitUntil([&] { return found.size() == 2; }));

    ASSERT_TRUE(WaitCycles(11));
    f.Stop();
    const quint64 cycles = f.CycleCount();
    // Cycles 0, 5, 10 ... list; the cycle cut short by Stop may have listed once more.
    EXPECT_GE(listings, int((cycles + 4) / 5));
    EXPECT_LE(listings, int((cycles + 5) / 5));
    EXPECT_EQ(found.size(), 2);
}

// ---- IrDA -----------------------------------------------------------------------------------

TEST_F(FinderTest, IrDAPhoneIsHandedOverWithItsModel)
{
    irda->SetDevices({{0x0A0B0C0D, "Nokia 3660", 0}});
    // Puts an agent on the other end of the socket pair when the finder connects. It has to be
    // kept in irAgents, since it must go on answering after this handler returns.
    irda->OnConnected = [this](quint32, int peer) {
        irAgents.push_back(std::make_unique<IrdaTestAgent>(peer, "359876543210987"));
    };
    TPhoneFinder &f = MakeFinder();
    ApplyPorts(f, {});
    f.SearchIrDA = true;
    f.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !found.isEmpty(); }));
    EXPECT_EQ(found, QStringList(u"359876543210987"_s));
    auto *link = dynamic_cast<TIrReader *>(foundLinks.first());
    ASSERT_NE(link, nullptr);
    // The number comes from the device name "Nokia 3660". The link carries its own copy, as the
    // shared IrDAModelNumber is back at 0 after the hand-over.
    EXPECT_EQ(link->ModelNumber, 3660);
    EXPECT_EQ(IrDAModelNumber.load(), 0);
    EXPECT_EQ(f.IrDAConnected.load(), 1);
    EXPECT_EQ(f.GetStackPortCount(ctIrDA), 0);

    // While the phone is connected, infrared is not searched.
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(irda->ConnectAttempts().size(), 1);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(FinderTest, IrDAFailures)
{
    // connectedAfter tells the two failures apart: 255 where the machine has no infrared at all, 0
    // where it works but sees no device.
    struct Case
    {
        const char *what;
        std::shared_ptr<Zandrel::IrdaSockets> layer;
        int code;
        quint8 connectedAfter;
    };
    auto empty = std::make_shared<IrdaStandIn>();
    const Case cases[] = {
        {"machine without IrDA", std::make_shared<Zandrel::MachineIrdaSockets>(), TIrEnumerator::irNoSocket, 255},
        {"nothing in range", empty, TIrEnumerator::irNoDevice, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand because MakeFinder always passes the fixture's own infrared layer.
        TFinderSetup setup;
        setup.IrdaLayer = c.layer;
        setup.MobileDevices = mobile;
        setup.SleepPercent = 5;
        finder = std::make_unique<TPhoneFinder>(setup);
        finder->OnFailure = [this](TPhoneFinder *, int kind, quint8 code) { failures << Failure{kind, code}; };
        ApplyPorts(*finder, {});
        finder->SearchIrDA = true;
        finder->SetActive(true);
        ASSERT_TRUE(WaitCycles(5));
        // Five cycles fail alike and give one report, the same rule as for COM ports.
        EXPECT_EQ(failures, QList<Failure>({{TPhoneFinder::fkIrDA, c.code}}));
        EXPECT_EQ(finder->IrDAConnected.load(), c.connectedAfter);
        EXPECT_EQ(finder->GetPortError(TPhoneFinder::fkIrDA), c.code);
        finder.reset();
        failures.clear();
    }
    TFinderSetup setup;
    setup.IrdaLayer = std::make_shared<Zandrel::MachineIrdaSockets>();
    // Never switched on: the port count is asked of the layer without a search. It is -1 without
    // infrared, against 0 for a layer that works.
    TPhoneFinder machine(setup);
    EXPECT_EQ(machine.GetStackPortCount(ctIrDA), -1);
}

// ---- Mobile device --------------------------------------------------------------------------

TEST_F(FinderTest, MobileDeviceIsReportedWithoutALink)
{
    struct Case
    {
        const char *what;
        qint32 deviceId;
        int osMajor;
        bool present;
        bool accept;
        QString reported; // empty: none
        bool copied;
        bool searchAfter;
    };
    // The version decides: 4 is reported by its phone ID, 5 by the general ID and gets the agent
    // copied to it, 6 is not reported. searchAfter is false just where the phone was reported and
    // taken on.
    const Case cases[] = {
        {"older device", 77, 4, true, true, u"123456789012345"_s, false, false},
        {"version 5 device", 77, 5, true, true, u"WM5-ID"_s, true, false},
        {"not taken on", 77, 4, true, false, u"123456789012345"_s, false, true},
        {"no answer to the refresh", 77, 4, false, true, QString(), false, true},
        {"version 6 device", 77, 6, true, true, QString(), false, true},
        {"no synchronisation service", Zandrel::MobileDeviceQuery::UtilityLibraryMissing, 4, true, true, QString(),
         false, true},
        {"no device", 0, 4, true, true, QString(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case, so unlocks and copies start empty. It has to be in place
        // before MakeFinder passes it on.
        mobile = std::make_shared<FakeMobileDevice>();
        mobile->deviceId = c.deviceId;
        mobile->facts.OSMajorVersion = c.osMajor;
        if (c.present) {
            mobile->facts.ProcessorCount = 1;
            mobile->facts.ProcessorType = 2577;
            mobile->facts.TotalPhys = 64 * 1024 * 1024;
        }
        mobile->phoneId = u"123456789012345"_s;
        mobile->generalId = u"WM5-ID"_s;
        acceptPhones = c.accept;
        TPhoneFinder &f = MakeFinder();
        ApplyPorts(f, {});
        f.SearchActiveSync = true;
        f.SetActive(true);
        ASSERT_TRUE(WaitCycles(3));
        f.SetActive(false);
        // Lets the cycle in progress run out after the search is switched off, so the finder's
        // thread is done with the copies and found no longer grows when they are read.
        ASSERT_TRUE(WaitCycles(1));
        if (c.reported.isEmpty()) {
            EXPECT_TRUE(found.isEmpty());
        } else {
            ASSERT_FALSE(found.isEmpty());
            EXPECT_EQ(found.first(), c.reported);
            EXPECT_EQ(foundLinks.first(), nullptr);
            // Taken on: reported once; not taken on: again in later cycles.
            EXPECT_EQ(found.size() == 1, c.accept);
        }
        EXPECT_EQ(f.SearchActiveSync.load(), c.searchAfter);
        // The unlock script runs for any real device ID, even if the refresh then fails or the
        // version is one that is not reported.
        EXPECT_EQ(mobile->unlocks > 0, c.deviceId != 0 && c.deviceId != Zandrel::MobileDeviceQuery::UtilityLibraryMissing);
        if (c.copied) {
            ASSERT_FALSE(mobile->copies.isEmpty());
            EXPECT_EQ(mobile->copies.first(),
                      Zandrel::ProgramPath(u"wce/WCEAgent.dll"_s) + u" -> \\Windows\\wceagent.dll replace"_s);
        } else {
            EXPECT_TRUE(mobile->copies.isEmpty());
        }
        TearDown();
        found.clear();
        foundLinks.clear();
    }
}

// ---- Tables ---------------------------------------------------------------------------------

TEST_F(FinderTest, PortTablesAndSwitches)
{
    // Never switched on, so no probe can change the tables while they are compared.
    TPhoneFinder &f = MakeFinder();
    EXPECT_FALSE(f.Enabled());
    EXPECT_TRUE(f.GetPortEnabled(1));
    EXPECT_EQ(f.GetPortType(1), ctNotUsed);
    // Outside 1..255 the readers answer 0 and true, the writers do nothing.
    f.SetPortType(0, 10);
    f.SetPortType(256, 10);
    f.SetPortEnabled(0, false);
    EXPECT_EQ(f.GetPortType(0), 0);
    EXPECT_EQ(f.GetPortType(256), 0);
    EXPECT_TRUE(f.GetPortEnabled(0));
    EXPECT_TRUE(f.GetPortEnabled(-3));
    f.SetPortType(255, 12);
    EXPECT_EQ(f.GetPortType(255), 12);

    EXPECT_EQ(f.GetPortError(TPhoneFinder::fkIrDA), TPhoneFinder::NoFailure);
    EXPECT_EQ(f.GetPortError(17), TPhoneFinder::NoFailure);
    EXPECT_EQ(f.GetPortError(TPhoneFinder::fkUSB), TPhoneFinder::NoFailure);
    // The Bluetooth searches checked here start at 0, whereas the ports, IrDA and USB start at
    // NoFailure.
    EXPECT_EQ(f.GetPortError(TPhoneFinder::fkWidcomm), 0);
    EXPECT_EQ(f.GetPortError(TPhoneFinder::fkToshiba), 0);

    f.SearchIrDA = true;
    f.SetSearchIVT(true);
    EXPECT_TRUE(f.SearchIVT());
    // Clears the searches and the ports at both ends of the table, 1 and 255, not just those set
    // above.
    f.DisableAll();
    EXPECT_FALSE(f.SearchIrDA);
    EXPECT_FALSE(f.SearchIVT());
    EXPECT_FALSE(f.GetPortEnabled(1));
    EXPECT_FALSE(f.GetPortEnabled(255));
    // Without a lister for a stack's port count, the stack is not installed.
    EXPECT_EQ(f.GetStackPortCount(ctWidcommBT), -1);
}

} // namespace
