/*
 * Lets the windows offer report menus without knowing who builds them. A builder and an items
 * switch are registered here and kept for the whole run; the windows' calls are passed on to them.
 * Menus asked for before the builder is set are not built, so it must be registered first.
 */
#include "shell/ReportMenus.h"

#include <QAction>
#include <QPointer>

namespace {

// A static inside a function is made at its first use, so registering works however early it
// happens.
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

TReportMenusOffered BuildReportMenus(QObject *owner, const TWindowReportMenus &menus,
                                     const QList<ReportSectionId> &sections, const TRowsReportCallback &source)
{
    // The menus may outlive the window: once the owner is destroyed the guard is null, and the
    // callback leaves the report source untouched.
    const QPointer<QObject> guard(owner);
    const auto callback = [guard, source](bool selectedOnly) -> ReportCallback {
        return [guard, source, selectedOnly](const void *report, ReportSectionId section, TReportSource &into) {
            if (guard)
                source(selectedOnly, report, section, into);
        };
    };
    // Each flag is false when its menu is null or no builder is set.
    TReportMenusOffered offered;
    offered.Exports = BuildExportMenu(menus.Export, sections, 3, ExportMenuModes, callback(false));
    offered.ExportsSelected = BuildExportMenu(menus.ExportSelected, sections, 3, ExportMenuModes, callback(true));
    offered.Prints = BuildExportMenu(menus.Print, sections, 3, PrintMenuModes, callback(false));
    return offered;
}

void SetExportItemsSwitch(TExportItemsSwitch itemsSwitch)
{
    ExportItemsSwitch() = std::move(itemsSwitch);
}

bool ShowExportItems(const QList<QAction *> &oldItems, const QList<QMenu *> &menus)
{
    // Without a switch the old items are shown and the menus left alone.
    if (const TExportItemsSwitch &itemsSwitch = ExportItemsSwitch())
        return itemsSwitch(oldItems, menus);
    for (QAction *item : oldItems) {
        if (item)
            item->setVisible(true);
    }
    return true;
}
