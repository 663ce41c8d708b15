// The applications survive a save and a restart: "Apps.dat" and
// "amFiles.dat" in the phone's cache folder, and the phone's service.

#include "AppsRig.h"

#include "services/applications/ApplicationsPhoneService.h"

#include "link/media/AppIconImage.h"
#include "link/phone/n7650Phone.h"

#include "support/SetAsideBeforeSave.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// GoogleTest builds a new fixture object for each test, so a list one test fills or saves is not
// the one the next test starts with; Begin() runs before each body.
class AppsCacheTest : public AppsRig
{
protected:
    void SetUp() override { Begin(); }
};

} // namespace

TEST_F(AppsCacheTest, ApplicationsWithTheirIconsAndFilesSurviveASaveAndARestart)
{
    apps.ReadApplications(true);
    // Pins the list to a known size first: the later comparison of the two counts would also hold
    // for two empty lists.
    ASSERT_EQ(apps.Applications().Count(), 6);
    QString error;
    ASSERT_TRUE(apps.SaveToDisk(cache.path(), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cache.filePath(QStringLiteral("Apps.dat"))));
    EXPECT_TRUE(QFileInfo::exists(cache.filePath(QStringLiteral("amFiles.dat"))));

    // A new run: no link, the same cache folder.
    TRigPhone away;
    away.Cache = cache.path();
    // A second manager, so whatever it holds after LoadFromDisk came from the folder and not from
    // memory.
    T7650AppMan restarted(nullptr);
    restarted.SetPhone(&away);
    restarted.LoadFromDisk(cache.path());
    ASSERT_EQ(restarted.Applications().Count(), apps.Applications().Count());
    for (int i = 0; i < apps.Applications().Count(); ++i) {
        const TOneApplication *before = apps.Applications().GetItem(i);
        const TOneApplication *after = restarted.Applications().GetItem(i);
        // The text form leaves out Mask and ArchivePath, so this comparison says nothing about
        // them.
        EXPECT_EQ(after->ToStrings(), before->ToStrings()) << i;
        EXPECT_EQ(BmpToImage(after->Icon), BmpToImage(before->Icon)) << i;
        // The file nodes come back with the file tree of "amFiles.dat".
        EXPECT_FALSE(restarted.FileNodes(*after).contains(nullptr)) << i;
    }
    // Two null images compare equal, so the loop alone would pass with no icon on either side;
    // this shows that at least the first one decodes.
    EXPECT_FALSE(BmpToImage(restarted.Applications().GetItem(0)->Icon).isNull());
}

TEST_F(AppsCacheTest, AForeignOrDamagedFileDoesNotStopTheLoad)
{
    apps.ReadApplications(false);
    ASSERT_TRUE(apps.SaveToDisk(cache.path()));

    QFile file(cache.filePath(QStringLiteral("Apps.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The whole bytes are kept here because the second half of the test needs them again after the
    // file is cut.
    QByteArray bytes = file.readAll();
    // Three bytes off the end spoil only the last record, so the five before it still load.
    file.resize(bytes.size() - 3);
    file.close();
    T7650AppMan cut(nullptr);
    cut.LoadFromDisk(cache.path());
    EXPECT_EQ(cut.Applications().Count(), 5);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Byte 1 is the first character of the tag, after its length byte. The record data stays
    // intact, so only the tag can make the load refuse the file.
    bytes[1] = 'X';
    file.write(bytes);
    file.close();
    T7650AppMan foreign(nullptr);
    // An entry from before the load shows that a foreign file does not even clear the list.
    foreign.Applications().Add()->Title = QStringLiteral("kept");
    foreign.LoadFromDisk(cache.path());
    ASSERT_EQ(foreign.Applications().Count(), 1);
    EXPECT_EQ(foreign.Applications().GetItem(0)->Title, QStringLiteral("kept"));
}

// What a load could not read of a cut or foreign "Apps.dat" is never
// written in its place: the file is set aside first, and where it cannot
// be, the save is refused and the file stays as it was.
TEST_F(AppsCacheTest, AFileNotReadWholeIsSetAsideBeforeASaveWritesOverIt)
{
    apps.ReadApplications(false);
    ASSERT_TRUE(apps.SaveToDisk(cache.path()));
    const QByteArray whole = ReadFile(cache.filePath(QStringLiteral("Apps.dat")));
    QByteArray foreign = whole;
    foreign[1] = 'X';
    const TUnreadCacheRow rows[] = {{"cut", whole.left(whole.size() - 3)}, {"foreign", foreign}};
    // One manager does both the load and the save, so the save can act on what that load could not
    // read.
    ExpectSetAsideBeforeASave(QStringLiteral("Apps.dat"), rows, [](const QString &folder, bool, QString *error) {
        T7650AppMan loaded(nullptr);
        loaded.LoadFromDisk(folder);
        return loaded.SaveToDisk(folder, error);
    });
}

TEST(ApplicationsPhoneService, EveryPhoneOwnsOneAndSavesItWhenChangedOrForced)
{
    RegisterApplicationsService();
    TSymbianPhone phone;
    T7650AppMan *apps = PhoneApplications(phone);
    ASSERT_NE(apps, nullptr);
    EXPECT_EQ(phone.Service(TPhoneServiceRole::Applications)->Role(), TPhoneServiceRole::Applications);
    EXPECT_EQ(apps->GetProgressScale(), T7650AppMan::DefaultProgressScale);

    QTemporaryDir dir;
    TPhoneService *service = phone.Service(TPhoneServiceRole::Applications);
    QString error;
    // With nothing changed and no force, the save succeeds without writing, so true does not mean
    // that a file exists.
    EXPECT_TRUE(service->SaveToDisk(dir.path(), false, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Apps.dat"))));
    EXPECT_TRUE(service->SaveToDisk(dir.path(), true, &error));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Apps.dat"))));

    apps->Applications().Add()->Title = QStringLiteral("One");
    // The flag is what lets an unforced save write; a successful save clears it again.
    apps->Changed = true;
    EXPECT_TRUE(service->SaveToDisk(dir.path(), false, &error));
    EXPECT_FALSE(apps->Changed);
    // Emptied so that "One" can only come from disk. The forced save above wrote an empty list, so
    // it also proves that the unforced one wrote.
    apps->Applications().Clear();
    service->LoadFromDisk(dir.path());
    ASSERT_EQ(apps->Applications().Count(), 1);
    EXPECT_EQ(apps->Applications().GetItem(0)->Title, QStringLiteral("One"));
}
