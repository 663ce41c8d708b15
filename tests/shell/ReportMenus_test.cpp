#include "shell/ReportMenus.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A section window's export and print controls, reduced to what the hook
// decides: the menus and the controls that open them.
struct TExportControlsWindow
{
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
        const ReportCallback source = [](const void *, ReportSectionId, TReportSource &) {};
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
        menu->addAction(QStringLiteral("Preview ..."));
    });
    TExportControlsWindow window;
    window.UpdateExportMenus();
    SetExportMenuBuilder(nullptr);

    EXPECT_EQ(asked, (QList<TReportModes>{ExportMenuModes, PrintMenuModes}));
    EXPECT_EQ(window.ExportMenu.actions().size(), 1);
    EXPECT_EQ(window.PrintMenu.actions().size(), 1);
    EXPECT_TRUE(window.ExportButton.isEnabled());
    EXPECT_TRUE(window.ExportSelected.isEnabled());
    EXPECT_TRUE(window.PrintButton.isEnabled());
}
