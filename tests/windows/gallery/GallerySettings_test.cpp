// The registry section "Gallery".

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "support/shell/ShellFakes.h"
#include "windows/gallery/GallerySettings.h"

#include <gtest/gtest.h>

// Sends the gallery settings through the registry and back, and checks the rule that picks the
// preview height. An empty section has to give the defaults, stored values have to return
// unchanged, and an unreadable value has to fall back alone. The section is cleared before the
// first load and again at the end, so values left by another test can't pass for defaults and none
// of these stay behind.
TEST(GallerySettings, NoSectionGivesTheDefaultsAndEveryValueComesBack)
{
    ClearProgramSettings();
    TGallerySettings read;
    LoadGallerySettings(read);
    const TGallerySettings defaults;
    EXPECT_EQ(read.TreeColumns, (std::array<int, 6>{24, 300, 100, 80, 80, 187}));
    EXPECT_EQ(read.Columns, (std::array<int, 7>{100, 200, 70, 140, 100, 10, 448}));
    EXPECT_EQ(read.SortColumn, 3);
    EXPECT_EQ(read.SortDirection, 0);
    EXPECT_TRUE(read.TreeViewMode);
    EXPECT_EQ(read.FilesViewMode, 0);
    EXPECT_TRUE(read.VisiblePreviewPanel);
    EXPECT_FALSE(read.CollapsPreviewPanel);
    EXPECT_TRUE(read.ExpandImages && read.ExpandMelodies && read.ExpandVideos);
    EXPECT_EQ(read.PreviewPanelHeight, 0);

    // Each value set here differs from its default, so one that was not stored or not read would
    // show up in the comparison below.
    TGallerySettings stored;
    stored.TreeColumns = {11, 12, 13, 14, 15, 16};
    stored.Columns = {21, 22, 23, 24, 25, 26, 27};
    stored.SortColumn = 5;
    stored.SortDirection = 1;
    stored.TreeViewMode = false;
    stored.FilesViewMode = 1;
    stored.VisiblePreviewPanel = false;
    stored.ExpandMelodies = false;
    stored.PreviewPanelHeight = 123;
    ASSERT_TRUE(SaveGallerySettings(stored));
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        // Text values, Booleans as "1" and "0".
        EXPECT_EQ(ini.ReadString(QStringLiteral("Gallery"), QStringLiteral("TreeViewMode"), QString()),
                  QStringLiteral("0"));
        // The number in the name is not the array index: Column8 holds the grid entry at index 6,
        // while TreeColumn1 holds the tree entry at index 0.
        EXPECT_EQ(ini.ReadString(QStringLiteral("Gallery"), QStringLiteral("Column8"), QString()),
                  QStringLiteral("27"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Gallery"), QStringLiteral("TreeColumn1"), QString()),
                  QStringLiteral("11"));
        // A value that is no number keeps the default.
        ini.WriteString(QStringLiteral("Gallery"), QStringLiteral("SortColumn"), QStringLiteral("x"));
    }
    TGallerySettings back;
    LoadGallerySettings(back);
    EXPECT_EQ(back.TreeColumns, stored.TreeColumns);
    EXPECT_EQ(back.Columns, stored.Columns);
    // Stored as 5 and then overwritten with "x", it comes back as the default 3, while the values
    // around it keep what was stored.
    EXPECT_EQ(back.SortColumn, defaults.SortColumn);
    EXPECT_EQ(back.SortDirection, 1);
    EXPECT_FALSE(back.TreeViewMode);
    EXPECT_EQ(back.FilesViewMode, 1);
    EXPECT_FALSE(back.VisiblePreviewPanel);
    EXPECT_FALSE(back.ExpandMelodies);
    EXPECT_EQ(back.PreviewPanelHeight, 123);
    ClearProgramSettings();
}

TEST(GallerySettings, PreviewHeightOfNothingOrTheCaptionIsTheDefault)
{
    // A height of 20 gives 270 whatever the flag says. A height of 0 gives 270 only with the flag
    // set and otherwise stays 0, and 150 is kept as it is.
    EXPECT_EQ(PreviewPanelHeightFor(0, true), 270);
    EXPECT_EQ(PreviewPanelHeightFor(20, true), 270);
    EXPECT_EQ(PreviewPanelHeightFor(20, false), 270);
    EXPECT_EQ(PreviewPanelHeightFor(0, false), 0);
    EXPECT_EQ(PreviewPanelHeightFor(150, true), 150);
}
