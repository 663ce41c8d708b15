// The main window: layout, menus, status bar, settings, UI lock, font and
// language switching, and its life cycle.

#include "shell/Main.h"
#include "shell/ExceptionNotify.h"
#include "shell/HintHook.h"
#include "shell/ProgramMessageBox.h"

#include "link/core/Guarded.h"
#include "link/core/LocalFiles.h"
#include "link/core/TraceLog.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/PhoneFind.h"
#include "platform/ProgramDir.h"
#include "shell/AFQuickMail.h"
#include "shell/About.h"
#include "shell/ConnectionHint.h"
#include "shell/DesktopHandoff.h"
#include "shell/HelpViewer.h"
#include "shell/IdleWarmUp.h"
#include "shell/Localizer.h"
#include "shell/MainWindowSettings.h"
#include "shell/PasswordDlg.h"
#include "shell/PhoneArrival.h"
#include "shell/PhoneRemoval.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeHost.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/Splash.h"
#include "shell/ThemePictures.h"
#include "shell/TipDialog.h"
#include "shell/UpdateCheck.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/AltLetterKey.h"
#include "shell/controls/ContextMenuKey.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/PopupMenuAccess.h"
#include "shell/controls/SplitterPlacement.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/controls/WindowPlacement.h"
#include "shell/options/Options.h"

#include "ui_Main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TMainForm> MainForm;
bool PromptBillableEvents = true;

namespace {

// The first node below `node` (itself included) of `kind` that shows
// `object`.
TTreeNode *FindNodeShowing(TTreeNode *node, int kind, const TNodeObject &object)
{
    if (!node)
        return nullptr;
    if (node->Data().Kind == kind && node->Data().Data == object)
        return node;
    for (int row = 0; row < node->ChildCount(); ++row) {
        if (TTreeNode *found = FindNodeShowing(node->Child(row), kind, object))
            return found;
    }
    return nullptr;
}

// Panels of the status bar.
enum : int {
    WebPanel = 0,
    ConnectionPanel = 1,
    ModelPanel = 2,
    IMEIPanel = 3,
    SWPanel = 4,
    NetworkPanel = 5,
    SignalIconPanel = 6,
    SignalBarPanel = 7,
    BatteryIconPanel = 8,
    BatteryBarPanel = 9,
    PhonesPanel = 10,
    ConnectedPanel = 11,
    MessagePanel = 12,
};

} // namespace

// The main window as the phone tree and the section switch reach it.
class TMainTreeHost : public IPhoneTreeHost
{
public:
    explicit TMainTreeHost(TMainForm &form) : form_(form) {}

    IShellHost &Shell() override { return form_; }

    bool Closing() const override { return form_.closing_; }
    bool PhoneHandlerRunning() const override { return form_.PhoneHandlerRunning; }
    int TreeEventsCount() const override { return form_.treeEventsCount_; }
    bool SectionSwitchRunning() const override { return form_.SectionSwitchRunning; }
    void SetSectionSwitchRunning(bool running) override { form_.SectionSwitchRunning = running; }
    IPhone *Phone() const override { return form_.phone_; }
    void SetPhone(IPhone *phone) override { form_.SetPhone(phone); }
    IPhoneList *Phones() const override { return form_.services_.Phones; }
    bool MarkChanged() const override
    {
        bool mark = true;
        if (IMainOptions *options = form_.services_.Options)
            Guarded("MarkChanged", [&] { mark = options->MarkChanged(); });
        return mark;
    }
    QObject *MessageWindow() const override { return &form_; }
    QMenu *PhoneTreePopupMenu() const override { return form_.Menu("PhoneMenu"); }
    void UpdateStatusBar() override { form_.UpdateStatusBar(); }
    void TellSetAsideCaches(IPhone &phone) override { form_.TellSetAsideCaches(phone); }
    void ActiveSectionFormChanged(QWidget *form) override { form_.activeSectionForm_ = form; }
    void SectionMinimumSizeChanged(const QSize &size) override
    {
        form_.setMinimumWidth(size.width() + form_.ui_->PEPanelTab->width() + 10);
    }
    void HideConnectionHint() override { form_.connectionHint_->Hide(); }
    bool AskPassword(const QString &caption, QString &password) override
    {
        return PasswordQuery(&form_, caption, password);
    }
    void ShowError(const QString &text) override { form_.ShowError(text); }
    void ReportFailure(const QString &className, const QString &message) override
    {
        CallLogger.Log(QStringLiteral("Exception - ") + className + QStringLiteral(" - ") + message);
        form_.ShowError(message.isEmpty() ? className : message);
    }
    void AttachPhone(IPhone *phone) override
    {
        phone->OnDisconnected = [arrival = form_.phoneArrival_.get()](IPhone *sender) {
            arrival->PhoneDisconnected(sender);
        };
    }
    void SetFinderActive(bool active) override
    {
        if (TPhoneFinder *finder = form_.services_.Finder; finder && !form_.closing_)
            Guarded("Finder.SetActive", [&] { finder->SetActive(active); });
    }
    void ShowLoadProgress(const QString &text) override
    {
        CreateWaitForm();
        if (WaitForm2) {
            WaitForm2->SetFullRange(0, 1);
            WaitForm2->SetFullPosition(0);
            WaitForm2->SetFullText(text);
        }
        ShowWaitFormEx(false, false);
    }
    void HideLoadProgress() override
    {
        if (WaitForm2)
            WaitForm2->SetFullPosition(1);
        HideWaitForm();
    }

private:
    TMainForm &form_;
};

void ForwardKeyDownToForms(QWidget *control, int &key, Qt::KeyboardModifiers shift)
{
    if (!control)
        return;
    const auto children = control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (key == 0)
            return;
        ForwardKeyDownToForms(child, key, shift);
        if (key == 0)
            return;
        if (auto *form = dynamic_cast<IKeyPreviewForm *>(child))
            form->FormKeyDown(key, shift);
    }
}

TMainForm::TMainForm(const TShellServices &services, QWidget *parent)
    : QMainWindow(parent), services_(services), ui_(std::make_unique<Ui::TMainForm>()),
      treeHost_(std::make_unique<TMainTreeHost>(*this)), phoneArrival_(std::make_unique<TPhoneArrival>(*this)),
      phoneRemoval_(std::make_unique<TPhoneRemoval>(*this))
{
    // Before the first menu pops up: the windows' context menus and
    // drop-downs join the accessible tree.
    MakePopupMenusAccessible();
    FormCreate();
    SetExceptionHandler([this](const std::exception_ptr &error) { HandleUnexpectedException(error); });
    WatchRightShift();
}

TMainForm::~TMainForm()
{
    SetExceptionHandler({});
    FormDestroy();
    // The tree and the switch reach the window through treeHost_, which goes
    // before the window's children: they go first.
    delete SectionSwitcher;
    SectionSwitcher = nullptr;
    ChangeNodeTimer = nullptr;
    delete PhoneTree;
    PhoneTree = nullptr;
}

void TMainForm::ProcessPending()
{
    QCoreApplication::processEvents();
}

void TMainForm::CreateLayout()
{
    // The form's design size; LoadWindowSettings applies the stored bounds.
    ui_->setupUi(this);
    move(179, 189);
    // Roles are no form properties.
    ui_->PEPanel->setBackgroundRole(QPalette::Mid);
    ui_->PEPanel->setForegroundRole(QPalette::BrightText);
    ui_->NoSectionPanel->setForegroundRole(QPalette::PlaceholderText);

    PhoneTree = new TPhoneTree(*treeHost_, ui_->PhoneExplorerPanel);
    // The first showing's first frame leaves the tree's pictures out
    // (ShowPictures).
    PhoneTree->TreeImages = [this](int index) { return picturesHeldBack_ ? QIcon() : StandardTreeImage(index); };
    ui_->PhoneExplorerLayout->addWidget(PhoneTree, 1);
    SectionSwitcher = new TSectionSwitcher(*treeHost_, PhoneTree, ui_->DataFormContainer, ui_->NoSectionPanel, this);

    ui_->MainSplitter->setStretchFactor(0, 0);
    ui_->MainSplitter->setStretchFactor(1, 1);

    ChangeNodeTimer = SectionSwitcher->ChangeNodeTimer;
    RemovePhoneTimer = new QTimer(this);
    RemovePhoneTimer->setObjectName(QStringLiteral("RemovePhoneTimer"));
    RemovePhoneTimer->setInterval(5000);
    connect(RemovePhoneTimer, &QTimer::timeout, this, [this] { phoneRemoval_->FreeRemovedPhone(); });
    // F1 shows the topic of the window, menu or control the user is in.
    new THelpKeyHook([this](int context) { ShowHelpContext(context); }, this);
    new TContextMenuKeyHook(this);
    new TAltLetterKeyHook(this);
    MainHTMLHint = new THintHook({[this] { return ActiveSectionForm(); },
                                  [this] { return ui_->DataFormContainer->isEnabled(); },
                                  [this](const QWidget *control) {
                                      return control == ui_->ConnectErrorButton
                                             || (control->objectName() == QStringLiteral("SymbianImage")
                                                 && control->window()->inherits("TAboutForm"));
                                  }},
                                 this);
}

void TMainForm::CreateStatusBar()
{
    // The form makes the bar, its buttons, level bars and the network panel;
    // the panels are numbered in the order added here.
    connectionHint_ = new TConnectionHint(this, ui_->ConnectErrorButton, [this] { return services_.Finder; });
    HideHintTimer = connectionHint_->HideTimer();

    // Their pictures come once the first frame is painted (ShowPictures).
    connect(ui_->GotoWebButton, &QToolButton::clicked, this,
            [this] { OpenAddress(services_.BaseUrl ? services_.BaseUrl() : DefaultBaseUrl()); });
    ui_->MainStatusBar->AddPanel(ui_->GotoWebButton, 24);
    connect(ui_->ConnectErrorButton, &QToolButton::clicked, this, [this] {
        if (!closing_)
            connectionHint_->Toggle();
    });
    ui_->MainStatusBar->AddPanel(ui_->ConnectErrorButton, 24);

    ui_->MainStatusBar->AddTextPanel(150); // model
    ui_->MainStatusBar->AddTextPanel(120); // IMEI
    ui_->MainStatusBar->AddTextPanel(150); // firmware
    ui_->MainStatusBar->AddPanel(ui_->Panel5, 100); // network, with its tooltip from the form

    auto levelPanel = [this](QLabel *&picture, QProgressBar *bar) {
        picture = new QLabel(ui_->MainStatusBar);
        picture->setAlignment(Qt::AlignCenter);
        ui_->MainStatusBar->AddPanel(picture, 16);
        ui_->MainStatusBar->AddPanel(bar, 32);
    };
    levelPanel(signalPicture_, ui_->SignalLevelBar);
    levelPanel(batteryPicture_, ui_->BatteryLevelBar);

    ui_->MainStatusBar->AddTextPanel(80);       // phones
    ui_->MainStatusBar->AddTextPanel(90);       // connected
    ui_->MainStatusBar->AddTextPanel(0, true);  // messages
}

void TMainForm::ShowPictures()
{
    picturesHeldBack_ = false;
    PhoneTree->viewport()->update();
    ui_->GotoWebButton->setIcon(NamedThemePicture("internet-web-browser", QStyle::SP_DriveNetIcon));
    ui_->ConnectErrorButton->setIcon(NamedThemePicture("dialog-information", QStyle::SP_MessageBoxInformation));
    signalPicture_->setPixmap(NamedThemePicture("network-mobile-100", QStyle::SP_DriveNetIcon).pixmap(16, 16));
    batteryPicture_->setPixmap(NamedThemePicture("battery-100", QStyle::SP_DriveHDIcon).pixmap(16, 16));
}

void TMainForm::FontItemClick()
{
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, mainFont_, this);
    if (!ok)
        return;
    if (font.pointSizeF() > 0 && font.pointSizeF() < 6)
        font.setPointSize(6);
    mainFont_ = font;
    MainFontDialogApply();
}

int TMainForm::TopicWhereTheUserIs() const
{
    // The control the user is in, else the page the main window shows (no
    // control may have the focus while a command runs).
    if (const int topic = HelpContextAt(THelpKeyHook::HelpTarget()); topic > 0)
        return topic;
    return HelpContextAt(this);
}

void TMainForm::AboutItemClick()
{
    // F1 in it speaks of where the user was, else of the whole program.
    const int topic = TopicWhereTheUserIs();
    TAboutForm about(services_, this);
    SetHelpContext(&about, topic > 0 ? topic : MainHelpContext);
    about.exec();
}

void TMainForm::RetranslateUi()
{
    // The form's captions, then the menu's; the window's caption is the
    // product's name and stays as it is in every language.
    ui_->retranslateUi(this);
    if (menuTable_)
        menuTable_->Retranslate();
    PhoneTree->setAccessibleName(ui_->PEPanel->text());
    PhoneTree->Model()->RetranslateRoot();
}

void TMainForm::FormCreate()
{
    MainForm = this;
    // The progress windows appear only while this window shows.
    SetApplicationMainForm(this);
    CreateLayout();
    CreateStatusBar();
    // The menus wait for the window's first frame (Complete).
    MainQuickMailer = new TAFQuickMail(this);
    MainQuickMailer->ShowError = [this](const QString &text) {
        ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
    };
    // The form's 775 pixels cut the last status panels off: the first size
    // is wide enough for every panel at its design width.
    resize(qMax(width(), ui_->MainStatusBar->sizeHint().width()), height());
    ui_->MainSplitter->setSizes({265, width() - 265 - ui_->MainSplitter->handleWidth()});
    createdSize_ = size();

    // The help in the language in use; its tips of the day wait for the
    // menus, which wait for the first frame (Complete).
    helpFile_ = ProgramHelpFile();
    ZDLWebUpdate = new TUpdateCheck(this);
    connect(ZDLWebUpdate, &TUpdateCheck::Finished, this, [this](TUpdateCheck::TOutcome outcome) {
        Guarded("ZDLWebUpdateFinished", [&] { ZDLWebUpdateFinished(outcome); });
    });
    // The windows' Help buttons open this window's help, unless the program
    // has put another hook there.
    if (!TWMessageForm::HelpHook) {
        TWMessageForm::HelpHook = [](QWidget *, int context) {
            if (TMainForm *form = MainForm)
                form->ShowHelpContext(context);
        };
    }

    // Nothing current yet: no phone, no section, no lock, no language.
    phone_ = nullptr;
    activeSectionForm_ = nullptr;
    busyCount_ = 0;
    treeEventsCount_ = 0;
    SectionSwitchRunning = PhoneHandlerRunning = WholePhoneRunning = KeepProgress = false;
    closing_ = false;
    LastErrorText.clear();
    currentLanguage_.clear();
    maximized_ = false;
    UpdateSignature = QStringLiteral("ZDL2 Update");
    // The design's 8-point dialog font, in the desktop's own family.
    mainFont_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    mainFont_.setPointSize(8);

    // The contact import options. (The tree's context menu, the Phone menu,
    // and the tree's root came with CreateLayout.)
    if (services_.ImportOptions)
        Guarded("ImportOptions.LoadFromRegistry", [this] {
            services_.ImportOptions->LoadFromRegistry(QString::fromLatin1(OptionsRegistryKey));
        });

    // Application events: minimise and restore come as window-state
    // changes (changeEvent); activation from the application.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationActivate();
    });
    qApp->installEventFilter(this);

    // The captions in the language in use (the support item stays hidden by
    // the menu's table), and an empty message panel.
    RetranslateUi();
    ui_->MainStatusBar->SetPanelText(MessagePanel, QString());
    // A reseller's logo beside the program makes this a reseller build.
    resellerBuild_ = QFile::exists(Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg")));

    // The folder bar and the folder items.
    SetUpFolderBar();
}

void TMainForm::LoadImportOptions()
{
    if (services_.ImportOptions)
        services_.ImportOptions->LoadFromRegistry(QString::fromLatin1(OptionsRegistryKey));
}

void TMainForm::ApplyCountryList()
{
    if (OptionsForm)
        OptionsForm->ApplyCountryList();
}

void TMainForm::SaveImportOptions()
{
    if (services_.ImportOptions)
        services_.ImportOptions->SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
}

void TMainForm::OptionChanged(const TOptionKey &key)
{
    IPhoneList *phones = services_.Phones;
    if (!phones)
        return;
    for (int i = 0; i < phones->Count(); ++i) {
        Guarded("OptionChanged", [&] {
            if (IPhone *phone = phones->GetPhone(i))
                ReactToOptionChange(key, *phone);
        });
    }
}

void TMainForm::FormShow()
{
    insideFormShow_ = true;
    const auto done = qScopeGuard([this] { insideFormShow_ = false; });
    FormShowBeforeFirstFrame();
    FormShowAfterFirstFrame();
}

void TMainForm::FormShowBeforeFirstFrame()
{
    // The window's stored bounds and font: the first frame is painted where
    // and as large as the window stays.
    LoadWindowSettings();
}

void TMainForm::FormShowAfterFirstFrame()
{
    // Between the steps the queue is served, which also paints what changed
    // on the splash; an unchanged splash is not painted again (each frame of
    // it would cost the main window's first frame a good half millisecond),
    // and its progress repaints itself as it moves. The first of them paints
    // the window's first frame, under the splash, before the phones load.
    auto step = [this] { ProcessPending(); };
    step();

    // The stored options, which the rest of the showing reads and applies.
    if (services_.Options)
        Guarded("LoadOptions", [this] { services_.Options->LoadOptions(); });

    // What the first frame left out: the menus, the pictures. The menu
    // items by their rules: no Outlook and no Lotus Notes on this system,
    // so their items stay off.
    Complete();
    ApplyMenuRules();
    step();

    // The known phones, with the progress on the splash window. Their
    // caches load off this thread while the window keeps painting; until the
    // list is whole, nothing may act on it.
    if (services_.Phones) {
        const bool onlyBasic = services_.Options && !services_.Options->LoadAllDataAtStartup();
        BeginBusy(false);
        Guarded("LoadPhones", [this, onlyBasic] { services_.Phones->LoadPhones(onlyBasic, ShowSplashProgress); });
        EndBusy();
    }
    step();

    // The known phones' nodes, then the finder that reports arriving phones.
    FillPhoneTree();
    step();
    Guarded("ConnectFinder", [this] { phoneArrival_->ConnectFinder(); });
    if (services_.ConnectFinder)
        Guarded("ConnectFinder", [this] { services_.ConnectFinder(*this); });
    step();

    // The options as the user left them, and the window's font.
    if (services_.Options)
        Guarded("ApplyOptions", [this] { services_.Options->ApplyOptions(); });
    Guarded("MainFontDialogApply", [this] { MainFontDialogApply(); });
    step();

    // Each phone's node caption, now that the options are in force.
    if (services_.Phones) {
        for (int i = 0; i < services_.Phones->Count(); ++i) {
            Guarded("UpdateNodeCaption", [this, i] {
                if (IPhone *phone = services_.Phones->GetPhone(i))
                    phone->UpdateNodeCaption();
            });
        }
    }
    step();

    // The stored maximised state.
    if (maximized_)
        setWindowState(windowState() | Qt::WindowMaximized);
    ProcessPending();

    // The automatic update check, when the options ask for it.
    if (services_.CheckForUpdates) {
        if (services_.Options && services_.Options->CheckForUpdates())
            Guarded("CheckForUpdates", [this] { services_.CheckForUpdates(*this); });
    } else {
        Guarded("CheckForUpdates", [this] { CheckForUpdates(); });
    }

    // The focus on the expanded root, in the window's font.
    TTreeNode *root = PhoneTree->Nodes().RootNode();
    PhoneTree->FocusNode(root);
    PhoneTree->ExpandNode(root, true);
    ApplyMainFont();
    PhoneTree->viewport()->update();

    // The splash goes and the status bar fills. Freed at once: this runs
    // outside any event of the splash's, where a later deletion would wait
    // for the program's event loop.
    if (TSplashForm *splash = SplashForm) {
        splash->hide();
        delete splash;
    }
    UpdateStatusBar();
    // Without stored bounds the first size also shows the panels as their
    // texts and the window's font have made them.
    if (placedAtFirstStart_)
        PlaceAtFirstStart();
    else if (!maximized_ && !storedBounds_)
        resize(qMax(width(), ui_->MainStatusBar->sizeHint().width()), height());
}

void TMainForm::FormCloseQuery(bool &allow)
{
    if (closing_)
        return;
    allow = !PhoneHandlerRunning;
    if (phone_) {
        const bool handlerAllows = allow;
        try {
            allow = allow && !phone_->InTransaction() && !phone_->IsBusy();
        } catch (...) {
            allow = handlerAllows;
        }
    }
    // Every phone is saved by FormClose whatever the answer; the question
    // only lets the user stay. A request from outside (log-out) is not asked.
    if (allow && !terminationRequested_ && services_.Options && services_.Phones) {
        const bool before = allow;
        try {
            if (services_.Options->WarnUnsavedChanges() && services_.Phones->IsAnyModified()) {
                const QString question =
                    tr("There were unsaved changes. Do you want to quit the program without saving?");
                allow = services_.AskWarning ? services_.AskWarning(this, question)
                                             : QMessageBox::warning(this, windowTitle(), question,
                                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                                                   == QMessageBox::Yes;
            }
        } catch (...) {
            allow = before;
        }
    }
    CallLogger.Log("Exit - FormCloseQuery");
}

void TMainForm::FormClose()
{
    if (closing_)
        return;
    CallLogger.Log("FormClose - Start");
    closing_ = true;
    ProcessPending();

    // No phone may arrive while everything is being saved and closed.
    if (services_.Finder)
        Guarded("Finder.SetActive", [this] { services_.Finder->SetActive(false); });
    Guarded("HideConnectionHint", [this] { connectionHint_->Hide(); });

    Guarded("WaitForm", [] {
        if (!WaitForm2)
            CreateWaitForm();
        if (WaitForm2) {
            WaitForm2->SetFullRange(0, 1);
            WaitForm2->SetFullText(tr("Saving all the program data. Please wait..."));
            WaitForm2->ShowStopHint(false);
        }
        ShowWaitFormEx(false, false);
    });
    ProcessPending();

    Guarded("SaveWindowSettings", [this] { SaveWindowSettings(); });
    CallLogger.Log("FormClose - 1");

    if (services_.Phones) {
        bool saved = false;
        Guarded("SaveAll", [this, &saved] { saved = services_.Phones->SaveAll(); });
        if (!saved) {
            // The sessions still end below; the user must learn that the
            // cache did not take everything.
            CallLogger.Log("FormClose - SaveAll failed");
            if (!terminationRequested_)
                ShowError(SaveAllFailureText());
        }
    }
    CallLogger.Log("FormClose - 2");

    if (services_.ImportOptions)
        Guarded("ImportOptions.SaveToRegistry", [this] {
            services_.ImportOptions->SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
        });
    CallLogger.Log("FormClose - 3");

    if (services_.Phones) {
        for (int i = services_.Phones->Count() - 1; i >= 0; --i) {
            Guarded("Disconnect", [this, i] {
                if (IPhone *phone = services_.Phones->GetPhone(i))
                    phone->Disconnect();
            });
        }
    }
    CallLogger.Log("Exit - FormClose");
    Q_EMIT FormClosed();
}

QString TMainForm::SaveAllFailureText() const
{
    // Each phone names the files it could not write; the rest was saved.
    QStringList reasons;
    for (int i = 0; i < services_.Phones->Count(); ++i)
        if (const IPhone *phone = services_.Phones->GetPhone(i))
            for (const QString &reason : phone->LastSaveError().split(u'\n', Qt::SkipEmptyParts))
                if (!reasons.contains(reason))
                    reasons << reason;
    QString text = tr("Some phone data could not be saved.");
    if (!reasons.isEmpty())
        text += u'\n' + reasons.join(u'\n') + u'\n'
                + tr("Everything else was saved; a file that could not be written keeps its earlier copy.");
    return text;
}

void TMainForm::FormDestroy()
{
    CallLogger.Log("FormDestroy");
    qApp->removeEventFilter(this);
    // Nothing may call into this window any more: the finder ends here (its
    // last queued calls still run and find the closing flag set), and the
    // phones, which outlive the window, forget its handler.
    closing_ = true;
    if (services_.Finder)
        Guarded("Finder.Stop", [this] { services_.Finder->Stop(); });
    if (services_.Phones) {
        for (int i = 0; i < services_.Phones->Count(); ++i) {
            if (IPhone *phone = services_.Phones->GetPhone(i))
                phone->OnDisconnected = nullptr;
        }
    }
    RemovePhoneTimer->stop();
    phoneToFree_.reset();
    connectionHint_->Hide();
    // The section windows save their settings while the window still stands.
    SectionSwitcher->CloseForms();
    if (QWidget *section = activeSectionForm_) {
        activeSectionForm_ = nullptr;
        ui_->DataFormContainer->removeWidget(section);
        section->close();
        delete section;
    }
    ProcessPending();
    if (MainForm == this)
        MainForm = nullptr;
    if (ApplicationMainForm() == this)
        SetApplicationMainForm(nullptr);
    CallLogger.Log("FormDestroy - Exit");
}

void TMainForm::RequestClose()
{
    terminationRequested_ = true;
    // A window that waits for the user (a message box, the backup wizard,
    // an editor, the options) would hold what opened it, and with it the
    // close; and a box of the first showing would hold that showing.
    EndWindowWaitingForUser();
    if (!shown_)
        return;
    // Before the first showing has finished, its end closes the window;
    // meanwhile every box it opens is ended too.
    if (insideFormShow_) {
        QTimer::singleShot(CloseRetryMs, this, &TMainForm::RequestClose);
        return;
    }
    CloseStoppingOperation();
}

void TMainForm::EndWindowWaitingForUser()
{
    // The one on top, as its Cancel or its frame's close ends it; the one
    // below it, if any, at the next try. What opened it goes on as after
    // that answer, and asks nothing more (ShowMessageBox).
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == this)
        return;
    CallLogger.Log(QStringLiteral("RequestClose - ending the window \"%1\"").arg(modal->windowTitle()));
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

void TMainForm::ExitClick()
{
    CloseStoppingOperation();
}

bool TMainForm::PhoneOperationRunning() const
{
    // A whole-phone read still tidies up (its tree, its save) after its
    // last request.
    if (PhoneHandlerRunning || WholePhoneRunning)
        return true;
    // Any phone's: the one an operation runs on need not be the one shown.
    const auto holds = [](const IPhone *phone) {
        try {
            return phone && (phone->InTransaction() || phone->IsBusy());
        } catch (...) {
            return false;
        }
    };
    if (holds(phone_))
        return true;
    if (services_.Phones) {
        for (int i = 0; i < services_.Phones->Count(); ++i) {
            if (holds(services_.Phones->GetPhone(i)))
                return true;
        }
    }
    return false;
}

void TMainForm::CloseStoppingOperation()
{
    if (closing_)
        return;
    if (!PhoneOperationRunning()) {
        // Nothing holds the window: the close may still be refused by the
        // user's answer, and then the program goes on as it was.
        stoppingForClose_ = false;
        linkWait_.invalidate();
        close();
        return;
    }
    // As the user's Abort: the progress windows' stop, which the operation
    // reads between its requests. Set again on every try, since an
    // operation of several steps clears it between them.
    if (!stoppingForClose_)
        CallLogger.Log("CloseStoppingOperation - stopping the running operation");
    // A whole-phone operation that waits for the user (the backup wizard on
    // any of its pages) reads no stop: its window is ended.
    if (terminationRequested_)
        EndWindowWaitingForUser();
    stoppingForClose_ = true;
    if (WaitForm2)
        WaitForm2->SetCancelled(true);
    if (WaitAnimForm)
        WaitAnimForm->SetCancelled(true);
    if (!linkWait_.isValid()) {
        linkWait_.start();
    } else if (linkWait_.hasExpired(StopWaitForLinkMs) && services_.Phones) {
        // The request waiting now will not be answered in time: every
        // link gives its wait up, and the operation ends as after a lost
        // link, keeping what it had read whole.
        CallLogger.Log("CloseStoppingOperation - giving the links up");
        for (int i = 0; i < services_.Phones->Count(); ++i) {
            Guarded("AbandonLink", [this, i] {
                if (IPhone *phone = services_.Phones->GetPhone(i))
                    phone->AbandonLink();
            });
        }
    }
    QTimer::singleShot(CloseRetryMs, this, &TMainForm::CloseStoppingOperation);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Before the window is mapped: what its first frame shows, its menus and
    // pictures left out (Complete).
    picturesHeldBack_ = !IsComplete();
    insideFormShow_ = true;
    firstShowingPending_ = true;
    try {
        FormShowBeforeFirstFrame();
    } catch (...) {
        insideFormShow_ = firstShowingPending_ = false;
        throw;
    }
}

void TMainForm::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Mapped now: the rest of the first showing paints the first frame
    // with its first pass of the queue, then loads the phones under it.
    if (!firstShowingPending_)
        return;
    firstShowingPending_ = false;
    {
        const auto done = qScopeGuard([this] { insideFormShow_ = false; });
        // Outside the show event now: a failure is reported as one that
        // leaves an event handler is, and the start-up goes on.
        DeliverGuarded([this] {
            FormShowAfterFirstFrame();
            return true;
        });
    }
    // Whole now: the first opening of a section window gets ready while
    // the user looks at this one.
    if (!terminationRequested_ && !closeAfterShow_)
        new TIdleWarmUp(this);
    CloseIfAskedDuringFirstShowing();
}

void TMainForm::CloseIfAskedDuringFirstShowing()
{
    if (terminationRequested_)
        QTimer::singleShot(0, this, &TMainForm::RequestClose);
    else if (closeAfterShow_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The first showing serves the queue while the phones load: a close
    // asked for meanwhile is made once the window is whole.
    if (insideFormShow_) {
        closeAfterShow_ = true;
        event->ignore();
        return;
    }
    bool allow = true;
    FormCloseQuery(allow);
    if (!allow) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
        if (ui_->MainStatusBar)
            RetranslateUi();
        break;
    case QEvent::ActivationChange:
        if (isActiveWindow() && phoneArrival_)
            phoneArrival_->MainWindowActivated();
        break;
    case QEvent::WindowStateChange: {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (isMinimized())
            ApplicationMinimize();
        else if (change->oldState() & Qt::WindowMinimized)
            ApplicationRestore();
        break;
    }
    default:
        break;
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the keys of every control of this window pass here first.
    // A key the focused control leaves goes on to its parents, each passing
    // this filter again; only its first receiver counts.
    QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (event->type() == QEvent::KeyPress && watched == first && first->window() == this && activeSectionForm_) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        int key = keyEvent->key();
        ForwardKeyDownToForms(this, key, keyEvent->modifiers());
        if (key == 0)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::LoadWindowSettings()
{
    TMainWindowSettings defaults;
    defaults.Bounds = QRect(pos(), size());
    defaults.FontName = mainFont_.family();
    defaults.FontSize = mainFont_.pointSize();
    defaults.Language = currentLanguage_;
    const TMainWindowSettings settings = TMainWindowSettings::Read(defaults);
    maximized_ = settings.Maximized;
    storedBounds_ = settings.Bounds.has_value();
    // A window its maker sized before showing it keeps that size.
    placedAtFirstStart_ = !maximized_ && !storedBounds_ && size() == createdSize_;
    if (placedAtFirstStart_) {
        PlaceAtFirstStart();
    } else if (!maximized_ && storedBounds_) {
        // Screens change between starts: a window larger than today's
        // screen, or left on a screen since removed, is brought back. The
        // stored corner is the frame's, the stored size the client area's.
        const QMargins frame = WindowFrameMargins(this);
        const QRect stored = settings.Bounds->marginsAdded(frame).translated(frame.left(), frame.top());
        PlaceWindowFrame(this, FitStoredBounds(stored, AvailableScreenAreas(),
                                               minimumSize().grownBy(frame)));
    }
    QFont font = mainFont_;
    font.setFamily(settings.FontName);
    if (settings.FontSize > 0)
        font.setPointSize(qMax(6, settings.FontSize));
    mainFont_ = font;
    UpdateSignature = settings.UpdateSignature;
    currentLanguage_ = settings.Language;
    // When the stored language could not be loaded at start, the built-in
    // one is in use: the menu's mark and the saved choice must say so.
    if (services_.Localizer && services_.Localizer->CurrentLanguage() != currentLanguage_
        && !TLocalizer::IsNativeName(currentLanguage_))
        currentLanguage_ = services_.Localizer->CurrentLanguage();
    PromptBillableEvents = settings.PromptBillableEvents;

    ui_->PEPanelTab->setVisible(settings.PanelOpen);
    // The splitter has its width only once the window shows at its bounds;
    // the section windows keep at least half of it.
    PlaceSplitter(ui_->MainSplitter, SplitterFirstPane(qMax(120, settings.PanelWidth), 0.5));
}

void TMainForm::PlaceAtFirstStart()
{
    // The form's design size leaves the section windows' lists, panes and
    // panels cramped: a first start takes most of the screen, and at least
    // the width every status panel needs where the screen has it.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize least = minimumSize().expandedTo(QSize(ui_->MainStatusBar->sizeHint().width(), 0));
    PlaceWindowFrame(this, FirstStartBounds(screen->availableGeometry(), least.grownBy(WindowFrameMargins(this))));
}

void TMainForm::SaveWindowSettings()
{
    maximized_ = isMaximized();
    TMainWindowSettings settings;
    settings.Maximized = maximized_;
    if (!maximized_)
        settings.Bounds = QRect(pos(), size());
    settings.FontName = mainFont_.family();
    settings.FontSize = mainFont_.pointSize();
    const QList<int> sizes = ui_->MainSplitter->sizes();
    settings.PanelWidth = sizes.isEmpty() ? 0 : sizes.first();
    settings.PanelOpen = !ui_->PEPanelTab->isHidden();
    settings.UpdateSignature = UpdateSignature;
    settings.Language = currentLanguage_;
    settings.PromptBillableEvents = PromptBillableEvents;
    QString error;
    if (!settings.Write(&error))
        CallLogger.Log(QStringLiteral("SaveWindowSettings - %1").arg(error));
}

void TMainForm::SetSectionTreesEnabled(bool enabled)
{
    QWidget *section = activeSectionForm_;
    if (!section)
        return;
    const auto trees = section->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *tree : trees)
        tree->setEnabled(enabled);
}

void TMainForm::BeginBusy(bool lockSectionTrees)
{
    ++busyCount_;
    if (busyCount_ > 1)
        return;
    QWidget *focus = QApplication::focusWidget();
    focusBeforeBusy_ = focus && focus->window() == this ? focus : nullptr;
    if (lockSectionTrees)
        Guarded("BeginBusy - trees", [this] { SetSectionTreesEnabled(false); });
    Guarded("BeginBusy - container", [this] { ui_->DataFormContainer->setEnabled(false); });
    Guarded("BeginBusy - tree", [this] { PhoneTree->setEnabled(false); });
    DisableTreeEvents();
    LockMenuBar();
}

void TMainForm::LockMenuBar()
{
    menuState_.clear();
    const auto items = menuBar()->actions();
    for (QAction *item : items) {
        Guarded("BeginBusy - menu", [&] {
            // A hidden menu reads as disabled, and disabling it would stick
            // once it shows again: it is left alone, as it offers nothing.
            if (!item->isVisible()) {
                menuState_.append('-');
                return;
            }
            menuState_.append(item->isEnabled() ? '1' : '0');
            item->setEnabled(false);
        });
    }
}

void TMainForm::EndBusy()
{
    --busyCount_;
    if (busyCount_ > 0)
        return;
    if (!menuState_.isEmpty()) {
        const auto items = menuBar()->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            Guarded("EndBusy - menu", [&] {
                const char was = i < menuState_.size() ? menuState_.at(i) : '0';
                if (was != '-')
                    items.at(i)->setEnabled(was == '1');
            });
        }
    }
    menuState_.clear();
    busyCount_ = 0;
    Guarded("EndBusy - tree", [this] { PhoneTree->setEnabled(true); });
    Guarded("EndBusy - container", [this] { ui_->DataFormContainer->setEnabled(true); });
    Guarded("EndBusy - trees", [this] { SetSectionTreesEnabled(true); });
    EnableTreeEvents();
    Guarded("EndBusy - focus", [this] { RestoreFocusAfterBusy(); });
}

void TMainForm::RestoreFocusAfterBusy()
{
    QWidget *before = focusBeforeBusy_;
    focusBeforeBusy_ = nullptr;
    if (!before || !before->isVisible() || !before->isEnabled())
        return;
    // Only where the lock took it away: a window of its own that the phase
    // opened, or a control the command chose since, keeps it.
    QWidget *now = QApplication::focusWidget();
    if (now && (now->window() != this || now == before))
        return;
    if (now && (ui_->DataFormContainer->isAncestorOf(now) || now == PhoneTree))
        return;
    before->setFocus(Qt::OtherFocusReason);
}

void TMainForm::DisableTreeEvents()
{
    ++treeEventsCount_;
}

void TMainForm::EnableTreeEvents()
{
    if (treeEventsCount_ > 0)
        --treeEventsCount_;
}

void TMainForm::SetPhone(IPhone *phone)
{
    phone_ = phone;
    Guarded("PrepareFatalSignalDetails", [this] { PrepareFatalSignalDetails(); });
}

void TMainForm::SetActiveSectionForm(QWidget *form)
{
    QWidget *old = activeSectionForm_;
    if (old == form)
        return;
    activeSectionForm_ = form;
    if (form) {
        if (ui_->DataFormContainer->indexOf(form) < 0)
            ui_->DataFormContainer->addWidget(form);
        ui_->DataFormContainer->setCurrentWidget(form);
    } else {
        ui_->DataFormContainer->setCurrentWidget(ui_->NoSectionPanel);
    }
    if (old)
        ui_->DataFormContainer->removeWidget(old);
}

void TMainForm::SetStatusTexts()
{
    const auto centred = [](const QString &inner) {
        return QStringLiteral("<p align=\"center\">") + inner + QStringLiteral("</p>");
    };
    const auto blue = [](const QString &inner) {
        return QStringLiteral(" <font color=\"clBlue\">") + inner + QStringLiteral("</font>");
    };

    if (IPhone *phone = phone_) {
        Guarded("UpdateStatusBar - phone", [&] {
            ui_->MainStatusBar->SetPanelText(ModelPanel, centred(HTMLEscapeW(phone->GetPhoneModel()) + QStringLiteral(" [")
                                                            + HTMLEscapeW(phone->GetModel()) + QStringLiteral("]")));
            ui_->MainStatusBar->SetPanelText(IMEIPanel, centred(HTMLEscapeW(phone->GetIMEI())));
            const QString firmware = HTMLEscapeW(phone->GetSW()) + QStringLiteral(" [")
                                     + HTMLEscapeW(phone->GetSWDate()) + QStringLiteral("]");
            ui_->MainStatusBar->SetPanelText(SWPanel, centred(tr("SW:") + blue(firmware)));
            const QString network = phone->GetNetworkText();
            ui_->MainStatusBar->SetPanelText(NetworkPanel, network.isEmpty() ? QString() : centred(HTMLEscapeW(network)));
        });
    } else {
        for (int panel : {ModelPanel, IMEIPanel, SWPanel, NetworkPanel, PhonesPanel, ConnectedPanel, MessagePanel})
            ui_->MainStatusBar->SetPanelText(panel, QString());
    }
    ui_->SignalLevelBar->setValue(0);
    ui_->BatteryLevelBar->setValue(0);

    int count = 0;
    int connected = 0;
    if (IPhoneList *phones = services_.Phones) {
        Guarded("UpdateStatusBar - count", [&] { count = phones->Count(); });
        for (int i = 0; i < count; ++i) {
            Guarded("UpdateStatusBar - connected", [&] {
                if (IPhone *phone = phones->GetPhone(i); phone && phone->IsConnected())
                    ++connected;
            });
        }
    }
    ui_->MainStatusBar->SetPanelText(PhonesPanel, centred(tr("Phones:") + blue(QString::number(count))));
    ui_->MainStatusBar->SetPanelText(ConnectedPanel, centred(tr("Connected:") + blue(QString::number(connected))));
    ui_->MainStatusBar->SetPanelText(MessagePanel, QString());
    FitStatusBarPanels(ui_->MainStatusBar);
}

void TMainForm::UpdateStatusBar()
{
    if (SectionSwitchRunning)
        return;
    Guarded("UpdateConnectionHint", [this] { connectionHint_->Update(); });
    SetStatusTexts();
    // The phone, its connection or the language may have changed.
    Guarded("PrepareFatalSignalDetails", [this] { PrepareFatalSignalDetails(); });

    UpdateMenus();
}

void TMainForm::UpdateMenus()
{
    // Before the first frame the menus wait; the first showing applies the
    // rules as it makes them.
    if (picturesHeldBack_)
        return;
    Complete();
    ApplyMenuRules();
    // The folder items follow the current folder and phone.
    UpdateFolderMenus();
    // What else the sections keep up to date in their menus.
    const auto menu = [this](const char *name) { return Menu(name); };
    for (const std::shared_ptr<const TSectionRegistration> &section : RegisteredSections()) {
        if (section->Menu.Refresh)
            Guarded("Section menu", [&] { section->Menu.Refresh(*this, menu); });
    }
}

void TMainForm::SetMainFont(const QFont &font)
{
    mainFont_ = font;
}

void TMainForm::ApplyMainFont()
{
    PhoneTree->setFont(mainFont_);
    PhoneTree->doItemsLayout();
    ui_->MainStatusBar->setFont(mainFont_);
    FitStatusBarPanels(ui_->MainStatusBar);
}

void TMainForm::MainFontDialogApply()
{
    ApplyMainFont();
    if (QWidget *section = activeSectionForm_) {
        if (services_.PostWindowMessage)
            services_.PostWindowMessage(section, WM_MAIN_FONT_CHANGED);
        else
            ::PostWindowMessage(section, WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(mainFont_));
    }
}

void TMainForm::BuildLanguageMenu()
{
    Complete();
    for (QAction *item : LanguageItems->actions()) {
        LanguageItems->removeAction(item);
        delete item;
    }
    TLocalizer *localizer = services_.Localizer;
    if (!localizer)
        return;
    const QString current = currentLanguage_.toUpper();
    for (const TLanguageRecord &language : localizer->Languages()) {
        auto *item = new QAction(language.LocalizedName + QStringLiteral(" - ") + language.EnglishName, LanguageItems);
        item->setObjectName(QStringLiteral("LanguageItem"));
        item->setCheckable(true);
        item->setData(language.FileName);
        // The built-in language is in use while no other was chosen.
        item->setChecked(language.FileName.toUpper() == current || (language.Native && current.isEmpty()));
        Menu("LanguagesMenu")->addAction(item);
        const TLanguageRecord record = language;
        connect(item, &QAction::triggered, this, [this, record] { LanguageItemClick(record); });
    }
    localizer->OnLanguageChanged = [this](TLocalizer *, const TLanguageRecord &language) { LanguageChanged(language); };
}

void TMainForm::LanguageItemClick(const TLanguageRecord &language)
{
    TLocalizer *localizer = services_.Localizer;
    if (!localizer)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded("LanguageItemClick - progress", [&] {
        if (!WaitForm2)
            CreateWaitForm();
        if (WaitForm2) {
            WaitForm2->SetFullRange(0, 1);
            WaitForm2->SetFullText(tr("Switching language to:") + QLatin1Char(' ') + language.LocalizedName
                                   + QStringLiteral(" - ") + language.EnglishName);
            WaitForm2->SetFullPosition(0);
            WaitForm2->ShowStopHint(false);
        }
        ShowWaitFormEx(false, false);
    });
    ProcessPending();

    const QPersistentModelIndex focused = PhoneTree->currentIndex();
    // The switch builds some nodes anew in the new language (a phone's
    // message folders): the place is found again by what it shows.
    const TTreeNode *focusedNode = PhoneTree->FocusedNode();
    const int focusedKind = focusedNode ? focusedNode->Data().Kind : 0;
    const TNodeObject focusedObject = focusedNode ? focusedNode->Data().Data : TNodeObject();
    PhoneTree->setCurrentIndex(QModelIndex());
    PhoneTree->ExpandNode(PhoneTree->Nodes().RootNode(), false);
    ProcessPending();

    QString failure;
    try {
        localizer->LoadLanguage(localizer->LanguageFolder() + QLatin1Char('/') + language.FileName);
        for (QAction *item : LanguageItems->actions()) {
            if (item->data().toString().compare(language.FileName, Qt::CaseInsensitive) == 0)
                item->setChecked(true);
        }
    } catch (const Zandrel::Exception &error) {
        failure = error.Message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    QApplication::restoreOverrideCursor();
    HideWaitForm();
    if (WaitForm2)
        WaitForm2->ShowStopHint(true);

    Guarded("LanguageItemClick - focus", [&] {
        if (!focused.isValid() && focusedObject) {
            if (TTreeNode *again = FindNodeShowing(PhoneTree->Nodes().RootNode(), focusedKind, focusedObject))
                PhoneTree->FocusNode(again);
            ProcessPending();
            PhoneTree->selectionModel()->select(PhoneTree->currentIndex(), QItemSelectionModel::ClearAndSelect);
        } else if (focused.isValid()) {
            PhoneTree->setCurrentIndex(focused);
            ProcessPending();
            PhoneTree->selectionModel()->select(focused, QItemSelectionModel::ClearAndSelect);
        }
        PhoneTree->ExpandNode(PhoneTree->Nodes().RootNode(), true);
    });
    if (!failure.isEmpty())
        ShowError(failure);
}

void TMainForm::LoadHelpAndTips()
{
    // The help file is known first, so that its tips are found.
    helpFile_ = ProgramHelpFile();
    LoadTips();
}

void TMainForm::LoadTipsOnce()
{
    if (!tipsLookedFor_)
        LoadTips();
}

void TMainForm::LoadTips()
{
    // The tips file: the help file's name, or else the program file's name,
    // with ".tps"; the item shows only when it loads.
    const QFileInfo named(helpFile_.isEmpty() ? QCoreApplication::applicationFilePath() : helpFile_);
    const QString base = named.absolutePath() + QLatin1Char('/') + named.completeBaseName();
    tipsLookedFor_ = true;
    tipsFileLoaded_ = LoadTipsFile(base + QStringLiteral(".tps"), tips_);
    if (menuTable_)
        MenuItem("ItemTipOfDay")->setVisible(tipsFileLoaded_);
    if (mxTipDialog1)
        mxTipDialog1->SetTips(tips_);
}

void TMainForm::LanguageChanged(const TLanguageRecord &language)
{
    RetranslateUi();
    LoadHelpAndTips();
    // The folder bar's entries say their phone counts and the work folder
    // in words.
    Guarded("RefreshFolderList", [&] { RefreshFolderList(); });
    if (IPhoneList *phones = services_.Phones) {
        for (int i = 0; i < phones->Count(); ++i) {
            Guarded("UpdatePhoneTree", [&] {
                if (IPhone *phone = phones->GetPhone(i))
                    phone->UpdatePhoneTree(TTreeChange::Nothing());
            });
        }
    }
    UpdateStatusBar();
    PhoneTree->viewport()->update();
    currentLanguage_ = language.FileName;
    if (QWidget *options = services_.Options ? services_.Options->OptionsForm() : nullptr)
        Guarded("WM_LANGUAGE_CHANGED", [&] { PostToSection(options, WM_LANGUAGE_CHANGED); });
    if (QWidget *section = activeSectionForm_)
        Guarded("WM_LANGUAGE_CHANGED", [&] { PostToSection(section, WM_LANGUAGE_CHANGED); });
    if (ZDLTrayIcon)
        ZDLTrayIcon->setToolTip(windowTitle());
}

void TMainForm::ApplicationMinimize()
{
    if (!services_.Options)
        return;
    bool toTray = false;
    Guarded("MinimizeToTray", [&] { toTray = services_.Options->MinimizeToTray(); });
    // Without a tray to show the icon in, hiding would lose the window.
    if (!toTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!ZDLTrayIcon) {
        ZDLTrayIcon = new QSystemTrayIcon(this);
        ZDLTrayIcon->setObjectName(QStringLiteral("ZDLTrayIcon"));
        ZDLTrayIcon->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
        // Some desktops' trays pass on only single clicks: those bring the
        // window back as well.
        connect(ZDLTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                ZDLTrayIconDblClick();
        });
    }
    ZDLTrayIcon->setToolTip(windowTitle());
    ZDLTrayIcon->show();
    hide();
}

void TMainForm::ApplicationRestore()
{
    if (WaitForm2) {
        if (WaitForm2->isVisible())
            WaitForm2->raise();
        else if (!ReadingAllPhoneData)
            RecreateWaitForm();
    }
    if (WaitAnimForm) {
        if (WaitAnimForm->isVisible())
            WaitAnimForm->raise();
        else if (!ReadingAllPhoneData)
            RecreateWaitAnimForm();
    }
    ProcessPending();
}

void TMainForm::ApplicationActivate()
{
    ui_->MainStatusBar->update();
}

void TMainForm::OptionsItemClick()
{
    if (!services_.Options || !services_.Options->Execute(this))
        return;
    if (IPhoneList *phones = services_.Phones) {
        for (int i = 0; i < phones->Count(); ++i) {
            Guarded("UpdatePhoneTree", [&] {
                if (IPhone *phone = phones->GetPhone(i))
                    phone->UpdatePhoneTree(TTreeChange::Nothing());
            });
        }
    }
    PhoneTree->viewport()->update();
    if (QWidget *section = activeSectionForm_) {
        if (ui_->DataFormContainer->isEnabled())
            Guarded("WM_OPTIONS_CHANGED", [&] { PostToSection(section, WM_OPTIONS_CHANGED); });
        section->update();
        for (QWidget *child : section->findChildren<QWidget *>())
            child->update();
    }
    UpdateStatusBar();
}

void TMainForm::FillPhoneTree()
{
    PhoneTree->FillPhoneTree();
    // The phones were just loaded.
    TellSetAsideCaches();
}

void TMainForm::PostToSection(QWidget *window, int message)
{
    if (services_.PostWindowMessage)
        services_.PostWindowMessage(window, message);
    else
        ::PostWindowMessage(window, message);
}

void TMainForm::OpenAddress(const QString &address)
{
    QString refusal;
    if (!OpenURL(address, &refusal))
        CallLogger.Log(QStringLiteral("OpenURL - %1").arg(refusal));
}

void TMainForm::ShowError(const QString &text)
{
    // Nobody is there to answer a box during a log-out: it would hold the
    // end until the session is killed.
    if (terminationRequested_) {
        CallLogger.Log(QStringLiteral("ShowError while ending: ") + text);
        return;
    }
    if (services_.ShowError)
        services_.ShowError(this, text);
    else
        MakeProgramMessageBox(this, QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok)->exec();
}

// ---- phone arrival and departure (TPhoneArrival) and removal ---------------------

TTreeNode *TMainForm::PhoneNode(const IPhone *phone) const
{
    if (!phone)
        return nullptr;
    TTreeNode *node = phone->Nodes().PhoneNode;
    const TNodeTree &tree = PhoneTree->Nodes();
    return tree.Contains(node) && tree.GetNodeLevel(node) == 1 ? node : nullptr;
}

void TMainForm::AddPhoneNode(IPhone *phone)
{
    if (!phone)
        return;
    DisableTreeEvents();
    const auto enable = qScopeGuard([this] { EnableTreeEvents(); });
    phone->SetTree(&PhoneTree->Nodes());
    phone->BuildPhoneTree();
    PhoneTree->SortPhoneTree();
    // The folder bar counts the phones of the folder.
    RefreshFolderList();
}

void TMainForm::UpdatePhoneNode(IPhone *phone)
{
    // The phone rewrote its caption; a new alias may move it.
    if (PhoneNode(phone))
        PhoneTree->SortPhoneTree();
}

void TMainForm::PostSectionStatus()
{
    // A window of its own beside this one (a message being written, opened
    // from any section) follows the phone's link too, whichever section is
    // shown when the phone comes back, and also while a progress window is
    // up: it only sets which of its commands may run.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->inherits("QMenu"))
            ::PostWindowMessage(window, WM_UPDATE_PHONE_STATUS);
    }
    if (WholePhoneRunning || (WaitForm2 && WaitForm2->isVisible()))
        return;
    if (QWidget *section = activeSectionForm_; section && ui_->DataFormContainer->isEnabled())
        PostToSection(section, WM_UPDATE_PHONE_STATUS);
}

bool TMainForm::AskConfirmation(const QString &text)
{
    return AskYesOrNo(text, 0);
}

bool TMainForm::AskBeforeLosingData(const QString &text)
{
    return AskYesOrNo(text, SafeDefaultButton);
}

bool TMainForm::AskYesOrNo(const QString &text, int defaultFlag)
{
    // The tip of the day beside the window gives way to a question, which
    // would otherwise open over it or under it.
    if (mxTipDialog1 && mxTipDialog1->isVisible() && !mxTipDialog1->isModal())
        mxTipDialog1->close();
    if (services_.AskConfirmation)
        return services_.AskConfirmation(this, text);
    return ShowMessageBox(QMessageBox::Question, text, int(QMessageBox::Yes | QMessageBox::No) | defaultFlag)
           == QMessageBox::Yes;
}

bool TMainForm::AskBeforeReplacingPhone(const QString &question, const IPhone *kept)
{
    if (!kept || !kept->IsModified())
        return AskBeforeLosingData(question);
    return AskBeforeLosingData(
        question + QStringLiteral("\n\n")
        + tr("The changes you made to this phone's data and have not written to the phone yet are lost."));
}

bool TMainForm::AskWarning(const QString &text)
{
    if (services_.AskWarning)
        return services_.AskWarning(this, text);
    return QMessageBox::warning(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

int TMainForm::ShowMessageBox(int icon, const QString &text, int buttons)
{
    return ShowMessageBox(icon, windowTitle(), text, buttons);
}

int TMainForm::ShowMessageBox(int icon, const QString &caption, const QString &text, int buttons)
{
    // As for ShowError; the caller takes a box closed without an answer.
    if (terminationRequested_) {
        CallLogger.Log(QStringLiteral("ShowMessageBox while ending: ") + text);
        return int(QMessageBox::NoButton);
    }
    if (services_.MessageBox)
        return services_.MessageBox(this, icon, text, buttons);
    // The box is about what the user was doing: F1 in it opens that topic.
    const int topic = TopicWhereTheUserIs();
    const std::unique_ptr<QMessageBox> box = MakeProgramMessageBox(this, icon, caption, text, buttons);
    SetHelpContext(box.get(), topic > 0 ? topic : MainHelpContext);
    box->exec();
    // A box closed from its frame without an escape button has no clicked
    // button: the caller then decides what closing means.
    return box->clickedButton() ? box->standardButton(box->clickedButton()) : int(QMessageBox::NoButton);
}

void TMainForm::SetHintDuration(int milliseconds)
{
    if (HideHintTimer)
        HideHintTimer->setInterval(milliseconds);
}

void TMainForm::SelectNodeLater(TTreeNode *node)
{
    const TNodeRef ref = MakeNodeRef(PhoneTree->Nodes(), services_.Phones, node);
    if (!ref.IsNull())
        ::PostWindowMessage(this, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
}

QWidget *TMainForm::SelectSection(int key)
{
    if (services_.SelectSection)
        return services_.SelectSection(*this, key);
    return SectionSwitcher->SelectSectionNode(key) ? SectionSwitcher->ActiveSectionForm() : nullptr;
}

TMelodyDialog *TMainForm::LoadMIDIDialog()
{
    if (!loadMIDIDialog_) {
        loadMIDIDialog_ = new TMelodyDialog(this);
        loadMIDIDialog_->setWindowTitle(tr("Load MIDI file"));
    }
    return loadMIDIDialog_;
}
