#pragma once
// TMonthCalendar: the month calendar beside the planner. It marks the days
// the planner shows, prints the days with entries in bold, and in the Day
// view lets Ctrl+click pick several days, kept in the order they were
// picked. The days with entries are asked for once per month the grid
// shows (the owner's function), not once per painted cell; its accessible
// description names those of the shown month.

#include <QCalendarWidget>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class TMonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit TMonthCalendar(QWidget *parent = nullptr);

    // The options' WeekStart: 1 Monday, 7 Sunday.
    void SetWeekStart(int weekStart);
    // Whether Ctrl+click picks several days (the Day view only).
    void SetMultiSelect(bool on);
    bool MultiSelect() const { return MultiSelectOn; }
    // The days picked with Ctrl+click, in picking order; the plain click's
    // day alone otherwise.
    QList<QDate> SelectedDays() const { return Picked; }
    void ClearSelectedDays();
    // Days drawn on the button face: the planner's columns.
    void SetPlannerDays(const QList<QDate> &days);
    bool IsPlannerDay(const QDate &day) const { return PlannerDays.contains(day); }

    // The days of a month that have entries; asked again by Remark().
    std::function<QSet<QDate>(int year, int month)> MarkedDaysOf;
    // Marks are drawn only while this says so (the owner stops them during
    // its own updates and while a splitter is dragged).
    std::function<bool()> PaintEnabled;
    // Forgets the marks, so that they are asked for again.
    void Remark();
    bool IsMarked(const QDate &day);

    // Ctrl+click on a day (tests and the view call it as a click would).
    void ToggleDay(const QDate &day);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Qt's own controls of the calendar carry no names a screen reader could
    // read: the month arrows, the month and year choosers and the day grid
    // get them here, again in each language the user switches to.
    void NameControls();
    const QSet<QDate> &MarksOf(int year, int month) const;
    // The accessible description: the shown month's marked days.
    void DescribeMarks();
    void Describe(const QSet<QDate> &marks);

    bool MultiSelectOn = false;
    QList<QDate> Picked;
    QSet<QDate> PlannerDays;
    // The marks of each month asked for, by year * 12 + month - 1.
    mutable QHash<int, QSet<QDate>> Marks;
};
