#include "link/core/FatalSignalTrace.h"

#include "link/core/TraceLog.h"
#include "platform/AnsiCodec.h"

#include <QFile>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zandrel {

namespace {

struct TFatalSignalName
{
    int Number;
    const char *Name;
};

constexpr std::array FatalSignalNames{
    TFatalSignalName{SIGSEGV, "SIGSEGV (invalid memory access)"},
    TFatalSignalName{SIGBUS, "SIGBUS (bus error)"},
    TFatalSignalName{SIGFPE, "SIGFPE (arithmetic fault)"},
    TFatalSignalName{SIGILL, "SIGILL (illegal instruction)"},
    TFatalSignalName{SIGABRT, "SIGABRT (abort)"},
};

std::atomic<int> ReportFd = -1;
std::atomic_flag ReportWritten = ATOMIC_FLAG_INIT;
QString ReportPath;

// Room for the handler when the fault is the main thread's stack running out.
alignas(16) char HandlerStack[64 * 1024];

constexpr int MaxStackFrames = 64;

void WriteText(int fd, const char *text)
{
    if (::write(fd, text, std::strlen(text)) < 0)
        return;
}

void WriteNumber(int fd, long value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    const bool negative = value < 0;
    unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *--at = '-';
    if (::write(fd, at, size_t(end - at)) < 0)
        return;
}

void OnFatalSignal(int signalNumber, siginfo_t *info, void *)
{
    const int fd = ReportFd.load();
    // A second fault (another thread, or one inside this handler) leaves the
    // first report as it is.
    if (fd >= 0 && !ReportWritten.test_and_set()) {
        const char *name = "unknown signal";
        for (const TFatalSignalName &known : FatalSignalNames)
            if (known.Number == signalNumber)
                name = known.Name;
        if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0) {
            WriteText(fd, "Fatal signal ");
            WriteNumber(fd, signalNumber);
            WriteText(fd, " ");
            WriteText(fd, name);
            if (info && info->si_pid != 0 && (info->si_code == SI_USER || info->si_code == SI_TKILL)) {
                WriteText(fd, " sent by process ");
                WriteNumber(fd, info->si_pid);
            }
            WriteText(fd, "\nStack:\n");
            void *frames[MaxStackFrames];
            ::backtrace_symbols_fd(frames, ::backtrace(frames, MaxStackFrames), fd);
            WriteText(fd, "Trace:\n");
            CallLogger.WriteForSignal(fd);
            ::fsync(fd);
        }
    }
    // The handler was reset on entry: once this returns, the signal ends the
    // program as it would have without a handler (a fault repeats, a raised
    // signal is still pending).
    ::raise(signalNumber);
}

} // namespace

bool InstallFatalSignalTrace(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        CallLogger.Log(QStringLiteral("InstallFatalSignalTrace - cannot open ") + path);
        return false;
    }
    // A file that was there before keeps its old mode on open.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (const int old = ReportFd.exchange(fd); old >= 0)
        ::close(old);
    ReportWritten.clear();
    ReportPath = path;

    // The first call loads the unwinder, which a signal handler must not do.
    void *warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t handlerStack{};
    handlerStack.ss_sp = HandlerStack;
    handlerStack.ss_size = sizeof HandlerStack;
    ::sigaltstack(&handlerStack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const TFatalSignalName &known : FatalSignalNames)
        ::sigaction(known.Number, &action, nullptr);
    return true;
}

void RemoveFatalSignalTrace()
{
    for (const TFatalSignalName &known : FatalSignalNames)
        ::signal(known.Number, SIG_DFL);
    if (const int fd = ReportFd.exchange(-1); fd >= 0) {
        ::close(fd);
        QFile::remove(ReportPath);
    }
    ReportPath.clear();
}

QString TakeFatalSignalTrace(const QString &path, const QString &keptPath)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A report is a few hundred lines; a bigger file is not one of ours.
    const QByteArray text = file.read(1 << 20);
    file.close();
    if (text.trimmed().isEmpty()) {
        QFile::remove(path);
        return {};
    }
    QFile::remove(keptPath);
    if (!QFile::rename(path, keptPath)) {
        CallLogger.Log(QStringLiteral("TakeFatalSignalTrace - cannot keep ") + keptPath);
        QFile::remove(path);
    }
    // The trace lines are 8-bit, as in the trace file; the rest is ASCII.
    return AnsiCodec::toUnicode(text);
}

} // namespace Zandrel
