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
        Replaced,  // deleted first, with its node and local copies
    };
    // Before a file goes to `target` in `folder`: the folder made on the
    // phone when it is not there, then the file already at the target dealt
    // with. False with the status to end with.
    bool MakeRoomFor(TFileTreeItem &folder, const QString &target, TExisting existing, int &status);

private:
    TFileManager &Files;
    bool Open;
    std::optional<TBusyGuard> Busy;
};
