// The module that links Qt's print support: prepared pages on a printer,
// chosen in the print dialog or set up by the caller.

#include "shell/reports/PagePrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr qreal ModulePrintMmPerInch = 25.4;

void SetModulePrinterPage(QPrinter &printer, const TPagePrintJob &job, qsizetype index)
{
    // The pages carry their own margins: the printer draws on the whole sheet.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(job.PageSize(job.Pages, index), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
}

} // namespace

extern "C" Q_DECL_EXPORT bool ZandrelPrintPages(const TPagePrintJob *job, QPrinter *printer)
{
    if (!job || !printer || job->PageCount <= 0)
        return false;
    SetModulePrinterPage(*printer, *job, 0);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const qreal dotsPerMm = printer->resolution() / ModulePrintMmPerInch;
    for (qsizetype index = 0; index < job->PageCount; ++index) {
        if (index > 0) {
            SetModulePrinterPage(*printer, *job, index);
            printer->newPage();
        }
        job->RenderPage(job->Pages, painter, index, dotsPerMm);
    }
    return painter.end();
}

extern "C" Q_DECL_EXPORT bool ZandrelAskAndPrintPages(const TPagePrintJob *job, QWidget *parent)
{
    if (!job || job->PageCount <= 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(job->PageCount));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ZandrelPrintPages(job, &printer);
}
