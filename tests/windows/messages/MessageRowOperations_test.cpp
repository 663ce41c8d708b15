// Deleting and undeleting one message with the messages joined into it,
// against the simulated agent: what is only marked, what is asked of the
// phone, and what stays when the phone refuses one of the entries.

#include "MessagesServiceSimRig.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimBytes.h"
#include "support/TestText.h"
#include "windows/messages/MessageRowOperations.h"

namespace {

// Sets up messages both in a simulated phone and in the program's tree, runs one delete, undelete
// or move on them, and compares the tree, the phone's own entries and the requests the phone
// received. ClearRequests comes after the setup, so that Deletes sees nothing from before the
// operation. GoOffline and GoOnline go in pairs around the operation, because they detach the
// shared transport and put it back. The cases of one table run against the same phone, so each
// takes ids of its own. The folder rules for moving are checked apart, without a phone.
const QByteArray kRowOpsRefused("\x00\x00", 2);

class MessageRowOperationsTest : public MessagesServiceSimRig
{
protected:
    void SetUp() override
    {
        MessagesServiceSimRig::SetUp();
        ShowMainWindow(true, false);
        messages = ArriveWithStandardFolders(SimPhone("messages.json"));
        ASSERT_NE(messages, nullptr);
    }

    // A test that ends while offline leaves the transport detached, so it is put back here before
    // the base class shuts down. The messages pointer is still null when SetUp did not get that
    // far.
    void TearDown() override
    {
        if (messages && savedTransport)
            messages->SetTransport(savedTransport);
        MessagesServiceSimRig::TearDown();
    }

    // A short message in Inbox, on the phone and read into the tree.
    TMessageData *AddInboxMessage(qint32 id)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry entry;
            entry.id = quint32(id);
            entry.parent = msgInboxId;
            entry.entryType = 0x10000F6A;
            entry.mtm = 0x1000102C;
            entry.description = S("Hello");
            p.messages.Add(entry);
        });
        std::unique_ptr<TMessageData> record;
        EXPECT_EQ(messages->ReadEntry(id, record), msgStatusOk);
        if (!record)
            return nullptr;
        TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
        TMessageData *inbox = messages->FindEntry(msgInboxId);
        // The folder's child list is filled by hand, and ChildCount is taken from the list so that
        // the two agree. AddUnique keeps an id that is already listed from appearing twice.
        inbox->Children.AddUnique(id);
        inbox->ChildCount = quint16(inbox->Children.Count());
        entry->FolderKind = quint8(messages->GetFolderKind(*entry));
        return entry;
    }

    bool OnPhone(qint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) { return p.messages.Find(quint32(id)) != nullptr; });
    }

    QList<QByteArray> Deletes() const
    {
        QList<QByteArray> payloads;
        // A delete reaches the phone as a MoveMessageEntry request, so these payloads are the
        // record of what the phone was asked to delete.
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == AgentRequest::MoveMessageEntry)
                payloads.append(frame.payload);
        }
        return payloads;
    }

    void GoOffline()
    {
        // The pointer is kept before it is cleared, since GoOnline and TearDown need it to bring
        // the link back. A second call without GoOnline in between would save null and lose it.
        savedTransport = messages->Transport();
        messages->SetTransport(nullptr);
    }

    void GoOnline()
    {
        // Nothing happens when no transport was saved, so the tests can call this after every
        // case, whether or not the case went offline.
        if (savedTransport)
            messages->SetTransport(savedTransport);
        savedTransport = nullptr;
    }

    T7650Messages *messages = nullptr;
    TBasicReader *savedTransport = nullptr;
};

TEST_F(MessageRowOperationsTest, DeleteChangesOnlyWhatTheModeAndTheLinkAllow)
{
    struct Case
    {
        const char *name;
        bool permanently;
        bool offline;
        bool localOnly;
        // 0: the phone answers every delete; n: it refuses the n-th.
        int refuse;
        // The only false is for a permanent delete without a link of entries that are not kept
        // locally. One refused entry among three still gives true.
        bool result;
        // Per entry (message, first joined, second joined).
        bool goneAfter[3];
        bool markedAfter[3];
        // Marking sends nothing, even online. A permanent delete online sends one request per
        // entry, three in all, and goes on after a refusal.
        int deletesSent;
    };
    const Case cases[] = {
        {"marked offline", false, true, false, 0, true, {false, false, false}, {true, true, true}, 0},
        {"marked online", false, false, false, 0, true, {false, false, false}, {true, true, true}, 0},
        {"permanent offline", true, true, false, 0, false, {false, false, false}, {false, false, false}, 0},
        {"local only offline", true, true, true, 0, true, {true, true, true}, {false, false, false}, 0},
        {"permanent", true, false, false, 0, true, {true, true, true}, {false, false, false}, 3},
        {"one refused", true, false, false, 2, true, {true, false, true}, {false, false, false}, 3},
    };
    // Cases take ids 0x10 apart: the first uses 0x200000 to 0x200002, the second 0x200010 to
    // 0x200012, so an entry left by one case is not met by the next.
    qint32 nextId = 0x200000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 ids[3] = {nextId, nextId + 1, nextId + 2};
        nextId += 0x10;
        TMessageData *message = AddInboxMessage(ids[0]);
        ASSERT_NE(message, nullptr);
        for (int i = 1; i < 3; ++i) {
            TMessageData *linked = AddInboxMessage(ids[i]);
            ASSERT_NE(linked, nullptr);
            linked->LinkedTo = ids[0];
        }
        message = messages->FindEntry(ids[0]);
        // The joining is set in both directions: LinkedTo on the joined entries names the message,
        // and LinkedIds here names them. Their order matters, as the deletes are compared with ids
        // position by position.
        message->LinkedIds.Add(ids[1]);
        message->LinkedIds.Add(ids[2]);
        // With state 1 a permanent delete succeeds offline; with state 0 it is turned down and the
        // entries stay as they were.
        for (qint32 id : ids)
            messages->FindEntry(id)->SetState(c.localOnly ? 1 : 0);
        // With refuse at 2 the message itself is deleted, the first joined entry is refused and
        // stays in the tree and on the phone, and the second joined one is still deleted.
        if (c.refuse)
            sim->RefuseRequest(AgentRequest::MoveMessageEntry, kRowOpsRefused, c.refuse);
        sim->ClearRequests();
        if (c.offline)
            GoOffline();

        quint8 status = 0;
        EXPECT_EQ(DeleteMessageEntries(*messages, message, c.permanently, status), c.result);
        // The link comes back before the first assertion that can end the test, so a failed case
        // does not leave it detached.
        GoOnline();

        const QList<QByteArray> deletes = Deletes();
        ASSERT_EQ(deletes.size(), c.deletesSent);
        for (int i = 0; i < deletes.size(); ++i) {
            // A payload starts with two big-endian numbers of four bytes: the entry's id at offset
            // 0 and the id of the folder it is in at offset 4.
            EXPECT_EQ(SimBytes::GetBE32(deletes[i], 0), quint32(ids[i]));
            EXPECT_EQ(SimBytes::GetBE32(deletes[i], 4), quint32(msgInboxId));
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TMessageData *entry = messages->FindEntry(ids[i]);
            EXPECT_EQ(entry == nullptr, c.goneAfter[i]);
            // AddInboxMessage put the entry on the phone in this case as well, and a delete made
            // offline leaves it there, so the phone is not compared with the tree.
            if (!c.localOnly) {
                EXPECT_EQ(OnPhone(ids[i]), !c.goneAfter[i]);
            }
            if (entry) {
                EXPECT_EQ(entry->MarkedDeleted, c.markedAfter[i]);
                EXPECT_EQ(entry->FolderKind, c.markedAfter[i] ? mfkDeleted : mfkInbox);
            }
        }
    }
}

TEST_F(MessageRowOperationsTest, UndeleteReturnsTheMessageAndItsJoinedOnesToTheirFolder)
{
    TMessageData *message = AddInboxMessage(0x210000);
    ASSERT_NE(message, nullptr);
    ASSERT_NE(AddInboxMessage(0x210001), nullptr);
    message = messages->FindEntry(0x210000);
    message->LinkedIds.Add(0x210001);
    // A joined message already gone from the tree is passed over.
    message->LinkedIds.Add(0x210002);
    quint8 status = 0;
    ASSERT_TRUE(DeleteMessageEntries(*messages, message, false, status));

    // Given the message alone, the call must bring back the joined entry 0x210001 too, and the
    // missing 0x210002 must not turn the result to false.
    EXPECT_TRUE(UndeleteMessageEntries(*messages, messages->FindEntry(0x210000)));
    for (qint32 id : {0x210000, 0x210001}) {
        const TMessageData *entry = messages->FindEntry(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->MarkedDeleted);
        EXPECT_EQ(entry->FolderKind, mfkInbox);
    }
    // Null is accepted and answered with false.
    EXPECT_FALSE(UndeleteMessageEntries(*messages, nullptr));
}

TEST(MessageMoveRules, EachFolderKindGoesOnlyWhereTheRulesAllow)
{
    // Eight targets against eight kinds make 64 pairs, so a target missing from a case's list is
    // checked as forbidden, not skipped.
    const int targets[] = {mfkInbox, mfkOutbox, mfkDrafts, mfkSent, mfkMyFolders, mfkUserFolder, mfkService,
                           mfkDeleted};
    struct Case
    {
        int messageKind;
        QList<int> allowed;
    };
    const Case cases[] = {
        {mfkInbox, {mfkMyFolders, mfkUserFolder}},
        {mfkOutbox, {mfkDrafts}},
        {mfkDrafts, {}},
        {mfkSent, {mfkInbox, mfkMyFolders, mfkUserFolder}},
        {mfkMyFolders, {mfkInbox, mfkUserFolder}},
        {mfkUserFolder, {mfkInbox, mfkMyFolders, mfkUserFolder}},
        {mfkService, {}},
        {mfkDeleted, {}},
    };
    for (const Case &c : cases) {
        // With the last argument false, a user folder's message may go to a user folder; the check
        // after the loop passes true for the same pair and expects a refusal.
        for (int target : targets)
            EXPECT_EQ(CanMoveToFolder(c.messageKind, target, false), c.allowed.contains(target))
                << c.messageKind << " to " << target;
    }
    // A user folder's message is never offered its own folder.
    EXPECT_FALSE(CanMoveToFolder(mfkUserFolder, mfkUserFolder, true));
}

TEST_F(MessageRowOperationsTest, MoveTakesAMultimediaMessageWithItsPartsIntoTheFolder)
{
    constexpr qint32 mms = 0x100103;
    constexpr qint32 part = 0x100104;
    constexpr qint32 work = 0x100110;
    // The folder, and the message with its part as reading it whole
    // leaves them.
    for (qint32 id : {work, mms, part}) {
        std::unique_ptr<TMessageData> record;
        ASSERT_EQ(messages->ReadEntry(id, record), msgStatusOk) << id;
        ASSERT_NE(record, nullptr);
        TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
        // The parent must already be in the tree, which is why the folder and the message are read
        // before the part that hangs under the message.
        TMessageData *parent = messages->FindEntry(entry->ParentId);
        ASSERT_NE(parent, nullptr) << id;
        parent->Children.AddUnique(id);
        parent->ChildCount = quint16(parent->Children.Count());
        entry->FolderKind = quint8(messages->GetFolderKind(*entry));
    }
    ASSERT_EQ(messages->FindEntry(part)->ParentId, mms);
    sim->ClearRequests();

    ASSERT_TRUE(MoveMessageEntries(*messages, messages->FindEntry(mms), work));

    // On the phone: a copy with its part in the folder, the original gone.
    const QList<QByteArray> deletes = Deletes();
    // One request removes the message and its part together: no delete names the part, yet it is
    // gone from the phone as well.
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 0), quint32(mms));
    EXPECT_EQ(SimBytes::GetBE32(deletes[0], 4), quint32(msgInboxId));
    EXPECT_FALSE(OnPhone(mms));
    EXPECT_FALSE(OnPhone(part));
    // The copy gets a new id on the phone, so it is found by its place in the folder and its
    // description.
    const auto [copyId, copyParts] = sim->WithPhone([&](PhoneDescription &p) {
        quint32 id = 0;
        int parts = 0;
        for (const SimMessageEntry &e : p.messages.entries) {
            if (e.parent == quint32(work) && e.description == S("Holiday"))
                id = e.id;
        }
        // A second pass is needed because the copy's id is known only after the first. An id of 0
        // means that no copy was found, and then nothing is counted.
        for (const SimMessageEntry &e : p.messages.entries) {
            if (id && e.parent == id)
                ++parts;
        }
        return std::pair<quint32, int>(id, parts);
    });
    ASSERT_NE(copyId, 0u);
    EXPECT_EQ(copyParts, 1);

    // In the tree: the message under its new id in the folder, the copy's
    // part below it in place of the original's.
    EXPECT_EQ(messages->FindEntry(mms), nullptr);
    const TMessageData *moved = messages->FindEntry(qint32(copyId));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->ParentId, work);
    EXPECT_EQ(moved->FolderKind, mfkUserFolder);
    EXPECT_TRUE(messages->FindEntry(work)->Children.Values().contains(qint32(copyId)));
    EXPECT_FALSE(messages->FindEntry(msgInboxId)->Children.Values().contains(mms));
    EXPECT_EQ(messages->FindEntry(part), nullptr);
    ASSERT_EQ(moved->Children.Count(), 1);
    const TMessageData *copiedPart = messages->FindEntry(moved->Children.Get(0));
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(copiedPart->ParentId, qint32(copyId));
    EXPECT_EQ(copiedPart->Message.Details, S("photo.jpg"));
}

TEST_F(MessageRowOperationsTest, MoveWithoutThePhoneOnlyMovesWhatIsKeptHere)
{
    struct Case
    {
        const char *name;
        bool localOnly;
        bool offline;
        bool refuseCopy;
        bool moved;
    };
    const Case cases[] = {
        {"kept here, offline", true, true, false, true},
        {"on the phone, offline", false, true, false, false},
        {"copy refused", false, false, true, false},
    };
    qint32 nextId = 0x220000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = nextId++;
        TMessageData *message = AddInboxMessage(id);
        ASSERT_NE(message, nullptr);
        message->SetState(c.localOnly ? 1 : 0);
        if (c.refuseCopy)
            sim->RefuseRequest(AgentRequest::CopyMessageEntry, kRowOpsRefused);
        sim->ClearRequests();
        if (c.offline)
            GoOffline();
        EXPECT_EQ(MoveMessageEntries(*messages, message, msgMyFoldersId), c.moved);
        GoOnline();

        // None of the three cases may delete on the phone: the first is settled in the tree, the
        // second has no link, and in the third the refused copy ends the move before the original
        // is touched, so the message is not lost.
        EXPECT_TRUE(Deletes().isEmpty());
        const TMessageData *entry = messages->FindEntry(id);
        ASSERT_NE(entry, nullptr) << "the id stays";
        EXPECT_EQ(entry->ParentId, c.moved ? msgMyFoldersId : msgInboxId);
        // The two folder lists are checked as opposites, so a message left in both or in neither
        // would show.
        EXPECT_EQ(messages->FindEntry(msgMyFoldersId)->Children.Values().contains(id), c.moved);
        EXPECT_EQ(messages->FindEntry(msgInboxId)->Children.Values().contains(id), !c.moved);
        EXPECT_TRUE(OnPhone(id));
    }
}

TEST_F(MessageRowOperationsTest, APartGoesOnlyWhenThePhoneLetsIt)
{
    constexpr qint32 mms = 0x100103;
    struct Case
    {
        const char *name;
        bool permanently;
        bool offline;
        bool localOnly;
        bool refuse;
        // Unlike the delete of a message with joined ones, where one refusal still gives true, a
        // refused part makes the result false and stays unmarked.
        bool result;
        bool gone;
        bool marked;
    };
    const Case cases[] = {
        {"marked", false, false, false, false, true, false, true},
        {"refused", true, false, false, true, false, false, false},
        {"offline on the phone", true, true, false, false, false, false, false},
        {"offline kept here", true, true, true, false, true, true, false},
        {"deleted", true, false, false, false, true, true, false},
    };
    qint32 nextId = 0x230000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = nextId++;
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry part;
            part.id = quint32(id);
            part.parent = quint32(mms);
            part.entryType = 0x10000F6B;
            part.mtm = 0x101FDC30;
            part.description = S("image/jpeg");
            p.messages.Add(part);
        });
        std::unique_ptr<TMessageData> record;
        ASSERT_EQ(messages->ReadEntry(id, record), msgStatusOk);
        TMessageData *part = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
        part->SetState(c.localOnly ? 1 : 0);
        if (c.refuse)
            sim->RefuseRequest(AgentRequest::MoveMessageEntry, kRowOpsRefused);
        sim->ClearRequests();
        if (c.offline)
            GoOffline();
        quint8 status = 0;
        EXPECT_EQ(DeletePartEntry(*messages, part, c.permanently, status), c.result);
        GoOnline();

        const TMessageData *after = messages->FindEntry(id);
        EXPECT_EQ(after == nullptr, c.gone);
        // The locally kept part was put on the phone by the setup too and stays there after an
        // offline delete, so the phone says nothing about this case.
        if (!c.localOnly) {
            EXPECT_EQ(OnPhone(id), !c.gone);
        }
        if (after) {
            EXPECT_EQ(after->MarkedDeleted, c.marked);
            EXPECT_EQ(after->FolderKind == mfkDeleted, c.marked);
        }
        if (c.marked) {
            EXPECT_TRUE(UndeletePartEntry(*messages, messages->FindEntry(id)));
            EXPECT_FALSE(messages->FindEntry(id)->MarkedDeleted);
            EXPECT_NE(messages->FindEntry(id)->FolderKind, mfkDeleted);
        }
    }
}

} // namespace
