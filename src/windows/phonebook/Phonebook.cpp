// The window keeps pointers into the phone's contacts service (the service,
// the caller group shown, the grid's rows); the main window frees the window
// before it frees a phone, and a new phone or node always passes through
// ResetForm and UpdateForm, which take them anew.

#include "windows/phonebook/Phonebook.h"

#include "ui_Phonebook.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/CallerGroupNodes.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/controls/BarControls.h"
#include "shell/DesktopHandoff.h"
#include "shell/FirstPaint.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HelpContext.h"
#include "windows/phonebook/CallerGroupMenu.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridFiller.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookGridPane.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridFiller.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/panes/PhonebookCaptionPane.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/PhonebookStatusTexts.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/commands/PhonebookSearch.h"

#include <QAction>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolBar>
#include <QTimer>

#include <algorithm>

// Runs the contacts section's window: it joins the grid, status bar, birthday and speed-dial panes
// through callbacks and signals and leaves their details to them. A section target records the
// phone, the group filter and the view; UpdateForm then takes the contacts service from the phone
// and either rebuilds the grid or, for the same phone, only filters it anew. Options is a copy,
// read again on a reset and when the options change. The layout is saved when the section closes
// and when the window goes.
QPointer<TPhonebookForm> PhonebookForm;

namespace {

namespace Tag = PhonebookColumnTag;

} // namespace

// ---- the window ------------------------------------------------------------------

TPhonebookForm::TPhonebookForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), Progress(this), ui_(std::make_unique<Ui::TPhonebookForm>()), host_(host)
{
    // Made before the rest because FormCreate clears its prefixes and CurrentLayout reads them.
    search_ = std::make_unique<TPhonebookSearch>(*this, Progress);
    ui_->setupUi(this);
    SetHelpContext(this, PhonebookHelpContext);
    ui_->PBToolBar->setIconSize(BarPictureSize);

    // Sets model_, which the handlers below and UpdateColumnCaptions use without a check, so it
    // has to come first.
    ConnectGridPane();
    // Every change of the focused cell or line brings the commands up to
    // date; while the window is not the section shown, only the status bar.
    connect(ui_->PBGrid, &TPhonebookGrid::ActionsChanged, this, [this] {
        if (IsCurrentSection()) {
            UpdateActions();
        } else {
            ui_->StatusBar->SetCountedRows(model_->rowCount());
            ui_->StatusBar->Refresh(false);
        }
    });

    // The toolbar's pictures are our own; an index we have none for takes
    // the main window's tree picture, where there is a main window.
    ui_->PBToolBar->setMovable(false);
    std::function<QIcon(int)> treeImages = StandardTreeImage;
    if (host_.Tree().TreeImages)
        treeImages = host_.Tree().TreeImages;
    // Holds its own copy of treeImages, so the function stays usable after the constructor has
    // returned.
    const std::function<QIcon(int)> images = [treeImages](int index) {
        const QPixmap own = PhonebookImage(index);
        return own.isNull() ? treeImages(index) : QIcon(own);
    };
    // Actions() dereferences this table, so it has to exist before any of the Connect calls below
    // that look up an action or a menu.
    actions_ = std::make_unique<TActionTable>(*this, PhonebookActionRows(), PhonebookActionStyle(*this, images),
                                              QList<QToolBar *>{ui_->PBToolBar});
    // A button whose click only opens its menu starts off while that menu
    // offers nothing.
    actions_->FollowRules([this](const TActionRow &row) { return PhonebookEmptyMenuRule(*actions_, row); });
    // These pointers are looked up once by name and later used without a check, so the names have
    // to match those in PhonebookActionRows.
    ShowBirthdayCenterButton = actions_->Action("ShowBirthdayCenterButton");
    ShowFieldLabelsButton = actions_->Action("ShowFieldLabelsButton");
    SpeedDial1Item = actions_->Action("SpeedDial1Item");
    CopyToPhoneMenu = actions_->Menu("CopyToPhoneMenu");
    MoveToPhoneMenu = actions_->Menu("MoveToPhoneMenu");
    PBPopupMenu = actions_->Menu("PBPopupMenu");
    // Needs the action table, from which it takes the location menu.
    ConnectStatusPane();
    ui_->PBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->PBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PBGridContextPopup(pos); });
    connect(PBPopupMenu, &QMenu::aboutToShow, this, [this] { PBPopupMenuPopup(); });
    // Key presses in the grid pass through eventFilter first, which offers them to PBGridKeyDown.
    ui_->PBGrid->installEventFilter(this);
    ConnectContactEditor();
    ConnectTransferCommands();
    ConnectFileCommands();
    ConnectCallerGroupCommands();
    ui_->BirthdayPanel->Attach(*this, [this] { return IsCurrentSection(); });
    // The birthday list knows a contact but no single number, hence the null field.
    connect(ui_->BirthdayPanel, &TBirthdayPane::ContactChosen, this,
            [this](const TSymbianPhonebookEntry *entry) { LocateContact(entry, nullptr); });
    ui_->SpeedDialsPanel->Attach(*this, ui_->PBGrid, FieldDragMimeType, [this] { return IsCurrentSection(); });
    connect(ui_->SpeedDialsPanel, &TSpeedDialsPane::ContactChosen, this, &TPhonebookForm::LocateContact);
    connect(ui_->SpeedDialsPanel, &TSpeedDialsPane::SpeedDialsEdited, this, [this] {
        RepaintRows();
        // The phone's node shows whether the phone has unsaved changes.
        if (Phone)
            host_.Tree().Nodes().InvalidateNode(Phone->Nodes().PhoneNode);
        UpdateCommands();
    });
    // The clipboard belongs to QGuiApplication, so it is watched only where the application object
    // is one.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });

    // Comes last: loading the settings and resetting work on the panes, the model and the actions
    // set up above.
    FormCreate();
}

TPhonebookForm::~TPhonebookForm()
{
    // Runs while ui_ and search_ still exist, since saving the settings reads both.
    FormDestroy();
}

void TPhonebookForm::FormCreate()
{
    PhonebookForm = this;
    idle_ = true;
    // Starts with no phone and no service; the first UpdateForm with a phone therefore finds a
    // changed service and builds everything.
    SetPhone(nullptr);
    Phonebook = nullptr;
    search_->ReplacePrefixOld.clear();
    search_->ReplacePrefixNew.clear();
    AssortedView = false;

    ShowFieldLabels = false;
    ShowBirthdayCenter = false;
    ui_->BirthdayPanel->setVisible(false);
    // The sort order that stands if loading the settings fails; LoadSettings otherwise replaces it
    // with the stored one.
    ui_->PBGridPanel->Sort(ColumnIndexOfTag(Tag::Name), Qt::AscendingOrder);

    try {
        LoadSettings();
    } catch (...) {
        // A failure here is logged and does not keep the window from opening.
        LogFailure("LoadSettings");
    }
    UpdateColumnCaptions();
    ApplyExchangeAvailability(TDesktopExchangeAvailability::Probe());
    // Read after LoadSettings, so that the numbers-column option is applied on top of the stored
    // column layout.
    Options = CurrentPhonebookWindowOptions();
    ui_->PBGridPanel->ApplyNumbersColumn(Options);
    ResetForm();
}

void TPhonebookForm::FormShow()
{
    // Asked of the phone and not of the Phonebook member, which UpdateForm sets only later. A book
    // of exactly RowsPerPass contacts still takes the direct way below.
    const IContactsService *contacts = Phone ? Phone->Service<IContactsService>() : nullptr;
    if (!shownOnce_ && contacts && contacts->Contacts().Count() > TPhonebookGridFiller::RowsPerPass) {
        // A big book: the first frame shows the window with an empty grid,
        // and its rows start in the pass after that frame, so that neither
        // pass is long. A section update meanwhile does the update itself.
        shownOnce_ = true;
        // While this is set GridFilling answers true, so the status bar does not count contacts of
        // a grid that has not begun to fill.
        updatePending_ = true;
        AfterNextFrame(this, [this] {
            if (destroyed_)
                return;
            // UpdateForm clears the flag, so a section update that came before the frame is not
            // done a second time.
            if (updatePending_)
                UpdateForm();
            ui_->SpeedDialsPanel->ShowFoldChoice();
        });
        return;
    }
    // Later shows and small books are updated at once.
    shownOnce_ = true;
    UpdateForm();
    ui_->SpeedDialsPanel->ShowFoldChoice();
}

// Takes the window out of use: it saves the layout, ends a running cell edit and unhooks the
// window from the contacts service and the global pointer. Calling it again does nothing.
void TPhonebookForm::FormDestroy()
{
    if (destroyed_ || !PhonebookForm)
        return;
    // Set before the work starts, so that SectionClosing does not save a second time and a first
    // update still waiting for its frame is dropped.
    destroyed_ = true;
    CallLogger.Log("PhonebookForm.FormDestroy");
    setEnabled(false);
    try {
        SaveSettings();
    } catch (...) {
        LogFailure("SaveSettings");
    }
    ui_->PBGrid->setEnabled(false);
    ui_->PBGrid->CancelEdit();
    // The handler captures this window and reaches its model; left in place, the service would
    // call into a window that is gone when it deletes a contact.
    if (Phonebook)
        Phonebook->Contacts().OnDelete = nullptr;
    // FormCreate of another window may have taken the global pointer since, so it is cleared only
    // if it still points here.
    if (PhonebookForm == this)
        PhonebookForm = nullptr;
    CallLogger.Log("Exit - PhonebookForm.FormDestroy");
}

// ---- toolbar and menus ---------------------------------------------------------------

TActionTable &TPhonebookForm::Actions() const
{
    return *actions_;
}

void TPhonebookForm::PBGridContextPopup(const QPoint &pos)
{
    // The cell editor has its own menu.
    if (ui_->PBGrid->IsEditing())
        return;
    // For a scroll area Qt gives the menu position in viewport coordinates, so the viewport and
    // not the grid maps it to the screen.
    PBPopupMenu->popup(ui_->PBGrid->viewport()->mapToGlobal(pos));
}

// ---- the section switch -------------------------------------------------------------

void TPhonebookForm::SectionReused(const TSectionTarget &)
{
    // ResetForm also clears GroupFilter, so a new target has to be set after this call; set before
    // it, a group's node would show all contacts.
    ResetForm();
}

// Only records what is to be shown. The grid keeps its old rows until SectionUpdate runs
// UpdateForm.
void TPhonebookForm::SetSectionTarget(const TSectionTarget &target)
{
    SetPhone(target.Phone);
    const TPhonebookView view = target.Phone ? PhonebookViewOf(*target.Phone, target.Node) : TPhonebookView();
    GroupFilter = view.GroupFilter.As<TSymbianCallerGroup>();
    AssortedView = view.AssortedView;
    // With a phone, UpdateForm works this out again from the node focused in the tree.
    DeletedView = target.DeletedItems;
}

void TPhonebookForm::SectionUpdate(const TSectionTarget &)
{
    UpdateForm();
}

void TPhonebookForm::SectionClosing()
{
    // FormDestroy has saved the settings already.
    if (destroyed_)
        return;
    try {
        SaveSettings();
    } catch (...) {
        LogFailure("SaveSettings");
    }
}

QMenu *TPhonebookForm::PhoneTreePopupMenu() const
{
    // The phone tree shows the same caller-group menu that this window's action table owns.
    return Actions().Menu("CallerGroupsMenu");
}

// ---- the phone and the node --------------------------------------------------------

void TPhonebookForm::SetPhone(IPhone *phone)
{
    // Compared before Phone is replaced. Setting the same phone twice clears the flag, but
    // UpdateForm raises it again if the service it finds is not the one shown.
    PhoneChanged = phone != Phone;
    Phone = phone;
}

// Clears what belongs to the node shown before: focus, cell edit, search text, group filter and
// counts. It leaves Phone, Phonebook and the grid's rows alone; SetSectionTarget and UpdateForm
// see to those.
void TPhonebookForm::ResetForm()
{
    ui_->PBGrid->SetFocusedField(nullptr);
    ui_->PBGrid->CancelEdit();
    ui_->PBGrid->SetFocusedLine(1);
    ui_->PBGrid->SetMouseFocus(false);
    ui_->PBGrid->SetLastVerticalKey(0);

    ShowDeleted = false;
    search_->FindText.clear();
    search_->FindCaseSensitive = false;
    ExportCount = 0;
    GroupFilter = nullptr;
    ui_->StatusBar->SetCountedRows(-1);

    ApplyFont();
    PackRunning = false;
    // Read anew before the two calls below, which shape the grid's columns by it.
    Options = CurrentPhonebookWindowOptions();
    ui_->PBGridPanel->ApplyNumbersColumn(Options);
    ui_->PBGridPanel->ApplyFixedColumnColours(Options);
}

// Brings the window in line with the phone and node last set. A changed phone or service sets up
// the columns, rows and menus again; otherwise, as when going from one caller group to another of
// the same phone, only the filter runs over the rows already there.
void TPhonebookForm::UpdateForm()
{
    updatePending_ = false;
    CallLogger.Log("Phonebook.UpdateForm - Start");
    IContactsService *contacts = Phone ? Phone->Service<IContactsService>() : nullptr;
    // The service shown until now gives up its handler before the pointer to it is replaced; after
    // that it could not be reached from here.
    if (Phonebook && Phonebook != contacts)
        Phonebook->Contacts().OnDelete = nullptr;
    // The same phone can come with another service object, and the rows point into the old one, so
    // this counts as a change too.
    if (contacts != Phonebook)
        PhoneChanged = true;
    Phonebook = contacts;
    if (Phonebook && host_.Services().ImportOptions)
        Phonebook->SetImportOptions(host_.Services().ImportOptions->Options());
    if (Phonebook) {
        // The grid's rows must go before their contact does.
        Phonebook->Contacts().OnDelete = [this](TSymbianPhonebook *, TSymbianPhonebookEntry *entry) {
            model_->RemoveEntryRows(entry);
        };
    }

    ui_->CaptionPanel->SetNameInfo(QString());

    // The null test matters: without it, no focused node and a phone without a deleted-items node
    // would compare equal and turn the deleted view on.
    if (Phone)
        DeletedView =
            host_.Tree().FocusedNode() != nullptr && host_.Tree().FocusedNode() == Phone->Nodes().ContactsDeletedNode;

    // The columns take the model's shape before the rows come in. The rebuild is only started
    // here; when rows arrive in later passes, the pane's Filled signal brings the commands up to
    // date once more.
    if (PhoneChanged) {
        ApplyPhoneModel();
        CallLogger.Log("Phonebook.UpdateForm - 2");
        StartGridRebuild();
        CallLogger.Log("Phonebook.UpdateForm - 3");
        RebuildCallerGroupMenu();
        CallLogger.Log("Phonebook.UpdateForm - 4");
        BuildPhoneMenus();
        CallLogger.Log("Phonebook.UpdateForm - 5");
        // Phonebook was taken from Phone above, so when it is set Phone is set too. The size is
        // asked for only while the phone is connected and idle.
        if (Phonebook && Phone->IsConnected() && !Phone->IsBusy())
            Phonebook->UpdateDatabaseSize();
        // Cleared last, so that an exception in one of the steps above leaves the flag set.
        PhoneChanged = false;
    } else {
        // The pane asks ViewFilter for the group and the views, so a new node needs no further
        // hand-over.
        ApplyFilter();
    }
    ShowGroupCommands();
    CallLogger.Log("Phonebook.UpdateForm - 6");
    UpdateActions();
    CallLogger.Log("Phonebook.UpdateForm - End");
}

void TPhonebookForm::ShowGroupCommands()
{
    // The group's own commands show only on a group's node.
    const bool grouped = GroupFilter != nullptr;
    // The caption carries the group's name, so it is composed anew on each update and after a
    // change of language.
    if (QAction *ringtone = Actions().Action("CGSetRingtoneItem")) {
        ringtone->setVisible(grouped);
        if (grouped)
            ringtone->setText(tr("Set ringing tone for \"%1\"").arg(MenuItemText(GroupFilter->Name())));
    }
    if (QAction *params = Actions().Action("CallerGroupParamsButton"))
        params->setVisible(grouped);
    // A mobile-device phone keeps no caller groups of its own.
    const bool groupsOfItsOwn = !Phone || !Phone->IsWinCE();
    // Without a phone both actions stay visible.
    for (const char *name : {"AddCallerGroupButton", "CGAddItem"}) {
        if (QAction *add = Actions().Action(name))
            add->setVisible(groupsOfItsOwn);
    }
}

void TPhonebookForm::LocateContact(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field)
{
    ui_->PBGrid->LocateContact(entry, field);
}

// ---- the model's layout --------------------------------------------------------------

void TPhonebookForm::ApplyPhoneModel()
{
    if (!Phone)
        return;
    // Kept beyond this call, as SaveSettings passes it on with the layout. Without a phone the
    // method returns above and the last phone's number stays.
    ModelNumber = Phone->GetModelNumber();
    const TPhonebookModelLayout layout = PhonebookModelLayout(ModelNumber);
    ui_->PBGrid->SetModelNumber(ModelNumber);

    // Set before LoadColumnLayout, which starts from the columns as they stand now, and once more
    // after it.
    ui_->PBGrid->setColumnHidden(ColumnIndexOfTag(Tag::Birthday), !layout.BirthdayColumnVisible);
    ShowBirthdayCenterButton->setVisible(layout.BirthdayColumnVisible);
    if (!layout.BirthdayColumnVisible) {
        // The toggle clears it and closes the panel.
        ShowBirthdayCenter = true;
        ShowBirthdayCenterButtonClick();
    }
    ui_->PBGrid->setColumnHidden(ColumnIndexOfTag(Tag::WebCall), !layout.WebCallColumnVisible);

    SpeedDial1Item->setVisible(layout.SpeedDial1Visible);
    ui_->SpeedDialsPanel->ApplyShape(layout);

    CompanyMaxLength = layout.CompanyMaxLength;
    ui_->PBGrid->SetCompanyMaxLength(CompanyMaxLength);
    UpdateColumnCaptions();
    LoadColumnLayout();
    // A stored layout may come from a phone that had these columns; this
    // model has nothing to show in them.
    if (!layout.BirthdayColumnVisible)
        ui_->PBGrid->setColumnHidden(ColumnIndexOfTag(Tag::Birthday), true);
    if (!layout.WebCallColumnVisible)
        ui_->PBGrid->setColumnHidden(ColumnIndexOfTag(Tag::WebCall), true);
    // The stored layout does not overrule the numbers-column option.
    ui_->PBGridPanel->ApplyNumbersColumn(Options);
    // Runs last, when it is settled which columns are shown.
    ui_->PBGridPanel->FitUnsizedColumns();
}

TSpeedDialsPane &TPhonebookForm::SpeedDials() const
{
    return *ui_->SpeedDialsPanel;
}

QFont TPhonebookForm::MainFont() const
{
    return host_.MainFont();
}

void TPhonebookForm::ApplyFont()
{
    const QFont main = MainFont();
    // The family is taken over in each case, the size only where asked, so the bookmark tabs keep
    // their own. Qt reports a point size of -1 for a font set in pixels; the size is then left
    // alone.
    auto take = [&main](QWidget *widget, bool size) {
        QFont font = widget->font();
        font.setFamily(main.family());
        if (size && main.pointSize() > 0)
            font.setPointSize(main.pointSize());
        widget->setFont(font);
    };
    take(ui_->PBGrid, true);
    take(ui_->PBGrid->header(), true);
    // QFontInfo gives the height in pixels of the font really used, even if it was set in points.
    // A 13-pixel font makes rows of 26 pixels, and the lower limit of 1 keeps the row height above
    // zero.
    const int fontHeight = std::max(1, QFontInfo(ui_->PBGrid->font()).pixelSize());
    ui_->PBGrid->SetDefaultRowHeight(fontHeight * 2);

    ui_->SpeedDialsPanel->TakeFont(main);
    ui_->BirthdayPanel->TakeFont(main);
    ui_->BirthdayPanel->ApplyWeekStart();

    take(ui_->BookmarkTabs, false);
    ui_->CaptionPanel->TakeFont(main);
    ui_->StatusBar->TakeFont(main);
    // Follows the font and the default row height, so that the metrics are worked out from the new
    // values.
    ui_->PBGrid->UpdateRowMetrics();
}

void TPhonebookForm::UpdateColumnCaptions()
{
    // The model's header asks for the captions; a repaint shows the new ones.
    model_->headerDataChanged(Qt::Horizontal, 0, PhonebookColumnCount - 1);
}

void TPhonebookForm::BuildPhoneMenus()
{
    // Emptied before the check below, so that without a phone list the menus stay empty and offer
    // no phone from an earlier build.
    CopyToPhoneMenu->clear();
    MoveToPhoneMenu->clear();
    if (!host_.Services().Phones)
        return;
    try {
        for (const TPhoneMenuItem &item : PhoneMenuItems(*host_.Services().Phones, Phone)) {
            // Each phone gets one action in both menus, with the phone as a plain pointer in the
            // action's data. The pointer is good only as long as the phone lives; the menus are
            // built again when another phone is shown and when a new one connects.
            for (QMenu *menu : {CopyToPhoneMenu, MoveToPhoneMenu}) {
                QAction *action = menu->addAction(MenuItemText(item.Caption));
                action->setData(QVariant::fromValue(static_cast<void *>(item.Phone)));
            }
        }
    } catch (...) {
        LogFailure("BuildPhoneMenus");
    }
}

// ---- the grid ------------------------------------------------------------------------

void TPhonebookForm::ConnectGridPane()
{
    // Gives the pane its callbacks and answers its signals. The callbacks read the window's
    // members at the time of the call, so a change of phone, node or options needs no new
    // connection.
    TPhonebookGridPane *pane = ui_->PBGridPanel;
    pane->Attach(ui_->PBGrid, ui_->BookmarkTabs);
    model_ = pane->Model();
    pane->ViewFilter = [this](TPhonebookFilter &filter) {
        filter.DeletedView = DeletedView;
        filter.AssortedView = AssortedView;
        filter.GroupFilter = GroupFilter ? std::optional<int>(GroupFilter->ID()) : std::nullopt;
        // ShowDeleted is only the copy a later options change is compared
        // with (ResetForm clears it); the filter follows the option itself.
        filter.ShowDeleted = Options.ShowDeletedContacts;
    };
    // The counts come first, so that the focus the pane then gives the
    // first row finds them made.
    connect(pane, &TPhonebookGridPane::Counted, this, [this](const TPhonebookCounts &counts) {
        // Counts that arrive while no phone or service is set are dropped.
        if (Phone && Phonebook)
            ui_->StatusBar->ShowCounts(counts, model_->rowCount());
    });
    connect(pane, &TPhonebookGridPane::Filled, this, [this](bool inSlices) {
        ui_->StatusBar->Refresh(false);
        // The birthday list follows the grid's contents, so it is refreshed once the rows are in.
        RefreshBirthdays();
        // Filled after the window's own update: its commands see every row
        // now.
        if (inSlices)
            UpdateActions();
    });
    pane->MayEdit = [this] { return IsCurrentSection(); };
    pane->FieldLabels = [this] { return Phonebook ? &Phonebook->FieldLabelList() : nullptr; };
    connect(pane, &TPhonebookGridPane::ValueStored, this, [this] { RepaintSpeedDials(); });
    connect(pane, &TPhonebookGridPane::ValueRefused, this,
            [this](const QString &text) { ShowMessage(QMessageBox::Warning, text, QMessageBox::Ok); });
    connect(pane, &TPhonebookGridPane::Edited, this, [this](int column) {
        // Only a changed birthday can alter which contacts the list holds; after an edit in
        // another column a repaint is enough.
        if (ColumnTagOfIndex(column) == Tag::Birthday)
            RefreshBirthdays();
        else
            ui_->BirthdayPanel->RepaintList();
        UpdateActions();
        ui_->StatusBar->Refresh(true);
        // The speed dials' and the phone node's marks follow the field.
        RepaintSpeedDials();
        if (Phone)
            Phone->UpdatePhoneTree(TTreeChange::Nothing());
    });
    connect(pane, &TPhonebookGridPane::EditCancelled, this, [this] {
        UpdateActions();
        ui_->StatusBar->Refresh(true);
    });
    pane->WithTreeEventsOff = [this](const std::function<void()> &move) {
        // The guard turns tree events on again however the move ends, also by an exception. The
        // shell is tested once more then, because it may have gone while the move ran.
        const TShellRef shell(host_);
        shell->DisableTreeEvents();
        const auto finish = qScopeGuard([shell] {
            if (shell)
                shell->EnableTreeEvents();
        });
        move();
    };
    connect(pane, &TPhonebookGridPane::FieldKindDropped, this, [this](int kind) { fields_.ChangeFieldKind(kind); });
    connect(pane, &TPhonebookGridPane::FieldDropped, this, [this](int kind) {
        UpdateActions();
        // Only a dropped birthday field calls for a new birthday list.
        if (kind == FieldKind::Birthday)
            RefreshBirthdays();
        if (Phone)
            Phone->UpdatePhoneTree(TTreeChange::Nothing());
    });
}

TPhonebookGridPane &TPhonebookForm::GridPane() const
{
    return *ui_->PBGridPanel;
}

void TPhonebookForm::RebuildGrid()
{
    // For callers that need all rows at once. StartGridRebuild alone may leave rows to later
    // passes; CompleteGrid brings in the rest before this returns.
    StartGridRebuild();
    CompleteGrid();
}

void TPhonebookForm::StartGridRebuild()
{
    // Counted anew once: by the first UpdateActions the new rows bring, or
    // when the last row is in.
    ui_->StatusBar->SetCountedRows(-1);
    // Remembers the option this build was made with, so that WMOptionsChanged can tell whether it
    // has changed since.
    ShowDeleted = Options.ShowDeletedContacts;
    ui_->PBGridPanel->StartRebuild(Phonebook ? &Phonebook->Contacts() : nullptr);
}

bool TPhonebookForm::GridFilling() const
{
    // Counts the wait for the first frame as filling, although the pane has not started yet.
    return updatePending_ || ui_->PBGridPanel->Filling();
}

void TPhonebookForm::CompleteGrid()
{
    ui_->PBGridPanel->Complete();
}

void TPhonebookForm::ApplyFilter()
{
    // The filter runs first, so that the status bar shows the rows that are left.
    ui_->PBGridPanel->ApplyFilter();
    ui_->StatusBar->Refresh(true);
}

void TPhonebookForm::BuildBookmarkTabs()
{
    ui_->PBGridPanel->BuildBookmarkTabs();
}

void TPhonebookForm::EditFocusedCell()
{
    ui_->PBGridPanel->EditFocusedCell();
}

void TPhonebookForm::AddItemButtonClick()
{
    ui_->PBGridPanel->AddItem();
}

bool TPhonebookForm::PBGridDragOver(const QObject *source, const QPoint &pos) const
{
    return ui_->PBGridPanel->DragOver(source, pos);
}

bool TPhonebookForm::PBGridDragDrop(const QObject *source, const QPoint &pos)
{
    return ui_->PBGridPanel->DragDrop(source, pos);
}

QMimeData *TPhonebookForm::FieldDragData() const
{
    return ui_->PBGridPanel->FieldDragData();
}

// ---- caption and status bar ----------------------------------------------------------

void TPhonebookForm::ConnectStatusPane()
{
    ui_->CaptionPanel->Attach(ui_->lbCaption, ui_->NameInfoLabel);
    connect(ui_->PBGrid, &TPhonebookGrid::NameInfoChanged, ui_->CaptionPanel, &TPhonebookCaptionPane::SetNameInfo);

    TPhonebookStatusPane *status = ui_->StatusBar;
    status->SetLocationMenu(actions_->Menu("LocationPopupMenu"));
    // The pane fetches the state through this and keeps no copy to be updated. No value means that
    // there is no phone or no service to report on.
    status->ReadStatus = [this]() -> std::optional<TPhonebookStatus> {
        if (!Phone || !Phonebook)
            return std::nullopt;
        // Without a focused cell the index is invalid and the row is given as -1.
        const QModelIndex current = ui_->PBGrid->currentIndex();
        return TPhonebookStatus{.DatabaseSize = Phonebook->LastDatabaseSize(),
                                .Connected = Phone->IsConnected(),
                                .FocusedRow = current.isValid() ? current.row() : -1,
                                .RowCount = model_->rowCount()};
    };
    // While the grid fills, the filler counts the contacts on its way.
    status->CountEveryContact = [this]() -> std::optional<TPhonebookCounts> {
        if (GridFilling())
            return std::nullopt;
        // idle_ is false just for the count; the guard sets it back on the normal way out and
        // after an exception alike.
        idle_ = false;
        const auto done = qScopeGuard([this] { idle_ = true; });
        try {
            return CountContacts(Phonebook->Contacts());
        } catch (...) {
            LogFailure("UpdateStatusBar");
            // A failed count gives the same answer as a grid still filling: no counts.
            return std::nullopt;
        }
    };
    status->HighlightIncorrect = [this] { return Options.HighlightIncorrect; };
    connect(status, &TPhonebookStatusPane::LocationChosen, this, [this](TLocationFilter location) {
        // Starts from the model's present filter and changes the location alone, so the other
        // conditions stay as they are.
        TPhonebookFilter filter = model_->Filter();
        filter.Location = location;
        model_->SetFilter(filter);
        ApplyFilter();
        ui_->StatusBar->Refresh(false);
        RefreshBirthdays();
    });
    // The database menu offers a pack only of a connected phone's database
    // whose size is known, and not while a pack runs.
    connect(status, &TPhonebookStatusPane::PackLinkClicked, this, [this] {
        // A size of -1 means that the database size is not known.
        if (!Phone || !Phonebook || PackRunning || Phonebook->LastDatabaseSize() == -1 || !Phone->IsConnected())
            return;
        if (auto *menu = Actions().Menu("DBSizePopupMenu"))
            menu->popup(QCursor::pos());
    });
}

TPhonebookStatusPane &TPhonebookForm::StatusPane() const
{
    return *ui_->StatusBar;
}

// ---- birthdays -----------------------------------------------------------------------

void TPhonebookForm::ShowBirthdayCenterButtonClick()
{
    // This toggles and does not set. Code that wants a certain state first puts the flag to the
    // opposite and then calls this, as ApplyPhoneModel and LoadSettings do.
    ShowBirthdayCenter = !ShowBirthdayCenter;
    ShowBirthdayCenterButton->setChecked(ShowBirthdayCenter);
    ui_->BirthdayPanel->setVisible(ShowBirthdayCenter);
    // The list is refreshed on opening, since its contents matter only while the panel shows.
    if (ShowBirthdayCenter)
        RefreshBirthdays();
}

void TPhonebookForm::ShowFieldLabelsButtonClick()
{
    // A toggle like the birthday one; LoadSettings relies on it in the same way.
    ShowFieldLabels = !ShowFieldLabels;
    ShowFieldLabelsButton->setChecked(ShowFieldLabels);
    ui_->PBGrid->SetShowFieldLabels(ShowFieldLabels);
}

// ---- settings ------------------------------------------------------------------------

TPhonebookLayout TPhonebookForm::CurrentLayout() const
{
    // Starts from the design layout, so that a field not filled in below still has a defined
    // value. The result serves both for saving and as the base for loading.
    TPhonebookLayout layout = DesignPhonebookLayout();
    ui_->PBGridPanel->StoreColumns(layout);
    layout.ShowFieldLabels = ShowFieldLabels;
    layout.ShowBirthdayCenter = ShowBirthdayCenter;
    layout.BirthdayDateColumnWidth = ui_->BirthdayPanel->DateColumnWidth();
    layout.SpeedDialsCollapsed = ui_->SpeedDialsPanel->CollapsedChoice();
    layout.ReplacePrefixOld = search_->ReplacePrefixOld;
    layout.ReplacePrefixNew = search_->ReplacePrefixNew;
    return layout;
}

void TPhonebookForm::LoadColumnLayout()
{
    // The leading :: names the free function; without it the name would find this method. Only the
    // columns of the result are applied, so a change of phone leaves the panels, the sort order
    // and the prefixes to LoadSettings.
    ui_->PBGridPanel->ApplyColumns(::LoadColumnLayout(CurrentLayout(), ReadPhonebookValues()));
}

void TPhonebookForm::LoadSettings()
{
    const TPhonebookLayout layout = LoadPhonebookSettings(CurrentLayout());
    ui_->PBGridPanel->ApplyColumns(layout);
    // The inverted value goes in because the click handler flips it: a stored true becomes false
    // here and true again in the call, which also sets the button and the grid.
    ShowFieldLabels = !layout.ShowFieldLabels;
    ShowFieldLabelsButtonClick();
    // The same inversion: a stored false goes in as true, and the click turns it off and hides the
    // panel.
    ShowBirthdayCenter = !layout.ShowBirthdayCenter;
    ShowBirthdayCenterButtonClick();
    // Only 1 means descending; any other stored number sorts ascending.
    const Qt::SortOrder order = layout.SortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    ui_->PBGridPanel->Sort(layout.SortColumn, order);
    // A width of zero or less leaves the date column as it is.
    if (layout.BirthdayDateColumnWidth > 0)
        ui_->BirthdayPanel->SetDateColumnWidth(layout.BirthdayDateColumnWidth);
    ui_->SpeedDialsPanel->SetCollapsedChoice(layout.SpeedDialsCollapsed);
    search_->ReplacePrefixOld = layout.ReplacePrefixOld;
    search_->ReplacePrefixNew = layout.ReplacePrefixNew;
}

void TPhonebookForm::SaveSettings()
{
    QString error;
    // A failure reported by return value is logged here; exceptions pass on to the callers, which
    // both catch them.
    if (!SavePhonebookSettings(CurrentLayout(), ModelNumber, &error))
        CallLogger.Log(QStringLiteral("TPhonebookForm.SaveSettings - %1").arg(error));
}

// ---- window messages -----------------------------------------------------------------

void TPhonebookForm::WMUpdatePhoneStatus()
{
    try {
        // While a cell is being edited the commands are left alone; the pane's Edited and
        // EditCancelled signals update them afterwards.
        if (Phone && !ui_->PBGrid->IsEditing())
            UpdateActions();
    } catch (...) {
        LogFailure("WMUpdatePhoneStatus");
    }
}

void TPhonebookForm::WMMainFontChanged()
{
    ApplyFont();
}

void TPhonebookForm::WMLanguageChanged()
{
    // Puts the designer's texts in the new language first; the panes and actions then renew those
    // they compose themselves.
    ui_->retranslateUi(this);
    ui_->SpeedDialsPanel->Retranslate();
    ui_->BirthdayPanel->Retranslate();
    ui_->StatusBar->Retranslate();
    Actions().Retranslate();
    // Has to follow the action table's Retranslate, as it puts the group's name into the
    // ringing-tone caption again.
    ShowGroupCommands();
    UpdateColumnCaptions();
    ui_->CaptionPanel->Retranslate();
    UpdateActions();
    ui_->StatusBar->Refresh(true);
    // The grids paint the phone's built-in labels in the language in use.
    ui_->PBGrid->viewport()->update();
    SpeedDials().Repaint();
}

void TPhonebookForm::WMNewPhoneConnected()
{
    try {
        // Adds the newly connected phone to the copy and move menus; the grid is not touched.
        BuildPhoneMenus();
    } catch (...) {
        LogFailure("WMNewPhoneConnected");
    }
}

void TPhonebookForm::WMOptionsChanged()
{
    Options = CurrentPhonebookWindowOptions();
    ui_->PBGridPanel->ApplyNumbersColumn(Options);
    ui_->StatusBar->Refresh(true);
    // The deleted-items node shows deleted contacts whatever the option says.
    const bool deletedNodeShown = Phone && host_.Tree().FocusedNode() == Phone->Nodes().ContactsDeletedNode;
    // ShowDeleted still holds the value of the last build or reset, so a change of other options
    // does not cost a rebuild. RebuildGrid brings in all rows before it returns.
    if (Options.ShowDeletedContacts != ShowDeleted && Phone && !deletedNodeShown)
        RebuildGrid();
    ui_->BirthdayPanel->ApplyWeekStart();
    ui_->PBGridPanel->ApplyFixedColumnColours(Options);
}

void TPhonebookForm::WMHintShown(THintInfo &hint)
{
    const QWidget *control = hint.HintControl;
    // The hint may come from the grid itself or from its viewport, which is a widget of its own.
    if (control && (control == ui_->PBGrid || control == ui_->PBGrid->viewport())) {
        // The header allows for scrolling and for moved columns, so this is the model's column and
        // not the place on the screen.
        const int column = ui_->PBGrid->header()->logicalIndexAt(hint.CursorPos.x());
        // Hints in the picture column get the longest time, 65000 against 10000 for the birthday
        // pane; those of other columns keep the time they came with.
        if (ColumnTagOfIndex(column) == Tag::Picture)
            hint.HideTimeout = 65000;
    } else if (ui_->BirthdayPanel->HoldsHintControl(control)) {
        hint.HideTimeout = 10000;
    }
}

bool TPhonebookForm::event(QEvent *event)
{
    // A window message ends here whether or not a case below knows it; only other events go on to
    // QWidget.
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        return HandleWindowMessage(
            [&] {
                switch (message->Msg) {
                case WM_UPDATE_PHONE_STATUS:
                    WMUpdatePhoneStatus();
                    return true;
                case WM_MAIN_FONT_CHANGED:
                    WMMainFontChanged();
                    return true;
                case WM_LANGUAGE_CHANGED:
                    WMLanguageChanged();
                    return true;
                case WM_NEW_PHONE_CONNECTED:
                    WMNewPhoneConnected();
                    return true;
                case WM_OPTIONS_CHANGED:
                    WMOptionsChanged();
                    return true;
                case WM_HINT_SHOWN:
                    // A message without a hint counts as handled but changes nothing.
                    if (auto *hint = message->LParam.value<THintInfo *>())
                        WMHintShown(*hint);
                    return true;
                default:
                    return false;
                }
            },
            [] { LogFailure("message"); });
    }
    return QWidget::event(event);
}

bool TPhonebookForm::eventFilter(QObject *watched, QEvent *event)
{
    // The tests run from left to right, so PBGridKeyDown, and the cast to a key event, are reached
    // only for key presses in the grid. When it returns true the grid does not get the key.
    if (watched == ui_->PBGrid && event->type() == QEvent::KeyPress && PBGridKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TPhonebookForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks a show as spontaneous when the window system causes it, as on restoring a minimized
    // window; only a show made by the program updates the window.
    if (!event->spontaneous())
        FormShow();
}

// ---- drag source ---------------------------------------------------------------------

QObject *TPhonebookForm::ContactsGrid() const
{
    return ui_->PBGrid;
}

bool TPhonebookForm::RightClickInGrid() const
{
    return ui_->PBGrid->RightClickInGrid();
}

// ---- commands ------------------------------------------------------------------------

void TPhonebookForm::RebuildCallerGroupMenu()
{
    auto *menu = Actions().Menu("ChangeCallerGroupMenu");
    if (!menu)
        return;
    // "No caller group" and its separator stay.
    const QList<QAction *> items = menu->actions();
    // Starts at 2 to spare the two fixed entries. The list is a copy, so taking actions out of the
    // menu does not disturb the loop; removeAction does not delete an action, hence the delete.
    for (qsizetype i = 2; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        delete items[i];
    }
    const TSymbianCallerGroupList *groups = Phonebook ? &Phonebook->CallerGroupList() : nullptr;
    for (const TCallerGroupMenuItem &item : CallerGroupMenuItems(groups)) {
        QAction *action = menu->addAction(MenuItemText(item.Name));
        // The tag tells the group's command which entry was chosen, as the text is only for
        // display.
        action->setData(item.Tag);
        action->setCheckable(true);
    }
}

void TPhonebookForm::HelpButtonClick()
{
    // Without a help hook the button does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, PhonebookHelpContext);
}

void TPhonebookForm::SupportButtonClick()
{
    const TShellServices &services = host_.Services();
    OpenURL(SupportUrlOf(services));
}

QList<const TPhonebookRow *> TPhonebookForm::SelectedRows() const
{
    return model_->RowsAt(ui_->PBGrid->SelectedRowIndexes());
}

void TPhonebookForm::ShowError(const QString &text)
{
    ShowMessage(QMessageBox::Critical, text, QMessageBox::Ok);
}

int TPhonebookForm::ShowMessage(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    // Goes through the host, whose answer is returned as it comes.
    return host_.ShowMessageBox(icon, text, int(buttons));
}

void TPhonebookForm::RefreshBirthdays()
{
    ui_->BirthdayPanel->Refresh();
}

TBirthdayCentre &TPhonebookForm::BirthdayCentre() const
{
    return ui_->BirthdayPanel->Centre();
}

// ---- report hooks --------------------------------------------------------------------

TPhonebookReportSetup TPhonebookForm::PrepareReport() const
{
    // The function captures the window and is asked entry by entry, so the setup must not be used
    // after the window is gone, and the selection counts as it is at the time of asking.
    return {Phone, {ReportSortKeyGroup, ReportSortKeyFullName},
            [this](const TSymbianPhonebookEntry *entry) { return IsReportEntry(entry); }};
}

TPhonebookReportSetup TPhonebookForm::PrepareSelectedReport() const
{
    return {Phone, {ReportSortKeyGroup, ReportSortKeyFullName},
            [this](const TSymbianPhonebookEntry *entry) { return IsSelectedReportEntry(entry); }};
}

bool TPhonebookForm::IsReportEntry(const TSymbianPhonebookEntry *entry) const
{
    const int row = model_->VisibleRowOfEntry(entry);
    // A contact that has no visible row, for instance because the filter hides it, is left out of
    // the report.
    if (row < 0)
        return false;
    // With fewer than two rows selected the report takes all visible contacts: of 5 visible rows,
    // 1 selected gives all 5, while 3 selected give those 3.
    return ui_->PBGrid->SelectedRowCount() < 2 || ui_->PBGrid->selectionModel()->isRowSelected(row);
}

bool TPhonebookForm::IsSelectedReportEntry(const TSymbianPhonebookEntry *entry) const
{
    const int row = model_->VisibleRowOfEntry(entry);
    // Here a single selected row counts as well, and with nothing selected no contact passes.
    return row >= 0 && ui_->PBGrid->selectionModel()->isRowSelected(row);
}

// ---- registration --------------------------------------------------------------------

void RegisterPhonebookWindow()
{
    // Registers a function that makes the window, so none is made here; the parent passed to it
    // owns the window, as usual in Qt.
    RegisterSectionWindow(
        nkPhonebook, [](IShellHost &host, QWidget *parent) -> QWidget * { return new TPhonebookForm(host, parent); });
    RegisterSection(ContactsSection());
}
