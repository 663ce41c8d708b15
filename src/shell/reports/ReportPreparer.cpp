#include "shell/reports/ReportPreparer.h"

#include "exchange/FastExportFunctions.h"
#include "shell/reports/CellTextLayout.h"
#include "shell/reports/ReportDataset.h"

#include <QScopeGuard>

#include <optional>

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
        if (auto *rows = dynamic_cast<TWindowReportDataset *>(scope_.Datasets.value(dataset)))
            rows->RecordCount = qMax(0, count);
    }

private:
    TReportScope &scope_;
};

} // namespace

void TReportPreparer::TBlock::Append(const TBlock &other, QPointF at)
{
    for (TPreparedItem item : other.Items) {
        item.Rect.translate(at);
        Items.append(item);
    }
    Height = qMax(Height, at.y() + other.Height);
}

void TReportPreparer::NewPage()
{
    TPreparedPage page;
    page.Size = def_->PageSize;
    page.ReportCaption = caption_;
    pages_.Pages.append(page);
    y_ = def_->Margins.top();
}

qreal TReportPreparer::BandHeight(const TReportBand &band)
{
    qreal height = band.Height;
    for (const TReportCell &cell : band.Cells) {
        if (!cell.WordWrap || !cell.Visible.IsTrue(Scope))
            continue;
        const QFont font = def_->Styles.value(cell.Style).Font;
        const qreal text = CellTextHeight(cell.Text.Text(Scope), font, cell.Rect.width(), true);
        height = qMax(height, cell.Rect.top() + text);
    }
    return height;
}

TReportPreparer::TBlock TReportPreparer::CellsBlock(const TReportBand &band)
{
    TBlock block;
    block.Height = BandHeight(band);
    for (const TReportCell &cell : band.Cells) {
        if (!cell.Visible.IsTrue(Scope))
            continue;
        const TReportStyle style = def_->Styles.value(cell.Style);
        QRectF rect = cell.Rect.translated(band.Left, 0);
        // A cell that reaches the band's foot grows with the band, so the
        // frames of a row stay one height.
        if (cell.WordWrap || cell.Rect.bottom() >= band.Height - 0.01)
            rect.setBottom(block.Height);
        const auto box = [&](TPreparedItem::TKind kind, const QColor &colour) {
            TPreparedItem item;
            item.Kind = kind;
            item.Rect = rect;
            item.Style = cell.Style;
            item.Colour = colour;
            return item;
        };
        if (style.Ground.isValid())
            block.Items.append(box(TPreparedItem::GroundBox, style.Ground));
        TPreparedItem text = box(TPreparedItem::TextRun, Qt::black);
        // A paragraph separator in a note is a line break on the page and
        // in every file made of it.
        text.Text = CellLineBreaks(cell.Text.Text(Scope));
        text.Font = style.Font;
        for (const TReportColourRule &rule : cell.Colours) {
            if (rule.When.IsTrue(Scope)) {
                text.Colour = rule.Colour;
                break;
            }
        }
        text.Alignment = cell.Alignment;
        text.WordWrap = cell.WordWrap;
        block.Items.append(text);
        if (style.Framed)
            block.Items.append(box(TPreparedItem::FrameBox, style.FrameColour));
    }
    return block;
}

void TReportPreparer::Emit(const TBlock &block)
{
    const qreal bottom = def_->PageSize.height() - def_->Margins.bottom();
    if (y_ + block.Height > bottom && y_ > def_->Margins.top()) {
        NewPage();
        PlaceHeaders();
    }
    TPreparedPage &page = pages_.Pages.last();
    for (TPreparedItem item : block.Items) {
        item.Rect.translate(def_->Margins.left(), y_);
        page.Items.append(item);
    }
    y_ += block.Height;
}

void TReportPreparer::PlaceHeaders()
{
    for (const TReportBand &band : def_->Bands) {
        if (band.Kind != TReportBand::PageHeader)
            continue;
        const TBlock block = CellsBlock(band);
        TPreparedPage &page = pages_.Pages.last();
        for (TPreparedItem item : block.Items) {
            item.Rect.translate(def_->Margins.left(), y_);
            item.PageHeader = true;
            page.Items.append(item);
        }
        y_ += block.Height;
    }
}

bool TReportPreparer::EmitChildren(const QList<TReportBand> &bands, const TBlockSink &sink)
{
    for (qsizetype index = 0; index < bands.size(); ++index) {
        // Bands side by side are gathered into one block each and laid as
        // one: they are short (a contact's numbers beside its address).
        qsizetype last = index;
        while (last + 1 < bands.size() && bands.at(last + 1).Beside)
            ++last;
        if (last == index) {
            if (!EmitBand(bands.at(index), sink))
                return false;
            continue;
        }
        TBlock together;
        for (qsizetype part = index; part <= last; ++part) {
            TBlock stacked;
            if (!EmitBand(bands.at(part), [&stacked](const TBlock &block) {
                    stacked.Append(block, QPointF(0, stacked.Height));
                }))
                return false;
            together.Append(stacked, QPointF());
        }
        if (!together.Items.isEmpty())
            sink(together);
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
    default:
        return true;
    }
}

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
    std::optional<TBlock> held;
    const auto hold = [&held](const TBlock &block) {
        if (!held)
            held = TBlock();
        held->Append(block, QPointF(0, held->Height));
    };
    const TBlockSink withHeld = [&held, &sink](const TBlock &block) {
        if (!held) {
            sink(block);
            return;
        }
        TBlock together = std::move(*held);
        held.reset();
        together.Append(block, QPointF(0, together.Height));
        sink(together);
    };
    const auto release = [&held, &sink] {
        if (held)
            sink(*held);
        held.reset();
    };
    int line = 0;
    // Rows laid side by side wait here until their line is full.
    TBlock pending;
    int inLine = 0;
    const qreal columnWidth = band.Cells.isEmpty() ? 0 : band.Cells.first().Rect.width();
    const auto flush = [&] {
        if (inLine > 0)
            withHeld(pending);
        pending = TBlock();
        inLine = 0;
    };
    for (first(); !atEnd(); next()) {
        if (band.Repeat > 0)
            Scope.Variables.insert(QStringLiteral("Cell#"), repeated);
        if (!band.Before.IsEmpty())
            band.Before.Evaluate(Scope);
        if (!band.Filter.IsTrue(Scope))
            continue;
        if (line == 0 && heading)
            hold(CellsBlock(*heading));
        ++line;
        if (master)
            Scope.Variables.insert(QStringLiteral("Line#"), line);
        if (band.Columns > 1) {
            // A row of a line holds its own bands inside it.
            TBlock row = CellsBlock(band);
            qreal top = band.ChildTop;
            if (!EmitChildren(band.Bands, [&row, &top](const TBlock &block) {
                    row.Append(block, QPointF(0, top));
                    top += block.Height;
                }))
                return false;
            pending.Append(row, QPointF(columnWidth * inLine, 0));
            if (++inLine == band.Columns)
                flush();
            continue;
        }
        hold(CellsBlock(band));
        if (!EmitChildren(band.Bands, withHeld))
            return false;
        release();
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
    def_ = &definition;
    caption_ = caption;
    stopped_ = false;

    // A report whose data band must have rows and has none gives no page.
    for (const TReportBand &band : definition.Bands) {
        if (band.Kind != TReportBand::MasterData || !band.PrintOnlyWithRows)
            continue;
        IReportRows *dataset = Scope.Datasets.value(band.Dataset);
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
    const auto restoreHost = qScopeGuard([outerHost] { SetReportScriptHost(outerHost); });

    NewPage();
    const TBlockSink toPages = [this](const TBlock &block) { Emit(block); };
    for (const TReportBand &band : definition.Bands) {
        if (!band.Before.IsEmpty() && band.Kind == TReportBand::ReportTitle)
            band.Before.Evaluate(Scope);
        if (band.Kind == TReportBand::ReportTitle) {
            Emit(CellsBlock(band));
            PlaceHeaders();
        } else if (band.Kind == TReportBand::MasterData) {
            if (!EmitRows(band, toPages))
                return false;
        }
    }
    return !stopped_;
}
