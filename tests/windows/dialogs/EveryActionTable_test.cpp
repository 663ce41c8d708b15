// Every window's table of commands, as the windows register them, and the
// main menu as the program composes it from the shell's and every section's
// rows: each row can be built where it stands, so that no window loses a
// command at start.

#include "app/ProgramUnits.h"
#include "shell/ActionTable.h"
#include "shell/Main.h"
#include "shell/SectionRegistry.h"
#include "windows/applications/AppManActions.h"
#include "windows/calendar/CalendarActions.h"
#include "windows/calllog/CallsLogActions.h"
#include "windows/gallery/GalleryActions.h"
#include "windows/messages/MessageViewActions.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/SMSEditActions.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/profiles/ProfilesActions.h"
#include "windows/todo/ToDoActions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tables this program links; naming their rows here keeps each
// table's registration in the program.
const QList<TActionRow> &(*const LinkedTables[])() = {
    &AppManActionRows,      &CalendarActionRows, &CallsLogActionRows, &GalleryActionRows,
    &MessageViewActionRows, &MessagesActionRows, &SMSEditActionRows,  &SMSViewActionRows,
    &PhonebookActionRows,   &ProfilesActionRows, &ToDoActionRows,
};

// Each row can be built where it stands, and no command is named as a bar.
void ExpectBuildable(const QList<TActionRow> &rows, const QList<QByteArray> &toolBars, bool mainWindow)
{
    EXPECT_FALSE(rows.isEmpty());
    for (const TActionRowFault &fault : TActionTable::CheckRows(rows, toolBars, mainWindow))
        ADD_FAILURE() << "row " << fault.Row << ": " << fault.Text.toStdString();
    for (const TActionRow &row : rows) {
        if (row.Name) {
            EXPECT_FALSE(toolBars.contains(row.Name)) << row.Name;
        }
    }
}

TEST(EveryActionTable, EachRowIsNamedOnceSaysWhatItDoesAndFollowsWhatItNames)
{
    QStringList windows;
    for (const TRegisteredActionTable &table : RegisteredActionTables()) {
        SCOPED_TRACE(table.Window);
        windows << QString::fromLatin1(table.Window);
        ExpectBuildable(table.Rows(), table.ToolBars, table.MainWindow);
    }
    windows.sort();
    EXPECT_EQ(windows, QStringList({"TAppManForm", "TCalendarForm", "TCallsLogForm", "TGalleryForm", "TMessageView",
                                    "TMessagesFindForm", "TMessagesForm", "TPhonebookForm", "TProfilesForm",
                                    "TSMSEditForm", "TSMSEditForm view", "TToDoListForm"}));
    // Each table named to keep it linked is one a window registers, once.
    const QList<TRegisteredActionTable> registered = RegisteredActionTables();
    for (const auto rows : LinkedTables) {
        EXPECT_EQ(std::count_if(registered.cbegin(), registered.cend(),
                                [rows](const TRegisteredActionTable &table) { return table.Rows == rows; }),
                  1);
    }
}

// A row a window's rules enable is a command the user can run: one without
// a handler would stand enabled and do nothing.
TEST(EveryActionTable, EveryRowARuleEnablesRunsAHandler)
{
    int ruled = 0;
    for (const TRegisteredActionTable &table : RegisteredActionTables()) {
        for (const TActionRow &row : table.Rows()) {
            if (!row.EnabledRule || row.Placement == TActionRow::Menu || row.Placement == TActionRow::MenuBarMenu
                || row.Placement == TActionRow::DropDownButton)
                continue;
            ++ruled;
            EXPECT_TRUE(bool(row.Handler)) << table.Window << ": " << row.Name;
        }
    }
    // The walk finds the windows' rules at all.
    EXPECT_GT(ruled, 0);
}

// The main menu is composed at start from what the program's units
// register: a section's row that names a menu of another section, or a name
// the shell or another section uses, would be left out of the menu.
TEST(EveryActionTable, TheMainMenuWithEverySectionsRowsCanBeBuilt)
{
    static const bool registered = [] {
        RegisterProgramUnits();
        return true;
    }();
    (void)registered;
    const QList<std::shared_ptr<const TSectionRegistration>> sections = RegisteredSections();
    QList<TActionRow> sectionRows;
    for (const std::shared_ptr<const TSectionRegistration> &section : sections) {
        for (const TSectionMenuRow &row : section->Menu.Rows)
            sectionRows.append(row.Row);
    }
    ASSERT_FALSE(sectionRows.isEmpty());

    const QList<TActionRow> rows = TMainForm::MainMenuRows(sections);
    ExpectBuildable(rows, {}, true);
    // Every section's rows are in it, each once.
    for (const TActionRow &sectionRow : sectionRows) {
        if (!sectionRow.Name)
            continue;
        const auto named = std::count_if(rows.cbegin(), rows.cend(), [&](const TActionRow &row) {
            return row.Name && qstrcmp(row.Name, sectionRow.Name) == 0;
        });
        EXPECT_EQ(named, 1) << sectionRow.Name;
    }
}

} // namespace
