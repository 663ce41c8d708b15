/*
 * Checks the functions that turn contacts into what the phonebook grid shows: cell lines, row
 * heights, marks, search matches, bookmark tabs and the common values of a selection. Tests build
 * contacts in a local book and pass the entries on directly or through TPhonebookRow, which only
 * points to them, so the book has to outlive the rows. The layout functions build on each other: a
 * contact's lines give the row its line count, and that count goes into the row height.
 */
#include "windows/phonebook/grid/PhonebookRows.h"

#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
using namespace FieldKind;
using FieldLocation::Business;
using FieldLocation::General;
using FieldLocation::Home;

// One contact and one of its columns. The lines belong to the cell under the tag, while rowLines
// counts for the whole row and can be larger: a company with a job title needs two lines beside a
// single telephone number.
struct LineCase
{
    const char *title;
    TContact contact;
    int tag;
    // "kind/location text" per line; a formatted address shows as
    // "-/location text".
    std::vector<const char *> lines;
    int rowLines;
};

// Joins the lines into one string, so that a failure prints the whole cell at once. A formatted
// address has no Field because it is put together from several fields, hence the test for null
// before the kind is read.
std::string Describe(const TCellLines &lines)
{
    std::string text;
    for (const TCellLine &line : lines) {
        const QString kind = line.Field ? QString::number(line.Field->GetKind()) : QStringLiteral("-");
        text += QStringLiteral("%1/%2 %3|").arg(kind).arg(line.Location).arg(line.Text).toStdString();
    }
    return text;
}

// Ends each line with the same bar as Describe, so a cell without lines gives an empty string on
// both sides.
std::string Expected(const std::vector<const char *> &lines)
{
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + "|";
    return text;
}

// Order within a cell depends on the column: mobiles come before pagers and the General address
// before the Business one, whatever the field order, while telephones keep theirs. An address part
// with empty text makes no line. A row has at least one line, even when the contact has no fields.
TEST(PhonebookRows, CellLinesAndRowLineCounts)
{
    const LineCase cases[] = {
        {"pager after two mobiles",
         {.First = "A", .Fields = {{Pager, General, "p1"}, {Mobile, General, "m1"}, {Mobile, Home, "m2"}}},
         Tag::Mobile,
         {"2/0 m1", "2/1 m2", "4/0 p1"},
         3},
        {"company, job title and one number",
         {.First = "B", .Fields = {{Telephone, General, "t1"}}, .Company = "Acme", .JobTitle = "Boss"},
         Tag::General,
         {"1/0 t1"},
         2},
        {"company alone",
         {.First = "B2", .Fields = {{Telephone, General, "t1"}}, .Company = "Acme"},
         Tag::General,
         {"1/0 t1"},
         1},
        {"formatted addresses first, then one-line addresses",
         {.First = "C",
          .Fields = {{OneLineAddress, General, "Main St 1"},
                     {City, Business, "Oslo"},
                     {City, General, "Berlin"},
                     {Street, Home, ""}}},
         Tag::Address,
         {"-/0 Berlin", "-/2 Oslo", "21/0 Main St 1"},
         3},
        {"telephones of every location in field order",
         {.First = "D", .Fields = {{Telephone, Business, "t1"}, {Mobile, General, "m"}, {Telephone, Home, "t2"},
                                   {Telephone, General, "t3"}}},
         Tag::General,
         {"1/2 t1", "1/1 t2", "1/0 t3"},
         3},
        {"web call lines, which the row count leaves out",
         {.First = "E", .Fields = {{WebCall, General, "w1"}, {WebCall, General, "w2"}}},
         Tag::WebCall,
         {"31/0 w1", "31/0 w2"},
         1},
        {"a ringing tone takes a second line",
         {.First = "F", .Fields = {{Email, General, "f@x"}}, .Ringtone = "tone.mp3"},
         Tag::Email,
         {"5/0 f@x"},
         2},
        {"no fields", {.First = "G"}, Tag::Fax, {}, 1},
        {"one-line addresses alone",
         {.First = "H", .Fields = {{OneLineAddress, General, "a"}, {OneLineAddress, Home, "b"}}},
         Tag::Address,
         {"21/0 a", "21/1 b"},
         2},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.title);
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = AddContact(book, c.contact);
        const TCellLines lines = CellLines(entry, c.tag);
        EXPECT_EQ(Describe(lines), Expected(c.lines));
        // The count is a separate function and must agree with the list that CellLines builds.
        EXPECT_EQ(CellLineCount(entry, c.tag), int(c.lines.size()));
        EXPECT_EQ(RowLineCount(entry), c.rowLines);
    }
}

// The expected text is formatted with the system locale too, so the test holds under any regional
// settings. A contact without a birthday has no line in this cell.
TEST(PhonebookRows, BirthdayCellShowsTheShortDate)
{
    TSymbianPhonebook book;
    const auto *entry = AddContact(book, {.First = "A", .Birthday = "1980-02-29"});
    const TCellLines lines = CellLines(entry, Tag::Birthday);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Field->GetKind(), Birthday);
    EXPECT_EQ(lines[0].Text, QLocale::system().toString(QDate(1980, 2, 29), QLocale::ShortFormat));
    EXPECT_EQ(CellLineCount(AddContact(book, {.First = "B"}), Tag::Birthday), 0);
}

// PlaceOfField and FieldOfLine are inverses of each other in the line list columns, with lines
// counted from 1. The address column is the exception: its one-line addresses are numbered without
// the formatted ones above them.
TEST(PhonebookRows, FieldOfLineAndPlaceOfFieldAgree)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *entry = AddContact(
        book, {.First = "A",
               .Fields = {{Pager, General, "p"}, {Mobile, General, "m1"}, {City, General, "Rome"},
                          {OneLineAddress, General, "one"}, {Mobile, Business, "m2"}, {Telephone, General, "t"}},
               .Company = "Acme"});
    const TSymbianPhoneNumberList &fields = entry->Fields();
    // Every field shown in a line list is found again on its own line.
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldPlace place = PlaceOfField(entry, field);
        SCOPED_TRACE(field->GetValueText().toStdString());
        const TFieldKind kind = field->GetKind();
        if (kind == OneLineAddress) {
            // Placed among the one-line addresses alone, as the grid always
            // has: the formatted address above it is not counted.
            EXPECT_EQ(place.Tag, Tag::Address);
            EXPECT_EQ(place.Line, 1);
            EXPECT_EQ(FieldOfLine(entry, Tag::Address, 2), field);
        } else if (IsAddressPartKind(kind)) {
            EXPECT_EQ(place.Tag, Tag::Address);
        } else if (IsLineListColumn(place.Tag)) {
            EXPECT_EQ(FieldOfLine(entry, place.Tag, place.Line), field);
        } else {
            // Names and the company have no line of their own.
            EXPECT_EQ(place.Tag, Tag::Name);
        }
    }
    EXPECT_EQ(PlaceOfField(entry, fields.FindKind(Pager, General)).Line, 3);
    EXPECT_EQ(FieldOfLine(entry, Tag::Address, 1), nullptr);
    EXPECT_EQ(FieldOfLine(entry, Tag::Mobile, 4), nullptr);
    EXPECT_EQ(FieldOfLine(entry, Tag::Mobile, 0), nullptr);
    EXPECT_EQ(PlaceOfField(entry, nullptr).Tag, Tag::Name);
}

// The height is the largest of three needs: lines times the line height of 20, the text height
// plus 2, and the fitted picture height plus 2. Three lines give 60, a text height of 25 gives 27,
// and a picture 84 high gives 86. Pictures are only ever narrowed, and a column width of 0 leaves
// them out.
TEST(PhonebookRows, RowHeightTakesTheLargestNeed)
{
    TSymbianPhonebook book;
    struct Case
    {
        const char *title;
        TContact contact;
        int textHeight;
        int pictureColumnWidth;
        int height;
    } cases[] = {
        {"three lines", {.First = "A", .Fields = {{Fax, General, "1"}, {Fax, General, "2"}, {Fax, Home, "3"}}}, 12,
         70, 60},
        {"the font's W", {.First = "B"}, 25, 70, 27},
        // 80 x 96 narrowed to the 70 pixels of the column: 70 x 84.
        {"a picture fitted to the column", {.First = "C", .Picture = QSize(80, 96)}, 12, 70, 86},
        {"a small picture at its own size", {.First = "D", .Picture = QSize(40, 30)}, 12, 70, 32},
        {"no picture column", {.First = "E", .Picture = QSize(80, 96)}, 12, 0, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        TPhonebookRow row;
        row.Entry = AddContact(book, c.contact);
        row.LineCount = RowLineCount(row.Entry);
        EXPECT_EQ(RowHeight(row, 20, c.textHeight, c.pictureColumnWidth), c.height);
    }
}

// Compares sizes only, since exact pixel heights depend on the fonts installed.
TEST(PhonebookRows, TextHeightGrowsWithTheFont)
{
    QFont small;
    small.setPixelSize(10);
    QFont large;
    large.setPixelSize(30);
    EXPECT_GT(TextHeightOfW(small), 0);
    EXPECT_GT(TextHeightOfW(large), TextHeightOfW(small));
}

TEST(PhonebookRows, GreyPictureOnlyForDeletedContactsWithAPicture)
{
    TSymbianPhonebook book;
    const QImage grey = MakeGreyPicture(AddContact(book, {.First = "A", .Deleted = true, .Picture = QSize(8, 6)}));
    // Stops here on a null image, which has no pixel to read below.
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(8, 6));
    // Taken from the middle of the picture. Full red is 255, and 0.3 of it is 76.5, rounded to 77;
    // equal channels prove that the result is grey.
    const QColor pixel = grey.pixelColor(4, 3);
    // Red, 0.3 of it, give or take what JPEG makes of pure red.
    EXPECT_NEAR(pixel.red(), 77, 6);
    EXPECT_EQ(pixel.red(), pixel.green());
    EXPECT_EQ(pixel.green(), pixel.blue());
    EXPECT_TRUE(MakeGreyPicture(AddContact(book, {.First = "B", .Picture = QSize(8, 6)})).isNull());
    EXPECT_TRUE(MakeGreyPicture(AddContact(book, {.First = "C", .Deleted = true})).isNull());
}

// The storage picks the first image, while the second shows the state: 20 for deleted, 132 for
// changed, -1 for neither. The state is read at each call, so setting Changed later shows at once.
TEST(PhonebookRows, MarksImages)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *phone = AddContact(book, {.First = "A"});
    TSymbianPhonebookEntry *disk = AddContact(book, {.First = "B", .Storage = 1, .Deleted = true});
    EXPECT_EQ(MarksImageIndex(phone), 79);
    EXPECT_EQ(MarksImageIndex(disk), 78);
    EXPECT_EQ(MarksStateImageIndex(phone), -1);
    EXPECT_EQ(MarksStateImageIndex(disk), 20);
    phone->Changed = true;
    EXPECT_EQ(MarksStateImageIndex(phone), 132);
}

// Only as many characters as the shorter text has are compared. "Ivanovich" therefore matches
// "Ivan" on four letters, and an empty text on either side matches everything.
TEST(PhonebookRows, IncrementalSearchComparesTheShorterLengthInAnyCase)
{
    struct Case
    {
        const char *typed;
        const char *name;
        bool matches;
    } cases[] = {
        {"ив", "Иванов Пётр", true},   {"ИВ", "иванов", true},    {"Ив", "Игорев", false},
        {"ωμ", "Ωμέγα", true},         {"Ivanovich", "Ivan", true}, {"iw", "Ivan", false},
        {"pë", "PËTER", true},         {"a", "", true},           {"", "Anna", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesIncrementalSearch(S(c.typed), S(c.name)), c.matches) << c.typed << " / " << c.name;
}

// A letter gives one key of its capital and small form, however many names begin with it; a digit
// stands alone and an empty name gives no key. Accented letters keep a key apart from the plain
// one.
TEST(PhonebookRows, BookmarkKeysPairTheCasesOfALetter)
{
    struct Case
    {
        std::vector<const char *> lastNames;
        std::vector<const char *> keys;
    } cases[] = {
        {{"a", "B", "b"}, {"Aa", "Bb"}},
        // One script at a time: the locale decides how scripts sort
        // against each other.
        {{"Zed", "1st", "", "b"}, {"1", "Bb", "Zz"}},
        {{"жук", "Жаров", "яна", "2"}, {"2", "Жж", "Яя"}},
        {{"ωμέγα", "Βήτα", "αβ"}, {"Αα", "Ββ", "Ωω"}},
        {{"é", "E", "e"}, {"Ee", "Éé"}},
    };
    for (const Case &c : cases) {
        TSymbianPhonebook book;
        QList<TPhonebookRow> rows;
        for (const char *last : c.lastNames)
            rows.append({.Entry = AddContact(book, {.Last = last})});
        // Addresses are taken only after the list is filled, because appending may move the rows.
        QList<const TPhonebookRow *> pointers;
        for (const TPhonebookRow &row : rows)
            pointers << &row;
        QStringList expected;
        for (const char *key : c.keys)
            expected << S(key);
        EXPECT_EQ(BookmarkKeys(pointers), expected) << c.keys.front();
    }
}

// A tab with tag 0 and no caption always comes first, so three keys give four tabs and no keys
// still give one.
TEST(PhonebookRows, BookmarkTabsAreTaggedWithTheKeysFirstCharacter)
{
    const QList<TBookmarkTab> tabs = BookmarkTabs(Texts({"1", "Жж", "\xF0\x9D\x90\x80"}));
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].Tag, 0);
    EXPECT_TRUE(tabs[0].Caption.isEmpty());
    EXPECT_EQ(tabs[1].Tag, int('1'));
    EXPECT_EQ(tabs[2].Tag, 0x416);
    // The caption keeps both cases, though the tag holds only the first.
    EXPECT_EQ(tabs[2].Caption, S("Жж"));
    // A character beyond the 16-bit range is tagged whole.
    EXPECT_EQ(tabs[3].Tag, 0x1D400);
    EXPECT_EQ(BookmarkTabs({}).size(), 1);
}

// The case may differ on either side, and an empty text begins with no letter.
TEST(PhonebookRows, BeginsWithInitialInEitherCase)
{
    EXPECT_TRUE(BeginsWithInitial(u"anna", U'A'));
    EXPECT_TRUE(BeginsWithInitial(u"Anna", U'a'));
    EXPECT_TRUE(BeginsWithInitial(u"жук", U'Ж'));
    EXPECT_FALSE(BeginsWithInitial(u"Bob", U'a'));
    EXPECT_FALSE(BeginsWithInitial(u"", U'a'));
}

// A value is returned only when the selected contacts agree on it. Storage gives -1 for a mixed or
// empty selection, the name format an empty string.
TEST(PhonebookRows, SelectedStorageAndNameFormat)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *phone1 = AddContact(book, {.First = "A"});
    TSymbianPhonebookEntry *phone2 = AddContact(book, {.First = "B"});
    TSymbianPhonebookEntry *disk = AddContact(book, {.First = "C", .Storage = 1});
    phone2->SetFullNameFormat(QStringLiteral("%First %Middle %Last"));
    const TPhonebookRow a{.Entry = phone1}, b{.Entry = phone2}, c{.Entry = disk}, none{};
    EXPECT_EQ(GetSelectedStorage({}), -1);
    EXPECT_EQ(GetSelectedStorage({&a, &b}), 0);
    EXPECT_EQ(GetSelectedStorage({&c}), 1);
    // A row without a contact is passed over and does not make the selection mixed.
    EXPECT_EQ(GetSelectedStorage({&none, &c}), 1);
    EXPECT_EQ(GetSelectedStorage({&a, &c}), -1);
    EXPECT_EQ(GetSelectedNameFormat({}), QString());
    // The storages differ here, but the formats are the same, so the two answers are independent.
    EXPECT_EQ(GetSelectedNameFormat({&a, &c}), phone1->FullNameFormat());
    EXPECT_EQ(GetSelectedNameFormat({&b}), QStringLiteral("%First %Middle %Last"));
    EXPECT_EQ(GetSelectedNameFormat({&a, &b}), QString());
}

} // namespace
