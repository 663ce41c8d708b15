/*
 * Extends Qt's calendar with bold days for entries, shaded planner days and a selection of several
 * days. Painting and the accessible description both take their marks from MarksOf, which asks the
 * owner's MarkedDaysOf once per month and keeps the answer until Remark drops it. Ctrl+clicks are
 * caught by an event filter on the day grid and collected in Picked, while other clicks go on to
 * Qt. The accessible texts are renewed when the language changes, and the description also follows
 * the shown month.
 */
#include "windows/calendar/MonthCalendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>

TMonthCalendar::TMonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(false);
    // Mouse events on the days go to the grid's viewport and not to this widget, so the filter has
    // to sit there.
    if (auto *view = findChild<QAbstractItemView *>())
        view->viewport()->installEventFilter(this);
    NameControls();
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] {
        update();
        DescribeMarks();
    });
}

void TMonthCalendar::NameControls()
{
    // Built anew on each call, so that tr() uses the current language. The controls are found by
    // the object names Qt gives them; one that isn't found is skipped.
    const struct
    {
        const char *control;
        QString name;
    } names[] = {
        {"qt_calendar_prevmonth", tr("Previous month")}, {"qt_calendar_nextmonth", tr("Next month")},
        {"qt_calendar_monthbutton", tr("Month")},        {"qt_calendar_yearbutton", tr("Year")},
        {"qt_calendar_yearedit", tr("Year")},            {"qt_calendar_calendarview", tr("Days of the month")},
    };
    for (const auto &row : names) {
        if (auto *control = findChild<QWidget *>(QLatin1String(row.control)))
            control->setAccessibleName(row.name);
    }
}

void TMonthCalendar::changeEvent(QEvent *event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        NameControls();
        DescribeMarks();
    }
}

void TMonthCalendar::SetWeekStart(int weekStart)
{
    // Any value other than 7 gives Monday.
    setFirstDayOfWeek(weekStart == 7 ? Qt::Sunday : Qt::Monday);
}

// Switching off shrinks several picked days to the selected date; a single pick or none stays as
// it is.
void TMonthCalendar::SetMultiSelect(bool on)
{
    MultiSelectOn = on;
    if (!on && Picked.size() > 1)
        Picked = {selectedDate()};
}

void TMonthCalendar::ClearSelectedDays()
{
    Picked.clear();
    update();
}

void TMonthCalendar::SetPlannerDays(const QList<QDate> &days)
{
    PlannerDays = QSet<QDate>(days.begin(), days.end());
    update();
}

// Has to be called when entries change or MarkedDaysOf is replaced, since the stored months are
// otherwise used as they are. If the calendar is visible, the shown month is asked for again at
// once.
void TMonthCalendar::Remark()
{
    Marks.clear();
    update();
    DescribeMarks();
}

const QSet<QDate> &TMonthCalendar::MarksOf(int year, int month) const
{
    // The grid shows days of the months before and after the shown one:
    // each month's marks are asked for once.
    const int key = year * 12 + month - 1;
    auto marks = Marks.constFind(key);
    if (marks == Marks.cend()) {
        // Without MarkedDaysOf an empty set is stored, and it stays until Remark even if the
        // function is set later. The reference returned points into the hash, and a later insert
        // may move its contents, so callers shouldn't keep it.
        marks = Marks.insert(key, MarkedDaysOf ? MarkedDaysOf(year, month) : QSet<QDate>());
        if (year == yearShown() && month == monthShown())
            const_cast<TMonthCalendar *>(this)->Describe(*marks);
    }
    return *marks;
}

void TMonthCalendar::DescribeMarks()
{
    // A hidden calendar is read by no one: its description waits until it
    // shows or its marks are drawn.
    if (isVisible())
        Describe(MarksOf(yearShown(), monthShown()));
}

void TMonthCalendar::Describe(const QSet<QDate> &marks)
{
    // A screen reader hears which days of the shown month are printed in
    // bold.
    QList<int> days;
    for (const QDate &day : marks)
        days.append(day.day());
    // A QSet has no order of its own. Sorting the numbers and not their texts puts 3 before 12.
    std::sort(days.begin(), days.end());
    QStringList numbers;
    for (int day : days)
        numbers.append(QString::number(day));
    setAccessibleDescription(numbers.isEmpty() ? QString()
                                               : tr("Days with events: %1").arg(numbers.join(QStringLiteral(", "))));
}

void TMonthCalendar::keyPressEvent(QKeyEvent *event)
{
    // Enter ends the year's input or picks a day: it is the calendar's own
    // and goes no further, where the window would open the focused entry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QCalendarWidget::keyPressEvent(event);
}

// Makes up for the description that DescribeMarks skipped while the calendar was hidden.
void TMonthCalendar::showEvent(QShowEvent *event)
{
    QCalendarWidget::showEvent(event);
    DescribeMarks();
}

// While PaintEnabled says no, the answer is false and the owner isn't asked for marks.
bool TMonthCalendar::IsMarked(const QDate &day)
{
    if (PaintEnabled && !PaintEnabled())
        return false;
    return MarksOf(day.year(), day.month()).contains(day);
}

// With several days allowed, a picked day is taken out again unless it is the last one: {3, 5}
// toggled with 3 leaves {5}, and toggling 5 then changes nothing. Otherwise the day replaces
// whatever was picked.
void TMonthCalendar::ToggleDay(const QDate &day)
{
    if (!MultiSelectOn) {
        Picked = {day};
    } else if (Picked.contains(day) && Picked.size() > 1) {
        Picked.removeAll(day);
    } else if (!Picked.contains(day)) {
        Picked.append(day);
    }
    update();
}

void TMonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const bool enabled = !PaintEnabled || PaintEnabled();
    // A single entry in Picked doesn't count here: the selected date alone is then drawn as
    // selected.
    const bool selected = date == selectedDate() || (Picked.size() > 1 && Picked.contains(date));
    if (PlannerDays.contains(date) && !selected)
        painter->fillRect(rect, palette().color(QPalette::Button));
    // Leaves before MarksOf is reached, so painting while disabled never calls the owner's
    // function.
    if (!enabled || selected) {
        if (selected)
            QCalendarWidget::paintCell(painter, rect, date);
        else
            painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        return;
    }
    QFont font = painter->font();
    font.setBold(MarksOf(date.year(), date.month()).contains(date));
    painter->save();
    painter->setFont(font);
    // Days of the neighbouring months are greyed.
    painter->setPen(date.month() == monthShown() ? palette().color(QPalette::Text)
                                                 : palette().color(QPalette::PlaceholderText));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (date == QDate::currentDate()) {
        painter->setPen(QColor(Qt::red));
        // drawRect reaches one pixel beyond the given width and height, so -2 leaves the same
        // margin at the right and bottom as 1 does at the left and top: in a cell 20 pixels wide
        // the frame spans pixels 1 to 18.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

bool TMonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+click picks another day instead of moving the selection.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers() & Qt::ControlModifier && MultiSelectOn) {
            if (event->type() == QEvent::MouseButtonPress) {
                auto *view = findChild<QTableView *>();
                const QModelIndex index = view ? view->indexAt(mouse->position().toPoint()) : QModelIndex();
                const QVariant data = index.isValid() ? index.data(Qt::DisplayRole) : QVariant();
                // The model's cell gives only the day number: map it to the
                // shown month, the rows before and after being other months.
                bool ok = false;
                // Cells whose text isn't a number, such as the weekday names, are ignored.
                const int dayNumber = data.toInt(&ok);
                if (ok) {
                    // Starting from the 1st keeps addMonths from shortening the date. With March
                    // shown, a 26 in row 1 becomes 26 February and a 2 in row 5 becomes 2 April.
                    QDate day(yearShown(), monthShown(), 1);
                    const int row = index.row();
                    if (row <= 2 && dayNumber > 20)
                        day = day.addMonths(-1);
                    else if (row >= 4 && dayNumber < 15)
                        day = day.addMonths(1);
                    day = QDate(day.year(), day.month(), dayNumber);
                    // The date already selected becomes the first pick: with the 10th selected,
                    // Ctrl+click on the 12th gives {10, 12}.
                    if (Picked.isEmpty())
                        Picked = {selectedDate()};
                    ToggleDay(day);
                    // Sent after the toggle, so that listeners find SelectedDays up to date.
                    Q_EMIT clicked(day);
                }
            }
            // The release is swallowed along with the press; let through, it would reach the
            // clearing of Picked below and undo the pick.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            Picked.clear();
    }
    return QCalendarWidget::eventFilter(watched, event);
}
