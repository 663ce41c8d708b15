#include "link/core/RecordText.h"

#include <gtest/gtest.h>

namespace {

struct CommaCase
{
    const char *name;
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
    EXPECT_EQ(SplitCommaText(QByteArrayView("a,b\0,c", 6)), (QByteArrayList{"a", "b"}));
    EXPECT_EQ(SplitCommaText("\"a\"b,c"), (QByteArrayList{"a", "b", "c"}));
    EXPECT_EQ(SplitCommaText("\"unclosed"), (QByteArrayList{"unclosed"}));
}

TEST(RecordText, SkipsEmptyValuesAndWritesNumbersWithAPoint)
{
    TRecordText record;
    record.AddNumber("ID", -3);
    record.Add("Label", "");
    record.AddFlag("Hidden", false);
    record.AddFloat("When", 45000.25);
    record.AddFloat("Zero", 0);
    EXPECT_EQ(record.CommaText(), "ID=-3,Hidden=0,When=45000.25,Zero=0");
}

TEST(RecordText, FindsNamesWithoutRegardToCaseFirstMatchWinning)
{
    const TRecordText record = TRecordText::FromBase64(TRecordText::FromCommaText("id=7,ID=8,Flag=1,Other=yes,Bad=x,F=1,5")
                                                           .ToBase64());
    EXPECT_EQ(record.Value("Id"), "7");
    EXPECT_TRUE(record.Flag("flag"));
    EXPECT_FALSE(record.Flag("Other"));
    EXPECT_FALSE(record.Has("Missing"));
    EXPECT_EQ(record.Value("Missing"), "");

    qint32 number = 42;
    EXPECT_FALSE(record.ReadNumber("Bad", &number));
    EXPECT_FALSE(record.ReadNumber("Missing", &number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(record.ReadNumber("ID", &number));
    EXPECT_EQ(number, 7);

    double value = 9;
    EXPECT_TRUE(TRecordText::FromCommaText("\"D=1,5\"").ReadFloat("D", &value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(record.ReadFloat("Bad", &value));
    EXPECT_EQ(value, 1.5);
}

} // namespace
