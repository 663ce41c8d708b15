#include "shell/reports/PagePrinting.h"

#include "shell/reports/PageRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr qreal PrintMmPerInch = 25.4;

void SetPrinterPage(QPrinter &printer, const TPreparedPage &page)
{
    // The pages carry their own margins: the printer draws on the whole sheet.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(page.Size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
}

} // namespace

bool PrintPreparedPages(const TPreparedPages &pages, QPrinter &printer)
{
    if (pages.IsEmpty())
        return false;
    SetPrinterPage(printer, pages.Pages.first());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal dotsPerMm = printer.resolution() / PrintMmPerInch;
    for (qsizetype index = 0; index < pages.Pages.size(); ++index) {
        if (index > 0) {
            SetPrinterPage(printer, pages.Pages.at(index));
            printer.newPage();
        }
        RenderPreparedPage(painter, pages.Pages.at(index), dotsPerMm);
    }
    return painter.end();
}

bool AskAndPrintPreparedPages(const TPreparedPages &pages, QWidget *parent)
{
    if (pages.IsEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(pages.Pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintPreparedPages(pages, printer);
}
