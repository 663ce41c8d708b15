// The editor's Delete and Move in view mode against the simulated agent,
// through the messages window that opened it: the notice's Cancel keeps
// everything, a list showing another folder deletes nothing, a delete takes
// the shown message's row and focuses its neighbour, a refused delete for
// good is told, and Move moves the shown message even after the list's
// focus has moved on.

#include "MessagesListSimRig.h"

#include "link/transport/AgentRequests.h"
#include "shell/SharedDialogs.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// These tests drive the editor's delete and move actions in view mode while a messages list is
// open behind it. Each shows a list, opens a message through View, sets up the conditions of the
// case and triggers the viewer's own action. The outcome is then compared between the viewer, the
// program's message store, the list's rows and, where it matters, the simulated phone. Modal
// dialogs block the trigger, so their answers are queued with a zero timer beforehand.
constexpr qint32 kInboxMail = 0x100101;
constexpr qint32 kInboxBio = 0x100102;

class MessageViewCommandsTest : public MessagesListSimRig
{
protected:
    // The message opened read-only from the list, as a double click opens it.
    TShortMessageEditForm *View(TMessagesForm &window, qint32 id)
    {
        // A viewer left from an earlier step would make the check below pass without the double
        // click having opened anything.
        delete TShortMessageEditForm::Instance();
        Focus(window, id);
        window.OpenCommands().MsgFilesGridDblClick();
        TShortMessageEditForm *viewer = TShortMessageEditForm::Instance();
        // A form opened for editing counts as a failure too: the caller's check for null stops the
        // test in both cases.
        if (viewer && viewer->GetEditMode() != TShortMessageEditForm::ViewMode)
            return nullptr;
        return viewer;
    }

    // Answers the notice with the button once it shows.
    void AnswerNotice(bool ok)
    {
        // The timer fires inside the event loop of the modal box, so this has to be called before
        // the trigger; the trigger returns only once the box is answered.
        QTimer::singleShot(0, [ok] {
            auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (ok) {
                box->DefaultButton->click();
            } else {
                box->reject();
            }
        });
    }

    bool InFolderOnPhone(qint32 id, quint32 folder)
    {
        // False means either that the phone has no such entry or that it lies under another
        // parent.
        return sim->WithPhone([id, folder](PhoneDescription &p) {
            const SimMessageEntry *entry = p.messages.Find(quint32(id));
            return entry && entry->parent == folder;
        });
    }

};

} // namespace

TEST_F(MessageViewCommandsTest, DeleteAnsweredCancelKeepsTheEditorAndTheMessage)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    // With this flag on, the delete asks first; the other delete tests turn it off so that no box
    // needs answering.
    window->ShowDeletedDialog = true;
    TShortMessageEditForm *viewer = View(*window, kInboxSms);
    ASSERT_NE(viewer, nullptr);
    AnswerNotice(false);
    viewer->Action("btnDelete")->trigger();
    EXPECT_EQ(TShortMessageEditForm::Instance(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(Messages().FindEntry(kInboxSms)->MarkedDeleted);
    EXPECT_GE(window->MessageRows()->RowOfEntry(kInboxSms), 0);
    // A cancelled notice must not switch itself off, so the next delete asks again.
    EXPECT_TRUE(window->ShowDeletedDialog);
}

TEST_F(MessageViewCommandsTest, DeleteWithAnotherFolderListedClosesWithoutDeleting)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    window->ShowDeletedDialog = false;
    TShortMessageEditForm *viewer = View(*window, kInboxSms);
    ASSERT_NE(viewer, nullptr);
    // The viewer stays open with the Inbox message while the list changes to a folder that has no
    // row for it.
    window = FolderList(msgSentId);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->MessageRows()->rowCount(), 0);
    // The list gets a focus of its own, on a message other than the one in the viewer.
    Focus(*window, 0x100120);
    sim->ClearRequests();
    viewer->Action("btnDelete")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TShortMessageEditForm::Instance(), nullptr);
    EXPECT_FALSE(Messages().FindEntry(kInboxSms)->MarkedDeleted);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MessageViewCommandsTest, DeleteTakesTheShownRowAndFocusesItsNeighbour)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    window->ShowDeletedDialog = false;
    const TMessageListModel &rows = *window->MessageRows();
    TShortMessageEditForm *viewer = View(*window, kInboxSms);
    ASSERT_NE(viewer, nullptr);
    // Row and neighbour are read before the delete, since the row is gone afterwards. The next row
    // is expected, or the previous one for the last: row 0 of 3 gives 1, row 2 of 3 gives 1. The
    // list needs at least two messages.
    const int row = rows.RowOfEntry(kInboxSms);
    const qint32 neighbour =
        rows.EntryAt(row + 1 < rows.rowCount() ? row + 1 : row - 1)->Message.Id;
    viewer->Action("btnDelete")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TShortMessageEditForm::Instance(), nullptr);
    EXPECT_TRUE(Messages().FindEntry(kInboxSms)->MarkedDeleted);
    EXPECT_EQ(rows.RowOfEntry(kInboxSms), -1);
    ASSERT_NE(window->FocusedListMessage(), nullptr);
    EXPECT_EQ(window->FocusedListMessage()->Message.Id, neighbour);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(MessageViewCommandsTest, RefusedDeleteForGoodIsTold)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    window->ShowDeletedDialog = false;
    // This first delete only marks the message: it still lies in the phone's Inbox at the end. The
    // delete from the deleted messages' node is the one that sends the refused request.
    Focus(*window, kInboxSms);
    window->Action("DeleteButton")->trigger();
    window = ShowNode(phone->Nodes().MessagesDeletedNode);
    ASSERT_NE(window, nullptr);
    TShortMessageEditForm *viewer = View(*window, kInboxSms);
    ASSERT_NE(viewer, nullptr);
    // The length is given because the reply starts with a zero byte, at which a plain literal
    // would end.
    sim->RefuseRequest(AgentRequest::MoveMessageEntry, QByteArray("\x00\x00", 2));
    viewer->Action("btnDelete")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(boxes, QStringList{S("Message deleting failed!")});
    EXPECT_NE(Messages().FindEntry(kInboxSms), nullptr);
    EXPECT_GE(window->MessageRows()->RowOfEntry(kInboxSms), 0);
    EXPECT_TRUE(InFolderOnPhone(kInboxSms, msgInboxId));
}

TEST_F(MessageViewCommandsTest, MoveMovesTheShownMessageAfterTheListsFocusMoved)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    TShortMessageEditForm *viewer = View(*window, kInboxSms);
    ASSERT_NE(viewer, nullptr);
    // From here the list's focus and the viewer disagree; a move that followed the list would take
    // this message instead.
    Focus(*window, kInboxBio);
    const qint32 work = 0x100110;
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<TMoveMsgForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The folder is picked by its id and not by its caption or place in the tree; items
        // without a folder are passed over.
        for (QTreeWidgetItemIterator it(dialog->FoldersTree()); *it; ++it) {
            const TMessageData *folder = TMoveMsgForm::FolderOf(*it);
            if (folder && folder->Message.Id == work)
                dialog->FoldersTree()->setCurrentItem(*it);
        }
        dialog->accept();
    });
    viewer->Action("btnMove")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TShortMessageEditForm::Instance(), nullptr);
    EXPECT_FALSE(InFolderOnPhone(kInboxSms, msgInboxId));
    EXPECT_TRUE(InFolderOnPhone(kInboxBio, msgInboxId));
    EXPECT_TRUE(InFolderOnPhone(kInboxMail, msgInboxId));
    EXPECT_EQ(window->MessageRows()->RowOfEntry(kInboxSms), -1);
    EXPECT_GE(window->MessageRows()->RowOfEntry(kInboxBio), 0);
    // The moved message is sought by its folder and the end of its text, so the check does not
    // rely on which id it has after the move.
    bool inWork = false;
    for (int i = 0; i < Messages().GetCount(); ++i) {
        const TMessageData *entry = Messages().GetEntry(i);
        inWork = inWork || (entry->ParentId == work && entry->Message.Body.endsWith(S("See you at 8.")));
    }
    EXPECT_TRUE(inWork);
    EXPECT_EQ(form->BusyCount(), 0);
}
