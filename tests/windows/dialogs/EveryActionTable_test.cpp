// Every window's table of commands, as the windows register them: each row
// can be built where it stands, so that no window loses a command at start.

#include "shell/ActionTable.h"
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

#include <iterator>

namespace {

// The tables this program links; naming their rows here keeps each
// table's registration in the program.
const QList<TActionRow> &(*const LinkedTables[])() = {
    &AppManActionRows,      &CalendarActionRows, &CallsLogActionRows, &GalleryActionRows,
    &MessageViewActionRows, &MessagesActionRows, &SMSEditActionRows,  &SMSViewActionRows,
    &PhonebookActionRows,   &ProfilesActionRows, &ToDoActionRows,
};

TEST(EveryActionTable, EachRowIsNamedOnceSaysWhatItDoesAndFollowsWhatItNames)
{
    QStringList windows;
    for (const TRegisteredActionTable &table : RegisteredActionTables()) {
        SCOPED_TRACE(table.Window);
        windows << QString::fromLatin1(table.Window);
        const QList<TActionRow> &rows = table.Rows();
        EXPECT_FALSE(rows.isEmpty());
        for (const TActionRowFault &fault : TActionTable::CheckRows(rows, table.ToolBars, table.MainWindow))
            ADD_FAILURE() << "row " << fault.Row << ": " << fault.Text.toStdString();
        // A bar is no command.
        for (const TActionRow &row : rows) {
            if (row.Name) {
                EXPECT_FALSE(table.ToolBars.contains(row.Name)) << row.Name;
            }
        }
    }
    windows.sort();
    EXPECT_EQ(windows, QStringList({"TAppManForm", "TCalendarForm", "TCallsLogForm", "TGalleryForm", "TMessageView",
                                    "TMessagesFindForm", "TMessagesForm", "TPhonebookForm", "TProfilesForm",
                                    "TSMSEditForm", "TSMSEditForm view", "TToDoListForm"}));
    EXPECT_EQ(std::size(LinkedTables), 11u);
}

} // namespace
