// The sheet, RTF and HTML writers on failing devices and files: an error,
// and the old file kept whole.

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

TEST(OfficeFiles, AFailingDeviceRaisesItsError)
{
    for (const QString &kind : {S("xls"), S("rtf"), S("html")}) {
        SCOPED_TRACE(kind.toStdString());
        TMemoryData table;
        ExportTables::FillMixed(table);
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
        exporter->SetDataset(&table);
        bool ended = false;
        // The end event must stay silent when the write fails; a listener that heard it could take
        // a cut-off file for a finished one.
        exporter->OnEndExport = [&ended](TVExport &) { ended = true; };
        // The device takes 40 bytes and then fails, so the error has to come up from the middle of
        // the output and carry the device's own text.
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

TEST(OfficeFiles, AFailedExportKeepsTheOldFilesWhole)
{
    QTemporaryDir folder;
    for (const QString &kind : {S("xls"), S("rtf"), S("html")}) {
        SCOPED_TRACE(kind.toStdString());
        const QString path = folder.filePath(kind + S(".out"));
        WriteFile(path, "the old file");
        TMemoryData table;
        ExportTables::FillMixed(table);
        std::unique_ptr<TVExport> exporter = ExportKinds::Make(kind);
        exporter->SetDataset(&table);
        exporter->SetFileName(path);
        // Thrown from inside the record callback, the error arrives while the export is under way,
        // after the destination name is known but before the last record.
        exporter->OnRecordExported = [](TVExport &, int record) {
            if (record == 2)
                throw TExportError(S("No space left on device"));
        };
        EXPECT_THROW(exporter->Execute(), TExportError);
        EXPECT_EQ(ReadFile(path), QByteArray("the old file"));
    }
    // A page of a paged export too.
    const QString page = folder.filePath(S("list01.htm"));
    WriteFile(page, "the old page");
    TMemoryData table;
    ExportTables::FillMixed(table);
    TVHTMLExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(folder.filePath(S("list.htm")));
    // A limit of two records splits the output, so the file at risk is the page list01.htm and not
    // the name given to SetFileName.
    exporter.SetMaxRecords(2);
    exporter.OnRecordExported = [](TVExport &, int record) {
        if (record == 2)
            throw TExportError(S("No space left on device"));
    };
    EXPECT_THROW(exporter.Execute(), TExportError);
    EXPECT_EQ(ReadFile(page), QByteArray("the old page"));
    // Three .out files from the loop plus list01.htm make four. A fifth would be a leftover, such
    // as a temporary file or a list.htm from the failed export.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 4);
}
