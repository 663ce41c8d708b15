#pragma once
// Files the program keeps that turned out unreadable (a wrong key, a bad
// checksum, a truncated or foreign file). Saving over such a file would lose
// what a later run with the right key, or a person, might still recover, so
// before anything is written in its place it is renamed aside and the
// reason traced.

#include <QDateTime>
#include <QString>

// Renames `fileName` to "<fileName>.<yyyyMMdd-HHmmss>.err" (local time of
// `when`; "-2", "-3" ... before ".err" when that name is taken) and traces
// the rename with `reason`. Returns the new path; empty, tracing the
// failure, when there is no such file or it could not be renamed.
QString SetAsideUnreadableFile(const QString &fileName, const QString &reason,
                               const QDateTime &when = QDateTime::currentDateTime());
