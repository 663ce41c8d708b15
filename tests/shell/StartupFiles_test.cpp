// Every file the program opens in its own folder at start-up and at its end,
// each found as what a hostile or damaged home may hold under its name: a
// link to nothing, a link to a file elsewhere, a FIFO, a folder, damaged
// bytes, a file far bigger than its kind. Each reader comes back at once,
// costs no memory for the size, and writes nothing through the link nor
// makes what it names.

#include "link/core/FatalSignalTrace.h"
#include "options/MCC_MNC.h"
#include "options/SMSGlobal.h"
#include "options/SMS_Center.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/ProgramMain.h"
#include "shell/ResellerLogo.h"
#include "shell/URLContainer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class TThing { DanglingLink, LinkToAFile, Fifo, Folder, Damaged, TooBig };

const char *ThingName(TThing thing)
{
    switch (thing) {
    case TThing::DanglingLink: return "a dangling link";
    case TThing::LinkToAFile: return "a link to a file elsewhere";
    case TThing::Fifo: return "a FIFO";
    case TThing::Folder: return "a folder";
    case TThing::Damaged: return "damaged";
    case TThing::TooBig: return "too big";
    }
    return "";
}

// A file too big for its kind is twice the kind's bound and at least
// 64 MiB, and sparse: it costs no disk. A reader may take its kind's bound
// and some more beyond the program's own memory; an unbounded read of the
// file takes it whole.
constexpr qint64 MiB = qint64(1) << 20;
constexpr qint64 LeastTooBig = 64 * MiB;
constexpr qint64 MemoryMargin = 24 * MiB;

struct TStartupFile
{
    // Under the program folder.
    const char *name;
    // The most of it the program reads.
    qint64 bound;
    // Reads it (and writes it, where the program does) as the start and
    // the end do.
    std::function<void()> use;
};

void Put(TThing thing, const QString &path, const QString &outside, const QString &nowhere, qint64 tooBig)
{
    QDir().mkpath(QFileInfo(path).path());
    switch (thing) {
    case TThing::DanglingLink: ASSERT_TRUE(QFile::link(nowhere, path)); break;
    case TThing::LinkToAFile: ASSERT_TRUE(QFile::link(outside, path)); break;
    case TThing::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case TThing::Folder: ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))); break;
    case TThing::Damaged: WriteFile(path, QByteArray("\xff\xfe damaged \x00\x01\x02\r\n\t\t\t", 22)); break;
    case TThing::TooBig: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(tooBig));
        break;
    }
    }
}

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace

TEST(StartupFiles, NoFileOfTheStartOrTheEndIsFollowedWaitedForOrReadBeyondItsKind)
{
    const TStartupFile files[] = {
        {"FatalSignal.log", 1 * MiB,
         [] {
             const QString path = Zandrel::ProgramPath(QString::fromLatin1(Zandrel::FatalSignalFileName));
             Zandrel::TakeFatalSignalTrace(path, Zandrel::ProgramPath(QStringLiteral("LastFatalSignal.log")));
             Zandrel::InstallFatalSignalTrace(path);
             Zandrel::RemoveFatalSignalTrace();
         }},
        {"Languages/.de.qm.part", 0,
         [] {
             const QString shipped = Zandrel::ProgramPath(QStringLiteral("shipped"));
             WriteFile(shipped + QStringLiteral("/de.qm"), "german");
             CopyShippedLanguages(shipped, Zandrel::ProgramPath(QStringLiteral("Languages")));
         }},
        {"Data/rlogo.jpg", 4 * MiB, [] { ReadResellerLogo(); }},
        {"Data/URLs.dat", 1 * MiB, [] { LoadURLContainer(); }},
        {"Data/Codes.txt", 16 * MiB,
         [] {
             TCountriesList codes;
             const QString path = Zandrel::ProgramPath(QStringLiteral("Data/Codes.txt"));
             codes.LoadFromFile(path);
             codes.SaveToFile(path);
         }},
        {"Data/SMSCenter.txt", 4 * MiB,
         [] {
             TSMSCenterList centres;
             const QString path = Zandrel::ProgramPath(QStringLiteral("Data/SMSCenter.txt"));
             centres.LoadFromFile(path);
             centres.SaveToFile(path);
         }},
        {"Data/LongWords.txt", 4 * MiB, [] { ReadLongWords(Zandrel::ProgramPath(QStringLiteral("Data/LongWords.txt"))); }},
        {"Registry/HKEY_CURRENT_USER.reg", 64 * MiB,
         [] {
             Zandrel::Registry::DiscardLoadedState();
             Zandrel::RegIniFile ini(QStringLiteral("Software\\Kestar\\Zandrel II for Symbian phones"));
             ini.ReadString(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW"), QString());
             ini.WriteBool(QStringLiteral("MainWindow"), QStringLiteral("ShowOldVersionAlert"), false);
             ini.UpdateFile();
             Zandrel::Registry::FlushAll();
         }},
    };
    const QString previousHome = Zandrel::ProgramDir();
    const auto restoreHome = qScopeGuard([&] {
        Zandrel::SetProgramDirOverride(previousHome);
        Zandrel::Registry::DiscardLoadedState();
    });
    for (const TStartupFile &file : files) {
        for (const TThing thing : {TThing::DanglingLink, TThing::LinkToAFile, TThing::Fifo, TThing::Folder,
                                   TThing::Damaged, TThing::TooBig}) {
            SCOPED_TRACE(std::string(file.name) + ", " + ThingName(thing));
            QTemporaryDir home;
            ASSERT_TRUE(home.isValid());
            Zandrel::SetProgramDirOverride(home.path());
            const QString path = home.filePath(QString::fromLatin1(file.name));
            // Outside the program's folders.
            QTemporaryDir elsewhere;
            const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
            const QString nowhere = elsewhere.filePath(QStringLiteral("nowhere.txt"));
            WriteFile(outside, "someone else's file\r\n");
            Put(thing, path, outside, nowhere, std::max(2 * file.bound, LeastTooBig));

            const long before = ResidentKiB();
            const pid_t child = ::fork();
            if (child == 0) {
                // A refusal takes no time at all; the bound only ends a
                // reader that waits on the FIFO.
                ::alarm(30);
                file.use();
                std::_Exit(0);
            }
            int status = 0;
            rusage usage = {};
            ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "exited");
            EXPECT_LT(usage.ru_maxrss - before, (file.bound + MemoryMargin) / 1024);
            EXPECT_EQ(ReadFile(outside), QByteArray("someone else's file\r\n"));
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList{QStringLiteral("outside.txt")});
        }
    }
}

// A save the program was killed in leaves its temporary file beside the
// program's own lists and registry; the start removes those remains, and
// nothing a person may have named alike.
TEST(StartupFiles, TheStartRemovesWhatUnfinishedSavesOfTheProgramsFilesLeft)
{
    const QString previousHome = Zandrel::ProgramDir();
    const auto restoreHome = qScopeGuard([&] { Zandrel::SetProgramDirOverride(previousHome); });
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Zandrel::SetProgramDirOverride(home.path());
    const QStringList remains{"Data/Codes.txt.AbCdEf", "Data/SMSCenter.txt.qWeRtY",
                              "Registry/HKEY_CURRENT_USER.reg.ZxCvBn"};
    const QStringList kept{"Data/Codes.txt", "Data/Codes.txt.backup", "Data/Other.txt.AbCdEf",
                           "Registry/HKEY_CURRENT_USER.reg"};
    for (const QString &name : remains + kept)
        WriteFile(home.filePath(name), "half a save");

    RemoveProgramSaveRemains();
    for (const QString &name : remains)
        EXPECT_FALSE(QFileInfo::exists(home.filePath(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_EQ(ReadFile(home.filePath(name)), QByteArray("half a save")) << name.toStdString();
}
