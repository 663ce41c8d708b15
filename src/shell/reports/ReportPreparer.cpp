#include "shell/reports/ReportPreparer.h"

#include "shell/reports/ReportDataset.h"

#include <QImage>
#include <QTextLayout>

namespace {

// Text is measured at a fixed resolution, so the pages come out the same on
// every screen and printer.
constexpr int MeasureDpi = 300;
constexpr qreal MmPerInch = 25.4;

const QPaintDevice &MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int perMetre = qRound(MeasureDpi / MmPerInch * 1000);
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        return image;
    }();
    return device;
}

} // namespace

qreal WrappedTextHeight(const QString &text, const QFont &font, qreal width, bool wrap)
{
    // Through a non-const device: QTextLayout takes it so.
    auto *device = const_cast<QPaintDevice *>(&MeasureDevice());
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font, device);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const qreal widthDots = width * MeasureDpi / MmPerInch;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthDots);
        height += line.height();
    }
    layout.endLayout();
    return height * MmPerInch / MeasureDpi;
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
        height = qMax(height, cell.Rect.top() + WrappedTextHeight(cell.Text.Text(Scope), font, cell.Rect.width(), true));
    }
    return height;
}

void TReportPreparer::PlaceBand(const TReportBand &band, qreal height)
{
    TPreparedPage &page = pages_.Pages.last();
    const QPointF origin(def_->Margins.left(), y_);
    for (const TReportCell &cell : band.Cells) {
        if (!cell.Visible.IsTrue(Scope))
            continue;
        const TReportStyle style = def_->Styles.value(cell.Style);
        QRectF rect = cell.Rect.translated(origin);
        // A cell that reaches the band's foot grows with the band, so the
        // frames of a row stay one height.
        if (cell.WordWrap || cell.Rect.bottom() >= band.Height - 0.01)
            rect.setBottom(origin.y() + height);
        const auto box = [&](TPreparedItem::TKind kind, const QColor &colour) {
            TPreparedItem item;
            item.Kind = kind;
            item.Rect = rect;
            item.Style = cell.Style;
            item.Colour = colour;
            return item;
        };
        if (style.Ground.isValid())
            page.Items.append(box(TPreparedItem::GroundBox, style.Ground));
        TPreparedItem text = box(TPreparedItem::TextRun, Qt::black);
        text.Text = cell.Text.Text(Scope);
        text.Font = style.Font;
        for (const TReportColourRule &rule : cell.Colours) {
            if (rule.When.IsTrue(Scope)) {
                text.Colour = rule.Colour;
                break;
            }
        }
        text.Alignment = cell.Alignment;
        text.WordWrap = cell.WordWrap;
        page.Items.append(text);
        if (style.Framed)
            page.Items.append(box(TPreparedItem::FrameBox, style.FrameColour));
    }
    y_ += height;
}

void TReportPreparer::PlaceHeaders()
{
    for (const TReportBand &band : def_->Bands) {
        if (band.Kind == TReportBand::PageHeader)
            PlaceBand(band, BandHeight(band));
    }
}

bool TReportPreparer::Prepare(const TReportDefinition &definition, const QString &caption)
{
    def_ = &definition;
    caption_ = caption;
    const qreal bottom = definition.PageSize.height() - definition.Margins.bottom();
    const auto serve = [this] { return !Serve || Serve(); };

    // A report whose data band must have rows and has none gives no page.
    for (const TReportBand &band : definition.Bands) {
        if (band.Kind != TReportBand::MasterData || !band.PrintOnlyWithRows)
            continue;
        TReportDataset *dataset = Scope.Datasets.value(band.Dataset);
        if (!dataset)
            return true;
        dataset->DS_First();
        if (dataset->DS_CheckEOF())
            return true;
    }

    NewPage();
    for (qsizetype index = 0; index < definition.Bands.size(); ++index) {
        const TReportBand &band = definition.Bands.at(index);
        if (band.Kind == TReportBand::ReportTitle) {
            PlaceBand(band, BandHeight(band));
            PlaceHeaders();
            continue;
        }
        if (band.Kind != TReportBand::MasterData)
            continue;
        QList<const TReportBand *> group{&band};
        for (qsizetype next = index + 1;
             next < definition.Bands.size() && definition.Bands.at(next).Kind == TReportBand::Child; ++next)
            group.append(&definition.Bands.at(next));
        TReportDataset *dataset = Scope.Datasets.value(band.Dataset);
        if (!dataset)
            continue;
        int line = 0;
        for (dataset->DS_First(); !dataset->DS_CheckEOF(); dataset->DS_Next()) {
            Scope.Variables.insert(QStringLiteral("Line#"), ++line);
            QList<qreal> heights;
            qreal together = 0;
            for (const TReportBand *member : group) {
                heights.append(BandHeight(*member));
                together += heights.last();
            }
            const qreal needed = band.KeepWithChild ? together : heights.first();
            if (y_ + needed > bottom && y_ > definition.Margins.top()) {
                NewPage();
                PlaceHeaders();
            }
            for (qsizetype member = 0; member < group.size(); ++member) {
                if (member > 0 && y_ + heights.at(member) > bottom) {
                    NewPage();
                    PlaceHeaders();
                }
                PlaceBand(*group.at(member), heights.at(member));
            }
            if (!serve())
                return false;
        }
    }
    return true;
}
