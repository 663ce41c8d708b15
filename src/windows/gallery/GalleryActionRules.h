#pragma once
// The enabling, showing and captions of the gallery's tool buttons and menu
// items, as pure rules over a widget-free snapshot of the window: the form
// takes the snapshot, the rules answer, the form applies the answer.

#include <QString>

struct TGalleryActionSnapshot
{
    bool Connected = false;
    bool Busy = false;
    // 0 images, 1 melodies, 2 videos, 3 all kinds.
    int MediaKind = 0;
    int FilesViewMode = 0;
    // CurrentFolder is unset or the file tree's root.
    bool AtRoot = true;
    // There is a folder a new folder goes into (at the root, the kind's
    // folder of the phone memory).
    bool HasNewFolderParent = true;
    // The focused row: has an item with a file, its local copy exists, its
    // file is read-only, its melody format, its index (-1 none).
    bool HasFocused = false;
    bool HasFile = false;
    bool LocalCopy = false;
    bool FocusedReadOnly = false;
    int SoundFormat = 0;
    int FocusedIndex = -1;
    int Count = 0;
    int SelCount = 0;
    bool AllReadOnly = false;
    bool AnyLocalSelected = false;
    bool AnyLocalAll = false;
    bool UnreadSelected = false;
    bool UnreadAll = false;
    bool VisiblePreviewPanel = true;
    bool ClipboardHasPicture = false;
    // The phone's family.
    bool Model7650 = false;
    bool UIQ = false;
    bool Model9x00Or77x0 = false;
};

struct TGalleryButtonState
{
    bool Enabled = false;
    bool Visible = true;
};

struct TGalleryActionStates
{
    TGalleryButtonState Read, Up, Add, Paste, Play, Copy, ShowPreview, Delete, DeleteAll, Save, NewFolder, ViewMode,
        Sort;
    TGalleryButtonState SaveItem, SaveAllItem, EmailItem, PreviewItem, WallpaperItem, OperatorLogoItem, CopyItem,
        PlayItem, ReadCurrentFileItem, ReadSelectedFilesItem, ReadAllFilesItem;
    // The add button offers the phone memory and the card.
    bool AddDropDown = false;
    // Captions, hints and image indexes by media kind; empty for all kinds.
    QString ReadInfoCaption, ReadCurrentCaption, ReadSelectedCaption, ReadAllCaption, SaveCaption, SaveAllCaption;
    QString AddHint, DeleteHint, DeleteAllHint, SaveHint;
    int AddImage = -1, DeleteImage = -1, DeleteAllImage = -1;
    // Status panel 0.
    QString Position;
};

TGalleryActionStates GalleryActionStates(const TGalleryActionSnapshot &s);

// The numbers by which the gallery's table names its rules (a row's
// EnabledRule and VisibleRule); 0 is no rule.
enum TGalleryRule : int {
    grRead = 1,
    grUp,
    grAdd,
    grPaste,
    grPlay,
    grCopy,
    grShowPreview,
    grDelete,
    grDeleteAll,
    grSave,
    grNewFolder,
    grViewMode,
    grSort,
    grSaveItem,
    grSaveAllItem,
    grEmailItem,
    grPreviewItem,
    grWallpaperItem,
    grOperatorLogoItem,
    grCopyItem,
    grPlayItem,
    grReadCurrentFileItem,
    grReadSelectedFilesItem,
    grReadAllFilesItem,
    GalleryRuleEnd,
};

// The state a rule stands for; nullptr for a number that names none.
const TGalleryButtonState *GalleryRuleState(const TGalleryActionStates &states, int rule);
// A command of the phone waits while the window is busy; the window's own
// (the preview panel, its views and their order) do not.
bool GalleryRuleEnabled(const TGalleryActionStates &states, int rule, bool busy);
bool GalleryRuleVisible(const TGalleryActionStates &states, int rule);

// The preview panel's buttons: read the shown file, and move to the first,
// previous, next or last row (grid) or item (thumbnails).
struct TGalleryPreviewSnapshot
{
    // The phone is connected and the window runs none of its operations.
    bool Ready = false;
    // A focused row or item, its index and the view's count.
    bool HasFocused = false;
    bool HasPicture = false;
    int FocusedIndex = -1;
    int Count = 0;
};

struct TGalleryPreviewButtons
{
    bool ReadFile = false;
    bool First = false;
    bool Previous = false;
    bool Next = false;
    bool Last = false;
};

TGalleryPreviewButtons GalleryPreviewButtons(const TGalleryPreviewSnapshot &s);
