// SIGTERM/SIGINT through a self-pipe: the handler only writes the signal's
// number into a socket pair (all a signal handler may safely do); a socket
// notifier reads it on the event loop.

#include "platform/TermSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zandrel {

namespace {

int pipeFds[2] = {-1, -1};

void OnSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[0], &byte, 1);
    errno = saved;
}

sigset_t TerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void SetHandler(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

TTermSignals::TTermSignals(QObject *parent) : QObject(parent)
{
    if (pipeFds[0] != -1)
        return; // another watcher owns the handlers
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    // A full pipe must never block the handler.
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTermSignals::ReadPipe);
    SetHandler(SIGTERM, OnSignal);
    SetHandler(SIGINT, OnSignal);
    // A request held back during start-up arrives now, through the handler.
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

void TTermSignals::HoldUntilWatched()
{
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

TTermSignals::~TTermSignals()
{
    if (!notifier_)
        return;
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TTermSignals::ReadPipe()
{
    unsigned char bytes[16];
    const ssize_t got = ::read(pipeFds[1], bytes, sizeof bytes);
    for (ssize_t i = 0; i < got; ++i) {
        ++count_;
        Q_EMIT TerminationRequested(bytes[i]);
    }
}

} // namespace Zandrel
