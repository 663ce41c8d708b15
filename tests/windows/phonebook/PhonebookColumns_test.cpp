/*
 * Checks the lookup functions around the contact grid's column table: tag to index and back,
 * column to field kind, field kind to column, focused column to tag, and the captions. The tests
 * call these functions directly, with no window or phone. Indexes are positions in the table while
 * tags are the columns' identities, so the first test ties the two together and the others build
 * on tags. The model number matters just for the web call column, whose field kind and caption
 * change with it.
 */
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <gtest/gtest.h>

namespace {

namespace Tag = PhonebookColumnTag;

// The reference model keeps video calls, not internet calls; model 0 (none
// known yet) takes every kind.
constexpr int AnyModel = 0;
constexpr int VideoCallModel = -1;

TEST(PhonebookColumns, TableHoldsEveryColumnOnceInIndexOrder)
{
    const auto &columns = PhonebookColumns();
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(columns[size_t(index)].Index, index);
        // Looking up a row's own tag must lead back to the same row, so a tag used twice fails
        // here: the lookup can return just one index for it.
        EXPECT_EQ(ColumnIndexOfTag(columns[size_t(index)].Tag), index);
        EXPECT_LE(columns[size_t(index)].MinWidth, columns[size_t(index)].Width);
        EXPECT_LE(columns[size_t(index)].Width, columns[size_t(index)].MaxWidth);
    }
    // The four leading columns stay where they are.
    for (int index = 0; index < 4; ++index)
        EXPECT_FALSE(columns[size_t(index)].Draggable) << index;
    EXPECT_FALSE(columns[1].Resizable);
    // No column has tag 99, so the lookup answers -1, and the first index past the table answers
    // None rather than reading beyond it.
    EXPECT_EQ(ColumnIndexOfTag(99), -1);
    EXPECT_EQ(ColumnTagOfIndex(PhonebookColumnCount), Tag::None);
}

TEST(PhonebookColumns, FieldKindOfEveryColumn)
{
    struct Case
    {
        int tag;
        int model;
        TFieldKind kind;
    } cases[] = {
        {Tag::EntryNumber, AnyModel, 0}, {Tag::Marks, AnyModel, 0},      {Tag::Picture, AnyModel, 0},
        {Tag::Name, AnyModel, 0},        {Tag::General, AnyModel, 1},    {Tag::Mobile, AnyModel, 2},
        {Tag::Fax, AnyModel, 3},         {Tag::Birthday, AnyModel, 25},  {Tag::Address, AnyModel, 8},
        {Tag::Email, AnyModel, 5},       {Tag::Web, AnyModel, 6},        {Tag::Note, AnyModel, 7},
        {Tag::Occupation, AnyModel, 0},  {Tag::WebCall, AnyModel, 31},   {Tag::WebCall, VideoCallModel, 33},
        {Tag::General, VideoCallModel, 1},
    };
    // Kind 0 stands for a column with no field kind of its own, such as the name or the marks. Web
    // call gives 31 for model 0 but 33 for the video call model.
    for (const Case &c : cases)
        EXPECT_EQ(ColumnFieldKind(c.tag, c.model), c.kind) << "tag " << c.tag << " model " << c.model;
}

TEST(PhonebookColumns, ColumnOfEveryFieldKind)
{
    const int expected[] = {
        /* 0 */ Tag::Name,     Tag::General, Tag::Mobile,  Tag::Fax,     Tag::Mobile,  Tag::Email,   Tag::Web,
        /* 7 */ Tag::Note,     Tag::Address, Tag::Name,    Tag::Name,    Tag::Name,    Tag::Name,    Tag::Name,
        /* 14 */ Tag::Address, Tag::Address, Tag::Address, Tag::Address, Tag::Address, Tag::Address, Tag::Address,
        /* 21 */ Tag::Address, Tag::Name,    Tag::Name,    Tag::Name,    Tag::Birthday, Tag::Name,   Tag::Name,
        /* 28 */ Tag::Name,    Tag::Name,    Tag::Name,    Tag::WebCall, Tag::Name,    Tag::WebCall, Tag::Name,
    };
    for (int kind = 0; kind <= FieldKind::Last; ++kind) {
        // The table covers kinds 0 to 34; later ones up to Last must fall back to the name column.
        // The mapping is not one to one: kinds 2 and 4 both land in Mobile.
        const int tag = kind < int(std::size(expected)) ? expected[kind] : Tag::Name;
        EXPECT_EQ(ColumnTagOfFieldKind(TFieldKind(kind)), tag) << "kind " << kind;
    }
}

TEST(PhonebookColumns, FocusOnTheLeadingColumnsCountsAsTheNameColumn)
{
    EXPECT_EQ(FocusedColumnTag(0), Tag::Name);
    EXPECT_EQ(FocusedColumnTag(1), Tag::Name);
    EXPECT_EQ(FocusedColumnTag(2), Tag::Picture);
    EXPECT_EQ(FocusedColumnTag(6), Tag::Mobile);
}

TEST(PhonebookColumns, WebCallCaptionFollowsTheKindTheColumnShows)
{
    EXPECT_EQ(ColumnCaption(Tag::WebCall, AnyModel), QStringLiteral("Web call"));
    EXPECT_EQ(ColumnCaption(Tag::WebCall, VideoCallModel), QStringLiteral("Video call"));
    EXPECT_EQ(ColumnCaption(Tag::Email, AnyModel), QStringLiteral("E-mail"));
    EXPECT_TRUE(ColumnCaption(Tag::Marks, AnyModel).isEmpty());
}

} // namespace
