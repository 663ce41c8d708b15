// Reading a CSV file for the contact import: the text's form, records and
// cells under each delimiter, the delimiters a file suggests, and the rules
// by field kind.

#include "contacts/model/CallerGroups.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/files/PhonebookExportCells.h"
#include "link/core/DateTimeValue.h"
#include "contacts/files/CSVContactImport.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

// A field cut down to what the import decides about it: kind, location and value. Tests compare
// whole lists of these, so order and duplicates count as well as content. It stays an aggregate so
// the case tables can write a field as a plain braced triple.
struct TCSVFieldValue
{
    TFieldKind Kind;
    int Location;
    QString Value;
    bool operator==(const TCSVFieldValue &) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. Without it a failed comparison would not show the fields in readable
// form.
void PrintTo(const TCSVFieldValue &field, std::ostream *out)
{
    *out << int(field.Kind) << '@' << field.Location << ':' << field.Value.toStdString();
}

// Copies the fields in the order the entry holds them. A test that compares the result directly
// therefore also checks the order in which the import added the fields.
QList<TCSVFieldValue> FieldValuesOf(const TSymbianPhonebookEntry &entry)
{
    QList<TCSVFieldValue> values;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        values.append({field->GetKind(), field->GetLocation(), field->GetValueText()});
    }
    return values;
}

} // namespace

TEST(CSVContactImport, TextIsUtf8WithOrWithoutMarkElseWindows1252)
{
    // The third case is not valid UTF-8, since E9 opens a three-byte sequence and a semicolon
    // follows it; in Windows-1252 the byte 80 is the euro sign. The fourth is little-endian UTF-16
    // with its mark. It needs its length of 8 because the zero bytes would otherwise end the
    // literal, and it is written in two pieces so that the hex escape does not swallow the letter
    // A.
    const struct
    {
        QByteArray Bytes;
        QString Text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;x"), S("Иван;x")},
        {QByteArray("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;x"), S("Иван;x")},
        {QByteArray("Jos\xE9;\x80"), S("José;€")},
        {QByteArray("\xFF\xFE" "A\0;\0B\0", 8), S("A;B")},
    };
    for (const auto &c : cases) {
        QString text;
        QString error;
        EXPECT_TRUE(DecodeCSVText(c.Bytes, text, error));
        EXPECT_EQ(text, c.Text);
    }
    QString text;
    QString error;
    // These bytes open a ZIP archive. The length is given so that the two zero bytes at the end
    // reach the decoder.
    EXPECT_FALSE(DecodeCSVText(QByteArray("PK\x03\x04\0\0", 6), text, error));
    EXPECT_EQ(error, S("the file is not a text file"));
}

TEST(CSVContactImport, AStrayByteTurnsOnlyItsOwnLineIntoWindows1252)
{
    // Each line is judged by itself. In the first case the C3 BC of the lines around still reads
    // as one ü, while FC and DF on the second line are read as Windows-1252. The literal is broken
    // after DF because the e that follows is a hex digit and would join the escape.
    const struct
    {
        QByteArray Bytes;
        QString Text;
        int AnsiCount;
        int FirstAnsi;
    } cases[] = {
        {QByteArray("M\xC3\xBCller;1\nGr\xFC\xDF" "e;2\r\nJ\xC3\xBCrgen;3"), S("Müller;1\nGrüße;2\r\nJürgen;3"), 1, 2},
        {QByteArray("Jos\xE9;1\nplain;2\n\x80;3\n"), S("José;1\nplain;2\n€;3\n"), 2, 1},
        {QByteArray("M\xC3\xBCller;1\nplain;2"), S("Müller;1\nplain;2"), 0, 0},
    };
    for (const auto &c : cases) {
        QString text;
        QString error;
        // Declared inside the loop so that no case sees the counts of the one before. The argument
        // is optional; the test above decodes without it.
        TCSVAnsiLines ansi;
        ASSERT_TRUE(DecodeCSVText(c.Bytes, text, error, &ansi));
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(ansi.Count, c.AnsiCount) << c.Text.toStdString();
        EXPECT_EQ(ansi.First, c.FirstAnsi) << c.Text.toStdString();
    }
}

TEST(CSVContactImport, DetectionTable)
{
    // The first line alone settles the column delimiter here, so it can be detected even when no
    // data line follows.
    const QString titles = S("First name;LastName");
    const QString quoted = S("\"Ann\";\"Lee\";\"+1\"");
    // Column and Text are indexes, not characters. For Column 0 is the semicolon, 1 the tab and 2
    // the comma; for Text 0 is the double quote and 1 the apostrophe; -1 means not found. A quote
    // counts where it opens a cell, even if it is never closed, as in the case with a lone quote
    // before x.
    const struct
    {
        QString First;
        QString Data;
        int Column;
        int Text;
    } cases[] = {
        // Fully quoted semicolon file.
        {S("\"a\";\"b\";\"c\""), quoted, 0, 0},
        // No quote anywhere: the column delimiter is found, the quote stays.
        {S("a;b;c"), S("x;y;z"), 0, -1},
        {S("Name,Phone,Note"), S("Ann,+1,x"), 2, -1},
        // Fewer quotes than columns still name the file's quote.
        {S("Name,Phone,Note,City"), S("Ann,+1,\"a, b\",Rome"), 2, 0},
        {S("a\tb\tc"), S("'x'\t'y'"), 1, 1},
        {S("a,b,c"), S("\"x\",\"y\""), 2, 0},
        // As many commas as semicolons: the semicolon stays.
        {S("a;b,c;d,e"), S("\"x\";\"y\";\"z\""), 0, 0},
        {S("a;b;c"), S("\"x;y"), 0, 0},
        // An apostrophe inside a cell is no quote.
        {S("First name;LastName"), S("Pat;O'Brien"), 0, -1},
        // No delimiter in the first line: nothing is found.
        {S("Name"), S("\"Ann\""), -1, -1},
    };
    for (const auto &c : cases) {
        // The data line goes in by pointer so that a file with nothing after its first line can be
        // told from one whose next line is empty.
        const TCSVDetectedDelimiters found = DetectCSVDelimiters(c.First, &c.Data);
        EXPECT_EQ(found.Column, c.Column) << c.First.toStdString();
        EXPECT_EQ(found.Text, c.Text) << c.First.toStdString();
    }
    // Without a data line the column delimiter is still found.
    EXPECT_EQ(DetectCSVDelimiters(titles, nullptr).Column, 0);
    EXPECT_EQ(DetectCSVDelimiters(titles, nullptr).Text, -1);
}

TEST(CSVContactImport, QuotedCellsKeepSeparatorsQuotesAndLineBreaks)
{
    TCSVTable table;
    // Inside quotes a semicolon and a line break belong to the cell, and a doubled quote stands
    // for one quote. Outside quotes both CR LF and a bare LF end a record.
    ASSERT_TRUE(table.Split(S("\"a;b\";\"say \"\"hi\"\"\";c\r\n\"two\r\nlines\";x\n\nlast"), u';', u'"'));
    // The records are the two quoted ones, the empty line and the last line, which has no line
    // break after it. An empty line keeps its place, so the last line is record 3 and not 2.
    ASSERT_EQ(table.Count(), 3 + 0 + 1);
    EXPECT_EQ(table.Cells(0), (QStringList{S("a;b"), S("say \"hi\""), S("c")}));
    EXPECT_EQ(table.Cells(1), (QStringList{S("two\r\nlines"), S("x")}));
    EXPECT_TRUE(table.Record(2).isEmpty());
    EXPECT_EQ(table.Cell(3, 0), S("last"));
    // Asking for a cell past the end of a short record is allowed and gives an empty string, so
    // callers need not check each record's length first.
    EXPECT_EQ(table.Cell(3, 5), QString());
    EXPECT_EQ(table.ColumnCount(), 3);

    // Rows longer than the first: a delimiter inside quotes makes no cell.
    EXPECT_EQ(CSVRecordsLongerThan(table, 1, 3), QList<int>{});
    // Counting from record 0 with a limit of one cell, records 0 and 1 are longer with three and
    // two cells. The empty record 2 and the one-cell record 3 are not. The numbers returned are
    // indexes into the table.
    EXPECT_EQ(CSVRecordsLongerThan(table, 0, 1), (QList<int>{0, 1}));

    // Without a text delimiter the line is split where the delimiter is.
    ASSERT_TRUE(table.Split(S("\"a;b\";c"), u';', QChar()));
    // A null text delimiter makes the quote an ordinary character: it stays in the cells, and the
    // semicolon between a and b now cuts.
    EXPECT_EQ(table.Cells(0), (QStringList{S("\"a"), S("b\""), S("c")}));

    // A file cut inside a quoted cell is refused whole.
    EXPECT_FALSE(table.Split(S("a;b\n\"c;d\nx"), u';', u'"'));
    // The table held a record from the split before, so a count of 0 shows that a refused split
    // also drops the earlier content. The unclosed record is counted from zero: the quote opens on
    // the second line, which is record 1.
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.UnclosedRecord(), 1);
}

// GoogleTest builds a new fixture for each test, so a test may change the rules or the phonebook
// without affecting another. A test that changes neither runs with the default rules and an empty
// phonebook.
class CSVContactRulesTest : public ::testing::Test
{
protected:
    // Cells and kinds belong together by index, so a caller that adds, skips or moves a column has
    // to do the same in both lists. The caller owns the entry returned.
    std::unique_ptr<TSymbianPhonebookEntry> Row(const QStringList &cells, const QList<int> &kinds)
    {
        return CSVContactOfRow(cells, kinds, &book, rules);
    }

    TSymbianPhonebook book;
    TCSVImportRules rules;
};

TEST_F(CSVContactRulesTest, NumbersOfOneCellEachBecomeAField)
{
    // A run of blanks parts two numbers only once and leaves no empty field between them, and
    // blanks at the ends add nothing. Equal numbers are kept: the third case gives three fields,
    // two of them with the same value.
    const struct
    {
        QString Cell;
        QStringList Numbers;
    } cases[] = {
        {S("+111 +222"), {S("+111"), S("+222")}},
        {S("+111  +222"), {S("+111"), S("+222")}},
        {S("+111 +111 +333"), {S("+111"), S("+111"), S("+333")}},
        {S(" +111 "), {S("+111")}},
    };
    for (const auto &c : cases) {
        const auto entry = Row({c.Cell}, {FieldKind::Mobile});
        QList<TCSVFieldValue> expected;
        for (const QString &number : c.Numbers)
            expected.append({FieldKind::Mobile, FieldLocation::General, number});
        EXPECT_EQ(FieldValuesOf(*entry), expected) << c.Cell.toStdString();
    }
}

// Numbers may hold blanks, the default numbers delimiter: the export parts
// them by the address delimiter, and a cell without it (an older file's, or
// another program's) parts at blanks only where each piece is a whole
// number, not a country or area code.
TEST_F(CSVContactRulesTest, NumbersWrittenWithBlanksStayWhole)
{
    // Where the address delimiter occurs, it alone cuts. It may also stand at the end of a single
    // number, as after 030 1234567, to say that the blank belongs to the number. Without it, +111
    // +222 is cut because both pieces are whole numbers, while +1 555 1234 stays together because
    // +1 is only a country code.
    const struct
    {
        const char *Cell;
        TFieldKind Kind;
        QStringList Values;
    } cases[] = {
        {"+1 555 1234&&0049 30 123", FieldKind::Mobile, {S("+1 555 1234"), S("0049 30 123")}},
        {"030 1234567&&", FieldKind::Telephone, {S("030 1234567")}},
        {"+111&&+222", FieldKind::Fax, {S("+111"), S("+222")}},
        {"a@b.c&&d@e.f", FieldKind::Email, {S("a@b.c"), S("d@e.f")}},
        {"+1 555 1234", FieldKind::Mobile, {S("+1 555 1234")}},
        {"0049 30 123 ", FieldKind::Pager, {S("0049 30 123")}},
        {"+44 20 7946 0958", FieldKind::VideoCall, {S("+44 20 7946 0958")}},
        {"+111 +222 ", FieldKind::Mobile, {S("+111"), S("+222")}},
        {"5551234 0301234567 ", FieldKind::Telephone, {S("5551234"), S("0301234567")}},
        {"a@b.c d@e.f ", FieldKind::Email, {S("a@b.c"), S("d@e.f")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cell);
        QList<TCSVFieldValue> expected;
        for (const QString &value : c.Values)
            expected.append({c.Kind, FieldLocation::General, value});
        EXPECT_EQ(FieldValuesOf(*Row({S(c.Cell)}, {c.Kind})), expected);
    }
}

// Another program writes one value a cell, blanks and all, or a web mail
// several parted by " ::: ", its numbers each after a cell of their type;
// none is cut at its blanks.
TEST_F(CSVContactRulesTest, AnotherProgramsCellsAreCutOnlyWhereTheyPartValues)
{
    const struct
    {
        const char *Title;
        const char *Cell;
        QList<TCSVFieldValue> Values;
        // Null means that the row has no type column. Such a number becomes a general telephone
        // number, as the first case of Phone 1 shows, while the second one turns into a mobile
        // number through its type cell.
        const char *TypeCell = nullptr;
    } cases[] = {
        {"Mobile Phone", "0171 2345678", {{FieldKind::Mobile, FieldLocation::General, S("0171 2345678")}}},
        {"Home Phone", "+234 803 123 4567", {{FieldKind::Telephone, FieldLocation::Home, S("+234 803 123 4567")}}},
        {"Business Fax", " 030 12 34 56 ", {{FieldKind::Fax, FieldLocation::Business, S("030 12 34 56")}}},
        {"E-mail 1 - Value",
         "ann@x.org ::: ann@y.org",
         {{FieldKind::Email, FieldLocation::General, S("ann@x.org")},
          {FieldKind::Email, FieldLocation::General, S("ann@y.org")}}},
        {"Phone 1 - Value", "+49 171 2345678", {{FieldKind::Telephone, FieldLocation::General, S("+49 171 2345678")}}},
        {"Phone 1 - Value",
         "0171 111 ::: 0171 222",
         {{FieldKind::Mobile, FieldLocation::General, S("0171 111")},
          {FieldKind::Mobile, FieldLocation::General, S("0171 222")}},
         "* Mobile"},
        {"Phone 2 - Value", "030 555", {{FieldKind::Telephone, FieldLocation::Business, S("030 555")}}, "Work"},
        {"Phone 3 - Value", "040 777", {{FieldKind::Fax, FieldLocation::Home, S("040 777")}}, "Home Fax"},
        {"Phone 4 - Value", "0800 1", {{FieldKind::Pager, FieldLocation::General, S("0800 1")}}, "Pager"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cell);
        QStringList cells{S(c.Cell)};
        // Row sees no titles, only these numbers, so the number got from a title has to carry the
        // location as well as the kind. Home Phone must come out as a telephone number at home.
        QList<int> kinds{CSVKindOfTitle(S(c.Title))};
        if (c.TypeCell) {
            // Builds the title of the matching type column from that of the value column, so Phone
            // 2 - Value gives Phone 2 - Type.
            const QString typeTitle = QString(S(c.Title)).replace(QLatin1String("Value"), QLatin1String("Type"));
            // The type goes in front of its number, since it acts on the value that follows. Cell
            // and kind are both prepended so that the two lists still match by index.
            cells.prepend(S(c.TypeCell));
            kinds.prepend(CSVKindOfTitle(typeTitle));
        }
        EXPECT_EQ(FieldValuesOf(*Row(cells, kinds)), c.Values);
    }
}

// The cells of the contact table export, imported by their titles, give
// every field back: numbers with blanks, one or several in a column.
TEST_F(CSVContactRulesTest, ExportedCellsComeBackFieldEqual)
{
    TSymbianPhonebookEntry entry;
    const auto add = [&entry](TFieldKind kind, int location, const char *value) {
        entry.Fields().AddNewField(0, QString(), S(value), TSymbianPhoneNumber::TextValue, kind, location, false,
                                   TSymbianPhoneNumberList::Append);
    };
    add(FieldKind::Mobile, FieldLocation::General, "+1 555 1234");
    add(FieldKind::Mobile, FieldLocation::General, "0049 30 123");
    add(FieldKind::Telephone, FieldLocation::Home, "030 1234567");
    add(FieldKind::Fax, FieldLocation::General, "+111");
    add(FieldKind::Fax, FieldLocation::General, "+222");
    add(FieldKind::Email, FieldLocation::Business, "ann@x.org");
    add(FieldKind::Note, FieldLocation::General, "two words");
    const QList<QVariant> cells = PhonebookExportCells(entry, {}, true, std::nullopt);
    QStringList texts;
    QList<int> kinds;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The export gives its cells in the order of its column table, so one index serves both.
        // This test passes on empty columns too, and they must not add fields to the contact.
        const TPhonebookExportColumn &column = PhonebookExportColumns().at(i);
        texts << cells.at(i).toString();
        // A column is titled by its label, or by its name where the label is empty. The import has
        // to recognise either one.
        kinds << CSVKindOfTitle(QLatin1String(*column.Label ? column.Label : column.Name));
    }
    const auto imported = Row(texts, kinds);
    // The import adds fields in column order, the entry holds them in the order they were added
    // above, so both sides are sorted by kind and location. The sort has to be stable: values that
    // share both keep their order, and the two mobile numbers coming back swapped would still
    // fail.
    const auto sorted = [](QList<TCSVFieldValue> values) {
        std::stable_sort(values.begin(), values.end(), [](const TCSVFieldValue &a, const TCSVFieldValue &b) {
            return std::tie(a.Kind, a.Location) < std::tie(b.Kind, b.Location);
        });
        return values;
    };
    EXPECT_EQ(sorted(FieldValuesOf(*imported)), sorted(FieldValuesOf(entry)));
}

// The program's own table export read back by its titles gives every value
// of the name and every nickname and DTMF string again, under each of the
// delimiters the options may set; a column no contact fills is left out of
// the file, as the export leaves it out.
TEST_F(CSVContactRulesTest, NamePartsNicknamesAndDtmfComeBackFromTheExport)
{
    const struct
    {
        const char *Label;
        QList<TCSVFieldValue> Fields;
        // Empty braces take the default delimiters. The last case replaces them all, and its
        // prefix of two words and its pairs of values show that the cells are then cut only at the
        // new ones.
        TPhonebookExportDelimiters Delimiters;
    } cases[] = {
        {"prefix and suffix",
         {{FieldKind::NamePrefix, FieldLocation::General, S("Dr.")},
          {FieldKind::FirstName, FieldLocation::General, S("Ann")},
          {FieldKind::LastName, FieldLocation::General, S("Lee")},
          {FieldKind::NameSuffix, FieldLocation::General, S("Jr.")}},
         {}},
        {"nicknames with blanks",
         {{FieldKind::FirstName, FieldLocation::General, S("Ann")},
          {FieldKind::Nickname, FieldLocation::General, S("The Boss")},
          {FieldKind::Nickname, FieldLocation::General, S("Annie")}},
         {}},
        {"DTMF strings",
         {{FieldKind::LastName, FieldLocation::General, S("Lee")},
          {FieldKind::Dtmf, FieldLocation::General, S("1234p56#")},
          {FieldKind::Dtmf, FieldLocation::General, S("*99w1")}},
         {}},
        {"everything, other delimiters",
         {{FieldKind::NamePrefix, FieldLocation::General, S("Prof. Dr.")},
          {FieldKind::FirstName, FieldLocation::General, S("Ann")},
          {FieldKind::NameSuffix, FieldLocation::General, S("PhD")},
          {FieldKind::Nickname, FieldLocation::General, S("Annie")},
          {FieldKind::Dtmf, FieldLocation::General, S("1234")},
          {FieldKind::Dtmf, FieldLocation::General, S("99")}},
         {S(","), S("|"), S("<br>")}},
    };
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        TSymbianPhonebookEntry entry;
        for (const TCSVFieldValue &field : c.Fields)
            entry.Fields().AddNewField(0, QString(), field.Value, TSymbianPhoneNumber::TextValue, field.Kind,
                                       field.Location, false, TSymbianPhoneNumberList::Append);
        const QList<QVariant> cells = PhonebookExportCells(entry, c.Delimiters, true, std::nullopt);
        QStringList texts;
        QList<int> kinds;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Skips the cell together with its kind. Leaving out just one of them would shift
            // every later cell under a wrong title.
            if (columns.at(i).Optional && cells.at(i).toString().isEmpty())
                continue;
            texts << cells.at(i).toString();
            kinds << CSVKindOfTitle(QLatin1String(*columns.at(i).Label ? columns.at(i).Label : columns.at(i).Name));
        }
        // The import has to be told the delimiters the export wrote with, and the export's address
        // delimiter is the import's notes delimiter. They are set in every case, so the special
        // ones of one case do not reach the next.
        rules.Numbers = c.Delimiters.Numbers;
        rules.Notes = c.Delimiters.Address;
        rules.EnterReplacement = c.Delimiters.EnterReplacement;
        const auto imported = Row(texts, kinds);
        const auto sorted = [](QList<TCSVFieldValue> values) {
            std::stable_sort(values.begin(), values.end(), [](const TCSVFieldValue &a, const TCSVFieldValue &b) {
                return std::tie(a.Kind, a.Location) < std::tie(b.Kind, b.Location);
            });
            return values;
        };
        // Compares with the table of the case and not with the entry read back, so a value lost
        // while the entry was filled would show as well.
        EXPECT_EQ(sorted(FieldValuesOf(*imported)), sorted(c.Fields));
    }
}

TEST_F(CSVContactRulesTest, AContactTakesNoMoreFieldsThanAPhoneHolds)
{
    // Twice as many numbers as a contact may hold, all different and six digits long, so that a
    // cell joined by blanks is cut into all of them.
    QStringList numbers;
    for (int i = 0; i < 2 * CSVMaxFieldsPerContact; ++i)
        numbers.append(QString::number(100000 + i));
    const struct
    {
        const char *Label;
        QStringList Cells;
        QList<int> Kinds;
        int Fields;
        // Whether the import reports that something was left out. A contact filled exactly to the
        // limit has lost nothing and so reports false, which separates being full from being cut.
        bool Cut;
    } cases[] = {
        {"one cell of many numbers", {numbers.join(QLatin1Char(' '))}, {FieldKind::Mobile}, CSVMaxFieldsPerContact, true},
        {"many notes, then a company",
         {numbers.join(S("&&")), S("Acme")},
         {FieldKind::Note, FieldKind::Company},
         CSVMaxFieldsPerContact,
         true},
        {"exactly as many as it holds",
         {numbers.mid(0, CSVMaxFieldsPerContact).join(QLatin1Char(' '))},
         {FieldKind::Mobile},
         CSVMaxFieldsPerContact,
         false},
        {"a few", {S("+111 +222"), S("Acme")}, {FieldKind::Mobile, FieldKind::Company}, 3, false},
        // Names and dates come after the numbers in the row: no room left.
        {"a full contact, then a name and a birthday",
         {numbers.join(QLatin1Char(' ')), S("Smith"), S("1970-05-06")},
         {FieldKind::Mobile, FieldKind::LastName, FieldKind::Birthday},
         CSVMaxFieldsPerContact,
         true},
        // A cell of control characters is empty: it removes nothing.
        {"a name, a full contact, then a name of control characters",
         {S("Smith"), numbers.join(QLatin1Char(' ')), QString(QChar(1))},
         {FieldKind::LastName, FieldKind::Mobile, FieldKind::LastName},
         CSVMaxFieldsPerContact,
         true},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of what is expected, so the check passes only if the call writes
        // the flag, for false as well as for true.
        bool cut = !c.Cut;
        const auto entry = CSVContactOfRow(c.Cells, c.Kinds, &book, rules, &cut);
        EXPECT_EQ(entry->Fields().Count(), c.Fields) << c.Label;
        EXPECT_EQ(cut, c.Cut) << c.Label;
    }
}

TEST_F(CSVContactRulesTest, AddressPartsFillLocationsThenStreets)
{
    // Places are filled across cells and do not start again with each one: A and B take general
    // and home, and C from the second cell takes business. The empty piece after C uses up no
    // place. D, E and F then go to the street fields in the same order of locations, and G and H
    // find no place left and are dropped.
    const auto entry = Row({S("A&&B"), S("C&&&&D&&E&&F&&G&&H")},
                           {FieldKind::OneLineAddress, FieldKind::OneLineAddress});
    const QList<TCSVFieldValue> expected = {
        {FieldKind::OneLineAddress, FieldLocation::General, S("A")},
        {FieldKind::OneLineAddress, FieldLocation::Home, S("B")},
        {FieldKind::OneLineAddress, FieldLocation::Business, S("C")},
        {FieldKind::Street, FieldLocation::General, S("D")},
        {FieldKind::Street, FieldLocation::Home, S("E")},
        {FieldKind::Street, FieldLocation::Business, S("F")},
    };
    EXPECT_EQ(FieldValuesOf(*entry), expected);

    const auto four = Row({S("A&&B&&C&&D")}, {FieldKind::OneLineAddress});
    // Stops the test when the count is wrong, because taking the last element of an empty list is
    // not allowed.
    ASSERT_EQ(FieldValuesOf(*four).size(), 4);
    EXPECT_EQ(FieldValuesOf(*four).last(), (TCSVFieldValue{FieldKind::Street, FieldLocation::General, S("D")}));
}

TEST_F(CSVContactRulesTest, NamesNotesAndSingleFields)
{
    // The blanks around Ann are trimmed. In the note the marker between one and two becomes a line
    // break, and the address delimiter starts a second note. The company keeps its semicolon, as
    // the cells were already parted when the row was split. The column of kind 0 still holds its
    // place, so 7 is read as the job title.
    const auto entry = Row({S(" Ann "), S("Lee"), S("Q"), S("one_#13_two&&three"), S("ACME; Ltd"), S("x"), S("7")},
                           {FieldKind::FirstName, FieldKind::LastName, FieldKind::MiddleName, FieldKind::Note,
                            FieldKind::Company, 0, FieldKind::JobTitle});
    EXPECT_EQ(entry->GetFirstName(), S("Ann"));
    EXPECT_EQ(entry->GetLastName(), S("Lee"));
    EXPECT_EQ(entry->GetMiddleName(), S("Q"));
    EXPECT_EQ(entry->GetCompany(), S("ACME; Ltd"));
    EXPECT_EQ(entry->GetJobTitle(), S("7"));
    QStringList notes;
    GetFieldValuesOfKind(entry.get(), FieldKind::Note, &notes);
    // A phone's note ends its lines with a line feed alone.
    EXPECT_EQ(notes, (QStringList{S("one\ntwo"), S("three")}));

    // An empty line is a contact without fields.
    EXPECT_EQ(Row({QString()}, {FieldKind::FirstName})->Fields().Count(), 0);
}

TEST_F(CSVContactRulesTest, ACallerGroupCellJoinsTheGroupsOfThePhoneItNames)
{
    TSymbianCallerGroupList groups;
    groups.NewGroup(3, S("Friends"), true);
    groups.NewGroup(4, S("Family"), true);
    groups.NewGroup(5, S("Work, Play"), true);
    book.SetCallerGroups(&groups);
    // Names are parted by a comma and a blank together, so Friends,Family without the blank names
    // no group. A name that holds this separator is matched whole: Work, Play, Family gives 5 and
    // 4, while Work alone is no group here.
    const struct
    {
        QString Cell;
        QList<qint32> Groups;
    } cases[] = {
        {S("Friends"), {3}},
        // As the export joins them, in any case, each once.
        {S("Family, friends, Family"), {3, 4}},
        // A name that holds the separator itself.
        {S("Work, Play, Family"), {4, 5}},
        // Groups the phone does not have are passed over.
        {S("Strangers"), {}},
        {S("Work"), {}},
        {S("Friends,Family"), {}},
    };
    for (const auto &c : cases) {
        const auto entry = Row({S("Ann"), c.Cell}, {FieldKind::FirstName, CSVCallerGroupKind});
        QList<qint32> joined = entry->Groups.Values();
        // Sorted because the order in which the entry lists its groups is not what is tested; the
        // expected numbers are written in ascending order.
        std::sort(joined.begin(), joined.end());
        EXPECT_EQ(joined, c.Groups) << c.Cell.toStdString();
        // The column makes no field of its own.
        EXPECT_EQ(entry->Fields().Count(), 1) << c.Cell.toStdString();
    }
    // The list is local to this test and the phonebook belongs to the fixture, which outlives it,
    // so the list is taken out before it is destroyed.
    book.SetCallerGroups(nullptr);
}

TEST_F(CSVContactRulesTest, Birthdays)
{
    // An American locale puts the month first, which matters for the form with slashes: 3/1/06 is
    // in March. The dotted form is still read day first, so 01.03.2006 is the first of March and
    // not the third of January.
    rules.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DatePart(Row({S("01.03.2006")}, {FieldKind::Birthday})->GetBirthday()), QDate(2006, 3, 1));
    EXPECT_EQ(DatePart(Row({S("2006-03-01")}, {FieldKind::Birthday})->GetBirthday()), QDate(2006, 3, 1));
    // Only the month is compared, which is enough to tell month first from day first.
    EXPECT_EQ(DatePart(Row({S("3/1/06")}, {FieldKind::Birthday})->GetBirthday()).month(), 3);
    const auto none = Row({S("soon"), S("Ann")}, {FieldKind::Birthday, FieldKind::FirstName});
    // A date that cannot be read leaves the birthday at 0 and does not spoil the row: the name in
    // the next cell is still taken.
    EXPECT_EQ(none->GetBirthday(), 0);
    EXPECT_EQ(none->GetFirstName(), S("Ann"));
}
