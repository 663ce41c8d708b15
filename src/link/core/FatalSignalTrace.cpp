#include "link/core/FatalSignalTrace.h"

#include "link/core/TraceLog.h"
#include "platform/AnsiCodec.h"
#include "platform/RegularFiles.h"
#include "platform/UnreadableFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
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

// The report's lines after the signal's, made ready outside the handler. A
// handler on another thread may be writing the current one while the UI
// thread sets the next, so the last few stay alive; a long run whose phones
// come and go keeps no more than those.
std::atomic<const QByteArray *> Details = nullptr;
std::deque<std::unique_ptr<const QByteArray>> KeptDetails;
constexpr size_t KeptDetailsCount = 16;
QByteArray RunLines;

// Room for the handler when the fault is the main thread's stack running out.
alignas(16) char HandlerStack[64 * 1024];

constexpr int MaxStackFrames = 64;

// A report holds the 200 trace lines and 64 frames: a few dozen kilobytes.
constexpr qint64 FatalSignalReportLimit = 1 << 20;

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

void WriteBytes(int fd, const QByteArray *bytes)
{
    if (bytes && !bytes->isEmpty() && ::write(fd, bytes->constData(), size_t(bytes->size())) < 0)
        return;
}

// The value in kB of one "/proc/meminfo" field, -1 when it is not there.
long MemInfoField(const char *text, const char *name)
{
    const char *at = std::strstr(text, name);
    if (!at)
        return -1;
    at += std::strlen(name);
    while (*at == ' ')
        ++at;
    long value = 0;
    bool digits = false;
    for (; *at >= '0' && *at <= '9'; ++at, digits = true)
        value = value * 10 + (*at - '0');
    return digits ? value : -1;
}

// The share of memory in use now, read as a handler may: no allocation.
void WriteMemoryLoad(int fd)
{
    WriteText(fd, "Memory load = ");
    char text[4096];
    const int file = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        const ssize_t length = ::read(file, text, sizeof text - 1);
        ::close(file);
        if (length > 0) {
            text[length] = '\0';
            const long total = MemInfoField(text, "MemTotal:");
            const long available = MemInfoField(text, "MemAvailable:");
            if (total > 0 && available >= 0 && available <= total) {
                WriteNumber(fd, (total - available) * 100 / total);
                WriteText(fd, "%");
            }
        }
    }
    WriteText(fd, "\n");
}

int FindBuildId(dl_phdr_info *info, size_t, void *data)
{
    auto *id = static_cast<QByteArray *>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const char *at = reinterpret_cast<const char *>(info->dlpi_addr + segment.p_vaddr);
        const char *end = at + segment.p_memsz;
        const auto aligned = [](size_t size) { return (size + 3) & ~size_t(3); };
        while (end - at >= qsizetype(sizeof(ElfW(Nhdr)))) {
            const auto *note = reinterpret_cast<const ElfW(Nhdr) *>(at);
            const char *name = at + sizeof(ElfW(Nhdr));
            const char *desc = name + aligned(note->n_namesz);
            if (desc + note->n_descsz > end)
                break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                *id = QByteArray(desc, qsizetype(note->n_descsz)).toHex();
                return 1;
            }
            at = desc + aligned(note->n_descsz);
        }
    }
    // The program itself is the first object listed.
    return 1;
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
            WriteText(fd, "\n");
            WriteBytes(fd, &RunLines);
            WriteBytes(fd, Details.load());
            WriteMemoryLoad(fd);
            WriteText(fd, "Stack:\n");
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
    // Made anew, never through a link put under its name: the handler
    // writes a report, and the next start offers it to be sent, only in a
    // file of the program's own.
    QString why;
    const int fd = CreateKeptFile(nativePath, S_IRUSR | S_IWUSR, &why);
    if (fd < 0) {
        CallLogger.Log(QStringLiteral("InstallFatalSignalTrace - ") + why);
        return false;
    }
    // Whatever the umask.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (const int old = ReportFd.exchange(fd); old >= 0)
        ::close(old);
    ReportWritten.clear();
    ReportPath = path;

    RunLines = "Version = " + QCoreApplication::applicationVersion().toUtf8() + "\nBuild id = " + ProgramBuildId()
               + '\n';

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

QByteArray ProgramBuildId()
{
    QByteArray id;
    ::dl_iterate_phdr(&FindBuildId, &id);
    return id;
}

void SetFatalSignalDetails(const QStringList &lines)
{
    // The report file is 8-bit, as the trace lines are.
    QByteArray text;
    for (const QString &line : lines)
        text += AnsiCodec::fromUnicode(line) + '\n';
    if (const QByteArray *current = Details.load(); current && *current == text)
        return;
    auto details = std::make_unique<const QByteArray>(std::move(text));
    Details.store(details.get());
    KeptDetails.push_back(std::move(details));
    if (KeptDetails.size() > KeptDetailsCount)
        KeptDetails.pop_front();
}

void RemoveFatalSignalTrace()
{
    for (const TFatalSignalName &known : FatalSignalNames)
        ::signal(known.Number, SIG_DFL);
    Details.store(nullptr);
    KeptDetails.clear();
    if (const int fd = ReportFd.exchange(-1); fd >= 0) {
        ::close(fd);
        QFile::remove(ReportPath);
    }
    ReportPath.clear();
}

QString TakeFatalSignalTrace(const QString &path, const QString &keptPath)
{
    // A report is a few hundred lines; a bigger file is not one of ours,
    // nor is a link, whose target's text would be offered as the report, nor
    // a FIFO, whose open would hold the start for good. Such a thing is set
    // aside, so that this run's report file can be made.
    QByteArray text;
    QString why;
    switch (ReadKeptFile(path, FatalSignalReportLimit, text, &why)) {
    case TKeptFileRead::Missing:
        return {};
    case TKeptFileRead::Refused:
        CallLogger.Log(QStringLiteral("TakeFatalSignalTrace - ") + why);
        SetAsideUnreadableFile(path, why);
        return {};
    case TKeptFileRead::Read:
        break;
    }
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
