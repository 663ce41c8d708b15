// A window's table export followed in the progress window: which rows are
// drawn (and the events served after them) within the redraw interval, and
// the user's Stop ending the export in the window's box.

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VASCIIExport.h"
#include "shell/TableExportProgress.h"
#include "shell/controls/Wait2.h"
#include "support/shell/FakeShellHost.h"
#include "tests/support/TestText.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace Zandrel;

struct TTableExportProgressCase
{
    const char *name;
    qint64 intervalMs;
    int stopAt; // the record whose events bring the user's Stop; 0: none
    QList<int> served;
    QStringList boxes;
};

TEST(TableExportProgress, DrawsRowsWithinTheIntervalAndStopsOnTheUsersStop)
{
    const QString stopped = S("Export process was interrupted by user");
    const TTableExportProgressCase cases[] = {
        {"every row", 0, 0, {1, 2, 3, 4, 5}, {}},
        // The first row and the last, which brings the bar to its end.
        {"an hour apart", 3600 * 1000, 0, {1, 5}, {}},
        {"stopped at the second", 0, 2, {1, 2}, {stopped}},
    };
    ASSERT_TRUE(WaitForm2 || CreateWaitForm());
    for (const TTableExportProgressCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryData table;
        table.AddField(S("Text"), TFieldType::ftWideString, 10);
        table.Open();
        for (int row = 0; row < 5; ++row) {
            table.Append();
            table.SetValue(0, QString::number(row));
        }
        TFakeShellHost host;
        TTableExportProgress progress(
            host, table, {"TTableExportTest", "Exporting entry %1 of %2", "Export process was interrupted by user"});
        progress.ProgressIntervalMs = c.intervalMs;
        int record = 0;
        QList<int> served;
        QStringList shownTexts;
        progress.RecordExported = [&record](int recordNumber) { record = recordNumber; };
        progress.ProcessMessages = [&] {
            served << record;
            shownTexts << WaitForm2->GetFullText();
            if (record == c.stopAt)
                WaitForm2->SetCancelled(true);
        };
        TVASCIIExport exporter;
        exporter.SetExportType(TASCIIExportType::etCSV);
        exporter.SetDataset(&table);
        progress.Connect(exporter);
        TTableExportProgress::ShowOperation(S("Exporting contacts to CSV file..."));
        QBuffer file;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        exporter.Execute(file);

        EXPECT_EQ(served, c.served);
        ASSERT_FALSE(shownTexts.isEmpty());
        EXPECT_EQ(shownTexts.last(),
                  S("Exporting contacts to CSV file...\nExporting entry %1 of 5").arg(c.served.last()));
        EXPECT_EQ(host.Boxes, c.boxes);
        WaitForm2->SetCancelled(false);
    }
}

} // namespace
