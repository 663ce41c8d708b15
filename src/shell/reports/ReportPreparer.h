#pragma once
// Lays a report definition's bands onto pages: the title once, the page
// header on every page, a data band per row of its dataset with its child
// bands, a new page before a band that does not fit (a heading and a row's
// own cells go over with the first line under them). Several reports
// prepared in turn follow one another in one set of pages.

#include "shell/reports/PreparedPages.h"
#include "shell/reports/ReportDefinition.h"

#include <functional>

class TReportPreparer
{
public:
    explicit TReportPreparer(TPreparedPages &pages) : pages_(pages) {}

    TReportScope Scope;
    // Called between bands, so a long preparation keeps the event loop
    // served; returns false to stop (the user cancelled).
    std::function<bool()> Serve;

    // Appends the report's pages; false when it was stopped.
    bool Prepare(const TReportDefinition &definition, const QString &caption);

private:
    // Items laid out relative to a block's top left corner.
    struct TBlock
    {
        QList<TPreparedItem> Items;
        qreal Height = 0;
        void Append(const TBlock &other, QPointF at);
    };
    using TBlockSink = std::function<void(const TBlock &block)>;

    void NewPage();
    qreal BandHeight(const TReportBand &band);
    TBlock CellsBlock(const TReportBand &band);
    void Emit(const TBlock &block);
    // The band's rows (or, for a band without data, the band once) and
    // what they hold, block by block.
    bool EmitBand(const TReportBand &band, const TBlockSink &sink);
    bool EmitRows(const TReportBand &band, const TBlockSink &sink);
    bool EmitChildren(const QList<TReportBand> &bands, const TBlockSink &sink);
    void PlaceHeaders();

    TPreparedPages &pages_;
    const TReportDefinition *def_ = nullptr;
    QString caption_;
    qreal y_ = 0; // mm from the page's top
    bool stopped_ = false;
};
