// Reading the applications from the simulated phone: kinds, archives,
// icons and files, the progress, keeping objects across reads, cancels,
// lost links and the cache download.

#include "AppsRig.h"

#include "link/media/AppIconImage.h"
#include "link/media/MbmReader.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

using namespace AgentRequest;

QList<QRgb> Pixels(const QByteArray &bmp)
{
    const QImage image = BmpToImage(bmp);
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y) | 0xFF000000u);
    return pixels;
}

class AppsReadTest : public AppsRig
{
protected:
    void SetUp() override { Begin(); }

    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < apps.Applications().Count(); ++i)
            titles.append(apps.Applications().GetItem(i)->Title);
        return titles;
    }

    // The local files left in the cache's "Files" folder.
    QStringList LocalFiles() const
    {
        return QDir(cache.filePath(QStringLiteral("Files"))).entryList(QDir::Files);
    }
};

} // namespace

TEST_F(AppsReadTest, AFullReadFindsKindsArchivesIconsAndFiles)
{
    apps.ReadApplications(true);

    EXPECT_TRUE(apps.Changed);
    EXPECT_EQ(Titles(), (QStringList{"Notes", "Game", "Chess", "Solo", "Tetris", "Blank"}));

    const TOneApplication *notes = ByUid(SimAppNotesUid);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Kind, akNative);
    EXPECT_EQ(Pixels(notes->Icon), (QList<QRgb>{qRgb(248, 0, 0), qRgb(0, 252, 0), qRgb(0, 0, 248), qRgb(248, 252, 248)}));
    EXPECT_EQ(Pixels(notes->Mask), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    QStringList files = notes->RunFiles;
    files.sort(Qt::CaseInsensitive);
    EXPECT_EQ(files, (QStringList{"C:\\System\\Apps\\Notes\\Notes.aif", "C:\\System\\Apps\\Notes\\Notes.app",
                                  "C:\\System\\Apps\\Notes\\Notes.rsc"}));
    EXPECT_EQ(apps.FileNodes(*notes).size(), 3);
    EXPECT_FALSE(apps.FileNodes(*notes).contains(nullptr));
    EXPECT_EQ(notes->Storage, apps.GetFileManager()->GetDriveKind(notes->PathToRun));

    // The launcher's companion names the archive on its second line; the
    // manifest's MIDlet-Icon "/icons/i.png" is the archive's "icons/i.png".
    const TOneApplication *game = ByUid(SimAppGameUid);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Kind, akJava);
    EXPECT_EQ(game->ArchivePath.toUpper(), QStringLiteral("C:\\SYSTEM\\MIDLETS\\[1000ABCD]\\GAME.JAR"));
    EXPECT_EQ(Pixels(game->Icon), (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}));
    EXPECT_EQ(game->RunFiles.size(), 1);

    // Without MIDlet-Icon the second item of MIDlet-1; without that no icon.
    EXPECT_EQ(Pixels(ByUid(SimAppChessUid)->Icon), (QList<QRgb>{qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90)}));
    EXPECT_EQ(ByUid(SimAppSoloUid)->Kind, akJava);
    EXPECT_TRUE(ByUid(SimAppSoloUid)->Icon.isEmpty());

    // ".FakeApp" in any case: Java, no archive, no icon.
    const TOneApplication *tetris = ByUid(SimAppTetrisUid);
    EXPECT_EQ(tetris->Kind, akJava);
    EXPECT_TRUE(tetris->ArchivePath.isEmpty());
    EXPECT_TRUE(tetris->Icon.isEmpty());

    // Blanks for a title: the file name without its extension.
    EXPECT_EQ(ByUid(SimAppBlankUid)->Title, QStringLiteral("Blank"));
    EXPECT_TRUE(ByUid(SimAppBlankUid)->Icon.isEmpty());

    // The downloaded companions, information files and archives are gone.
    EXPECT_TRUE(LocalFiles().isEmpty()) << LocalFiles().join(QLatin1Char(' ')).toStdString();
}

// A phone of the test's own making.
class AppsReadFilesTest : public AppsRig
{
};

TEST_F(AppsReadFilesTest, AnArchiveInASharedFolderIsTheApplicationsOneFile)
{
    // The launcher's companion names an archive that lies in a folder of
    // several archives, no deeper than an application folder would.
    PhoneDescription phone;
    const QString archive = QStringLiteral("E:\\Java\\Installed\\Flat.jar");
    const QByteArray zip = MakeSimZip({{QStringLiteral("META-INF/MANIFEST.MF"), QByteArray("MIDlet-1: Flat\r\n")}});
    StoreSimFile(phone, QStringLiteral("C:\\System\\Apps\\Flat\\Flat.app"), "launcher", QDateTime());
    StoreSimFile(phone, QStringLiteral("C:\\System\\Apps\\Flat\\Flat.txt"),
                 ("Flat\r\n" + archive + "\r\n").toLatin1(), QDateTime());
    StoreSimFile(phone, archive, zip, QDateTime());
    StoreSimFile(phone, QStringLiteral("E:\\Java\\Installed\\Other.jar"), QByteArray(5000, 'o'), QDateTime());
    AddSimApplication(phone, 0x10005B01, QStringLiteral("Flat"), QStringLiteral("C:\\System\\Apps\\Flat\\Flat.app"));
    Begin(phone);
    ASSERT_FALSE(HasFatalFailure());

    apps.ReadApplications(true);

    ASSERT_EQ(apps.Applications().Count(), 1);
    const TOneApplication *flat = apps.Applications().GetItem(0);
    EXPECT_EQ(flat->Kind, akJava);
    EXPECT_EQ(flat->RunFiles, QStringList{archive});
    const QList<TFileTreeItem *> nodes = apps.FileNodes(*flat);
    ASSERT_EQ(nodes.size(), 1);
    ASSERT_NE(nodes.first(), nullptr);
    EXPECT_EQ(nodes.first()->Entry()->Size, zip.size());
}

TEST_F(AppsReadTest, AReadWithoutDetailsTakesFilesButNoIconsThenReadAllDetailsDoes)
{
    apps.ReadApplications(false);
    ASSERT_EQ(apps.Applications().Count(), 6);
    EXPECT_TRUE(ByUid(SimAppNotesUid)->Icon.isEmpty());
    EXPECT_EQ(ByUid(SimAppNotesUid)->RunFiles.size(), 3);
    EXPECT_EQ(ByUid(SimAppGameUid)->Kind, akJava);
    // A handshake after every application keeps the session alive.
    EXPECT_EQ(CountOf(Handshake), 6);

    sim->ClearRequests();
    apps.Changed = false;
    apps.ReadAllDetails();
    EXPECT_TRUE(apps.Changed);
    EXPECT_EQ(CountOf(Handshake), 6);
    EXPECT_FALSE(ByUid(SimAppNotesUid)->Icon.isEmpty());
    EXPECT_FALSE(ByUid(SimAppGameUid)->Icon.isEmpty());
}

TEST_F(AppsReadTest, ProgressTextsAndPositionsFollowTheScale)
{
    QStringList texts;
    QList<int> positions;
    apps.SetProgressScale(300);
    apps.OnProgress = [&](int position, const QString &text, bool &) {
        positions.append(position);
        texts.append(text);
    };
    apps.ReadApplications(false);
    EXPECT_EQ(positions, (QList<int>{0, 50, 100, 150, 200, 250}));
    EXPECT_EQ(texts.first(), QStringLiteral("\"Notes\" [1 of 6 ]"));
    EXPECT_EQ(texts.last(), QStringLiteral("\"Blank\" [6 of 6 ]"));

    texts.clear();
    positions.clear();
    apps.ReadAllDetails();
    EXPECT_EQ(positions, (QList<int>{0, 50, 100, 150, 200, 250}));
    EXPECT_EQ(texts[1], QStringLiteral("\"Game\" [2 of 6]"));
}

TEST_F(AppsReadTest, AReReadKeepsObjectsByUidThenByPathAndDropsTheRest)
{
    apps.ReadApplications(false);
    TOneApplication *notes = ByUid(SimAppNotesUid);
    TOneApplication *game = ByUid(SimAppGameUid);
    notes->Icon = QByteArray("kept");

    // Notes moves (same UID); Game gets a new UID (same path, other case);
    // Solo and Blank go; a new application comes.
    sim->WithPhone([](PhoneDescription &p) {
        QJsonArray list;
        list.append(QJsonObject{{"uid", "0x10005A01"}, {"title", "Notes"}, {"path", "E:\\System\\Apps\\Notes\\Notes.app"}});
        list.append(QJsonObject{{"uid", "0x10009999"}, {"title", "Game"}, {"path", "c:\\system\\apps\\game\\game.app"}});
        list.append(QJsonObject{{"uid", "0x10005A03"}, {"title", "Chess"}, {"path", "C:\\System\\Apps\\Chess\\Chess.app"}});
        list.append(QJsonObject{{"uid", "0x10005A05"}, {"title", "Tetris"}, {"path", "C:\\System\\Apps\\Midp\\Tetris.FakeApp"}});
        list.append(QJsonObject{{"uid", "0x10007777"}, {"title", "New"}, {"path", "C:\\System\\Apps\\New\\New.app"}});
        p.source.insert("applications", list);
    });
    apps.ReadApplications(false);

    EXPECT_EQ(Titles(), (QStringList{"Notes", "Game", "Chess", "Tetris", "New"}));
    EXPECT_EQ(ByUid(SimAppNotesUid), notes);
    EXPECT_EQ(notes->Icon, QByteArray("kept"));
    EXPECT_EQ(notes->PathToRun, QStringLiteral("E:\\System\\Apps\\Notes\\Notes.app"));
    EXPECT_EQ(ByUid(0x10009999), game);
    EXPECT_EQ(ByUid(SimAppSoloUid), nullptr);
}

TEST_F(AppsReadTest, ACancelOrAFailingHandlerStopsAndKeepsWhatIsNotRead)
{
    apps.ReadApplications(false);
    ASSERT_EQ(apps.Applications().Count(), 6);
    sim->WithPhone([](PhoneDescription &p) {
        QJsonArray list = p.source.value("applications").toArray();
        list.removeAt(0);
        p.source.insert("applications", list);
    });

    for (bool raise : {false, true}) {
        int calls = 0;
        apps.OnProgress = [&](int, const QString &, bool &cancel) {
            if (++calls == 2) {
                if (raise)
                    throw std::runtime_error("window gone");
                cancel = true;
            }
        };
        apps.ReadApplications(false);
        EXPECT_EQ(calls, 2);
        // Stopped at the second application: the old ones not yet met,
        // Notes among them, stay.
        EXPECT_EQ(apps.Applications().Count(), 6) << raise;
        EXPECT_NE(ByUid(SimAppNotesUid), nullptr) << raise;
    }
}

// A count the agent refused, lost or cut says nothing about the phone: the
// list stays as it was and the read says it failed. Only a count of 0 is a
// phone without applications.
TEST_F(AppsReadTest, ACountThatDidNotComeKeepsTheListAndFails)
{
    ASSERT_TRUE(apps.ReadApplications(false));
    ASSERT_EQ(apps.Applications().Count(), 6);
    const struct
    {
        const char *Name;
        std::function<void(PhoneSim &)> Fault;
    } cases[] = {
        {"refused", [](PhoneSim &s) { s.RefuseRequest(GetApplicationCount, QByteArray::fromHex("FFEC")); }},
        {"no count", [](PhoneSim &s) { s.RefuseRequest(GetApplicationCount, QByteArray::fromHex("0000")); }},
        {"lost", [](PhoneSim &s) { s.LoseReplyAt(GetApplicationCount); }},
    };
    for (const auto &c : cases) {
        c.Fault(*sim);
        EXPECT_FALSE(apps.ReadApplications(false)) << c.Name;
        EXPECT_EQ(Titles(), (QStringList{"Notes", "Game", "Chess", "Solo", "Tetris", "Blank"})) << c.Name;
    }

    sim->WithPhone([](PhoneDescription &p) { p.source.insert("applications", QJsonArray()); });
    EXPECT_TRUE(apps.ReadApplications(false));
    EXPECT_EQ(apps.Applications().Count(), 0);
}

// An application the agent would not describe may be one of those cached:
// the read keeps every old application and says it is not whole.
TEST_F(AppsReadTest, AnApplicationThatCannotBeReadKeepsTheOldOnes)
{
    ASSERT_TRUE(apps.ReadApplications(false));
    sim->RefuseRequest(GetApplicationInfo, QByteArray::fromHex("FFFF"), 6);
    EXPECT_FALSE(apps.ReadApplications(false));
    EXPECT_NE(ByUid(SimAppBlankUid), nullptr);
    EXPECT_EQ(apps.Applications().Count(), 6);
}

TEST_F(AppsReadTest, AnApplicationThatCannotBeReadIsSkipped)
{
    sim->RefuseRequest(GetApplicationInfo, QByteArray::fromHex("FFFF"), 2);
    apps.ReadApplications(false);
    // The refused answer is skipped; the agent did not step on, so the count
    // runs out one application early.
    EXPECT_EQ(Titles(), (QStringList{"Notes", "Game", "Chess", "Solo", "Tetris"}));
    EXPECT_EQ(CountOf(GetApplicationInfo), 6);
}

TEST_F(AppsReadTest, AHangUpStopsTheReadAndTheListKeepsWhatWasRead)
{
    sim->HangUpAt(Handshake, 3, true);
    apps.ReadApplications(false);
    EXPECT_FALSE(apps.GetFileManager()->IsLinkOpen());
    EXPECT_EQ(Titles(), (QStringList{"Notes", "Game", "Chess"}));
    EXPECT_EQ(CountOf(GetApplicationInfo), 3);
}

TEST_F(AppsReadTest, DownloadToCacheNamesTheCopySafelyAndKeepsNothingOnFailure)
{
    QString local = QStringLiteral("untouched");
    ASSERT_TRUE(apps.DownloadToCache(QStringLiteral("C:\\System\\Apps\\Notes\\Notes.aif"), local, TFilePartProgress()));
    EXPECT_EQ(QFileInfo(local).absolutePath(), QFileInfo(cache.filePath(QStringLiteral("Files"))).absoluteFilePath());
    EXPECT_EQ(QFileInfo(local).fileName(), QStringLiteral("Notes.aif"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), SimNotesAif());
    file.close();

    // A second copy gets a free name of its own.
    QString second;
    ASSERT_TRUE(apps.DownloadToCache(QStringLiteral("C:\\System\\Apps\\Notes\\Notes.aif"), second, TFilePartProgress()));
    EXPECT_NE(second, local);

    // A missing file, a cancel and a refused block keep no file and leave
    // the path as it was.
    const QStringList before = LocalFiles();
    QString out = QStringLiteral("untouched");
    EXPECT_FALSE(apps.DownloadToCache(QStringLiteral("C:\\nothing.bin"), out, TFilePartProgress()));
    EXPECT_FALSE(apps.DownloadToCache(QStringLiteral("C:\\System\\Apps\\Notes\\Notes.aif"), out,
                                      [](const QString &, qint32, qint32, quint8, bool &cancel) { cancel = true; }));
    sim->RefuseRequest(ReadFileBlock, QByteArray::fromHex("FFFE"), 1, 0);
    EXPECT_FALSE(apps.DownloadToCache(QStringLiteral("C:\\System\\Apps\\Notes\\Notes.aif"), out, TFilePartProgress()));
    EXPECT_EQ(out, QStringLiteral("untouched"));
    EXPECT_EQ(LocalFiles(), before);
}

TEST_F(AppsReadTest, TheScreenSnapshotIsAOneFrameTwelveBitPictureOfTheScreen)
{
    sim->WithPhone([](PhoneDescription &p) {
        p.identity.screenWidth = 175;
        p.identity.screenHeight = 9;
    });
    ASSERT_EQ(sys.TakeScreenshot(), 0);
    QString local;
    ASSERT_TRUE(apps.DownloadToCache(sys.AgentFolder + QStringLiteral("icon.mbm"), local, TFilePartProgress()));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(quint8(bytes[0]), 0x37); // a multi-bitmap file, not the information-file layout
    EXPECT_EQ(bytes.mid(20 + 24, 4), QByteArray::fromHex("0C000000"));

    TMbmImage image;
    ASSERT_TRUE(image.LoadFromFile(local));
    ASSERT_EQ(image.GetFrameCount(), 1);
    EXPECT_EQ(image.Picture().size(), QSize(175, 9));
    EXPECT_EQ(image.Picture().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.Frames[0].TransparentColor, qRgb(0, 0, 0));
    // Across the screen the red ramp rises.
    EXPECT_GT(qRed(image.Picture().pixel(174, 0)), qRed(image.Picture().pixel(80, 0)));
}
