#pragma once
// The program's one per-user folder: $ZANDREL_HOME when set, else the per-user
// application data folder. "Data", "Languages", the phone caches, the
// emulated registry and the port links all live below it.

#include <QString>

namespace Zandrel {

// The folder, without a trailing slash. Worked out and created on first use
// and kept: a later change of $ZANDREL_HOME is not seen, a new override is.
QString ProgramDir();

// A path below ProgramDir(); `relative` uses "/" separators.
QString ProgramPath(const QString &relative);

// Where the user's own files (backups) go by default: the documents folder,
// or, while the program runs in a home of its own ($ZANDREL_HOME or an
// override), its "Documents" folder, so that a trial or test run leaves the
// user's documents alone. Not created here.
QString DocumentsDir();

// Tests and tools point the program at another folder; an empty text goes
// back to the environment rule.
void SetProgramDirOverride(const QString &folder);

} // namespace Zandrel
