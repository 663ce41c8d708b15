// The gallery's predicates over rows, and the melody formats.

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GalleryRows, MelodyFormatsByExtensionAndWhichOnesPlay)
{
    const std::pair<const char *, int> cases[] = {
        {"a.rng", 0}, {"b.MID", 1}, {"c.wav", 2},  {"d.amr", 3},  {"e.mp3", 4},  {"f.awb", 5},
        {"g.aac", 6}, {"h.au", 7},  {"i.Ra", 8},   {"j.wma", 9},  {"k.mxmf", 10}, {"l.ogg", 11},
        {"noext", 11}, {"c:\\dir.wav\\tone", 11}, {"c:\\Sounds\\x.amr", 3}};
    for (const auto &[name, format] : cases)
        EXPECT_EQ(MelodyFormatIndex(S(name)), format) << name;
    for (int format : {0, 5, 8})
        EXPECT_FALSE(IsPlayableSoundFormat(format)) << format;
    for (int format : {1, 2, 3, 4, 6, 7, 9, 10, 11})
        EXPECT_TRUE(IsPlayableSoundFormat(format)) << format;
}

TEST(GalleryRows, AllFilesReadOnlyOnlyAwayFromTheRootAndOnlyWithRows)
{
    TMobileFile rom;
    rom.IsReadOnly = true;
    TMobileFile writable;
    EXPECT_FALSE(AllFilesReadOnly(true, {&rom}));
    EXPECT_FALSE(AllFilesReadOnly(false, {}));
    EXPECT_TRUE(AllFilesReadOnly(false, {&rom, nullptr}));
    EXPECT_FALSE(AllFilesReadOnly(false, {&rom, &writable}));
}

TEST(GalleryRows, LocalDataAndReadingFollowTheLocalCopyOnDisk)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("tone.amr"));
    WriteFile(local, QByteArray("#!AMR\n"));
    TMobileFile copied;
    copied.LocalPath = local;
    TMobileFile gone;
    gone.LocalPath = dir.filePath(QStringLiteral("gone.amr"));
    TFileRec rec;
    EXPECT_TRUE(HasLocalData(rec, &copied, 1));
    EXPECT_TRUE(HasLocalData(rec, &copied, 2));
    EXPECT_FALSE(HasLocalData(rec, &gone, 1));
    // Images count by their picture, whatever is on disk.
    EXPECT_FALSE(HasLocalData(rec, &copied, 0));
    rec.Picture = QImage(4, 3, QImage::Format_RGB32);
    EXPECT_TRUE(HasLocalData(rec, nullptr, 0));
    EXPECT_FALSE(HasLocalData(rec, &copied, 3));
    EXPECT_FALSE(NeedsReading(&copied));
    EXPECT_TRUE(NeedsReading(&gone));
    EXPECT_TRUE(NeedsReading(nullptr));

    LoadLocalBody(rec, &copied, pmkSounds);
    EXPECT_EQ(rec.MelodyData, QByteArray("#!AMR\n"));
    rec.VideoData = "kept";
    LoadLocalBody(rec, &gone, pmkVideos);
    EXPECT_EQ(rec.VideoData, QByteArray("kept"));
}

TEST(GalleryRows, IsFileOfKindMatchesWholeExtensionsOnly)
{
    // A part of a longer extension is no extension of the kind.
    for (const char *name : {"x.g", "x.mp", "x.peg", "x.", "x"})
        EXPECT_FALSE(IsFileOfKind(S(name), pmkImages)) << name;
    for (const char *name : {"x.jpg", "X.JPEG", "x.gif"})
        EXPECT_TRUE(IsFileOfKind(S(name), pmkImages)) << name;
}

TEST(GalleryRows, ANewNameKeepsTheWholePathWithin255Characters)
{
    EXPECT_EQ(GalleryNameMaxLength(S("c:\\Nokia\\Images\\a.jpg")), 255 - 16);
    EXPECT_EQ(GalleryNameMaxLength(S("e:a.jpg")), 253);
    EXPECT_EQ(GalleryNameMaxLength(S("a.jpg")), 255);
}

TEST(GalleryRows, FileIconsAreAskedOncePerExtension)
{
    TGalleryFileIcons icons;
    int open = -1;
    int closed = -1;
    icons.GetFileIcons(S("/tmp/copies/a.JPG"), open, closed);
    EXPECT_GE(open, 0);
    EXPECT_GE(closed, 0);
    int open2 = -1;
    int closed2 = -1;
    icons.GetFileIcons(S("/elsewhere/b.jpg"), open2, closed2);
    EXPECT_EQ(open2, open);
    EXPECT_EQ(closed2, closed);
    // A file not read and a name without extension share one entry.
    icons.GetFileIcons(QString(), open2, closed2);
    icons.GetFileIcons(S("/tmp/dir.d/noext"), open2, closed2);
    EXPECT_EQ(icons.CachedTypes(), 2);
}

namespace {

TFileTreeItem *AddNode(TFileTreeItem *parent, const char *path, bool folder, quint32 volume)
{
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = S(path);
    entry->IsFolder = folder;
    return parent->InsertFile(std::move(entry), volume, true);
}

} // namespace

// A camera names every card's pictures alike. A row listed from one card
// finds its file on that card, also once another card is the one shown: a
// step by the row's path then meets the old card's file (which the file
// service refuses while that card is out), never the other card's.
TEST(GalleryRows, ARowFindsItsFileOnTheCardItWasListedFrom)
{
    TFileManager files;
    files.CardLetter = QLatin1Char('E');
    files.CardVolumeId = 0xA;
    TFileTreeItem *own = AddNode(AddNode(files.Root(), "C:\\", true, 5), "C:\\Photo0001.png", false, 5);
    TFileTreeItem *onA = AddNode(AddNode(files.Root(), "E:\\", true, 0xA), "E:\\Photo0001.png", false, 0xA);
    TFileRec phoneRow;
    phoneRow.Take(files, *own);
    TFileRec rowOfA;
    rowOfA.Take(files, *onA);

    files.CardVolumeId = 0xB;
    TFileTreeItem *onB = AddNode(AddNode(files.Root(), "E:\\", true, 0xB), "E:\\Photo0001.png", false, 0xB);
    TFileRec rowOfB;
    rowOfB.Take(files, *onB);

    ASSERT_NE(onA, onB);
    EXPECT_EQ(files.FindItem(S("E:\\Photo0001.png")), onB);
    EXPECT_EQ(rowOfA.Resolve(&files), onA);
    EXPECT_EQ(rowOfB.Resolve(&files), onB);
    EXPECT_EQ(phoneRow.VolumeId, 0u);
    EXPECT_EQ(phoneRow.Resolve(&files), own);
}
