#pragma once
// What the entry list shows of one entry: the text and picture of each
// cell, the order of two entries by a column, the labelled lines of the
// subject cell, and how a contact's picture is fitted into its cell. Pure
// functions of the entry and the list's filter, so the window, the
// delegate, the accessibility texts and the tests read the same answers.

#include <QSize>
#include <QString>
#include <QStringList>

class T7650CalendarBasicEntry;

// The list's columns by their logical index; the header shows them in
// another order (CalendarEventsModel.h).
enum TCalendarEventColumn : int {
    eclChanged = 0,
    eclStorage = 1,
    eclType = 2,
    eclPhoto = 3,
    eclSubject = 4,
    eclDate = 5,
    eclAlarm = 6,
    eclRecurrence = 7,
    eclFiller = 8,
    eclCompleted = 9,
    eclPriority = 10,
    eclColumnCount = 11,
};

// Pictures of the main window's tree images the list uses.
enum : int {
    eimNone = -1,
    eimChanged = 132,
    eimNotes = 296,
    eimAlarmHeader = 157,
};

// A subject as one line: paragraph separators and line breaks as blanks.
QString EventSubjectLine(const QString &text);

// The cell's text; `advancedSubject` leaves the subject cell to the painter.
// Never raises: a failing entry gives an empty text.
QString EventCellText(T7650CalendarBasicEntry &entry, int column, bool advancedSubject);
// The cell's picture among the tree images; eimNone for none.
int EventCellPicture(T7650CalendarBasicEntry &entry, int column, int filter, bool advancedSubject);
// A to-do's priority picture (1 high ... 3 low); eimNone for others.
int PriorityPicture(int priority);

// The order of two entries by a column before the list applies the
// direction: negative, 0 or positive. The secondary key is reversed when
// `descending`, so that ties stay in ascending order either way. Subjects
// compare by `subjectOrder`, the caller's case-insensitive collation of the
// two subjects; a failure leaves the pair equal.
int CompareEventsBy(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b, int column, bool descending,
                    int subjectOrder);
// The columns a header click sorts by.
bool IsSortableEventColumn(int column);

// The kind's name in the labelled subject: "Meeting" ... "Task".
QString EventKindName(int kind);
// The labelled subject's lines as {label, value} pairs: kind, subject, the
// location when there is one, a to-do's priority.
QList<QPair<QString, QString>> EventLabelledLines(T7650CalendarBasicEntry &entry);

// A picture of w x h fitted into a box of W x H (kept when it fits;
// otherwise scaled by its longer side, rounding halves to even).
QSize FitPictureSize(int w, int h, int boxWidth, int boxHeight);

// The entry inspector's lines for an entry of a phone of `model`.
QStringList EventInspectorLines(T7650CalendarBasicEntry &entry, int model);
