/*
 * Flattens prepared pages into one table of texts and loads it into a memory dataset. The
 * constructor maps the pages to a grid and finds the columns that hold whole numbers; Fill only
 * reads that result.
 */
#include "shell/reports/PageGridTable.h"

#include "shell/reports/PageGrid.h"

#include <QRegularExpression>

namespace {

// Nine digits at most keep the value within a 32-bit integer; "1.5" or "+5" does not match.
bool IsWholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}$"));
    return number.match(text).hasMatch();
}

TPreparedPages WithoutRepeatedHeaders(const TPreparedPages &pages)
{
    TPreparedPages once = pages;
    for (qsizetype index = 1; index < once.Pages.size(); ++index)
        once.Pages[index].Items.removeIf([](const TPreparedItem &item) { return item.PageHeader; });
    return once;
}

} // namespace

// The grid's cells point into pages_, and table_ keeps those pointers, so the grid is mapped from
// the member copy and not from the argument.
TPreparedGridTable::TPreparedGridTable(const TPreparedPages &pages) : pages_(WithoutRepeatedHeaders(pages))
{
    const TPageGrid grid = MapPreparedGrid(pages_);
    const int columns = int(grid.ColumnEdges.size());
    QList<bool> used(columns, false);
    table_.WholeNumbers = QList<bool>(columns, true);
    for (int column = 0; column < columns; ++column) {
        table_.Names.append(QStringLiteral("Column%1").arg(column + 1));
        table_.Widths.append(grid.ColumnWidth(column));
    }
    for (const TGridPage &page : grid.Pages) {
        for (const TGridRow &row : page.Rows) {
            QStringList texts(columns);
            QList<const TPreparedItem *> items(columns, nullptr);
            for (const TGridCell &cell : row.Cells) {
                QString &text = texts[cell.Column];
                const QString lines = cell.Lines.join(QLatin1Char('\n')).trimmed();
                // Two cells of a row in one column share a field, one below the other; the item
                // kept is that of the first.
                text = text.isEmpty() ? lines : text + QLatin1Char('\n') + lines;
                if (!items.at(cell.Column))
                    items[cell.Column] = cell.Item;
            }
            for (int column = 0; column < columns; ++column) {
                if (texts.at(column).isEmpty())
                    continue;
                used[column] = true;
                // Blank cells do not count against a column, but a single text such as "n/a" makes
                // it a text column.
                table_.WholeNumbers[column] = table_.WholeNumbers.at(column) && IsWholeNumber(texts.at(column));
            }
            table_.Rows.append(texts);
            table_.Items.append(items);
            // A banner is a row's only cell reaching past its own column, such as a title from
            // column 0 to 3.
            table_.Banners.append(row.Cells.size() == 1 && row.Cells.first().LastColumn > row.Cells.first().Column);
        }
    }
    // A column without any text is still marked as whole numbers here, so the mark is taken back.
    for (int column = 0; column < columns; ++column)
        table_.WholeNumbers[column] = table_.WholeNumbers.at(column) && used.at(column);
}

namespace {

// A report cell keeps its whole text: the sheet and the RTF document both
// hold long ones.
constexpr int LongestCell = 32767;

} // namespace

// Rows before firstRow are left out; without `numbers` each field is text.
void TPreparedGridTable::Fill(Zandrel::TMemoryData &data, bool numbers, qsizetype firstRow) const
{
    const qsizetype columns = table_.Names.size();
    for (qsizetype column = 0; column < columns; ++column) {
        const bool number = numbers && table_.WholeNumbers.at(column);
        data.AddField(table_.Names.at(column),
                      number ? Zandrel::TFieldType::ftInteger : Zandrel::TFieldType::ftWideString, LongestCell);
    }
    data.Open();
    for (const QStringList &texts : table_.Rows.mid(firstRow)) {
        data.Append();
        for (qsizetype column = 0; column < columns; ++column) {
            // Blank cells are not set, so an integer field is never handed an empty text.
            if (!texts.at(column).isEmpty())
                data.SetValue(int(column), texts.at(column));
        }
    }
    data.First();
}
