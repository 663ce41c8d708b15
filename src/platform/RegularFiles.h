#pragma once
// Opening a kept file for reading. A cache file's name can be taken by
// something that is not a file at all (a FIFO, a device, a folder): opening
// such a thing blocks until a writer comes, or reads without end, and the
// phone's load would hang with it. Only regular files are opened. Nor is a
// link followed: a save in its place would write wherever it leads.

#include <QString>

class QFile;

// Opens `file` (its name set) read-only when it names a regular file itself
// (a link, even to one, does not count). False with the reason otherwise;
// nothing is left open then.
bool OpenRegularFileForReading(QFile &file, QString *error = nullptr);
