// The table exports in the real main window against the simulated agent:
// the folders' information read, the Inbox shown, and its messages written
// in each of the ten formats.

#include "MessagesSimWindowRig.h"

#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/messages/MessageTableExport.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// Reads a simulated phone's messages into the real main window and runs the table export commands
// over the Inbox one after another. The file dialog is replaced by a function that accepts the
// proposed name, so the test can find each file and check it beside the success text.
class MessagesExportSimTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        boxAnswer = QMessageBox::Ok;
        // Joins the proposed name and extension, so "Inbox" and "csv" give Inbox.csv in the
        // temporary folder and formats do not overwrite each other.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            return QStringList{folder.filePath(dialog.FileName + QLatin1Char('.') + dialog.DefaultExt)};
        };
        ASSERT_TRUE(Arrive("messageparts.json"));
    }

    QTemporaryDir folder;
};

TEST_F(MessagesExportSimTest, TheInboxIsExportedInEveryFormat)
{
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    const int shown = window->VisibleMessageCount();
    ASSERT_GT(shown, 2);
    const QString success = S("%1 entries were exported successfully").arg(shown);
    for (const TTableExportMenuCommand &command : TableFileMenu()) {
        SCOPED_TRACE(command.ItemName);
        boxes.clear();
        window->Action(command.ItemName)->trigger();
        EXPECT_EQ(boxes, QStringList{success});
        // QFileInfo gives size 0 for a file that does not exist, so this catches a missing file as
        // well as an empty one.
        EXPECT_GT(QFileInfo(folder.filePath(S("Inbox.") + QLatin1String(command.DefaultExt))).size(), 0);
    }
    EXPECT_EQ(form->BusyCount(), 0);
    const QByteArray csv = ReadFile(folder.filePath(S("Inbox.csv")));
    EXPECT_TRUE(csv.contains("Hello Ann, see you at 8.")) << csv.left(400).toStdString();
}

} // namespace
