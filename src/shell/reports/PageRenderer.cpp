/*
 * Turns prepared pages, measured in millimetres, into drawing calls on a QPainter.
 * RenderPreparedPage does the drawing at a given number of dots per millimetre; the image and PDF
 * paths set up a surface and call it with their own scale. For a PDF, MakePdf builds the document,
 * one WritePreparedPdf overload gives it a memory buffer and copies the bytes to a device, and the
 * other runs that overload inside an atomic file save. PDF failures come back as false plus an
 * optional reason.
 */
#include "shell/reports/PageRenderer.h"

#include "shell/reports/CellTextLayout.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int PdfDpi = 300;
constexpr qreal PdfMmPerInch = 25.4;
const char *const PdfCreator = "Kestar software";

QRectF DeviceRect(const QRectF &mm, qreal dotsPerMm, QPointF origin)
{
    return QRectF(origin + mm.topLeft() * dotsPerMm, mm.size() * dotsPerMm);
}

QByteArray XmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The document's author and subject travel in its XMP metadata, the only
// place QPdfWriter takes them.
QByteArray XmpMetadata(const TPdfDocumentInfo &info)
{
    // Metadata set by hand replaces what QPdfWriter would generate, so the title is repeated here
    // besides setTitle. Title and subject are free text and must be escaped, or a "<" or "&" in
    // them would break the XML.
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                      " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>")
           + XmlEscaped(info.Title)
           + "</rdf:li></rdf:Alt></dc:title>\n"
             "<dc:creator><rdf:Seq><rdf:li>"
           + PdfCreator
           + "</rdf:li></rdf:Seq></dc:creator>\n"
             "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>"
           + XmlEscaped(info.Subject)
           + "</rdf:li></rdf:Alt></dc:description>\n"
             "<xmp:CreatorTool>"
           + PdfCreator
           + "</xmp:CreatorTool>\n"
             "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// The width and height are taken as they stand, so a page wider than tall keeps its shape under
// Portrait; Landscape would swap the two. Zero margins put the painter's origin at the paper's
// corner, where item positions are measured from.
void ApplyPageSize(QPdfWriter &writer, const TPreparedPage &page)
{
    const QPageSize size(page.Size, QPageSize::Millimeter);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

} // namespace

void RenderPreparedPage(QPainter &painter, const TPreparedPage &page, qreal dotsPerMm, QPointF origin)
{
    painter.save();
    // Items are painted in list order, so a later one covers an earlier one where they overlap.
    for (const TPreparedItem &item : page.Items) {
        const QRectF rect = DeviceRect(item.Rect, dotsPerMm, origin);
        switch (item.Kind) {
        case TPreparedItem::GroundBox:
            painter.fillRect(rect, item.Colour);
            break;
        case TPreparedItem::FrameBox:
            // The line is 0.2 mm wide but at least one dot: 2.36 dots at 300 dpi, while at 96 dpi
            // 0.76 is raised to 1.
            painter.setPen(QPen(item.Colour, qMax<qreal>(1, 0.2 * dotsPerMm)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case TPreparedItem::TextRun:
            // As the preparer measured it: its lines, not the device's.
            painter.setPen(item.Colour);
            PaintCellText(painter, rect, item.Text, item.Font, item.Alignment, item.WordWrap, dotsPerMm);
            break;
        }
    }
    painter.restore();
}

QImage RenderPreparedPageImage(const TPreparedPage &page, qreal dotsPerMm)
{
    // The size is rounded to whole pixels: 210 x 297 mm at 96 dpi gives 794 x 1123.
    QImage image((page.Size * dotsPerMm).toSize(), QImage::Format_RGB32);
    // QImage keeps its resolution per metre, so 96 dpi (3.7795 dots per mm) is stored as 3780. It
    // is set before the painter begins, as point-sized fonts scale by the device's resolution.
    const int dotsPerMetre = qRound(dotsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderPreparedPage(painter, page, dotsPerMm);
    painter.end();
    return image;
}

namespace {

bool MakePdf(const TPreparedPages &pages, const TPdfDocumentInfo &info, QIODevice &device, QString *error)
{
    if (pages.IsEmpty()) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the report has no pages");
        return false;
    }
    QPdfWriter writer(&device);
    writer.setResolution(PdfDpi);
    writer.setTitle(info.Title);
    writer.setCreator(QString::fromLatin1(PdfCreator));
    writer.setDocumentXmpMetadata(XmpMetadata(info));
    // The first page is opened by painter.begin, so its size must be set before that call.
    ApplyPageSize(writer, pages.Pages.first());
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the PDF could not be started");
        return false;
    }
    const qreal dotsPerMm = PdfDpi / PdfMmPerInch;
    for (qsizetype index = 0; index < pages.Pages.size(); ++index) {
        // A newPage call for index 0 would leave a blank sheet in front. For later pages the size
        // goes first, since it applies to the page newPage opens.
        if (index > 0) {
            ApplyPageSize(writer, pages.Pages.at(index));
            writer.newPage();
        }
        RenderPreparedPage(painter, pages.Pages.at(index), dotsPerMm);
    }
    if (!painter.end()) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the PDF could not be finished");
        return false;
    }
    return true;
}

} // namespace

bool WritePreparedPdf(const TPreparedPages &pages, const TPdfDocumentInfo &info, QIODevice &device, QString *error)
{
    // QPdfWriter does not tell of a failed write, so the document is made in
    // memory and written in one checked step.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    // The writer and painter are local to MakePdf, so they are gone and the buffer is complete
    // once it returns.
    if (!MakePdf(pages, info, document, error))
        return false;
    const QByteArray &bytes = document.data();
    // A short write counts as a failure too, not only the -1 of an error.
    if (device.write(bytes) != bytes.size()) {
        if (error)
            *error = device.errorString().isEmpty()
                ? QCoreApplication::translate("ReportOutput", "the PDF could not be written")
                : device.errorString();
        return false;
    }
    return true;
}

bool WritePreparedPdf(const TPreparedPages &pages, const TPdfDocumentInfo &info, const QString &fileName,
                      QString *error)
{
    const auto write = [&](QIODevice &device, QString *reason) {
        return WritePreparedPdf(pages, info, device, reason);
    };
    return Zandrel::SaveFileAtomically(fileName, write, error) == Zandrel::SaveResult::Saved;
}
