/*
 * Decides from the flags in TEntryCopies alone, the first matching test winning, which copy of an
 * entry stays after a read and whether an edit goes to the phone.
 */
#include "link/core/EntryCopies.h"

TCopyOutcome ResolveCopies(const TEntryCopies &copies)
{
    if (!copies.BoundToPhone)
        return TCopyOutcome::KeepNew;
    if (!copies.OnPhone) {
        // After a partial read, absence proves nothing, so the entry is not dropped.
        if (!copies.ReadWhole)
            return TCopyOutcome::KeepAsIs;
        return copies.UserChanged ? TCopyOutcome::KeepLocalOnly : TCopyOutcome::DropLocal;
    }
    if (!copies.UserChanged)
        return TCopyOutcome::TakePhone;
    return copies.PhoneChanged ? TCopyOutcome::KeepBoth : TCopyOutcome::KeepUser;
}

TWriteOutcome ResolveWrite(const TEntryCopies &copies, bool knownGone)
{
    if (!copies.UserChanged)
        return TWriteOutcome::Skip;
    if (!copies.BoundToPhone)
        return TWriteOutcome::Write;
    // Tested before PhoneChanged, so an id that holds another entry is not settled as this one.
    if (knownGone || copies.IdHoldsAnother)
        return TWriteOutcome::AskBeforeMakingAgain;
    if (copies.OnPhone && copies.PhoneChanged)
        return TWriteOutcome::SettleAsRead;
    // Also reached with OnPhone false, when knownGone is not set.
    return TWriteOutcome::Write;
}

const char *CopyOutcomeName(TCopyOutcome outcome)
{
    switch (outcome) {
    case TCopyOutcome::TakePhone: return "take the phone's";
    case TCopyOutcome::KeepUser: return "keep the user's";
    case TCopyOutcome::KeepBoth: return "keep both";
    case TCopyOutcome::DropLocal: return "drop the computer's";
    case TCopyOutcome::KeepLocalOnly: return "keep as the computer's own";
    case TCopyOutcome::KeepNew: return "keep the new entry";
    case TCopyOutcome::KeepAsIs: return "keep as it is";
    }
    // A value outside the cases gives empty text, not null.
    return "";
}
