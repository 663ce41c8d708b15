/*
 * Builds an RTF document from prepared pages and hands the bytes to a device or a file. Both entry
 * points share one builder, which lays the pages out as a grid, loads the rows below the leading
 * banners into a memory dataset and runs the table writer over it into a buffer. Fonts, colours
 * and alignment come from a callback that finds the grid item again by record number. The bytes
 * are complete before the destination is touched, so a failed export writes nothing to it.
 */
#include "shell/reports/PreparedRtf.h"

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VRTFExport.h"
#include "platform/AtomicFile.h"
#include "shell/reports/PageGridTable.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {

// The writer counts 20 twips a pixel of its measure; a measure of one
// pixel a character makes a column's "width" its twips / 20.
constexpr qreal RtfTwipsPerMm = 1440 / 25.4;
constexpr qreal RtfTwipsPerUnit = 20;

// Spliced into the document as it stands, without the writer's escaping, so it must hold no braces
// or backslashes.
const QByteArray RtfCreator = QByteArrayLiteral("Kestar software");

TColor ToTColor(const QColor &colour)
{
    // Red goes in the low byte: pure red becomes 0x0000FF and pure blue 0xFF0000.
    return TColor(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

// The info group goes after the font and colour tables, where readers
// look for it.
QByteArray WithInfoGroup(QByteArray rtf)
{
    const qsizetype colours = rtf.indexOf("{\\colortbl");
    // Colour table entries hold no nested groups, so the first closing brace after its start ends
    // the table.
    const qsizetype end = colours < 0 ? -1 : rtf.indexOf('}', colours);
    if (end < 0)
        return rtf;
    rtf.insert(end + 1, "\r\n{\\info{\\author " + RtfCreator + "}{\\operator " + RtfCreator + "}}");
    return rtf;
}

bool MakePreparedRtf(const TPreparedPages &pages, QByteArray &rtf, QString *error)
{
    if (pages.IsEmpty()) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the report has no pages");
        return false;
    }
    const TPreparedGridTable grid(pages);
    const TGridTable &table = grid.Table();
    // The title rows above the table are paragraphs of their own: a table
    // cell would hold them to the first column's width.
    qsizetype titles = 0;
    while (titles < table.Rows.size() && table.Banners.at(titles))
        ++titles;
    Zandrel::TMemoryData data;
    // Record 1 is the first row below the titles; the cell callback counts on the same offset.
    grid.Fill(data, false, titles);
    QStringList widths;
    for (qsizetype column = 0; column < table.Names.size(); ++column) {
        // A 25.4 mm column is 1440 twips, hence 72 units. The floor of 1 keeps a very narrow
        // column from rounding to 0.
        const int units = qMax(1, qRound(table.Widths.at(column) * RtfTwipsPerMm / RtfTwipsPerUnit));
        widths.append(table.Names.at(column) + QLatin1Char('=') + QString::number(units));
    }
    Zandrel::TVRTFExport writer;
    writer.SetDataset(&data);
    writer.SetColHeaders(false);
    writer.SetColumnsWidth(widths);
    writer.SetShowFile(false);
    QStringList header;
    for (qsizetype row = 0; row < titles; ++row) {
        const QString text = table.Rows.at(row).join(QString()).trimmed();
        const TPreparedItem *item = table.Items.at(row).value(0);
        const bool bold = item && item->Font.bold();
        // The braces keep bold inside its own title and must stay raw; only the text itself goes
        // through EncodeText.
        header.append((bold ? QStringLiteral("{\\b ") : QStringLiteral("{")) + writer.EncodeText(text)
                      + QLatin1Char('}'));
    }
    writer.SetHeader(header);
    writer.SetTextWidth([](const Zandrel::TExportFont &, const QString &text) { return int(text.size()); });
    writer.OnGetRTFCellParams = [&table, &data, titles](Zandrel::TVExport &, const Zandrel::IExportField &field,
                                                Zandrel::TRTFAlign &align, Zandrel::TExportFont &font,
                                                TColor &) {
        const qsizetype column = table.Names.indexOf(field.FieldName());
        // RecNo counts from 1: with two title rows, record 1 is grid row 2 + 1 - 1 = 2.
        const TPreparedItem *item = table.Items.value(titles + data.RecNo() - 1).value(column);
        if (!item)
            return;
        if (item->Font.bold())
            font.Style |= Zandrel::TFontStyle::fsBold;
        if (item->Colour.isValid())
            font.Color = ToTColor(item->Colour);
        if (item->Alignment & Qt::AlignRight)
            align = Zandrel::TRTFAlign::raRight;
        else if (item->Alignment & Qt::AlignHCenter)
            align = Zandrel::TRTFAlign::raCenter;
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        writer.Execute(buffer);
    } catch (const Zandrel::Exception &failure) {
        if (error)
            *error = failure.Message();
        return false;
    }
    rtf = WithInfoGroup(buffer.data());
    return true;
}

} // namespace

bool WritePreparedRtf(const TPreparedPages &pages, QIODevice &device, QString *error)
{
    QByteArray rtf;
    return MakePreparedRtf(pages, rtf, error) && Zandrel::WriteAllTo(device, rtf, error);
}

bool WritePreparedRtf(const TPreparedPages &pages, const QString &fileName, QString *error)
{
    QByteArray rtf;
    if (!MakePreparedRtf(pages, rtf, error))
        return false;
    return Zandrel::SaveFileAtomically(
               fileName, [&rtf](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, rtf, reason); },
               error)
           == Zandrel::SaveResult::Saved;
}
