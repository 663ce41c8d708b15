// Small string helpers for 8-bit and wide text.

#include "link/core/StrF.h"

#include <algorithm>

namespace {

// Copies the stretch before each match, then the replacement, and moves on in the source text, so
// a replacement that contains the search text cannot loop. Replacing "aa" by "b" in "aaa" matches
// at 0, continues at 2 and gives "ba".
template <typename S> S ReplaceAllT(const S &text, const S &search, const S &replacement)
{
    // An empty search text would be found at the same place again and again without moving
    // forward, so it must be turned away before the loop.
    if (text.isEmpty() || search.isEmpty())
        return S();
    S result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(search, from);
        if (at < 0)
            break;
        result += text.mid(from, at - from);
        result += replacement;
        from = at + search.size();
    }
    result += text.mid(from);
    return result;
}

template <typename S> S TrimLeftT(const S &text)
{
    // A text of spaces alone runs i up to the size, and mid then gives an empty result. Tabs and
    // line ends stop the scan.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    return text.mid(i);
}

template <typename S> S TrimRightT(const S &text)
{
    // n is the number of characters kept; the n > 0 test comes first so that at(n - 1) is never
    // asked for index -1.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == ' ')
        --n;
    return text.left(n);
}

// Walks the pieces from the left without building a list. In "a,b," piece 2 starts at 2 and ends
// at the comma at 3, giving "b"; for piece 3 the start is 4, the size of the text, so the result
// is empty. Two delimiters in a row do enclose an empty piece: piece 2 of "a,,b" is empty.
template <typename S> S GetTokenT(int n, const S &text, const S &delimiter)
{
    if (n < 1 || text.isEmpty())
        return S();
    if (delimiter.isEmpty())
        return n == 1 ? text : S();
    qsizetype start = 0;
    for (int piece = 1;; ++piece) {
        if (start >= text.size()) // the text ended with the delimiter: no empty last piece
            return S();
        const qsizetype at = text.indexOf(delimiter, start);
        if (piece == n)
            return at < 0 ? text.mid(start) : text.mid(start, at - start);
        // No further delimiter means the piece just passed was the last one, and it was not the
        // n-th.
        if (at < 0)
            return S();
        start = at + delimiter.size();
    }
}

// The 0-based start of the n-th word and its length; -1 when there are fewer words.
qsizetype FindWord(int n, const QString &text, qsizetype *length)
{
    // Each round skips delimiters and then runs over one word. In "ab, cd" the second word starts
    // at 4 with length 2. The length is written only when the word is found, so a caller must
    // preset it or check the answer first.
    int words = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && IsWordDelimiterW(text.at(i)))
            ++i;
        if (i >= size)
            break;
        const qsizetype start = i;
        while (i < size && !IsWordDelimiterW(text.at(i)))
            ++i;
        if (++words == n) {
            if (length)
                *length = i - start;
            return start;
        }
    }
    return -1;
}

} // namespace

int CountChar(char c, const QByteArray &text)
{
    return int(text.count(c));
}

int CountChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

QByteArray RemoveChar(const QByteArray &text, char c)
{
    QByteArray result = text;
    result.removeIf([c](char x) { return x == c; });
    return result;
}

QByteArray ReplaceAll(const QByteArray &text, const QByteArray &search, const QByteArray &replacement)
{
    return ReplaceAllT(text, search, replacement);
}

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    return ReplaceAllT(text, search, replacement);
}

// A literal can convert to QByteArray and, unless that cast is disabled, to QString as well; this
// exact match keeps such calls unambiguous. The text is taken up to its first NUL.
QByteArray ReplaceAll(const char *text, const char *search, const char *replacement)
{
    return ReplaceAllT(QByteArray(text), QByteArray(search), QByteArray(replacement));
}

QByteArray TrimLeftSpaces(const QByteArray &text)
{
    return TrimLeftT(text);
}

QByteArray TrimRightSpaces(const QByteArray &text)
{
    return TrimRightT(text);
}

QByteArray TrimSpaces(const QByteArray &text)
{
    return TrimLeftT(TrimRightT(text));
}

QString TrimLeftSpaces(const QString &text)
{
    return TrimLeftT(text);
}

QString TrimRightSpaces(const QString &text)
{
    return TrimRightT(text);
}

QString TrimSpaces(const QString &text)
{
    return TrimLeftT(TrimRightT(text));
}

QByteArray TrimLeftSpaces(const char *text)
{
    return TrimLeftT(QByteArray(text));
}

QByteArray TrimRightSpaces(const char *text)
{
    return TrimRightT(QByteArray(text));
}

QByteArray TrimSpaces(const char *text)
{
    return TrimSpaces(QByteArray(text));
}

QByteArray GetToken(int n, const QByteArray &text, const QByteArray &delimiter)
{
    return GetTokenT(n, text, delimiter);
}

QString GetToken(int n, const QString &text, const QString &delimiter)
{
    return GetTokenT(n, text, delimiter);
}

QByteArray GetToken(int n, const char *text, const char *delimiter)
{
    return GetTokenT(n, QByteArray(text), QByteArray(delimiter));
}

QString ReplaceAllW(const QString &text, const QString &search, const QString &replacement)
{
    return ReplaceAllT(text, search, replacement);
}

QString RemoveCharW(const QString &text, QChar c)
{
    // The search text is exactly one character, so the empty-search case of ReplaceAllT cannot
    // arise, and an empty replacement drops each match.
    return ReplaceAllW(text, QString(c), QString());
}

QString StripCharW(const QString &text, QChar c)
{
    QString result = text;
    result.remove(c);
    return result;
}

QString TrimControlsW(const QString &text)
{
    // begin and end bound the part to keep. The second loop stops at begin, so a text of blanks
    // alone ends with begin == end and gives an empty slice instead of crossing over.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    // A text with nothing to trim is handed back as it is, without building a new one.
    return begin == 0 && end == text.size() ? text : text.sliced(begin, end - begin);
}

QString StripSpacesW(const QString &text)
{
    return StripCharW(text, QLatin1Char(' '));
}

QString CollapseSpacesW(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A space is dropped when another follows, so the last one of a run stays: in "a   b" the
        // spaces at 1 and 2 go and the one at 3 is kept. A single space at either end also stays.
        if (text.at(i) == QLatin1Char(' ') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
            continue;
        result += text.at(i);
    }
    return result;
}

bool IsWordDelimiterW(QChar c)
{
    switch (c.unicode()) {
    case ' ': case ',': case '.': case ';': case '/': case '\\': case ':': case '"':
    case '`': case '\'': case '(': case ')': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

int WordCountW(const QString &text)
{
    // Counts the steps from delimiter to word, so a run of delimiters adds nothing: "a, b" has 2
    // words. It uses the same delimiter test as FindWord, which keeps the count in line with the
    // numbers ExtractWordW accepts.
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool delimiter = IsWordDelimiterW(c);
        if (!delimiter && !inWord)
            ++words;
        inWord = !delimiter;
    }
    return words;
}

int WordPositionW(int n, const QString &text)
{
    const qsizetype at = n < 1 ? -1 : FindWord(n, text, nullptr);
    // Turns the 0-based start into a 1-based position, leaving 0 free to mean "no such word": the
    // second word of "ab, cd" starts at 4 and is reported as 5.
    return at < 0 ? 0 : int(at + 1);
}

QString ExtractWordW(int n, const QString &text)
{
    qsizetype length = 0;
    const qsizetype at = n < 1 ? -1 : FindWord(n, text, &length);
    return at < 0 ? QString() : text.mid(at, length);
}

QString StringOfCharW(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString CopyW(const QString &text, int index, int count)
{
    if (count < 1)
        return QString();
    // The index is raised to 1 without shortening the count: index 0 with count 2 on "abcdef"
    // gives "ab". Index 5 with count 10 starts at 4 and is held to the 2 characters left, "ef".
    const qsizetype start = std::max(index, 1) - 1;
    if (start >= text.size())
        return QString();
    return text.mid(start, std::min<qsizetype>(count, text.size() - start));
}

QString DeleteW(const QString &text, int index, int count)
{
    // Unlike CopyW, an index below 1 is not raised but leaves the text alone. Index 3 with count 2
    // on "abcdef" removes from offset 2 and gives "abef".
    if (index < 1 || index > text.size() || count < 1)
        return text;
    QString result = text;
    result.remove(index - 1, std::min<qsizetype>(count, text.size() - (index - 1)));
    return result;
}
