/*
 * Checks the comma text that records are written in, from bare item lists up to whole records
 * wrapped in base64. JoinCommaText and SplitCommaText are tested as inverses of each other.
 * TRecordText puts Name=value items on top of that form, with typed calls for adding and reading.
 * TRecordTextSize takes the same adding calls and must arrive at the length of the text and of its
 * base64, so the size tests feed both objects alike and compare.
 */
#include "link/core/RecordText.h"

#include "link/core/Base64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

struct CommaCase
{
    // Also used as the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char *name;
    // A list with one empty item differs from an empty list: the first is written as a pair of
    // quotes, the second as nothing.
    QByteArrayList items;
    QByteArray text;
};

// The written form of a list and the list it reads back as.
const CommaCase kCommaCases[] = {
    {"Plain", {"ID=5", "Name=ab"}, "ID=5,Name=ab"},
    {"CommaQuoted", {"FieldTypes=1,2,"}, "\"FieldTypes=1,2,\""},
    {"BlankQuoted", {"A=x y"}, "\"A=x y\""},
    {"InnerQuoteDoubled", {"A=say \"hi\""}, "\"A=say \"\"hi\"\"\""},
    {"ControlCharacterQuoted", {QByteArray("A=\tb")}, "\"A=\tb\""},
    {"OneEmptyItem", {""}, "\"\""},
    {"NoItems", {}, ""},
};

// gtest finds this by the argument's type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const CommaCase &c, std::ostream *out)
{
    *out << c.name;
}

class CommaTextTest : public testing::TestWithParam<CommaCase>
{
};

TEST_P(CommaTextTest, WritesAndReadsBack)
{
    const CommaCase &c = GetParam();
    EXPECT_EQ(JoinCommaText(c.items), c.text);
    EXPECT_EQ(SplitCommaText(c.text), c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommaTextTest, testing::ValuesIn(kCommaCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommaText, ReadsWhatOtherWritersLeave)
{
    // Blanks around items are skipped, a trailing comma gives an empty last
    // item, a byte 0 ends the text, and text after a closing quote starts a
    // new item.
    EXPECT_EQ(SplitCommaText("  a , b"), (QByteArrayList{"a", "b"}));
    EXPECT_EQ(SplitCommaText("a,"), (QByteArrayList{"a", ""}));
    // The length 6 takes in the byte 0 and the ",c" behind it, so it is the reader that has to
    // stop there.
    EXPECT_EQ(SplitCommaText(QByteArrayView("a,b\0,c", 6)), (QByteArrayList{"a", "b"}));
    EXPECT_EQ(SplitCommaText("\"a\"b,c"), (QByteArrayList{"a", "b", "c"}));
    // A quoted item that is never closed runs to the end of the text.
    EXPECT_EQ(SplitCommaText("\"unclosed"), (QByteArrayList{"unclosed"}));
}

TEST(RecordText, SkipsEmptyValuesAndWritesNumbersWithAPoint)
{
    TRecordText record;
    record.AddNumber("ID", -3);
    // An empty text leaves no item at all, while a false flag and a zero are still written as 0.
    record.Add("Label", "");
    record.AddFlag("Hidden", false);
    record.AddFloat("When", 45000.25);
    record.AddFloat("Zero", 0);
    EXPECT_EQ(record.CommaText(), "ID=-3,Hidden=0,When=45000.25,Zero=0");
}

TEST(RecordText, FindsNamesWithoutRegardToCaseFirstMatchWinning)
{
    // Going through base64 and back makes the lookups work on decoded text. The name ID stands
    // there twice in different case, and "F=1,5" falls apart at its comma into "F=1" and "5".
    const TRecordText record = TRecordText::FromBase64(TRecordText::FromCommaText("id=7,ID=8,Flag=1,Other=yes,Bad=x,F=1,5")
                                                           .ToBase64());
    EXPECT_EQ(record.Value("Id"), "7");
    EXPECT_TRUE(record.Flag("flag"));
    EXPECT_FALSE(record.Flag("Other"));
    EXPECT_FALSE(record.Has("Missing"));
    EXPECT_EQ(record.Value("Missing"), "");

    // A failed read leaves the caller's variable as it was, so a default set beforehand survives
    // both a bad value and a missing name.
    qint32 number = 42;
    EXPECT_FALSE(record.ReadNumber("Bad", &number));
    EXPECT_FALSE(record.ReadNumber("Missing", &number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(record.ReadNumber("ID", &number));
    EXPECT_EQ(number, 7);

    double value = 9;
    // The quotes keep the comma inside the item, and the reader then takes it as a decimal point:
    // 1,5 reads as 1.5.
    EXPECT_TRUE(TRecordText::FromCommaText("\"D=1,5\"").ReadFloat("D", &value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(record.ReadFloat("Bad", &value));
    EXPECT_EQ(value, 1.5);
}

TEST(CommaText, LongItemsKeepEverySeparatorWhereverItStands)
{
    // Long values are scanned in blocks: a separator at any place, at either
    // end of a block or in the last short one, still quotes the item and
    // reads back.
    for (const char separator : {',', ' ', '"', '\t', '\0'}) {
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at < length; ++at) {
                QByteArray item(length, 'x');
                item[at] = separator;
                const QByteArrayList items{"A=1", item, "B=2"};
                const QByteArray text = JoinCommaText(items);
                SCOPED_TRACE(text.toPercentEncoding().constData());
                // Two quotes enclose the item; a quote inside it is doubled, which makes 2 + 2 =
                // 4.
                EXPECT_EQ(text.count('"'), separator == '"' ? 4 : 2);
                // A byte 0 ends the text on reading, so such an item can be written but does not
                // come back.
                if (separator != '\0') {
                    EXPECT_EQ(SplitCommaText(text), items);
                }
            }
            // The same lengths without a separator inside: the item ends at a comma, or at a blank
            // that is skipped before the comma.
            const QByteArray plain(length, 'x');
            EXPECT_EQ(SplitCommaText("A=1," + plain + ",B=2"), (QByteArrayList{"A=1", plain, "B=2"}));
            EXPECT_EQ(SplitCommaText(plain + " ,y"), (QByteArrayList{plain, "y"}));
        }
    }
}

TEST(RecordText, WritesWholeAndBrokenNumbersInTheGeneralFormat)
{
    // Fifteen significant digits are kept: 123456789012345 just fits, 1e15 would need sixteen and
    // turns to exponent form, and a third stops after fifteen 3s. Negative zero loses its sign.
    const struct
    {
        double value;
        QByteArray text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {45000, "45000"},
        {-7, "-7"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {45000.25, "45000.25"},
        {0.5, "0.5"},
        {1e-5, "1E-05"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto &c : cases) {
        TRecordText record;
        record.AddFloat("D", c.value);
        EXPECT_EQ(record.Value("D"), c.text) << c.value;
    }
}

TEST(RecordText, ReadsNumbersInAnyWrittenForm)
{
    // Blanks around the number, leading zeros, a plus sign and either decimal sign are accepted,
    // but one stray letter, as in 12a, refuses the whole value.
    const struct
    {
        QByteArray text;
        double value; // NaN: not a number, the value stays
    } cases[] = {
        {"0", 0},         {"-0", -0.0},     {"12", 12},         {" 12 ", 12},
        {"007", 7},       {"+5", 5},        {"45000.25", 45000.25}, {"45000,25", 45000.25},
        {"1E15", 1e15},   {"123456789012345", 123456789012345}, {"1234567890123456", 1234567890123456},
        {"-", NAN},       {"12a", NAN},     {"", NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.constData());
        double value = 99;
        const bool read = TRecordText::FromCommaText("\"D=" + c.text + "\"").ReadFloat("D", &value);
        EXPECT_EQ(read, !std::isnan(c.value));
        if (read) {
            EXPECT_EQ(value, c.value);
            // -0.0 and 0.0 compare equal, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        } else {
            EXPECT_EQ(value, 99);
        }
    }
}

// Items of every kind, written once into a record and once into its size:
// values that are quoted (blanks, commas, control characters, inner quotes)
// or left out (empty), and numbers of every form.
template <class TRecord>
void PutSizeCaseItems(TRecord &record, int variant)
{
    // The arrays of texts, floats, lists and bytes hold 8, 7, 3 and 5 entries. These lengths share
    // no factor, so indexing each by the remainder of one counter brings up every combination of
    // the four.
    const QByteArray texts[] = {"", "plain", "x y", "a,b", "say \"hi\"", "\"", QByteArray("\tx"), "caf\xE9"};
    const double floats[] = {0, -0.0, 45000.25, 1e15, 1e-5, -7, 1.0 / 3};
    const QList<qint32> lists[] = {{}, {5}, {-1, 268440334, 0}};
    const QString hexes[] = {QString(), QStringLiteral("Ab"), QStringLiteral("Смирнов")};
    // Lengths 0 to 3 meet each kind of base64 padding; the 1000 bytes make a long value.
    const QByteArray bytes[] = {QByteArray(), "a", "ab", "abc", QByteArray(1000, '\xFF')};
    // The number of digits changes with the variant. At 1679, the last one used, the value is
    // about 1.68 billion; a variant above 2147 would overflow int.
    record.AddNumber("ID", variant * 1000003 - 5);
    record.AddFlag("Hidden", variant % 2 != 0);
    record.Add("Text", texts[variant % std::size(texts)]);
    record.AddFloat("When", floats[variant % std::size(floats)]);
    record.AddNumbers("Types", lists[variant % std::size(lists)]);
    record.AddHex("Label", hexes[variant % std::size(hexes)]);
    record.AddBase64("Data", bytes[variant % std::size(bytes)]);
    // Shifted by 3, so the first and the last text of a record are never the same entry.
    record.Add("Last", texts[(variant + 3) % std::size(texts)]);
}

TEST(RecordTextSize, CountsTheTextTheRecordWrites)
{
    // 1680 variants, twice the 8 * 7 * 3 * 5 = 840 after which the combinations repeat.
    for (int variant = 0; variant < 2 * 3 * 5 * 7 * 8; ++variant) {
        TRecordText record;
        TRecordTextSize size;
        PutSizeCaseItems(record, variant);
        PutSizeCaseItems(size, variant);
        ASSERT_EQ(size.CommaTextSize(), record.CommaText().size()) << variant;
        ASSERT_EQ(size.Base64Size(), record.ToBase64().size()) << variant;
    }
    TRecordText empty;
    EXPECT_EQ(TRecordTextSize().Base64Size(), empty.ToBase64().size());
}

TEST(RecordText, AListOfRecordsIsTheBase64OfEachWithAComma)
{
    // Records whose comma texts end at every place in a group of three,
    // one quoted with quotes of its own, and a large one.
    std::vector<TRecordText> records(4);
    records[0].AddNumber("ID", 1);
    records[1].AddNumber("ID", 22);
    records[2].Add("Text", "say \"hi\"");
    records[3].AddBase64("Data", QByteArray(5000, '\x7F'));
    // With a count of 0 the joined text is empty, and AddList has to leave the item out just as
    // Add does.
    for (size_t count = 0; count <= records.size(); ++count) {
        const std::vector<TRecordText> parts(records.begin(), records.begin() + qsizetype(count));
        // The expected value is built the plain way: each record encoded on its own, with a comma
        // after each, the last one included.
        QByteArray joined;
        for (const TRecordText &part : parts)
            joined += Base64Encode(part.CommaText()) + ',';
        TRecordText asText;
        TRecordText asList;
        TRecordTextSize size;
        asText.AddNumber("ID", 1);
        asList.AddNumber("ID", 1);
        size.AddNumber("ID", 1);
        asText.Add("Numbers", joined);
        asList.AddList("Numbers", parts);
        // The size needs only the length of the joined list, not the records.
        size.AddList("Numbers", joined.size());
        EXPECT_EQ(asList.CommaText(), asText.CommaText());
        EXPECT_EQ(asList.ToBase64(), Base64Encode(asText.CommaText()));
        EXPECT_EQ(asList.Value("Numbers"), joined);
        EXPECT_EQ(size.CommaTextSize(), asText.CommaText().size());
    }
}

TEST(RecordText, NamesIgnoreTheCaseOfAsciiLettersOnly)
{
    // "@" and "`" (0x40 and 0x60) differ by the same single bit as a capital and a small ASCII
    // letter, and so do the bytes C9 and E9. Folding that bit without checking for a letter would
    // make these names match.
    const TRecordText record = TRecordText::FromCommaText("A@=1,\xC9t=2,Flag=3,x=4");
    EXPECT_EQ(record.Value("fLAG"), "3");
    EXPECT_EQ(record.Value("X"), "4");
    EXPECT_FALSE(record.Has("a`"));
    EXPECT_EQ(record.Value("A@"), "1");
    EXPECT_FALSE(record.Has("\xE9t"));
    // The whole name has to match: neither a shorter nor a longer one finds Flag.
    EXPECT_FALSE(record.Has("Fla"));
    EXPECT_FALSE(record.Has("Flags"));
}

} // namespace
