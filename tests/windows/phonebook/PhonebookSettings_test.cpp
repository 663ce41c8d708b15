/*
 * Checks how the column layout, sort order and switches of the contacts window are written to the
 * registry and read back. Tests seed texts with Store or a TPhonebookStoredValues, load them on
 * top of a given layout and compare the result through TagOrder and ColumnOfTag; after a save,
 * Stored reads the raw texts. A column has three numbers that must not be mixed: its fixed index
 * into Columns, its position from the left, which a move changes, and its tag, which is what a
 * ColumnN value holds.
 */
#include "windows/phonebook/PhonebookSettings.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace Tag = PhonebookColumnTag;

// Model 0 keeps every field kind; the P800 keeps no birthdays and neither
// internet nor video calls.
constexpr int EveryKindModel = 0;
constexpr int NoBirthdayModel = 800;

const QString Section = QStringLiteral("Phonebook");

QString Key()
{
    return QString::fromLatin1(ProgramRegistryKey);
}

// Deletes the program's whole key, not just the Phonebook section, so values that other sections
// keep under it go too.
void ClearSettings()
{
    Zandrel::Registry registry;
    registry.DeleteKey(Key());
    registry.Flush();
}

// The assertion makes this a void helper, and when it fails it leaves the helper alone: the
// calling test runs on with whatever was stored.
void Store(std::initializer_list<std::pair<const char *, const char *>> values)
{
    Zandrel::RegIniFile ini(Key());
    for (const auto &[name, value] : values)
        ini.WriteString(Section, QString::fromLatin1(name), QString::fromUtf8(value));
    ASSERT_TRUE(ini.UpdateFile());
}

QString Stored(const char *name)
{
    const Zandrel::RegIniFile ini(Key(), Zandrel::HKEY_CURRENT_USER, Zandrel::RegAccess::ReadOnly);
    return ini.ReadString(Section, QString::fromLatin1(name), QStringLiteral("<none>"));
}

// Looks up by column index, so the answer is the same wherever the column has been moved. The
// index is used unchecked, so the tag must be one the grid has. The reference points into
// `layout`: with a temporary layout, copy the member out in the same expression.
const TPhonebookColumnLayout &ColumnOfTag(const TPhonebookLayout &layout, int tag)
{
    return layout.Columns[size_t(ColumnIndexOfTag(tag))];
}

// The tags from the left.
std::vector<int> TagOrder(const TPhonebookLayout &layout)
{
    std::vector<int> tags;
    for (int position = 0; position < PhonebookColumnCount; ++position) {
        // A negative index means that no column claims this position. It is kept as Tag::None, so
        // a gap shows in the list instead of shortening it.
        const int index = layout.ColumnAtPosition(position);
        tags.push_back(index < 0 ? Tag::None : layout.Columns[size_t(index)].Tag);
    }
    return tags;
}

std::vector<int> DesignOrder()
{
    return TagOrder(DesignPhonebookLayout());
}

// The tests share one real registry key, so it is cleared on both sides: before, so that leftovers
// do not count as stored settings, and after, so that nothing stays behind.
class PhonebookSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
};

TEST_F(PhonebookSettingsTest, WithoutTheSectionTheWindowLooksAsDesigned)
{
    // What the window had before must not leak into a fresh start.
    TPhonebookLayout current = DesignPhonebookLayout();
    current.ShowFieldLabels = true;
    current.ShowBirthdayCenter = true;
    current.SortColumn = 6;
    current.SortDirection = 1;

    const TPhonebookLayout layout = LoadPhonebookSettings(current);
    EXPECT_EQ(TagOrder(layout), DesignOrder());
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        EXPECT_TRUE(layout.Columns[size_t(column.Index)].Visible) << column.Tag;
        EXPECT_EQ(layout.Columns[size_t(column.Index)].Width, column.Width) << column.Tag;
    }
    EXPECT_EQ(layout.SortColumn, ColumnIndexOfTag(Tag::Name));
    EXPECT_EQ(layout.SortDirection, 0);
    EXPECT_FALSE(layout.ShowFieldLabels);
    EXPECT_FALSE(layout.ShowBirthdayCenter);
    EXPECT_FALSE(layout.SpeedDialsCollapsed);
    EXPECT_EQ(layout.BirthdayDateColumnWidth, 75);
}

// A width value is "width,visible", and a part that cannot be read falls back without spoiling the
// other: "x,0" hides the column at its design width, "150,x" sets 150 and leaves it visible. A
// width of 0 counts as unreadable, spaces around a part are dropped, and a third part is ignored.
TEST_F(PhonebookSettingsTest, WidthValuesAreReadPartByPart)
{
    const int designWidth = ColumnOfTag(DesignPhonebookLayout(), Tag::Fax).Width;
    struct Case
    {
        const char *stored;
        int width;
        bool visible;
    } cases[] = {
        {"120", 120, true},       {"x,0", designWidth, false}, {"200,0", 200, false},
        {"0,1", designWidth, true}, {"abc", designWidth, true}, {" 150 , 0 ", 150, false},
        {"150,x", 150, true},     {"", designWidth, true},    {"80,1,7", 80, true},
    };
    const int faxPosition = ColumnIndexOfTag(Tag::Fax);
    for (const Case &c : cases) {
        TPhonebookStoredValues values;
        // The column is named at the position equal to its index, its place in the design, so the
        // width is read while the order stays as it was.
        values.Set(QStringLiteral("Column") + QString::number(faxPosition), QString::number(Tag::Fax));
        values.Set(QStringLiteral("FaxWidth"), QString::fromLatin1(c.stored));
        const TPhonebookLayout loaded = LoadColumnLayout(DesignPhonebookLayout(), values);
        const TPhonebookColumnLayout &fax = ColumnOfTag(loaded, Tag::Fax);
        EXPECT_EQ(fax.Width, c.width) << '"' << c.stored << '"';
        EXPECT_EQ(fax.Visible, c.visible) << '"' << c.stored << '"';
        EXPECT_EQ(fax.Position, faxPosition) << '"' << c.stored << '"';
    }
}

TEST_F(PhonebookSettingsTest, StoredColumnOrderIsRestoredButTheLeadingColumnsStayFirst)
{
    // No ColumnCount is stored, and still Column13 has to be read. The expected list names all
    // fourteen columns, so it also fixes where the columns without a stored position end up.
    Store({{"Column4", "2"}, {"Column5", "8"}, {"Column6", "11"}, {"Column13", "3"}, {"GeneralWidth", "140,1"}});
    const TPhonebookLayout layout = LoadPhonebookSettings(DesignPhonebookLayout());
    const std::vector<int> expected = {Tag::EntryNumber, Tag::Marks,   Tag::Picture, Tag::Name,   Tag::Email,
                                       Tag::Occupation,  Tag::Mobile,  Tag::Fax,     Tag::Birthday, Tag::Address,
                                       Tag::Web,         Tag::Note,    Tag::WebCall, Tag::General};
    EXPECT_EQ(TagOrder(layout), expected);
    EXPECT_EQ(ColumnOfTag(layout, Tag::General).Width, 140);
}

TEST_F(PhonebookSettingsTest, ACountFromALargerGridReadsOnlyThePositionsThisOneHas)
{
    // The grid has positions 0 to 13. Column13 is the last that counts; 15 and 19 lie within the
    // stored count of 20 but outside the grid.
    Store({{"ColumnCount", "20"}, {"Column13", "7"}, {"Column15", "4"}, {"Column19", "3"}, {"MobileWidth", "55,0"}});
    const TPhonebookLayout layout = LoadPhonebookSettings(DesignPhonebookLayout());
    EXPECT_EQ(ColumnOfTag(layout, Tag::Address).Position, 13);
    // The positions beyond the grid changed nothing.
    EXPECT_TRUE(ColumnOfTag(layout, Tag::Mobile).Visible);
    // MobileWidth is stored as 55 and hidden, yet neither part is taken over: a width value alone,
    // with no position inside the grid naming its column, has no effect.
    EXPECT_EQ(ColumnOfTag(layout, Tag::Mobile).Width, ColumnOfTag(DesignPhonebookLayout(), Tag::Mobile).Width);
    const std::vector<int> order = TagOrder(layout);
    // Fourteen different entries, none of them Tag::None, mean that each column stands at exactly
    // one position.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), size_t(PhonebookColumnCount));
    EXPECT_EQ(std::count(order.begin(), order.end(), Tag::None), 0);
}

TEST_F(PhonebookSettingsTest, UnknownOrMisplacedTagsAreIgnored)
{
    // Tag 0 is the marks column and tag 99 none at all; neither moves.
    Store({{"Column5", "0"}, {"Column6", "99"}, {"Column7", "-1"}, {"Column8", "many"}});
    EXPECT_EQ(TagOrder(LoadPhonebookSettings(DesignPhonebookLayout())), DesignOrder());
}

// Takes values that differ from the design, such as 90 for the date column instead of 75 and sort
// direction 1 instead of 0, so that one lost on the way would come back as the design's and be
// noticed.
TEST_F(PhonebookSettingsTest, WhatIsSavedIsLoadedAgain)
{
    TPhonebookLayout saved = DesignPhonebookLayout();
    saved.MoveColumn(ColumnIndexOfTag(Tag::Note), 4);
    saved.MoveColumn(ColumnIndexOfTag(Tag::Occupation), 13);
    saved.Columns[size_t(ColumnIndexOfTag(Tag::Web))].Visible = false;
    saved.Columns[size_t(ColumnIndexOfTag(Tag::Address))].Width = 210;
    saved.Columns[0].Width = 44;
    saved.ShowFieldLabels = true;
    saved.ShowBirthdayCenter = true;
    saved.SortColumn = 7;
    saved.SortDirection = 1;
    saved.BirthdayDateColumnWidth = 90;
    saved.SpeedDialsCollapsed = true;
    saved.ReplacePrefixOld = QStringLiteral("00");
    saved.ReplacePrefixNew = QStringLiteral("+");
    ASSERT_TRUE(SavePhonebookSettings(saved, EveryKindModel));

    // The load must get its values from what was stored, not from state still in memory after the
    // save.
    Zandrel::Registry::DiscardLoadedState();
    const TPhonebookLayout loaded = LoadPhonebookSettings(DesignPhonebookLayout());
    EXPECT_EQ(TagOrder(loaded), TagOrder(saved));
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        EXPECT_EQ(loaded.Columns[size_t(index)].Width, saved.Columns[size_t(index)].Width) << index;
        EXPECT_EQ(loaded.Columns[size_t(index)].Visible, saved.Columns[size_t(index)].Visible) << index;
    }
    EXPECT_TRUE(loaded.ShowFieldLabels);
    EXPECT_TRUE(loaded.ShowBirthdayCenter);
    EXPECT_EQ(loaded.SortColumn, 7);
    EXPECT_EQ(loaded.SortDirection, 1);
    EXPECT_EQ(loaded.BirthdayDateColumnWidth, 90);
    EXPECT_TRUE(loaded.SpeedDialsCollapsed);
    EXPECT_EQ(loaded.ReplacePrefixOld, QStringLiteral("00"));
    EXPECT_EQ(loaded.ReplacePrefixNew, QStringLiteral("+"));

    // The texts as the registry keeps them.
    EXPECT_EQ(Stored("ColumnCount"), QStringLiteral("14"));
    EXPECT_EQ(Stored("Column4"), QStringLiteral("10"));
    // Hiding a column keeps its width in the text, so it can be shown again as wide as it was.
    EXPECT_EQ(Stored("WebWidth"), QStringLiteral("90,0"));
    EXPECT_EQ(Stored("AddressWidth"), QStringLiteral("210,1"));
    EXPECT_EQ(Stored("Width0"), QStringLiteral("44"));
    EXPECT_EQ(Stored("ShowFieldLabels"), QStringLiteral("1"));
    // The value's name reads the other way round from the field: 1 is stored here for
    // SpeedDialsCollapsed being true.
    EXPECT_EQ(Stored("ShowSpeedDialsPanel"), QStringLiteral("1"));
    // The leading columns cannot be moved, so the marks column at position 1 gets no position
    // value.
    EXPECT_EQ(Stored("Column1"), QStringLiteral("<none>"));
}

// Saving for a model without birthdays or web calls must leave those columns' stored widths alone,
// or connecting such a phone once would lose what was set for another.
TEST_F(PhonebookSettingsTest, WidthsOfColumnsTheModelLacksSurviveASave)
{
    Store({{"BirthdayWidth", "77,1"}, {"WebCallWidth", "66,0"}, {"GeneralWidth", "10,0"}});
    struct Case
    {
        int model;
        const char *birthday;
        const char *webCall;
    } cases[] = {
        {NoBirthdayModel, "77,1", "66,0"},
        {EveryKindModel, "90,1", "90,1"},
    };
    // The cases build on each other: nothing is stored anew between them, so the 800 has to come
    // first, while 77 and 66 are still there. Model 0 then overwrites both with the design's
    // "90,1".
    for (const Case &c : cases) {
        ASSERT_TRUE(SavePhonebookSettings(DesignPhonebookLayout(), c.model));
        EXPECT_EQ(Stored("BirthdayWidth"), QString::fromLatin1(c.birthday)) << c.model;
        EXPECT_EQ(Stored("WebCallWidth"), QString::fromLatin1(c.webCall)) << c.model;
        EXPECT_EQ(Stored("GeneralWidth"), QStringLiteral("90,1")) << c.model;
    }
}

// Names match in any case, spaces around a number are dropped, "$1" is hexadecimal 1, and a number
// other than 0, here 2, switches a flag on.
TEST_F(PhonebookSettingsTest, StoredValuesReadAsTheRegistryReadsThem)
{
    TPhonebookStoredValues values;
    values.Set(QStringLiteral("SortColumn"), QStringLiteral(" 5 "));
    values.Set(QStringLiteral("sortdirection"), QStringLiteral("$1"));
    values.Set(QStringLiteral("ShowFieldLabels"), QStringLiteral("2"));
    values.Set(QStringLiteral("ShowBirthdayCenter"), QStringLiteral("yes"));
    values.Set(QStringLiteral("BirthdayDateColumnWidth"), QStringLiteral("--4"));
    TPhonebookLayout current = DesignPhonebookLayout();
    current.ShowBirthdayCenter = true;
    const TPhonebookLayout layout = LoadPhonebookSettings(current, values);
    EXPECT_EQ(layout.SortColumn, 5);
    EXPECT_EQ(layout.SortDirection, 1);
    EXPECT_TRUE(layout.ShowFieldLabels);
    // Not a number: the default, which is closed whatever was shown.
    EXPECT_FALSE(layout.ShowBirthdayCenter);
    // "--4" is not a number, so the width stays that of the layout passed in, unlike the flag
    // above, which falls back to a fixed default.
    EXPECT_EQ(layout.BirthdayDateColumnWidth, current.BirthdayDateColumnWidth);
}

} // namespace
