#pragma once
// What one sync of two copies did, entry by entry, in one list a window can
// show: a count per kind of outcome and the names of the entries the user
// should hear of (kept beside, kept here only, not made again, not deleted,
// not written, bound by name). Every kind of entry keeps its last read's or
// write's report in this one form, and its texts tell from it.

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

// What the sync did with one entry.
enum class TCopyDone {
    // The other copy came in over ours: it changed there.
    Taken,
    // The other side holds an entry ours never had: it came in.
    New,
    // Ours, with the user's unwritten change, stays to be written.
    Kept,
    // Changed on both sides: the other copy came in, ours stays beside it,
    // marked.
    KeptBeside,
    // Gone from the other side but changed here: ours stays as the
    // computer's own, marked.
    KeptOnly,
    // Gone from the other side and untouched here: ours went too.
    Dropped,
    // Gone from the other side (or its id now holds another entry), changed
    // here, and the user did not want it made there again.
    NotMadeAgain,
    // Deleted here but not on the other side: that side numbered its
    // entries anew and none of them is the agreed copy, so which one to
    // delete cannot be proven. Ours went; the other side's stays.
    NotDeleted,
    // A write left it where it was: the other side refused it or the link
    // went before it was sent.
    NotWritten,
    // A write sent it.
    Written,
    // Nothing but its name tied the other side's copy to ours (the other
    // side numbered it anew): the user should look at it.
    BoundByName,
};

struct TCopyDoneEntry
{
    TCopyDone What;
    QString Name;
    // The other side gave the entry's key to another entry (so it was not
    // written over, nor deleted): said of an entry kept beside, kept here
    // only or not made again.
    bool KeyHeldByAnother = false;
};

class TCopiesReport
{
public:
    void Add(TCopyDone what, const QString &name, bool keyHeldByAnother = false);
    // Takes in what another sync did, after what this one holds: a kind
    // that runs the loop once per entry keeps one report of its write.
    void Append(const TCopiesReport &other);

    const QList<TCopyDoneEntry> &Entries() const { return entries_; }
    qsizetype Count(TCopyDone what) const;
    QStringList Names(TCopyDone what) const;
    // The names of the entries of any of these outcomes, in the order the
    // sync met them: a text that tells of several outcomes in one list.
    QStringList Names(std::initializer_list<TCopyDone> what) const;
    // The entries the user should be told of, by what became of them.
    bool HasNews() const;

    // The listing (or the write) stopped before its end: whatever it had
    // not reached is as it was.
    bool Cut = false;

private:
    QList<TCopyDoneEntry> entries_;
};

// A short name of the outcome for traces and test rows.
const char *CopyDoneName(TCopyDone what);
