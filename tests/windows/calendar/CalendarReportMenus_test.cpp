// The calendar window's export and print menus, filled through the shell's
// report-menu hook by a stand-in for the report module.

#include "CalendarWindowFixture.h"

#include "shell/ReportMenus.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace {

class CalendarReportMenusTest : public CalendarWindowFixture
{};

TEST_F(CalendarReportMenusTest, TheHookFillsTheMenusForTheCalendarAndItsToDos)
{
    struct TBuild
    {
        QString Menu;
        QList<ReportSectionId> Sections;
        int Style;
        TReportModes Modes;
        IPhone *Phone;
    };
    QList<TBuild> builds;
    SetExportMenuBuilder([&builds](QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                                   const ReportCallback &source) {
        TReportSource report;
        source(nullptr, ReportSectionId(0), report);
        builds.append({menu->objectName(), sections, style, modes, report.Phone});
        menu->addAction(QStringLiteral("Entry"));
    });
    bool tableExports = false;
    SetExportItemsSwitch([&tableExports](const QList<QAction *> &oldItems, const QList<QMenu *> &) {
        for (QAction *item : oldItems)
            item->setVisible(tableExports);
        return tableExports;
    });
    const auto unhook = qScopeGuard([] {
        SetExportMenuBuilder({});
        SetExportItemsSwitch({});
    });

    MakePhone();
    Open();
    builds.clear();
    window->BuildReportMenus();
    ASSERT_EQ(builds.size(), 3);
    EXPECT_EQ(builds[0].Menu, QStringLiteral("PopupExport"));
    EXPECT_EQ(builds[1].Menu, QStringLiteral("MiExpSel"));
    EXPECT_EQ(builds[2].Menu, QStringLiteral("PrintPopup"));
    for (const TBuild &build : builds) {
        EXPECT_EQ(build.Sections, (QList<ReportSectionId>{rsToDo, rsCalendar})) << "the to-dos live in the calendar";
        EXPECT_EQ(build.Style, 3);
        EXPECT_EQ(build.Phone, phones.phone_.get());
    }
    EXPECT_EQ(builds[0].Modes, ExportMenuModes);
    EXPECT_EQ(builds[2].Modes, PrintMenuModes);
    EXPECT_FALSE(window->Actions().Action("ActionExportCSV")->isVisible());
    tableExports = true;
    window->BuildReportMenus();
    EXPECT_TRUE(window->Actions().Action("ActionExportCSV")->isVisible());
}

TEST_F(CalendarReportMenusTest, PrintIsEnabledAsSoonAsItsMenuIsFilled)
{
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes, const ReportCallback &) {
        menu->addAction(QStringLiteral("Entry"));
    });
    SetExportItemsSwitch([](const QList<QAction *> &, const QList<QMenu *> &) { return false; });
    const auto unhook = qScopeGuard([] {
        SetExportMenuBuilder({});
        SetExportItemsSwitch({});
    });

    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("Dentist"));
    Open();
    // No row clicked: the window as it first shows.
    QToolButton *print = window->Actions().Button("BtnPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(window->Actions().Menu("PrintPopup")->isEmpty());
    EXPECT_TRUE(print->isEnabled());
}

} // namespace
