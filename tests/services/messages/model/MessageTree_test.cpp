// The local tree: folder kinds, lookups through the id index, merges,
// removals, moves, counts and the standard folders.

#include "MessagesTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The standard folders of a Series 60 phone, a user folder with a sub-folder,
// and a few messages.
class MessageTree : public ::testing::Test
{
protected:
    // Google Test builds a new fixture for each test, so the tests can reuse ids and change the
    // tree freely. Below My folders this leaves the chain 0x2000, 0x2001.
    void SetUp() override
    {
        messages.ModelNumber = 6620;
        messages.CreateStandardFolders();
        AddChild(messages, MakeEntry(0x2000, msgMyFoldersId, mekFolder, 0, QStringLiteral("Work")));
        AddChild(messages, MakeEntry(0x2001, 0x2000, mekFolder, 0, QStringLiteral("Old")));
    }

    TMessageData *AddMessage(qint32 id, qint32 folder, bool unread, qint32 size = 10)
    {
        auto entry = MakeEntry(id, folder, mekMessage, mmkSms);
        entry->Message.UnreadFlag = unread;
        entry->Message.Size = size;
        return AddChild(messages, std::move(entry));
    }

    T7650Messages messages;
};

} // namespace

TEST_F(MessageTree, FolderKinds)
{
    struct Row
    {
        qint32 id, parent;
        int kind;
        bool deleted;
        int expected;
    };
    // The entries are probes that are never added to the tree; their kind comes from their own
    // fields and from the parent id looked up in it. 0x500B lies in 0x2001, two levels below My
    // folders, and still counts as in a user folder. 0x500C names a parent the tree lacks and gets
    // none. 0x500D's parent is not in the tree either, yet it gives mfkDeleted: the delete mark
    // decides before the parent does.
    const Row rows[] = {
        {0x5001, msgRootId, mekService, false, mfkService},
        {0x5002, msgRootId, mekFolder, false, mfkNone},
        {msgInboxId, msgLocalServiceId, mekFolder, false, mfkInbox},
        {msgMyFoldersId, msgLocalServiceId, mekFolder, false, mfkMyFolders},
        {0x5003, msgLocalServiceId, mekFolder, false, mfkUserFolder},
        {0x5004, msgLocalServiceId, mekMessage, false, mfkNone},
        // A deleted entry of the local service keeps its kind.
        {0x5005, msgLocalServiceId, mekFolder, true, mfkUserFolder},
        {0x5006, msgSentId, mekMessage, false, mfkSent},
        {0x5007, msgSentId, mekMessage, true, mfkDeleted},
        {0x5008, msgMyFoldersId, mekMessage, false, mfkMyFolders},
        {0x5009, msgMyFoldersId, mekFolder, false, mfkUserFolder},
        {0x500A, 0x2000, mekFolder, false, mfkUserFolder},
        {0x500B, 0x2001, mekMessage, false, mfkUserFolder},
        {0x500C, 0x9999, mekMessage, false, mfkNone},
        {0x500D, 0x5001, mekMessage, true, mfkDeleted},
    };
    for (const Row &row : rows) {
        auto entry = MakeEntry(row.id, row.parent, row.kind);
        entry->MarkedDeleted = row.deleted;
        EXPECT_EQ(messages.GetFolderKind(*entry), row.expected) << std::hex << row.id;
    }
    // The same probe gave mfkSent in the table. Without the Folders object the kind cannot be
    // worked out, and the answer is mfkNone.
    messages.Folders.reset();
    EXPECT_EQ(messages.GetFolderKind(*MakeEntry(0x5006, msgSentId, mekMessage)), mfkNone);
}

TEST_F(MessageTree, StandardFoldersFollowTheFamily)
{
    // The list is written as decimal ids, each followed by a comma: 4098 is 0x1002 and 4104 is
    // 0x1008. My folders is the fifth child, the one that the models below lack.
    EXPECT_EQ(messages.FindEntry(msgLocalServiceId)->Children.GetCommaText(), QStringLiteral("4098,4099,4100,4101,4104,"));
    EXPECT_EQ(messages.FindEntry(msgMyFoldersId)->FolderKind, mfkMyFolders);
    EXPECT_EQ(messages.FindEntry(msgInboxId)->Message.Details, QStringLiteral("Inbox"));

    for (int model : {910, 9500}) {
        T7650Messages other;
        other.ModelNumber = model;
        other.CreateStandardFolders();
        EXPECT_EQ(other.GetCount(), 6) << model;
        EXPECT_EQ(other.FindEntry(msgMyFoldersId), nullptr) << model;
        EXPECT_EQ(other.FindEntry(msgLocalServiceId)->ChildCount, 4) << model;
    }
    // Only a nearly empty tree gets them.
    const int count = messages.GetCount();
    // A second call must not add the folders again, or the tree would hold two entries for each of
    // these ids.
    messages.CreateStandardFolders();
    EXPECT_EQ(messages.GetCount(), count);
}

TEST_F(MessageTree, LookupsAnswerTheFirstMatchInTreeOrder)
{
    // A kind-0 record and two copies of one id from different stores.
    messages.AddOrUpdateEntry(MakeEntry(0x3000, msgInboxId, mekNone), false);
    auto first = MakeEntry(0x3000, msgInboxId, mekMessage, mmkSms);
    first->Message.PhoneFolder = QStringLiteral("C:\\a\\");
    const int firstIndex = messages.AddOrUpdateEntry(std::move(first), false);
    auto second = MakeEntry(0x3000, msgInboxId, mekMessage, mmkSms);
    second->Message.PhoneFolder = QStringLiteral("C:\\b\\");
    const int secondIndex = messages.AddOrUpdateEntry(std::move(second), false);

    // The kind-0 record comes first in the tree but is passed over, so the answer is the copy from
    // C:\a\.
    EXPECT_EQ(messages.FindEntry(0x3000), messages.GetEntry(firstIndex));
    auto probe = MakeEntry(0x3000, 0, mekMessage, mmkSms);
    probe->Message.PhoneFolder = QStringLiteral("C:\\b\\");
    // The id alone would match the first copy; the phone folder singles out the second. The
    // probe's parent is 0 while the copies lie in the Inbox, so the parent takes no part in the
    // comparison.
    EXPECT_EQ(messages.FindSameEntry(*probe), secondIndex);
    probe->Message.SetMtmKind(mmkMms);
    EXPECT_EQ(messages.FindSameEntry(*probe), -1);

    // Removing an earlier entry shifts the others; the index follows.
    messages.RemoveEntryAt(firstIndex);
    // The second copy has moved down by one and is now the first match. An index that still held
    // the old positions would answer with a wrong entry or none.
    EXPECT_EQ(messages.FindEntry(0x3000), messages.GetEntry(secondIndex - 1));
    EXPECT_EQ(messages.IndexOfEntry(messages.FindEntry(0x3000)), secondIndex - 1);
    EXPECT_EQ(messages.FindEntry(0x7777), nullptr);
    // Both ends of the range are checked: -1 and the count itself give null instead of reading
    // outside the list.
    EXPECT_EQ(messages.GetEntry(-1), nullptr);
    EXPECT_EQ(messages.GetEntry(messages.GetCount()), nullptr);
}

TEST_F(MessageTree, AddOrUpdateAndMergeDifferInMarksAndKindZero)
{
    TMessageData *sms = AddMessage(0x4000, msgInboxId, true);
    // CopyFrom() leaves the priority alone, so this 2 has to survive the update, whose own
    // priority is not set.
    sms->Message.Priority = 2;
    sms->MarkedDeleted = true;
    sms->Saved = true;

    auto update = MakeEntry(0x4000, msgSentId, mekMessage, mmkSms);
    update->Message.Body = QStringLiteral("new body");
    update->SeenMark = true;
    update->State = 1;
    update->Children.Add(5);
    const int count = messages.GetCount();
    // With `true` the entry that has this id is updated in place: the index is the old one, the
    // count stays, and `sms` remains a valid pointer for the checks below.
    EXPECT_EQ(messages.AddOrUpdateEntry(std::move(update), true), messages.IndexOfEntry(sms));
    EXPECT_EQ(messages.GetCount(), count);
    EXPECT_EQ(sms->Message.Body, QStringLiteral("new body"));
    EXPECT_EQ(sms->Message.Priority, 2);
    EXPECT_EQ(sms->ParentId, msgSentId);
    EXPECT_EQ(sms->State, 1);
    EXPECT_TRUE(sms->SeenMark);
    EXPECT_EQ(sms->Children.GetCommaText(), QStringLiteral("5,"));
    // A read of the phone never undoes the user's delete.
    EXPECT_TRUE(sms->MarkedDeleted);
    // The entry now differs from what was saved, so the update takes the mark away; IsSaved()
    // depends on it.
    EXPECT_FALSE(sms->Saved);

    auto merge = MakeEntry(0x4000, msgInboxId, mekMessage, mmkSms);
    merge->SeenMark = false;
    EXPECT_EQ(messages.MergeEntry(std::move(merge), true), messages.IndexOfEntry(sms));
    // The merged entry came with the mark off, yet the mark set by the update stays. Saved, in
    // contrast to the update, is switched on.
    EXPECT_TRUE(sms->SeenMark);
    EXPECT_TRUE(sms->Saved);
    // A cache line brings the mark it was kept with.
    EXPECT_FALSE(sms->MarkedDeleted);

    // An entry of kind 0 is refused with -1 and nothing is added.
    EXPECT_EQ(messages.MergeEntry(MakeEntry(0x4001, msgInboxId, mekNone), true), -1);
    EXPECT_EQ(messages.GetCount(), count);
    // Nor does such a line change the entry it would update.
    EXPECT_EQ(messages.MergeEntry(MakeEntry(0x4000, 0x4000, mekNone), true), -1);
    EXPECT_EQ(sms->Message.GetEntryKind(), mekMessage);
    // The refused entry named itself as its parent. Taking that over would have made a loop in the
    // tree; the parent is still the Inbox that the earlier merge brought.
    EXPECT_EQ(sms->ParentId, msgInboxId);
    const int appended = messages.AddOrUpdateEntry(MakeEntry(0x4000, msgInboxId, mekMessage, mmkSms), false);
    // `false` appends despite the equal id, so the new index is the old count.
    EXPECT_EQ(appended, count);
    EXPECT_TRUE(messages.GetEntry(appended)->Modified);
}

TEST_F(MessageTree, CountsAndSizes)
{
    AddMessage(0x5000, msgInboxId, true, 100);
    AddMessage(0x5001, msgInboxId, false, 200);
    TMessageData *deleted = AddMessage(0x5002, msgInboxId, true, 400);
    messages.MarkDeleted(messages.IndexOfEntry(deleted));
    // FolderKind is a stored value and is worked out again after the mark, because a message
    // marked deleted no longer has its folder's kind. Computed before MarkDeleted(), it would
    // still be the Inbox's.
    deleted->FolderKind = quint8(messages.GetFolderKind(*deleted));
    auto attachment = MakeEntry(0x5003, 0x5000, mekAttachment, mmkSms);
    attachment->Message.Size = 50;
    AddChild(messages, std::move(attachment));

    // The Inbox holds 0x5000 (100, unread), 0x5001 (200, read) and 0x5002 (400, unread, deleted).
    // The deleted one is left out: two messages, one unread, and sizes of 300 and 100.
    const TFolderCounts inbox = messages.CountChildren(msgInboxId);
    EXPECT_EQ(inbox.Messages, 2);
    EXPECT_EQ(inbox.Unread, 1);
    const TFolderTotals totals = messages.GetFolderTotals(msgInboxId);
    EXPECT_EQ(totals.Size, 300);
    EXPECT_EQ(totals.UnreadSize, 100);
    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, false), 2);
    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, true), 1);
    // Unlike GetFolderTotals(), this sum includes the deleted message: 100 + 200 + 400. The
    // attachment's 50 is in neither, since its parent is the message and not the folder.
    EXPECT_EQ(messages.GetFolderSize(msgInboxId, false), 700);
    EXPECT_EQ(messages.CountDeletedItems(), 1);
    EXPECT_EQ(messages.CountUnreadDeletedItems(), 1);
    EXPECT_EQ(messages.CountAttachments(), 1);

    TMessageData *first = messages.FindEntry(0x5000);
    first->LinkedIds.Add(0x5001);
    first->LinkedIds.Add(0x9999);
    // The message's own 100 plus 200 for the linked 0x5001. The linked 0x9999 is not in the tree
    // and adds nothing, nor does the attachment.
    EXPECT_EQ(messages.GetTotalSize(*first), 300);
    EXPECT_EQ(messages.CountChildren(0x7777).Messages, 0);
}

TEST_F(MessageTree, MovesAndSubtreeDeletes)
{
    AddMessage(0x6000, msgInboxId, false);
    messages.MoveEntryLocal(0x6000, msgInboxId, 0x6000, 0x2001);
    EXPECT_EQ(messages.FindEntry(msgInboxId)->ChildCount, 0);
    // 24576 is 0x6000 in decimal. The move changes the child lists on both sides, so the old
    // parent's count must be 0 as well.
    EXPECT_EQ(messages.FindEntry(0x2001)->Children.GetCommaText(), QStringLiteral("24576,"));
    // Not listed with the old parent: nothing moves.
    messages.MoveEntryLocal(0x6000, msgInboxId, 0x6000, msgSentId);
    EXPECT_EQ(messages.FindEntry(msgSentId)->ChildCount, 0);

    ASSERT_TRUE(messages.IsSaved() == false);
    messages.DeleteEntryTree(messages.FindEntry(0x2000));
    EXPECT_EQ(messages.FindEntry(0x2000), nullptr);
    EXPECT_EQ(messages.FindEntry(0x2001), nullptr);
    EXPECT_EQ(messages.FindEntry(0x6000), nullptr);
    // The message was moved into 0x2001 above, so deleting 0x2000 takes three entries: the folder,
    // its sub-folder and the message. Each is kept in the list of removals.
    EXPECT_EQ(messages.RemovedEntries().size(), 3u);
    EXPECT_EQ(messages.FindEntry(msgMyFoldersId)->ChildCount, 0);
}

TEST_F(MessageTree, IsSavedNeedsEveryMarkAndNoRemovals)
{
    for (int i = 0; i < messages.GetCount(); ++i)
        messages.GetEntry(i)->Saved = true;
    EXPECT_TRUE(messages.IsSaved());
    // Entry 0 was not marked deleted, but the call clears its Saved mark all the same, and one
    // unsaved entry is enough to make the whole tree unsaved.
    messages.UnmarkDeleted(0);
    EXPECT_FALSE(messages.IsSaved());
    messages.GetEntry(0)->Saved = true;
    // The entries that remain all carry the mark; it is the pending removal that keeps the tree
    // unsaved until the list is cleared.
    messages.RemoveEntryAt(messages.GetCount() - 1);
    EXPECT_FALSE(messages.IsSaved());
    messages.ClearRemovedEntries();
    EXPECT_TRUE(messages.IsSaved());
}
