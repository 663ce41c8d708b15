/*
 * Serves the in-place edit of one grid cell: GetEditorClass chooses the editor, GetValue fills it,
 * and SetValue stores the result in the entry and then runs the callback. The calendar and entry
 * are held as plain pointers that are not freed here, so both must outlive the edit. Only
 * GetEditorClass tests whether the to-do is done or deleted.
 */
#include "windows/todo/TasksTreeEdit.h"

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "windows/todo/TasksGridModel.h"

#include <QDate>

TTasksTreeEdit::TTasksTreeEdit(TSymbianCalendar *calendar, T7650CalendarToDo *entry, int column,
                               std::function<void(int column)> edited)
    : Calendar(calendar), Entry(entry), Column(column), Edited(std::move(edited))
{
}

TEditorClass TTasksTreeEdit::GetEditorClass()
{
    if (!Entry || !TTasksGridModel::IsEditable(*Entry))
        return TEditorClass::None;
    switch (Column) {
    case tcSubject:
        return TEditorClass::FilteredEdit;
    case tcDueDate:
        return TEditorClass::DatePicker;
    default:
        return TEditorClass::None;
    }
}

QVariant TTasksTreeEdit::GetValue()
{
    if (!Entry)
        return QString();
    if (Column == tcSubject)
        return Entry->GetText();
    if (Column == tcDueDate) {
        // An undated to-do offers today rather than the calendar's day 0.
        return Entry->GetIsDated() ? DatePart(Entry->GetDueDate()) : QDate::currentDate();
    }
    return QString();
}

QString TTasksTreeEdit::UniqueSubject(const TSymbianCalendar &calendar, const T7650CalendarToDo &entry,
                                      const QString &subject)
{
    QString candidate = subject;
    // The number is put after the original subject each time, not after the last candidate: with
    // Milk and Milk #1 taken, the result is Milk #2. A free subject skips the loop.
    for (int number = 1; calendar.FindByText(candidate, &entry); ++number)
        candidate = subject + QStringLiteral(" #%1").arg(number);
    return candidate;
}

void TTasksTreeEdit::SetValue(const QVariant &value)
{
    if (!Entry)
        return;
    if (Column == tcSubject) {
        const QString subject = value.toString();
        Entry->SetText(Calendar ? UniqueSubject(*Calendar, *Entry, subject) : subject);
    } else if (Column == tcDueDate) {
        const QDate day = value.toDate();
        if (!day.isValid())
            return;
        // Moving the due day moves the alarm with it; the user changed only
        // the day, so the alarm goes back to when it was.
        const bool hadAlarm = Entry->GetHasAlarm();
        // Read before SetDueDate, since afterwards the entry would report the moved alarm.
        const TDateTime alarm = Entry->GetAlarmDateTime();
        Entry->SetDueDate(EncodeDateTime(day, QTime(0, 0)));
        if (hadAlarm)
            Entry->SetAlarmDateTime(alarm);
    } else {
        return;
    }
    // An invalid date or another column has returned by now, so the callback means a stored value.
    // Calling an empty std::function would throw.
    if (Edited)
        Edited(Column);
}

void TTasksTreeEdit::RefuseValue(const QString &typed)
{
    CallLogger.Log(QStringLiteral("ToDoListForm: not a date - ") + typed);
}
