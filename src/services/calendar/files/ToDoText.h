#pragma once
// The to-do list as plain text, the form in which the to-do window copies
// to-dos to the clipboard and pastes them back: the marker line, then one
// to-do record (the entry's own comma text) a line. Every line ends with a
// lone carriage return and nothing follows the last one, so the text reads
// the same on every desktop that hands it over unchanged. Record texts are
// hex, so a subject's commas, quotes and line breaks never break a line.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class T7650CalendarToDo;
class TSymbianCalendar;

// The first line of the to-do list's text.
inline constexpr char ToDoTextMarker[] = "ZDLS II v1.0_TODO";

// The marker and the records of `entries`, in their order.
QString ToDoClipboardText(const QList<T7650CalendarToDo *> &entries);

// Whether the text up to its first carriage return (all of it without one)
// is the marker: a text whose marker ends with a line feed is not.
bool IsToDoClipboardText(const QString &text);

// The records of a to-do text: with n carriage returns, the pieces 2 to n
// between them (the marker is the first, what follows the last is no
// record). Empty pieces are no records.
QList<QByteArray> ToDoClipboardRecords(const QString &text);

// New to-dos of `calendar` read from the text's records, each without its
// phone ID so that the phone takes it for a new entry; none for text that
// is not to-do text.
std::vector<std::unique_ptr<T7650CalendarToDo>> ToDosFromClipboardText(TSymbianCalendar &calendar,
                                                                       const QString &text);
