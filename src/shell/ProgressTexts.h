#pragma once
// The texts the main window's progress callbacks show for the long
// operations of the contacts, calendar, to-do and profiles services: the heading of an
// operation, the line of its current entry, the question about an entry that
// failed and the message of the result it ended with. All are translated
// under the main window's context; the placeholders of a translated text are
// filled by FillProgressText, which treats a language file as data.

#include "link/phone/ReadAllSteps.h"

#include <QString>
#include <QStringList>

// The service whose operation a callback reports on.
using TProgressFamily = TEntryFamily;

// What the operation works on: "Phone memory" for memory 0; any other
// memory is the SIM card for contacts and nothing named for the others.
QString ProgressMemoryText(TProgressFamily family, int memory);
// The heading of an operation (0 read, 1 write, 2 delete) on `memoryText`.
QString ProgressOperationText(TProgressFamily family, int operation, const QString &memoryText);
// The line of the entry at `position` of `total` with `count` done so far.
QString ProgressEntryText(TProgressFamily family, int operation, qint32 position, qint32 total, qint32 count);
// What joins the heading and the entry line.
QString ProgressEntrySeparator(TProgressFamily family);
// The question about entry `entry` that could not be read, written or deleted.
QString ProgressEntryErrorText(TProgressFamily family, int operation, qint32 entry);
// The message of an operation's result; empty for success and for codes that
// have none. `withSender`: the to-do and profiles services' "not now" also
// names its cause when a phone reported it.
QString ProgressResultText(TProgressFamily family, int operation, qint32 result, bool withSender);

// The result of a write or delete that failed because the link to the phone
// went: `resultText` and what became of the changes. Every change the phone
// did not confirm keeps its mark, so the next write sends it.
QString ProgressLinkLostText(const QString &resultText);
