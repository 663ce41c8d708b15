// Every written file read back by a reader that is not ours: Python's csv
// module for CSV and tab-separated text, xmllint and Python's ElementTree for
// the XML packet, dbfread for the dBASE table, and short readers written from
// the public descriptions of DIF and SYLK (Debian packages no small reader
// for those two).

#include "ExportKinds.h"
#include "ExportReaders.h"
#include "ExportTables.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Writes small known tables to files with the exporters, has outside Python readers parse those
// files, and compares the JSON they give back with the expected cells, field types and counts.
// SetUp finds the interpreter first, so a test body can count on python_ being set. Tests on the
// mixed table go through Written, which does the whole trip for one format; the last two tests
// fill their own tables and run the exporter themselves, as they need its count of lost texts or a
// date-time field. The files lie in the fixture's temporary folder, and a missing optional tool
// skips a test or a single case instead of failing it.
class ReadBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The csv module comes with Python itself, so an empty result is taken to mean no Python
        // at all. A skip raised in SetUp also keeps the test body from running.
        python_ = PythonWithModule(S("csv"));
        if (python_.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }

    // The table written by `kind` to a file, read back by the reader of
    // `readerKind`.
    QJsonObject Written(const QString &kind, bool latinOnly, const QString &readerKind = QString(),
                        const QString &python = QString())
    {
        TMemoryData table;
        ExportTables::FillMixed(table, latinOnly);
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
        // The name depends on the format alone, so a second call for the same kind replaces the
        // first file, and a test can find the file again as <kind>.out.
        const QString path = folder_.filePath(kind + S(".out"));
        exporter->SetFileName(path);
        exporter->SetDataset(&table);
        // EXPECT and not ASSERT here and below: gtest's ASSERT macros need a function returning
        // void. On a failure the caller still gets an object, perhaps an empty one, and its own
        // comparisons fail too.
        EXPECT_TRUE(exporter->Execute());
        QString error;
        const QJsonObject result = ExportReaders::Read(python.isEmpty() ? python_ : python,
                                                       readerKind.isEmpty() ? kind : readerKind, path, error);
        EXPECT_FALSE(result.isEmpty()) << error.toStdString();
        return result;
    }

    QTemporaryDir folder_;
    QString python_;
};

// The cells with every line break as one blank, as the line-based formats
// write them.
QList<QStringList> OnOneLine(QList<QStringList> rows)
{
    // Works on the by-value copy, so the caller's cells keep their breaks: "line one\nline two"
    // becomes "line one line two" in the result only.
    for (QStringList &row : rows)
        row.replaceInStrings(S("\n"), S(" "));
    return rows;
}

} // namespace

TEST_F(ReadBack, CsvAndTabbedTextGiveTheTablesCells)
{
    for (bool latinOnly : {false, true}) {
        SCOPED_TRACE(latinOnly ? "Latin-only" : "mixed");
        // The captions lead the expected rows because the written files carry them as their first
        // line.
        const QList<QStringList> cells = QList<QStringList>{ExportTables::MixedCaptions()}
                                         + ExportTables::MixedCells(latinOnly);
        const QJsonObject csv = Written(S("csv"), latinOnly);
        // Compared with the untouched cells: CSV has to bring back a line break inside a cell,
        // while the tabbed text below is held to the one-line form.
        EXPECT_EQ(ExportReaders::Rows(csv), cells);
        EXPECT_EQ(csv.value(S("encoding")).toString(), latinOnly ? S("cp1252") : S("utf-8"));
        const QJsonObject tab = Written(S("tab"), latinOnly);
        EXPECT_EQ(ExportReaders::Rows(tab), OnOneLine(cells));
        EXPECT_EQ(tab.value(S("encoding")).toString(), latinOnly ? S("cp1252") : S("utf-8"));
    }
}

TEST_F(ReadBack, DifAndSylkGiveTheTablesCells)
{
    QList<QStringList> cells = OnOneLine(QList<QStringList>{ExportTables::MixedCaptions()}
                                         + ExportTables::MixedCells(true));
    // SYLK is checked before the Age cell of the first record (row 1, after the captions) is
    // changed for DIF, so it has to match the cell text as the table shows it.
    EXPECT_EQ(ExportReaders::Rows(Written(S("sylk"), true)), cells);
    // DIF numbers carry no group separators.
    cells[1][2] = S("1234");
    const QJsonObject dif = Written(S("dif"), true);
    EXPECT_EQ(ExportReaders::Rows(dif), cells);
    // Six columns and three records; the tuple count leaves out the caption row, though Rows gives
    // that row back as well.
    EXPECT_EQ(dif.value(S("vectors")).toInt(), 6);
    EXPECT_EQ(dif.value(S("tuples")).toInt(), 3);
}

TEST_F(ReadBack, XmlIsWellFormedAndGivesTheCellsWithTheirLineBreaks)
{
    const QString xmllint = QStandardPaths::findExecutable(S("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    for (bool latinOnly : {false, true}) {
        SCOPED_TRACE(latinOnly ? "Latin-only" : "mixed");
        const QJsonObject packet = Written(S("xml"), latinOnly);
        QProcess lint;
        // Relies on Written having just made xml.out in this pass of the loop. With --noout
        // xmllint only parses, and its exit code tells whether the file is well formed.
        lint.start(xmllint, {S("--noout"), folder_.filePath(S("xml.out"))});
        // The exit code means something only once the process has ended, so a failed start or a
        // timeout stops the test here.
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

        EXPECT_EQ(packet.value(S("root")).toString(), S("DATAPACKET"));
        QStringList labels;
        for (const QJsonValue &field : packet.value(S("fields")).toArray())
            labels.append(field.toObject().value(S("DisplayLabel")).toString());
        EXPECT_EQ(labels, ExportTables::MixedCaptions());
        // Cells are fetched by field name in column order, since a QJsonObject sorts its keys. A
        // key that is absent or null reads as empty text.
        const QStringList names = {S("Name"), S("Note"), S("Age"), S("Height"), S("Born"), S("Member")};
        QList<QStringList> rows;
        for (const QJsonValue &row : packet.value(S("rows")).toArray()) {
            QStringList cells;
            for (const QString &name : names)
                cells.append(row.toObject().value(name).toString());
            rows.append(cells);
        }
        EXPECT_EQ(rows, ExportTables::MixedCells(latinOnly));
    }
}

TEST_F(ReadBack, DbfreadGivesTheFieldsTypesAndValues)
{
    const QString python = PythonWithModule(S("dbfread"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-dbfread is not installed";
    const QJsonObject read = Written(S("dbf"), true, S("dbf"), python);
    const QJsonArray fields = QJsonDocument::fromJson(R"([["NAME", "C", 20, 0], ["NOTE", "C", 30, 0],
        ["AGE", "N", 11, 0], ["HEIGHT", "N", 15, 4], ["BORN", "D", 8, 0], ["MEMBER", "L", 1, 0]])").array();
    EXPECT_EQ(read.value(S("fields")).toArray(), fields);
    const QJsonArray rows = QJsonDocument::fromJson(R"([
        ["Smith, \"Ann\"", "a;b & <c>", 1234, 1.5, "2006-03-01", true],
        ["Jean Dupont", "line one\nline two", null, -2.25, null, false],
        ["Zo\u00eb M\u00fcller", "5 < 6", 7, null, "1999-12-31", null]])").array();
    EXPECT_EQ(read.value(S("rows")).toArray(), rows);
    EXPECT_EQ(read.value(S("count")).toInt(), 3);
}

// A Cyrillic and a Japanese name in every format: the files that can hold
// them give them back to their reader; the 8-bit ones (DIF, SYLK, dBASE)
// count the two values they could not keep, for the caller's warning.
TEST_F(ReadBack, WideTextsAreKeptOrCounted)
{
    const QString cyrillic = QString::fromUtf8("Иван Петров");
    const QString japanese = QString::fromUtf8("山田太郎");
    const QString dbfPython = PythonWithModule(S("dbfread"));
    const QString xlsPython = PythonWithModule(S("xlrd"));
    struct Case
    {
        const char *kind;
        const char *reader;
        bool kept;
        QString python;
    };
    const Case cases[] = {
        {"csv", "csv", true, python_},    {"tab", "tab", true, python_},   {"xml", "xml", true, python_},
        {"xls", "xls", true, xlsPython},  {"dif", "dif", false, python_},  {"sylk", "sylk", false, python_},
        {"dbf", "dbf", false, dbfPython},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Passes over just this format when its Python module is absent; the others still run.
        if (c.python.isEmpty())
            continue;
        TMemoryData table;
        ExportTables::FillNameAge(table, {{"Иван Петров", 1}, {"山田太郎", 2}, {"Ann", 3}});
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(S(c.kind));
        const QString path = folder_.filePath(S(c.kind) + S(".out"));
        exporter->SetFileName(path);
        exporter->SetDataset(&table);
        ASSERT_TRUE(exporter->Execute());
        // Two of the three names are outside Windows-1252, so an 8-bit format must report 2; "Ann"
        // fits and is not counted.
        EXPECT_EQ(exporter->UnkeptTexts(), c.kept ? 0 : 2);
        QString error;
        const QJsonObject read = QLatin1String(c.kind) == QLatin1String("xls")
                                     ? ExportReaders::ReadDocument(c.python, S("xls"), path, error)
                                     : ExportReaders::Read(c.python, S(c.reader), path, error);
        ASSERT_FALSE(read.isEmpty()) << error.toStdString();
        // The whole reply is searched as text, which spares knowing each reader's layout. Qt
        // writes non-ASCII characters unescaped, so the names can be found directly.
        const QString text = QString::fromUtf8(QJsonDocument(read).toJson(QJsonDocument::Compact));
        EXPECT_EQ(text.contains(cyrillic) && text.contains(japanese), c.kept) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Ann"))) << text.toStdString();
    }
}

// A date-time keeps its time of day in dBASE: the date in a D column, the
// time in a character column beside it.
TEST_F(ReadBack, DbfKeepsTheTimeOfADateTime)
{
    const QString python = PythonWithModule(S("dbfread"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-dbfread is not installed";
    TMemoryData table;
    table.AddField(S("Subject"), TFieldType::ftString, 20);
    table.AddField(S("StartDateTime"), TFieldType::ftDateTime);
    table.Open();
    table.Append();
    table.SetValue(0, S("Meeting"));
    table.SetValue(1, QDateTime(QDate(2006, 3, 1), QTime(14, 30, 5)));
    table.Append();
    // This record sets no date-time, to show how an empty one is read back: a null date beside an
    // empty time text.
    table.SetValue(0, S("Open"));
    table.First();
    std::unique_ptr<TVExport> exporter = ExportKinds::Make(S("dbf"));
    const QString path = folder_.filePath(S("times.dbf"));
    exporter->SetFileName(path);
    exporter->SetDataset(&table);
    ASSERT_TRUE(exporter->Execute());
    QString error;
    const QJsonObject read = ExportReaders::Read(python, S("dbf"), path, error);
    ASSERT_FALSE(read.isEmpty()) << error.toStdString();
    const auto json = [](const QJsonArray &array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); };
    // The 13-letter StartDateTime is cut to ten characters, STARTDATET, for the date. The time
    // column takes the first eight plus _T, also ten, so the two names stay distinct; its width of
    // 8 fits "14:30:05".
    EXPECT_EQ(json(read.value(S("fields")).toArray()),
              QByteArray(R"([["SUBJECT","C",20,0],["STARTDATET","D",8,0],["STARTDAT_T","C",8,0]])"));
    EXPECT_EQ(json(read.value(S("rows")).toArray()),
              QByteArray(R"([["Meeting","2006-03-01","14:30:05"],["Open",null,""]])"));
}
