#pragma once
// The one guard through which the program opens the files it keeps in its
// own folders, and makes the files it writes there in place. A kept file's
// name can be taken by something that is not a file at all (a FIFO, a
// device, a folder): opening such a thing blocks until a writer comes, or
// reads without end, and the start or the phone's load hangs with it. Nor is
// a link followed: what it leads to is no file of the program's, and a read
// would take another file's text for the program's own, a write would
// replace whatever the link names. And a kept file is read only up to the
// size its kind can have, so a huge one costs no memory.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QFile;

// Opens `file` (its name set) read-only when it names a regular file itself
// (a link, even to one, does not count). False with the reason otherwise;
// nothing is left open then.
bool OpenRegularFileForReading(QFile &file, QString *error = nullptr);

enum class TKeptFileRead {
    Read,    // `bytes` holds the whole file
    Missing, // nothing under the name
    Refused, // something else stands there, or it is too big, or unreadable
};

// Reads the regular file `fileName` whole (as OpenRegularFileForReading
// opens it) when it holds at most `limit` bytes. Refused, with the reason in
// `error`, when it is no regular file of its own, larger, or unreadable;
// `bytes` is empty then.
TKeptFileRead ReadKeptFile(const QString &fileName, qint64 limit, QByteArray &bytes, QString *error = nullptr);

// Makes `fileName` anew, empty, for writing, with the mode `mode` (under the
// user's umask): what stood under the name before (the program's own
// leftover, a link, a FIFO) is removed first, a link itself and never what it
// leads to, and the file is made exclusively, so no other file is written or
// made. The open does not wait on anything. Returns the open descriptor
// (closed on exec), or -1 with the reason in `error` (a folder under the
// name is not removed).
int CreateKeptFile(const QByteArray &nativePath, mode_t mode, QString *error = nullptr);
// The same for `file` (its name set), opened write-only.
bool CreateKeptFile(QFile &file, QString *error = nullptr);
