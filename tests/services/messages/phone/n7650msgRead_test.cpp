// Reading the message store from the simulated phone: entries of every kind,
// paging, the newer commands of Symbian 9 phones, folder reads and their
// State marks, downloads, and lost links in the middle of a read.

#include "MessagesReadRig.h"

#include "link/core/Converters.h"
#include "support/BytesByHand.h"

#include <QFile>

namespace {

// Byte i is the low eight bits of i * 7 + i / 256. The first term alone repeats after 256 bytes,
// so the second moves each run of 256 on by one: byte 0 is 0, byte 256 is 1 and byte 1024 is 4. A
// transfer block that is stored twice or in the wrong place therefore changes the result.
QByteArray Bytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i * 7 + i / 256));
    return bytes;
}

// A part of `size` bytes in place of the first part of the two-part message.
void SetPartData(PhoneSim &sim, const QByteArray &data)
{
    // The change is made on the running phone's own description, so Begin has to come first. The
    // result of Find is used without a check, which ties this helper to a phone that holds entry
    // 0x100120 with at least one part.
    sim.WithPhone([&](PhoneDescription &p) { p.messages.Find(0x100120)->parts[0].data = data; });
}

} // namespace

// Reads three entries of different kinds one by one and then looks at the recorded requests,
// because the right fields in the record do not show whether needless questions were asked for
// them.
TEST_F(MessagesRig, ShortMessageAndEmailReadTheirOwnFields)
{
    Begin();
    std::unique_ptr<TMessageData> sms;
    ASSERT_EQ(messages.ReadEntry(0x100100, sms), 1);
    const TBasicMessage &m = sms->Message;
    EXPECT_EQ(sms->ParentId, msgInboxId);
    EXPECT_EQ(sms->FolderKind, mfkInbox);
    EXPECT_TRUE(sms->SeenMark);
    EXPECT_EQ(m.GetMtmKind(), mmkSms);
    EXPECT_TRUE(m.UnreadFlag);
    EXPECT_EQ(m.Description, QStringLiteral("Привет, как дела?"));
    EXPECT_EQ(m.Body, QStringLiteral("Привет, как дела? See you at 8."));
    EXPECT_EQ(m.From, QStringLiteral("+358401234567"));
    EXPECT_EQ(m.ToList, QStringList{QStringLiteral("+358409876543")});
    EXPECT_EQ(m.SendingState, 5);
    EXPECT_EQ(DecodeDateTime(m.Date), QDateTime(QDate(2007, 5, 31), QTime(14, 30)));

    std::unique_ptr<TMessageData> mail;
    ASSERT_EQ(messages.ReadEntry(0x100101, mail), 1);
    EXPECT_EQ(mail->Message.Priority, 2);
    EXPECT_EQ(mail->Message.ToList.size(), 2);
    EXPECT_EQ(mail->Message.CcList, QStringList{QStringLiteral("cc@example.com")});
    EXPECT_EQ(mail->Message.BccList, QStringList{QStringLiteral("audit@example.com")});
    EXPECT_EQ(mail->Message.Subject, QStringLiteral("Report Q2"));

    // A short message asks only for sender and To.
    for (TAgentRequest request : {AgentRequest::ReadMessageCcList, AgentRequest::ReadMessageBccList,
                                  AgentRequest::ReadMessageSubject})
        EXPECT_EQ(IdsAskedBy(request), QList<quint32>{0x100101});
    // The bio message is read only after this check, so the record covers just the short message
    // and the mail, in the order in which they were read.
    EXPECT_EQ(IdsAskedBy(AgentRequest::ReadMessageSender), (QList<quint32>{0x100100, 0x100101}));

    std::unique_ptr<TMessageData> bio;
    ASSERT_EQ(messages.ReadEntry(0x100102, bio), 1);
    // The data holds a zero byte, bytes above 7F and a CR LF pair. It compares equal only if it is
    // carried as raw bytes, without a text conversion and without stopping at the zero.
    EXPECT_EQ(bio->Message.Bio.BioData, QByteArray::fromHex("00ff80810d0a42454749"));
    EXPECT_EQ(bio->Message.Bio.GetBioKind(), 1);
    EXPECT_TRUE(bio->Message.Body.isEmpty());
    // The link is free again.
    EXPECT_FALSE(link->Busy);
}

// A header reply carries at most 60 child ids, so the reader has to ask for page after page and
// join them: 60 + 60 + 10 = 130.
TEST_F(MessagesRig, HeaderPagesOf60And60And10Collect130Ids)
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.Synthesize(msgDraftsId, 129, 10);
    Begin(OlderModel, phone);
    std::unique_ptr<TMessageData> drafts;
    ASSERT_EQ(messages.ReadEntry(msgDraftsId, drafts), 1);
    EXPECT_EQ(drafts->Children.Count(), 130);
    EXPECT_EQ(drafts->ChildCount, 130);
    QList<int> pages;
    // The page number is the byte right after the four-byte entry id and counts from 0. A fourth
    // request, for an empty page 3, would show up in this list as well.
    for (const SimFrame &f : RequestsOf(AgentRequest::ReadMessageEntryHeader))
        pages.append(SimBytes::GetByte(f.payload, 4));
    EXPECT_EQ(pages, (QList<int>{0, 1, 2}));
}

// The counts in a reply are only claims. The reader takes the ids that are really there and must
// come to an end even when a further page brings nothing new.
TEST_F(MessagesRig, PagingIsBoundedByWhatTheRepliesHold)
{
    Begin();
    // A page that claims 60 ids and holds 2, and one that repeats itself.
    sim->On(AgentRequest::ReadMessageEntryHeader, [](const SimRequest &rq, SimReply &rp) {
        // The reply announces 60 ids in total and 60 on this page, but ends after two. Reading on
        // by the count would run past the end of the payload.
        if (SimBytes::GetBE32(rq.payload, 0) == msgInboxId) {
            rp.BE16(1).BE32(msgLocalServiceId).BE16(60).BE16(60).BE32(0x100100).BE32(0x100101);
            return;
        }
        // Here the total is 120 with 60 on the page, so a second page is due. It gets the same
        // answer, the ids 0x100000 to 0x10003B once more.
        rp.BE16(1).BE32(msgLocalServiceId).BE16(120).BE16(60);
        for (int i = 0; i < 60; ++i)
            rp.BE32(0x100000 + quint32(i));
        rp.BE16(0);
    });
    const T7650Messages::THeader cut = messages.ReadEntryHeader(msgInboxId);
    EXPECT_EQ(cut.ChildIds, (QList<qint32>{0x100100, 0x100101}));
    // The requests of the first read are dropped, so that the count below belongs to the repeating
    // page alone.
    sim->ClearRequests();
    const T7650Messages::THeader repeated = messages.ReadEntryHeader(msgSentId);
    EXPECT_EQ(repeated.ChildIds.size(), 60);
    // Page 0 and page 1 are asked for and then the reading stops. The repeated ids are kept once,
    // which is why 60 and not 120 are expected above.
    EXPECT_EQ(RequestsOf(AgentRequest::ReadMessageEntryHeader).size(), 2);
}

TEST_F(MessagesRig, Status254AndPartIds)
{
    Begin();
    std::unique_ptr<TMessageData> record;
    // A status other than 1 is handed to the caller as it came, here 254, while an id the phone
    // does not know gives 0. Callers have to compare with 1 and not just test for non-zero.
    EXPECT_EQ(messages.ReadEntry(0x100130, record), 254);
    EXPECT_EQ(messages.ReadEntry(0x7777, record), 0);
    // The second half needs a phone of another model, so the rig is taken down by hand and the old
    // phone and link are dropped before Begin runs again. The test framework calls TearDown once
    // more at the end, so it has to bear a second call.
    TearDown();

    sim.reset();
    link.reset();
    Begin(Symbian9Model);
    std::unique_ptr<TMessageData> mms;
    ASSERT_EQ(messages.ReadEntry(0x100120, mms), 1);
    // Parts have no entries of their own on this model, so their ids are made up: the message id
    // moved up by eight bits plus the part number from 1. For 0x100120 that gives 0x10012000 + 1
    // and 0x10012000 + 2.
    EXPECT_EQ(mms->Children.Values(), (QList<qint32>{0x10012001, 0x10012002}));

    std::unique_ptr<TMessageData> part;
    ASSERT_EQ(messages.ReadEntry(0x10012002, part), 1);
    // The way back from the part id: 0x10012002 without its low byte is the message 0x100120, and
    // the low byte 02 picks the second part.
    EXPECT_EQ(part->ParentId, 0x100120);
    EXPECT_EQ(part->Message.Id, 0x10012002);
    EXPECT_EQ(part->Message.GetEntryKind(), mekAttachment);
    EXPECT_EQ(part->Message.GetMtmKind(), mmkMms);
    EXPECT_EQ(part->Message.MimeType, QStringLiteral("text/plain"));
    // No name: the path's file name.
    EXPECT_EQ(part->Message.Details, QStringLiteral("text.txt"));
    // The part's path is split after its last backslash. The folder keeps that backslash, and the
    // rest, text.txt, served as the name above.
    EXPECT_EQ(part->Message.PhoneFolder, QStringLiteral("C:\\Private\\1000484b\\Mail2\\00100120_S\\"));
    EXPECT_EQ(part->Message.Size, 5);
}

TEST_F(MessagesRig, ServiceCentres)
{
    Begin();
    // The outputs start with old values, a number in the list and 7 as the index, so a call that
    // appended to them or left them alone would be noticed.
    QStringList numbers{QStringLiteral("stale")};
    QStringList names;
    qint32 defaultIndex = 7;
    ASSERT_TRUE(messages.ReadServiceCentres(numbers, names, defaultIndex));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Home"), QStringLiteral("Роуминг")}));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("+358405202000"), QStringLiteral("+79031234567")}));
    EXPECT_EQ(defaultIndex, 1);

    // A reply that announces more than it holds reads as nothing.
    sim->On(AgentRequest::ReadSmsServiceCentres,
            [](const SimRequest &, SimReply &rp) { rp.BE16(3).BE16(0).BE16(4).UCS2(QStringLiteral("ab")).BE16(90); });
    // The outputs still hold the two centres of the first call. On failure they are emptied and
    // the index becomes -1, so the caller is not left with an old or half-read list that looks
    // valid.
    EXPECT_FALSE(messages.ReadServiceCentres(numbers, names, defaultIndex));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(numbers.isEmpty());
    EXPECT_EQ(defaultIndex, -1);
}

// State is 0 for an entry the phone listed in the last read and 1 for one it no longer has. A lost
// entry is marked and stays in the tree; it is not removed.
TEST_F(MessagesRig, FolderReadsMarkWhatThePhoneNoLongerHas)
{
    Begin();
    // A message the phone has lost since the last read, and a known one.
    auto gone = std::make_unique<TMessageData>();
    gone->ParentId = msgInboxId;
    gone->Message.Id = 0x1000FF;
    gone->Message.SetEntryKind(mekMessage);
    // The tree takes over ownership here and the local pointer is empty afterwards, so the entry
    // is looked up by its id from now on.
    messages.AddOrUpdateEntry(std::move(gone), false);

    // The flag starts as true because the read has to set it to false itself; the caller need not
    // prepare it.
    bool cancelled = true;
    int calls = 0;
    ASSERT_TRUE(messages.ReadFolder(msgInboxId, [&](const QString &, qint32, qint32, quint8, bool &) { ++calls; },
                                    cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(messages.FindEntry(0x1000FF)->State, 1);
    // The last of these ids, 0x100104, is an attachment and not a message. A folder read stores
    // both and gives both the same mark.
    for (qint32 id : {0x100100, 0x100101, 0x100102, 0x100103, 0x100104}) {
        ASSERT_NE(messages.FindEntry(id), nullptr) << id;
        EXPECT_EQ(messages.FindEntry(id)->State, 0) << id;
    }
    EXPECT_EQ(messages.FindEntry(0x100104)->Message.MimeType, QStringLiteral("image/jpeg"));

    // The incremental read fetches only what is new and puts known entries back.
    messages.FindEntry(0x100100)->SetState(1);
    sim->ClearRequests();
    // Progress is optional for the folder reads: a null callback just means that nobody is told
    // and nobody can cancel.
    ASSERT_TRUE(messages.ReadFolderNew(msgMyFoldersId, nullptr, cancelled));
    EXPECT_NE(messages.FindEntry(0x100111), nullptr);
    EXPECT_EQ(messages.FindEntry(0x100111)->State, 0);
    // The record was cleared just before the incremental read, so the full read's own request for
    // this body does not count here.
    EXPECT_FALSE(IdsAskedBy(AgentRequest::ReadMessageBody).contains(0x100100));
}

// Cancelling ends the read between two entries. What has been stored by then stays in the tree, so
// the user does not lose the part already paid for in time.
TEST_F(MessagesRig, ACancelledFolderReadKeepsWhatItRead)
{
    Begin();
    bool cancelled = false;
    int messagesDone = 0;
    const bool ok = messages.ReadFolder(
        msgInboxId,
        [&](const QString &name, qint32 done, qint32 total, quint8 kind, bool &cancel) {
            EXPECT_EQ(name, QStringLiteral("Inbox"));
            EXPECT_EQ(total, 4);
            if (kind == 0)
                messagesDone = done;
            // The flag is assigned on each report, so it is true only for the second message.
            // Reports with another kind carry counts of their own, and their 2 must not be taken
            // for two messages.
            cancel = done == 2 && kind == 0;
        },
        cancelled);
    // False alone does not tell a cancelled read from a broken one. The pair does: here cancelled
    // is true, while after a lost link it stays false.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(messagesDone, 2);
    EXPECT_NE(messages.FindEntry(0x100100), nullptr);
    EXPECT_NE(messages.FindEntry(0x100101), nullptr);
    EXPECT_EQ(messages.FindEntry(0x100103), nullptr);
}

// A whole read has to reach the standard folders, the user's own folders with their messages, and
// attachments, each stored under its own id.
TEST_F(MessagesRig, ReadAllFillsTheTree)
{
    Begin();
    // The callback does nothing but must be there: without one, ReadAll reads the folder tree and
    // leaves the messages out.
    ASSERT_TRUE(messages.ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    for (qint32 id : {0x100100, 0x100101, 0x100102, 0x100103, 0x100104, 0x100110, 0x100111, 0x100120})
        EXPECT_NE(messages.FindEntry(id), nullptr) << std::hex << id;
    EXPECT_EQ(messages.FindEntry(0x100110)->FolderKind, mfkUserFolder);
    EXPECT_EQ(messages.FindEntry(0x100111)->FolderKind, mfkUserFolder);
    EXPECT_EQ(messages.CountChildren(msgInboxId).Messages, 4);
}

// OnReadWhole may fire only when every folder has been read to its end. The rows run on one
// message tree, so the two partial reads that come first must not be counted towards a whole one.
TEST_F(MessagesRig, OnlyAReadOfEveryFolderIsAWholeRead)
{
    Begin();
    const struct
    {
        const char *name;
        // An empty function here is a case of its own and not a missing value: it makes ReadAll
        // stop after the folder tree.
        TFilePartProgress progress;
        bool whole;
    } rows[] = {
        {"cancelled in the inbox",
         [](const QString &, qint32 done, qint32, quint8 kind, bool &cancel) { cancel = done == 2 && kind == 0; },
         false},
        {"the folder tree only", nullptr, false},
        {"every folder", [](const QString &, qint32, qint32, quint8, bool &) {}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int whole = 0;
        // The hook refers to the counter of this pass of the loop, so it has to be set anew for
        // each row before the read.
        messages.OnReadWhole = [&whole] { ++whole; };
        messages.ReadAll(row.progress);
        // The expected count is exactly one, so a hook called once per folder would fail as well.
        // The result of ReadAll is left out because it differs between the rows for other reasons.
        EXPECT_EQ(whole, row.whole ? 1 : 0);
    }
}

// The hidden entry (4105, the templates of some phones) is never stored,
// and so neither is what lies below it: a message under it would have a
// parent outside the tree and could never be shown.
TEST_F(MessagesRig, NothingBelowTheHiddenEntryIsStored)
{
    PhoneDescription phone = MessagesPhone();
    SimMessageEntry hidden;
    hidden.id = msgHiddenId;
    hidden.parent = msgLocalServiceId;
    hidden.entryType = 0x10000F69;
    hidden.details = QStringLiteral("Templates");
    SimMessageEntry child;
    child.id = 0x100140;
    child.parent = msgHiddenId;
    child.entryType = 0x10000F6A;
    child.mtm = 0x1000102C;
    child.description = QStringLiteral("Call you later");
    // The entries are appended to the plain list, past Add, so Reindex has to follow before the
    // phone is started with this description.
    phone.messages.entries << hidden << child;
    phone.messages.Reindex();
    Begin(OlderModel, phone);
    ASSERT_TRUE(messages.ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    bool cancelled = false;
    // The incremental read is a second way into the tree and has to leave out the same entries as
    // the full read above.
    ASSERT_TRUE(messages.ReadFolderNew(msgLocalServiceId, nullptr, cancelled));
    EXPECT_EQ(messages.FindEntry(msgHiddenId), nullptr);
    EXPECT_EQ(messages.FindEntry(0x100140), nullptr);
    // This holds for the whole tree and not just for the two ids: each stored entry except the
    // root has a stored parent.
    for (int i = 0; i < messages.GetCount(); ++i) {
        const TMessageData *entry = messages.GetEntry(i);
        if (entry->Message.Id != msgRootId) {
            EXPECT_NE(messages.FindEntry(entry->ParentId), nullptr) << std::hex << entry->Message.Id;
        }
    }
    // The checks for missing entries would also pass on an empty tree. An ordinary message that is
    // present shows that the reads did their work.
    EXPECT_NE(messages.FindEntry(0x100111), nullptr);
}

// Entries may be marked as lost only after the phone has listed the folder to the end. If the
// marks were set on the way, those not yet reached when the line broke would look deleted.
TEST_F(MessagesRig, AHangUpDuringAFolderReadChangesNoState)
{
    Begin();
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
    // The first read has filled the tree with State 0. The second one breaks at the third entry,
    // with some entries seen again and others not.
    sim->HangUpAt(AgentRequest::ReadMessageEntryInfo, 3);
    EXPECT_FALSE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
    EXPECT_FALSE(cancelled);
    for (int i = 0; i < messages.GetCount(); ++i)
        EXPECT_EQ(messages.GetEntry(i)->State, 0) << messages.GetEntry(i)->Message.Id;
}

// A download returns the bytes and also keeps them as a file in the cache folder. The entry
// remembers that file, and later calls use it in place of the phone.
TEST_F(MessagesRig, DownloadsLandInTheMessagesFolder)
{
    Begin();
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
    TMessageData *photo = messages.FindEntry(0x100104);
    ASSERT_NE(photo, nullptr);
    const QByteArray bytes = messages.DownloadEntryFiles(messages.IndexOfEntry(photo), false, false, nullptr);
    EXPECT_EQ(bytes, QByteArray("JPEG bytes of the attached photo"));
    EXPECT_EQ(photo->Message.LocalFile, messages.MessagesDir() + QStringLiteral("photo.jpg"));
    EXPECT_TRUE(photo->Downloaded);
    // On this older model the attachment is fetched as a file on the phone: it is opened once and
    // read in chunks, with no part requests involved.
    EXPECT_EQ(RequestsOf(AgentRequest::OpenFileForRead).size(), 1);

    // The local copy serves the next call; a second download gets a new name.
    sim->ClearRequests();
    EXPECT_EQ(messages.DownloadEntryFiles(messages.IndexOfEntry(photo), false, false, nullptr), bytes);
    EXPECT_TRUE(sim->Requests().isEmpty());
    EXPECT_EQ(messages.DownloadEntryFiles(messages.IndexOfEntry(photo), true, false, nullptr), bytes);
    // The forced download does not overwrite the first file. As photo.jpg is taken, the new copy
    // becomes photo[2].jpg and both remain.
    EXPECT_EQ(FilesInCache(), (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("photo[2].jpg")}));
}

TEST_F(MessagesRig, AnErrorReplyToAPartsChunkStoresNothing)
{
    Begin();
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
    TMessageData *photo = messages.FindEntry(0x100104);
    ASSERT_NE(photo, nullptr);
    // The agent's error word padded out to the whole length field.
    sim->RefuseRequest(AgentRequest::ReadFileChunk, QByteArray(65535, '\xEE'));
    // The empty result is how the caller learns of the failure. The reply is as long as a 16-bit
    // length allows, so its size alone could make it pass for a large chunk of file data.
    EXPECT_TRUE(messages.DownloadEntryFiles(messages.IndexOfEntry(photo), false, false, nullptr).isEmpty());
    EXPECT_FALSE(photo->Downloaded);
    EXPECT_TRUE(FilesInCache().isEmpty());
}

TEST_F(MessagesRig, Symbian9PartsComeInBlocksAndHostileNamesStayInside)
{
    Begin(Symbian9Model);
    // At 1024 bytes a block this makes three: 1024 + 1024 + 452 = 2500. The last one is short, so
    // both full and partial blocks are covered.
    const QByteArray data = Bytes(2500);
    SetPartData(*sim, data);
    std::unique_ptr<TMessageData> part;
    ASSERT_EQ(messages.ReadEntry(0x10012001, part), 1);
    // The name is used later to build the local file name. Its folder steps would lead out of the
    // cache folder if they were joined to the path as they stand.
    part->Message.Details = QStringLiteral("../../../outside.jpg");
    const int index = messages.AddOrUpdateEntry(std::move(part), true);
    QList<int> blocks;
    const QByteArray bytes = messages.DownloadEntryFiles(
        index, false, false, [&](const QString &, qint32 block, qint32 total, quint8, bool &) {
            // Blocks are reported from 1, unlike the header pages, which count from 0, so the last
            // report has block equal to total.
            blocks.append(block);
            EXPECT_EQ(total, 3);
        });
    EXPECT_EQ(bytes, data);
    EXPECT_EQ(blocks, (QList<int>{1, 2, 3}));
    // The part opened on the phone is closed again, and only once, after the last block.
    EXPECT_EQ(RequestsOf(AgentRequest::CloseMessageChild).size(), 1);
    const QString local = messages.GetEntry(index)->Message.LocalFile;
    EXPECT_EQ(QFileInfo(local).absolutePath() + QLatin1Char('/'), messages.MessagesDir());
    EXPECT_EQ(FilesInCache().size(), 1);
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);
}

// A UIQ 3 phone names the parts of its own multimedia messages by part ids,
// while a message kept in an older store's shape lists its attachment as an
// entry of its own. Each is fetched from where the phone keeps it, and what
// lands on the disk is the part's bytes.
TEST_F(MessagesRig, AUIQ3PhoneSavesEachShapeOfPartWithItsOwnBytes)
{
    PhoneDescription phone = MessagesPhone();
    const QByteArray photo("JPEG bytes of the attached photo");
    // The attachment entry's one file, as the part listing shows it.
    phone.messages.Find(0x100104)->parts = {{QStringLiteral("photo.jpg"),
                                             QStringLiteral("C:\\System\\Mail\\00100104_F\\photo.jpg"),
                                             QStringLiteral("image/jpeg"), photo}};
    Begin(UIQ3Model, phone);
    struct Case
    {
        const char *what;
        qint32 id;
        QByteArray opened;  // the entry and part asked for
        QByteArray data;
    };
    // The two ids are resolved differently. 0x10012001 splits into message 0x100120 and part 1,
    // while 0x100104 is an entry of its own and is asked for under its own id, also with part 1.
    const Case cases[] = {
        {"a part of the phone's own shape", 0x10012001, H("00100120 00000001"), "picture"},
        {"an attachment listed as an entry of its own", 0x100104, H("00100104 00000001"), photo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TMessageData> entry;
        ASSERT_EQ(messages.ReadEntry(c.id, entry), 1);
        const int index = messages.AddOrUpdateEntry(std::move(entry), true);
        // ReadEntry may ask the phone about parts too, so the record is emptied to leave only the
        // requests of the download.
        sim->ClearRequests();
        EXPECT_EQ(messages.DownloadEntryFiles(index, false, false, nullptr), c.data);
        EXPECT_EQ(PayloadsOf(AgentRequest::OpenMessageChild), QList<QByteArray>{c.opened});
        QFile saved(messages.GetEntry(index)->Message.LocalFile);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), c.data);
    }
}

TEST_F(MessagesRig, CutOrRefusedTransfersKeepNoFile)
{
    Begin(Symbian9Model);
    SetPartData(*sim, Bytes(3000));
    std::unique_ptr<TMessageData> part;
    ASSERT_EQ(messages.ReadEntry(0x10012001, part), 1);
    const int index = messages.AddOrUpdateEntry(std::move(part), true);

    // A block short of the announced size, then the agent's error form.
    sim->On(AgentRequest::ReadMessageChildBlock, [](const SimRequest &rq, SimReply &rp) {
        // The request starts with the block number, counted from 1. Block 1 is full and the later
        // ones bring 10 bytes, so even three blocks give 1024 + 10 + 10 = 1044 bytes of the
        // announced 3000.
        rp.payload = SimBytes::GetBE16(rq.payload, 0) == 1 ? QByteArray(1024, 'x') : QByteArray(10, 'y');
    });
    EXPECT_TRUE(messages.DownloadEntryFiles(index, false, false, nullptr).isEmpty());
    sim->On(AgentRequest::ReadMessageChildBlock,
            [](const SimRequest &, SimReply &rp) { rp.payload = QByteArray("\xFF\xFF", 2); });
    // The same entry is tried again after the first failure, which works only if that failure left
    // the link free and the entry unchanged.
    EXPECT_TRUE(messages.DownloadEntryFiles(index, false, false, nullptr).isEmpty());
    EXPECT_TRUE(FilesInCache().isEmpty());
    EXPECT_FALSE(messages.GetEntry(index)->Downloaded);
    EXPECT_FALSE(link->Busy);
}

TEST_F(MessagesRig, AHangUpDuringADownloadLeavesNoFile)
{
    Begin(Symbian9Model);
    SetPartData(*sim, Bytes(3000));
    std::unique_ptr<TMessageData> part;
    ASSERT_EQ(messages.ReadEntry(0x10012001, part), 1);
    const int index = messages.AddOrUpdateEntry(std::move(part), true);
    // The first block has arrived by then, so there is data in hand when the line breaks, and none
    // of it may end up as a file.
    sim->HangUpAt(AgentRequest::ReadMessageChildBlock, 2);
    EXPECT_TRUE(messages.DownloadEntryFiles(index, false, false, nullptr).isEmpty());
    EXPECT_TRUE(FilesInCache().isEmpty());
    EXPECT_TRUE(messages.GetEntry(index)->Message.LocalFile.isEmpty());
}

TEST_F(MessagesRig, AnOperationRefusesWhileTheLinkIsBusy)
{
    Begin();
    link->Busy = true;
    std::unique_ptr<TMessageData> record;
    // The refusal is the same 0 as for an unknown entry. The empty request record shows that here
    // the phone was not even asked.
    EXPECT_EQ(messages.ReadEntry(0x100100, record), 0);
    EXPECT_TRUE(sim->Requests().isEmpty());
    // The refused call must not clear the mark, because it belongs to the operation that set it.
    EXPECT_TRUE(link->Busy);
    link->Busy = false;
    // The link was freed first, so the missing transport is the only reason left for the two
    // refusals that follow.
    messages.SetTransport(nullptr);
    EXPECT_EQ(messages.ReadEntry(0x100100, record), 0);
    bool cancelled = false;
    EXPECT_FALSE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
}

// ReadFolderTree does two things: it stores the entries below the root and returns the ids of the
// folders to be scanned for messages. Which services belong in that list depends on the model.
TEST_F(MessagesRig, TheFolderTreeListsRootServicesByFamily)
{
    PhoneDescription phone = MessagesPhone();
    // The three services differ in what the second half tests: 0x100001 has a transport but a low
    // id, 0x100200 has a transport and a higher id, and 0x100201 has no transport at all.
    for (const auto &[id, mtm] : {std::pair<quint32, quint32>{0x100001, 0x1000102C}, {0x100200, 0x10001029},
                                  {0x100201, 0}}) {
        SimMessageEntry service;
        service.id = id;
        service.parent = msgRootId;
        service.entryType = 0x10000F68;
        service.mtm = mtm;
        service.details = QStringLiteral("Service");
        phone.messages.Add(service);
    }
    Begin(OlderModel, phone);
    QList<qint32> folders;
    ASSERT_TRUE(messages.ReadFolderTree(folders));
    // The services come first and the standard folders after them in a fixed order; the comparison
    // covers the order too.
    EXPECT_EQ(folders, (QList<qint32>{0x100001, 0x100200, 0x100201, msgInboxId, msgOutboxId, msgDraftsId,
                                      msgSentId, msgMyFoldersId}));
    EXPECT_NE(messages.FindEntry(msgRootId), nullptr);

    // A UIQ phone lists only services of a known transport outside its own range.
    messages.ModelNumber = 910;
    ASSERT_TRUE(messages.ReadFolderTree(folders));
    // The list is filled anew and not added to. 0x100001 drops out because of its id and 0x100201
    // because its transport is 0, which leaves 0x100200.
    EXPECT_EQ(folders, (QList<qint32>{0x100200, msgInboxId, msgOutboxId, msgDraftsId, msgSentId, msgMyFoldersId}));
    // The services it does not scan are in the tree all the same, to be shown.
    for (qint32 id : {0x100001, 0x100201}) {
        const TMessageData *service = messages.FindEntry(id);
        ASSERT_NE(service, nullptr) << id;
        EXPECT_EQ(service->ParentId, msgRootId);
        EXPECT_EQ(service->Message.GetEntryKind(), mekService);
    }
}

TEST_F(MessagesRig, ReadAllFilesFetchesEveryAttachmentUntilCancelled)
{
    Begin();
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
    QStringList names;
    // The first callback follows the blocks inside one file, the second is called once per
    // attachment and is the one that carries its name.
    ASSERT_TRUE(messages.ReadAllFiles(
        false, [](const QString &, qint32, qint32, quint8, bool &) {},
        [&](const QString &name, qint32 number, qint32 count, quint8, bool &) {
            names.append(name);
            // The name was appended just before, so the size is 1 on the first call: attachments
            // are numbered from 1.
            EXPECT_EQ(number, names.size());
            EXPECT_EQ(count, 1);
        }));
    EXPECT_EQ(names, QStringList{QStringLiteral("photo.jpg")});
    EXPECT_TRUE(messages.FindEntry(0x100104)->Downloaded);
    // The photo is on the disk by now, yet the per-file callback still has to be called for it, as
    // nothing else here could set the cancel flag.
    EXPECT_FALSE(messages.ReadAllFiles(false, nullptr,
                                       [](const QString &, qint32, qint32, quint8, bool &cancel) { cancel = true; }));
}
