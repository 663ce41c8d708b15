#pragma once
// Many files written for keeping at once (an export into a folder of
// thousands of cards or calendar files): each is written to a temporary file
// beside it, all of them reach the disk with one flush of their file system,
// and only then is each renamed over its file. A crash or a failure still
// leaves every file old or new, never half-written, and the disk is not made
// to wait for each small file on its own.
//
// A batch is the current one of its thread while it lives; the writers of
// the desktop stores hand their files to it (through SaveBytesAtomically)
// instead of flushing each.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <set>
#include <vector>

namespace Zandrel {

class TFileBatch
{
public:
    // Becomes the thread's current batch until it ends.
    TFileBatch();
    // Removes the temporary files of a batch that was not committed: their
    // files keep what they held.
    ~TFileBatch();
    TFileBatch(const TFileBatch &) = delete;
    TFileBatch &operator=(const TFileBatch &) = delete;

    // The innermost batch of the calling thread; null when none is open.
    static TFileBatch *Current();

    // Writes `bytes` to a temporary file beside `fileName` ("<name>.XXXXXX.tmp",
    // which the stores' folder readers pass over), with the permissions of
    // the file it will replace. False, with the reason, when it could not:
    // nothing of it is left then. A second write of the same file replaces
    // the first.
    bool Write(const QString &fileName, const QByteArray &bytes, QString *reason);
    // Whether a write of `fileName` waits for the commit.
    bool Holds(const QString &fileName) const;
    // Flushes every temporary file to the disk at once, then renames each
    // over its file, in the order they were written. False, with the reason,
    // when the flush or a rename failed: the files not renamed by then keep
    // their old contents and their temporary files are removed. The batch is
    // empty afterwards either way.
    bool Commit(QString *reason = nullptr);

    // Whether `name` (without its folder) is a temporary file a batch
    // makes for a file whose name ends in `suffix` (".ics").
    static bool IsLeftoverOf(QStringView name, QStringView suffix);

private:
    void SweepLeftovers(const QString &fileName);

    struct TPending
    {
        QString target;
        QString temporary;
    };

    void RemoveTemporaries(size_t from);

    std::vector<TPending> pending_;
    // The folders whose leftovers this batch removed.
    std::set<QString> swept_;
    TFileBatch *outer_;
};

// `bytes` as the new contents of `fileName`, replaced whole: through the
// thread's current batch when one is open, else at once as
// SaveFileAtomically does. False, with the reason, when it failed; the old
// file is whole then.
bool SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, QString *reason);

} // namespace Zandrel
