#include "shell/ProgramMain.h"

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/DesktopHandoff.h"
#include "shell/Splash.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "support/HandTickClock.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool AlertSetting()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    return ini.ReadBool(QStringLiteral("MainWindow"), QStringLiteral("ShowOldVersionAlert"), true);
}

// Counts the paints of the widgets it filters.
struct TSplashPaintCounter : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

TEST(Startup, BuildIsObsoleteAfterSixtyDays)
{
    const QDate release(2024, 1, 10);
    const TDateTime date = DateToDays(release);
    EXPECT_FALSE(IsObsoleteBuild(date, release));
    EXPECT_FALSE(IsObsoleteBuild(date, release.addDays(60)));
    EXPECT_TRUE(IsObsoleteBuild(date, release.addDays(61)));
}

TEST(Startup, ReminderAsksUntilTheBoxIsTickedAndOpensOnlyWebAddresses)
{
    ClearProgramSettings();
    QList<QUrl> opened;
    SetURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const QDate release(2024, 1, 10);
    const TDateTime date = DateToDays(release);
    int asked = 0;
    auto answer = [&](bool ok, bool tick) {
        return [&asked, ok, tick](bool &dontShowAgain) {
            ++asked;
            dontShowAgain = tick;
            return ok;
        };
    };

    // Too young: no question.
    EXPECT_FALSE(ShowObsoleteReminder(date, release.addDays(60), QStringLiteral("https://www.kestar.example/"),
                                      answer(true, true)));
    EXPECT_EQ(asked, 0);
    // Cancel without the box: asked again next time, nothing opened.
    EXPECT_TRUE(ShowObsoleteReminder(date, release.addDays(61), QStringLiteral("https://www.kestar.example/"),
                                     answer(false, false)));
    EXPECT_TRUE(AlertSetting());
    EXPECT_TRUE(opened.isEmpty());
    // OK with an address that is no web address: nothing is run.
    EXPECT_TRUE(ShowObsoleteReminder(date, release.addDays(70), QStringLiteral("/usr/bin/xterm"), answer(true, false)));
    EXPECT_TRUE(opened.isEmpty());
    // Cancel with the box ticked: never asked again.
    EXPECT_TRUE(ShowObsoleteReminder(date, release.addDays(80), QStringLiteral("https://www.kestar.example/"),
                                     answer(false, true)));
    EXPECT_FALSE(AlertSetting());
    EXPECT_FALSE(ShowObsoleteReminder(date, release.addDays(90), QStringLiteral("https://www.kestar.example/"),
                                      answer(true, false)));
    EXPECT_EQ(asked, 3);

    ClearProgramSettings();
    EXPECT_TRUE(ShowObsoleteReminder(date, release.addDays(61), QStringLiteral("https://www.kestar.example/"),
                                     answer(true, false)));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.kestar.example/"))});
    SetURLOpener({});
}

TEST(Startup, ShippedLanguagesAreCopiedWhenMissingOrOlder)
{
    const QString from = Zandrel::ProgramPath(QStringLiteral("shipped"));
    const QString to = Zandrel::ProgramPath(QStringLiteral("copied"));
    WriteFile(from + QStringLiteral("/de.qm"), "new german");
    WriteFile(from + QStringLiteral("/readme.txt"), "not a language");
    WriteFile(to + QStringLiteral("/fr.qm"), "user's own");
    CopyShippedLanguages(from, to);
    QFile copied(to + QStringLiteral("/de.qm"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new german"));
    EXPECT_FALSE(QFile::exists(to + QStringLiteral("/readme.txt")));
    EXPECT_TRUE(QFile::exists(to + QStringLiteral("/fr.qm")));
    CopyShippedLanguages(Zandrel::ProgramPath(QStringLiteral("none")), to); // no folder: nothing

    // Copies are not flushed to the disk one by one: one that a crash cut
    // short (newer, but not whole) is made again, and no half-made copy is
    // left beside them.
    for (const QByteArray &cutShort : {QByteArray(), QByteArray("new ger")}) {
        WriteFile(to + QStringLiteral("/de.qm"), cutShort);
        QFile copy(to + QStringLiteral("/de.qm"));
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(QFileInfo(from + QStringLiteral("/de.qm")).lastModified().addSecs(60),
                                     QFileDevice::FileModificationTime));
        copy.close();
        CopyShippedLanguages(from, to);
        QFile again(to + QStringLiteral("/de.qm"));
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), QByteArray("new german")) << cutShort.constData();
    }
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The copy in the making is the program's own name: a link put there, to a
// file or to nothing, is removed, and what it named is neither written nor
// made.
TEST(Startup, ALinkInPlaceOfALanguageCopyInTheMakingIsNotWrittenThrough)
{
    const QTemporaryDir home;
    const QString from = home.filePath(QStringLiteral("shipped"));
    const QString to = home.filePath(QStringLiteral("Languages"));
    WriteFile(from + QStringLiteral("/de.qm"), "new german");
    const QString outside = home.filePath(QStringLiteral("outside.txt"));
    const QString nowhere = home.filePath(QStringLiteral("nowhere.txt"));
    for (const QString &target : {outside, nowhere}) {
        SCOPED_TRACE(target.toStdString());
        QDir(to).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(to));
        if (target == outside)
            WriteFile(outside, "someone else's");
        ASSERT_TRUE(QFile::link(target, to + QStringLiteral("/.de.qm.part")));
        CopyShippedLanguages(from, to);
        EXPECT_EQ(ReadFile(to + QStringLiteral("/de.qm")), QByteArray("new german"));
        if (target == outside)
            EXPECT_EQ(ReadFile(outside), QByteArray("someone else's"));
        else
            EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("de.qm")});
    }
}

TEST(Startup, KnownPhonesComeFromTheirCacheFolders)
{
    // A program folder of its own: tests before it in the program may leave
    // phones in the shared one.
    const QTemporaryDir home;
    const QString previousHome = Zandrel::ProgramDir();
    Zandrel::SetProgramDirOverride(home.path());
    const auto restoreHome = qScopeGuard([&previousHome] { Zandrel::SetProgramDirOverride(previousHome); });
    const QString phones = Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian/"));
    // Alias "Mü<" as hex of its UCS-2 big-endian form.
    WriteFile(phones + QStringLiteral("350000000000001/BasicInfo.dat"),
              "[BasicInfo]\r\nModel=NHL-10\r\nIMEI=350000000000001\r\nSW=V 4.09\r\nSWDate=26-02-04\r\n"
              "Alias=004D00FC003C\r\n");
    WriteFile(phones + QStringLiteral("35000000000000/BasicInfo.dat"), "[BasicInfo]\r\nModel=RM-51\r\n");
    WriteFile(phones + QStringLiteral("3500000000000012/BasicInfo.dat"), "[BasicInfo]\r\n"); // 16 digits
    WriteFile(phones + QStringLiteral("35000x/BasicInfo.dat"), "[BasicInfo]\r\n");
    QDir().mkpath(phones + QStringLiteral("350000000000009")); // no basic information

    TSymbianPhoneList phoneList;
    IPhoneList &list = phoneList;
    QList<std::pair<int, int>> progress;
    list.LoadPhones(true, [&](int position, int maximum) { progress.append({position, maximum}); });
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetPhone(0)->GetIMEI(), QStringLiteral("35000000000000"));
    EXPECT_EQ(list.GetPhone(0)->GetAlias(), QStringLiteral("35000000000000")); // no alias stored
    IPhone *phone = list.GetPhone(1);
    EXPECT_EQ(phone->GetAlias(), QStringLiteral("M\u00fc<"));
    EXPECT_EQ(phone->GetModel(), QStringLiteral("NHL-10"));
    EXPECT_EQ(phone->GetPhoneModel(), QStringLiteral("Nokia 6600"));
    EXPECT_EQ(phone->GetSW(), QStringLiteral("V 4.09"));
    EXPECT_EQ(list.GetPhone(2), nullptr);
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 2}, {2, 2}, {2, 2}}));

    for (const char *name : {"1", "123456789012345"})
        EXPECT_TRUE(IsValidIMEI(QString::fromLatin1(name))) << name;
    for (const char *name : {"", "1234567890123456", "12a", "..", "-1", " 1"})
        EXPECT_FALSE(IsValidIMEI(QString::fromLatin1(name))) << name;
}

TEST(Startup, SplashShowsTheLoadingProgress)
{
    ShowSplashProgress(1, 2); // no splash window: nothing happens
    {
        TSplashForm splash;
        ASSERT_EQ(SplashForm, &splash);
        const QProgressBar *bar = FormControl<QProgressBar>(splash, "LoadProgress");
        ShowSplashProgress(3, 8);
        EXPECT_EQ(bar->maximum(), 8);
        EXPECT_EQ(bar->value(), 3);
        ShowSplashProgress(8, 8);
        EXPECT_EQ(bar->value(), 8);
    }
    EXPECT_EQ(SplashForm, nullptr);
    ShowSplashProgress(1, 2);
}

// Without known phones the load reports 0 of 0: the bar stays an empty bar,
// not a busy indicator (an empty range), and the splash is not painted again.
TEST(Startup, SplashWithoutKnownPhonesKeepsItsBarAndIsNotRepainted)
{
    TSplashPaintCounter counter;
    TSplashForm splash;
    splash.show();
    QCoreApplication::processEvents();
    splash.installEventFilter(&counter);
    const QProgressBar *bar = FormControl<QProgressBar>(splash, "LoadProgress");
    const int minimum = bar->minimum();
    const int maximum = bar->maximum();
    const int value = bar->value();

    ShowSplashProgress(0, 0);
    QCoreApplication::processEvents();
    EXPECT_NE(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->minimum(), minimum);
    EXPECT_EQ(bar->maximum(), maximum);
    EXPECT_EQ(bar->value(), value);
    EXPECT_EQ(counter.paints, 0);
}

// The start-up paints the splash before anything slow begins, and not a
// second time where the platform painted it as it showed it.
TEST(Startup, SplashKnowsItHasPainted)
{
    TSplashPaintCounter counter;
    TSplashForm splash;
    splash.installEventFilter(&counter);
    EXPECT_FALSE(splash.Painted());
    splash.show();
    if (!splash.Painted())
        splash.repaint();
    EXPECT_TRUE(splash.Painted());
    EXPECT_EQ(counter.paints, 1);
}

// The bar shows nothing before the phones load, and its first paint would
// wait for the raster engine's worker threads: it appears with the first
// progress, in the place the splash's layout kept for it.
TEST(Startup, SplashShowsItsBarWithTheFirstProgress)
{
    TSplashForm splash;
    splash.show();
    QCoreApplication::processEvents();
    const QProgressBar *bar = FormControl<QProgressBar>(splash, "LoadProgress");
    const QLabel *versionLabel = FormControl<QLabel>(splash, "VersionLabel");
    const QRect place = bar->geometry();
    const QRect version = versionLabel->geometry();
    EXPECT_FALSE(bar->isVisible());

    ShowSplashProgress(0, 0);
    EXPECT_FALSE(bar->isVisible());

    ShowSplashProgress(1, 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), place);
    EXPECT_EQ(versionLabel->geometry(), version);
}

TEST(Startup, SplashRepaintsItsProgressAtMostEveryFiftyMilliseconds)
{
    THandTickClock clock;
    TSplashPaintCounter counter;
    TSplashForm splash;
    splash.show();
    QCoreApplication::processEvents();
    QProgressBar *bar = FormControl<QProgressBar>(splash, "LoadProgress");
    bar->installEventFilter(&counter);

    // Many known phones load within one interval: the first step shows at
    // once, the others wait for the interval to pass.
    constexpr int phones = 500;
    for (int i = 1; i < 300; ++i)
        ShowSplashProgress(i, phones);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(bar->value(), 1);

    // The interval counts on across the clock's wrap.
    clock.Advance(TSplashForm::ProgressIntervalMs);
    ShowSplashProgress(300, phones);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(bar->value(), 1);

    // Past the interval the newest step shows, and the next waits again.
    clock.Advance(1);
    ShowSplashProgress(301, phones);
    EXPECT_GT(counter.paints, 1);
    EXPECT_EQ(bar->value(), 301);
    const int paints = counter.paints;
    ShowSplashProgress(302, phones);
    EXPECT_EQ(counter.paints, paints);
    EXPECT_EQ(bar->value(), 301);

    // The end always shows.
    ShowSplashProgress(phones, phones);
    EXPECT_GT(counter.paints, paints);
    EXPECT_EQ(bar->value(), phones);
    EXPECT_EQ(bar->maximum(), phones);
}
