// The table exports of the real to-do window: the listed to-dos go to the
// file the dialog gives, and the outcome is told.

#include "shell/FileDialogs.h"
#include "support/TestFiles.h"
#include "tests/support/TestText.h"
#include "ToDoWindowFixture.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

using ToDoExportWindow = ToDoWindowFixture;

// Checks the window's table exports through its own menu actions. Triggering the HTML item takes a
// path from the replaced file dialog, writes the page there and reports the count through the
// replaced message box, all before trigger() returns. The second test only asks whether sixteen
// exchange items have a handler and runs none of them.
TEST_F(ToDoExportWindow, TheHtmlCommandWritesTheListedToDos)
{
    MakePhone();
    AddToDo(S("Water the plants"), 1);
    AddToDo(S("Pay the rent"), 2);
    QStringList boxes;
    services.MessageBox = [&boxes](QWidget *, int, const QString &text, int) {
        boxes << text;
        return 0;
    };
    Open();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tasks.html"));
    QString title;
    // Set after Open() has built the form, so the command has to look the dialog up in the
    // fixture's services when it runs.
    services.FileDialog = [&](QWidget *, const TFileDialogSetup &dialog) {
        title = dialog.Title;
        return QStringList{path};
    };
    QAction *command = window->Actions().Action("ExportHTMLItem");
    ASSERT_NE(command, nullptr);
    // trigger() does nothing on a disabled action, which would otherwise show only as a missing
    // file further down.
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(title, S("Export to HTML file"));
    const QByteArray page = ReadFile(path);
    EXPECT_TRUE(page.contains("Water the plants"));
    EXPECT_TRUE(page.contains("Pay the rent"));
    EXPECT_TRUE(page.contains("Tasks - Zandrel"));
    EXPECT_EQ(boxes, QStringList{S("2 entries were exported successfully")});
}

// Every export and desktop-exchange item of the menus runs a command.
TEST_F(ToDoExportWindow, EveryExchangeItemHasItsCommand)
{
    MakePhone();
    Open();
    for (const char *name :
         {"ImportOutlookSelectedItem", "ImportOutlookDefaultItem", "ImportOutlookCustomItem",
          "ExportOutlookSelectedItem", "ExportOutlookDefaultItem", "ExportOutlookCustomItem", "ExportCSVItem",
          "ExportExcelItem", "ExportTextTabItem", "ExportTextFixedItem", "ExportHTMLItem", "ExportSYLKItem",
          "ExportRTFItem", "ExportDIFItem", "ExportXMLItem", "ExportDBFItem"})
        EXPECT_TRUE(window->Actions().HasHandler(name)) << name;
}

} // namespace
