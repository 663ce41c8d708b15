#include "options/SMSGlobal.h"

#include "link/core/StrF.h"
#include "link/core/TraceLog.h"
#include "options/DataTextFile.h"
#include "platform/RegularFiles.h"

#include <QFile>
#include <QHash>

QStringList LongWords;

namespace {

const QChar Blank = QLatin1Char(' ');
const QChar FullStop = QLatin1Char('.');
const QChar LineFeed = QLatin1Char('\n');
const QChar CarriageReturn = QLatin1Char('\r');

// White space, control and format characters (a zero-width space, a
// direction mark) are what a pasted text brings along at its ends.
bool IsTrimmedOff(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

QString TrimMessage(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmedOff(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmedOff(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Character by character, so that positions in the text and in its upper
// case stay the same ("ß" stays one character).
QString UpperCaseKeepingLength(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

// Level 2. Word positions are counted again in the changed text, so that a
// replacement holding delimiters moves the later words along with it.
QString ReplaceLongWords(const QString &text, const QStringList &longWords)
{
    QHash<QString, QString> shortForms;
    for (const QString &entry : longWords) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue; // no word: matches nothing
        const QString key = UpperCaseKeepingLength(entry.left(equals));
        if (!shortForms.contains(key))
            shortForms.insert(key, entry.mid(equals + 1));
    }

    QString words = Blank + text + Blank;
    const int count = WordCountW(words);
    for (int n = 1; n <= count && !shortForms.isEmpty(); ++n) {
        const QString word = ExtractWordW(n, words);
        if (word.isEmpty())
            break; // replacements took words away: none is left
        const auto found = shortForms.constFind(UpperCaseKeepingLength(word));
        if (found == shortForms.constEnd())
            continue;
        const qsizetype start = WordPositionW(n, words) - 1;
        words = words.left(start) + *found + words.mid(start + word.size());
    }
    return TrimMessage(words);
}

// Level 3: the character after a blank or a line feed in upper case, then
// the blanks out. The text's first character stays as it is.
QString CapitalsForBlanks(const QString &text)
{
    const QString upper = UpperCaseKeepingLength(text);
    QString result = text;
    for (qsizetype i = 0; i + 1 < result.size(); ++i) {
        if (result.at(i) == LineFeed || result.at(i) == Blank)
            result[i + 1] = upper.at(i + 1);
    }
    return StripSpacesW(result);
}

// Level 4: every run of full stops made one, the punctuation and the line
// breaks out.
QString DropPunctuation(const QString &text, const QString &punctuation)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c != FullStop || !result.endsWith(FullStop))
            result.append(c);
    }
    for (QChar mark : punctuation)
        result = StripCharW(result, mark);
    return StripCharW(StripCharW(result, LineFeed), CarriageReturn);
}

// Level 5: the words without their vowels, each starting with a capital,
// joined with nothing between them.
QString DropVowels(const QString &text, const QString &vowels, const QString &punctuation)
{
    const QString plain = DropPunctuation(text, punctuation);
    QString result;
    qsizetype i = 0;
    while (i < plain.size()) {
        while (i < plain.size() && IsWordDelimiterW(plain.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < plain.size() && !IsWordDelimiterW(plain.at(i)))
            ++i;
        QString word = plain.mid(start, i - start);
        for (QChar vowel : vowels)
            word = StripCharW(StripCharW(word, vowel), vowel.toUpper());
        if (!word.isEmpty()) {
            word[0] = word.at(0).toUpper();
            result += word;
        }
    }
    return result;
}

} // namespace

QStringList ReadLongWords(const QString &fileName)
{
    // Some hundred words; what is far bigger is no list of them.
    constexpr qint64 LongWordsLimit = 4 << 20;
    QByteArray bytes;
    QString why;
    if (ReadKeptFile(fileName, LongWordsLimit, bytes, &why) != TKeptFileRead::Read) {
        if (!why.isEmpty())
            CallLogger.Log(QStringLiteral("ReadLongWords - ") + why);
        return {};
    }
    return DataTextLines(DecodeDataText(bytes));
}

QString ShrinkSmsText(quint8 level, const QString &text, const QString &vowels, const QString &punctuation,
                      const QStringList &longWords)
{
    // The last level starts again from the text as typed: neither the long
    // words nor the capitals of the levels before it carry over.
    if (level >= 5)
        return DropVowels(text, vowels, punctuation);
    QString result = TrimMessage(text);
    if (level == 0)
        return result;
    result = CollapseSpacesW(result);
    if (level == 1)
        return result;
    result = ReplaceLongWords(result, longWords);
    if (level == 2)
        return result;
    result = CapitalsForBlanks(result);
    if (level == 3)
        return result;
    return DropPunctuation(result, punctuation);
}

QString ShrinkSmsText(quint8 level, const QString &text, const QString &vowels, const QString &punctuation)
{
    return ShrinkSmsText(level, text, vowels, punctuation, LongWords);
}
