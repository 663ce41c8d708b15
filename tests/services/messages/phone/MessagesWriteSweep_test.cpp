// Every step of the two short-message writes (a restored message, and the
// editor's draft or send) met by each fault in turn: the request lost with
// the line, the phone's answer lost with the line after it acted, and the
// phone's refusal; settled at the next connection in the same session or by
// a program started again on the same cache folder. Afterwards the phone
// holds the message whole at most once and no half of it.

#include "MessagesReadRig.h"

#include "link/transport/AgentRequests.h"

#include <tuple>

namespace {

const QString kSweepText = QStringLiteral("Sweep: back at six, keys under the mat");
const QString kSweepNumber = QStringLiteral("+4917055512");

enum class TSweepWrite { Restore, Draft, Send };
enum class TSweepFault { RequestLost, AnswerLost, Refused };

struct TSweepStep
{
    const char *name;
    TSweepWrite write;
    TAgentRequest step;
};

const TSweepStep kSweepSteps[] = {
    {"RestoreCreate", TSweepWrite::Restore, AgentRequest::CreateMessageEntry},
    {"RestoreBody", TSweepWrite::Restore, AgentRequest::WriteMessageBody},
    {"RestoreSender", TSweepWrite::Restore, AgentRequest::SetMessageSender},
    {"RestoreRecipient", TSweepWrite::Restore, AgentRequest::AddMessageRecipient},
    {"RestoreFields", TSweepWrite::Restore, AgentRequest::SetMessageEntryFields},
    {"RestoreUnread", TSweepWrite::Restore, AgentRequest::SetMessageEntryFlags},
    {"RestoreDate", TSweepWrite::Restore, AgentRequest::SetMessageEntryDate},
    {"RestoreSendingState", TSweepWrite::Restore, AgentRequest::SetMessageSendingState},
    {"DraftCreate", TSweepWrite::Draft, AgentRequest::CreateMessageEntry},
    {"DraftBody", TSweepWrite::Draft, AgentRequest::WriteMessageBody},
    {"DraftRecipient", TSweepWrite::Draft, AgentRequest::AddMessageRecipient},
    {"DraftFields", TSweepWrite::Draft, AgentRequest::SetMessageEntryFields},
    {"SendCreate", TSweepWrite::Send, AgentRequest::CreateMessageEntry},
    {"SendBody", TSweepWrite::Send, AgentRequest::WriteMessageBody},
    {"SendRecipient", TSweepWrite::Send, AgentRequest::AddMessageRecipient},
    {"SendFields", TSweepWrite::Send, AgentRequest::SetMessageEntryFields},
    {"SendSend", TSweepWrite::Send, AgentRequest::SendMessageEntry},
};

using TSweepCase = std::tuple<TSweepStep, TSweepFault, bool>;

std::string SweepCaseName(const ::testing::TestParamInfo<TSweepCase> &info)
{
    static const char *const faults[] = {"RequestLost", "AnswerLost", "Refused"};
    return std::string(std::get<0>(info.param).name) + "_" + faults[int(std::get<1>(info.param))]
           + (std::get<2>(info.param) ? "_AfterRestart" : "_SameSession");
}

class MessagesWriteSweep : public MessagesRig, public ::testing::WithParamInterface<TSweepCase>
{
protected:
    // The phone's entries that are the written message or a part of it.
    QList<SimMessageEntry> Written()
    {
        return sim->WithPhone([](PhoneDescription &p) {
            QList<SimMessageEntry> found;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.description == kSweepText)
                    found.append(e);
            }
            return found;
        });
    }

    // Runs the write, the fault waiting at its step.
    void Write(const TSweepStep &step)
    {
        int error = 0;
        qint32 id = 0;
        qint32 size = 0;
        qint32 folder = msgInboxId;
        if (step.write == TSweepWrite::Restore) {
            messages.RestoreShortMessage(msgInboxId, true, true, false, false, 39000.5, 5, {kSweepNumber}, {},
                                         QString(), QString(), kSweepText, kSweepNumber, kSweepText, kSweepNumber,
                                         error, id, size);
        } else {
            const bool send = step.write == TSweepWrite::Send;
            folder = send ? msgOutboxId : msgDraftsId;
            messages.CreateShortMessage(folder, send, false, false, false, {kSweepNumber}, {}, kSweepText,
                                        QString(), QString(), kSweepNumber, kSweepText, error, id, size);
        }
        // What the callers do with a write that did not finish; a last
        // answer lost (7) leaves the message to the next connection.
        if (error != 0 && error != 7 && error != 6)
            messages.TakeBackHalfMadeEntry(id, folder);
    }
};

} // namespace

TEST_P(MessagesWriteSweep, TheNextConnectionLeavesTheMessageWholeOnceOrNotAtAll)
{
    const auto &[step, fault, restart] = GetParam();
    Begin();
    switch (fault) {
    case TSweepFault::RequestLost:
        sim->HangUpAt(step.step);
        break;
    case TSweepFault::AnswerLost:
        sim->DropReplyAt(step.step);
        break;
    case TSweepFault::Refused:
        sim->RefuseRequest(step.step, QByteArray(2, '\0'));
        break;
    }
    Write(step);

    // The next connection: the line back where the fault took it.
    const bool lineLost = !messages.IsConnected();
    T7650Messages later;
    T7650Messages &settling = restart ? later : messages;
    if (restart) {
        messages.SetTransport(nullptr);
        later.ModelNumber = OlderModel;
        later.System = &sys;
        later.DataDir = cache.path();
        later.CreateStandardFolders();
        later.LoadUnfinishedEntries();
        later.LoadStepsInDoubt();
    }
    if (lineLost) {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
    }
    if (lineLost || restart) {
        settling.SetTransport(link.get());
        SettleSession();
    }
    settling.TakeBackUnfinishedEntries();
    settling.SettleStepsInDoubt();
    EXPECT_FALSE(link->Busy);
    settling.SetTransport(nullptr);

    int whole = 0;
    QStringList halves;
    for (const SimMessageEntry &e : Written()) {
        if (e.body == kSweepText && e.to == QStringList{kSweepNumber})
            ++whole;
        else
            halves << QStringLiteral("%1: \"%2\" to %3").arg(e.id).arg(e.body, e.to.join(u','));
    }
    EXPECT_LE(whole, 1);
    EXPECT_TRUE(halves.isEmpty()) << halves.join(u'|').toStdString();
    EXPECT_TRUE(settling.TakeUnsettledNotice().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, MessagesWriteSweep,
                         ::testing::Combine(::testing::ValuesIn(kSweepSteps),
                                            ::testing::Values(TSweepFault::RequestLost, TSweepFault::AnswerLost,
                                                              TSweepFault::Refused),
                                            ::testing::Bool()),
                         SweepCaseName);

namespace {

const QString kDoubtText = QStringLiteral("Doubt: the keys are with the neighbour");
const QString kDoubtNumber = QStringLiteral("+4917055513");

class MessagesWritesInDoubt : public MessagesRig
{
protected:
    qsizetype HeldWithBody(const QString &body)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            return std::count_if(p.messages.entries.cbegin(), p.messages.entries.cend(),
                                 [&](const SimMessageEntry &e) { return e.body == body; });
        });
    }

    // The program started again on the cache folder, its steps in doubt
    // read back.
    void Restart(T7650Messages &program)
    {
        program.ModelNumber = OlderModel;
        program.System = &sys;
        program.DataDir = cache.path();
        program.CreateStandardFolders();
        program.LoadUnfinishedEntries();
        program.LoadStepsInDoubt();
    }
};

} // namespace

// A send whose answer the line took, found in Sent at the next connection
// (in the same run, or after a restart): the user is told, and the record
// ends there; a later message of the same words to the same number is a
// message of its own.
TEST_F(MessagesWritesInDoubt, ASendFoundInSentAtTheConnectionIsToldAndForgotten)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same run");
        if (!sim) {
            ASSERT_NO_FATAL_FAILURE(Begin());
        }
        sim->DropReplyAt(AgentRequest::SendMessageEntry);
        int error = 0;
        qint32 id = 0;
        qint32 size = 0;
        messages.CreateShortMessage(msgOutboxId, true, false, false, false, {kDoubtNumber}, {}, kDoubtText,
                                    QString(), QString(), kDoubtNumber, kDoubtText, error, id, size);
        ASSERT_EQ(error, 7);
        ASSERT_NE(messages.WriteInDoubtOf(msgOutboxId, kDoubtText, kDoubtNumber, kDoubtText, {kDoubtNumber}).Id, 0);

        T7650Messages later;
        T7650Messages &settling = restart ? later : messages;
        if (restart)
            Restart(later);
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        settling.SetTransport(link.get());
        SettleSession();
        settling.TakeBackUnfinishedEntries();
        settling.SettleStepsInDoubt();
        EXPECT_TRUE(settling.TakeKeptWholeNotice().contains(QStringLiteral("\"Sent\" folder: 1")));
        const TMessageData *listed = settling.FindEntry(id);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->ParentId, msgSentId);
        EXPECT_EQ(settling.WriteInDoubtOf(msgOutboxId, kDoubtText, kDoubtNumber, kDoubtText, {kDoubtNumber}).Id, 0);
        // Nor does a program started afterwards find it noted.
        T7650Messages third;
        Restart(third);
        EXPECT_EQ(third.WriteInDoubtOf(msgOutboxId, kDoubtText, kDoubtNumber, kDoubtText, {kDoubtNumber}).Id, 0);

        // The same words again go as a message of their own.
        error = 0;
        settling.CreateShortMessage(msgOutboxId, true, false, false, false, {kDoubtNumber}, {}, kDoubtText,
                                    QString(), QString(), kDoubtNumber, kDoubtText, error, id, size);
        EXPECT_EQ(error, 6);
        settling.SetTransport(nullptr);
        messages.SetTransport(link.get());
        sim->WithPhone([](PhoneDescription &p) {
            p.messages.entries.removeIf([](const SimMessageEntry &e) { return e.body == kDoubtText; });
            p.messages.Reindex();
        });
    }
}

// A long draft saved with a new text whose old message's removal lost its
// answer on a line that stays up: the folder tells that the phone removed
// it, and the save is not told as having kept the old one as well.
TEST_F(MessagesWritesInDoubt, ALongSaveWhoseRemovalAnswerWasLostEndsRewritten)
{
    constexpr qint32 draftId = 0x300901;
    const QString oldBody = QStringLiteral("The older draft.");
    const QString newBody = QString(280, u'y') + QStringLiteral(" and done");
    PhoneDescription phone = MessagesPhone();
    SimMessageEntry draft;
    draft.id = draftId;
    draft.parent = msgDraftsId;
    draft.entryType = 0x10000F6A;
    draft.mtm = 0x1000102C;
    draft.body = oldBody;
    draft.description = QStringLiteral("older");
    draft.details = kDoubtNumber;
    draft.to = QStringList{kDoubtNumber};
    phone.messages.Add(draft);
    phone.messages.Reindex();
    ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, phone));
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgDraftsId, nullptr, cancelled));

    sim->LoseReplyAt(AgentRequest::MoveMessageEntry);
    qint32 newId = 0;
    EXPECT_EQ(messages.RewriteShortMessage(draftId, false, false, false, {kDoubtNumber}, {}, newBody, QString(),
                                           QString(), kDoubtNumber, QStringLiteral("newer"), newId),
              TRewrite::Rewritten);
    messages.SetTransport(nullptr);
    EXPECT_EQ(HeldWithBody(newBody), 1);
    EXPECT_EQ(HeldWithBody(oldBody), 0);
    EXPECT_EQ(messages.FindEntry(draftId), nullptr);
    ASSERT_NE(messages.FindEntry(newId), nullptr);
    EXPECT_EQ(messages.FindEntry(newId)->Message.Body, newBody);
}

// A long draft saved with a new text whose last answer the line took: the
// new message may stand whole beside the old. Saved again once the phone is
// back, that message is taken and the old goes; the new is not written a
// second time.
TEST_F(MessagesWritesInDoubt, ALongSaveWhoseLastAnswerWasLostSavedAgainLeavesTheNewTextOnce)
{
    constexpr qint32 draftId = 0x300900;
    const QString oldBody = QStringLiteral("The old draft.");
    const QString newBody = QString(300, u'x') + QStringLiteral(" and the end");
    PhoneDescription phone = MessagesPhone();
    SimMessageEntry draft;
    draft.id = draftId;
    draft.parent = msgDraftsId;
    draft.entryType = 0x10000F6A;
    draft.mtm = 0x1000102C;
    draft.body = oldBody;
    draft.description = QStringLiteral("old");
    draft.details = kDoubtNumber;
    draft.to = QStringList{kDoubtNumber};
    phone.messages.Add(draft);
    phone.messages.Reindex();
    ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, phone));
    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(msgDraftsId, nullptr, cancelled));

    sim->DropReplyAt(AgentRequest::SetMessageEntryFields);
    qint32 newId = 0;
    const auto save = [&] {
        return messages.RewriteShortMessage(draftId, false, false, false, {kDoubtNumber}, {}, newBody, QString(),
                                            QString(), kDoubtNumber, QStringLiteral("new"), newId);
    };
    ASSERT_EQ(save(), TRewrite::InDoubt);
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    messages.SetTransport(link.get());
    SettleSession();
    messages.TakeBackUnfinishedEntries();
    messages.SettleStepsInDoubt();

    EXPECT_EQ(save(), TRewrite::Rewritten);
    messages.SetTransport(nullptr);
    EXPECT_EQ(HeldWithBody(newBody), 1);
    EXPECT_EQ(HeldWithBody(oldBody), 0);
    int listed = 0;
    for (int i = 0; i < messages.GetCount(); ++i) {
        const TMessageData *e = messages.GetEntry(i);
        listed += e->Message.Body == newBody || e->Message.Body == oldBody ? 1 : 0;
    }
    EXPECT_EQ(listed, 1);
    ASSERT_NE(messages.FindEntry(newId), nullptr);
    EXPECT_EQ(messages.FindEntry(newId)->Message.Body, newBody);
    EXPECT_EQ(messages.FindEntry(newId)->ParentId, msgDraftsId);
}
