/*
 * Picks an outcome for an entry held in two copies, on a read or on a write, through ordered tests
 * of which the first match decides, and leaves carrying it out to the caller.
 */
#include "link/copies/EntryCopies.h"

TCopyOutcome ResolveCopies(const TEntryCopies &copies)
{
    if (!copies.BoundToPhone)
        return TCopyOutcome::KeepNew;
    if (!copies.OnPhone) {
        // Absence counts as a delete only after a complete read; without this test a partial read
        // would drop every unchanged entry it did not list.
        if (!copies.ReadWhole)
            return TCopyOutcome::KeepAsIs;
        return copies.UserChanged ? TCopyOutcome::KeepOursOnly : TCopyOutcome::DropOurs;
    }
    if (!copies.UserChanged)
        return TCopyOutcome::TakeOther;
    return copies.PhoneChanged ? TCopyOutcome::KeepBoth : TCopyOutcome::KeepOurs;
}

TWriteOutcome ResolveWrite(const TEntryCopies &copies, bool knownGone)
{
    if (!copies.UserChanged)
        return TWriteOutcome::Skip;
    if (!copies.BoundToPhone)
        return TWriteOutcome::Write;
    // Tested before PhoneChanged, because a change seen at an id that now holds another entry says
    // nothing about ours.
    if (knownGone || copies.IdHoldsAnother)
        return TWriteOutcome::AskBeforeMakingAgain;
    if (copies.OnPhone && copies.PhoneChanged)
        return TWriteOutcome::SettleAsRead;
    return TWriteOutcome::Write;
}

const char *CopyOutcomeName(TCopyOutcome outcome)
{
    switch (outcome) {
    case TCopyOutcome::TakeOther: return "take the other copy";
    case TCopyOutcome::KeepOurs: return "keep ours";
    case TCopyOutcome::KeepBoth: return "keep both";
    case TCopyOutcome::DropOurs: return "drop ours";
    case TCopyOutcome::KeepOursOnly: return "keep as the computer's own";
    case TCopyOutcome::KeepNew: return "keep the new entry";
    case TCopyOutcome::KeepAsIs: return "keep as it is";
    }
    return "";
}
