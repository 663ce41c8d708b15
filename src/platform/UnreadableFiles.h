#pragma once
// Files the program keeps that turned out unreadable (a wrong key, a bad
// checksum, a truncated or foreign file, too large, a link, a FIFO). Saving
// over such a file would lose what a later run with the right key, or a
// person, might still recover, so before anything is written in its place it
// is renamed aside and the reason traced. Every file the program keeps for
// itself goes through this one rule: the phone caches, the backup history,
// the registry's files.

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

// A kept file that did not load whole: where it is, the name it is kept
// under when it was set aside (empty when it could not be: then it stays
// under its own name and nothing is saved over it), and why.
struct TSetAsideFile
{
    QString FileName;
    QString KeptAs;
    QString Reason;
};

// Gathers the files that this thread's loads did not read whole while the
// record lives (into the innermost record when records nest), so that what
// loaded them can tell the user which they were and what became of each.
class TSetAsideRecord
{
public:
    TSetAsideRecord();
    ~TSetAsideRecord();
    TSetAsideRecord(const TSetAsideRecord &) = delete;
    TSetAsideRecord &operator=(const TSetAsideRecord &) = delete;

    const QList<TSetAsideFile> &Files() const { return files_; }
    // Called by SetAsideUnreadableFile and TUnreadCacheFiles on this thread.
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

// The time a file set aside now is stamped with: the local clock, or the
// one given (tests fix it, so that the names are known beforehand).
using TSetAsideClock = QDateTime (*)();
// nullptr restores the local clock.
void SetSetAsideClock(TSetAsideClock clock);
QDateTime SetAsideTime();

// Renames `fileName` to the first free name `naming` gives, traces the
// rename with `reason` and notes it in this thread's TSetAsideRecord.
// Returns the new path; empty, tracing the failure, when there is no such
// file or it could not be renamed.
QString SetAsideUnreadableFile(const QString &fileName, const QString &reason,
                               const QDateTime &when = SetAsideTime(),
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

    // Opens `file` (its name set) read-only for a load, when it names a
    // regular file of its own (OpenRegularFileForReading). False when there
    // is nothing under the name (as LoadedWhole: nothing to guard), and
    // when something else stands there, a link, a FIFO, a folder, or a file
    // that cannot be opened: that is set aside as LoadedInPart does, and
    // `error` (when given) says why.
    bool OpenForLoad(QFile &file, QString *error = nullptr, const QDateTime &when = SetAsideTime());
    // A load found no file of its own to read under `fileName`: as
    // LoadedWhole when nothing is there, else (a link, a FIFO, a folder, a
    // file it could not open) as LoadedInPart.
    void LoadedNone(const QString &fileName, const QDateTime &when = SetAsideTime());
    // A load read `fileName` whole, or found none: whatever an earlier load
    // of it left to guard is over.
    void LoadedWhole(const QString &fileName);
    // A load read `fileName` in part or not at all, for `reason`. Noted in
    // this thread's TSetAsideRecord whether or not it could be set aside,
    // so the user hears of it when it is loaded, not first when a save is
    // refused.
    void LoadedInPart(const QString &fileName, const QString &reason,
                      const QDateTime &when = SetAsideTime());
    // Before `fileName` is written: true when no part-read file lies there
    // any more (set aside now, or gone), nor a link (set aside too, never
    // written through). Else false, and `error` (when
    // given) is `refusal` with "%1" the file's path as the user writes it.
    bool MayWrite(const QString &fileName, const QString &refusal, QString *error,
                  const QDateTime &when = SetAsideTime());
    // Whether a save of `fileName` waits for it to be set aside.
    bool Holds(const QString &fileName) const;

private:
    TSetAsideNaming naming_;
    // By absolute path: why its load failed.
    QHash<QString, QString> reasons_;
};
