// Opening short messages in the editor from the messages window, driven on
// a stand-in for the window against the simulated agent: which message
// opens how, what marks it read (on the phone or only locally), what the
// window does with the editor's report, and that the report reaches no
// window that is gone. The editor lists the phone's SMS centres.

#include "MessagesServiceSimRig.h"
#include "link/phone/ServiceCentres.h"
#include "link/transport/AgentRequests.h"
#include "options/OptionsModel.h"
#include "phonesim/SimBytes.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessageReadState.h"
#include "windows/messages/SMSEditUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// The test that uses this id adds the message only to the local store and still expects the phone
// to accept the flag change, so the simulated phone has to hold an entry with this id.
constexpr qint32 kInboxSmsId = 0x100100;

// Progress is not displayed here. Only ServeEvents does anything: it runs pending Qt events, so
// queued work can go on while a command waits.
class TOpenReadProgress final : public IMessageReadProgress
{
public:
    void Show() override {}
    void Hide() override {}
    void SetOverall(const QString &, int, int) override {}
    void SetCurrentPosition(int) override {}
    void ServeEvents() override { QCoreApplication::processEvents(); }
    TFilePartProgress PartProgress() override { return {}; }
};

// The window as the opening commands see it, recording what they asked.
class TFakeOpenContext final : public IMessageOpenContext
{
public:
    IShellHost &Shell() const override { return host; }
    IMessageReadProgress &ReadProgress() override { return progress; }
    IPhone *ShownPhone() const override { return phone; }
    // Without a phone there are no messages either, so the commands get null here just as they do
    // from ShownPhone.
    T7650Messages *ShownMessages() const override { return phone ? PhoneMessages(*phone) : nullptr; }
    int ShownPage() const override { return page; }
    QList<TMessageData *> SelectedMessages() const override { return selected; }
    QList<TMessageData *> ListedMessages() const override { return {}; }
    TMessageData *FocusedMessage() const override { return focused; }
    void EndCellEdit() override {}
    void BeginListChanges() override {}
    void EndListChanges() override {}
    void RepaintMessage(const TMessageData *) override { ++repaints; }
    void ShowFocusedMessage() override { ++focusShown; }
    void FocusMessage(const TMessageData *) override {}
    void FocusMessageList() override {}
    void FillMessages(bool) override { ++messageFills; }
    void FillFolders(bool) override { ++folderFills; }
    QList<TMessageData *> PartEntries() const override { return {}; }
    QList<TMessageData *> SelectedParts() const override { return {}; }
    TMessageData *FocusedPart() const override { return nullptr; }
    void RepaintPart(const TMessageData *) override {}
    void ShowFocusedPart() override {}
    void SetPartContent(qint32, const QByteArray &) override {}
    QByteArray PartContent(qint32) const override { return {}; }
    void SetReading(bool) override {}
    void UpdateCommands() override {}
    void UpdateCounts() override {}
    int ShownFolderFilter() const override { return folderFilter; }
    // At most the edit command is enabled, and by default not even that one. The names are
    // compared by content, since equal literals need not share an address.
    bool CommandEnabled(const char *name) const override { return editEnabled && qstrcmp(name, "EditButton") == 0; }
    void StopReadTimer() override { ++readTimerStops; }
    void UpdateFolderNode(qint32 folderId) override { updatedFolders.append(folderId); }
    void UpdateStatusBar() override {}
    QWidget *Window() override { return nullptr; }

    // Shell is const but hands out a changeable host, hence mutable.
    mutable TFakeShellHost host;
    TOpenReadProgress progress;
    IPhone *phone = nullptr;
    int page = 1;
    int folderFilter = 4;
    bool editEnabled = false;
    TMessageData *focused = nullptr;
    QList<TMessageData *> selected;
    int repaints = 0;
    int readTimerStops = 0;
    int focusShown = 0;
    int messageFills = 0;
    int folderFills = 0;
    QList<qint32> updatedFolders;
};

class MessageOpenCommandsTest : public MessagesServiceSimRig
{
protected:
    // The base brings up the simulated link first, then the main window is shown, and only then
    // does the phone arrive. The context gets its phone last, because ShownMessages reads through
    // it.
    void SetUp() override
    {
        MessagesServiceSimRig::SetUp();
        ShowMainWindow(true, false);
        messages = ArriveWithStandardFolders(SimPhone("messages.json"));
        ASSERT_NE(messages, nullptr);
        context.phone = phone;
    }

    void TearDown() override
    {
        // The editor is a single shared instance that outlives a test's commands. It goes before
        // the base is torn down; left alive, it would also break the next test that expects no
        // editor to be open. Deleting null does nothing when no editor was opened.
        delete TShortMessageEditForm::Instance();
        MessagesServiceSimRig::TearDown();
    }

    // Adds the message to the local store only; the phone learns nothing of it. The store takes
    // the entry over, so the returned pointer belongs to the store and a test must not delete it.
    TMessageData *Known(qint32 id, qint32 folder, int mtm, bool unread, quint8 state = 0)
    {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = id;
        entry->ParentId = folder;
        entry->State = state;
        entry->Message.SetEntryKind(mekMessage);
        entry->Message.SetMtmKind(mtm);
        entry->Message.UnreadFlag = unread;
        entry->Message.Body = QStringLiteral("Hello");
        return messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
    }

    // Known to the phone as well, so that it takes a change of flags.
    TMessageData *KnownOnBoth(qint32 id, int mtm, bool unread)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry entry;
            entry.id = quint32(id);
            entry.parent = msgInboxId;
            entry.entryType = 0x10000F6A;
            // Only e-mail is told apart here; every other kind is entered on the phone with the
            // same second type number.
            entry.mtm = mtm == mmkPop3 ? 0x10001029 : 0x1000102C;
            entry.unread = unread;
            p.messages.Add(entry);
        });
        // The local copy gets the same id, folder and unread flag, so phone and store agree before
        // the test changes anything.
        return Known(id, msgInboxId, mtm, unread);
    }

    // The unread flags the phone was asked to set, per entry id.
    QList<std::pair<quint32, int>> FlagsSent() const
    {
        QList<std::pair<quint32, int>> sent;
        for (const SimFrame &frame : sim->Requests()) {
            // A request holds the entry's id in four bytes, high byte first, followed by one flag
            // byte. That makes five bytes the least that can be read; shorter frames are skipped.
            // Refused requests are counted too, as this lists what was asked and not what was
            // granted.
            if (frame.Request() == AgentRequest::SetMessageEntryFlags && frame.payload.size() >= 5)
                sent.append({SimBytes::GetBE32(frame.payload, 0), int(quint8(frame.payload[4]))});
        }
        return sent;
    }

    // The context stands before the command objects because they are built with a reference to it
    // and, in reverse order, destroyed before it. It has no phone yet at that moment; SetUp
    // supplies it.
    TFakeOpenContext context;
    T7650Messages *messages = nullptr;
    TMessageReadCommands reads{context};
    TMessageOpenCommands commands{context, reads};
    TMessageReadStateCommands states{context};
};

} // namespace

TEST_F(MessageOpenCommandsTest, DoubleClickOpensAShortMessageReadOnlyAndMarksItRead)
{
    TMessageData *sms = Known(kInboxSmsId, msgInboxId, mmkSms, true);
    context.focused = sms;
    // Requests sent while the phone arrived are dropped, so that only those caused by the double
    // click are counted.
    sim->ClearRequests();
    commands.MsgFilesGridDblClick();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::ViewMode));
    EXPECT_TRUE(editor->findChild<QPlainTextEdit *>(S("MessageText"))->isReadOnly());
    EXPECT_EQ(editor->ListNode, sms);
    // Exactly one request, with flag 0 for read. The local flag follows, the entry counts as
    // modified, and its folder's node is updated once.
    EXPECT_EQ(FlagsSent(), (QList<std::pair<quint32, int>>{{quint32(kInboxSmsId), 0}}));
    EXPECT_FALSE(sms->Message.UnreadFlag);
    EXPECT_TRUE(sms->Modified);
    EXPECT_EQ(context.updatedFolders, QList<qint32>{msgInboxId});
}

TEST_F(MessageOpenCommandsTest, LocalOnlyMessageIsMarkedReadWithoutARequest)
{
    // State 1 marks a message that exists only locally. The phone has nothing to change, so the
    // flag is cleared without a request.
    TMessageData *sms = Known(0x200000, msgInboxId, mmkSms, true, 1);
    context.focused = sms;
    sim->ClearRequests();
    commands.MsgFilesGridDblClick();
    EXPECT_TRUE(FlagsSent().isEmpty());
    EXPECT_FALSE(sms->Message.UnreadFlag);
    // Clearing the flag also clears Saved, as the stored copy no longer matches the entry.
    EXPECT_FALSE(sms->Saved);
}

TEST_F(MessageOpenCommandsTest, EditOpensOnlyShortMessages)
{
    for (int mtm : {int(mmkPop3), int(mmkMms)}) {
        // Adding the kind to the base id gives each message an id of its own, so the second
        // doesn't update the first.
        context.focused = Known(0x200010 + mtm, msgInboxId, mtm, false);
        commands.EditButtonClick();
        // This relies on TearDown having removed any editor of an earlier test.
        EXPECT_EQ(TShortMessageEditForm::Instance(), nullptr) << mtm;
    }
    context.focused = Known(0x200020, msgDraftsId, mmkSms, false);
    commands.EditButtonClick();
    ASSERT_NE(TShortMessageEditForm::Instance(), nullptr);
    // The same kind of message opens for changing here, whereas the double click above opened it
    // for viewing.
    EXPECT_EQ(TShortMessageEditForm::Instance()->GetEditMode(), int(TShortMessageEditForm::EditMode));
    EXPECT_EQ(TShortMessageEditForm::Instance()->EntryId, 0x200020);
}

TEST_F(MessageOpenCommandsTest, CreatedMessageRefillsTheDraftsListOnce)
{
    // With this filter the window counts as showing the drafts, where a newly created message
    // belongs, so the report must refill the list.
    context.folderFilter = 16;
    commands.NewSMSItemClick();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::NewMode));
    // The report is emitted by hand; no message is written or saved for it.
    Q_EMIT editor->OnChanged(editor, TShortMessageEditForm::MessageCreated);
    EXPECT_EQ(context.messageFills, 1);
    // The window listened for one report only.
    Q_EMIT editor->OnChanged(editor, TShortMessageEditForm::MessageCreated);
    EXPECT_EQ(context.messageFills, 1);
    // The commands stop listening after the first report, which is why the second one leaves the
    // count at 1.
    EXPECT_FALSE(editor->HasChangeListener());
}

TEST_F(MessageOpenCommandsTest, ReportReachesNothingOnceTheWindowIsGone)
{
    // A separate commands object is used because the fixture's own lives until the test ends and
    // couldn't be destroyed halfway.
    auto gone = std::make_unique<TMessageOpenCommands>(context, reads);
    gone->NewSMSItemClick();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->HasChangeListener());
    // The context stays alive, so a report that still got through would show up in its counters.
    gone.reset();
    EXPECT_FALSE(editor->HasChangeListener());
    Q_EMIT editor->OnChanged(editor, TShortMessageEditForm::MessageCreated);
    EXPECT_EQ(context.folderFills + context.messageFills, 0);
}

TEST_F(MessageOpenCommandsTest, EditorListsThePhonesCentresWithTheDefaultSelected)
{
    commands.NewSMSItemClick();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    // The centres are checked only after pending events have run, so the box may be filled after
    // the editor opens.
    QApplication::processEvents();
    auto *combo = editor->findChild<QComboBox *>(S("ComboBoxSMSCenters"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), S("Home (+358405202000)"));
    // The phone's default is the second centre. That tells it from a box that simply selects its
    // first entry.
    EXPECT_EQ(combo->currentIndex(), 1);
    editor->SetTo(S("123"));
    ASSERT_TRUE(editor->PrepareMessage(true, msgOutboxId));
    // Preparing the message carries the selected centre's number, without its name, into
    // CentreNumber.
    EXPECT_EQ(editor->CentreNumber, S("+79031234567"));
}

// A phone that reports no SMS centre: the editor's box says so and offers
// no empty list to open.
TEST_F(MessageOpenCommandsTest, EditorWithoutCentresSaysSoAndOffersNoList)
{
    sim->WithPhone([](PhoneDescription &p) {
        p.messages.centres.clear();
        p.messages.defaultCentre = -1;
    });
    QStringList numbers, names;
    qint32 index = -1;
    IServiceCentres *centres = context.phone->Service<IServiceCentres>();
    ASSERT_NE(centres, nullptr);
    // Reading succeeds and gives empty lists. The box below thus shows the case of no centres, not
    // that of a failed read.
    ASSERT_TRUE(centres->ReadServiceCentres(numbers, names, index));
    ASSERT_TRUE(numbers.isEmpty());
    commands.NewSMSItemClick();
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    auto *combo = editor->findChild<QComboBox *>(S("ComboBoxSMSCenters"));
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->placeholderText().isEmpty());
    editor->SetTo(S("123"));
    // A missing centre doesn't stop the message from being prepared; its centre number just stays
    // empty.
    ASSERT_TRUE(editor->PrepareMessage(true, msgOutboxId));
    EXPECT_TRUE(editor->CentreNumber.isEmpty());
}

TEST_F(MessageOpenCommandsTest, MarkingChangesOnlyWhatThePhoneTook)
{
    struct Case
    {
        const char *name;
        int mtm;
        bool unread;      // as marked
        bool refuse;      // the phone refuses 6/193
        bool expectFlag;  // the local flag after
        int requests;
    };
    // Marking an e-mail unread sends nothing and leaves it read. A refused request is sent, but
    // the local flag keeps its old value.
    const Case cases[] = {
        {"read", mmkSms, false, false, false, 1},
        {"unread", mmkSms, true, false, true, 1},
        {"unread e-mail", mmkPop3, true, false, false, 0},
        {"refused", mmkSms, false, true, true, 1},
    };
    qint32 id = 0x200100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The entry starts with the opposite flag, so each marking asks for a real change. The id
        // is raised first, which gives the cases 0x200101 to 0x200104.
        TMessageData *entry = KnownOnBoth(++id, c.mtm, !c.unread);
        // Starting from true makes a cleared Saved visible as the trace of a change.
        entry->Saved = true;
        context.selected = {entry};
        context.updatedFolders.clear();
        sim->ClearRequests();
        // The refusal is two zero bytes. The length is given because a literal starting with a
        // zero byte would otherwise be taken as empty.
        if (c.refuse)
            sim->RefuseRequest(AgentRequest::SetMessageEntryFlags, QByteArray("\x00\x00", 2));
        states.MarkAsReadItemClick(c.unread);
        EXPECT_EQ(FlagsSent().size(), c.requests);
        EXPECT_EQ(entry->Message.UnreadFlag, c.expectFlag);
        // A change took place only if the flag ended as marked and a request went out. For
        // "refused" the flag stays true although false was marked, so Saved remains true and no
        // folder is updated.
        const bool changed = c.expectFlag == c.unread && c.requests == 1;
        EXPECT_EQ(entry->Saved, !changed);
        EXPECT_EQ(context.updatedFolders, changed ? QList<qint32>{msgInboxId} : QList<qint32>{});
    }
}

TEST_F(MessageOpenCommandsTest, ShownMessageIsMarkedReadWithItsPartsOnlyWhenTheOptionsSay)
{
    TMessageData *first = KnownOnBoth(0x200200, mmkSms, true);
    TMessageData *unreadPart = KnownOnBoth(0x200201, mmkSms, true);
    // This part is already read, so no request may be sent for it.
    KnownOnBoth(0x200202, mmkSms, false);
    first->LinkedIds.Add(0x200201);
    first->LinkedIds.Add(0x200202);
    context.selected = {first};
    // The option is shared by the whole program, so its value is kept here and put back right
    // after the second call.
    const bool before = OptionsModel().MarkRead;

    OptionsModel().MarkRead = false;
    sim->ClearRequests();
    states.ReadMsgTimerTimer();
    EXPECT_TRUE(FlagsSent().isEmpty());
    EXPECT_TRUE(first->Message.UnreadFlag);

    OptionsModel().MarkRead = true;
    states.ReadMsgTimerTimer();
    OptionsModel().MarkRead = before;
    // The message itself comes first, then its one unread part; 0x200202 is left out.
    EXPECT_EQ(FlagsSent(), (QList<std::pair<quint32, int>>{{0x200200u, 0}, {0x200201u, 0}}));
    EXPECT_FALSE(first->Message.UnreadFlag);
    EXPECT_FALSE(unreadPart->Message.UnreadFlag);
    // The count covers both calls of the timer's handler, with the option off and on: together
    // they stop the timer once.
    EXPECT_EQ(context.readTimerStops, 1);
}
