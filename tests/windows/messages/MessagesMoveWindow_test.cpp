// Moving messages in the real window against the simulated agent, whose
// store keeps each message in a folder named after its id, as a phone does:
// a message moved through the dialog, a multimedia message dropped onto a
// folder of the phone tree and a draft sent from Drafts each stay one row,
// on the phone, in the lists, after the next read, in the cache and in a
// backup; and a move cut between the copy and the removal of the original
// is told as a copy, with each of the two listed once at the next read; a
// move whose copy's answer went with the line is told as unsure, and moved
// again takes the phone's copy instead of making a second.

#include "MessagesFolderSimRig.h"

#include "services/messages/phone/EventsThread.h"
#include "services/messages/files/MessageBackup.h"
#include "shell/Main.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QBuffer>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr qint32 kMovedSms = 0x100200;
constexpr qint32 kDroppedMms = 0x100213;
constexpr qint32 kSentDraft = 0x100230;
constexpr qint32 kWaitingSms = 0x100240;
const char *const kWaitingSmsText = "Call me back";
const char *const kMovedSmsText = "Lunch?";
const char *const kDroppedMmsText = "Photos";
const char *const kSentDraftText = "On my way";

QString MailFolderOf(qint32 id)
{
    return QStringLiteral("C:\\System\\Mail\\%1_F\\").arg(id, 8, 16, QLatin1Char('0'));
}

// Every message in a store folder named after it, the multimedia message's
// part files in its folder, and a draft to send.
void KeepMessagesInMailFolders(PhoneDescription &p)
{
    for (SimMessageEntry &e : p.messages.entries) {
        if (e.entryType == kSimMessageType)
            e.folder = MailFolderOf(qint32(e.id));
    }
    for (const char *name : {"pic.jpg", "text.txt"}) {
        PhoneFile file;
        file.path = MailFolderOf(kDroppedMms) + QLatin1String(name);
        file.data = QByteArray(name);
        file.modified = QDateTime(QDate(2007, 6, 3), QTime(9, 0));
        p.files.append(file);
    }
    SimMessageEntry draft;
    draft.id = quint32(kSentDraft);
    draft.parent = quint32(msgDraftsId);
    draft.entryType = kSimMessageType;
    draft.mtm = kSimSmsMtm;
    draft.description = QString::fromLatin1(kSentDraftText);
    draft.details = QStringLiteral("Anna");
    draft.body = draft.description;
    draft.to = {QStringLiteral("+358405555555")};
    draft.folder = MailFolderOf(kSentDraft);
    p.messages.Add(draft);
    p.messages.Reindex();
}

// Besides, a short message waiting in the Outbox.
void KeepAnUnsentMessage(PhoneDescription &p)
{
    KeepMessagesInMailFolders(p);
    SimMessageEntry waiting;
    waiting.id = quint32(kWaitingSms);
    waiting.parent = quint32(msgOutboxId);
    waiting.entryType = kSimMessageType;
    waiting.mtm = kSimSmsMtm;
    waiting.description = QString::fromLatin1(kWaitingSmsText);
    waiting.details = QStringLiteral("Ben");
    waiting.body = waiting.description;
    waiting.to = {QStringLiteral("+358406666666")};
    waiting.folder = MailFolderOf(kWaitingSms);
    p.messages.Add(waiting);
    p.messages.Reindex();
}

class MessagesMoveWindowTest : public MessagesFolderSimRig
{
protected:
    TMessagesForm *FolderShown(TMessagesForm &window, qint32 folderId)
    {
        return ShowNode(window.FindFolderNode(folderId));
    }

    void Select(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(Messages().FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The move dialog's next showing picks `folderId` and says OK.
    void AnswerMoveDialog(qint32 folderId)
    {
        AnswerDialog<TMoveMsgForm>([folderId](TMoveMsgForm &dialog) {
            for (QTreeWidgetItemIterator it(dialog.FoldersTree()); *it; ++it) {
                if (TMoveMsgForm::FolderOf(*it)->Message.Id == folderId)
                    dialog.FoldersTree()->setCurrentItem(*it);
            }
        });
    }

    // The second-generation phone's inbox with the SMS to move selected.
    TMessagesForm *InboxWithMovedSmsSelected()
    {
        TMessagesForm *window = FolderPage(kSecondGeneration, KeepMessagesInMailFolders);
        if (window)
            window = FolderShown(*window, msgInboxId);
        if (window)
            Select(*window, kMovedSms);
        return window;
    }

    void Drop(TMessagesForm &window, qint32 folderId)
    {
        TTreeNode *target = window.FindFolderNode(folderId);
        ASSERT_NE(target, nullptr);
        int effect = 0;
        bool accept = false;
        form->PhoneTree->PhoneTreeDragOver(window.MessageList(), 0, target, TPhoneTree::dmOnNode, effect, accept);
        ASSERT_TRUE(accept);
        form->PhoneTree->PhoneTreeDragDrop(window.MessageList(), 0, target, TPhoneTree::dmOnNode, effect);
    }

    // The phone's messages below `folderId` with that description.
    QList<quint32> OnPhoneIn(qint32 folderId, const char *description)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            QList<quint32> ids;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.parent == quint32(folderId) && e.description == QLatin1String(description))
                    ids.append(e.id);
            }
            return ids;
        });
    }

    QList<quint32> ChildrenOnPhone(quint32 id)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            QList<quint32> ids;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.parent == id)
                    ids.append(e.id);
            }
            return ids;
        });
    }

    static QList<const TMessageData *> Named(const T7650Messages &tree, const char *description)
    {
        QList<const TMessageData *> found;
        for (int i = 0; i < tree.GetCount(); ++i) {
            if (tree.GetEntry(i)->Message.Description == QLatin1String(description))
                found.append(tree.GetEntry(i));
        }
        return found;
    }

    static int Below(const T7650Messages &tree, qint32 parent)
    {
        int count = 0;
        for (int i = 0; i < tree.GetCount(); ++i)
            count += tree.GetEntry(i)->ParentId == parent ? 1 : 0;
        return count;
    }

    // The rows of the shown list, by entry id.
    static QList<qint32> ListedIds(TMessagesForm &window)
    {
        QList<qint32> ids;
        const QAbstractItemModel *model = window.MessageList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data(TMessageListModel::EntryIdRole).toInt());
        return ids;
    }

    // One entry in the tree, on the phone, in `folderId`, listed there once;
    // once also in the tree saved to the cache and loaded, and in a backup
    // read back.
    void ExpectOneRow(TMessagesForm &window, const char *description, qint32 folderId)
    {
        SCOPED_TRACE(description);
        const QList<quint32> onPhone = OnPhoneIn(folderId, description);
        ASSERT_EQ(onPhone.size(), 1);
        const QList<const TMessageData *> named = Named(Messages(), description);
        ASSERT_EQ(named.size(), 1);
        EXPECT_EQ(quint32(named.first()->Message.Id), onPhone.first());
        EXPECT_EQ(named.first()->ParentId, folderId);
        EXPECT_EQ(named.first()->State, 0);
        TMessagesForm *list = FolderShown(window, folderId);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ListedIds(*list).count(named.first()->Message.Id), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Messages.dat"));
        ASSERT_TRUE(Messages().SaveToDisk(file));
        T7650Messages restarted;
        ASSERT_TRUE(restarted.LoadFromDisk(file));
        EXPECT_EQ(Named(restarted, description).size(), 1);

        QBuffer backup;
        ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
        ASSERT_TRUE(SaveMessagesBackup(Messages(), backup));
        backup.seek(0);
        T7650Messages restored;
        ASSERT_TRUE(LoadMessagesBackup(restored, backup, bmAddAsLocal, QString()));
        EXPECT_EQ(Named(restored, description).size(), 1);
    }
};

} // namespace

TEST_F(MessagesMoveWindowTest, MessagesMovedByTheDialogAndByADropStayOneRowEach)
{
    TMessagesForm *window = FolderPage(kSecondGeneration, KeepMessagesInMailFolders);
    ASSERT_NE(window, nullptr);

    window = FolderShown(*window, msgInboxId);
    ASSERT_NE(window, nullptr);
    Select(*window, kMovedSms);
    AnswerMoveDialog(kFoldersEmpty);
    window->Action("MoveButton")->trigger();
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to move 1 selected message(s)?"),
                                  S("1 of 1 message(s) moved successfully")}));

    window = FolderShown(*window, kFoldersWork);
    ASSERT_NE(window, nullptr);
    Select(*window, kDroppedMms);
    Drop(*window, kFoldersEmpty);

    // The moved multimedia message has the copy's parts, with their paths.
    const QList<quint32> copies = OnPhoneIn(kFoldersEmpty, kDroppedMmsText);
    ASSERT_EQ(copies.size(), 1);
    const TMessageData *mms = Messages().FindEntry(qint32(copies.first()));
    ASSERT_NE(mms, nullptr);
    const QList<quint32> parts = ChildrenOnPhone(copies.first());
    ASSERT_EQ(parts.size(), 2);
    ASSERT_EQ(mms->Children.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(quint32(mms->Children.Get(i)), parts.at(i));
        const TMessageData *part = Messages().FindEntry(mms->Children.Get(i));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Message.PhoneFolder, MailFolderOf(qint32(copies.first())));
    }
    EXPECT_EQ(Messages().FindEntry(0x100214), nullptr);
    EXPECT_EQ(Messages().FindEntry(0x100215), nullptr);

    // The folder's information read, then every folder's.
    window = FolderShown(*window, kFoldersEmpty);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadFolderInfoItem"));
    EXPECT_EQ(ListedIds(*window).size(), 2);
    ExpectOneRow(*window, kMovedSmsText, kFoldersEmpty);
    ExpectOneRow(*window, kDroppedMmsText, kFoldersEmpty);
    EXPECT_EQ(Below(Messages(), mms->Message.Id), 2);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    ExpectOneRow(*window, kMovedSmsText, kFoldersEmpty);
    ExpectOneRow(*window, kDroppedMmsText, kFoldersEmpty);
    EXPECT_EQ(Below(Messages(), mms->Message.Id), 2);
    EXPECT_EQ(Messages().GetFolderTotals(kFoldersEmpty).Messages, 2);
    EXPECT_EQ(Messages().GetFolderTotals(kFoldersWork).Messages, 2);
    EXPECT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
}

TEST_F(MessagesMoveWindowTest, ADraftSentFromDraftsLeavesNoRowInTheOutbox)
{
    TMessagesForm *window = FolderPage(kSecondGeneration, KeepMessagesInMailFolders);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgDraftsId);
    ASSERT_NE(window, nullptr);
    Select(*window, kSentDraft);
    // The send itself is what this test follows, not the billable question.
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    window->Action("SendButton")->trigger();
    ASSERT_EQ(OnPhoneIn(msgSentId, kSentDraftText).size(), 1);

    // The phone reports the message moved into Sent.
    T7650Messages &messages = Messages();
    messages.Poll();
    messages.HandOverEvents();
    ASSERT_TRUE(WaitFor([&] { return messages.EventsThread->Events().GetCount() == 0; }, 5000));

    ExpectOneRow(*window, kSentDraftText, msgSentId);
    window = FolderShown(*window, msgOutboxId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ListedIds(*window).isEmpty());
    EXPECT_EQ(messages.GetFolderTotals(msgOutboxId).Messages, 0);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    ExpectOneRow(*window, kSentDraftText, msgSentId);
}

// The program cannot tell whether the phone removed the original before
// the line went: the move is told as unsure, not as a copy.
TEST_F(MessagesMoveWindowTest, AMoveCutBetweenCopyAndRemovalIsToldAsUnsureAndListsEachOnce)
{
    TMessagesForm *window = InboxWithMovedSmsSelected();
    ASSERT_NE(window, nullptr);
    // The line goes once the copy is made, before the original is removed.
    sim->HangUpAt(AgentRequest::MoveMessageEntry);
    AnswerMoveDialog(kFoldersEmpty);
    window->Action("MoveButton")->trigger();

    ASSERT_EQ(boxes.size(), 2);
    // Nothing surely moved: the box says only what may have happened.
    EXPECT_EQ(boxes.at(1), S("Connection lost. 1 message(s) may have been moved to \"Empty\". Both folders are "
                             "read again at the next connection; moved again, a message the phone copied already "
                             "is not copied twice."));
    EXPECT_EQ(OnPhoneIn(msgInboxId, kMovedSmsText), QList<quint32>{quint32(kMovedSms)});
    ASSERT_EQ(OnPhoneIn(kFoldersEmpty, kMovedSmsText).size(), 1);
    EXPECT_TRUE(ListedIds(*window).contains(kMovedSms));

    // The phone back: the next read lists the original and the copy, each
    // once and on the phone.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    const QList<const TMessageData *> named = Named(Messages(), kMovedSmsText);
    ASSERT_EQ(named.size(), 2);
    for (const TMessageData *entry : named) {
        EXPECT_EQ(entry->State, 0);
        EXPECT_EQ(entry->ParentId, entry->Message.Id == kMovedSms ? msgInboxId : kFoldersEmpty);
    }
    for (qint32 folder : {qint32(msgInboxId), kFoldersEmpty}) {
        window = FolderShown(*window, folder);
        ASSERT_NE(window, nullptr);
        int listed = 0;
        for (qint32 id : ListedIds(*window))
            listed += Messages().FindEntry(id)->Message.Description == QLatin1String(kMovedSmsText) ? 1 : 0;
        EXPECT_EQ(listed, 1) << folder;
    }
}

TEST_F(MessagesMoveWindowTest, ADropWhoseMoveIsCutSaysOnlyThatItMayHaveMoved)
{
    TMessagesForm *window = InboxWithMovedSmsSelected();
    ASSERT_NE(window, nullptr);
    sim->HangUpAt(AgentRequest::MoveMessageEntry);
    Drop(*window, kFoldersEmpty);

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith(S("Connection lost. 1 message(s) may have been moved to \"Empty\".")));
    EXPECT_TRUE(ListedIds(*window).contains(kMovedSms));
}

TEST_F(MessagesMoveWindowTest, AMoveWhoseCopyAnswerIsLostIsToldAsUnsureAndMovedAgainWithoutASecondCopy)
{
    TMessagesForm *window = InboxWithMovedSmsSelected();
    ASSERT_NE(window, nullptr);
    // The phone makes the copy; its answer goes with the line.
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    AnswerMoveDialog(kFoldersEmpty);
    window->Action("MoveButton")->trigger();

    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(1), S("Connection lost. 1 message(s) may have been moved to \"Empty\". Both folders are read "
                             "again at the next connection; moved again, a message the phone copied already is not "
                             "copied twice."));
    EXPECT_EQ(OnPhoneIn(msgInboxId, kMovedSmsText), QList<quint32>{quint32(kMovedSms)});
    const QList<quint32> copies = OnPhoneIn(kFoldersEmpty, kMovedSmsText);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(ListedIds(*window).contains(kMovedSms));

    // The phone back: both folders are read, the copy listed in the target.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    const TMessageData *copy = Messages().FindEntry(qint32(copies.first()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ParentId, kFoldersEmpty);
    EXPECT_EQ(copy->State, 0);

    // Moved again, the message leaves the Inbox and the target holds it once.
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgInboxId);
    ASSERT_NE(window, nullptr);
    Select(*window, kMovedSms);
    boxes.clear();
    sim->ClearRequests();
    AnswerMoveDialog(kFoldersEmpty);
    window->Action("MoveButton")->trigger();
    for (const SimFrame &frame : sim->Requests())
        EXPECT_NE(frame.Request(), AgentRequest::CopyMessageEntry);
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to move 1 selected message(s)?"),
                                  S("1 of 1 message(s) moved successfully")}));
    EXPECT_TRUE(OnPhoneIn(msgInboxId, kMovedSmsText).isEmpty());
    EXPECT_EQ(OnPhoneIn(kFoldersEmpty, kMovedSmsText), copies);
    ExpectOneRow(*window, kMovedSmsText, kFoldersEmpty);
}

// Send on a draft whose move into the Outbox lost the copy's answer with the
// line: the user is told it was not sent, and sent again once the phone is
// back, the message goes once, and no draft or unsent copy is left.
TEST_F(MessagesMoveWindowTest, ADraftWhoseMoveToTheOutboxWasCutIsToldAndGoesOnceWhenSentAgain)
{
    TMessagesForm *window = FolderPage(kSecondGeneration, KeepMessagesInMailFolders);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgDraftsId);
    ASSERT_NE(window, nullptr);
    Select(*window, kSentDraft);
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    boxes.clear();
    window->Action("SendButton")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(S("Connection lost. The message may have been moved to the Outbox, but it "
                                           "was not sent.")))
        << boxes.first().toStdString();
    EXPECT_TRUE(OnPhoneIn(msgSentId, kSentDraftText).isEmpty());

    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgDraftsId);
    ASSERT_NE(window, nullptr);
    Select(*window, kSentDraft);
    boxes.clear();
    window->Action("SendButton")->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(OnPhoneIn(msgSentId, kSentDraftText).size(), 1);
    EXPECT_TRUE(OnPhoneIn(msgDraftsId, kSentDraftText).isEmpty());
    EXPECT_TRUE(OnPhoneIn(msgOutboxId, kSentDraftText).isEmpty());
}

// Send on a draft whose removal from Drafts the phone refused (in use): the
// user is told that it was copied and not sent; sent again, the draft goes,
// the copy the phone made is sent, and no twin is left in the Outbox.
TEST_F(MessagesMoveWindowTest, ADraftThePhoneKeptBesideItsCopyIsToldAndGoesOnceWhenSentAgain)
{
    TMessagesForm *window = FolderPage(kSecondGeneration, KeepMessagesInMailFolders);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgDraftsId);
    ASSERT_NE(window, nullptr);
    Select(*window, kSentDraft);
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    // KErrInUse, as the agent sends a negative status.
    sim->RefuseRequest(AgentRequest::MoveMessageEntry, QByteArray::fromHex("fff2"));
    window->Action("SendButton")->trigger();
    EXPECT_EQ(boxes, QStringList{S("The phone copied the message to the Outbox but kept it in Drafts as well; it "
                                   "was not sent. Send it again to finish.")});
    EXPECT_TRUE(OnPhoneIn(msgSentId, kSentDraftText).isEmpty());
    EXPECT_EQ(OnPhoneIn(msgOutboxId, kSentDraftText).size(), 1);

    window = FolderShown(*window, msgDraftsId);
    ASSERT_NE(window, nullptr);
    Select(*window, kSentDraft);
    boxes.clear();
    sim->ClearRequests();
    window->Action("SendButton")->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    for (const SimFrame &frame : sim->Requests())
        EXPECT_NE(frame.Request(), AgentRequest::CopyMessageEntry);
    EXPECT_EQ(OnPhoneIn(msgSentId, kSentDraftText).size(), 1);
    EXPECT_TRUE(OnPhoneIn(msgDraftsId, kSentDraftText).isEmpty());
    EXPECT_TRUE(OnPhoneIn(msgOutboxId, kSentDraftText).isEmpty());
}

// Send on an Outbox row whose answer went with the line after the phone
// sent it: the user is told it may have been sent, not that it failed; the
// phone back, the list shows it in Sent, the user is told so once, and no
// row is left in the Outbox to send it again.
TEST_F(MessagesMoveWindowTest, AnOutboxSendWhoseAnswerWasLostIsToldAsUnsureAndFoundInSent)
{
    TMessagesForm *window = FolderPage(kSecondGeneration, KeepAnUnsentMessage);
    ASSERT_NE(window, nullptr);
    window = FolderShown(*window, msgOutboxId);
    ASSERT_NE(window, nullptr);
    Select(*window, kWaitingSms);
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    sim->DropReplyAt(AgentRequest::SendMessageEntry);
    window->Action("SendButton")->trigger();
    EXPECT_EQ(boxes, QStringList{S("Connection lost. The message may have been sent.\nThe Outbox and Sent folders "
                                   "are read again at the next connection; sent again, a message the phone holds is "
                                   "not sent twice.")});
    ASSERT_EQ(OnPhoneIn(msgSentId, kWaitingSmsText).size(), 1);

    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }));
    boxes.clear();
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{S("1 message(s) that a lost connection cut off while they were written were found "
                                   "whole on the phone and kept.\n\"Sent\" folder: 1")});
    window = FolderShown(*window, msgOutboxId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ListedIds(*window).isEmpty());
    ExpectOneRow(*window, kWaitingSmsText, msgSentId);
    EXPECT_EQ(OnPhoneIn(msgSentId, kWaitingSmsText).size(), 1);
}
