#include "windows/profiles/ProfilesForm.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "link/core/Guarded.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/files/n7650files.h"
#include "services/profiles/ProfileNodes.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/WindowMessages.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HelpContext.h"
#include "ui_ProfilesForm.h"
#include "windows/profiles/ProfileEditPanel.h"
#include "windows/profiles/ProfilesActions.h"
#include "windows/profiles/ProfilesGridModel.h"
#include "windows/profiles/ProfilesSettings.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace {

QPointer<TProfilesForm> TheProfilesForm;

// The design widths of the grid's columns.
constexpr int ProfilesDesignWidths[ProfilesColumnCount] = {22, 130, 170, 120, 170, 170, 50, 123};

} // namespace

TProfilesForm *ActiveProfilesForm()
{
    return TheProfilesForm;
}

TProfilesForm::TProfilesForm(QWidget *parent, IShellHost &host)
    : TSectionParentForm(parent), ui_(std::make_unique<Ui::TProfilesForm>()), host_(host)
{
    setObjectName(QStringLiteral("ProfilesForm"));
    SetCaption(tr("Profiles"));

    ui_->setupUi(ClientPanel());
    SetHelpContext(this, ProfilesHelpContext);
    // The grid gets the room the edit panel leaves; the user moves the split.
    ui_->ProfilesSplitter->setStretchFactor(0, 1);
    ui_->ProfilesSplitter->setStretchFactor(1, 0);
    Rows = new TProfilesGridModel(this);
    ui_->ProfilesGrid->setModel(Rows);
    QHeaderView *header = ui_->ProfilesGrid->header();
    for (int column = 0; column < ProfilesColumnCount; ++column)
        header->resizeSection(column, ProfilesDesignWidths[column]);
    // The caller groups' column is hidden as the window is designed.
    ui_->ProfilesGrid->setColumnHidden(pcAlertFor, true);
    connect(ui_->ProfilesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Choosing another profile leaves the one shown: a name typed for it
        // is its own. A refill may have freed the shown profile already.
        if (!filling_)
            ui_->EditPanel->TakeTypedName();
        ShowProfile();
    });
    connect(ui_->EditPanel, &TProfileEditPanel::ProfileEdited, this, [this] {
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
        // The phone's sound files may have been read meanwhile.
        if (Phone()) {
            FillToneLists();
            RefillGrid();
        }
    };
    TheProfilesForm = this;
}

void TProfilesForm::CreateActions()
{
    MainToolBar()->setAccessibleName(tr("Profiles tools"));
    ActionsTable = std::make_unique<TActionTable>(*this, ProfilesActionRows(), ProfilesActionStyle(),
                                                  QList<QToolBar *>{MainToolBar()});
    ReadButton = ActionsTable->Action("ReadButton");
    WriteButton = ActionsTable->Action("WriteButton");
    aWriteChanged = ActionsTable->Action("aWriteChanged");
    aWriteAll = ActionsTable->Action("aWriteAll");
    WritePopup = ActionsTable->Menu("WritePopup");
    LoadButton = ActionsTable->Action("LoadButton");
    SaveButton = ActionsTable->Action("SaveButton");
    CopyToPhoneButton = ActionsTable->DropDownEntry("CopyToPhoneButton");
    CopyToPhoneMenu = ActionsTable->Menu("CopyToPhoneMenu");
    PopupExport = ActionsTable->Menu("PopupExport");
    PopupPrint = ActionsTable->Menu("PopupPrint");
    HelpButton = ActionsTable->Action("HelpButton");
    SupportButton = ActionsTable->Action("SupportButton");
    // The known phones change while the window is up.
    connect(CopyToPhoneMenu, &QMenu::aboutToShow, this, &TProfilesForm::BuildCopyToPhoneMenu);
}

void TProfilesForm::HelpButtonClick()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, ProfilesHelpContext);
}

void TProfilesForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}

bool TProfilesForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event); message && message->Msg == WM_NEW_PHONE_CONNECTED) {
        return HandleWindowMessage(
            [this] {
                BuildCopyToPhoneMenu();
                UpdateButtons();
                return true;
            },
            [] { TraceCaughtException("ProfilesForm.NewPhoneConnected"); });
    }
    return TSectionParentForm::event(event);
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
    QTreeView *grid = ui_->ProfilesGrid;
    for (int column = 0; column < ProfilesColumnCount; ++column)
        grid->header()->resizeSection(column, widths[size_t(column)]);
    // The tones and switches need more than a small screen's grid has:
    // while the user has not sized the names, they take what the others
    // leave, and the whole row shows.
    if (widths[pcProfile] == ProfilesDesignWidths[pcProfile])
        FillViewWithColumn(grid, pcProfile);
    // Even names at their own width leave too little: the tones the user
    // has not sized give up what their texts do not need, and the short
    // columns take what their captions and pictures need in the desktop's
    // font.
    QList<int> tones;
    for (const int column : {pcIncomingCall, pcMessageAlert, pcChatAlert}) {
        if (widths[size_t(column)] == ProfilesDesignWidths[column])
            tones.append(column);
    }
    ShrinkColumnsToView(grid, tones);
    QList<int> unsized;
    for (const int column : {pcChanged, pcKeypad, pcWarnings}) {
        if (widths[size_t(column)] == ProfilesDesignWidths[column])
            unsized.append(column);
    }
    FitColumnsWhenShown(grid, unsized);
}

void TProfilesForm::SaveSettings()
{
    TProfilesColumnWidths widths;
    QTreeView *grid = ui_->ProfilesGrid;
    // A tone narrowed for a small screen keeps the width it grows back to.
    for (int column = 0; column < ProfilesColumnCount; ++column)
        widths[size_t(column)] = ChosenColumnWidth(grid, column);
    // The hidden column has no size on screen; its stored width stays.
    if (grid->isColumnHidden(pcAlertFor)) {
        TProfilesColumnWidths stored = widths;
        stored[pcAlertFor] = ProfilesDesignWidths[pcAlertFor];
        LoadProfilesColumnWidths(stored);
        widths[pcAlertFor] = stored[pcAlertFor];
    }
    // Names that only fill the grid are the window's width, not the user's.
    if (ColumnFillsView(grid, pcProfile))
        widths[pcProfile] = ProfilesDesignWidths[pcProfile];
    SaveProfilesColumnWidths(widths);
}

void TProfilesForm::InitView()
{
    profiles_ = nullptr;
    Rows->SetProfiles(nullptr);
    ui_->EditPanel->ShowProfile(nullptr);
    ApplyFont();
}

void TProfilesForm::UpdateForm()
{
    if (Phone())
        UpdateProfiles();
}

void TProfilesForm::UpdateLanguage()
{
    SetCaption(tr("Profiles"));
    MainToolBar()->setAccessibleName(tr("Profiles tools"));
    ui_->retranslateUi(ClientPanel());
    // The refill shows the profile again: a name being typed is kept first.
    ui_->EditPanel->TakeTypedName();
    // The rows say their names and values again; the profile chosen stays.
    const int chosen = ui_->ProfilesGrid->currentIndex().row();
    RefillGrid();
    if (chosen > 0 && chosen < Rows->rowCount())
        ui_->ProfilesGrid->setCurrentIndex(Rows->index(chosen, pcProfile));
}

void TProfilesForm::ApplyFont()
{
    TSectionParentForm::ApplyFont();
    const QFont font = MainFont();
    QTreeView *grid = ui_->ProfilesGrid;
    grid->setFont(font);
    grid->header()->setFont(font);
    // A phone has five profiles: the grid always shows them all, and the
    // edit panel below scrolls when the window is short.
    const int rowHeight = qMax(QFontMetrics(font).height() + 4, 22);
    grid->setMinimumHeight(grid->header()->sizeHint().height() + 5 * rowHeight
                           + grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth());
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
    ui_->EditPanel->FillToneLists(tones);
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
    ui_->EditPanel->FillAlertList(groups);
}

void TProfilesForm::ShowProfile()
{
    ui_->EditPanel->ShowProfile(CurrentProfile());
}

void TProfilesForm::RefillGrid()
{
    filling_ = true;
    Rows->SetProfiles(profiles_);
    UpdateButtons();
    if (Rows->rowCount() > 0) {
        ui_->ProfilesGrid->setCurrentIndex(Rows->index(0, pcProfile));
        ui_->ProfilesGrid->scrollTo(ui_->ProfilesGrid->currentIndex());
    }
    ShowProfile();
    filling_ = false;
}

TProfile *TProfilesForm::CurrentProfile() const
{
    return Rows->ProfileAt(ui_->ProfilesGrid->currentIndex().row());
}

void TProfilesForm::UpdateButtons()
{
    const bool canRead = profiles_ && IsPhoneConnected();
    const bool changed = canRead && profiles_->IsChanged();
    const bool files = profiles_ != nullptr;
    const bool copy = profiles_ && !CopyToPhoneMenu->isEmpty();
    ActionsTable->FollowRules([canRead, changed, files, copy](int rule) -> std::optional<bool> {
        switch (rule) {
        case prRead: return canRead;
        case prWriteChanged: return changed;
        case prFiles: return files;
        case prCopyToPhone: return copy;
        default: return std::nullopt;
        }
    });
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
    section.NodeView = ProfilesNodeView;
    RegisterSection(std::move(section));
}
