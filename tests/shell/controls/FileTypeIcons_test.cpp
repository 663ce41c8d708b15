/*
 * Checks how file names and folders become icon indexes, icons and pixmaps. The index follows the
 * extension without regard to case, and the file need not exist. Unknown or missing extensions
 * share the generic index, and an empty name gives -1.
 */
#include "shell/controls/FileTypeIcons.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileTypeIcons, OneTypeHasOneIndexWhateverTheCaseOfItsExtension)
{
    const int jpeg = GetShellIconIndex(QStringLiteral("a.jpg"), sifSmallIcon);
    EXPECT_GT(jpeg, TFileTypeIconList::GenericIndex);
    EXPECT_EQ(GetShellIconIndex(QStringLiteral("/no/such/folder/B.JPG"), 0), jpeg);
    EXPECT_NE(GetShellIconIndex(QStringLiteral("tune.mp3"), sifSmallIcon), jpeg);
    EXPECT_EQ(GetShellIconIndex(QStringLiteral("file.zzqqxx"), sifSmallIcon), TFileTypeIconList::GenericIndex);
    EXPECT_EQ(GetShellIconIndex(QStringLiteral("zzqq-no-extension"), 0), TFileTypeIconList::GenericIndex);
    EXPECT_EQ(GetShellIconIndex(QString(), 0), -1);
    EXPECT_FALSE(TFileTypeIconList::Instance().Icon(jpeg).isNull());
    // An index equal to Count is past the end and must give a null icon.
    EXPECT_TRUE(TFileTypeIconList::Instance().Icon(TFileTypeIconList::Instance().Count()).isNull());
}

TEST(FileTypeIcons, AFolderHasItsOwnOpenAndClosedIcons)
{
    QTemporaryDir folder;
    const int closed = GetShellIconIndex(folder.path(), sifSmallIcon);
    // The open flag must change the index for a folder that exists.
    const int open = GetShellIconIndex(folder.path(), sifSmallIcon | sifOpenIcon);
    EXPECT_NE(closed, open);
    EXPECT_NE(closed, TFileTypeIconList::GenericIndex);
}

TEST(FileTypeIcons, AskingForTheIconOfAMissingFileWritesNothing)
{
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    // On Unix, Qt takes its temporary folder from TMPDIR. Pointing it at an empty folder makes any
    // temporary file written for the lookup visible to the isEmpty check below.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QIcon icon = GetFileTypeIcon(QStringLiteral("/no/such/folder/picture.png"), true);
    const QPixmap large = GetShellIconBitmap(QStringLiteral("/no/such/folder/picture.png"), true);
    const QPixmap small = GetShellIconBitmap(QStringLiteral("/no/such/folder/picture.png"), false);
    qputenv("TMPDIR", previous);

    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
    EXPECT_TRUE(GetShellIconBitmap(QString(), true).isNull());
}
