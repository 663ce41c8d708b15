/*
 * Gives table exports a common look: value formats, the Arial font, and the colours, header and
 * footer of an HTML page. The functions keep no state and only fill the object passed in or return
 * a new one, so they belong before the export is run.
 */
#include "shell/TableExportStyle.h"

#include "exchange/tables/VHTMLExport.h"

using namespace Zandrel;

namespace {

TColor TableExportRgb(int red, int green, int blue)
{
    // Red goes into the lowest byte, blue into the third: 206, 198, 181 gives 0xB5C6CE. Each part
    // must lie within 0 to 255, or it spills into its neighbour's bits.
    return TColor(red | (green << 8) | (blue << 16));
}

} // namespace

void SetTableExportFormats(TVFormats &formats, const QString &dateTimeFormat, bool groupedNumbers)
{
    formats.SetDateTimeFormat(dateTimeFormat);
    formats.SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    formats.SetTimeFormat(QStringLiteral("hh:mm"));
    formats.SetCurrencyFormat(QStringLiteral("00,00$"));
    formats.SetBooleanTrue(QStringLiteral("True"));
    formats.SetBooleanFalse(QStringLiteral("False"));
    formats.SetIntegerFormat(groupedNumbers ? QStringLiteral("#,###,##0") : QStringLiteral("0"));
    // Grouping changes the precision too: three decimals with it, two without.
    formats.SetFloatFormat(groupedNumbers ? QStringLiteral("#,###,##0.000") : QStringLiteral("0.00"));
}

TExportFont TableExportArial(int points, bool bold)
{
    TExportFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = points;
    // Or'ed in, so style bits the font already has stay set.
    if (bold)
        font.Style |= TFontStyle::fsBold;
    return font;
}

void SetTableExportPage(TVHTMLExport &html, const QString &title, const QString &baseUrl)
{
    // The template first: choosing one sets its own colours, which the
    // program's replace.
    html.SetHTMLTemplate(THTMLTemplate::htMS_Money);
    html.SetTitle(title);
    // The single arg call fills both places of %1, the link's target and its visible text. The
    // address is escaped because a quote in it would otherwise end the href attribute early.
    html.SetHeader({QStringLiteral("This file was created by <b>Zandrel II</b><br>"),
                    QStringLiteral("<a href=\"%1\">%1</a><br>").arg(baseUrl.toHtmlEscaped())});
    html.SetFooter({QStringLiteral("<br>")});
    TTableOptions &table = html.TableOptions();
    table.HeadersRowBgColor = TableExportRgb(206, 198, 181);
    table.TableBgColor = TableExportRgb(222, 231, 222);
    table.OddRowBgColor = TableExportRgb(255, 251, 240);
    table.HeadersRowFontColor = clBlack;
    table.TableFontColor = clBlack;
    table.BorderColor = clGray;
    THTMLOptions &page = html.HTMLOptions();
    page.BackgroundColor = clWhite;
    page.TextFont.Color = clBlack;
    page.LinkColor = clRed;
    page.VLinkColor = clPurple;
    page.ALinkColor = clBlue;
}
