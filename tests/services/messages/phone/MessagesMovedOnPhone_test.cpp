// A message moved to another folder on the phone, and only its new folder
// read: the old folder's listing, not read again, still names it, yet the
// counts of the old folder leave it out, as its message list does.

#include "MessagesReadRig.h"

namespace {

class MessagesMovedOnPhoneRig : public MessagesRig
{
};

} // namespace

TEST_F(MessagesMovedOnPhoneRig, TheOldFolderCountsOnlyWhatIsStillInIt)
{
    // 0x100100 is an Inbox short message; 0x100110 the user folder "Work".
    constexpr qint32 kMoved = 0x100100;
    constexpr qint32 kWork = 0x100110;
    Begin();
    ASSERT_TRUE(messages.ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    const int inboxBefore = messages.CountFolderMessages(msgInboxId, false);
    const int unreadBefore = messages.CountFolderMessages(msgInboxId, true);
    const qint64 sizeBefore = messages.GetFolderSize(msgInboxId, false);
    ASSERT_EQ(inboxBefore, messages.CountChildren(msgInboxId).Messages);
    const TMessageData *moved = messages.FindEntry(kMoved);
    ASSERT_NE(moved, nullptr);
    const qint64 movedSize = moved->Message.Size;
    const int movedUnread = moved->Message.UnreadFlag ? 1 : 0;
    ASSERT_GT(movedSize, 0);

    sim->WithPhone([&](PhoneDescription &p) {
        p.messages.Find(quint32(kMoved))->parent = quint32(kWork);
        p.messages.Reindex();
    });
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(kWork, nullptr, cancelled));
    ASSERT_EQ(messages.FindEntry(kMoved)->ParentId, kWork);

    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, false), inboxBefore - 1);
    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, false), messages.CountChildren(msgInboxId).Messages);
    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, true), unreadBefore - movedUnread);
    EXPECT_EQ(messages.GetFolderSize(msgInboxId, false), sizeBefore - movedSize);
    EXPECT_EQ(messages.CountFolderMessages(kWork, false), messages.CountChildren(kWork).Messages);
}
