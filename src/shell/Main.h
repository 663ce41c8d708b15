#pragma once
// TMainForm, the program's main window and hub: the phone tree on the left,
// the container of section windows on the right, the status bar and the main
// menu; the current phone and the active section window that every other
// window reads; the nested UI lock that every phone operation takes; the
// window's registry settings, font and language switching; and its life
// cycle from creation to the saving of everything at exit.

#include "options/OptionsModel.h"
#include "shell/MainIntf.h"
#include "shell/SectionRegistry.h"
#include "shell/ShellHost.h"
#include "shell/ShellProgress.h"
#include "shell/WindowMessages.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <exception>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QModelIndex;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TConnectionHint;
class THTMLStatusBar;
class TBasicReader;
class IPhone;
class TMainTreeHost;
class TMelodyDialog;
class TPhoneArrival;
class TPhoneRemoval;
class TPhoneFinder;
class TPhoneTree;
class TSectionSwitcher;
class TTipDialog;
class TUpdateCheck;
struct TPhoneCallbacks;
class TTreeNode;
struct TLanguageRecord;
struct TCrashEnvironment;
struct TSetAsideFile;
namespace Ui {
class TMainForm;
}


class TMainForm : public QMainWindow, public IOptionsHost, public IShellHost
{
    Q_OBJECT
public:
    // Runs FormCreate. `services` must outlive the window.
    explicit TMainForm(const TShellServices &services, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TMainForm() override;

    // Life cycle; the window's own events call them (the first showing runs
    // FormShow, a close request FormCloseQuery and then FormClose).
    void FormCreate();
    // The first showing's steps in one go. The first show() runs them in two
    // parts around the window's mapping (setVisible), so that its first frame
    // is on the screen before the phones load.
    void FormShow();
    void setVisible(bool visible) override;
    void FormCloseQuery(bool &allow);
    void FormClose();
    void FormDestroy();

    // Closes the window as the "Exit" command does, without the unsaved-
    // changes question (every phone is saved anyway), and without asking
    // anything on the way out: a box that would ask is traced instead. For
    // requests from outside (a desktop log-out, SIGTERM, SIGINT).
    void RequestClose();
    // The "Exit" command: the window's close, after the running phone
    // operation (if any) was stopped as CloseStoppingOperation stops it.
    void ExitClick();
    // Closes the window once no phone operation holds it: a running one is
    // stopped as the user's Abort stops it, and tried again every
    // CloseRetryMs; a link that still holds its wait StopWaitForLinkMs after
    // the stop is given up, so that a phone that stopped answering in the
    // middle of a request does not hold the end for that request's whole
    // time-out.
    void CloseStoppingOperation();
    // Ends the window on top that waits for the user's answer, if any.
    void EndWindowWaitingForUser();
    // A phone handler or a whole-phone operation runs, or a phone's link
    // is in a transaction or held by an operation.
    bool PhoneOperationRunning() const;
    // A close waits for the running operation to stop: every stop check
    // of the progress callbacks reads true.
    bool StoppingForClose() const { return stoppingForClose_; }
    bool TerminationRequested() const { return terminationRequested_; }
    static constexpr int CloseRetryMs = 100;
    // A phone that answers at all answers a request well within it; one
    // that stopped answering would hold the end for up to minutes (the
    // longest requests' time-outs).
    static constexpr int StopWaitForLinkMs = 3000;

    void LoadWindowSettings();
    void SaveWindowSettings();

    // The nested UI lock around phone operations: only the outermost
    // BeginBusy disables the controls and saves the menu state, only the
    // outermost EndBusy restores them.
    void BeginBusy(bool lockSectionTrees) override;
    void EndBusy() override;
    int BusyCount() const { return busyCount_; }
    QByteArray MenuState() const { return menuState_; }

    // While the counter is above 0 the phone tree ignores node changes.
    void DisableTreeEvents() override;
    void EnableTreeEvents() override;
    int TreeEventsCount() const { return treeEventsCount_; }

    void UpdateStatusBar() override;
    void UpdateMenus();

    void ApplyMainFont();
    void MainFontDialogApply();
    QFont MainFont() const override { return mainFont_; }
    void SetMainFont(const QFont &font);

    void BuildLanguageMenu();
    void LanguageItemClick(const TLanguageRecord &language);
    void LanguageChanged(const TLanguageRecord &language);
    QString CurrentLanguage() const { return currentLanguage_; }

    void ApplicationMinimize();
    void ApplicationRestore();
    void ApplicationActivate();

    void OptionsItemClick();

    // The root's children become the known phones.
    void FillPhoneTree();
    // Tells the user which of the phone's caches its load could not read
    // and set aside (each once); the second form for every known phone.
    void TellSetAsideCaches(IPhone &phone);
    void TellSetAsideCaches();
    // The registry's files that did not load whole, once.
    void TellSetAsideSettings();
    // The notices of the two above, for a box of any screen: paths wrap.
    static QString SetAsideCachesText(const QList<TSetAsideFile> &files);
    static QString SetAsideSettingsText(const QList<TSetAsideFile> &files);

    // ---- phone arrival and departure ----
    // A phone's arrival and departure as the finder reports them: the
    // finder's and the phones' handlers.
    TPhoneArrival &PhoneArrival() { return *phoneArrival_; }
    // "Remove phone..." on the current phone, and freeing it afterwards.
    TPhoneRemoval &PhoneRemoval() { return *phoneRemoval_; }
    // The connection status as the hint of ConnectErrorButton, and as plain
    // text for a crash report.
    TConnectionHint &ConnectionHint() { return *connectionHint_; }
    // An exception that left an event handler (MainCrash.cpp).
    void HandleUnexpectedException(const std::exception_ptr &error);
    // The report a fatal signal left in the last run (its text, and the file
    // kept for the attachment), offered as a crash report (MainCrash.cpp).
    void OfferFatalSignalReport(const QString &report, const QString &reportPath);
    // What a crash report says of this run: the current phone, its connection
    // and the language (MainCrash.cpp).
    TCrashEnvironment CrashEnvironment() const;
    // Hands the fatal-signal handler those lines as they stand now, since a
    // handler cannot gather them (MainCrash.cpp).
    void PrepareFatalSignalDetails() const;
    // The hidden "Contact support..." item: the support page, and with the
    // right Shift key held the test exception (MainCrash.cpp).
    void ContactSupportButtonClick();
    void WatchRightShift();
    // The removed phone waiting for RemovePhoneTimer.
    IPhone *PhoneToFree() const { return phoneToFree_.get(); }
    // The tree node of a phone (a child of the root), or nullptr.
    TTreeNode *PhoneNode(const IPhone *phone) const;

    // ---- whole-phone operations (MainWholePhone.cpp) ----
    // Reads every section of `phone` in one run under the busy lock and the
    // progress window; `skipExtras` leaves out the call log, the applications
    // and the phone's folders, `silent` the unsaved-changes question and the
    // success message. True when every section was read and saved.
    bool ReadAllPhoneData(IPhone *phone, bool skipExtras, bool silent);
    // Offers the whole-phone read, then runs the backup module's wizard.
    void BackupPhone(IPhone *phone, bool silent);
    // Sets the phone's clock from the PC's; false without a phone, a link,
    // or while the link is busy.
    bool SyncPhoneTime(IPhone *phone) override;
    void PhoneCheckAntivirusItemClick();
    void PhoneBackupItemClick();

    // ---- progress of the services' operations (MainProgress.cpp) ----
    // The one adapter through which the services' long operations and the
    // steps of the whole-phone read report into the progress windows.
    TShellProgress &Progress() { return progress_; }
    // Switching and copying phone folders: phone `index` of `count` begins
    // (index other than -1), or the phone is at `step` of `steps` described
    // by `text` (step other than -1). Each phone takes 8 steps of the
    // overall bar.
    void LoadPhonesProgress(int index, int count, int step, int steps, const QString &unused,
                            const QString &text);
    // LoadPhonesProgress as the phone list takes it (a TLoadPhonesProgress:
    // index, count, text, second text, steps, step); it does nothing once the
    // window is gone.
    std::function<void(int, int, const QString &, const QString &, int, int)> LoadPhonesProgressEvent();
    // The adapter's callbacks for a service's operation, with its texts.
    TPhoneCallbacks EntryCallbacks(const IEntryTexts &texts) override;
    QString LastOperationError() const override { return LastErrorText; }
    void ClearLastOperationError() override { LastErrorText.clear(); }
    IReadAllProgress *ProgressWindow() override { return &progress_; }

    // ---- phone-data folders and whole-phone archives (MainFolders.cpp,
    // MainPhoneArchives.cpp); nothing happens without a TSymbianPhoneList ----
    // Connects the folder bar (FormCreate) and fills it.
    void SetUpFolderBar();
    // How its drop-down list draws the entries (Complete).
    void CompleteFolderBar();
    // The folder bar's entries and the folder items of the Phone menu.
    void RefreshFolderList();
    // The folder items that follow the current folder and the current phone.
    void UpdateFolderMenus();
    // The user chose entry `entry` of the folder bar.
    void CBBFoldersChange(int entry);
    void MiFolderAddClick();
    // Switches the phone list to `folder` (adding it to the list first when
    // new); a refused check or question leaves the current folder.
    void SetCustomFolder(const QString &folder);
    void MiFolderQuickClick();
    void MiFolderNQuickClick();
    void MiFolderWorkClick();
    void MiFolderRemoveClick();
    // Copies the current phone into the folder of the "Copy to folder" item.
    void CopyPhoneToFolderClick(QAction *item);
    // CheckFolder (FolderChecks.h) with the main window's boxes; purpose 0
    // switch, 1 add, 2 work folder, 3 leaving unsaved phones.
    bool CheckFolder(const QString &folder, int purpose);
    void MiPhoneLoadClick();
    void MiPhoneSaveClick();
    // The folder list's entry of the phone list's current folder, -1 for none.
    int CurrentFolderIndex() const;
    // Posts the known-phones page its status update.
    void RefreshKnownPhonesPage();
    // Moves the focus to the tree's root and lets the section window follow;
    // false when a section window refused (it is busy).
    bool FocusRootNode();
    // Empties the phone tree; no phone refers to it or to the window after.
    void EmptyPhoneTree();
    // ---- phone access, tips, updates, help and tray (MainPasswords.cpp,
    // MainTips.cpp, MainUpdates.cpp, MainHelp.cpp) ----
    // The "Phone access" commands on the current phone; each does nothing
    // without one.
    void PhoneSetPasswordItemClick();
    void PhoneChangePasswordItemClick();
    void PhoneRemovePasswordItemClick();
    void PhoneAccessLockItemClick();
    // Asks for the phone's current password; true when it fits (a wrong one
    // is told) and the phone is still the current one.
    bool ConfirmCurrentPassword(const IPhone *phone);
    // Reads a tips file into `tips` (mini-HTML, one tip each) and the tip
    // settings into the tip dialog; false when the file cannot be read.
    bool LoadTipsFile(const QString &fileName, QStringList &tips);
    // Finds the help file and loads its tips, in the language in use.
    void LoadHelpAndTips();
    // Loads the tips beside the help file, unless they were loaded already:
    // nothing of the first frame shows them, so the menus and the tip
    // dialog ask for them when they are made.
    void LoadTipsOnce();
    void LoadTips();
    void LoadTipSettings();
    // Keeps the dialog's "Show tips at startup" in the settings.
    void mxTipDialog1Close(TTipDialog *dialog, bool showAtStartup);
    void ItemTipOfDayClick();
    // The tip the program shows as it starts, unless the user turned that
    // off; the program's start-up calls it once the window shows.
    void ShowStartupTip();
    // The automatic check of the first showing: silent unless it finds a
    // newer version.
    void CheckForUpdates();
    // "Check for update...": tells what it found either way.
    void CheckUpdateButtonClick();
    // A status of the update check: 2 no information file, 4 nothing newer.
    void ZDLWebUpdateStatus(const QString &status, int code, int error);
    // The end of a check, with its TUpdateCheck::TOutcome.
    void ZDLWebUpdateFinished(int outcome);
    // Opens the help at a context's topic (also for the windows' Help
    // buttons through TWMessageForm::HelpHook).
    void ShowHelpContext(int context);
    void ZDLTrayIconDblClick();
    QString HelpFile() const { return helpFile_; }
    // The tip dialog, with the tips read at start and its start-up setting;
    // made when first wanted (the menu's item, the start-up tip after the
    // first frame), as nothing of it shows before.
    TTipDialog *TipDialog();
    TUpdateCheck *ZDLWebUpdate = nullptr;
    // Set while the automatic update check runs.
    bool SilentUpdateCheck = false;

    IPhone *Phone() const override { return phone_; }
    // The section switch sets the current phone.
    void SetPhone(IPhone *phone);
    QWidget *ActiveSectionForm() const override { return activeSectionForm_; }
    // Shows `form` in the section container (nullptr: none, the "No active
    // section selected." panel shows).
    void SetActiveSectionForm(QWidget *form);

    bool Closing() const { return closing_; }
    bool Maximized() const { return maximized_; }
    // What applying the options asks of the main window.
    bool InsidePhoneHandler() const override { return PhoneHandlerRunning; }
    bool ResellerBuild() const override { return resellerBuild_; }
    void LoadImportOptions() override;
    void SaveImportOptions() override;
    // The options window's edited country list becomes the list.
    void ApplyCountryList() override;
    // Every known phone takes the change through the sections' reactions;
    // a phone that fails is passed over.
    void OptionChanged(const TOptionKey &key) override;
    const TShellServices &Services() const override { return services_; }
    TPhoneTree &Tree() override { return *PhoneTree; }
    void SetHintDuration(int milliseconds) override;
    // Posts WM_SELECT_PHONE_NODE to the window.
    void SelectNodeLater(TTreeNode *node) override;
    // Through the SelectSection hook of the services when there is one.
    QWidget *SelectSection(int key) override;
    TAFQuickMail *QuickMailer() override { return MainQuickMailer; }

    // Re-entrance guards of the section switch, a phone's arrival and
    // departure, whole-phone operations and the progress callbacks.
    bool SectionSwitchRunning = false;
    bool PhoneHandlerRunning = false;
    bool WholePhoneRunning = false;
    bool KeepProgress = false;
    // The message of the last end-of-operation callback; empty on success.
    QString LastErrorText;
    // The update component's signature, kept in the settings.
    QString UpdateSignature;
    // The mail sender of the phonebook's and the gallery's mails.
    TAFQuickMail *MainQuickMailer = nullptr;
    // The open dialog for MIDI files ("Load MIDI file"), made on first use:
    // a file dialog is not worth its cost at start-up.
    TMelodyDialog *LoadMIDIDialog();
    TMelodyDialog *loadMIDIDialog_ = nullptr;

    // Layout.
    TPhoneTree *PhoneTree = nullptr;
    // Made when the window first goes to the tray.
    QSystemTrayIcon *ZDLTrayIcon = nullptr;
    // Shows the section of the focused node in DataFormContainer; owns
    // ChangeNodeTimer.
    TSectionSwitcher *SectionSwitcher = nullptr;
    QTimer *ChangeNodeTimer = nullptr;
    QTimer *RemovePhoneTimer = nullptr;
    QTimer *HideHintTimer = nullptr;
    // Every hint of the program passes it (HintHook.h).
    class THintHook *MainHTMLHint = nullptr;

    // The languages of the Tools menu's Languages item, made from the
    // language folder.
    QActionGroup *LanguageItems = nullptr;

    // The window's first frame shows its layout, tree and status bar only:
    // the main menu with the sections' rows and the languages, the pictures
    // of the tree and the status bar, and the folder bar's drop-down list
    // come right after that frame (the first showing), or sooner when
    // something asks for the menu. Makes them now unless they are there;
    // from then on the window is whole and the menu's keys work.
    void Complete();
    bool IsComplete() const { return menuTable_ != nullptr; }

    // The main menu's items by their names; a menu's item in its parent (or
    // in the menu bar) is its menuAction() and has the menu's name. nullptr
    // for a name the menu does not have. Asking makes the menu (Complete).
    QAction *MenuItem(const char *name);
    QMenu *Menu(const char *name);
    // Whether choosing the item runs a command: false for a table item
    // that has no handler (it stays disabled whatever its rule), true for
    // the items built at run time with their handlers.
    bool MenuItemHasCommand(const QAction *item) const;

    // The main menu's whole table as CreateMenus builds it: the shell's own
    // rows with the rows of `sections` in their place, each section's item
    // running its row's command and following only the rules its row
    // gives. The check of every command table walks it too.
    static QList<TActionRow> MainMenuRows(const QList<std::shared_ptr<const TSectionRegistration>> &sections);

    // Any box the program shows, also for the section windows: a QMessageBox
    // icon, text and buttons; the button chosen, QMessageBox::NoButton when
    // the box was closed without one.
    int ShowMessageBox(int icon, const QString &text, int buttons) override;
    int ShowMessageBox(int icon, const QString &caption, const QString &text, int buttons) override;

Q_SIGNALS:
    // FormClose has saved everything and ended the agent sessions.
    void FormClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The main menu's table: the shell's own rows, with the sections' rows
    // between these two (MainMenuRows).
    static const QList<TActionRow> &PhoneMenuRows();
    static const QList<TActionRow> &ToolsAndHelpMenuRows();
    // What the rules read of the current phone.
    TMenuState ReadMenuState() const;
    // The box after a close whose save failed: what each phone could not
    // write, and that the rest was saved.
    QString SaveAllFailureText() const;

    void CreateLayout();
    void CreateStatusBar();
    // The pictures of the tree and the status bar, drawn from the picture
    // theme's scalable files, which the first frame leaves out: reading them
    // cost it more than the rest of the window (Complete).
    void ShowPictures();
    bool picturesHeldBack_ = false;
    QLabel *signalPicture_ = nullptr;
    QLabel *batteryPicture_ = nullptr;
    void CreateMenus();
    // Disables the menu bar's menus and keeps their states for EndBusy.
    void LockMenuBar();
    void RestoreFocusAfterBusy();
    // The help topic of the control or page the user is in; 0 for none.
    int TopicWhereTheUserIs() const;
    // The tips file was read: its menu item shows.
    bool tipsFileLoaded_ = false;
    // The tips file was looked for (found or not).
    bool tipsLookedFor_ = false;
    // Enables and shows the menu's items by their rules.
    void ApplyMenuRules();
    void RetranslateUi();
    void FontItemClick();
    void AboutItemClick();
    void SetStatusTexts();
    void OpenAddress(const QString &address);
    void ShowError(const QString &text);
    // Posts a window message to a section window (or the options window).
    void PostToSection(QWidget *window, int message);
    void ProcessPending();
    void SetSectionTreesEnabled(bool enabled);
    // A node for a phone new to the list, sorted in by its caption.
    void AddPhoneNode(IPhone *phone);
    // The caption and the connection mark of a phone's node.
    void UpdatePhoneNode(IPhone *phone);
    void PostSectionStatus();
    bool AskConfirmation(const QString &text);
    // A question whose Yes deletes, overwrites or throws data away: No is
    // its default, so that Enter keeps the data.
    bool AskBeforeLosingData(const QString &text);
    // Asks before a phone kept in the list is replaced by another copy of
    // it; says so when that phone holds changes not written to it yet.
    bool AskBeforeReplacingPhone(const QString &question, const IPhone *kept);
    bool AskWarning(const QString &text);
    bool AskYesOrNo(const QString &text, int defaultFlag);
    // The registered steps of the whole-phone read, in order; each failure
    // that does not end the read is added to `errors`. Throws what ends it.
    void ReadSteps(IPhone *phone, bool skipExtras, QString &errors);

    friend class TMainTreeHost;
    // The arrival of a phone reaches its node, the section shown and the
    // questions.
    friend class TPhoneArrival;
    friend class TPhoneRemoval;
    // It shows the end callbacks' messages.
    friend class TShellProgress;
    const TShellServices &services_;
    TShellProgress progress_{*this};
    std::unique_ptr<Ui::TMainForm> ui_;
    std::unique_ptr<TActionTable> menuTable_;
    // The sections' rows that have rules of their own, by the row's name.
    QHash<QByteArray, TSectionMenuRow> sectionRows_;
    TTipDialog *mxTipDialog1 = nullptr;
    // The tips file's tips, read as the window is made.
    QStringList tips_;
    // What the phone tree and the section switch reach of the window.
    std::unique_ptr<TMainTreeHost> treeHost_;
    IPhone *phone_ = nullptr;
    QPointer<QWidget> activeSectionForm_;
    int busyCount_ = 0;
    QByteArray menuState_;
    // Where the keyboard was when the busy phase began: locking the tree and
    // the section moves it away, and it goes back when the phase ends.
    QPointer<QWidget> focusBeforeBusy_;
    int treeEventsCount_ = 0;
    bool closing_ = false;
    bool maximized_ = false;
    // The settings held the window's bounds.
    bool storedBounds_ = false;
    // Bounds of a first start, on the screen the window opens on.
    void PlaceAtFirstStart();
    QSize createdSize_;
    bool placedAtFirstStart_ = false;
    bool shown_ = false;
    bool insideFormShow_ = false;
    // What shapes the first frame (menu rules, stored bounds), and the rest
    // of the first showing: the phones, the tree, the options, the splash's end.
    void FormShowBeforeFirstFrame();
    void FormShowAfterFirstFrame();
    // After the first showing: a close asked for meanwhile.
    void CloseIfAskedDuringFirstShowing();
    // showEvent has run the first part; setVisible runs the rest once the
    // window is mapped.
    bool firstShowingPending_ = false;
    // The user closed the window during its first showing.
    bool closeAfterShow_ = false;
    bool terminationRequested_ = false;
    // CloseStoppingOperation has stopped the running operation and waits.
    bool stoppingForClose_ = false;
    // Since the stop: how long the link has been left to end its wait.
    QElapsedTimer linkWait_;
    bool resellerBuild_ = false;
    QString currentLanguage_;
    QString helpFile_;
    QFont mainFont_;
    // The connection status above ConnectErrorButton; made with the status bar.
    TConnectionHint *connectionHint_ = nullptr;
    std::unique_ptr<IPhone> phoneToFree_;
    // A phone's arrival and departure as the finder reports them.
    std::unique_ptr<TPhoneArrival> phoneArrival_;
    // "Remove phone..." and freeing the removed phone.
    std::unique_ptr<TPhoneRemoval> phoneRemoval_;
};

// The main window while it exists.
extern QPointer<TMainForm> MainForm;
// Ask before dialling and sending (calls and messages cost money).
extern bool PromptBillableEvents;

// Walks the child widgets of `control` depth first; after a child's own
// children, while `key` is not 0, a child that previews keys gets it.
void ForwardKeyDownToForms(QWidget *control, int &key, Qt::KeyboardModifiers shift);
