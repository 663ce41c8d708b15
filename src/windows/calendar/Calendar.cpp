/*
 * Runs the calendar section's window: an event list and a planner page over one phone's calendar.
 * UpdateForm, SetEntryFilter and SetFilterLocation refill the views and then bring commands and
 * status up to date. Command states flow one way: Snapshot gathers the window's state, rule
 * functions turn it into states and texts, and UpdateActions and UpdateStatus apply them. The
 * planner's controls are made late, so several methods test PlannerPaneWidget before touching
 * them. FormCreate and FormDestroy frame the window's life and set and clear the global pointers
 * to it.
 */
#include "windows/calendar/Calendar.h"

#include "ui_Calendar.h"
#include "ui_PlannerPane.h"

#include "contacts/exchange/ImportOptions.h"
#include "exchange/reports/FastExportFunctions.h"
#include "exchange/notes/LotusData.h"
#include "link/core/Guarded.h"
#include "link/core/Colors.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarNodes.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/FirstPaint.h"
#include "shell/MainIntf.h"
#include "shell/ReportMenus.h"
#include "shell/ShellHost.h"
#include "shell/WindowMessages.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/SelectedRowFlags.h"
#include "shell/controls/SplitterPlacement.h"
#include "windows/calendar/CalendarExportSelection.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/CalendarEventsDelegate.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendar/CalendarReportSide.h"
#include "windows/calendar/CalendarTransfer.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/PlannerPane.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

// FormDestroy clears this only while it still names the closing window, so the entry of a newer
// window survives the end of an older one. As a QPointer it also turns null when the widget is
// destroyed.
QPointer<TCalendarForm> CalendarForm;

namespace {

// The label's font over the caption's shadow, and while the mouse is on it.
constexpr TColor SwitchLabelColor = 9502719;

// A plain TColor keeps red in its lowest byte, then green, then blue: 9502719 is 0x90FFFF, which
// gives red 255, green 255 and blue 144. A value with a clSystemColor bit names a theme colour
// instead and is looked up in the palette; a name not listed here gets the window colour.
QColor CalendarColor(TColor color, const QPalette &palette)
{
    if (!(color & clSystemColor))
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    switch (color) {
    case clInfoBk:
        return palette.color(QPalette::ToolTipBase);
    case clWindow:
        return palette.color(QPalette::Base);
    case clBtnShadow:
        return palette.color(QPalette::Mid);
    default:
        return palette.color(QPalette::Window);
    }
}

// Relative luminance and contrast ratio of two colours, as the accessibility
// guidelines measure them.
double Luminance(const QColor &color)
{
    const auto channel = [](int value) {
        const double v = value / 255.0;
        // Undoes the sRGB curve, whose darkest part is a straight line and the rest a power. The
        // weighted sum below is meaningful on such linear values only.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The ratio
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text that people must read stands out from its ground at 4.5:1 at least.
constexpr double ReadableContrast = 4.5;

// The caption's shadow, darkened until the pale switch text reads on it: on
// the plain shadow of a light theme it did not (1.6:1).
QColor SwitchBackground(const QPalette &palette)
{
    QColor back = CalendarColor(clBtnShadow, palette);
    const QColor text = CalendarColor(SwitchLabelColor, palette);
    // A pass divides the colour's brightness by 1.15. The test for a value above 0 ends the loop
    // at black, which darker() cannot change any further.
    while (Contrast(text, back) < ReadableContrast && back.value() > 0)
        back = back.darker(115);
    return back;
}

// A list takes the main window's font family and size; its own style stays.
void TakeMainFontFamilyAndSize(QWidget *tree, const QFont &main)
{
    QFont font = tree->font();
    font.setFamily(main.family());
    // A font sized in pixels reports a point size of -1; the list then keeps its own size.
    if (main.pointSize() > 0)
        font.setPointSize(main.pointSize());
    tree->setFont(font);
}

// Minutes per planner row of the scale commands' tags 1-5.
constexpr int ScaleMinutes[] = {5, 10, 15, 30, 60};

// The phone keeps its to-dos in its calendar; a phone that cannot say
// keeps them apart.
bool CalendarPhoneSaysNewCommands(const IPhone &phone)
{
    // Any exception counts as no, and ReportSetup then names the calendar section alone.
    try {
        return UsesNewCalendarCommands(phone.GetModelNumber());
    } catch (...) {
        return false;
    }
}

// The context of this file's texts in the language files.
struct CalendarFormTexts
{
    Q_DECLARE_TR_FUNCTIONS(TCalendarForm)
};

} // namespace

// The order of the steps matters. The action table comes before the menus and actions taken from
// it, BtnFilterLocation exists before RetranslateOwnControls names it, and FormCreate runs last
// because it loads settings into the finished list, pages and action table.
TCalendarForm::TCalendarForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TCalendarForm>()), host_(host)
{
    ui_->setupUi(this);
    SetHelpContext(this, CalendarHelpContext);

    ActionsTable = std::make_unique<TActionTable>(*this, CalendarActionRows(), CalendarActionStyle(),
                                                  QList<QToolBar *>{ui_->ToolsCalendar});
    // The inspector lines up its values in columns.
    ui_->M->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SetupEventList();
    // The planner page's controls come when it first shows, if they have
    // not come after the window's first frame (showEvent).
    connect(ui_->PagesShowMode, &QStackedWidget::currentChanged, this, [this] {
        if (!PlannerShown())
            return;
        // Called for its effect: it makes the page's controls if they are not there yet. Code that
        // must not cause this tests PlannerPaneWidget first.
        PlannerPage();
        if (PlannerStale)
            Guarded("CalendarForm.RefreshPlanner", [this] { RefreshPlanner(); });
    });

    // Panel 0 holds the location filter's button, 1 and 2 the texts.
    auto *filterButton = new QToolButton(ui_->StatusCalendar);
    filterButton->setObjectName(QStringLiteral("BtnFilterLocation"));
    filterButton->setAutoRaise(true);
    filterButton->setPopupMode(QToolButton::InstantPopup);
    filterButton->setMenu(ActionsTable->Menu("PopupFilterLocation"));
    filterButton->setIcon(CalendarPicture("FilterLocation"));
    BtnFilterLocation = filterButton;
    // UpdateStatus writes to panels 1 and 2 by number, so the order of these three calls must
    // stay.
    ui_->StatusCalendar->AddPanel(filterButton, 20);
    ui_->StatusCalendar->AddTextPanel(200);
    ui_->StatusCalendar->AddTextPanel(200);

    TimerSplitter = new QTimer(this);
    TimerSplitter->setObjectName(QStringLiteral("TimerSplitter"));
    TimerSplitter->setSingleShot(true);
    TimerSplitter->setInterval(300);
    // A start() during the 300 ms begins them anew, so this runs once after the last of a quick
    // series of starts, turning the painting on again and repainting the group.
    connect(TimerSplitter, &QTimer::timeout, this, [this] {
        PlannerPaintOn = true;
        if (PlannerPaneWidget)
            PlannerPage().CalendarGroup->update();
    });

    {
        QPalette palette = ui_->LabelSwitchTo->palette();
        const QColor back = SwitchBackground(palette);
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Button, back);
        ui_->LabelSwitchTo->setPalette(palette);
        // Comes after the palette is set, because SetLabelSwitchColor reads the Button colour back
        // as the ground it measures the hover text against.
        SetLabelSwitchColor(false);
    }
    ui_->LabelSwitchTo->installEventFilter(this);
    connect(ui_->LabelSwitchTo, &QPushButton::clicked, this, &TCalendarForm::LabelSwitchToClick);

    // Form keys that work wherever the focus is in the window.
    auto *toggleInspector = new QAction(this);
    toggleInspector->setObjectName(QStringLiteral("ToggleInspectorKey"));
    toggleInspector->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    toggleInspector->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // isHidden() tells whether the inspector itself was hidden. The opposite of isVisible() would
    // also be true while a parent is hidden, and the key would then toggle the wrong way.
    connect(toggleInspector, &QAction::triggered, this, [this] { ui_->M->setVisible(ui_->M->isHidden()); });
    addAction(toggleInspector);
    auto *togglePhotos = new QAction(this);
    togglePhotos->setObjectName(QStringLiteral("TogglePhotosKey"));
    togglePhotos->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F12));
    togglePhotos->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(togglePhotos, &QAction::triggered, this, [this] { ShowPhotosExecute(); });
    addAction(togglePhotos);
    // Find answers in the whole main window while the calendar shows, as
    // the other sections' Find does: after a switch the focus is still in
    // the phone tree.
    if (QAction *find = ActionsTable->Action("ActionFindCalendar"))
        find->setShortcutContext(Qt::WindowShortcut);

    RetranslateOwnControls();
    FormCreate();
}

// After SectionClosing this does nothing more, as FormDestroy lets a second call return at once.
TCalendarForm::~TCalendarForm()
{
    FormDestroy();
}

// ---- life cycle ----------------------------------------------------------------------

void TCalendarForm::FormCreate()
{
    CallLogger.Log("CalendarForm.CreateForm");
    CalendarForm = this;
    PlannerPaintOn = true;
    FilterLocationBits = cflAll;
    ShowPhotosOn = false;
    ShowAdvancedSubjectOn = false;
    EntryFilterValue = cefAllEntries;
    // The phone and its calendar are taken before the view and the settings are applied, so those
    // steps already find them.
    TakePhone(host_.Phone());

    // Gives the planner a defined view first; settings with a PlannerView outside 0 to 3 then
    // leave this one standing.
    Guarded("CalendarForm.CreateForm view", [this] { ViewExecute(1); });
    Guarded("CalendarForm.CreateForm settings", [this] { LoadSettings(); });
    // The contact index is built when the window shows (UpdateForm).
    ApplyInfoColors();
    ReportSide = MakeCalendarReportSide(*this);
    // The report code receives a bare pointer while ReportSide keeps the ownership, so FormDestroy
    // has to withdraw it before the window goes.
    SetReportCalendarSide(ReportSide.get());
    CallLogger.Log("Exit - CalendarForm.CreateForm");
}

void TCalendarForm::FormDestroy()
{
    if (Destroyed)
        return;
    Destroyed = true;
    CallLogger.Log("CalendarForm.FormDestroy");
    setEnabled(false);
    // Saved before anything is taken down, since the columns, sizes and page are read from the
    // live controls.
    Guarded("CalendarForm.SaveSettings", [this] { SaveSettings(); });
    // The entries outlive the window: none keeps a handle to its rows.
    Guarded("CalendarForm.FormDestroy list", [this] { Events->Clear(); });
    ContactIndexTimer->stop();
    Photos.ClearIndex();
    // The registration is withdrawn only if it is still this window's own; another window may have
    // registered its side since.
    if (ReportCalendarSide() == ReportSide.get())
        SetReportCalendarSide(nullptr);
    if (CalendarForm == this)
        CalendarForm = nullptr;
    CallLogger.Log("Exit - CalendarForm.FormDestroy");
}

void TCalendarForm::LoadSettings()
{
    Settings = ReadCalendarWindowSettings();
    FilterLocationBits = Settings.FilterLocation;
    // A stored page number that the stack does not have is ignored, and the page set in the form
    // stays.
    if (Settings.CurrentView >= 0 && Settings.CurrentView < ui_->PagesShowMode->count())
        ui_->PagesShowMode->setCurrentIndex(Settings.CurrentView);
    // The settings count the views from 0 while ViewExecute takes tags from 1: a stored 2 becomes
    // tag 3, which sets view 2 again.
    if (Settings.PlannerView >= 0 && Settings.PlannerView <= 3)
        ViewExecute(Settings.PlannerView + 1);
    ShowPhotosOn = Settings.ShowPhotos;
    ShowAdvancedSubjectOn = Settings.ShowAdvancedSubject;
    PutIntoCalendarOptions(Settings);
    ApplyNoteInfo(Settings.PlannerViewNote);
    // The planner page's splitter and to-do list take theirs as the page's
    // controls are made (MakePlannerPane).
    SetButtonGlyph("BtnScale", "PopupScale");
    ApplyListSettings();
}

// Writes back the same Settings that LoadSettings read, with the live values laid over them. A
// value that cannot be taken now, such as the width of a hidden panel, therefore keeps what was
// stored before. A failed save is logged and goes no further.
void TCalendarForm::SaveSettings()
{
    Settings.FilterLocation = FilterLocationBits;
    Settings.CurrentView = ui_->PagesShowMode->currentIndex();
    Settings.PlannerView = PlannerViewIndex;
    Settings.PlannerViewNote = CalendarOptions.PlannerViewNote;
    Settings.PlannerScale = CalendarOptions.PlannerScale;
    Settings.ShowPhotos = ShowPhotosOn;
    Settings.ShowAdvancedSubject = ShowAdvancedSubjectOn;
    Settings.CalendarSummaryDayCount = CalendarOptions.CalendarSummaryDayCount;
    KeepListSettings();
    // A panel never laid out (or never made) has no width of its own to keep.
    if (const TPlannerPane *pane = PlannerPaneWidget) {
        const Ui::TPlannerPane &page = pane->Controls();
        // isVisible() is false as well when the whole window or the planner page is hidden; the
        // stored width then stays.
        if (page.PanelCalGroup->isVisible() && page.PanelCalGroup->width() > 0)
            Settings.CalGroupWidth = page.PanelCalGroup->width();
        if (page.TreeToDo->isVisible() && page.TreeToDo->height() > 0)
            Settings.ToDoHeight = page.TreeToDo->height();
    }
    QString error;
    if (!SaveCalendarWindowSettings(Settings, &error))
        CallLogger.Log(QStringLiteral("CalendarForm.SaveSettings - ") + error);
}

// Phone and Calendar change together, and without a phone both are null. Calendar can also be null
// on its own account, so code that reads entries tests Calendar, not Phone. The option for deleted
// entries is passed on here because it belongs to the calendar object, which may differ from the
// last one.
void TCalendarForm::TakePhone(IPhone *phone)
{
    Phone = phone;
    Calendar = phone ? PhoneCalendar(*phone) : nullptr;
    if (Calendar)
        Calendar->ReturnDeleted = CalendarOptions.ReturnDeleted;
}

// ---- the section switch ----------------------------------------------------------------

void TCalendarForm::SectionReused(const TSectionTarget &)
{
    InitForm();
}

void TCalendarForm::SetSectionTarget(const TSectionTarget &target)
{
    // The phone goes first: SetEntryFilter updates the commands and the status at once, and these
    // read Phone and Calendar.
    TakePhone(target.Phone);
    SetEntryFilter(target.Phone ? CalendarEntryFilterOf(*target.Phone, target.Node) : int(cefAllEntries));
}

void TCalendarForm::SectionUpdate(const TSectionTarget &)
{
    UpdateForm();
}

void TCalendarForm::SectionClosing()
{
    FormDestroy();
}

// ---- the fills -------------------------------------------------------------------------

void TCalendarForm::InitForm()
{
    CallLogger.Log("CalendarForm.InitForm");
    // Brings details, commands, status and row heights up to date without refilling the views,
    // which is left to UpdateForm.
    Guarded("CalendarForm.InitForm", [this] {
        ClearDetails();
        UpdateAddActions();
        UpdateActions();
        UpdateStatus();
        RecomputeRowHeights();
    });
    CallLogger.Log("Exit - CalendarForm.InitForm");
}

void TCalendarForm::UpdateForm()
{
    // Cleared at the start, so that an update arriving before the deferred pass of showEvent makes
    // that pass skip its own.
    UpdatePending = false;
    CallLogger.Log("CalendarForm.UpdateForm");
    Guarded("CalendarForm.UpdateForm", [this] {
        ApplyPlannerOptions();
        TakePhone(host_.Phone());
        BuildContactIndex();
        // The entries are marked before UpdateActions, whose snapshot asks the calendar whether it
        // has outdated ones.
        if (Calendar)
            Calendar->MarkOutdated(CalendarOptions.MarkOutdatedAfterDays, EntryFilterValue);
        FillEventList();
        RefreshPlanner();
        ClearDetails();
        // The menus first: Print is enabled by what its menu offers.
        BuildReportMenus();
        UpdateAddActions();
        UpdateActions();
        UpdateStatus();
        RecomputeRowHeights();
        ResetFindPosition();
    });
    CallLogger.Log("Exit - CalendarForm.UpdateForm");
}

void TCalendarForm::SetEntryFilter(int filter)
{
    CallLogger.Log(QByteArray("CalendarForm.SetEntryFilter ") + QByteArray::number(filter));
    EntryFilterValue = filter;
    Guarded("CalendarForm.SetEntryFilter", [this] {
        // A window not shown yet is filled once, by UpdateForm as it shows.
        if (isVisible()) {
            FillEventList();
            RefreshPlanner();
        }
        SetListColumnsForFilter();
        UpdateAddActions();
        UpdateActions();
        UpdateStatus();
        ResetFindPosition();
    });
}

void TCalendarForm::SetFilterLocation(int bits)
{
    Guarded("CalendarForm.SetFilterLocation", [this, bits] {
        // With unchanged bits the list keeps its rows, but the planner, the commands and the
        // status are renewed all the same.
        if (bits != FilterLocationBits) {
            FilterLocationBits = bits;
            FillEventList();
        }
        RefreshPlanner();
        RecomputeRowHeights();
        UpdateAddActions();
        UpdateActions();
        UpdateStatus();
        ResetFindPosition();
    });
}

// ---- commands' states and status ---------------------------------------------------------

TCalendarSnapshot TCalendarForm::Snapshot() const
{
    // The command rules judge by this copy and not by the controls, so whatever a rule needs to
    // know has to be gathered here. UpdateActions, UpdateAddActions, UpdateStatus and Allows each
    // take a fresh one, hence they must run after the change they are to show.
    TCalendarSnapshot s;
    s.PhoneSet = Phone != nullptr;
    s.Connected = Phone && Phone->IsConnected();
    s.Page = ui_->PagesShowMode->currentIndex();
    s.Filter = EntryFilterValue;
    s.FilterLocation = FilterLocationBits;
    s.ListRows = Events->rowCount();
    s.ListHasFocusedRow = ui_->TreeEvents->currentIndex().isValid();
    ListSelection(&s.ListSelected);
    // A planner that has not been made counts as nothing selected; calling PlannerPage() here
    // would make it just to count.
    s.PlannerSelected = PlannerPaneWidget ? int(PlannerPaneWidget->Controls().PlannerEvents->SelectedItems().size()) : 0;
    const IPhoneList *phones = host_.Services().Phones;
    s.KnownPhones = phones ? phones->Count() : 0;
    s.OutlookVersion = GetOutlookVersion();
    s.NotesInstalled = TLotusStorage::IsNotesInstalled();
    s.HasOutdated = Calendar && Calendar->GetHasOutdated();
    int model = 0;
    try {
        // Without a phone the family is that of model 0. A phone that throws when asked for its
        // model number goes to OtherUIQ, so a snapshot can still be completed.
        model = Phone ? Phone->GetModelNumber() : 0;
        s.Family = CalendarFamilyOf(model);
    } catch (...) {
        s.Family = TCalendarFamily::OtherUIQ;
    }
    s.ShowPhotos = ShowPhotosOn;
    s.ShowAdvancedSubject = ShowAdvancedSubjectOn;
    s.PlannerScale = CalendarOptions.PlannerScale;
    s.PrintOffered = !ActionsTable->Menu("PrintPopup")->isEmpty();
    return s;
}

void TCalendarForm::UpdateAddActions()
{
    const TCalendarSnapshot s = Snapshot();
    const TCalendarAddActions add = CalendarAddActions(s.Family, EntryFilterValue);
    // One action stands in both menus, so its bold font marks both.
    for (const QByteArray &name : CalendarAddActionNames()) {
        QAction *action = ActionsTable->Action(name);
        action->setVisible(add.Shown.contains(name));
        QFont font = action->font();
        // Set to false as well as true, so that the action which was the default under the last
        // filter loses its bold.
        font.setBold(name == add.Default);
        action->setFont(font);
    }
}

void TCalendarForm::UpdateActions()
{
    const TCalendarActionStates states = CalendarActionStates(Snapshot());
    ActionsTable->FollowRules([&states](const TActionRow &row) {
        const TCalendarActionState state = states.State(row.Name);
        return TActionTable::TRowRule{.Enabled = state.Enabled, .Visible = state.Visible, .Checked = state.Checked};
    });
    // The rules make the caption, because it depends on the page shown; the accessible name must
    // change along with it.
    ui_->LabelSwitchTo->setText(states.SwitchCaption);
    ui_->LabelSwitchTo->setAccessibleName(states.SwitchCaption);
    UpdateCalendarMenu();
}

void TCalendarForm::UpdateStatus()
{
    // Without a calendar the counts keep their initial values, and the texts are still made and
    // shown.
    TCalendarCounts counts;
    if (Calendar)
        counts = Calendar->CountEntries(CountsDeleted(EntryFilterValue), CountedKinds(EntryFilterValue));
    const TCalendarSnapshot s = Snapshot();
    // Rows count from 0, so -1 stands for no focused row.
    const int focused = ui_->TreeEvents->currentIndex().isValid() ? ui_->TreeEvents->currentIndex().row() : -1;
    const TCalendarStatusTexts texts = CalendarStatusTexts(counts, s.ListSelected, focused);
    ui_->StatusCalendar->SetPanelText(1, texts.Position);
    ui_->StatusCalendar->SetPanelText(2, texts.Counts);
    ui_->lblCaptionInfo->setText(texts.CaptionInfo);
    // Fitted last, once the new texts are in the panels.
    FitStatusBarPanels(ui_->StatusCalendar);
}

void TCalendarForm::UpdateCalendarMenu()
{
    host_.UpdateStatusBar();
}

// Maps the menu command to the action with the same effect and judges it on a fresh snapshot, not
// on the state the button last showed.
bool TCalendarForm::Allows(TCalendarMenuCommand command) const
{
    const char *rule = nullptr;
    switch (command) {
    case TCalendarMenuCommand::ReadAll: rule = "ActionReadAllCalendar"; break;
    case TCalendarMenuCommand::WriteAll: rule = "ActionWriteAllCalendar"; break;
    case TCalendarMenuCommand::DeleteSelected: rule = "ActionDeleteEvents"; break;
    case TCalendarMenuCommand::DeleteAll: rule = "ActionDeleteAllEvents"; break;
    }
    // A command the rules leave alone is on, as its row was built.
    return CalendarActionStates(Snapshot()).State(rule).Enabled.value_or(true);
}

void TCalendarForm::Run(TCalendarMenuCommand command)
{
    // Tested here too, so a command whose conditions ended after its menu was shown, for instance
    // by a phone disconnecting, does nothing.
    if (!Allows(command))
        return;
    switch (command) {
    case TCalendarMenuCommand::ReadAll: EntryCommands().Read(true); break;
    case TCalendarMenuCommand::WriteAll: WriteAllExecute(); break;
    case TCalendarMenuCommand::DeleteSelected: EntryCommands().Delete(false); break;
    case TCalendarMenuCommand::DeleteAll: EntryCommands().Delete(true); break;
    }
}

// Gives a flag for a row and, in `count`, how many are selected. Without a selection model or a
// model the result is empty and the count 0, so a caller must compare a row with the size before
// it indexes.
std::vector<bool> TCalendarForm::ListSelection(int *count) const
{
    *count = 0;
    const QItemSelectionModel *selection = ui_->TreeEvents->selectionModel();
    if (!selection || !ui_->TreeEvents->model())
        return {};
    return SelectedRowFlags(selection, ui_->TreeEvents->model()->rowCount(), count);
}

// Two or more selected rows narrow the report to themselves; with none or one selected, the whole
// list goes in. In a list of 10 rows, 3 selected give 3 entries, while 1 selected gives all 10.
QSet<const T7650CalendarBasicEntry *> TCalendarForm::ReportEntries() const
{
    int selected = 0;
    const std::vector<bool> rows = ListSelection(&selected);
    QSet<const T7650CalendarBasicEntry *> entries;
    for (int row = 0; row < Events->rowCount(); ++row) {
        if (selected < 2 || (size_t(row) < rows.size() && rows[size_t(row)]))
            entries.insert(Events->EntryAt(row));
    }
    return entries;
}

// Collects the entries anew at each call, so it answers for the selection of this moment. The
// filter made by ReportSetup keeps one collected set for a whole run instead.
bool TCalendarForm::IsEntryInReport(T7650CalendarBasicEntry &entry) const
{
    return EntryMatchesFilter(EntryFilterValue, entry) && ReportEntries().contains(&entry);
}

TCalendarReportSetup TCalendarForm::ReportSetup() const
{
    TCalendarReportSetup setup;
    setup.Phone = Phone;
    setup.Sections = {rsCalendar};
    if (Phone && CalendarPhoneSaysNewCommands(*Phone))
        setup.Sections = {rsToDo, rsCalendar};
    // Taken once a run: the list and its selection as the run starts.
    setup.EntryFilter = [filter = EntryFilterValue, entries = ReportEntries()](T7650CalendarBasicEntry &entry) {
        // The set compares entries by address, so an equal copy of a listed entry does not pass.
        return EntryMatchesFilter(filter, entry) && entries.contains(&entry);
    };
    return setup;
}

void TCalendarForm::BuildReportMenus()
{
    // "Export selected" takes the selected rows only, even a single one.
    const auto source = [this](bool selectedOnly, const void *, ReportSectionId, TReportSource &report) {
        // The setup is made inside the source and not captured from outside, so a report gets the
        // filter and selection of the moment it asks, not those from when the menus were built.
        const TCalendarReportSetup setup = selectedOnly ? GetExportSelectionSource(*this) : ReportSetup();
        report.Phone = setup.Phone;
        report.Filter = [filter = setup.EntryFilter](const void *item) {
            // The report side passes items as const void *, while the filter takes a plain
            // reference, hence the two casts. The pointer must be that of a
            // T7650CalendarBasicEntry itself, as nothing checks it here.
            return filter(*static_cast<T7650CalendarBasicEntry *>(const_cast<void *>(item)));
        };
    };
    const TCalendarReportSetup setup = ReportSetup();
    QList<ReportSectionId> sections;
    for (const int section : setup.Sections)
        sections.append(ReportSectionId(section));
    // In the call that follows, the leading :: picks the shared function; the bare name would find
    // this method.
    const TWindowReportMenus menus{ActionsTable->Menu("PopupExport"), ActionsTable->Menu("MiExpSel"),
                                   ActionsTable->Menu("PrintPopup")};
    ::BuildReportMenus(this, menus, sections, source);
    QList<QAction *> fileExports;
    for (const char *name : {"ActionExportHTML", "ActionExportTextTab", "ActionExportTextFixed", "ActionExportCSV",
                             "ActionExportExcel", "ActionExportRTF", "ActionExportXML"})
        fileExports.append(ActionsTable->Action(name));
    ShowExportItems(fileExports, {menus.Export, menus.ExportSelected, menus.Print});
}

// ---- handlers ------------------------------------------------------------------------------

void TCalendarForm::WriteAllExecute()
{
    // The calendar is never written to the phone; the states are brought up
    // to date in case the phone came or went.
    if (Phone && Phone->IsConnected())
        UpdateActions();
}

void TCalendarForm::ViewExecute(int tag)
{
    // Tags 1 to 4 stand for views 0 to 3; any other tag leaves the view alone.
    if (tag < 1 || tag > 4)
        return;
    SetPlannerView(tag - 1);
}

void TCalendarForm::ScaleExecute(int tag)
{
    // The range matches the five entries of ScaleMinutes and keeps the index inside the table: tag
    // 3 reads entry 2, which is 15 minutes a row.
    if (tag < 1 || tag > 5)
        return;
    CalendarOptions.PlannerScale = ScaleMinutes[tag - 1];
    SetButtonGlyph("BtnScale", "PopupScale");
    ApplyPlannerOptions();
    RefreshPlanner();
    UpdateActions();
}

void TCalendarForm::ViewNoteInfoExecute()
{
    ApplyNoteInfo(!CalendarOptions.PlannerViewNote);
}

void TCalendarForm::ApplyNoteInfo(bool shown)
{
    // The option holds the state, so it is set even while there is no planner pane to show or hide
    // the note in.
    CalendarOptions.PlannerViewNote = shown;
    ActionsTable->Action("ActionViewNoteInfo")->setChecked(shown);
    if (PlannerPaneWidget)
        PlannerPage().PanelViewNote->setVisible(shown);
}

void TCalendarForm::ShowPhotosExecute()
{
    SetShowPhotos(!ShowPhotosOn);
    // Read after SetShowPhotos, so the option receives the state that call left behind.
    CalendarOptions.ShowPhotos = ShowPhotosOn;
}

void TCalendarForm::ShowAdvancedSubjectExecute()
{
    // The new state goes to the flag that Snapshot and SaveSettings read, to the shared option and
    // to the list's look. The row heights are updated after that, when the look already has it.
    ShowAdvancedSubjectOn = !ShowAdvancedSubjectOn;
    CalendarOptions.ShowAdvancedSubject = ShowAdvancedSubjectOn;
    Events->Look.AdvancedSubject = ShowAdvancedSubjectOn;
    UpdateRowHeights();
    Guarded("CalendarForm.ShowAdvancedSubject", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

void TCalendarForm::ShowAllEventsExecute()
{
    SetFilterLocation(cflAll);
}

void TCalendarForm::ToggleFilterLocation(int bit)
{
    // Exclusive or flips the given bit and leaves the others: 5 with bit 4 becomes 1, and the same
    // call again restores 5.
    SetFilterLocation(FilterLocationBits ^ bit);
}

void TCalendarForm::LabelSwitchToClick()
{
    ui_->ToolsCalendar->setVisible(true);
    // Page 0 leads to 1 and any other page to 0. The page changes before UpdateActions, because
    // the new caption and states come from a snapshot that reads the page number.
    ui_->PagesShowMode->setCurrentIndex(ui_->PagesShowMode->currentIndex() == 0 ? 1 : 0);
    Guarded("CalendarForm.LabelSwitchToClick", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

// Gives the drop-down button the icon of the first checked item in its menu. If none is checked,
// or the bar has no such entry, the icon stays as it was.
void TCalendarForm::SetButtonGlyph(const char *button, const char *menu)
{
    // On the bar's entry, so that the overflow shows it too.
    QAction *target = ActionsTable->DropDownEntry(button);
    if (!target)
        return;
    for (QAction *item : ActionsTable->Menu(menu)->actions()) {
        if (item->isChecked()) {
            target->setIcon(item->icon());
            return;
        }
    }
}

// ---- looks ------------------------------------------------------------------------------

void TCalendarForm::ApplyInfoColors()
{
    if (!PlannerPaneWidget)
        return;
    Ui::TPlannerPane &page = PlannerPage();
    for (QWidget *panel : {static_cast<QWidget *>(page.PanelViewNote), static_cast<QWidget *>(page.PanelViewNotePhoto),
                           static_cast<QWidget *>(page.PanelViewNoteInfo)}) {
        QPalette palette = panel->palette();
        // InfoColor may name a theme colour, so it is resolved against the panel's own palette.
        palette.setColor(QPalette::Window, CalendarColor(CalendarOptions.InfoColor, palette));
        panel->setPalette(palette);
    }
    page.PanelViewNotePhoto->setVisible(ShowPhotosOn);
}

void TCalendarForm::ApplyFont()
{
    Guarded("CalendarForm.ApplyFont", [this] {
        TakeMainFontFamilyAndSize(ui_->TreeEvents, host_.MainFont());
        // ApplyPlannerFont goes through PlannerPage(), which would make the pane just for a font.
        if (PlannerPaneWidget)
            ApplyPlannerFont();
    });
}

void TCalendarForm::ApplyPlannerFont()
{
    const QFont main = host_.MainFont();
    TakeMainFontFamilyAndSize(PlannerPage().TreeToDo, main);
    // Unlike the to-do list, the planner takes the family alone and keeps its own size.
    QFont planner = PlannerPage().PlannerEvents->font();
    planner.setFamily(main.family());
    PlannerPage().PlannerEvents->setFont(planner);
}

void TCalendarForm::SetLabelSwitchColor(bool hover)
{
    QPalette palette = ui_->LabelSwitchTo->palette();
    QColor text = CalendarColor(SwitchLabelColor, palette);
    // The window colour while the mouse is on it, where that reads too.
    if (hover) {
        const QColor window = CalendarColor(clWindow, palette);
        // The window colour of a dark theme may not reach 4.5:1 on the darkened ground. White then
        // takes its place, being the colour with the most contrast a light text can have.
        text = Contrast(window, palette.color(QPalette::Button)) >= ReadableContrast ? window : QColor(Qt::white);
    }
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    ui_->LabelSwitchTo->setPalette(palette);
}

// ---- events -----------------------------------------------------------------------------

bool TCalendarForm::event(QEvent *event)
{
    // A message handled below returns true and ends here; other window messages and ordinary
    // events go on to QWidget.
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        switch (message->Msg) {
        case WM_UPDATE_PHONE_STATUS:
            Guarded("CalendarForm.WMUpdatePhoneStatus", [this] { UpdateActions(); });
            return true;
        case WM_MAIN_FONT_CHANGED:
            Guarded("CalendarForm.WMMainFontChanged", [this] {
                ApplyFont();
                // Follows ApplyFont, since the heights have to fit the new font.
                RecomputeRowHeights();
                FitStatusBarPanels(ui_->StatusCalendar);
            });
            return true;
        case WM_LANGUAGE_CHANGED:
            Guarded("CalendarForm.WMLanguageChanged", [this] {
                // Renews the texts of the action table, after which UpdateActions and UpdateStatus
                // make the rule-based ones again. The form's own texts follow Qt's LanguageChange
                // event in changeEvent.
                ActionsTable->Retranslate();
                UpdateActions();
                UpdateStatus();
            });
            return true;
        case WM_OPTIONS_CHANGED:
            Guarded("CalendarForm.WMOptionsChanged", [this] {
                // The new number of days is applied to the entries before UpdateActions asks
                // whether any are outdated.
                if (Calendar)
                    Calendar->MarkOutdated(CalendarOptions.MarkOutdatedAfterDays, EntryFilterValue);
                RefreshPlanner();
                ApplyPlannerOptions();
                UpdateActions();
                UpdateStatus();
            });
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

bool TCalendarForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->LabelSwitchTo) {
        switch (event->type()) {
        case QEvent::Enter:
            SetLabelSwitchColor(true);
            break;
        case QEvent::Leave:
            SetLabelSwitchColor(false);
            break;
        default:
            break;
        }
    }
    // The filter just watches: the event goes on, so the button still receives Enter and Leave for
    // its own drawing.
    return QWidget::eventFilter(watched, event);
}

void TCalendarForm::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier, so that one is let through. With Ctrl, Shift
    // or Alt held the key goes to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        QAction *edit = ActionsTable->Action("ActionEditEvent");
        if (edit->isEnabled())
            edit->trigger();
        // Accepted even when editing is disabled, so the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCalendarForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // contents are still there and need no refill.
    if (event->spontaneous())
        return;
    // The planner page's controls, when no one has needed them yet, come
    // in a pass of their own after the first frame (and after the list).
    const auto makePlannerPaneAfter = [this] {
        // Queued, so the pane is made in a later turn of the event loop and not in the one that
        // fills the list.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested when the call runs, not when it is queued: by then a switch to the
                // planner may have made the pane, or the section may have closed.
                if (!PlannerPaneWidget && !Destroyed)
                    MakePlannerPane();
            },
            Qt::QueuedConnection);
    };
    // Only the first show is put off, and only above DeferredUpdateEntries entries; later shows go
    // straight to UpdateForm, however large the calendar.
    if (!ShownOnce && Calendar && Calendar->GetCount() > DeferredUpdateEntries) {
        // The first frame shows the window as made; its list and planner
        // come in the pass after that frame, so that neither pass is long.
        // A section update meanwhile does the update itself.
        ShownOnce = true;
        // Tells the later pass that the fill is still due; UpdateForm clears it, whoever calls it
        // first.
        UpdatePending = true;
        AfterNextFrame(this, [this, makePlannerPaneAfter] {
            if (UpdatePending && !Destroyed)
                UpdateForm();
            makePlannerPaneAfter();
        });
        return;
    }
    // Tested before the flag is set below, so the pane is asked for on the first show alone.
    if (!ShownOnce)
        AfterNextFrame(this, makePlannerPaneAfter);
    ShownOnce = true;
    UpdateForm();
}

void TCalendarForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This resets the texts of the controls from the form file; those made in code are unknown to
    // it and follow in the next call.
    ui_->retranslateUi(this);
    RetranslateOwnControls();
}

void TCalendarForm::RetranslateOwnControls()
{
    // At 1,024 pixels the bar's last buttons (Help among them) are reached
    // only through its overflow.
    NameBarOverflow(ui_->ToolsCalendar, CalendarFormTexts::tr("More calendar tools"));
    BtnFilterLocation->setToolTip(CalendarFormTexts::tr("Filter events by location"));
    BtnFilterLocation->setAccessibleName(CalendarFormTexts::tr("Filter events by location"));
    // Copied from the caption, so the two agree until UpdateActions sets both again.
    ui_->LabelSwitchTo->setAccessibleName(ui_->LabelSwitchTo->text());
}
