// The gallery's button and menu rules over window snapshots.

#include "support/TestText.h"
#include "windows/gallery/GalleryActionRules.h"
#include "windows/gallery/GalleryActions.h"

#include <gtest/gtest.h>

namespace {

// A connected phone, an images folder of three writable files, the first
// focused and selected and read.
TGalleryActionSnapshot ImagesFolder()
{
    // Every case below starts from this state and changes a field or two. Fields not named here,
    // such as AnyLocalSelected, AllReadOnly and ClipboardHasPicture, keep the snapshot's own
    // defaults, and several expectations lean on that.
    TGalleryActionSnapshot s;
    s.Connected = true;
    s.MediaKind = 0;
    s.AtRoot = false;
    s.HasFocused = true;
    s.HasFile = true;
    s.LocalCopy = true;
    s.FocusedIndex = 0;
    s.Count = 3;
    s.SelCount = 1;
    return s;
}

// One row is a change to the ImagesFolder() snapshot and the states expected after it. The seven
// flags are filled by position, so a new one has to be added to every row in the same place.
struct TRuleCase
{
    const char *Name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*Change)(TGalleryActionSnapshot &s);
    // Add, DeleteAll, Delete, Save, Play enabled; Play visible; Up.
    bool Add, DeleteAll, Delete, Save, Play, PlayVisible, Up;
};

} // namespace

TEST(GalleryActionRules, EnablingByConnectionSelectionAndFiles)
{
    // Each row shows what one change does against the first row, where only Play and its
    // visibility are off because images are not played.
    const TRuleCase cases[] = {
        {"images folder", [](TGalleryActionSnapshot &) {}, true, true, true, true, false, false, true},
        {"not connected", [](TGalleryActionSnapshot &s) { s.Connected = false; }, false, false, false, true, false,
         false, true},
        // A folder of ROM files only: nothing to add or delete there.
        {"ROM-only folder",
         [](TGalleryActionSnapshot &s) {
             // The two flags act on different commands: AllReadOnly takes Add and "Delete ALL"
             // away, FocusedReadOnly takes Delete. Save stays on, since it needs only the local
             // copy.
             s.AllReadOnly = true;
             s.FocusedReadOnly = true;
         },
         false, false, false, true, false, false, true},
        // At the root the same files leave Add and "Delete ALL" on.
        {"ROM files at the root",
         [](TGalleryActionSnapshot &s) {
             // AllReadOnly is left alone here; only the focused file is marked, which turns Delete
             // off. Up goes off because there is nothing above the root.
             s.AtRoot = true;
             s.FocusedReadOnly = true;
         },
         true, true, false, true, false, false, false},
        {"empty root", [](TGalleryActionSnapshot &s) {
             // Add needs a connection but no files, so it stays on in an empty root, while "Delete
             // ALL" needs at least one file.
             s.AtRoot = true;
             s.Count = 0;
             s.SelCount = 0;
             s.HasFocused = s.HasFile = s.LocalCopy = false;
         },
         true, false, false, false, false, false, false},
        {"two selected, one local",
         [](TGalleryActionSnapshot &s) {
             // With more than one row selected, Save goes by AnyLocalSelected instead of
             // LocalCopy: the focused file has no copy here and Save is still on.
             s.SelCount = 2;
             s.LocalCopy = false;
             s.AnyLocalSelected = true;
         },
         true, true, true, true, false, false, true},
        {"two selected, none local",
         [](TGalleryActionSnapshot &s) {
             // The reverse of the row above: LocalCopy is still true from the starting snapshot,
             // yet Save is off because no selected file is marked as local.
             s.SelCount = 2;
             s.AnyLocalSelected = false;
         },
         true, true, true, false, false, false, true},
        {"a wav melody", [](TGalleryActionSnapshot &s) {
             // The only one of the four connected melody cases that can be played. For formats 0,
             // 5 and 8 below the button stays visible but greyed, so visibility follows the kind
             // and enabling follows the format.
             s.MediaKind = 1;
             s.SoundFormat = 2;
         },
         true, true, true, true, true, true, true},
        {"an rng melody", [](TGalleryActionSnapshot &s) {
             s.MediaKind = 1;
             s.SoundFormat = 0;
         },
         true, true, true, true, false, true, true},
        {"an awb melody", [](TGalleryActionSnapshot &s) {
             s.MediaKind = 1;
             s.SoundFormat = 5;
         },
         true, true, true, true, false, true, true},
        {"an ra melody", [](TGalleryActionSnapshot &s) {
             s.MediaKind = 1;
             s.SoundFormat = 8;
         },
         true, true, true, true, false, true, true},
        // Not connected, a melody plays from its local copy only.
        {"melody offline without copy",
         [](TGalleryActionSnapshot &s) {
             // Both ways to the sound are closed, the phone and the local copy, so Play is greyed
             // and Save with it.
             s.MediaKind = 1;
             s.SoundFormat = 3;
             s.Connected = false;
             s.LocalCopy = false;
         },
         false, false, false, false, false, true, true},
        {"video offline with copy",
         [](TGalleryActionSnapshot &s) {
             // LocalCopy is still true from the starting snapshot, which is enough for Save and
             // Play without a phone; Add and both deletes still need one.
             s.MediaKind = 2;
             s.Connected = false;
         },
         false, false, false, true, true, true, true},
        {"video, two selected", [](TGalleryActionSnapshot &s) {
             // Play works on a single file, so a second selected row turns it off. Save goes off
             // too, because AnyLocalSelected was not set and LocalCopy no longer counts.
             s.MediaKind = 2;
             s.SelCount = 2;
         },
         true, true, true, false, false, true, true},
    };
    for (const TRuleCase &c : cases) {
        // A fresh snapshot for each row, so that changes do not add up from one case to the next.
        TGalleryActionSnapshot s = ImagesFolder();
        c.Change(s);
        const TGalleryActionStates a = GalleryActionStates(s);
        EXPECT_EQ(a.Add.Enabled, c.Add) << c.Name;
        EXPECT_EQ(a.DeleteAll.Enabled, c.DeleteAll) << c.Name;
        EXPECT_EQ(a.Delete.Enabled, c.Delete) << c.Name;
        EXPECT_EQ(a.Save.Enabled, c.Save) << c.Name;
        EXPECT_EQ(a.Play.Enabled, c.Play) << c.Name;
        // The menu's play item shares the Play column, since the button and the item must not
        // disagree.
        EXPECT_EQ(a.PlayItem.Enabled, c.Play) << c.Name;
        EXPECT_EQ(a.Play.Visible, c.PlayVisible) << c.Name;
        EXPECT_EQ(a.Up.Enabled, c.Up) << c.Name;
        // Compared with the button's state and not with the table, which pins the two together
        // whatever the rule for saving is.
        EXPECT_EQ(a.SaveItem.Enabled, a.Save.Enabled) << c.Name;
        // Read and New Folder depend on the connection alone in these cases; read-only files, the
        // selection and the kind leave them as they are.
        EXPECT_EQ(a.Read.Enabled, s.Connected) << c.Name;
        EXPECT_EQ(a.NewFolder.Enabled, s.Connected) << c.Name;
    }
}

TEST(GalleryActionRules, ANewFolderNeedsAFolderToGoInto)
{
    // The first expectation leaves HasNewFolderParent at its default, so a snapshot that says
    // nothing about it counts as having a parent folder.
    TGalleryActionSnapshot s = ImagesFolder();
    s.AtRoot = true;
    EXPECT_TRUE(GalleryActionStates(s).NewFolder.Enabled);
    // A root whose kind has no folder of the phone memory in the tree.
    s.HasNewFolderParent = false;
    EXPECT_FALSE(GalleryActionStates(s).NewFolder.Enabled);
}

TEST(GalleryActionRules, PasteWaitsForAPictureOnTheClipboardInEveryView)
{
    // Paste needs a picture on the clipboard and a connection together. Each is missing once, and
    // the answer must be the same for images, melodies and videos (kinds 0 to 2).
    for (int kind = 0; kind < 3; ++kind) {
        TGalleryActionSnapshot s = ImagesFolder();
        s.MediaKind = kind;
        EXPECT_FALSE(GalleryActionStates(s).Paste.Enabled) << kind;
        s.ClipboardHasPicture = true;
        EXPECT_TRUE(GalleryActionStates(s).Paste.Enabled) << kind;
        s.Connected = false;
        EXPECT_FALSE(GalleryActionStates(s).Paste.Enabled) << kind;
    }
}

TEST(GalleryActionRules, FamiliesDecideTheAddMenuAndTheWallpaper)
{
    struct TFamilyCase
    {
        // The first four flags go into the snapshot and the last two are the expected answers.
        bool AtRoot, Model7650, UIQ, Model9x00;
        bool DropDown, Wallpaper;
    };
    // The drop-down needs the root and a phone other than the 7650: {true, true, false, false}
    // loses the drop-down but keeps the wallpaper. Being UIQ or 9x00/77x0 turns the wallpaper off.
    const TFamilyCase cases[] = {
        {true, false, false, false, true, true},   {true, true, false, false, false, true},
        {false, false, false, false, false, true}, {false, false, true, false, false, false},
        {false, false, false, true, false, false},
    };
    for (const TFamilyCase &c : cases) {
        TGalleryActionSnapshot s = ImagesFolder();
        s.AtRoot = c.AtRoot;
        s.Model7650 = c.Model7650;
        s.UIQ = c.UIQ;
        s.Model9x00Or77x0 = c.Model9x00;
        const TGalleryActionStates a = GalleryActionStates(s);
        EXPECT_EQ(a.AddDropDown, c.DropDown);
        EXPECT_EQ(a.WallpaperItem.Enabled, c.Wallpaper);
        // The operator logo has no column of its own, because it must follow the wallpaper in
        // every family.
        EXPECT_EQ(a.OperatorLogoItem.Enabled, c.Wallpaper);
    }
}

TEST(GalleryActionRules, TheWallpaperAndTheOperatorLogoWaitAlikeForAReadPicture)
{
    TGalleryActionSnapshot s = ImagesFolder();
    // Both items need the picture on the computer, so having no local copy greys them even with
    // the phone connected.
    s.LocalCopy = false;
    EXPECT_FALSE(GalleryActionStates(s).WallpaperItem.Enabled);
    EXPECT_FALSE(GalleryActionStates(s).OperatorLogoItem.Enabled);
    s.LocalCopy = true;
    EXPECT_TRUE(GalleryActionStates(s).WallpaperItem.Enabled);
    EXPECT_TRUE(GalleryActionStates(s).OperatorLogoItem.Enabled);
    // The copy is still there, which shows that the connection is a condition of its own.
    s.Connected = false;
    EXPECT_FALSE(GalleryActionStates(s).OperatorLogoItem.Enabled);
}

TEST(GalleryActionRules, CaptionsHintsImagesAndPositionByKind)
{
    struct TKindCase
    {
        int Kind;
        const char *ReadInfo, *Save, *AddHint, *DeleteAllHint, *Position;
        int AddImage, DeleteImage, DeleteAllImage;
        bool CopyVisible;
    };
    // The position counts from 1 for the reader while FocusedIndex counts from 0: index 0 with
    // Count 3 reads "1 of 3". The font tags are part of the text, so they are compared too.
    const TKindCase cases[] = {
        {0, "Read images information", "Save selected image(s)...", "Add new image", "Delete ALL images",
         "Image <font color=\"clBlue\">1</font> of <font color=\"clBlue\">3</font>", 264, 265, 266, true},
        {1, "Read melodies information", "Save selected melodies...", "Add new melody", "Delete ALL melodies",
         "Melody <font color=\"clBlue\">1</font> of <font color=\"clBlue\">3</font>", 273, 274, 275, false},
        {2, "Read videos information", "Save selected videos...", "Add new video", "Delete ALL videos",
         "Video <font color=\"clBlue\">1</font> of <font color=\"clBlue\">3</font>", 347, 348, 349, false},
    };
    for (const TKindCase &c : cases) {
        TGalleryActionSnapshot s = ImagesFolder();
        s.MediaKind = c.Kind;
        const TGalleryActionStates a = GalleryActionStates(s);
        EXPECT_EQ(a.ReadInfoCaption, S(c.ReadInfo));
        EXPECT_EQ(a.SaveCaption, S(c.Save));
        EXPECT_EQ(a.AddHint, S(c.AddHint));
        EXPECT_EQ(a.DeleteAllHint, S(c.DeleteAllHint));
        EXPECT_EQ(a.Position, S(c.Position));
        EXPECT_EQ(a.AddImage, c.AddImage);
        EXPECT_EQ(a.DeleteImage, c.DeleteImage);
        EXPECT_EQ(a.DeleteAllImage, c.DeleteAllImage);
        // Copying, the preview button and the wallpaper item belong to images, so one flag covers
        // all three and is true for kind 0 alone.
        EXPECT_EQ(a.Copy.Visible, c.CopyVisible);
        EXPECT_EQ(a.ShowPreview.Visible, c.CopyVisible);
        EXPECT_EQ(a.WallpaperItem.Visible, c.CopyVisible);
    }
    // Images: copy follows save, paste needs a picture on the clipboard.
    TGalleryActionSnapshot s = ImagesFolder();
    // The starting snapshot has a local copy, so Save and with it Copy are on, while nothing has
    // been said about the clipboard yet.
    EXPECT_TRUE(GalleryActionStates(s).Copy.Enabled);
    EXPECT_FALSE(GalleryActionStates(s).Paste.Enabled);
    s.ClipboardHasPicture = true;
    EXPECT_TRUE(GalleryActionStates(s).Paste.Enabled);
    // All kinds: no captions and no position.
    s.MediaKind = 3;
    // Kind 3 lies past the three kinds that have texts of their own; it must give empty strings,
    // not the captions of another kind.
    EXPECT_TRUE(GalleryActionStates(s).SaveCaption.isEmpty());
    EXPECT_TRUE(GalleryActionStates(s).Position.isEmpty());
    // No focused row: position 0.
    s = ImagesFolder();
    // An index of -1 means no focused row, and adding 1 for the reader gives the 0 expected below.
    // The count is still shown.
    s.FocusedIndex = -1;
    EXPECT_EQ(GalleryActionStates(s).Position,
              S("Image <font color=\"clBlue\">0</font> of <font color=\"clBlue\">3</font>"));
    // The preview button while the panel is hidden.
    s.VisiblePreviewPanel = false;
    EXPECT_TRUE(GalleryActionStates(s).ShowPreview.Enabled);
}

TEST(GalleryActionRules, PreviewButtonsFollowTheFocusedRow)
{
    struct TPreviewCase
    {
        bool Ready, HasFocused, HasPicture;
        int Index, Count;
        bool Read, First, Next;
    };
    // Reading needs a ready window, a focused row and no picture yet, so rows two, three and five
    // each lack one of these. Index 1 of 3 can move both ways, index 2 of 3 only back, index 0 of
    // 1 not at all, and index -1 disables both directions.
    const TPreviewCase cases[] = {
        {true, true, false, 0, 3, true, false, true},   {true, true, true, 1, 3, false, true, true},
        {false, true, false, 2, 3, false, true, false}, {true, true, false, 0, 1, true, false, false},
        {true, false, false, -1, 3, false, false, false},
    };
    for (const TPreviewCase &c : cases) {
        TGalleryPreviewSnapshot s;
        s.Ready = c.Ready;
        s.HasFocused = c.HasFocused;
        s.HasPicture = c.HasPicture;
        s.FocusedIndex = c.Index;
        s.Count = c.Count;
        const TGalleryPreviewButtons b = GalleryPreviewButtons(s);
        EXPECT_EQ(b.ReadFile, c.Read) << c.Index;
        EXPECT_EQ(b.First, c.First) << c.Index;
        // Previous shares the column of First, and Last that of Next, because each pair is on
        // exactly when there is a row on that side.
        EXPECT_EQ(b.Previous, c.First) << c.Index;
        EXPECT_EQ(b.Next, c.Next) << c.Index;
        EXPECT_EQ(b.Last, c.Next) << c.Index;
    }
}

// The table's rows name their rules by number: a row whose number names no
// state, a state left out of the numbers, or a command of the phone with no
// rule at all would stand enabled (or greyed) whatever the window holds.
TEST(GalleryActionRules, EveryRuledRowOfTheTableNamesAState)
{
    // A default object is enough: these checks ask only whether a rule number leads to a state,
    // not what the state holds.
    const TGalleryActionStates states;
    // Counting starts at 1 because 0 in a row means that it has no rule. GalleryRuleEnd is one
    // past the last rule and must itself lead nowhere, as checked after the loop.
    for (int rule = 1; rule < GalleryRuleEnd; ++rule)
        EXPECT_NE(GalleryRuleState(states, rule), nullptr) << "rule " << rule;
    EXPECT_EQ(GalleryRuleState(states, GalleryRuleEnd), nullptr);

    // Help and web support need neither a phone nor a file; the folder
    // tree's items follow the focused node as their menu opens.
    const QList<QByteArray> unruled = {"HelpButton", "SupportButton"};
    // The table is read in order: a Menu row opens a menu, and the rows after it are taken as that
    // menu's until the next Menu row. Moving a row in the table can therefore change whether it
    // needs a rule here.
    bool inFolderMenu = false;
    for (const TActionRow &row : GalleryActionRows()) {
        // A row may have no name; it then gets an empty one instead of a null pointer.
        const QByteArray name = row.Name ? QByteArray(row.Name) : QByteArray();
        if (row.Placement == TActionRow::Menu)
            inFolderMenu = name == "FoldersPopupMenu";
        if (row.EnabledRule) {
            EXPECT_NE(GalleryRuleState(states, row.EnabledRule), nullptr) << name.constData();
        }
        if (row.VisibleRule) {
            EXPECT_NE(GalleryRuleState(states, row.VisibleRule), nullptr) << name.constData();
        }
        // Only an item or command with a handler does something when chosen, so rows without a
        // handler may go without a rule.
        const bool command = (row.Placement == TActionRow::Item || row.Placement == TActionRow::Command) &&
                             bool(row.Handler);
        if (command && !inFolderMenu && !unruled.contains(name)) {
            EXPECT_NE(row.EnabledRule, 0) << name.constData() << " has no rule";
        }
    }
}

TEST(GalleryActionRules, WhileBusyOnlyTheWindowsOwnCommandsStayOn)
{
    TGalleryActionSnapshot s = ImagesFolder();
    // The window's own commands have to be on before busy is tried, or the loop below would prove
    // nothing; the preview button, for one, is on while its panel is hidden.
    s.FilesViewMode = 1;
    s.VisiblePreviewPanel = false;
    const TGalleryActionStates a = GalleryActionStates(s);
    for (const int own : {grShowPreview, grViewMode, grSort}) {
        EXPECT_TRUE(GalleryRuleEnabled(a, own, false)) << own;
        EXPECT_TRUE(GalleryRuleEnabled(a, own, true)) << own;
    }
    // These four are on in the same snapshot until the busy flag is passed, so the flag alone is
    // what turns them off.
    for (const int phone : {grRead, grDelete, grDeleteAll, grSave}) {
        EXPECT_TRUE(GalleryRuleEnabled(a, phone, false)) << phone;
        EXPECT_FALSE(GalleryRuleEnabled(a, phone, true)) << phone;
    }
    // Rule 0 names no state and so reads as not enabled, even when the window is idle.
    EXPECT_FALSE(GalleryRuleEnabled(a, 0, false));
    EXPECT_TRUE(GalleryRuleVisible(a, grCopy));
    // Play is hidden because the snapshot shows images; visibility is asked without the busy flag.
    EXPECT_FALSE(GalleryRuleVisible(a, grPlay));
}
