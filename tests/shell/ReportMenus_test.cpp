/*
 * Checks the hooks through which a report module fills the export and print menus and decides
 * which export items show. Each test sets a hook, or nullptr for no report module, then calls the
 * build or show function and looks at the menus, the controls and what the hook was handed. The
 * hooks are set through free functions and so last beyond one test, while the lambdas refer to
 * locals. A test that installs one therefore puts nullptr back before its locals go.
 */
#include "shell/ReportMenus.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A section window's export and print controls, reduced to what the hook
// decides: the menus and the controls that open them.
struct TExportControlsWindow
{
    // Declared first, so destroyed last: the menus and buttons below are members with this widget
    // as parent, and must leave it before its destructor would delete them.
    QWidget Window;
    QMenu ExportMenu{&Window};
    QMenu PrintMenu{&Window};
    QToolButton ExportButton{&Window};
    QAction ExportSelected{&Window};
    QToolButton PrintButton{&Window};

    TExportControlsWindow()
    {
        ExportButton.setMenu(&ExportMenu);
        PrintButton.setMenu(&PrintMenu);
    }

    void UpdateExportMenus()
    {
        // Does nothing when called, but is not an empty std::function, so the hook's check of
        // bool(source) holds.
        const ReportCallback source = [](const void *, ReportSectionId, TReportSource &) {};
        // One result drives both export controls; the print button depends on its own menu's
        // result.
        const bool exports = BuildExportMenu(&ExportMenu, {rsFiles}, 3, ExportMenuModes, source);
        ExportButton.setEnabled(exports);
        ExportSelected.setEnabled(exports);
        PrintButton.setEnabled(BuildExportMenu(&PrintMenu, {rsFiles}, 3, PrintMenuModes, source));
    }
};

} // namespace

TEST(ReportMenus, WithoutAReportModuleTheMenusStayEmptyAndTheControlsOff)
{
    SetExportMenuBuilder(nullptr);
    TExportControlsWindow window;
    window.UpdateExportMenus();
    EXPECT_TRUE(window.ExportMenu.actions().isEmpty());
    EXPECT_TRUE(window.PrintMenu.actions().isEmpty());
    EXPECT_FALSE(window.ExportButton.isEnabled());
    EXPECT_FALSE(window.ExportSelected.isEnabled());
    EXPECT_FALSE(window.PrintButton.isEnabled());
}

TEST(ReportMenus, TheReportModulesHookFillsTheMenusWithTheWindowsRequest)
{
    QList<TReportModes> asked;
    SetExportMenuBuilder([&](QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                             const ReportCallback &source) {
        EXPECT_EQ(sections, QList<ReportSectionId>{rsFiles});
        EXPECT_EQ(style, 3);
        EXPECT_TRUE(bool(source));
        asked.append(modes);
        menu->addAction(QStringLiteral("Preview..."));
    });
    TExportControlsWindow window;
    window.UpdateExportMenus();
    SetExportMenuBuilder(nullptr);

    // The export menu is built before the print menu, so the modes arrive in this order.
    EXPECT_EQ(asked, (QList<TReportModes>{ExportMenuModes, PrintMenuModes}));
    EXPECT_EQ(window.ExportMenu.actions().size(), 1);
    EXPECT_EQ(window.PrintMenu.actions().size(), 1);
    EXPECT_TRUE(window.ExportButton.isEnabled());
    EXPECT_TRUE(window.ExportSelected.isEnabled());
    EXPECT_TRUE(window.PrintButton.isEnabled());
}

TEST(ReportMenus, WithoutAReportModuleTheTableExportsShow)
{
    SetExportItemsSwitch(nullptr);
    TExportControlsWindow window;
    QAction *table = window.ExportMenu.addAction(QStringLiteral("Export to CSV..."));
    // Hidden first, so that the last check shows ShowExportItems made it visible.
    table->setVisible(false);
    // The list holds a null item, which must be passed over.
    EXPECT_TRUE(ShowExportItems({table, nullptr}, {&window.ExportMenu}));
    EXPECT_TRUE(table->isVisible());
}

TEST(ReportMenus, TheReportModulesSwitchDecidesWhichExportsShow)
{
    QList<QMenu *> handed;
    SetExportItemsSwitch([&](const QList<QAction *> &oldItems, const QList<QMenu *> &menus) {
        for (QAction *item : oldItems)
            item->setVisible(false);
        handed = menus;
        return false;
    });
    TExportControlsWindow window;
    QAction *table = window.ExportMenu.addAction(QStringLiteral("Export to CSV..."));
    EXPECT_FALSE(ShowExportItems({table}, {&window.ExportMenu, &window.PrintMenu}));
    SetExportItemsSwitch(nullptr);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(handed, (QList<QMenu *>{&window.ExportMenu, &window.PrintMenu}));
}

TEST(ReportMenus, AWindowsMenusReportOnTheSelectionOnlyFromExportSelectedAndOnlyWhileTheWindowIsThere)
{
    QMap<QMenu *, ReportCallback> built;
    SetExportMenuBuilder([&](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes,
                             const ReportCallback &source) { built.insert(menu, source); });
    // Held by pointer so that it can be destroyed midway. The menus have no parent and outlive it,
    // which keeps the keys of the map valid.
    auto window = std::make_unique<QWidget>();
    QMenu exportMenu, selectedMenu;
    QList<bool> asked;
    const TReportMenusOffered offered = BuildReportMenus(
        window.get(), {&exportMenu, &selectedMenu, nullptr}, {rsFiles},
        [&asked](bool selectedOnly, const void *, ReportSectionId, TReportSource &) { asked << selectedOnly; });
    SetExportMenuBuilder(nullptr);

    EXPECT_TRUE(offered.Exports);
    EXPECT_TRUE(offered.ExportsSelected);
    EXPECT_FALSE(offered.Prints) << "a window without a print menu offers no printing";
    TReportSource source;
    // The kept callbacks are run as a later report would run them. The export menu's passes false,
    // the selection menu's passes true, and the call after the reset adds nothing, so two entries
    // remain.
    built[&exportMenu](nullptr, rsFiles, source);
    built[&selectedMenu](nullptr, rsFiles, source);
    window.reset();
    built[&selectedMenu](nullptr, rsFiles, source);
    EXPECT_EQ(asked, (QList<bool>{false, true}));
}
