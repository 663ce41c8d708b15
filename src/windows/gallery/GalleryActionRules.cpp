/*
 * Turns a plain snapshot of the gallery window into the enabled and visible flags, captions and
 * image numbers of its buttons and menu items. GalleryActionStates fills one result struct per
 * snapshot; GalleryRuleEnabled and GalleryRuleVisible then read single entries from it through
 * GalleryRuleState, which maps a rule number to its entry. GalleryPreviewButtons does the same for
 * the preview's buttons from a snapshot of its own. The functions keep no state between calls, so
 * a changed selection or connection shows after the states are computed again.
 */
#include "windows/gallery/GalleryActionRules.h"

#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"

#include <QCoreApplication>

namespace {

// Per media kind: images, melodies, videos.
struct TKindTexts
{
    // Untranslated source strings: QT_TRANSLATE_NOOP just marks them for extraction, and the tr
    // calls in GalleryActionStates translate them, so a language change takes effect at the next
    // computation.
    const char *ReadInfo, *ReadCurrent, *ReadSelected, *ReadAll, *Save, *SaveAll;
    const char *AddHint, *DeleteHint, *DeleteAllHint, *SaveHint;
    int AddImage, DeleteImage, DeleteAllImage;
};

// Indexed by MediaKind, so the row order must stay 0 images, 1 melodies, 2 videos; the
// initialisers are positional and must follow the field order above.
const TKindTexts KindTexts[3] = {
    {QT_TRANSLATE_NOOP("TGalleryForm", "Read images information"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read current image"), QT_TRANSLATE_NOOP("TGalleryForm", "Read selected images"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all images"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save selected image(s)..."),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save all images..."), QT_TRANSLATE_NOOP("TGalleryForm", "Add new image"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete selected images"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete ALL images"), QT_TRANSLATE_NOOP("TGalleryForm", "Save selected images"),
     264, 265, 266},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Read melodies information"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read current melody"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read selected melodies"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all melodies"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save selected melodies..."),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save all melodies..."), QT_TRANSLATE_NOOP("TGalleryForm", "Add new melody"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete selected melodies"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete ALL melodies"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save selected melodies"), 273, 274, 275},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Read videos information"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read current video"), QT_TRANSLATE_NOOP("TGalleryForm", "Read selected videos"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all videos"), QT_TRANSLATE_NOOP("TGalleryForm", "Save selected videos..."),
     QT_TRANSLATE_NOOP("TGalleryForm", "Save all videos..."), QT_TRANSLATE_NOOP("TGalleryForm", "Add new video"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete selected videos"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Delete ALL videos"), QT_TRANSLATE_NOOP("TGalleryForm", "Save selected videos"),
     347, 348, 349},
};

} // namespace

// Order matters here: the menu items copy or test the button states, so Add must be settled before
// Paste, and Save before Copy, SaveItem and the items derived from them.
TGalleryActionStates GalleryActionStates(const TGalleryActionSnapshot &s)
{
    // Flags not assigned below, such as Read.Visible, keep the struct's defaults.
    TGalleryActionStates a;
    const bool images = s.MediaKind == 0;
    const bool sounds = s.MediaKind == 1;
    const bool videos = s.MediaKind == 2;

    a.Read.Enabled = s.Connected;
    a.ViewMode.Visible = s.FilesViewMode < 2;
    // Switching views and their order is the window's own: no phone needed.
    a.ViewMode.Enabled = true;
    a.Sort.Enabled = true;
    a.Up.Enabled = !s.AtRoot;
    a.AddDropDown = s.AtRoot && !s.Model7650;
    a.Add.Enabled = s.Connected && !s.AllReadOnly;
    // Pasting writes the clipboard's picture where Add writes, in any view.
    a.Paste.Enabled = a.Add.Enabled && s.ClipboardHasPicture;

    a.Play.Visible = sounds || videos;
    a.Copy.Visible = images;
    a.ShowPreview.Visible = images;
    a.ShowPreview.Enabled = !s.VisiblePreviewPanel;

    a.Delete.Enabled = s.HasFile && s.Connected && s.SelCount > 0 && !s.FocusedReadOnly;
    a.DeleteAll.Enabled = s.Connected && s.Count > 0 && !s.AllReadOnly;
    // One selected file needs its own local copy; with several, one local copy among them is
    // enough. Five selected with one read enables Save, while an empty selection disables it.
    a.Save.Enabled = (s.SelCount == 1 && s.LocalCopy) || (s.SelCount >= 2 && s.AnyLocalSelected);

    // Stays false for images and for a media kind outside 0 to 2, which also leaves the captions
    // and image numbers at their defaults.
    bool playable = false;
    if (s.MediaKind >= 0 && s.MediaKind <= 2) {
        const TKindTexts &t = KindTexts[s.MediaKind];
        a.ReadInfoCaption = GalleryFormTexts::tr(t.ReadInfo);
        a.ReadCurrentCaption = GalleryFormTexts::tr(t.ReadCurrent);
        a.ReadSelectedCaption = GalleryFormTexts::tr(t.ReadSelected);
        a.ReadAllCaption = GalleryFormTexts::tr(t.ReadAll);
        a.SaveCaption = GalleryFormTexts::tr(t.Save);
        a.SaveAllCaption = GalleryFormTexts::tr(t.SaveAll);
        a.AddHint = GalleryFormTexts::tr(t.AddHint);
        a.DeleteHint = GalleryFormTexts::tr(t.DeleteHint);
        a.DeleteAllHint = GalleryFormTexts::tr(t.DeleteAllHint);
        a.SaveHint = GalleryFormTexts::tr(t.SaveHint);
        a.AddImage = t.AddImage;
        a.DeleteImage = t.DeleteImage;
        a.DeleteAllImage = t.DeleteAllImage;
        if (sounds)
            playable = s.HasFile && s.SelCount == 1 && IsPlayableSoundFormat(s.SoundFormat);
        else if (videos)
            playable = s.HasFocused && s.SelCount == 1;
    }
    // Copy follows Save, so this must come after Save is computed and before CopyItem takes its
    // copy.
    if (images)
        a.Copy.Enabled = a.Save.Enabled;
    a.CopyItem = a.Copy;

    // A playable item can be offered without a local copy while the phone is connected, or offline
    // once the copy exists.
    a.Play.Enabled = playable && (s.Connected || s.LocalCopy);
    a.PlayItem = a.Play;
    a.SaveItem = a.Save;
    a.SaveAllItem.Enabled = s.Count > 0 && s.HasFile && s.AnyLocalAll;
    a.EmailItem = a.SaveItem;
    a.PreviewItem.Enabled = a.SaveItem.Enabled;
    a.NewFolder.Enabled = s.Connected && s.HasNewFolderParent;
    // Needs both the phone and a saveable selection, and is withheld for the model groups tested
    // here; OperatorLogoItem below inherits all of these conditions.
    a.WallpaperItem.Enabled = s.Connected && a.SaveItem.Enabled && !s.Model9x00Or77x0 && !s.UIQ;

    // The popup menu's own rows.
    a.PreviewItem.Visible = images;
    a.WallpaperItem.Visible = images;
    a.OperatorLogoItem.Visible = images;
    // Both write a converted read picture to the phone the same way.
    a.OperatorLogoItem.Enabled = images && a.WallpaperItem.Enabled;
    a.CopyItem.Visible = images;
    a.ReadCurrentFileItem.Enabled = s.Connected && !s.LocalCopy;
    // Enabled when at least one selected file is still unread, even if others are already local.
    a.ReadSelectedFilesItem.Enabled = s.Connected && s.SelCount > 0 && s.UnreadSelected;
    a.ReadAllFilesItem.Enabled = s.Connected && s.Count > 0 && s.UnreadAll;

    // The focused index counts from zero and the text from one: index 4 of 12 is passed as 5 and
    // 12.
    a.Position = PositionText(s.MediaKind, s.FocusedIndex + 1, s.Count);
    return a;
}

// Without a focused item the default button states are returned untouched.
TGalleryPreviewButtons GalleryPreviewButtons(const TGalleryPreviewSnapshot &s)
{
    TGalleryPreviewButtons b;
    if (!s.HasFocused)
        return b;
    b.ReadFile = s.Ready && !s.HasPicture;
    b.First = s.FocusedIndex != 0;
    // With a single item, index 0 equals Count - 1, so all four navigation buttons are off.
    b.Next = s.FocusedIndex != s.Count - 1;
    b.Previous = b.First;
    b.Last = b.Next;
    return b;
}

// The pointer refers into `a`, so it must not be used after that struct is gone. Callers must
// check for null.
const TGalleryButtonState *GalleryRuleState(const TGalleryActionStates &a, int rule)
{
    // With no default label, compilers that check enum switches can report a new rule lacking a
    // case; GalleryRuleEnd yields null.
    switch (TGalleryRule(rule)) {
    case grRead: return &a.Read;
    case grUp: return &a.Up;
    case grAdd: return &a.Add;
    case grPaste: return &a.Paste;
    case grPlay: return &a.Play;
    case grCopy: return &a.Copy;
    case grShowPreview: return &a.ShowPreview;
    case grDelete: return &a.Delete;
    case grDeleteAll: return &a.DeleteAll;
    case grSave: return &a.Save;
    case grNewFolder: return &a.NewFolder;
    case grViewMode: return &a.ViewMode;
    case grSort: return &a.Sort;
    case grSaveItem: return &a.SaveItem;
    case grSaveAllItem: return &a.SaveAllItem;
    case grEmailItem: return &a.EmailItem;
    case grPreviewItem: return &a.PreviewItem;
    case grWallpaperItem: return &a.WallpaperItem;
    case grOperatorLogoItem: return &a.OperatorLogoItem;
    case grCopyItem: return &a.CopyItem;
    case grPlayItem: return &a.PlayItem;
    case grReadCurrentFileItem: return &a.ReadCurrentFileItem;
    case grReadSelectedFilesItem: return &a.ReadSelectedFilesItem;
    case grReadAllFilesItem: return &a.ReadAllFilesItem;
    case GalleryRuleEnd: break;
    }
    return nullptr;
}

bool GalleryRuleEnabled(const TGalleryActionStates &a, int rule, bool busy)
{
    const TGalleryButtonState *state = GalleryRuleState(a, rule);
    if (!state || !state->Enabled)
        return false;
    // These three change just the window's own display, so they stay usable while busy; other
    // rules are blocked then, even when their state is enabled.
    const bool windowsOwn = rule == grShowPreview || rule == grViewMode || rule == grSort;
    return windowsOwn || !busy;
}

// Unlike enabling, visibility ignores the busy state, and an unknown rule counts as hidden.
bool GalleryRuleVisible(const TGalleryActionStates &a, int rule)
{
    const TGalleryButtonState *state = GalleryRuleState(a, rule);
    return state && state->Visible;
}
