#pragma once
// What the desktop applications module (applications/) offers
// DesktopApplications(): GIO's registry of applications. The module is
// loaded with the first "Open with", so that a start does not load GIO.

#include "platform/DesktopApplications.h"

namespace Zandrel {

// The module's one registry object, which lives to the end of the process.
using TDesktopApplicationsFunction = IDesktopApplications *(*)();
inline constexpr char DesktopApplicationsSymbol[] = "ZandrelDesktopApplications";

} // namespace Zandrel
