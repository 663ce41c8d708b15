// The to-do window's side of the reports: the export, "Export selected" and
// print menus the report module fills, and the to-dos a run takes.

#include "windows/todo/ToDoUnit.h"
#include "windows/todo/ToDoTableExport.h"

#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "shell/ReportMenus.h"

#include <QMenu>
#include <QSet>
#include <QToolButton>

void TToDoListForm::BuildReportMenus()
{
    const auto source = [this](bool selectedOnly, const void *report, ReportSectionId section, TReportSource &into) {
        into.Phone = Phone;
        if (!report || section != rsToDo)
            return;
        // Taken once a run: the rows and their selection as it starts.
        into.Filter = [entries = ReportEntries(selectedOnly)](const void *item) {
            return entries.contains(static_cast<const T7650CalendarBasicEntry *>(item));
        };
    };
    // Without a report module the menus stay as they are: the Outlook
    // items of Export remain, "Export selected" and Print have nothing.
    const TWindowReportMenus menus{ActionsTable->Menu("ExportMenu"), ActionsTable->Menu("MIExpSel"),
                             ActionsTable->Menu("PopupPrint")};
    const bool selected = ::BuildReportMenus(this, menus, {rsToDo}, source).ExportsSelected;
    ActionsTable->FollowRules([selected](const TActionRow &row) {
        TActionTable::TRowRule rule;
        if (qstrcmp(row.Name, "MIExpSel") == 0)
            rule.Enabled = selected;
        return rule;
    });
    // The module's setting shows either its entries or the table exports.
    QList<QAction *> tableExports;
    for (const TTableExportMenuCommand &command : TableFileMenu())
        tableExports.append(ActionsTable->Action(command.ItemName));
    ShowExportItems(tableExports, {menus.Export, menus.ExportSelected, menus.Print});
}

QSet<const T7650CalendarBasicEntry *> TToDoListForm::ReportEntries(bool selectedOnly) const
{
    int selected = 0;
    const std::vector<bool> rows = SelectedRows(&selected);
    // The listed to-dos: all rows, or the selected ones once two or more are.
    const bool onlySelected = selectedOnly || selected >= 2;
    QSet<const T7650CalendarBasicEntry *> entries;
    for (int row = 0; row < RowsModel->RowCount(); ++row)
        if (!onlySelected || rows[size_t(row)])
            entries.insert(RowsModel->EntryAt(row));
    return entries;
}
