// The keys of the messages window's grids against the simulated agent:
// which command each runs, and that a key whose command is not available
// does nothing.

#include "MessagesFolderSimRig.h"

#include "phonesim/SimBytes.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageView.h"

#include <QTest>

namespace {

// Sends key presses to the message list, folder grid and parts list of a messages window that the
// inherited rig drives over a simulated phone. Each test shows a page, focuses or selects its row,
// then presses the key, because the commands act on the current selection. Results are read from
// three sides: the entry's MarkedDeleted flag, the requests and entries on the simulated phone,
// and the texts gathered in boxes. ShowNode returns the window to use from then on, so the pointer
// is taken again after each change of page.
constexpr qint32 kKeysInboxMessage = 0x100200;
// A part of message 0x100213, which the last test opens from the kFoldersWork folder.
constexpr qint32 kKeysPicture = 0x100214;

class MessagesKeysTest : public MessagesFolderSimRig
{
protected:
    // The message must be listed on the page now shown, or no valid row is found. A failed ASSERT
    // leaves only this helper, not the calling test.
    void SelectMessage(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(Messages().FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                                        | QItemSelectionModel::Rows);
    }

    // A negative row means the list does not hold the entry.
    bool Listed(TMessagesForm &window, qint32 id) const { return window.MessageRows()->RowOfEntry(id) >= 0; }
};

} // namespace

TEST_F(MessagesKeysTest, DeleteMarksShiftDeleteRemovesForGoodAndCtrlUUndeletes)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    // With both switches off, the later Shift+Delete leaves only its result text in boxes, with no
    // question before it.
    window->ShowDeletedDialog = false;
    OptionsModel().SMS.ConfirmMessageDeletion = false;

    SelectMessage(*window, kKeysInboxMessage);
    QTest::keyClick(window->MessageList(), Qt::Key_Delete);
    EXPECT_TRUE(Messages().FindEntry(kKeysInboxMessage)->MarkedDeleted);
    EXPECT_FALSE(Listed(*window, kKeysInboxMessage));
    // Plain Delete only sets the mark here: no move request has reached the phone.
    EXPECT_TRUE(Payloads(AgentRequest::MoveMessageEntry).isEmpty());

    window = ShowNode(phone->Nodes().MessagesDeletedNode);
    ASSERT_NE(window, nullptr);
    SelectMessage(*window, kKeysInboxMessage);
    QTest::keyClick(window->MessageList(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(Messages().FindEntry(kKeysInboxMessage)->MarkedDeleted);
    EXPECT_FALSE(Listed(*window, kKeysInboxMessage));

    // In the message's own folder, for good and with its parent named.
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    SelectMessage(*window, kKeysInboxMessage);
    QTest::keyClick(window->MessageList(), Qt::Key_Delete, Qt::ShiftModifier);
    // Payloads was empty after the plain Delete, so the one entry expected here belongs to the
    // removal for good. It holds two big-endian 32-bit values: the message id at byte 0 and its
    // parent's id at byte 4.
    const QList<QByteArray> deletes = Payloads(AgentRequest::MoveMessageEntry);
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 0), quint32(kKeysInboxMessage));
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 4), quint32(msgInboxId));
    EXPECT_FALSE(OnPhone(quint32(kKeysInboxMessage)));
    EXPECT_EQ(boxes, QStringList{S("1 of 1 message(s) deleted successfully")});

    // An empty list: the command is not available and nothing is asked.
    boxes.clear();
    QTest::keyClick(window->MessageList(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(MessagesKeysTest, EnterOpensTheFolderAndDeleteOnlyWhereTheButtonAllowsIt)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    Focus(*window, kFoldersWork);
    QTest::keyClick(window->FolderGrid(), Qt::Key_Return);
    TTreeNode *work = window->FindFolderNode(kFoldersWork);
    // The tree's focus may move only after the key event returns, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return form->PhoneTree->FocusedNode() == work; }, 5000));
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);

    Focus(*window, msgInboxId);
    QTest::keyClick(window->FolderGrid(), Qt::Key_Delete);
    EXPECT_TRUE(boxes.isEmpty()) << "a standard folder is not offered";

    Focus(*window, kFoldersEmpty);
    QTest::keyClick(window->FolderGrid(), Qt::Key_Delete);
    // The question comes first, then the result, in the order they were shown.
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete \"Empty\"?"),
                                  S("Folder \"Empty\" deleted successfully")}));
    EXPECT_FALSE(OnPhone(quint32(kFoldersEmpty)));
}

TEST_F(MessagesKeysTest, DeleteInThePartsListMarksTheSelectedPart)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    window = ShowNode(window->FindFolderNode(kFoldersWork));
    ASSERT_NE(window, nullptr);
    SelectMessage(*window, 0x100213);
    TMessageView &view = *window->View();
    const int row = view.Parts().RowOfEntry(Messages().FindEntry(kKeysPicture));
    ASSERT_GE(row, 0);
    // The Rows flag widens the selection from this one cell to the whole row.
    view.PartsGrid()->selectionModel()->setCurrentIndex(view.Parts().index(row, TMessagePartsModel::ColumnDetails),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view.PartsGrid(), Qt::Key_Delete);
    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete 1 selected file(s)?")});
    // The part is still found by its id: it is marked, not dropped from the entries.
    EXPECT_TRUE(Messages().FindEntry(kKeysPicture)->MarkedDeleted);
}
