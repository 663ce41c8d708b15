// Loading the printing module and handing it the pages.

#include "shell/reports/PagePrinting.h"

#include "platform/ProgramModule.h"
#include "shell/reports/PagePrintJob.h"
#include "shell/reports/PageRenderer.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Loaded with the first print.
const TProgramModule &PagePrintingModule()
{
    // A function-local static is built on the first call and reused by later ones, so both print
    // functions share one module object.
    static const TProgramModule module(QStringLiteral("zandrel_print"), {PrintPagesSymbol, AskAndPrintPagesSymbol});
    return module;
}

// The job holds a bare pointer to `pages`, so `pages` must outlive every use of the job. The
// lambdas capture nothing, which lets them convert to plain function pointers; the pages come back
// to them as the untyped first argument.
TPagePrintJob PrintJobOf(const TPreparedPages &pages)
{
    TPagePrintJob job;
    job.PageCount = pages.Pages.size();
    job.Pages = &pages;
    job.PageSize = [](const void *all, qsizetype index) {
        return static_cast<const TPreparedPages *>(all)->Pages.at(index).Size;
    };
    job.RenderPage = [](const void *all, QPainter &painter, qsizetype index, qreal dotsPerMm) {
        RenderPreparedPage(painter, static_cast<const TPreparedPages *>(all)->Pages.at(index), dotsPerMm);
    };
    return job;
}

} // namespace

bool PrintPreparedPages(const TPreparedPages &pages, QPrinter &printer)
{
    if (pages.IsEmpty())
        return false;
    // Without the function this returns false and shows no message, unlike
    // AskAndPrintPreparedPages.
    const auto print = PagePrintingModule().Function<TPrintPagesFunction>(PrintPagesSymbol);
    if (!print)
        return false;
    // The job lives on this stack frame, so the pointer handed to the module is valid only until
    // the call returns.
    const TPagePrintJob job = PrintJobOf(pages);
    return print(&job, &printer);
}

bool AskAndPrintPreparedPages(const TPreparedPages &pages, QWidget *parent)
{
    if (pages.IsEmpty())
        return false;
    const TProgramModule &module = PagePrintingModule();
    const auto askAndPrint = module.Function<TAskAndPrintPagesFunction>(AskAndPrintPagesSymbol);
    // The module's own error text fills %1, the first line of the message.
    if (!askAndPrint) {
        QMessageBox::warning(parent, QCoreApplication::translate("PagePrinting", "Print"),
                             QCoreApplication::translate("PagePrinting",
                                                         "%1\nNothing was printed; the report can still be saved as "
                                                         "a file.")
                                 .arg(module.Error()));
        return false;
    }
    const TPagePrintJob job = PrintJobOf(pages);
    return askAndPrint(&job, parent);
}
