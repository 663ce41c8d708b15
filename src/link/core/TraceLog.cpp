#include "link/core/TraceLog.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformTrace.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <cstring>

#include <unistd.h>

constinit TCallLogger CallLogger;

namespace {

void TraceFromPlatform(const QString &line)
{
    CallLogger.Log(line);
}

// What the platform layers note (files set aside, a damaged settings file)
// belongs in the one trace; any program that has the trace takes it in
// before its first line can come.
[[maybe_unused]] const Zandrel::TPlatformTraceSink platformSinkBefore =
    Zandrel::SetPlatformTraceSink(&TraceFromPlatform);

const void *ThisThreadMark()
{
    static thread_local const char mark = 0;
    return &mark;
}

// "dd.mm.yyyy hh:nn:ss " with plain digits whatever the user's locale is.
QByteArray Stamp(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d ", d.day(), d.month(),
                                     d.year(), t.hour(), t.minute(), t.second());
    return QByteArray(text, qBound(0, length, int(sizeof text) - 1));
}

// The stamp of the current second. The local time of a second of the epoch
// asks the time-zone rules, which cost more than the rest of a line: a
// command that notes a line per contact of ten thousand would spend most of
// its time there, so the stamp is made once a second (per thread, so no
// thread waits for another's).
QByteArray StampNow()
{
    thread_local qint64 stampedSecond = -1;
    thread_local QByteArray stamp;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != stampedSecond) {
        stamp = Stamp(QDateTime::fromSecsSinceEpoch(second));
        stampedSecond = second;
    }
    return stamp;
}

} // namespace

void TCallLogger::Log(const QByteArray &message)
{
    const void *self = ThisThreadMark();
    if (busyThread_.load() == self)
        return;
    QMutexLocker locker(&lock_);
    busyThread_.store(self);
    const auto done = qScopeGuard([this] { busyThread_.store(nullptr); });
    if (lines_.size() > MaxLines)
        lines_.remove(0, TrimCount);
    lines_.append((clock_ ? Stamp(clock_()) : StampNow()) + message);
    const QByteArray &line = lines_.constLast();
    const quint32 slot = signalNext_.load(std::memory_order_relaxed);
    char *copy = signalLines_[slot % MaxLines];
    const qsizetype length = qMin(line.size(), SignalLineBytes - 1);
    std::memcpy(copy, line.constData(), size_t(length));
    copy[length] = '\0';
    signalNext_.store(slot + 1, std::memory_order_release);
}

void TCallLogger::Log(const QString &message)
{
    Log(Zandrel::AnsiCodec::fromUnicode(message));
}

bool TCallLogger::Busy() const
{
    return busyThread_.load() == ThisThreadMark();
}

QList<QByteArray> TCallLogger::Lines() const
{
    QMutexLocker locker(&lock_);
    return lines_;
}

qsizetype TCallLogger::Count() const
{
    QMutexLocker locker(&lock_);
    return lines_.size();
}

void TCallLogger::Clear()
{
    QMutexLocker locker(&lock_);
    lines_.clear();
    signalNext_.store(0, std::memory_order_release);
}

void TCallLogger::WriteForSignal(int fd) const noexcept
{
    const quint32 next = signalNext_.load(std::memory_order_acquire);
    const quint32 first = next > quint32(MaxLines) ? next - quint32(MaxLines) : 0;
    for (quint32 slot = first; slot < next; ++slot) {
        const char *line = signalLines_[slot % MaxLines];
        const ssize_t length = ssize_t(::strnlen(line, SignalLineBytes));
        if (::write(fd, line, size_t(length)) < 0 || ::write(fd, "\n", 1) < 0)
            return;
    }
}

bool TCallLogger::SaveToFile(const QString &fileName) const
{
    const QList<QByteArray> lines = Lines();
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return Zandrel::SaveFileAtomically(fileName, [&text](QIODevice &file, QString *why) {
               return Zandrel::WriteAllTo(file, text, why);
           }) == Zandrel::SaveResult::Saved;
}

QString TCallLogger::SaveForCrashReport() const
{
    const QString fileName = Zandrel::ProgramPath(QString::fromLatin1(CallLoggerFileName));
    return SaveToFile(fileName) ? fileName : QString();
}

void TCallLogger::SetClock(TClock clock)
{
    QMutexLocker locker(&lock_);
    clock_ = clock;
}
