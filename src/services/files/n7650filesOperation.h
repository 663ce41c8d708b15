#pragma once
// The opening steps every phone operation of the file service takes, in
// one place so that each operation keeps them in the same order: its own
// check of the arguments first (a refused argument never looks at the
// link), then the link refused when there is none or, with `ownBusy`, when
// it is busy, then the busy flag held for the run (operations called from
// inside another pass false and run under their caller's flag). An
// operation that puts a file into a folder then makes room for it. Not for
// use outside the service.

#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"

#include <functional>
#include <optional>

class TFileManager::TOperation
{
public:
    TOperation(TFileManager &files, bool argumentsValid, bool ownBusy)
        : Files(files), Open(argumentsValid && !files.Refuses(ownBusy))
    {
        if (Open && ownBusy)
            Busy.emplace(files.System()->Transport());
    }
    TOperation(const TOperation &) = delete;
    TOperation &operator=(const TOperation &) = delete;

    // The arguments held and the link is the operation's.
    explicit operator bool() const { return Open; }

    // What becomes of a file already at the target.
    enum class TExisting {
        Unchecked, // the request itself answers for it
        Refused,   // the operation ends with fsAlreadyExists
        Replaced,  // the operation replaces it through ReplaceWith
    };
    // Before a file goes to `target` in `folder`: the folder made on the
    // phone when it is not there, then the file already at the target dealt
    // with; `occupied` (Replaced) says whether there is one. A phone that
    // does not say "not found" nor "there" ends the operation with its
    // answer. False with the status to end with.
    bool MakeRoomFor(const QString &folder, const QString &target, TExisting existing, int &status,
                     bool *occupied = nullptr);

    // A name beside `target` the phone said it has no file of (`name`
    // gives the choices by attempt); empty with the status to end with when
    // the phone did not answer or gave no choice free (n7650filesReplace.cpp).
    QString FreeName(const QString &target, QString (*name)(const QString &, int), int &status);
    // Brings a file to `target` through `bringIn` (the request that
    // renames, moves or copies it there). When `occupied`, the old file is
    // set aside first and deleted only once the new one is in place; a new
    // file the phone refuses puts the old one back. The status of the
    // whole; `outcome` says what a failure, or a success whose last answer
    // was lost, left under the name. `folder` (none outside the tree) is
    // the tree's folder of the target.
    int ReplaceWith(TFileTreeItem *folder, const QString &target, bool occupied, const std::function<int()> &bringIn,
                    TReplaceOutcome &outcome);

private:
    TFileManager &Files;
    bool Open;
    std::optional<TBusyGuard> Busy;
};
