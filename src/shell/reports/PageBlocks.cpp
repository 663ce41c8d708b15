/*
 * Turns nested blocks, whose texts are still unmeasured, into pages of items at fixed places. Lay
 * takes one step at a time; for a block, Emit has Resolve measure and flatten it from a zero
 * origin, decides on the page break, then shifts the items down to y_. Lengths are in mm.
 */
#include "shell/reports/PageBlocks.h"

#include "shell/reports/CellTextLayout.h"

#include <QThread>

#include <utility>

void TPageBlock::Stack(TPageBlock block)
{
    // No place is stored: the height above is known only once Resolve has measured the texts.
    parts_.push_back({std::move(block), QPointF(), true});
}

void TPageBlock::Place(TPageBlock block, QPointF at)
{
    parts_.push_back({std::move(block), at, false});
}

// Goes by items alone, so a block with only a LeastHeight, or only empty parts, counts as empty.
bool TPageBlock::IsEmpty() const
{
    if (!Items.isEmpty())
        return false;
    for (const TPart &part : parts_) {
        if (!part.Block.IsEmpty())
            return false;
    }
    return true;
}

TPageLayout::TPageLayout(QSizeF pageSize, const QMarginsF &margins, const QString &caption)
    : pageSize_(pageSize), margins_(margins), caption_(caption)
{
    NewPage();
}

void TPageLayout::NewPage()
{
    TPreparedPage page;
    page.Size = pageSize_;
    page.ReportCaption = caption_;
    pages_.append(page);
    y_ = margins_.top();
}

qreal TPageLayout::MeasuredHeight(const TPageTextMeasure &measure)
{
    // The font itself is not in the key, so one Style must mean one font for the layout's whole
    // life.
    QString key = measure.Style;
    key += QChar(0x1F);
    key += QString::number(measure.Width);
    key += QChar(0x1F);
    key += measure.Text;
    const auto known = heights_.constFind(key);
    if (known != heights_.cend())
        return *known;
    const qreal height = CellTextHeight(measure.Text, measure.Font, measure.Width, true);
    heights_.insert(key, height);
    return height;
}

// With LeastHeight 5 and a text 7 high at Top 1, the height is 8; growing items end there, and a
// stacked part 4 high then starts at 8 and makes it 12.
qreal TPageLayout::Resolve(const TPageBlock &block, QPointF at, QList<TPreparedItem> &items)
{
    qreal height = block.LeastHeight;
    for (const TPageTextMeasure &measure : block.Measures)
        height = qMax(height, measure.Top + MeasuredHeight(measure));
    // Growing counts within the block's own items, while the list may already hold those of outer
    // blocks.
    const qsizetype first = items.size();
    for (const TPreparedItem &item : block.Items) {
        items.append(item);
        items.last().Rect.translate(at);
    }
    for (const qsizetype grows : block.Growing)
        items[first + grows].Rect.setBottom(at.y() + height);
    // What the block holds comes after its own cells, stacked or placed.
    for (const TPageBlock::TPart &part : block.parts_) {
        const QPointF partAt = part.Stacked ? QPointF(0, height) : part.At;
        height = qMax(height, partAt.y() + Resolve(part.Block, at + partAt, items));
    }
    return height;
}

void TPageLayout::Emit(const TPageBlock &block)
{
    QList<TPreparedItem> items;
    const qreal height = Resolve(block, QPointF(), items);
    const qreal bottom = pageSize_.height() - margins_.bottom();
    // A block is never split: one higher than the page goes whole onto a fresh one.
    if (y_ + height > bottom && y_ > margins_.top()) {
        NewPage();
        PlaceHeaders();
    }
    // Taken after the break, since NewPage appends to pages_.
    QList<TPreparedItem> &page = pages_.last().Items;
    const QPointF offset(margins_.left(), y_);
    for (TPreparedItem &item : items) {
        item.Rect.translate(offset);
        page.append(std::move(item));
    }
    y_ += height;
}

void TPageLayout::PlaceHeaders()
{
    for (const TPageBlock &header : std::as_const(headers_)) {
        QList<TPreparedItem> items;
        const qreal height = Resolve(header, QPointF(margins_.left(), y_), items);
        QList<TPreparedItem> &page = pages_.last().Items;
        for (TPreparedItem &item : items) {
            // The mark lets a table output drop the repeats on later pages.
            item.PageHeader = true;
            page.append(std::move(item));
        }
        y_ += height;
    }
}

void TPageLayout::Lay(const TPageLayoutStep &step)
{
    laidOutOn_ = QThread::currentThreadId();
    switch (step.Kind) {
    case TPageLayoutStep::Block:
        Emit(step.Content);
        break;
    case TPageLayoutStep::SetHeaders:
        headers_ = step.Headers;
        break;
    case TPageLayoutStep::PlaceHeaders:
        PlaceHeaders();
        break;
    }
}

QList<TPreparedPage> TPageLayout::TakePages()
{
    return std::exchange(pages_, {});
}
