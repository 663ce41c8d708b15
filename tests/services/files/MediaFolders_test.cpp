// The families' drives and media folders, and the media kinds and counts of
// the file tree, on a phone that is not connected.

#include "FilesTestSupport.h"

#include "link/phone/DirList.h"
#include "link/phone/MediaLists.h"
#include "services/files/MediaFolders.h"

#include <gtest/gtest.h>

namespace {

// A file manager on a phone whose system service has no link. The phone hands out its fields at
// each call, so a test may change the model or the card after SetUp and the next question to the
// manager is answered for the new phone.
class MediaFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        phone.System = &system;
        files.SetPhone(&phone);
    }

    // The special folders as "kinds:path", in list order.
    QStringList Specials() const
    {
        // Kinds is written as a number: in the tables below 1 goes with image folders, 2 with
        // sounds, 4 with videos, and 7 is their sum. Paths are written as stored, so a comparison
        // pins their letter case and the order of the list too.
        QStringList result;
        for (int i = 0; i < files.SpecialFolders().Count(); ++i)
            result << QStringLiteral("%1:%2").arg(files.SpecialFolders().At(i).Kinds).arg(files.SpecialFolders().At(i).Path);
        return result;
    }

    // The system and the phone are declared before the manager that is given the phone's address,
    // so they are destroyed after it.
    T7650System system;
    FakeFilesPhone phone;
    TFileManager files;
};

TEST(FamilyDriveKindTest, ByFamilyAndByVolumeInformation)
{
    struct Row
    {
        qint32 model;
        const char *path;
        int mediaType; // -1: no volume information
        int expected;
    };
    // Without volume information the model decides which letter is the card: E for 6600, D for
    // 9300 and 900. Only the drive letter of the path counts, in either case, so "D:\a" on a 9300
    // is the card. With volume information the letter no longer matters: drive E of a 6600 becomes
    // ROM with media type 7.
    const Row rows[] = {
        {6600, "c:\\x\\", -1, dkPhoneMemory}, {6600, "E:\\", -1, dkMemoryCard}, {6600, "z:\\", -1, dkROM},
        {6600, "d:\\", -1, dkOther},          {9300, "e:\\", -1, dkOther},      {9300, "D:\\a", -1, dkMemoryCard},
        {900, "d:\\", -1, dkMemoryCard},      {900, "z:\\", -1, dkROM},         {900, "e:\\", -1, dkOther},
        {0, "c:\\", -1, dkPhoneMemory},       {0, "e:\\", -1, dkOther},         {6600, "", -1, dkOther},
        // What the phone says of the drive decides.
        {9300, "e:\\", 3, dkMemoryCard},      {6600, "e:\\", 7, dkROM},         {6600, "e:\\", 9, dkPhoneMemory},
        {6600, "c:\\", 6, dkPhoneMemory},     {6600, "c:\\", 5, dkOther},
    };
    for (const Row &row : rows) {
        TVolumeInfo volume;
        // For -1 the cast gives 65535, but that value is never read, because such rows pass a null
        // pointer instead of the volume.
        volume.MediaType = quint16(row.mediaType);
        EXPECT_EQ(FamilyDriveKind(row.model, QString::fromLatin1(row.path), row.mediaType < 0 ? nullptr : &volume),
                  row.expected)
            << row.model << " " << row.path << " " << row.mediaType;
    }
}

TEST_F(MediaFoldersTest, GetDriveKindWithoutAPhoneIsOther)
{
    // This manager never gets a phone, so there is no model to judge by and even drive C is
    // dkOther.
    TFileManager alone;
    EXPECT_EQ(alone.GetDriveKind(QStringLiteral("c:\\")), dkOther);
    // The phone here has no card letter set; E is the card because the model is 6600.
    EXPECT_EQ(files.GetDriveKind(QStringLiteral("e:\\")), dkMemoryCard);
}

TEST_F(MediaFoldersTest, StandardFolderByFamilyAndLocation)
{
    // The kind counts 1 for images, 2 for sounds and 3 for videos. These are not the bits of the
    // special folders, where videos are 4.
    struct Row
    {
        qint32 model;
        char card;
        int kind;
        int location;
        const char *expected;
    };
    // Letter case shows where a path comes from. The 6600 takes the phone's card letter, so card E
    // and kind 2 give "E:\sounds\digital\", while the 10008 has its whole card path fixed with a
    // small "e:". A location that is neither phone memory nor card can still lead to drive C, as
    // for the 6600 with kind 3 at location 0.
    const Row rows[] = {
        {7650, 'E', 1, dkMemoryCard, ""},
        {7650, 'E', 1, dkPhoneMemory, "c:\\Nokia\\Images\\"},
        {6600, 'E', 2, dkMemoryCard, "E:\\sounds\\digital\\"},
        {6600, 0, 2, dkMemoryCard, ""},
        {6600, 'E', 3, 0, "c:\\Nokia\\Videos\\"},
        {6600, 'E', 0, dkROM, "c:\\"},
        {6600, 'E', 4, dkPhoneMemory, ""},
        {10008, 'E', 1, dkMemoryCard, "e:\\media files\\image\\"},
        {900, 'D', 1, dkMemoryCard, "d:\\media files\\image\\"},
        {900, 'D', 2, dkROM, "c:\\documents\\media files\\audio\\unfiled\\"},
        {9300, 'D', 3, dkPhoneMemory, "C:\\Documents\\"},
        {9300, 'D', 1, dkMemoryCard, "D:\\"},
        {9300, 0, 1, dkMemoryCard, ""},
        {7710, 'D', 1, dkROM, ""},
        // A Symbian 9 phone is asked, and only while it is connected.
        {73, 'E', 1, dkPhoneMemory, ""},
        {73, 'E', 0, dkMemoryCard, ""},
        {10008, 'E', 2, dkPhoneMemory, "c:\\documents\\media files\\audio\\unfiled\\"},
    };
    // The 9300 gives this folder back unchanged for its phone memory, whatever it is asked for:
    // the row with kind 3 expects it for videos.
    files.DefaultFolder = QStringLiteral("C:\\Documents\\");
    for (const Row &row : rows) {
        phone.Model = row.model;
        // A card of 0 becomes a null letter, which stands for a phone without a card.
        phone.FixedCardLetter = row.card ? QChar::fromLatin1(row.card) : QChar();
        EXPECT_EQ(files.GetStandardFolder(row.kind, row.location), QString::fromLatin1(row.expected))
            << row.model << " kind " << row.kind << " at " << row.location;
    }
}

TEST_F(MediaFoldersTest, SpecialFoldersOfEachModelClass)
{
    // Capital and small drive letters are mixed on purpose: "E:" entries are made with the phone's
    // card letter, "e:" entries are fixed. The order counts as well, so a folder added to the
    // tables must be added here at the same place.
    const QStringList series60 = {
        "1:c:\\Nokia\\Images\\",  "1:E:\\images\\",      "1:z:\\nokia\\images\\", "2:c:\\Nokia\\sounds\\digital\\",
        "2:E:\\sounds\\digital\\", "2:c:\\system\\sounds\\", "2:c:\\nokia\\sounds\\", "2:e:\\sounds\\",
        "2:e:\\nokia\\sounds\\",  "7:e:\\others\\",      "2:z:\\nokia\\sounds\\", "2:z:\\system\\sounds\\",
        "4:c:\\Nokia\\Videos\\",  "4:E:\\Videos\\",      "7:c:\\nokia\\",         "7:e:\\"};
    QStringList model6680 = series60;
    // The 6680 differs from the other two only by the missing ROM image folder; the order of the
    // rest is unchanged.
    model6680.removeAll(QStringLiteral("1:z:\\nokia\\images\\"));
    const QString uiq = QStringLiteral("c:\\documents\\media files\\");
    struct Row
    {
        qint32 model;
        char card;
        QStringList expected;
    };
    // The 9300 and the 7710 begin with the default folder and the root of the card, then add their
    // own ROM folders. The 7650 has entries on C and Z only, even though its phone reports a card
    // in E. The 900 and the 10008 share the folders in phone memory but have their card folders on
    // D and E. Model 0 has no special folders at all.
    const Row rows[] = {
        {3650, 'E', series60},
        {6600, 'E', series60},
        {6680, 'E', model6680},
        {73, 'E', {"2:z:\\data\\sounds\\", "2:z:\\system\\sounds\\", "7:c:\\data\\", "7:e:\\"}},
        {9300, 'D',
         {"7:C:\\Documents\\", "7:D:\\", "1:z:\\Documents\\Wallpapers\\APE\\", "1:z:\\Documents\\WWW\\",
          "2:z:\\system\\ringing_tones\\", "2:z:\\system\\sounds\\"}},
        {7710, 'D',
         {"7:C:\\Documents\\", "7:D:\\", "1:z:\\Mydocs\\", "2:z:\\system\\ringing tones\\", "2:z:\\system\\sounds\\"}},
        {900, 'D',
         {"1:" + uiq + "image\\", "1:d:\\media files\\image\\", "2:" + uiq + "audio\\unfiled\\",
          "2:d:\\media files\\audio\\unfiled\\", "4:" + uiq + "video\\unfiled\\",
          "4:d:\\media files\\video\\unfiled\\"}},
        {10008, 'E',
         {"1:" + uiq + "image\\", "1:e:\\media files\\image\\", "2:" + uiq + "audio\\unfiled\\",
          "2:e:\\media files\\audio\\unfiled\\", "2:a:\\documents\\RingTone\\",
          "2:z:\\documents\\RingTone\\", "4:" + uiq + "video\\unfiled\\",
          "4:e:\\media files\\video\\unfiled\\", "2:Z:\\Resource\\SystemSounds\\Default\\",
          "7:c:\\Media files\\", "7:e:\\"}},
        {7650, 'E',
         {"1:c:\\Nokia\\Images\\", "1:z:\\nokia\\images\\", "2:c:\\Nokia\\sounds\\digital\\",
          "2:c:\\system\\sounds\\", "2:c:\\nokia\\sounds\\", "2:z:\\nokia\\sounds\\", "2:z:\\system\\sounds\\",
          "4:c:\\Nokia\\Videos\\", "7:c:\\nokia\\"}},
        {0, 'E', {}},
    };
    for (const Row &row : rows) {
        // Both the list and the tree start empty for each model, so nothing from the row before
        // can enter the comparison.
        files.SpecialFolders().Clear();
        files.Root()->Clear();
        phone.Model = row.model;
        phone.FixedCardLetter = QChar::fromLatin1(row.card);
        // Must be set before InitSpecialFolders, which takes it as the first entry for the 9300
        // and the 7710.
        files.DefaultFolder = QStringLiteral("C:\\Documents\\");
        files.InitSpecialFolders(0x1234);
        EXPECT_EQ(Specials(), row.expected) << "model " << row.model;
    }
}

TEST_F(MediaFoldersTest, SpecialFoldersGrowTheTreeWithTheCardsVolume)
{
    phone.Model = 6600;
    phone.FixedCardLetter = QLatin1Char('E');
    files.InitSpecialFolders(0x1234);
    // Volume 0 in the search matches a folder of whatever volume: the card's folder is found
    // although its own id is 0x1234.
    const TFileTreeItem *onCard = files.Root()->FindDescendant(QStringLiteral("e:\\sounds\\"), 0);
    const TFileTreeItem *onPhone = files.Root()->FindDescendant(QStringLiteral("c:\\nokia\\sounds\\"), 0);
    ASSERT_TRUE(onCard && onPhone);
    // The id given to InitSpecialFolders goes to the folders on the card only; those in phone
    // memory keep 0. This is what lets the tree tell the folders of two cards with the same drive
    // letter apart.
    EXPECT_EQ(onCard->VolumeId, 0x1234u);
    EXPECT_EQ(onPhone->VolumeId, 0u);
}

TEST_F(MediaFoldersTest, SpecialFoldersKeepThePhonesSpellingOfDrivesAndFolders)
{
    // The phone listed drive C and its "Nokia" folder; the tables spell
    // them "c:" and "nokia".
    phone.Model = 6600;
    phone.FixedCardLetter = QLatin1Char('E');
    // The phone's listing has to come first: InitSpecialFolders then finds these nodes and hangs
    // its folders below them instead of making its own.
    AddNode(files, QStringLiteral("C:\\"));
    AddNode(files, QStringLiteral("C:\\Nokia\\"));

    files.InitSpecialFolders(0x1234);

    // The search ignores letter case, so the small "c:" finds the node, and GetPath shows the
    // spelling the node was first given.
    EXPECT_EQ(files.FindItem(QStringLiteral("c:\\"))->GetPath(), QStringLiteral("C:\\"));
    EXPECT_EQ(files.FindItem(QStringLiteral("c:\\nokia\\"))->GetPath(), QStringLiteral("C:\\Nokia\\"));
    const TFileTreeItem *digital = files.FindItem(QStringLiteral("c:\\nokia\\sounds\\digital\\"));
    ASSERT_NE(digital, nullptr);
    // One path with two sources: "C:\Nokia\" is the phone's spelling, "sounds\digital\" comes from
    // the tables.
    EXPECT_EQ(digital->GetPath(), QStringLiteral("C:\\Nokia\\sounds\\digital\\"));
    // A drive learnt from the tables alone has the phone's capital letter.
    for (const char *drive : {"e:\\", "z:\\"}) {
        const TFileTreeItem *node = files.Root()->FindDescendant(QString::fromLatin1(drive), 0);
        ASSERT_NE(node, nullptr) << drive;
        EXPECT_EQ(node->GetPath(), QString::fromLatin1(drive).toUpper());
    }
}

TEST_F(MediaFoldersTest, MediaKindsOfFoldersAndFiles)
{
    TSpecialDirectoryList &specials = files.SpecialFolders();
    specials.Add(QStringLiteral("c:\\twice\\"), sdfImages);
    // The same folder again in other letter case. The later entry wins, so the folder counts as
    // sounds and not as mixed, unlike c:\fourteen\, whose single entry has several kinds.
    specials.Add(QStringLiteral("C:\\TWICE\\"), sdfSounds);
    specials.Add(QStringLiteral("c:\\fourteen\\"), sdfImages | sdfSounds | sdfVideos);
    specials.Add(QStringLiteral("c:\\sixteen\\"), sdfAllKinds);
    specials.Add(QStringLiteral("c:\\pics\\"), sdfImages);
    specials.Add(QStringLiteral("c:\\clips\\"), sdfVideos);

    for (const char *folder : {"c:\\twice\\", "c:\\fourteen\\", "c:\\sixteen\\"})
        AddNode(files, QString::fromLatin1(folder));
    AddNode(files, QStringLiteral("c:\\pics\\a.jpg"));
    AddNode(files, QStringLiteral("c:\\pics\\sub\\b.JPG"));
    AddNode(files, QStringLiteral("c:\\pics\\mixed\\c.png"));
    // A sound beside the picture c.png makes this folder mixed, although it lies inside a folder
    // marked for images.
    AddNode(files, QStringLiteral("c:\\pics\\mixed\\ring.mp3"));
    AddNode(files, QStringLiteral("c:\\pics\\mixed\\notes.txt"));
    AddNode(files, QStringLiteral("c:\\pics\\_PAlbTN\\a.jpg"));
    AddNode(files, QStringLiteral("c:\\clips\\Images_tn\\"));
    AddNode(files, QStringLiteral("c:\\other\\x.3gp"));

    struct Row
    {
        const char *path;
        int expected;
    };
    const Row rows[] = {
        {"c:\\twice\\", pmkSounds},          {"c:\\fourteen\\", pmkMixed},   {"c:\\sixteen\\", pmkMixed},
        {"c:\\pics\\", pmkImages},           {"c:\\pics\\sub\\", pmkImages}, {"c:\\pics\\mixed\\", pmkMixed},
        {"c:\\pics\\_PAlbTN\\", pmkThumbnails}, {"c:\\pics\\_PAlbTN\\a.jpg", pmkThumbnails},
        {"c:\\clips\\Images_tn\\", pmkThumbnails}, {"c:\\other\\", pmkOther}, {"c:\\other\\x.3gp", pmkVideos},
        {"c:\\pics\\mixed\\ring.mp3", pmkSounds}, {"c:\\pics\\mixed\\notes.txt", pmkOther},
    };
    for (const Row &row : rows) {
        const TFileTreeItem *node = files.FindItem(QString::fromLatin1(row.path));
        ASSERT_TRUE(node) << row.path;
        EXPECT_EQ(files.GetMediaKind(node), row.expected) << row.path;
    }
    EXPECT_EQ(files.GetMediaKind(nullptr), pmkOther);
    EXPECT_EQ(files.GetMediaKind(files.Root()), pmkOther);
    // Asked as a file, a folder is pmkOther, while GetMediaKind calls the same item pmkImages.
    // Code that may hold either a file or a folder needs GetMediaKind.
    EXPECT_EQ(files.GetFileMediaKind(files.FindItem(QStringLiteral("c:\\pics\\"))), pmkOther);

    const TFileTreeItem *drive = files.FindItem(QStringLiteral("c:\\"));
    const TFileTreeItem *other = files.FindItem(QStringLiteral("c:\\other\\"));
    const TFileTreeItem *pics = files.FindItem(QStringLiteral("c:\\pics\\"));
    EXPECT_TRUE(files.ContainsKind(drive, pmkVideos)); // the phone memory holds anything
    EXPECT_FALSE(files.ContainsKind(other, pmkVideos)); // no video folder, whatever its files
    EXPECT_TRUE(files.ContainsKind(pics, pmkSounds)); // through its mixed folder
    // The folder sub lies beside the mixed folder, not above it, and has only b.JPG, so looking
    // down from it finds no sounds.
    EXPECT_FALSE(files.ContainsKind(files.FindItem(QStringLiteral("c:\\pics\\sub\\")), pmkSounds));
    // Kind 0, and mask 1 in the next check, ask for nothing in particular: they hold even for
    // c:\other\, which was just refused for videos.
    EXPECT_TRUE(files.ContainsKind(other, 0));
    EXPECT_TRUE(files.ContainsKindMask(other, 1));
    EXPECT_TRUE(files.ContainsKindMask(pics, MediaKindBit(pmkVideos) | MediaKindBit(pmkImages)));
    EXPECT_FALSE(files.ContainsKindMask(files.FindItem(QStringLiteral("c:\\pics\\sub\\")), MediaKindBit(pmkVideos)));
}

TEST_F(MediaFoldersTest, CountsSkipAnotherCardAndSizesPassFourGigabytes)
{
    phone.Model = 6600;
    phone.FixedCardLetter = QLatin1Char('E');
    phone.FixedCardId = 0x1111;
    files.SpecialFolders().Add(QStringLiteral("e:\\images\\"), sdfImages);
    // One such size is already more than a signed 32-bit number can hold, and two make
    // 6,000,000,000, more than the 4,294,967,295 of an unsigned one. The totals are right only if
    // every step of the sum is done in 64 bits.
    const qint64 big = 3'000'000'000;
    AddNode(files, QStringLiteral("e:\\images\\a.jpg"), big, 0x1111);
    AddNode(files, QStringLiteral("e:\\images\\b.jpg"), big, 0x1111);
    // A sound in an images folder shows that counts go by the kind of each file, not of its
    // folder: it is in the 3 files of every kind but not in the 2 images.
    AddNode(files, QStringLiteral("e:\\images\\song.mp3"), 10, 0x1111);
    TFileTreeItem *card = files.FindItem(QStringLiteral("e:\\"));
    ASSERT_TRUE(card);

    EXPECT_EQ(files.CountFiles(card, 0, 0x1111), 3);
    // Volume 0 sets no limit to one card, so the files of 0x1111 are counted. A different id, as
    // in the next check, leaves them all out.
    EXPECT_EQ(files.CountFiles(card, pmkImages, 0), 2);
    EXPECT_EQ(files.CountFiles(card, pmkImages, 0x2222), 0);
    EXPECT_EQ(files.GetTotalSize(card, pmkImages, 0x1111), 2 * big);
    // Kind 0 adds the 10 bytes of the song to the two pictures, 6,000,000,010 in all.
    EXPECT_EQ(files.GetTotalSize(card, 0, 0x1111), 2 * big + 10);
    EXPECT_EQ(files.GetTotalSize(card, pmkImages, 0x2222), 0);
    // These lists take neither a start folder nor a volume. The files found here belong to the
    // card the phone reports, as both have the id 0x1111.
    EXPECT_EQ(files.GetImageFiles().size(), 2);
    EXPECT_EQ(files.GetSoundFiles().size(), 1);
    EXPECT_TRUE(files.GetVideoFiles().isEmpty());
}

TEST_F(MediaFoldersTest, CanModifyNeitherReadOnlyNorRom)
{
    TFileTreeItem *plain = AddNode(files, QStringLiteral("c:\\a.txt"));
    TFileTreeItem *locked = AddNode(files, QStringLiteral("c:\\b.txt"));
    locked->Entry()->IsReadOnly = true;
    // Its entry is made just like that of the plain file, without the read-only mark, so it is the
    // drive alone that makes CanModify refuse it.
    TFileTreeItem *rom = AddNode(files, QStringLiteral("Z:\\c.txt"));
    EXPECT_TRUE(files.CanModify(plain));
    EXPECT_FALSE(files.CanModify(locked));
    EXPECT_FALSE(files.CanModify(rom));
    // No item at all is answered with false, so a caller may pass on the result of a search that
    // found nothing.
    EXPECT_FALSE(files.CanModify(nullptr));
}

} // namespace
