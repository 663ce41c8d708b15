// "Delete", "Undelete" and moving in the real window against the simulated
// agent: the notice in a folder, deleting for good from "Deleted Items" and
// with the key that needs no "Deleted Items", the move dialog's folders, a
// move through it and by a drop, and what reaches the phone in each case.

#include "MessagesListSimRig.h"

#include "phonesim/SimBytes.h"
#include "shell/SharedDialogs.h"
#include "support/TestText.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageMoveCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Drives the real messages window through its delete, undelete, move and location commands, then
// compares up to three places: the rows of the list, the local message tree and the simulated
// phone. A test opens a folder, selects rows by entry id and triggers a command, clearing the
// recorded requests first where the payloads are checked. Plain message boxes are answered with
// `boxAnswer` and their texts gathered in `boxes`. Modal forms need an answer queued on a zero
// timer before the trigger, because the trigger does not return until the form closes.
class MessagesDeleteWindowTest : public MessagesListSimRig
{
protected:
    void SetUp() override
    {
        MessagesListSimRig::SetUp();
        // Yes lets a confirmation question through, so the tests that expect one also see the
        // command carried out after it.
        boxAnswer = QMessageBox::Yes;
    }

    // Selects in the order given, so the last id also becomes the current row; the undelete test
    // depends on this. A failed ASSERT leaves only this helper, not the test that called it.
    void Select(TMessagesForm &window, const QList<qint32> &ids)
    {
        QItemSelectionModel *selection = window.MessageList()->selectionModel();
        selection->clearSelection();
        for (qint32 id : ids) {
            const QModelIndex row = window.FindListNode(PhoneMessages(*phone)->FindEntry(id));
            ASSERT_TRUE(row.isValid()) << id;
            // Select without Clear adds to the rows already chosen; ClearAndSelect would keep the
            // last id alone.
            selection->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // A negative row means the list does not show the entry, though the tree may still hold it, as
    // it does for a message marked deleted.
    bool Listed(TMessagesForm &window, qint32 id) const { return window.MessageRows()->RowOfEntry(id) >= 0; }

    // Deleting for good goes out as MoveMessageEntry, one request for each message, so an empty
    // list shows that a command stayed local.
    QList<QByteArray> Deletes() const { return Payloads(AgentRequest::MoveMessageEntry); }

    // Answers the notice once it shows: ticks its box when asked and
    // presses OK. Empty `notice` when none showed.
    void AnswerNotice(bool dontShowAgain)
    {
        notice.clear();
        // Fires in the event loop of the notice, so it has to be queued before the trigger. The
        // flag is captured by value because this helper has returned by then.
        QTimer::singleShot(0, [this, dontShowAgain] {
            auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            notice = box->Message->text();
            // The box must be ticked before the click, which closes the notice and ends the
            // choice.
            box->CheckBox->setChecked(dontShowAgain);
            box->DefaultButton->click();
        });
    }

    QString notice;
};

} // namespace

TEST_F(MessagesDeleteWindowTest, DeleteInAFolderOnlyMarksAndShowsTheNoticeUntilTicked)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    sim->ClearRequests();
    struct Step
    {
        qint32 id;
        bool noticeShown;
        bool tick;
    };
    // Each step relies on the one before: the first notice is closed unticked, so the second
    // delete shows it again; that one is ticked, so the third delete shows none.
    for (const Step &step : {Step{0x100100, true, false}, Step{0x100101, true, true}, Step{0x100102, false, false}}) {
        SCOPED_TRACE(step.id);
        Select(*window, {step.id});
        if (step.noticeShown)
            AnswerNotice(step.tick);
        window->Action("DeleteButton")->trigger();
        // If no notice came up, the queued answer runs here and fails in its own step instead of
        // catching a dialog of the next one.
        QApplication::processEvents();
        EXPECT_EQ(notice.startsWith(S("These messages will be moved to \"Deleted items\" folder")), step.noticeShown);
        // The row leaves the Inbox, but the entry stays in the tree with its mark set and the
        // phone still holds the message.
        EXPECT_FALSE(Listed(*window, step.id));
        const TMessageData *entry = PhoneMessages(*phone)->FindEntry(step.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->MarkedDeleted);
        EXPECT_TRUE(OnPhone(step.id));
        // The third step queues no answer, so nothing else would clear the text of the second one,
        // and it would pass for a notice shown.
        notice.clear();
    }
    EXPECT_FALSE(window->ShowDeletedDialog);
    EXPECT_TRUE(Deletes().isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(MessagesDeleteWindowTest, DeleteInDeletedItemsRemovesForGoodAndCountsThem)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    // With the notice off, the trigger below opens no modal form that would wait for an answer.
    window->ShowDeletedDialog = false;
    Select(*window, {0x100100, 0x100101});
    window->Action("DeleteButton")->trigger();
    window = ShowNode(phone->Nodes().MessagesDeletedNode);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Listed(*window, 0x100100));
    // With the question off, the result text is the only box expected.
    OptionsModel().SMS.ConfirmMessageDeletion = false;
    sim->ClearRequests();
    Select(*window, {0x100100, 0x100101});
    window->Action("DeleteMessageItem")->trigger();

    EXPECT_EQ(boxes, QStringList{S("2 of 2 message(s) deleted successfully")});
    EXPECT_EQ(Deletes().size(), 2);
    for (qint32 id : {0x100100, 0x100101}) {
        EXPECT_FALSE(OnPhone(id));
        EXPECT_EQ(PhoneMessages(*phone)->FindEntry(id), nullptr);
        EXPECT_FALSE(Listed(*window, id));
    }
    // A busy count above zero or an override cursor still set would outlast the command and leave
    // the program looking busy.
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MessagesDeleteWindowTest, DeleteWithoutTheWindowAsSenderIsForGoodAndAsksFirst)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    OptionsModel().SMS.ConfirmMessageDeletion = true;
    sim->ClearRequests();
    Select(*window, {0x100102});
    // Called with false instead of through the DeleteButton action, this deletes straight from the
    // Inbox, without first marking the message.
    window->DeleteCommands().DeleteButtonClick(false);

    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete 1 selected message(s) permanently?"),
                                  S("1 of 1 message(s) deleted successfully")}));
    const QList<QByteArray> deletes = Deletes();
    ASSERT_EQ(deletes.size(), 1);
    // The payload starts with two big-endian 32-bit numbers: the message id at offset 0, here the
    // bytes 00 10 01 02, and the folder that holds the message at offset 4.
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 0), quint32(0x100102));
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 4), quint32(msgInboxId));
    EXPECT_FALSE(OnPhone(0x100102));
    EXPECT_FALSE(Listed(*window, 0x100102));
}

TEST_F(MessagesDeleteWindowTest, UndeleteTakesTheRowsOutAndFocusesTheOneAfter)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    window->ShowDeletedDialog = false;
    Select(*window, {0x100100, 0x100101, 0x100102, 0x100103});
    window->Action("DeleteButton")->trigger();
    window = ShowNode(phone->Nodes().MessagesDeletedNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->MessageRows()->rowCount(), 4);
    QList<qint32> rows;
    // The ids are read from the list rather than assumed, so the checks below do not depend on how
    // "Deleted Items" is sorted.
    for (int row = 0; row < 4; ++row)
        rows.append(window->MessageRows()->EntryAt(row)->Message.Id);
    sim->ClearRequests();
    // The first row selected last, so that the list's own choice of a
    // current row after the removal is not the one expected.
    Select(*window, {rows[2], rows[0]});
    ASSERT_TRUE(window->Action("UndeleteItem")->isEnabled());
    window->Action("UndeleteItem")->trigger();

    EXPECT_EQ(window->MessageRows()->rowCount(), 2);
    // Rows 0 and 2 leave, so rows[1] and rows[3] remain. The focus belongs on the row after the
    // last one taken out, which is rows[3], now at index 1.
    EXPECT_EQ(window->MessageRows()->EntryAt(window->MessageList()->currentIndex().row())->Message.Id, rows[3]);
    for (qint32 id : {rows[0], rows[2]}) {
        const TMessageData *entry = PhoneMessages(*phone)->FindEntry(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->MarkedDeleted);
        EXPECT_EQ(entry->FolderKind, mfkInbox);
    }
    // Undelete only clears the local mark; the phone never lost the messages, so it is sent no
    // move.
    EXPECT_TRUE(Deletes().isEmpty());
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Listed(*window, rows[0]));
    EXPECT_TRUE(Listed(*window, rows[2]));
    EXPECT_FALSE(Listed(*window, rows[1]));
}

namespace {

// The folders the dialog offers, in the tree's order.
QList<qint32> OfferedFolders(const TMoveMsgForm &dialog)
{
    QList<qint32> ids;
    // The iterator visits a parent before its children, so the ids compare directly with an
    // expected list in display order.
    for (QTreeWidgetItemIterator it(dialog.FoldersTree()); *it; ++it)
        ids.append(TMoveMsgForm::FolderOf(*it)->Message.Id);
    return ids;
}

} // namespace

TEST_F(MessagesDeleteWindowTest, MoveDialogOffersOnlyTheFoldersTheRuleAllows)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    T7650Messages &messages = *PhoneMessages(*phone);
    // A draft and an outbox message kept on the computer.
    for (const auto &[id, folder] : {std::pair<qint32, qint32>{0x250000, msgDraftsId}, {0x250001, msgOutboxId}}) {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = id;
        entry->ParentId = folder;
        // 1 is the state that LocDiskItem sets in the location test below, and 0 the one
        // LocPhoneItem sets.
        entry->State = 1;
        entry->Message.SetEntryKind(mekMessage);
        messages.AddOrUpdateEntry(std::move(entry), false);
    }
    struct Case
    {
        qint32 message;
        QList<qint32> offered;
    };
    // The folder a message is already in is left out: 0x100100 from the Inbox is not offered the
    // Inbox, and 0x100111 is not offered 0x100110. A draft has no target at all, and an outbox
    // message has only Drafts.
    const Case cases[] = {
        {0x100100, {msgMyFoldersId, 0x100110}},
        {0x100120, {msgInboxId, msgMyFoldersId, 0x100110}},
        {0x250000, {}},
        {0x250001, {msgDraftsId}},
        {0x100111, {msgInboxId, msgMyFoldersId}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const TMessageData *message = messages.FindEntry(c.message);
        ASSERT_NE(message, nullptr);
        TMoveMsgForm dialog;
        // Fills the dialog without running it, so the rule is checked with no modal loop; a new
        // dialog for each case keeps earlier folders out.
        TMessageMoveCommands::FillMoveTargets(dialog, messages, *message);
        EXPECT_EQ(OfferedFolders(dialog), c.offered);
    }
}

TEST_F(MessagesDeleteWindowTest, MoveThroughTheDialogPutsTheMessageInTheFolderOnThePhone)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    Select(*window, {0x100100});
    QList<qint32> offered;
    // Capturing locals by reference works because this runs inside the trigger below, while the
    // dialog is open and the test's frame is alive.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TMoveMsgForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = OfferedFolders(*dialog);
        for (QTreeWidgetItemIterator it(dialog->FoldersTree()); *it; ++it) {
            if (TMoveMsgForm::FolderOf(*it)->Message.Id == 0x100110)
                dialog->FoldersTree()->setCurrentItem(*it);
        }
        dialog->accept();
    });
    window->Action("MoveButton")->trigger();

    EXPECT_EQ(offered, (QList<qint32>{msgMyFoldersId, 0x100110}));
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to move 1 selected message(s)?"),
                                  S("1 of 1 message(s) moved successfully")}));
    EXPECT_FALSE(OnPhone(0x100100));
    // The old id is gone from the phone after the move, so the message is looked for by its new
    // parent and its details, and must be there exactly once.
    const int inWork = sim->WithPhone([](PhoneDescription &p) {
        int n = 0;
        for (const SimMessageEntry &e : p.messages.entries)
            n += e.parent == 0x100110u && e.details == S("+358401234567") ? 1 : 0;
        return n;
    });
    EXPECT_EQ(inWork, 1);
    EXPECT_FALSE(Listed(*window, 0x100100));
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MessagesDeleteWindowTest, DropOntoAFolderMovesWithoutAQuestion)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    Select(*window, {0x100100, 0x100101});
    // Names the target directly, so no dialog opens, and even a full success leaves `boxes` empty.
    window->MoveCommands().MoveSelectedToFolder(0x100110);

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    for (qint32 id : {0x100100, 0x100101}) {
        EXPECT_FALSE(OnPhone(id));
        EXPECT_FALSE(Listed(*window, id));
    }
    // The folder holds one message beforehand, so two moved ones make 1 + 2 = 3.
    EXPECT_EQ(PhoneMessages(*phone)->CountFolderMessages(0x100110, false), 3);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(MessagesDeleteWindowTest, LocationItemsMarkTheSelectionAndShowTheirCheckMarks)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    Select(*window, {0x100100, 0x100101});
    sim->ClearRequests();
    struct Step
    {
        const char *item;
        quint8 state;
        bool phoneChecked;
        bool diskChecked;
    };
    // The second step starts from state 1, so the check marks have to swap: LocDiskItem must lose
    // its mark when LocPhoneItem gains one.
    for (const Step &step : {Step{"LocDiskItem", 1, false, true}, Step{"LocPhoneItem", 0, true, false}}) {
        SCOPED_TRACE(step.item);
        window->Action(step.item)->trigger();
        for (qint32 id : {0x100100, 0x100101}) {
            const TMessageData *entry = PhoneMessages(*phone)->FindEntry(id);
            EXPECT_EQ(entry->State, step.state);
            EXPECT_TRUE(entry->Modified);
        }
        EXPECT_EQ(window->Action("LocPhoneItem")->isChecked(), step.phoneChecked);
        EXPECT_EQ(window->Action("LocDiskItem")->isChecked(), step.diskChecked);
    }
    // Changing the location marks the entries as modified but removes nothing from the phone at
    // this point.
    EXPECT_TRUE(Deletes().isEmpty());
}

TEST_F(MessagesDeleteWindowTest, PhoneTreeTakesTheDropOfMessagesOntoAFolderTheRuleAllows)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    Select(*window, {0x100100});
    TTreeNode *work = window->FindFolderNode(0x100110);
    TTreeNode *drafts = window->FindFolderNode(msgDraftsId);
    ASSERT_NE(work, nullptr);
    ASSERT_NE(drafts, nullptr);
    const struct
    {
        TTreeNode *target;
        bool accepted;
    } cases[] = {{drafts, false}, {work, true}};
    for (const auto &c : cases) {
        int effect = 0;
        // Starts as the opposite of the expected answer, so a handler that leaves `accept`
        // untouched fails: Drafts goes in as true and must come out false.
        bool accept = !c.accepted;
        form->PhoneTree->PhoneTreeDragOver(window->MessageList(), 0, c.target, TPhoneTree::dmOnNode, effect, accept);
        EXPECT_EQ(accept, c.accepted) << c.target->Data().Caption.toStdString();
    }
    int effect = 0;
    bool accept = false;
    // Repeats the drag over the accepted folder first, as in a real drag, and hands the resulting
    // effect on to the drop.
    form->PhoneTree->PhoneTreeDragOver(window->MessageList(), 0, work, TPhoneTree::dmOnNode, effect, accept);
    form->PhoneTree->PhoneTreeDragDrop(window->MessageList(), 0, work, TPhoneTree::dmOnNode, effect);

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_FALSE(OnPhone(0x100100));
    EXPECT_FALSE(Listed(*window, 0x100100));
    EXPECT_EQ(PhoneMessages(*phone)->CountFolderMessages(0x100110, false), 2);
}

// A delete for good whose answer the phone's carried-out removal lost, on a
// line that stays up (false) or with the line (true): the phone is asked
// (now, or by the folder read at the next connection), the user is told
// what may have happened, and deleted again the message leaves the list.
TEST_F(MessagesDeleteWindowTest, ADeleteForGoodWhoseAnswerWasLostIsToldAndSettled)
{
    for (const bool lineLost : {false, true}) {
        SCOPED_TRACE(lineLost ? "with the line" : "on a live line");
        // Each pass uses its own message, because the first pass removes 0x100100 for good.
        const qint32 id = lineLost ? 0x100101 : 0x100100;
        TMessagesForm *window = InboxList();
        ASSERT_NE(window, nullptr);
        window->ShowDeletedDialog = false;
        Select(*window, {id});
        window->Action("DeleteButton")->trigger();
        window = ShowNode(phone->Nodes().MessagesDeletedNode);
        ASSERT_NE(window, nullptr);
        OptionsModel().SMS.ConfirmMessageDeletion = false;
        boxes.clear();
        // Armed only now, after the marking, so that the request hit is the delete for good.
        // DropReplyAt takes the line down with the answer; LoseReplyAt loses the answer alone.
        if (lineLost)
            sim->DropReplyAt(AgentRequest::MoveMessageEntry);
        else
            sim->LoseReplyAt(AgentRequest::MoveMessageEntry);
        Select(*window, {id});
        window->Action("DeleteMessageItem")->trigger();
        EXPECT_FALSE(OnPhone(id));
        if (!lineLost) {
            // On a live line the phone can be asked at once, so the lost answer still ends as an
            // ordinary success.
            EXPECT_EQ(boxes, QStringList{S("1 of 1 message(s) deleted successfully")});
            EXPECT_EQ(PhoneMessages(*phone)->FindEntry(id), nullptr);
            continue;
        }
        // An unconfirmed removal is not counted as done, hence 0 of 1, although the phone no
        // longer holds the message.
        EXPECT_EQ(boxes, QStringList{S("0 of 1 message(s) deleted successfully\nConnection lost. 1 message(s) may "
                                       "have been deleted from the phone. The folder is read again at the next "
                                       "connection.")});
        // The loss must be noticed before the simulator starts again, or the next wait could be
        // met by the old connection.
        ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
        window = ShowNode(phone->Nodes().MessagesDeletedNode);
        ASSERT_NE(window, nullptr);
        boxes.clear();
        // The folder read may already have taken the row out. If it is still listed, deleting it
        // again must report success even though the phone has nothing left to remove.
        if (Listed(*window, id)) {
            Select(*window, {id});
            window->Action("DeleteMessageItem")->trigger();
            EXPECT_EQ(boxes, QStringList{S("1 of 1 message(s) deleted successfully")});
        }
        EXPECT_FALSE(Listed(*window, id));
        EXPECT_EQ(PhoneMessages(*phone)->FindEntry(id), nullptr);
    }
}

// The connection that settles a delete for good whose answer was lost lets
// the message go from the tree, maybe the very one the view shows, and the
// read that follows frees it: the view's next look at its buttons (a phone
// status update posted meanwhile) reads nothing of it.
TEST_F(MessagesDeleteWindowTest, AShownMessageTheTreeLetGoIsReadNoMore)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    T7650Messages &messages = *PhoneMessages(*phone);
    Select(*window, {0x100102});
    window->ShowFocusedMessage();
    TMessageView *view = window->View();
    ASSERT_NE(view, nullptr);
    // Compares pointers: the view shows the tree's own entry, not a copy, so it has to let go when
    // the tree does.
    ASSERT_EQ(view->ShownMessage(), messages.FindEntry(0x100102));

    // The order matters: the entry is first taken out of the tree, and only then are removed
    // entries freed.
    messages.DeleteEntryTree(messages.FindEntry(0x100102));
    messages.ClearRemovedEntries();
    EXPECT_EQ(view->ShownMessage(), nullptr);
    // Takes the place of the posted status update; a view still holding the old pointer would read
    // freed memory here.
    view->UpdateContentButtons();
    EXPECT_FALSE(view->Action("btnSaveContentItem")->isEnabled());
}
