#pragma once
// The report of a run that a fatal signal ended (a bad memory access, an
// illegal instruction, a failed assertion's abort): the signal, the stack and
// the trace written by the handler to a file opened at start, and offered to
// the user at the next start as a crash report.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zandrel {

// This run's report file and the place a previous run's report is moved to
// when it is offered, both in the program folder.
inline constexpr char FatalSignalFileName[] = "FatalSignal.log";
inline constexpr char LastFatalSignalFileName[] = "LastFatalSignal.log";

// Opens `path` (emptied, readable by the user only) as this run's report
// and installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT;
// the main thread's handler runs on a stack of its own, so a stack overflow
// is reported too. After writing, a handler lets the signal end the program
// as it would have without one. False, with nothing installed, when the file
// cannot be opened.
bool InstallFatalSignalTrace(const QString &path);

// The lines that describe this run (the phone, its connection, the language,
// the display), written into a report below the program's version and build
// id as they stood when last set: a handler may not gather them itself. The
// handler adds the memory load at the moment of the fault. Called from the UI
// thread whenever they change.
void SetFatalSignalDetails(const QStringList &lines);

// The build id the linker gave this program (hex), so that a report's stack
// offsets can be matched with the very binary; empty when it has none.
QByteArray ProgramBuildId();

// The run ends in order: the default actions come back and the empty report
// file goes.
void RemoveFatalSignalTrace();

// What a previous run left at `path`: its report's text, after moving the
// file to `keptPath` so that it is offered once and can still be attached.
// Empty when that run ended in order.
QString TakeFatalSignalTrace(const QString &path, const QString &keptPath);

} // namespace Zandrel
