// The program as the user starts it: one instance, ended in order by SIGTERM
// or SIGINT.

#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/TermSignals.h"
#include "shell/controls/Wait2.h"
#include "shell/Main.h"
#include "shell/ProgramMain.h"
#include "shell/options/Options.h"
#include "options/OptionsModel.h"
#include "support/shell/LogOutWhenUp.h"
#include "support/shell/ShellFakes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWizard>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Whether a process holds the system's lock on the file: the program makes
// the file first and locks it after, so the file alone does not say that a
// running program holds it. Read off /proc/locks, which takes no lock.
bool LockHeld(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return true;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino)) + ' ';
    for (const QByteArray &line : locks.readAll().split('\n')) {
        if (line.contains("FLOCK") && line.contains(inode))
            return true;
    }
    return false;
}

// A fresh program folder whose settings keep the start-up free of questions.
class TProgramHome
{
public:
    TProgramHome()
    {
        const QString previous = Zandrel::ProgramDir();
        Zandrel::Registry::FlushAll();
        Zandrel::Registry::DiscardLoadedState();
        Zandrel::SetProgramDirOverride(dir_.path());
        {
            Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
            ini.WriteBool(QStringLiteral("MainWindow"), QStringLiteral("ShowOldVersionAlert"), false);
            ini.UpdateFile();
        }
        Zandrel::Registry::DiscardLoadedState();
        Zandrel::SetProgramDirOverride(previous);
    }
    QString Path() const { return dir_.path(); }

    // Runs `step` on this folder's settings as they are on the disk.
    template <typename TStep>
    auto WithSettings(TStep step) const
    {
        const QString previous = Zandrel::ProgramDir();
        Zandrel::Registry::FlushAll();
        Zandrel::Registry::DiscardLoadedState();
        Zandrel::SetProgramDirOverride(dir_.path());
        const auto result = step();
        Zandrel::Registry::FlushAll();
        Zandrel::Registry::DiscardLoadedState();
        Zandrel::SetProgramDirOverride(previous);
        return result;
    }

    // An option value as the program folder's settings file holds it.
    QString StoredOption(const QString &section, const QString &name) const
    {
        return WithSettings([&] {
            const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
            return ini.ReadString(section, name, QString());
        });
    }
    void StoreOption(const QString &section, const QString &name, const QString &value)
    {
        WithSettings([&] {
            Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
            ini.WriteString(section, name, value);
            ini.UpdateFile();
            return 0;
        });
    }

    // Starts the program and waits until it holds its one-copy lock; null
    // when it did not in time.
    QProcess *StartHoldingTheLock(QObject *parent)
    {
        QProcess *process = Start(parent);
        const QString lock = dir_.path() + QStringLiteral("/ZDL2_SYMBIAN_CHECKEXIST.lock");
        if (!process->waitForStarted(10000) || !WaitFor([&] { return LockHeld(lock); }, 20000))
            return nullptr;
        return process;
    }

    // Starts the program with the preloaded library that writes the
    // classes of the windows it paints to WidgetsFile() and ends it at the
    // first one.
    QProcess *StartRecordingPaints(QObject *parent)
    {
        QProcessEnvironment painting;
        painting.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANDREL_FIRST_PAINT_MAPS));
        painting.insert(QStringLiteral("ZANDREL_TEST_MAPS_FILE"), dir_.path() + QStringLiteral("/maps.txt"));
        painting.insert(QStringLiteral("ZANDREL_TEST_WIDGETS_FILE"), WidgetsFile());
        return Start(parent, painting);
    }
    QString WidgetsFile() const { return dir_.path() + QStringLiteral("/widgets.txt"); }
    // The language the program speaks from its next start.
    void StoreLanguage(const QString &fileName)
    {
        WithSettings([&] {
            Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
            ini.WriteString(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW"), fileName);
            ini.UpdateFile();
            return 0;
        });
    }

    QProcess *Start(QObject *parent, const QProcessEnvironment &extra = {})
    {
        auto *process = new QProcess(parent);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZANDREL_HOME"), dir_.path());
        environment.insert(extra);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ZANDREL_EXE), {});
        return process;
    }

private:
    QTemporaryDir dir_;
};

// The simulated agent linked as COM `com` of the program folder `home`.
bool StartSimIn(PhoneSim &sim, const QString &home, int com)
{
    const QString previous = Zandrel::ProgramDir();
    Zandrel::SetProgramDirOverride(home);
    const bool started = sim.Start(com);
    Zandrel::SetProgramDirOverride(previous);
    return started;
}


} // namespace

TEST(Program, ASecondInstanceEndsAtOnceAndSigtermEndsTheFirstInOrder)
{
    TProgramHome home;
    QObject owner;
    QProcess *first = home.Start(&owner);
    ASSERT_TRUE(first->waitForStarted(10000));
    const QString lock = home.Path() + QStringLiteral("/ZDL2_SYMBIAN_CHECKEXIST.lock");
    ASSERT_TRUE(WaitFor([&] { return LockHeld(lock); }, 20000));

    // The second start ends before it makes a window: had it painted one, the
    // preloaded library would have written its map and ended it there.
    const QString secondMaps = home.Path() + QStringLiteral("/second-start-maps.txt");
    QProcessEnvironment painting;
    painting.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANDREL_FIRST_PAINT_MAPS));
    painting.insert(QStringLiteral("ZANDREL_TEST_MAPS_FILE"), secondMaps);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess *second = home.Start(&owner, painting);
        ASSERT_TRUE(second->waitForFinished(10000));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_FALSE(QFile::exists(secondMaps));
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    // The second start touched nothing of the first one's.
    EXPECT_FALSE(QFile::exists(home.Path() + QStringLiteral("/Registry/HKEY_CURRENT_USER.reg.damaged")));

    first->terminate(); // SIGTERM
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);

    // Free again: a new start runs and Ctrl+C (SIGINT) ends it in order too,
    // once it holds the lock (before its main function runs, a signal can
    // only end it as the system does).
    QProcess *again = home.Start(&owner);
    ASSERT_TRUE(again->waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return LockHeld(lock); }, 20000));
    EXPECT_EQ(again->state(), QProcess::Running);
    ::kill(pid_t(again->processId()), SIGINT);
    ASSERT_TRUE(again->waitForFinished(20000));
    EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again->exitCode(), 0);
}

// A running program that does not answer (here stopped; a start-up that
// hangs alike) keeps a second start out, and that start says so in a box
// instead of ending without a word.
TEST(Program, ASecondStartTellsWhenTheRunningOneDoesNotAnswer)
{
    TProgramHome home;
    home.StoreLanguage(QStringLiteral("de.qm"));
    QObject owner;
    QProcess *first = home.StartHoldingTheLock(&owner);
    ASSERT_NE(first, nullptr);
    const pid_t firstId = pid_t(first->processId());
    ASSERT_EQ(::kill(firstId, SIGSTOP), 0);
    const auto goOn = qScopeGuard([&] { ::kill(firstId, SIGCONT); });

    const QString widgetsFile = home.WidgetsFile();
    QProcess *second = home.StartRecordingPaints(&owner);
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    QFile file(widgetsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the start ended without a word";
    const QByteArray widgets = file.readAll();
    EXPECT_TRUE(widgets.contains("QMessageBox")) << widgets.constData();
    EXPECT_FALSE(widgets.contains("TMainForm")) << widgets.constData();
    // In the language the user chose.
    EXPECT_TRUE(widgets.contains("text: Das Programm l\xC3\xA4uft bereits")) << widgets.constData();

    ::kill(firstId, SIGCONT);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0);
}

// The box of a start that found the running program not answering ends with
// a log-out or Ctrl+C as with its button: nothing waits on a click. The
// request comes while the start still waits for the running one; it is held
// until the box can take it.
TEST(Program, ASecondStartsBoxEndsOnSigterm)
{
    TProgramHome home;
    QObject owner;
    QProcess *first = home.StartHoldingTheLock(&owner);
    ASSERT_NE(first, nullptr);
    const pid_t firstId = pid_t(first->processId());
    ASSERT_EQ(::kill(firstId, SIGSTOP), 0);
    const auto goOn = qScopeGuard([&] { ::kill(firstId, SIGCONT); });

    QProcess *second = home.Start(&owner);
    ASSERT_TRUE(second->waitForStarted(10000));
    // Sent once the start holds the request back, not before its main
    // function runs, when the system alone would end it.
    const auto holdsTermination = [pid = second->processId()] {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigBlk:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(holdsTermination, 20000));
    second->terminate(); // SIGTERM
    EXPECT_TRUE(second->waitForFinished(120000)) << "the box waited for a click";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second->exitCode(), 0) << "the start did not run the program";

    ::kill(firstId, SIGCONT);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
}

// A data folder that cannot hold the one-instance lock is not taken for a
// running instance: the start tells why in a message box and makes no main
// window. A folder in the lock file's place refuses the file even to root.
TEST(Program, ADataFolderThatCannotHoldTheLockIsToldInAMessageBox)
{
    TProgramHome home;
    ASSERT_TRUE(QDir().mkpath(home.Path() + QStringLiteral("/ZDL2_SYMBIAN_CHECKEXIST.lock")));
    QObject owner;
    const QString widgetsFile = home.WidgetsFile();
    QProcess *program = home.StartRecordingPaints(&owner);
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << "no window painted";
    QFile file(widgetsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the start ended without a word";
    const QByteArray widgets = file.readAll();
    EXPECT_TRUE(widgets.contains("QMessageBox")) << widgets.constData();
    EXPECT_FALSE(widgets.contains("TMainForm")) << widgets.constData();
}

// What only one window needs (pictures in formats of the image plugins,
// sounds, the web, the backup cipher, the address file's signature check,
// cabinets, the desktop's applications)
// is loaded when that window first needs it: by the main window's first
// frame none of it is in the process.
TEST(Program, TheFirstFrameComesWithoutWhatOnlyOneWindowNeeds)
{
    TProgramHome home;
    QObject owner;
    const QString mapsFile = home.Path() + QStringLiteral("/first-frame-maps.txt");
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANDREL_FIRST_PAINT_MAPS));
    extra.insert(QStringLiteral("ZANDREL_TEST_MAPS_FILE"), mapsFile);
    QProcess *program = home.Start(&owner, extra);
    ASSERT_TRUE(program->waitForFinished(60000));
    ASSERT_EQ(program->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program->exitCode(), 0) << "the main window did not paint, or its map was not read";
    QFile file(mapsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray maps = file.readAll();
    // The map is the program's at its first frame.
    ASSERT_TRUE(maps.contains("/" + QFileInfo(QStringLiteral(ZANDREL_EXE)).fileName().toUtf8() + "\n"));
    ASSERT_TRUE(maps.contains("libQt6Widgets.so"));
    ASSERT_TRUE(maps.contains("/plugins/platforms/libqoffscreen"));
    const struct
    {
        const char *What;
        const char *Path;
    } deferred[] = {
        {"image plugins", "/plugins/imageformats/"},
        {"Qt Multimedia", "libQt6Multimedia.so"},
        {"Qt Network", "libQt6Network.so"},
        {"Kerberos (through Qt Network)", "libgssapi_krb5.so"},
        {"the backup cipher's Crypto++", "libcrypto++.so"},
        {"OpenSSL's big numbers", "libcrypto.so"},
        {"Qt's print support", "libQt6PrintSupport.so"},
        {"the desktop keyring's QtKeychain", "libqt6keychain.so"},
        {"GIF writing's giflib", "libgif.so"},
        {"Java archives' minizip", "libminizip.so"},
        {"calendar files' libical", "libical.so"},
        {"cabinets' libgcab", "libgcab-1.0.so"},
        {"GIO, for cabinets and \"Open with\"", "libgio-2.0.so"},
    };
    for (const auto &entry : deferred)
        EXPECT_FALSE(maps.contains(entry.Path)) << entry.What;
}

// What the main window's first frame does not need comes after it: the
// phone finder's thread (and its scan of the machine's ports), the options
// window, the progress windows and the tip dialog. By that frame the process
// runs no thread of its own beside the main one (Qt's helpers carry their own
// names), no paint has handed work to the thread pool's workers (the start-up
// would have waited for them), the ports' registry file is not written yet,
// and only the splash and the main window are made.
TEST(Program, ThePhoneFinderAndTheLongLivedWindowsComeAfterTheFirstFrame)
{
    TProgramHome home;
    QObject owner;
    const QString threadsFile = home.Path() + QStringLiteral("/first-frame-threads.txt");
    const QString widgetsFile = home.Path() + QStringLiteral("/first-frame-widgets.txt");
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANDREL_FIRST_PAINT_MAPS));
    extra.insert(QStringLiteral("ZANDREL_TEST_MAPS_FILE"), home.Path() + QStringLiteral("/first-frame-maps.txt"));
    extra.insert(QStringLiteral("ZANDREL_TEST_THREADS_FILE"), threadsFile);
    extra.insert(QStringLiteral("ZANDREL_TEST_WIDGETS_FILE"), widgetsFile);
    QProcess *program = home.Start(&owner, extra);
    ASSERT_TRUE(program->waitForFinished(60000));
    ASSERT_EQ(program->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program->exitCode(), 0) << "the main window did not paint, or its threads were not read";
    QFile file(threadsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> threads = file.readAll().split('\n');
    ASSERT_FALSE(threads.first().isEmpty());
    EXPECT_EQ(threads.count(threads.first()), 1) << file.fileName().toStdString();
    EXPECT_FALSE(threads.contains("Thread (pooled)"));
    EXPECT_FALSE(QFile::exists(home.Path() + QStringLiteral("/Registry/HKEY_LOCAL_MACHINE.reg")));

    QFile widgets(widgetsFile);
    ASSERT_TRUE(widgets.open(QIODevice::ReadOnly));
    const QList<QByteArray> made = widgets.readAll().split('\n');
    EXPECT_TRUE(made.contains("TMainForm"));
    for (const char *later : {"TOptionsForm", "TWaitForm2", "TWaitAnimForm", "TTipDialog"})
        EXPECT_FALSE(made.contains(later)) << later;
}

// Ctrl+C at any moment of the start-up, from the single-instance lock on,
// ends the program in order: before the main window exists there is nothing
// to save, once it exists it closes as "Exit" does. The moments cover the
// splash, the making of the main window and its first showing.
TEST(Program, CtrlCAtAnyMomentOfTheStartUpEndsIt)
{
    for (const int delayMs : {0, 25, 50, 100, 150, 200, 300, 450, 700, 1000}) {
        SCOPED_TRACE(delayMs);
        TProgramHome home;
        // An option the user changed: a start stopped before the options
        // were read keeps it, never saving the defaults over it.
        home.StoreOption(QStringLiteral("Common"), QStringLiteral("LoadAllDataAtStartup"), QStringLiteral("0"));
        QObject owner;
        QProcess *program = home.Start(&owner);
        ASSERT_TRUE(program->waitForStarted(10000));
        const QString lock = home.Path() + QStringLiteral("/ZDL2_SYMBIAN_CHECKEXIST.lock");
        ASSERT_TRUE(WaitFor([&] { return LockHeld(lock); }, 20000));
        QThread::msleep(delayMs);
        ::kill(pid_t(program->processId()), SIGINT);
        ASSERT_TRUE(program->waitForFinished(30000));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        EXPECT_EQ(home.StoredOption(QStringLiteral("Common"), QStringLiteral("LoadAllDataAtStartup")),
                  QStringLiteral("0"));
    }
}

namespace {

// A main window over fakes, with a phone of unsaved changes, shown, that a
// log-out closes as the program's does.
struct TTerminableMainWindow
{
    TTerminableMainWindow()
    {
        ClearProgramSettings();
        shell.Phones.Add(QStringLiteral("350000000000001")).Modified = true;
        CloseOnTermination(signals, terminated);
        form = std::make_unique<TMainForm>(shell.Services);
        form->show();
        QApplication::processEvents();
    }

    TFakeShell shell;
    bool terminated = false;
    Zandrel::TTermSignals signals;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST(Program, SigtermClosesTheMainWindowAsExitDoes)
{
    TTerminableMainWindow window;
    TFakeShell &shell = window.shell;
    bool &terminated = window.terminated;
    Zandrel::TTermSignals &signals = window.signals;
    TMainForm &form = *window.form;
    bool closed = false;
    QObject::connect(&form, &TMainForm::FormClosed, [&] { closed = true; });

    ::raise(SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return closed; }, 5000));
    EXPECT_TRUE(terminated);
    EXPECT_EQ(signals.Count(), 1);
    EXPECT_EQ(shell.Questions, 0); // a log-out is not asked; the phones are saved
    EXPECT_EQ(shell.Log.Events.filter(QStringLiteral("SaveAll")).size(), 1);
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("Disconnect 350000000000001")));
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    EXPECT_TRUE(ini.ValueExists(QString(), QStringLiteral("InstallPath")));
    FreeWaitForm();
}

// A log-out ends the program whatever window waits for the user: each kind
// of modal window is open when SIGTERM comes, and the main window closes
// (saving every phone) within the bound. Past the bound every window left is
// ended from outside, so that a window the log-out does not reach fails the
// test instead of holding it.
TEST(Program, SigtermEndsTheProgramWhateverModalWindowIsOpen)
{
    const auto wizard = [](QWidget *owner) {
        QWizard pages(owner);
        pages.setWindowTitle(QStringLiteral("Backup wizard"));
        pages.addPage(new QWizardPage);
        pages.addPage(new QWizardPage);
        pages.exec();
    };
    const struct
    {
        const char *label;
        // Opens the window (and waits for it) from the main window.
        std::function<void(TMainForm &form, TFakeShell &shell)> open;
        // The window is up: the one that must be on top when the log-out comes.
        const char *topClass;
    } cases[] = {
        {"the backup wizard",
         [&](TMainForm &form, TFakeShell &shell) {
             shell.Services.ExecuteBackupWizard = [&](TMainForm &main, IPhone *) { wizard(&main); };
             form.BackupPhone(shell.Phones.GetPhone(0), true);
         },
         "QWizard"},
        {"a box over the backup wizard",
         [&](TMainForm &form, TFakeShell &shell) {
             shell.Services.ExecuteBackupWizard = [&](TMainForm &main, IPhone *) {
                 QTimer::singleShot(0, &main, [] {
                     QMessageBox::critical(QApplication::activeModalWidget(), QStringLiteral("Backup"),
                                           QStringLiteral("The backup failed."));
                 });
                 wizard(&main);
             };
             form.BackupPhone(shell.Phones.GetPhone(0), true);
         },
         "QMessageBox"},
        {"the options window",
         [](TMainForm &form, TFakeShell &) {
             TOptionsModel model;
             TOptionsForm options(model, nullptr, nullptr, &form);
             options.exec();
         },
         "TOptionsForm"},
        {"an editor",
         [](TMainForm &form, TFakeShell &) {
             QDialog editor(&form);
             new QLineEdit(&editor);
             editor.exec();
         },
         "QDialog"},
        {"a question with no escape button",
         [](TMainForm &form, TFakeShell &shell) {
             shell.Services.MessageBox = nullptr;
             form.ShowMessageBox(QMessageBox::Question, QStringLiteral("Go on?"),
                                 QMessageBox::Yes | QMessageBox::No);
         },
         "QMessageBox"},
    };
    // Ten times what the close needs at most: the retries and a link's wait.
    constexpr int kClosedWithinMs = 10 * 3000;
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        TTerminableMainWindow window;
        TLogOutWhenUp logOut([&row](QWidget *top) { return top->inherits(row.topClass); }, kClosedWithinMs);
        logOut.Follow(window.form.get(), &TMainForm::FormClosed);
        row.open(*window.form, window.shell);
        EXPECT_TRUE(WaitFor([&] { return logOut.ClosedAfterMs() >= 0; }, 2 * kClosedWithinMs));
        EXPECT_TRUE(window.terminated);
        EXPECT_GE(logOut.ClosedAfterMs(), 0);
        EXPECT_LT(logOut.ClosedAfterMs(), kClosedWithinMs);
        // Closed as a log-out closes it: the phones saved, nothing asked.
        EXPECT_EQ(window.shell.Questions, 0);
        EXPECT_EQ(window.shell.Log.Events.filter(QStringLiteral("SaveAll")).size(), 1);
        FreeWaitForm();
    }
}

TEST(Program, TheReadmeStepsEnableAPortAndEveryStopEndsAProbeAtOnce)
{
    TProgramHome home;
    QObject owner;
    // The hand-try: one start to make the registry file, then the key and
    // the port line above its last line.
    QProcess *first = home.Start(&owner);
    const QString registry = home.Path() + QStringLiteral("/Registry/HKEY_CURRENT_USER.reg");
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(home.Path() + QStringLiteral("/ZDL2_SYMBIAN_CHECKEXIST.lock")); },
                        20000));
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The first start may have got as far as keeping its options, section
    // and all, before the stop reached it: the line then goes into it.
    const QByteArray key = "[Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common]\n";
    const QByteArray port = "\"COM3\"=dword:00000003\n";
    if (const qsizetype section = text.indexOf(key); section >= 0) {
        text.insert(section + key.size(), port);
    } else {
        const qsizetype end = text.lastIndexOf("; end of file");
        ASSERT_GT(end, 0);
        text.insert(end, key + port);
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    // A phone on COM 3 arrives.
    {
        PhoneSim sim;
        ASSERT_TRUE(StartSimIn(sim, home.Path(), 3)) << sim.LastError().toStdString();
        QProcess *program = home.Start(&owner);
        const QString info = home.Path() + QStringLiteral("/Data/Phones/Symbian/352099001761481/BasicInfo.dat");
        EXPECT_TRUE(WaitFor([&] { return QFile::exists(info); }, 20000));
        program->terminate();
        ASSERT_TRUE(program->waitForFinished(20000));
    }

    // A silent agent keeps the finder's probe waiting; any stop ends it.
    // Left to run, the probe would wait out each request's time-out (about
    // two seconds) and ask again, request after request, before the program
    // could end. One more request may still come: on a starved machine the
    // program can take longer than one time-out to see the signal at all, and
    // the probe asks again before the stop reaches it. A second one means the
    // stop did not end the probe.
    PhoneSim silent;
    silent.SetSilent(true);
    ASSERT_TRUE(StartSimIn(silent, home.Path(), 3)) << silent.LastError().toStdString();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        silent.ClearRequests();
        QProcess *program = home.Start(&owner);
        ASSERT_TRUE(WaitFor([&] { return silent.RequestCount() > 0; }, 20000));
        const qsizetype asked = silent.RequestCount();
        ::kill(pid_t(program->processId()), signal);
        ASSERT_TRUE(program->waitForFinished(20000));
        EXPECT_LE(silent.RequestCount(), asked + 1);
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }
}
