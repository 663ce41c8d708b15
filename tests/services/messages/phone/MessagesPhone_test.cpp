// The messages service as part of the phone session: every phone owns one,
// it reads the SMS centres when a link is attached, its tree survives a save
// and the next run, and its folders appear in the phone's subtree.

#include "link/phone/PhoneSubtree.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/messages/MessagesPhoneService.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Another service of the phone, whose changes leave the messages alone.
class TOtherService final : public TPhoneService
{
public:
    // The role is the key by which the phone finds a service. It has to differ from Messages, so
    // that a change reported for this service is told apart from a change of the messages.
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Profiles; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
};

// Every test starts with an empty phones folder and a simulated phone of its own. Attach() is a
// separate step, called by the test, so a test can set up or inspect things around it.
class MessagesPhoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes before Attach() creates the phone, since nothing else in the fixture
        // gives the phone its messages service.
        RegisterMessagesService();
        // The folder is on disk and outlives a test. A phone left there by an earlier run would
        // also be loaded by LoadPhones and upset the count of one.
        QDir(PhonesFolder()).removeRecursively();
        sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json")));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    }

    void TearDown() override
    {
        // The pointer is null when a test never attached or has let the phone go. The phone
        // disconnects while the simulator still runs, so the link closes before its other end
        // disappears.
        if (phone)
            phone->Disconnect();
        sim->Stop();
    }

    // The phone met for the first time, as the main window takes it in.
    void Attach()
    {
        auto link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        // The IMEI is read over the bare link because the phone object is created from it.
        const QString imei = link->GetIMEI();
        ASSERT_FALSE(imei.isEmpty());
        std::unique_ptr<IPhone> made = phones.CreatePhone(imei, false);
        // Opening the device and asking for the IMEI have already sent requests. Dropping them
        // makes the log begin with what the phone's own Attach sends.
        sim->ClearRequests();
        made->Attach(link.release());
        ASSERT_TRUE(made->IsConnected());
        made->SetDataLoaded();
        // The list takes ownership and returns an index. The pointer kept here is only borrowed
        // from the list.
        phone = phones.GetPhone(phones.Add(std::move(made)));
    }

    // Captions of the messaging node's children.
    static QStringList MessagingCaptions(const TNodeTree &, const TTreeNode *messaging)
    {
        QStringList captions;
        for (int i = 0; i < messaging->ChildCount(); ++i)
            captions.append(messaging->Child(i)->Data().Caption);
        return captions;
    }

    // Declared ahead of the list, so it is destroyed after the phones that talk to it.
    std::unique_ptr<PhoneSim> sim;
    TSymbianPhoneList phones;
    TSymbianPhone *phone = nullptr;
};

} // namespace

TEST_F(MessagesPhoneTest, AttachReadsTheCentresAfterTheTransportsAreHandedOut)
{
    Attach();
    QList<TAgentRequest> log;
    for (const SimFrame &frame : sim->Requests())
        log.append(frame.Request());
    // indexOf gives -1 for a request that was not sent, so the check for at least 0 must pass
    // before the position is used for comparing order.
    const qsizetype centres = log.indexOf(AgentRequest::ReadSmsServiceCentres);
    ASSERT_GE(centres, 0);
    EXPECT_EQ(log.count(AgentRequest::ReadSmsServiceCentres), 1);
    // After the handshake and the phone's information, before the keep-alive's
    // identification.
    EXPECT_LT(log.indexOf(AgentRequest::ReadPhoneInfo), centres);
    // The last identification is taken because one may also occur earlier, and only a later one
    // shows the order.
    EXPECT_GT(log.lastIndexOf(AgentRequest::GetIdentification), centres);
    EXPECT_EQ(phone->SMSCentreNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Роуминг")}));
    EXPECT_EQ(phone->SMSCentreNumbers().value(1), QStringLiteral("+79031234567"));
    EXPECT_EQ(phone->DefaultSMSCentre(), 1);

    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->IsConnected());
    // The messages pointer stays usable after this: the service belongs to the phone, not to the
    // link, and merely reports that it is no longer connected.
    phone->Disconnect();
    EXPECT_FALSE(messages->IsConnected());
}

TEST_F(MessagesPhoneTest, TheTreeSurvivesASaveAndTheNextRun)
{
    Attach();
    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_TRUE(messages->ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    TMessageData *photo = messages->FindEntry(0x100104);
    ASSERT_NE(photo, nullptr);
    ASSERT_FALSE(messages->DownloadEntryFiles(messages->IndexOfEntry(photo), false, false, nullptr).isEmpty());
    const int count = messages->GetCount();
    // Path and count are copied now, to be compared with what the second list loads.
    const QString localFile = photo->Message.LocalFile;
    EXPECT_TRUE(localFile.startsWith(phone->GetDataDir()));
    EXPECT_FALSE(messages->IsSaved());
    ASSERT_TRUE(phones.SaveAll());
    EXPECT_TRUE(QFileInfo::exists(TMessagesPhoneService::CacheFileName(phone->GetDataDir())));
    phone->Disconnect();
    phone = nullptr;

    TSymbianPhoneList later;
    // No link is attached to this second list, so whatever its phone knows about messages was read
    // back from disk.
    later.LoadPhones(false);
    ASSERT_EQ(later.Count(), 1);
    T7650Messages *back = PhoneMessages(*later.GetPhone(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCount(), count);
    ASSERT_NE(back->FindEntry(0x100100), nullptr);
    EXPECT_EQ(back->FindEntry(0x100100)->Message.Body, QStringLiteral("Привет, как дела? See you at 8."));
    EXPECT_EQ(back->FindEntry(0x100104)->Message.LocalFile, localFile);
    EXPECT_TRUE(back->FindEntry(0x100104)->Downloaded);
    EXPECT_TRUE(back->IsSaved());
}

TEST_F(MessagesPhoneTest, FoldersJoinThePhoneSubtree)
{
    Attach();
    TNodeTree tree;
    phone->SetTree(&tree);
    phone->BuildPhoneTree();
    const TTreeNode *messaging = phone->Nodes().MessagingNode;
    ASSERT_NE(messaging, nullptr);
    EXPECT_EQ(MessagingCaptions(tree, messaging).join(QLatin1Char('|')),
              QStringLiteral("Inbox|Outbox|Drafts|Sent|My folders|Deleted Items"));
    EXPECT_EQ(messaging->Child(5), phone->Nodes().MessagesDeletedNode);

    T7650Messages *messages = PhoneMessages(*phone);
    bool cancelled = false;
    ASSERT_TRUE(messages->ReadFolder(msgMyFoldersId, nullptr, cancelled));
    // A change elsewhere keeps the folder nodes as they are.
    phone->AddService(std::make_unique<TOtherService>());
    // The service already knows "Work" from the read above, yet node 4, "My folders", stays empty:
    // a change of Profiles does not refresh folder nodes. The Messages change that follows brings
    // it in.
    phone->UpdatePhoneTree(TTreeChange::Of(phone->Service(TPhoneServiceRole::Profiles)));
    EXPECT_EQ(phone->Nodes().MessagingNode->Child(4)->ChildCount(), 0);
    phone->UpdatePhoneTree(TTreeChange::Of(phone->Service(TPhoneServiceRole::Messages)));
    const TTreeNode *myFolders = phone->Nodes().MessagingNode->Child(4);
    ASSERT_EQ(myFolders->ChildCount(), 1);
    EXPECT_EQ(myFolders->Child(0)->Data().Caption, QStringLiteral("Work"));

    // The tree's questions about a folder node.
    const IMessageFolderNodes *nodes = phone->Service<IMessageFolderNodes>();
    ASSERT_NE(nodes, nullptr);
    const auto work = nodes->GetMessageFolder(myFolders->Child(0)->Data().Data);
    ASSERT_TRUE(work.has_value());
    EXPECT_EQ(work->EntryId, 0x100110u);
    EXPECT_EQ(work->MessageCount, 1);
    EXPECT_EQ(phone->GetFolderCountText(0x100110, false), QString());
    // The options are shared by the whole process, so the old value is put back at the end. The
    // checks in between are EXPECT, which carry on after a failure and so still reach the
    // restoring line.
    const bool showTotal = PhoneTreeOptions().ShowTotalMessages;
    PhoneTreeOptions().ShowTotalMessages = true;
    EXPECT_EQ(phone->GetFolderCountText(0x100110, false), QStringLiteral("(1)"));
    // The folder's details were fetched while totals were hidden and are a snapshot: their text
    // stays empty, whereas GetFolderCountText follows the option at each call and now gives "(1)".
    EXPECT_EQ(work->CountText, QString());
    PhoneTreeOptions().ShowTotalMessages = showTotal;
}

TEST_F(MessagesPhoneTest, TheKeepAliveAsksForTheMessageEvents)
{
    Attach();
    // The event is placed in the phone after attaching, so only the handshake called below can
    // fetch it.
    sim->WithPhone([](PhoneDescription &p) { p.messages.events = {{mekEntryChanged, 0x100120, msgSentId, 0}}; });
    sim->ClearRequests();
    ASSERT_TRUE(phone->System().Handshake(false));
    QList<TAgentRequest> log;
    for (const SimFrame &frame : sim->Requests())
        log.append(frame.Request());
    EXPECT_EQ(log.count(AgentRequest::ReadMessageEvents), 1);
    const T7650Messages *messages = PhoneMessages(*phone);
    // The size is asserted first because at(0) on an empty list would abort the run. The handshake
    // only queues the event, which is why it can still be found here.
    ASSERT_EQ(messages->PendingEvents.size(), 1);
    EXPECT_EQ(messages->PendingEvents.at(0).EntryId, 0x100120);
}
