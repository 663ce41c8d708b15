// What every writer shares as a file: the encoding it chooses, and a device
// or disk that fails under it, the old file kept whole.

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");

// The formats that follow the text files' encoding rule; the others fix
// Windows-1252.
bool FollowsTextRule(const QString &kind)
{
    return kind == S("txt") || kind == S("tab") || kind == S("csv") || kind == S("xml");
}

// Runs the path form of `exporter` on a disk that fills in the middle of
// the rows: the export raises, and the file at `kept` (one the export
// writes) keeps its old bytes.
void ExpectAFullDiskKeeps(TVExport &exporter, const QString &kept)
{
    WriteFile(kept, "the old file");
    exporter.OnRecordExported = [](TVExport &, int record) {
        if (record == 2)
            throw TExportError(S("No space left on device"));
    };
    EXPECT_THROW(exporter.Execute(), TExportError);
    EXPECT_EQ(ReadFile(kept), QByteArray("the old file"));
}

} // namespace

TEST(ExportFiles, ChooseWindows1252OrMarkedUtf8ByTheTablesTexts)
{
    for (const QString &kind : ExportKinds::DataFileNames()) {
        for (bool latinOnly : {true, false}) {
            SCOPED_TRACE(kind.toStdString() + (latinOnly ? " Latin-only" : " mixed"));
            TMemoryData table;
            ExportTables::FillMixed(table, latinOnly);
            std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
            const QByteArray bytes = ExportKinds::Run(*exporter, table);
            const bool utf8 = !latinOnly && FollowsTextRule(kind);
            EXPECT_EQ(bytes.startsWith(Utf8Mark), utf8);
            // "Zoë Müller" in the bytes of the chosen encoding.
            EXPECT_TRUE(bytes.contains(utf8 ? QByteArray("Zo\xC3\xAB M\xC3\xBCller") : QByteArray("Zo\xEB M\xFCller")));
        }
    }
}

TEST(ExportFiles, AFailingDeviceRaisesTheDevicesError)
{
    for (const QString &kind : ExportKinds::Names()) {
        SCOPED_TRACE(kind.toStdString());
        TMemoryData table;
        ExportTables::FillMixed(table);
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
        exporter->SetDataset(&table);
        bool ended = false;
        exporter->OnEndExport = [&](TVExport &) { ended = true; };
        FailDevice full(40);
        try {
            exporter->Execute(full);
            ADD_FAILURE() << "no error";
        } catch (const TExportError &error) {
            EXPECT_EQ(error.Message(), full.errorString());
        }
        EXPECT_TRUE(full.Failed());
        EXPECT_FALSE(ended);
    }
}

TEST(ExportFiles, AFailedExportKeepsTheOldFileWhole)
{
    QTemporaryDir folder;
    for (const QString &kind : ExportKinds::Names()) {
        SCOPED_TRACE(kind.toStdString());
        TMemoryData table;
        ExportTables::FillMixed(table);
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
        exporter->SetDataset(&table);
        const QString path = folder.filePath(kind + S(".out"));
        exporter->SetFileName(path);
        ExpectAFullDiskKeeps(*exporter, path);

        // A file that cannot be made at all is an error too.
        exporter->OnRecordExported = nullptr;
        exporter->SetFileName(folder.filePath(S("missing/") + kind + S(".out")));
        EXPECT_THROW(exporter->Execute(), TExportError);
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), ExportKinds::Names().size());
}

TEST(ExportFiles, AFailedPagedExportKeepsTheOldPageWhole)
{
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillMixed(table);
    TVHTMLExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(folder.filePath(S("list.htm")));
    exporter.SetMaxRecords(2);
    ExpectAFullDiskKeeps(exporter, folder.filePath(S("list01.htm")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("list01.htm")});
}

TEST(ExportFiles, WriteTheirFrameForAnEmptyTable)
{
    const struct
    {
        const char *kind;
        QByteArray ending;
    } rows[] = {
        {"txt", " Name Age\r\n\r\n\r\n"},
        {"csv", "Name;Age\r\n"},
        {"dif", "TUPLES\r\n0,0\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Name\"\r\n1,0\r\n\"Age\"\r\n"
                "-1,0\r\nEOD\r\n"},
        {"sylk", "C;X2;Y1;K\"Age\"\r\nE\r\n"},
        {"xml", "<ROWDATA>\r\n</ROWDATA>\r\n</DATAPACKET>\r\n"},
        {"dbf", "\x0D\x1A"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kind);
        TMemoryData table;
        ExportTables::FillNameAge(table, {});
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(QLatin1String(row.kind));
        EXPECT_TRUE(ExportKinds::Run(*exporter, table).endsWith(row.ending));
    }
}

TEST(ExportFiles, MakeEachCellsTextOnceAndTheSameWithAHandlerThatKeepsIt)
{
    // The passes that decide the encoding or measure the columns keep the
    // texts they made for the writing pass: no cell is asked for twice, and
    // a handler that keeps every text changes no byte. (The dBASE file asks
    // no handler; the sheet asks again for the cells it writes as numbers.)
    const QStringList kinds = {S("txt"), S("tab"), S("csv"), S("dif"), S("sylk"), S("xml"), S("rtf"), S("html")};
    for (const QString &kind : kinds) {
        for (bool latinOnly : {true, false}) {
            SCOPED_TRACE(kind.toStdString() + (latinOnly ? " Latin-only" : " mixed"));
            TMemoryData table;
            ExportTables::FillMixed(table, latinOnly);
            const QByteArray plain = ExportKinds::Run(*ExportKinds::Make(kind), table);
            std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
            QMap<QPair<int, QString>, int> asked;
            exporter->OnGetExportText = [&table, &asked](TVExport &, const IExportField &field, QString &) {
                ++asked[{table.RecNo(), field.FieldName()}];
            };
            EXPECT_EQ(ExportKinds::Run(*exporter, table), plain);
            EXPECT_FALSE(asked.isEmpty());
            for (auto it = asked.cbegin(); it != asked.cend(); ++it)
                EXPECT_EQ(it.value(), 1) << "row " << it.key().first << ", " << it.key().second.toStdString();
        }
    }
}
