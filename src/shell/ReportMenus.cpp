#include "shell/ReportMenus.h"

namespace {

TExportMenuBuilder &ExportMenuBuilder()
{
    static TExportMenuBuilder builder;
    return builder;
}

} // namespace

void SetExportMenuBuilder(TExportMenuBuilder builder)
{
    ExportMenuBuilder() = std::move(builder);
}

bool BuildExportMenu(QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                     const ReportCallback &source)
{
    const TExportMenuBuilder &builder = ExportMenuBuilder();
    if (!builder || !menu)
        return false;
    builder(menu, sections, style, modes, source);
    return true;
}
