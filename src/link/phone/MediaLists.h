#pragma once
// IMediaLists: what the contacts window asks of a phone's file service about
// the pictures and sounds on the phone, which the contact editor offers as
// contact pictures and ringing tones. The file service implements it beside
// its TAbstractFileManager and is found as the phone's Files service; while
// a phone's file service lacks it, the phone keeps no such lists and the
// window reads none.

#include "link/phone/FileManager.h"

#include <QtGlobal>

// A set of media kinds (pmkImages, pmkSounds ...): bit `kind` for each kind.
constexpr int MediaKindBit(int kind)
{
    return 1 << kind;
}

class IMediaLists
{
public:
    virtual ~IMediaLists() = default;

    // The number of files in the phone's list of the kind (pmkImages or
    // pmkSounds); -1 while the file service keeps no list of that kind.
    virtual qsizetype MediaFileCount(int kind) const = 0;
    // Reads the phone's file tree from its root for the kinds in `kindMask`
    // (MediaKindBit), renewing the lists. `ownBusy` holds the transport's
    // busy flag for the run; `force` reads again folders read before;
    // `progress` may be empty. False when the tree could not be read.
    virtual bool ReadMediaTree(int kindMask, bool ownBusy, bool force, const TReadTreeProgress &progress) = 0;
};
