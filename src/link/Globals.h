#pragma once
// The in-memory trace every subsystem writes its steps to, and the values the
// windows share from start-up on: release date, locales, the phone-table
// column file and the pictures folder, the fixed texts of the dialogs.

#include "DateTimeValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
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

    // The time source of the stamps; nullptr restores the local clock.
    using TClock = QDateTime (*)();
    void SetClock(TClock clock);

private:
    mutable QMutex lock_;
    QList<QByteArray> lines_;
    TClock clock_ = nullptr;
    // Marks the thread inside Log (the address of a per-thread variable).
    std::atomic<const void *> busyThread_ = nullptr;
};

// The one trace of the program. It exists before any other object is made
// and outlives them all, so code running at any time may log.
extern constinit TCallLogger CallLogger;

inline constexpr char CallLoggerFileName[] = "CallLogger.log";

// Extension of whole-phone archives.
inline constexpr char PhoneArchiveExt[] = ".qfp";

// Names of the message-box buttons, in the order the dialogs number them.
inline constexpr const char *MsgDlgButtonNames[11] = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help",
};

// Runs the start-up steps that touch the disk: removes a trace file an
// earlier run's crash report left behind and makes the pictures folder.
// Called once by the program before its first window; failures are not
// reported here (the code that stores pictures meets them).
void InitSharedValues();

// The day this build was made; the start-up reminder compares it with today.
TDateTime ReleaseDate();

// The user's locale (comparisons and sorting follow it) and the machine's
// default one.
QLocale UserLCID();
QLocale SystemLCID();

// Program-folder files and folders; folders end with "/".
QString PBColumnsFile();
QString PicturesDir();
