// The simulated agent's link: pseudo-terminal, I/O thread, dispatch, request
// log and fault modes.

#include "phonesim/PhoneSim.h"

#include "phonesim/SimServices.h"
#include "phonesim/SimWakeLead.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <chrono>
#include <deque>
#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// A reply's bytes are handed to the terminal in pieces; each piece waits
// `pause` after the previous one was written. On a paced line a reply's
// first piece also waits for its request: the reply starts on the line no
// earlier than the request's last byte would have arrived (`answerFrom`).
struct OutPiece
{
    QByteArray bytes;
    microseconds pause{0};
    std::optional<Clock::time_point> answerFrom;
};

// How long `bytes` take on a line of `baud` with 10 bits a byte.
Clock::duration LineTime(qint64 bytes, int baud)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(bytes) * 10.0 / baud));
}

quint32 Key(quint16 group, quint16 command)
{
    return (quint32(group) << 16) | command;
}

QString ErrnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

void CloseFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

QString ReadLink(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target - 1);
    if (n < 0)
        return QString();
    return QFile::decodeName(QByteArray(target, n));
}

} // namespace

struct PhoneSim::Link
{
    int master = -1;
    int slave = -1;  // kept open so the master never sees a hang-up when the far end closes
    int wake = -1;
    SimFrameAssembler assembler;
    std::deque<OutPiece> out;
    qsizetype headOffset = 0;
    bool headScheduled = false;
    Clock::time_point headReadyAt{};
    // When the last reply piece was handed to the terminal: read just before
    // the write, so that a far end quick to answer the bytes cannot move a
    // stopped clock on before it is read.
    Clock::time_point lastWriteAt{};
    Clock::time_point paceAt{};
    bool hangUpPending = false;
    // The last reply was seen in the far end's input queue (Drained).
    bool unreadSeen = false;
    // On a paced line, when the last request read so far has its last byte
    // in: the far end writes to the terminal without a line speed.
    Clock::time_point inLineFree{};
    // What a one-request-at-a-time agent did not read, cut into frames only
    // to count them.
    SimFrameAssembler lostInput;
};

PhoneSim::PhoneSim(PhoneDescription phone) : phone_(std::move(phone))
{
    InstallStandardHandlers(*this);
}

PhoneSim::~PhoneSim()
{
    Stop();
}

void PhoneSim::On(quint16 group, quint16 command, SimHandler handler)
{
    std::lock_guard<std::mutex> lock(handlersMutex_);
    handlers_[Key(group, command)] = std::move(handler);
}

void PhoneSim::Remove(quint16 group, quint16 command)
{
    std::lock_guard<std::mutex> lock(handlersMutex_);
    handlers_.erase(Key(group, command));
}

bool PhoneSim::Handles(quint16 group, quint16 command) const
{
    std::lock_guard<std::mutex> lock(handlersMutex_);
    return handlers_.count(Key(group, command)) != 0;
}

SimHandler PhoneSim::Handler(TAgentRequest request) const
{
    std::lock_guard<std::mutex> lock(handlersMutex_);
    const auto it = handlers_.find(Key(request.Group, request.Command));
    return it == handlers_.end() ? SimHandler() : it->second;
}

PhoneDescription PhoneSim::Phone() const
{
    std::lock_guard<std::mutex> lock(phoneMutex_);
    return phone_;
}

void PhoneSim::SetPhone(PhoneDescription phone)
{
    std::lock_guard<std::mutex> lock(phoneMutex_);
    phone_ = std::move(phone);
}

void PhoneSim::SetAgentExited(bool exited)
{
    agentExited_.store(exited);
}

// --- Fault modes ---------------------------------------------------------------

void PhoneSim::SetSplit(int bytes, int pauseMs)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.splitBytes = std::max(0, bytes);
    faults_.splitPauseMs = std::max(0, pauseMs);
}

void PhoneSim::SetFiller(int count)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.fillerCount = std::clamp(count, 0, 65536);
}

void PhoneSim::SetResetBeforeReply(bool on, int pauseMs)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.resetBeforeReply = on;
    faults_.resetPauseMs = std::max(0, pauseMs);
}

void PhoneSim::SetSilent(bool on)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.silent = on;
}

void PhoneSim::SetShortReplies(int maxPayload)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.shortReplies = maxPayload < 0 ? -1 : maxPayload;
}

void PhoneSim::SetBaudRate(int baud)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.baud = std::max(0, baud);
}

void PhoneSim::HangUpAfter(int requests)
{
    if (requests == 0) {
        HangUpNow();
        return;
    }
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.hangUpAfter = requests < 0 ? -1 : requests;
}

void PhoneSim::HangUpAt(TAgentRequest request, int occurrence, bool answer)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.hangUpAtKey = Key(request.Group, request.Command);
    faults_.hangUpAtCount = std::max(0, occurrence);
    faults_.hangUpAtAnswer = answer;
    faults_.hangUpAtDropsReply = false;
}

void PhoneSim::LoseReplyAt(TAgentRequest request, int occurrence)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.loseReplyKey = Key(request.Group, request.Command);
    faults_.loseReplyCount = std::max(0, occurrence);
}

void PhoneSim::DropReplyAt(TAgentRequest request, int occurrence)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.hangUpAtKey = Key(request.Group, request.Command);
    faults_.hangUpAtCount = std::max(0, occurrence);
    faults_.hangUpAtAnswer = true;
    faults_.hangUpAtDropsReply = true;
}

void PhoneSim::RefuseRequest(TAgentRequest request, QByteArray payload, int occurrence, int times)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    const quint32 key = Key(request.Group, request.Command);
    if (occurrence < 1) {
        faults_.refusals.erase(key);
        return;
    }
    faults_.refusals[key] = {std::move(payload), occurrence - 1, std::max(0, times)};
}

void PhoneSim::SetOneRequestAtATime(bool on)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.oneRequestAtATime = on;
}

void PhoneSim::DropInput(Link &link, const QByteArray &bytes)
{
    link.lostInput.Feed(bytes);
    SimFrame frame;
    while (link.lostInput.Next(frame))
        droppedRequests_.fetch_add(1);
}

void PhoneSim::SetRefuseSession(bool on)
{
    std::lock_guard<std::mutex> lock(faultsMutex_);
    faults_.refuseSession = on;
}

void PhoneSim::HangUpNow()
{
    std::unique_lock<std::mutex> lock(stateMutex_);
    if (!thread_.joinable() || hungUp_.load())
        return;
    hangUpRequested_.store(true);
    Wake();
    hungUpChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return hungUp_.load(); });
}

// --- The request log ---------------------------------------------------------

QList<SimFrame> PhoneSim::Requests() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

void PhoneSim::OnEveryRequest(std::function<void(const SimFrame &)> observer)
{
    std::lock_guard<std::mutex> lock(logMutex_);
    requestObserver_ = std::move(observer);
}

void PhoneSim::ClearRequests()
{
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
}

qsizetype PhoneSim::RequestCount() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_.size();
}

bool PhoneSim::WaitForRequests(qsizetype count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(logMutex_);
    return logChanged_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                [&] { return log_.size() >= count; });
}

bool PhoneSim::WaitForIdle(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(logMutex_);
    return logChanged_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                [&] { return reading_ == 0 && outputIdle_; });
}

// --- The link ------------------------------------------------------------------

bool PhoneSim::IsRunning() const
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    return thread_.joinable() && !hungUp_.load();
}

QString PhoneSim::SlavePath() const
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    return slavePath_;
}

QString PhoneSim::LinkPath() const
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    return linkPath_;
}

QString PhoneSim::LastError() const
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    return lastError_;
}

void PhoneSim::StopClock()
{
    std::lock_guard<std::mutex> lock(clockMutex_);
    clockStoppedAt_ = Clock::now();
    clockStopped_.store(true);
}

void PhoneSim::AdvanceClock(std::chrono::nanoseconds by)
{
    clockAdvanced_.fetch_add(std::chrono::duration_cast<Clock::duration>(by).count());
    clockMoves_.fetch_add(1);
    std::lock_guard<std::mutex> lock(stateMutex_);
    Wake();
}

bool PhoneSim::WaitForClock(int timeoutMs) const
{
    const quint64 moves = clockMoves_.load();
    std::unique_lock<std::mutex> lock(logMutex_);
    return logChanged_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                [&] { return clockMovesCaughtUp_ >= moves; });
}

Clock::time_point PhoneSim::Now() const
{
    Clock::time_point base;
    {
        std::lock_guard<std::mutex> lock(clockMutex_);
        base = clockStopped_.load() ? clockStoppedAt_ : Clock::now();
    }
    return base + Clock::duration(clockAdvanced_.load());
}

void PhoneSim::Wake()
{
    if (link_ && link_->wake >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(link_->wake, &one, sizeof one);
    }
}

bool PhoneSim::Start(int comNumber)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (thread_.joinable() && !hungUp_.load())
            return true;
    }
    Stop();  // a hung-up link is cleared away before the new one
    {
        std::lock_guard<std::mutex> lock(phoneMutex_);
        phone_.StartSession();
    }

    auto link = std::make_unique<Link>();
    auto fail = [&](const QString &error) {
        CloseFd(link->master);
        CloseFd(link->slave);
        CloseFd(link->wake);
        std::lock_guard<std::mutex> lock(stateMutex_);
        lastError_ = error;
        return false;
    };

    link->master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (link->master < 0)
        return fail(ErrnoText("posix_openpt"));
    if (::grantpt(link->master) != 0)
        return fail(ErrnoText("grantpt"));
    if (::unlockpt(link->master) != 0)
        return fail(ErrnoText("unlockpt"));
    char name[256];
    if (::ptsname_r(link->master, name, sizeof name) != 0)
        return fail(ErrnoText("ptsname_r"));
    const QString slavePath = QFile::decodeName(name);
    link->slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (link->slave < 0)
        return fail(ErrnoText("open slave"));
    termios tio{};
    if (::tcgetattr(link->slave, &tio) != 0)
        return fail(ErrnoText("tcgetattr"));
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(link->slave, TCSANOW, &tio) != 0)
        return fail(ErrnoText("tcsetattr"));
    const int flags = ::fcntl(link->master, F_GETFL);
    if (flags < 0 || ::fcntl(link->master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(ErrnoText("fcntl"));
    link->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (link->wake < 0)
        return fail(ErrnoText("eventfd"));

    QString linkPath;
    if (comNumber > 0) {
        const QString ports = Zandrel::ProgramPath(QStringLiteral("ports"));
        QDir().mkpath(ports);
        linkPath = ports + QStringLiteral("/COM%1").arg(comNumber);
        const QByteArray linkName = QFile::encodeName(linkPath);
        struct stat st {};
        if (::lstat(linkName.constData(), &st) == 0) {
            if (!S_ISLNK(st.st_mode))
                return fail(QStringLiteral("%1 exists and is no link").arg(linkPath));
            ::unlink(linkName.constData());
        }
        if (::symlink(name, linkName.constData()) != 0)
            return fail(ErrnoText("symlink"));
    }

    std::lock_guard<std::mutex> lock(stateMutex_);
    slavePath_ = slavePath;
    linkPath_ = linkPath;
    lastError_.clear();
    hungUp_.store(false);
    hangUpRequested_.store(false);
    stopRequested_.store(false);
    agentExited_.store(false);
    link_ = std::move(link);
    {
        std::lock_guard<std::mutex> logLock(logMutex_);
        reading_ = 0;
        outputIdle_ = true;
    }
    thread_ = std::thread(&PhoneSim::Run, this, link_.get());
    return true;
}

void PhoneSim::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (!thread_.joinable())
            return;
        stopRequested_.store(true);
        Wake();
        thread = std::move(thread_);
    }
    thread.join();

    std::lock_guard<std::mutex> lock(stateMutex_);
    if (link_) {
        CloseFd(link_->master);
        CloseFd(link_->slave);
        CloseFd(link_->wake);
    }
    RemoveComLink();
    link_.reset();
    slavePath_.clear();
    hungUp_.store(false);
    hangUpRequested_.store(false);
    stopRequested_.store(false);
}

// Removes our COM link unless someone has pointed it elsewhere meanwhile.
// Called with stateMutex_ held.
void PhoneSim::RemoveComLink()
{
    if (linkPath_.isEmpty())
        return;
    if (ReadLink(linkPath_) == slavePath_)
        ::unlink(QFile::encodeName(linkPath_).constData());
    linkPath_.clear();
}

// True once the far end has read what was written: closing the master
// discards whatever still waits in the terminal. Runs on the I/O thread.
bool PhoneSim::Drained(Link &link) const
{
    const Clock::time_point now = Now();
    int unread = 0;
    if (::ioctl(link.slave, FIONREAD, &unread) != 0)
        return true;
    if (unread > 0)
        link.unreadSeen = true;
    // The terminal moves written bytes to its input queue a moment later, so
    // an empty queue right after a write proves nothing - unless the bytes
    // were seen waiting there before.
    if (unread == 0 && (link.unreadSeen || now >= link.lastWriteAt + std::chrono::milliseconds(20)))
        return true;
    // A far end that stopped reading is not waited for long.
    return now > link.lastWriteAt + std::chrono::seconds(2);
}

// Runs on the I/O thread.
void PhoneSim::CloseLink(Link &link)
{
    link.out.clear();
    {
        // All under one lock, and the flag first: whoever sees the far end
        // hang up finds the simulator hung up and its COM link gone.
        std::lock_guard<std::mutex> lock(stateMutex_);
        hungUp_.store(true);
        RemoveComLink();
        CloseFd(link.master);
        CloseFd(link.slave);
    }
    hungUpChanged_.notify_all();
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        outputIdle_ = true;
    }
    logChanged_.notify_all();
}

void PhoneSim::Dispatch(Link &link, const SimFrame &frame, std::optional<Clock::time_point> answerFrom)
{
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.append(frame);
        if (requestObserver_)
            requestObserver_(frame);
    }
    logChanged_.notify_all();
    if (link.hangUpPending)
        return;

    Faults faults;
    bool answerBeforeHangUp = true;
    bool dropReply = false;
    std::optional<QByteArray> refusal;
    {
        std::lock_guard<std::mutex> lock(faultsMutex_);
        faults = faults_;
        const auto refused = faults_.refusals.find(Key(frame.group, frame.command));
        if (refused != faults_.refusals.end()) {
            Faults::Refusal &r = refused->second;
            if (r.skip > 0) {
                --r.skip;
            } else {
                refusal = r.payload;
                if (r.times > 0 && --r.times == 0)
                    faults_.refusals.erase(refused);
            }
        }
        if (faults_.hangUpAfter > 0 && --faults_.hangUpAfter == 0) {
            faults_.hangUpAfter = -1;
            link.hangUpPending = true;
        }
        if (faults_.hangUpAtCount > 0 && faults_.hangUpAtKey == Key(frame.group, frame.command)
            && --faults_.hangUpAtCount == 0) {
            link.hangUpPending = true;
            answerBeforeHangUp = faults_.hangUpAtAnswer;
            dropReply = faults_.hangUpAtDropsReply;
        }
        if (faults_.loseReplyCount > 0 && faults_.loseReplyKey == Key(frame.group, frame.command)
            && --faults_.loseReplyCount == 0)
            dropReply = true;
    }
    if (faults.silent || agentExited_.load() || !answerBeforeHangUp)
        return;

    SimReply reply;
    reply.group = frame.group;
    reply.command = frame.Request().ReplyCommand();
    reply.sequence = frame.sequence;
    try {
        // The handler is looked up under the phone's lock, the lock it runs
        // under: a test that has put a handler back and then passed this lock
        // (WithPhone) knows that the one it replaced is not running and will
        // not run again, so its captures may go.
        std::lock_guard<std::mutex> phoneLock(phoneMutex_);
        SimHandler handler;
        {
            std::lock_guard<std::mutex> lock(handlersMutex_);
            const auto it = handlers_.find(Key(frame.group, frame.command));
            if (it == handlers_.end())
                return;  // an unknown request gets no reply, as from an agent that ignores it
            handler = it->second;
        }
        if (refusal) {
            reply.payload = *refusal;
        } else {
            if (frame.Request() == AgentRequest::Handshake)
                phone_.StartSession();
            SimRequest request(frame, phone_, *this);
            handler(request, reply);
        }
    } catch (const Zandrel::Exception &e) {
        qWarning("phonesim: handler of %u/%u failed: %s", frame.group, frame.command, e.what());
        return;
    } catch (const std::exception &e) {
        qWarning("phonesim: handler of %u/%u failed: %s", frame.group, frame.command, e.what());
        return;
    }
    if (!reply.send || dropReply)
        return;
    // Position 8 of the handshake's reply is its "accepted" byte.
    if (faults.refuseSession && frame.group == AgentRequest::Handshake.Group
        && frame.command == AgentRequest::Handshake.Command && reply.payload.size() >= 2)
        reply.payload[1] = 0;
    if (faults.shortReplies >= 0 && reply.payload.size() > faults.shortReplies)
        reply.payload.truncate(faults.shortReplies);

    const QByteArray bytes = EncodeSimFrame({reply.group, reply.command, reply.sequence, reply.payload});
    if (bytes.isEmpty()) {
        qWarning("phonesim: reply to %u/%u not sent: %lld payload bytes do not fit a frame", frame.group,
                 frame.command, qlonglong(reply.payload.size()));
        return;
    }

    microseconds firstPause{0};
    if (faults.resetBeforeReply) {
        link.out.push_back({SimResetSignal, microseconds(0), answerFrom});
        firstPause = std::chrono::milliseconds(faults.resetPauseMs);
        answerFrom.reset();
    }
    const QByteArray body = QByteArray(faults.fillerCount, char(0x88)) + bytes;
    if (faults.splitBytes <= 0) {
        link.out.push_back({body, firstPause, answerFrom});
    } else {
        for (qsizetype at = 0; at < body.size(); at += faults.splitBytes) {
            const bool first = at == 0;
            link.out.push_back({body.mid(at, faults.splitBytes),
                                first ? firstPause : microseconds(std::chrono::milliseconds(faults.splitPauseMs)),
                                first ? answerFrom : std::nullopt});
        }
    }
}

void PhoneSim::Run(Link *link)
{
    char buffer[4096];
    Clock::time_point masterQuietUntil{};
    SimWakeLead wakeLead;
    link->lastWriteAt = Now();
    // The line is timed by this thread's waits: the kernel's default slack
    // of 50 us on each would stretch every reply beyond its line time.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    for (;;) {
        loopPasses_.fetch_add(1);
        // Read before the clock, so that every move counted here is in `now`.
        const quint64 clockMoves = clockMoves_.load();
        const Clock::time_point now = Now();

        int baud = 0;
        {
            std::lock_guard<std::mutex> lock(faultsMutex_);
            baud = faults_.baud;
        }
        if (!link->out.empty() && !link->headScheduled) {
            const OutPiece &head = link->out.front();
            const Clock::time_point ready = baud > 0 && head.answerFrom ? *head.answerFrom : now;
            // On a paced line the line, not the hand-over, says when the last
            // piece ended: a piece handed over late must not push back the
            // reply behind it.
            const Clock::time_point lastEnded = baud > 0 ? link->paceAt : link->lastWriteAt;
            link->headReadyAt = std::max(ready, lastEnded + head.pause);
            link->headScheduled = true;
        }
        Clock::time_point writeAt = link->headReadyAt;
        // A paced line sends its bytes back to back from the moment they are
        // ready; a piece is handed to the terminal when its last byte would
        // have left the line. A late wake-up therefore costs no line time:
        // the next pieces follow at once until the line is on time again.
        Clock::time_point lineFree{};
        qsizetype pacedChunk = 0;
        if (baud > 0 && !link->out.empty()) {
            lineFree = std::max(link->paceAt, link->headReadyAt);
            const qsizetype left = link->out.front().bytes.size() - link->headOffset;
            const qsizetype piece = std::max(1, baud / 10 / 500);  // about 2 ms of line time
            // A short remainder goes with the piece before it: it is handed
            // over no earlier than its own last byte would leave, and the far
            // end is not woken a second time for a few bytes.
            pacedChunk = left < piece + piece / 2 ? left : piece;
            writeAt = lineFree + LineTime(pacedChunk, baud);
        }
        const bool haveOutput = !link->out.empty();
        const bool wantWrite = haveOutput && now >= writeAt;
        if (!wantWrite) {
            bool caughtUp = false;
            {
                std::lock_guard<std::mutex> lock(logMutex_);
                caughtUp = clockMovesCaughtUp_ < clockMoves;
                clockMovesCaughtUp_ = std::max(clockMovesCaughtUp_, clockMoves);
            }
            if (caughtUp)
                logChanged_.notify_all();
        }

        // The pause after a failed read or write is no line time: it keeps the
        // system's clock, whatever the line's clock does.
        const Clock::duration masterQuietFor = masterQuietUntil - Clock::now();
        const bool masterUsable = masterQuietFor <= Clock::duration::zero();
        pollfd fds[2] = {{masterUsable ? link->master : -1, short(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                         {link->wake, POLLIN, 0}};
        timespec timeout{};
        timespec *timeoutPtr = nullptr;
        Clock::time_point until = Clock::time_point::max();
        // A reply piece handed over late is late on the line, so the thread
        // wakes early for it and stays awake until it is due.
        if (haveOutput && !wantWrite)
            until = std::min(until, baud > 0 && !clockStopped_.load() ? std::max(now, wakeLead.WakeFor(writeAt))
                                                                      : writeAt);
        if (!masterUsable)
            until = std::min(until, now + masterQuietFor);
        // A hang-up follows the far end's read as closely as a pulled cable
        // would: the queue is watched without sleeping (for at most 2 s).
        if (link->hangUpPending && !haveOutput)
            until = now;
        if (until != Clock::time_point::max()) {
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
            const long long ns = std::max<long long>(0, wait.count());
            timeout.tv_sec = time_t(ns / 1000000000);
            timeout.tv_nsec = long(ns % 1000000000);
            timeoutPtr = &timeout;
        }
        const int ready = ::ppoll(fds, 2, timeoutPtr, nullptr);
        if (ready == 0 && until > now && !clockStopped_.load())
            wakeLead.Woke(until, Now());
        if (ready < 0 && errno != EINTR) {
            qWarning("phonesim: poll failed: %s", std::strerror(errno));
            CloseLink(*link);
            break;
        }

        if (fds[1].revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t n = ::read(link->wake, &count, sizeof count);
        }
        if (stopRequested_.load())
            break;
        if (hangUpRequested_.load()) {
            CloseLink(*link);
            break;
        }

        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(link->master, buffer, sizeof buffer);
            // As the agent is now, not as it was when the wait began.
            bool oneAtATime = false;
            {
                std::lock_guard<std::mutex> lock(faultsMutex_);
                oneAtATime = faults_.oneRequestAtATime;
            }
            // The agent works on a request until its reply is out: what
            // it would have read meanwhile is lost.
            if (n > 0 && oneAtATime && !link->out.empty()) {
                DropInput(*link, QByteArray(buffer, n));
            } else if (n > 0) {
                link->lostInput.Clear();
                link->assembler.Feed(QByteArray(buffer, n));
                {
                    std::lock_guard<std::mutex> lock(logMutex_);
                    ++reading_;
                    outputIdle_ = false;
                }
                if (baud > 0) {
                    link->inLineFree = std::max(link->inLineFree, Now()) + LineTime(n, baud);
                } else {
                    link->inLineFree = Clock::time_point{};
                }
                // A paced request is answered as soon as it is read, and its
                // reply is held until the request's last byte would be in:
                // the thread then wakes once per request, for the reply, and
                // the handler's time is not added to the line's. Of several
                // requests read together, each is in once its own bytes are,
                // as the bytes still buffered behind it tell: the agent takes
                // its input in order and answers each in turn.
                SimFrame frame;
                while (link->assembler.Next(frame)) {
                    std::optional<Clock::time_point> answerFrom;
                    if (baud > 0) {
                        const qsizetype behind = std::min<qsizetype>(link->assembler.Buffered(), n);
                        answerFrom = link->inLineFree - LineTime(behind, baud);
                    }
                    Dispatch(*link, frame, answerFrom);
                    if (oneAtATime && !link->out.empty()) {
                        // Whatever came in behind the request it now works
                        // on is not read.
                        while (link->assembler.Next(frame))
                            droppedRequests_.fetch_add(1);
                        link->assembler.Clear();
                        break;
                    }
                }
                junkBytes_.store(link->assembler.JunkBytes());
                malformedFrames_.store(link->assembler.MalformedFrames());
                {
                    std::lock_guard<std::mutex> lock(logMutex_);
                    --reading_;
                }
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // Cannot happen while our own slave descriptor is open; if it
                // does, look again later rather than spin.
                masterQuietUntil = Clock::now() + std::chrono::milliseconds(10);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            masterQuietUntil = Clock::now() + std::chrono::milliseconds(10);
        }

        if (wantWrite && (fds[0].revents & POLLOUT) && !link->out.empty()) {
            OutPiece &head = link->out.front();
            qsizetype chunk = head.bytes.size() - link->headOffset;
            if (baud > 0)
                chunk = pacedChunk;
            const Clock::time_point handedOver = Now();
            const ssize_t n = ::write(link->master, head.bytes.constData() + link->headOffset, size_t(chunk));
            const Clock::time_point written = Now();
            if (n > 0) {
                link->headOffset += n;
                if (baud > 0)
                    link->paceAt = lineFree + LineTime(n, baud);
                if (link->headOffset >= head.bytes.size()) {
                    if (baud > 0 && written > link->paceAt) {
                        pacingLatenessUs_.fetch_add(
                            std::chrono::duration_cast<microseconds>(written - link->paceAt).count());
                    }
                    link->out.pop_front();
                    link->headOffset = 0;
                    link->headScheduled = false;
                    link->lastWriteAt = handedOver;
                    link->unreadSeen = false;
                }
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                masterQuietUntil = Clock::now() + std::chrono::milliseconds(10);
            }
        }

        if (link->hangUpPending && link->out.empty() && Drained(*link)) {
            CloseLink(*link);
            break;
        }
        if (link->out.empty()) {
            bool changed = false;
            {
                std::lock_guard<std::mutex> lock(logMutex_);
                changed = !outputIdle_;
                outputIdle_ = true;
            }
            if (changed)
                logChanged_.notify_all();
        } else {
            std::lock_guard<std::mutex> lock(logMutex_);
            outputIdle_ = false;
        }
    }
}
