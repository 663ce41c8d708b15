// The call-log window's registry key.

#include "windows/calllog/CallsLogSettings.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// The clean-up and the direct value checks both build their path here, so they act on the same
// key.
QString CallsLogKeyPath()
{
    return QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\Options\\Calls Log");
}

class CallsLogSettingsTest : public ::testing::Test
{
protected:
    // Cleared before a test as well as after it: values left by a run that broke off would
    // otherwise reach the next load, above all the test that needs the key to be absent.
    void SetUp() override { ClearKey(); }
    void TearDown() override { ClearKey(); }

    static void ClearKey()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(CallsLogKeyPath());
        registry.Flush();
    }
};

// One hidden column and one width of -1 take the less usual values through the store as well.
TColumnStates SampleColumns()
{
    return {{{23, true}, {23, true}, {96, true}, {90, false}, {250, true}, {112, true}, {-1, true}}};
}

} // namespace

// "Columns" is kept byte for byte: each input lists a width and a visible
// flag a line, its reference the bytes stored.
class CallsLogColumnsGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(CallsLogColumnsGolden, ColumnsAreTheStoredBytes)
{
    TColumnStates columns{};
    size_t index = 0;
    for (const QByteArray &line : ReadTestFile(GetParam().input).split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Comment lines and lines that are not exactly two words are skipped. "96 1" becomes {96,
        // true} and "90 0" becomes {90, false}; a flag other than "0" counts as visible.
        if (line.startsWith('#') || parts.size() != 2)
            continue;
        // A surplus line ends the test here, before the write below would pass the array's end.
        // With fewer lines the remaining columns keep their zeroed state.
        ASSERT_LT(index, columns.size());
        columns[index++] = {parts[0].toInt(), parts[1] != "0"};
    }
    const QByteArray bytes = EncodeColumnStates(columns);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, GoldenForm::Hex));

    TColumnStates decoded{};
    ASSERT_TRUE(DecodeColumnStates(bytes, decoded));
    EXPECT_EQ(EncodeColumnStates(decoded), bytes);
    // A value of another size leaves the layout alone.
    EXPECT_FALSE(DecodeColumnStates(bytes.left(55), decoded));
}

INSTANTIATE_TEST_SUITE_P(Files, CallsLogColumnsGolden,
                         ::testing::ValuesIn(GoldenCases(QStringLiteral("windows/calllog"), {QStringLiteral("*.columns")})),
                         GoldenCaseName);

TEST_F(CallsLogSettingsTest, ValuesRoundTrip)
{
    TCallsLogSettings saved;
    saved.SortColumn = 6;
    saved.SortAscending = false;
    saved.Columns = SampleColumns();
    saved.ShowNames = true;
    saved.ShowPhotos = true;
    saved.ShowDeleted = true;
    // The numbers have to be the active filter here, because a load reads back only the values of
    // the filter in use.
    saved.Filter.FilterBy = cfNumbers;
    // A number outside any code page stays whole.
    saved.Filter.Numbers = {S("+49 170 1234567"), S("\u0661\u0662\u0663")};
    ASSERT_TRUE(SaveCallsLogSettings(saved));
    // Without this the load could be answered from state still held in memory and would prove
    // nothing about the stored values.
    Zandrel::Registry::DiscardLoadedState();

    TCallsLogSettings loaded;
    LoadCallsLogSettings(loaded);
    EXPECT_EQ(loaded.SortColumn, 6);
    EXPECT_FALSE(loaded.SortAscending);
    EXPECT_EQ(EncodeColumnStates(loaded.Columns), EncodeColumnStates(saved.Columns));
    EXPECT_TRUE(loaded.ShowNames);
    EXPECT_TRUE(loaded.ShowPhotos);
    EXPECT_TRUE(loaded.ShowDeleted);
    EXPECT_EQ(loaded.Filter.FilterBy, cfNumbers);
    EXPECT_EQ(loaded.Filter.Numbers, saved.Filter.Numbers);

    Zandrel::Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(CallsLogKeyPath()));
    // The date is stored, as 8 bytes, although the numbers are the active filter: saving writes
    // more than loading reads.
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("FilterDateBefore")).size(), 8);
    EXPECT_EQ(registry.ReadBool(QStringLiteral("SortDir")), false);
}

TEST_F(CallsLogSettingsTest, OnlyTheActiveFiltersValuesAreRead)
{
    TCallsLogSettings saved;
    saved.Filter.FilterBy = cfDateRange;
    // Direction, kind and numbers get values unlike an untouched filter's, so that reading any of
    // them back would show.
    saved.Filter.Direction = logMissed;
    saved.Filter.Kind = 8;
    saved.Filter.Numbers = {S("123")};
    saved.Filter.UseBefore = true;
    // The fraction .5 is exact in binary, so plain equality will do after the load.
    saved.Filter.Before = 38800.5;
    ASSERT_TRUE(SaveCallsLogSettings(saved));
    Zandrel::Registry::DiscardLoadedState();

    TCallsLogSettings loaded;
    LoadCallsLogSettings(loaded);
    EXPECT_EQ(loaded.Filter.FilterBy, cfDateRange);
    EXPECT_TRUE(loaded.Filter.UseBefore);
    EXPECT_EQ(loaded.Filter.Before, 38800.5);
    EXPECT_EQ(loaded.Filter.Direction, 0);
    EXPECT_EQ(loaded.Filter.Kind, 0);
    EXPECT_TRUE(loaded.Filter.Numbers.isEmpty());
}

TEST_F(CallsLogSettingsTest, AMissingKeyKeepsTheWindowsDefaults)
{
    TCallsLogSettings loaded;
    // Filled in before the load: with no key to read, the load must leave what its caller put
    // there.
    loaded.Columns = SampleColumns();
    LoadCallsLogSettings(loaded);
    EXPECT_EQ(EncodeColumnStates(loaded.Columns), EncodeColumnStates(SampleColumns()));
    EXPECT_TRUE(loaded.SortAscending);
}
