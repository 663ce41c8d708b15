#pragma once
// File routines the windows share: unique temporary files, setting a file's
// modification time, and deleting a folder tree without ever leaving it.

#include "link/core/DateTimeValue.h"

#include <QDateTime>
#include <QString>

// Makes a new, empty file "~XXXXXX<extension>" in the temporary folder that
// no other file had, and returns its full path (the caller deletes it). The
// extension may be given with or without its dot. Empty when no file can be
// made there.
QString GetTempFileNameExt(const QString &extension);

// Sets the file's modification time to `dateTime` (local time). False when
// the time cannot be set.
bool SetFileDateTime(const QString &fileName, TDateTime dateTime);
// The same for a QDateTime. The file is not opened (a FIFO's open would wait
// for a reader), and a link gets the time itself, never what it leads to.
bool SetFileModified(const QString &fileName, const QDateTime &when);

// Deletes every file in the folder tree; with `removeFolders` the folders
// too, the given one last. A symbolic link found inside is removed itself,
// never followed; a `folder` that is itself a link is refused. False when
// the folder does not exist or anything could not be deleted.
bool DeleteDirectory(const QString &folder, bool removeFolders);
