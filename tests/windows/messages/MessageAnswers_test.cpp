// Answering and sending against the simulated agent. Reply and Forward, from
// the messages window's list and from the editor's view mode alike: the
// reply options decide the text, a reply addresses the sender, a forward
// addresses nobody, and a joined message is quoted whole. Send: from the
// Outbox where the message lies, from Drafts after moving it there, never
// from another folder or over a busy link, and only after the billable-events
// question, asked over the window that sends.

#include "MessagesListSimRig.h"

#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "shell/Main.h"
#include "shell/SharedDialogs.h"
#include "support/TestText.h"
#include "windows/messages/FindResultModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessagesFind.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <optional>
#include <tuple>

namespace {

using MessageAnswersTest = MessagesListSimRig;

} // namespace

// Runs sixteen passes: reply and forward, each from the window and from the editor, each with four
// settings of the two options. The options are set anew in every pass before Answer opens the
// editor, so no pass depends on what the one before left there.
TEST_F(MessageAnswersTest, ReplyOptionsDecideTheTextInTheWindowAndTheEditor)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    const QString body = PhoneMessages(*phone)->FindEntry(kInboxSms)->Message.Body;
    // An empty body would make the passes that quote the message look the same as those that
    // don't, so the test stops here.
    ASSERT_FALSE(body.isEmpty());
    struct Row
    {
        bool includeMessage;
        bool prefix;
        // Null: the text shown before (empty for the window's new editor,
        // the message itself in the editor's view mode).
        const char *start;
    };
    // A null start marks the case with both options off. The other three build their text from the
    // flags: {true, true} on a reply expects "Re: " followed by the body, {false, true} just "Re:
    // ".
    const Row rows[] = {{false, false, nullptr}, {true, false, ""}, {false, true, "%1"}, {true, true, "%1"}};
    for (const bool forward : {false, true}) {
        for (const bool fromEditor : {false, true}) {
            for (const Row &row : rows) {
                SCOPED_TRACE(testing::Message() << "forward " << forward << " editor " << fromEditor << " include "
                                                << row.includeMessage << " prefix " << row.prefix);
                TSMSApplied &options = OptionsModel().SMS;
                options.IncludeMsgInReply = row.includeMessage;
                // Only the prefix option of the direction under test is switched on. A forward
                // with prefix true leaves the reply option false, so an editor that read the wrong
                // one would lose its "Fw: " and fail.
                options.IncludePrefixInReply = !forward && row.prefix;
                options.IncludePrefixInForward = forward && row.prefix;
                TShortMessageEditForm *editor = Answer(*window, kInboxSms, forward, fromEditor);
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::NewMode));
                const QString prefix = forward ? S("Fw: ") : S("Re: ");
                QString expected;
                // With neither option on, answering from the view mode keeps the body on show,
                // while answering from the list starts empty.
                if (!row.start)
                    expected = fromEditor ? body : QString();
                else
                    expected = (row.prefix ? prefix : QString()) + (row.includeMessage ? body : QString());
                EXPECT_EQ(Text(*editor), expected);
                // The title carries the prefix in every pass, also where the option keeps it out
                // of the text.
                EXPECT_TRUE(editor->windowTitle().startsWith(prefix));
                EXPECT_EQ(To(*editor), forward ? QString() : S("+358401234567"));
                EXPECT_EQ(editor->Recipients().size(), forward ? 0 : 1);
            }
        }
    }
}

TEST_F(MessageAnswersTest, ReplyToAJoinedMessageQuotesEveryPartAndNamesTheSender)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    T7650Messages &messages = *PhoneMessages(*phone);
    TMessageData *head = messages.FindEntry(kInboxSms);
    // Two parts joined in the order the head keeps, not the tree's.
    for (const auto &[id, body] : {std::pair{0x200002, "second"}, std::pair{0x200001, "third"}}) {
        auto part = std::make_unique<TMessageData>();
        part->Message.Id = id;
        part->ParentId = msgInboxId;
        part->Message.SetEntryKind(mekMessage);
        part->Message.SetMtmKind(mmkSms);
        part->Message.Body = QString::fromLatin1(body);
        // The link is set up in both directions: each part names its head here, and the head lists
        // its parts in LinkedIds below.
        part->LinkedTo = kInboxSms;
        messages.AddOrUpdateEntry(std::move(part), false);
    }
    // The larger id goes in first on purpose. The expected text is the head's body, then "second",
    // then "third"; sorting the parts by id would give "third" before "second".
    head->LinkedIds.Add(0x200002);
    head->LinkedIds.Add(0x200001);
    head->Message.Details = S("Anna");
    TSMSApplied &options = OptionsModel().SMS;
    options.IncludeMsgInReply = true;
    // Without a prefix the text must equal the three bodies exactly, with nothing before or
    // between them.
    options.IncludePrefixInReply = false;
    for (const bool fromEditor : {false, true}) {
        SCOPED_TRACE(fromEditor);
        TShortMessageEditForm *editor = Answer(*window, kInboxSms, false, fromEditor);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Text(*editor), head->Message.Body + S("second") + S("third"));
        ASSERT_EQ(editor->Recipients().size(), 1);
        EXPECT_EQ(editor->Recipients().first().Number, S("+358401234567"));
        EXPECT_EQ(editor->Recipients().first().Name, S("Anna"));
    }
}

namespace {

constexpr qint32 kOutboxSms = 0x100140;
constexpr qint32 kDraftSms = 0x100141;
constexpr qint32 kRefusedDraftSms = 0x100142;

// Adds one Outbox message and two drafts to the simulated phone and switches the billable-events
// question off, so that a test meets the question only if it turns it on. Sent tells what was
// asked of the phone, ParentOnPhone where the phone holds a message, and LocalByBody what the
// program's own copy holds, so a test can compare both sides after a send.
class MessageSendTest : public MessageAnswersTest
{
protected:
    void SetUp() override
    {
        MessageAnswersTest::SetUp();
        // Saved before the early return below, because TearDown writes this value back even when
        // the setup failed.
        promptBefore = PromptBillableEvents;
        PromptBillableEvents = false;
        // A fatal failure in the base SetUp only leaves that function, so it has to be looked for
        // here before the simulator is used.
        if (HasFatalFailure())
            return;
        sim->WithPhone([](PhoneDescription &p) {
            for (const auto &[id, folder, body] : {std::tuple{kOutboxSms, msgOutboxId, "Waiting"},
                                                   std::tuple{kDraftSms, msgDraftsId, "On my way"},
                                                   std::tuple{kRefusedDraftSms, msgDraftsId, "Late"}}) {
                SimMessageEntry entry;
                entry.id = quint32(id);
                entry.parent = quint32(folder);
                entry.entryType = 0x10000F6A;
                entry.mtm = 0x1000102C;
                // The three bodies differ from each other, which is what lets LocalByBody tell the
                // messages apart.
                entry.description = QString::fromLatin1(body);
                entry.details = QStringLiteral("Anna");
                entry.body = QString::fromLatin1(body);
                entry.to = {QStringLiteral("+358405555555")};
                p.messages.Add(entry);
            }
            p.messages.Reindex();
            return true;
        });
    }

    // The requests that copy, delete, send or ask a sending state, in order.
    QStringList Sent() const
    {
        // Requests of other kinds are skipped, so reading a folder or a body doesn't disturb the
        // comparison. Just the command number comes from the frame: command 149 becomes "6/149".
        QStringList requests;
        for (const SimFrame &frame : sim->Requests()) {
            const TAgentRequest request = frame.Request();
            if (request == AgentRequest::CopyMessageEntry || request == AgentRequest::MoveMessageEntry ||
                request == AgentRequest::SendMessageEntry || request == AgentRequest::ReadMessageSendingState)
                requests << QStringLiteral("6/%1").arg(frame.command);
        }
        return requests;
    }

    std::optional<quint32> ParentOnPhone(qint32 id)
    {
        // The return type is spelled out because the two returns differ, a parent id and nullopt.
        // Nullopt means that the phone has no entry with this id at all.
        return sim->WithPhone([id](PhoneDescription &p) -> std::optional<quint32> {
            if (const SimMessageEntry *entry = p.messages.Find(quint32(id)))
                return entry->parent;
            return std::nullopt;
        });
    }

    // Finds a message whose id is no longer known, as after a move that gives it a new one. The
    // first entry with this body wins, null if there is none, and the entry still belongs to the
    // message store.
    const TMessageData *LocalByBody(const QString &body) const
    {
        const T7650Messages &messages = *PhoneMessages(*phone);
        for (int i = 0; i < messages.GetCount(); ++i) {
            if (messages.GetEntry(i)->Message.Body == body)
                return messages.GetEntry(i);
        }
        return nullptr;
    }

    void TearDown() override
    {
        // The setting is a global that outlives the fixture, so later tests would otherwise run
        // with the question off.
        PromptBillableEvents = promptBefore;
        MessageAnswersTest::TearDown();
    }

    // The command itself, whatever the rules made of its item.
    static void RunSend(TMessagesForm &window)
    {
        // QAction::trigger does nothing on a disabled action. Enabling it first makes the command
        // itself run, so a refusal has to come from its own checks.
        QAction *send = window.Action("SendItem");
        send->setEnabled(true);
        send->trigger();
    }

    bool promptBefore = true;
};

} // namespace

TEST_F(MessageSendTest, FromTheOutboxSendsAndQueuesWithTheReportedState)
{
    TMessagesForm *window = FolderList(msgOutboxId);
    ASSERT_NE(window, nullptr);
    Focus(*window, kOutboxSms);
    // Unlike RunSend, this test relies on the window itself enabling the item for an Outbox
    // message.
    ASSERT_TRUE(window->Action("SendItem")->isEnabled());
    sim->ClearRequests();
    window->Action("SendItem")->trigger();
    // The whole list is compared: a copy or a move would add a request and fail the test.
    EXPECT_EQ(Sent(), (QStringList{S("6/149"), S("6/195")}));
    const T7650Messages &messages = *PhoneMessages(*phone);
    const std::optional<TOutboxMessage> queued = messages.Outbox.FindMessage(kOutboxSms);
    ASSERT_TRUE(queued.has_value());
    EXPECT_NE(queued->SendingState, 0);
    // The queue and the stored message must hold the same state, and the line above rules out that
    // both are merely still zero.
    EXPECT_EQ(queued->SendingState, messages.FindEntry(kOutboxSms)->Message.SendingState);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_FALSE(messages.Transport()->Busy);
}

TEST_F(MessageSendTest, FromDraftsMovesTheDraftIntoTheOutboxBeforeSending)
{
    struct Row
    {
        qint32 id;
        const char *body;
        bool refuse;
    };
    // Each pass needs a draft of its own, as the first one has left Drafts by the time the second
    // runs.
    for (const Row &row : {Row{kDraftSms, "On my way", false}, Row{kRefusedDraftSms, "Late", true}}) {
        SCOPED_TRACE(row.body);
        TMessagesForm *window = FolderList(msgDraftsId);
        ASSERT_NE(window, nullptr);
        Focus(*window, row.id);
        const bool refuse = row.refuse;
        sim->WithPhone([refuse](PhoneDescription &p) { return p.messages.refuseSending = refuse; });
        sim->ClearRequests();
        boxes.clear();
        window->Action("SendButton")->trigger();
        // Only the first three requests are compared, which leaves open what follows the send,
        // accepted or refused.
        EXPECT_EQ(Sent().mid(0, 3), (QStringList{S("6/11"), S("6/9"), S("6/149")}));
        // The draft is gone from the phone's Drafts.
        EXPECT_FALSE(ParentOnPhone(row.id).has_value());
        const TMessageData *moved = LocalByBody(QString::fromLatin1(row.body));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->ParentId, msgOutboxId);
        EXPECT_NE(moved->Message.Id, row.id);
        EXPECT_EQ(window->MessageRows()->RowOfEntry(row.id), -1);
        // The window still lists Drafts, so the moved message must not turn up there under its new
        // id either.
        EXPECT_EQ(window->MessageRows()->RowOfEntry(moved->Message.Id), -1);
        if (refuse) {
            EXPECT_EQ(boxes, QStringList{S("Message sending failed! Try again after a time.")});
            // A refused send doesn't undo the move: the message stays in the phone's Outbox.
            EXPECT_EQ(ParentOnPhone(moved->Message.Id), std::optional<quint32>(msgOutboxId));
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        }
        EXPECT_FALSE(PhoneMessages(*phone)->Transport()->Busy);
    }
}

TEST_F(MessageSendTest, TheListAsksTheBillableQuestionOverItsWindowBeforeSending)
{
    struct Row
    {
        const char *name;
        qint32 folder;
        qint32 id;
        bool yes;
        // Where the phone holds the message afterwards; none: it left.
        std::optional<quint32> afterwards;
        QStringList requests;
    };
    // The order matters: the first and third rows use the same message, and answering No leaves it
    // in the Outbox for the Yes that follows.
    const Row rows[] = {
        {"Outbox, No", msgOutboxId, kOutboxSms, false, quint32(msgOutboxId), {}},
        {"Drafts, No", msgDraftsId, kDraftSms, false, quint32(msgDraftsId), {}},
        {"Outbox, Yes", msgOutboxId, kOutboxSms, true, quint32(msgSentId), {S("6/149"), S("6/195")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TMessagesForm *window = FolderList(row.folder);
        ASSERT_NE(window, nullptr);
        Focus(*window, row.id);
        // Set in every pass, since unticking the box in the pass before has switched it off.
        PromptBillableEvents = true;
        QString asked;
        QWidget *askedOver = nullptr;
        // The trigger below blocks while the question is open, so the answer is queued first and
        // runs inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->Message->text();
            askedOver = box->parentWidget();
            box->CheckBox->setChecked(false);
            (row.yes ? box->DefaultButton : box->CancelButton)->click();
        });
        sim->ClearRequests();
        window->Action("SendItem")->trigger();
        EXPECT_TRUE(asked.startsWith(S("Zandrel will now send message."))) << asked.toStdString();
        EXPECT_EQ(askedOver, window);
        EXPECT_FALSE(PromptBillableEvents) << "the box's tick is kept whatever the answer";
        EXPECT_EQ(Sent(), row.requests);
        EXPECT_EQ(ParentOnPhone(row.id), row.afterwards);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }
}

TEST_F(MessageSendTest, ADraftsHeaderNamesItsRecipientAsTo)
{
    TMessagesForm *window = FolderList(msgDraftsId);
    ASSERT_NE(window, nullptr);
    auto *view = window->findChild<TMessageView *>();
    ASSERT_NE(view, nullptr);
    Focus(*window, kDraftSms);
    ASSERT_EQ(view->ShownMessage(), PhoneMessages(*phone)->FindEntry(kDraftSms));
    // The entry has "Anna" as its details, yet the header shows the number it is addressed to.
    EXPECT_EQ(view->FromToCcText(), S("<B>To:</B> +358405555555\t"));
}

TEST_F(MessageSendTest, NothingIsSentFromTheInboxNorOverABusyLink)
{
    TMessagesForm *window = FolderList(msgInboxId);
    ASSERT_NE(window, nullptr);
    Focus(*window, kInboxSms);
    sim->ClearRequests();
    // From the Inbox the command ends silently, while the busy link below is reported in a box.
    RunSend(*window);
    EXPECT_TRUE(Sent().isEmpty()) << Sent().join(u' ').toStdString();
    EXPECT_TRUE(boxes.isEmpty());

    window = FolderList(msgOutboxId);
    ASSERT_NE(window, nullptr);
    Focus(*window, kOutboxSms);
    sim->ClearRequests();
    TBasicReader *link = PhoneMessages(*phone)->Transport();
    link->Busy = true;
    RunSend(*window);
    // Released before the checks, so the link isn't left marked busy for the rest of the test and
    // the teardown.
    link->Busy = false;
    EXPECT_TRUE(Sent().isEmpty()) << Sent().join(u' ').toStdString();
    EXPECT_EQ(boxes, QStringList{S("Phone is busy. Try again after a time.")});
}

// Two modal windows are nested here, and each trigger blocks until its window closes. The outer
// timer drives the find window and queues the inner one, which drives the editor, before
// triggering the reply. Once the editor is closed, reject ends the find window and FindButton's
// trigger returns.
TEST_F(MessageAnswersTest, TheFindWindowsReplyOpensAModalEditorForAnInboxMessage)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    OptionsModel().SMS.IncludeMsgInReply = false;
    OptionsModel().SMS.IncludePrefixInReply = true;
    QString caption;
    QString text;
    bool modal = false;
    // A failed ASSERT inside a timer's lambda leaves just the lambda, so these flags show whether
    // each part got far enough.
    bool searched = false;
    QTimer::singleShot(0, [&] {
        auto *find = qobject_cast<TMessagesFindForm *>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        find->findChild<QLineEdit *>(QStringLiteral("FromEdit"))->setText(S("+358401234567"));
        find->btnFindNowClick();
        ASSERT_EQ(find->Results()->rowCount(), 1);
        searched = true;
        auto *grid = find->findChild<QTreeView *>(QStringLiteral("FindResultGrid"));
        grid->setCurrentIndex(find->Results()->index(0, TFindResultModel::ColumnFrom));
        // No popup is opened here, so the items are updated by a direct call once the row is
        // current.
        find->UpdatePopupItems();
        EXPECT_TRUE(find->Action("ReplyItem")->isEnabled());
        EXPECT_TRUE(find->Action("ForwardItem")->isEnabled());
        EXPECT_TRUE(find->Action("DeleteItem")->isEnabled());
        EXPECT_FALSE(find->Action("MoveItem")->isVisible());
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<TShortMessageEditForm *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            modal = true;
            // Caption and text are copied out while the editor is open and checked after both
            // windows are gone.
            caption = editor->windowTitle();
            text = editor->findChild<QPlainTextEdit *>(QStringLiteral("MessageText"))->toPlainText();
            // Nothing typed yet: the close asks nothing.
            editor->close();
        });
        find->Action("ReplyItem")->trigger();
        find->reject();
    });
    window->Action("FindButton")->trigger();
    EXPECT_TRUE(searched);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(caption.startsWith(S("Re: ")));
    EXPECT_EQ(text, S("Re: "));
}

TEST_F(MessageAnswersTest, AReplyFromTheListStartsAfreshWhileTheEditorShowsAMessage)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    OptionsModel().SMS.IncludeMsgInReply = false;
    OptionsModel().SMS.IncludePrefixInReply = false;
    // The editor shows the message read-only, its text filled in.
    Focus(*window, kInboxSms);
    window->OpenCommands().MsgFilesGridDblClick();
    TShortMessageEditForm *viewer = TShortMessageEditForm::Instance();
    ASSERT_NE(viewer, nullptr);
    // Without text in the viewer, the empty text expected at the end would prove nothing.
    ASSERT_FALSE(Text(*viewer).isEmpty());
    Focus(*window, kInboxSms);
    window->Action("ReplySenderItem")->trigger();
    // The instance is fetched again rather than reusing viewer, so the test doesn't depend on
    // whether the reply keeps the same editor object.
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::NewMode));
    // Both options are off, as in the first case of the options test: from the list the text must
    // be empty, even with the message open in the editor.
    EXPECT_EQ(Text(*editor), QString());
    EXPECT_EQ(editor->Recipients().size(), 1);
}
