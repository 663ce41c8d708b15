#pragma once
// A failure caught at the boundary of a phonebook command leaves a line in
// the trace log, named after the form and the command, so that none
// vanishes unseen.

#include <QString>

// With the message of the exception being handled.
void LogFailure(const char *where);
void LogFailure(const char *where, const QString &message);
