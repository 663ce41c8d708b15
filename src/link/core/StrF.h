#pragma once
// Small string helpers: counting, removing, replacing, trimming, tokens and
// words. Functions without a W take 8-bit text (QByteArray); those ending in W
// take wide text (QString) and never narrow it. The 8-bit helpers that wide
// callers also need (CountChar, ReplaceAll, the space trimmers, GetToken) have
// QString overloads that work on the wide text itself. Positions and counts
// are 1-based where the helpers take them.

#include <QByteArray>
#include <QString>

// ---- 8-bit text (and wide overloads of the same helpers) ----

// Number of occurrences of the character.
int CountChar(char c, const QByteArray &text);
int CountChar(QChar c, const QString &text);

// The text without any occurrence of the character.
QByteArray RemoveChar(const QByteArray &text, char c);

// Every occurrence of `search`, found left to right in the part not yet
// processed, replaced; the replacement is not searched again. An empty text
// or an empty search text gives an empty result.
QByteArray ReplaceAll(const QByteArray &text, const QByteArray &search, const QByteArray &replacement);
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
QByteArray ReplaceAll(const char *text, const char *search, const char *replacement);

// Only the space (code 32) counts as a space here.
QByteArray TrimLeftSpaces(const QByteArray &text);
QByteArray TrimRightSpaces(const QByteArray &text);
QByteArray TrimSpaces(const QByteArray &text);
QString TrimLeftSpaces(const QString &text);
QString TrimRightSpaces(const QString &text);
QString TrimSpaces(const QString &text);
QByteArray TrimLeftSpaces(const char *text);
QByteArray TrimRightSpaces(const char *text);
QByteArray TrimSpaces(const char *text);

// The n-th (1-based) piece of the text split at the delimiter text; empty when
// the text has fewer pieces. A text that ends with the delimiter has no empty
// last piece; an empty delimiter leaves the whole text as the one piece.
QByteArray GetToken(int n, const QByteArray &text, const QByteArray &delimiter);
QString GetToken(int n, const QString &text, const QString &delimiter);
QByteArray GetToken(int n, const char *text, const char *delimiter);

// ---- Wide text ----

QString ReplaceAllW(const QString &text, const QString &search, const QString &replacement);
QString RemoveCharW(const QString &text, QChar c);
QString StripCharW(const QString &text, QChar c);
QString StripSpacesW(const QString &text);
// Blanks and control characters (codes up to 32) off both ends: the trim the
// program applies to what the user types.
QString TrimControlsW(const QString &text);
// Every space directly followed by another space removed.
QString CollapseSpacesW(const QString &text);

// Words are maximal runs of characters other than the word delimiters
// (space , . ; / \ : " ` ' ( ) [ ] { }).
bool IsWordDelimiterW(QChar c);
int WordCountW(const QString &text);
// 1-based position of the first character of the n-th word; 0 when fewer words.
int WordPositionW(int n, const QString &text);
// The n-th word; empty when fewer words.
QString ExtractWordW(int n, const QString &text);

// The character repeated count times; empty for a count of 0 or less.
QString StringOfCharW(QChar c, int count);
// Up to count characters from the 1-based index (an index below 1 counts as
// 1); empty for a count below 1 or an index past the end.
QString CopyW(const QString &text, int index, int count);
// The text without the count characters from the 1-based index; unchanged for
// an index outside the text or a count below 1.
QString DeleteW(const QString &text, int index, int count);
