#include "platform/SerialPort.h"

#include "platform/ProgramDir.h"
#include "support/TestPty.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <asm/termbits.h>
#include <cerrno>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Zandrel;

namespace {

// Reads from the port until `count` bytes came or the deadline passed.
QByteArray ReadAtLeast(SerialPort &port, qsizetype count, int timeoutMs)
{
    QByteArray result;
    QElapsedTimer clock;
    clock.start();
    char buffer[256];
    while (result.size() < count && clock.elapsed() < timeoutMs) {
        const SerialResult got = port.Read(buffer, sizeof buffer, int(timeoutMs - clock.elapsed()));
        if (got.status != SerialStatus::Done)
            break;
        result.append(buffer, got.count);
    }
    return result;
}

// A read with no deadline, waiting on its own thread.
std::future<SerialResult> StartEndlessRead(SerialPort &port)
{
    return std::async(std::launch::async, [&port] {
        char buffer[16];
        return port.Read(buffer, sizeof buffer, -1);
    });
}

// A port open on a pseudo-terminal with the default line settings; the
// test plays the other side through `pty`.
class OpenSerialPort : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.IsValid());
        ASSERT_EQ(port.Open(pty.SlavePath()), 0);
        ASSERT_EQ(port.Configure(SerialSettings()), 0);
    }

    TestPty pty;
    SerialPort port;
};

} // namespace

TEST_F(OpenSerialPort, ExchangesBytesWithTheOtherSide)
{
    EXPECT_EQ(port.SetModemLines(false, false), 0); // a pty has no modem lines: not an error

    char buffer[16];
    const SerialResult empty = port.Read(buffer, sizeof buffer, 0);
    EXPECT_EQ(empty.status, SerialStatus::Done);
    EXPECT_EQ(empty.count, 0);

    const QByteArray binary("\x00\x11\x13\r\n\x7f\xff XXXX", 13);
    ASSERT_TRUE(pty.Write(binary));
    EXPECT_EQ(ReadAtLeast(port, binary.size(), 2000), binary); // raw: nothing translated

    const SerialResult written = port.Write(binary, 1000);
    EXPECT_EQ(written.status, SerialStatus::Done);
    EXPECT_EQ(written.count, binary.size());
    EXPECT_EQ(pty.Read(binary.size(), 2000), binary);
}

TEST_F(OpenSerialPort, AppliesLineSettings)
{
    // A pseudo-terminal always keeps 8 data bits without a parity bit, so
    // only the stick, odd, stop-bit and flow marks show the settings here.
    using S = SerialSettings;
    struct Case
    {
        S settings;
        unsigned speed;
        unsigned set;   // cflag bits that must be on
        unsigned clear; // and off
        unsigned iset;  // iflag bits that must be on
    };
    const Case cases[] = {
        {{115200, 8, S::Parity::None, S::StopBits::One, S::FlowControl::None}, 115200, 0,
         PARODD | CSTOPB | CRTSCTS | CMSPAR, 0},
        {{460800, 8, S::Parity::Even, S::StopBits::One, S::FlowControl::None}, 460800, 0,
         PARODD | CMSPAR | CSTOPB | CRTSCTS, 0},
        // Rates without a classic speed code.
        {{14400, 7, S::Parity::Odd, S::StopBits::Two, S::FlowControl::None}, 14400, PARODD | CSTOPB,
         CMSPAR | CRTSCTS, 0},
        {{56000, 6, S::Parity::Odd, S::StopBits::OneAndHalf, S::FlowControl::RtsCts}, 56000,
         PARODD | CSTOPB | CRTSCTS, CMSPAR, 0},
        {{9600, 5, S::Parity::Mark, S::StopBits::One, S::FlowControl::XonXoff}, 9600, CMSPAR | PARODD,
         CSTOPB | CRTSCTS, IXON | IXOFF},
        {{110, 9, S::Parity::Space, S::StopBits::One, S::FlowControl::None}, 110, CMSPAR,
         PARODD | CSTOPB | CRTSCTS, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        ASSERT_EQ(port.Configure(c.settings), 0);
        const TestPtyLine line = pty.Line();
        EXPECT_EQ(line.ospeed, c.speed);
        EXPECT_EQ(line.ispeed, c.speed);
        EXPECT_EQ(line.cflag & c.set, c.set);
        EXPECT_EQ(line.cflag & c.clear, 0u);
        EXPECT_EQ(line.cflag & (CREAD | CLOCAL), unsigned(CREAD | CLOCAL));
        EXPECT_EQ(line.iflag & (IXON | IXOFF), c.iset);
        EXPECT_EQ(line.iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(line.lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(line.oflag & OPOST, 0u);
        EXPECT_EQ(line.vmin, 1);
        EXPECT_EQ(line.vtime, 0);
    }
}

TEST(SerialPort, ReportsOpenAndSetupFailuresWithTheirErrno)
{
    SerialPort port;
    EXPECT_EQ(port.Open(QStringLiteral("/nonexistent/ttyZ9")), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Open(QString()), ENOENT);
    EXPECT_EQ(port.Configure(SerialSettings()), EBADF);

    // A file that is no terminal opens but cannot take line settings.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(port.Open(file.fileName()), 0);
    EXPECT_EQ(port.Configure(SerialSettings()), ENOTTY);

    SerialSettings noSpeed;
    noSpeed.baudRate = 0;
    EXPECT_EQ(port.Configure(noSpeed), EINVAL);
}

TEST(SerialPort, KeepsTheDeviceForOneUserAtATime)
{
    TestPty pty;
    ASSERT_TRUE(pty.IsValid());
    SerialPort first;
    SerialPort second;
    ASSERT_EQ(first.Open(pty.SlavePath()), 0);
    EXPECT_EQ(second.Open(pty.SlavePath()), EBUSY);
    first.Close();
    EXPECT_EQ(second.Open(pty.SlavePath()), 0);
    second.Close();
    EXPECT_EQ(first.Open(pty.SlavePath()), 0);
}

TEST_F(OpenSerialPort, CancelWakesABlockedReadAtOnceAndStaysRaisedUntilReset)
{
    auto reader = StartEndlessRead(port);
    EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    port.Cancel();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reader.get().status, SerialStatus::Cancelled);

    // Cancel wins over bytes that are waiting, and ends a write's wait too.
    ASSERT_TRUE(pty.Write("abc"));
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 1000).status, SerialStatus::Cancelled);
    EXPECT_TRUE(port.WaitForCancel(0));
    EXPECT_TRUE(port.ResetCancel());
    EXPECT_FALSE(port.ResetCancel());
    EXPECT_FALSE(port.WaitForCancel(0));
    EXPECT_EQ(ReadAtLeast(port, 3, 2000), QByteArray("abc"));
}

TEST_F(OpenSerialPort, WriteEndsAtItsDeadlineOrWhenCancelled)
{
    // Nobody reads the master, so the queue fills up.
    const QByteArray big(1 << 20, 'x');
    // A deadline of the same length begun just before the write's own has
    // passed whenever the write's has.
    const QDeadlineTimer sameDeadline(150);
    const SerialResult timedOut = port.Write(big, 150);
    EXPECT_EQ(timedOut.status, SerialStatus::TimedOut);
    EXPECT_LT(timedOut.count, big.size());
    EXPECT_TRUE(sameDeadline.hasExpired());

    // Cancelled, the write ends at once instead of at its minute-long
    // deadline, which would end it as TimedOut.
    port.Cancel();
    const SerialResult cancelled = port.Write(big, 60000);
    EXPECT_EQ(cancelled.status, SerialStatus::Cancelled);
}

TEST_F(OpenSerialPort, HangUpIsTheDeviceNotFunctioning)
{
    auto reader = StartEndlessRead(port);
    pty.HangUp();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reader.get().status, SerialStatus::HungUp);
    EXPECT_EQ(port.Write("abc", 500).status, SerialStatus::HungUp);
}

TEST_F(OpenSerialPort, ReadWithADeadlineTimesOut)
{
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 30).status, SerialStatus::TimedOut);
}

TEST(ResolveComPort, ComLinksInTheProgramFolderComeFirst)
{
    const QString ports = ProgramPath(QStringLiteral("ports"));
    ASSERT_TRUE(QDir().mkpath(ports));
    const auto writeFile = [&](const QString &name, const QByteArray &text) {
        QFile file(ports + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    QFile::remove(ports + QStringLiteral("/COM3"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), ports + QStringLiteral("/COM3")));
    QFile::remove(ports + QStringLiteral("/COM4"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/nothing-here"), ports + QStringLiteral("/COM4")));
    writeFile(QStringLiteral("COM5"), "/dev/ttyUSB7\n");
    writeFile(QStringLiteral("COM6"), "  devices/phone  \nsecond line\n");
    writeFile(QStringLiteral("COM7"), "\n");

    struct Case { int n; QString path; };
    const Case cases[] = {
        {3, QStringLiteral("/dev/null")},
        {4, QStringLiteral("/dev/pts/nothing-here")}, // gone device: opening it says so
        {5, QStringLiteral("/dev/ttyUSB7")},
        {6, ports + QStringLiteral("/devices/phone")},
        {7, QString()},
        {8, QString()},
        {0, QString()},
        {-3, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ResolveComPort(c.n), c.path);
    }
}
