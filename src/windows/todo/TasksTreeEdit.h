#pragma once
// Editing a to-do's subject or due date in the grid itself. The grid's
// in-place editor asks TTasksTreeEdit what the cell takes and hands it the
// typed value, which goes straight into the to-do in memory: a subject is
// kept unique among the to-dos by a " #1", " #2" ... after it, and a new due
// date leaves the alarm ringing at the time it had. (The contacts grid has an
// editor of its own for its cells; both are in the program.)

#include "shell/controls/TreeEdit.h"

#include <functional>

class T7650CalendarToDo;
class TSymbianCalendar;

class TTasksTreeEdit : public ITreeEdit
{
public:
    // The subject's longest text.
    static constexpr int MaxSubjectLength = 128;

    // An edit of `column` of `entry`, a to-do of `calendar`; `edited` runs
    // once a value has been stored.
    TTasksTreeEdit(TSymbianCalendar *calendar, T7650CalendarToDo *entry, int column,
                   std::function<void(int column)> edited = {});

    // The subject takes a one-line edit, the due date a date editor; the
    // alarm, done and deleted to-dos none.
    TEditorClass GetEditorClass() override;
    QByteArray GetEditMask() override { return QByteArray(); }
    QVariant GetValue() override;
    void SetValue(const QVariant &value) override;
    // Nothing is stored for a date that does not read as one.
    void RefuseValue(const QString &typed) override;
    QStringList GetPickList() override { return {}; }
    QRect AdjustEditBounds(const QRect &proposed) override { return proposed; }
    QString GetValidChars() override { return QString(); }
    int GetMaxLength() override { return MaxSubjectLength; }

    // `subject`, or, when another to-do of the calendar has it, the first of
    // "subject #1", "subject #2" ... that none has.
    static QString UniqueSubject(const TSymbianCalendar &calendar, const T7650CalendarToDo &entry,
                                 const QString &subject);

private:
    TSymbianCalendar *Calendar;
    T7650CalendarToDo *Entry;
    int Column;
    std::function<void(int)> Edited;
};
