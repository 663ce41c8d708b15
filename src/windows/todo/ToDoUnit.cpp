/*
 * Runs the to-do window: it shows one phone's to-do list in a grid and turns clicks, keys and
 * messages into commands. SetSectionTarget records phone, list and filter, and UpdateForm then
 * fills the menus, the grid and the status bar. The changes themselves are made by two command
 * groups, which act on the window through its IToDoContext methods. After a command, a selection
 * change or a message, UpdateActions takes a Snapshot and sets the command states from it. Sort
 * and column widths are loaded in InitForm and saved in FormDestroy.
 */
#include "windows/todo/ToDoUnit.h"

#include "ui_ToDoUnit.h"

#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarNodes.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/WindowMessages.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/SelectedRowFlags.h"
#include "windows/todo/TasksGrid.h"
#include "windows/todo/TasksTreeEdit.h"
#include "windows/todo/ToDoListCommands.h"
#include "windows/todo/ToDoTransfer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

// Set by FormCreate and reset by FormDestroy; as a QPointer it also turns null by itself if the
// window is deleted.
QPointer<TToDoListForm> ToDoListForm;

namespace {

// The widths of the picture and check-box columns, which are not kept.
constexpr int FixedWidths[] = {40, 20, 21};

// Any number other than 1 sorts ascending, so an unexpected value still gives a valid order.
Qt::SortOrder SortOrderOf(int direction)
{
    return direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// An alias's "&" is a letter of the name, not a menu mnemonic.
QString MenuCaptionOf(QString alias)
{
    // An alias "R&D" becomes "R&&D", which the menu shows as "R&D"; a single "&" would vanish and
    // underline the D.
    return alias.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The order of the steps counts. The list commands exist before the transfer commands, which keep
// a reference to them, and the action table exists before its menus and actions are fetched. The
// model is set before the selection signals are connected, because setModel gives the grid a new
// selection model. FormCreate comes last, since it uses all of these.
TToDoListForm::TToDoListForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TToDoListForm>()), host_(host)
{
    ui_->setupUi(this);
    SetHelpContext(this, ToDoHelpContext);

    const std::function<QIcon(int)> images = host_.Tree().TreeImages ? host_.Tree().TreeImages : StandardTreeImage;
    ListCommandGroup = std::make_unique<TToDoListCommands>(*this);
    TransferCommandGroup = std::make_unique<TToDoTransferCommands>(*this, *ListCommandGroup);
    ActionsTable = std::make_unique<TActionTable>(*this, ToDoActionRows(), ToDoActionStyle(images),
                                                  QList<QToolBar *>{ui_->ToDoToolBar});
    ToDoPopupMenu = ActionsTable->Menu("ToDoPopupMenu");
    CopyToPhoneMenu = ActionsTable->Menu("CopyToPhoneMenu");
    MoveToPhoneMenu = ActionsTable->Menu("MoveToPhoneMenu");
    // The pop-up's own keys work in the grid; the others of its shortcuts
    // are the grid's key table (TasksGridKeyDown), and Ctrl+A is the grid's.
    for (const char *name : {"MarkChangedSelectedItem", "SelectDoneToDoItem", "SelectUndoneToDoItem"})
        ui_->TasksGrid->addAction(ActionsTable->Action(name));

    RowsModel = new TTasksGridModel(this);
    RowsModel->SetImages(images);
    ui_->TasksGrid->setModel(RowsModel);
    GridDelegate =
        new TTasksGridDelegate(ui_->TasksGrid, [this](const QModelIndex &index) -> std::unique_ptr<ITreeEdit> {
            T7650CalendarToDo *entry = RowsModel->EntryAt(index.row());
            // Without an entry, or for one that may not be edited, the delegate gets no editor.
            if (!entry || !TTasksGridModel::IsEditable(*entry))
                return nullptr;
            // The callback and the queued call behind it can outlive the window, so they hold a
            // guarded pointer and test it before use.
            QPointer<TToDoListForm> form(this);
            return std::make_unique<TTasksTreeEdit>(Calendar, entry, index.column(), [form, entry](int column) {
                // Once the editor has closed: a sort must not move the row
                // under the edit that is ending.
                if (form)
                    QMetaObject::invokeMethod(
                        form,
                        [form, entry, column] {
                            if (form)
                                form->TasksGridEdited(entry, column);
                        },
                        Qt::QueuedConnection);
            });
        });
    GridDelegate->SetImages(images);
    ui_->TasksGrid->setItemDelegate(GridDelegate);

    QHeaderView *header = ui_->TasksGrid->header();
    // With this off the last column keeps its own width; which column takes the spare room is
    // settled in LoadSettings.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(tcState, QHeaderView::Fixed);
    header->setSectionResizeMode(tcPriority, QHeaderView::Fixed);
    // The done column may only go from 20 to 21 pixels: it keeps its 21.
    header->setSectionResizeMode(tcDone, QHeaderView::Fixed);
    // The column number is the index into FixedWidths, so these must stay the first three columns,
    // with one width for each.
    for (int column = tcState; column <= tcDone; ++column)
        header->resizeSection(column, FixedWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &TToDoListForm::TasksGridHeaderClick);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A hidden column reports 0; its width is kept for when it shows.
        if (column >= FirstStoredColumn && column < TasksColumnCount && size > 0)
            Widths[size_t(column - FirstStoredColumn)] = size;
    });
    connect(RowsModel, &TTasksGridModel::Checked, this, &TToDoListForm::TasksGridChecked);
    connect(ui_->TasksGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { TasksGridFocusChanged(); });
    // A drag over several rows can fire this many times; the guard keeps an exception from passing
    // into Qt's signal code.
    connect(ui_->TasksGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Guarded("ToDoListForm.TasksGridSelection", [this] { UpdateActions(); }); });
    connect(ui_->TasksGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The picture and done columns are clicked for their own sake.
        if (index.column() >= tcSubject)
            TasksGridDblClick();
    });
    connect(ui_->TasksGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ToDoPopupMenu->popup(ui_->TasksGrid->viewport()->mapToGlobal(at)); });
    // The filter sees the grid's key presses before the grid does, which lets TasksGridKeyDown
    // replace the grid's own handling.
    ui_->TasksGrid->installEventFilter(this);

    // UpdateStatus counts on this layout: panel 0 shows the position, and panels 1 to 5 the
    // counts. The sixth panel, added below, is the last of these.
    for (int width : {120, 120, 70, 70, 80})
        ui_->StatusBar->AddTextPanel(width);
    ui_->StatusBar->AddTextPanel(0, true);
    ui_->lbCaption->setAccessibleName(ui_->lbCaption->text());
    // The caption band: the window colour's texts on the buttons' shadow.
    QFrame *captionPanel = ui_->CaptionPanel;
    QPalette band = captionPanel->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Mid));
    band.setColor(QPalette::WindowText, band.color(QPalette::Base));
    captionPanel->setPalette(band);
    for (QLabel *label : {static_cast<QLabel *>(ui_->lbCaption), ui_->lbTasksInfo})
        label->setPalette(band);
    FormCreate();
}

TToDoListForm::~TToDoListForm()
{
    // When the section was closed before, this second call does nothing.
    FormDestroy();
}

// ---- life cycle ----------------------------------------------------------------------

void TToDoListForm::FormCreate()
{
    // These must be set before InitForm, which passes them on to the header.
    SortColumn = 1;
    SortDirection = 0;
    ToDoListForm = this;
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TToDoListForm::ClipboardChanged);
    InitForm();
    // The clipboard's signal reports changes only, so what it holds already is looked at once
    // here.
    ClipboardChanged();
}

void TToDoListForm::FormDestroy()
{
    // Both SectionClosing and the destructor come here; the flag makes the shutdown run once, so
    // settings are not written again from a cleared window.
    if (Destroyed)
        return;
    Destroyed = true;
    CallLogger.Log("ToDoListForm.FormDestroy");
    setEnabled(false);
    // Saved first, while the widths and the header's sort are still those the user left.
    Guarded("ToDoListForm.SaveSettings", [this] { SaveSettings(); });
    ui_->TasksGrid->setEnabled(false);
    // The edit ends before the rows go, so that no editor stays open on an entry the grid has
    // dropped.
    EndCellEditing();
    RowsModel->Clear();
    // A newer window may have put itself here since; its pointer is left alone.
    if (ToDoListForm == this)
        ToDoListForm = nullptr;
    CallLogger.Log("Exit - ToDoListForm.FormDestroy");
}

// ---- the section switch ----------------------------------------------------------------

void TToDoListForm::SectionReused(const TSectionTarget &)
{
    // A reused window starts as empty as a new one. This drops the phone too, so a target must be
    // set before UpdateForm can run.
    InitForm();
}

void TToDoListForm::SetSectionTarget(const TSectionTarget &target)
{
    // Only the target is taken over here; the grid keeps its rows until UpdateForm fills it.
    Phone = target.Phone;
    Calendar = Phone ? PhoneToDo(*Phone) : nullptr;
    TargetNode = target.Node;
    if (!Phone)
        return;
    const TToDoView view = ToDoViewOf(*Phone, target.Node);
    // A node outside the section (none at all, say) leaves the filter as it
    // is, as the to-do node does.
    const bool outside = view.PriorityFilter.isEmpty() && !view.ShowDeleted;
    if (!view.KeepPriorityFilter && !outside) {
        // The node's priorities replace the old filter. A node listing just 1 leaves only bit 1
        // set, and a number outside the bitset is passed over, as set() would throw for it.
        PriorityFilter.reset();
        for (int priority : view.PriorityFilter)
            if (priority >= 0 && priority < int(PriorityFilter.size()))
                PriorityFilter.set(size_t(priority));
    }
    if (view.ShowDeleted)
        ShowDeleted = true;
}

void TToDoListForm::SectionUpdate(const TSectionTarget &)
{
    UpdateForm();
}

void TToDoListForm::SectionClosing()
{
    FormDestroy();
}

// ---- the fills -------------------------------------------------------------------------

void TToDoListForm::InitForm()
{
    Phone = nullptr;
    Calendar = nullptr;
    TargetNode = nullptr;
    // The open edit is ended before its row is cleared away.
    EndCellEditing();
    RowsModel->Clear();
    ShowDeleted = true;
    PriorityFilter = AllPriorities();
    // No grid has -1 rows, so the next UpdateActions is sure to count anew.
    LastRowCount = -1;
    // Done before LoadSettings, which offers the header's sort as the default for values the
    // registry does not have.
    SetHeaderSort(SortColumn, SortDirection);
    Guarded("ToDoListForm.LoadSettings", [this] { LoadSettings(); });
    UpdateLanguage();
    ApplyFont();
}

void TToDoListForm::UpdateForm()
{
    // showEvent tests for a phone before it calls; any other caller must set a target first or be
    // ready for this exception.
    if (!Phone)
        throw std::runtime_error("MobilePhone is nil");
    Calendar = PhoneToDo(*Phone);
    // The test for a null target matters: a phone without a deleted node would otherwise match a
    // missing target and count as the deleted view.
    DeletedView = TargetNode && TargetNode == Phone->Nodes().ToDoDeletedNode;
    // Guarded by itself, so that a menu that fails to build does not keep the grid from being
    // filled.
    Guarded("ToDoListForm.BuildPhoneMenus", [this] { BuildPhoneMenus(); });
    ApplyFont();
    // The report module's entries first, so that the commands' states
    // below know whether Print has any. The table exports of the old export
    // style stay hidden: the report module offers its own.
    Guarded("ToDoListForm.BuildReportMenus", [this] { BuildReportMenus(); });
    RefreshGrid();
    ui_->lbTasksInfo->setText(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
}

void TToDoListForm::RefreshGrid()
{
    // The alarm column is shown for Sony Ericsson models only.
    const bool sonyEricsson = SonyEricssonPhone();
    ui_->TasksGrid->setColumnHidden(tcAlarm, !sonyEricsson);
    // The grid is not repainted while its rows are replaced and sorted, which avoids flicker.
    ui_->TasksGrid->setUpdatesEnabled(false);
    FillGrid();
    ui_->TasksGrid->setUpdatesEnabled(true);
    UpdateActions();
    // The counts follow the rows refilled, even when their number stayed.
    UpdateStatus(true);
}

void TToDoListForm::FillGrid()
{
    // The model learns the phone kind, the colour and today's date before Fill, so the new rows
    // are shown by them.
    RowsModel->SetSonyEricsson(SonyEricssonPhone());
    RowsModel->SetIllegalColor(IllegalColor);
    // Today is given as midnight, without the time of day.
    RowsModel->SetToday(EncodeDateTime(QDate::currentDate(), QTime(0, 0)));
    RowsModel->Fill(Calendar, PriorityFilter, DeletedView);
    // The fill knows nothing of the header, so the rows are sorted again after each one.
    RowsModel->Sort(HeaderColumn, SortOrderOf(HeaderDirection));
}

void TToDoListForm::BuildPhoneMenus()
{
    CopyToPhoneMenu->clear();
    MoveToPhoneMenu->clear();
    const IPhoneList *phones = host_.Services().Phones;
    // Both menus were cleared first, so without a phone list they stay empty.
    if (!phones)
        return;
    for (int i = 0; i < phones->Count(); ++i) {
        IPhone *other = phones->GetPhone(i);
        // The shown phone is left out: a to-do cannot be copied or moved to the list it is in.
        if (!other || other == Phone)
            continue;
        QString alias;
        try {
            alias = other->GetAlias();
        } catch (...) {
            // A phone whose alias cannot be had is left out; the others still get their items.
            continue;
        }
        // Each menu gets its new item at the end, so constLast below is the item just added, and
        // copy and move list the phones in the same order.
        for (QMenu *menu : {CopyToPhoneMenu, MoveToPhoneMenu}) {
            QAction *item = menu->addAction(MenuCaptionOf(alias));
            item->setData(QVariant::fromValue(quintptr(other)));
        }
        // The phone list lives as long as the program; the item goes with
        // the next rebuild.
        connect(CopyToPhoneMenu->actions().constLast(), &QAction::triggered, this,
                [this, other] { CopyToListClick(other); });
        connect(MoveToPhoneMenu->actions().constLast(), &QAction::triggered, this,
                [this, other] { MoveToListClick(other); });
    }
}

// ---- commands' states and status ---------------------------------------------------------

bool TToDoListForm::SonyEricssonPhone() const
{
    // This is asked at each update of the commands, so a phone that fails to name its model counts
    // as another make and does not stop the update.
    try {
        return Phone && IsSonyEricssonModel(Phone->GetModelNumber());
    } catch (...) {
        return false;
    }
}

std::vector<bool> TToDoListForm::SelectedRows(int *count) const
{
    return SelectedRowFlags(ui_->TasksGrid->selectionModel(), RowsModel->RowCount(), count);
}

TToDoSnapshot TToDoListForm::Snapshot() const
{
    TToDoSnapshot s;
    s.Connected = Phone && Phone->IsConnected();
    s.Modified = Calendar && Calendar->GetModified();
    s.DeletedView = DeletedView;
    s.SonyEricsson = SonyEricssonPhone();
    s.Rows = RowsModel->RowCount();
    // Without a current cell the row is -1; the test of isValid settles that case whatever EntryAt
    // returns for it.
    if (T7650CalendarToDo *focused = RowsModel->EntryAt(ui_->TasksGrid->currentIndex().row());
        focused && ui_->TasksGrid->currentIndex().isValid()) {
        s.HasFocusedRow = true;
        s.FocusedPriority = focused->GetPriority();
        s.FocusedDeleted = focused->Deleted;
    }
    const std::vector<bool> selected = SelectedRows(&s.Selected);
    for (size_t row = 0; row < selected.size(); ++row) {
        if (!selected[row])
            continue;
        const int storage = RowsModel->EntryAt(int(row))->GetStorage();
        // -1 stands for "none yet" and, at the end, for "mixed". For storages 0, 0, 1 the value
        // goes to 0, stays 0, then returns to -1. The loop must stop there, or the next row would
        // set it again.
        if (s.SelectedStorage == -1)
            s.SelectedStorage = storage;
        else if (s.SelectedStorage != storage) {
            s.SelectedStorage = -1;
            break;
        }
    }
    s.ClipboardHasToDos = ClipboardHasToDos;
    // Taken from the menu itself, so BuildPhoneMenus has to run before the states are worked out.
    s.OtherPhones = int(CopyToPhoneMenu->actions().size());
    return s;
}

void TToDoListForm::UpdateActions()
{
    // The snapshot is taken once, so that all the rules below judge the same state.
    const TToDoActionStates states = ToDoActionStates(Snapshot());
    // Print has nothing to offer until the report module fills its menu.
    const bool printOffered = !ActionsTable->Menu("PopupPrint")->isEmpty();
    ActionsTable->FollowRules([&states, printOffered](const TActionRow &row) {
        TActionTable::TRowRule rule;
        // A row the states do not name keeps the rule's default. Print needs two things: its state
        // must allow it and its menu must have entries.
        if (const auto on = states.Enabled.constFind(row.Name); on != states.Enabled.cend())
            rule.Enabled = *on && (printOffered || qstrcmp(row.Name, "BtnPrint") != 0);
        return rule;
    });
    ActionsTable->Action("LocPhoneItem")->setChecked(states.LocPhoneChecked);
    ActionsTable->Action("LocDiskItem")->setChecked(states.LocDiskChecked);
    // This runs on every move in the grid, so the to-dos are counted again only when their number
    // differs from the last count kept.
    UpdateStatus(RowsModel->RowCount() != LastRowCount);
}

void TToDoListForm::UpdateStatus(bool recount)
{
    // Without a list the bar keeps its texts.
    if (!Calendar)
        return;
    const QModelIndex focused = ui_->TasksGrid->currentIndex();
    ui_->StatusBar->SetPanelText(0, ToDoPositionText(focused.isValid() ? focused.row() : -1, RowsModel->RowCount()));
    if (recount) {
        // A to-do counts once by storage and once by priority: one on the disk with priority 1
        // adds to both Disk and High. Other values add to neither group.
        TToDoCounts counts;
        for (T7650CalendarToDo *entry : RowsModel->Entries()) {
            if (entry->GetStorage() == 0)
                ++counts.PhoneMemory;
            else if (entry->GetStorage() == 1)
                ++counts.Disk;
            switch (entry->GetPriority()) {
            case 1:
                ++counts.High;
                break;
            case 2:
                ++counts.Normal;
                break;
            case 3:
                ++counts.Low;
                break;
            default:
                break;
            }
        }
        const QStringList texts = ToDoCountTexts(counts, SonyEricssonPhone());
        // value() gives an empty string past the end of the list, so a shorter list of texts
        // clears the panels left over.
        for (int panel = 1; panel <= 5; ++panel)
            ui_->StatusBar->SetPanelText(panel, texts.value(panel - 1));
    }
    FitStatusBarPanels(ui_->StatusBar);
}

void TToDoListForm::ClipboardChanged()
{
    bool marked = false;
    // Other programs own the clipboard as well, and reading it may fail; that counts as holding no
    // to-dos.
    try {
        if (const QClipboard *clipboard = QApplication::clipboard())
            marked = IsToDoText(clipboard->text());
    } catch (...) {
        marked = false;
    }
    ClipboardHasToDos = marked;
    // Only the commands that read the clipboard follow the change; the
    // others keep what the last update said.
    const TToDoActionStates states = ToDoActionStates(Snapshot());
    ActionsTable->FollowRules([&states](const TActionRow &row) {
        TActionTable::TRowRule rule;
        if (qstrcmp(row.Name, "PasteButton") == 0 || qstrcmp(row.Name, "PasteItem") == 0)
            rule.Enabled = states.IsEnabled(row.Name);
        return rule;
    });
}

// ---- the window's own commands ------------------------------------------------------------

void TToDoListForm::HelpButtonClick()
{
    // Without a hook the button does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, ToDoHelpContext);
}

void TToDoListForm::SupportButtonClick()
{
    const TShellServices &services = host_.Services();
    OpenURL(SupportUrlOf(services));
}

// ---- the commands of the tool bar and the pop-up menu ---------------------------------------

void TToDoListForm::RunGuarded(const char *name, const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        // No failure crosses the event handler; one the command did not
        // show itself is shown here.
        TraceCaughtException(name);
        host_.ShowMessageBox(QMessageBox::Critical, Zandrel::CurrentExceptionMessage(), QMessageBox::Ok);
    }
    // Runs after success and failure alike, as a command that failed may still have changed rows
    // or the selection. It has a guard of its own because it stands outside the try block.
    Guarded(name, [this] { UpdateActions(); });
}

void TToDoListForm::ReadButtonClick()
{
    RunGuarded("ToDoListForm.ReadButtonClick", [this] { TransferCommandGroup->Read(); });
}

void TToDoListForm::WriteButtonClick()
{
    RunGuarded("ToDoListForm.WriteButtonClick", [this] { TransferCommandGroup->Write(); });
}

void TToDoListForm::AddButtonClick()
{
    RunGuarded("ToDoListForm.AddButtonClick", [this] { ListCommandGroup->Add(); });
}

void TToDoListForm::DeleteButtonClick()
{
    RunGuarded("ToDoListForm.DeleteButtonClick", [this] { ListCommandGroup->DeleteSelected(); });
}

void TToDoListForm::ClearButtonClick()
{
    RunGuarded("ToDoListForm.ClearButtonClick", [this] { ListCommandGroup->Clear(); });
}

void TToDoListForm::RestoreFromDeletedButtonClick()
{
    RunGuarded("ToDoListForm.RestoreFromDeletedButtonClick", [this] { ListCommandGroup->RestoreSelected(); });
}

void TToDoListForm::UpButtonClick()
{
    // Priority 1 is the highest, so raising means a step of -1: normal 2 becomes high 1.
    RunGuarded("ToDoListForm.UpButtonClick", [this] { ListCommandGroup->ChangePriority(-1); });
}

void TToDoListForm::DownButtonClick()
{
    RunGuarded("ToDoListForm.DownButtonClick", [this] { ListCommandGroup->ChangePriority(1); });
}

void TToDoListForm::LocPhoneItemClick(int tag)
{
    RunGuarded("ToDoListForm.LocPhoneItemClick", [this, tag] { ListCommandGroup->SetLocation(tag); });
}

void TToDoListForm::MarkChangedCurrentItemClick()
{
    RunGuarded("ToDoListForm.MarkChangedCurrentItemClick", [this] { ListCommandGroup->MarkChangedCurrent(); });
}

void TToDoListForm::MarkChangedSelectedItemClick()
{
    RunGuarded("ToDoListForm.MarkChangedSelectedItemClick", [this] { ListCommandGroup->MarkChangedSelected(); });
}

void TToDoListForm::MarkChangedAllItemClick()
{
    RunGuarded("ToDoListForm.MarkChangedAllItemClick", [this] { ListCommandGroup->MarkChangedAll(); });
}

void TToDoListForm::SelectAllToDoItemClick()
{
    RunGuarded("ToDoListForm.SelectAllToDoItemClick", [this] { ListCommandGroup->SelectAll(); });
}

void TToDoListForm::SelectDoneToDoItemClick(int tag)
{
    RunGuarded("ToDoListForm.SelectDoneToDoItemClick", [this, tag] { ListCommandGroup->SelectDone(tag); });
}

void TToDoListForm::TasksGridDblClick()
{
    RunGuarded("ToDoListForm.TasksGridDblClick", [this] { ListCommandGroup->EditFocusedTask(); });
}

void TToDoListForm::CopyButtonClick()
{
    RunGuarded("ToDoListForm.CopyButtonClick", [this] { TransferCommandGroup->Copy(); });
}

void TToDoListForm::PasteButtonClick()
{
    RunGuarded("ToDoListForm.PasteButtonClick", [this] { TransferCommandGroup->Paste(); });
}

void TToDoListForm::LoadButtonClick()
{
    RunGuarded("ToDoListForm.LoadButtonClick", [this] { TransferCommandGroup->Load(); });
}

void TToDoListForm::SaveButtonClick()
{
    RunGuarded("ToDoListForm.SaveButtonClick", [this] { TransferCommandGroup->Save(); });
}

void TToDoListForm::CopyToListClick(IPhone *target)
{
    RunGuarded("ToDoListForm.CopyToListClick", [this, target] { TransferCommandGroup->CopyTo(target); });
}

void TToDoListForm::MoveToListClick(IPhone *target)
{
    RunGuarded("ToDoListForm.MoveToListClick", [this, target] { TransferCommandGroup->MoveTo(target); });
}

// ---- IToDoContext --------------------------------------------------------------------------

T7650Calendar *TToDoListForm::ShownToDos() const
{
    // Looked up afresh at each call from the phone, so the commands do not depend on when Calendar
    // was last set.
    return Phone ? PhoneToDo(*Phone) : nullptr;
}

QList<int> TToDoListForm::SelectedRowIndexes() const
{
    int count = 0;
    const std::vector<bool> selected = SelectedRows(&count);
    QList<int> rows;
    rows.reserve(count);
    // The indexes come out in ascending order and hold only until rows are added, removed or
    // sorted.
    for (size_t row = 0; row < selected.size(); ++row)
        if (selected[row])
            rows.append(int(row));
    return rows;
}

int TToDoListForm::FocusedRowIndex() const
{
    const QModelIndex focused = ui_->TasksGrid->currentIndex();
    // -1 when no cell is current, the same value UpdateStatus uses.
    return focused.isValid() ? focused.row() : -1;
}

bool TToDoListForm::CellEditing() const
{
    return ui_->TasksGrid->Editing();
}

void TToDoListForm::BeginRowChanges()
{
    // The switch is a plain flag and does not count: with nested pairs the first EndRowChanges
    // turns repainting on again.
    ui_->TasksGrid->setUpdatesEnabled(false);
}

void TToDoListForm::EndRowChanges()
{
    ui_->TasksGrid->setUpdatesEnabled(true);
}

void TToDoListForm::FocusRow(int row, int column, bool select)
{
    const QModelIndex index = RowsModel->index(row, column);
    // A row or column outside the grid leaves the focus where it is.
    if (!index.isValid())
        return;
    // Selecting adds the row to those already selected; a caller that wants it alone calls
    // ClearRowSelection first. Without `select` just the focus moves.
    const QItemSelectionModel::SelectionFlags flags =
        select ? QItemSelectionModel::Select | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    ui_->TasksGrid->selectionModel()->setCurrentIndex(index, flags);
}

void TToDoListForm::ClearRowSelection()
{
    ui_->TasksGrid->selectionModel()->clearSelection();
}

void TToDoListForm::SelectRowIndexes(const QList<int> &rows)
{
    // All the rows go into one selection that is applied in one call, so the selection signal, and
    // with it UpdateActions, need not run for every row. Rows selected before stay selected.
    QItemSelection selection;
    for (int row : rows)
        selection.select(RowsModel->index(row, 0), RowsModel->index(row, TasksColumnCount - 1));
    ui_->TasksGrid->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void TToDoListForm::SelectAllRows()
{
    ui_->TasksGrid->selectAll();
}

void TToDoListForm::EditSubjectAt(int row)
{
    const QModelIndex subject = RowsModel->index(row, tcSubject);
    if (!subject.isValid())
        return;
    // The window and the grid get the focus before the editor opens; taking it afterwards could
    // end the edit at once.
    Guarded("ToDoListForm.EditSubjectAt", [this] {
        activateWindow();
        ui_->TasksGrid->setFocus();
    });
    ui_->TasksGrid->selectionModel()->setCurrentIndex(subject,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row is scrolled into view first, so that the editor opens over a cell the user can see.
    ui_->TasksGrid->scrollTo(subject, QAbstractItemView::PositionAtCenter);
    ui_->TasksGrid->edit(subject);
}

void TToDoListForm::SortRows()
{
    // Uses the order the header shows, which may come from the stored settings and not from a
    // click.
    RowsModel->Sort(HeaderColumn, SortOrderOf(HeaderDirection));
}

void TToDoListForm::RepaintToDoNode(IPhone *phone)
{
    // A phone without a to-do node has nothing in the tree to repaint.
    if (phone && phone->Nodes().ToDoNode)
        Guarded("ToDoListForm.RepaintToDoNode", [this, phone] { host_.Tree().Nodes().InvalidateNode(phone->Nodes().ToDoNode); });
}

void TToDoListForm::FocusGrid()
{
    Guarded("ToDoListForm.FocusGrid", [this] { ui_->TasksGrid->setFocus(); });
}

// ---- grid events ---------------------------------------------------------------------------

void TToDoListForm::SetHeaderSort(int column, int direction)
{
    // Two pairs are kept. HeaderColumn and HeaderDirection are what the header shows and the rows
    // follow; SortColumn and SortDirection belong to the last click and decide whether the next
    // one turns the order round.
    HeaderColumn = column;
    HeaderDirection = direction;
    ui_->TasksGrid->header()->setSortIndicator(column, SortOrderOf(direction));
}

void TToDoListForm::EndCellEditing()
{
    if (!ui_->TasksGrid->Editing())
        return;
    // The editor takes the focus; giving it to the grid ends the edit as
    // leaving the cell does.
    ui_->TasksGrid->setFocus();
    // Should the focus still be in the editor, or in a widget inside it, it is taken away
    // directly, so the edit ends in this case too.
    const auto *delegate = qobject_cast<const TTreeEditDelegate *>(ui_->TasksGrid->itemDelegate());
    QWidget *editor = delegate ? delegate->OpenEditor() : nullptr;
    if (QWidget *focus = QApplication::focusWidget(); editor && focus && (focus == editor || editor->isAncestorOf(focus)))
        focus->clearFocus();
}

void TToDoListForm::TasksGridHeaderClick(int column)
{
    // An open edit is finished before the rows can move under it.
    EndCellEditing();
    if (column != tcPriority && column != tcDone && column != tcSubject && column != tcDueDate) {
        // The header's own click handling must not move its sort mark.
        SetHeaderSort(HeaderColumn, HeaderDirection);
        return;
    }
    // A second click on the same column turns the order round. A new column keeps the direction:
    // after column 1 descending, a click on the subject sorts that descending as well.
    if (column == SortColumn)
        SortDirection = SortDirection == 0 ? 1 : 0;
    else
        SortColumn = column;
    SetHeaderSort(SortColumn, SortDirection);
    RowsModel->Sort(SortColumn, SortOrderOf(SortDirection));
    Guarded("ToDoListForm.TasksGridHeaderClick", [this] { UpdateActions(); });
}

void TToDoListForm::TasksGridFocusChanged()
{
    // While a cell is edited the states wait; TasksGridEdited brings them up to date after a
    // change.
    if (ui_->TasksGrid->Editing())
        return;
    Guarded("ToDoListForm.TasksGridFocusChanged", [this] { UpdateActions(); });
    // Kept only after UpdateActions, which compares the old number with the new one; set earlier,
    // it would hide a change in the number of rows.
    LastRowCount = RowsModel->RowCount();
}

void TToDoListForm::TasksGridChecked(int row)
{
    T7650CalendarToDo *entry = RowsModel->EntryAt(row);
    if (!entry)
        return;
    // In the deleted view a to-do that is no longer deleted has no place, so its row goes. In the
    // other views the row stays.
    if (DeletedView && !entry->Deleted) {
        const QModelIndex focused = ui_->TasksGrid->currentIndex();
        if (focused.isValid() && focused.row() == row) {
            // The focus goes to the row below, or above for the last one: with 5 rows, row 2 gives
            // 3 and row 4 gives 3. A single row gives -1, and the focus is not moved.
            const int next = row + 1 < RowsModel->RowCount() ? row + 1 : row - 1;
            if (next >= 0)
                ui_->TasksGrid->setCurrentIndex(RowsModel->index(next, focused.column()));
        }
        // The focus has moved by now; after the removal the rows below have new numbers and `next`
        // could name another to-do.
        RowsModel->RemoveRow(row);
        UpdateStatus(true);
    }
    Guarded("ToDoListForm.TasksGridChecked", [this] { UpdateActions(); });
    RepaintToDoNode();
}

void TToDoListForm::TasksGridEdited(const T7650CalendarToDo *entry, int column)
{
    // The entry is looked up again because this call was queued: the row it had during the edit
    // may have changed since.
    RowsModel->RefreshRow(RowsModel->RowOf(entry));
    // Only an edit in the sorted column can put the row out of order, so other edits leave the
    // rows in place.
    if (HeaderColumn == column)
        RowsModel->Sort(HeaderColumn, SortOrderOf(HeaderDirection));
    Guarded("ToDoListForm.TasksGridEdited", [this] { UpdateActions(); });
    RepaintToDoNode();
}

void TToDoListForm::RepaintToDoNode()
{
    if (Phone && Phone->Nodes().ToDoNode)
        Guarded("ToDoListForm.RepaintToDoNode", [this] { host_.Tree().Nodes().InvalidateNode(Phone->Nodes().ToDoNode); });
}

QList<T7650CalendarToDo *> TToDoListForm::GetAllEntries() const
{
    return RowsModel->Entries();
}

QList<T7650CalendarToDo *> TToDoListForm::GetSelectedEntries() const
{
    int count = 0;
    const std::vector<bool> selected = SelectedRows(&count);
    QList<T7650CalendarToDo *> entries;
    entries.reserve(count);
    // The entries come in the order of the rows; the list only points to them and does not own
    // them.
    for (size_t row = 0; row < selected.size(); ++row)
        if (selected[row])
            entries.append(RowsModel->EntryAt(int(row)));
    return entries;
}

// ---- looks and settings ------------------------------------------------------------------

int TToDoListForm::RowHeight() const
{
    return GridDelegate->GetRowHeight();
}

void TToDoListForm::ApplyFont()
{
    const QFont main = host_.MainFont();
    // Only family and size are taken from the main font; the grid keeps the other traits of its
    // own.
    QFont font = ui_->TasksGrid->font();
    font.setFamily(main.family());
    // Qt gives -1 for a font sized in pixels; the grid then keeps its size.
    if (main.pointSize() > 0)
        font.setPointSize(main.pointSize());
    ui_->TasksGrid->setFont(font);
    ui_->TasksGrid->header()->setFont(font);
    // For a grid font without a point size, QFontInfo supplies that of the font really used.
    const int size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    // The row height follows the font: 9 points give 9 * 2 + 4 = 22.
    GridDelegate->SetRowHeight(size * 2 + 4);
    // The rows are laid out again, since their height has changed.
    ui_->TasksGrid->doItemsLayout();
}

void TToDoListForm::UpdateLanguage()
{
    RowsModel->Retranslate();
}

std::array<int, 3> TToDoListForm::ColumnWidths() const
{
    // Keeping the default width for a subject that fills the view also tells LoadSettings to let
    // it fill again: it compares the stored width with that default.
    std::array<int, 3> kept = Widths;
    // While the subject takes the room the others leave, its width is the
    // window's, not the user's.
    if (ColumnFillsView(ui_->TasksGrid, tcSubject))
        kept[size_t(tcSubject - FirstStoredColumn)] = TToDoListSettings().Widths[size_t(tcSubject - FirstStoredColumn)];
    return kept;
}

void TToDoListForm::LoadSettings()
{
    // What the window shows now serves as the default, so a value missing in the registry changes
    // nothing.
    TToDoListSettings current;
    current.Widths = ColumnWidths();
    current.SortColumn = HeaderColumn;
    current.SortDirection = HeaderDirection;
    const TToDoListSettings stored = ReadToDoListSettings(current);
    Widths = stored.Widths;
    const TToDoListSettings designed;
    QList<int> unsized;
    for (size_t i = 0; i < Widths.size(); ++i) {
        const int column = FirstStoredColumn + int(i);
        // A width equal to the default counts as never set by the user. The subject is left out,
        // as it is handled below by filling the view.
        if (Widths[i] == designed.Widths[i] && column != tcSubject)
            unsized.append(column);
        // A column that fills the view gets its width from the view, so no stored one is forced on
        // it.
        if (!ColumnFillsView(ui_->TasksGrid, column))
            ui_->TasksGrid->header()->resizeSection(column, Widths[i]);
    }
    // The design's widths were measured in its narrow font and cut a due
    // date or an alarm in the desktop's: while the user has not sized them,
    // they fit what they show, and the subject takes the rest of the row.
    FitColumnsWhenShown(ui_->TasksGrid, unsized);
    if (Widths[size_t(tcSubject - FirstStoredColumn)] == designed.Widths[size_t(tcSubject - FirstStoredColumn)])
        FillViewWithColumn(ui_->TasksGrid, tcSubject);
    // Only the header takes the stored sort; the column of the last click
    // starts anew.
    SetHeaderSort(stored.SortColumn, stored.SortDirection);
}

void TToDoListForm::SaveSettings()
{
    TToDoListSettings settings;
    settings.Widths = ColumnWidths();
    settings.SortColumn = HeaderColumn;
    settings.SortDirection = HeaderDirection;
    QString error;
    // The window is closing, so a failure goes to the log and no box is shown.
    if (!SaveToDoListSettings(settings, &error))
        CallLogger.Log(QStringLiteral("ToDoListForm.SaveSettings - ") + error);
}

// ---- keys and messages ---------------------------------------------------------------------

bool TToDoListForm::TriggerIfEnabled(const char *name)
{
    QAction *action = ActionsTable->Action(name);
    // False tells the caller that the key was not used, be it for an unknown name or a disabled
    // command.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

bool TToDoListForm::TasksGridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys on the number pad carry this extra flag; without removing it, its Enter and Delete
    // would match neither test below.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QModelIndex focused = ui_->TasksGrid->currentIndex();
            // The picture, priority and done columns open no editor, yet the key still counts as
            // handled and does not reach the grid.
            if (focused.isValid() && focused.column() >= tcSubject)
                ui_->TasksGrid->edit(focused);
            return true;
        }
        case Qt::Key_Insert:
            // Insert and Delete count as handled even when the command is disabled, so the grid
            // does not see them.
            TriggerIfEnabled("AddButton");
            return true;
        case Qt::Key_Delete:
            TriggerIfEnabled("DeleteButton");
            return true;
        default:
            return false;
        }
    }
    // Ctrl must be the only modifier: Ctrl+Shift+C, for one, goes on to the grid.
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_Up:
        // With Ctrl a disabled command lets the key through, so the grid may still act on it.
        return TriggerIfEnabled("UpButton");
    case Qt::Key_Down:
        return TriggerIfEnabled("DownButton");
    case Qt::Key_Delete:
        return TriggerIfEnabled("DeleteButton");
    case Qt::Key_C:
        return TriggerIfEnabled("CopyButton");
    case Qt::Key_O:
        return TriggerIfEnabled("LoadButton");
    case Qt::Key_S:
        return TriggerIfEnabled("SaveButton");
    case Qt::Key_V:
        return TriggerIfEnabled("PasteButton");
    default:
        return false;
    }
}

bool TToDoListForm::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell is edited the keys belong to the editor: Delete must remove a letter there and
    // not the to-do.
    if (watched == ui_->TasksGrid && event->type() == QEvent::KeyPress && !ui_->TasksGrid->Editing()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (TasksGridKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TToDoListForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        switch (message->Msg) {
        case WM_UPDATE_PHONE_STATUS:
            // During an edit, or without a phone, the message is taken but changes nothing.
            if (Phone && !ui_->TasksGrid->Editing())
                Guarded("ToDoListForm.WMUpdatePhoneStatus", [this] { UpdateActions(); });
            return true;
        case WM_MAIN_FONT_CHANGED:
            Guarded("ToDoListForm.WMMainFontChanged", [this] { ApplyFont(); });
            return true;
        case WM_LANGUAGE_CHANGED:
            Guarded("ToDoListForm.WMLanguageChanged", [this] {
                // The actions get their new texts first; states, grid and counts follow, so the
                // whole window is in one language.
                ActionsTable->Retranslate();
                UpdateLanguage();
                UpdateActions();
                UpdateStatus(true);
            });
            return true;
        case WM_NEW_PHONE_CONNECTED:
            // The new phone becomes a possible target for copying and moving.
            Guarded("ToDoListForm.WMNewPhoneConnected", [this] { BuildPhoneMenus(); });
            return true;
        default:
            break;
        }
    }
    // Messages not handled above go on to QWidget like any other event.
    return QWidget::event(event);
}

void TToDoListForm::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, such as when a minimized window is
    // restored; the rows are still there and are not filled again.
    QWidget::showEvent(event);
    // A window shown for a phone's node fills itself; one shown without a
    // phone stays empty (the section switch reports that case itself).
    if (!event->spontaneous() && Phone)
        Guarded("ToDoListForm.FormShow", [this] { UpdateForm(); });
}

void TToDoListForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This sets the texts of the designed widgets only; the actions and the grid follow
    // WM_LANGUAGE_CHANGED.
    ui_->retranslateUi(this);
    // A screen reader names the title band by its caption.
    ui_->lbCaption->setAccessibleName(ui_->lbCaption->text());
}

// ---- registration --------------------------------------------------------------------------

void RegisterToDoWindow()
{
    // The function that makes the window and the section's description are registered under the
    // same key, nkToDo; a change of key must be made in both.
    RegisterSectionWindow(nkToDo,
                          [](IShellHost &host, QWidget *parent) -> QWidget * { return new TToDoListForm(host, parent); });
    TSectionRegistration section;
    section.Key = nkToDo;
    section.Trace = {QStringLiteral("ToDo"), QStringLiteral("ToDo - 1"), QStringLiteral("ToDo - reused")};
    // The to-do list's nodes are the calendar service's.
    section.NodeView = CalendarNodeView;
    RegisterSection(std::move(section));
}
