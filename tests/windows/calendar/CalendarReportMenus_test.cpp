// The calendar window's export and print menus, filled through the shell's
// report-menu hook by a stand-in for the report module.

#include "CalendarWindowFixture.h"

#include "shell/ReportMenus.h"
#include "shell/reports/ReportModuleUnit.h"
#include "support/shell/CommandReach.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// Adds nothing to the shared window fixture; the class gives these tests a suite name of their
// own.
class CalendarReportMenusTest : public CalendarWindowFixture
{};

TEST_F(CalendarReportMenusTest, TheHookFillsTheMenusForTheCalendarAndItsToDos)
{
    // One record for each call of the menu builder. The tests read the records by position, so the
    // order in which the window fills its menus matters as much as what it passes.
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
        // The callback is run at once, with a null first argument and section 0, only to see which
        // phone the window puts into the report. That pointer is compared with the fixture's phone
        // further down.
        TReportSource report;
        source(nullptr, ReportSectionId(0), report);
        builds.append({menu->objectName(), sections, style, modes, report.Phone});
        menu->addAction(QStringLiteral("Entry"));
    });
    bool tableExports = false;
    // Shows or hides the old table export items by the captured flag and returns the same flag.
    // The flag is captured by reference, so the test can flip it later without installing the
    // switch again.
    SetExportItemsSwitch([&tableExports](const QList<QAction *> &oldItems, const QList<QMenu *> &) {
        for (QAction *item : oldItems)
            item->setVisible(tableExports);
        return tableExports;
    });
    // The hooks outlive this test and hold references to its locals. The guard is declared after
    // those locals, so it runs before they are destroyed, also when a failed ASSERT leaves the
    // test early.
    const auto unhook = qScopeGuard([] {
        SetExportMenuBuilder({});
        SetExportItemsSwitch({});
    });

    MakePhone();
    Open();
    // Drops whatever opening the window may have recorded, so that the count of three below
    // belongs to the one explicit build.
    builds.clear();
    window->BuildReportMenus();
    // An ASSERT, as the lines below index the list up to 2.
    ASSERT_EQ(builds.size(), 3);
    EXPECT_EQ(builds[0].Menu, QStringLiteral("PopupExport"));
    EXPECT_EQ(builds[1].Menu, QStringLiteral("MiExpSel"));
    EXPECT_EQ(builds[2].Menu, QStringLiteral("PrintPopup"));
    for (const TBuild &build : builds) {
        // The list comparison takes order into account: the to-dos have to come before the
        // calendar.
        EXPECT_EQ(build.Sections, (QList<ReportSectionId>{rsToDo, rsCalendar})) << "the to-dos live in the calendar";
        EXPECT_EQ(build.Style, 3);
        EXPECT_EQ(build.Phone, phones.phone_.get());
    }
    EXPECT_EQ(builds[0].Modes, ExportMenuModes);
    EXPECT_EQ(builds[2].Modes, PrintMenuModes);
    EXPECT_FALSE(window->Actions().Action("ActionExportCSV")->isVisible());
    // The items follow the flag at the next build. This second build also adds records to the
    // list, which is not read again.
    tableExports = true;
    window->BuildReportMenus();
    EXPECT_TRUE(window->Actions().Action("ActionExportCSV")->isVisible());
}

// The report module's runs without the main window's wait window and dialogs.
class TCalendarReportRunHost : public IReportModuleHost
{
public:
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    // No name and Cancel are the answers of a user who backs out, so a run that asks for a file
    // gets none. The preview path tested below needs neither answer.
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    // Errors are collected instead of shown, so that the test can require that there were none.
    void ShowError(const QString &text) override { Errors.append(text); }
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }

    QStringList Errors;
};

TEST_F(CalendarReportMenusTest, ThePrintMenuPreviewsTheMonthGridOfTheWindowsCalendar)
{
    // A reference to the program's own module, not a copy: what is set on it here stays set for
    // later tests until it is put back.
    TReportModule &module = ProgramReportModule();
    TCalendarReportRunHost host;
    QList<QStringList> previews;
    // Copied before the next line replaces it; the guard below restores this copy.
    const TReportModule::TSectionSupport supported = module.SectionSupported;
    // Takes the calendar section alone, and only with a phone. The to-do section, which the window
    // passes along with it, is turned down.
    module.SectionSupported = [](int section, IPhone *phone) { return phone && section == rsCalendar; };
    module.InstallMenuHooks();
    module.Host = &host;
    module.ShowPreview = [&previews](const TPreparedPages &pages) {
        // The texts of all pages go into one list, so a preview counts as one item however many
        // pages it has.
        QStringList texts;
        for (int page = 0; page < int(pages.Pages.size()); ++page)
            texts += pages.PageTexts(page);
        previews.append(texts);
    };
    // Undoes all four changes: the menu hooks, the host, the preview function and the section
    // test. The host and the preview list are locals declared earlier, so they still exist when
    // this runs, and the module keeps no pointer to them afterwards.
    const auto unhook = qScopeGuard([&module, supported] {
        TReportModule::RemoveMenuHooks();
        module.Host = nullptr;
        module.ShowPreview = {};
        module.SectionSupported = supported;
    });

    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("Dentist"));
    Open();
    // Needed after the hooks are installed and the entry is added, so that the print menu is
    // filled by the real report module.
    window->BuildReportMenus();
    QAction *monthly = nullptr;
    // Found by its text, not by its position, so other entries in the menu do not disturb the
    // test.
    for (QAction *entry : GetFastMenuItems(window->Actions().Menu("PrintPopup"))) {
        if (entry->text() == QStringLiteral("Monthly calendar"))
            monthly = entry;
    }
    ASSERT_NE(monthly, nullptr) << "offered beside the calendar's list";
    ASSERT_NE(monthly->menu(), nullptr);
    ASSERT_TRUE(monthly->isEnabled());
    QAction *preview = nullptr;
    // The outputs of a report hang in its submenu; the preview is the one that reaches the
    // function set above without a file or a printer.
    for (QAction *output : monthly->menu()->actions()) {
        if (output->text() == QStringLiteral("Preview..."))
            preview = output;
    }
    ASSERT_NE(preview, nullptr);
    preview->trigger();

    EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join(QStringLiteral("; ")).toStdString();
    // Checked straight after the trigger, so the preview has to be delivered before the trigger
    // returns. It also guards the index below.
    ASSERT_EQ(previews.size(), 1);
    // Today's meeting in today's cell of the grid around today.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("12:00-13:00 Meeting: Dentist")))
        << previews[0].join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CalendarReportMenusTest, PrintIsEnabledAsSoonAsItsMenuIsFilled)
{
    // One action per menu is enough: the test is about a menu that is no longer empty, not about
    // what it offers.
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
    // Filling the menu has to be enough by itself, without a selection to bring the button's state
    // up to date.
    EXPECT_TRUE(print->isEnabled());
}

TEST_F(CalendarReportMenusTest, EveryEnabledToolBarCommandIsWithinReachWhenNarrow)
{
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes, const ReportCallback &) {
        menu->addAction(QStringLiteral("Entry"));
    });
    const auto unhook = qScopeGuard([] { SetExportMenuBuilder({}); });
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("Dentist"));
    Open();
    // Print has to be enabled before the reach check, as the test speaks of enabled commands. If
    // it is not, the test stops here.
    ASSERT_TRUE(window->Actions().Button("BtnPrint")->isEnabled());
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*window));
}

} // namespace
