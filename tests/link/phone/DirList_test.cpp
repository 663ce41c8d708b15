/*
 * Exercises the list of special phone folders: adding and deleting entries, finding an entry or
 * the folder that encloses a path, and keeping the list in a text file. Paths are compared without
 * regard to case, and the index an entry gets is what the look-ups answer, so many checks follow
 * indexes through changes of the list. The file tests compare exact bytes, feed in damaged lines
 * and put obstacles where the file should be. Together they fix that good lines outlive bad ones
 * and that a missing file is no error.
 */
#include "link/phone/DirList.h"
#include "link/phone/n7650sys.h"
#include "support/LinkedTarget.h"
#include "support/TestText.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

} // namespace

TEST(SpecialDirectoryList, AddReplacesKindsOfAListedFolder)
{
    TSpecialDirectoryList list;
    EXPECT_EQ(list.Add(S("c:\\Nokia\\Images\\"), sdfImages), 0);
    EXPECT_EQ(list.At(0).Kinds, sdkImages);
    // The same folder in another case updates the entry at index 0: its kinds are replaced, not
    // merged, and the first spelling of the path stays.
    EXPECT_EQ(list.Add(S("C:\\NOKIA\\IMAGES\\"), sdfSounds), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).Kinds, sdkSounds);
    EXPECT_EQ(list.At(0).Path, S("c:\\Nokia\\Images\\"));

    // The flags sit one bit above the kinds they stand for, so 2, 4 and 8 give 1, 2 and 4. Bit 16
    // means all kinds whatever else is set: 0x12 is 16 + 2 and gives 7.
    const struct {
        int flag, kinds;
    } flags[] = {{2, 1}, {4, 2}, {8, 4}, {14, 7}, {16, 7}, {0x12, 7}, {0, 0}};
    for (const auto &f : flags) {
        list.Add(S("e:\\"), f.flag);
        EXPECT_EQ(list.At(list.IndexOf(S("E:\\"))).Kinds, f.kinds) << f.flag;
    }
    list.Delete(S("C:\\nokia\\images\\"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(S("c:\\Nokia\\Images\\")), -1);
    list.Delete(S("x:\\")); // absent: nothing
    EXPECT_EQ(list.Count(), 1);
}

TEST(SpecialDirectoryList, FindParentAnswersTheDeepestEnclosingFolder)
{
    TSpecialDirectoryList list;
    list.Add(S("c:\\nokia\\"), sdfAllKinds);
    list.Add(S("c:\\nokia\\images\\"), sdfImages);
    list.Add(S("e:\\"), sdfAllKinds);
    // Both "c:\nokia\" and "c:\nokia\images\" enclose this path, and the deeper one wins. The next
    // check shows that a listed folder also counts as its own parent.
    EXPECT_EQ(list.FindParent(S("c:\\nokia\\images\\x\\")), 1);
    EXPECT_EQ(list.FindParent(S("C:\\Nokia\\Images\\")), 1);
    EXPECT_EQ(list.FindParent(S("c:\\nokia\\sounds\\")), 0);
    EXPECT_EQ(list.FindParent(S("d:\\")), -1);
}

// The look-ups must follow every change of the list: a folder deleted
// from the middle, a list cleared and filled again, a list loaded from file.
TEST(SpecialDirectoryList, LookUpsFollowDeletesClearsAndLoads)
{
    QTemporaryDir dir;
    const QString file = dir.path() + S("/Specials.dat");
    {
        TSpecialDirectoryList saved;
        saved.Add(S("e:\\Sounds\\"), sdfSounds);
        saved.Add(S("c:\\Nokia\\Videos\\"), sdfVideos);
        ASSERT_TRUE(saved.SaveToFile(file));
    }
    const struct {
        const char *step;
        std::function<void(TSpecialDirectoryList &)> change;
        int images, videos, cardSounds; // FindParent of a folder below each
    } steps[] = {
        {"delete the middle", [](TSpecialDirectoryList &list) { list.Delete(S("C:\\NOKIA\\SOUNDS\\")); }, 0, 1, -1},
        {"clear and add",
         [](TSpecialDirectoryList &list) {
             list.Clear();
             list.Add(S("c:\\nokia\\videos\\"), sdfVideos);
         },
         -1, 0, -1},
        {"load", [&](TSpecialDirectoryList &list) { ASSERT_TRUE(list.LoadFromFile(file)); }, -1, 1, 0},
    };
    for (const auto &step : steps) {
        // Each step starts from the same three folders, so no step depends on the one before it.
        TSpecialDirectoryList list;
        list.Add(S("c:\\Nokia\\Images\\"), sdfImages);
        list.Add(S("c:\\Nokia\\Sounds\\"), sdfSounds);
        list.Add(S("c:\\Nokia\\Videos\\"), sdfVideos);
        step.change(list);
        EXPECT_EQ(list.FindParent(S("C:\\nokia\\images\\a\\")), step.images) << step.step;
        EXPECT_EQ(list.FindParent(S("C:\\nokia\\videos\\a\\")), step.videos) << step.step;
        EXPECT_EQ(list.FindParent(S("E:\\SOUNDS\\a\\")), step.cardSounds) << step.step;
        // The exact look-up has to agree with the parent look-up about where Videos now is.
        EXPECT_EQ(list.IndexOf(S("C:\\NOKIA\\VIDEOS\\")), step.videos) << step.step;
    }
}

TEST(SpecialDirectoryList, FileRoundTripIsByteExact)
{
    QTemporaryDir dir;
    const QString file = dir.path() + S("/Files/Specials.dat");
    TSpecialDirectoryList list;
    list.Add(S("c:\\Nokia\\Images\\"), sdfImages);
    list.Add(S("Ab"), sdfSounds | sdfVideos);
    list.Add(S("e:\\Фото\\"), sdfAllKinds);
    ASSERT_TRUE(list.SaveToFile(file)); // makes the "Files" folder

    // A line holds the kinds as a number, a TAB, and the path as four hex digits for each UTF-16
    // unit: "Ab" becomes 0041 0062. Being plain ASCII, the file can hold Cyrillic names without
    // any question of encoding.
    EXPECT_EQ(ReadFile(file), QByteArray("1\t0063003A005C004E006F006B00690061005C0049006D0061006700650073005C\r\n"
                                        "6\t00410062\r\n"
                                        "7\t0065003A005C0424043E0442043E005C\r\n"));

    TSpecialDirectoryList back;
    back.Add(S("z:\\old\\"), sdfImages); // replaced by the file's content
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.At(i).Path, list.At(i).Path);
        EXPECT_EQ(back.At(i).Kinds, list.At(i).Kinds);
    }
}

TEST(SpecialDirectoryList, DamagedLinesAreSkippedAndReported)
{
    QTemporaryDir dir;
    const QString file = dir.path() + S("/Specials.dat");
    WriteFile(file, "1\t00410062\n"     // LF only: still read
                "x\t00410063\r\n"   // kinds not a number
                "9\t00410064\r\n"   // kinds out of range
                "2\r\n"             // no TAB
                "2\tzz\r\n"         // no path at all
                "4\t0041zz0062\r\n" // hex stops: "A"
                "\r\n"
                "2\t004");          // cut off: one byte is no character
    TSpecialDirectoryList list;
    // The damaged lines make the load report failure, yet the two readable ones are in the list
    // afterwards. Kinds go up to 7, which is why 9 is out of range.
    EXPECT_FALSE(list.LoadFromFile(file));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).Path, S("Ab"));
    EXPECT_EQ(list.At(1).Path, S("A"));
    EXPECT_EQ(list.At(1).Kinds, sdkVideos);

    TSpecialDirectoryList untouched;
    untouched.Add(S("c:\\"), sdfImages);
    // A file that does not exist counts as success and leaves the entries already in the list.
    EXPECT_TRUE(untouched.LoadFromFile(dir.path() + S("/missing.dat")));
    EXPECT_EQ(untouched.Count(), 1);
}

TEST(SpecialDirectoryList, AFileThatIsNoRegularFileBlocksNothing)
{
    QTemporaryDir dir;
    const QString file = dir.path() + S("/Specials.dat");
    // Opening a named pipe for reading normally waits until somebody opens it for writing. Nobody
    // does here, so a careless open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    TSpecialDirectoryList list;
    list.Add(S("c:\\"), sdfImages);
    EXPECT_FALSE(list.LoadFromFile(file));
    // The failed load must not have cleared the list first.
    EXPECT_EQ(list.Count(), 1);
}

TEST(SpecialDirectoryList, FailedWriteIsReported)
{
    QTemporaryDir dir;
    // "blocked" is a file, so no folder of that name can hold the list.
    WriteFile(dir.path() + S("/blocked"), "x");
    TSpecialDirectoryList list;
    list.Add(S("c:\\"), sdfImages);
    EXPECT_FALSE(list.SaveToFile(dir.path() + S("/blocked/Specials.dat")));
    // The file that stood in the way keeps its content.
    EXPECT_EQ(ReadFile(dir.path() + S("/blocked")), QByteArray("x"));
}

// The program's own files of a phone's cache: a link under a name is
// replaced by the file, never written through.
TEST(SpecialDirectoryList, SavedFilesPutThemselvesInPlaceOfALink)
{
    TSpecialDirectoryList list;
    list.Add(S("c:\\Nokia\\Images\\"), sdfImages);
    ExpectWriteInPlaceOfLink([&](const QString &path) { return list.SaveToFile(path); }, S("Specials.dat"));
    ExpectWriteInPlaceOfLink([](const QString &path) { return SaveStringToFile("text", path, 0); }, S("x.txt"));
}
