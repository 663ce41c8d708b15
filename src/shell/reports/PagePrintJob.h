#pragma once
// What the printing module (print/) is handed: the pages as a count, their
// sizes and a way to draw each, so that the module needs nothing of the
// report module's own types and the program needs nothing of Qt's print
// support until the user prints.

#include <QSizeF>
#include <QtGlobal>

class QPainter;
class QPrinter;
class QWidget;

struct TPagePrintJob
{
    qsizetype PageCount = 0;
    const void *Pages = nullptr;
    // Millimetres.
    QSizeF (*PageSize)(const void *pages, qsizetype index) = nullptr;
    // Draws one page on a painter begun on the printer.
    void (*RenderPage)(const void *pages, QPainter &painter, qsizetype index, qreal dotsPerMm) = nullptr;
};

// The module's functions, by the names it exports them under.
// Every page on `printer`; false when the printer could not be started.
using TPrintPagesFunction = bool (*)(const TPagePrintJob *job, QPrinter *printer);
inline constexpr char PrintPagesSymbol[] = "ZandrelPrintPages";
// The print dialog, then the pages; false when cancelled or failed.
using TAskAndPrintPagesFunction = bool (*)(const TPagePrintJob *job, QWidget *parent);
inline constexpr char AskAndPrintPagesSymbol[] = "ZandrelAskAndPrintPages";
