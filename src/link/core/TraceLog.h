#pragma once
// The program's trace: the last few hundred steps every subsystem logs, kept
// in memory for a crash report and saved beside the program's data on demand.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

// The last few hundred steps of the run, kept for a crash report. Any thread
// may log; lines keep the order in which they were added. A call made from
// inside another call on the same thread (say, from the clock) is dropped.
class TCallLogger
{
public:
    // Beyond this many lines, the oldest TrimCount go before the next line is
    // added: trimming in a batch keeps a full trace at one append a call.
    static constexpr qsizetype MaxLines = 200;
    static constexpr qsizetype TrimCount = 20;

    constexpr TCallLogger() = default;
    TCallLogger(const TCallLogger &) = delete;
    TCallLogger &operator=(const TCallLogger &) = delete;

    // Adds "dd.mm.yyyy hh:nn:ss " and the message. Never raises for its own
    // reasons. Wide text goes through the 8-bit codec, as the file is 8-bit.
    void Log(const QByteArray &message);
    void Log(const char *message) { Log(QByteArray(message)); }
    void Log(const QString &message);

    // True while the calling thread is inside Log.
    bool Busy() const;

    QList<QByteArray> Lines() const;
    qsizetype Count() const;
    void Clear();

    // Writes every line followed by CR LF, replacing `fileName` whole; the
    // trace stays and goes on. False when the file cannot be written.
    bool SaveToFile(const QString &fileName) const;

    // The crash report's attachment: the trace saved as CallLoggerFileName in
    // the program folder. Returns the file's path, or empty on failure.
    QString SaveForCrashReport() const;

    // Writes the last lines, each followed by LF, to the file descriptor `fd`
    // with async-signal-safe calls only: the fatal-signal handler's view of
    // the trace, which may interrupt a thread that holds the lock.
    void WriteForSignal(int fd) const noexcept;

    // The time source of the stamps; nullptr restores the local clock.
    using TClock = QDateTime (*)();
    void SetClock(TClock clock);

private:
    mutable QMutex lock_;
    QList<QByteArray> lines_;
    TClock clock_ = nullptr;
    // A copy of the last lines in fixed storage, cut at SignalLineBytes - 1
    // bytes: a signal handler reads it without allocating or locking. The
    // line at signalNext_ % MaxLines is the one being written.
    static constexpr qsizetype SignalLineBytes = 192;
    char signalLines_[MaxLines][SignalLineBytes] = {};
    std::atomic<quint32> signalNext_ = 0;
    // Marks the thread inside Log (the address of a per-thread variable).
    std::atomic<const void *> busyThread_ = nullptr;
};

// The one trace of the program. It exists before any other object is made
// and outlives them all, so code running at any time may log.
extern constinit TCallLogger CallLogger;

inline constexpr char CallLoggerFileName[] = "CallLogger.log";
