#pragma once
// Lines the platform layers leave for the program's trace. The trace lives
// above them (link/core) and hands its sink down when it is linked in; until
// then, and in programs without it, the lines go to the standard error.

#include <QString>

namespace Zandrel {

using TPlatformTraceSink = void (*)(const QString &line);

// Where the lines go from now on; nullptr returns them to the standard
// error. The previous sink is returned.
TPlatformTraceSink SetPlatformTraceSink(TPlatformTraceSink sink);

void PlatformTrace(const QString &line);

} // namespace Zandrel
