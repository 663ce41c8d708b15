// The one-copy lock: the system's file lock on a file in ProgramDir. It
// writes nothing, so a start waits for no disk flush, and the kernel lets it
// go with the process however that ends, so no lock is ever stale. The file
// is there while the lock is held (removed by its holder at the end).

#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Zandrel {

TSingleInstance::TSingleInstance(const QString &name)
    : fileName_(ProgramPath(name + QStringLiteral(".lock")))
{
}

TSingleInstance::~TSingleInstance()
{
    answering_.reset();
    if (listener_ >= 0)
        ::close(listener_);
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

// The holder's answering socket: in the abstract namespace, so that it
// goes with its process and no name in the folder can be taken by a link;
// named after the lock file's path, which may be longer than a socket's.
sockaddr_un AnswerAddress(const QString &lockFile, socklen_t *length)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = "zandrel-instance-"
                            + QCryptographicHash::hash(QFile::encodeName(lockFile), QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(32);
    // sun_path[0] stays 0: the abstract namespace.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// What the holder answers.
constexpr char Answer = 'Z';

} // namespace

bool TSingleInstance::StartAnswering()
{
    if (!Held() || answering_)
        return answering_ != nullptr;
    socklen_t length = 0;
    const sockaddr_un address = AnswerAddress(fileName_, &length);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return false;
    if (::bind(listener_, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(listener_, 8) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    answering_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    QObject::connect(answering_.get(), &QSocketNotifier::activated, [fd = listener_] {
        for (;;) {
            const int asker = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (asker < 0)
                return;
            if (::send(asker, &Answer, 1, MSG_NOSIGNAL) != 1) {
                // The asker has gone: nothing to tell.
            }
            ::close(asker);
        }
    });
    return true;
}

bool TSingleInstance::HolderAnswers(int waitMs, qint64 *holderId) const
{
    if (holderId)
        *holderId = 0;
    socklen_t length = 0;
    const sockaddr_un address = AnswerAddress(fileName_, &length);
    const QDeadlineTimer deadline(qMax(0, waitMs));
    // The holder may be starting: it listens a moment after it took the
    // lock, and answers once its event loop runs.
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
            ucred peer = {};
            socklen_t peerLength = sizeof peer;
            if (holderId && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0)
                *holderId = peer.pid;
            pollfd wait = {fd, POLLIN, 0};
            char answer = 0;
            int ready = -1;
            do
                ready = ::poll(&wait, 1, int(qMax<qint64>(0, deadline.remainingTime())));
            while (ready < 0 && errno == EINTR);
            const bool answered = ready == 1 && ::recv(fd, &answer, 1, 0) == 1 && answer == Answer;
            ::close(fd);
            return answered;
        }
        ::close(fd);
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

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
        // Never through a link: a dangling one would make its target.
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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
