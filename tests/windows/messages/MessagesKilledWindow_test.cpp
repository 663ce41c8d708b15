// The program killed while a command given in the real messages window has
// a request out. The command runs in a child process (this test program
// again, with its disabled test picked) on the same program folder, with the
// whole main window over the simulated phone; the phone kills the child
// (SIGKILL) the moment the request comes in, before any answer, having
// carried it out or not. Then the program starts again on that folder, the
// phone arrives, and the user gives the same command in the window again:
// the window's words are true and each message stands once where the
// command put it.

#include "MessagesFolderSimRig.h"

#include "platform/ProgramDir.h"
#include "shell/ShellHost.h"
#include "support/KilledChild.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>


#include <memory>
#include <tuple>

namespace {

const char *const kKilledWindowCommand = "ZANDREL_KILLED_WINDOW_COMMAND";
const char *const kKilledWindowHome = "ZANDREL_KILLED_WINDOW_HOME";
const char *const kKilledWindowCacheKept = "ZANDREL_KILLED_WINDOW_CACHE_KEPT";

// Three short messages of the Inbox moved together, and one waiting in the
// Outbox to be sent.
constexpr qint32 kKilledFirstSms = 0x100250;
constexpr qint32 kKilledSmsCount = 3;
constexpr qint32 kKilledWaitingSms = 0x100260;
const QString kKilledWaitingText = QStringLiteral("Sent once, whatever the program met");

enum class TKilledWindowCommand { MoveSeveral, SendFromOutbox };

QString KilledSmsText(qint32 id)
{
    return QStringLiteral("Moved together, number %1").arg(id - kKilledFirstSms + 1);
}

PhoneDescription KilledWindowPhone()
{
    PhoneDescription description =
        PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messagefolders.json"));
    description.identity.model = QString::fromLatin1(kSecondGeneration.Model);
    description.identity.productCode = QString::fromLatin1(kSecondGeneration.ProductCode);
    description.identity.imei = kFoldersIMEI;
    for (qint32 i = 0; i < kKilledSmsCount; ++i) {
        SimMessageEntry sms;
        sms.id = quint32(kKilledFirstSms + i);
        sms.parent = quint32(msgInboxId);
        sms.entryType = kSimMessageType;
        sms.mtm = kSimSmsMtm;
        sms.date = QDateTime(QDate(2007, 6, 4), QTime(8, i, 0));
        sms.body = KilledSmsText(sms.id);
        sms.description = sms.body;
        sms.details = QStringLiteral("+35840777000%1").arg(i);
        sms.from = sms.details;
        description.messages.Add(sms);
    }
    SimMessageEntry waiting;
    waiting.id = quint32(kKilledWaitingSms);
    waiting.parent = quint32(msgOutboxId);
    waiting.entryType = kSimMessageType;
    waiting.mtm = kSimSmsMtm;
    waiting.description = kKilledWaitingText;
    waiting.details = QStringLiteral("Ben");
    waiting.body = kKilledWaitingText;
    waiting.to = {QStringLiteral("+358406666666")};
    description.messages.Add(waiting);
    description.messages.Reindex();
    return description;
}

struct TWindowKillCase
{
    const char *name;
    TAgentRequest at;
    int occurrence;
    bool carriedOut;
};

const TWindowKillCase kMoveKillCases[] = {
    {"SecondCopyMade", AgentRequest::CopyMessageEntry, 2, true},
    {"SecondCopyNotMade", AgentRequest::CopyMessageEntry, 2, false},
    {"SecondRemovalDone", AgentRequest::MoveMessageEntry, 2, true},
    {"SecondRemovalNotDone", AgentRequest::MoveMessageEntry, 2, false},
};

class MessagesKilledWindowTest : public MessagesFolderSimRig
{
protected:
    MessagesKilledWindowTest()
    {
        // The child works in the program folder of the test that started
        // it; that test shows its own window only once the child is gone.
        const QString home = qEnvironmentVariable(kKilledWindowHome);
        if (!home.isEmpty())
            Zandrel::SetProgramDirOverride(home);
        else
            showMainWindowAtSetUp = false;
    }

    void SetUp() override
    {
        MessagesFolderSimRig::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int buttons) {
            boxes << text;
            boxButtons << buttons;
            return int(boxAnswer);
        };
    }

    void Select(TMessagesForm &window, const QList<qint32> &ids)
    {
        QItemSelectionModel *selection = window.MessageList()->selectionModel();
        selection->clearSelection();
        for (qint32 id : ids) {
            const QModelIndex row = window.FindListNode(Messages().FindEntry(id));
            ASSERT_TRUE(row.isValid()) << id;
            if (id == ids.first())
                selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    void AnswerMoveDialog(qint32 folderId)
    {
        AnswerDialog<TMoveMsgForm>([folderId](TMoveMsgForm &dialog) {
            for (QTreeWidgetItemIterator it(dialog.FoldersTree()); *it; ++it) {
                if (TMoveMsgForm::FolderOf(*it)->Message.Id == folderId)
                    dialog.FoldersTree()->setCurrentItem(*it);
            }
        });
    }

    // The listed rows of `folderId` that show one of the moved messages.
    QList<qint32> ListedMovedIn(TMessagesForm *&window, qint32 folderId)
    {
        QList<qint32> ids;
        window = ShowNode(window->FindFolderNode(folderId));
        if (!window)
            return ids;
        const QAbstractItemModel *model = window->MessageList()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const qint32 id = model->index(row, 0).data(TMessageListModel::EntryIdRole).toInt();
            const TMessageData *entry = Messages().FindEntry(id);
            if (entry && entry->Message.Description.startsWith(QStringLiteral("Moved together")))
                ids.append(id);
        }
        return ids;
    }

    // The user's command, given in the window.
    void RunCommand(TMessagesForm *window, TKilledWindowCommand command)
    {
        if (command == TKilledWindowCommand::MoveSeveral) {
            const QList<qint32> ids = ListedMovedIn(window, msgInboxId);
            ASSERT_NE(window, nullptr);
            ASSERT_NO_FATAL_FAILURE(Select(*window, ids));
            AnswerMoveDialog(kFoldersEmpty);
            window->Action("MoveButton")->trigger();
            return;
        }
        window = ShowNode(window->FindFolderNode(msgOutboxId));
        ASSERT_NE(window, nullptr);
        ASSERT_NO_FATAL_FAILURE(Select(*window, {kKilledWaitingSms}));
        window->Action("SendButton")->trigger();
    }

    QList<quint32> OnPhoneWithText(const QString &description)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            QList<quint32> ids;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.description == description)
                    ids.append(e.id);
            }
            return ids;
        });
    }

    quint32 PhoneParentOf(quint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) {
            const SimMessageEntry *e = p.messages.Find(id);
            return e ? e->parent : 0u;
        });
    }

    // The child program reads the phone in its window (and keeps the cache
    // with what it read when `cacheKept`, as a run ended before does) and
    // runs `command`; the phone kills it at the `occurrence`-th `request`,
    // having carried it out or not.
    void RunKilled(TKilledWindowCommand command, TAgentRequest request, int occurrence, bool carriedOut,
                   bool cacheKept)
    {
        sim = std::make_unique<PhoneSim>(KilledWindowPhone());
        ASSERT_NO_FATAL_FAILURE(StartSim());
        // The child finds the phone as the program does, by the program
        // folder's port.
        RunKilledChild(*sim, request, occurrence, carriedOut,
                       QStringLiteral("MessagesKilledWindowTest.DISABLED_ChildRunsTheCommand"),
                       {{QString::fromLatin1(kKilledWindowCommand), QString::number(int(command))},
                        {QString::fromLatin1(kKilledWindowHome), Zandrel::ProgramDir()},
                        {QString::fromLatin1(kKilledWindowCacheKept), cacheKept ? QStringLiteral("1") : QString()}},
                       kArrivalMs + 60000);
        sim->Stop();
    }

    // The program started again on the same folder, and the phone back.
    TMessagesForm *Restart()
    {
        ShowMainWindow(true, false);
        StartSim();
        if (!WaitFor([&] { return Connected(kFoldersIMEI); }, kArrivalMs))
            return nullptr;
        phone = phones.GetPhone(phones.IndexOfIMEI(kFoldersIMEI));
        return phone ? ShowNode(phone->Nodes().MessagingNode) : nullptr;
    }

    QList<int> boxButtons;
};

using TWindowKillParam = std::tuple<TWindowKillCase, bool>;

class MessagesKilledMoveWindowTest : public MessagesKilledWindowTest,
                                     public ::testing::WithParamInterface<TWindowKillParam>
{
};

std::string WindowKillCaseName(const ::testing::TestParamInfo<TWindowKillParam> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_CacheKept" : "_CacheNotKept");
}

} // namespace

// The child's part: not run by itself.
TEST_F(MessagesKilledWindowTest, DISABLED_ChildRunsTheCommand)
{
    ASSERT_FALSE(qEnvironmentVariable(kKilledWindowHome).isEmpty());
    ASSERT_TRUE(WaitFor([&] { return Connected(kFoldersIMEI); }, kArrivalMs));
    phone = phones.GetPhone(phones.IndexOfIMEI(kFoldersIMEI));
    ASSERT_NE(phone, nullptr);
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    if (qEnvironmentVariableIsSet(kKilledWindowCacheKept)) {
        ASSERT_TRUE(phone->SaveToDisk(true));
    }
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    RunCommand(window, TKilledWindowCommand(qEnvironmentVariableIntValue(kKilledWindowCommand)));
}

TEST_P(MessagesKilledMoveWindowTest, TheMoveGivenAgainCountsTrueAndLeavesEachMessageOnceInTheTarget)
{
    const auto &[kill, cacheKept] = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        RunKilled(TKilledWindowCommand::MoveSeveral, kill.at, kill.occurrence, kill.carriedOut, cacheKept));

    TMessagesForm *window = Restart();
    ASSERT_NE(window, nullptr);
    // The user reads the phone, and moves what the Inbox still shows.
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    const QList<qint32> left = ListedMovedIn(window, msgInboxId);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Select(*window, left));
    boxes.clear();
    AnswerMoveDialog(kFoldersEmpty);
    window->Action("MoveButton")->trigger();
    const int n = int(left.size());
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to move %1 selected message(s)?").arg(n),
                                  S("%1 of %1 message(s) moved successfully").arg(n)}));

    for (qint32 id = kKilledFirstSms; id < kKilledFirstSms + kKilledSmsCount; ++id) {
        SCOPED_TRACE(KilledSmsText(id).toStdString());
        const QList<quint32> onPhone = OnPhoneWithText(KilledSmsText(id));
        ASSERT_EQ(onPhone.size(), 1);
        EXPECT_EQ(PhoneParentOf(onPhone.first()), quint32(kFoldersEmpty));
        int inTree = 0;
        for (int i = 0; i < Messages().GetCount(); ++i) {
            const TMessageData *entry = Messages().GetEntry(i);
            if (entry->Message.Description == KilledSmsText(id)) {
                ++inTree;
                EXPECT_EQ(entry->ParentId, kFoldersEmpty);
                EXPECT_EQ(quint32(entry->Message.Id), onPhone.first());
            }
        }
        EXPECT_EQ(inTree, 1);
    }
    EXPECT_TRUE(ListedMovedIn(window, msgInboxId).isEmpty());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ListedMovedIn(window, kFoldersEmpty).size(), kKilledSmsCount);
}

// Send pressed on an Outbox row, and the program killed as the phone takes
// the send and sends the message. Started again, the program is told at the
// connection that the message was found sent; the same row's Send pressed
// again asks first, with No as its default, and sends only on Yes.
TEST_F(MessagesKilledWindowTest, ASendFoundDoneAfterAKillAsksBeforeTheSameMessageGoesAgain)
{
    ASSERT_NO_FATAL_FAILURE(
        RunKilled(TKilledWindowCommand::SendFromOutbox, AgentRequest::SendMessageEntry, 1, true, true));
    TMessagesForm *window = Restart();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{S("1 message(s) that a lost connection cut off while they were written were found "
                                   "whole on the phone and kept.\n\"Sent\" folder: 1")});
    const QList<quint32> onPhone = OnPhoneWithText(kKilledWaitingText);
    ASSERT_EQ(onPhone.size(), 1);
    EXPECT_EQ(PhoneParentOf(onPhone.first()), quint32(msgSentId));

    // The row as the list still shows it.
    window = ShowNode(window->FindFolderNode(msgOutboxId));
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(Select(*window, {kKilledWaitingSms}));
    const QScopedValueRollback noQuestion(PromptBillableEvents, false);
    boxes.clear();
    sim->ClearRequests();
    boxAnswer = QMessageBox::No;
    window->Action("SendButton")->trigger();
    EXPECT_EQ(boxes, QStringList{S("This message may already have been sent: an earlier send of it was cut off, and "
                                   "the phone was then found to have sent it. Send it again?")});
    ASSERT_FALSE(boxButtons.isEmpty());
    EXPECT_NE(boxButtons.last() & SafeDefaultButton, 0);
    EXPECT_EQ(RequestsOf(AgentRequest::SendMessageEntry), 0);

    // Asked again, and the user means it: the message goes.
    boxes.clear();
    boxAnswer = QMessageBox::Yes;
    window = ShowNode(window->FindFolderNode(msgOutboxId));
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(Select(*window, {kKilledWaitingSms}));
    window->Action("SendButton")->trigger();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), S("This message may already have been sent: an earlier send of it was cut off, and the "
                               "phone was then found to have sent it. Send it again?"));
    EXPECT_EQ(RequestsOf(AgentRequest::SendMessageEntry), 1);
}

INSTANTIATE_TEST_SUITE_P(Requests, MessagesKilledMoveWindowTest,
                         ::testing::Combine(::testing::ValuesIn(kMoveKillCases), ::testing::Bool()),
                         WindowKillCaseName);
