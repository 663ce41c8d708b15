#pragma once
// The page grid as the table exporters read a table: a row per grid row
// and a field per grid column, for the outputs written through their
// writers (the sheet, RTF). Page headers repeated on later pages are left
// out: these formats have no pages to repeat them on.

#include "exchange/tables/MemoryData.h"
#include "shell/reports/PreparedPages.h"

#include <QList>
#include <QStringList>

struct TGridTable
{
    // The fields' names, "Column1" on.
    QStringList Names;
    // Width of each column in mm.
    QList<qreal> Widths;
    // A row's texts by column ("" for none); texts sharing a column are one
    // text of several lines.
    QList<QStringList> Rows;
    // The item of each text, for its style (nullptr for none).
    QList<QList<const TPreparedItem *>> Items;
    // Columns whose every text is a whole number.
    QList<bool> WholeNumbers;
    // Rows whose one text spans several columns (a report's title).
    QList<bool> Banners;
};

class TPreparedGridTable
{
public:
    explicit TPreparedGridTable(const TPreparedPages &pages);

    const TGridTable &Table() const { return table_; }
    // Fills `data` with the rows from `firstRow` on; whole-number columns
    // become integer fields when `numbers`, else every field holds text.
    void Fill(Zandrel::TMemoryData &data, bool numbers, qsizetype firstRow = 0) const;

private:
    TPreparedPages pages_; // the grid points into these
    TGridTable table_;
};
