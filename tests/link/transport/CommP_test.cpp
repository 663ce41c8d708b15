/*
 * Drives TCustComPort against pseudo-terminals and checks its settings, open failures, reading,
 * writing and closing. Tests attach their recorders before opening the port, so no early event is
 * missed, then act on the far end through TestPty. Received bytes arrive on the port's reading
 * thread and are shared under a lock. A hang-up ends that thread and queues a notice for the
 * owner's thread: SpinUntil serves the notice, while WaitForThreadEnd leaves it queued so that a
 * test can close, reopen or destroy the port before sendPostedEvents delivers it.
 */
#include "link/transport/CommP.h"

#include "platform/ProgramDir.h"
#include "support/TestPty.h"
#include "support/TestTickClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <asm/termbits.h>
#include <cerrno>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Serves the event queue until `done` holds or the deadline passes.
bool SpinUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer tick; // wakes the wait below so `done` is looked at again
    // Without the tick, the wait could sleep past the deadline when no other event comes.
    tick.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits, without serving events, until the reading thread has ended by itself
// and its notice is queued.
bool WaitForThreadEnd(const TCustComPort &port, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (port.ThreadRunning()) {
        if (deadline.hasExpired())
            return false;
        // Serving events here would deliver the notice and close the port before the test gets to
        // act on the state in between.
        std::this_thread::yield();
    }
    return true;
}

// Counts OnOpen and OnClose and notes the thread OnClose ran on.
struct PortEvents
{
    // These fields have no lock: the one test that opens its port on a worker joins that worker
    // before reading them.
    int opens = 0;
    int closes = 0;
    std::thread::id closeThread;

    // The handlers keep a pointer to this object, so it must not be moved or copied elsewhere
    // after attaching.
    void Attach(TCustComPort &port)
    {
        port.OnOpen = [this](TCustComPort *) { ++opens; };
        port.OnClose = [this](TCustComPort *) {
            ++closes;
            closeThread = std::this_thread::get_id();
        };
    }
};

// Gathers what OnRxChar delivers on the reading thread.
struct Received
{
    // Guards the fields that the handler changes on the reading thread. A test that looks at them
    // while the port is open has to hold it.
    std::mutex lock;
    std::condition_variable changed;
    QByteArray bytes;
    int blocks = 0;
    // This flag and the next stay false once a single block has broken the rule, so one look at
    // the end covers the whole run.
    bool sizesMatch = true;
    bool onReadingThread = true;
    // The thread that creates this object, taken to be the port's owner. Deliveries must come from
    // a different one.
    std::thread::id owner = std::this_thread::get_id();

    void Attach(TCustComPort &port)
    {
        port.OnRxChar = [this](TCustComPort *sender, int inQue) {
            std::lock_guard<std::mutex> guard(lock);
            bytes += sender->ReceivedText();
            ++blocks;
            sizesMatch = sizesMatch && inQue == sender->ReceivedText().size() && inQue > 0;
            onReadingThread = onReadingThread && std::this_thread::get_id() != owner;
            changed.notify_all();
        };
    }

    // The count is the total since attaching, not the number of new bytes. Bytes that came before
    // the call count too, because the condition is checked before the first wait. On a time-out
    // the result is whether the total has been reached by then.
    bool WaitFor(qsizetype count, int timeoutMs)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                [&] { return bytes.size() >= count; });
    }
};

// Open raises on failure, so a test that gets past this call has an open port. A port that is
// already open is closed and opened again.
void OpenOn(TCustComPort &port, const TestPty &pty)
{
    port.SetDeviceName(pty.SlavePath());
    port.Open();
}

} // namespace

TEST(CommP, WriteTimeOutGrowsWithLength)
{
    // Three milliseconds a byte, held between 100 and 5000: 33 bytes give 99 and are raised to
    // 100, 34 give 102, 1666 give 4998, and 1667 give 5001 and are cut to 5000. The last length
    // would overflow 32-bit arithmetic if it were multiplied before the cut.
    const std::pair<qint64, int> cases[] = {
        {0, 100}, {10, 100}, {33, 100}, {34, 102}, {1000, 3000}, {1666, 4998}, {1667, 5000}, {2000, 5000},
        {qint64(1) << 40, 5000},
    };
    for (const auto &[length, timeout] : cases)
        EXPECT_EQ(WriteTimeoutFor(length), timeout) << length;
}

TEST(CommP, DefaultsAndDataBitsClamping)
{
    TCustComPort port;
    EXPECT_EQ(port.BaudRate(), br115200);
    EXPECT_EQ(port.Port(), 1);
    EXPECT_TRUE(port.DeviceName().isEmpty());
    EXPECT_EQ(port.Parity(), prNone);
    EXPECT_EQ(port.StopBits(), sbOneStopBit);
    EXPECT_EQ(port.FlowControl(), fcNone);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.WriteBufSize(), 2048);
    EXPECT_EQ(port.ReadBufSize(), 2048);
    EXPECT_FALSE(port.Connected());

    // Values are pulled into 5 to 8 rather than refused: 4 becomes 5 and 9 becomes 8.
    const std::pair<quint8, quint8> cases[] = {{9, 8}, {4, 5}, {0, 5}, {255, 8}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
    for (const auto &[value, kept] : cases) {
        port.SetDataBits(value);
        // The cast prints a number; a quint8 would be written as a character.
        EXPECT_EQ(port.DataBits(), kept) << int(value);
    }
    EXPECT_EQ(BaudRateValue(brTooMuch), 230400);
    EXPECT_EQ(BaudRateValue(br14400), 14400);
    EXPECT_EQ(BaudRateValue(br460800), 460800);
}

TEST(CommP, DevicePathComesFromTheDeviceNameOrTheComLink)
{
    const QString ports = Zandrel::ProgramPath(QStringLiteral("ports"));
    ASSERT_TRUE(QDir().mkpath(ports));
    // QFile::link does not replace an existing name, so a link left by an earlier run has to go
    // first. The target need not exist, because the path is only resolved here, not opened.
    QFile::remove(ports + QStringLiteral("/COM3"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/77"), ports + QStringLiteral("/COM3")));

    TCustComPort port;
    port.SetPort(3);
    EXPECT_EQ(port.GetDevicePath(), QStringLiteral("/dev/pts/77"));
    port.SetDeviceName(QStringLiteral("/dev/ttyACM0"));
    // Number and name exclude each other: setting a name zeroes the number, and setting a number
    // below clears the name. The last one set decides the path.
    EXPECT_EQ(port.Port(), 0);
    EXPECT_EQ(port.GetDevicePath(), QStringLiteral("/dev/ttyACM0"));
    port.SetPort(12); // no link for COM12, and no machine numbering yet
    EXPECT_TRUE(port.DeviceName().isEmpty());
    EXPECT_TRUE(port.GetDevicePath().isEmpty());
}

TEST(CommP, OpenFailuresRaiseWithTheSystemErrorAndLeaveThePortClosed)
{
    TCustComPort port;
    PortEvents events;
    events.Attach(port);

    port.SetDeviceName(QStringLiteral("/nonexistent/ttyZ9"));
    try {
        port.Open();
        FAIL() << "opened a missing device";
    } catch (const EComHandle &error) {
        // The number is the system's errno; 2 is ENOENT.
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to open com port: 2"));
    }
    port.SetPort(42); // resolves to nothing
    EXPECT_THROW(port.Open(), EComHandle);

    // A plain file opens but takes no line settings.
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    port.SetDeviceName(plain.fileName());
    try {
        port.Open();
        FAIL() << "configured a plain file";
    } catch (const EComState &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to set com state: %1").arg(ENOTTY));
    }
    // None of the three failures so far may leave a handle behind or fire an event.
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(events.opens, 0);
    EXPECT_EQ(events.closes, 0);

    // A device in use by another port is refused.
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort first;
    OpenOn(first, pty);
    port.SetDeviceName(pty.SlavePath());
    try {
        port.Open();
        FAIL() << "shared a device";
    } catch (const EComHandle &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to open com port: %1").arg(EBUSY));
    }
    // The same port object that was refused opens as soon as the device is free, so earlier
    // failures leave nothing that blocks a later open.
    first.Close();
    port.Open();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(events.opens, 1);
}

// The finder tries absent ports several times a second: TryOpen answers
// what Open raises, with the same texts, and leaves the port closed.
TEST(CommP, TryOpenAnswersTheFailuresOpenRaises)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        QString device;
        QString why;
    } cases[] = {
        {QStringLiteral("/nonexistent/ttyZ9"), QStringLiteral("Unable to open com port: 2")},
        {plain.fileName(), QStringLiteral("Unable to set com state: %1").arg(ENOTTY)},
    };
    for (const auto &c : cases) {
        TCustComPort port;
        PortEvents events;
        events.Attach(port);
        port.SetDeviceName(c.device);
        QString why;
        // Starts as true so that a TryOpen that throws, and so never assigns the result, also
        // fails the check below.
        bool opened = true;
        EXPECT_NO_THROW(opened = port.TryOpen(&why)) << c.device.toStdString();
        EXPECT_FALSE(opened) << c.device.toStdString();
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(port.Connected());
        EXPECT_EQ(events.opens, 0);
    }

    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    PortEvents events;
    events.Attach(port);
    port.SetDeviceName(pty.SlavePath());
    // The text argument can be left out.
    EXPECT_TRUE(port.TryOpen());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(events.opens, 1);
}

TEST(CommP, AppliesThePropertiesOnOpenAndHighSpeedOnRequest)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    // Linux has no fixed speed constant for 56000, so reading it back shows that the rate reaches
    // the line as a plain number.
    port.SetBaudRate(br56000);
    port.SetParity(prMark);
    port.SetStopBits(sbOne5StopBits);
    port.SetFlowControl(fcRtsCts);
    OpenOn(port, pty);
    TestPtyLine line = pty.Line();
    EXPECT_EQ(line.ospeed, 56000u);
    // A pty keeps 8 bits without parity; the stick and odd marks show mark parity.
    EXPECT_EQ(line.cflag & (CMSPAR | PARODD | CSTOPB | CRTSCTS), unsigned(CMSPAR | PARODD | CSTOPB | CRTSCTS));

    // Changes the line alone: 460800 with no parity, one stop bit and no flow control. The
    // properties keep their values, which is why the reopening below goes by them again.
    port.SetHighSpeed();
    line = pty.Line();
    EXPECT_EQ(line.ospeed, 460800u);
    EXPECT_EQ(line.cflag & (CMSPAR | PARODD | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(port.BaudRate(), br56000);
    EXPECT_EQ(port.FlowControl(), fcRtsCts);

    port.SetBaudRate(brTooMuch);
    port.SetFlowControl(fcXonXoff);
    port.Open(); // reopens with the properties again
    line = pty.Line();
    EXPECT_EQ(line.ospeed, 230400u);
    EXPECT_EQ(line.iflag & (IXON | IXOFF), unsigned(IXON | IXOFF));
    EXPECT_EQ(line.cflag & CRTSCTS, 0u);

    port.Close();
    // On a closed port there is no descriptor to configure, and the error carries EBADF.
    try {
        port.SetHighSpeed();
        FAIL() << "configured a closed port";
    } catch (const EComState &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to set com state: %1").arg(EBADF));
    }
}

TEST(CommP, DeliversEveryReceivedBlockInOrderOnTheReadingThread)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    Received received;
    received.Attach(port);
    OpenOn(port, pty);

    // More than one read buffer's worth, in writes of many sizes.
    QByteArray expected;
    // Sizes run from 1 (i = 0) through 680 (i = 7) and on to 77 (i = 8), 13400 bytes in all
    // against a read buffer of 2048. The fill values 0 to 39 include 3, 13 and 17, which a
    // terminal line not set to raw would act on or alter. A different fill for each chunk makes a
    // swapped order visible.
    for (int i = 0; i < 40; ++i) {
        QByteArray chunk((i * 97) % 700 + 1, char(i));
        chunk[0] = char(0x58);
        ASSERT_TRUE(pty.Write(chunk));
        expected += chunk;
    }
    ASSERT_TRUE(received.WaitFor(expected.size(), 5000));
    // The port is still open and its reading thread alive, so the fields are read under the lock.
    std::lock_guard<std::mutex> guard(received.lock);
    EXPECT_EQ(received.bytes, expected);
    EXPECT_GE(received.blocks, 2);
    EXPECT_TRUE(received.sizesMatch);
    EXPECT_TRUE(received.onReadingThread);
}

TEST(CommP, AFailingRxHandlerDoesNotStopTheReading)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    Received received;
    received.Attach(port);
    auto record = port.OnRxChar;
    // Records first and throws afterwards, so the bytes are counted although the handler fails. An
    // exception that left the reading thread would end the whole program.
    port.OnRxChar = [record](TCustComPort *sender, int inQue) {
        record(sender, inQue);
        throw std::runtime_error("handler trouble");
    };
    OpenOn(port, pty);
    ASSERT_TRUE(pty.Write("first"));
    ASSERT_TRUE(received.WaitFor(5, 5000));
    ASSERT_TRUE(pty.Write("second"));
    // Five bytes of the first text and six of the second make 11. The second can arrive only if
    // the thread outlived the first exception.
    ASSERT_TRUE(received.WaitFor(11, 5000));
    EXPECT_TRUE(port.Connected());
}

TEST(CommP, WriteStringReachesTheOtherSideThroughAComNumber)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    const QString ports = Zandrel::ProgramPath(QStringLiteral("ports"));
    ASSERT_TRUE(QDir().mkpath(ports));
    QFile::remove(ports + QStringLiteral("/COM7"));
    ASSERT_TRUE(QFile::link(pty.SlavePath(), ports + QStringLiteral("/COM7")));

    TCustComPort port;
    PortEvents events;
    events.Attach(port);
    port.SetPort(7);
    port.Open();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(events.opens, 1);

    // The length is given because the frame holds zero bytes: 4 + 8 + 4 = 16. Without it the text
    // would end after XXXX.
    const QByteArray frame("XXXX\x00\x01\x00\x01\x00\x00\x00\x03ZZZZ", 16);
    EXPECT_EQ(port.WriteString(frame), frame.size());
    EXPECT_EQ(pty.Read(frame.size(), 2000), frame);
    // Nothing to write is a success of 0 bytes, unlike the -1 of a closed port.
    EXPECT_EQ(port.WriteString(QByteArray()), 0);

    port.Close();
    EXPECT_EQ(port.WriteString(frame), -1);
}

TEST(CommP, WriteStringFailsWhenTheOtherSideStopsReading)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    OpenOn(port, pty);
    // Nobody reads the master: the queue fills and the 5000 ms limit, kept
    // on the tick clock, ends the write.
    TestTickClock clock;
    clock.SkipIdleWaits();
    const quint32 start = clock.NowMs();
    // One MiB is far more than the terminal queue holds, and at three milliseconds a byte it
    // reaches the 5000 ms cap. Part of the block does go out, yet the result is -1 and not a
    // partial count.
    const QByteArray big(1 << 20, 'x');
    EXPECT_EQ(port.WriteString(big), -1);
    EXPECT_EQ(clock.NowMs() - start, 5000u);
}

TEST(CommP, WriteStringGoesOnOverPassesWhileTheLimitLasts)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    OpenOn(port, pty);
    // The tick clock stands still, so the limit never runs out: the far end
    // starts reading only once the write has waited for room through two
    // passes, and the whole block still goes through.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    const QByteArray big(1 << 20, 'x');
    QByteArray received;
    std::thread reader([&] {
        // Real time, so the reader ends and join returns even if the write never has to wait.
        const QDeadlineTimer patience(30000);
        while (clock.IdlePasses() < 2 && !patience.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        received = pty.Read(big.size(), 30000);
    });
    // A non-fatal check on purpose: leaving the test before join would destroy a running thread
    // object and end the program. The received bytes are looked at only after join for the same
    // reason of order between the threads.
    EXPECT_EQ(port.WriteString(big), big.size());
    reader.join();
    EXPECT_GE(clock.IdlePasses(), 2);
    EXPECT_EQ(received, big);
    EXPECT_EQ(clock.NowMs(), start);
}

TEST(CommP, CloseFiresOnCloseExactlyOnce)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    PortEvents events;
    events.Attach(port);

    port.Close(); // closed: nothing
    EXPECT_EQ(events.closes, 0);

    OpenOn(port, pty);
    EXPECT_TRUE(port.ThreadRunning());
    port.Close();
    EXPECT_EQ(events.closes, 1);
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(port.ThreadRunning());
    port.Close();
    // The reading thread has already ended, so a hang-up now has no one to notice it. Serving the
    // queue shows that no late notice brings a second OnClose.
    pty.HangUp();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.closes, 1);
}

TEST(CommP, HangUpClosesThePortOnTheOwnerThread)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    PortEvents events;
    events.Attach(port);
    OpenOn(port, pty);

    pty.HangUp();
    ASSERT_TRUE(SpinUntil([&] { return events.closes > 0; }, 5000));
    EXPECT_EQ(events.closes, 1);
    // The reading thread finds the hang-up, but OnClose must run on the owner's thread, where
    // handlers may touch the owner's objects.
    EXPECT_EQ(events.closeThread, std::this_thread::get_id());
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(port.ThreadRunning());
    EXPECT_EQ(port.WriteString("abc"), -1);
    port.Close();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.closes, 1);
}

TEST(CommP, CloseBeforeTheHangUpNoticeArrivesFiresOnce)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    TCustComPort port;
    PortEvents events;
    events.Attach(port);
    OpenOn(port, pty);

    pty.HangUp();
    ASSERT_TRUE(WaitForThreadEnd(port, 5000));
    EXPECT_EQ(port.WriteString("abc"), -1); // the lost device, before anyone is told
    // Close reports the end itself while the notice is still queued. The notice delivered
    // afterwards has to find its session over and stay quiet.
    port.Close();
    EXPECT_EQ(events.closes, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.closes, 1);
}

TEST(CommP, AnEarlierSessionsNoticeLeavesTheReopenedPortAlone)
{
    TestPty lost;
    TestPty next;
    ASSERT_TRUE(lost.IsValid() && next.IsValid());
    TCustComPort port;
    PortEvents events;
    events.Attach(port);
    Received received;
    received.Attach(port);
    OpenOn(port, lost);

    lost.HangUp();
    ASSERT_TRUE(WaitForThreadEnd(port, 5000));
    OpenOn(port, next); // closes the lost session first: one OnClose
    EXPECT_EQ(events.closes, 1);
    EXPECT_EQ(events.opens, 2);

    // The lost session's notice arrives only now, with the port open on another device. Acted upon
    // without regard to its session, it would close the new one.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.closes, 1);
    EXPECT_TRUE(port.Connected());
    ASSERT_TRUE(next.Write("alive"));
    EXPECT_TRUE(received.WaitFor(5, 5000));
}

TEST(CommP, ANoticeQueuedForADestroyedPortDoesNothing)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    // Declared before the port, so the counters outlive it.
    PortEvents events;
    auto port = std::make_unique<TCustComPort>();
    events.Attach(*port);
    OpenOn(*port, pty);

    pty.HangUp();
    ASSERT_TRUE(WaitForThreadEnd(*port, 5000));
    port.reset(); // closes silently
    // The notice still refers to a port that no longer exists, so it must be dropped without
    // touching it.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.closes, 0);
}

TEST(CommP, DestroyingAnOpenPortStopsItsReadingThread)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    PortEvents events;
    {
        TCustComPort port;
        events.Attach(port);
        Received received;
        received.Attach(port);
        OpenOn(port, pty);
        ASSERT_TRUE(pty.Write("data"));
        ASSERT_TRUE(received.WaitFor(4, 5000));
    }
    EXPECT_EQ(events.closes, 0);
    // The device is free again.
    TCustComPort again;
    // Open would raise EBUSY if the destroyed port still held the device.
    OpenOn(again, pty);
    EXPECT_TRUE(again.Connected());
}

TEST(CommP, TheNoticeFollowsThePortToItsNewOwner)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    PortEvents events;
    std::unique_ptr<TCustComPort> port;

    // Made and opened on a worker (as the phone finder does), then handed to
    // this thread.
    std::thread worker([&] {
        port = std::make_unique<TCustComPort>();
        events.Attach(*port);
        OpenOn(*port, pty);
        // Has to happen before the worker ends: the notice goes to the owner's event queue, and a
        // finished thread serves none.
        port->SetOwnerThread(QCoreApplication::instance()->thread());
    });
    // After join the port and the counters belong to this thread alone, apart from the port's own
    // reading thread.
    worker.join();
    ASSERT_TRUE(port && port->Connected());

    pty.HangUp();
    ASSERT_TRUE(SpinUntil([&] { return events.closes > 0; }, 5000));
    EXPECT_EQ(events.closeThread, std::this_thread::get_id());
    EXPECT_FALSE(port->Connected());
}
