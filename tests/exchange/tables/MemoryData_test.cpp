// The windows' in-memory table: values kept in their field's kind, texts cut
// to the field's size, nulls, the walk over the rows, and the type numbers
// and class names the XML data packet writes.

#include "exchange/tables/MemoryData.h"

#include "support/TestText.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace Zandrel;

// SetValue reports whether the value could be converted to the field's kind, and the reads further
// down show what was kept. Both halves are needed, because a cut text counts as accepted while a
// number out of range does not.
TEST(MemoryData, KeepsValuesInTheirFieldsKind)
{
    TMemoryData table;
    table.AddField(S("Name"), TFieldType::ftString, 5);
    table.AddField(S("Small"), TFieldType::ftSmallint);
    table.AddField(S("Word"), TFieldType::ftWord);
    table.AddField(S("Price"), TFieldType::ftCurrency);
    table.AddField(S("Day"), TFieldType::ftDate);
    table.AddField(S("At"), TFieldType::ftTime);
    table.AddField(S("Stamp"), TFieldType::ftDateTime);
    table.AddField(S("Yes"), TFieldType::ftBoolean);
    table.AddField(S("Memo"), TFieldType::ftMemo);
    // There is no Open before this: Append alone gives a row whose fields can be set.
    table.Append();
    // The field holds 5 characters, so these 8 are cut to "abcde". A cut is no failure and the
    // call still returns true.
    EXPECT_TRUE(table.SetValue(0, S("abcdefgh")));
    // The lowest value of a signed 16-bit integer, so the end of the range itself has to be
    // accepted.
    EXPECT_TRUE(table.SetValue(1, -32768));
    // 70000 does not fit an unsigned 16-bit word (65535 at most). The value is refused rather than
    // wrapped round, and the field stays null.
    EXPECT_FALSE(table.SetValue(2, 70000));
    // A comma in the text is read as the decimal sign, while AsString gives the value back with a
    // point: "3,25" becomes 3.25.
    EXPECT_TRUE(table.SetValue(3, S("3,25")));
    EXPECT_TRUE(table.SetValue(4, S("2006-03-01")));
    EXPECT_TRUE(table.SetValue(5, QTime(7, 5, 9)));
    EXPECT_TRUE(table.SetValue(6, QDateTime(QDate(2006, 3, 1), QTime(12, 30))));
    // The field is found by name whatever the case, and the text "TRUE" is converted to a Boolean
    // that reads back as "True".
    EXPECT_TRUE(table.SetValue(S("yes"), S("TRUE")));
    // The field already holds 2006-03-01 from above. A refused value must leave it there and not
    // clear it, which the reads of field 4 below check.
    EXPECT_FALSE(table.SetValue(4, S("not a date")));
    // The memo was added without a size, so nothing is cut and the length reads back as 300.
    EXPECT_TRUE(table.SetValue(8, QString(300, QLatin1Char('m'))));

    EXPECT_EQ(table.Field(0).AsString(), S("abcde"));
    EXPECT_EQ(table.Field(1).AsInteger(), -32768);
    EXPECT_TRUE(table.Field(2).IsNull());
    EXPECT_DOUBLE_EQ(table.Field(3).AsCurrency(), 3.25);
    EXPECT_EQ(table.Field(3).AsString(), S("3.25"));
    EXPECT_EQ(table.Field(4).AsString(), S("2006-03-01"));
    EXPECT_EQ(table.Field(4).AsDateTime(), QDateTime(QDate(2006, 3, 1), QTime(0, 0)));
    EXPECT_EQ(table.Field(5).AsString(), S("07:05:09"));
    EXPECT_EQ(table.Field(6).AsString(), S("2006-03-01 12:30:00"));
    EXPECT_TRUE(table.Field(7).AsBoolean());
    EXPECT_EQ(table.Field(7).AsString(), S("True"));
    EXPECT_EQ(table.Field(8).AsString().size(), 300);
    EXPECT_TRUE(table.Field(8).IsBlob());

    // An empty variant is a valid value that sets the field to null, so the call returns true
    // although a text stood there before. A null reads as an empty text.
    EXPECT_TRUE(table.SetValue(0, QVariant()));
    EXPECT_TRUE(table.Field(0).IsNull());
    EXPECT_EQ(table.Field(0).AsString(), QString());
}

// A row made at once (on another thread) holds what setting each value of
// it would have kept: converted, cut, and null where a value is refused or
// missing.
TEST(MemoryData, ARowMadeAtOnceKeepsWhatSetValueKeeps)
{
    // Six values for seven fields, in field order: a text to cut, a number too large for the word,
    // a price with a comma, a text the date refuses, a null for the memo and a Boolean as text.
    // "Missing" gets no value at all.
    const QList<QVariant> values = {S("abcdefgh"), 70000, S("3,25"), S("not a date"), QVariant(), S("TRUE")};
    TMemoryData one;
    TMemoryData whole;
    for (TMemoryData *table : {&one, &whole}) {
        table->AddField(S("Name"), TFieldType::ftString, 5);
        table->AddField(S("Word"), TFieldType::ftWord);
        table->AddField(S("Price"), TFieldType::ftCurrency);
        table->AddField(S("Day"), TFieldType::ftDate);
        table->AddField(S("Memo"), TFieldType::ftMemo);
        table->AddField(S("Yes"), TFieldType::ftBoolean);
        table->AddField(S("Missing"), TFieldType::ftString, 10);
    }
    // This table is the yardstick. The results of SetValue are ignored because two of the values
    // are meant to be refused; their fields stay null in the new row.
    one.Append();
    for (int field = 0; field < values.size(); ++field)
        one.SetValue(field, values.at(field));
    // ConvertedRow turns the values into what the fields would keep, and AppendRow adds the
    // finished row. No Append comes before it, so the table must end up with exactly one row.
    whole.AppendRow(whole.ConvertedRow(values));

    ASSERT_EQ(whole.RecordCount(), 1);
    // The loop runs over the seven fields and not over the six values, so that the field without a
    // value is compared too.
    for (int field = 0; field < one.FieldCount(); ++field) {
        EXPECT_EQ(whole.Field(field).IsNull(), one.Field(field).IsNull()) << field;
        EXPECT_EQ(whole.Field(field).AsString(), one.Field(field).AsString()) << field;
    }
    // Agreement alone would also hold if both ways were wrong alike, so the cut, the two refusals
    // and the missing value are checked against fixed results as well.
    EXPECT_EQ(whole.Field(0).AsString(), S("abcde"));
    EXPECT_TRUE(whole.Field(1).IsNull());
    EXPECT_TRUE(whole.Field(3).IsNull());
    EXPECT_TRUE(whole.Field(6).IsNull());
}

TEST(MemoryData, DescribesItsFields)
{
    TMemoryData table;
    // The reference is used again after another AddField, and its address is compared below, so
    // adding a field must not move the earlier ones.
    TMemoryField &name = table.AddField(S("LastName"), TFieldType::ftString, 20);
    name.SetDisplayLabel(S("Last name"));
    table.AddField(S("Age"), TFieldType::ftInteger).SetVisible(false);
    // The data size of a text field is one more than its 20 characters; the display width is the
    // 20 itself.
    EXPECT_EQ(name.DataSize(), 21);
    EXPECT_EQ(name.DisplayWidth(), 20);
    EXPECT_EQ(name.DisplayName(), S("Last name"));
    EXPECT_EQ(table.Field(1).DisplayName(), S("Age"));
    EXPECT_FALSE(table.Field(1).Visible());
    // The search goes by field name and ignores case. The label "Last name" is not searched, so it
    // finds nothing.
    EXPECT_EQ(table.FindField(S("lastname")), &name);
    EXPECT_EQ(table.FindField(S("Last name")), nullptr);
}

TEST(MemoryData, NamesTheTypesAndClassesOfTheDataPacket)
{
    // The numbers have gaps (8, 12 and 18 to 23 are not listed), so a type's number cannot be had
    // by counting the rows; it has to match the enumerator's own value.
    const struct
    {
        TFieldType type;
        int number;
        const char *typeName;
        const char *className;
    } rows[] = {
        {TFieldType::ftString, 1, "ftString", "TStringField"},
        {TFieldType::ftSmallint, 2, "ftSmallint", "TSmallintField"},
        {TFieldType::ftInteger, 3, "ftInteger", "TIntegerField"},
        {TFieldType::ftWord, 4, "ftWord", "TWordField"},
        {TFieldType::ftBoolean, 5, "ftBoolean", "TBooleanField"},
        {TFieldType::ftFloat, 6, "ftFloat", "TFloatField"},
        {TFieldType::ftCurrency, 7, "ftCurrency", "TCurrencyField"},
        {TFieldType::ftDate, 9, "ftDate", "TDateField"},
        {TFieldType::ftTime, 10, "ftTime", "TTimeField"},
        {TFieldType::ftDateTime, 11, "ftDateTime", "TDateTimeField"},
        {TFieldType::ftVarBytes, 13, "ftVarBytes", "TVarBytesField"},
        {TFieldType::ftAutoInc, 14, "ftAutoInc", "TAutoIncField"},
        {TFieldType::ftBlob, 15, "ftBlob", "TBlobField"},
        {TFieldType::ftMemo, 16, "ftMemo", "TMemoField"},
        {TFieldType::ftGraphic, 17, "ftGraphic", "TGraphicField"},
        {TFieldType::ftWideString, 24, "ftWideString", "TWideStringField"},
        {TFieldType::ftLargeint, 25, "ftLargeint", "TLargeintField"},
    };
    TMemoryData table;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typeName);
        EXPECT_EQ(int(row.type), row.number);
        EXPECT_EQ(FieldTypeName(row.type), QLatin1String(row.typeName));
        // Every field here is named "f": AddField takes the same name again, and the class name is
        // asked of the field it returns.
        EXPECT_EQ(table.AddField(S("f"), row.type).ClassName(), QLatin1String(row.className));
    }
    EXPECT_EQ(FieldTypeName(TFieldType::ftGuid), S("ftGuid"));
    EXPECT_EQ(int(TFieldType::ftGuid), 35);
    // A number without a type of its own still gets a name, "ftUnknown", and not an empty text.
    EXPECT_EQ(FieldTypeName(TFieldType(99)), S("ftUnknown"));
}

TEST(MemoryData, WalksItsRows)
{
    TMemoryData table;
    table.AddField(S("N"), TFieldType::ftInteger);
    // Adding fields does not make the table active; Open does.
    EXPECT_FALSE(table.Active());
    table.Open();
    // An open table without rows is at its end at once and its record number is 0, so a loop such
    // as the one below would not run its body.
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 0);
    for (int n = 1; n <= 3; ++n) {
        table.Append();
        table.SetValue(0, n * 10);
    }
    table.First();
    QList<int> seen;
    while (!table.Eof()) {
        // Record number and value are packed into one number, so a row read under the wrong number
        // shows up: record 2 holding 20 gives 2 * 100 + 20 = 220.
        seen.append(table.RecNo() * 100 + int(table.Field(0).AsInteger()));
        table.Next();
    }
    EXPECT_EQ(seen, (QList<int>{110, 220, 330}));
    // The loop has left the table behind its last row, where there is no current row. A read gives
    // null and a write is refused; neither falls back on row 3.
    EXPECT_TRUE(table.Field(0).IsNull());
    EXPECT_FALSE(table.SetValue(0, 1));
}
