// Caches a phone's load could not read: they are set aside, and the main
// window tells the user once which they were, where they are kept and that
// a read of the phone rebuilds them.

#include "exchange/backup/BackupRestoreClasses.h"
#include "link/store/CacheFile.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/UnreadableFiles.h"
#include "platform/TermSignals.h"
#include "services/log/n7650log.h"
#include "shell/ProgramMain.h"
#include "support/ProgramServices.h"
#include "support/TestFiles.h"
#include "support/shell/LogOutWhenUp.h"
#include "support/shell/PhoneSimRig.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/stat.h>

using namespace Zandrel;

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

// The text of a box as shown, and as read: the marks where a path may break
// and its unbreakable blanks read as nothing and blanks.
QString RawPlainOf(const QString &html)
{
    QTextDocument shown;
    shown.setHtml(html);
    return shown.toPlainText();
}

QString PlainOf(const QString &html)
{
    return RawPlainOf(html).remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' '));
}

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
    // Each file by its name in the phone's folder, the folder told once.
    const QString messages = QDir::toNativeSeparators(QStringLiteral("Messages/Messages.dat"));
    for (const QString &name : {QStringLiteral("PB.dat"), messages})
        EXPECT_TRUE(PlainOf(told).contains(name + QStringLiteral(", kept as "))) << told.toStdString();
    // As the box lays it out: the folder is told once, and a path breaks
    // only after a separator, never at a blank, so a long one wraps to the
    // box and still reads as one path.
    const QString plain = PlainOf(told);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    EXPECT_EQ(plain.count(shownFolder), 1) << plain.toStdString();
    QString wrappable = shownFolder;
    wrappable.replace(QLatin1Char(' '), QChar(0x00A0)).replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    EXPECT_TRUE(RawPlainOf(told).contains(wrappable)) << told.toStdString();
    // A read brings back the phone's data, not what was only here.
    EXPECT_TRUE(plain.contains(QStringLiteral("Changes not yet written to the phone may be among what was set aside")))
        << plain.toStdString();

    // Once: the next refill of the tree tells nothing.
    form->FillPhoneTree();
    EXPECT_EQ(boxes.size(), 1);
}

// A log-out while the start-up's box about a set-aside cache waits for the
// user ends the box, the first showing and the program: the box is no
// reason to stay. Past the bound the box is ended from outside, so that a
// start that waits for it fails the test instead of holding it.
TEST_F(SetAsideCachesTest, ALogOutWhileAStartUpBoxWaitsEndsTheProgram)
{
    StorePhone(kIMEI);
    WriteFile(PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/PB.dat"), QByteArrayLiteral("not a cache file"));
    services.MessageBox = nullptr; // the box the user sees
    bool terminated = false;
    TTermSignals signals;
    CloseOnTermination(signals, terminated);
    constexpr int kClosedWithinMs = 10 * 3000;
    TLogOutWhenUp logOut([](QWidget *top) { return qobject_cast<QMessageBox *>(top) != nullptr; }, kClosedWithinMs);
    form = std::make_unique<TMainForm>(services);
    logOut.Follow(form.get(), &TMainForm::FormClosed);
    OptionsModel().SetHost(form.get());
    OptionsModel().SetFinder(finder.get());
    options.LoadOptions();
    OptionsModel().Common.LoadAllDataAtStartup = true;
    form->show();
    EXPECT_TRUE(WaitFor([&] { return logOut.ClosedAfterMs() >= 0; }, 2 * kClosedWithinMs));
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(logOut.Raised());
    EXPECT_GE(logOut.ClosedAfterMs(), 0);
    EXPECT_LT(logOut.ClosedAfterMs(), kClosedWithinMs);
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

namespace {

// Set-aside names stamped with a time known beforehand.
QDateTime FixedSetAsideTime()
{
    return QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
}

class FixedSetAsideClock
{
public:
    FixedSetAsideClock() { SetSetAsideClock(&FixedSetAsideTime); }
    ~FixedSetAsideClock() { SetSetAsideClock(nullptr); }
};

QString RegistryCopyName(const QString &fileName, const QDateTime &, int suffix)
{
    return suffix == 1 ? fileName + QStringLiteral(".damaged")
                       : fileName + QStringLiteral(".damaged-") + QString::number(suffix);
}

enum class TKeeper { Phone, Registry, History };

struct TKeptFile
{
    QString label;
    QString path;
    TKeeper keeper;
    TSetAsideNaming naming;
};

enum class TTrouble { Damaged, TooBig, Link, Fifo, AsideNameTaken };

const char *TroubleName(TTrouble trouble)
{
    switch (trouble) {
    case TTrouble::Damaged: return "damaged";
    case TTrouble::TooBig: return "too big";
    case TTrouble::Link: return "a link to a file elsewhere";
    case TTrouble::Fifo: return "a FIFO";
    case TTrouble::AsideNameTaken: return "damaged, its set-aside name taken";
    }
    return "";
}

// What a box's HTML shows.
bool IsFifo(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

} // namespace

// A cache that cannot be set aside (every name it could be kept under is
// taken) is told when the phone loads, with what became of it, not first
// when a save is refused; and it is not saved over.
TEST_F(SetAsideCachesTest, ACacheThatCannotBeSetAsideIsToldAtStart)
{
    const FixedSetAsideClock clock;
    StorePhone(kIMEI);
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    const QString path = folder + QStringLiteral("/PB.dat");
    WriteFile(path, QByteArrayLiteral("not a cache file"));
    for (int suffix = 1; suffix <= 1000; ++suffix)
        WriteFile(StampedSetAsideName(path, FixedSetAsideTime(), suffix), "taken");
    ShowMainWindow(false, true);

    ASSERT_EQ(boxes.size(), 1);
    const QString plain = PlainOf(boxes.first());
    EXPECT_TRUE(plain.contains(QStringLiteral("PB.dat, left as it is"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("kept as"))) << plain.toStdString();

    const int index = phones.IndexOfIMEI(kIMEI);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(phones.GetPhone(index)->SaveToDisk(true));
    EXPECT_EQ(ReadFile(path), "not a cache file");
}

// A registry file that did not read whole is told at start, once, with the
// name it is kept under.
TEST_F(SetAsideCachesTest, ADamagedSettingsFileIsToldAtStart)
{
    const QString file = Registry::FilePath(HKEY_CURRENT_USER);
    const QByteArray damaged = "[Software\\Kept]\n\"a\"=dword:0000000x\ngarbage\n";
    WriteFile(file, damaged);
    Registry::DiscardLoadedState();
    ShowMainWindow(false, true);

    ASSERT_EQ(boxes.size(), 1);
    const QString plain = PlainOf(boxes.first());
    EXPECT_TRUE(plain.contains(QDir::toNativeSeparators(file) + QStringLiteral(", kept as ")
                               + QFileInfo(file).fileName() + QStringLiteral(".damaged")))
        << plain.toStdString();
    EXPECT_EQ(ReadFile(file + QStringLiteral(".damaged")), damaged);
    form->FillPhoneTree();
    EXPECT_EQ(boxes.size(), 1);
    QFile::remove(file + QStringLiteral(".damaged"));
}


// A registry file that is no file at all (a FIFO) gave nothing: the box says
// so, instead of telling that what was sound in it was read.
TEST_F(SetAsideCachesTest, ASettingsFileThatGaveNothingIsToldSo)
{
    const QString file = Registry::FilePath(HKEY_CURRENT_USER);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    Registry::DiscardLoadedState();
    ShowMainWindow(false, true);

    ASSERT_EQ(boxes.size(), 1);
    const QString plain = PlainOf(boxes.first());
    EXPECT_TRUE(plain.contains(QStringLiteral("Nothing could be read from it"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("What was sound in it was read"))) << plain.toStdString();
    QFile::remove(file + QStringLiteral(".damaged"));
}

// Every file the program keeps for itself (each cache of a phone, its basic
// facts and read times, the backup history, the registry), damaged, too
// big, a link, a FIFO, or damaged with the name it would be set aside under
// taken: its load tells which file it was and where it is kept, the save
// that follows writes nothing over it, and what the name held survives
// whole, as does an earlier copy under the taken name.
TEST_F(SetAsideCachesTest, EveryKeptFileThatDoesNotLoadWholeIsToldAndNeverWrittenOver)
{
    const FixedSetAsideClock clock;
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    QList<TKeptFile> files;
    for (const QString &name : PhoneCacheFileNames()) {
        // The rig's phone is of a model that keeps no calendar entries of
        // the fifth type: nothing of it reads or writes that file.
        if (name == CalendarCacheFileName(5))
            continue;
        const bool callLog = name == T7650Log::CacheFileName || name == T7650Log::DirectionNamesFileName;
        files.append({name, folder + QLatin1Char('/') + name, TKeeper::Phone,
                      callLog ? static_cast<TSetAsideNaming>(&T7650Log::DamagedFileName) : &StampedSetAsideName});
    }
    files.append({QStringLiteral("registry"), Registry::FilePath(HKEY_CURRENT_USER), TKeeper::Registry,
                  &RegistryCopyName});
    files.append({QStringLiteral("backup history"), BackupHistoryFileName(), TKeeper::History, &StampedSetAsideName});

    const QByteArray damaged("\xFF\xFE\x00\x01 not what this program writes \x00\xFF\r\n\x07\x80", 40);
    const QByteArray elsewhereBytes = "a file of someone else's";
    const qint64 bigSize = MaxCacheFileBytes + 1;
    QTemporaryDir elsewhereDir;
    const QString elsewhere = elsewhereDir.filePath(QStringLiteral("elsewhere"));
    const QDateTime when = FixedSetAsideTime();

    for (const TKeptFile &file : files) {
        for (const TTrouble trouble :
             {TTrouble::Damaged, TTrouble::TooBig, TTrouble::Link, TTrouble::Fifo, TTrouble::AsideNameTaken}) {
            // A folder whose basic facts are no file is no phone's: nothing
            // there is read or written.
            if (file.label == QLatin1String(BasicInfoFileName) && trouble == TTrouble::Fifo)
                continue;
            SCOPED_TRACE(file.label.toStdString() + ", " + TroubleName(trouble));
            Registry::DiscardLoadedState();
            QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
            QDir(SymbianPhonesFolder()).removeRecursively();
            const QFileInfo historyFile(BackupHistoryFileName());
            for (const QString &name :
                 historyFile.dir().entryList({historyFile.fileName() + u'*'}, QDir::AllEntries | QDir::System))
                QFile::remove(historyFile.dir().filePath(name));
            StorePhone(kIMEI);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file.path).path()));
            QFile::remove(file.path);
            WriteFile(elsewhere, elsewhereBytes);

            switch (trouble) {
            case TTrouble::AsideNameTaken:
                WriteFile(file.naming(file.path, when, 1), "an earlier damage");
                [[fallthrough]];
            case TTrouble::Damaged:
                WriteFile(file.path, damaged);
                break;
            case TTrouble::TooBig: {
                WriteFile(file.path, "MARK");
                QFile big(file.path);
                ASSERT_TRUE(big.resize(bigSize));
                break;
            }
            case TTrouble::Link:
                ASSERT_TRUE(QFile::link(elsewhere, file.path));
                break;
            case TTrouble::Fifo:
                ASSERT_EQ(::mkfifo(QFile::encodeName(file.path).constData(), 0600), 0);
                break;
            }
            const QString keptAs = file.naming(file.path, when, trouble == TTrouble::AsideNameTaken ? 2 : 1);

            // The load, and what it tells.
            TSymbianPhoneList list;
            IPhone *phone = nullptr;
            TPhonesHistory history;
            QList<TSetAsideFile> told;
            QString historyError;
            switch (file.keeper) {
            case TKeeper::Phone: {
                list.LoadPhones(false);
                const int index = list.IndexOfIMEI(kIMEI);
                ASSERT_GE(index, 0);
                phone = list.GetPhone(index);
                told = phone->TakeSetAsideFiles();
                break;
            }
            case TKeeper::Registry: {
                Registry reg;
                reg.OpenKeyReadOnly(QStringLiteral("Software"));
                told = Registry::TakeSetAsideFiles();
                break;
            }
            case TKeeper::History:
                EXPECT_FALSE(history.LoadFromFile(file.path, &historyError));
                break;
            }
            if (file.keeper == TKeeper::History) {
                EXPECT_TRUE(historyError.contains(QFileInfo(keptAs).fileName())) << historyError.toStdString();
            } else {
                const auto entry = std::find_if(told.cbegin(), told.cend(), [&](const TSetAsideFile &f) {
                    return QFileInfo(f.FileName).absoluteFilePath() == QFileInfo(file.path).absoluteFilePath();
                });
                EXPECT_NE(entry, told.cend()) << "not told";
                if (entry != told.cend()) {
                    EXPECT_EQ(QFileInfo(entry->KeptAs).absoluteFilePath(), QFileInfo(keptAs).absoluteFilePath());
                }
            }

            // The save.
            switch (file.keeper) {
            case TKeeper::Phone:
                phone->SaveToDisk(true);
                break;
            case TKeeper::Registry: {
                Registry reg;
                ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kept"), true));
                reg.WriteString(QStringLiteral("Value"), QStringLiteral("1"));
                EXPECT_TRUE(reg.Flush());
                break;
            }
            case TKeeper::History:
                history.SaveToFile(file.path);
                break;
            }

            // What the name held survives whole, aside.
            switch (trouble) {
            case TTrouble::AsideNameTaken:
                EXPECT_EQ(ReadFile(file.naming(file.path, when, 1)), "an earlier damage");
                [[fallthrough]];
            case TTrouble::Damaged:
                EXPECT_EQ(ReadFile(keptAs), damaged);
                break;
            case TTrouble::TooBig: {
                EXPECT_EQ(QFileInfo(keptAs).size(), bigSize);
                QFile big(keptAs);
                EXPECT_TRUE(big.open(QIODevice::ReadOnly));
                EXPECT_EQ(big.read(4), "MARK");
                break;
            }
            case TTrouble::Link:
                EXPECT_TRUE(QFileInfo(keptAs).isSymLink());
                EXPECT_EQ(QFileInfo(keptAs).symLinkTarget(), QFileInfo(elsewhere).absoluteFilePath());
                break;
            case TTrouble::Fifo:
                EXPECT_TRUE(IsFifo(keptAs));
                break;
            }
            EXPECT_EQ(ReadFile(elsewhere), elsewhereBytes);
            // Whatever stands under the name now is the program's own file.
            const QFileInfo now(file.path);
            if (now.exists() || now.isSymLink()) {
                EXPECT_FALSE(now.isSymLink());
                EXPECT_TRUE(now.isFile());
            }
        }
    }
    Registry::DiscardLoadedState();
    QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
    const QFileInfo historyFile(BackupHistoryFileName());
    for (const QString &name : historyFile.dir().entryList({historyFile.fileName() + u'*'}, QDir::AllEntries | QDir::System))
        QFile::remove(historyFile.dir().filePath(name));
}
