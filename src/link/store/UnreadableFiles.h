#pragma once
// Files the program keeps that turned out unreadable (a wrong key, a bad
// checksum, a truncated or foreign file). Saving over such a file would lose
// what a later run with the right key, or a person, might still recover, so
// before anything is written in its place it is renamed aside and the
// reason traced.

#include <QDateTime>
#include <QHash>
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

// The name a file set aside is kept under: `suffix` counts from 1 and grows
// while the name before it is taken.
using TSetAsideNaming = QString (*)(const QString &fileName, const QDateTime &when, int suffix);

// "<fileName>.<yyyyMMdd-HHmmss>.err" (local time of `when`), with "-2",
// "-3" ... before ".err" from the second suffix on.
QString StampedSetAsideName(const QString &fileName, const QDateTime &when, int suffix);

// Renames `fileName` to the first free name `naming` gives, traces the
// rename with `reason` and notes it in this thread's TSetAsideRecord.
// Returns the new path; empty, tracing the failure, when there is no such
// file or it could not be renamed.
QString SetAsideUnreadableFile(const QString &fileName, const QString &reason,
                               const QDateTime &when = QDateTime::currentDateTime(),
                               TSetAsideNaming naming = StampedSetAsideName);

// The cache files of one owner that a load could not read whole. What was
// read of such a file is shown, but saved in its place it would replace what
// a later run, or a person, might still recover: so each is set aside at
// load, and one that cannot be is remembered until it can be, and no save
// writes in its place meanwhile.
class TUnreadCacheFiles
{
public:
    explicit TUnreadCacheFiles(TSetAsideNaming naming = StampedSetAsideName) : naming_(naming) {}

    // A load read `fileName` whole, or found none: whatever an earlier load
    // of it left to guard is over.
    void LoadedWhole(const QString &fileName);
    // A load read `fileName` in part or not at all, for `reason`.
    void LoadedInPart(const QString &fileName, const QString &reason,
                      const QDateTime &when = QDateTime::currentDateTime());
    // Before `fileName` is written: true when no part-read file lies there
    // any more (set aside now, or gone), nor a link (set aside too, never
    // written through). Else false, and `error` (when
    // given) is `refusal` with "%1" the file's path as the user writes it.
    bool MayWrite(const QString &fileName, const QString &refusal, QString *error,
                  const QDateTime &when = QDateTime::currentDateTime());
    // Whether a save of `fileName` waits for it to be set aside.
    bool Holds(const QString &fileName) const;

private:
    TSetAsideNaming naming_;
    // By absolute path: why its load failed.
    QHash<QString, QString> reasons_;
};
