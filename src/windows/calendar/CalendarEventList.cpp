// The calendar window's entry list ("Events List"): filling, sorting, row
// heights, column visibility, the list's events, "Today", the photos and
// the inspector; and the list's side of the calendar's data events.

#include "windows/calendar/Calendar.h"
#include "ui_Calendar.h"
#include "ui_PlannerPane.h"

#include "contacts/ContactsService.h"
#include "link/core/Colors.h"
#include "link/core/Guarded.h"
#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarProgressTexts.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "shell/VTProcs.h"
#include "shell/controls/ColumnFitting.h"
#include "windows/calendar/CalendarEventsDelegate.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarTransfer.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QDate>
#include <QHeaderView>
#include <QItemSelection>
#include <QLocale>
#include <QStyle>
#include <QTime>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// Designed widths of the columns, by logical index.
constexpr int EventColumnWidths[eclColumnCount] = {22, 22, 22, 128, 200, 100, 120, 120, 10, 22, 22};
// The place of each column in the header, by logical index.
constexpr int EventColumnPositions[eclColumnCount] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 3, 4};
// A row whose entry has a contact photo, while photos are shown.
constexpr int PhotoRowHeight = 100;

// A colour carrying the clSystemColor bit has no RGB value of its own and comes back as an invalid
// QColor. Otherwise red sits in the lowest byte, then green, then blue: 0x00FF8000 gives red 0,
// green 128 and blue 255.
QColor EventListColor(TColor color)
{
    if (color & clSystemColor)
        return QColor();
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Tests the entry's class, not its kind, because OnChecked casts to T7650CalendarToDo on the
// strength of this answer.
bool IsToDoEntry(const T7650CalendarBasicEntry &entry)
{
    return entry.EntryClass() == TCalendarEntryClass::ToDo;
}

} // namespace

// Builds the model, the delegate, the header's layout and three timers. The order matters: the
// header has no sections before setModel, and setModel gives the view a new selection model, so
// sizing, moving and the selection connections have to come after it. Sorting and measuring the
// rows are left to ApplyListSettings, FillEventList and UpdateRowHeights.
void TCalendarForm::SetupEventList()
{
    EntryCommandGroup = std::make_unique<TCalendarEntryCommands>(*this);
    TransferGroup = std::make_unique<TCalendarTransfer>(*this, host_, this);
    Events = new TCalendarEventsModel(this);
    Events->setObjectName(QStringLiteral("CalendarEventsModel"));
    Events->Photos = &Photos;
    Events->Images = host_.Tree().TreeImages ? host_.Tree().TreeImages : StandardTreeImage;
    Events->OnChecked = [this](T7650CalendarBasicEntry &entry, bool checked) { OnChecked(entry, checked); };
    Painter = new TCalendarEventsDelegate(ui_->TreeEvents);
    Painter->Photos = &Photos;
    Painter->NotesPicture = Events->Images(eimNotes);
    // The height depends on the form's photo, filter and advanced subject switches, so the
    // delegate asks the form for it.
    Painter->RowHeight = [this](T7650CalendarBasicEntry &entry) { return EventRowHeight(entry); };
    ui_->TreeEvents->setModel(Events);
    ui_->TreeEvents->setItemDelegate(Painter);
    ui_->TreeEvents->setUniformRowHeights(true);
    ui_->TreeEvents->setAllColumnsShowFocus(true);
    ui_->TreeEvents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->TreeEvents, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QMenu *menu = ActionsTable->Menu("PopupTreeEvents"))
            menu->popup(ui_->TreeEvents->viewport()->mapToGlobal(at));
    });

    QHeaderView *header = ui_->TreeEvents->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    for (int column = 0; column < eclColumnCount; ++column)
        header->resizeSection(column, EventColumnWidths[column]);
    // The filler takes whatever width the other columns leave. A stretched section is sized by the
    // header, so its designed width has no effect from here on.
    header->setSectionResizeMode(eclFiller, QHeaderView::Stretch);
    // The header moves the sections; the logical index stays the column's.
    for (int position = 0; position < eclColumnCount; ++position) {
        // Looks up which column belongs at this position and moves it there. Working from left to
        // right leaves the places already filled alone: for position 3 the search finds column 9,
        // which moves from 9 to 3 and pushes columns 3 to 8 one place right.
        for (int column = 0; column < eclColumnCount; ++column) {
            if (EventColumnPositions[column] == position) {
                header->moveSection(header->visualIndex(column), position);
                break;
            }
        }
    }
    header->setSortIndicator(eclDate, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClick(column); });
    connect(ui_->TreeEvents, &QAbstractItemView::doubleClicked, this, [this] { OnDblClick(); });
    // While a data event moves the focus, FocusFromDataEvent keeps both selection handlers quiet.
    // The data event then sets the day and refreshes the states itself, once, instead of once per
    // signal.
    connect(ui_->TreeEvents->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FocusFromDataEvent)
            OnFocusChanged();
    });
    connect(ui_->TreeEvents->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!FocusFromDataEvent)
            RefreshStates();
    });
    StatesRefreshTimer = new QTimer(this);
    StatesRefreshTimer->setObjectName(QStringLiteral("StatesRefreshTimer"));
    StatesRefreshTimer->setSingleShot(true);
    StatesRefreshTimer->setInterval(250);
    // Second half of the rate limit that RefreshStatesSoon begins. With nothing pending the timer
    // simply stops. Otherwise one refresh covers all requests since the last, and the restart
    // keeps the next one 250 ms away too.
    connect(StatesRefreshTimer, &QTimer::timeout, this, [this] {
        if (!StatesRefreshPending)
            return;
        StatesRefreshPending = false;
        RefreshStates();
        StatesRefreshTimer->start();
    });
    SetListColumnsForFilter();

    // With an interval of 0 the next slice of the contact index runs when the event loop is free
    // again, so the window keeps answering while a large phonebook is read.
    ContactIndexTimer = new QTimer(this);
    ContactIndexTimer->setObjectName(QStringLiteral("ContactIndexTimer"));
    ContactIndexTimer->setSingleShot(true);
    ContactIndexTimer->setInterval(0);
    connect(ContactIndexTimer, &QTimer::timeout, this,
            [this] { Guarded("CalendarForm.BuildContactIndex", [this] { ContinueContactIndex(); }); });

    PlannerRefreshTimer = new QTimer(this);
    PlannerRefreshTimer->setObjectName(QStringLiteral("PlannerRefreshTimer"));
    PlannerRefreshTimer->setSingleShot(true);
    PlannerRefreshTimer->setInterval(250);
    // Works like the states timer, except that a planner hidden in the meantime is passed to
    // RefreshPlanner without counting it and without starting another interval.
    connect(PlannerRefreshTimer, &QTimer::timeout, this, [this] {
        if (!PlannerRefreshPending)
            return;
        PlannerRefreshPending = false;
        if (!PlannerShown()) {
            RefreshPlanner();
            return;
        }
        ++PlannerRefreshCount;
        Guarded("CalendarForm.RefreshPlanner", [this] { RefreshPlanner(); });
        PlannerRefreshTimer->start();
    });
}

// The first request for a shown planner refreshes at once and starts the timer; requests during
// the next 250 ms only set PlannerRefreshPending, which the timeout turns into one refresh. A
// hidden planner is not rate limited and does not raise PlannerRefreshCount.
void TCalendarForm::RequestPlannerRefresh()
{
    if (!PlannerShown()) {
        RefreshPlanner();
        return;
    }
    if (PlannerRefreshTimer->isActive()) {
        PlannerRefreshPending = true;
        return;
    }
    ++PlannerRefreshCount;
    Guarded("CalendarForm.RefreshPlanner", [this] { RefreshPlanner(); });
    PlannerRefreshTimer->start();
}

// Stored widths go in first, then the date column may grow and the unsized columns are fitted, so
// that the fitting starts from the user's widths. The sort comes last and sets the header's arrow
// and the model together, or the arrow would not match the rows.
void TCalendarForm::ApplyListSettings()
{
    QHeaderView *header = ui_->TreeEvents->header();
    const std::pair<int, int> widths[] = {{eclSubject, Settings.SubjectWidth},
                                          {eclDate, Settings.DateWidth},
                                          {eclAlarm, Settings.AlarmWidth},
                                          {eclRecurrence, Settings.RecurrenceWidth}};
    for (const auto &[column, width] : widths) {
        // A width of zero or less counts as not stored and leaves the section as it is.
        if (width > 0)
            header->resizeSection(column, width);
    }
    // The designed date width was measured in the design's narrow font: while
    // the user has not chosen another, the column holds a whole date and time.
    if (Settings.DateWidth == TCalendarWindowSettings().DateWidth) {
        // The sample has two digits in the day, month, hour and minute. The two spaces are the gap
        // that DateAndTimeOf puts into the cell, so the two must change together.
        const QString widest = QLocale().toString(QDate(2000, 12, 30), QLocale::ShortFormat) + QStringLiteral("  ")
                               + QLocale().toString(QTime(23, 59), QLocale::ShortFormat);
        const int needed = ui_->TreeEvents->fontMetrics().horizontalAdvance(widest)
                           + 2 * ui_->TreeEvents->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
        // qMax lets the column grow but not shrink: with 100 pixels now and 130 needed it becomes
        // 130, with 150 now it stays at 150.
        header->resizeSection(eclDate, qMax(header->sectionSize(eclDate), needed));
    }
    // An alarm's date and time, a recurrence's rule: whole, while the user
    // has not sized them; the filler keeps the free room to their right.
    const TCalendarWindowSettings designed;
    QList<int> unsized;
    if (Settings.AlarmWidth == designed.AlarmWidth)
        unsized.append(eclAlarm);
    if (Settings.RecurrenceWidth == designed.RecurrenceWidth)
        unsized.append(eclRecurrence);
    FitColumnsWhenShown(ui_->TreeEvents, unsized);
    // A stored column that cannot be sorted falls back to the date. A stored direction of 1 means
    // descending and any other value ascending, which is how KeepListSettings writes it.
    const int column = IsSortableEventColumn(Settings.SortColumn) ? Settings.SortColumn : int(eclDate);
    const Qt::SortOrder order = Settings.SortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    header->setSortIndicator(column, order);
    Events->sort(column, order);
}

// The counterpart of ApplyListSettings. The sort is read from the model, not from the header's
// arrow, because the header moves its arrow by itself on a click, even over a column that cannot
// be sorted.
void TCalendarForm::KeepListSettings()
{
    const QHeaderView *header = ui_->TreeEvents->header();
    Settings.SubjectWidth = header->sectionSize(eclSubject);
    Settings.DateWidth = header->sectionSize(eclDate);
    Settings.AlarmWidth = header->sectionSize(eclAlarm);
    Settings.RecurrenceWidth = header->sectionSize(eclRecurrence);
    Settings.SortColumn = Events->SortColumn();
    Settings.SortDirection = Events->SortOrder() == Qt::DescendingOrder ? 1 : 0;
}

std::vector<T7650CalendarBasicEntry *> TCalendarForm::ListedEntries() const
{
    return Events->Entries();
}

// Gives the entry of the current row, which need not be a selected one, or null when no row is
// current. Callers have to test for null.
T7650CalendarBasicEntry *TCalendarForm::FocusedEntry() const
{
    const QModelIndex current = ui_->TreeEvents->currentIndex();
    return current.isValid() ? Events->EntryAt(current.row()) : nullptr;
}

// The day is kept twice, in CurrentDay for the form and in Look for the list's highlighting.
// Changing Look sends no model signal, so the viewport has to be repainted by hand.
void TCalendarForm::SetCurrentDate(const QDate &day)
{
    CurrentDay = day;
    Events->Look.CurrentDay = day;
    ui_->TreeEvents->viewport()->update();
    // The month calendar shows the planner's day wherever it was moved from
    // (a list row, Find, Today); days picked one by one stay as picked. A
    // month calendar not made yet takes the day when it is made.
    if (!PlannerPaneWidget)
        return;
    TMonthCalendar *month = PlannerPage().CalendarGroup;
    if (day.isValid() && day != month->selectedDate() && month->SelectedDays().size() < 2)
        month->setSelectedDate(day);
}

// Copies the filter, the options and the colours to the model and the delegate, collects the
// matching entries, and fills and sorts the model. Row heights are not measured here; RefillList
// calls UpdateRowHeights afterwards for that.
void TCalendarForm::FillEventList()
{
    Events->Look.Filter = EntryFilterValue;
    Events->Look.AdvancedSubject = ShowAdvancedSubjectOn;
    Events->Look.HighlightSameDate = CalendarOptions.AllowHighlightSameDate;
    Events->Look.HighlightToday = CalendarOptions.AllowHighlightTodayEvents;
    Events->Look.CurrentDay = CurrentDay;
    Events->Look.Today = QDate::currentDate();
    Painter->SameDayColor = EventListColor(CalendarOptions.HighlightSameDateColor);
    Painter->OutdatedColor = EventListColor(CalendarOptions.HighlightOutdatedColor);
    ui_->TreeEvents->setUpdatesEnabled(false);
    // The guard switches painting on again however the function is left. Without it an exception
    // from the fill would leave the list frozen.
    const auto ended = qScopeGuard([this] { ui_->TreeEvents->setUpdatesEnabled(true); });
    std::vector<T7650CalendarBasicEntry *> listed;
    if (Calendar) {
        listed.reserve(size_t(Calendar->GetCount()));
        for (int i = 0; i < Calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = Calendar->GetEntry(i);
            // An entry has to pass both the kind filter and the storage filter. One that fails
            // loses its ListNode here, because Fill is handed only the listed entries and a link
            // from an earlier fill would otherwise remain.
            if (EntryMatchesFilter(EntryFilterValue, *entry) &&
                EntryMatchesLocation(quint8(FilterLocationBits), entry->GetStorage()))
                listed.push_back(entry);
            else
                entry->ListNode = nullptr;
        }
    }
    Events->Fill(listed);
    // The entries were collected in the calendar's order, so the user's sort has to be applied
    // again after each fill.
    ResortEventList();
}

// Takes column and direction from the header's arrow. If the arrow stands on a column that cannot
// be sorted, the date is used instead.
void TCalendarForm::ResortEventList()
{
    Guarded("CalendarForm.ResortEventList", [this] {
        const QHeaderView *header = ui_->TreeEvents->header();
        const int column = IsSortableEventColumn(header->sortIndicatorSection()) ? header->sortIndicatorSection()
                                                                                 : int(eclDate);
        Events->sort(column, header->sortIndicatorOrder());
    });
}

// A click on the sorted column reverses it, and a click on another sortable column keeps the
// direction. With the date ascending, a click on the date gives descending, and a click on the
// subject after that sorts it descending as well. Other columns leave the sort as it was.
void TCalendarForm::OnHeaderClick(int column)
{
    QHeaderView *header = ui_->TreeEvents->header();
    // The header moved its indicator on its own; put back the stored sort.
    header->blockSignals(true);
    // The model still holds the sort from before the click. Signals are blocked so that putting
    // the arrow back is not announced as a new sort.
    header->setSortIndicator(Events->SortColumn(), Events->SortOrder());
    header->blockSignals(false);
    if (!IsSortableEventColumn(column))
        return;
    Qt::SortOrder order = Events->SortOrder();
    if (column == Events->SortColumn())
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    header->setSortIndicator(column, order);
    Events->sort(column, order);
}

int TCalendarForm::EventRowHeight(T7650CalendarBasicEntry &entry)
{
    const int base = GetTreeNodeHeight(ui_->TreeEvents);
    int height = base;
    if (ShowAdvancedSubjectOn) {
        const QFontMetrics metrics(ui_->TreeEvents->font());
        const int text = metrics.boundingRect(QStringLiteral("Ty")).height();
        height = text + base + 4;
        if (!entry.Location.isEmpty())
            height += metrics.boundingRect(entry.Location).height() + 4;
        if (IsToDoEntry(entry))
            height += text + 4;
        height += 4;
    }
    // The photo height replaces the sum above and is not added to it. Under the task filter it
    // does not apply, since SetListColumnsForFilter hides the photo column there.
    if (ShowPhotosOn && EntryFilterValue != cekTask && Photos.HasPicture(entry))
        height = PhotoRowHeight;
    return height;
}

// The steps build on each other: ApplyFont comes first because EventRowHeight measures with the
// list's font, and the switches must reach the model and the delegate before doItemsLayout makes
// the view ask for heights again. Without that call the view would keep the heights it has cached.
void TCalendarForm::UpdateRowHeights()
{
    Guarded("CalendarForm.UpdateRowHeights", [this] {
        ApplyFont();
        Events->Look.AdvancedSubject = ShowAdvancedSubjectOn;
        Painter->AdvancedSubject = ShowAdvancedSubjectOn;
        Painter->ShowPhotos = ShowPhotosOn;
        Painter->HorizontalLines = ShowAdvancedSubjectOn || ShowPhotosOn;
        // Rows of one height are laid out without asking each row.
        ui_->TreeEvents->setUniformRowHeights(!ShowAdvancedSubjectOn && !ShowPhotosOn);
        SetListColumnsForFilter();
        ui_->TreeEvents->doItemsLayout();
        ui_->TreeEvents->viewport()->update();
    });
}

// The task filter swaps photo and recurrence for completed and priority; every other filter does
// the reverse. The photo column also needs photos to be switched on, so this has to run again when
// either setting changes.
void TCalendarForm::SetListColumnsForFilter()
{
    const bool toDo = EntryFilterValue == cekTask;
    ui_->TreeEvents->setColumnHidden(eclPhoto, toDo || !ShowPhotosOn);
    ui_->TreeEvents->setColumnHidden(eclRecurrence, toDo);
    ui_->TreeEvents->setColumnHidden(eclCompleted, !toDo);
    ui_->TreeEvents->setColumnHidden(eclPriority, !toDo);
}

// Entries other than to-dos are ignored, which also makes the cast below valid. The calendar's
// loaded-from-disk mark is cleared because its contents have just changed in memory.
void TCalendarForm::OnChecked(T7650CalendarBasicEntry &entry, bool checked)
{
    if (!IsToDoEntry(entry))
        return;
    static_cast<T7650CalendarToDo &>(entry).SetCrossedOut(checked);
    if (Calendar)
        Calendar->SetLoadedFromDisk(false);
    Guarded("CalendarForm.OnChecked", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

// The edit may have changed the value the list is sorted by, so the rows are sorted again whatever
// the editor did. The entry pointer is not used after the edit returns.
void TCalendarForm::OnDblClick()
{
    T7650CalendarBasicEntry *entry = FocusedEntry();
    if (!entry)
        return;
    EditCalendarEntry(Phone, entry);
    ResortEventList();
    Guarded("CalendarForm.OnDblClick", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

// Moves the current day to the focused entry. If its date cannot be read or is invalid, the day of
// date value 0 is used; with no entry focused the day stays as it was. The inspector is filled
// only while it is visible.
void TCalendarForm::OnFocusChanged()
{
    if (T7650CalendarBasicEntry *entry = FocusedEntry()) {
        QDate day;
        Guarded("CalendarForm.OnFocusChanged date", [&] { day = DatePart(entry->GetStartDate()); });
        SetCurrentDate(day.isValid() ? day : DatePart(0));
    }
    Guarded("CalendarForm.OnFocusChanged", [this] {
        UpdateActions();
        UpdateStatus();
        if (ui_->M->isVisible())
            FillInspector();
    });
}

// The old text is cleared first, so that losing the focus leaves an empty inspector. Without a
// phone, or if asking it fails, the model number stays 0.
void TCalendarForm::FillInspector()
{
    ui_->M->clear();
    T7650CalendarBasicEntry *entry = FocusedEntry();
    if (!entry)
        return;
    int model = 0;
    Guarded("CalendarForm.FillInspector", [&] { model = Phone ? Phone->GetModelNumber() : 0; });
    ui_->M->setPlainText(EventInspectorLines(*entry, model).join(QLatin1Char('\n')));
}

// On the planner page the planner's own command takes over. In the list, the ascending date sort
// has to come before the scan, because the first row starting today or later is taken as the
// nearest. With entries on 3, 5 and 8 May, 5 May gives the second and 6 May the third. If all lie
// in the past, no row is focused.
void TCalendarForm::TodayExecute()
{
    if (ui_->PagesShowMode->currentIndex() == 1) {
        PlannerTodayExecute();
        return;
    }
    SetCurrentDate(QDate::currentDate());
    ui_->TreeEvents->header()->setSortIndicator(eclDate, Qt::AscendingOrder);
    Events->sort(eclDate, Qt::AscendingOrder);
    ui_->TreeEvents->setUpdatesEnabled(false);
    ui_->TreeEvents->clearSelection();
    ui_->TreeEvents->selectionModel()->clearCurrentIndex();
    const TDateTime today = EncodeDateTime(QDate::currentDate(), QTime(0, 0));
    for (int row = 0; row < Events->rowCount(); ++row) {
        T7650CalendarBasicEntry *entry = Events->EntryAt(row);
        bool starts = false;
        // An entry whose date cannot be read leaves starts false and is passed over, so one bad
        // entry does not end the search.
        Guarded("CalendarForm.Today", [&] { starts = entry->GetStartDate() >= today; });
        if (starts) {
            FocusTreeNode(ui_->TreeEvents, Events->index(row, 0), true);
            break;
        }
    }
    ui_->TreeEvents->setUpdatesEnabled(true);
    ui_->TreeEvents->viewport()->update();
    Guarded("CalendarForm.Today", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

// The index is started before the rows are measured, because EventRowHeight asks Photos whether an
// entry has a picture. If the index needs more slices, ContinueContactIndex measures the rows
// again when it is done.
void TCalendarForm::SetShowPhotos(bool on)
{
    if (on != ShowPhotosOn) {
        ShowPhotosOn = on;
        BuildContactIndex();
        UpdateRowHeights();
    }
    ApplyInfoColors();
    Guarded("CalendarForm.SetShowPhotos", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

void TCalendarForm::BuildContactIndex()
{
    // Only the photos read the index: a window that shows none does not
    // walk every contact for it.
    const IContactsService *contacts = Phone && ShowPhotosOn ? Phone->Service<IContactsService>() : nullptr;
    Photos.BeginBuild(contacts ? &contacts->Contacts() : nullptr);
    // The first slice runs right away, so a small phonebook is finished without the timer. This
    // method does not measure the rows; its callers do that.
    if (Photos.BuildStep(ContactIndexSlice)) {
        ContactIndexTimer->stop();
        return;
    }
    ContactIndexTimer->start();
}

void TCalendarForm::ContinueContactIndex()
{
    // The phone's contacts may have been replaced between two slices.
    const IContactsService *contacts = Phone && ShowPhotosOn ? Phone->Service<IContactsService>() : nullptr;
    // The address of the contact list tells whether the build still reads the right one. If it has
    // changed, or photos or phone are gone, the build starts over, and a restart that is still
    // running has already set the timer for its next slice.
    if (!contacts || &contacts->Contacts() != Photos.Phonebook()) {
        BuildContactIndex();
        if (Photos.Building())
            return;
    } else if (!Photos.BuildStep(ContactIndexSlice)) {
        ContactIndexTimer->start();
        return;
    }
    UpdateRowHeights();
}

// ---- the entry commands' view of the window ----------------------------------------------

int TCalendarForm::ShownPage() const
{
    return ui_->PagesShowMode->currentIndex();
}

QAbstractItemView *TCalendarForm::EntryList() const
{
    return ui_->TreeEvents;
}

int TCalendarForm::ListRowCount() const
{
    return Events->rowCount();
}

int TCalendarForm::ListSelectedCount() const
{
    int count = 0;
    ListSelection(&count);
    return count;
}

// Must be paired with EndListUpdate. The pairs do not nest, since Qt keeps a single flag: the
// first EndListUpdate, or a FillEventList in between, turns painting on again.
void TCalendarForm::BeginListUpdate()
{
    ui_->TreeEvents->setUpdatesEnabled(false);
}

void TCalendarForm::EndListUpdate()
{
    ui_->TreeEvents->setUpdatesEnabled(true);
}

void TCalendarForm::RefillList()
{
    FillEventList();
    UpdateRowHeights();
}

// Refreshes at once. Code that may run for many entries in a row should call RefreshStatesSoon
// instead.
void TCalendarForm::RefreshStates()
{
    Guarded("CalendarForm.RefreshStates", [this] {
        UpdateActions();
        UpdateStatus();
    });
}

bool TCalendarForm::Ask(const QString &text)
{
    // Every question of the entry commands deletes: Enter keeps the entries.
    return host_.ShowMessageBox(QMessageBox::Question, text, int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
           == QMessageBox::Yes;
}

void TCalendarForm::Tell(const QString &text)
{
    host_.ShowMessageBox(QMessageBox::Information, text, QMessageBox::Ok);
}

TPhoneCallbacks TCalendarForm::ReadCallbacks()
{
    return host_.EntryCallbacks(CalendarEntryTexts());
}

int TCalendarForm::OutdatedAfterDays() const
{
    return CalendarOptions.MarkOutdatedAfterDays;
}

// ---- the data events ----------------------------------------------------------------------

void TCalendarForm::ListEntryAdded(T7650CalendarBasicEntry *entry)
{
    int row = -1;
    // If the insert fails or gives a negative row, the entry has no row to focus, and the current
    // day and the states stay as they are.
    const bool listed = Guarded("CalendarForm.EntryAdded", [&] {
        row = Events->Insert(entry);
        ui_->TreeEvents->setFocus();
    });
    if (!listed || row < 0)
        return;
    // Only a row of another height than the rest needs measuring; the
    // view asks the new row alone.
    FocusFromDataEvent = true;
    Guarded("CalendarForm.EntryAdded focus", [&] {
        FocusTreeNode(ui_->TreeEvents, Events->index(row, 0), true);
        SetCurrentDate(DatePart(entry->GetStartDate()));
    });
    // Guarded reports a failure as its result, so this line is reached even when focusing fails. A
    // flag left set would silence the selection handlers for good.
    FocusFromDataEvent = false;
    RefreshStatesSoon();
}

// Refreshes at once if the last refresh is at least 250 ms old; otherwise the timer does it later.
// A thousand entries added within 100 ms cost two refreshes, one at the first and one when the
// timer ends.
void TCalendarForm::RefreshStatesSoon()
{
    // Counting the calendar for the status walks every entry: a read that
    // adds thousands must not do it for each.
    if (StatesRefreshTimer->isActive()) {
        StatesRefreshPending = true;
    } else {
        RefreshStates();
        StatesRefreshTimer->start();
    }
}

void TCalendarForm::ListEntriesAdded(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    int row = -1;
    T7650CalendarBasicEntry *last = nullptr;
    Guarded("CalendarForm.EntriesAdded", [&] {
        for (T7650CalendarBasicEntry *entry : entries) {
            if (Events->Insert(entry) >= 0)
                last = entry;
        }
        ui_->TreeEvents->setFocus();
        // The row is looked up after the loop, because a later insert can push earlier rows down.
        // Focus and day follow the last entry the model accepted, not simply the last of the
        // batch.
        row = Events->RowOf(last);
    });
    if (row < 0)
        return;
    FocusFromDataEvent = true;
    Guarded("CalendarForm.EntriesAdded focus", [&] {
        FocusTreeNode(ui_->TreeEvents, Events->index(row, 0), true);
        SetCurrentDate(DatePart(last->GetStartDate()));
    });
    FocusFromDataEvent = false;
    RefreshStatesSoon();
}

void TCalendarForm::ListEntryChanged(T7650CalendarBasicEntry *entry)
{
    // An entry that the filter keeps out of the list has no row, so there is nothing to refresh.
    // The rows are not sorted again here.
    const int row = Events->RowOf(entry);
    if (row >= 0)
        Events->RefreshRow(row);
}

void TCalendarForm::ListEntryRemoved(T7650CalendarBasicEntry *entry)
{
    // If the model fails to remove the entry, its link to the list is cut here instead. The entry
    // must still exist during this call, because the model and the planner both work on it.
    if (!Guarded("CalendarForm.EntryRemoved", [&] { Events->Remove(entry); }))
        entry->ListNode = nullptr;
    // No planner item may outlive its entry until the next refresh.
    if (PlannerPaneWidget)
        PlannerPage().PlannerEvents->RemoveItemsOf(entry);
}

void TCalendarForm::ListEntriesRemoved(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    // A set keeps each test quick, since every selected row, and the rows around the focus, are
    // checked against it.
    const QSet<const T7650CalendarBasicEntry *> leaving(entries.begin(), entries.end());
    QTreeView *list = ui_->TreeEvents;
    QItemSelectionModel *selection = list->selectionModel();
    const auto goes = [&](int row) { return leaving.contains(Events->EntryAt(row)); };
    bool focusLeft = false;
    T7650CalendarBasicEntry *focusNext = nullptr;
    int focusColumn = 0;
    // The selection and the focus are settled here, once, not by the
    // list's own handlers for each row.
    const bool focusFromDataEvent = FocusFromDataEvent;
    FocusFromDataEvent = true;
    const bool removed = Guarded("CalendarForm.EntriesRemoved", [&] {
        const QModelIndex current = list->currentIndex();
        focusLeft = current.isValid() && goes(current.row());
        focusColumn = current.column();
        if (focusLeft) {
            // Looks for the nearest staying row above the focus, then below it. With the focus on
            // row 3 and rows 2 to 4 leaving, row 1 gets it; if rows 0 to 4 leave, row 5 does. It
            // stays null when all rows go.
            for (int row = current.row() - 1; row >= 0 && !focusNext; --row)
                focusNext = goes(row) ? nullptr : Events->EntryAt(row);
            for (int row = current.row() + 1; row < Events->rowCount() && !focusNext; ++row)
                focusNext = goes(row) ? nullptr : Events->EntryAt(row);
        }
        // Selected rows that go are unselected first, in one step and in
        // runs of neighbouring rows.
        QItemSelection unselected;
        bool othersSelected = false;
        const auto unselect = [&](int first, int last) {
            if (first <= last)
                unselected.select(Events->index(first, 0), Events->index(last, eclColumnCount - 1));
        };
        // Each staying row closes the run before it. In a selected range of rows 2 to 7 where only
        // row 4 stays, the runs are 2 to 3 and 5 to 7. Two staying neighbours give an empty run,
        // which unselect drops.
        for (const QItemSelectionRange &range : selection->selection()) {
            int runStart = range.top();
            for (int row = range.top(); row <= range.bottom(); ++row) {
                if (goes(row))
                    continue;
                othersSelected = true;
                unselect(runStart, row - 1);
                runStart = row + 1;
            }
            unselect(runStart, range.bottom());
        }
        if (!othersSelected)
            selection->clearSelection();
        else if (!unselected.isEmpty())
            selection->select(unselected, QItemSelectionModel::Deselect);
        // Comes after the selection work, because the row numbers used above are valid only while
        // all rows are still in place.
        Events->Remove(leaving);
    });
    // The former value is put back, not false, so a caller that had set the flag keeps it. It must
    // happen before the focus moves below, or OnFocusChanged would be skipped.
    FocusFromDataEvent = focusFromDataEvent;
    // A list that could not let them go keeps no row of theirs.
    if (!removed)
        Guarded("CalendarForm.EntriesRemoved clear", [this] { Events->Clear(); });
    if (PlannerPaneWidget)
        PlannerPage().PlannerEvents->RemoveItemsOf(leaving);
    // If the focused row stayed, its focus needs no help. Otherwise NoUpdate moves the focus
    // without selecting the new row, and with no row to go to, OnFocusChanged is called directly
    // so that actions and inspector notice the loss.
    if (!focusLeft)
        return;
    // The focus moves on as the list's handlers see it move.
    if (const int row = Events->RowOf(focusNext); row >= 0)
        selection->setCurrentIndex(Events->index(row, focusColumn), QItemSelectionModel::NoUpdate);
    else
        OnFocusChanged();
}
