#pragma once
// When the message view's content bar offers reading, saving, undeleting,
// playing and stopping: pure rules over a snapshot of the view, so they are
// tested without a window.

struct TContentSnapshot
{
    bool ListHasRows = false;
    bool Connected = false;
    int PartRows = 0;
    // The parts list is the page shown beside the content.
    bool PartsGridShown = false;
    // The content page shown (TContentPage).
    int Page = 0;
    // What is current: a part row, or the focused message.
    bool HasCurrent = false;
    bool CurrentIsPart = false;
    int Category = 0;
    int MtmKind = 0;
    int BioKind = 0;
    int PartKind = 0;
    bool HasBody = false;
    bool HasBioData = false;
    bool PartLoaded = false;
    bool MarkedDeleted = false;
    // Part rows the user has selected.
    int SelectedParts = 0;
    // A sound is playing; the animation runs.
    bool Playing = false;
    bool Animating = false;
};

struct TContentButtons
{
    bool Read = false;
    bool Save = false;
    bool RestoreVisible = false;
    // Deleting the selected parts (the Delete key of the parts list).
    bool Delete = false;
    bool Play = false;
    bool Stop = false;
    bool CopyToImages = false;
    bool CopyToMelodies = false;
};

TContentButtons ContentButtonStates(const TContentSnapshot &s);
