// The Files service of a phone session against the simulated agent: what a
// connect sets up, and the file tree and special folders kept across a save
// and a restart.

#include "link/phone/DirList.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/files/FilesPhoneService.h"
#include "support/SetAsideBeforeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kComNumber = 11;
const QString kSimIMEI = QStringLiteral("352099001761481");

const char kFilesPhoneJson[] = R"({
  "folders": [ "C:\\Data\\Images\\" ],
  "files": [
    { "path": "C:\\Nokia\\Images\\a.jpg", "text": "aaaaa", "modified": "2007-01-02T03:04:05" },
    { "path": "C:\\Nokia\\Sounds\\Digital\\ring.mp3", "text": "ring" },
    { "path": "E:\\Images\\card.jpg", "text": "card" }
  ]
})";

QStringList TreePaths(const TFileTreeItem *root)
{
    QStringList paths;
    std::function<void(const TFileTreeItem *)> visit = [&](const TFileTreeItem *node) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            const TFileTreeItem *child = node->GetChild(i);
            paths << QStringLiteral("%1 %2 %3").arg(child->GetPath()).arg(child->VolumeId).arg(child->Entry()->Size);
            visit(child);
        }
    };
    visit(root);
    return paths;
}

class FilesPhoneTest : public ::testing::Test
{
protected:
    FilesPhoneTest() : sim(PhoneDescription::FromJson(QByteArray(kFilesPhoneJson))) {}

    void SetUp() override
    {
        QDir(PhonesFolder()).removeRecursively();
        ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
        phone.AddService(std::make_unique<TFilesPhoneService>(phone));
        files = PhoneFiles(phone);
        ASSERT_NE(files, nullptr);
    }

    void TearDown() override
    {
        phone.System().StopKeepAlive();
        sim.Stop();
        QDir(PhonesFolder()).removeRecursively();
    }

    void Connect()
    {
        auto link = std::make_unique<TComReader>();
        link->SetPortNumber(kComNumber);
        ASSERT_TRUE(link->Open(false));
        ASSERT_EQ(link->GetIMEI(), kSimIMEI);
        phone.Attach(link.release());
        ASSERT_TRUE(phone.IsConnected());
        ASSERT_TRUE(sim.WaitForIdle(3000));
    }

    int KindsOf(const TFilesPhoneService &service, const char *path) const
    {
        const int index = service.SpecialFolders().IndexOf(QString::fromLatin1(path));
        return index < 0 ? -1 : service.SpecialFolders().At(index).Kinds;
    }

    PhoneSim sim;
    TSymbianPhone phone;
    TFilesPhoneService *files = nullptr;
};

TEST_F(FilesPhoneTest, AConnectSetsTheDefaultFolderAndTheSpecialFolders)
{
    Connect();
    EXPECT_EQ(files->DefaultFolder, QStringLiteral("C:\\Data\\Images\\"));
    EXPECT_EQ(files->DefaultFolder, phone.DefaultFolder());
    EXPECT_EQ(files->CardUniqueId(), phone.GetMemoryCardUniqueId());
    EXPECT_TRUE(files->HasMemoryCard());
    // Only the folders the phone has are registered.
    EXPECT_EQ(KindsOf(*files, "c:\\Nokia\\Images\\"), sdkImages);
    EXPECT_EQ(KindsOf(*files, "c:\\nokia\\sounds\\"), sdkSounds);
    EXPECT_EQ(KindsOf(*files, "c:\\Nokia\\Videos\\"), -1);
    EXPECT_EQ(KindsOf(*files, "e:\\"), sdkAll);
    const TFileTreeItem *card = files->Root()->FindChild(QStringLiteral("e:\\"), 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->VolumeId, phone.GetMemoryCardUniqueId());
    EXPECT_EQ(files->GetDriveKind(card), dkMemoryCard);
}

// A "Specials.dat" with lines that did not read is never written over with
// the lines that did: the save sets it aside first, and where it cannot be,
// the save is refused and the file stays as it was.
TEST(FilesPhoneCache, SpecialFoldersNotReadWholeAreSetAsideBeforeASaveWritesOverThem)
{
    // "c:\A\" as the hex of its wide text, then a line that does not read.
    const QByteArray damaged = "1\t0063003A005C0041005C\r\n"
                               "x\t0041\r\n";
    const TUnreadCacheRow rows[] = {{"a line that does not read", damaged}};
    ExpectSetAsideBeforeASave(QString::fromLatin1(TFilesPhoneService::SpecialsFileName), rows,
                              [](const QString &folder, bool, QString *error) {
                                  TSymbianPhone phone;
                                  phone.AddService(std::make_unique<TFilesPhoneService>(phone));
                                  TFilesPhoneService *files = PhoneFiles(phone);
                                  EXPECT_NE(files, nullptr);
                                  if (!files)
                                      return false;
                                  files->LoadFromDisk(folder);
                                  EXPECT_GE(files->SpecialFolders().IndexOf(QStringLiteral("c:\\A\\")), 0);
                                  return files->SaveToDisk(folder, true, error);
                              });
}

TEST_F(FilesPhoneTest, TheFileTreeSurvivesASaveAndARestart)
{
    Connect();
    ASSERT_TRUE(files->ReadTree(files->Root(), 0, true, true, {}));
    TFileTreeItem *picture = files->FindItem(QStringLiteral("c:\\nokia\\images\\a.jpg"));
    ASSERT_NE(picture, nullptr);
    int status = -1;
    ASSERT_TRUE(files->DownloadFile(picture, status, true, {}));
    const QString local = picture->Entry()->LocalPath;
    EXPECT_EQ(QFileInfo(local).absolutePath(), QDir(phone.GetDataDir()).filePath(QStringLiteral("Files")));
    // The user's own choice of kinds, which the family would not make.
    files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfSounds);
    const QStringList paths = TreePaths(files->Root());
    ASSERT_TRUE(paths.size() > 5);

    phone.SetDataLoaded();
    ASSERT_TRUE(phone.SaveToDisk(true)) << phone.LastSaveError().toStdString();
    const QDir folder(phone.GetDataDir());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Files/Files.dat"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Files/Specials.dat"))));

    TSymbianPhone back;
    back.SetIMEI(kSimIMEI);
    back.AddService(std::make_unique<TFilesPhoneService>(back));
    back.LoadData(false);
    TFilesPhoneService *loaded = PhoneFiles(back);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(back.GetModelNumber(), phone.GetModelNumber());

    // Every node comes back (the family's folders add their own nodes).
    const QStringList loadedPaths = TreePaths(loaded->Root());
    for (const QString &path : paths)
        EXPECT_TRUE(loadedPaths.contains(path, Qt::CaseInsensitive)) << path.toStdString();
    const TFileTreeItem *again = loaded->FindItem(QStringLiteral("c:\\nokia\\images\\a.jpg"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Entry()->LocalPath, local);
    // "Specials.dat" comes after the family's folders: its kinds stand, and a
    // family folder the phone did not have stays out.
    EXPECT_EQ(KindsOf(*loaded, "c:\\Nokia\\Images\\"), sdkSounds);
    EXPECT_EQ(KindsOf(*loaded, "c:\\Nokia\\Videos\\"), -1);
    EXPECT_EQ(KindsOf(*loaded, "e:\\"), sdkAll);
}

TEST_F(FilesPhoneTest, WhatACutUploadLeftGoesAtTheNextConnectionAlsoAfterARestart)
{
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    Connect();
    ASSERT_TRUE(files->ReadTree(files->Root(), 0, true, true, {}));
    QTemporaryDir computer;
    ASSERT_TRUE(computer.isValid());
    const QString local = computer.filePath(QStringLiteral("big.png"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(20000, 'n'));
    file.close();
    TFileTreeItem *images = files->FindItem(QStringLiteral("c:\\nokia\\images\\"));
    ASSERT_NE(images, nullptr);
    const QString partial = TFileManager::UploadTempName(images->GetPath() + QStringLiteral("big.png"));
    sim.HangUpAt(AgentRequest::WriteFileBlock, 3);
    int status = 0;
    EXPECT_EQ(files->UploadFile(images, QStringLiteral("big.png"), true, {}, status, local), nullptr);
    ASSERT_NE(sim.Phone().File(partial), nullptr);

    // The program starts again, and the phone is plugged in.
    TSymbianPhone back;
    back.SetIMEI(kSimIMEI);
    back.AddService(std::make_unique<TFilesPhoneService>(back));
    back.LoadData(false);
    ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
    auto link = std::make_unique<TComReader>();
    link->SetPortNumber(kComNumber);
    ASSERT_TRUE(link->Open(false));
    ASSERT_EQ(link->GetIMEI(), kSimIMEI);
    back.Attach(link.release());
    ASSERT_TRUE(back.IsConnected());
    ASSERT_TRUE(sim.WaitForIdle(3000));

    EXPECT_EQ(sim.Phone().File(partial), nullptr);
    EXPECT_EQ(sim.Phone().File(images->GetPath() + QStringLiteral("big.png")), nullptr);
    EXPECT_TRUE(PhoneFiles(back)->UnfinishedUploads().Load().isEmpty());
    back.System().StopKeepAlive();
}

// The standard folders are set up from a table in its own letters; once the
// phone lists them, the tree shows them as the phone spells them, also
// after the set-up that follows every read.
TEST_F(FilesPhoneTest, FoldersTakeThePhonesSpellingOfTheirNames)
{
    Connect();
    ASSERT_TRUE(files->ReadTree(files->Root(), 0, true, true, {}));
    const struct
    {
        const char *path;
        const char *name;
    } cases[] = {
        {"c:\\nokia\\", "Nokia"},
        {"c:\\nokia\\images\\", "Images"},
        {"c:\\nokia\\sounds\\", "Sounds"},
        {"e:\\images\\", "Images"},
    };
    for (const auto &c : cases) {
        const TFileTreeItem *node = files->FindItem(QString::fromLatin1(c.path));
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->GetName(), QString::fromLatin1(c.name)) << c.path;
    }
}

} // namespace
