// The to-do window's side of the reports: the export, "Export selected" and
// print menus the report module fills, and the to-dos a run takes.

#include "windows/todo/ToDoUnit.h"
#include "windows/todo/ToDoTableExport.h"

#include "services/calendar/CalendarEntry.h"
#include "services/calendar/CalendarEntryKinds.h"
#include "shell/ReportMenus.h"

#include <QMenu>
#include <QSet>
#include <QToolButton>

void TToDoListForm::BuildReportMenus()
{
    const QList<ReportSectionId> sections{rsToDo};
    const QPointer<TToDoListForm> self(this);
    auto callback = [self](bool selectedOnly) -> ReportCallback {
        return [self, selectedOnly](const void *report, ReportSectionId section, TReportSource &source) {
            if (!self)
                return;
            source.Phone = self->Phone;
            if (!report || section != rsToDo)
                return;
            // Taken once a run: the rows and their selection as it starts.
            source.Filter = [entries = self->ReportEntries(selectedOnly)](const void *item) {
                return entries.contains(static_cast<const T7650CalendarBasicEntry *>(item));
            };
        };
    };
    // Without a report module the menus stay as they are: the Outlook
    // items of Export remain, "Export selected" and Print have nothing.
    BuildExportMenu(ActionsTable->Menu("ExportMenu"), sections, 3, ExportMenuModes, callback(false));
    const bool selected =
        BuildExportMenu(ActionsTable->Menu("MIExpSel"), sections, 3, ExportMenuModes, callback(true));
    BuildExportMenu(ActionsTable->Menu("PopupPrint"), sections, 3, PrintMenuModes, callback(false));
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
    ShowExportItems(tableExports, {ActionsTable->Menu("ExportMenu"), ActionsTable->Menu("MIExpSel"),
                                   ActionsTable->Menu("PopupPrint")});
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
