/*
 * Exports prepared pages as a sheet through the table exporters. One shared routine refuses an
 * empty report, fills a memory dataset from the page grid, sets up the writer and then calls back
 * to the entry point, which alone decides between a device and a file name. The writer's
 * exceptions end there as a false result with their message.
 */
#include "shell/reports/PreparedSheet.h"

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VExcelExport.h"
#include "shell/reports/PageGridTable.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Millimetres a character of the sheet's default font takes, for the
// column widths.
constexpr qreal SheetMmPerCharacter = 1.9;

bool RunSheetExport(const TPreparedPages &pages, QString *error,
                    const std::function<void(Zandrel::TVExcelExport &)> &run)
{
    if (pages.IsEmpty()) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the report has no pages");
        return false;
    }
    const TPreparedGridTable grid(pages);
    Zandrel::TMemoryData table;
    grid.Fill(table, true);
    QStringList widths;
    for (qsizetype column = 0; column < grid.Table().Names.size(); ++column) {
        // A 19 mm column becomes 10 characters; the narrowest still gets 1.
        const int characters = qMax(1, qRound(grid.Table().Widths.at(column) / SheetMmPerCharacter));
        widths.append(grid.Table().Names.at(column) + QLatin1Char('=') + QString::number(characters));
    }
    Zandrel::TVExcelExport sheet;
    sheet.SetDataset(&table);
    sheet.SetColHeaders(false);
    sheet.SetColumnsWidth(widths);
    sheet.SetShowFile(false);
    try {
        // Runs while the grid and the dataset, both locals here, still exist; the writer must not
        // outlive them.
        run(sheet);
    } catch (const Zandrel::Exception &failure) {
        if (error)
            *error = failure.Message();
        return false;
    }
    return true;
}

} // namespace

bool WritePreparedSheet(const TPreparedPages &pages, QIODevice &device, QString *error)
{
    return RunSheetExport(pages, error, [&device](Zandrel::TVExcelExport &sheet) { sheet.Execute(device); });
}

bool WritePreparedSheet(const TPreparedPages &pages, const QString &fileName, QString *error)
{
    return RunSheetExport(pages, error, [&fileName](Zandrel::TVExcelExport &sheet) {
        sheet.SetFileName(fileName);
        sheet.Execute();
    });
}
