#pragma once
// The stock colour templates of the HTML pages: eleven values each (page,
// link and text colours, the text face, the caption row's, the table's and
// the odd rows' colours), and their display names.

#include "link/core/Colors.h"

#include <QString>

namespace Zandrel {

enum class THTMLTemplate {
    htCustom, htBW, htClassic, htColorFul, htGray, htMS_Money, htMurky, htOlive, htPlain, htSimple,
};

struct THTMLTemplateValues
{
    TColor BackgroundColor;
    TColor LinkColor;
    TColor VLinkColor;
    TColor ALinkColor;
    TColor TextColor;
    QString FontName;
    TColor HeadersRowBgColor;
    TColor HeadersRowFontColor;
    TColor TableBgColor;
    TColor TableFontColor;
    TColor OddRowBgColor;
};

// "Custom", "Black&White", "Classic" ...
QString HTMLTemplateName(THTMLTemplate htmlTemplate);
// The template's values; false for htCustom, which has none.
bool HTMLTemplateValues(THTMLTemplate htmlTemplate, THTMLTemplateValues &values);
// "#rrggbb", lower case: how a page names a colour.
QString HTMLColor(TColor color);

} // namespace Zandrel
