// The editor's Write, Send and Save against the simulated agent: which
// requests reach the phone and in what order, what the local tree and the
// outbox watch take from them, the billable-events question, what the
// user keeps when the phone refuses a step, and what a cut link leaves for
// the next connection.

#include "MessagesServiceSimRig.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "options/OptionsModel.h"
#include "phonesim/SimBytes.h"
#include "shell/Main.h"
#include "shell/SharedDialogs.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <functional>

namespace {

// A status alone: the agent's "not done".
const QByteArray kRefused("\x00\x00", 2);

const char *const kFoundSent =
    "The message was found in Sent: the phone sent it before the connection was lost. It was not sent again.";

class SMSEditorWriteTest : public MessagesServiceSimRig
{
protected:
    void SetUp() override
    {
        MessagesServiceSimRig::SetUp();
        ShowMainWindow(true, false);
        messages = ArriveWithStandardFolders(SimPhone("messages.json"));
        ASSERT_NE(messages, nullptr);
        promptBefore = PromptBillableEvents;
        PromptBillableEvents = false;
    }

    void TearDown() override
    {
        PromptBillableEvents = promptBefore;
        editor.reset();
        MessagesServiceSimRig::TearDown();
    }

    // A new message to one number, shown as the messages window shows it.
    void OpenEditor(int mode = TShortMessageEditForm::NewMode)
    {
        editor = std::make_unique<TShortMessageEditForm>(host);
        editor->SetPhone(phone);
        editor->SetEditMode(mode);
        editor->UpdateButtons();
        QObject::connect(editor.get(), &TShortMessageEditForm::OnChanged,
                         [this](TShortMessageEditForm *, int kind) { changes.append(kind); });
        editor->show();
        QApplication::processEvents();
        if (mode == TShortMessageEditForm::NewMode) {
            editor->SetTo(S("+358401112222"));
            Text()->setPlainText(S("See you at eight"));
        }
        sim->ClearRequests();
    }

    QPlainTextEdit *Text() const { return editor->findChild<QPlainTextEdit *>(S("MessageText")); }

    // The group 6 commands received, in order.
    QList<int> Commands() const
    {
        QList<int> commands;
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.group == 6 && frame.command != AgentRequest::ReadMessageEvents.Command)
                commands.append(frame.command);
        }
        return commands;
    }

    QList<QByteArray> PayloadsOf(TAgentRequest request) const
    {
        QList<QByteArray> payloads;
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == request)
                payloads.append(frame.payload);
        }
        return payloads;
    }

    // How often the event loop turned while `run` waited for the phone's
    // answers: a zero timer fires on every turn and counts those that find
    // a request under way on the link. A command that waits by serving the
    // queue counts some; one that blocks until the phone answers counts none.
    // The line is paced meanwhile, so that each answer takes a few hundred
    // milliseconds to come: on a fast line a busy machine can leave this
    // thread unscheduled until every answer is already there, and a wait that
    // finds its answer at once has no turn to serve.
    int TurnsDuringRequests(const std::function<void()> &run) const
    {
        const TBasicReader *link = messages->Transport();
        int turns = 0;
        QTimer pulse;
        QObject::connect(&pulse, &QTimer::timeout, [&] { turns += link->InTransaction ? 1 : 0; });
        sim->SetBaudRate(2400);
        pulse.start(0);
        run();
        sim->SetBaudRate(0);
        return turns;
    }

    bool OnPhone(qint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) { return p.messages.Find(quint32(id)) != nullptr; });
    }

    // Answers the billable-events question once it shows: unticks its box
    // and presses Yes or No.
    void AnswerQuestion(bool yes)
    {
        QTimer::singleShot(0, [this, yes] {
            auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->Message->text();
            askedOver = box->parentWidget();
            box->CheckBox->setChecked(false);
            (yes ? box->DefaultButton : box->CancelButton)->click();
        });
    }

    TFakeShellHost host;
    T7650Messages *messages = nullptr;
    std::unique_ptr<TShortMessageEditForm> editor;
    QList<int> changes;
    QString asked;
    QWidget *askedOver = nullptr;
    bool promptBefore = true;
};

} // namespace

TEST_F(SMSEditorWriteTest, WriteCreatesTheMessageInDraftsAndClosesTheEditor)
{
    OptionsModel().SMS.SaveUnreadInDrafts = true;
    OpenEditor();
    const int turns = TurnsDuringRequests([&] { editor->Action("btnWrite")->trigger(); });

    const QList<int> commands = Commands();
    const QList<int> create = {17, 55, 145, 33};
    const qsizetype first = commands.indexOf(17);
    ASSERT_GE(first, 0);
    EXPECT_EQ(commands.mid(first, 4), create);
    const QList<QByteArray> flags = PayloadsOf(AgentRequest::SetMessageEntryFlags);
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(quint8(flags[0][4]), 1) << "written unread";
    EXPECT_GT(commands.indexOf(193), first + 3);

    const qint32 id = editor->NewEntryId;
    ASSERT_GT(id, 0);
    EXPECT_NE(messages->FindEntry(msgDraftsId)->Children.IndexOf(id), -1);
    const TMessageData *entry = messages->FindEntry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Message.Body, S("See you at eight"));
    EXPECT_EQ(changes, QList<int>{TShortMessageEditForm::MessageCreated});
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
    EXPECT_EQ(editor->WaitWindow(), nullptr);
    EXPECT_EQ(host.Busy, 0);
    EXPECT_GT(turns, 0) << "the queue is served while the phone works";
}

TEST_F(SMSEditorWriteTest, RefusedRecipientRemovesTheHalfMadeEntryAndKeepsTheText)
{
    struct Case
    {
        const char *command;
        qint32 folder;
    };
    for (const Case &c : {Case{"btnWrite", msgDraftsId}, Case{"btnSend", msgOutboxId}}) {
        SCOPED_TRACE(c.command);
        host.Boxes.clear();
        OpenEditor();
        sim->RefuseRequest(AgentRequest::AddMessageRecipient, kRefused);
        editor->Action(c.command)->trigger();

        const qint32 id = editor->NewEntryId;
        ASSERT_GT(id, 0);
        const QList<QByteArray> moves = PayloadsOf(AgentRequest::MoveMessageEntry);
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(SimBytes::GetBE32(moves[0], 0), quint32(id));
        EXPECT_EQ(SimBytes::GetBE32(moves[0], 4), quint32(c.folder));
        EXPECT_FALSE(OnPhone(id));
        EXPECT_EQ(host.Boxes, QStringList{S("Message creating failed! Try again after a time.")});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->isEnabled());
        EXPECT_EQ(Text()->toPlainText(), S("See you at eight"));
        EXPECT_EQ(messages->FindEntry(id), nullptr);
        EXPECT_TRUE(editor->Action(c.command)->isEnabled());
        editor->SetModified(false);
        editor->close();
    }
}

TEST_F(SMSEditorWriteTest, BusyLinkIsToldBeforeTheQuestion)
{
    PromptBillableEvents = true;
    OpenEditor();
    messages->Transport()->Busy = true;
    editor->Action("btnSend")->trigger();
    messages->Transport()->Busy = false;
    EXPECT_EQ(host.Boxes, QStringList{S("Phone is busy. Try again after a time.")});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(PromptBillableEvents);
}

TEST_F(SMSEditorWriteTest, UntickedQuestionTurnsThePromptOffWhateverTheAnswer)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        PromptBillableEvents = true;
        asked.clear();
        OpenEditor();
        AnswerQuestion(yes);
        editor->Action("btnSend")->trigger();
        EXPECT_TRUE(asked.startsWith(S("Zandrel will now send message."))) << asked.toStdString();
        EXPECT_EQ(askedOver, editor.get()) << "the question stays above the editor that asked";
        EXPECT_FALSE(PromptBillableEvents);
        EXPECT_EQ(Commands().contains(AgentRequest::SendMessageEntry.Command), yes);
        EXPECT_EQ(editor->isVisible(), !yes);
        editor->SetModified(false);
        editor->close();
    }
}

TEST_F(SMSEditorWriteTest, SentMessageIsWatchedInTheStateThePhoneAnswered)
{
    OpenEditor();
    EXPECT_GT(TurnsDuringRequests([&] { editor->Action("btnSend")->trigger(); }), 0);
    const qint32 id = editor->NewEntryId;
    ASSERT_GT(id, 0);
    const std::optional<TOutboxMessage> queued = messages->Outbox.FindMessage(id);
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->SendingState, 2);
    EXPECT_TRUE(host.Boxes.isEmpty());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NE(messages->FindEntry(id), nullptr);
}

TEST_F(SMSEditorWriteTest, ASendThePhoneRefusesIsToldAndTheSameMessageGoesAgain)
{
    sim->WithPhone([](PhoneDescription &p) { p.messages.refuseSending = true; });
    OpenEditor();
    editor->Action("btnSend")->trigger();
    const qint32 id = editor->NewEntryId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(host.Boxes, QStringList{S("Message sending failed! Try again after a time.")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(Text()->toPlainText(), S("See you at eight"));
    // The whole message waits in the Outbox, marked failed on the phone and
    // in the tree the list shows; nothing is sending, so nothing is watched.
    const auto onPhone = [this](qint32 entryId) {
        return sim->WithPhone([entryId](PhoneDescription &p) -> std::pair<quint32, quint16> {
            const SimMessageEntry *e = p.messages.Find(quint32(entryId));
            return e ? std::pair{e->parent, e->sendingState} : std::pair<quint32, quint16>{0, 0};
        });
    };
    EXPECT_EQ(onPhone(id), (std::pair<quint32, quint16>{msgOutboxId, 7}));
    const TMessageData *entry = messages->FindEntry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ParentId, msgOutboxId);
    EXPECT_EQ(entry->Message.SendingState, 7);
    EXPECT_NE(messages->FindEntry(msgOutboxId)->Children.IndexOf(id), -1);
    EXPECT_FALSE(messages->Outbox.FindMessage(id).has_value());
    EXPECT_EQ(changes, QList<int>{TShortMessageEditForm::MessageCreated});

    // Sent again as it stands, it is that message that goes: the phone
    // holds no second copy.
    sim->WithPhone([](PhoneDescription &p) { p.messages.refuseSending = false; });
    host.Boxes.clear();
    sim->ClearRequests();
    editor->Action("btnSend")->trigger();
    EXPECT_FALSE(Commands().contains(AgentRequest::CreateMessageEntry.Command));
    const QList<QByteArray> sends = PayloadsOf(AgentRequest::SendMessageEntry);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(SimBytes::GetBE32(sends[0], 0), quint32(id));
    EXPECT_EQ(onPhone(id).first, quint32(msgSentId));
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) {
                  return std::count_if(p.messages.entries.begin(), p.messages.entries.end(),
                                       [](const SimMessageEntry &e) { return e.body == S("See you at eight"); });
              }),
              1);
    EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
    EXPECT_TRUE(messages->Outbox.FindMessage(id).has_value());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(SMSEditorWriteTest, ASendCutAfterTheFirstRecipientLeavesThePhoneAtTheNextConnection)
{
    OpenEditor();
    editor->SetTo(S("+358401112222;+358403334444"));
    sim->HangUpAt(AgentRequest::AddMessageRecipient, 2);
    editor->Action("btnSend")->trigger();
    const qint32 id = editor->NewEntryId;
    ASSERT_GT(id, 0);
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    EXPECT_EQ(host.Boxes, QStringList{S("Message creating failed! Try again after a time.")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Text()->toPlainText(), S("See you at eight"));
    // The cut left a message for one of the two on the phone.
    EXPECT_EQ(sim->WithPhone([id](PhoneDescription &p) {
                  const SimMessageEntry *e = p.messages.Find(quint32(id));
                  return e ? e->to : QStringList{S("gone")};
              }),
              QStringList{S("+358401112222")});
    ASSERT_EQ(messages->UnfinishedEntries().size(), 1);

    // The phone comes back: the half-made message leaves it before anything
    // reads the Outbox, and a read lists no such message.
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    EXPECT_FALSE(OnPhone(id));
    EXPECT_TRUE(messages->UnfinishedEntries().isEmpty());
    bool cancelled = false;
    ASSERT_TRUE(messages->ReadFolder(msgOutboxId, nullptr, cancelled));
    for (int i = 0; i < messages->GetCount(); ++i)
        EXPECT_NE(messages->GetEntry(i)->Message.Body, S("See you at eight")) << i;
    editor->SetModified(false);
}

TEST_F(SMSEditorWriteTest, AWriteWhoseLastAnswerIsLostIsToldAsUnsureAndNeverMadeTwice)
{
    struct Case
    {
        const char *command;
        // The last step: the phone carries it out and its answer goes with
        // the line.
        TAgentRequest lost;
        // Where the phone then holds the message.
        qint32 lies;
        const char *told;
    };
    const Case cases[] = {
        {"btnWrite", AgentRequest::SetMessageEntryFields, msgDraftsId,
         "Connection lost. The message may have been written to Drafts.\nThe Drafts folder is read again at the "
         "next connection; written again, a message the phone holds is not written twice."},
        {"btnSend", AgentRequest::SendMessageEntry, msgSentId,
         "Connection lost. The message may have been sent.\nThe Outbox and Sent folders are read again at the next "
         "connection; sent again, a message the phone holds is not sent twice."},
    };
    const auto heldIn = [this](qint32 folder) {
        return sim->WithPhone([folder](PhoneDescription &p) {
            return std::count_if(p.messages.entries.begin(), p.messages.entries.end(), [folder](const SimMessageEntry &e) {
                return e.parent == quint32(folder) && e.body == S("See you at eight");
            });
        });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        host.Boxes.clear();
        OpenEditor();
        sim->DropReplyAt(c.lost);
        editor->Action(c.command)->trigger();
        const qint32 id = editor->NewEntryId;
        ASSERT_GT(id, 0);
        ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
        EXPECT_EQ(host.Boxes, QStringList{S(c.told)});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(Text()->toPlainText(), S("See you at eight"));
        ASSERT_EQ(heldIn(c.lies), 1);

        // The phone back: the folder is read before anything is offered
        // again, and the list shows the message where the phone holds it.
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
        const TMessageData *entry = messages->FindEntry(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ParentId, c.lies);
        EXPECT_EQ(entry->State, 0);
        // The editor hears that the phone is back, whichever section the
        // main window shows.
        EXPECT_TRUE(WaitFor([&] { return editor->Action(c.command)->isEnabled(); }, 5000));

        // Asked again, the program finds the message on the phone and makes
        // no second one; no charge is asked about for a send that does not
        // happen, and a message found sent is told.
        host.Boxes.clear();
        sim->ClearRequests();
        const QScopedValueRollback prompt(PromptBillableEvents, true);
        bool chargeAsked = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget())) {
                chargeAsked = true;
                box->DefaultButton->click();
            }
        });
        editor->Action(c.command)->trigger();
        EXPECT_FALSE(chargeAsked);
        EXPECT_FALSE(Commands().contains(AgentRequest::CreateMessageEntry.Command));
        EXPECT_FALSE(Commands().contains(AgentRequest::SendMessageEntry.Command));
        EXPECT_EQ(heldIn(c.lies), 1);
        EXPECT_EQ(host.Boxes, c.lies == msgSentId ? QStringList{S(kFoundSent)} : QStringList{})
            << host.Boxes.join(u'|').toStdString();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_NE(messages->FindEntry(c.lies)->Children.IndexOf(id), -1);
    }
}

TEST_F(SMSEditorWriteTest, SaveWritesTheEditedTextsToThePhoneAndTheLocalEntry)
{
    constexpr qint32 draftId = 0x300900;
    sim->WithPhone([&](PhoneDescription &p) {
        SimMessageEntry draft;
        draft.id = draftId;
        draft.parent = msgDraftsId;
        draft.entryType = 0x10000F6A;
        draft.mtm = 0x1000102C;
        draft.body = S("old body");
        draft.description = S("old");
        draft.to = QStringList{S("555")};
        p.messages.Add(draft);
    });
    std::unique_ptr<TMessageData> record;
    ASSERT_EQ(messages->ReadEntry(draftId, record), msgStatusOk);
    TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
    ASSERT_NE(entry, nullptr);

    struct Case
    {
        bool refuseTexts;
    };
    for (const Case &c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.refuseTexts);
        host.Boxes.clear();
        changes.clear();
        OpenEditor(TShortMessageEditForm::EditMode);
        editor->LoadMessage(entry);
        editor->findChild<QLineEdit *>(S("EditDescription"))->setText(S("new"));
        Text()->setPlainText(S("new body"));
        if (c.refuseTexts)
            sim->RefuseRequest(AgentRequest::SetMessageEntryTexts, kRefused);
        editor->Action("btnSave")->trigger();
        const QString onPhone =
            sim->WithPhone([&](PhoneDescription &p) { return p.messages.Find(draftId)->description; });
        EXPECT_EQ(entry->Message.Body, S("new body"));
        if (c.refuseTexts) {
            EXPECT_EQ(onPhone, S("old"));
            EXPECT_EQ(entry->Message.Description, S("old"));
            EXPECT_EQ(host.Boxes, QStringList{S("The message could not be written.")});
            EXPECT_TRUE(editor->isVisible());
            EXPECT_TRUE(editor->Modified());
            EXPECT_TRUE(changes.isEmpty());
            editor->SetModified(false);
            editor->close();
        } else {
            EXPECT_EQ(onPhone, S("new"));
            EXPECT_EQ(entry->Message.Description, S("new"));
            EXPECT_TRUE(host.Boxes.isEmpty());
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(changes, QList<int>{TShortMessageEditForm::MessageSaved});
        }
    }
}

// A short draft's save whose answer was lost on a line that stays up, the
// phone having taken the new text: the save is told by what the phone
// holds, not as a failure, and the list takes the new text.
TEST_F(SMSEditorWriteTest, ASaveWhoseAnswerWasLostIsToldByWhatThePhoneHolds)
{
    constexpr qint32 draftId = 0x300910;
    sim->WithPhone([&](PhoneDescription &p) {
        SimMessageEntry draft;
        draft.id = draftId;
        draft.parent = msgDraftsId;
        draft.entryType = 0x10000F6A;
        draft.mtm = 0x1000102C;
        draft.body = S("old body");
        draft.description = S("old");
        draft.to = QStringList{S("555")};
        p.messages.Add(draft);
        p.messages.Reindex();
    });
    std::unique_ptr<TMessageData> record;
    ASSERT_EQ(messages->ReadEntry(draftId, record), msgStatusOk);
    TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
    ASSERT_NE(entry, nullptr);

    int round = 0;
    for (const TAgentRequest lost : {AgentRequest::SetMessageEntryTexts, AgentRequest::WriteMessageBody}) {
        SCOPED_TRACE(lost.Command);
        ++round;
        host.Boxes.clear();
        OpenEditor(TShortMessageEditForm::EditMode);
        editor->LoadMessage(entry);
        const QString description = S("new %1").arg(round);
        const QString body = S("new body %1").arg(round);
        editor->findChild<QLineEdit *>(S("EditDescription"))->setText(description);
        Text()->setPlainText(body);
        sim->LoseReplyAt(lost);
        editor->Action("btnSave")->trigger();
        const SimMessageEntry onPhone = sim->WithPhone([&](PhoneDescription &p) { return *p.messages.Find(draftId); });
        EXPECT_EQ(onPhone.body, body);
        EXPECT_EQ(onPhone.description, description);
        EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
        EXPECT_EQ(entry->Message.Body, body);
        EXPECT_EQ(entry->Message.Description, description);
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(SMSEditorWriteTest, SaveWritesAddedRecipientsAndNeverSavesHalfOfTheChange)
{
    struct Case
    {
        const char *name;
        qint32 draftId;
        const char *to;
        // The phone refuses the first recipient written.
        bool refuseRecipient;
        QStringList toOnPhone;
        // Empty: saved and closed.
        QString box;
    };
    const QString refusal = S("The message could not be written.");
    const QString dropped =
        S("The phone cannot take a recipient off a message it holds: 555\r\n\r\nThe message was not saved. Put "
          "the number back into the To field to save the other changes.");
    const Case cases[] = {
        {"added", 0x300910, "555;+358401112222", false, {S("555"), S("+358401112222")}, QString()},
        {"added, refused", 0x300911, "555;+358401112222", true, {S("555")}, refusal},
        {"dropped", 0x300912, "+358401112222", false, {S("555")}, dropped},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry draft;
            draft.id = quint32(c.draftId);
            draft.parent = msgDraftsId;
            draft.entryType = 0x10000F6A;
            draft.mtm = 0x1000102C;
            draft.body = S("old body");
            draft.to = QStringList{S("555")};
            p.messages.Add(draft);
            p.messages.Reindex();
        });
        std::unique_ptr<TMessageData> record;
        ASSERT_EQ(messages->ReadEntry(c.draftId, record), msgStatusOk);
        TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
        ASSERT_NE(entry, nullptr);
        host.Boxes.clear();
        changes.clear();
        OpenEditor(TShortMessageEditForm::EditMode);
        editor->LoadMessage(entry);
        editor->SetTo(QString::fromLatin1(c.to));
        Text()->setPlainText(S("new body"));
        if (c.refuseRecipient)
            sim->RefuseRequest(AgentRequest::AddMessageRecipient, kRefused);
        editor->Action("btnSave")->trigger();

        const auto [toOnPhone, bodyOnPhone] = sim->WithPhone([&](PhoneDescription &p) {
            const SimMessageEntry *e = p.messages.Find(quint32(c.draftId));
            return std::pair{e->to, e->body};
        });
        EXPECT_EQ(toOnPhone, c.toOnPhone);
        EXPECT_EQ(entry->Message.ToList, c.toOnPhone) << "the tree the list shows";
        if (c.box.isEmpty()) {
            EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(changes, QList<int>{TShortMessageEditForm::MessageSaved});
            continue;
        }
        EXPECT_EQ(host.Boxes, QStringList{c.box});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->Modified());
        EXPECT_TRUE(changes.isEmpty());
        // Told before anything was written: the phone keeps the old body.
        if (c.box == dropped) {
            EXPECT_EQ(bodyOnPhone, S("old body"));
            EXPECT_TRUE(Commands().isEmpty()) << Commands().size();
        }
        editor->SetModified(false);
        editor->close();
    }
}

TEST_F(SMSEditorWriteTest, SaveWithoutRecipientsNamesThemThenAsksBeforeClosing)
{
    OpenEditor(TShortMessageEditForm::EditMode);
    Text()->setPlainText(S("changed"));
    host.BoxAnswer = QMessageBox::No;
    editor->Action("btnSave")->trigger();
    EXPECT_EQ(host.Boxes,
              QStringList({S("The message could not be written.\r\n\r\nYou must specify some recipients for the "
                             "message."),
                           S("Do you want to cancel changes to the message?")}));
    EXPECT_TRUE(editor->isVisible());
    editor->SetModified(false);
}

// A send the line cut before the phone took it: the message waits whole in
// the Outbox. Sent again, in the same editor or, after the program started
// again, in a new one with the same text, it is that message that goes,
// once, and the editor closes as after any send.
TEST_F(SMSEditorWriteTest, ASendCutBeforeThePhoneTookItGoesOnceWhenSentAgainAndTheEditorCloses)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same session");
        host.Boxes.clear();
        OpenEditor();
        sim->HangUpAt(AgentRequest::SendMessageEntry);
        editor->Action("btnSend")->trigger();
        const qint32 id = editor->NewEntryId;
        ASSERT_GT(id, 0);
        ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
        ASSERT_EQ(host.Boxes.size(), 1);
        if (restart) {
            // What the program knows after a restart is what it kept on
            // disk; the user writes the message again in a new editor.
            messages->LoadStepsInDoubt();
            editor->SetModified(false);
            editor->close();
            OpenEditor();
        }
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
        editor->UpdateButtons();

        host.Boxes.clear();
        sim->ClearRequests();
        editor->Action("btnSend")->trigger();
        EXPECT_FALSE(Commands().contains(AgentRequest::CreateMessageEntry.Command));
        const QList<QByteArray> sends = PayloadsOf(AgentRequest::SendMessageEntry);
        ASSERT_EQ(sends.size(), 1);
        EXPECT_EQ(SimBytes::GetBE32(sends[0], 0), quint32(id));
        EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) {
                      QList<quint32> parents;
                      for (const SimMessageEntry &e : p.messages.entries) {
                          if (e.body == S("See you at eight"))
                              parents.append(e.parent);
                      }
                      return parents;
                  }),
                  QList<quint32>{quint32(msgSentId)});
        EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
        EXPECT_FALSE(editor->isVisible());
        // The next row starts from a phone without the message.
        sim->WithPhone([](PhoneDescription &p) {
            p.messages.entries.erase(std::remove_if(p.messages.entries.begin(), p.messages.entries.end(),
                                                    [](const SimMessageEntry &e) {
                                                        return e.body == S("See you at eight");
                                                    }),
                                     p.messages.entries.end());
            p.messages.Reindex();
        });
        editor->SetModified(false);
    }
}

// Save of a body longer than one request, cut or refused at its second
// piece, or let through: the phone holds the old draft or the whole new
// one, never half of the new body, and the list shows what the phone holds.
TEST_F(SMSEditorWriteTest, ASaveCutInItsBodyLeavesTheOldOrTheWholeNewText)
{
    enum class Fault { None, Cut, Refused };
    struct Case
    {
        const char *name;
        Fault fault;
    };
    const QString oldBody = S("The old draft.");
    const QString newBody = QString(300, u'x') + S(" and the end");
    for (const Case &c : {Case{"cut", Fault::Cut}, Case{"refused", Fault::Refused}, Case{"whole", Fault::None}}) {
        SCOPED_TRACE(c.name);
        constexpr qint32 draftId = 0x300900;
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry draft;
            draft.id = draftId;
            draft.parent = msgDraftsId;
            draft.entryType = 0x10000F6A;
            draft.mtm = 0x1000102C;
            draft.body = oldBody;
            draft.description = S("old");
            draft.to = QStringList{S("555")};
            p.messages.Add(draft);
            p.messages.Reindex();
        });
        std::unique_ptr<TMessageData> record;
        ASSERT_EQ(messages->ReadEntry(draftId, record), msgStatusOk);
        TMessageData *entry = messages->GetEntry(messages->AddOrUpdateEntry(std::move(record), false));
        ASSERT_NE(entry, nullptr);
        if (TMessageData *drafts = messages->FindEntry(msgDraftsId))
            drafts->Children.AddUnique(draftId);
        host.Boxes.clear();
        OpenEditor(TShortMessageEditForm::EditMode);
        editor->LoadMessage(entry);
        Text()->setPlainText(newBody);
        if (c.fault == Fault::Cut)
            sim->HangUpAt(AgentRequest::WriteMessageBody, 2);
        else if (c.fault == Fault::Refused)
            sim->RefuseRequest(AgentRequest::WriteMessageBody, kRefused, 2);
        editor->Action("btnSave")->trigger();
        if (c.fault == Fault::Cut) {
            ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
            StartSim();
            ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
        }

        // The phone's Drafts hold the message once: old, or new and whole.
        const auto isThisDraft = [&](const SimMessageEntry &e) {
            return e.parent == quint32(msgDraftsId) && (e.body == oldBody || e.body.startsWith(u'x'));
        };
        const QList<SimMessageEntry> inDrafts = sim->WithPhone([&](PhoneDescription &p) {
            QList<SimMessageEntry> found;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (isThisDraft(e))
                    found.append(e);
            }
            return found;
        });
        ASSERT_EQ(inDrafts.size(), 1);
        const QString held = inDrafts.first().body;
        EXPECT_EQ(held, c.fault == Fault::None ? newBody : oldBody);
        EXPECT_EQ(entry->Message.Body, held);
        EXPECT_EQ(entry->Message.Id, qint32(inDrafts.first().id));
        if (c.fault == Fault::None) {
            EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
            EXPECT_FALSE(editor->isVisible());
        } else {
            EXPECT_EQ(host.Boxes, QStringList{S("The message could not be written.")});
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(Text()->toPlainText(), newBody);
        }
        // The next row starts without the draft.
        editor->SetModified(false);
        editor->close();
        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.entries.removeIf(isThisDraft);
            p.messages.Reindex();
        });
        messages->DeleteEntryTree(entry);
    }
}
