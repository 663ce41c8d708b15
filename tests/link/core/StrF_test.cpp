/*
 * Checks the string helpers with tables of small cases, running several of them through both the
 * byte and the wide form so that the two stay alike. Tokens, words and characters are numbered
 * from 1. Cyrillic and East Asian texts are added where counting bytes or narrowing to 8 bits
 * would give a different answer.
 */
#include "link/core/StrF.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

QString W(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(StrF, GetTokenSplitsAtTheDelimiterText)
{
    // The delimiter is matched as a whole, so "::" does not split "a:b". An empty delimiter leaves
    // the text as token 1. An empty token, as at the end of "a.b.", looks the same as one past the
    // end.
    const struct
    {
        int N;
        const char *Text;
        const char *Delimiter;
        const char *Expected;
    } cases[] = {
        {2, "1.2.3", ".", "2"},   {1, "1.2.3", ".", "1"},    {3, "1.2.3", ".", "3"},   {4, "1.2.3", ".", ""},
        {2, "a..b", ".", ""},     {3, "a..b", ".", "b"},     {2, "a.b.", ".", "b"},    {3, "a.b.", ".", ""},
        {0, "a.b", ".", ""},      {-1, "a.b", ".", ""},      {1, "", ".", ""},         {1, ".a", ".", ""},
        {3, "a::b::c", "::", "c"}, {2, "a:b::c", "::", "c"}, {1, "abc", "", "abc"},    {2, "abc", "", ""},
        {1, "abc", ";", "abc"},   {2, "abc", ";", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " #" + std::to_string(c.N));
        EXPECT_EQ(GetToken(c.N, c.Text, c.Delimiter), QByteArray(c.Expected));
        EXPECT_EQ(GetToken(c.N, QString::fromLatin1(c.Text), QString::fromLatin1(c.Delimiter)),
                  QString::fromLatin1(c.Expected));
    }
    EXPECT_EQ(GetToken(2, W("αβ→γδ→ε"), W("→")), W("γδ"));
}

TEST(StrF, ReplaceAllDoesNotSearchTheReplacementAgain)
{
    // In "aaa" the first two letters become "b" and the search goes on behind them, which gives
    // "ba". An empty search text gives an empty result, not the text unchanged.
    const struct
    {
        const char *Text;
        const char *Search;
        const char *Replacement;
        const char *Expected;
    } cases[] = {
        {"aaa", "aa", "b", "ba"}, {"aXa", "a", "aa", "aaXaa"}, {"abc", "", "x", ""}, {"", "a", "b", ""},
        {"abcabc", "bc", "", "aa"}, {"abc", "z", "y", "abc"},  {"abab", "ab", "ba", "baba"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReplaceAll(c.Text, c.Search, c.Replacement), QByteArray(c.Expected));
        EXPECT_EQ(ReplaceAllW(QString::fromLatin1(c.Text), QString::fromLatin1(c.Search),
                              QString::fromLatin1(c.Replacement)),
                  QString::fromLatin1(c.Expected));
    }
    EXPECT_EQ(ReplaceAllW(W("Привет, мир"), W("мир"), W("世界")), W("Привет, 世界"));
    // Letters that share no 8-bit form must stay apart.
    EXPECT_EQ(ReplaceAllW(W("жзж"), W("ж"), W("-")), W("-з-"));
}

TEST(StrF, RemovesAndCountsCharacters)
{
    EXPECT_EQ(CountChar('-', QByteArray("a-b--c")), 3);
    EXPECT_EQ(CountChar('-', QByteArray()), 0);
    EXPECT_EQ(CountChar(QChar(0x0436), W("жaжж")), 3);
    EXPECT_EQ(RemoveChar("a-b--c", '-'), QByteArray("abc"));
    EXPECT_EQ(RemoveChar(QByteArray(), '-'), QByteArray());
    // The length is given because a plain literal would end at the byte 0.
    EXPECT_EQ(RemoveChar(QByteArray("a\0b", 3), '\0'), QByteArray("ab"));
    EXPECT_EQ(RemoveCharW(W("ж-з-и"), QLatin1Char('-')), W("жзи"));
    EXPECT_EQ(RemoveCharW(W("жзи"), QChar(0x0437)), W("жи"));
    EXPECT_EQ(RemoveCharW(QString(), QLatin1Char('-')), QString());
    EXPECT_EQ(StripCharW(W("a+b+"), QLatin1Char('+')), W("ab"));
    // Every space goes, inside and at the ends, but the tab stays.
    EXPECT_EQ(StripSpacesW(W(" ж з\tи ")), W("жз\tи"));
    // Typed text loses blanks and control characters at both ends only; a
    // lone U+0000 is one of them.
    EXPECT_EQ(TrimControlsW(W("\t ж з\r\n")), W("ж з"));
    EXPECT_EQ(TrimControlsW(QString(QChar(0))), QString());
    EXPECT_EQ(TrimControlsW(W("\x01\x1f")), QString());
}

TEST(StrF, TrimsOnlyTheSpaceCharacter)
{
    // Tabs and line ends count as text here: " \na " loses its two outer spaces and keeps the line
    // end.
    const struct
    {
        const char *Text;
        const char *Left;
        const char *Right;
        const char *Both;
    } cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"}, {"", "", "", ""},          {"   ", "", "", ""},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"}, {" \na ", "\na ", " \na", "\na"}, {"x", "x", "x", "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TrimLeftSpaces(c.Text), QByteArray(c.Left));
        EXPECT_EQ(TrimRightSpaces(c.Text), QByteArray(c.Right));
        EXPECT_EQ(TrimSpaces(c.Text), QByteArray(c.Both));
        EXPECT_EQ(TrimSpaces(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Both));
    }
    EXPECT_EQ(TrimSpaces(W("  жизнь ")), W("жизнь"));
    EXPECT_EQ(TrimLeftSpaces(W(" \u00A0x")), W("\u00A0x")); // a no-break space is not a space here
}

TEST(StrF, CollapsesRunsOfSpaces)
{
    // A run shrinks to one space, even at the ends, and is not trimmed away; tabs are left alone.
    EXPECT_EQ(CollapseSpacesW(W("a   b ")), W("a b "));
    EXPECT_EQ(CollapseSpacesW(QString()), QString());
    EXPECT_EQ(CollapseSpacesW(W("  ")), W(" "));
    EXPECT_EQ(CollapseSpacesW(W(" ж  з\t\tи")), W(" ж з\t\tи"));
}

TEST(StrF, FindsWordsBetweenTheSixteenDelimiters)
{
    // Neighbouring delimiters make one gap. The words start at 2, 8 and 12, and 0 means there is
    // no such word.
    const QString text = W("(one), two;three");
    EXPECT_EQ(WordCountW(text), 3);
    EXPECT_EQ(WordPositionW(3, text), 12);
    EXPECT_EQ(WordPositionW(1, text), 2);
    EXPECT_EQ(WordPositionW(4, text), 0);
    EXPECT_EQ(WordPositionW(0, text), 0);
    EXPECT_EQ(ExtractWordW(2, text), W("two"));
    EXPECT_EQ(ExtractWordW(4, text), QString());
    EXPECT_EQ(ExtractWordW(-1, text), QString());

    const QString allDelimiters = W(" ,.;/\\:\"`'()[]{}");
    EXPECT_EQ(WordCountW(allDelimiters), 0);
    // Each of the sixteen delimiters stands once between two letters, so losing one would give 16
    // words in place of 17.
    EXPECT_EQ(WordCountW(W("a b,c.d;e/f\\g:h\"i`j'k(l)m[n]o{p}q")), 17);
    EXPECT_EQ(WordCountW(W("a-b_c!d?e")), 1);
    EXPECT_EQ(WordCountW(QString()), 0);
    EXPECT_EQ(WordCountW(W("東京 大阪;名古屋")), 3);
    EXPECT_EQ(ExtractWordW(3, W("東京 大阪;名古屋")), W("名古屋"));
    // Counted in characters: two, then the blank, then the word at 4. In UTF-8 bytes it would
    // start at 8.
    EXPECT_EQ(WordPositionW(2, W("東京 大阪")), 4);
}

TEST(StrF, CopiesAndDeletesByPosition)
{
    const QString abc = W("abc");
    // Below position 1 the two functions differ: CopyW starts at 1 with its count unchanged, so 0
    // and 2 give "ab", while DeleteW removes nothing. The rows with INT_MAX and INT_MIN would
    // upset an end computed as index plus count in int.
    const struct
    {
        int Index;
        int Count;
        const char *Copy;
        const char *Delete;
    } cases[] = {
        {1, 2, "ab", "c"},   {2, 100, "bc", "a"}, {0, 2, "ab", "abc"},  {-5, 1, "a", "abc"},
        {3, 1, "c", "ab"},   {4, 1, "", "abc"},   {2, 0, "", "abc"},    {2, -1, "", "abc"},
        {1, INT_MAX, "abc", ""}, {INT_MAX, 1, "", "abc"}, {INT_MIN, INT_MAX, "abc", "abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Index) + "," + std::to_string(c.Count));
        EXPECT_EQ(CopyW(abc, c.Index, c.Count), QString::fromLatin1(c.Copy));
        EXPECT_EQ(DeleteW(abc, c.Index, c.Count), QString::fromLatin1(c.Delete));
    }
    EXPECT_EQ(CopyW(QString(), 1, 1), QString());
    EXPECT_EQ(DeleteW(QString(), 1, 1), QString());
    EXPECT_EQ(CopyW(W("жзий"), 2, 2), W("зи"));
    EXPECT_EQ(DeleteW(W("жзий"), 2, 2), W("жй"));
}

TEST(StrF, RepeatsACharacter)
{
    EXPECT_EQ(StringOfCharW(QChar(0x0436), 3), W("жжж"));
    EXPECT_EQ(StringOfCharW(QLatin1Char('x'), 0), QString());
    // A negative count is taken as 0.
    EXPECT_EQ(StringOfCharW(QLatin1Char('x'), -4), QString());
}

} // namespace
