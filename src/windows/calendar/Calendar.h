#pragma once
// TCalendarForm: the section window of a phone's calendar, shown for the
// calendar node, its entry-kind nodes and its "Deleted items". It keeps the
// entry and location filters, the layout between runs, the window's side of
// the command rules (the snapshot they read, the states put onto the
// controls, the status texts) and its answers to the main window's messages.
// The entry list, the planner and the "Calendar Now" page are filled by
// their own parts as they come; until then their places are kept.

#include "shell/SectionForms.h"
#include "windows/calendar/CalendarActionRules.h"
#include "windows/calendar/CalendarActions.h"
#include "windows/calendar/CalendarClasses.h"
#include "windows/calendar/CalendarContactPhotos.h"
#include "windows/calendar/CalendarDropSection.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarSettings.h"
#include "windows/calendar/CalendarSummaries.h"

#include <QDate>

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class IReportCalendarSide;
class IShellHost;
class QDateTime;
class QTimer;
class T7650CalendarBasicEntry;
class TCalendarEventsDelegate;
class TCalendarEventsModel;
class TCalendarTransfer;
class TPlannerPane;
class TSymbianCalendar;

namespace Ui {
class TCalendarForm;
class TPlannerPane;
}

// The calendar window's help topic (F1 and its Help button).
inline constexpr int CalendarHelpContext = 42000;

// What the window hands the report module for one run: the phone, the
// sections reported on (the to-do list beside the calendar on phones that
// keep their to-dos in it), no identifier list, and the entries taken.
struct TCalendarReportSetup
{
    IPhone *Phone = nullptr;
    QList<int> Sections;
    std::function<bool(T7650CalendarBasicEntry &entry)> EntryFilter;
};

// The window's commands the main window's Calendar menu runs in its stead
// while the window shows.
enum class TCalendarMenuCommand { ReadAll, WriteAll, DeleteSelected, DeleteAll };

// What the main window's Calendar menu asks of the calendar window while it
// is the active section window.
class ICalendarMenuWindow
{
public:
    virtual ~ICalendarMenuWindow() = default;
    virtual int EntryFilter() const = 0;
    // The window's rules enable the command now.
    virtual bool Allows(TCalendarMenuCommand command) const = 0;
    // Runs the command as the window's own would, when its rules allow it.
    virtual void Run(TCalendarMenuCommand command) = 0;
};

class TCalendarForm : public QWidget,
                      public ISectionForm,
                      public ICalendarMenuWindow,
                      public ICalendarEntryContext,
                      public TCalendarDropSection
{
    Q_OBJECT

public:
    explicit TCalendarForm(IShellHost &host, QWidget *parent = nullptr);
    ~TCalendarForm() override;

    // ---- ISectionForm ----
    bool Idle() const override { return OperationDepth == 0; }
    IPhone *SectionPhone() const override { return Phone; }
    void SectionReused(const TSectionTarget &target) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &target) override;
    void SectionClosing() override;

    // ---- ICalendarMenuWindow ----
    int EntryFilter() const override { return EntryFilterValue; }
    bool Allows(TCalendarMenuCommand command) const override;
    void Run(TCalendarMenuCommand command) override;

    // ---- the fills ----
    void InitForm();
    void UpdateForm();
    void SetEntryFilter(int filter);
    void SetFilterLocation(int bits);
    int FilterLocation() const { return FilterLocationBits; }
    bool ShowPhotos() const { return ShowPhotosOn; }
    bool ShowAdvancedSubject() const { return ShowAdvancedSubjectOn; }
    bool PlannerPaintEnabled() const { return PlannerPaintOn; }
    int PlannerView() const { return PlannerViewIndex; }

    // ---- the commands' states and the status ----
    TCalendarSnapshot Snapshot() const;
    void UpdateAddActions();
    void UpdateActions();
    void UpdateStatus();
    // The window's side of the Calendar menu: brought up to date by the shell.
    void UpdateCalendarMenu();
    // An entry the window's reports take: it passes the entry filter, is
    // listed, and is one of the selected rows when two or more are.
    bool IsEntryInReport(T7650CalendarBasicEntry &entry) const;
    // The listed entries a report takes, found in one walk of the list.
    QSet<const T7650CalendarBasicEntry *> ReportEntries() const;
    // The entries the list shows, in its order.
    std::vector<T7650CalendarBasicEntry *> ListedEntries() const;
    const TActionTable &Actions() const { return *ActionsTable; }
    IShellHost &Host() const { return host_; }

    // The report module's part in the export and print menus, through the
    // shell's report-menu hook: its entries in place of the window's own
    // file exports (or these, as the module's setting says).
    void BuildReportMenus();
    TCalendarReportSetup ReportSetup() const;

    // ---- handlers of the command table ----
    void WriteAllExecute();
    void ViewExecute(int tag);
    void ScaleExecute(int tag);
    void ViewNoteInfoExecute();
    void ShowPhotosExecute();
    void ShowAdvancedSubjectExecute();
    void ShowAllEventsExecute();
    void ToggleFilterLocation(int bit);
    void LabelSwitchToClick();
    void HelpExecute();
    void SupportExecute();
    void FindExecute();

    void ApplyInfoColors();
    void ApplyFont();

    // ---- the entry list ("Events List") ----
    TSymbianCalendar *ShownCalendar() const { return Calendar; }
    TCalendarEventsModel *EventsModel() const { return Events; }
    TCalendarEventsDelegate *EventsDelegate() const { return Painter; }
    TCalendarContactPhotos &ContactPhotos() { return Photos; }
    // The "Calendar Now" page's lists (empty).
    const TCalendarSummary &CalendarSummary() const { return *Summary; }
    const TTasksSummary &TasksSummary() const { return *Tasks; }
    // The planner's day: the same-day highlight and where new entries go.
    QDate CurrentDate() const { return CurrentDay; }
    void SetCurrentDate(const QDate &day);
    // Rows for the entries that pass both filters, in the sort order.
    void FillEventList();
    void ResortEventList();
    // Heights by the labelled subject and the photos; fonts applied first.
    void UpdateRowHeights();
    int EventRowHeight(T7650CalendarBasicEntry &entry);
    // Columns 3, 7, 9 and 10 by the filter and the photos.
    void SetListColumnsForFilter();
    void OnHeaderClick(int column);
    void OnChecked(T7650CalendarBasicEntry &entry, bool checked);
    void OnDblClick();
    void OnFocusChanged();
    void TodayExecute();
    void SetShowPhotos(bool on);
    // Indexes the phone's contacts for the photos: a slice of
    // ContactIndexSlice contacts now and each further slice in a pass of
    // its own; the rows take their photo heights once the index is whole.
    void BuildContactIndex();
    static constexpr int ContactIndexSlice = 1000;
    // A calendar of more entries than this is listed in the event-loop pass
    // after the window's first frame, so that the pass that made the window
    // stays short.
    static constexpr int DeferredUpdateEntries = 1000;
    // The inspector's lines for the focused entry.
    void FillInspector();
    // The entry of the focused row; null for none.
    T7650CalendarBasicEntry *FocusedEntry() const;

    // ---- the planner page ----
    // Columns, month marks and items, from the view and CurrentDate. While
    // another page shows, the planner is only marked stale and is filled
    // when its page is shown.
    void RefreshPlanner();
    bool PlannerShown() const;
    // The page's controls when they have been made; null before. The
    // window's first frame goes without them: they come in a pass after
    // that frame, or as soon as something needs them.
    TPlannerPane *MadePlannerPane() const { return PlannerPaneWidget; }
    bool PlannerIsStale() const { return PlannerStale; }
    void ApplyPlannerOptions();
    void SetPlannerView(int view);
    const TPlannerColumns &PlannerColumns() const { return Columns; }
    void CalendarGroupDaySelect(const QDate &day);
    // The planner shows the day of `at`, scrolled to its time.
    void ShowPlannerAt(const QDateTime &at);
    void PlannerTodayExecute();
    void ShowEntryDetails(T7650CalendarBasicEntry &entry);
    void ClearEntryDetails();
    // The planner's double clicks and header clicks.
    void PlannerItemDblClick(int item);
    void PlannerCellDblClick(int column, int row);
    void PlannerHeaderDblClick(int section);

    // ---- ICalendarEntryContext ----
    IPhone *EntryPhone() const override { return Phone; }
    TSymbianCalendar *EntryCalendar() const override { return Calendar; }
    int EntryFilterOfWindow() const override { return EntryFilterValue; }
    int ShownPage() const override;
    QDate PlannerDay() const override { return CurrentDay; }
    QAbstractItemView *EntryList() const override;
    int ListRowCount() const override;
    int ListSelectedCount() const override;
    void BeginListUpdate() override;
    void EndListUpdate() override;
    void RefillList() override;
    void RefreshPlannerNow() override { RefreshPlanner(); }
    void RefreshStates() override;
    bool FindWindowActive() const override;
    bool Ask(const QString &text) override;
    void Tell(const QString &text) override;
    TPhoneCallbacks ReadCallbacks() override;
    int OutdatedAfterDays() const override;
    std::vector<T7650CalendarBasicEntry *> PlannerEntries(bool selectedOnly) const override;
    TCalendarEntryCommands &EntryCommands() { return *EntryCommandGroup; }
    // Files, the clipboard, other phones, birthdays, the desktop calendar.
    TCalendarTransfer &Transfer() { return *TransferGroup; }
    // ---- entry rows dropped on another phone's calendar ----
    void CopySelectedToPhone(IPhone *target) override;
    void MoveSelectedToPhone(IPhone *target) override;

    // ---- the list's side of the data events ----
    // A row for an entry the filter accepts, focused and selected alone.
    void ListEntryAdded(T7650CalendarBasicEntry *entry);
    void ListEntryChanged(T7650CalendarBasicEntry *entry);
    void ListEntryRemoved(T7650CalendarBasicEntry *entry);
    // Many at once: their rows go in one change, the focus moving from a
    // row that goes to the nearest row above that stays (else below), as
    // it moves when rows go one by one; their planner items go too.
    void ListEntriesRemoved(const std::vector<T7650CalendarBasicEntry *> &entries);
    // Rows for entries the filter accepts, the last one focused and
    // selected alone.
    void ListEntriesAdded(const std::vector<T7650CalendarBasicEntry *> &entries);
    // Refreshes the shown planner now, or once the last refresh is 250 ms
    // old: a read adds thousands of entries, and the planner need not
    // follow each. A hidden planner waits for its page.
    void RequestPlannerRefresh();
    // The planner refreshes the requests led to.
    int PlannerRefreshes() const { return PlannerRefreshCount; }

    // Made in code, not in the form: the location filter's button in the
    // status bar's first panel (the bar makes its panels at run time), and
    // the timer that holds back the month's marks while the splitter moves.
    QWidget *BtnFilterLocation = nullptr;
    QTimer *TimerSplitter = nullptr;

protected:
    QObject *DropSource() const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The texts the form does not hold: the filter button's, the overflow's and
    // the switch link's names.
    void RetranslateOwnControls();

private:
    void FormCreate();
    void FormDestroy();
    void LoadSettings();
    void SaveSettings();
    void TakePhone(IPhone *phone);
    void ClearDetails() { ClearEntryDetails(); }
    // The planner page's controls, made here when they are not yet.
    Ui::TPlannerPane &PlannerPage();
    // The controls in their page, wired, with the window's layout, view,
    // day, options and font put onto them.
    void MakePlannerPane();
    void SetupPlanner();
    // The planner's and the to-do list's font, from the main window's.
    void ApplyPlannerFont();
    // One slice of the contact index; the row heights when it is whole.
    void ContinueContactIndex();
    // States and status now, or once the last refresh is 250 ms old.
    void RefreshStatesSoon();
    void RecomputeRowHeights() { UpdateRowHeights(); }
    void ResetFindPosition();
    void SetupEventList();
    // The list's column widths and sort, from and into Settings.
    void ApplyListSettings();
    void KeepListSettings();
    void ApplyNoteInfo(bool shown);
    void SetButtonGlyph(const char *button, const char *menu);
    void SetLabelSwitchColor(bool hover);
    // The list rows with a selected cell, by row, and their count; one walk
    // of the selection ranges (asking the view for its selected rows costs
    // the square of their number).
    std::vector<bool> ListSelection(int *count) const;

    std::unique_ptr<Ui::TCalendarForm> ui_;
    IShellHost &host_;
    std::unique_ptr<TActionTable> ActionsTable;

    IPhone *Phone = nullptr;
    TSymbianCalendar *Calendar = nullptr;
    int EntryFilterValue = 10;
    int FilterLocationBits = 3;
    int PlannerViewIndex = 0;
    bool ShowPhotosOn = false;
    bool ShowAdvancedSubjectOn = false;
    bool PlannerPaintOn = true;
    // Phone operations of the window that run now.
    int OperationDepth = 0;
    bool Destroyed = false;
    bool ShownOnce = false;
    // The first showing's update waits for the window's first frame.
    bool UpdatePending = false;
    // The monthly report's calendar side while the window lives.
    std::unique_ptr<IReportCalendarSide> ReportSide;
    TCalendarWindowSettings Settings;
    TCalendarEventsModel *Events = nullptr;
    TCalendarEventsDelegate *Painter = nullptr;
    TCalendarContactPhotos Photos;
    std::unique_ptr<TCalendarSummary> Summary = std::make_unique<TCalendarSummary>();
    std::unique_ptr<TTasksSummary> Tasks = std::make_unique<TTasksSummary>();
    QDate CurrentDay = QDate::currentDate();
    std::unique_ptr<TCalendarEntryCommands> EntryCommandGroup;
    std::unique_ptr<TCalendarTransfer> TransferGroup;
    // States and status after rows the data events added: at most one
    // refresh each 250 ms, and one after the last.
    QTimer *StatesRefreshTimer = nullptr;
    bool StatesRefreshPending = false;
    // The data events move the focus: the list's own handlers wait.
    bool FocusFromDataEvent = false;
    QTimer *PlannerRefreshTimer = nullptr;
    bool PlannerRefreshPending = false;
    int PlannerRefreshCount = 0;
    // Runs the contact index's further slices.
    QTimer *ContactIndexTimer = nullptr;
    // The planner missed a refresh while its page was hidden.
    bool PlannerStale = false;
    // Made with MakePlannerPane; a child of the planner page.
    TPlannerPane *PlannerPaneWidget = nullptr;
    TPlannerColumns Columns;
};

// The calendar window while one exists.
extern QPointer<TCalendarForm> CalendarForm;

// Registers the window and its section (its Calendar menu) with the shell.
void RegisterCalendarWindow();
