// The messages window's totals against the simulated agent: after a full
// Inbox is gone through message by message, read again and left and shown
// again, the status line still counts what the list holds.

#include "MessagesListSimRig.h"

#include "services/messages/phone/EventsThread.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListModel.h"

#include <QAbstractItemModel>

namespace {

constexpr int kInboxMessages = 210;

class MessagesStatusWindowTest : public MessagesListSimRig
{
protected:
    // Fills the phone's Inbox with short messages up to `count`.
    void FillInbox(int count)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            int held = 0;
            for (const SimMessageEntry &entry : p.messages.entries)
                held += entry.parent == quint32(msgInboxId) && entry.entryType == kSimMessageType ? 1 : 0;
            for (int i = held; i < count; ++i) {
                SimMessageEntry sms;
                sms.id = 0x300000 + quint32(i);
                sms.parent = msgInboxId;
                sms.entryType = kSimMessageType;
                sms.mtm = kSimSmsMtm;
                sms.unread = i % 3 == 0;
                sms.description = QStringLiteral("Message %1").arg(i);
                sms.body = sms.description;
                sms.date = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(60 * i);
                p.messages.Add(sms);
            }
            p.messages.Reindex();
        });
    }

    static QString Total(int count) { return QStringLiteral("Total: <font color=\"clBlue\">%1 (").arg(count); }
};

} // namespace

TEST_F(MessagesStatusWindowTest, TheInboxTotalCountsTheListAfterACycleThroughIt)
{
    FillInbox(kInboxMessages);
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->VisibleMessageCount(), kInboxMessages);
    EXPECT_TRUE(window->FilesBar()->PanelText(1).startsWith(Total(kInboxMessages)))
        << window->FilesBar()->PanelText(1).toStdString();

    // Every message in turn, from the first round to the first again.
    const QAbstractItemModel *model = window->MessageList()->model();
    for (int row = 0; row <= model->rowCount(); ++row) {
        const qint32 id = model->index(row % model->rowCount(), 0).data(TMessageListModel::EntryIdRole).toInt();
        Focus(*window, id);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(window->FilesBar()->PanelText(1).startsWith(Total(kInboxMessages)))
        << window->FilesBar()->PanelText(1).toStdString();

    // Read again, away to another folder and back.
    window = InboxList();
    ASSERT_NE(window, nullptr);
    window = ShowNode(window->FindFolderNode(msgDraftsId));
    ASSERT_NE(window, nullptr);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->VisibleMessageCount(), kInboxMessages);
    EXPECT_TRUE(window->FilesBar()->PanelText(1).startsWith(Total(kInboxMessages)))
        << window->FilesBar()->PanelText(1).toStdString();
    EXPECT_EQ(PhoneMessages(*phone)->CountChildren(msgInboxId).Messages, kInboxMessages);

    // A message comes in while the Inbox is shown, and the Inbox is read
    // again: one more, counted once.
    FillInbox(kInboxMessages + 1);
    T7650Messages *messages = PhoneMessages(*phone);
    sim->WithPhone([&](PhoneDescription &p) {
        p.messages.events.append({1, 0x300000 + quint32(kInboxMessages), quint32(msgInboxId), 0});
    });
    messages->Poll();
    messages->HandOverEvents();
    ASSERT_TRUE(WaitFor([&] { return window->VisibleMessageCount() == kInboxMessages + 1; }, 5000));
    EXPECT_TRUE(window->FilesBar()->PanelText(1).startsWith(Total(kInboxMessages + 1)))
        << window->FilesBar()->PanelText(1).toStdString();
    window = InboxList();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->VisibleMessageCount(), kInboxMessages + 1);
    EXPECT_TRUE(window->FilesBar()->PanelText(1).startsWith(Total(kInboxMessages + 1)))
        << window->FilesBar()->PanelText(1).toStdString();
}

// A folder moved on the phone is listed by its new folder once that is read,
// while its old folder, not read again, still names it: the folder page shows
// it once and the totals count its messages once.
TEST_F(MessagesStatusWindowTest, AFolderMovedOnThePhoneIsCountedOnceAfterItsNewFolderIsRead)
{
    constexpr qint32 kWorkFolder = 0x100110;
    FillInbox(kInboxMessages);
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    const QString totalBefore = window->FoldersBar()->PanelText(0);
    ASSERT_TRUE(totalBefore.startsWith(QStringLiteral("Total: ")));
    ASSERT_TRUE(window->FolderRows()->IndexOfEntry(kWorkFolder).isValid());

    sim->WithPhone([&](PhoneDescription &p) {
        p.messages.Find(quint32(kWorkFolder))->parent = msgInboxId;
        p.messages.Reindex();
    });
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    window->Action("ReadFolderInfoItem")->trigger();
    ASSERT_EQ(Messages().FindEntry(kWorkFolder)->ParentId, msgInboxId);

    window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    int workRows = 0;
    QList<QModelIndex> pending{QModelIndex()};
    const TMessageFolderModel *rows = window->FolderRows();
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < rows->rowCount(parent); ++row) {
            const QModelIndex index = rows->index(row, 0, parent);
            workRows += index.data(TMessageFolderModel::EntryIdRole).toInt() == kWorkFolder ? 1 : 0;
            pending.append(index);
        }
    }
    EXPECT_EQ(workRows, 1);
    EXPECT_EQ(window->FoldersBar()->PanelText(0), totalBefore);
}
