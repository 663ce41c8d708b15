// The calendar window's "Planner" page: the planner and month calendar
// filled from the calendar, the view, the details panel and adding or
// editing entries from the planner.

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarIndex.h"
#include "shell/PhoneTree.h"
#include "shell/controls/ColorButton.h"
#include "shell/controls/SplitterPlacement.h"
#include "ui_Calendar.h"
#include "ui_PlannerPane.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarEventTexts.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendar/CalendarPlanner.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendar/PlannerPane.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Turns each U+2029 paragraph separator into CR LF for the details panel's edits. The text comes
// by value, so the entry's own string stays as it was.
QString PlannerText(QString text)
{
    text.replace(QChar(0x2029), QStringLiteral("\r\n"));
    return text;
}

// The phone's model number, with 0 standing both for no phone and for a call that throws, so a
// double click in the planner can still go on to choose an entry kind.
int PlannerModelOf(IPhone *phone)
{
    try {
        return phone ? phone->GetModelNumber() : 0;
    } catch (...) {
        return 0;
    }
}

constexpr int PlannerPageIndex = 1;

// The details panel's type picture by kind.
int DetailsPictureOf(int kind)
{
    // Indexed by kind: kind 2 gives 19, kinds 0 and 3 share 17, and 7 or a negative kind gives -1.
    // The bound 6 must move with the table's length. ShowEntryDetails turns away kinds above 6
    // itself, but negative ones get as far as this check.
    static const int pictures[] = {17, 256, 19, 17, 16, 256, 159};
    return kind >= 0 && kind <= 6 ? pictures[kind] : -1;
}

} // namespace

// Makes the pane on first use, so calling this is never just a look. Code that must not create the
// pane, such as ClearEntryDetails and PlannerEntries, tests PlannerPaneWidget first.
Ui::TPlannerPane &TCalendarForm::PlannerPage()
{
    if (!PlannerPaneWidget)
        MakePlannerPane();
    return PlannerPaneWidget->Controls();
}

void TCalendarForm::MakePlannerPane()
{
    // The pointer is set before anything else runs, because the setup below comes back through
    // PlannerPage(), for instance from ApplyPlannerOptions; with the pointer still null that would
    // start a second pane.
    PlannerPaneWidget = new TPlannerPane(ui_->PagePlanner);
    ui_->PagePlannerLayout->addWidget(PlannerPaneWidget);
    // Shown now, not in a later pass as a layout shows what it is given.
    PlannerPaneWidget->show();
    Ui::TPlannerPane &page = PlannerPaneWidget->Controls();
    SetupPlanner();
    // The signals are already connected here, so selecting the date can run
    // CalendarGroupDaySelect. With fewer than two days picked it returns at once, as the day
    // equals CurrentDay.
    Guarded("CalendarForm.MakePlannerPane date", [&] { page.CalendarGroup->setSelectedDate(CurrentDay); });
    Guarded("CalendarForm.MakePlannerPane names", [&] { page.CalendarGroup->setLocale(QLocale()); });
    page.CalendarGroup->SetMultiSelect(PlannerViewIndex == 0);
    // The page may not be laid out yet: the month calendar gets its width
    // once the page shows, and the planner the rest.
    PlaceSplitter(page.Splitter2, SplitterFirstPane(Settings.CalGroupWidth, 0.5));
    page.TreeToDo->resize(page.TreeToDo->width(), Settings.ToDoHeight);
    page.PanelViewNote->setVisible(CalendarOptions.PlannerViewNote);
    ApplyPlannerOptions();
    ApplyPlannerFont();
    ClearEntryDetails();
}

void TCalendarForm::SetupPlanner()
{
    Ui::TPlannerPane &page = PlannerPaneWidget->Controls();
    // The index lives for one call only and just the set of days is handed back. If the search
    // throws, the assignment never happens and the month comes out with no marks.
    page.CalendarGroup->MarkedDaysOf = [this](int year, int month) {
        TDatesIndex index(Calendar);
        QSet<QDate> days;
        Guarded("CalendarForm.CalendarGroupPaintDate",
                [&] { days = MarkedDaysOfMonth(Calendar, EntryFilterValue, year, month, &index); });
        return days;
    };
    // PlannerPaintOn is off while RefreshPlanner rebuilds the columns and from the first splitter
    // move on, so the marks are not worked out in between.
    page.CalendarGroup->PaintEnabled = [this] { return PlannerPaintOn && Columns.Count() > 0; };
    connect(page.CalendarGroup, &QCalendarWidget::clicked, this, [this](QDate day) { CalendarGroupDaySelect(day); });
    // Clicking a new date in a QCalendarWidget emits both clicked and selectionChanged, so
    // CalendarGroupDaySelect can run twice for one click. Its test for the unchanged current day
    // is what spares the second refresh when a single day is picked.
    connect(page.CalendarGroup, &QCalendarWidget::selectionChanged, this, [this] {
        ClearEntryDetails();
        CalendarGroupDaySelect(PlannerPage().CalendarGroup->selectedDate());
    });
    page.PlannerEvents->ItemHint = [this](int item) {
        QString hint;
        if (T7650CalendarBasicEntry *entry = PlannerPage().PlannerEvents->Item(item).Entry)
            Guarded("CalendarForm.PlannerItemHint", [&] { hint = PlannerItemHint(*entry); });
        return hint;
    };
    // The month calendar marks no days while the splitter moves: marking
    // them on every step made the drag stutter.
    connect(page.Splitter2, &QSplitter::splitterMoved, this, [this] {
        PlannerPaintOn = false;
        // Starting a running QTimer restarts it, so the timeout comes only once the splitter has
        // rested for a whole interval.
        TimerSplitter->start();
    });
    connect(page.PlannerEvents, &TDayPlanner::CellSelected, this, [this] { ClearEntryDetails(); });
    connect(page.PlannerEvents, &TDayPlanner::ItemSelected, this, [this](int item) {
        if (T7650CalendarBasicEntry *entry = PlannerPage().PlannerEvents->Item(item).Entry)
            Guarded("CalendarForm.PlannerItemSelect", [&] { ShowEntryDetails(*entry); });
    });
    connect(page.PlannerEvents, &TDayPlanner::PlannerMouseDown, this, [this] { RefreshStates(); });
    connect(page.PlannerEvents, &TDayPlanner::PlannerMouseUp, this, [this] { RefreshStates(); });
    connect(page.PlannerEvents, &TDayPlanner::HeaderClicked, this, [this] { RefreshStates(); });
    connect(page.PlannerEvents, &TDayPlanner::ItemDoubleClicked, this, [this](int item) { PlannerItemDblClick(item); });
    connect(page.PlannerEvents, &TDayPlanner::CellDoubleClicked, this,
            [this](int column, int row) { PlannerCellDblClick(column, row); });
    connect(page.PlannerEvents, &TDayPlanner::HeaderDoubleClicked, this,
            [this](int section) { PlannerHeaderDblClick(section); });
}

// Stores the view even when no pane exists yet; MakePlannerPane later reads PlannerViewIndex for
// the multiple selection. That selection is switched before RefreshPlanner, which looks at the
// picked days in the day view.
void TCalendarForm::SetPlannerView(int view)
{
    Guarded("CalendarForm.SetPlannerView", [&] {
        PlannerViewIndex = view;
        if (PlannerPaneWidget)
            PlannerPage().CalendarGroup->SetMultiSelect(view == 0);
        const char *views[] = {"ActionViewDay", "ActionViewWorkWeek", "ActionViewWeek", "ActionViewMonth"};
        // The test keeps the index inside the array. A view outside 0 to 3 checks no action, and
        // RefreshPlanner treats it as the day view through its default case.
        if (view >= 0 && view <= 3)
            ActionsTable->Action(views[view])->setChecked(true);
        SetButtonGlyph("BtnView", "PopupView");
        RefreshPlanner();
        UpdateActions();
        UpdateStatus();
    });
}

bool TCalendarForm::PlannerShown() const
{
    return ui_->PagesShowMode->currentIndex() == PlannerPageIndex;
}

void TCalendarForm::RefreshPlanner()
{
    // A month of a large calendar is thousands of items: none is made for a
    // page nobody sees. The old items go at once, so that none outlives its
    // entry meanwhile.
    if (!PlannerShown()) {
        // Only the first refresh of a hidden page clears the items. Later ones return at once, as
        // nothing has been added since, until a refresh with the page showing resets the flag and
        // fills the planner again.
        if (!PlannerStale) {
            PlannerStale = true;
            if (PlannerPaneWidget)
                PlannerPage().PlannerEvents->ClearItems();
        }
        return;
    }
    Ui::TPlannerPane &page = PlannerPage();
    PlannerStale = false;
    PlannerPaintOn = false;
    page.PlannerEvents->BeginUpdate();
    setUpdatesEnabled(false);
    // Runs on every way out, also when the fill throws, so the window cannot stay frozen with
    // updates off. PlannerPaintOn must be true again before Remark, because PaintEnabled reads it.
    const auto restore = qScopeGuard([this, &page] {
        setUpdatesEnabled(true);
        page.PlannerEvents->EndUpdate();
        PlannerPaintOn = true;
        page.CalendarGroup->Remark();
    });
    // The month calendar and the columns get the same first weekday, and the columns get it before
    // the switch below sets their days.
    page.CalendarGroup->SetWeekStart(CalendarOptions.WeekStart);
    Columns.WeekStart = CalendarOptions.WeekStart;
    const QDateTime current(CurrentDay, QTime::currentTime());
    switch (PlannerViewIndex) {
    case 1:
        Columns.SetWorkWeek(current);
        break;
    case 2:
        Columns.SetWeek(current);
        break;
    case 3:
        Columns.SetMonth(current);
        break;
    default: {
        // The day view follows the picked days only when there are at least two: three picked days
        // become three columns, each dated at midnight. With none or one picked, the column is
        // CurrentDay, whatever the month calendar has selected.
        const QList<QDate> picked = page.CalendarGroup->SelectedDays();
        if (picked.size() < 2) {
            Columns.SetDay(current);
        } else {
            QList<QDateTime> dates;
            for (const QDate &day : picked)
                dates.append(QDateTime(day, QTime(0, 0)));
            Columns.SetDates(dates);
        }
        break;
    }
    }
    // Position i in this list is column i of the planner, so it is built after the switch has
    // settled the columns. FillPlanner comes last, since it places items by these same columns.
    QList<QDate> days;
    for (int i = 0; i < Columns.Count(); ++i)
        days.append(Columns.Items(i)->Day());
    page.CalendarGroup->SetPlannerDays(days);
    page.PlannerEvents->SetHeaderCaptions(Columns.HeaderCaptions());
    page.PlannerEvents->SetColumnDays(days, CurrentDay);
    TPlannerFillSettings settings;
    settings.EntryFilter = EntryFilterValue;
    settings.FilterLocation = FilterLocationBits;
    settings.OutdatedColor = QColorOfTColor(CalendarOptions.HighlightOutdatedColor, palette());
    FillPlanner(*page.PlannerEvents, Columns, Calendar, settings);
}

void TCalendarForm::ApplyPlannerOptions()
{
    Guarded("CalendarForm.ApplyPlannerOptions", [this] {
        // Nothing is lost when the pane is missing: MakePlannerPane calls this method once the
        // pane exists, and the row scale is taken from CalendarOptions then.
        if (PlannerPaneWidget) {
            PlannerPage().TreeToDo->setVisible(false);
            PlannerPage().PlannerEvents->SetRanges(PlannerRangesOf(CalendarOptions, CalendarOptions.PlannerScale));
        }
        ApplyInfoColors();
    });
}

void TCalendarForm::CalendarGroupDaySelect(const QDate &day)
{
    // Picking the current day again changes nothing while fewer than two days are picked. With two
    // or more, the set may have changed although the day did not, so the refresh goes ahead.
    if (!day.isValid() || (day == CurrentDay && PlannerPage().CalendarGroup->SelectedDays().size() < 2))
        return;
    Guarded("CalendarForm.CalendarGroupDaySelect", [&] {
        SetCurrentDate(day);
        RefreshPlanner();
        UpdateActions();
        UpdateStatus();
    });
}

// Also works while another page shows: RefreshPlanner then fills nothing, and PlannerPage() makes
// the pane if needed, so there is a planner to scroll. The row is looked up after the refresh.
void TCalendarForm::ShowPlannerAt(const QDateTime &at)
{
    SetCurrentDate(at.date());
    RefreshPlanner();
    PlannerPage().PlannerEvents->ScrollToRow(PlannerPage().PlannerEvents->CellIndexOf(at.time()));
}

void TCalendarForm::PlannerTodayExecute()
{
    Guarded("CalendarForm.PlannerToday", [this] {
        // The picked days go first, or the day view would go on showing them instead of today.
        // SetCurrentDate and the refresh are called outright because setSelectedDate emits no
        // signal when today is already selected.
        PlannerPage().CalendarGroup->ClearSelectedDays();
        PlannerPage().CalendarGroup->setSelectedDate(QDate::currentDate());
        SetCurrentDate(QDate::currentDate());
        RefreshPlanner();
        UpdateActions();
        UpdateStatus();
    });
}

// Fills the panel from one entry. A kind above 6 leaves the panel as it was, while an exception
// halfway clears it, so that no mixture of two entries stays on show.
void TCalendarForm::ShowEntryDetails(T7650CalendarBasicEntry &entry)
{
    const int kind = entry.GetEntryKind();
    if (kind > 6)
        return;
    Ui::TPlannerPane &page = PlannerPage();
    if (!Guarded("CalendarForm.ShowEntryDetails", [&] {
            QImage photo;
            if (ShowPhotosOn)
                photo = Photos.Picture(entry);
            page.PanelViewNotePhoto->setVisible(ShowPhotosOn && !photo.isNull());
            if (photo.isNull()) {
                page.PhotoViewer->clear();
            } else {
                // QImage::scaled stretches to exactly the size it is given, so the picture's
                // proportions rest on FitPictureSize. The box is the viewer's minimum size, which
                // does not vary with the picture shown before.
                const QSize box = page.PhotoViewer->minimumSize();
                page.PhotoViewer->setPixmap(QPixmap::fromImage(
                    photo.scaled(FitPictureSize(photo.width(), photo.height(), box.width(), box.height()))));
            }
            // The alarm and recurrence widgets are left out because their visibility depends on
            // the entry and is set further down.
            for (QWidget *shown : std::initializer_list<QWidget *>{
                     page.lblDateTime, page.ImageEventType, page.lblEventType, page.LabelSubject, page.EditSubject,
                     page.LabelLocation, page.EditLocation, page.LabelText, page.EditText})
                shown->setVisible(true);
            page.lblDateTime->setText(QStringLiteral("  ") + PlannerDateTimeText(entry) + QStringLiteral("  "));
            page.ImageEventType->setPixmap(StandardTreeImage(DetailsPictureOf(kind)).pixmap(16, 16));
            page.lblEventType->setText(QStringLiteral("  ") + EventKindName(kind) + QStringLiteral("   "));
            const QString alarm = PlannerAlarmText(entry);
            page.LabelAlarm->setVisible(!alarm.isEmpty());
            page.lblAlarm->setVisible(!alarm.isEmpty());
            page.lblAlarm->setText(QStringLiteral("  ") + alarm);
            page.EditSubject->setPlainText(PlannerText(entry.GetText()));
            page.EditText->setPlainText(PlannerText(entry.NotesText));
            page.EditLocation->setText(entry.Location);
            const bool repeats = entry.GetRepeating();
            page.LabelRecurrence->setVisible(repeats);
            page.lblRecurrence->setVisible(repeats);
            page.lblRecurrence->setText(repeats ? EventCellText(entry, eclRecurrence, false) : QString());
        }))
        ClearEntryDetails();
}

void TCalendarForm::ClearEntryDetails()
{
    // A pane not made yet comes cleared.
    if (!PlannerPaneWidget)
        return;
    // The list below is the one ShowEntryDetails shows plus the four alarm and recurrence widgets.
    // A widget added there has to be added here too, or it stays visible with the last entry's
    // text.
    Ui::TPlannerPane &page = PlannerPage();
    Guarded("CalendarForm.ClearEntryDetails", [&page] {
        page.PhotoViewer->clear();
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 page.lblDateTime, page.ImageEventType, page.lblEventType, page.LabelSubject, page.EditSubject,
                 page.LabelLocation, page.EditLocation, page.LabelText, page.EditText, page.LabelRecurrence,
                 page.lblRecurrence, page.LabelAlarm, page.lblAlarm})
            hidden->setVisible(false);
        page.lblRecurrence->clear();
    });
}

void TCalendarForm::PlannerItemDblClick(int item)
{
    Ui::TPlannerPane &page = PlannerPage();
    // The index is checked before Item uses it. After RefreshPlanner the items are new, so neither
    // the index nor a reference to the old item may be used past that call.
    if (item < 0 || item >= page.PlannerEvents->ItemCount() || !page.PlannerEvents->Item(item).Entry)
        return;
    EditCalendarEntry(Phone, page.PlannerEvents->Item(item).Entry);
    RefreshPlanner();
    RefreshStates();
}

void TCalendarForm::PlannerCellDblClick(int column, int row)
{
    const TPlannerColumn *shown = Columns.Items(column);
    if (!shown)
        return;
    // Rows count from midnight whatever is shown, so the first shown row of
    // the active hours is already the active start.
    const TDateTime at = EncodeDateTime(shown->Day(), PlannerPage().PlannerEvents->CellTime(row));
    // A filter from 0 to 5 is itself the kind of the new entry: with filter 2 the double click
    // adds kind 2. Any other value, such as the default 10, leaves the choice to NewEntryKind,
    // from the last new-entry tag and the phone's model.
    const int kind = EntryFilterValue >= 0 && EntryFilterValue <= 5
                         ? EntryFilterValue
                         : NewEntryKind(NewEventTag, cefAllEntries, PlannerModelOf(Phone));
    AddCalendarEntryAt(Phone, kind, at);
    RefreshPlanner();
    RefreshStates();
}

void TCalendarForm::PlannerHeaderDblClick(int section)
{
    // Header sections are numbered one above the columns: section 3 is column 2. Section 0 asks
    // for column -1, which the null test is there to catch.
    const TPlannerColumn *shown = Columns.Items(section - 1);
    if (!shown)
        return;
    // The kind NewEntryKind picks for this phone decides: where it is an appointment, the header
    // adds an all-day event, otherwise an anniversary. Both start at midnight of the column's day.
    const bool sonyEricsson = NewEntryKind(NewEventTag, cefAllEntries, PlannerModelOf(Phone)) == cekAppointment;
    AddCalendarEntryAt(Phone, sonyEricsson ? int(cekAllDayEvent) : int(cekAnniversary),
                       EncodeDateTime(shown->Day(), QTime(0, 0)));
    RefreshPlanner();
    RefreshStates();
}

// The entries behind the items, each once and in item order. A repeating entry has an item on
// every shown day it falls on, so a weekly one with five items in a month still gives one pointer.
// The pointers are borrowed from the calendar, and the list is empty after a refresh has cleared a
// hidden page.
std::vector<T7650CalendarBasicEntry *> TCalendarForm::PlannerEntries(bool selectedOnly) const
{
    std::vector<T7650CalendarBasicEntry *> entries;
    // A planner not made yet holds no items.
    if (!PlannerPaneWidget)
        return entries;
    const TDayPlanner *planner = PlannerPaneWidget->Controls().PlannerEvents;
    QSet<const T7650CalendarBasicEntry *> seen;
    const auto take = [&](int item) {
        T7650CalendarBasicEntry *entry = planner->Item(item).Entry;
        if (entry && !seen.contains(entry)) {
            seen.insert(entry);
            entries.push_back(entry);
        }
    };
    if (selectedOnly) {
        for (int item : planner->SelectedItems())
            take(item);
    } else {
        for (int item = 0; item < planner->ItemCount(); ++item)
            take(item);
    }
    return entries;
}
