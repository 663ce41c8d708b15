#pragma once
// Files the program keeps that turned out unreadable (a wrong key, a bad
// checksum, a truncated or foreign file). Saving over such a file would lose
// what a later run with the right key, or a person, might still recover, so
// before anything is written in its place it is renamed aside and the
// reason traced.

#include <QDateTime>
#include <QList>
#include <QString>

// A kept file set aside: where it was and the name it is kept under.
struct TSetAsideFile
{
    QString FileName;
    QString KeptAs;
};

// Gathers the files this thread sets aside while the record lives (into the
// innermost record when records nest), so that what loaded them can tell
// the user which they were.
class TSetAsideRecord
{
public:
    TSetAsideRecord();
    ~TSetAsideRecord();
    TSetAsideRecord(const TSetAsideRecord &) = delete;
    TSetAsideRecord &operator=(const TSetAsideRecord &) = delete;

    const QList<TSetAsideFile> &Files() const { return files_; }
    // Called by SetAsideUnreadableFile on this thread.
    static void Note(const TSetAsideFile &file);

private:
    TSetAsideRecord *outer_;
    QList<TSetAsideFile> files_;
};

// Renames `fileName` to "<fileName>.<yyyyMMdd-HHmmss>.err" (local time of
// `when`; "-2", "-3" ... before ".err" when that name is taken), traces
// the rename with `reason` and notes it in this thread's TSetAsideRecord. Returns the new path; empty, tracing the
// failure, when there is no such file or it could not be renamed.
QString SetAsideUnreadableFile(const QString &fileName, const QString &reason,
                               const QDateTime &when = QDateTime::currentDateTime());
