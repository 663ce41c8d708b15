/*
 * Keeps a sync's outcomes as one list in the order they were added; counts, names and the news
 * check each scan it afresh, so there is no separate tally to keep in step.
 */
#include "link/copies/CopiesReport.h"

#include <algorithm>

void TCopiesReport::Add(TCopyDone what, const QString &name, bool keyHeldByAnother)
{
    // Nothing is merged: a copy bound by name gets a BoundByName entry and may then get Taken or
    // Kept too.
    entries_.append({what, name, keyHeldByAnother});
}

void TCopiesReport::Append(const TCopiesReport &other)
{
    entries_.append(other.entries_);
    // Once cut, the joined report stays cut, even if the other one ran whole.
    Cut = Cut || other.Cut;
}

qsizetype TCopiesReport::Count(TCopyDone what) const
{
    return std::count_if(entries_.cbegin(), entries_.cend(), [what](const TCopyDoneEntry &e) { return e.What == what; });
}

QStringList TCopiesReport::Names(TCopyDone what) const
{
    QStringList names;
    for (const TCopyDoneEntry &entry : entries_) {
        if (entry.What == what)
            names.append(entry.Name);
    }
    return names;
}

QStringList TCopiesReport::Names(std::initializer_list<TCopyDone> what) const
{
    QStringList names;
    for (const TCopyDoneEntry &entry : entries_) {
        // The order of `what` has no effect, and an empty `what` gives no names.
        if (std::find(what.begin(), what.end(), entry.What) != what.end())
            names.append(entry.Name);
    }
    return names;
}

bool TCopiesReport::HasNews() const
{
    return std::any_of(entries_.cbegin(), entries_.cend(), [](const TCopyDoneEntry &e) {
        // Cut is not looked at here: a cut report holding only Taken entries gives false.
        return e.What == TCopyDone::KeptBeside || e.What == TCopyDone::KeptOnly || e.What == TCopyDone::NotMadeAgain ||
               e.What == TCopyDone::NotDeleted || e.What == TCopyDone::NotWritten || e.What == TCopyDone::BoundByName;
    });
}

const char *CopyDoneName(TCopyDone what)
{
    switch (what) {
    case TCopyDone::Taken: return "taken";
    case TCopyDone::New: return "new";
    case TCopyDone::Kept: return "kept";
    case TCopyDone::KeptBeside: return "kept beside";
    case TCopyDone::KeptOnly: return "kept here only";
    case TCopyDone::Dropped: return "dropped";
    case TCopyDone::NotMadeAgain: return "not made again";
    case TCopyDone::NotDeleted: return "not deleted";
    case TCopyDone::NotWritten: return "not written";
    case TCopyDone::Written: return "written";
    case TCopyDone::BoundByName: return "bound by name";
    }
    // Reached only by a value outside the enum.
    return "";
}
