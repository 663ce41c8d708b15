// The editor's Delete and Move once the messages window that opened it has
// gone: the editor holds the window guarded, so both only close it and
// leave the message where it was.

#include "MessagesWindowRig.h"

#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>

namespace {

class EditorWithoutWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        sms = Add(MakeMessagesEntry(0x3000, msgInboxId, mekMessage, mmkSms, QStringLiteral("+3581")));
        sms->Message.Body = QStringLiteral("Hello");
        BuildTree();
    }

    void TearDown() override
    {
        delete TShortMessageEditForm::Instance();
        MessagesWindowRig::TearDown();
    }

    TMessageData *sms = nullptr;
};

} // namespace

TEST_F(EditorWithoutWindowTest, DeleteAndMoveOnlyCloseTheEditor)
{
    for (const char *command : {"btnDelete", "btnMove"}) {
        SCOPED_TRACE(command);
        TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
        window.MessageList()->setCurrentIndex(window.FindListNode(sms));
        window.OpenCommands().MsgFilesGridDblClick();
        QPointer<TShortMessageEditForm> viewer = TShortMessageEditForm::Instance();
        ASSERT_NE(viewer, nullptr);
        ASSERT_EQ(viewer->ListNode, sms);
        form.reset();
        viewer->Action(command)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(viewer.isNull() || !viewer->isVisible());
        EXPECT_FALSE(sms->MarkedDeleted);
        EXPECT_EQ(sms->ParentId, msgInboxId);
    }
}
