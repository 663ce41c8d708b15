// "Export selected" of the calendar window: the report module is given the
// selected rows' entries only, one row as well as several, while its other
// menus take the whole list until two rows are selected.

#include "CalendarWindowFixture.h"
#include "shell/ReportMenus.h"
#include "support/TestText.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeView>

namespace {

using CalendarExportSelection = CalendarWindowFixture;

TEST_F(CalendarExportSelection, OneSelectedRowIsExportedAloneAndTheListWhole)
{
    QHash<QString, ReportCallback> sources;
    SetExportMenuBuilder([&sources](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes,
                                    const ReportCallback &source) { sources[menu->objectName()] = source; });
    const auto unhook = qScopeGuard([] { SetExportMenuBuilder({}); });
    MakePhone();
    T7650CalendarBasicEntry *first = AddEntry(0, S("First"));
    T7650CalendarBasicEntry *second = AddEntry(0, S("Second"), 0, 1);
    Open();
    window->BuildReportMenus();
    ASSERT_TRUE(sources.contains(S("MiExpSel")));
    ASSERT_TRUE(sources.contains(S("PopupExport")));

    QItemSelectionModel *selection = EventList()->selectionModel();
    selection->clearSelection();
    selection->select(EventList()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto taken = [&](const QString &menu) {
        TReportSource report;
        sources[menu](nullptr, ReportSectionId(0), report);
        EXPECT_EQ(report.Phone, phones.phone_.get());
        int count = 0;
        for (T7650CalendarBasicEntry *entry : {first, second})
            count += report.Filter(entry) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(taken(S("MiExpSel")), 1);
    EXPECT_EQ(taken(S("PopupExport")), 2);
    selection->clearSelection();
    EXPECT_EQ(taken(S("MiExpSel")), 0);
}

} // namespace
