// The applications window of a phone that arrives through the simulated
// agent: reading its applications in the three modes from the window's own
// controls, and a link lost halfway.

#include "windows/applications/AppManUnit.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/phone/n7650sys.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "phonesim/SimApplications.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "shell/ReportMenus.h"
#include "shell/SectionSwitch.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/Wait2.h"
#include "support/TestText.h"
#include "support/shell/CommandReach.h"
#include "support/shell/PhoneSimRig.h"
#include "support/widgets/FormControl.h"
#include "windows/applications/AppsRows.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include "shell/FileDialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include "windows/applications/RunParameterUnit.h"
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the applications window of a simulated phone through its own actions and judges it by the
// rows it shows, the message boxes it raises and the requests the phone received. OpenApps takes
// the common path: it starts the phone, waits until it is connected, focuses its applications node
// and waits for the window, leaving `phone` and `window` set for the test. AppManInstallTest puts
// a package file and chosen amounts of free space in front of that path. The tests look at results
// directly after `trigger()`, so they rely on a read or an install being finished when the action
// returns.
const QString kAppsSimIMEI = QStringLiteral("356789012345698");

class AppManLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        // Both registrations come before OpenApps starts a phone and switches to its applications
        // section.
        RegisterApplicationsService();
        RegisterApplicationsWindow();
        // Boxes are recorded instead of shown, so none can hold up the test. The answer is looked
        // up when the box is raised, so a test may change `boxAnswer` between two triggers.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return boxAnswer;
        };
    }

    // `describe` runs after the IMEI and the test applications are set and before the simulator
    // takes the description, so it can override anything in it. An ASSERT here ends only this
    // helper; a caller has to check HasFatalFailure() before it uses `window` or `phone`.
    void OpenApps(const std::function<void(PhoneDescription &)> &describe = {})
    {
        ShowMainWindow(true, false);
        ASSERT_FALSE(HasFatalFailure());
        PhoneDescription description;
        description.identity.imei = kAppsSimIMEI;
        AddTestApplications(description);
        if (describe)
            describe(description);
        // The description is moved away here, so later changes have to go through `sim`.
        sim = std::make_unique<PhoneSim>(std::move(description));
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        // The phone arrives while events are served, so it can be looked up by its IMEI only once
        // it counts as connected.
        ASSERT_TRUE(WaitFor([&] { return Connected(kAppsSimIMEI); }, kArrivalMs));
        phone = phones.GetPhone(phones.IndexOfIMEI(kAppsSimIMEI));
        ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().AppsNode));
        // The switch of sections is run by a direct call, so the test does not depend on when a
        // timer would fire.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        // The condition also stores its result: `window` is looked up anew on each pass, and the
        // wait ends only when the form both exists and is visible.
        ASSERT_TRUE(WaitFor(
            [&] {
                window = form->findChild<TAppManForm *>();
                return window && window->isVisible();
            },
            5000));
        ASSERT_TRUE(window->btnread->isEnabled());
    }

    // Titles are read through the model in row order, so comparing the list checks the sorting as
    // well as the content.
    QStringList Titles() const
    {
        QStringList titles;
        for (int row = 0; row < window->Rows->rowCount(); ++row)
            titles << window->Rows->index(row, acTitle).data().toString();
        return titles;
    }

    // A negative ImageIndex marks a row without a picture; one row at 0 or above is enough.
    bool AnyIcon() const
    {
        for (int row = 0; row < window->Rows->rowCount(); ++row)
            if (window->Rows->Row(row).ImageIndex >= 0)
                return true;
        return false;
    }

    // Neither pointer is owned here: the phone comes from `phones`, and the window is a descendant
    // of the main form. Both are null until OpenApps has succeeded.
    IPhone *phone = nullptr;
    TAppManForm *window = nullptr;
    // Texts pile up in the order the boxes were raised. A test that triggers twice either clears
    // the list or expects the texts of both.
    QStringList boxes;
    int boxAnswer = 0;
};

// A phone with `freeOnC` and `freeOnCard` bytes free and `files` on it, and
// a package of 1,000,000 bytes chosen in the file dialog.
class AppManInstallTest : public AppManLinkTest
{
protected:
    // The package and the file dialog are ready before the window opens. Drive C is found by its
    // letter, the card by its media type, and other drives keep their free space.
    void OpenWith(quint64 freeOnC, quint64 freeOnCard, QList<PhoneFile> files)
    {
        ASSERT_TRUE(folder.isValid());
        packagePath = folder.filePath(S("pkg.sis"));
        QFile package(packagePath);
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write(QByteArray(1000000, 'n'));
        package.close();
        // The path is read when the dialog is asked for, not copied now, so the lambda needs the
        // fixture alive.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &) { return QStringList{packagePath}; };
        // Capturing the parameters by reference works because OpenApps calls the lambda before it
        // returns and does not keep it.
        OpenApps([&](PhoneDescription &phone) {
            for (PhoneDrive &drive : phone.drives) {
                if (drive.letter == QLatin1Char('C'))
                    drive.freeSpace = freeOnC;
                else if (drive.mediaType == 3)
                    drive.freeSpace = freeOnCard;
            }
            phone.files.append(files);
        });
    }

    // The content of a phone file as the agent holds it; null when absent.
    QByteArray PhoneFileContent(const QString &path) const
    {
        // Paths compare without regard to case. A file that is present but has null content gives
        // an empty, non-null array, which keeps it apart from the null array of an absent file;
        // `size()` is 0 for both.
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.compare(path, Qt::CaseInsensitive) == 0)
                return file.Content().isNull() ? QByteArray("") : file.Content();
        return {};
    }

    // The phone carries out `lost` and its answer goes with the cable.
    void LoseTheLastAnswerOfAnInstall(TAgentRequest lost, int installs, const char *box)
    {
        // 4,000,000 bytes free on C is four times the package, so it goes to C without a question
        // and the only box expected is the one about the lost link.
        OpenWith(4000000, 0, {});
        ASSERT_FALSE(HasFatalFailure());
        // The reply is dropped only after the window is open, so that the loss falls into the
        // install and not into the connecting. Clearing first makes the count below cover this
        // install alone.
        sim->ClearRequests();
        sim->DropReplyAt(lost);

        window->BtnInstall->trigger();

        EXPECT_EQ(boxes, QStringList{S(box)});
        EXPECT_EQ(PhoneFileContent(S("C:\\Nokia\\Installs\\pkg.sis")).size(), 1000000);
        EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), installs);
    }

    // The directory and the package in it are removed when the fixture is destroyed.
    QTemporaryDir folder;
    QString packagePath;
};

TEST_F(AppManLinkTest, ReadsTitlesThenIconsThenAllFromTheWindowsControls)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    window->MenuItemReadTitles->trigger();
    EXPECT_EQ(Titles(), QStringList({S("Blank"), S("Chess"), S("Game"), S("Notes"), S("Solo"), S("Tetris")}));
    EXPECT_FALSE(AnyIcon());
    // One request for each of the six applications, which shows that the titles were not read
    // twice.
    EXPECT_EQ(RequestsOf(AgentRequest::GetApplicationInfo), 6);

    // The icons are added to the rows already read: there are still six, not twelve.
    window->MenuItemReadIcons->trigger();
    EXPECT_TRUE(AnyIcon());
    EXPECT_EQ(window->Rows->rowCount(), 6);
    // The icons are fitted once, into the window's own pictures.
    for (const QImage &image : window->Rows->Images())
        EXPECT_EQ(image.size(), QSize(48, 48));

    // With the service's list emptied, the six rows and the icons expected below have to come from
    // the full read and cannot be left over from the two before it.
    PhoneApplications(*phone)->Applications().Clear();
    window->btnread->trigger();
    EXPECT_EQ(window->Rows->rowCount(), 6);
    EXPECT_TRUE(AnyIcon());
    EXPECT_TRUE(FormControl<QToolBar>(*window, "MainToolBar")->isEnabled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

    // A Java application known only by its launcher has no size to show,
    // where the others show theirs.
    for (int row = 0; row < window->Rows->rowCount(); ++row) {
        const QString title = window->Rows->Row(row).Application.Title;
        const QString size = window->Rows->index(row, acSize).data().toString();
        // Comparing two truths checks both directions: Tetris must have an empty size, and each
        // other row must have one.
        EXPECT_EQ(size.isEmpty(), title == S("Tetris")) << title.toStdString() << ": " << size.toStdString();
    }
}

TEST_F(AppManLinkTest, EveryCommandIsWithinReachAndOnWhenItCanRun)
{
    // The builder puts a single action into the export menu, so the commands can be checked
    // without the real report entries.
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes, const ReportCallback &) {
        menu->clear();
        menu->addAction(QStringLiteral("Report"));
    });
    OpenApps();
    // The builder is set outside the fixture, so it is reset before the assertion below can leave
    // the test early and hand it on to later tests.
    SetExportMenuBuilder({});
    ASSERT_FALSE(HasFatalFailure());
    window->MenuItemReadTitles->trigger();
    // Run and "Export selected" are expected to be on, so a row is made current first and the
    // actions are brought up to date with it.
    window->AppsList->setCurrentIndex(window->Rows->index(0, acTitle));
    window->UpdateActions();
    const QList<QMenu *> menus{window->PopupRead, window->PopupRun, window->PopupFilter, window->PopupColumns,
                               window->PopupList};
    // Commands are held as plain QObject pointers so that the table can mix whatever kinds of
    // object the window uses for them.
    const struct
    {
        const char *Name;
        const QObject *Command;
        bool Enabled;
    } rows[] = {
        {"Read", window->btnread, true},
        {"Read (All)", window->MenuItemReadAll, true},
        {"Read icons", window->MenuItemReadIcons, true},
        {"Read Titles", window->MenuItemReadTitles, true},
        {"Run", window->btnRun, true},
        {"Default run", window->MenuItemDefaultRun, true},
        {"Run with parameters", window->MenuItemRunWithParameters, true},
        {"list's Run", window->MenuItemListRun, true},
        {"Install", window->BtnInstall, true},
        {"Filter", window->BtnFilter, true},
        {"No filter", window->MenuItemNoFilter, true},
        {"Use filter", window->MenuItemUseFilter, true},
        {"Storage: phone memory", window->MenuItemStorageMobile, true},
        {"Storage: flash card", window->MenuItemStorageFlash, true},
        {"Storage: ROM", window->MenuItemStorageRom, true},
        {"Kind: Java", window->MenuItemKindJava, true},
        {"Kind: native", window->MenuItemKindSis, true},
        {"column Title", window->ColumnItems[acTitle], true},
        {"Export selected", window->MIExpSel->menuAction(), true},
        {"Export", window->BtnExport, true},
        {"Print", window->BtnPrint, true},
        {"Help", window->ToolButton6, true},
        {"Web support", window->ToolButton7, true},
    };
    for (const auto &row : rows) {
        const CommandReach::TCommandState state = CommandReach::StateOf(*window, row.Command, menus);
        // A command that is not found ends the test, since its other two answers would mean
        // nothing; a wrong answer in those only marks the row and lets the rest be checked.
        ASSERT_TRUE(state.Found) << row.Name;
        EXPECT_TRUE(state.Reachable) << row.Name;
        EXPECT_EQ(state.Enabled, row.Enabled) << row.Name;
    }
    // However narrow the window, each of them stays on the bar or in its overflow.
    // The main window around it is never narrow enough for the bar to overflow.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*window, CommandReach::TNarrowest::BarFitsWhole));
}

TEST_F(AppManLinkTest, WhileAReadRunsTheWaitWindowsHelpIsAboutReading)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    QSet<int> duringRead;
    // Runs inside the read's waits.
    QTimer watch;
    // A timer with interval 0 fires whenever events are served, so it samples the help context
    // again and again while the read waits. If the read served no events, the set would stay empty
    // and the test would fail.
    QObject::connect(&watch, &QTimer::timeout, [&duringRead] { duringRead.insert(OwnHelpContext(WaitForm2)); });
    watch.start(0);
    window->MenuItemReadTitles->trigger();
    watch.stop();
    EXPECT_TRUE(duringRead.contains(45562));
    // The context belongs to the read alone and is back at 0 once it has ended.
    EXPECT_EQ(OwnHelpContext(WaitForm2), 0);
}

TEST_F(AppManLinkTest, AHangUpIsReportedAndTheListShowsWhatArrived)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    sim->HangUpAt(AgentRequest::Handshake, 3, true);
    window->MenuItemReadTitles->trigger();
    EXPECT_EQ(boxes, QStringList({S("Connection lost. Data reading process incomplete.")}));
    // Three of the six titles arrived before the link went, and they are shown in sorted order.
    EXPECT_EQ(Titles(), QStringList({S("Chess"), S("Game"), S("Notes")}));
    // The bar is switched on again after the failed read, while Read itself stays off because the
    // phone is gone.
    EXPECT_TRUE(FormControl<QToolBar>(*window, "MainToolBar")->isEnabled());
    EXPECT_FALSE(window->btnread->isEnabled());
}

// A count the phone refuses is no empty phone: the list stays and the
// user is told it was not read.
TEST_F(AppManLinkTest, ARefusedCountKeepsTheListAndSaysSo)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    window->MenuItemReadTitles->trigger();
    const QStringList read = Titles();
    // Without this check, two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(read.isEmpty());
    boxes.clear();
    // The refusal is -1 as a 16-bit number, 65535 when taken as unsigned, so it must be recognised
    // as an error and not used as a count.
    sim->RefuseRequest(AgentRequest::GetApplicationCount, BE16ToBytes(quint16(-1)));
    window->MenuItemReadTitles->trigger();
    EXPECT_EQ(boxes, QStringList({S("The phone did not give its whole list of applications. The applications read "
                                    "before are kept.")}));
    EXPECT_EQ(Titles(), read);
}

TEST_F(AppManLinkTest, RunWithParametersSendsThemAndRemembersThem)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    window->MenuItemReadTitles->trigger();
    const int notes = int(Titles().indexOf(S("Notes")));
    // indexOf gives -1 for a missing title, which must not be used as a row.
    ASSERT_GE(notes, 0);
    window->AppsList->selectionModel()->setCurrentIndex(window->Rows->index(notes, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(window->btnRun->isEnabled());
    // The escaped bytes are the UTF-8 form of U+0416. A letter outside Latin-1 shows whether the
    // text survives the prompt, the history and the sending.
    const QString parameters = S("-open \xd0\x96");
    // This has to be queued before the trigger below, which does not return while the modal prompt
    // is open. The prompt's own event loop then runs it, fills in the box and presses Return.
    QTimer::singleShot(0, [parameters] {
        auto *prompt = qobject_cast<TRunParameterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        QComboBox *box = FormControl<QComboBox>(*prompt, "TntComboBox1");
        box->setEditText(parameters);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    });
    window->MenuItemRunWithParameters->trigger();
    const QString path = window->Rows->Row(notes).Application.PathToRun;
    // A history entry is the path, an equals sign and the parameters.
    EXPECT_EQ(window->RunHistory, QStringList({path + S("=") + parameters}));
    // Exactly one request, so the payload picked out below can only be that of this run.
    ASSERT_EQ(RequestsOf(AgentRequest::RunApplication), 1);
    QByteArray payload;
    for (const SimFrame &frame : sim->Requests())
        if (frame.Request().Group == AgentRequest::RunApplication.Group &&
            frame.Request().Command == AgentRequest::RunApplication.Command)
            payload = frame.payload;
    // The parameters go as wide text, whichever byte order the agent uses.
    QByteArray little, big;
    // Each UTF-16 unit is split into two bytes: U+0416 becomes 16 04 in `little` and 04 16 in
    // `big`. Either order passes, but text cut down to single bytes does not.
    for (QChar c : parameters) {
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_TRUE(payload.contains(little) || payload.contains(big)) << payload.toHex().toStdString();
}

// Passed to OpenApps, it replaces the default identity before the phone starts. The IMEI is left
// alone because OpenApps waits for it.
void MakeUIQ3(PhoneDescription &phone)
{
    phone.identity.platformWord = 819;
    phone.identity.manufacturer = S("Sony Ericsson");
    phone.identity.model = S("SonyEricsson M600i");
    phone.identity.productCode = S("FAD-3022012-BV");
    phone.identity.machineUid = 0x10274BF9;
}

// Only the model, product code and machine UID change; the other identity fields keep their
// defaults.
void MakeSymbian9(PhoneDescription &phone)
{
    phone.identity.model = S("Nokia 6120 Classic");
    phone.identity.productCode = S("RM-243");
    phone.identity.machineUid = 0x20002d7e;
}

TEST_F(AppManLinkTest, AUIQ3PhoneInstallsNothingAndShowsNoIconsOrSizes)
{
    OpenApps(MakeUIQ3);
    ASSERT_FALSE(HasFatalFailure());
    // The identity has to be recognised as UIQ3 first, or the checks below would be testing an
    // ordinary phone.
    ASSERT_TRUE(IsUIQ3Model(phone->GetModelNumber())) << phone->GetModelNumber();
    EXPECT_FALSE(window->BtnInstall->isEnabled());
    EXPECT_TRUE(window->AppsList->isColumnHidden(acIcon));
    EXPECT_TRUE(window->AppsList->isColumnHidden(acSize));
    EXPECT_FALSE(window->AppsList->isColumnHidden(acTitle));
    // The signal is emitted by name, so the column entries are brought up to date without opening
    // the menu on the screen.
    QMetaObject::invokeMethod(window->PopupColumns, "aboutToShow");
    EXPECT_FALSE(window->ColumnItems[acIcon]->isEnabled());
    EXPECT_FALSE(window->ColumnItems[acSize]->isEnabled());
    EXPECT_TRUE(window->ColumnItems[acTitle]->isEnabled());
}

TEST_F(AppManLinkTest, ASymbian9PhoneRunsNothingAndReadsOnlyEverything)
{
    OpenApps(MakeSymbian9);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsSymbian9Model(phone->GetModelNumber())) << phone->GetModelNumber();
    window->MenuItemReadAll->trigger();
    ASSERT_GT(window->Rows->rowCount(), 0);
    // A row is selected so that the missing selection cannot be what keeps Run off.
    window->AppsList->selectionModel()->setCurrentIndex(window->Rows->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(window->btnRun->isEnabled());
    EXPECT_FALSE(window->MenuItemReadIcons->isVisible());
    EXPECT_FALSE(window->MenuItemReadTitles->isVisible());
    EXPECT_TRUE(window->BtnInstall->isEnabled());
    EXPECT_TRUE(window->AppsList->isColumnHidden(acIcon));
}

TEST_F(AppManLinkTest, DisconnectedNothingReadsRunsOrInstalls)
{
    OpenApps();
    ASSERT_FALSE(HasFatalFailure());
    window->MenuItemReadTitles->trigger();
    window->AppsList->selectionModel()->setCurrentIndex(window->Rows->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Both commands must be on first, so that finding them off later shows the effect of the
    // disconnection.
    EXPECT_TRUE(window->btnRun->isEnabled());
    EXPECT_TRUE(window->BtnInstall->isEnabled());
    sim->Stop();
    // Two waits, because the phone can count as disconnected before the window has brought its
    // buttons up to date.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return !window->BtnInstall->isEnabled(); }, 5000));
    EXPECT_FALSE(window->btnRun->isEnabled());
    EXPECT_FALSE(window->btnread->isEnabled());
}

TEST_F(AppManInstallTest, PlentyOnCGoesThereMakingBothFolders)
{
    // Exactly four times the package of 1,000,000 bytes, the least that counts as enough on C.
    OpenWith(4000000, 0, {});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(window->BtnInstall->isEnabled());
    sim->ClearRequests();
    window->BtnInstall->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // One request for C:\Nokia and one for C:\Nokia\Installs.
    EXPECT_EQ(RequestsOf(AgentRequest::CreateFolder), 2);
    EXPECT_EQ(PhoneFileContent(S("C:\\Nokia\\Installs\\pkg.sis")).size(), 1000000);
    EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 1);
}

TEST_F(AppManInstallTest, WithTheFirstFolderPresentOnlyTheSecondIsMade)
{
    // A path ending in a backslash stands for a folder in the phone's file list.
    OpenWith(4000000, 0, {PhoneFile{S("C:\\Nokia\\"), {}, {}, {}, 0}});
    ASSERT_FALSE(HasFatalFailure());
    sim->ClearRequests();
    window->BtnInstall->trigger();
    EXPECT_EQ(RequestsOf(AgentRequest::CreateFolder), 1);
    EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 1);
}

TEST_F(AppManInstallTest, APackageAlreadyThereIsWrittenAgainThenInstalled)
{
    OpenWith(4000000, 0,
             {PhoneFile{S("C:\\Nokia\\"), {}, {}, {}, 0}, PhoneFile{S("C:\\Nokia\\Installs\\"), {}, {}, {}, 0},
              PhoneFile{S("C:\\Nokia\\Installs\\pkg.sis"), QByteArray("old"), {}, {}, 0}});
    ASSERT_FALSE(HasFatalFailure());
    sim->ClearRequests();
    window->BtnInstall->trigger();
    EXPECT_EQ(RequestsOf(AgentRequest::CreateFolder), 0);
    // The whole content is compared, so neither the three old bytes nor a partly written file
    // would pass.
    EXPECT_EQ(PhoneFileContent(S("C:\\Nokia\\Installs\\pkg.sis")), QByteArray(1000000, 'n'));
    EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 1);
}

TEST_F(AppManInstallTest, LittleOnCAsksForTheCard)
{
    // C has one byte less than four times the package, and the card one byte more than twice it:
    // 3,999,999 against 4,000,000, and 2,000,001 against 2,000,000.
    OpenWith(3999999, 2000001, {});
    ASSERT_FALSE(HasFatalFailure());
    // The first try is declined and must install nothing. The second, in the same window, is
    // accepted and goes to E; the requests are not cleared in between, so the count of 1 covers
    // both tries.
    boxAnswer = QMessageBox::No;
    window->BtnInstall->trigger();
    EXPECT_EQ(boxes, QStringList({S("Not enough free space. File will be stored at flash.")}));
    EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 0);
    boxAnswer = QMessageBox::Yes;
    window->BtnInstall->trigger();
    EXPECT_EQ(PhoneFileContent(S("E:\\Nokia\\Installs\\pkg.sis")).size(), 1000000);
    EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 1);
}

TEST_F(AppManInstallTest, ABusyPhoneIsSaidSoAndNothingIsAsked)
{
    OpenWith(4000000, 0, {});
    ASSERT_FALSE(HasFatalFailure());
    int dialogs = 0;
    // This replaces the dialog set by OpenWith and so has to come after it. The count shows
    // whether the user was asked for a file at all.
    services.FileDialog = [&](QWidget *, const TFileDialogSetup &) {
        ++dialogs;
        return QStringList{packagePath};
    };
    TBasicReader *link = phone->AgentSystem()->Transport();
    ASSERT_NE(link, nullptr);
    // The flag is set by hand around the one trigger and taken back before the checks, so that
    // closing down does not meet a busy link.
    link->Busy = true;
    window->BtnInstall->trigger();
    link->Busy = false;
    EXPECT_EQ(boxes, QStringList({S("Phone is busy")}));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(AppManInstallTest, AnInstallThatCannotHappenSaysWhyInOneBox)
{
    OpenWith(4000000, 0, {});
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char *Package;
        bool LockedOnThePhone;
        const char *Box;
    } cases[] = {
        {"a:b.sis", false,
         "Cannot install \"a:b.sis\": A filename cannot contain any of the following characters: "
         "\\ / : * ? \" < > |"},
        {"pkg.sis", true, "Cannot install \"pkg.sis\": In use."},
    };
    for (const auto &row : cases) {
        const QString package = folder.filePath(S(row.Package));
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'n'));
        file.close();
        // The path is captured by value because the lambda stays in `services` after this pass of
        // the loop has ended.
        services.FileDialog = [package](QWidget *, const TFileDialogSetup &) { return QStringList{package}; };
        if (row.LockedOnThePhone)
            sim->RefuseRequest(AgentRequest::CreateFileForWrite, BE16ToBytes(quint16(-14)));
        boxes.clear();
        sim->ClearRequests();

        window->BtnInstall->trigger();

        EXPECT_EQ(boxes, QStringList{S(row.Box)}) << row.Package;
        EXPECT_EQ(RequestsOf(AgentRequest::InstallApplication), 0) << row.Package;
    }
}

// The cable goes with the phone's last answer of an install: the package is
// on the phone, and the user is told so, not that the phone gave no answer.
TEST_F(AppManInstallTest, AnUploadWhoseLastAnswerIsLostSaysThePackageMayBeOnThePhone)
{
    // The rename is the upload's last request. The file already has its final name when the answer
    // is lost, but the installer has not been asked for, hence 0.
    LoseTheLastAnswerOfAnInstall(AgentRequest::RenameFile, 0,
                                 "Connection lost. \"pkg.sis\" may have been written to \"C:\\Nokia\\Installs\" on "
                                 "the phone; it was not installed.");
}

TEST_F(AppManInstallTest, AnInstallerStartWhoseAnswerIsLostSaysItMayHaveBegun)
{
    // Here the request to install did reach the phone, hence 1, and only its answer is missing.
    LoseTheLastAnswerOfAnInstall(AgentRequest::InstallApplication, 1,
                                 "Connection lost. \"pkg.sis\" is on the phone in \"C:\\Nokia\\Installs\" and the "
                                 "phone may have begun installing it.");
}

TEST_F(AppManInstallTest, NoRoomAnywhereCancels)
{
    // The card has exactly twice the package, which is one byte too little, because it needs more
    // than twice.
    OpenWith(3999999, 2000000, {});
    ASSERT_FALSE(HasFatalFailure());
    window->BtnInstall->trigger();
    EXPECT_EQ(boxes, QStringList({S("No free space on any phone's storage. Installation cancelled.")}));
    // The refusal comes before the upload: no file was opened for writing on the phone.
    EXPECT_EQ(RequestsOf(AgentRequest::CreateFileForWrite), 0);
}

} // namespace
