// The program killed while a request of a write, a move or a delete is out.
// The test program runs the command in a child process of its own (this
// program again, with one disabled test picked) on the simulated phone's
// line and the same cache folder; the phone kills the child (SIGKILL) the
// moment the request comes in, before any answer, having carried the
// request out or not. A program started again on the cache folder settles
// at its connection and is asked the same command again, as the user does:
// then each message stands on the phone once, whole, where the command put
// it, the list shows it once, and a message the user deleted stays deleted.

#include "MessagesReadRig.h"

#include "link/store/CacheSaves.h"
#include "link/transport/AgentRequests.h"
#include "support/KilledChild.h"

#include <algorithm>
#include <tuple>

namespace {

const char *const KilledCommandVariable = "ZANDREL_KILLED_COMMAND";
const char *const KilledCacheVariable = "ZANDREL_KILLED_CACHE";

const QString kKilledText = QStringLiteral("Killed: the train leaves at nine from platform four");
const QString kKilledNumber = QStringLiteral("+4917055599");
constexpr TDateTime kKilledDate = 39000.5;
// Three short messages of the Inbox to move or delete, and the user's
// folder they move to.
constexpr qint32 kFirstSms = 0x100140;
constexpr qint32 kSmsCount = 3;
constexpr qint32 kTargetFolder = 0x100110;
// A message the user deleted on the computer before any of it.
constexpr qint32 kUserDeleted = 0x100100;
// The folders the commands touch, read as the user does.
const qint32 kReadFolders[] = {msgInboxId, msgDraftsId, msgOutboxId, msgSentId, kTargetFolder};

enum class TKilledCommand { Restore, Draft, Send, MoveOne, MoveSeveral, DeleteForGood, DeleteSeveralForGood };

QString SmsBody(qint32 id)
{
    return QStringLiteral("Moved or deleted, number %1, once and whole").arg(id - kFirstSms + 1);
}

PhoneDescription KilledPhone()
{
    PhoneDescription phone = MessagesPhone();
    for (qint32 i = 0; i < kSmsCount; ++i) {
        SimMessageEntry sms;
        sms.id = quint32(kFirstSms + i);
        sms.parent = quint32(msgInboxId);
        sms.entryType = 0x10000F6A; // a message
        sms.mtm = 0x1000102C;       // a short one
        sms.date = QDateTime(QDate(2007, 6, 2), QTime(10, i, 0));
        sms.body = SmsBody(sms.id);
        sms.description = sms.body.left(20);
        sms.details = QStringLiteral("+35840555000%1").arg(i);
        sms.from = sms.details;
        phone.messages.Add(sms);
    }
    phone.messages.Reindex();
    return phone;
}

QList<qint32> CommandIds(TKilledCommand command)
{
    switch (command) {
    case TKilledCommand::MoveOne:
    case TKilledCommand::DeleteForGood:
        return {kFirstSms};
    case TKilledCommand::MoveSeveral:
    case TKilledCommand::DeleteSeveralForGood:
        return {kFirstSms, kFirstSms + 1, kFirstSms + 2};
    default:
        return {};
    }
}

// The tree's entry of a message by its body: its id changes with a move.
TMessageData *ListedWithBody(const T7650Messages &tree, const QString &body)
{
    for (int i = 0; i < tree.GetCount(); ++i) {
        if (tree.GetEntry(i)->Message.Body == body)
            return tree.GetEntry(i);
    }
    return nullptr;
}

void WriteMessage(T7650Messages &messages, TKilledCommand command)
{
    int error = 0;
    qint32 id = 0;
    qint32 size = 0;
    qint32 folder = msgInboxId;
    if (command == TKilledCommand::Restore) {
        // As the restore does: a half no connection settled is not written
        // again, nor a message the list holds already.
        for (int i = 0; i < messages.GetCount(); ++i) {
            const TMessageData *e = messages.GetEntry(i);
            if (e->ParentId == msgInboxId && e->Message.Body == kKilledText)
                return;
        }
        if (messages.HasUnsettledHalfOf(msgInboxId, kKilledText, kKilledNumber, kKilledText))
            return;
        messages.RestoreShortMessage(msgInboxId, false, false, false, false, kKilledDate, 5, {kKilledNumber}, {},
                                     QString(), QString(), kKilledText, kKilledNumber, kKilledText, kKilledNumber,
                                     error, id, size);
    } else {
        const bool send = command == TKilledCommand::Send;
        folder = send ? msgOutboxId : msgDraftsId;
        // As the editor does: a write whose last answer was lost is looked
        // for first; the phone holding it, it is not written again.
        const T7650Messages::TUnfinishedEntry cut =
            messages.WriteInDoubtOf(folder, kKilledText, kKilledNumber, kKilledText, {kKilledNumber});
        if (cut.Id != 0) {
            qint32 lies = 0;
            const TWrittenMessage held = messages.FindWrittenMessage(cut, lies);
            if (held == TWrittenMessage::Unknown)
                return;
            messages.ForgetWriteInDoubt(cut.Id);
            if (held == TWrittenMessage::Waiting && send) {
                TBusyGuard busy(messages.Transport());
                messages.SendEntry(cut.Id);
            }
            if (held != TWrittenMessage::Absent)
                return;
        }
        messages.CreateShortMessage(folder, send, false, false, false, {kKilledNumber}, {}, kKilledText, QString(),
                                    QString(), kKilledNumber, kKilledText, error, id, size);
    }
    if (error != 0 && error != 6 && error != 7)
        messages.TakeBackHalfMadeEntry(id, folder);
}

void RunCommand(T7650Messages &messages, TKilledCommand command)
{
    switch (command) {
    case TKilledCommand::Restore:
    case TKilledCommand::Draft:
    case TKilledCommand::Send:
        WriteMessage(messages, command);
        return;
    case TKilledCommand::MoveOne:
    case TKilledCommand::MoveSeveral:
        for (const qint32 id : CommandIds(command)) {
            // The user picks the message where the list shows it.
            TMessageData *entry = ListedWithBody(messages, SmsBody(id));
            if (entry && entry->ParentId != kTargetFolder) {
                qint32 newId = 0;
                messages.MoveEntryToFolder(entry->Message.Id, kTargetFolder, newId);
            }
        }
        return;
    case TKilledCommand::DeleteForGood:
    case TKilledCommand::DeleteSeveralForGood:
        for (const qint32 id : CommandIds(command)) {
            TMessageData *entry = ListedWithBody(messages, SmsBody(id));
            if (entry && messages.DeleteEntryForGood(entry->Message.Id, entry->ParentId) == msgStatusOk)
                messages.DeleteEntryTree(entry);
        }
        return;
    }
}

QString CacheFile(const QString &folder)
{
    return folder + QStringLiteral("/Messages/Messages.dat");
}

// The program as it starts on a cache folder and connects: the cache and
// its lists read, the half-made taken back, the steps in doubt settled.
void StartProgram(T7650Messages &messages, T7650System &sys, const QString &folder, TBasicReader *line)
{
    messages.ModelNumber = OlderModel;
    messages.System = &sys;
    messages.DataDir = folder;
    messages.LoadFromDisk(CacheFile(folder));
    messages.LoadUnfinishedEntries();
    messages.LoadStepsInDoubt();
    messages.SetTransport(line);
    messages.TakeBackUnfinishedEntries();
    messages.SettleStepsInDoubt();
}

struct TKillCase
{
    const char *name;
    TKilledCommand command;
    TAgentRequest at;
    int occurrence;
};

const TKillCase kKillCases[] = {
    {"RestoreCreate", TKilledCommand::Restore, AgentRequest::CreateMessageEntry, 1},
    {"RestoreBody", TKilledCommand::Restore, AgentRequest::WriteMessageBody, 1},
    {"RestoreRecipient", TKilledCommand::Restore, AgentRequest::AddMessageRecipient, 1},
    {"RestoreDate", TKilledCommand::Restore, AgentRequest::SetMessageEntryDate, 1},
    {"RestoreSendingState", TKilledCommand::Restore, AgentRequest::SetMessageSendingState, 1},
    {"DraftCreate", TKilledCommand::Draft, AgentRequest::CreateMessageEntry, 1},
    {"DraftBody", TKilledCommand::Draft, AgentRequest::WriteMessageBody, 1},
    {"DraftFields", TKilledCommand::Draft, AgentRequest::SetMessageEntryFields, 1},
    {"SendCreate", TKilledCommand::Send, AgentRequest::CreateMessageEntry, 1},
    {"SendFields", TKilledCommand::Send, AgentRequest::SetMessageEntryFields, 1},
    {"SendSend", TKilledCommand::Send, AgentRequest::SendMessageEntry, 1},
    {"MoveOneCopy", TKilledCommand::MoveOne, AgentRequest::CopyMessageEntry, 1},
    {"MoveOneRemoval", TKilledCommand::MoveOne, AgentRequest::MoveMessageEntry, 1},
    {"MoveSeveralSecondCopy", TKilledCommand::MoveSeveral, AgentRequest::CopyMessageEntry, 2},
    {"MoveSeveralSecondRemoval", TKilledCommand::MoveSeveral, AgentRequest::MoveMessageEntry, 2},
    {"DeleteForGood", TKilledCommand::DeleteForGood, AgentRequest::MoveMessageEntry, 1},
    {"DeleteSeveralForGoodSecond", TKilledCommand::DeleteSeveralForGood, AgentRequest::MoveMessageEntry, 2},
};

using TKillParam = std::tuple<TKillCase, bool>;

std::string KillCaseName(const ::testing::TestParamInfo<TKillParam> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_CarriedOut" : "_NotCarriedOut");
}

class MessagesKilled : public MessagesRig, public ::testing::WithParamInterface<TKillParam>
{
protected:
    void OnLinkLost() override
    {
        messages.SetTransport(nullptr);
        later.SetTransport(nullptr);
    }

    // The phone's messages with that body.
    QList<SimMessageEntry> OnPhoneWithBody(const QString &body)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            QList<SimMessageEntry> found;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.body == body)
                    found.append(e);
            }
            return found;
        });
    }

    QList<const TMessageData *> ListedWithBodyAll(const QString &body) const
    {
        QList<const TMessageData *> found;
        for (int i = 0; i < later.GetCount(); ++i) {
            if (later.GetEntry(i)->Message.Body == body)
                found.append(later.GetEntry(i));
        }
        return found;
    }

    // Runs the command in a child program that the phone kills at the
    // `occurrence`-th `request`; true once it was killed there.
    void RunKilled(TKilledCommand command, TAgentRequest request, int occurrence, bool carriedOut)
    {
        // The child has the line alone.
        messages.SetTransport(nullptr);
        sys.Attach(nullptr);
        link->OnDisconnect = nullptr;
        link->Close();
        link.reset();
        Zandrel::WaitForPendingCacheSaves();

        ASSERT_NO_FATAL_FAILURE(RunKilledChild(
            *sim, request, occurrence, carriedOut, QStringLiteral("MessagesKilledChild.DISABLED_RunsTheCommand"),
            {{QString::fromLatin1(KilledCommandVariable), QString::number(int(command))},
             {QString::fromLatin1(KilledCacheVariable), cache.path()}}));

        // The phone on a new line, as after the program's end.
        sim->Stop();
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        sys.StopKeepAlive();
    }

    T7650Messages later;
};

} // namespace

// The child's part: not run by itself.
TEST(MessagesKilledChild, DISABLED_RunsTheCommand)
{
    const QString line = qEnvironmentVariable(KilledLineVariable);
    const QString folder = qEnvironmentVariable(KilledCacheVariable);
    ASSERT_FALSE(line.isEmpty());
    TComReader link;
    ASSERT_TRUE(link.OpenDevice(line, false));
    T7650System sys;
    sys.Attach(&link);
    sys.StopKeepAlive();
    T7650Messages messages;
    StartProgram(messages, sys, folder, &link);
    RunCommand(messages, TKilledCommand(qEnvironmentVariableIntValue(KilledCommandVariable)));
    messages.SetTransport(nullptr);
    sys.Attach(nullptr);
}

TEST_P(MessagesKilled, TheSameCommandAfterTheRestartLeavesEachMessageOnceAndWhole)
{
    const auto &[kill, carriedOut] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, KilledPhone()));
    QList<qint32> folders;
    ASSERT_TRUE(messages.ReadFolderTree(folders));
    for (const qint32 folder : kReadFolders) {
        bool cancelled = false;
        ASSERT_TRUE(messages.ReadFolder(folder, nullptr, cancelled)) << folder;
    }
    // The user deleted one message on the computer: it stays on the phone.
    messages.MarkDeleted(messages.IndexOfEntry(messages.FindEntry(kUserDeleted)));
    ASSERT_TRUE(messages.SaveToDisk(CacheFile(cache.path())));

    ASSERT_NO_FATAL_FAILURE(RunKilled(kill.command, kill.at, kill.occurrence, carriedOut));

    StartProgram(later, sys, cache.path(), link.get());
    // Told that the message was found sent, the user does not send it
    // again; the words name the folder it lies in.
    const QString told = later.TakeKeptWholeNotice();
    if (!told.contains(QStringLiteral("\"Sent\" folder: 1")))
        RunCommand(later, kill.command);
    EXPECT_FALSE(link->Busy);
    // Read as the user does, every folder the command touched.
    for (const qint32 folder : kReadFolders) {
        bool cancelled = false;
        EXPECT_TRUE(later.ReadFolder(folder, nullptr, cancelled)) << folder;
    }
    later.SetTransport(nullptr);

    switch (kill.command) {
    case TKilledCommand::Restore:
    case TKilledCommand::Draft:
    case TKilledCommand::Send: {
        const qint32 folder = kill.command == TKilledCommand::Restore ? msgInboxId
                              : kill.command == TKilledCommand::Draft ? msgDraftsId
                                                                      : msgSentId;
        const QList<SimMessageEntry> written = OnPhoneWithBody(kKilledText);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0].parent, quint32(folder));
        EXPECT_EQ(written[0].to, QStringList{kKilledNumber});
        // No half of it anywhere.
        const qsizetype halves = sim->WithPhone([](PhoneDescription &p) {
            return std::count_if(p.messages.entries.cbegin(), p.messages.entries.cend(),
                                 [](const SimMessageEntry &e) { return e.description == kKilledText; });
        });
        EXPECT_EQ(halves, 1);
        const QList<const TMessageData *> listed = ListedWithBodyAll(kKilledText);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0]->ParentId, folder);
        break;
    }
    case TKilledCommand::MoveOne:
    case TKilledCommand::MoveSeveral:
        for (const qint32 id : CommandIds(kill.command)) {
            const QList<SimMessageEntry> onPhone = OnPhoneWithBody(SmsBody(id));
            ASSERT_EQ(onPhone.size(), 1) << SmsBody(id).toStdString();
            EXPECT_EQ(onPhone[0].parent, quint32(kTargetFolder));
            const QList<const TMessageData *> listed = ListedWithBodyAll(SmsBody(id));
            ASSERT_EQ(listed.size(), 1) << SmsBody(id).toStdString();
            EXPECT_EQ(listed[0]->ParentId, kTargetFolder);
            EXPECT_EQ(qint32(onPhone[0].id), listed[0]->Message.Id);
        }
        break;
    case TKilledCommand::DeleteForGood:
    case TKilledCommand::DeleteSeveralForGood:
        for (const qint32 id : CommandIds(kill.command)) {
            EXPECT_TRUE(OnPhoneWithBody(SmsBody(id)).isEmpty());
            EXPECT_TRUE(ListedWithBodyAll(SmsBody(id)).isEmpty());
        }
        break;
    }
    // What the command did not touch stays as it was: none lost, and the
    // user's deleted message not back.
    for (qint32 id = kFirstSms; id < kFirstSms + kSmsCount; ++id) {
        if (!CommandIds(kill.command).contains(id)) {
            EXPECT_EQ(OnPhoneWithBody(SmsBody(id)).size(), 1);
            EXPECT_EQ(ListedWithBodyAll(SmsBody(id)).size(), 1);
        }
    }
    const TMessageData *deleted = later.FindEntry(kUserDeleted);
    ASSERT_NE(deleted, nullptr);
    EXPECT_TRUE(deleted->MarkedDeleted);
    EXPECT_TRUE(later.TakeUnsettledNotice().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Requests, MessagesKilled,
                         ::testing::Combine(::testing::ValuesIn(kKillCases), ::testing::Bool()), KillCaseName);
