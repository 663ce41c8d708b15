/*
 * Looks up a template's colours and name in one constant table and turns colours between a page's
 * order and that of TColor. HTMLTemplateName and HTMLTemplateValues share the lookup
 * HtmlTemplateFor; a template without a row is named Custom and has no values. The table holds
 * colours as a page writes them: HtmlRgb swaps them on the way out, and HTMLColor swaps a TColor
 * back into text.
 */
#include "exchange/tables/Templates.h"

namespace Zandrel {

namespace {

// A page's "#rrggbb" as the program's colour value (blue in the high byte).
constexpr TColor HtmlRgb(quint32 rgb)
{
    // Red and blue change places, green stays: 0x007aec becomes 0xec7a00.
    return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

struct HtmlTemplateRow
{
    THTMLTemplate htmlTemplate;
    const char *name;
    quint32 colors[10]; // body, link, visited, active, text, header bg, header text, table bg, table text, odd bg
};

// The template's ten colours as the page writes them; every face is Arial.
constexpr HtmlTemplateRow HtmlTemplates[] = {
    {THTMLTemplate::htBW, "Black&White",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x000000, 0x000000, 0xffffff, 0xffffff, 0x000000, 0xf3f3f3}},
    {THTMLTemplate::htClassic, "Classic",
     {0x333399, 0x69ef7d, 0xff00ff, 0x00ff00, 0xffffff, 0xff0000, 0xffffff, 0x007aec, 0xffffff, 0x006bce}},
    {THTMLTemplate::htColorFul, "ColorFul",
     {0x339966, 0x0066cc, 0x923fc1, 0x0000ff, 0xffffff, 0xcc0033, 0xffffff, 0xffffff, 0x000000, 0xfaf100}},
    {THTMLTemplate::htGray, "Gray",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x000000, 0x808080, 0xffffff, 0xffffff, 0x000000, 0xeeeeee}},
    {THTMLTemplate::htMS_Money, "MS_Money",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x000000, 0xcec6b5, 0x000000, 0xdee7de, 0x000000, 0xfffbf0}},
    {THTMLTemplate::htMurky, "Murky",
     {0x317676, 0xffe760, 0xcccc39, 0xffff00, 0xffffff, 0x3a9393, 0xffffff, 0x276262, 0xffe760, 0x367800}},
    {THTMLTemplate::htOlive, "Olive",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x5f605f, 0xcfc890, 0x000000, 0xffffff, 0x5f605f, 0xffffcf}},
    {THTMLTemplate::htPlain, "Plain",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x000000, 0x068fe6, 0xffffff, 0xffffff, 0x000000, 0xfffcd9}},
    {THTMLTemplate::htSimple, "Simple",
     {0xffffff, 0xff0000, 0x800080, 0x0000ff, 0x004080, 0x336699, 0xffffff, 0xffffff, 0x000000, 0xffffcf}},
};

// A null result means the template has no row, as for htCustom; a found row lives as long as the
// program.
const HtmlTemplateRow *HtmlTemplateFor(THTMLTemplate htmlTemplate)
{
    for (const HtmlTemplateRow &row : HtmlTemplates) {
        if (row.htmlTemplate == htmlTemplate)
            return &row;
    }
    return nullptr;
}

} // namespace

QString HTMLTemplateName(THTMLTemplate htmlTemplate)
{
    const HtmlTemplateRow *row = HtmlTemplateFor(htmlTemplate);
    return row ? QLatin1String(row->name) : QStringLiteral("Custom");
}

// On false, values is left as it was.
bool HTMLTemplateValues(THTMLTemplate htmlTemplate, THTMLTemplateValues &values)
{
    const HtmlTemplateRow *row = HtmlTemplateFor(htmlTemplate);
    if (!row)
        return false;
    const auto c = [row](int n) { return HtmlRgb(row->colors[n]); };
    // The order is that of the members of THTMLTemplateValues, with the font between colours 4 and
    // 5, so a member moved there must move here too.
    values = {c(0), c(1), c(2), c(3), c(4), QStringLiteral("Arial"), c(5), c(6), c(7), c(8), c(9)};
    return true;
}

QString HTMLColor(TColor color)
{
    const quint32 value = quint32(color);
    // The same swap as in HtmlRgb undoes it: 0xec7a00 gives #007aec. Bits above the low 24 are
    // dropped, which keeps the text at six digits.
    const quint32 rgb = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

} // namespace Zandrel
