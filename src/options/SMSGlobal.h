#pragma once
// Making a short-message text shorter so that it fits in fewer messages, in
// the six levels of the SMS options (TSMSOptions::ShrinkType):
//   0 trimmed only               3 capitals instead of blanks
//   1 runs of blanks made one    4 punctuation and line breaks removed too
//   2 long words replaced        5 vowels removed from the original text
// and the list of long words and their short forms that level 2 uses.

#include <QString>
#include <QStringList>

// Lines "word=replacement" (only the text before the first "=" is the word),
// matched whatever the letter case of the word in the message; the first
// line for a word wins. Empty until the options load "LongWords.txt".
extern QStringList LongWords;

// The lines of a long-word file in file order, duplicates kept; none when
// the file is missing or cannot be read (the list is optional).
QStringList ReadLongWords(const QString &fileName);

// The text shortened to `level` (above 5 counts as 5). `vowels` are removed
// at level 5, each as written and in upper case; every character of
// `punctuation` is removed at levels 4 and 5. Never fails.
QString ShrinkSmsText(quint8 level, const QString &text, const QString &vowels, const QString &punctuation,
                      const QStringList &longWords);
// The same with the program's LongWords.
QString ShrinkSmsText(quint8 level, const QString &text, const QString &vowels, const QString &punctuation);
