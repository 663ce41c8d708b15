// The Read button against the simulated agent: the phone's folders and
// messages come into the window, and a link lost halfway leaves the window
// unlocked with one error and the folders as they were.

#include "link/phone/PhoneServiceFactories.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimBytes.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "shell/controls/WaitAnim.h"
#include "support/TestText.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTreeView>

namespace {

const QString kMessagesIMEI = QStringLiteral("356789012345678");

class MessagesReadTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
        // Phones the later tests make get the services they ask for alone.
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
    }

    IPhone *ConnectPhone()
    {
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json")));
        StartSim();
        if (!WaitFor([&] { return Connected(kMessagesIMEI); }))
            return nullptr;
        return phones.GetPhone(phones.IndexOfIMEI(kMessagesIMEI));
    }

    TMessagesForm *ShowNode(TTreeNode *node)
    {
        if (!form->PhoneTree->FocusNode(node))
            return nullptr;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        WaitFor([&] { return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm()) != nullptr; },
                5000);
        return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm());
    }

    // A request of that kind asked for the entry.
    bool AskedFor(TAgentRequest request, quint32 id) const
    {
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == request && frame.payload.size() >= 4 && SimBytes::GetBE32(frame.payload, 0) == id)
                return true;
        }
        return false;
    }

    QStringList boxes;
    std::vector<TPhoneServiceFactory> factoriesBefore;
};

} // namespace

TEST_F(MessagesReadTest, ReadAllFillsTheFoldersFromThePhone)
{
    ShowMainWindow(true, false);
    IPhone *phone = ConnectPhone();
    ASSERT_NE(phone, nullptr);
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));

    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));
    EXPECT_GT(RequestsOf(AgentRequest::ReadMessageEntryInfo), 0);
    EXPECT_TRUE(AskedFor(AgentRequest::ReadMessageEntryInfo, 0x100100));

    // The new listing reads only what the computer does not know yet.
    sim->ClearRequests();
    window->ReadButtonLeftClick(window->Action("ReadNewItem"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(AskedFor(AgentRequest::ReadMessageEntryInfo, 0x100100));
    EXPECT_NE(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));

    // The list page's "current folder" reads that folder alone.
    TMessagesForm *list = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_EQ(list, window);
    EXPECT_EQ(list->ViewPage, 1);
    EXPECT_GT(list->VisibleMessageCount(), 0);
    sim->ClearRequests();
    list->ReadButtonLeftClick(list->Action("ReadFolderInfoItem"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_GT(RequestsOf(AgentRequest::ReadMessageEntryInfo), 0);
}

TEST_F(MessagesReadTest, CurrentFolderOnTheFolderPageReadsTheFocusedFolder)
{
    ShowMainWindow(true, false);
    IPhone *phone = ConnectPhone();
    ASSERT_NE(phone, nullptr);
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    auto *grid = window->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    grid->setCurrentIndex(window->FolderRows()->IndexOfEntry(msgInboxId));
    sim->ClearRequests();
    window->ReadButtonLeftClick(window->Action("ReadFolderInfoItem"));
    EXPECT_TRUE(boxes.isEmpty());
    QList<quint32> asked;
    for (const SimFrame &frame : sim->Requests()) {
        if (frame.group == 6 && frame.payload.size() >= 4)
            asked.append(SimBytes::GetBE32(frame.payload, 0));
    }
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), quint32(msgInboxId));
    // Not the whole store: neither the root nor the local service is read.
    EXPECT_FALSE(asked.contains(quint32(msgRootId)));
    EXPECT_FALSE(asked.contains(quint32(msgLocalServiceId)));
}

TEST_F(MessagesReadTest, HangUpMidReadShowsOneErrorAndKeepsTheFolders)
{
    ShowMainWindow(true, false);
    IPhone *phone = ConnectPhone();
    ASSERT_NE(phone, nullptr);
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_NE(messages, nullptr);
    // The folders as an earlier read left them: on the phone.
    for (qint32 id : {msgInboxId, msgOutboxId, msgDraftsId, msgSentId})
        messages->FindEntry(id)->SetState(0);

    sim->HangUpAt(AgentRequest::ReadMessageEntryInfo, 3);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error reading messages")});
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(!WaitAnimForm || !WaitAnimForm->isVisible());
    for (qint32 id : {msgOutboxId, msgDraftsId, msgSentId})
        EXPECT_EQ(messages->FindEntry(id)->State, 0) << id;
}
