// The main block of the program.

#include "shell/ProgramMain.h"
#include "shell/ThemeStyle.h"

#include "contacts/exchange/ImportOptions.h"
#include "link/core/FatalSignalTrace.h"
#include "link/core/ProductInfo.h"
#include "link/core/ProgramFolders.h"
#include "link/core/TraceLog.h"
#include "link/media/Thumbnails.h"
#include "link/phone/FileManager.h"
#include "link/phone/n7650Phone.h"
#include "link/store/CacheSaves.h"
#include "link/store/Crc32.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/PhoneFind.h"
#include "options/OptionsModel.h"
#include "platform/ProgramDir.h"
#include "platform/RegularFiles.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TermSignals.h"
#include "shell/ConnectionHint.h"
#include "shell/DesktopHandoff.h"
#include "shell/ExceptionNotify.h"
#include "shell/FirstPaint.h"
#include "shell/Localizer.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/MyPhones.h"
#include "shell/PhoneArrival.h"
#include "shell/PhoneInformation.h"
#include "shell/ReleaseDate.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellServiceHooks.h"
#include "shell/Splash.h"
#include "shell/URLContainer.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/options/Options.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const QString MainWindowSection = QStringLiteral("MainWindow");

// How long a second start waits for the running program's answer: it
// answers from its event loop, which a busy start-up serves within
// moments.
constexpr int HolderAnswerWaitMs = 10000;

// When a main window that the desktop does not paint starts its finder and
// makes the progress windows.
constexpr int FinderStartAtTheLatestMs = 2000;

} // namespace

bool IsObsoleteBuild(TDateTime releaseDate, const QDate &today)
{
    return DateToDays(today) - int(releaseDate) > 60;
}

bool ShowObsoleteReminder(TDateTime releaseDate, const QDate &today, const QString &baseUrl,
                          const TReminderQuestion &ask)
{
    if (!IsObsoleteBuild(releaseDate, today))
        return false;
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    if (!ini.ReadBool(MainWindowSection, QStringLiteral("ShowOldVersionAlert"), true))
        return false;
    bool dontShowAgain = false;
    const bool ok = ask ? ask(dontShowAgain)
                        : CheckBoxQuery(QObject::tr("Obsolete version"),
                                        QObject::tr("This version of Zandrel is obsolete. Press \"Ok\" to check for "
                                                    "the new version at Kestar Software web site."),
                                        QObject::tr("Don't show this message again"), dontShowAgain);
    if (ok) {
        QString refusal;
        if (!OpenURL(baseUrl, &refusal))
            CallLogger.Log(QStringLiteral("ShowObsoleteReminder - %1").arg(refusal));
    }
    ini.WriteBool(MainWindowSection, QStringLiteral("ShowOldVersionAlert"), !dontShowAgain);
    ini.UpdateFile();
    return true;
}

void RemoveProgramSaveRemains()
{
    RemoveStaleSaveTemporaries(Zandrel::ProgramPath(QStringLiteral("Data")),
                               {QStringLiteral("Codes.txt"), QStringLiteral("SMSCenter.txt")});
    RemoveStaleSaveTemporaries(Zandrel::ProgramPath(QStringLiteral("Registry")),
                               {QStringLiteral("HKEY_CURRENT_USER.reg"), QStringLiteral("HKEY_LOCAL_MACHINE.reg")});
}

void CopyShippedLanguages(const QString &from, const QString &to)
{
    const QStringList names = LanguageFileNames(from);
    if (names.isEmpty())
        return;
    QDir().mkpath(to);
    for (const QString &name : names) {
        const QFileInfo file(QDir(from).filePath(name));
        const QFileInfo target(QDir(to).filePath(file.fileName()));
        if (target.exists() && target.lastModified() >= file.lastModified() && target.size() == file.size())
            continue;
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        // Renamed into place whole, but not flushed to the disk: the shipped
        // file stays the lasting copy, and a copy that a crash cut short
        // differs from it in size and is made again at the next start. So a
        // first start waits for no disk. The program holds its one-copy
        // lock, so the name of the copy in the making is its own.
        // Made anew: a link put under that name is removed, never written
        // through.
        const QString part = QDir(to).filePath(QStringLiteral(".") + file.fileName() + QStringLiteral(".part"));
        // (A file opened on a descriptor forgets its name when closed.)
        QFile out(part);
        QString why;
        // Written straight from the mapped file, with no buffer of its size.
        const uchar *bytes = in.map(0, in.size());
        const bool written = bytes && CreateKeptFile(out, &why)
                             && out.write(reinterpret_cast<const char *>(bytes), in.size()) == file.size()
                             && out.flush();
        if (why.isEmpty() && !written)
            why = out.errorString();
        const bool opened = out.isOpen();
        out.close();
        if (!written || std::rename(QFile::encodeName(part).constData(),
                                    QFile::encodeName(target.filePath()).constData()) != 0) {
            CallLogger.Log(QStringLiteral("CopyShippedLanguages - %1: %2").arg(target.filePath(), why));
            // Only a file this copy made is removed.
            if (opened)
                QFile::remove(part);
        }
    }
}

void NameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zandrel II"));
#ifdef ZANDREL_VERSION
    QCoreApplication::setApplicationVersion(QStringLiteral(ZANDREL_VERSION));
#endif
}

namespace {

// The language the user chose last time, as the name of its file; empty for
// the built-in one. Read only: a second start writes nothing of the first's.
QString ChosenLanguage()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    const QString language = ini.ReadString(MainWindowSection, QStringLiteral("CurrentLanguageSW"), QString());
    return language.isEmpty() || TLocalizer::IsNativeName(language) ? QString() : QFileInfo(language).fileName();
}

// A start that does not run the program speaks the user's language too: the
// file is read where the running program keeps it, else beside the program
// (the running one may not have copied it yet); nothing is copied or written.
void SpeakChosenLanguage(TLocalizer &localizer)
{
    const QString language = ChosenLanguage();
    if (language.isEmpty())
        return;
    QString folder = Zandrel::ProgramPath(QStringLiteral("Languages"));
    if (!QFileInfo::exists(folder + QLatin1Char('/') + language))
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Languages");
    localizer.SetLanguageFolder(folder, {});
    try {
        localizer.LoadLanguage(folder + QLatin1Char('/') + language);
    } catch (...) {
        // The built-in language stays.
    }
}

// A box a start shows before the program runs: a log-out or Ctrl+C closes
// it as the button does, so that nothing waits on a click no one can give.
void TellBeforeStarting(QMessageBox::Icon icon, const QString &text)
{
    Zandrel::TTermSignals termSignals;
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    QObject::connect(&termSignals, &Zandrel::TTermSignals::TerminationRequested, &box, &QDialog::reject);
    box.exec();
}

} // namespace

void CloseOnTermination(Zandrel::TTermSignals &signals, bool &terminated)
{
    QObject::connect(&signals, &Zandrel::TTermSignals::TerminationRequested, &signals, [&terminated] {
        terminated = true;
        if (MainForm)
            MainForm->RequestClose();
        else
            QCoreApplication::exit(0);
    });
}

int ProgramMain(int argc, char **argv)
{
    // One instance: a second start ends here, before it touches anything of
    // the first one's (trace file, folders) or opens a window.
    Zandrel::TSingleInstance instance(QString::fromLatin1(Zandrel::ProgramInstanceName));
    const Zandrel::TSingleInstance::TAcquired acquired = instance.Acquire(10);
    // The running program answers at once; one that hangs would keep every
    // later start out without a word.
    qint64 holder = 0;
    if (acquired == Zandrel::TSingleInstance::TAcquired::HeldElsewhere
        && instance.HolderAnswers(HolderAnswerWaitMs, &holder))
        return 0;

    // What leaves an event handler is caught at delivery and reported.
    TProgramApplication app(argc, argv);
    TLocalizer startLocalizer;
    if (acquired != Zandrel::TSingleInstance::TAcquired::Taken) {
        NameApplication();
        SpeakChosenLanguage(startLocalizer);
    }
    if (acquired == Zandrel::TSingleInstance::TAcquired::HeldElsewhere) {
        const QString text
            = holder > 0 ? QObject::tr("The program is running already (process %1), but it does not answer. Wait "
                                       "until it does, or end it and start the program again.")
                               .arg(holder)
                         : QObject::tr("The program is running already, but it does not answer. Wait until it "
                                       "does, or end it and start the program again.");
        TellBeforeStarting(QMessageBox::Warning, text);
        return 1;
    }
    // A data folder that cannot hold the lock cannot hold the program's
    // files either: the user is told why nothing opens, and nothing starts.
    if (acquired == Zandrel::TSingleInstance::TAcquired::Unavailable) {
        TellBeforeStarting(QMessageBox::Critical,
                           QObject::tr("The program cannot start: its lock file \"%1\" cannot be created (%2).")
                               .arg(QDir::toNativeSeparators(instance.FileName()), instance.ErrorText()));
        return 1;
    }
    if (!instance.StartAnswering())
        CallLogger.Log("ProgramMain - later starts cannot be answered");
    // The shipped picture theme is registered by the first picture asked
    // for (the main window's, after its first frame), not here: the splash
    // and that frame show none.
    InstallThemeStyle();
    InstallTerminateHandler();
    NameApplication();
    // The main window's close ends the program, not the last window hidden.
    app.setQuitOnLastWindowClosed(false);

    // What the program's units set up before the main block, in their order:
    // the CRC table, the phone list (the finder follows the main window's
    // first frame). The phone model tables are built by their first look-up,
    // once the phones load under that frame.
    CRC32Table();
    PrepareProgramFolders();
    RemoveProgramSaveRemains();
    // A run that a fatal signal ended left its report: it is offered once
    // the main window is up, and this run's report file is made anew.
    const QString lastFatalSignalPath = Zandrel::ProgramPath(QString::fromLatin1(Zandrel::LastFatalSignalFileName));
    const QString lastFatalSignal = Zandrel::TakeFatalSignalTrace(
        Zandrel::ProgramPath(QString::fromLatin1(Zandrel::FatalSignalFileName)), lastFatalSignalPath);
    Zandrel::InstallFatalSignalTrace(Zandrel::ProgramPath(QString::fromLatin1(Zandrel::FatalSignalFileName)));
    const auto endInOrder = qScopeGuard([] { Zandrel::RemoveFatalSignalTrace(); });
    // The addresses are known before any window that links to them.
    LoadURLContainer();
    SetThumbnailWriter(&WriteThumbnail);
    TSymbianPhoneList phones;
    TOptionsModelLink options(OptionsModel());
    // The main window loads the import options when it is made and saves
    // them at exit and with the options.
    TImportOptions importOptions;
    TImportOptionsLink importOptionsLink(importOptions);

    // A log-out or Ctrl+C closes the main window as "Exit" does; before it
    // exists there is nothing to save, and the start-up simply stops.
    bool terminated = false;
    Zandrel::TTermSignals termSignals;
    CloseOnTermination(termSignals, terminated);

    // The language folder, with the languages shipped beside the program.
    // They are copied there (at a first start) and listed when the folder is
    // first read: by the main window's language menu, after its first frame,
    // or before, when the user's language is switched to.
    const QString languageFolder = Zandrel::ProgramPath(QStringLiteral("Languages"));
    TLocalizer localizer;
    localizer.SetLanguageFolder(languageFolder, [languageFolder] {
        CopyShippedLanguages(QCoreApplication::applicationDirPath() + QStringLiteral("/Languages"), languageFolder);
    });
    URLContainer().SetLanguage([&localizer] {
        const QString name = localizer.CurrentRecord().LocaleName;
        return name.isEmpty() ? QStringLiteral("en") : name;
    });
    const auto forgetLanguage = qScopeGuard([] { URLContainer().SetLanguage({}); });

    // The splash, painted before anything slow begins (once: a platform may
    // paint it as it shows it).
    auto *splash = new TSplashForm;
    splash->show();
    if (!splash->Painted())
        splash->repaint();
    QCoreApplication::processEvents();

    // The language the user chose last time, unless it is the built-in one,
    // while the splash says so.
    const QString language = ChosenLanguage();
    const bool switchLanguage = !language.isEmpty();
    if (switchLanguage) {
        const QString caption = splash->LoadingText();
        splash->SetLoadingText(QObject::tr("Switching language to:") + QLatin1Char(' ') + language);
        splash->repaint();
        try {
            localizer.LoadLanguage(localizer.LanguageFolder() + QLatin1Char('/') + language);
        } catch (...) {
            // The built-in language stays.
        }
        splash->SetLoadingText(caption);
    }

    // The splash showed the version when it was shown: it is painted
    // again only when the language changed what it says.
    const QString version = QObject::tr("Version: ") + GetExeVersion();
    if (switchLanguage || splash->VersionText() != version) {
        splash->SetVersionText(version);
        splash->repaint();
    }

    // A reminder when this release is old; a termination that came meanwhile
    // ends the start-up here.
    ShowObsoleteReminder(ReleaseDate(), QDate::currentDate(), URLContainer().GetBaseUrl());
    if (terminated) {
        delete splash;
        return 0;
    }

    // The long-lived windows.
    TShellServices services;
    // The phone finder: made, and its thread started, once the main window's
    // first frame is on the screen (below).
    std::unique_ptr<TPhoneFinder> finder;
    services.Phones = &phones;
    services.Options = &options;
    services.ImportOptions = &importOptionsLink;
    services.Localizer = &localizer;
    services.BaseUrl = [] { return URLContainer().GetBaseUrl(); };
    services.ForumsUrl = [] { return URLContainer().GetForumsUrl(); };
    services.LangUrl = [] { return URLContainer().GetLangUrl(); };
    services.SupportUrl = [] { return URLContainer().GetSupportUrl(); };
    services.MyPhonesForm = [] { return static_cast<QWidget *>(MyPhonesForm.data()); };
    // The entry points the windows offer each other.
    ApplyShellServiceHooks(services);
    // The root node's page, made by the section switch inside the main window.
    RegisterMyPhonesForm();
    // A phone node's page, likewise.
    RegisterPhoneInfoForm();
    int result = 0;
    {
        TMainForm mainForm(services);
        // The options come to life after the main window, which they report
        // to (the options window's place in the order).
        OptionsModel().SetHost(&mainForm);
        // The options are read by the main window's first showing, once its
        // first frame is painted, and applied there. The options window,
        // which only edits them (a sizeable form with lists read from
        // files), is made once that frame is on the screen; it lives to the
        // end and saves them.
        // The finder searches with the kinds and ports the options enable;
        // the main window stops it when it goes. Nothing of the first frame
        // needs it (its thread, the scan of the machine's ports), so it starts
        // right after that frame: the main window's first showing, which
        // switches searching on, is only a moment before. A window the
        // desktop does not paint yet (another workspace) still gets it a
        // little later.
        const auto startFinder = [&] {
            if (finder || mainForm.Closing())
                return;
            finder = std::make_unique<TPhoneFinder>();
            services.Finder = finder.get();
            OptionsModel().SetFinder(finder.get());
            // Read again: only the finder knows which port stacks are
            // installed, and a stack that is not is read as off.
            options.Reload();
            mainForm.PhoneArrival().ConnectFinder();
            if (services.ConnectFinder)
                services.ConnectFinder(mainForm);
            OptionsModel().ApplyConnectionOptions();
            mainForm.ConnectionHint().Update();
        };
        std::unique_ptr<TOptionsForm> optionsForm;
        const auto makeOptionsForm = [&]() -> QDialog * {
            startFinder();
            if (!optionsForm)
                optionsForm = std::make_unique<TOptionsForm>(OptionsModel(), &importOptions, finder.get(), &mainForm);
            return optionsForm.get();
        };
        // A window the desktop does not paint yet (another workspace) still
        // gets its options window when the user asks for it.
        options.SetOptionsFormMaker(makeOptionsForm);
        // The progress windows of long operations, none of which runs
        // before the main window's first frame.
        const auto makeProgressWindows = [] {
            CreateWaitForm();
            CreateWaitAnimForm();
        };
        QObject::connect(&mainForm, &TMainForm::FormClosed, &app, [] { QCoreApplication::exit(0); });

        // The first showing runs FormShow, which closes the splash; the
        // window's first frame is painted early in it, under the splash.
        // What waits for that frame waits for the end of the first showing
        // as well, whichever comes last, so that the start-up tip still
        // follows the splash's end.
        int untilFirstFrameAndShowing = 2;
        const auto afterFirstFrame = [&] {
            if (--untilFirstFrameAndShowing != 0)
                return;
            startFinder();
            makeProgressWindows();
            options.SetOptionsForm(makeOptionsForm());
            if (!lastFatalSignal.isEmpty())
                mainForm.OfferFatalSignalReport(lastFatalSignal, lastFatalSignalPath);
            mainForm.ShowStartupTip();
        };
        WhenFirstPainted(&mainForm, afterFirstFrame);
        // A log-out or Ctrl+C that came while the window was being made
        // found neither a window to close nor a running loop to end: the
        // first showing closes the window instead.
        if (terminated)
            mainForm.RequestClose();
        mainForm.show();
        QMetaObject::invokeMethod(&mainForm, afterFirstFrame, Qt::QueuedConnection);
        QTimer::singleShot(FinderStartAtTheLatestMs, &mainForm, [&] {
            if (!mainForm.Closing()) {
                startFinder();
                makeProgressWindows();
            }
        });
        if (!mainForm.Closing())
            result = app.exec();
        // A cache save that a wait left running when the loop ended still
        // lands whole before the phones and the program go.
        Zandrel::WaitForPendingCacheSaves();
        if (finder)
            finder->Stop();
        options.SetOptionsFormMaker(nullptr);
        if (optionsForm)
            optionsForm.reset();
        else if (options.Loaded())
            // Never the defaults over options that a start ended before
            // its window was shown did not read.
            OptionsModel().SaveOptions();
        OptionsModel().SetHost(nullptr);
        OptionsModel().SetFinder(nullptr);
        FreeWaitForm();
        FreeWaitAnimForm();
    }
    delete SplashForm.data();
    return result;
}
