/*
 * Runs the applications window: it shows the phone's applications as filtered, sortable rows and
 * carries out the commands to read, run and install them. ReadNewEngine has the phone's
 * T7650AppMan read the list; PhoneDataChanged then copies that list into the model and brings
 * actions, status line and columns into step with it. A filter change or another phone takes the
 * same path without a read. Phone, service and wait window can each be absent, so the commands
 * test for them first. Reads and uploads report to the wait window, through which the user can
 * also cancel them.
 */
#include "windows/applications/AppManUnit.h"

#include "link/core/FileSizeText.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "link/phone/NodeTree.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/applications/n7650App.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/FittedPictures.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/ShellHost.h"
#include "shell/ThemePictures.h"
#include "shell/controls/Wait2.h"
#include "link/phone/FileManager.h"
#include "services/files/n7650files.h"
#include "link/phone/FileTree.h"
#include "link/phone/PhoneSystemView.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "shell/MainIntf.h"
#include "shell/controls/HelpContext.h"
#include "windows/applications/AppInstall.h"
#include "windows/applications/AppManActions.h"
#include "windows/applications/AppManHelp.h"
#include "windows/applications/AppsListView.h"
#include "windows/applications/AppsRows.h"
#include "windows/applications/RunHistory.h"
#include "windows/applications/RunParameterUnit.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int AppIconSize = 48;
// Indexed by list column, the icon first. ColumnSettings has no entry for the icon, so its entry i
// belongs to column i + 1 here.
constexpr int AppsDesignWidths[AppsColumnCount] = {56, 128, 72, 72, 102, 320};

QString AppsPlainText(const QString &html)
{
    // Takes out whole tags and keeps what stands between them, so <font color="blue">12</font>
    // becomes 12. The pattern is static, so it is compiled once and not on each status update.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tag);
}

QString Counted(const QString &value)
{
    return QStringLiteral("<font color=\"blue\">%1</font>").arg(value);
}

} // namespace

TAppManForm::TAppManForm(QWidget *parent, IShellHost &host) : TSectionParentForm(parent), host_(host)
{
    setObjectName(QStringLiteral("AppManForm"));
    SetCaption(tr("Application manager"));

    Rows = new TAppsModel(this);
    AppsList = new TAppsListView(ClientPanel());
    AppsList->setObjectName(QStringLiteral("AppsList"));
    AppsList->setAccessibleName(tr("Applications"));
    AppsList->setModel(Rows);
    AppsList->setRootIsDecorated(false);
    // With equal heights promised, the view can measure one row for all instead of asking each,
    // which keeps long lists quick.
    AppsList->setUniformRowHeights(true);
    AppsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AppsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    AppsList->setIconSize(QSize(AppIconSize, AppIconSize));
    auto *layout = new QVBoxLayout(ClientPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AppsList);

    QHeaderView *header = AppsList->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    for (int column = 0; column < AppsColumnCount; ++column)
        header->resizeSection(column, AppsDesignWidths[column]);
    // The icon column has one fitting width, as its pictures are scaled to a fixed size, so the
    // user cannot drag it.
    header->setSectionResizeMode(acIcon, QHeaderView::Fixed);
    header->setSortIndicator(Rows->SortColumn(), Rows->SortOrder());
    connect(header, &QHeaderView::sectionClicked, this, &TAppManForm::HeaderClicked);

    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar());
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The panel texts carry font tags for their coloured numbers; the format is set outright,
        // so it does not hang on Qt guessing it from the text.
        StatusPanels[i]->setTextFormat(Qt::RichText);
        StatusBar()->addWidget(StatusPanels[i]);
    }

    // The order counts: CreateFilterMenu fills StorageMenu and KindMenu, which exist only once
    // CreateActions has built the table, and the help contexts below need the menus that it
    // fetches.
    CreateActions();
    CreateFilterMenu();
    CreateColumnMenu();
    SetHelpContext(this, AppManHelpContext);
    SetHelpContext(PopupRead, AppManReadHelpContext);
    SetHelpContext(PopupRun, AppManRunHelpContext);
    SetHelpContext(PopupFilter, AppManFilterHelpContext);
    // The design layout is what a missing or spoiled stored layout falls
    // back to.
    for (int i = 0; i < AppStoredColumnCount; ++i)
        ColumnSettings[size_t(i)] = {true, AppsDesignWidths[i + 1]};

    // The selection model came with setModel above. Setting another model would replace it, and
    // these connections would have to be made again.
    connect(AppsList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateActions();
        UpdateStatusText();
    });
    connect(AppsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateStatusText(); });

    // Another phone brings other report menus and other rows, so both are rebuilt; a mere change
    // of status, below, only alters which commands can be used.
    OnPhoneChanged = [this](IPhone *) {
        BuildReportMenus();
        PhoneDataChanged();
    };
    OnPhoneStatus = [this](IPhone *) { UpdateActions(); };
}

TAppManForm::~TAppManForm()
{
    // Called from this destructor because in the base's own one the members and overrides of this
    // class are already gone.
    FormDestroy();
}

void TAppManForm::CreateActions()
{
    MainToolBar()->setAccessibleName(tr("Application manager tools"));
    // The table is built first, as the lookups below ask it by name. The names must match the Name
    // fields in AppManActionRows.
    ActionsTable = std::make_unique<TActionTable>(*this, AppManActionRows(), AppManActionStyle(),
                                                  QList<QToolBar *>{MainToolBar()});
    const auto action = [this](const char *name) { return ActionsTable->Action(name); };
    btnread = action("btnread");
    PopupRead = ActionsTable->Menu("PopupRead");
    MenuItemReadAll = action("MenuItemReadAll");
    MenuItemReadIcons = action("MenuItemReadIcons");
    MenuItemReadTitles = action("MenuItemReadTitles");
    btnRun = action("btnRun");
    PopupRun = ActionsTable->Menu("PopupRun");
    MenuItemDefaultRun = action("MenuItemDefaultRun");
    MenuItemRunWithParameters = action("MenuItemRunWithParameters");
    BtnInstall = action("BtnInstall");
    BtnFilter = action("BtnFilter");
    PopupFilter = ActionsTable->Menu("PopupFilter");
    MenuItemNoFilter = action("MenuItemNoFilter");
    MenuItemUseFilter = action("MenuItemUseFilter");
    ExportPopup = ActionsTable->Menu("ExportPopup");
    PopupPrint = ActionsTable->Menu("PopupPrint");
    BtnExport = ActionsTable->DropDownEntry("BtnExport");
    BtnPrint = ActionsTable->DropDownEntry("BtnPrint");
    PopupList = ActionsTable->Menu("PopupList");
    MenuItemReadIcon = action("MenuItemReadIcon");
    MenuItemListRun = action("MenuItemListRun");
    MIExpSel = ActionsTable->Menu("MIExpSel");
    ToolButton6 = action("ToolButton6");
    ToolButton7 = action("ToolButton7");
    PopupRead->setDefaultAction(MenuItemReadAll);
    PopupRun->setDefaultAction(MenuItemDefaultRun);
    AppsList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the point in the coordinates of its viewport, so the viewport does
    // the mapping; mapping by the list itself would be off by the height of the header.
    connect(AppsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupList->popup(AppsList->viewport()->mapToGlobal(at)); });

    installDialog_.Filter = tr("Symbain install files (*.sis;*.sisx)|*.sis;*.sisx|Java archive files "
                               "(*.jar)|*.jar;*.jad|All types|*.sis;*.sisx;*.jar;*.jad");
    installDialog_.MustExist = true;
}

void TAppManForm::FilterButtonClick()
{
    // With the filter on, a click switches it off and keeps the chosen sets. With it off, the menu
    // opens, and showMenu returns only when that menu has closed.
    if (AppFilter.UseFilter != 0)
        SetUseFilter(false);
    else if (QToolButton *button = BarButton(MainToolBar(), BtnFilter))
        button->showMenu();
    // The button is checkable, so the click has already flipped its mark. This sets the mark back
    // to what the filter says, for instance when the menu was closed without a choice.
    UpdateActions();
}

// Finds a folder on the phone or makes it, together with the parents that are missing. Null means
// that there is no file service, that the drive is not there or that a folder could not be made.
TFileTreeItem *TAppManForm::EnsurePhoneFolder(const QString &path)
{
    T7650AppMan *appMan = AppMan();
    TFileManager *files = appMan ? appMan->GetFileManager() : nullptr;
    if (!files)
        return nullptr;
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    // Folders the tree has not read yet are read on the way, and folders are
    // held in folder form: a folder the phone has is never made again.
    if (TFileTreeItem *found = appMan->FindPath(trimmed + QLatin1Char('\\')))
        return found;
    // For "C:\Nokia\Installs" the parent is "C:\Nokia\" and the name "Installs". For "C:" there is
    // no backslash left, so the parent is "C:\" and the name is empty, which marks the drive root.
    const qsizetype cut = trimmed.lastIndexOf(QLatin1Char('\\'));
    const QString parent = cut < 0 ? trimmed + QLatin1Char('\\') : trimmed.left(cut + 1);
    const QString name = cut < 0 ? QString() : trimmed.mid(cut + 1);
    if (name.isEmpty()) {
        // A drive root: the drives are read anew once, then it is known or
        // not there.
        files->ScanDrives(true);
        return files->FindItem(parent);
    }
    // Where the parent is missing too, the method calls itself for it. Each call drops one name
    // from the path, so this ends at the drive root at the latest.
    TFileTreeItem *parentItem = appMan->FindPath(parent);
    if (!parentItem)
        parentItem = EnsurePhoneFolder(parent);
    if (!parentItem)
        return nullptr;
    int status = 0;
    return files->CreateFolder(parentItem, name, true, status);
}

// Takes a package from the file dialog to the phone: choose the file, choose the drive, make sure
// of the folder, upload, then start the phone's installer. Nothing is written to the phone before
// the drive is settled, so leaving at one of the early returns changes nothing there.
void TAppManForm::InstallFile()
{
    T7650AppMan *appMan = AppMan();
    T7650System *system = Phone() ? Phone()->AgentSystem() : nullptr;
    IPhoneSystemView *view = Phone() ? Phone()->SystemView() : nullptr;
    if (!appMan || !system || !view || !IsPhoneConnected())
        return;
    // An exchange already under way on this link is not disturbed: the user is told and the dialog
    // does not even open.
    if (system->Transport() && system->Transport()->Busy) {
        host_.ShowMessageBox(QMessageBox::Information, tr("Phone is busy"), QMessageBox::Ok);
        return;
    }
    installDialog_.Title = tr("Select a file to install... ");
    const QStringList chosen = ExecOpenDialog(this, installDialog_, host_.Services().FileDialog);
    if (chosen.isEmpty())
        return;
    const QFileInfo package(chosen.first());
    const quint64 size = package.exists() ? quint64(package.size()) : 0;

    system->ScanMemoryCard(view->MemoryCardLetter(), true);
    // The letter is read again after the scan, so that the space check and the target path go by
    // the card the scan has left in the view.
    const QChar card = view->MemoryCardLetter();
    // An absent drive gives an empty optional and not 0, which ChooseInstallDrive takes as a drive
    // that cannot be used.
    const auto freeOn = [view](QChar letter) -> std::optional<quint64> {
        const TVolumeInfo *volume = letter.isNull() ? nullptr : view->Volume(letter);
        return volume ? std::optional<quint64>(volume->FreeSpace) : std::nullopt;
    };
    QChar drive = QLatin1Char('C');
    switch (ChooseInstallDrive(size, freeOn(QLatin1Char('C')), freeOn(card))) {
    case TInstallDrive::PhoneDrive:
        break;
    case TInstallDrive::AskCard:
        if (host_.ShowMessageBox(QMessageBox::Question, tr("Not enough free space. File will be stored at flash."),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // Set only after a Yes; until then the target is drive C.
        drive = card;
        break;
    case TInstallDrive::NoRoom:
        host_.ShowMessageBox(QMessageBox::Warning, tr("No free space on any phone's storage. Installation cancelled."),
                             QMessageBox::Ok);
        return;
    }

    // From here to HideWaitForm there is no return, and exceptions are caught, so the wait window
    // is closed again on all paths. For the same reason a failure is only noted as text and shown
    // once that window is gone.
    ShowWaitFormEx(true, false);
    if (WaitForm2)
        WaitForm2->SetCurrentText(tr("Creating path"));
    QString failure;
    try {
        const QString folderPath = InstallFolderFor(Phone()->GetModelNumber(), drive, card);
        TFileTreeItem *folder = EnsurePhoneFolder(folderPath);
        if (!folder) {
            // The status is a mere filler here: the text for the Folder step does not use it.
            failure = InstallFailureText(TInstallStep::Folder, fsNoReply, package.fileName(), folderPath);
        } else {
            if (WaitForm2)
                WaitForm2->SetCurrentText(tr("Loading file"));
            appMan->GetFileManager()->ReadFolder(folder);
            // The chosen package is written even over a file of its name:
            // installing an older copy left there would go unnoticed.
            int status = 0;
            // The file gets its bare name on the phone, while the last argument gives the full
            // path on the computer. The callback passes progress to ItemProgress, which hands a
            // cancel in the wait window back to the upload.
            const TFileTreeItem *uploaded = appMan->GetFileManager()->UploadFile(
                folder, package.fileName(), true,
                [this](const QString &fileName, qint32 part, qint32 partCount, quint8, bool &cancel) {
                    ItemProgress(fileName, part, cancel, partCount);
                },
                status, package.absoluteFilePath());
            // A cancel is the user's own doing. An answer the lost link took
            // may have been the phone's yes: the package may be there.
            const bool lost = status == fsNoReply || status == fsDone;
            // Without an uploaded file there are three endings: a cancel stays silent, a dropped
            // link gets the text that leaves open whether the file arrived, and the rest names the
            // reason. A status of fsDone without a file counts as no reply, since it would give no
            // reason to show. Only an uploaded file goes on to the installer, whose failure is
            // worded by the same question of whether the link still stands.
            if (!uploaded && status != fsCancelled)
                failure = lost && !IsPhoneConnected()
                    ? InstallLostText(TInstallStep::Upload, package.fileName(), folderPath)
                    : InstallFailureText(TInstallStep::Upload, lost ? fsNoReply : status, package.fileName(),
                                         folderPath);
            else if (uploaded && !system->InstallApplication(uploaded->GetPath()))
                failure = IsPhoneConnected()
                    ? InstallFailureText(TInstallStep::Install, fsDone, package.fileName(), folderPath)
                    : InstallLostText(TInstallStep::Install, package.fileName(), folderPath);
        }
    } catch (...) {
        CallLogger.Log(QStringLiteral("AppManForm.Install - ") + Zandrel::CurrentExceptionMessage());
    }
    HideWaitForm();
    if (!failure.isEmpty())
        host_.ShowMessageBox(QMessageBox::Warning, failure, QMessageBox::Ok);
}

// Goes by the focused row, not by the selection, so with several rows selected the run commands
// still start one application. An empty result means no row has the focus, and both run commands
// then do nothing.
QString TAppManForm::FocusedPath() const
{
    const QModelIndex current = AppsList->currentIndex();
    return current.isValid() ? Rows->Row(current.row()).Application.PathToRun : QString();
}

void TAppManForm::DefaultRun()
{
    const QString path = FocusedPath();
    T7650System *system = Phone() ? Phone()->AgentSystem() : nullptr;
    if (path.isEmpty() || !system || !IsPhoneConnected())
        return;
    // The phone answers nothing worth showing when it refuses.
    system->RunApplication(path, QString());
}

// Asks for parameters, offering those used before for this application, and runs it with the
// answer.
void TAppManForm::RunWithParameters()
{
    const QString path = FocusedPath();
    T7650System *system = Phone() ? Phone()->AgentSystem() : nullptr;
    if (path.isEmpty() || !system || !IsPhoneConnected())
        return;
    // The application's own lines are taken out of the history for the dialog and put back by
    // ReturnRunLines below. A return added between the two calls would leave them out.
    TAppRunLines taken = TakeRunLines(RunHistory, path);
    QString parameters;
    const bool run = AskRunParameters(this, taken.Parameters, parameters, QString());
    if (run)
        system->RunApplication(path, parameters);
    // Also after Cancel: the application's lines move to the end.
    ReturnRunLines(RunHistory, std::move(taken), path, run ? &parameters : nullptr);
}

// Adds the storage and kind entries to the two submenus that the action table made empty.
void TAppManForm::CreateFilterMenu()
{
    // Named by the applications' own texts each time the menu opens.
    QMenu *storage = ActionsTable->Menu("StorageMenu");
    // The numbers are storage codes and must agree with AllMenuStorages: bits 1, 3 and 4 are 0x02
    // + 0x08 + 0x10 = 0x1A. An entry for another storage needs its bit there too.
    MenuItemStorageMobile = storage->addAction(QString(), this, [this] { ToggleStorage(1); });
    MenuItemStorageFlash = storage->addAction(QString(), this, [this] { ToggleStorage(3); });
    MenuItemStorageRom = storage->addAction(QString(), this, [this] { ToggleStorage(4); });
    QMenu *kind = ActionsTable->Menu("KindMenu");
    MenuItemKindJava = kind->addAction(QString(), this, [this] { ToggleKind(akJava); });
    MenuItemKindSis = kind->addAction(QString(), this, [this] { ToggleKind(akNative); });
    for (QAction *item : {MenuItemStorageMobile, MenuItemStorageFlash, MenuItemStorageRom, MenuItemKindJava,
                          MenuItemKindSis})
        item->setCheckable(true);
    connect(PopupFilter, &QMenu::aboutToShow, this, &TAppManForm::UpdateFilterMenu);
    // Filled once now as well, so that the entries have texts and marks before the menu is first
    // opened.
    UpdateFilterMenu();
}

void TAppManForm::UpdateFilterMenu()
{
    // A StorageSet of 0x0A, for example, marks codes 1 and 3 and leaves 4 unmarked.
    const auto has = [](quint8 set, int bit) { return (set & (1u << bit)) != 0; };
    MenuItemKindJava->setText(GetApplicationKindText(akJava));
    MenuItemKindSis->setText(GetApplicationKindText(akNative));
    MenuItemKindJava->setChecked(has(AppFilter.KindSet, akJava));
    MenuItemKindSis->setChecked(has(AppFilter.KindSet, akNative));
    MenuItemStorageMobile->setText(GetStorageText(1));
    MenuItemStorageFlash->setText(GetStorageText(3));
    MenuItemStorageRom->setText(GetStorageText(4));
    MenuItemStorageMobile->setChecked(has(AppFilter.StorageSet, 1));
    MenuItemStorageFlash->setChecked(has(AppFilter.StorageSet, 3));
    MenuItemStorageRom->setChecked(has(AppFilter.StorageSet, 4));
    // A click flips a checkable entry by itself, even one that was already on. Setting both marks
    // from the record at each opening keeps the two entries opposite without an action group.
    MenuItemNoFilter->setChecked(AppFilter.UseFilter == 0);
    MenuItemUseFilter->setChecked(AppFilter.UseFilter == 1);
}

void TAppManForm::ToggleStorage(int storage)
{
    // By the time the box shows, the filter already admits all storages of the menu; the box
    // explains why more is marked than the user left.
    if (!ToggleFilterStorage(AppFilter, storage))
        host_.ShowMessageBox(QMessageBox::Information, tr("You have to select at least one storage. Using default"),
                             QMessageBox::Ok);
    // The rows were chosen under the old filter, so the list is filled again from the service's
    // list; nothing is read from the phone.
    PhoneDataChanged();
}

void TAppManForm::ToggleKind(int kind)
{
    if (!ToggleFilterKind(AppFilter, kind))
        host_.ShowMessageBox(QMessageBox::Information, tr("You have to select at least one kind. Using default"),
                             QMessageBox::Ok);
    PhoneDataChanged();
}

void TAppManForm::SetUseFilter(bool on)
{
    // The two sets stay as they are, so a filter that is switched off and on again admits the same
    // things as before.
    AppFilter.UseFilter = on ? 1 : 0;
    PhoneDataChanged();
}

void TAppManForm::LoadSettings()
{
    // The present members go in as the defaults: a value missing from the registry leaves, for
    // instance, the design widths that the constructor put into ColumnSettings.
    TAppManSettings settings{RunHistory, AppFilter, ColumnSettings};
    LoadAppManSettings(settings);
    RunHistory = settings.RunHistory;
    AppFilter = settings.Filter;
    ColumnSettings = settings.Columns;
}

void TAppManForm::SaveSettings()
{
    SaveAppManSettings({RunHistory, AppFilter, ColumnSettings});
}

void TAppManForm::CreateColumnMenu()
{
    PopupColumns = new QMenu(this);
    PopupColumns->setObjectName(QStringLiteral("PopupColumns"));
    for (int column = 0; column < AppsColumnCount; ++column) {
        // The column is captured by value, so each entry keeps its own number after the loop has
        // moved on.
        ColumnItems[column] =
            PopupColumns->addAction(TAppsModel::ColumnTitle(column), this, [this, column] { ToggleColumn(column); });
        ColumnItems[column]->setCheckable(true);
    }
    connect(PopupColumns, &QMenu::aboutToShow, this, [this] {
        // In the language now in use, as the header shows them.
        for (int column = 0; column < AppsColumnCount; ++column) {
            ColumnItems[column]->setText(TAppsModel::ColumnTitle(column));
            // The mark is taken from the list and not from ColumnSettings, as ApplyColumnSettings
            // can hide a column for a phone without touching its stored setting.
            ColumnItems[column]->setChecked(!AppsList->isColumnHidden(column));
        }
        const bool lacking = PhoneLacksIconsAndSizes();
        ColumnItems[acIcon]->setEnabled(!lacking);
        ColumnItems[acSize]->setEnabled(!lacking);
    });
    QHeaderView *header = AppsList->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint &at) { PopupColumns->popup(header->mapToGlobal(at)); });
}

// Without a phone nothing counts as lacking, so the icon and size columns are not held back.
bool TAppManForm::PhoneLacksIconsAndSizes() const
{
    if (!Phone())
        return false;
    const int model = Phone()->GetModelNumber();
    return IsUIQ3Model(model) || IsGeneration3Model(model);
}

void TAppManForm::ToggleColumn(int column)
{
    // A column that is hidden now is to become visible, so the old hidden state is the new visible
    // one.
    const bool visible = AppsList->isColumnHidden(column);
    // The icon column has no stored entry, so its toggle holds only until ApplyColumnSettings runs
    // again.
    AppsList->setColumnHidden(column, !visible);
    // Only the visibility is stored: the widths stay those the window began
    // with.
    if (column >= 1 && column <= AppStoredColumnCount)
        ColumnSettings[size_t(column - 1)].Visible = visible;
}

// Brings the list's columns in line with the phone and the settings. It runs on each
// PhoneDataChanged, so widths dragged by the user give way to the stored ones whenever a stored
// width is there.
void TAppManForm::ApplyColumnSettings()
{
    const bool lacking = PhoneLacksIconsAndSizes();
    AppsList->setColumnHidden(acIcon, lacking);
    AppsList->setColumnHidden(acSize, lacking);
    for (int column = 1; column <= AppStoredColumnCount; ++column) {
        TAppColumnEntry &entry = ColumnSettings[size_t(column - 1)];
        if (entry.Width > 0) {
            AppsList->header()->resizeSection(column, entry.Width);
        } else {
            // A width of 0 or less marks an entry without a usable layout, so its visibility is
            // not relied on either and the column is shown.
            entry.Visible = true;
            AppsList->header()->resizeSection(column, AppsDesignWidths[column]);
        }
        // The size column stays hidden for such a phone, but its entry is left alone, so the
        // user's own choice returns with a phone that gives sizes.
        if (column == acSize && lacking)
            continue;
        AppsList->setColumnHidden(column, !entry.Visible);
    }
    // The design's widths cut a kind, a size or a path in the desktop's
    // font: a column still at its design width shows what it holds once
    // the list shows rows; a width from the settings stays.
    QList<int> unsized;
    // Equality of width is the whole test: a stored width of 128 for the title is the same as the
    // design's and is fitted as well, while 130 is kept.
    for (int column = acIcon + 1; column < AppsColumnCount; ++column) {
        if (AppsList->header()->sectionSize(column) == AppsDesignWidths[column])
            unsized.append(column);
    }
    // The path, last, is as wide as its caption and paths need rather than
    // its design width, which alone leaves the row a few pixels wider than
    // a small screen's list.
    if (unsized.contains(acPath))
        AppsList->header()->resizeSection(acPath, AppsList->header()->sectionSizeHint(acPath));
    // Comes last, since the widths set above decide which columns are handed over for fitting.
    FitColumnsWhenShown(AppsList, unsized);
}

T7650AppMan *TAppManForm::AppMan() const
{
    // The service belongs to the phone, so it is asked for anew at each use and not kept in a
    // member that a change of phone would leave behind.
    return Phone() ? PhoneApplications(*Phone()) : nullptr;
}

// Redoes the texts that the action table does not caption itself.
void TAppManForm::UpdateLanguage()
{
    SetCaption(tr("Application manager"));
    MainToolBar()->setAccessibleName(tr("Application manager tools"));
    AppsList->setAccessibleName(tr("Applications"));
    UpdateFilterMenu();
    for (int column = 0; column < AppsColumnCount; ++column)
        ColumnItems[column]->setText(TAppsModel::ColumnTitle(column));
    // The model is told to the view as having new header titles only; the rows are not reset, so
    // focus and selection survive. The repaint below then fetches the cell texts again.
    Q_EMIT Rows->headerDataChanged(Qt::Horizontal, 0, AppsColumnCount - 1);
    AppsList->viewport()->update();
    UpdateStatusText();
}

void TAppManForm::ApplyFont()
{
    TSectionParentForm::ApplyFont();
    AppsList->setFont(MainFont());
    AppsList->header()->setFont(AppsList->font());
    // The header and the status line grow with the font: 1.3 lines, plus
    // their frames.
    const int height = qAbs(int(QFontMetrics(MainFont()).height() * 1.3));
    AppsList->header()->setFixedHeight(height + 2);
    StatusBar()->setFixedHeight(height + 6);
    // The panels have fixed widths measured in their font, so they must be measured again.
    UpdateStatusText();
}

// The one way to refresh the window after the applications, the filter or the phone changed.
// FillList has to come first, because the other three look at the rows it sets; the columns come
// last, so they are fitted to the new rows.
void TAppManForm::PhoneDataChanged()
{
    FillList();
    UpdateActions();
    UpdateStatusText();
    ApplyColumnSettings();
}

// Turns the service's list into rows. A row holds its own copy of the application, so painting and
// sorting do not reach into the service's items, which a later read replaces. Without a phone the
// list simply becomes empty.
void TAppManForm::FillList()
{
    SetSubCaption(QString());
    HiddenCount = 0;
    std::vector<TAppRow> rows;
    // The stock pictures keep the first places, and the applications' own icons follow. With 3
    // stock pictures the first fitted icon gets index 3, which is the list's size just before it
    // is appended.
    QList<QImage> images = AppStockImages();
    if (T7650AppMan *appMan = AppMan()) {
        const TApplicationsList &list = appMan->Applications();
        rows.reserve(size_t(list.Count()));
        for (int i = 0; i < list.Count(); ++i) {
            const TOneApplication *app = list.GetItem(i);
            if (!app)
                continue;
            if (!ApplicationPassesFilter(*app, AppFilter)) {
                ++HiddenCount;
                continue;
            }
            // One application that cannot be shown leaves the others listed.
            try {
                TAppRow row;
                row.Application.Assign(app);
                if (!app->Icon.isEmpty()) {
                    // Fitted once here, so painting and sorting never scale.
                    const QImage fitted =
                        CreateFittedBitmap(QImage::fromData(app->Icon, "BMP"), AppIconSize, AppIconSize);
                    // An icon that cannot be decoded leaves ImageIndex at its default, and the row
                    // is listed all the same.
                    if (!fitted.isNull()) {
                        row.ImageIndex = int(images.size());
                        images.append(fitted);
                    }
                }
                row.Size = GetApplicationSize(*appMan, *app);
                // With neither run files nor ini files listed there is nothing to add up, so the
                // flag keeps an unknown size apart from a real one of 0.
                row.SizeKnown = !app->RunFiles.isEmpty() || !app->IniFiles.isEmpty();
                rows.push_back(std::move(row));
            } catch (...) {
                CallLogger.Log(QStringLiteral("AppManForm.FillList - ") + Zandrel::CurrentExceptionMessage());
            }
        }
    }
    // Rows and images go in together, as each ImageIndex counts into exactly this image list.
    Rows->SetRows(std::move(rows), std::move(images));
    // The rows arrive in the order of the service's list, so the sorting the user chose is applied
    // again.
    Rows->Sort(Rows->SortColumn(), Rows->SortOrder());
    UpdateStatusText();
}

void TAppManForm::HeaderClicked(int column)
{
    // Another column starts ascending; a second click on the sorted column turns its order round.
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == Rows->SortColumn())
        order = Rows->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    Rows->Sort(column, order);
    // The order worked out from the model decides, and the header's arrow is set to match it.
    AppsList->header()->setSortIndicator(column, order);
}

void TAppManForm::UpdateActions()
{
    const QModelIndex current = AppsList->currentIndex();
    // The focused application's title stands in the sub caption, which FillList empties while it
    // swaps the rows.
    SetSubCaption(current.isValid() ? Rows->Row(current.row()).Application.Title : QString());
    BtnFilter->setChecked(AppFilter.UseFilter != 0);
    const bool connected = IsPhoneConnected();
    // Symbian 9 phones give neither icons nor titles apart from a full read,
    // and start no application on request.
    const bool symbian9 = Phone() && IsSymbian9Model(Phone()->GetModelNumber());
    const bool run = current.isValid() && connected && !symbian9;
    // Installing needs no focused row, only a connected phone that is not a UIQ 3 model.
    const bool install = connected && !(Phone() && IsUIQ3Model(Phone()->GetModelNumber()));
    // The first function answers the rows' enabled rules, the second their visible rules. The
    // export and print rules get an empty answer here, because BuildReportMenus decides them.
    ActionsTable->FollowRules(
        [connected, run, install](int rule) -> std::optional<bool> {
            switch (rule) {
            case amrRead: return connected;
            case amrRun: return run;
            case amrInstall: return install;
            default: return std::nullopt;
            }
        },
        [symbian9](int rule) -> std::optional<bool> {
            if (rule == amrPartReads)
                return !symbian9;
            return std::nullopt;
        });
}

// Reads from the phone what mode asks for: titles only, the details of the applications already
// listed, or both. Callbacks, wait window, busy state and tool bar are set up before the read and
// undone after it, also when the read throws.
void TAppManForm::ReadNewEngine(int mode)
{
    T7650AppMan *appMan = AppMan();
    if (!appMan || !IsPhoneConnected())
        return;
    // The rows go first: the read replaces the items they were copied from.
    Rows->Clear();
    host_.BeginBusy(true);
    // The service outlives the window: it reports to this window only while
    // this read runs.
    appMan->OnProgress = [this](int position, const QString &text, bool &cancel) {
        AppProgress(position, text, cancel);
    };
    appMan->OnTransfer = [this](const QString &fileName, qint32 part, qint32 partCount, quint8, bool &cancel) {
        ItemProgress(fileName, part, cancel, partCount);
    };
    ShowWaitFormEx(false, false);
    // The wait window is shared: its topic is this read's only while it runs.
    const int waitHelp = OwnHelpContext(WaitForm2);
    if (WaitForm2) {
        SetHelpContext(WaitForm2, AppManReadHelpContext);
        WaitForm2->SetFullText(QString());
        WaitForm2->SetFullPosition(0);
        WaitForm2->SetCurrentPosition(0);
        WaitForm2->SetCurrentText(QString());
        // A step of the overall bar is a pixel of it: the service spreads
        // the read over that many steps.
        if (const int width = WaitForm2->FullBarWidth(); width > 0)
            appMan->SetProgressScale(width);
        // The maximum is read back from the service and not taken from the width: a width of 0
        // leaves the service's own scale in force, and the bar must end where its positions end.
        WaitForm2->SetFullMax(appMan->GetProgressScale());
    }
    // Keeps a second command from being started on the bar while this read holds the phone.
    MainToolBar()->setEnabled(false);
    // Two separate answers: completed says that the read came back without an exception, whole
    // that the list it brought had no gaps. Reading icons has no such result, so whole stays true
    // for it.
    bool completed = false;
    // A list read is whole only when the phone gave its count and every
    // application; otherwise the list keeps what an earlier read brought.
    bool whole = true;
    try {
        if (mode == armTitles)
            whole = appMan->ReadApplications(false);
        else if (mode == armIcons)
            appMan->ReadAllDetails();
        else
            whole = appMan->ReadApplications(true);
        completed = true;
    } catch (...) {
        CallLogger.Log(QStringLiteral("AppManForm.Read - ") + Zandrel::CurrentExceptionMessage());
    }
    // Both callbacks hold this window's pointer, so they are cleared whether or not the read
    // threw. A new exit from the code above must not skip these lines.
    appMan->OnProgress = nullptr;
    appMan->OnTransfer = nullptr;
    // Noted before the wait window is hidden. A list cut short by the user's own cancel needs no
    // warning.
    const bool stopped = WaitForm2 && WaitForm2->Cancelled;
    SetHelpContext(WaitForm2, waitHelp);
    host_.EndBusy();
    MainToolBar()->setEnabled(true);
    HideWaitForm();
    // The lost link is tested first, as it also explains a list that is not whole; so at most one
    // box appears.
    if (!IsPhoneConnected())
        host_.ShowMessageBox(QMessageBox::Warning, tr("Connection lost. Data reading process incomplete."),
                             QMessageBox::Ok);
    else if (completed && !whole && !stopped)
        host_.ShowMessageBox(QMessageBox::Warning,
                             tr("The phone did not give its whole list of applications. The applications "
                                "read before are kept."),
                             QMessageBox::Ok);
    // A read that came back refills the list even if it was stopped or incomplete, and shows what
    // the service then holds.
    if (completed)
        PhoneDataChanged();
    else
        UpdateActions();
}

// Takes the progress of the whole read; position counts in the scale that ReadNewEngine agreed
// with the service. The cancel flag is the way back: it carries the wait window's state to the
// service. Without a wait window it is left as it came.
void TAppManForm::AppProgress(int position, const QString &text, bool &cancel)
{
    if (!WaitForm2)
        return;
    WaitForm2->SetFullPosition(position);
    WaitForm2->SetFullText(text);
    cancel = WaitForm2->Cancelled;
}

// Takes the progress of a single file, for reads and for the upload of a package alike.
void TAppManForm::ItemProgress(const QString &text, int position, bool &cancel, int maximum)
{
    if (!WaitForm2)
        return;
    // A position of 0 or less hides the second bar and leaves cancel as it came in.
    if (position <= 0) {
        WaitForm2->SetShowCurrent(false);
        return;
    }
    WaitForm2->SetShowCurrent(true);
    WaitForm2->SetCurrentText(text);
    WaitForm2->SetCurrentPosition(position);
    WaitForm2->SetCurrentMax(maximum);
    cancel = WaitForm2->Cancelled;
}

// Fills the four panels: position or selection, filter, size, and files of the focused
// application. It reads the rows and the list's state and changes neither, so it can be called as
// often as needed.
void TAppManForm::UpdateStatusText()
{
    const int count = Rows->rowCount();
    const QModelIndexList selected = AppsList->selectionModel()->selectedRows();
    const QModelIndex current = AppsList->currentIndex();
    QString texts[4];
    if (count == 0) {
        texts[0] = tr("No applications");
        texts[2] = tr("No applications");
    } else if (selected.size() > 1) {
        // Summed in 64 bits, as the sizes of many applications together can pass what 32 bits
        // hold. From two selected rows on, the sum covers the selection; otherwise it covers all
        // listed rows.
        qint64 size = 0;
        for (const QModelIndex &index : selected)
            size += Rows->Row(index.row()).Size;
        texts[0] = tr("Selected %1 of %2").arg(Counted(QString::number(selected.size())), Counted(QString::number(count)));
        texts[2] = tr("Size of selected %1").arg(Counted(FormatFileSize(size)));
    } else {
        qint64 size = 0;
        for (int row = 0; row < count; ++row)
            size += Rows->Row(row).Size;
        // Without a focused row no position can be named: the count stands.
        texts[0] = current.isValid()
                       ? tr("Application %1 of %2")
                             .arg(Counted(QString::number(current.row() + 1)), Counted(QString::number(count)))
                       : tr("Applications %1").arg(Counted(QString::number(count)));
        texts[2] = tr("Total size %1").arg(Counted(FormatFileSize(size)));
    }
    // The number is the one FillList counted last, so it fits the rows now listed.
    texts[1] = AppFilter.UseFilter != 0
                   ? tr("Hidden: %1").arg(QStringLiteral("<font color=\"red\">%1</font>").arg(HiddenCount))
                   : tr("Show all files");
    int files = 0;
    if (current.isValid()) {
        // Follows the focus even when several rows are selected, unlike the size panel.
        const TOneApplication &app = Rows->Row(current.row()).Application;
        files = int(app.RunFiles.size() + app.IniFiles.size());
    }
    texts[3] = tr("Files in application: %1").arg(Counted(QString::number(files)));
    for (int i = 0; i < 4; ++i) {
        const QString plain = AppsPlainText(texts[i]);
        StatusPanels[i]->setText(texts[i]);
        StatusPanels[i]->setAccessibleName(plain);
        // Measured without the tags, which would otherwise count as text and make the panel far
        // too wide; the 16 pixels leave some space around it.
        StatusPanels[i]->setFixedWidth(StatusPanels[i]->fontMetrics().horizontalAdvance(plain) + 16);
    }
}

// Makes the window known to the shell in two steps under the same key, nkApplications: the
// function that creates the window, and the section's own entry. The key must agree in both, as it
// is what ties them together.
void RegisterApplicationsWindow()
{
    RegisterSectionWindow(nkApplications, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return CreateSectionForm<TAppManForm>(parent, host);
    });
    TSectionRegistration section;
    section.Key = nkApplications;
    section.Trace = {QStringLiteral("Apps"), QStringLiteral("Apps - 1"), QStringLiteral("Apps - reused")};
    RegisterSection(std::move(section));
}
