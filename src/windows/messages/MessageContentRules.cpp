/*
 * Turns a snapshot of the message view into the buttons to offer, as a pure function without
 * state. It settles reading and deleting first, then saving by category. The buttons of the image
 * and sound pages come last because they build on the save decision.
 */
#include "windows/messages/MessageContentRules.h"

#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessagePartContent.h"

TContentButtons ContentButtonStates(const TContentSnapshot &s)
{
    TContentButtons b;
    if (!s.ListHasRows)
        return b;
    b.Read = s.Connected && s.PartRows > 0;
    b.Delete = s.SelectedParts > 0;
    if (s.HasCurrent) {
        if (s.CurrentIsPart)
            b.Save = (s.Category == mcMultimedia || s.Category == mcBeamed || s.Category == mcEmail) && s.PartLoaded;
        else if (s.Category == mcShortMessage || s.Category == mcEmail)
            b.Save = s.HasBody;
        else if (s.Category == mcBio)
            b.Save = (s.BioKind == 5 || s.BioKind == 6) && s.HasBioData;
        const bool smsOrSmart = !s.CurrentIsPart && (s.Category == mcShortMessage || s.Category == mcBio);
        b.RestoreVisible = s.MarkedDeleted && !smsOrSmart;
    }
    // Needs b.Save settled above: a loaded sound part of a short message can't be saved, so it
    // gets neither Play nor Stop.
    const bool playable = s.PartsGridShown && b.Save;
    switch (s.Page) {
    case cpImage: b.CopyToImages = playable; break;
    case cpSound:
        b.Play = playable && !s.Playing;
        b.Stop = playable && s.Playing;
        b.CopyToMelodies = playable
                           && ((s.PartKind >= mpkWave && s.PartKind <= mpkMP3) || s.PartKind == mpkRingingTone);
        break;
    case cpGifAnimation:
        // The animation plays from the bytes shown, saved or not.
        b.Play = !s.Animating;
        b.Stop = s.Animating;
        b.CopyToImages = true;
        break;
    default: break;
    }
    return b;
}
