// The folder tree menu's states for each kind of focused node.

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "support/TestText.h"
#include "windows/gallery/GalleryFolderMenuRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules that turn a snapshot of the focused node into the states of the folder tree
// menu: which items are enabled, and their captions and images. No window or phone is needed,
// since the snapshot carries all that the rules are given. One test walks a table of node cases,
// the other changes the media kind alone.
struct TFolderMenuCase
{
    const char *Name;
    TGalleryFolderMenuSnapshot Snapshot;
    // Read info, read files, open, new folder, rename (and delete).
    bool ReadInfo, ReadFiles, Open, NewFolder, Rename;
    const char *ReadInfoCaption;
    const char *OpenCaption;
};

// The defaults describe an unread node in phone memory that may be changed while the window is
// ready, so a table row names little more than what sets it apart. MediaKind is not set here.
TGalleryFolderMenuSnapshot Node(int kind, int driveKind = dkPhoneMemory, bool read = false, bool canModify = true,
                                bool ready = true)
{
    TGalleryFolderMenuSnapshot s;
    s.Ready = ready;
    s.NodeKind = kind;
    s.FileRead = read;
    s.DriveKind = driveKind;
    s.CanModify = canModify;
    return s;
}

// Reading and previewing exclude each other for a file: unread gives ReadInfo true and Open false,
// read gives the reverse. The ROM row keeps CanModify true, so the drive kind alone must block a
// new folder and renaming. In the busy row Ready is false, which turns off all five.
const TFolderMenuCase FolderMenuCases[] = {
    {"drive", Node(tikDrive), true, true, true, true, false, "Read folder information", "Open"},
    {"folder", Node(tikFolder), true, true, true, true, true, "Read folder information", "Open"},
    {"unread file", Node(tikFile), true, false, false, false, true, "Read current image", "Preview"},
    {"read file", Node(tikFile, dkPhoneMemory, true), false, false, true, false, true, "Read current image",
     "Preview"},
    {"ROM folder", Node(tikFolder, dkROM), true, true, true, false, false, "Read folder information", "Open"},
    {"protected file", Node(tikFile, dkPhoneMemory, true, false), false, false, true, false, false,
     "Read current image", "Preview"},
    {"busy folder", Node(tikFolder, dkMemoryCard, false, true, false), false, false, false, false, false,
     "Read folder information", "Open"},
    {"no node", Node(0), false, false, false, false, false, "Read folder information", "Open"},
};

} // namespace

TEST(GalleryFolderMenuRulesTest, ByNode)
{
    for (const TFolderMenuCase &c : FolderMenuCases) {
        SCOPED_TRACE(c.Name);
        const TGalleryFolderMenuStates m = GalleryFolderMenuStates(c.Snapshot);
        EXPECT_EQ(m.ReadFolderInfo.Enabled, c.ReadInfo);
        EXPECT_EQ(m.ReadFolderFiles.Enabled, c.ReadFiles);
        EXPECT_EQ(m.OpenFolder.Enabled, c.Open);
        EXPECT_EQ(m.NewFolder.Enabled, c.NewFolder);
        EXPECT_EQ(m.Rename.Enabled, c.Rename);
        // Delete has no column of its own because it follows Rename in these cases.
        EXPECT_EQ(m.Delete.Enabled, c.Rename);
        // Properties and adding files stay enabled even for the busy folder and for no node.
        EXPECT_TRUE(m.Properties.Enabled);
        EXPECT_TRUE(m.AddFiles.Enabled);
        EXPECT_EQ(m.ReadFolderInfo.Caption, S(c.ReadInfoCaption));
        EXPECT_EQ(m.OpenFolder.Caption, S(c.OpenCaption));
        EXPECT_EQ(m.OpenFolder.Image, c.Snapshot.NodeKind == tikFile ? 350 : 335);
    }
}

TEST(GalleryFolderMenuRulesTest, AddAndReadCaptionsFollowTheKind)
{
    const struct
    {
        int MediaKind;
        const char *Add;
        int Image;
        const char *ReadCurrent;
    } kinds[] = {{0, "Add new image", 264, "Read current image"},
                 {1, "Add new melody", 273, "Read current melody"},
                 {2, "Add new video", 347, "Read current video"}};
    for (const auto &k : kinds) {
        // A file node is used because the caption of the read item names the media kind there,
        // while a folder reads "Read folder information".
        TGalleryFolderMenuSnapshot s = Node(tikFile);
        s.MediaKind = k.MediaKind;
        const TGalleryFolderMenuStates m = GalleryFolderMenuStates(s);
        EXPECT_EQ(m.AddFiles.Caption, S(k.Add));
        EXPECT_EQ(m.AddFiles.Image, k.Image);
        EXPECT_EQ(m.ReadFolderInfo.Caption, S(k.ReadCurrent));
    }
}
