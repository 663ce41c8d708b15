// The one-copy lock: the system's file lock on a file in ProgramDir. It
// writes nothing, so a start waits for no disk flush, and the kernel lets it
// go with the process however that ends, so no lock is ever stale. The file
// is there while the lock is held (removed by its holder at the end).

#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zandrel {

TSingleInstance::TSingleInstance(const QString &name)
    : fileName_(ProgramPath(name + QStringLiteral(".lock")))
{
}

TSingleInstance::~TSingleInstance()
{
    if (handle_ < 0)
        return;
    // Removed while still locked: a start waiting on this file finds it gone
    // once it gets the lock, and tries again with a new one.
    ::unlink(QFile::encodeName(fileName_).constData());
    ::close(handle_);
}

namespace {

// The locked file is still the one of that name (its holder did not remove
// it between our open and our lock).
bool LockedFileIsCurrent(int handle, const QByteArray &path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(handle, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

TSingleInstance::TAcquired TSingleInstance::Acquire(int waitMs)
{
    if (Held())
        return TAcquired::Taken;
    errorText_.clear();
    // Only a lock that another process holds keeps this start out; a file
    // that cannot be made says nothing about other instances.
    const auto unavailable = [this](int error) {
        errorText_ = QString::fromLocal8Bit(std::strerror(error));
        return TAcquired::Unavailable;
    };
    const QByteArray path = QFile::encodeName(fileName_);
    const QDeadlineTimer deadline(qMax(0, waitMs));
    for (;;) {
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (handle < 0) {
            if (errno == EINTR)
                continue;
            return unavailable(errno);
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            if (LockedFileIsCurrent(handle, path)) {
                handle_ = handle;
                return TAcquired::Taken;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(handle);
            return unavailable(error);
        }
        ::close(handle);
        if (deadline.hasExpired())
            return TAcquired::HeldElsewhere;
        QThread::msleep(1);
    }
}

bool TSingleInstance::Held() const
{
    return handle_ >= 0;
}

} // namespace Zandrel
