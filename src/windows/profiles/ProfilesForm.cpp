#include "windows/profiles/ProfilesForm.h"

#include "contacts/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "link/phone/EntryTexts.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/files/n7650files.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesProgressTexts.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "shell/MainIntf.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/ShellHost.h"
#include "windows/profiles/ProfileCopy.h"
#include "windows/profiles/ProfileEditPanel.h"
#include "windows/profiles/ProfilesGridModel.h"
#include "windows/profiles/ProfilesSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

QPointer<TProfilesForm> TheProfilesForm;

// The design widths of the grid's columns.
constexpr int ProfilesDesignWidths[ProfilesColumnCount] = {22, 130, 170, 120, 170, 170, 50, 123};

// Keeps the shell's busy phase and the hourglass for one phone operation,
// whatever way it ends.
class TProfilesBusyPhase
{
public:
    explicit TProfilesBusyPhase(IShellHost &host) : host_(host)
    {
        host_.BeginBusy(true);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TProfilesBusyPhase()
    {
        QGuiApplication::restoreOverrideCursor();
        host_.EndBusy();
    }
    TProfilesBusyPhase(const TProfilesBusyPhase &) = delete;
    TProfilesBusyPhase &operator=(const TProfilesBusyPhase &) = delete;

private:
    IShellHost &host_;
};

} // namespace

TProfilesForm *ActiveProfilesForm()
{
    return TheProfilesForm;
}

TProfilesForm::TProfilesForm(QWidget *parent, IShellHost &host) : TSectionParentForm(parent), host_(host)
{
    setObjectName(QStringLiteral("ProfilesForm"));
    SetCaption(tr("Profiles"));

    Rows = new TProfilesGridModel(this);
    ProfilesGrid = new QTreeView(Panel1);
    ProfilesGrid->setObjectName(QStringLiteral("ProfilesGrid"));
    ProfilesGrid->setAccessibleName(tr("Profiles"));
    ProfilesGrid->setRootIsDecorated(false);
    ProfilesGrid->setUniformRowHeights(true);
    ProfilesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ProfilesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProfilesGrid->setModel(Rows);
    QHeaderView *header = ProfilesGrid->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < ProfilesColumnCount; ++column)
        header->resizeSection(column, ProfilesDesignWidths[column]);
    // The caller groups' column is hidden as the window is designed.
    ProfilesGrid->setColumnHidden(pcAlertFor, true);
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProfilesGrid);
    EditPanel = new TProfileEditPanel(Panel1);
    layout->addWidget(EditPanel);
    connect(ProfilesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowProfile(); });
    connect(EditPanel, &TProfileEditPanel::ProfileEdited, this, [this] {
        Rows->ProfilesEdited();
        UpdateButtons();
    });

    CreateActions();

    OnPhoneChanged = [this](IPhone *) {
        InitView();
        if (Phone())
            UpdateProfiles();
    };
    OnPhoneStatus = [this](IPhone *) {
        if (Phone())
            RefillGrid();
    };
    TheProfilesForm = this;
}

void TProfilesForm::CreateActions()
{
    auto action = [this](const char *name, const QString &caption, const QString &hint) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint.isEmpty() ? caption : hint);
        return a;
    };
    ReadButton = action("ReadButton", tr("Read"), tr("Read from phone"));
    ReadButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(ReadButton, &QAction::triggered, this, &TProfilesForm::ReadFromPhone);
    WriteButton = action("WriteButton", tr("Write"), tr("Write to phone"));
    WriteButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(WriteButton, &QAction::triggered, this, [this] { WriteToPhone(true); });
    aWriteChanged = action("aWriteChanged", tr("Changed data only"), QString());
    connect(aWriteChanged, &QAction::triggered, this, [this] { WriteToPhone(true); });
    aWriteAll = action("aWriteAll", tr("All profiles data"), QString());
    connect(aWriteAll, &QAction::triggered, this, [this] { WriteToPhone(false); });
    WritePopup = new QMenu(this);
    WritePopup->setObjectName(QStringLiteral("WritePopup"));
    WritePopup->addAction(aWriteChanged);
    WritePopup->addAction(aWriteAll);
    WriteButton->setMenu(WritePopup);

    LoadButton = action("LoadButton", tr("Load"), tr("Load from file"));
    LoadButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // Only while the button is enabled, and on the window's own controls.
    LoadButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    LoadButton->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(LoadButton, &QAction::triggered, this, &TProfilesForm::LoadFromFile);
    SaveButton = action("SaveButton", tr("Save"), tr("Save to file"));
    SaveButton->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    SaveButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveButton->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(SaveButton, &QAction::triggered, this, &TProfilesForm::SaveToFile);
    addAction(LoadButton);
    addAction(SaveButton);

    MainToolBar->addAction(ReadButton);
    MainToolBar->addAction(WriteButton);
    MainToolBar->addAction(LoadButton);
    MainToolBar->addAction(SaveButton);
    for (QAction *a : {ReadButton, WriteButton, LoadButton, SaveButton})
        MainToolBar->widgetForAction(a)->setAccessibleName(a->toolTip());
    MainToolBar->widgetForAction(ReadButton)->setObjectName(QStringLiteral("ToolButtonRead"));
    CopyToPhoneMenu = new QMenu(this);
    CopyToPhoneMenu->setObjectName(QStringLiteral("CopyToPhoneMenu"));
    // The known phones change while the window is up.
    connect(CopyToPhoneMenu, &QMenu::aboutToShow, this, &TProfilesForm::BuildCopyToPhoneMenu);
    CopyToPhoneButton = new QToolButton(MainToolBar);
    CopyToPhoneButton->setObjectName(QStringLiteral("CopyToPhoneButton"));
    CopyToPhoneButton->setText(tr("Copy to phone"));
    CopyToPhoneButton->setToolTip(tr("Copy profiles to another phone"));
    CopyToPhoneButton->setAccessibleName(CopyToPhoneButton->toolTip());
    CopyToPhoneButton->setMenu(CopyToPhoneMenu);
    CopyToPhoneButton->setPopupMode(QToolButton::InstantPopup);
    MainToolBar->addWidget(CopyToPhoneButton);

    auto dropDown = [this](const char *name, const QString &caption, QMenu *menu) {
        auto *button = new QToolButton(MainToolBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolTip(caption);
        button->setAccessibleName(caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        MainToolBar->addWidget(button);
        return button;
    };
    PopupExport = new QMenu(this);
    PopupExport->setObjectName(QStringLiteral("PopupExport"));
    PopupPrint = new QMenu(this);
    PopupPrint->setObjectName(QStringLiteral("PopupPrint"));
    BtnExport = dropDown("BtnExport", tr("Export"), PopupExport);
    BtnPrint = dropDown("BtnPrint", tr("Print"), PopupPrint);

    auto *write = qobject_cast<QToolButton *>(MainToolBar->widgetForAction(WriteButton));
    write->setObjectName(QStringLiteral("ToolButtonWrite"));
    write->setPopupMode(QToolButton::MenuButtonPopup);
}

TProfilesForm::~TProfilesForm()
{
    FormDestroy();
}

void TProfilesForm::LoadSettings()
{
    TProfilesColumnWidths widths;
    std::copy(std::begin(ProfilesDesignWidths), std::end(ProfilesDesignWidths), widths.begin());
    LoadProfilesColumnWidths(widths);
    for (int column = 0; column < ProfilesColumnCount; ++column)
        ProfilesGrid->header()->resizeSection(column, widths[size_t(column)]);
}

void TProfilesForm::SaveSettings()
{
    TProfilesColumnWidths widths;
    for (int column = 0; column < ProfilesColumnCount; ++column)
        widths[size_t(column)] = ProfilesGrid->header()->sectionSize(column);
    // The hidden column has no size on screen; its stored width stays.
    if (ProfilesGrid->isColumnHidden(pcAlertFor)) {
        TProfilesColumnWidths stored = widths;
        stored[pcAlertFor] = ProfilesDesignWidths[pcAlertFor];
        LoadProfilesColumnWidths(stored);
        widths[pcAlertFor] = stored[pcAlertFor];
    }
    SaveProfilesColumnWidths(widths);
}

void TProfilesForm::InitView()
{
    profiles_ = nullptr;
    Rows->SetProfiles(nullptr);
    EditPanel->ShowProfile(nullptr);
    ApplyFont();
}

void TProfilesForm::UpdateForm()
{
    if (Phone())
        UpdateProfiles();
}

void TProfilesForm::ApplyFont()
{
    TSectionParentForm::ApplyFont();
    const QFont font = MainFont();
    ProfilesGrid->setFont(font);
    ProfilesGrid->header()->setFont(font);
}

void TProfilesForm::UpdateProfiles()
{
    IPhone *phone = Phone();
    if (!phone)
        throw Zandrel::Exception(QStringLiteral("MobilePhone is nil"));
    profiles_ = PhoneProfiles(*phone);
    BuildReportMenus();
    BuildCopyToPhoneMenu();
    FillAlertGroups();
    FillToneLists();
    RefillGrid();
}

void TProfilesForm::FillToneLists()
{
    QStringList tones;
    if (TFileManager *files = Phone() ? Phone()->Service<TFileManager>() : nullptr) {
        const QList<TFileTreeItem *> sounds = files->GetSoundFiles();
        tones.reserve(sounds.size());
        for (const TFileTreeItem *sound : sounds)
            tones << sound->GetPath();
    }
    Rows->SetTones(tones);
    EditPanel->FillToneLists(tones);
}

void TProfilesForm::FillAlertGroups()
{
    static const char *const unnamed[] = {QT_TR_NOOP("Family"), QT_TR_NOOP("Friends"), QT_TR_NOOP("Colleagues")};
    QList<QPair<int, QString>> groups;
    const IContactsService *contacts = Phone() ? Phone()->Service<IContactsService>() : nullptr;
    if (const TSymbianCallerGroupList *list = contacts ? contacts->Contacts().CallerGroups() : nullptr) {
        for (int i = 0; i < list->Count(); ++i) {
            const TSymbianCallerGroup *group = list->GetGroup(i);
            QString name = group->Name();
            if (name.isEmpty() && i < int(std::size(unnamed)))
                name = tr(unnamed[i]);
            groups.append({group->ID(), name});
        }
    }
    Rows->GroupName = [groups](int id) {
        for (const auto &group : groups)
            if (group.first == id)
                return group.second;
        return QString();
    };
    EditPanel->FillAlertList(groups);
}

void TProfilesForm::ShowProfile()
{
    EditPanel->ShowProfile(CurrentProfile());
}

void TProfilesForm::RefillGrid()
{
    filling_ = true;
    Rows->SetProfiles(profiles_);
    filling_ = false;
    UpdateButtons();
    if (Rows->rowCount() > 0) {
        ProfilesGrid->setCurrentIndex(Rows->index(0, pcProfile));
        ProfilesGrid->scrollTo(ProfilesGrid->currentIndex());
    }
    ShowProfile();
}

TProfile *TProfilesForm::CurrentProfile() const
{
    return Rows->ProfileAt(ProfilesGrid->currentIndex().row());
}

void TProfilesForm::UpdateButtons()
{
    const bool canRead = profiles_ && IsPhoneConnected();
    ReadButton->setEnabled(canRead);
    WriteButton->setEnabled(canRead && profiles_->IsChanged());
    aWriteChanged->setEnabled(WriteButton->isEnabled());
    aWriteAll->setEnabled(canRead);
    LoadButton->setEnabled(profiles_ != nullptr);
    CopyToPhoneButton->setEnabled(profiles_ && !CopyToPhoneMenu->isEmpty());
    SaveButton->setEnabled(profiles_ != nullptr);
}

void TProfilesForm::ShowError(const QString &text)
{
    host_.ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

void TProfilesForm::ReadFromPhone()
{
    if (!profiles_ || !IsPhoneConnected())
        return;
    if (Phone()->IsBusy()) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        return;
    }
    {
        TProfilesBusyPhase busy(host_);
        const int result = profiles_->ReadFromPhone(0, true, host_.EntryCallbacks(ProfileEntryTexts()));
        if (result != 0)
            ShowError(tr("Error reading profiles: "));
    }
    RefillGrid();
}

void TProfilesForm::WriteToPhone(bool changedOnly)
{
    if (!profiles_ || (changedOnly && !profiles_->IsChanged()))
        return;
    if (!IsPhoneConnected()) {
        ShowError(tr("Phone is not connected"));
        return;
    }
    if (Phone()->IsBusy()) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        return;
    }
    // Some failures never reach the finish callback that sets the error
    // text: an old text would be taken for this write's, none for success.
    host_.ClearLastOperationError();
    int result = 0;
    QString error;
    {
        TProfilesBusyPhase busy(host_);
        try {
            result = profiles_->WriteToPhone(changedOnly, 0, true, host_.EntryCallbacks(ProfileEntryTexts()));
        } catch (...) {
            error = Zandrel::CurrentExceptionMessage();
            result = -1;
        }
        if (error.isEmpty())
            error = host_.LastOperationError();
    }
    RefillGrid();
    if (result == 0 && error.isEmpty()) {
        host_.ShowMessageBox(QMessageBox::Information, tr("Profiles are written successfully"), QMessageBox::Ok);
        return;
    }
    if (error.isEmpty())
        error = ProfileEntryTexts().ResultText(profWrite, result, Phone());
    if (error.isEmpty())
        error = QString::number(result);
    ShowError(tr("Error writing profiles: ") + error);
}

namespace {

QString ProfileFilesFilter()
{
    return TProfilesForm::tr("Kestar Profile files (*.pfl)") + QStringLiteral(";;")
           + TProfilesForm::tr("All files (*.*)");
}

// Why the bytes are no profile file: a line the profile line does not read.
// Empty when every line reads.
QString DamagedProfileLine(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int k = 0; k < lines.size(); ++k) {
        QByteArray line = lines[k];
        if (line.endsWith('\r'))
            line.chop(1);
        TProfile scratch(k + 1, 0);
        if (!scratch.LoadFromString(QString::fromLatin1(line)))
            return TProfilesForm::tr("line %1 is not a profile").arg(k + 1);
    }
    return {};
}

} // namespace

void TProfilesForm::LoadFromFile()
{
    if (!profiles_)
        return;
    QFileDialog dialog(this, tr("Load Profiles from file"), QString(), ProfileFilesFilter());
    dialog.setObjectName(QStringLiteral("LoadProfilesDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("pfl"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadProfilesFile(dialog.selectedFiles().constFirst());
}

void TProfilesForm::SaveToFile()
{
    if (!profiles_)
        return;
    QFileDialog dialog(this, tr("Save Profiles"), QString(), ProfileFilesFilter());
    dialog.setObjectName(QStringLiteral("SaveProfilesDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pfl"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveProfilesFile(dialog.selectedFiles().constFirst());
}

bool TProfilesForm::LoadProfilesFile(const QString &fileName)
{
    if (!profiles_)
        return false;
    // A profile file is five short lines; a huge file is no profile file.
    constexpr qint64 maxBytes = 1 << 20;
    QString reason;
    QByteArray bytes;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else if (file.size() > maxBytes)
        reason = tr("the file is too large");
    else
        bytes = file.read(maxBytes);
    if (reason.isEmpty())
        reason = DamagedProfileLine(bytes);
    if (!reason.isEmpty()) {
        ShowError(tr("Error loading %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char(' ') + reason);
        return false;
    }
    setEnabled(false);
    profiles_->LoadFromBytes(bytes, false);
    RefillGrid();
    setEnabled(true);
    return true;
}

bool TProfilesForm::SaveProfilesFile(const QString &fileName)
{
    if (!profiles_)
        return false;
    setEnabled(false);
    QString reason;
    const bool saved = profiles_->SaveToFile(fileName, &reason);
    setEnabled(true);
    if (!saved) {
        ShowError(tr("Error saving %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char(' ') + reason);
        return false;
    }
    host_.ShowMessageBox(QMessageBox::Information, tr("Profiles were saved successfully"), QMessageBox::Ok);
    return true;
}

void TProfilesForm::BuildCopyToPhoneMenu()
{
    CopyToPhoneMenu->clear();
    const IPhoneList *phones = host_.Services().Phones;
    if (!phones || !profiles_)
        return;
    for (int i = 0; i < phones->Count(); ++i) {
        IPhone *other = phones->GetPhone(i);
        if (!other || other == Phone())
            continue;
        const TNokiaProfiles *theirs = PhoneProfiles(*other);
        if (!theirs || theirs->GetPlatformClass() != 0)
            continue;
        QAction *item = CopyToPhoneMenu->addAction(other->GetAlias() + QStringLiteral(" [") + other->GetPhoneModel()
                                                   + QLatin1Char(']'));
        // The phone may be forgotten before the item is chosen: it is found
        // again by its IMEI.
        const QString imei = other->GetIMEI();
        connect(item, &QAction::triggered, this, [this, imei] {
            const IPhoneList *known = host_.Services().Phones;
            const int at = known ? known->IndexOfIMEI(imei) : -1;
            if (at >= 0)
                CopyProfiles(known->GetPhone(at));
        });
    }
}

void TProfilesForm::CopyProfiles(IPhone *target)
{
    TNokiaProfiles *theirs = target ? PhoneProfiles(*target) : nullptr;
    if (!profiles_ || !theirs)
        return;
    TProfileCopyForm dialog(this);
    dialog.setWindowTitle(tr("Copy Profile(s) to %1").arg(target->GetAlias()));
    const TProfile *current = CurrentProfile();
    dialog.SetProfiles(profiles_, theirs, current ? current->Id : 255);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int copied = 0;
    for (int index : dialog.Selection())
        if (CopyProfileTo(*profiles_, index, *theirs))
            ++copied;
    host_.ShowMessageBox(QMessageBox::Information, ProfilesCopiedText(copied), QMessageBox::Ok);
}

void TProfilesForm::BuildReportMenus()
{
    // Without a report module the menus stay empty and their buttons off.
    const QPointer<TProfilesForm> self(this);
    const ::ReportCallback callback = [self](const void *report, ReportSectionId section, TReportSource &source) {
        if (self)
            self->ReportCallback(report, section, source);
    };
    BtnExport->setEnabled(BuildExportMenu(PopupExport, {rsProfiles}, 3, ExportMenuModes, callback));
    BtnPrint->setEnabled(BuildExportMenu(PopupPrint, {rsProfiles}, 3, PrintMenuModes, callback));
}

void TProfilesForm::ReportCallback(const void *, int, TReportSource &source) const
{
    source.Phone = Phone();
    source.SortKeys.clear();
    const QPointer<const TProfilesForm> self(this);
    source.Filter = [self](const void *item) {
        return self && self->ExportRowFilter(static_cast<const TProfile *>(item));
    };
}

bool TProfilesForm::ExportRowFilter(const TProfile *profile) const
{
    int row = -1;
    for (int i = 0; i < Rows->rowCount(); ++i)
        if (Rows->ProfileAt(i) == profile)
            row = i;
    if (!profile || row < 0)
        return false;
    const QModelIndexList selected = ProfilesGrid->selectionModel()->selectedRows();
    if (selected.size() < 2)
        return true;
    return std::any_of(selected.begin(), selected.end(), [row](const QModelIndex &at) { return at.row() == row; });
}

// ---- registration ----

void RegisterProfilesWindow()
{
    RegisterSectionWindow(nkProfiles, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return CreateSectionForm<TProfilesForm>(parent, host);
    });
    TSectionRegistration section;
    section.Key = nkProfiles;
    section.Trace = {QStringLiteral("Profiles"), QStringLiteral("Profiles - 1"), QStringLiteral("Profiles - reused")};
    RegisterSection(std::move(section));
}
