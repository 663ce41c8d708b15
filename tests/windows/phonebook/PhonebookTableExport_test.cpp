// The phonebook's table exports through the real window: the table's rows,
// which contacts go, the save dialog, the CSV separator, Stop and a file
// that cannot be written.

#include "OnePhoneWindow.h"

#include "exchange/tables/MemoryData.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "shell/controls/Wait2.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>

using GridTest::ShownFirstNames;
using GridTest::TContact;

namespace {

constexpr int TableFriendsId = 5;
// PrepareBook makes no group with this id, so a contact that carries it belongs to a group without
// a name to show.
constexpr int TableUnknownGroupId = 77;

// The table's field `column` at the row of the contact named `first`.
const Zandrel::IExportField &TableField(Zandrel::TMemoryData &table, const char *first, const char *column)
{
    const Zandrel::IExportField &firstName = *table.FindField(QStringLiteral("FirstName"));
    // The loop's condition does the work: it leaves the table's cursor on the contact's row, or at
    // the end when there is none. The field returned reads the row the cursor is on, so use it
    // before looking up another contact.
    for (table.First(); !table.Eof() && firstName.AsString() != QLatin1String(first); table.Next()) {
    }
    EXPECT_FALSE(table.Eof()) << first;
    return *table.FindField(QLatin1String(column));
}

QString TableCell(Zandrel::TMemoryData &table, const char *first, const char *column)
{
    return TableField(table, first, column).AsString();
}

} // namespace

// Runs the exports in a real contacts window with the file dialog replaced: each dialog asked for
// is kept in `dialogs` and answered with `chosen`. Tests either trigger a menu action, which goes
// through that dialog, or call ExportToFile with a path of their own. The outcome is read from the
// message boxes and from the file in `dir`.
class PhonebookTableExportTest : public OnePhoneWindowTest
{
protected:
    void PrepareBook(T7650Phonebook &contacts) override
    {
        contacts.CallerGroupList().NewGroup(TableFriendsId, QStringLiteral("Friends"), true);
        // A group that exists but has no name, to show that it leaves no empty place in a
        // contact's list of groups.
        contacts.CallerGroupList().NewGroup(6, QString(), true);
        contacts.CallerGroupList().NewGroup(7, QStringLiteral("Work"), true);
    }

    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        // Set after the base class's SetUp, so that this answer is the one in force. An empty
        // `chosen` gives an empty list, which is how a cancelled dialog answers.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            dialogs << dialog;
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        };
    }

    // Replaces the selection with the rows of these names, found through the order the grid shows
    // them in. Names must be unique, as the first match is taken. A name not shown fails the
    // assertion, which leaves this helper but not the test that called it.
    void Select(const QStringList &names)
    {
        Grid()->clearSelection();
        for (const QString &name : names) {
            const int row = int(ShownFirstNames(*window->GridModel()).indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            Grid()->selectionModel()->select(window->GridModel()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Asks which contacts would go, without writing a file; the order is the order of export.
    QStringList ExportedNames()
    {
        QStringList names;
        for (const TSymbianPhonebookEntry *entry : window->Exports().TableExport().ContactsToExport())
            names << entry->GetFirstName();
        return names;
    }

    // The directory and the files in it are removed when the fixture is destroyed, so tests need
    // no cleaning up of their own.
    QTemporaryDir dir;
    QString chosen;
    QList<TFileDialogSetup> dialogs;
};

// One contact fills many columns to show where each value goes. The second number of a field is
// its place: Mobile at 0 goes to Mobile, at 1 to HomeMobile. A street has a column of its own and
// leaves Address empty. Groups 77, 7, 6 and 5 give "Work, Friends": the unknown and the nameless
// one drop out, and the rest keep the contact's order, not that of their ids.
TEST_F(PhonebookTableExportTest, RowsHoldTheValuesOfEachColumn)
{
    Open({
        {.First = "Ann", .Last = "Lee",
         .Fields = {{FieldKind::Mobile, 0, "+111"}, {FieldKind::Telephone, 0, "555"}, {FieldKind::Mobile, 1, "+222"},
                    {FieldKind::Note, 0, "a\r\nb"}, {FieldKind::Street, 0, "G"}, {FieldKind::WebCall, 0, "w31"},
                    {FieldKind::VideoCall, 0, "v33"}},
         .Company = "Acme", .JobTitle = "Boss", .Groups = {TableUnknownGroupId, 7, 6, TableFriendsId},
         .Birthday = "1980-02-03"},
        {.First = "Bob"},
    });
    TPhonebookTableExport &exports = window->Exports().TableExport();

    // True asks for values on one line: the pair "\r\n" in the note becomes the single mark
    // "_#13_".
    exports.FillExportTable(true);
    Zandrel::TMemoryData &table = exports.MemData;
    ASSERT_EQ(table.RecordCount(), 2);
    struct Case
    {
        const char *Column;
        const char *Expected;
    };
    const Case cases[] = {
        {"FirstName", "Ann"},
        {"LastName", "Lee"},
        {"Mobile", "+111"},
        {"HomeMobile", "+222"},
        {"General", "555"},
        {"Note", "a_#13_b"},
        {"Address", ""},
        {"Street", "G"},
        {"VideoCall", "v33"},
        {"WebCall", "w31"},
        {"CG_Name", "Work, Friends"},
        {"Company", "Acme"},
        {"JobTitle", "Boss"},
        {"Birthday", "1980-02-03"},
        {"Fax", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableCell(table, "Ann", c.Column), S(c.Expected)) << c.Column;
    // A missing birthday has to be null, not just empty, because the column holds dates.
    EXPECT_TRUE(TableField(table, "Bob", "Birthday").IsNull());
    EXPECT_EQ(TableCell(table, "Bob", "Address"), S(""));
    // The columns of values at a place and of address parts that a contact
    // fills are written; the others are not.
    const auto shown = [&table](const char *name) { return table.FindField(QLatin1String(name))->Visible(); };
    // Fax and Pager have no value in either contact and are written all the same, as they belong
    // to the columns that are always there.
    for (const char *name : {"HomeMobile", "Street", "WebCall", "Fax", "Pager"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char *name : {"WorkMobile", "HomeStreet", "City", "HomeWebCall"})
        EXPECT_FALSE(shown(name)) << name;

    // The formats that hold a line break keep it.
    exports.FillExportTable(false);
    // Filling again replaces the rows: the lookup stops at the first Ann, so an old row left in
    // front would still show the mark.
    EXPECT_EQ(TableCell(exports.MemData, "Ann", "Note"), S("a\r\nb"));
}

TEST_F(PhonebookTableExportTest, ColumnsAreNamedAndSizedOnce)
{
    Open({{.First = "Ann"}});
    // The test itself fills no table: the columns exist as soon as the window is open, and those
    // beyond the first twenty stay hidden until a contact needs them.
    Zandrel::TMemoryData &table = window->Exports().TableExport().MemData;
    // Twenty columns always, and one for each kind of value at a place, each
    // address part, the name's prefix and suffix, nicknames and DTMF
    // strings, written when a contact fills it.
    ASSERT_EQ(table.FieldCount(), 74);
    for (int column = 0; column < table.FieldCount(); ++column)
        EXPECT_EQ(table.Field(column).Visible(), column < 20) << column;
    EXPECT_EQ(table.Field(0).DisplayName(), S("First name"));
    EXPECT_EQ(table.Field(3).FieldName(), S("CG_Name"));
    EXPECT_EQ(table.Field(7).DataType(), Zandrel::TFieldType::ftDate);
    EXPECT_EQ(table.FieldAt(19).Size(), 50);
    EXPECT_EQ(table.FieldAt(5).Size(), 250);
    // The general numbers and the notes hold more than a column once kept.
    EXPECT_EQ(table.FieldAt(4).Size(), 8192);
    EXPECT_EQ(table.FieldAt(11).Size(), 8192);
}

// A single selected row is treated like no selection, and the whole grid goes; from two rows on,
// just the selected ones do.
TEST_F(PhonebookTableExportTest, SelectionOfTwoOrMoreChoosesTheContacts)
{
    Open({{.First = "Cid"}, {.First = "Ann"}, {.First = "Bob"}});
    const QStringList shown = ShownFirstNames(*window->GridModel());
    ASSERT_EQ(shown.size(), 3);

    Select({});
    EXPECT_EQ(ExportedNames(), shown);
    Select({S("Bob")});
    EXPECT_EQ(ExportedNames(), shown);
    // Selected from the bottom up, to show that the export follows the grid's order and not the
    // order of selecting.
    Select({shown[2], shown[0]});
    EXPECT_EQ(ExportedNames(), (QStringList{shown[0], shown[2]}));
}

// With the window opened on the deleted contacts, the rows shown decide what goes: Bob, who is not
// deleted, stays out.
TEST_F(PhonebookTableExportTest, DeletedViewExportsItsRows)
{
    Open({{.First = "Ann", .Deleted = true}, {.First = "Bob"}}, OnePhone::NokiaCode, true);
    EXPECT_EQ(ExportedNames(), QStringList{S("Ann")});
}

TEST_F(PhonebookTableExportTest, CSVSeparatorIsTheOptionsFirstCharacter)
{
    EXPECT_EQ(TPhonebookTableExport::CSVSeparator(S("|;")), QLatin1Char('|'));
    // With no separator set, the semicolon is used.
    EXPECT_EQ(TPhonebookTableExport::CSVSeparator(QString()), QLatin1Char(';'));

    OptionsModel().Phonebook.CSVDelimiter = QStringLiteral("|;");
    Open({{.First = "Ann", .Last = "Lee"}});
    chosen = dir.filePath(QStringLiteral("book.csv"));
    window->Actions().Action("ExportCSVItem")->trigger();

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Export to CSV file"));
    EXPECT_EQ(dialogs[0].DefaultExt, S("csv"));
    EXPECT_EQ(dialogs[0].Filter, S("CSV files (*.csv)|*.csv|All files (*.*)|*.*"));
    EXPECT_TRUE(dialogs[0].OverwritePrompt);
    EXPECT_TRUE(dialogs[0].FileName.isEmpty());
    const QByteArray csv = ReadFile(chosen);
    // The empty value between the names is a column of its own: one without a value keeps its
    // quotes and its separator, so the columns stay aligned.
    EXPECT_TRUE(csv.contains("\"Ann\"|\"\"|\"Lee\"|")) << csv.toStdString();
    EXPECT_EQ(boxes, QStringList{S("1 entries were exported successfully")});
}

// The page wears the look the windows' exports share, under the contacts
// window's title.
TEST_F(PhonebookTableExportTest, HtmlPageHasTheSharedLook)
{
    Open({{.First = "Ann"}});
    const QString path = dir.filePath(QStringLiteral("book.html"));
    // Called with a path, the export asks for no file name, so the dialog takes no part here.
    window->Exports().TableExport().ExportToFile(TTableFileKind::HTML, path);
    const QByteArray page = ReadFile(path);
    for (const char *part : {"<Title>Phonebook - Zandrel</Title>", "BODY { background: #ffffff; color: #000000;",
                             "A:link { color: #ff0000 }", ".ThRows { background-color: #cec6b5;  color: #000000;",
                             ".TrRows { background-color: #dee7de;", ".TrBC { background-color: #808080 }",
                             "This file was created by <b>Zandrel II</b><br>"})
        EXPECT_TRUE(page.contains(part)) << part;
}

// `chosen` is left empty, so the dialog counts as cancelled; the export then ends without a
// message, neither of success nor of failure.
TEST_F(PhonebookTableExportTest, CancelledDialogWritesNothing)
{
    Open({{.First = "Ann"}});
    window->Actions().Action("ExportExcelItem")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Export to Microsoft Excel"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PhonebookTableExportTest, StopEndsWithTheRowsWritten)
{
    Open({{.First = "A1"}, {.First = "A2"}, {.First = "A3"}, {.First = "A4"}, {.First = "A5"}});
    TPhonebookTableExport &exports = window->Exports().TableExport();
    // The user's Esc arrives while the third row's events run.
    exports.ProgressIntervalMs = 0;
    exports.ProcessMessages = [&exports] {
        // The progress window need not exist when events run, hence the check before it is used.
        if (exports.ExportedCount == 3 && WaitForm2)
            WaitForm2->SetCancelled(true);
    };
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    exports.ExportToFile(TTableFileKind::TextTab, path);

    // The row in progress is finished before the stop takes effect, so three entries are reported,
    // after the message about the interruption, and the file keeps A1 to A3.
    EXPECT_EQ(boxes, (QStringList{S("Export process was interrupted by user"),
                                  S("3 entries were exported successfully")}));
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.contains("A3"));
    EXPECT_FALSE(text.contains("A4"));
}

TEST_F(PhonebookTableExportTest, UnwritablePathIsReportedAndKeepsNoFile)
{
    Open({{.First = "Ann"}});
    // A plain file stands where the path needs a directory, so opening fails whatever rights the
    // user running the tests has.
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    WriteFile(blocker, "old");
    const QString path = blocker + QStringLiteral("/book.xml");
    window->Exports().TableExport().ExportToFile(TTableFileKind::XML, path);

    ASSERT_EQ(boxes.size(), 1);
    // The reason in brackets comes from the system and differs between machines, so the text is
    // compared only up to the opening bracket and at the closing one.
    EXPECT_TRUE(boxes[0].startsWith(S("Error exporting entries: Cannot write to file ") + path + S(" (")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QLatin1Char(')')));
    EXPECT_EQ(ReadFile(blocker), QByteArray("old"));
}

// Without rows the export ends before a file is created, and without a message.
TEST_F(PhonebookTableExportTest, EmptyGridExportsNothing)
{
    Open({});
    const QString path = dir.filePath(QStringLiteral("book.dbf"));
    window->Exports().TableExport().ExportToFile(TTableFileKind::DBF, path);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
