#include "shell/ReportMenus.h"

#include <QAction>

namespace {

TExportMenuBuilder &ExportMenuBuilder()
{
    static TExportMenuBuilder builder;
    return builder;
}

TExportItemsSwitch &ExportItemsSwitch()
{
    static TExportItemsSwitch itemsSwitch;
    return itemsSwitch;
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

void SetExportItemsSwitch(TExportItemsSwitch itemsSwitch)
{
    ExportItemsSwitch() = std::move(itemsSwitch);
}

bool ShowExportItems(const QList<QAction *> &oldItems, const QList<QMenu *> &menus)
{
    if (const TExportItemsSwitch &itemsSwitch = ExportItemsSwitch())
        return itemsSwitch(oldItems, menus);
    for (QAction *item : oldItems) {
        if (item)
            item->setVisible(true);
    }
    return true;
}
