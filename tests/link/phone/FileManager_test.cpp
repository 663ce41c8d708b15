/*
 * Tests the tree of a phone's files and the listing file that stores it between sessions. A stub
 * manager stands in for the phone, so trees are built by hand or loaded from text written by the
 * test, then searched, saved and read back. Look-ups depend on the card letter and volume id set
 * in the manager, and local copies depend on its ListingBase, which has to be set before a load or
 * save that should keep them. Thumbnails need a writer installed for the whole process. Many tests
 * deal with damaged, oversized or odd listings, where intact entries should survive and no data
 * should be overwritten.
 */
#include "link/phone/FileManager.h"

#include "fuzz/ListingFuzzEntry.h"
#include "link/media/Thumbnails.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestText.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace {

// The program hands the picture code's thumbnail writer to the file trees at
// start; these tests do the same while they run.
struct ThumbnailWriterInstalled
{
    ThumbnailWriterInstalled() { SetThumbnailWriter(&WriteThumbnail); }
    // The writer is shared by the whole process, so it has to be taken out again; otherwise the
    // test that expects no thumbnail without a writer would depend on which tests ran before it.
    ~ThumbnailWriterInstalled() { SetThumbnailWriter(nullptr); }
};

// The phone operations are the phone service's; here only the drive kinds
// matter (e: is the memory card) and whether the special folders were set up.
// The phone's operations all refuse, as in the listing's fuzz entry.
class TStubFileManager : public ListingFuzz::TListingOnly
{
public:
    // Counts the calls of InitSpecialFolders, so a test can tell whether a load asked for the
    // special folders.
    int SpecialsSetUp = 0;

    int GetDriveKind(const QString &path) override
    {
        const QString drive = path.left(1).toLower();
        // The first letter alone decides, in either case. An empty path has no letter and falls
        // through to dkOther.
        return drive == S("c") ? dkPhoneMemory : drive == S("e") ? dkMemoryCard : drive == S("z") ? dkROM : dkOther;
    }
    void InitSpecialFolders(quint32) override { ++SpecialsSetUp; }
};

// Inserts an entry below the given parent and returns its node, so calls can be nested to build a
// branch. The entry is moved into the tree; the returned pointer is borrowed and stays usable as
// long as the tree keeps the node.
TFileTreeItem *Add(TFileTreeItem *parent, const QString &path, bool folder, qint64 size = 0, double date = 0,
                   quint32 volume = 0)
{
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = path;
    entry->IsFolder = folder;
    entry->Size = size;
    entry->Date = date;
    return parent->InsertFile(std::move(entry), volume, true);
}

// Walks both trees in step and compares them node by node, children in order, so a different order
// of siblings is a difference too.
void ExpectSameTree(TFileTreeItem *a, TFileTreeItem *b)
{
    ASSERT_EQ(a->GetPath(), b->GetPath());
    const TMobileFile &x = *a->Entry();
    const TMobileFile &y = *b->Entry();
    const std::string where = a->GetPath().toStdString();
    EXPECT_EQ(x.IsFolder, y.IsFolder) << where;
    EXPECT_EQ(x.IsHidden, y.IsHidden) << where;
    EXPECT_EQ(x.IsReadOnly, y.IsReadOnly) << where;
    EXPECT_EQ(x.IsSystem, y.IsSystem) << where;
    EXPECT_EQ(x.Size, y.Size) << where;
    // Dates pass through decimal text in the listing, so a tiny rounding difference is allowed.
    EXPECT_NEAR(x.Date, y.Date, 1e-9) << where;
    EXPECT_EQ(x.LocalPath, y.LocalPath) << where;
    EXPECT_EQ(x.ThumbnailPath, y.ThumbnailPath) << where;
    EXPECT_EQ(a->VolumeId, b->VolumeId) << where;
    // This has to be an ASSERT: it leaves the function when the counts differ, and the loop below
    // would otherwise ask the second tree for children it does not have.
    ASSERT_EQ(a->GetChildCount(), b->GetChildCount()) << where;
    for (int i = 0; i < a->GetChildCount(); ++i)
        ExpectSameTree(a->GetChild(i), b->GetChild(i));
}

// Writes a plain red PNG and hands the path back, so the call can stand directly where a path is
// wanted.
QString MakePicture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Gives each listing test an empty folder of its own, with the listing inside a "Files" folder.
// The parent folder is free for files that must count as outside the base.
class Listing : public ::testing::Test
{
protected:
    ThumbnailWriterInstalled thumbnails;
    QTemporaryDir dir;
    QString base;
    QString file;

    void SetUp() override
    {
        // The closing slash matters, because the tests append names to this text directly.
        base = dir.path() + S("/Files/");
        file = base + S("Files.dat");
        // Opening a file for writing does not create its folder, so the folder must exist before a
        // test writes there.
        QDir().mkpath(base);
    }

    // Each manager needs this before it loads: without a base, the local names in a listing are
    // dropped.
    void Prepare(TStubFileManager &fm) const { fm.ListingBase = base; }
};

} // namespace

TEST(FileManagerRules, MediaKindsAndNames)
{
    // The list begins and ends with a semicolon, so an extension can be looked for with its
    // separators and "ra" is not found inside "ram".
    EXPECT_EQ(GetMediaExtensions(pmkVideos), S(";3gp;avi;rm;ram;mp4;"));
    EXPECT_EQ(GetMediaExtensions(pmkMixed), QString());
    // The part after the last dot decides, in any case. "jpg" has no dot and so no extension, and
    // a file of no known kind does not even belong to pmkOther.
    const struct {
        const char *name;
        int kind;
        bool belongs;
    } cases[] = {
        {"a.JPG", pmkImages, true},  {"a.jpeg", pmkImages, true}, {"a.mp3", pmkSounds, true},
        {"a.b.3GP", pmkVideos, true}, {"a.mp3", pmkImages, false}, {"jpg", pmkImages, false},
        {"a.", pmkImages, false},     {"a.mid", pmkOther, false},  {"a.ra", pmkSounds, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFileOfKind(S(c.name), c.kind), c.belongs) << c.name;

    // The name is cut at its first dot, so "a.b.jpg" keeps just "a". A name without a dot loses
    // everything and gives "tmb_jpg", and a folder in front is dropped.
    EXPECT_EQ(GetThumbnailName(S("a.b.jpg")), S("tmb_a.jpg"));
    EXPECT_EQ(GetThumbnailName(S("photo.jpeg")), S("tmb_photo.jpg"));
    EXPECT_EQ(GetThumbnailName(S("readme")), S("tmb_jpg"));
    EXPECT_EQ(GetThumbnailName(S("/cache/Files/a[2].png")), S("tmb_a[2].jpg"));

    // The answers are 1 for the same path, 2 when the first lies below the second, 3 when the
    // first encloses the second, and 0 when neither holds the other.
    EXPECT_EQ(ComparePaths(S("C:\\A\\"), S("c:\\a\\")), 1);
    EXPECT_EQ(ComparePaths(S("c:\\a\\b\\"), S("C:\\A\\")), 2);
    EXPECT_EQ(ComparePaths(S("c:\\a\\"), S("c:\\A\\b\\")), 3);
    EXPECT_EQ(ComparePaths(S("c:\\a\\"), S("e:\\a\\")), 0);
}

TEST(FileManagerLookup, FindsItemsByPathNameAndCard)
{
    TStubFileManager fm;
    TFileTreeItem *root = fm.Root();
    EXPECT_TRUE(root->Entry()->IsFolder);
    EXPECT_EQ(root->GetKind(), tikRoot);
    TFileTreeItem *c = Add(root, S("c:\\"), true);
    TFileTreeItem *images = Add(c, S("c:\\Images\\"), true);
    TFileTreeItem *a = Add(images, S("c:\\Images\\Ä.jpg"), false);
    TFileTreeItem *card = Add(root, S("e:\\"), true, 0, 0, 78);
    TFileTreeItem *onCard = Add(card, S("e:\\x.jpg"), false, 0, 0, 78);

    EXPECT_EQ(fm.FindItem(QString()), root);
    EXPECT_EQ(fm.FindItem(S("C:\\IMAGES\\ä.JPG")), a);
    EXPECT_EQ(fm.FindItem(S("c:\\Images")), nullptr); // paths are taken as given
    EXPECT_EQ(fm.FindItem(S("e:\\x.jpg")), onCard);   // no card known: any id

    // The letter is set in upper case while the paths use lower case, so the comparison has to
    // ignore case.
    fm.CardLetter = QLatin1Char('E');
    fm.CardVolumeId = 77;
    EXPECT_TRUE(fm.IsOnMemoryCard(S("e:\\x.jpg")));
    EXPECT_FALSE(fm.IsOnMemoryCard(QString()));
    EXPECT_EQ(fm.FindItem(S("e:\\x.jpg")), nullptr); // another card's file
    fm.CardVolumeId = 78;
    EXPECT_EQ(fm.FindItem(S("E:\\X.JPG")), onCard);

    // The search by name goes down through the whole subtree and also matches letters beyond ASCII
    // without regard to case.
    EXPECT_EQ(fm.FindItemByNameFrom(root, S("ä.jpg")), a);
    EXPECT_EQ(fm.FindItemByNameFrom(root, QString()), nullptr);
    // No node has this path. With true the answer stays empty; with false the file name alone is
    // searched and finds the one below Images.
    EXPECT_EQ(fm.FindItemOrByName(S("c:\\Other\\Ä.jpg"), true), nullptr);
    EXPECT_EQ(fm.FindItemOrByName(S("c:\\Other\\Ä.jpg"), false), a);

    EXPECT_FALSE(fm.IsHiddenFolder(S("c:\\system\\")));
    fm.HiddenFolders << S("c:\\System\\");
    EXPECT_TRUE(fm.IsHiddenFolder(S("C:\\system\\")));
    // A hidden folder hides what lies below it too, but not the drive above it, as the next check
    // shows.
    EXPECT_TRUE(fm.IsHiddenFolder(S("c:\\system\\apps\\x.app")));
    EXPECT_FALSE(fm.IsHiddenFolder(S("c:\\")));
}

TEST(FileManagerLookup, PathsMatchWholeKeysInAnyCase)
{
    TStubFileManager fm;
    TFileTreeItem *root = fm.Root();
    TFileTreeItem *c = Add(root, S("c:\\"), true);
    TFileTreeItem *images = Add(c, S("c:\\Images\\"), true);
    TFileTreeItem *a = Add(images, S("c:\\Images\\a.jpg"), false);
    TFileTreeItem *ab = Add(images, S("c:\\Images\\ab.jpg"), false);
    TFileTreeItem *img = Add(c, S("c:\\Img\\"), true);
    TFileTreeItem *x = Add(img, S("c:\\Img\\x.txt"), false);
    TFileTreeItem *dotted = Add(c, S("c:\\my.dir"), true); // a dotted folder keeps no "\"
    TFileTreeItem *inDotted = Add(dotted, S("c:\\my.dir\\in.txt"), false);
    TFileTreeItem *deep = Add(Add(Add(c, S("c:\\a\\"), true), S("c:\\a\\b\\"), true), S("c:\\a\\b\\c.txt"), false);
    // Known before its folder: it waits beside the drives.
    auto early = std::make_unique<TMobileFile>();
    early->Path = S("c:\\Late\\f.txt");
    TFileTreeItem *late = root->InsertFile(std::move(early), 0, false);
    // A file whose folder is not in the tree hangs directly below the root, and the look-up by
    // full path must still find it there.
    ASSERT_EQ(late->Parent(), root);

    // The names are chosen to overlap: "Img" is the start of "Images" in neither direction, yet
    // close to it, and "a.jpg" shares its start with "ab.jpg". A search that compared only
    // beginnings would return a wrong node.
    const struct {
        const char *path;
        TFileTreeItem *found;
    } cases[] = {
        {"", root},
        {"C:\\", c},
        {"c:", nullptr}, // a drive only with its "\"
        {"C:\\IMAGES\\", images},
        {"c:\\images", nullptr}, // a folder only in folder form
        {"c:\\Images\\A.JPG", a},
        {"C:\\images\\AB.jpg", ab},
        {"c:\\Images\\a", nullptr},     // only the start of a name
        {"c:\\Images\\a.jpg\\", nullptr}, // a file is no folder
        {"c:\\IMG\\X.TXT", x},          // a folder named like the start of another
        {"c:\\Img\\a.jpg", nullptr},    // the name is elsewhere
        {"c:\\My.Dir", dotted},
        {"c:\\my.dir\\", nullptr},
        {"C:\\MY.DIR\\In.Txt", inDotted},
        {"c:\\A\\B\\C.TXT", deep},
        {"c:\\late\\F.TXT", late},
        {"c:\\missing\\a.jpg", nullptr},
        {"e:\\a.jpg", nullptr},
    };
    for (const auto &test : cases)
        EXPECT_EQ(fm.FindItem(S(test.path)), test.found) << test.path;

    // Starting from a folder limits the search to that subtree, and a null start finds nothing.
    EXPECT_EQ(fm.FindItemFrom(images, S("c:\\images\\ab.jpg")), ab);
    EXPECT_EQ(fm.FindItemFrom(images, S("c:\\img\\x.txt")), nullptr); // outside the subtree
    EXPECT_EQ(fm.FindItemFrom(nullptr, S("c:\\")), nullptr);
}

TEST(FileManagerLookup, TwoCardsOfOneLetterAreTakenInTreeOrder)
{
    TStubFileManager fm;
    TFileTreeItem *root = fm.Root();
    // Two drive nodes carry the same path and differ just in the volume id, as when two memory
    // cards have been in the same phone.
    TFileTreeItem *first = Add(Add(root, S("e:\\"), true, 0, 0, 78), S("e:\\x.jpg"), false, 0, 0, 78);
    TFileTreeItem *second = Add(Add(root, S("e:\\"), true, 0, 0, 79), S("e:\\x.jpg"), false, 0, 0, 79);
    TFileTreeItem *anyCard = Add(root->GetChild(1), S("e:\\any.jpg"), false);
    // Set explicitly, so the node belongs to no particular card although it hangs below the drive
    // of card 79.
    anyCard->VolumeId = 0;
    ASSERT_NE(first, second);

    EXPECT_EQ(fm.FindItem(S("E:\\X.jpg")), first); // no card known
    fm.CardLetter = QLatin1Char('e');
    fm.CardVolumeId = 79;
    EXPECT_EQ(fm.FindItem(S("e:\\x.jpg")), second);
    EXPECT_EQ(fm.FindItem(S("e:\\")), root->GetChild(1));
    // Card 80 matches neither drive. The files with ids 78 and 79 are therefore out of reach,
    // while the file with id 0 is still found.
    fm.CardVolumeId = 80;
    EXPECT_EQ(fm.FindItem(S("e:\\x.jpg")), nullptr);
    EXPECT_EQ(fm.FindItem(S("e:\\any.jpg")), anyCard);
    EXPECT_EQ(anyCard->VolumeId, 0u); // a look-up claims no node for the card
}

TEST(FileManagerLookup, CollectsFilesOfAKindFromThisCardOnly)
{
    TStubFileManager fm;
    TFileTreeItem *root = fm.Root();
    TFileTreeItem *c = Add(root, S("c:\\"), true);
    TFileTreeItem *c1 = Add(c, S("c:\\a.jpg"), false);
    Add(c, S("c:\\b.mp3"), false);
    TFileTreeItem *sub = Add(c, S("c:\\Sub\\"), true);
    TFileTreeItem *c2 = Add(sub, S("c:\\Sub\\c.PNG"), false);
    TFileTreeItem *mine = Add(root, S("e:\\"), true, 0, 0, 77);
    // This file has volume id 0 and belongs to card 77 through the drive node above it, just as
    // f.gif belongs to card 78.
    TFileTreeItem *e1 = Add(mine, S("e:\\d.gif"), false);
    TFileTreeItem *other = Add(root, S("e:\\"), true, 0, 0, 78);
    Add(other, S("e:\\f.gif"), false);
    // A node of another card on a drive that is no card drive stays.
    TFileTreeItem *z = Add(root, S("z:\\"), true, 0, 0, 78);
    TFileTreeItem *z1 = Add(z, S("z:\\g.bmp"), false);

    // The order is that of the tree: a.jpg, then c.PNG from the subfolder, then the card's d.gif
    // and last g.bmp. The file f.gif is missing because its drive belongs to card 78.
    EXPECT_EQ(fm.CollectFilesOfKind(root, pmkImages, 77), (QList<TFileTreeItem *>{c1, c2, e1, z1}));
    // With id 0 no card is left out, so f.gif joins the four files above.
    EXPECT_EQ(fm.CollectFilesOfKind(root, pmkImages, 0).size(), 5);
    // The three are a.jpg, b.mp3 and c.PNG; the folder Sub itself is not counted.
    EXPECT_EQ(fm.CollectFilesOfKind(c, pmkOther, 77).size(), 3); // every file
    EXPECT_TRUE(fm.CollectFilesOfKind(nullptr, pmkImages, 0).isEmpty());
}

TEST_F(Listing, RoundTripRebuildsTheSameTree)
{
    TStubFileManager fm;
    Prepare(fm);
    TFileTreeItem *root = fm.Root();
    TFileTreeItem *c = Add(root, S("c:\\"), true);
    TFileTreeItem *nokia = Add(c, S("c:\\Nokia\\"), true, 0, 39338.5);
    nokia->Entry()->IsHidden = true;
    nokia->Entry()->IsSystem = true;
    TFileTreeItem *photo = Add(nokia, S("c:\\Nokia\\Фото 東京.jpg"), false, 12345, 39338.123456789);
    photo->Entry()->IsReadOnly = true;
    // A local copy that is still there (no picture: no thumbnail is made) and
    // one that has gone.
    WriteFile(base + S("Фото 東京.jpg"), "not a picture");
    photo->Entry()->LocalPath = base + S("Фото 東京.jpg");
    photo->Entry()->ThumbnailPath = base + S("tmb_Фото 東京.jpg");
    TFileTreeItem *gone = Add(nokia, S("c:\\Nokia\\gone.txt"), false, 1);
    gone->Entry()->LocalPath = base + S("gone.txt");
    // An id above 2147483647 does not fit a signed 32-bit number, so it comes back right only if
    // it is written and read as unsigned.
    TFileTreeItem *card = Add(root, S("e:\\"), true, 0, 0, 4000000000u);
    TFileTreeItem *videos = Add(card, S("e:\\Videos\\"), true, 0, 0, 4000000000u);
    // The size is 5 GiB and 7 bytes, which a 32-bit field would cut down to 1 GiB and 7 bytes.
    Add(videos, S("e:\\Videos\\big.mp4"), false, 5LL * 1024 * 1024 * 1024 + 7, 40000.75, 4000000000u);
    Add(root, S("z:\\"), true);

    ASSERT_TRUE(fm.SaveListing(file)) << fm.ListingError().toStdString();
    // Windows-1252 has no Cyrillic or Japanese letters, so the listing is written in UTF-8 and the
    // mark at its start tells the reader so.
    EXPECT_TRUE(ReadFile(file).startsWith("\xEF\xBB\xBF")); // names beyond Windows-1252

    TStubFileManager back;
    Prepare(back);
    ASSERT_TRUE(back.LoadListing(file, true)) << back.ListingError().toStdString();
    // The load asked for special folders, but they are set up just when there is no listing to
    // read.
    EXPECT_EQ(back.SpecialsSetUp, 0);
    // The listing named a copy that does not exist, and the reader drops such names. Clearing it
    // in the original makes the two trees comparable.
    gone->Entry()->LocalPath.clear(); // local copies survive only while their files do
    ExpectSameTree(fm.Root(), back.Root());
    EXPECT_EQ(back.FindItem(S("e:\\videos\\BIG.mp4"))->Entry()->Size, 5LL * 1024 * 1024 * 1024 + 7);
}

TEST_F(Listing, FileFormatIsByteExact)
{
    TStubFileManager fm;
    Prepare(fm);
    TFileTreeItem *c = Add(fm.Root(), S("c:\\"), true);
    TFileTreeItem *file1 = Add(c, S("c:\\café.txt"), false, 4294967296LL, 39338.5, 12);
    file1->Entry()->IsHidden = true;
    WriteFile(base + S("café[2].txt"), "x");
    file1->Entry()->LocalPath = base + S("café[2].txt");
    file1->Entry()->ThumbnailPath = base + S("tmb_x.jpg");
    Add(c, S("c:\\Data\\"), true, 0, 0.25);

    ASSERT_TRUE(fm.SaveListing(file));
    // A row holds the path, its parent's path, the folder flag, three more flags beginning with
    // hidden, the size, the date, the local name, the volume id and the thumbnail name, then an
    // empty last field. Local files are stored by name without the base folder. All names fit
    // Windows-1252 here, so there is no mark and "é" is the single byte E9.
    EXPECT_EQ(ReadFile(file), QByteArray("c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                                        "c:\\caf\xE9.txt\tc:\\\t0\t1\t0\t0\t4294967296\t39338.5\tcaf\xE9[2].txt\t12\t"
                                        "tmb_x.jpg\t\r\n"
                                        "c:\\Data\\\tc:\\\t1\t0\t0\t0\t0\t0.25\t\t0\t\t\r\n"));
}

TEST_F(Listing, DatesReadWithEitherDecimalSeparator)
{
    // The first row uses a comma in its date and the second a point. The second also has words
    // where the size and the volume id belong, which are read as 0 without failing the load.
    WriteFile(file, "c:\\\t\t1\t0\t0\t0\t0\t39338,5\t\t0\t\t\r\n"
                "c:\\a.txt\tc:\\\t0\t0\t0\t0\tnot a size\t39338.25\t\tnot an id\t\t\r\n");
    TStubFileManager fm;
    Prepare(fm);
    ASSERT_TRUE(fm.LoadListing(file, false));
    TFileTreeItem *c = fm.FindItem(S("c:\\"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Entry()->Date, 39338.5);
    TFileTreeItem *a = fm.FindItem(S("c:\\a.txt"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Entry()->Date, 39338.25);
    EXPECT_EQ(a->Entry()->Size, 0);
    EXPECT_EQ(a->VolumeId, 0u);
}

TEST_F(Listing, AListingBeyondItsBoundIsRefusedAndKeptAside)
{
    // Sparse: the disk holds none of it, a read would hold all of it.
    {
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte above the bound, so the check on the size is met right at its edge.
        ASSERT_TRUE(big.resize(TAbstractFileManager::MaxListingSize + 1));
    }
    TStubFileManager fm;
    Prepare(fm);
    EXPECT_FALSE(fm.LoadListing(file, false));
    EXPECT_TRUE(fm.ListingError().contains(S("larger than"))) << fm.ListingError().toStdString();
    EXPECT_EQ(fm.Root()->GetChildCount(), 0);
    EXPECT_FALSE(QFile::exists(file));
    // The oversized file is renamed, not deleted: exactly one file with the ending ".err" now
    // stands beside the place where it was.
    EXPECT_EQ(QDir(base).entryList({S("Files.dat.*.err")}, QDir::Files).size(), 1);
}

// An oversized listing that cannot be set aside is never written over: each
// save is refused with a reason naming the file, which stays as it was, and
// the save after the file could be set aside goes through.
TEST_F(Listing, AListingBeyondItsBoundThatCannotBeSetAsideIsNotWrittenOver)
{
    // The helper prepares a folder in which the listing cannot be renamed out of the way, so the
    // manager has to live with the oversized file where it is.
    const QString folder = FolderLeavingNoRoomToSetAside(dir.path(), S("Files.dat"));
    ASSERT_FALSE(folder.isEmpty());
    const QString path = folder + S("/Files.dat");
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(TAbstractFileManager::MaxListingSize + 1));
    }
    TStubFileManager fm;
    fm.ListingBase = folder + QLatin1Char('/');
    EXPECT_FALSE(fm.LoadListing(path, true));
    ASSERT_EQ(QFileInfo(path).size(), TAbstractFileManager::MaxListingSize + 1);
    // Saving twice shows that the refusal lasts: the first refused save must not clear the way for
    // the next one to overwrite the file.
    for (int save = 0; save < 2; ++save) {
        EXPECT_FALSE(fm.SaveListing(path));
        EXPECT_TRUE(fm.ListingError().contains(S("Files.dat"))) << fm.ListingError().toStdString();
        EXPECT_EQ(QFileInfo(path).size(), TAbstractFileManager::MaxListingSize + 1);
    }
    // Once a person made room by moving it away, saving writes a new one.
    ASSERT_TRUE(QFile::rename(path, dir.path() + S("/Files.dat.kept")));
    EXPECT_TRUE(fm.SaveListing(path)) << fm.ListingError().toStdString();
    // The tree is empty after the refused load, so the new listing is tiny, and its size proves
    // that it is not the old one.
    EXPECT_LT(QFileInfo(path).size(), 1024);
}

TEST_F(Listing, AListingThatIsNoRegularFileBlocksNothing)
{
    // A named pipe has no end to read to and no writer here, so the load has to notice what it is
    // before it waits on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    TStubFileManager fm;
    Prepare(fm);
    EXPECT_FALSE(fm.LoadListing(file, false));
    EXPECT_EQ(fm.Root()->GetChildCount(), 0);
}

TEST_F(Listing, ChildBeforeItsParentIsDropped)
{
    // The file x.txt comes before its folder c:\a\, and rows are taken in order, so its parent is
    // unknown at that moment. It is dropped without making the load fail, and the folder itself is
    // added two rows later.
    WriteFile(file, "c:\\a\\x.txt\tc:\\a\\\t0\t0\t0\t0\t1\t0\t\t0\t\t\r\n"
                "c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                "c:\\a\\\tc:\\\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                "c:\\b.txt\tc:\\\t0\t0\t0\t0\t2\t0\t\t0\t\t\r\n");
    TStubFileManager fm;
    Prepare(fm);
    EXPECT_TRUE(fm.LoadListing(file, false));
    EXPECT_EQ(fm.FindItem(S("c:\\a\\x.txt")), nullptr);
    ASSERT_NE(fm.FindItem(S("c:\\a\\")), nullptr);
    EXPECT_EQ(fm.FindItem(S("c:\\b.txt"))->Parent(), fm.FindItem(S("c:\\"))); // found by popping the stack
}

// Odd listings read back as they were written: a second line of a path
// that a phone read would merge into the first (which then took the line's
// memory card but left its children on none) made a listing that, read
// back, wrote another, and the gallery's cache changed at every save.
TEST_F(Listing, OddListingsReadBackAsTheyWereWritten)
{
    const char *const listings[] = {
        // A file, a drive-like file and the drive without its "\" on a card.
        "e:\\R\t\t0\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
        "e:\\\t\t0\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
        "e:\t\t0\t0\t0\t0\t0\t0\t\t4\t\t\r\n",
        // A folder listed twice, the second time on a card.
        "c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
        "c:\\Images\\\tc:\\\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
        "c:\\Images\\a.jpg\tc:\\Images\\\t0\t0\t0\t0\t5\t0\t\t0\t\t\r\n"
        "c:\\Images\\\tc:\\\t1\t0\t0\t0\t0\t0\t\t7\t\t\r\n",
    };
    for (const char *listing : listings) {
        SCOPED_TRACE(listing);
        WriteFile(file, listing);
        TStubFileManager first;
        Prepare(first);
        ASSERT_TRUE(first.LoadListing(file, false)) << first.ListingError().toStdString();
        // The comparison starts from what the first load writes, not from the text above, since
        // odd input may be put into another form once. After that, reading and writing must change
        // nothing more.
        const QByteArray written = first.ListingBytes();
        WriteFile(file, written);
        TStubFileManager second;
        Prepare(second);
        ASSERT_TRUE(second.LoadListing(file, false)) << second.ListingError().toStdString();
        EXPECT_EQ(second.ListingBytes().toStdString(), written.toStdString());
        ExpectSameTree(first.Root(), second.Root());
    }
}

TEST_F(Listing, ReadOverATreeRefreshesItsNodes)
{
    WriteFile(file, "c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                    "c:\\a.txt\tc:\\\t0\t0\t0\t0\t3\t0\t\t0\t\t\r\n");
    TStubFileManager fm;
    Prepare(fm);
    // The tree already holds the same drive and file, with a size of 1 where the listing says 3.
    Add(Add(fm.Root(), S("c:\\"), true), S("c:\\a.txt"), false, 1);
    ASSERT_TRUE(fm.LoadListing(file, false)) << fm.ListingError().toStdString();
    // One drive with one child means that the rows were matched to the nodes already there and not
    // added beside them.
    ASSERT_EQ(fm.Root()->GetChildCount(), 1);
    ASSERT_EQ(fm.Root()->GetChild(0)->GetChildCount(), 1);
    EXPECT_EQ(fm.FindItem(S("c:\\a.txt"))->Entry()->Size, 3);
}

TEST_F(Listing, HostileLocalNamesAreConfinedToTheFilesFolder)
{
    // Files outside the base that a hostile listing points at.
    WriteFile(dir.path() + S("/x"), "outside");
    WriteFile(dir.path() + S("/y.jpg"), "outside");
    WriteFile(base + S("ok.jpg"), "inside");
    // The name of this link lies inside the base but its target does not, so a check of the name
    // alone would let it through.
    ASSERT_TRUE(QFile::link(dir.path() + S("/x"), base + S("link.jpg")));
    // The rows try parent folders with both kinds of slash, absolute paths, a drive path and bare
    // dots, in the local name as well as in the thumbnail name. Row 5 is the honest one, and row 6
    // claims a parent that does not enclose its path.
    WriteFile(file, "c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                "c:\\1.jpg\tc:\\\t0\t0\t0\t0\t1\t0\t..\\..\\x\t0\t..\\y.jpg\t\r\n"
                "c:\\2.jpg\tc:\\\t0\t0\t0\t0\t1\t0\t../x\t0\t/etc/passwd\t\r\n"
                "c:\\3.jpg\tc:\\\t0\t0\t0\t0\t1\t0\t" + dir.path().toUtf8() + "/x\t0\tC:\\x\t\r\n"
                "c:\\4.jpg\tc:\\\t0\t0\t0\t0\t1\t0\t..\t0\t.\t\r\n"
                "c:\\5.jpg\tc:\\\t0\t0\t0\t0\t1\t0\tok.jpg\t0\ttmb_ok.jpg\t\r\n"
                "c:\\7.jpg\tc:\\\t0\t0\t0\t0\t1\t0\tlink.jpg\t0\t\t\r\n"
                "..\\..\\x\t\t0\t0\t0\t0\t1\t0\t\t0\t\t\r\n"
                "c:\\6.jpg\te:\\\t0\t0\t0\t0\t1\t0\t\t0\t\t\r\n");
    // A copy is taken now because the same listing is needed again for the manager without a base.
    const QByteArray listing = ReadFile(file);
    TStubFileManager fm;
    Prepare(fm);
    EXPECT_FALSE(fm.LoadListing(file, false));
    EXPECT_FALSE(fm.ListingError().isEmpty());
    for (const char *name : {"c:\\1.jpg", "c:\\2.jpg", "c:\\3.jpg", "c:\\4.jpg"}) {
        TFileTreeItem *node = fm.FindItem(S(name));
        ASSERT_NE(node, nullptr) << name; // the phone's entry itself is kept
        EXPECT_TRUE(node->Entry()->LocalPath.isEmpty()) << name;
        EXPECT_TRUE(node->Entry()->ThumbnailPath.isEmpty()) << name;
    }
    TFileTreeItem *ok = fm.FindItem(S("c:\\5.jpg"));
    EXPECT_EQ(ok->Entry()->LocalPath, base + S("ok.jpg"));
    // The test wrote no such thumbnail, so unlike a local copy its name is accepted without the
    // file being there.
    EXPECT_EQ(ok->Entry()->ThumbnailPath, base + S("tmb_ok.jpg"));
    EXPECT_EQ(fm.FindItem(S("c:\\6.jpg")), nullptr); // not below its claimed parent
    EXPECT_TRUE(fm.FindItem(S("c:\\7.jpg"))->Entry()->LocalPath.isEmpty()); // a link out

    // Without a base nothing local is taken at all. (The load above kept
    // the damaged listing aside.)
    WriteFile(file, listing);
    TStubFileManager noBase;
    EXPECT_FALSE(noBase.LoadListing(file, false));
    EXPECT_TRUE(noBase.FindItem(S("c:\\5.jpg"))->Entry()->LocalPath.isEmpty());
}

TEST_F(Listing, TruncatedFileGivesAnErrorAndKeepsWhatWasWhole)
{
    TStubFileManager fm;
    Prepare(fm);
    TFileTreeItem *c = Add(fm.Root(), S("c:\\"), true);
    for (int i = 0; i < 3; ++i)
        Add(c, S("c:\\file%1.dat").arg(i), false, 1000 + i, 39000.5, 3);
    ASSERT_TRUE(fm.SaveListing(file));
    const QByteArray whole = ReadFile(file);

    const QString cut = base + S("cut.dat");
    // Tries every cut from one byte up to one byte short of the whole, so each position within a
    // row is covered.
    for (qsizetype length = 1; length < whole.size(); ++length) {
        WriteFile(cut, whole.left(length));
        TStubFileManager back;
        Prepare(back);
        // Cut at a line's end (only its line break lost) the file is whole.
        const QByteArray rest = whole.mid(length);
        const bool endsLine = whole.at(length - 1) == '\n';
        // A row that has lost just its line break still has all its fields. The cut may fall
        // before the CR or between CR and LF, hence the two forms of the rest.
        const bool onlyBreakLost = !endsLine && (rest.startsWith("\n") || rest.startsWith("\r\n"));
        EXPECT_EQ(back.LoadListing(cut, false), endsLine || onlyBreakLost) << length;
        EXPECT_EQ(back.ListingError().isEmpty(), endsLine || onlyBreakLost) << length;
        // Complete rows are counted by their line feeds, plus the one that lost its break. Two
        // bytes before the end there are three line feeds and one such row, which makes four
        // nodes: the drive and its three files.
        const int lines = int(whole.left(length).count('\n')) + (onlyBreakLost ? 1 : 0);
        int nodes = 0;
        // When even the first row is cut, there is no drive and the count stays 0.
        if (TFileTreeItem *drive = back.FindItem(S("c:\\")))
            nodes = 1 + drive->GetChildCount();
        EXPECT_EQ(nodes, lines) << length;
    }
}

// A first name that begins with what a byte-order mark looks like in either
// encoding, with names that Windows-1252 holds and names it does not.
TEST_F(Listing, FirstNamesThatLookLikeAByteOrderMarkReadBack)
{
    // In Windows-1252 these three characters are the bytes EF BB BF, the same as the mark of
    // UTF-8. A listing written in that encoding with such a first name would look like a UTF-8
    // file.
    const QString mark1252 = S("ï»¿");
    // This is the mark as a character: at the start of a name it becomes the same three bytes in
    // UTF-8, and a reader that strips more than one mark would eat part of the name.
    const QString markUtf16 = QString(QChar(0xFEFF));
    const QString names[] = {
        mark1252 + S("c:\\"),
        mark1252 + mark1252 + S("c:\\"),
        mark1252 + S("c:\\café\\"),
        mark1252 + S("c:\\Фото\\"),
        markUtf16 + S("c:\\"),
        markUtf16 + markUtf16 + S("c:\\東京\\"),
        markUtf16 + mark1252 + S("c:\\"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        TStubFileManager fm;
        Prepare(fm);
        TFileTreeItem *drive = Add(fm.Root(), name, true);
        Add(drive, name + S("a.txt"), false, 7);
        ASSERT_TRUE(fm.SaveListing(file)) << fm.ListingError().toStdString();
        TStubFileManager back;
        Prepare(back);
        ASSERT_TRUE(back.LoadListing(file, false)) << back.ListingError().toStdString();
        EXPECT_TRUE(back.ListingError().isEmpty()) << back.ListingError().toStdString();
        ExpectSameTree(fm.Root(), back.Root());
    }
}

TEST_F(Listing, OlderListingsWithAMarkLikeFirstNameStillLoad)
{
    // Written in Windows-1252 by older versions: the first name's "ï»¿" are
    // the mark's bytes, but what follows is no UTF-8.
    WriteFile(file, "\xEF\xBB\xBF" "c:\\\t\t1\t0\t0\t0\t0\t0\t\t0\t\t\r\n"
                "\xEF\xBB\xBF" "c:\\caf\xE9.txt\t\xEF\xBB\xBF" "c:\\\t0\t0\t0\t0\t3\t0\t\t0\t\t\r\n");
    TStubFileManager fm;
    Prepare(fm);
    ASSERT_TRUE(fm.LoadListing(file, false)) << fm.ListingError().toStdString();
    EXPECT_TRUE(fm.ListingError().isEmpty()) << fm.ListingError().toStdString();
    // The drive's name keeps its three leading characters, so the path has to be looked up with
    // them.
    TFileTreeItem *cafe = fm.FindItem(S("ï»¿c:\\café.txt"));
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->Entry()->Size, 3);
}

TEST_F(Listing, MissingFileSetsUpSpecialFoldersWhenAsked)
{
    TStubFileManager fm;
    Prepare(fm);
    // A missing listing is a normal first start, not a failure. The second argument decides
    // whether the special folders are then set up, as the two calls show.
    EXPECT_TRUE(fm.LoadListing(base + S("none.dat"), false));
    EXPECT_EQ(fm.SpecialsSetUp, 0);
    EXPECT_TRUE(fm.LoadListing(base + S("none.dat"), true));
    EXPECT_EQ(fm.SpecialsSetUp, 1);
    EXPECT_EQ(fm.Root()->GetChildCount(), 0);
}

TEST_F(Listing, FailedWriteIsReported)
{
    TStubFileManager fm;
    Prepare(fm);
    Add(fm.Root(), S("c:\\"), true);
    // A plain file takes the place of the folder, so the listing's folder cannot be made and the
    // save has to fail with a reason.
    WriteFile(dir.path() + S("/blocked"), "x");
    EXPECT_FALSE(fm.SaveListing(dir.path() + S("/blocked/Files.dat")));
    EXPECT_FALSE(fm.ListingError().isEmpty());
}

TEST_F(Listing, SavingMakesMissingThumbnailsOfLocalCopies)
{
    TStubFileManager fm;
    Prepare(fm);
    TFileTreeItem *c = Add(fm.Root(), S("c:\\"), true);
    TFileTreeItem *pic = Add(c, S("c:\\pic.png"), false, 10);
    // The copy is larger than a thumbnail and its ThumbnailPath is still empty, which is the state
    // in which a save makes one.
    pic->Entry()->LocalPath = MakePicture(base + S("pic.png"), 200, 100);
    ASSERT_TRUE(fm.SaveListing(file));
    EXPECT_EQ(pic->Entry()->ThumbnailPath, base + S("tmb_pic.jpg"));
    // The thumbnail's name is already in the row, so it has to be made before the row is written
    // and not after the save.
    EXPECT_TRUE(ReadFile(file).contains("\tpic.png\t0\ttmb_pic.jpg\t\r\n"));
}

TEST(FileManagerThumbnails, MakesJpegWithTheLongerSideScaled)
{
    ThumbnailWriterInstalled thumbnails;
    QTemporaryDir dir;
    TStubFileManager fm;
    // The longer side comes down to 96 and the other follows: 192 x 100 gives 100 * 96 / 192 = 50.
    // For 97 x 1 the short side would be 0.99 and must come out as 1, not 0. A picture with no
    // side above 96 needs no thumbnail.
    const struct {
        int width, height;
        QSize thumbnail; // empty: none made
    } cases[] = {
        {192, 100, QSize(96, 50)},
        {100, 192, QSize(50, 96)},
        {300, 300, QSize(96, 96)},
        {97, 1, QSize(96, 1)},
        {50, 40, QSize()},
        {96, 96, QSize()},
    };
    for (const auto &c : cases) {
        // The picture has the same name in each case, so each case gets its own folder; in a
        // shared one the second thumbnail would be called "tmb_shot[2].jpg".
        QTemporaryDir sub(dir.path() + S("/XXXXXX"));
        const QString picture = MakePicture(sub.path() + S("/shot.1.png"), c.width, c.height);
        const QString thumbnail = fm.MakeThumbnail(picture, 96);
        if (c.thumbnail.isEmpty()) {
            EXPECT_TRUE(thumbnail.isEmpty()) << c.width << "x" << c.height;
            continue;
        }
        EXPECT_EQ(thumbnail, sub.path() + S("/tmb_shot.jpg"));
        // The reader tells the format and size of the file that was written, without trusting its
        // name.
        QImageReader reader(thumbnail);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), c.thumbnail) << c.width << "x" << c.height;
    }

    // Not a picture, or not there.
    WriteFile(dir.path() + S("/notes.jpg"), "text");
    EXPECT_TRUE(fm.MakeThumbnail(dir.path() + S("/notes.jpg"), 96).isEmpty());
    EXPECT_TRUE(fm.MakeThumbnail(dir.path() + S("/none.png"), 96).isEmpty());

    // Two pictures whose thumbnail names agree keep their own thumbnails.
    const QString first = fm.MakeThumbnail(MakePicture(dir.path() + S("/a.png"), 200, 200), 96);
    // The name is cut at the first dot, so "a.bmp.png" also asks for "tmb_a.jpg". That name is
    // taken, and the number keeps the first picture's thumbnail from being overwritten.
    const QString second = fm.MakeThumbnail(MakePicture(dir.path() + S("/a.bmp.png"), 200, 200), 96);
    EXPECT_EQ(first, dir.path() + S("/tmb_a.jpg"));
    EXPECT_EQ(second, dir.path() + S("/tmb_a[2].jpg"));
}

TEST(FileManagerThumbnails, NoneWithoutAWriter)
{
    QTemporaryDir dir;
    TStubFileManager fm;
    // At 300 x 300 the picture is large enough for a thumbnail, so the missing writer is the one
    // reason that none is made.
    EXPECT_TRUE(fm.MakeThumbnail(MakePicture(dir.path() + S("/big.png"), 300, 300), 96).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + S("/tmb_big.jpg")));
}

TEST(FileManagerLocalFiles, LocalCopiesStayInTheBase)
{
    QTemporaryDir dir;
    TStubFileManager fm;
    fm.ListingBase = dir.path() + S("/Files/");
    QDir().mkpath(fm.ListingBase);
    // Just the last part of the phone's path is used, so files from different folders meet in the
    // same base folder.
    EXPECT_EQ(fm.LocalCopyPath(S("c:\\Images\\a.jpg")), dir.path() + S("/Files/a.jpg"));
    WriteFile(dir.path() + S("/Files/a.jpg"), "x");
    EXPECT_EQ(fm.LocalCopyPath(S("e:\\A.jpg")), dir.path() + S("/Files/A.jpg")); // host names keep case
    // The name is taken by the file written above, so a number goes in before the extension. Phone
    // paths that differ in their folders thus do not share one copy.
    EXPECT_EQ(fm.LocalCopyPath(S("e:\\a.jpg")), dir.path() + S("/Files/a[2].jpg"));
    // A name of two dots would lead out of the base, so it is replaced by "_".
    EXPECT_EQ(fm.LocalCopyPath(S("c:\\x\\..")), dir.path() + S("/Files/_"));
    // A forward slash separates folders here too, so what remains is "b.jpg" and not a path that
    // climbs out.
    EXPECT_EQ(fm.LocalCopyPath(S("c:\\x\\a/../../b.jpg")), dir.path() + S("/Files/b.jpg"));
}

TEST(FileManagerLocalFiles, ArchiveMovesIntoTheKeepFolderOrDeletes)
{
    QTemporaryDir dir;
    TStubFileManager fm;
    const QString local = dir.path() + S("/a.jpg");

    EXPECT_TRUE(fm.ArchiveLocalFile(local).isEmpty()); // not there: nothing
    WriteFile(local, "1");
    // With no KeepFolder set the file is deleted, and the empty answer means that there is no
    // archived name.
    EXPECT_TRUE(fm.ArchiveLocalFile(local).isEmpty());
    EXPECT_FALSE(QFile::exists(local));

    fm.KeepFolder = dir.path() + S("/Kept");
    WriteFile(local, "2");
    // The answer is the name inside the keep folder, without the folder itself. The folder did not
    // exist before and is made on the way.
    EXPECT_EQ(fm.ArchiveLocalFile(local), S("a.jpg"));
    WriteFile(local, "3");
    // A second file of the same name gets a number, so the one archived earlier is kept, as the
    // contents below confirm.
    EXPECT_EQ(fm.ArchiveLocalFile(local), S("a[2].jpg"));
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_EQ(ReadFile(fm.KeepFolder + S("/a.jpg")), QByteArray("2"));
    EXPECT_EQ(ReadFile(fm.KeepFolder + S("/a[2].jpg")), QByteArray("3"));

    // A keep folder that cannot be made: the copy is kept, not lost.
    WriteFile(dir.path() + S("/blocked"), "x");
    fm.KeepFolder = dir.path() + S("/blocked/Kept");
    WriteFile(local, "4");
    // The answer is empty here as well, so a caller cannot tell a deleted file from one that
    // stayed in place by the answer alone.
    EXPECT_TRUE(fm.ArchiveLocalFile(local).isEmpty());
    EXPECT_EQ(ReadFile(local), QByteArray("4"));
}

TEST_F(Listing, DeviceEntryWritesTheFileAndReportsARefusal)
{
    TStubFileManager fm;
    Prepare(fm);
    TFileTreeItem *c = Add(fm.Root(), S("c:\\"), true);
    Add(c, S("c:\\a.txt"), false, 5, 39338.5);
    ASSERT_TRUE(fm.SaveListing(file));
    FailDevice roomy(FailDevice::Unlimited);
    ASSERT_TRUE(fm.SaveListingTo(roomy)) << fm.ListingError().toStdString();
    // Saving to a device and saving to a file must give the same bytes, so the refusal tested
    // below concerns the same output.
    EXPECT_EQ(roomy.Written(), ReadFile(file));

    // The drive's row alone takes 23 bytes, so the device refuses before the listing is complete,
    // and its reason must reach ListingError.
    FailDevice full(20);
    EXPECT_FALSE(fm.SaveListingTo(full));
    EXPECT_TRUE(fm.ListingError().contains(S("No space left on device"))) << fm.ListingError().toStdString();
}

// "Files.dat" read and written again: tests/data/link/phone/Files-<case>.dat.
// What the reader accepts in other forms (a date with ",") comes out in the
// program's own.
class ListingGolden : public GoldenTest
{
};

TEST_P(ListingGolden, WrittenListingIsAsReferenced)
{
    QTemporaryDir dir;
    TStubFileManager fm;
    // Each case gets an empty base folder, so the result cannot depend on files left over from
    // another run.
    fm.ListingBase = dir.path() + S("/");
    // The input must load without an error; damaged listings are covered by the tests above.
    ASSERT_TRUE(fm.LoadListing(GetParam().input, false)) << fm.ListingError().toStdString();
    QBuffer out;
    // The listing goes into memory, where its bytes can be compared with the reference directly.
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(fm.SaveListingTo(out)) << fm.ListingError().toStdString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), out.data(), GoldenForm::Text));
}

// Each file that matches the pattern becomes a case of its own, so a new listing is covered by
// adding its data file.
ZANDREL_GOLDEN_ROWS(ListingGolden, "link/phone", "Files-*.dat");
