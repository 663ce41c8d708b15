// The one-copy lock: the system's file lock on a file in ProgramDir. It
// writes nothing, so a start waits for no disk flush, and the kernel lets it
// go with the process however that ends, so no lock is ever stale.

#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Zandrel {

TSingleInstance::TSingleInstance(const QString &name)
    : fileName_(ProgramPath(name + QStringLiteral(".lock")))
{
}

TSingleInstance::~TSingleInstance()
{
    if (handle_ >= 0)
        ::close(handle_);
}

bool TSingleInstance::Acquire(int waitMs)
{
    if (Held())
        return true;
    const int handle = ::open(QFile::encodeName(fileName_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0)
        return false;
    const QDeadlineTimer deadline(qMax(0, waitMs));
    while (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(handle);
            return false;
        }
        QThread::msleep(1);
    }
    handle_ = handle;
    return true;
}

bool TSingleInstance::Held() const
{
    return handle_ >= 0;
}

} // namespace Zandrel
