// The tests' pseudo-terminal.

#include "support/TestPty.h"

#include <QDeadlineTimer>
#include <QFile>

#include <asm/termbits.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Opens both ends of a pseudo-terminal and moves bytes over its non-blocking master, with poll
// doing the waiting. Write and Read each measure all their passes against one deadline, so slow
// progress does not extend it. A master of -1 means closed: after HangUp, Read returns nothing and
// writing bytes fails.
TestPty::TestPty()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = QFile::decodeName(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TestPty::~TestPty()
{
    HangUp();
    if (slave_ >= 0)
        ::close(slave_);
}

bool TestPty::Write(const QByteArray &bytes)
{
    qsizetype done = 0;
    const QDeadlineTimer deadline(5000);
    while (done < bytes.size()) {
        const ssize_t put = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            done += put;
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The terminal's buffer is full, so wait for the other side to drain it; an interrupted
        // poll tries again while time is left.
        pollfd fd = {master_, POLLOUT, 0};
        if (::poll(&fd, 1, int(deadline.remainingTime())) <= 0 && deadline.hasExpired())
            return false;
    }
    return true;
}

QByteArray TestPty::Read(qsizetype count, int timeoutMs)
{
    QByteArray result;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    while (result.size() < count && master_ >= 0) {
        pollfd fd = {master_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            if (ready < 0 && errno == EINTR)
                continue;
            // Time is up: the caller gets the bytes that came so far, perhaps fewer than asked.
            break;
        }
        // Takes whatever is waiting, so the result can exceed `count`: asked for 5 with 12
        // waiting, it returns 12.
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0)
            result.append(buffer, got);
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return result;
}

void TestPty::HangUp()
{
    if (master_ >= 0) {
        ::close(master_);
        // Keeps the destructor's own HangUp from closing the descriptor number twice.
        master_ = -1;
    }
}

TestPtyLine TestPty::Line() const
{
    // Zeroed first, so a failed ioctl yields all-zero settings.
    termios2 line{};
    ::ioctl(slave_, TCGETS2, &line);
    TestPtyLine result;
    result.iflag = line.c_iflag;
    result.oflag = line.c_oflag;
    result.cflag = line.c_cflag;
    result.lflag = line.c_lflag;
    result.ispeed = line.c_ispeed;
    result.ospeed = line.c_ospeed;
    result.vmin = line.c_cc[VMIN];
    result.vtime = line.c_cc[VTIME];
    return result;
}
