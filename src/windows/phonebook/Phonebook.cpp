// The window keeps pointers into the phone's contacts service (the service,
// the caller group shown, the grid's rows); the main window frees the window
// before it frees a phone, and a new phone or node always passes through
// ResetForm and UpdateForm, which take them anew.

#include "windows/phonebook/Phonebook.h"

#include "ui_Phonebook.h"

#include "contacts/CallerGroups.h"
#include "contacts/CallerGroupNodes.h"
#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"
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
#include "windows/phonebook/PhonebookColumns.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookGridDelegate.h"
#include "windows/phonebook/PhonebookGridFiller.h"
#include "windows/phonebook/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/PhonebookModelLayout.h"
#include "windows/phonebook/PhonebookStatusTexts.h"
#include "windows/phonebook/PhonebookFailures.h"

#include <QAction>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include <algorithm>
#include <utility>

QPointer<TPhonebookForm> PhonebookForm;

namespace {

namespace Tag = PhonebookColumnTag;

// The panels of the status bar after the location filter's button, with
// their widths; the last one takes the rest.
constexpr int TextPanelWidths[] = {200, 130, 140, 80, 110, 130, 35, 35, 50};

} // namespace

// ---- the window ------------------------------------------------------------------

TPhonebookForm::TPhonebookForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), Progress(this), ui_(std::make_unique<Ui::TPhonebookForm>()), host_(host)
{
    ui_->setupUi(this);
    SetHelpContext(this, PhonebookHelpContext);
    ui_->CaptionPanel->setBackgroundRole(QPalette::Mid);
    ui_->PBToolBar->setIconSize(BarPictureSize);

    model_ = new TPhonebookGridModel(this);
    ui_->PBGrid->SetGridModel(model_);
    filler_ = new TPhonebookGridFiller(*model_, this);
    connect(filler_, &TPhonebookGridFiller::Progressed, this, &TPhonebookForm::GridProgressed);
    connect(filler_, &TPhonebookGridFiller::Filled, this, &TPhonebookForm::GridFilled);
    connect(ui_->PBGrid, &TPhonebookGrid::EveryRowNeeded, this, &TPhonebookForm::CompleteGrid);
    ui_->PBGrid->header()->setSectionsMovable(true);
    ui_->PBGrid->header()->setSortIndicatorShown(true);
    for (int index = 0; index < PhonebookColumnCount; ++index)
        shownWidths_[index] = ui_->PBGrid->columnWidth(index);
    connect(ui_->PBGrid->header(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (size > 0)
            shownWidths_[index] = size;
    });
    ui_->PBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(ui_->PBGrid, &TPhonebookGrid::NameInfoChanged, this, [this](const QString &text) { SetNameInfo(text); });
    // Every change of the focused cell or line brings the commands up to
    // date; while the window is not the section shown, only the status bar.
    connect(ui_->PBGrid, &TPhonebookGrid::ActionsChanged, this, [this] {
        if (IsCurrentSection()) {
            UpdateActions();
        } else {
            LastVisibleCount = model_->rowCount();
            UpdateStatusBar(false);
        }
    });

    ui_->BookmarkTabs->setShape(QTabBar::RoundedEast);
    ui_->BookmarkTabs->setExpanding(false);
    connect(ui_->BookmarkTabs, &QTabBar::currentChanged, this, [this](int index) { BookmarkTabsChange(index); });

    ui_->CaptionPanel->installEventFilter(this);

    LocationFilterButton = new QToolButton(ui_->StatusBar);
    LocationFilterButton->setObjectName(QStringLiteral("LocationFilterButton"));
    LocationFilterButton->setAutoRaise(true);
    ui_->StatusBar->setSizeGripEnabled(false);
    ui_->StatusBar->AddPanel(LocationFilterButton, 20);
    for (size_t i = 0; i < std::size(TextPanelWidths); ++i)
        ui_->StatusBar->AddTextPanel(TextPanelWidths[i], i + 1 == std::size(TextPanelWidths));
    RetranslateStatusBar();
    THTMLStatusPanel *sizePanel = ui_->StatusBar->TextPanel(PhonebookStatusPanel::DatabaseSize);
    sizePanel->SetLinksActive(true);
    connect(sizePanel, &THTMLLabel::LinkClicked, this, [this](const QString &anchor) { StatusBarAnchorClick(anchor); });

    // The toolbar's pictures are our own; an index we have none for takes
    // the main window's tree picture, where there is a main window.
    ui_->PBToolBar->setMovable(false);
    std::function<QIcon(int)> treeImages = StandardTreeImage;
    if (host_.Tree().TreeImages)
        treeImages = host_.Tree().TreeImages;
    const std::function<QIcon(int)> images = [treeImages](int index) {
        const QPixmap own = PhonebookImage(index);
        return own.isNull() ? treeImages(index) : QIcon(own);
    };
    actions_ = std::make_unique<TActionTable>(*this, PhonebookActionRows(), PhonebookActionStyle(*this, images),
                                              QList<QToolBar *>{ui_->PBToolBar});
    // A button whose click only opens its menu starts off while that menu
    // offers nothing.
    actions_->FollowRules([this](const TActionRow &row) { return PhonebookEmptyMenuRule(*actions_, row); });
    ShowBirthdayCenterButton = actions_->Action("ShowBirthdayCenterButton");
    ShowFieldLabelsButton = actions_->Action("ShowFieldLabelsButton");
    SpeedDial1Item = actions_->Action("SpeedDial1Item");
    CopyToPhoneMenu = actions_->Menu("CopyToPhoneMenu");
    MoveToPhoneMenu = actions_->Menu("MoveToPhoneMenu");
    PBPopupMenu = actions_->Menu("PBPopupMenu");
    LocationPopupMenu = actions_->Menu("LocationPopupMenu");
    connect(LocationFilterButton, &QToolButton::clicked, this, [this] { LocationFilterButtonClick(); });
    ui_->PBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->PBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PBGridContextPopup(pos); });
    connect(PBPopupMenu, &QMenu::aboutToShow, this, [this] { PBPopupMenuPopup(); });
    ui_->PBGrid->installEventFilter(this);
    ConnectCellEditing();
    ConnectContactEditor();
    ConnectTransferCommands();
    ConnectFileCommands();
    ConnectCallerGroupCommands();
    ui_->BirthdayPanel->Attach(*this, [this] { return IsCurrentSection(); });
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
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });

    FormCreate();
}

TPhonebookForm::~TPhonebookForm()
{
    FormDestroy();
}

void TPhonebookForm::FormCreate()
{
    PhonebookForm = this;
    idle_ = true;
    SetPhone(nullptr);
    Phonebook = nullptr;
    ReplacePrefixOld.clear();
    ReplacePrefixNew.clear();
    AssortedView = false;

    RebuildingTabs = false;

    ShowFieldLabels = false;
    ShowBirthdayCenter = false;
    ui_->BirthdayPanel->setVisible(false);
    model_->sort(ColumnIndexOfTag(Tag::Name), Qt::AscendingOrder);
    ui_->PBGrid->header()->setSortIndicator(model_->SortColumn(), model_->SortOrder());

    try {
        LoadSettings();
    } catch (...) {
        LogFailure("LoadSettings");
    }
    UpdateColumnCaptions();
    ApplyExchangeAvailability(TDesktopExchangeAvailability::Probe());
    Options = CurrentPhonebookWindowOptions();
    ApplyNumbersColumn();
    ResetForm();
}

void TPhonebookForm::FormShow()
{
    const IContactsService *contacts = Phone ? Phone->Service<IContactsService>() : nullptr;
    if (!shownOnce_ && contacts && contacts->Contacts().Count() > TPhonebookGridFiller::RowsPerPass) {
        // A big book: the first frame shows the window with an empty grid,
        // and its rows start in the pass after that frame, so that neither
        // pass is long. A section update meanwhile does the update itself.
        shownOnce_ = true;
        updatePending_ = true;
        AfterNextFrame(this, [this] {
            if (destroyed_)
                return;
            if (updatePending_)
                UpdateForm();
            ui_->SpeedDialsPanel->ShowFoldChoice();
        });
        return;
    }
    shownOnce_ = true;
    UpdateForm();
    ui_->SpeedDialsPanel->ShowFoldChoice();
}

void TPhonebookForm::FormDestroy()
{
    if (destroyed_ || !PhonebookForm)
        return;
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
    if (Phonebook)
        Phonebook->Contacts().OnDelete = nullptr;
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
    PBPopupMenu->popup(ui_->PBGrid->viewport()->mapToGlobal(pos));
}

// ---- the section switch -------------------------------------------------------------

void TPhonebookForm::SectionReused(const TSectionTarget &)
{
    ResetForm();
}

void TPhonebookForm::SetSectionTarget(const TSectionTarget &target)
{
    SetPhone(target.Phone);
    const TPhonebookView view = target.Phone ? PhonebookViewOf(*target.Phone, target.Node) : TPhonebookView();
    GroupFilter = view.GroupFilter.As<TSymbianCallerGroup>();
    AssortedView = view.AssortedView;
    DeletedView = target.DeletedItems;
}

void TPhonebookForm::SectionUpdate(const TSectionTarget &)
{
    UpdateForm();
}

void TPhonebookForm::SectionClosing()
{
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
    return Actions().Menu("CallerGroupsMenu");
}

// ---- the phone and the node --------------------------------------------------------

void TPhonebookForm::SetPhone(IPhone *phone)
{
    PhoneChanged = phone != Phone;
    Phone = phone;
}

void TPhonebookForm::ResetForm()
{
    ui_->PBGrid->SetFocusedField(nullptr);
    ui_->PBGrid->CancelEdit();
    ui_->PBGrid->SetFocusedLine(1);
    ui_->PBGrid->SetMouseFocus(false);
    ui_->PBGrid->SetLastVerticalKey(0);

    ShowDeleted = false;
    FindText.clear();
    FindCaseSensitive = false;
    ExportCount = 0;
    GroupFilter = nullptr;
    LastVisibleCount = -1;

    ApplyFont();
    PackRunning = false;
    Options = CurrentPhonebookWindowOptions();
    ApplyNumbersColumn();
    FixedColumnColours();
}

void TPhonebookForm::UpdateForm()
{
    updatePending_ = false;
    CallLogger.Log("Phonebook.UpdateForm - Start");
    IContactsService *contacts = Phone ? Phone->Service<IContactsService>() : nullptr;
    if (Phonebook && Phonebook != contacts)
        Phonebook->Contacts().OnDelete = nullptr;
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

    SetNameInfo(QString());

    if (Phone)
        DeletedView =
            host_.Tree().FocusedNode() != nullptr && host_.Tree().FocusedNode() == Phone->Nodes().ContactsDeletedNode;

    if (PhoneChanged) {
        ApplyPhoneModel();
        CallLogger.Log("Phonebook.UpdateForm - 2");
        StartGridRebuild();
        CallLogger.Log("Phonebook.UpdateForm - 3");
        RebuildCallerGroupMenu();
        CallLogger.Log("Phonebook.UpdateForm - 4");
        BuildPhoneMenus();
        CallLogger.Log("Phonebook.UpdateForm - 5");
        if (Phonebook && Phone->IsConnected() && !Phone->IsBusy())
            Phonebook->UpdateDatabaseSize();
        PhoneChanged = false;
    } else {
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
    if (QAction *ringtone = Actions().Action("CGSetRingtoneItem")) {
        ringtone->setVisible(grouped);
        if (grouped)
            ringtone->setText(tr("Set ringing tone for \"%1\"").arg(MenuItemText(GroupFilter->Name())));
    }
    if (QAction *params = Actions().Action("CallerGroupParamsButton"))
        params->setVisible(grouped);
    // A mobile-device phone keeps no caller groups of its own.
    const bool groupsOfItsOwn = !Phone || !Phone->IsWinCE();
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
    ModelNumber = Phone->GetModelNumber();
    const TPhonebookModelLayout layout = PhonebookModelLayout(ModelNumber);
    ui_->PBGrid->SetModelNumber(ModelNumber);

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
    ApplyNumbersColumn();
    FitUnsizedColumns();
}

void TPhonebookForm::FitUnsizedColumns()
{
    // The design's widths cut numbers, names and addresses in the desktop's
    // font: a column still at its design width shows what it holds when
    // the contacts first show. A width the user stored stays; the picture
    // column keeps its width, which sets the rows' heights, and the note
    // column its own, a note being free text of any length.
    unsizedColumns_.clear();
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        if (column.Resizable && column.Tag != Tag::Picture && column.Tag != Tag::Note
            && ui_->PBGrid->columnWidth(column.Index) == column.Width)
            unsizedColumns_.append(column.Index);
    }
    // Measured once the fill has ended (GridFilled): not between its
    // slices, whose passes stay short.
    fitPending_ = true;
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
    auto take = [&main](QWidget *widget, bool size) {
        QFont font = widget->font();
        font.setFamily(main.family());
        if (size && main.pointSize() > 0)
            font.setPointSize(main.pointSize());
        widget->setFont(font);
    };
    take(ui_->PBGrid, true);
    take(ui_->PBGrid->header(), true);
    const int fontHeight = std::max(1, QFontInfo(ui_->PBGrid->font()).pixelSize());
    ui_->PBGrid->SetDefaultRowHeight(fontHeight * 2);

    ui_->SpeedDialsPanel->TakeFont(main);
    ui_->BirthdayPanel->TakeFont(main);
    ui_->BirthdayPanel->ApplyWeekStart();

    take(ui_->BookmarkTabs, false);
    take(ui_->NameInfoLabel, false);
    take(ui_->StatusBar, true);
    FitStatusBarPanels(ui_->StatusBar);
    PlaceLocationFilterButton();
    ui_->PBGrid->UpdateRowMetrics();
}

void TPhonebookForm::UpdateColumnCaptions()
{
    // The model's header asks for the captions; a repaint shows the new ones.
    model_->headerDataChanged(Qt::Horizontal, 0, PhonebookColumnCount - 1);
}

void TPhonebookForm::BuildPhoneMenus()
{
    CopyToPhoneMenu->clear();
    MoveToPhoneMenu->clear();
    if (!host_.Services().Phones)
        return;
    try {
        for (const TPhoneMenuItem &item : PhoneMenuItems(*host_.Services().Phones, Phone)) {
            for (QMenu *menu : {CopyToPhoneMenu, MoveToPhoneMenu}) {
                QAction *action = menu->addAction(MenuItemText(item.Caption));
                action->setData(QVariant::fromValue(static_cast<void *>(item.Phone)));
            }
        }
    } catch (...) {
        LogFailure("BuildPhoneMenus");
    }
}

void TPhonebookForm::FixedColumnColours()
{
    FixedColumnsBackground =
        Options.HighlightFixedColumns ? Options.FixedColumnsColor : ui_->PBGrid->palette().color(QPalette::Base);
    // An invalid colour leaves the fixed columns in the grid's own base.
    ui_->PBGrid->Painter()->FixedColumnsBackground =
        Options.HighlightFixedColumns ? Options.FixedColumnsColor : QColor();
    ui_->PBGrid->viewport()->update();
}

void TPhonebookForm::ApplyNumbersColumn()
{
    ui_->PBGrid->setColumnHidden(ColumnIndexOfTag(Tag::EntryNumber), !Options.NumbersColumn);
    ui_->PBGrid->Painter()->BoldDefaultNumbers = Options.BoldDefaultNumbers;
    ui_->PBGrid->Painter()->HighlightIncorrect = Options.HighlightIncorrect;
}

// ---- the grid ------------------------------------------------------------------------

static TPhonebookFilter MakeFilter(const TPhonebookForm &form)
{
    TPhonebookFilter filter = form.GridModel()->Filter();
    filter.DeletedView = form.DeletedView;
    filter.AssortedView = form.AssortedView;
    filter.GroupFilter = form.GroupFilter ? std::optional<int>(form.GroupFilter->ID()) : std::nullopt;
    // ShowDeleted is only the copy a later options change is compared with
    // (ResetForm clears it); the filter follows the option itself.
    filter.ShowDeleted = form.Options.ShowDeletedContacts;
    return filter;
}

void TPhonebookForm::RebuildGrid()
{
    StartGridRebuild();
    CompleteGrid();
}

void TPhonebookForm::StartGridRebuild()
{
    // Counted anew once: by the first UpdateActions the new rows bring, or
    // when the last row is in.
    LastVisibleCount = -1;
    ShowDeleted = Options.ShowDeletedContacts;
    ui_->PBGrid->CancelEdit();
    ui_->PBGrid->SetFocusedField(nullptr);
    model_->SetPhonebook(Phonebook ? &Phonebook->Contacts() : nullptr);
    model_->SetFilter(MakeFilter(*this));
    model_->BeginFill();
    // The rows are measured as they are made: the metrics come first.
    ui_->PBGrid->UpdateRowMetrics();
    autoFocus_ = QPersistentModelIndex();
    fillInSlices_ = false;
    // A book of one slice is complete here, GridFilled has run.
    filler_->Run();
    fillInSlices_ = filler_->Running();
}

void TPhonebookForm::GridProgressed()
{
    // The first rows in get the focus, as a whole grid's first row would.
    if (ui_->PBGrid->currentIndex().isValid() || model_->rowCount() == 0)
        return;
    ui_->PBGrid->setCurrentIndex(model_->index(0, ColumnIndexOfTag(Tag::Name)));
    autoFocus_ = ui_->PBGrid->currentIndex();
}

bool TPhonebookForm::GridFilling() const
{
    return updatePending_ || filler_->Running();
}

void TPhonebookForm::CompleteGrid()
{
    filler_->Finish();
}

void TPhonebookForm::GridFilled()
{
    // First, so that the focus below finds the counts made.
    if (Phone && Phonebook)
        ShowCounts(filler_->Counts());
    BuildBookmarkTabs();
    // The first row, unless the user has moved the focus meanwhile.
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (model_->rowCount() > 0 && (!current.isValid() || current == autoFocus_))
        ui_->PBGrid->setCurrentIndex(model_->index(0, ColumnIndexOfTag(Tag::Name)));
    const bool inSlices = std::exchange(fillInSlices_, false);
    autoFocus_ = QPersistentModelIndex();
    UpdateStatusBar(false);
    RefreshBirthdays();
    // Filled after the window's own update: its commands see every row now.
    if (inSlices)
        UpdateActions();
    if (fitPending_ && model_->rowCount() > 0) {
        fitPending_ = false;
        FitColumnsWhenShown(ui_->PBGrid, unsizedColumns_);
    }
}

void TPhonebookForm::ApplyFilter()
{
    model_->SetFilter(MakeFilter(*this));
    model_->ApplyFilter();
    BuildBookmarkTabs();
    if (!ui_->PBGrid->currentIndex().isValid() && model_->rowCount() > 0)
        ui_->PBGrid->setCurrentIndex(model_->index(0, ColumnIndexOfTag(Tag::Name)));
    UpdateStatusBar(true);
}

void TPhonebookForm::BuildBookmarkTabs()
{
    RebuildingTabs = true;
    const auto done = qScopeGuard([this] { RebuildingTabs = false; });
    while (ui_->BookmarkTabs->count() > 0)
        ui_->BookmarkTabs->removeTab(0);
    for (const QString &key : model_->BookmarkKeys())
        ui_->BookmarkTabs->addTab(key);
}

void TPhonebookForm::BookmarkTabsChange(int index)
{
    if (RebuildingTabs || index < 0)
        return;
    const QString key = ui_->BookmarkTabs->tabText(index);
    if (key.isEmpty())
        return;
    const char32_t initial = key.toUcs4().value(0);
    ui_->PBGrid->JumpToInitial(initial);
}

// ---- caption and status bar ----------------------------------------------------------

void TPhonebookForm::SetNameInfo(const QString &text)
{
    ui_->NameInfoLabel->setText(text);
    PlaceNameInfoLabel();
}

void TPhonebookForm::PlaceNameInfoLabel()
{
    ui_->lbCaption->adjustSize();
    ui_->NameInfoLabel->adjustSize();
    ui_->NameInfoLabel->move(ui_->lbCaption->x() + ui_->lbCaption->width() + 10, ui_->NameInfoLabel->y());
}

void TPhonebookForm::CaptionPanelResize()
{
    PlaceNameInfoLabel();
}

void TPhonebookForm::PlaceLocationFilterButton()
{
    if (QWidget *panel = ui_->StatusBar->Panel(PhonebookStatusPanel::LocationFilter))
        LocationFilterButton->setFixedSize(std::max(1, panel->width() - 2), std::max(1, ui_->StatusBar->height() - 4));
}

void TPhonebookForm::UpdateStatusBar(bool full)
{
    if (!Phone || !Phonebook)
        return;
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::DatabaseSize,
                                 DatabaseSizeText(Phonebook->LastDatabaseSize(), Phone->IsConnected()));
    const QModelIndex current = ui_->PBGrid->currentIndex();
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::Entry,
                                 EntryPositionText(current.isValid() ? current.row() : -1, model_->rowCount()));
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::Filtered, FilteredText(model_->rowCount()));
    // While the grid fills, the filler counts the contacts on its way.
    if (full && !GridFilling()) {
        idle_ = false;
        const auto done = qScopeGuard([this] { idle_ = true; });
        try {
            ShowCounts(CountContacts(Phonebook->Contacts()));
        } catch (...) {
            LogFailure("UpdateStatusBar");
        }
    }
    FitStatusBarPanels(ui_->StatusBar);
    PlaceLocationFilterButton();
}

void TPhonebookForm::ShowCounts(const TPhonebookCounts &counts)
{
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::PhoneMemory, PhoneMemoryText(counts.PhoneMemory));
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::Disk, DiskText(counts.Disk));
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::Illegal,
                                 IllegalText(counts.Illegal, Options.HighlightIncorrect));
    // The counts hold for this many rows: the next UpdateActions need not
    // walk every contact again.
    LastVisibleCount = model_->rowCount();
}

// ---- birthdays -----------------------------------------------------------------------

void TPhonebookForm::ShowBirthdayCenterButtonClick()
{
    ShowBirthdayCenter = !ShowBirthdayCenter;
    ShowBirthdayCenterButton->setChecked(ShowBirthdayCenter);
    ui_->BirthdayPanel->setVisible(ShowBirthdayCenter);
    if (ShowBirthdayCenter)
        RefreshBirthdays();
}

void TPhonebookForm::ShowFieldLabelsButtonClick()
{
    ShowFieldLabels = !ShowFieldLabels;
    ShowFieldLabelsButton->setChecked(ShowFieldLabels);
    ui_->PBGrid->SetShowFieldLabels(ShowFieldLabels);
}

// ---- settings ------------------------------------------------------------------------

TPhonebookLayout TPhonebookForm::CurrentLayout() const
{
    TPhonebookLayout layout = DesignPhonebookLayout();
    const QHeaderView *head = ui_->PBGrid->header();
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        TPhonebookColumnLayout &column = layout.Columns[index];
        column.Tag = ColumnTagOfIndex(index);
        column.Width = head->sectionSize(index);
        column.Visible = !ui_->PBGrid->isColumnHidden(index);
        column.Position = head->visualIndex(index);
    }
    // A hidden column's size reads 0; it keeps the width it will show at.
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        if (ui_->PBGrid->isColumnHidden(index))
            layout.Columns[index].Width = shownWidths_.value(index, layout.Columns[index].Width);
    }
    layout.ShowFieldLabels = ShowFieldLabels;
    layout.ShowBirthdayCenter = ShowBirthdayCenter;
    layout.SortColumn = model_->SortColumn();
    layout.SortDirection = model_->SortOrder() == Qt::DescendingOrder ? 1 : 0;
    layout.BirthdayDateColumnWidth = ui_->BirthdayPanel->DateColumnWidth();
    layout.SpeedDialsCollapsed = ui_->SpeedDialsPanel->CollapsedChoice();
    layout.ReplacePrefixOld = ReplacePrefixOld;
    layout.ReplacePrefixNew = ReplacePrefixNew;
    return layout;
}

void TPhonebookForm::ApplyColumns(const TPhonebookLayout &layout)
{
    QHeaderView *head = ui_->PBGrid->header();
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        const TPhonebookColumnLayout &column = layout.Columns[index];
        if (column.Width > 0) {
            shownWidths_[index] = column.Width;
            ui_->PBGrid->setColumnWidth(index, column.Width);
        }
        ui_->PBGrid->setColumnHidden(index, !column.Visible);
    }
    // Place by place from the left: the column wanted at each position is
    // moved there, which never disturbs the places already set.
    for (int position = 0; position < PhonebookColumnCount; ++position) {
        const int index = layout.ColumnAtPosition(position);
        if (index < 0)
            continue;
        const int visual = head->visualIndex(index);
        if (visual != position)
            head->moveSection(visual, position);
    }
}

void TPhonebookForm::LoadColumnLayout()
{
    ApplyColumns(::LoadColumnLayout(CurrentLayout(), ReadPhonebookValues()));
}

void TPhonebookForm::LoadSettings()
{
    const TPhonebookLayout layout = LoadPhonebookSettings(CurrentLayout());
    ApplyColumns(layout);
    ShowFieldLabels = !layout.ShowFieldLabels;
    ShowFieldLabelsButtonClick();
    ShowBirthdayCenter = !layout.ShowBirthdayCenter;
    ShowBirthdayCenterButtonClick();
    const Qt::SortOrder order = layout.SortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    model_->sort(layout.SortColumn, order);
    ui_->PBGrid->header()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
    if (layout.BirthdayDateColumnWidth > 0)
        ui_->BirthdayPanel->SetDateColumnWidth(layout.BirthdayDateColumnWidth);
    ui_->SpeedDialsPanel->SetCollapsedChoice(layout.SpeedDialsCollapsed);
    ReplacePrefixOld = layout.ReplacePrefixOld;
    ReplacePrefixNew = layout.ReplacePrefixNew;
}

void TPhonebookForm::SaveSettings()
{
    QString error;
    if (!SavePhonebookSettings(CurrentLayout(), ModelNumber, &error))
        CallLogger.Log(QStringLiteral("TPhonebookForm.SaveSettings - %1").arg(error));
}

// ---- window messages -----------------------------------------------------------------

void TPhonebookForm::WMUpdatePhoneStatus()
{
    try {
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

void TPhonebookForm::RetranslateStatusBar()
{
    LocationFilterButton->setToolTip(tr("Filter contacts by location"));
    LocationFilterButton->setAccessibleName(LocationFilterButton->toolTip());
    ui_->StatusBar->SetPanelText(PhonebookStatusPanel::DatabaseSize, tr("Contacts DB size:"));
}

void TPhonebookForm::WMLanguageChanged()
{
    ui_->retranslateUi(this);
    ui_->SpeedDialsPanel->Retranslate();
    ui_->BirthdayPanel->Retranslate();
    RetranslateStatusBar();
    Actions().Retranslate();
    ShowGroupCommands();
    UpdateColumnCaptions();
    PlaceNameInfoLabel();
    UpdateActions();
    UpdateStatusBar(true);
    // The grids paint the phone's built-in labels in the language in use.
    ui_->PBGrid->viewport()->update();
    SpeedDials().Repaint();
}

void TPhonebookForm::WMNewPhoneConnected()
{
    try {
        BuildPhoneMenus();
    } catch (...) {
        LogFailure("WMNewPhoneConnected");
    }
}

void TPhonebookForm::WMOptionsChanged()
{
    Options = CurrentPhonebookWindowOptions();
    ApplyNumbersColumn();
    UpdateStatusBar(true);
    // The deleted-items node shows deleted contacts whatever the option says.
    const bool deletedNodeShown = Phone && host_.Tree().FocusedNode() == Phone->Nodes().ContactsDeletedNode;
    if (Options.ShowDeletedContacts != ShowDeleted && Phone && !deletedNodeShown)
        RebuildGrid();
    ui_->BirthdayPanel->ApplyWeekStart();
    FixedColumnColours();
}

void TPhonebookForm::WMHintShown(THintInfo &hint)
{
    const QWidget *control = hint.HintControl;
    if (control && (control == ui_->PBGrid || control == ui_->PBGrid->viewport())) {
        const int column = ui_->PBGrid->header()->logicalIndexAt(hint.CursorPos.x());
        if (ColumnTagOfIndex(column) == Tag::Picture)
            hint.HideTimeout = 65000;
    } else if (ui_->BirthdayPanel->HoldsHintControl(control)) {
        hint.HideTimeout = 10000;
    }
}

bool TPhonebookForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        try {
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
                if (auto *hint = message->LParam.value<THintInfo *>())
                    WMHintShown(*hint);
                return true;
            default:
                return false;
            }
        } catch (...) {
            LogFailure("message");
            return true;
        }
    }
    return QWidget::event(event);
}

bool TPhonebookForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->PBGrid && event->type() == QEvent::KeyPress && PBGridKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == ui_->CaptionPanel && event->type() == QEvent::Resize)
        CaptionPanelResize();
    return QWidget::eventFilter(watched, event);
}

void TPhonebookForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    for (qsizetype i = 2; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        delete items[i];
    }
    const TSymbianCallerGroupList *groups = Phonebook ? &Phonebook->CallerGroupList() : nullptr;
    for (const TCallerGroupMenuItem &item : CallerGroupMenuItems(groups)) {
        QAction *action = menu->addAction(MenuItemText(item.Name));
        action->setData(item.Tag);
        action->setCheckable(true);
    }
}

void TPhonebookForm::HelpButtonClick()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, PhonebookHelpContext);
}

void TPhonebookForm::SupportButtonClick()
{
    const TShellServices &services = host_.Services();
    OpenURL(SupportUrlOf(services));
}

void TPhonebookForm::StatusBarAnchorClick(const QString &anchor)
{
    if (!Phone || !Phonebook || PackRunning || anchor != QLatin1String("pack_database")
        || Phonebook->LastDatabaseSize() == -1 || !Phone->IsConnected())
        return;
    if (auto *menu = Actions().Menu("DBSizePopupMenu"))
        menu->popup(QCursor::pos());
}

void TPhonebookForm::FullNameFormatCustomItemClick(int tag)
{
    QString format;
    switch (tag) {
    case 1:
        format = QStringLiteral("%First %Middle %Last");
        break;
    case 2:
        format = QStringLiteral("%Last %First %Middle");
        break;
    case 3:
        format = QStringLiteral("%Last, %First %Middle");
        break;
    default:
        format = QStringLiteral("%First %Middle %Last");
        for (;;) {
            if (!WideInputQuery(tr("Custom Full Name format"), tr("Enter custom Full Name format:"), format, 255))
                return;
            if (TSymbianPhonebookEntry::IsFullNameFormat(format))
                break;
            ShowError(tr("Invalid Full Name format. Format string MUST contain \"%First\", \"%Last\" and "
                         "\"%Middle\" parameters (without quotes)"));
        }
        break;
    }
    SetSelectedNameFormat(format);
    if (auto *menu = Actions().Menu("FullNameFormatMenu")) {
        for (QAction *item : menu->actions()) {
            if (item->isCheckable())
                item->setChecked(item->data().toInt() == tag);
        }
    }
    ui_->PBGrid->viewport()->update();
}

QString TPhonebookForm::GetSelectedNameFormat() const
{
    return ::GetSelectedNameFormat(SelectedRows());
}

void TPhonebookForm::SetSelectedNameFormat(const QString &format)
{
    model_->SetSelectedNameFormat(SelectedRows(), format);
    if (ui_->PBGrid->currentIndex().isValid())
        ui_->PBGrid->scrollTo(ui_->PBGrid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

QList<const TPhonebookRow *> TPhonebookForm::SelectedRows() const
{
    QList<const TPhonebookRow *> rows;
    for (int index : ui_->PBGrid->SelectedRowIndexes())
        if (const TPhonebookRow *row = model_->RowAt(index))
            rows.append(row);
    return rows;
}

void TPhonebookForm::LocationFilterButtonClick()
{
    LocationPopupMenu->popup(QCursor::pos());
}

void TPhonebookForm::ShowAllContactsBItemClick(TLocationFilter location)
{
    TPhonebookFilter filter = model_->Filter();
    filter.Location = location;
    model_->SetFilter(filter);
    ApplyFilter();
    UpdateStatusBar(false);
    RefreshBirthdays();
}

void TPhonebookForm::ShowError(const QString &text)
{
    ShowMessage(QMessageBox::Critical, text, QMessageBox::Ok);
}

int TPhonebookForm::ShowMessage(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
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
    if (row < 0)
        return false;
    return ui_->PBGrid->SelectedRowCount() < 2 || ui_->PBGrid->selectionModel()->isRowSelected(row);
}

bool TPhonebookForm::IsSelectedReportEntry(const TSymbianPhonebookEntry *entry) const
{
    const int row = model_->VisibleRowOfEntry(entry);
    return row >= 0 && ui_->PBGrid->selectionModel()->isRowSelected(row);
}

// ---- registration --------------------------------------------------------------------

void RegisterPhonebookWindow()
{
    RegisterSectionWindow(
        nkPhonebook, [](IShellHost &host, QWidget *parent) -> QWidget * { return new TPhonebookForm(host, parent); });
    RegisterSection(ContactsSection());
}
