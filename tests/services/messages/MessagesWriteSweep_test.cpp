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
