// The to-do window's table exports on a stand-in window: the four columns
// and their values, the Stop between records, the failure box, and the
// files read back by independent readers.

#include "FakeToDoContext.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/phone/n7650agn.h"
#include "shell/controls/Wait2.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/shell/FakeShellHost.h"
#include "tests/support/TestText.h"
#include "windows/todo/ToDoTableExport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exports a list of three to-dos through TToDoTableExport and checks the table in memory, the
// written files and the boxes. ExportToFile goes straight to a given path, while ExportButtonClick
// asks the file dialog first. Rows come out in the order SetUp adds them, which the tests rely on
// when they look at the first or last record. The boxes gather in the shared context, so a test
// that exports repeatedly clears them in between.
class ToDoTableExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each entry carries a case of its own: a text of 60 characters, longer than the column
        // holds, a task without a deadline, and a text with quotes and a semicolon that the CSV
        // file has to keep in one cell.
        context.Add(QString(60, QLatin1Char('t')), 1, true, QDate(2008, 5, 3));
        context.Add(S("Buy milk"), 3, false);
        context.Add(S("Call \"Bob\"; today"), 2, false, QDate(2008, 5, 4));
        exports = std::make_unique<TToDoTableExport>(context, S("http://example.org/"));
        exports->ProcessMessages = [] {};
    }

    QString Path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    TFakeToDoContext context;
    std::unique_ptr<TToDoTableExport> exports;
    QTemporaryDir folder;
};

TEST_F(ToDoTableExports, TheTableHoldsFourColumnsInOrder)
{
    exports->FillExportTable();
    Zandrel::TMemoryData &table = exports->MemData;
    ASSERT_EQ(table.FieldCount(), 4);
    EXPECT_EQ(table.Field(0).FieldName(), S("Priority"));
    EXPECT_EQ(table.Field(1).FieldName(), S("Done"));
    EXPECT_EQ(table.Field(2).FieldName(), S("Text"));
    EXPECT_EQ(table.Field(3).FieldName(), S("Deadline"));
    ASSERT_EQ(table.RecordCount(), 3);
    table.First();
    EXPECT_EQ(table.Field(0).AsInteger(), 1);
    EXPECT_EQ(table.Field(1).AsInteger(), 1);
    // The text column keeps the first 50 of the 60 characters.
    EXPECT_EQ(table.Field(2).AsString(), QString(50, QLatin1Char('t')));
    EXPECT_EQ(table.Field(3).AsDateTime().date(), QDate(2008, 5, 3));
    table.Next();
    EXPECT_EQ(table.Field(1).AsInteger(), 0);
    // An undated task leaves the deadline null instead of holding some default date.
    EXPECT_TRUE(table.Field(3).IsNull());
}

TEST_F(ToDoTableExports, TheCsvFileReadsBackRowByRow)
{
    // The reader is a Python script, so the test is skipped where no interpreter with the csv
    // module is found.
    const QString python = PythonWithModule(QStringLiteral("csv"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    exports->ExportToFile(TToDoExportKind::CSV, Path("t.csv"));
    ASSERT_EQ(context.Host.Boxes, QStringList{S("3 entries were exported successfully")});
    QProcess reader;
    reader.start(python, {QStringLiteral(TODO_READERS_DIR "/read_table.py"), QStringLiteral("csv"), Path("t.csv")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
    QList<QStringList> cells;
    for (const QJsonValue &row : rows) {
        QStringList line;
        for (const QJsonValue &cell : row.toArray())
            line << cell.toString();
        cells << line;
    }
    const QStringList last = cells.last();
    // If the semicolon inside the text split the cell, this row would have more than four. The
    // joined row is printed to show where it broke.
    ASSERT_EQ(last.size(), 4) << last.join(QLatin1Char('|')).toStdString();
    // Dates are written day first, so 4 May 2008 becomes 04.05.2008, and an open task has 0 as its
    // done mark.
    EXPECT_EQ(last, (QStringList{S("2"), S("0"), S("Call \"Bob\"; today"), S("04.05.2008")}));
    EXPECT_TRUE(cells.contains(QStringList{S("3"), S("0"), S("Buy milk"), QString()}));
}

// Every format writes a file the exports' own success box counts.
TEST_F(ToDoTableExports, EveryFormatWritesEveryRow)
{
    for (const TTableExportMenuCommand &command : TableFileMenu()) {
        SCOPED_TRACE(command.ItemName);
        // The comparison below is with the whole list, so the box of the previous format must be
        // gone.
        context.Host.Boxes.clear();
        const QString path = Path("all.") + QLatin1String(command.DefaultExt);
        exports->ExportToFile(command.Kind, path);
        EXPECT_EQ(context.Host.Boxes, QStringList{S("3 entries were exported successfully")});
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

// The page wears the look the windows' exports share, under the to-do
// window's title.
TEST_F(ToDoTableExports, TheHtmlPageHasTheSharedLook)
{
    exports->ExportToFile(TToDoExportKind::HTML, Path("t.html"));
    const QByteArray page = ReadFile(Path("t.html"));
    for (const char *part : {"<Title>Tasks - Zandrel</Title>", "BODY { background: #ffffff; color: #000000;",
                             "A:link { color: #ff0000 }", ".ThRows { background-color: #cec6b5;  color: #000000;",
                             ".TrRows { background-color: #dee7de;", ".TrOdd  { background-color: #fffbf0;",
                             ".TrBC { background-color: #808080 }", "This file was created by <b>Zandrel II</b><br>",
                             "<a href=\"http://example.org/\">http://example.org/</a><br>"})
        EXPECT_TRUE(page.contains(part)) << part;
}

TEST_F(ToDoTableExports, AStopAfterTheFirstRecordIsReportedThenTheCount)
{
    ASSERT_TRUE(WaitForm2 || CreateWaitForm());
    // The flag is raised whenever the export lets messages run. The first record is written by the
    // time the stop is noticed, so the count told afterwards is 1 of 3.
    exports->ProcessMessages = [] { WaitForm2->Cancelled = true; };
    exports->ExportToFile(TToDoExportKind::CSV, Path("stopped.csv"));
    EXPECT_EQ(context.Host.Boxes, (QStringList{S("Export process was interrupted by user"),
                                               S("1 entries were exported successfully")}));
    // The form is global and this fixture has no TearDown, so the flag is lowered here or the next
    // export would stop early.
    WaitForm2->Cancelled = false;
}

TEST_F(ToDoTableExports, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    const QString blocked = Path("blocked.rtf");
    // A directory under the target's name makes the write fail, whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(blocked));
    exports->ExportToFile(TToDoExportKind::RTF, blocked);
    ASSERT_EQ(context.Host.Boxes.size(), 1);
    // Only the fixed beginning is compared; the reason that follows it is left open.
    EXPECT_TRUE(context.Host.Boxes.first().startsWith(S("Error exporting entries: ")));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(context.Host.Busy, 0);
}

TEST_F(ToDoTableExports, TheDialogNamesTheTableAndNothingIsWrittenWithoutRows)
{
    TFileDialogSetup asked;
    context.Host.ShellServices.FileDialog = [&asked](QWidget *, const TFileDialogSetup &dialog) {
        asked = dialog;
        // An empty list is the answer of a cancelled dialog: the export ends there without a box.
        return QStringList{};
    };
    exports->ExportButtonClick(TToDoExportKind::Excel);
    EXPECT_EQ(asked.Title, S("Export to Miscrosoft Excel"));
    EXPECT_EQ(asked.DefaultExt, S("xls"));
    EXPECT_TRUE(context.Host.Boxes.isEmpty());

    // With no rows, even a direct call with a good path creates no file and shows no box.
    context.Rows.Clear();
    exports->ExportToFile(TToDoExportKind::CSV, Path("none.csv"));
    EXPECT_FALSE(QFileInfo::exists(Path("none.csv")));
    EXPECT_TRUE(context.Host.Boxes.isEmpty());
}

} // namespace
