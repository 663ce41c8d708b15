/*
 * Shows a recurrence in the dialog's controls, lets the user change it and turns the controls back
 * into values and day rules. ShowRecurrence drives it: LoadValues, then the modal run, then
 * ReadValues after Save. LoadValues first fills the controls from the start date and then lets the
 * day rules override or add to them. Weekdays, weeks and months are numbered from 1 in the rules
 * and from 0 in the lists, so each crossing adds or subtracts 1. Given carries the loaded values
 * over to ReadValues.
 */
#include "windows/calendaredit/Recur.h"

#include "ui_Recur.h"

#include "link/core/TraceLog.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarRecurrence.h"

#include <QButtonGroup>
#include <QCheckBox>

#include <cmath>

namespace {

// Made on first use and empty until SetRecurFormRunner fills it; ShowRecurrence then falls back to
// exec().
TRecurFormRunner &RecurRunner()
{
    static TRecurFormRunner runner;
    return runner;
}

QString RecurTr(const char *text)
{
    return QCoreApplication::translate("TRecurForm", text);
}

// Appends a rule; one that cannot be made is left out.
void AddRecurRule(TRecDays &days, const std::function<void(TRecDay &)> &fill)
{
    try {
        std::unique_ptr<TRecDay> day = days.NewDay();
        // Filled before it joins the list, so a setter that throws leaves no half-set rule behind;
        // the unique_ptr frees the day.
        fill(*day);
        days.AddDay(std::move(day));
    } catch (...) {
        CallLogger.Log(QStringLiteral("Recurrence: a day rule was dropped"));
    }
}

void SelectListItem(QComboBox *list, int index)
{
    // A number outside the list keeps the present choice. A week of 0 arrives here as -1, which
    // setCurrentIndex would take as "nothing selected".
    if (index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

} // namespace

TRecurForm::TRecurForm(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TRecurForm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FillLists();
    // The tag is the page number plus 1: the weekly button has tag 2 and rbDailyClick opens page
    // 1.
    const std::pair<QAbstractButton *, int> patterns[] = {
        {ui_->rbDaily, 1}, {ui_->rbWeekly, 2}, {ui_->rbMonthly, 3}, {ui_->rbYearly, 4}};
    for (const auto &[button, tag] : patterns) {
        button->setProperty("Tag", tag);
        // clicked comes only from the user, not from setChecked, so SelectPatternPage has to
        // switch the page itself when values are loaded.
        connect(button, &QAbstractButton::clicked, this, [this, button] { rbDailyClick(button); });
    }
    // toggled also fires when LoadValues checks a button, which keeps the date field in step in
    // both cases.
    connect(ui_->rbRepeatForever, &QAbstractButton::toggled, this, [this] { UpdateEndDate(); });
    connect(ui_->rbRepeatUntil, &QAbstractButton::toggled, this, [this] { UpdateEndDate(); });
    connect(ui_->SaveButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    UpdateEndDate();
}

TRecurForm::~TRecurForm() = default;

void TRecurForm::FillLists()
{
    // The order is part of the data: a name's position plus 1 is the weekday number in a rule, so
    // Monday is 1 and Sunday 7.
    static const char *const weekdays[] = {QT_TRANSLATE_NOOP("TRecurForm", "Monday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Tuesday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Wednesday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Thursday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Friday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Saturday"),
                                           QT_TRANSLATE_NOOP("TRecurForm", "Sunday")};
    // Position plus 1 is the week number of a rule, so "Last" stands for 5.
    static const char *const weeks[] = {
        QT_TRANSLATE_NOOP("TRecurForm", "First"), QT_TRANSLATE_NOOP("TRecurForm", "Second"),
        QT_TRANSLATE_NOOP("TRecurForm", "Third"), QT_TRANSLATE_NOOP("TRecurForm", "Fourth"),
        QT_TRANSLATE_NOOP("TRecurForm", "Last")};
    static const char *const months[] = {
        QT_TRANSLATE_NOOP("TRecurForm", "January"), QT_TRANSLATE_NOOP("TRecurForm", "February"),
        QT_TRANSLATE_NOOP("TRecurForm", "March"),   QT_TRANSLATE_NOOP("TRecurForm", "April"),
        QT_TRANSLATE_NOOP("TRecurForm", "May"),     QT_TRANSLATE_NOOP("TRecurForm", "June"),
        QT_TRANSLATE_NOOP("TRecurForm", "July"),    QT_TRANSLATE_NOOP("TRecurForm", "August"),
        QT_TRANSLATE_NOOP("TRecurForm", "September"), QT_TRANSLATE_NOOP("TRecurForm", "October"),
        QT_TRANSLATE_NOOP("TRecurForm", "November"), QT_TRANSLATE_NOOP("TRecurForm", "December")};

    QCheckBox *const boxes[] = {ui_->cbMonday, ui_->cbTuesday, ui_->cbWednesday, ui_->cbThursday,
                                ui_->cbFriday, ui_->cbSaturday, ui_->cbSunday};
    for (int i = 0; i < 7; ++i) {
        boxes[i]->setText(RecurTr(weekdays[i]));
        // ReadValues takes the weekday number from this tag.
        boxes[i]->setProperty("Tag", i + 1);
    }
    // The monthly and the yearly page each have their own copy of the list, and both must keep the
    // same order.
    for (QComboBox *list : {ui_->cbDayName, ui_->cbDayNameY}) {
        list->clear();
        for (const char *day : weekdays)
            list->addItem(RecurTr(day));
    }
    for (QComboBox *list : {ui_->cbDayNo, ui_->cbDayNoY}) {
        list->clear();
        for (const char *week : weeks)
            list->addItem(RecurTr(week));
    }
    for (QComboBox *list : {ui_->cbMonthOfYear1, ui_->cbMonthName}) {
        list->clear();
        for (const char *month : months)
            list->addItem(RecurTr(month));
    }
}

void TRecurForm::UpdateEndDate()
{
    ui_->EditEndDate->setEnabled(ui_->rbRepeatUntil->isChecked());
}

void TRecurForm::SelectPatternPage(QAbstractButton *pattern, QAbstractButton *option, int page)
{
    pattern->setChecked(true);
    // Null for the daily and weekly patterns, which have no sub-option.
    if (option)
        option->setChecked(true);
    ui_->Pages->setCurrentIndex(page);
}

void TRecurForm::rbDailyClick(QAbstractButton *pattern)
{
    ui_->Pages->setCurrentIndex(pattern->property("Tag").toInt() - 1);
}

void TRecurForm::LoadValues(const TRecurrenceValues &values, const TRecDays *days)
{
    // Kept whole, because ReadValues starts from its type, interval and start.
    Given = values;
    Ui::TRecurForm &c = *ui_;
    switch (values.Type) {
    case 1:
        SelectPatternPage(c.rbDaily, nullptr, 0);
        break;
    case 2:
        SelectPatternPage(c.rbWeekly, nullptr, 1);
        break;
    case 3:
        SelectPatternPage(c.rbMonthly, c.rbRecurMonth, 2);
        break;
    case 4:
        SelectPatternPage(c.rbMonthly, c.rbRecurMonthNth, 2);
        break;
    case 5:
        SelectPatternPage(c.rbYearly, c.rbRecurYear, 3);
        break;
    case 6:
        SelectPatternPage(c.rbYearly, c.rbRecurYearNth, 3);
        break;
    // An unknown type leaves pattern and page as they are.
    default:
        break;
    }
    // Each spin box keeps the interval within its own bounds.
    for (QSpinBox *interval : {c.edDailyInterval, c.edWeeklyInterval, c.edMonthNo1, c.edMonthNo2})
        interval->setValue(values.Interval);

    // An end on the calendar's last day counts as forever too; floor drops the time of day, so any
    // hour of that day matches.
    const bool forever = values.Forever || std::floor(values.End) == kCalendarMaxDate;
    (forever ? c.rbRepeatForever : c.rbRepeatUntil)->setChecked(true);
    c.EditEndDate->setDate(DatePart(std::floor(values.End)));

    QCheckBox *const boxes[] = {c.cbMonday, c.cbTuesday, c.cbWednesday, c.cbThursday,
                                c.cbFriday, c.cbSaturday, c.cbSunday};
    // The start date supplies the first choice for each page, so a pattern the user switches to
    // already has sensible values. A WeekDay of 3 checks only the box at index 2, Wednesday.
    const DecodedRecurrenceDay start = DecodeRecurrenceDay(values.Start);
    for (int i = 0; i < 7; ++i)
        boxes[i]->setChecked(i + 1 == start.WeekDay);
    c.edDayOfMonth->setValue(start.Day);
    c.edDayOfMonth2->setValue(start.Day);
    SelectListItem(c.cbMonthOfYear1, start.Month - 1);
    SelectListItem(c.cbDayNo, start.Week - 1);
    SelectListItem(c.cbDayNoY, start.Week - 1);
    SelectListItem(c.cbDayName, start.WeekDay - 1);
    SelectListItem(c.cbDayNameY, start.WeekDay - 1);
    SelectListItem(c.cbMonthName, start.Month - 1);

    // Rules come after the start's defaults and so win over them. A null list ends the loop at
    // once. Where a page has room for one rule only, the last usable one is shown.
    for (int i = 0; days && i < days->GetCount(); ++i) {
        const TRecDay *day = days->GetDay(i);
        if (!day)
            continue;
        switch (values.Type) {
        case 2:
            // The range test protects the array index. Weekly rules add their days to the start's
            // weekday, which stays checked.
            if (day->Day >= 1 && day->Day <= 7)
                boxes[day->Day - 1]->setChecked(true);
            break;
        case 3:
            // A day number of -1 leaves the start's day in the box.
            if (day->DayNum != -1)
                c.edDayOfMonth->setValue(day->DayNum);
            break;
        case 4:
            // Week and weekday are taken only as a pair; a rule with just one of them changes
            // nothing. Week 2 and day 5 select "Second" and "Friday".
            if (day->Day != -1 && day->Week != -1) {
                SelectListItem(c.cbDayNo, day->Week - 1);
                SelectListItem(c.cbDayName, day->Day - 1);
            }
            break;
        case 6:
            if (day->Day != -1 && day->Week != -1 && day->Month != -1) {
                SelectListItem(c.cbDayNoY, day->Week - 1);
                SelectListItem(c.cbDayNameY, day->Day - 1);
                SelectListItem(c.cbMonthName, day->Month - 1);
            }
            break;
        default:
            break;
        }
    }
    UpdateEndDate();
}

void TRecurForm::ReadValues(TRecurrenceValues &values, TRecDays &days) const
{
    const Ui::TRecurForm &c = *ui_;
    // What stays in force if no pattern button is checked; the branches below overwrite the type
    // and the interval.
    values.Type = Given.Type;
    values.Interval = Given.Interval;
    values.Start = Given.Start;
    // The old rules go first, so the list holds only those of the pattern now chosen. Daily adds
    // none.
    days.Clear();
    // Read even when the entry repeats forever, so callers must look at Forever before they use
    // End.
    values.End = DateToDays(c.EditEndDate->date());
    values.Forever = c.rbRepeatForever->isChecked();

    if (c.rbDaily->isChecked()) {
        values.Type = 1;
        values.Interval = c.edDailyInterval->value();
    } else if (c.rbWeekly->isChecked()) {
        values.Type = 2;
        values.Interval = c.edWeeklyInterval->value();
        // One rule for each checked day, from Monday to Sunday; with no box checked the list stays
        // empty.
        for (QCheckBox *box : {c.cbMonday, c.cbTuesday, c.cbWednesday, c.cbThursday, c.cbFriday, c.cbSaturday,
                               c.cbSunday}) {
            if (box->isChecked())
                AddRecurRule(days, [box](TRecDay &day) { day.SetDay(box->property("Tag").toInt()); });
        }
    } else if (c.rbMonthly->isChecked()) {
        if (c.rbRecurMonth->isChecked()) {
            values.Type = 3;
            values.Interval = c.edMonthNo1->value();
            AddRecurRule(days, [&c](TRecDay &day) { day.SetDayNum(c.edDayOfMonth->value()); });
        } else {
            values.Type = 4;
            values.Interval = c.edMonthNo2->value();
            // The list positions become numbers from 1 again: "Last" at position 4 and "Friday" at
            // position 4 give week 5 and day 5.
            AddRecurRule(days, [&c](TRecDay &day) {
                day.SetWeek(c.cbDayNo->currentIndex() + 1);
                day.SetDay(c.cbDayName->currentIndex() + 1);
            });
        }
    } else if (c.rbYearly->isChecked()) {
        // The yearly page offers no interval, so whatever was loaded is replaced by 1.
        values.Interval = 1;
        if (c.rbRecurYear->isChecked()) {
            values.Type = 5;
            AddRecurRule(days, [&c](TRecDay &day) {
                day.SetDayNum(c.edDayOfMonth2->value());
                day.SetMonth(c.cbMonthOfYear1->currentIndex() + 1);
            });
        } else {
            values.Type = 6;
            // The page has no field for a year, so the rule gets that of the start date.
            const int year = DatePart(values.Start).year();
            AddRecurRule(days, [&c, year](TRecDay &day) {
                day.SetWeek(c.cbDayNoY->currentIndex() + 1);
                day.SetDay(c.cbDayNameY->currentIndex() + 1);
                day.SetMonth(c.cbMonthName->currentIndex() + 1);
                day.SetYear(year);
            });
        }
    }
}

void SetRecurFormRunner(TRecurFormRunner runner)
{
    // An empty runner brings back the normal modal run.
    RecurRunner() = std::move(runner);
}

bool ShowRecurrence(TRecurrenceValues &values, TRecDays &days, QWidget *parent)
{
    try {
        TRecurForm form(parent);
        form.LoadValues(values, &days);
        const int result = RecurRunner() ? RecurRunner()(form) : form.exec();
        if (result != QDialog::Accepted)
            return false;
        // Read into copies first, so that a failure in ReadValues leaves the caller's values and
        // rules as they were.
        TRecurrenceValues edited = values;
        TRecDays rules;
        form.ReadValues(edited, rules);
        values = edited;
        days.Assign(rules);
        return true;
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Recurrence dialog failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log(QStringLiteral("Recurrence dialog failed"));
    }
    return false;
}
