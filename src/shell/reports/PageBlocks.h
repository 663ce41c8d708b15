#pragma once
// What the preparer hands to the page layout: each band's cells evaluated for
// one row, their texts not yet measured, gathered into blocks as the bands
// nest (stacked below one another, or placed side by side). Measuring the
// texts and breaking the blocks into pages needs no data, so the page layout
// does it on a thread of its own while the preparer reads the next rows.

#include "shell/reports/PreparedPages.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

// A word-wrapped cell's text: the block is at least as high as the text's
// lines reach.
struct TPageTextMeasure
{
    QString Text;
    QString Style; // names the font within one report
    QFont Font;
    qreal Top = 0;   // mm inside the block
    qreal Width = 0; // mm
};

class TPageBlock
{
public:
    // The block's own cells, relative to its top left corner.
    QList<TPreparedItem> Items;
    // The items whose foot is the block's foot once it is measured, so the
    // frames of a row stay one height.
    QList<qsizetype> Growing;
    QList<TPageTextMeasure> Measures;
    qreal LeastHeight = 0;

    // `block` below everything this one holds so far.
    void Stack(TPageBlock block);
    // `block` with its corner at `at`, whatever this one holds.
    void Place(TPageBlock block, QPointF at);
    bool IsEmpty() const;

private:
    friend class TPageLayout;
    struct TPart;
    std::vector<TPart> parts_;
};

struct TPageBlock::TPart
{
    TPageBlock Block;
    QPointF At;
    bool Stacked = false;
};

// One step of a report's layout, in the preparer's order: a block below the
// last, the page headers to repeat on each page begun from now on, or those
// headers placed now.
struct TPageLayoutStep
{
    enum TKind { Block, SetHeaders, PlaceHeaders };
    TKind Kind = Block;
    TPageBlock Content;
    QList<TPageBlock> Headers;
};

// Lays blocks onto pages: a new page before a block that does not fit below
// what the page holds (unless the page is still empty), with the page
// headers at its top.
class TPageLayout
{
public:
    TPageLayout(QSizeF pageSize, const QMarginsF &margins, const QString &caption);

    void Lay(const TPageLayoutStep &step);
    // The pages laid out so far; the layout starts afresh.
    QList<TPreparedPage> TakePages();
    // The thread that laid out the last step.
    Qt::HANDLE LaidOutOn() const { return laidOutOn_; }

private:
    void NewPage();
    void Emit(const TPageBlock &block);
    void PlaceHeaders();
    // Measures `block` and appends its items at `at` to `items`; its
    // height in mm.
    qreal Resolve(const TPageBlock &block, QPointF at, QList<TPreparedItem> &items);
    qreal MeasuredHeight(const TPageTextMeasure &measure);

    QSizeF pageSize_;
    QMarginsF margins_;
    QString caption_;
    QList<TPageBlock> headers_;
    QList<TPreparedPage> pages_;
    qreal y_ = 0; // mm from the page's top
    // Label columns repeat their texts row after row: each text is shaped
    // once per report.
    QHash<QString, qreal> heights_;
    Qt::HANDLE laidOutOn_ = nullptr;
};
