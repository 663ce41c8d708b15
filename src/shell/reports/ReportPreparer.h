#pragma once
// Lays a report definition's bands onto pages: the title once, the page
// header on every page, a data band per row of its dataset with its child
// bands, a new page before a band that does not fit (a heading and a row's
// own cells go over with the first line under them). Several reports
// prepared in turn follow one another in one set of pages.
//
// The rows are read and the cells evaluated on the calling thread, where
// the data and the windows live; the texts are measured and the pages
// broken on the page layout's own thread (PageLayoutThread), so neither
// holds the other up.

#include "shell/reports/PageBlocks.h"
#include "shell/reports/PreparedPages.h"
#include "shell/reports/ReportDefinition.h"

#include <functional>

class TPageLayoutThread;

class TReportPreparer
{
public:
    explicit TReportPreparer(TPreparedPages &pages) : pages_(pages) {}

    TReportScope Scope;
    // Called between rows, so a long preparation keeps the event loop
    // served; returns false to stop (the user cancelled).
    std::function<bool()> Serve;

    // Appends the report's pages; false when it was stopped.
    bool Prepare(const TReportDefinition &definition, const QString &caption);
    // The thread the last report's pages were laid out on.
    Qt::HANDLE LayoutThreadId() const { return layoutThreadId_; }

private:
    using TBlockSink = std::function<void(TPageBlock block)>;

    TPageBlock CellsBlock(const TReportBand &band);
    void Emit(TPageBlock block);
    // The band's rows (or, for a band without data, the band once) and
    // what they hold, block by block.
    bool EmitBand(const TReportBand &band, const TBlockSink &sink);
    bool EmitRows(const TReportBand &band, const TBlockSink &sink);
    bool EmitChildren(const QList<TReportBand> &bands, const TBlockSink &sink);
    // The page headers, evaluated once a report: they hold titles, not a
    // row's data.
    void SetHeaders();
    void PlaceHeaders();
    // Gives the blocks evaluated so far to the page layout.
    void HandOver();

    TPreparedPages &pages_;
    const TReportDefinition *def_ = nullptr;
    // The definition's styles, their fonts made once for the cell layout.
    QHash<QString, TReportStyle> styles_;
    bool stopped_ = false;
    bool headersSet_ = false;
    QList<TPageLayoutStep> steps_;
    TPageLayoutThread *layout_ = nullptr;
    Qt::HANDLE layoutThreadId_ = nullptr;
};
