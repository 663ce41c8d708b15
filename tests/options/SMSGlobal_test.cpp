// Shortening a message text at its six levels, over the options page's
// sample text and the edge cases of each level, and reading the long-word
// file in either of its codings.

#include "options/SMSGlobal.h"

#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two blanks after the dash are there for level 1; the commas, the apostrophe, the line break
// and the run of four full stops are there for level 4.
const QString SampleText = S("These options -  to simplify your efforts to fit a message in one SMS. Now it's \r\n"
                             "easy as one, two, three ....");
// Lower case is enough here: at level 5 the capital O of "Options" goes too, which leaves "Ptns".
const QString DefaultVowels = S("euioa");
// The full stop is not in this set. Level 4 cuts a run of them down to one instead, so "wait..."
// gives "wait.".
const QString DefaultPunctuation = S(",;:-\"'");

struct ShrinkRow
{
    const char *name;
    int level;
    QString text;
    QString expected;
    QStringList longWords = {};
    QString vowels = DefaultVowels;
};

void PrintTo(const ShrinkRow &row, std::ostream *out)
{
    *out << row.name << " at level " << row.level;
}

class ShrinkSmsTextRows : public ::testing::TestWithParam<ShrinkRow>
{
};

TEST_P(ShrinkSmsTextRows, GivesTheShortenedText)
{
    const ShrinkRow &row = GetParam();
    EXPECT_EQ(ShrinkSmsText(quint8(row.level), row.text, row.vowels, DefaultPunctuation, row.longWords), row.expected);
}

// The rows at levels 2 and 4 expect these replacements. The row at level 5 still expects "Mssg"
// and "Thr", so long words play no part there.
const QStringList SampleWords = {S("message=msg"), S("three=3")};
const QString SampleOneBlank = S("These options - to simplify your efforts to fit a message in one SMS. Now it's \r\n"
                                 "easy as one, two, three ....");
// With a capital at each word's start, the vowels gone and the rest joined, "in one" leaves "NN"
// and "a" leaves nothing.
const QString SampleLevel5 = S("ThsPtnsTSmplfyYrFfrtsTFtMssgNNSMSNwTsSySNTwThr");

std::vector<ShrinkRow> ShrinkRows()
{
    // The long-word rows fix these rules: case is ignored, an entry without an equals sign is
    // skipped, the first match in the list wins, a comma ends a word but a line break does not,
    // and both blanks around a word replaced by nothing stay. The sharp s has no single capital
    // character in Qt's mapping, so it is left as it is.
    std::vector<ShrinkRow> rows = {
        {"sample", 0, SampleText, SampleText},
        {"sample", 1, SampleText, SampleOneBlank},
        {"sample", 2, SampleText, SampleOneBlank},
        {"sample", 3, SampleText,
         S("TheseOptions-ToSimplifyYourEffortsToFitAMessageInOneSMS.NowIt's\r\nEasyAsOne,Two,Three....")},
        {"sample", 4, SampleText, S("TheseOptionsToSimplifyYourEffortsToFitAMessageInOneSMS.NowItsEasyAsOneTwoThree.")},
        {"sample", 5, SampleText, SampleLevel5},
        {"sample above the last level", 9, SampleText, SampleLevel5},
        // The blank before the line break stays: trimming only takes the
        // ends of the whole text.
        {"sample with long words", 2, SampleText,
         S("These options - to simplify your efforts to fit a msg in one SMS. Now it's \r\neasy as one, two, 3 ...."),
         SampleWords},
        {"sample with long words", 4, SampleText,
         S("TheseOptionsToSimplifyYourEffortsToFitAMsgInOneSMS.NowItsEasyAsOneTwo3."), SampleWords},
        {"sample with long words", 5, SampleText, SampleLevel5, SampleWords},
        {"two words", 3, S("hello world"), S("helloWorld")},
        {"a line feed", 3, S("one\r\ntwo"), S("one\r\nTwo")},
        {"two full stops", 4, S("wait.."), S("wait.")},
        {"three full stops", 4, S("wait..."), S("wait.")},
        {"one full stop", 4, S("wait."), S("wait.")},
        {"no vowels to remove", 5, S("hello, big world;so.ok"), S("HelloBigWorldsoOk"), {}, QString()},
        {"words of vowels alone", 5, S("a I go"), S("G")},
        {"a long word in any case", 2, S("Tomorrow, tomorrow or TOMORROW"), S("tmrw, tmrw or tmrw"),
         {S("tomorrow=tmrw")}},
        {"the first entry for a word", 2, S("see you tomorrow"), S("see you 2moro"),
         {S("noequals"), S("TOMORROW=2moro"), S("tomorrow=tmrw")}},
        {"a long word against a line break", 2, S("until tomorrow\r\nbye"), S("until tomorrow\r\nbye"),
         {S("tomorrow=tmrw")}},
        {"a replacement with delimiters", 2, S("as soon as possible asap"), S("as soon as possible a.s.a.p."),
         {S("asap=a.s.a.p.")}},
        {"a replacement that takes words away", 2, S("so very good"), S("so  good"), {S("very=")}},
        {"a sharp s", 3, S("x \u00DFig"), S("x\u00DFig")},
        {"invisible ends", 0, S("\u200B\t Hi \u00A0\u200E"), S("Hi")},
    };
    // Level 6 is one past the last level. Even level 0 trims the ends, so a text of blanks comes
    // out empty throughout.
    for (int level = 0; level <= 6; ++level) {
        rows.push_back({"an empty text", level, QString(), QString()});
        rows.push_back({"blanks alone", level, S("   "), QString()});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShrinkSmsTextRows, ::testing::ValuesIn(ShrinkRows()));

TEST(ShrinkSmsText, TakesTheProgramsLongWords)
{
    // LongWords is shared by the whole program, so it is put back at the end; EXPECT_EQ lets the
    // test run on to that line after a mismatch.
    const QStringList kept = LongWords;
    LongWords = {S("message=msg")};
    EXPECT_EQ(ShrinkSmsText(2, S("a message"), DefaultVowels, DefaultPunctuation), S("a msg"));
    LongWords = kept;
}

TEST(ReadLongWords, ReadsEitherCodingInFileOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The byte E9 before an equals sign is not valid UTF-8, so the first file is taken as
    // Windows-1252. Repeated lines and an empty line in the middle keep their places, while a line
    // break at the end adds no entry. The literal after the mark is split because the hex escape
    // would otherwise take in the letters of "caf".
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    } rows[] = {
        {"Windows-1252", QByteArray("caf\xE9=cf\r\nmessage=msg\r\nmessage=msg\r\n"),
         {S("café=cf"), S("message=msg"), S("message=msg")}},
        {"UTF-8", QByteArray("\xD0\xB7\xD0\xB0\xD0\xB2\xD1\x82\xD1\x80\xD0\xB0=\xD0\xB7\xD0\xB2\n\nb=c"),
         {S("завтра=зв"), QString(), S("b=c")}},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9=cf\r"), {S("café=cf")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        WriteFile(path, row.bytes);
        EXPECT_EQ(ReadLongWords(path), row.expected);
    }
    EXPECT_TRUE(ReadLongWords(dir.filePath(QStringLiteral("missing.txt"))).isEmpty());
}

} // namespace
