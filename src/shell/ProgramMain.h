#pragma once
// The program's main block: one instance, the UI language, the splash
// window, the reminder about an old build, the long-lived windows and the
// message loop, in the program's start-up order; and the pieces of it that
// stand on their own.

#include "link/core/DateTimeValue.h"

#include <QDate>
#include <QString>

#include <functional>

// Runs the program; returns its exit code when the main window has closed,
// at once (0) when another instance is running and answers, or 1 once the
// user has been told that the running one does not answer, or that the data
// folder cannot hold the instance lock.
int ProgramMain(int argc, char **argv);

// Names the application for the desktop and the settings. It gets no display
// name: the desktop would append one to every window title ("... — Zandrel
// II ..."), and each window's caption already says what it is.
void NameApplication();

namespace Zandrel {
class TTermSignals;
}

// Requests to end the program close the main window as "Exit" does; before
// the main window exists they stop the start-up (`terminated` is set either
// way).
void CloseOnTermination(Zandrel::TTermSignals &signals, bool &terminated);

// The build is older than 60 whole days on `today`.
bool IsObsoleteBuild(TDateTime releaseDate, const QDate &today);

// The question of the reminder: true for OK; `dontShowAgain` receives the
// check box. The default asks with CheckBoxQuery.
using TReminderQuestion = std::function<bool(bool &dontShowAgain)>;

// The reminder about an obsolete build, when the build is obsolete and the
// stored switch "ShowOldVersionAlert" allows it: asks, opens `baseUrl` on
// OK (web addresses only), and stores the switch as the opposite of the
// check box whatever was pressed. True when it asked.
bool ShowObsoleteReminder(TDateTime releaseDate, const QDate &today, const QString &baseUrl,
                          const TReminderQuestion &ask = {});

// Copies the language files shipped with the program (`from`) that the
// program's language folder (`to`) lacks or holds in an older form.
void CopyShippedLanguages(const QString &from, const QString &to);

// Removes the temporary files that saves of the program's own files (its
// codes and message-centre lists, its registry) left beside them when the
// program was killed in the middle of one. Run at the start, before any of
// them is saved again.
void RemoveProgramSaveRemains();
