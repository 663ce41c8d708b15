// The calendar window's "Planner" page: the planner and month calendar
// filled from the calendar, the view, the details panel and adding or
// editing entries from the planner.

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"
#include "services/calendar/CalendarIndex.h"
#include "shell/PhoneTree.h"
#include "shell/controls/ColorButton.h"
#include "ui_Calendar.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarEventTexts.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendar/CalendarPlanner.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {

QString PlannerText(QString text)
{
    text.replace(QChar(0x2029), QStringLiteral("\r\n"));
    return text;
}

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
    static const int pictures[] = {17, 256, 19, 17, 16, 256, 159};
    return kind >= 0 && kind <= 6 ? pictures[kind] : -1;
}

} // namespace

void TCalendarForm::SetupPlanner()
{
    ui_->CalendarGroup->MarkedDaysOf = [this](int year, int month) {
        TDatesIndex index(Calendar);
        QSet<QDate> days;
        Guarded("CalendarForm.CalendarGroupPaintDate",
                [&] { days = MarkedDaysOfMonth(Calendar, EntryFilterValue, year, month, &index); });
        return days;
    };
    ui_->CalendarGroup->PaintEnabled = [this] { return PlannerPaintOn && Columns.Count() > 0; };
    connect(ui_->CalendarGroup, &QCalendarWidget::clicked, this, [this](QDate day) { CalendarGroupDaySelect(day); });
    connect(ui_->CalendarGroup, &QCalendarWidget::selectionChanged, this, [this] {
        ClearEntryDetails();
        CalendarGroupDaySelect(ui_->CalendarGroup->selectedDate());
    });
    ui_->PlannerEvents->ItemHint = [this](int item) {
        QString hint;
        if (T7650CalendarBasicEntry *entry = ui_->PlannerEvents->Item(item).Entry)
            Guarded("CalendarForm.PlannerItemHint", [&] { hint = PlannerItemHint(*entry); });
        return hint;
    };
    connect(ui_->PagesShowMode, &QStackedWidget::currentChanged, this, [this] {
        if (PlannerShown() && PlannerStale)
            Guarded("CalendarForm.RefreshPlanner", [this] { RefreshPlanner(); });
    });
    connect(ui_->PlannerEvents, &TDayPlanner::CellSelected, this, [this] { ClearEntryDetails(); });
    connect(ui_->PlannerEvents, &TDayPlanner::ItemSelected, this, [this](int item) {
        if (T7650CalendarBasicEntry *entry = ui_->PlannerEvents->Item(item).Entry)
            Guarded("CalendarForm.PlannerItemSelect", [&] { ShowEntryDetails(*entry); });
    });
    connect(ui_->PlannerEvents, &TDayPlanner::PlannerMouseDown, this, [this] { RefreshStates(); });
    connect(ui_->PlannerEvents, &TDayPlanner::PlannerMouseUp, this, [this] { RefreshStates(); });
    connect(ui_->PlannerEvents, &TDayPlanner::HeaderClicked, this, [this] { RefreshStates(); });
    connect(ui_->PlannerEvents, &TDayPlanner::ItemDoubleClicked, this, [this](int item) { PlannerItemDblClick(item); });
    connect(ui_->PlannerEvents, &TDayPlanner::CellDoubleClicked, this,
            [this](int column, int row) { PlannerCellDblClick(column, row); });
    connect(ui_->PlannerEvents, &TDayPlanner::HeaderDoubleClicked, this,
            [this](int section) { PlannerHeaderDblClick(section); });
}

void TCalendarForm::SetPlannerView(int view)
{
    Guarded("CalendarForm.SetPlannerView", [&] {
        PlannerViewIndex = view;
        ui_->CalendarGroup->SetMultiSelect(view == 0);
        const char *views[] = {"ActionViewDay", "ActionViewWorkWeek", "ActionViewWeek", "ActionViewMonth"};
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
        if (!PlannerStale) {
            PlannerStale = true;
            ui_->PlannerEvents->ClearItems();
        }
        return;
    }
    PlannerStale = false;
    PlannerPaintOn = false;
    ui_->PlannerEvents->BeginUpdate();
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        ui_->PlannerEvents->EndUpdate();
        PlannerPaintOn = true;
        ui_->CalendarGroup->Remark();
    });
    ui_->CalendarGroup->SetWeekStart(CalendarOptions.WeekStart);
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
        const QList<QDate> picked = ui_->CalendarGroup->SelectedDays();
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
    QList<QDate> days;
    for (int i = 0; i < Columns.Count(); ++i)
        days.append(Columns.Items(i)->Day());
    ui_->CalendarGroup->SetPlannerDays(days);
    ui_->PlannerEvents->SetHeaderCaptions(Columns.HeaderCaptions());
    ui_->PlannerEvents->SetColumnDays(days, CurrentDay);
    TPlannerFillSettings settings;
    settings.EntryFilter = EntryFilterValue;
    settings.FilterLocation = FilterLocationBits;
    settings.OutdatedColor = QColorOfTColor(CalendarOptions.HighlightOutdatedColor, palette());
    FillPlanner(*ui_->PlannerEvents, Columns, Calendar, settings);
}

void TCalendarForm::ApplyPlannerOptions()
{
    Guarded("CalendarForm.ApplyPlannerOptions", [this] {
        ui_->TreeToDo->setVisible(false);
        ui_->PlannerEvents->SetRanges(PlannerRangesOf(CalendarOptions, CalendarOptions.PlannerScale));
        ApplyInfoColors();
    });
}

void TCalendarForm::CalendarGroupDaySelect(const QDate &day)
{
    if (!day.isValid() || (day == CurrentDay && ui_->CalendarGroup->SelectedDays().size() < 2))
        return;
    Guarded("CalendarForm.CalendarGroupDaySelect", [&] {
        SetCurrentDate(day);
        RefreshPlanner();
        UpdateActions();
        UpdateStatus();
    });
}

void TCalendarForm::ShowPlannerAt(const QDateTime &at)
{
    SetCurrentDate(at.date());
    RefreshPlanner();
    ui_->PlannerEvents->ScrollToRow(ui_->PlannerEvents->CellIndexOf(at.time()));
}

void TCalendarForm::PlannerTodayExecute()
{
    Guarded("CalendarForm.PlannerToday", [this] {
        ui_->CalendarGroup->ClearSelectedDays();
        ui_->CalendarGroup->setSelectedDate(QDate::currentDate());
        SetCurrentDate(QDate::currentDate());
        RefreshPlanner();
        UpdateActions();
        UpdateStatus();
    });
}

void TCalendarForm::ShowEntryDetails(T7650CalendarBasicEntry &entry)
{
    const int kind = entry.GetEntryKind();
    if (kind > 6)
        return;
    if (!Guarded("CalendarForm.ShowEntryDetails", [&] {
            QImage photo;
            if (ShowPhotosOn)
                photo = Photos.Picture(entry);
            ui_->PanelViewNotePhoto->setVisible(ShowPhotosOn && !photo.isNull());
            if (photo.isNull()) {
                ui_->PhotoViewer->clear();
            } else {
                const QSize box = ui_->PhotoViewer->minimumSize();
                ui_->PhotoViewer->setPixmap(QPixmap::fromImage(
                    photo.scaled(FitPictureSize(photo.width(), photo.height(), box.width(), box.height()))));
            }
            for (QWidget *shown : std::initializer_list<QWidget *>{
                     ui_->lblDateTime, ui_->ImageEventType, ui_->lblEventType, ui_->LabelSubject, ui_->EditSubject,
                     ui_->LabelLocation, ui_->EditLocation, ui_->LabelText, ui_->EditText})
                shown->setVisible(true);
            ui_->lblDateTime->setText(QStringLiteral("  ") + PlannerDateTimeText(entry) + QStringLiteral("  "));
            ui_->ImageEventType->setPixmap(StandardTreeImage(DetailsPictureOf(kind)).pixmap(16, 16));
            ui_->lblEventType->setText(QStringLiteral("  ") + EventKindName(kind) + QStringLiteral("   "));
            const QString alarm = PlannerAlarmText(entry);
            ui_->LabelAlarm->setVisible(!alarm.isEmpty());
            ui_->lblAlarm->setVisible(!alarm.isEmpty());
            ui_->lblAlarm->setText(QStringLiteral("  ") + alarm);
            ui_->EditSubject->setPlainText(PlannerText(entry.GetText()));
            ui_->EditText->setPlainText(PlannerText(entry.NotesText));
            ui_->EditLocation->setText(entry.Location);
            const bool repeats = entry.GetRepeating();
            ui_->LabelRecurrence->setVisible(repeats);
            ui_->lblRecurrence->setVisible(repeats);
            ui_->lblRecurrence->setText(repeats ? EventCellText(entry, eclRecurrence, false) : QString());
        }))
        ClearEntryDetails();
}

void TCalendarForm::ClearEntryDetails()
{
    Guarded("CalendarForm.ClearEntryDetails", [this] {
        ui_->PhotoViewer->clear();
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 ui_->lblDateTime, ui_->ImageEventType, ui_->lblEventType, ui_->LabelSubject, ui_->EditSubject,
                 ui_->LabelLocation, ui_->EditLocation, ui_->LabelText, ui_->EditText, ui_->LabelRecurrence,
                 ui_->lblRecurrence, ui_->LabelAlarm, ui_->lblAlarm})
            hidden->setVisible(false);
        ui_->lblRecurrence->clear();
    });
}

void TCalendarForm::PlannerItemDblClick(int item)
{
    if (item < 0 || item >= ui_->PlannerEvents->ItemCount() || !ui_->PlannerEvents->Item(item).Entry)
        return;
    EditCalendarEntry(Phone, ui_->PlannerEvents->Item(item).Entry);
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
    const TDateTime at = EncodeDateTime(shown->Day(), ui_->PlannerEvents->CellTime(row));
    const int kind = EntryFilterValue >= 0 && EntryFilterValue <= 5
                         ? EntryFilterValue
                         : NewEntryKind(NewEventTag, cefAllEntries, PlannerModelOf(Phone));
    AddCalendarEntryAt(Phone, kind, at);
    RefreshPlanner();
    RefreshStates();
}

void TCalendarForm::PlannerHeaderDblClick(int section)
{
    const TPlannerColumn *shown = Columns.Items(section - 1);
    if (!shown)
        return;
    const bool sonyEricsson = NewEntryKind(NewEventTag, cefAllEntries, PlannerModelOf(Phone)) == cekAppointment;
    AddCalendarEntryAt(Phone, sonyEricsson ? int(cekAllDayEvent) : int(cekAnniversary),
                       EncodeDateTime(shown->Day(), QTime(0, 0)));
    RefreshPlanner();
    RefreshStates();
}

std::vector<T7650CalendarBasicEntry *> TCalendarForm::PlannerEntries(bool selectedOnly) const
{
    std::vector<T7650CalendarBasicEntry *> entries;
    QSet<const T7650CalendarBasicEntry *> seen;
    const auto take = [&](int item) {
        T7650CalendarBasicEntry *entry = ui_->PlannerEvents->Item(item).Entry;
        if (entry && !seen.contains(entry)) {
            seen.insert(entry);
            entries.push_back(entry);
        }
    };
    if (selectedOnly) {
        for (int item : ui_->PlannerEvents->SelectedItems())
            take(item);
    } else {
        for (int item = 0; item < ui_->PlannerEvents->ItemCount(); ++item)
            take(item);
    }
    return entries;
}
