// Reading whole messages and their parts' files, driven on a stand-in for
// the window against the simulated agent: which messages are read, what a
// failed read leaves, that every part is fetched once, and that the lock,
// the hourglass and the progress window come back however the read ends.

#include "MessagesServiceSimRig.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimBytes.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessagesContext.h"

#include <QApplication>
#include <QFile>

namespace {

// These ids must match messageparts.json: SetUp dereferences the entry it finds for kSmsId, and
// the parts test expects kMmsId to lead to kPartsFolderId as its one child, with kPartCount parts
// below it.
constexpr qint32 kSmsId = 0x100300;
constexpr qint32 kMmsId = 0x100301;
constexpr qint32 kPartsFolderId = 0x100310;
constexpr int kPartCount = 9;
// SetUp adds these two to the description itself, as copies of kSmsId under new ids.
constexpr qint32 kUnknownId = 0x100330;
constexpr qint32 kRefusedId = 0x100331;

// Show and Hide move one counter up and down, so a test sees zero when they balance, a positive
// count for a window left open and a negative one for a Hide too many.
class TRecordingReadProgress final : public IMessageReadProgress
{
public:
    void Show() override { ++Shown; }
    void Hide() override { --Shown; }
    // The counts passed along are dropped; the text holds what the tests look for.
    void SetOverall(const QString &text, int, int) override { Texts.append(text); }
    void SetCurrentPosition(int) override {}
    // Really runs the Qt event loop, so events queued during a read are delivered in the middle of
    // it, as in the running program.
    void ServeEvents() override { QCoreApplication::processEvents(); }
    TFilePartProgress PartProgress() override { return {}; }

    int Shown = 0;
    QStringList Texts;
};

// The window as the commands see it: lists the test fills, and a record of
// what the commands asked of it.
class TFakeMessagesContext final : public IMessagesContext
{
public:
    IShellHost &Shell() const override { return host; }
    IMessageReadProgress &ReadProgress() override { return progress; }
    IPhone *ShownPhone() const override { return phone; }
    // Derived from the phone rather than stored, so a context without a phone has no messages
    // either and the two answers cannot disagree.
    T7650Messages *ShownMessages() const override { return phone ? PhoneMessages(*phone) : nullptr; }
    int ShownPage() const override { return page; }
    QList<TMessageData *> SelectedMessages() const override { return selected; }
    QList<TMessageData *> ListedMessages() const override { return listed; }
    TMessageData *FocusedMessage() const override { return focused; }
    void EndCellEdit() override {}
    void BeginListChanges() override { ++listChanges; }
    void EndListChanges() override { --listChanges; }
    void RepaintMessage(const TMessageData *message) override
    {
        repainted.append(message->Message.Id);
        // Once set, the flag stays set: a repaint that comes after the reading state has ended
        // does not wipe out what an earlier repaint saw.
        readingSeen = readingSeen || reading > 0;
    }
    void ShowFocusedMessage() override { ++focusShown; }
    void FocusMessage(const TMessageData *message) override { refocused = message->Message.Id; }
    void FocusMessageList() override {}
    void FillMessages(bool) override { ++messageFills; }
    void FillFolders(bool) override { ++folderFills; }
    QList<TMessageData *> PartEntries() const override { return parts; }
    QList<TMessageData *> SelectedParts() const override { return selectedParts; }
    TMessageData *FocusedPart() const override { return nullptr; }
    void RepaintPart(const TMessageData *) override {}
    void ShowFocusedPart() override {}
    // A second load of the same part would overwrite its bytes without a trace in contents, so the
    // loads are counted separately for each id.
    void SetPartContent(qint32 id, const QByteArray &bytes) override
    {
        contents.insert(id, bytes);
        ++contentLoads[id];
    }
    QByteArray PartContent(qint32 id) const override { return contents.value(id); }
    // Counts instead of storing the flag, so nested calls must be paired; a missing or doubled
    // "off" leaves the value away from zero.
    void SetReading(bool on) override { reading += on ? 1 : -1; }
    void UpdateCommands() override {}
    void UpdateCounts() override {}

    // Mutable because Shell() is const but hands out a host that can be changed.
    mutable TFakeShellHost host;
    TRecordingReadProgress progress;
    IPhone *phone = nullptr;
    // The tests use page 0 for the folder page; any test that does not set it runs with page 1.
    int page = 1;
    // These pointers are borrowed from the message store that owns the entries; the fake frees
    // nothing.
    QList<TMessageData *> selected, listed, parts, selectedParts;
    TMessageData *focused = nullptr;
    int listChanges = 0;
    int reading = 0;
    bool readingSeen = false;
    QList<qint32> repainted;
    int focusShown = 0;
    qint32 refocused = 0;
    int messageFills = 0;
    int folderFills = 0;
    QHash<qint32, QByteArray> contents;
    QHash<qint32, int> contentLoads;
};

class MessageReadCommandsTest : public MessagesServiceSimRig
{
protected:
    void SetUp() override
    {
        MessagesServiceSimRig::SetUp();
        ShowMainWindow(true, false);
        PhoneDescription description = SimPhone("messageparts.json");
        // Two short messages whose reads fail: the phone no longer knows the
        // first (254); it refuses the second with another status.
        SimMessageEntry unknown = *description.messages.Find(kSmsId);
        unknown.id = kUnknownId;
        unknown.newCommands = true;
        description.messages.Add(unknown);
        SimMessageEntry refused = *description.messages.Find(kSmsId);
        refused.id = kRefusedId;
        refused.status = 5;
        description.messages.Add(refused);
        // Comes after both additions and before the phone arrives with the description, so the
        // index is built over the finished list.
        description.messages.Reindex();
        messages = ArriveWithStandardFolders(description);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use messages
        // without checking it for null.
        ASSERT_NE(messages, nullptr);
        context.phone = phone;
    }

    void TearDown() override
    {
        MessagesServiceSimRig::TearDown();
    }

    // A part the computer knows from a message read earlier, whose file
    // was never fetched: the name and size of the description's part.
    TMessageData *KnownPart(qint32 id, const QString &name, qint32 size)
    {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = id;
        // Just the part's own link upwards is set. Unlike Known, this neither looks up the folder
        // nor adds the part to a Children list, so a part can be known while its folder is not in
        // the store.
        entry->ParentId = kPartsFolderId;
        entry->Message.SetEntryKind(mekAttachment);
        entry->Message.SetMtmKind(mmkMms);
        entry->Message.Details = name;
        // The last folder name carries kPartsFolderId as eight hex digits: 0x100310 gives
        // 00100310.
        entry->Message.PhoneFolder = QStringLiteral("C:\\System\\Mail\\00100310_F\\");
        entry->Message.Size = size;
        // The entry has been moved into the store, so the pointer to return is fetched back from
        // there by the value AddOrUpdateEntry gives.
        return messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
    }

    // A message the computer knows from a folder listing: in its folder,
    // on the phone, not read whole yet.
    TMessageData *Known(qint32 id, qint32 folder, int mtm)
    {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = id;
        entry->ParentId = folder;
        entry->Message.SetEntryKind(mekMessage);
        entry->Message.SetMtmKind(mtm);
        TMessageData *added = messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
        // The folder must already be in the store, as the result is used unchecked; the inbox used
        // by the tests comes with the standard folders.
        TMessageData *parent = messages->FindEntry(folder);
        parent->Children.Add(id);
        // Kept equal to the length of Children, because a test later checks that removing a
        // message from its folder keeps the two in step.
        parent->ChildCount = quint16(parent->Children.Count());
        return added;
    }

    // Returns the ids in the order they were asked for, repeats included, so comparing with a list
    // also catches a message that is read twice.
    QList<quint32> HeadersAsked() const
    {
        QList<quint32> ids;
        for (const SimFrame &frame : sim->Requests()) {
            // The id is the first four bytes of the payload, high byte first; a shorter payload is
            // passed over because there would be no whole number to read.
            if (frame.Request() == AgentRequest::ReadMessageEntryHeader && frame.payload.size() >= 4)
                ids.append(SimBytes::GetBE32(frame.payload, 0));
        }
        return ids;
    }

    // Every counter must be back at exactly zero, so both a forgotten release and a release too
    // many fail. Qt returns a null override cursor once its cursor stack is empty.
    void ExpectAllRestored()
    {
        EXPECT_EQ(context.host.Busy, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(context.progress.Shown, 0);
        EXPECT_EQ(context.listChanges, 0);
        EXPECT_EQ(context.reading, 0);
    }

    TFakeMessagesContext context;
    T7650Messages *messages = nullptr;
    // Declared after context because members are built in declaration order and this one receives
    // context when it is built.
    TMessageReadCommands commands{context};
};

} // namespace

TEST_F(MessageReadCommandsTest, SelectedMessagesMarkedDeletedAreNotRead)
{
    TMessageData *sms = Known(kSmsId, msgInboxId, mmkSms);
    TMessageData *deleted = Known(kMmsId, msgInboxId, mmkMms);
    deleted->MarkedDeleted = true;
    context.selected = {sms, deleted};
    // Drops the requests made while the phone arrived, so the list below holds just those of the
    // command.
    sim->ClearRequests();
    commands.ReadSelectedBodyItemClick();
    EXPECT_EQ(HeadersAsked(), QList<quint32>{quint32(kSmsId)});
    // The line break in the body is U+2029, the Unicode paragraph separator, and not a newline
    // character.
    EXPECT_EQ(sms->Message.Body, QStringLiteral("Hello Ann,\u2029see you at 8."));
    EXPECT_EQ(sms->Message.From, S("Ann <12345>"));
    EXPECT_EQ(context.repainted, QList<qint32>{kSmsId});
    // Meanwhile the window said it was busy, so nothing replaced it.
    EXPECT_TRUE(context.readingSeen);
    ExpectAllRestored();
}

TEST_F(MessageReadCommandsTest, OnlyAMessageThePhoneNoLongerKnowsLeavesItsFolder)
{
    TMessageData *unknown = Known(kUnknownId, msgInboxId, mmkSms);
    TMessageData *refused = Known(kRefusedId, msgInboxId, mmkSms);
    // Both go through one call, so the failure of the first must not keep the second from being
    // tried.
    commands.ReadMessages({unknown, refused});
    const TMessageData *inbox = messages->FindEntry(msgInboxId);
    // The entry is still there to be looked at: it is marked with State 1 and taken out of the
    // inbox's children, not deleted.
    EXPECT_EQ(unknown->State, 1);
    EXPECT_FALSE(inbox->Children.Values().contains(kUnknownId));
    EXPECT_EQ(inbox->ChildCount, inbox->Children.Count());
    EXPECT_TRUE(context.repainted.contains(kUnknownId));
    // A status other than "unknown" says nothing about whether the message exists, so State and
    // folder stay as they were.
    EXPECT_EQ(refused->State, 0);
    EXPECT_TRUE(inbox->Children.Values().contains(kRefusedId));
    ExpectAllRestored();
}

TEST_F(MessageReadCommandsTest, PartsInAChildFolderAreFetchedOnceEach)
{
    TMessageData *mms = Known(kMmsId, msgInboxId, mmkMms);
    commands.ReadMessages({mms});
    // Known gave the message no children, so this folder was learnt from the read itself. The
    // checks below walk from it to the parts.
    ASSERT_EQ(mms->Children.Values(), QList<qint32>{kPartsFolderId});
    const TMessageData *folder = messages->FindEntry(kPartsFolderId);
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->Children.Count(), kPartCount);
    for (qint32 id : folder->Children.Values()) {
        const TMessageData *part = messages->FindEntry(id);
        ASSERT_NE(part, nullptr) << id;
        // One load per part, though a part can be reached both through the message and through its
        // folder.
        EXPECT_EQ(context.contentLoads.value(id), 1) << id;
        EXPECT_TRUE(QFile::exists(part->Message.LocalFile)) << id;
        EXPECT_EQ(context.contents.value(id).size(), part->Message.Size) << id;
    }
    // The text joins two counts: the message among those being read, then the part among the nine
    // of that message.
    EXPECT_TRUE(context.progress.Texts.contains(S("Reading messages (1 of 1)\n\nAttachment (2 of 9)")))
        << context.progress.Texts.join(u'|').toStdString();
    // The focused message is shown once for the whole read, not again after each of the nine
    // parts.
    EXPECT_EQ(context.focusShown, 1);
    ExpectAllRestored();
}

TEST_F(MessageReadCommandsTest, ReadAllOnTheFolderPageFetchesOnlyTheParts)
{
    // This message has not been read whole, so it would cause a header request if the folder page
    // also read messages.
    Known(kMmsId, msgInboxId, mmkMms);
    KnownPart(0x100311, S("unicode.txt"), 26);
    // The size is in bytes of UTF-8: 12 for "UTF-8 text: " and 12 for the six Cyrillic letters, 24
    // in all.
    KnownPart(0x100312, S("utf8.txt"), 24);
    context.page = 0;
    sim->ClearRequests();
    commands.ReadAllMessagesItemClick();
    EXPECT_TRUE(HeadersAsked().isEmpty());
    EXPECT_EQ(context.contentLoads.value(0x100311), 1);
    EXPECT_EQ(context.contentLoads.value(0x100312), 1);
    EXPECT_EQ(context.contents.value(0x100312), S("UTF-8 text: Привет").toUtf8());
    EXPECT_EQ(context.folderFills, 1);
    EXPECT_EQ(context.messageFills, 0);
    ExpectAllRestored();
}

TEST_F(MessageReadCommandsTest, AHangUpEndsTheReadAndGivesEverythingBack)
{
    TMessageData *first = Known(kSmsId, msgInboxId, mmkSms);
    TMessageData *second = Known(kMmsId, msgInboxId, mmkMms);
    TMessageData *third = Known(0x100302, msgInboxId, mmkBio);
    // The line drops at the second header request, so the first message is read, the second fails
    // midway and the third is never reached.
    sim->HangUpAt(AgentRequest::ReadMessageEntryHeader, 2);
    commands.ReadMessages({first, second, third});
    // The request that met the hang-up is logged too, which makes two; a third would mean the loop
    // went on without a line.
    EXPECT_EQ(HeadersAsked().size(), 2);
    // Nothing is taken for gone from the phone because the line went.
    EXPECT_EQ(second->State, 0);
    EXPECT_EQ(third->State, 0);
    EXPECT_TRUE(messages->FindEntry(msgInboxId)->Children.Values().contains(kMmsId));
    ExpectAllRestored();
}

TEST_F(MessageReadCommandsTest, FilesMenuOffersWhatThePartsAllow)
{
    context.parts = {KnownPart(0x100311, S("unicode.txt"), 26), KnownPart(0x100312, S("utf8.txt"), 24)};
    // The menu state is worked out anew on each call, so the same call answers differently as
    // selection and files change.
    EXPECT_FALSE(commands.FilesPopupMenuPopup().ReadSelected);
    EXPECT_TRUE(commands.FilesPopupMenuPopup().ReadAll);
    context.selectedParts = {context.parts.at(1)};
    EXPECT_TRUE(commands.FilesPopupMenuPopup().ReadSelected);
    // Nothing fetched yet, nothing to save.
    EXPECT_FALSE(commands.FilesPopupMenuPopup().SaveAs);

    // "Read selected files" fetches the chosen part alone.
    commands.ReadSelectedFilesItemClick();
    EXPECT_EQ(context.contentLoads.keys(), QList<qint32>{0x100312});
    // The selection is the same as before the read; what has changed is that the part now has its
    // file.
    EXPECT_TRUE(commands.FilesPopupMenuPopup().SaveAs);
    ExpectAllRestored();
}
