// Caches a phone's load could not read: they are set aside, and the main
// window tells the user once which they were, where they are kept and that
// a read of the phone rebuilds them.

#include "link/store/PhoneDataFolder.h"
#include "support/ProgramServices.h"
#include "support/TestFiles.h"
#include "support/shell/PhoneSimRig.h"

#include <QDir>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

class SetAsideCachesTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        programServices.Register();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        programServices.Release();
    }

    TProgramServices programServices;
    QStringList boxes;
};

} // namespace

TEST_F(SetAsideCachesTest, TheUserIsToldOnceWhichCachesWereSetAsideAndWhere)
{
    StorePhone(kIMEI);
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    WriteFile(folder + QStringLiteral("/PB.dat"), QByteArrayLiteral("not a cache file"));
    WriteFile(TMessagesPhoneService::CacheFileName(folder), QByteArrayLiteral("0\t0\tdamaged\t\r\n"));
    // The start loads every phone's data and fills the tree.
    ShowMainWindow(false, true);

    ASSERT_EQ(boxes.size(), 1);
    const QString &told = boxes.first();
    const QStringList kept = QDir(folder).entryList({QStringLiteral("PB.dat.*.err")}, QDir::Files)
                             + QDir(folder + QStringLiteral("/Messages"))
                                   .entryList({QStringLiteral("Messages.dat.*.err")}, QDir::Files);
    ASSERT_EQ(kept.size(), 2);
    for (const QString &name : kept)
        EXPECT_TRUE(told.contains(name)) << told.toStdString();
    // Each file by its name in the phone's folder, the folder told once and
    // never broken inside.
    const QString messages = QDir::toNativeSeparators(QStringLiteral("Messages/Messages.dat"));
    for (const QString &name : {QStringLiteral("PB.dat"), messages})
        EXPECT_TRUE(told.contains(name + QStringLiteral(", kept as "))) << told.toStdString();
    // As the box lays it out: the folder and each file's line are lines
    // of their own that do not break.
    QTextDocument shown;
    shown.setHtml(told);
    const QString plain = shown.toPlainText();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    EXPECT_EQ(plain.count(shownFolder), 1) << plain.toStdString();
    for (const QString &line : {shownFolder, QStringLiteral("PB.dat, kept as "), messages + QStringLiteral(", kept as ")}) {
        SCOPED_TRACE(line.toStdString());
        const QTextCursor at = shown.find(line);
        ASSERT_FALSE(at.isNull());
        EXPECT_TRUE(at.block().blockFormat().nonBreakableLines());
    }
    EXPECT_TRUE(plain.contains(QStringLiteral("Reading the phone again rebuilds"))) << plain.toStdString();

    // Once: the next refill of the tree tells nothing.
    form->FillPhoneTree();
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(SetAsideCachesTest, CachesNamedByWhatIsNoFileBlockNoStart)
{
    // A FIFO's open waits for a writer that never comes; the phone's load
    // must pass by every one.
    StorePhone(kIMEI);
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    // The lists of what a cut upload or message restore left are read with
    // the caches.
    const QStringList leftoverLists = {QString::fromLatin1(UnfinishedUploadsFileName),
                                       QStringLiteral("Messages/Unfinished.dat")};
    for (const QString &name : PhoneCacheFileNames() + leftoverLists) {
        if (name == QLatin1String(BasicInfoFileName))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    }
    phoneList.LoadPhones(false);
    ASSERT_EQ(phones.Count(), 1);
    EXPECT_TRUE(phones.GetPhone(0)->IsDataLoaded());
}
