// The terminal device under the COM port component and the COM number lookup.
// The line is set through the termios2 interface so that every speed the
// component offers (14400 and 56000 have no classic speed code) can be asked
// for; the classic <termios.h> cannot be included beside it.

#include "platform/SerialPort.h"

#include "platform/ComPorts.h"
#include "platform/ProgramDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <asm/termbits.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Zandrel {

namespace {

// What a device that has been unplugged, whose link dropped or whose other
// side went away answers on read or write.
bool IsHangUpError(int error)
{
    // Read and Write turn these four codes into HungUp and pass the errno along; codes that are
    // neither these nor a reason to retry end as Failed.
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

// The classic speed code of a rate, or 0 when it has none and needs BOTHER.
unsigned SpeedCode(qint32 rate)
{
    struct Entry { qint32 rate; unsigned code; };
    static constexpr Entry table[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},         {150, B150},
        {200, B200},     {300, B300},       {600, B600},       {1200, B1200},       {1800, B1800},
        {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},     {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},   {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {3000000, B3000000}, {4000000, B4000000},
    };
    // Only an exact match counts: 9600 gives B9600, while 14400 runs through the whole table and
    // gives 0.
    for (const Entry &entry : table) {
        if (entry.rate == rate)
            return entry.code;
    }
    // 0 is also the value of B0, the hang-up code, so it must not reach the line as a speed;
    // SetSpeed replaces it with BOTHER.
    return 0;
}

void SetSpeed(termios2 &line, qint32 rate)
{
    unsigned code = SpeedCode(rate);
    if (code == 0)
        code = BOTHER;
    // The output speed sits in the CBAUD bits and the input speed in the same bits shifted up by
    // IBSHIFT. Both fields are cleared first, since OR-ing onto an old code would mix the two. For
    // 14400 both then hold BOTHER, which makes the driver take the rate from c_ispeed and
    // c_ospeed.
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= code | (code << IBSHIFT);
    line.c_ispeed = speed_t(rate);
    line.c_ospeed = speed_t(rate);
}

// Touches only the speed parts, so the framing and flow control already put into `line` survive
// Configure's second attempt.
void CopySpeed(termios2 &line, const termios2 &from)
{
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= from.c_cflag & (CBAUD | (CBAUD << IBSHIFT));
    line.c_ispeed = from.c_ispeed;
    line.c_ospeed = from.c_ospeed;
}

int PollOnce(pollfd *fds, nfds_t count, const QDeadlineTimer &deadline)
{
    // A Forever deadline reports -1, which poll also takes as no limit. A longer finite wait is
    // cut to INT_MAX milliseconds, about 24.8 days, so poll may return 0 before the deadline;
    // callers check the deadline themselves and go round again.
    const qint64 remaining = deadline.remainingTime();
    const int wait = remaining < 0 ? -1 : int(qMin<qint64>(remaining, INT_MAX));
    return ::poll(fds, count, wait);
}

} // namespace

SerialPort::SerialPort()
{
    // An eventfd is a kernel counter that polls as readable while it is above zero. It is
    // non-blocking so that ResetCancel does not hang on a zero counter. If it cannot be made here,
    // Open tries again.
    cancelFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SerialPort::~SerialPort()
{
    // Close gives up the device alone; the cancel descriptor lasts across reopenings and is
    // released only here.
    Close();
    if (cancelFd_ >= 0)
        ::close(cancelFd_);
}

int SerialPort::Open(const QString &path)
{
    // Needed even for the same path: our old descriptor's flock would refuse the new one with
    // EBUSY. It also means that a failed Open leaves the port closed.
    Close();
    if (cancelFd_ < 0) {
        cancelFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (cancelFd_ < 0)
            return errno;
    }
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return ENOENT;
    // O_NONBLOCK keeps the open itself from waiting for a carrier, and later leaves all waiting to
    // poll, where the cancel signal is heard too.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Windows opens a COM port without sharing; the lock keeps a second
    // program instance (or a second link of this one) off a port in use.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return EBUSY;
    }
    // Refused by devices that are not terminals; Configure reports those.
    ::ioctl(fd, TIOCEXCL);
    // The members are set only once nothing can fail any more, so fd_ never holds a descriptor
    // that was closed on an error path.
    fd_ = fd;
    path_ = path;
    hardwareFlow_ = false;
    return 0;
}

void SerialPort::Close()
{
    if (fd_ < 0)
        return;
    // The exclusive mark outlives our descriptor while another one is open on
    // the same terminal (the simulator keeps one), which would lock us out of
    // our own next open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // With -1 a second Close does nothing, and later calls answer EBADF instead of using a number
    // the system may have given to another file.
    fd_ = -1;
    hardwareFlow_ = false;
}

int SerialPort::Configure(const SerialSettings &settings)
{
    if (fd_ < 0)
        return EBADF;
    if (settings.baudRate <= 0)
        return EINVAL;
    termios2 current{};
    if (::ioctl(fd_, TCGETS2, &current) != 0)
        return errno;

    // Starting from the device's own settings leaves the bits not named below alone; `current`
    // stays unchanged for its speed.
    termios2 line = current;
    // Input must arrive byte for byte: ICRNL would turn a received CR into LF, and ISTRIP would
    // cut off the eighth bit.
    line.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF
                              | IXANY | INPCK | IUCLC | IMAXBEL);
    line.c_oflag &= ~tcflag_t(OPOST);
    // Without ICANON bytes are handed over as they come, not line by line; without ISIG a received
    // interrupt character is plain data.
    line.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Cleared so that the switches below can OR in their choice: CS7 on top of an old CS8 would
    // still read as CS8. Without HUPCL the last close does not drop the modem lines.
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    line.c_cflag |= CREAD | CLOCAL;

    switch (qBound(5, settings.dataBits, 8)) {
    case 5: line.c_cflag |= CS5; break;
    case 6: line.c_cflag |= CS6; break;
    case 7: line.c_cflag |= CS7; break;
    default: line.c_cflag |= CS8; break;
    }
    switch (settings.parity) {
    case SerialSettings::Parity::None: break;
    case SerialSettings::Parity::Odd: line.c_cflag |= PARENB | PARODD; break;
    case SerialSettings::Parity::Even: line.c_cflag |= PARENB; break;
    // Stick parity: with PARODD the bit is always 1 (mark), without it 0.
    case SerialSettings::Parity::Mark: line.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialSettings::Parity::Space: line.c_cflag |= PARENB | CMSPAR; break;
    }
    if (settings.stopBits != SerialSettings::StopBits::One)
        line.c_cflag |= CSTOPB;
    switch (settings.flowControl) {
    case SerialSettings::FlowControl::None: break;
    case SerialSettings::FlowControl::RtsCts: line.c_cflag |= CRTSCTS; break;
    case SerialSettings::FlowControl::XonXoff:
        line.c_iflag |= IXON | IXOFF;
        // The copied settings may carry other start and stop characters, so both are set. The
        // driver consumes these two bytes when they arrive, so they cannot be received as data in
        // this mode.
        line.c_cc[VSTART] = 0x11;
        line.c_cc[VSTOP] = 0x13;
        break;
    }
    // Non-blocking reads then answer EAGAIN when nothing is there and 0 only
    // at a hang-up, which tells the two apart.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    SetSpeed(line, settings.baudRate);

    if (::ioctl(fd_, TCSETS2, &line) != 0) {
        // errno is saved before anything else can change it. EINVAL does not say which setting was
        // refused, so the second attempt changes only the speed and returns its own errno if it
        // fails as well.
        const int error = errno;
        if (error != EINVAL)
            return error;
        CopySpeed(line, current);
        if (::ioctl(fd_, TCSETS2, &line) != 0)
            return errno;
    }
    // Recorded only after the device took the settings, because SetModemLines decides by it
    // whether RTS may be touched.
    hardwareFlow_ = settings.flowControl == SerialSettings::FlowControl::RtsCts;
    return 0;
}

int SerialPort::SetModemLines(bool dtr, bool rts)
{
    if (fd_ < 0)
        return EBADF;
    // Each line goes into one mask: dtr true and rts false give raise = TIOCM_DTR and lower =
    // TIOCM_RTS, and both requests run. With hardware flow control RTS is in neither. Setting and
    // clearing single bits leaves the other modem lines alone.
    int raise = 0;
    int lower = 0;
    (dtr ? raise : lower) |= TIOCM_DTR;
    if (!hardwareFlow_)
        (rts ? raise : lower) |= TIOCM_RTS;
    for (const auto &[request, bits] : {std::pair{TIOCMBIS, raise}, std::pair{TIOCMBIC, lower}}) {
        if (bits == 0)
            continue;
        int value = bits;
        if (::ioctl(fd_, request, &value) != 0) {
            const int error = errno;
            if (error == ENOTTY || error == EINVAL)
                return 0; // no modem lines on this device
            return error;
        }
    }
    return 0;
}

SerialResult SerialPort::Read(char *buffer, qint64 size, int timeoutMs)
{
    if (fd_ < 0)
        return {SerialStatus::Failed, 0, EBADF};
    if (size <= 0)
        return {};
    // Fixed once before the loop, so interrupted or fruitless rounds use up the same time instead
    // of starting it anew.
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs);
    for (;;) {
        // Polling both descriptors together lets Cancel from another thread end the wait. poll
        // reports POLLHUP, POLLERR and POLLNVAL without being asked for them.
        pollfd fds[2] = {{cancelFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        const int ready = PollOnce(fds, 2, deadline);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return {SerialStatus::Failed, 0, errno};
        }
        if (fds[0].revents & POLLIN)
            return {SerialStatus::Cancelled, 0, 0};
        if (ready == 0) {
            if (timeoutMs == 0)
                return {};
            if (deadline.hasExpired())
                return {SerialStatus::TimedOut, 0, 0};
            continue;
        }
        const short events = fds[1].revents;
        if (events & POLLNVAL)
            return {SerialStatus::HungUp, 0, EBADF};
        if (!(events & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // Reads even after a hang-up mark, so bytes still queued are delivered first; HungUp
        // follows once read has nothing more to give.
        const ssize_t got = ::read(fd_, buffer, size_t(size));
        if (got > 0)
            return {SerialStatus::Done, got, 0};
        if (got == 0) // end of file on a terminal: it was hung up
            return {SerialStatus::HungUp, 0, 0};
        const int error = errno;
        if (error == EINTR)
            continue;
        if (IsHangUpError(error))
            return {SerialStatus::HungUp, 0, error};
        if (error == EAGAIN || error == EWOULDBLOCK) {
            if (events & POLLHUP)
                return {SerialStatus::HungUp, 0, 0};
            // An error mark without data: report nothing rather than spin on it.
            if (events & POLLERR)
                return {};
            continue;
        }
        return {SerialStatus::Failed, 0, error};
    }
}

SerialResult SerialPort::Write(const QByteArray &bytes, int timeoutMs)
{
    if (fd_ < 0)
        return {SerialStatus::Failed, 0, EBADF};
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs);
    // Counts what the driver has taken: if it accepts 4 of 10 bytes, the next write offers the
    // other 6 from offset 4.
    qint64 done = 0;
    bool errorMarked = false;
    while (done < bytes.size()) {
        // Writing comes before waiting, so while the driver keeps taking bytes neither a raised
        // cancel signal nor a passed deadline stops the loop.
        const ssize_t put = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            done += put;
            errorMarked = false;
            continue;
        }
        if (put < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (IsHangUpError(error))
                return {SerialStatus::HungUp, done, error};
            if (error != EAGAIN && error != EWOULDBLOCK)
                return {SerialStatus::Failed, done, error};
            if (errorMarked)
                return {SerialStatus::Failed, done, EIO};
        }
        // The driver's queue is full: wait for room, the cancel signal or the deadline.
        for (;;) {
            pollfd fds[2] = {{cancelFd_, POLLIN, 0}, {fd_, POLLOUT, 0}};
            const int ready = PollOnce(fds, 2, deadline);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return {SerialStatus::Failed, done, errno};
            }
            if (fds[0].revents & POLLIN)
                return {SerialStatus::Cancelled, done, 0};
            if (ready == 0) {
                if (deadline.hasExpired())
                    return {SerialStatus::TimedOut, done, 0};
                continue;
            }
            const short events = fds[1].revents;
            if (events & POLLNVAL)
                return {SerialStatus::HungUp, done, EBADF};
            if (events & POLLHUP)
                return {SerialStatus::HungUp, done, 0};
            // An error mark without room still gets one more write, which may return the real
            // errno. If that only answers EAGAIN, the flag ends the call with EIO, as poll would
            // keep returning at once and the loop would spin.
            errorMarked = (events & POLLERR) && !(events & POLLOUT);
            break;
        }
    }
    // Done means that the driver has queued the bytes, not that they have left the line. An empty
    // array gets here without any write.
    return {SerialStatus::Done, done, 0};
}

void SerialPort::Cancel()
{
    if (cancelFd_ < 0)
        return;
    // Every call adds 1, and one ResetCancel takes the whole sum, so three calls need a single
    // reset. A full counter refuses the write with EAGAIN, but then the signal is already raised.
    const std::uint64_t one = 1;
    ssize_t written;
    do {
        written = ::write(cancelFd_, &one, sizeof one);
    } while (written < 0 && errno == EINTR);
}

bool SerialPort::ResetCancel()
{
    if (cancelFd_ < 0)
        return false;
    // Reading an eventfd yields its eight-byte counter and sets it to zero. At zero the read fails
    // with EAGAIN, which gives false here.
    std::uint64_t count = 0;
    ssize_t got;
    do {
        got = ::read(cancelFd_, &count, sizeof count);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof count) && count != 0;
}

bool SerialPort::WaitForCancel(int timeoutMs)
{
    if (cancelFd_ < 0)
        return false;
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs);
    for (;;) {
        pollfd fd = {cancelFd_, POLLIN, 0};
        const int ready = PollOnce(&fd, 1, deadline);
        if (ready < 0 && errno == EINTR)
            continue;
        // A time-out and a failed poll both give false; with timeoutMs 0 this is a plain test of
        // the signal.
        return ready > 0 && (fd.revents & POLLIN);
    }
}

QString MachineComPort(int n)
{
    return MachineComPortPath(n);
}

QString LinkedComPort(int n)
{
    if (n <= 0)
        return QString();
    const QString folder = ProgramPath(QStringLiteral("ports"));
    const QString entry = folder + QStringLiteral("/COM") + QString::number(n);
    const QFileInfo info(entry);
    // Checked before isFile, which follows the link and would turn down both a link to a device
    // and one whose target is gone.
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        return target.isEmpty() ? entry : target;
    }
    if (info.isFile()) {
        QFile file(entry);
        if (file.open(QIODevice::ReadOnly)) {
            // Trimming drops the line end, which would otherwise become part of the name. An
            // absolute name such as /dev/ttyUSB0 is kept, while ../tty1 names an entry beside the
            // "ports" folder.
            const QByteArray line = file.readLine(4096).trimmed();
            if (!line.isEmpty())
                return QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(line)));
        }
    }
    // No entry, an unreadable file and a blank first line all end here, and ResolveComPort then
    // turns to the machine's numbering.
    return QString();
}

QString ResolveComPort(int n)
{
    if (n <= 0)
        return QString();
    const QString linked = LinkedComPort(n);
    return linked.isEmpty() ? MachineComPort(n) : linked;
}

} // namespace Zandrel
