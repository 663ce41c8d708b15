// Loading the printing module and handing it the pages.

#include "shell/reports/PagePrinting.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"
#include "shell/reports/PagePrintJob.h"
#include "shell/reports/PageRenderer.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMessageBox>

namespace {

struct TPagePrintingModule
{
    TPrintPagesFunction PrintPages = nullptr;
    TAskAndPrintPagesFunction AskAndPrintPages = nullptr;
    QString Error;
};

// The module stays loaded to the end.
const TPagePrintingModule &PagePrintingModule()
{
    static const TPagePrintingModule loaded = [] {
#ifdef ZANDREL_PRINT_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_PRINT_MODULE);
#else
        const QString buildPlace;
#endif
        const TProgramModule module = LoadProgramModule(QStringLiteral("zandrel_print"), buildPlace, PrintPagesSymbol);
        TPagePrintingModule functions;
        if (module.Library) {
            functions.PrintPages = reinterpret_cast<TPrintPagesFunction>(module.Library->resolve(PrintPagesSymbol));
            functions.AskAndPrintPages =
                reinterpret_cast<TAskAndPrintPagesFunction>(module.Library->resolve(AskAndPrintPagesSymbol));
        }
        if (!functions.PrintPages || !functions.AskAndPrintPages) {
            functions = {};
            functions.Error = module.Error.isEmpty() ? QStringLiteral(" a function is missing") : module.Error;
            CallLogger.Log(QStringLiteral("PagePrintingModule - not loaded:") + functions.Error);
        }
        return functions;
    }();
    return loaded;
}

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
    const TPagePrintingModule &module = PagePrintingModule();
    if (!module.PrintPages)
        return false;
    const TPagePrintJob job = PrintJobOf(pages);
    return module.PrintPages(&job, &printer);
}

bool AskAndPrintPreparedPages(const TPreparedPages &pages, QWidget *parent)
{
    if (pages.IsEmpty())
        return false;
    const TPagePrintingModule &module = PagePrintingModule();
    if (!module.AskAndPrintPages) {
        QMessageBox::warning(parent, QCoreApplication::translate("PagePrinting", "Print"),
                             QCoreApplication::translate("PagePrinting",
                                                         "The printing module zandrel_print could not be loaded:%1\n"
                                                         "Nothing was printed; the report can still be saved as a "
                                                         "file.")
                                 .arg(module.Error));
        return false;
    }
    const TPagePrintJob job = PrintJobOf(pages);
    return module.AskAndPrintPages(&job, parent);
}
