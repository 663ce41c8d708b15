#pragma once
// The look the section windows' table exports share, so that a file of
// contacts, of messages or of to-dos reads alike: the cells' formats, the
// Arial fonts, and the HTML page with the program's colours, header lines
// and footer.

#include "exchange/tables/ExportFont.h"

#include <QString>

namespace Zandrel {
class TVFormats;
class TVHTMLExport;
} // namespace Zandrel

// Dates as "dd.MM.yyyy", times as "hh:mm", date-and-time cells as
// `dateTimeFormat`, Booleans as "True" and "False"; numbers grouped in
// thousands with `groupedNumbers` (the sheets'), plain otherwise.
void SetTableExportFormats(Zandrel::TVFormats &formats, const QString &dateTimeFormat, bool groupedNumbers);

// Arial of `points`, bold when asked. The windows' sizes were chosen in
// pixels on a 96-dpi screen: 11, 13 and 16 pixels are 8, 10 and 12 points.
Zandrel::TExportFont TableExportArial(int points, bool bold = false);

// The HTML page titled `title`: the template's look with the program's
// colours over it, the product's header lines linking `baseUrl`, and a
// break as the footer.
void SetTableExportPage(Zandrel::TVHTMLExport &html, const QString &title, const QString &baseUrl);
