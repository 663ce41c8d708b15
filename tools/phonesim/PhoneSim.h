#pragma once
// The simulated phone-side agent: a pseudo-terminal whose far end the desktop
// program opens as a serial port, a reading and writing thread that cuts
// request frames out of the byte stream and answers them from a table of
// handlers keyed by (group, command), a log of every request for tests, and
// fault modes that imitate bad links (split and paced output, filler bytes,
// reset signals, silence, hang-ups).

#include "phonesim/PhoneDescription.h"
#include "phonesim/SimBytes.h"
#include "phonesim/SimFrame.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <thread>

class PhoneSim;

// One request as a handler sees it. `phone` is the simulator's description,
// locked for the length of the call: a handler may read and change it.
struct SimRequest : SimFrame
{
    SimRequest(const SimFrame &frame, PhoneDescription &phone, PhoneSim &sim)
        : SimFrame(frame), phone(phone), sim(sim)
    {
    }
    PhoneDescription &phone;
    PhoneSim &sim;
};

// What a handler answers. The header starts as the agent's rule has it
// (request group, command + 1, request sequence); a handler may change it to
// imitate a confused agent, or call NoReply() to stay silent.
struct SimReply
{
    quint16 group = 0;
    quint16 command = 0;
    quint16 sequence = 0;
    QByteArray payload;
    bool send = true;

    void NoReply() { send = false; }
    SimReply &Byte(quint8 v) { SimBytes::PutByte(payload, v); return *this; }
    SimReply &BE16(quint16 v) { SimBytes::PutBE16(payload, v); return *this; }
    SimReply &BE32(quint32 v) { SimBytes::PutBE32(payload, v); return *this; }
    SimReply &BE64(quint64 v) { SimBytes::PutBE64(payload, v); return *this; }
    SimReply &UCS2(const QString &text) { SimBytes::PutUCS2(payload, text); return *this; }
    SimReply &DateTime7(const QDateTime &v) { SimBytes::PutDateTime7(payload, v); return *this; }
    SimReply &Bytes(const QByteArray &bytes) { payload.append(bytes); return *this; }
};

// The 16-bit status that begins most replies; the agent's negative codes
// travel as their two's complement.
inline void Status(SimReply &rp, int code)
{
    rp.BE16(quint16(code));
}

using SimHandler = std::function<void(const SimRequest &, SimReply &)>;

class PhoneSim
{
public:
    using Request = SimRequest;
    using Reply = SimReply;

    // Installs the standard handlers of every simulated service.
    explicit PhoneSim(PhoneDescription phone = PhoneDescription());
    ~PhoneSim();
    PhoneSim(const PhoneSim &) = delete;
    PhoneSim &operator=(const PhoneSim &) = delete;

    // Registers (or replaces) the handler of one request; callable at any time.
    void On(quint16 group, quint16 command, SimHandler handler);
    void On(TAgentRequest request, SimHandler handler) { On(request.Group, request.Command, std::move(handler)); }
    void Remove(quint16 group, quint16 command);
    void Remove(TAgentRequest request) { Remove(request.Group, request.Command); }
    bool Handles(quint16 group, quint16 command) const;
    bool Handles(TAgentRequest request) const { return Handles(request.Group, request.Command); }
    // The handler now registered (empty if none), for a test that wraps it,
    // e.g. to hold a reply back until the program has reached a given state.
    SimHandler Handler(TAgentRequest request) const;

    // --- The link ---------------------------------------------------------
    // Opens a fresh pseudo-terminal and starts the I/O thread. With a COM
    // number the slave is also linked as ProgramDir()/ports/COMn (an old link
    // there is replaced). After a hang-up, Start() plugs the phone in again
    // on a new terminal. False with LastError() when the terminal or the link
    // cannot be made. Starting a running simulator changes nothing.
    bool Start(int comNumber = 0);
    // Ends the I/O thread, closes the terminal and removes the COM link.
    void Stop();
    bool IsRunning() const;
    QString SlavePath() const;
    QString LinkPath() const;  // empty without a COM link
    QString LastError() const;

    // --- The phone --------------------------------------------------------
    // Runs `f` on the description under the lock the handlers hold. Do not
    // call other operations of the simulator from inside `f`.
    template <typename F>
    auto WithPhone(F &&f)
    {
        std::lock_guard<std::mutex> lock(phoneMutex_);
        return f(phone_);
    }
    PhoneDescription Phone() const;
    void SetPhone(PhoneDescription phone);

    // The agent has quit (request ExitAgent): requests are logged, none is
    // answered, until RestartAgent() or the next Start().
    void SetAgentExited(bool exited);
    bool AgentExited() const { return agentExited_.load(); }
    void RestartAgent() { SetAgentExited(false); }

    // --- Fault modes (thread-safe, effective from the next reply) ----------
    // Writes every reply in pieces of `bytes` (0: whole) with `pauseMs`
    // between the pieces.
    void SetSplit(int bytes, int pauseMs = 0);
    // `count` filler bytes 0x88 before every reply frame (0: none).
    void SetFiller(int count);
    // The reset signal "XXXXZZZZ" before every reply, then `pauseMs` before
    // the reply itself (0 sends both in one write).
    void SetResetBeforeReply(bool on, int pauseMs = 50);
    // Receives and logs, never answers.
    void SetSilent(bool on);
    // Cuts every reply's payload to at most `maxPayload` bytes (the frame
    // stays well formed, its length field follows); negative: whole replies.
    void SetShortReplies(int maxPayload);
    // Paces the line at `baud` (10 bits a byte) both ways: replies leave at
    // that rate, and a request is answered only once its bytes would have
    // arrived at it. 0 runs as fast as the terminal goes.
    void SetBaudRate(int baud);
    // Closes the terminal at once (the far end's reads fail with EIO and
    // poll reports POLLHUP) and removes the COM link, like a pulled cable.
    // Returns when the terminal is closed.
    void HangUpNow();
    // Answers `requests` more requests as usual and hangs up once the last of
    // those replies is written; requests that come meanwhile are logged only.
    // 0 hangs up now, a negative number cancels.
    void HangUpAfter(int requests);
    // Hangs up at the `occurrence`-th `request` from now on: that request is
    // answered first when `answer` is set (the terminal closes once the far
    // end has read the reply), else it is only logged. Requests that come
    // meanwhile are logged only. An occurrence below 1 cancels.
    void HangUpAt(TAgentRequest request, int occurrence = 1, bool answer = false);
    // As HangUpAt, but the agent carries the request out (its handler runs,
    // so the phone changes) and the reply is lost with the line: the far end
    // never learns what the phone did.
    void DropReplyAt(TAgentRequest request, int occurrence = 1);
    // The `occurrence`-th `request` from now on is carried out (its handler
    // runs) and its reply is lost on the line, which stays up: a burst of
    // noise that spoils one frame. An occurrence below 1 cancels.
    void LoseReplyAt(TAgentRequest request, int occurrence = 1);
    // The agent refuses every session: the handshake's reply says "not
    // accepted" (position 8 is 0); everything else is answered as usual.
    void SetRefuseSession(bool on);
    // The agent's refusal of one request: from the `occurrence`-th `request`
    // on, `times` of them (0: all that follow) are answered with `payload`
    // alone, and their handler does not run, so nothing is stored. Each group
    // writes its status in its own form, so the caller gives the whole
    // payload. An occurrence below 1 cancels the refusals of that request.
    void RefuseRequest(TAgentRequest request, QByteArray payload, int occurrence = 1, int times = 1);
    // An agent that serves one request at a time and does not read its line
    // meanwhile: input that arrives while it works on a request (from the
    // moment the request is in until its reply is written whole) is lost,
    // and so is whatever came in together with that request behind it.
    // Requests lost so are not logged; DroppedRequests() counts them.
    void SetOneRequestAtATime(bool on);
    // An agent with room for one request beside the one it works on: the
    // first request that arrives while it works (as above) waits and is
    // served once that reply is written whole; whatever else arrives
    // meanwhile is lost. It answers every series of two, and no longer one.
    // Requests lost so are not logged; DroppedRequests() counts them.
    void SetKeepOneRequestWhileBusy(bool on);
    bool HungUp() const { return hungUp_.load(); }

    // --- The request log ---------------------------------------------------
    QList<SimFrame> Requests() const;
    void ClearRequests();
    qsizetype RequestCount() const;
    // True once at least `count` requests are logged (since the last clear),
    // false when `timeoutMs` passes first.
    bool WaitForRequests(qsizetype count, int timeoutMs) const;
    // Runs on the simulator's thread as each request is logged, so a test can
    // note what the program's other threads were doing at that very moment
    // (a poll from the test's thread may come a scheduling slice later).
    void OnEveryRequest(std::function<void(const SimFrame &)> observer);
    // True once the output queue is empty and every logged request has been
    // dealt with, false when `timeoutMs` passes first.
    bool WaitForIdle(int timeoutMs) const;

    // --- The line's clock ----------------------------------------------------
    // The simulator times its line (a paced line's bytes, the pauses between
    // reply pieces) on its own clock: the system's steady clock, until a test
    // stops it. A stopped clock moves only by AdvanceClock, so the test
    // decides when a reply's bytes fall due, and a handler imitates a slow
    // agent by moving the clock on instead of sleeping. AdvanceClock wakes the
    // I/O thread; it may be called from a handler.
    void StopClock();
    void AdvanceClock(std::chrono::nanoseconds by);
    std::chrono::steady_clock::time_point Now() const;
    // True once the I/O thread has handed the terminal every reply piece due
    // by the clock as the last AdvanceClock left it, false when `timeoutMs`
    // passes first: a test on a stopped clock then knows that whatever the
    // far end has not been given is not yet due.
    bool WaitForClock(int timeoutMs) const;

    // Diagnostics: passes of the I/O loop (a quiet link must not spin) and
    // bytes dropped before frames.
    quint64 LoopPasses() const { return loopPasses_.load(); }
    // On a paced line: how much later, summed over every reply, the last
    // byte reached the far end than the line would have brought it, because
    // this thread woke late. A benchmark takes it off a read's time to tell
    // the program's own share from the simulator's.
    std::chrono::microseconds PacingLateness() const { return std::chrono::microseconds(pacingLatenessUs_.load()); }
    quint64 JunkBytes() const { return junkBytes_.load(); }
    quint64 MalformedFrames() const { return malformedFrames_.load(); }
    // Whole request frames lost in the input of a one-request-at-a-time
    // agent (SetOneRequestAtATime).
    quint64 DroppedRequests() const { return droppedRequests_.load(); }

private:
    struct Faults
    {
        int splitBytes = 0;
        int splitPauseMs = 0;
        int fillerCount = 0;
        bool resetBeforeReply = false;
        int resetPauseMs = 50;
        bool silent = false;
        int shortReplies = -1;
        int baud = 0;
        int hangUpAfter = -1;
        quint32 hangUpAtKey = 0;
        int hangUpAtCount = 0;
        bool hangUpAtAnswer = false;
        bool hangUpAtDropsReply = false;
        quint32 loseReplyKey = 0;
        int loseReplyCount = 0;
        bool refuseSession = false;
        bool oneRequestAtATime = false;
        bool keepOneWhileBusy = false;
        struct Refusal
        {
            QByteArray payload;
            int skip = 0;   // matching requests still answered as usual
            int times = 1;  // refusals left; 0 for all that follow
        };
        std::map<quint32, Refusal> refusals;
    };
    struct Link;

    void Run(Link *link);
    // `answerFrom`: on a paced line, when the request's last byte is in; its
    // reply starts on the line from then.
    void Dispatch(Link &link, const SimFrame &frame, std::optional<std::chrono::steady_clock::time_point> answerFrom);
    void Wake();
    // A one-request-at-a-time agent loses `bytes`; the whole frames among
    // them are counted.
    void DropInput(Link &link, const QByteArray &bytes);
    // A keep-one agent reads `bytes` while it works: the first whole request
    // among what it has not served waits, the others are lost.
    void HoldInput(Link &link, const QByteArray &bytes);
    bool Drained(Link &link) const;
    void CloseLink(Link &link);
    void RemoveComLink();

    PhoneDescription phone_;
    mutable std::mutex phoneMutex_;

    std::map<quint32, SimHandler> handlers_;
    mutable std::mutex handlersMutex_;

    Faults faults_;
    mutable std::mutex faultsMutex_;

    QList<SimFrame> log_;
    mutable std::mutex logMutex_;
    std::function<void(const SimFrame &)> requestObserver_; // guarded by logMutex_
    mutable std::condition_variable logChanged_;
    int reading_ = 0;  // a block of received bytes is being dealt with
    bool outputIdle_ = true;
    quint64 clockMovesCaughtUp_ = 0;  // the AdvanceClock calls whose due pieces are out

    mutable std::mutex stateMutex_;  // link, thread, paths, error
    std::condition_variable hungUpChanged_;
    std::unique_ptr<Link> link_;
    std::thread thread_;
    QString slavePath_;
    QString linkPath_;
    QString lastError_;

    std::atomic<bool> agentExited_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> hangUpRequested_{false};
    std::atomic<bool> stopRequested_{false};
    // A stop and a reading of the clock exclude each other: a reading begun
    // before the stop could otherwise come later than the stopped time, and
    // a reply timed from it would wait for the clock to be moved on.
    mutable std::mutex clockMutex_;
    std::atomic<bool> clockStopped_{false};
    std::chrono::steady_clock::time_point clockStoppedAt_{};
    std::atomic<std::chrono::steady_clock::rep> clockAdvanced_{0};
    std::atomic<quint64> clockMoves_{0};
    std::atomic<quint64> loopPasses_{0};
    std::atomic<qint64> pacingLatenessUs_{0};
    std::atomic<quint64> junkBytes_{0};
    std::atomic<quint64> malformedFrames_{0};
    std::atomic<quint64> droppedRequests_{0};
};
