#include "shell/reports/PreparedSheet.h"

#include "exchange/MemoryData.h"
#include "exchange/VExcelExport.h"
#include "shell/reports/PageGrid.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Millimetres a character of the sheet's default font takes, for the
// column widths.
constexpr qreal SheetMmPerCharacter = 1.9;

// The texts of a row by column; texts sharing a column are one cell of
// several lines.
QStringList RowTexts(const TGridRow &row, int columns)
{
    QStringList texts(columns);
    for (const TGridCell &cell : row.Cells) {
        QString &text = texts[cell.Column];
        const QString lines = cell.Lines.join(QLatin1Char('\n')).trimmed();
        text = text.isEmpty() ? lines : text + QLatin1Char('\n') + lines;
    }
    return texts;
}

bool IsWholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}$"));
    return number.match(text).hasMatch();
}

// The grid as a table: a text field per column, or an integer field when
// every text of the column is a whole number.
void FillSheetTable(const TPageGrid &grid, Zandrel::TMemoryData &table, QStringList &widths)
{
    const int columns = int(grid.ColumnEdges.size());
    QList<QStringList> rows;
    QList<bool> numeric(columns, true);
    QList<bool> used(columns, false);
    for (const TGridPage &page : grid.Pages) {
        for (const TGridRow &row : page.Rows) {
            const QStringList texts = RowTexts(row, columns);
            for (int column = 0; column < columns; ++column) {
                if (texts.at(column).isEmpty())
                    continue;
                used[column] = true;
                numeric[column] = numeric.at(column) && IsWholeNumber(texts.at(column));
            }
            rows.append(texts);
        }
    }
    for (int column = 0; column < columns; ++column) {
        const QString name = QStringLiteral("Column%1").arg(column + 1);
        const bool number = used.at(column) && numeric.at(column);
        table.AddField(name, number ? Zandrel::TFieldType::ftInteger : Zandrel::TFieldType::ftWideString, 255);
        widths.append(name + QLatin1Char('=')
                      + QString::number(qMax(1, qRound(grid.ColumnWidth(column) / SheetMmPerCharacter))));
    }
    table.Open();
    for (const QStringList &texts : std::as_const(rows)) {
        table.Append();
        for (int column = 0; column < columns; ++column) {
            if (!texts.at(column).isEmpty())
                table.SetValue(column, texts.at(column));
        }
    }
    table.First();
}

// The pages with the page header of the first page only: a sheet has no
// pages to repeat it on.
TPreparedPages WithoutRepeatedHeaders(const TPreparedPages &pages)
{
    TPreparedPages once = pages;
    for (qsizetype index = 1; index < once.Pages.size(); ++index)
        once.Pages[index].Items.removeIf([](const TPreparedItem &item) { return item.PageHeader; });
    return once;
}

bool RunSheetExport(const TPreparedPages &pages, QString *error,
                    const std::function<void(Zandrel::TVExcelExport &)> &run)
{
    if (pages.IsEmpty()) {
        if (error)
            *error = QStringLiteral("the report has no pages");
        return false;
    }
    const TPreparedPages once = WithoutRepeatedHeaders(pages);
    const TPageGrid grid = MapPreparedGrid(once);
    Zandrel::TMemoryData table;
    QStringList widths;
    FillSheetTable(grid, table, widths);
    Zandrel::TVExcelExport sheet;
    sheet.SetDataset(&table);
    sheet.SetColHeaders(false);
    sheet.SetColumnsWidth(widths);
    sheet.SetShowFile(false);
    try {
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
