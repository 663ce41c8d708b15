// The gallery's texts: grid cells, status bar panels and the overview page.

#include "link/phone/FileTree.h"
#include "support/TestText.h"
#include "windows/gallery/GalleryTexts.h"

#include <gtest/gtest.h>

// Pins the exact wording, markup and rounding of the gallery's texts by calling the text functions
// with plain values, without a window or a phone. Media kinds count from 0 here, for images,
// melodies and videos in that order. Several sizes lie above 4 GB, so arithmetic cut to 32 bits
// would give wrong numbers.
TEST(GalleryTexts, GridCells)
{
    // The grid rounds up to whole KB: 1 byte shows as 1 KB and 1025 bytes as 2 KB, but an empty
    // file stays at 0 KB.
    const std::pair<qint64, const char *> sizes[] = {
        {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {5LL * 1024 * 1024 * 1024, "5242880 KB"}};
    for (const auto &[size, text] : sizes)
        EXPECT_EQ(GridSizeText(size), S(text)) << size;
    // Without a picture the flag decides between "0x0" and an empty cell.
    EXPECT_EQ(GridDimensionsText(QImage(), true), S("0x0"));
    EXPECT_EQ(GridDimensionsText(QImage(), false), QString());
    // Height first.
    EXPECT_EQ(GridDimensionsText(QImage(40, 30, QImage::Format_RGB32), true), S("30x40"));
    // Only a closing backslash is cut, so a file path passes unchanged.
    EXPECT_EQ(GridPathText(S("c:\\Nokia\\Images\\")), S("c:\\Nokia\\Images"));
    EXPECT_EQ(GridPathText(S("c:\\Nokia\\a.jpg")), S("c:\\Nokia\\a.jpg"));
    EXPECT_EQ(EmptyGridText(), S("There are no files in this view"));
}

TEST(GalleryTexts, StatusPanels)
{
    EXPECT_EQ(PositionText(0, 3, 10),
              S("Image <font color=\"clBlue\">3</font> of <font color=\"clBlue\">10</font>"));
    EXPECT_EQ(PositionText(1, 0, 0),
              S("Melody <font color=\"clBlue\">0</font> of <font color=\"clBlue\">0</font>"));
    // Kind 3 is beyond the three known kinds and gives an empty text.
    EXPECT_TRUE(PositionText(3, 1, 1).isEmpty());
    EXPECT_EQ(PhoneMemoryText(2, 5LL * 1024 * 1024 * 1024),
              S("Phone memory: <font color=\"clBlue\">2 (5242880 KB)</font>"));
    // The status bar rounds down, unlike the grid: 2047 bytes show as 1 KB here and would be 2 KB
    // in a cell.
    EXPECT_EQ(FlashCardText(1, 2047), S("Flash card: <font color=\"clBlue\">1 (1 KB)</font>"));
    EXPECT_EQ(TotalFilesText(7), S("Total files: <font color=\"clBlue\">7</font>"));
    EXPECT_EQ(TotalSizeStatusText(4096), S("Total size: <font color=\"clBlue\">4 KB</font>"));
    // Paths are shown in capitals. A drive keeps its closing backslash, a folder loses it, and the
    // root shows the word ROOT for its empty path.
    EXPECT_EQ(NodeStatusText(tikDrive, S("e:\\")), S("Drive: <font color=\"clBlue\">E:\\</font>"));
    EXPECT_EQ(NodeStatusText(tikFolder, S("c:\\Nokia\\Images\\")),
              S("Folder: <font color=\"clBlue\">C:\\NOKIA\\IMAGES</font>"));
    EXPECT_EQ(NodeStatusText(tikFile, S("c:\\a.jpg")), S("File: <font color=\"clBlue\">C:\\A.JPG</font>"));
    EXPECT_EQ(NodeStatusText(tikRoot, QString()), S("Drive: <font color=\"clBlue\">ROOT</font>"));
}

TEST(GalleryTexts, OverviewKeepsItsBlanksAndCountsIn64Bits)
{
    // Two blanks stand on each side of the marked part. Only a count of 1 takes the singular; 0
    // takes the plural.
    EXPECT_EQ(MediaCountText(0, 12), S("There are  <B><U>12 images</U></B>  in your phone"));
    EXPECT_EQ(MediaCountText(1, 1), S("There is  <B><U>1 melody</U></B>  in your phone"));
    EXPECT_EQ(MediaCountText(0, 1), S("There is  <B><U>1 image</U></B>  in your phone"));
    EXPECT_EQ(MediaCountText(2, 1), S("There is  <B><U>1 video clip</U></B>  in your phone"));
    EXPECT_EQ(MediaCountText(1, 2), S("There are  <B><U>2 melodies</U></B>  in your phone"));
    EXPECT_EQ(MediaCountText(2, 0), S("There are  <B><U>0 video clips</U></B>  in your phone"));
    EXPECT_EQ(MediaSizeText(3 * 1024), S("Total size: <B>3 Kb</B>"));
    const qint64 capacity = 8LL * 1024 * 1024 * 1024;
    const qint64 free = 2LL * 1024 * 1024 * 1024;
    EXPECT_EQ(CapacityText(capacity), S("Total capacity: 8388608 Kb"));
    EXPECT_EQ(FreeText(free), S("Free: 2097152 Kb"));
    // Used is capacity minus free: 8388608 - 2097152 = 6291456 KB, which is 75 percent of the
    // whole.
    EXPECT_EQ(UsedText(capacity, free), S("Used: 6291456 Kb"));
    EXPECT_EQ(UsedPercent(capacity, free), 75);
    // A drive without capacity gives 0 percent instead of a division by zero.
    EXPECT_EQ(UsedPercent(0, 0), 0);
    EXPECT_EQ(LocalDiskText(S("C:")), S("Local Disk (C:)"));
    EXPECT_EQ(FlashCardCaption(QString(), S("e:")), S("Flash Disk (E:)"));
    EXPECT_EQ(FlashCardCaption(S("Card"), S("e:")), S("Card (E:)"));
    EXPECT_EQ(NotInstalledText(), S("not installed"));
}

TEST(GalleryTexts, FolderTreeColumns)
{
    // The first argument is the drive type: 1 is the local disk, 3 the flash card and 4 the ROM. A
    // label, where the card has one, takes the place of "Flash Disk".
    EXPECT_EQ(DriveTreeCaption(1, S("c:\\"), QString()), S("Local Disk (C:)"));
    EXPECT_EQ(DriveTreeCaption(3, S("e:\\"), QString()), S("Flash Disk (E:)"));
    EXPECT_EQ(DriveTreeCaption(3, S("e:\\"), S("MyCard")), S("MyCard (E:)"));
    EXPECT_EQ(DriveTreeCaption(4, S("z:\\"), QString()), S("ROM Disk (Z:)"));
    EXPECT_EQ(DriveTypeText(1), S("Mobile Disk"));
    // Types 1 and 4 share one type text although their captions differ.
    EXPECT_EQ(DriveTypeText(4), S("Mobile Disk"));
    EXPECT_EQ(DriveTypeText(3), S("Flash Disk"));
    // The ending is put in capitals, and the kind picks the words after it: "Image" for 0, "media
    // file" for 1.
    EXPECT_EQ(FileTypeText(S("a.jpg"), 0), S("JPG Image"));
    EXPECT_EQ(FileTypeText(S("a.amr"), 1), S("AMR media file"));
    EXPECT_EQ(TotalSizeText(2048), S("2 KB"));
    EXPECT_EQ(KindTotalFilesText(2, 3), S("Total videos: 3"));
    EXPECT_EQ(KindTotalSizeText(1024), S("Total size: 1 KB"));
}
