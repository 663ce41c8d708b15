#pragma once
// Item values of Notes documents as the calendar exchange reads and writes
// them. Notes hands every item as an array whose elements may be of another
// kind than the reader wants (a flag kept as the text "1", a number as
// text), so each reader converts as Notes' own automation does; a missing
// item reads as an empty value.

#include "platform/NotesSession.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Zandrel {

// The first element as text; empty when there is none.
QString LotusItemText(INotesDocument &document, const QString &name);
// The first element as an integer; 0 when empty or not a number.
qint32 LotusItemInteger(INotesDocument &document, const QString &name);
// Whether the first element is the integer 1.
bool LotusItemFlag(INotesDocument &document, const QString &name);
// The first element as a date-time; null when empty or no date-time.
QDateTime LotusItemDateTime(INotesDocument &document, const QString &name);
// Every element that is a number or a number's text ("." or "," as the
// decimal point); empty texts and other texts are passed over.
QList<double> LotusItemNumbers(INotesDocument &document, const QString &name);
// Every element that is a date-time.
QList<QDateTime> LotusItemDateTimes(INotesDocument &document, const QString &name);

// A text as it goes into an item: leading and trailing spaces and control
// characters removed.
QString LotusTrimmedText(const QString &text);

} // namespace Zandrel
