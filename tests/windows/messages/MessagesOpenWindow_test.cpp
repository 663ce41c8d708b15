// The messages window's list opens short messages in the editor: Enter on
// an unread message of a phone without a link opens it read-only and marks
// the computer's copy read when the phone never had it; the new-message
// button opens an empty editor.

#include "MessagesWindowRig.h"

#include "shell/WindowMessages.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Puts one unread message in the rig, opens the messages window on the Inbox node and checks the
// editor that a key press or the new-message action brings up. The tests reach that editor through
// TShortMessageEditForm::Instance(), which outlives a test body, so the tear-down deletes it and
// the next test starts without one. The last test sends its message to the messages window and
// looks for the effect in the editor.
class MessagesOpenWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        sms = Add(MakeMessagesEntry(0x3000, msgInboxId, mekMessage, mmkSms, QStringLiteral("+3581")));
        sms->Message.UnreadFlag = true;
        sms->Message.Body = QStringLiteral("Hello");
        // State 1 marks an entry kept only on the computer.
        sms->State = 1;
        BuildTree();
    }

    void TearDown() override
    {
        // The editor refers to the rig's phone, so it goes before the rig is taken down; deleting
        // null is harmless when a test stopped before opening it.
        delete TShortMessageEditForm::Instance();
        MessagesWindowRig::TearDown();
    }

    TMessageData *sms = nullptr;
};

TEST_F(MessagesOpenWindowTest, EnterOpensTheFocusedMessageReadOnly)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    const QModelIndex row = window.FindListNode(sms);
    ASSERT_TRUE(row.isValid());
    window.MessageList()->setCurrentIndex(row);
    QTest::keyClick(window.MessageList(), Qt::Key_Return);
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::ViewMode));
    EXPECT_EQ(editor->EntryId, 0x3000);
    EXPECT_FALSE(sms->Message.UnreadFlag);
}

TEST_F(MessagesOpenWindowTest, NewMessageButtonOpensAnEmptyEditor)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    ASSERT_TRUE(window.Action("NewSMSItem")->isEnabled());
    window.Action("NewSMSItem")->trigger();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::NewMode));
    EXPECT_EQ(editor->Phone(), &phone);
    EXPECT_TRUE(editor->HasChangeListener());
}

TEST_F(MessagesOpenWindowTest, PhoneStatusMessageReachesTheEditorsButtons)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    window.Action("NewSMSItem")->trigger();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    // The empty clipboard gives a known disabled start; text left there earlier could enable the
    // button before the message is sent.
    QApplication::clipboard()->clear();
    editor->UpdateButtons();
    ASSERT_FALSE(editor->Action("btnPaste")->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("text"));
    SendWindowMessage(&window, WM_UPDATE_PHONE_STATUS);
    EXPECT_TRUE(editor->Action("btnPaste")->isEnabled());
}

} // namespace
