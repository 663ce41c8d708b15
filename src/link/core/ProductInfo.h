#pragma once
// The program's name, window title and version as the windows and the trace
// show them.

#include <QString>

QString GetProductName();

// The product name followed by " for Symbian OS smartphones" (translated).
QString ApplicationTitle();

// The program's version as "major.minor.release.build", from the version the
// application declares; empty when it declares none.
QString GetExeVersion();
