/*
 * Turns a report definition and its datasets into layout steps and lets a layout thread make pages
 * of them. Prepare walks the top bands; EmitRows and EmitChildren recurse through rows and nested
 * bands, passing each finished block to the sink their caller chose, and the outermost sink is
 * Emit, which queues a step in steps_. HandOver moves the queued steps to the thread after a row
 * and once more before Finish. A false from Serve sets stopped_ and travels up the recursion as
 * false, and Prepare then cancels the layout and adds no pages.
 */
#include "shell/reports/ReportPreparer.h"

#include "exchange/reports/FastExportFunctions.h"
#include "shell/reports/CellTextLayout.h"
#include "shell/reports/PageLayoutThread.h"
#include "shell/reports/ReportDataset.h"

#include <QScopeGuard>

#include <optional>
#include <utility>

namespace {

// The report's variables and its window datasets' record counts, for the
// window's side of the report.
class TPreparerScriptHost final : public IReportScriptHost
{
public:
    explicit TPreparerScriptHost(TReportScope &scope) : scope_(scope) {}
    void SetVariable(const QString &name, const QVariant &value) override { scope_.Variables.insert(name, value); }
    QVariant Variable(const QString &name) const override { return scope_.Variables.value(name); }
    void SetRecordCount(const QString &dataset, int count) override
    {
        // An unknown name gives a null pointer and a dataset of another kind fails the cast; both
        // leave the call without effect. A negative count is kept as 0.
        if (auto *rows = dynamic_cast<TWindowReportDataset *>(scope_.Datasets.value(dataset)))
            rows->RecordCount = qMax(0, count);
    }

private:
    TReportScope &scope_;
};

} // namespace

// Evaluates the cells against Scope as it stands, so the dataset must already be on the wanted
// row. A cell adds its ground, then its text, then its frame, in that order.
TPageBlock TReportPreparer::CellsBlock(const TReportBand &band)
{
    TPageBlock block;
    block.LeastHeight = band.Height;
    for (const TReportCell &cell : band.Cells) {
        if (!cell.Visible.IsTrue(Scope))
            continue;
        const TReportStyle style = styles_.value(cell.Style);
        // A paragraph separator in a note is a line break on the page and
        // in every file made of it.
        const QString text = CellLineBreaks(cell.Text.Text(Scope));
        if (cell.WordWrap)
            block.Measures.append({text, cell.Style, style.Font, cell.Rect.top(), cell.Rect.width()});
        // A cell that reaches the band's foot grows with the band, so the
        // frames of a row stay one height.
        const bool grows = cell.WordWrap || cell.Rect.bottom() >= band.Height - 0.01;
        const QRectF rect = cell.Rect.translated(band.Left, 0);
        const auto box = [&](TPreparedItem::TKind kind, const QColor &colour) {
            // The size before the append is the index the new item gets.
            if (grows)
                block.Growing.append(block.Items.size());
            TPreparedItem &item = block.Items.emplace_back();
            item.Kind = kind;
            item.Rect = rect;
            item.Style = cell.Style;
            item.Colour = colour;
            return &item;
        };
        if (style.Ground.isValid())
            box(TPreparedItem::GroundBox, style.Ground);
        // This pointer is good only until the next append to block.Items, which may move the
        // items, so the text's fields are filled before the frame is added.
        TPreparedItem *item = box(TPreparedItem::TextRun, Qt::black);
        item->Text = text;
        item->Font = style.Font;
        // The first rule that holds decides the colour; when none does, the text stays black.
        for (const TReportColourRule &rule : cell.Colours) {
            if (rule.When.IsTrue(Scope)) {
                item->Colour = rule.Colour;
                break;
            }
        }
        item->Alignment = cell.Alignment;
        item->WordWrap = cell.WordWrap;
        if (style.Framed)
            box(TPreparedItem::FrameBox, style.FrameColour);
    }
    return block;
}

void TReportPreparer::Emit(TPageBlock block)
{
    TPageLayoutStep &step = steps_.emplace_back();
    step.Content = std::move(block);
}

void TReportPreparer::SetHeaders()
{
    if (headersSet_)
        return;
    headersSet_ = true;
    // CellsBlock adds nothing to steps_, so this reference stays good through the loop.
    TPageLayoutStep &step = steps_.emplace_back();
    step.Kind = TPageLayoutStep::SetHeaders;
    for (const TReportBand &band : def_->Bands) {
        if (band.Kind == TReportBand::PageHeader)
            step.Headers.append(CellsBlock(band));
    }
}

void TReportPreparer::PlaceHeaders()
{
    SetHeaders();
    steps_.emplace_back().Kind = TPageLayoutStep::PlaceHeaders;
}

void TReportPreparer::HandOver()
{
    if (layout_)
        layout_->Hand(std::exchange(steps_, {}));
}

bool TReportPreparer::EmitChildren(const QList<TReportBand> &bands, const TBlockSink &sink)
{
    for (qsizetype index = 0; index < bands.size(); ++index) {
        // Bands side by side are gathered into one block each and laid as
        // one: they are short (a contact's numbers beside its address).
        qsizetype last = index;
        // For bands A, B and C with only B marked Beside, index 0 gives last 1: A and B become one
        // block, and the loop goes on at C.
        while (last + 1 < bands.size() && bands.at(last + 1).Beside)
            ++last;
        if (last == index) {
            if (!EmitBand(bands.at(index), sink))
                return false;
            continue;
        }
        TPageBlock together;
        for (qsizetype part = index; part <= last; ++part) {
            TPageBlock stacked;
            if (!EmitBand(bands.at(part), [&stacked](TPageBlock block) { stacked.Stack(std::move(block)); }))
                return false;
            // Placed at the origin, a part keeps the left offset CellsBlock gave it, so the parts
            // differ only sideways and start at one top.
            together.Place(std::move(stacked), QPointF());
        }
        if (!together.IsEmpty())
            sink(std::move(together));
        index = last;
    }
    return true;
}

bool TReportPreparer::EmitBand(const TReportBand &band, const TBlockSink &sink)
{
    switch (band.Kind) {
    case TReportBand::MasterData:
    case TReportBand::DetailData:
        return EmitRows(band, sink);
    case TReportBand::Child:
        sink(CellsBlock(band));
        return EmitChildren(band.Bands, sink);
    // Headings are laid by EmitRows, titles and page headers from Prepare; here they add nothing
    // and are no reason to stop.
    default:
        return true;
    }
}

// Returns false only when the report was stopped; blocks still held or pending are then dropped.
bool TReportPreparer::EmitRows(const TReportBand &band, const TBlockSink &sink)
{
    // A band repeated a number of times stands for a dataset of that many
    // rows.
    IReportRows *dataset = Scope.Datasets.value(band.Dataset);
    int repeated = 0;
    const auto first = [&] { dataset ? dataset->DS_First() : void(repeated = 0); };
    const auto next = [&] { dataset ? dataset->DS_Next() : void(++repeated); };
    const auto atEnd = [&] { return dataset ? dataset->DS_CheckEOF() : repeated >= band.Repeat; };
    if (!dataset && band.Repeat <= 0)
        return true;
    const bool master = band.Kind == TReportBand::MasterData;
    const TReportBand *heading = nullptr;
    for (const TReportBand &child : band.Bands) {
        if (child.Kind == TReportBand::Heading)
            heading = &child;
    }
    // A heading, and a row's own cells above its bands, are held back until
    // the first line under them comes and go on with it: neither ends a page
    // alone (a location's heading stays with its first numbers).
    std::optional<TPageBlock> held;
    const auto hold = [&held](TPageBlock block) {
        if (!held)
            held.emplace();
        held->Stack(std::move(block));
    };
    const TBlockSink withHeld = [&held, &sink](TPageBlock block) {
        if (!held) {
            sink(std::move(block));
            return;
        }
        TPageBlock together = std::move(*held);
        held.reset();
        together.Stack(std::move(block));
        sink(std::move(together));
    };
    const auto release = [&held, &sink] {
        if (held)
            sink(std::move(*held));
        held.reset();
    };
    int line = 0;
    // Rows laid side by side wait here until their line is full.
    TPageBlock pending;
    int inLine = 0;
    // The first cell's width is the column step: at 60 wide with three columns, rows land at 0, 60
    // and 120. Five rows make one full line and a line of two, which the flush after the loop
    // lays.
    const qreal columnWidth = band.Cells.isEmpty() ? 0 : band.Cells.first().Rect.width();
    const auto flush = [&] {
        if (inLine > 0)
            withHeld(std::move(pending));
        pending = TPageBlock();
        inLine = 0;
    };
    for (first(); !atEnd(); next()) {
        // With Repeat 3 and no dataset, Cell# runs 0, 1, 2. A row the filter drops still uses up
        // its number.
        if (band.Repeat > 0)
            Scope.Variables.insert(QStringLiteral("Cell#"), repeated);
        // Evaluated ahead of the filter, so the filter can test what it sets; it runs for dropped
        // rows too.
        if (!band.Before.IsEmpty())
            band.Before.Evaluate(Scope);
        if (!band.Filter.IsTrue(Scope))
            continue;
        // Reached only by a row that passed the filter, so a band without such a row prints no
        // heading.
        if (line == 0 && heading)
            hold(CellsBlock(*heading));
        ++line;
        // Counts the rows that passed, from 1. A detail band leaves Line# as it is.
        if (master)
            Scope.Variables.insert(QStringLiteral("Line#"), line);
        if (band.Columns > 1) {
            // A row of a line holds its own bands inside it, one below the
            // other from the band's child top.
            TPageBlock row = CellsBlock(band);
            TPageBlock children;
            bool anyChild = false;
            if (!EmitChildren(band.Bands, [&children, &anyChild](TPageBlock block) {
                    children.Stack(std::move(block));
                    anyChild = true;
                }))
                return false;
            if (anyChild)
                row.Place(std::move(children), QPointF(0, band.ChildTop));
            pending.Place(std::move(row), QPointF(columnWidth * inLine, 0));
            if (++inLine == band.Columns)
                flush();
            continue;
        }
        // The row's cells join a heading still held. The first child block takes both along; when
        // no child gives a block, release lays them alone.
        hold(CellsBlock(band));
        if (!EmitChildren(band.Bands, withHeld))
            return false;
        release();
        HandOver();
        // Asked after HandOver, so the layout thread has the finished rows to work on while the
        // caller is served.
        if (Serve && !Serve()) {
            stopped_ = true;
            return false;
        }
    }
    flush();
    release();
    return true;
}

bool TReportPreparer::Prepare(const TReportDefinition &definition, const QString &caption)
{
    // Only SetHeaders reads def_, and it runs inside this call, so the definition need not live
    // longer than that.
    def_ = &definition;
    styles_ = definition.Styles;
    for (TReportStyle &style : styles_)
        style.Font = CellLayoutFont(style.Font);
    stopped_ = false;
    headersSet_ = false;
    steps_.clear();

    // A report whose data band must have rows and has none gives no page.
    for (const TReportBand &band : definition.Bands) {
        if (band.Kind != TReportBand::MasterData || !band.PrintOnlyWithRows)
            continue;
        IReportRows *dataset = Scope.Datasets.value(band.Dataset);
        // A missing dataset counts as one without rows. True means the report was not stopped,
        // though it adds no pages.
        if (!dataset)
            return true;
        dataset->DS_First();
        if (dataset->DS_CheckEOF())
            return true;
    }

    for (auto variable = definition.Variables.cbegin(); variable != definition.Variables.cend(); ++variable)
        Scope.Variables.insert(variable.key(), variable.value().Evaluate(Scope));
    // The window's side of a report reaches its variables meanwhile.
    TPreparerScriptHost scriptHost(Scope);
    IReportScriptHost *const outerHost = ReportScriptHost();
    SetReportScriptHost(&scriptHost);
    // Declared after scriptHost, so the outer host is back in place before scriptHost is
    // destroyed.
    const auto restoreHost = qScopeGuard([outerHost] { SetReportScriptHost(outerHost); });

    TPageLayout layout(definition.PageSize, definition.Margins, caption);
    TPageLayoutThread layoutThread(layout);
    layout_ = &layoutThread;
    // The order of these declarations matters: on leaving, this guard clears layout_ first, then
    // the thread object goes, and last the layout it works on.
    const auto forgetLayout = qScopeGuard([this] {
        layout_ = nullptr;
        steps_.clear();
    });
    const TBlockSink toPages = [this](TPageBlock block) { Emit(std::move(block)); };
    for (const TReportBand &band : definition.Bands) {
        // EmitRows evaluates a data band's Before on each row; a title has no rows and gets it
        // here, once, ahead of its cells.
        if (!band.Before.IsEmpty() && band.Kind == TReportBand::ReportTitle)
            band.Before.Evaluate(Scope);
        if (band.Kind == TReportBand::ReportTitle) {
            // The title's step is queued before those of the headers, so the page header is placed
            // after it.
            Emit(CellsBlock(band));
            PlaceHeaders();
        } else if (band.Kind == TReportBand::MasterData) {
            SetHeaders();
            if (!EmitRows(band, toPages))
                break;
        }
    }
    if (stopped_) {
        layoutThread.Cancel();
        return false;
    }
    HandOver();
    // The layout is in the thread's hands until Finish returns, so its results are read only after
    // that.
    layoutThread.Finish();
    layoutThreadId_ = layout.LaidOutOn();
    pages_.Pages.append(layout.TakePages());
    return true;
}
