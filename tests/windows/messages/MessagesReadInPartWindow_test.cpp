// Reads that could not bring everything, in the real window against the
// simulated agent, and what the user is told of them: a cable pulled while
// a UIQ 3 phone's folder tree is read is a failed read that leaves the
// folders where they were; a message file the phone refuses to give keeps
// "Read all data" from calling the messages read; and a backup made after a
// read in part names the messages it could not hold.

#include "MessagesSimWindowRig.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneService.h"
#include "link/phone/ReadAllSteps.h"
#include "phonesim/SimBytes.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/MessagesReadStep.h"
#include "shell/FileDialogs.h"
#include "support/SimCallbackScope.h"
#include "support/TestText.h"
#include "windows/messages/MessageBackupCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {

// The agent's refusal of a group 6 read: KErrNotReady.
const QByteArray kReadRefusal = QByteArray::fromHex("ffee");

// The example phone as a UIQ 3 one, its SMS and MMS services listed under
// the root (read for the tree, not scanned), and the attachment entry of its
// older store's shape holding the one file that the part commands fetch.
PhoneDescription UIQ3MessagesPhone()
{
    PhoneDescription p = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json"));
    p.identity.model = S("SonyEricsson M600i");
    p.identity.productCode = S("FAD-3022012-BV");
    p.identity.platformWord = 819;
    p.identity.manufacturer = S("Sony Ericsson");
    p.identity.machineUid = 0x10274BF9;
    for (const auto &[id, mtm] : {std::pair<quint32, quint32>{0x100001, kSimSmsMtm}, {0x100002, 0x100058E1}}) {
        SimMessageEntry service;
        service.id = id;
        service.parent = quint32(msgRootId);
        service.entryType = 0x10000F68;
        service.mtm = mtm;
        service.details = S("Service");
        p.messages.Add(service);
    }
    p.messages.Find(0x100104)->parts = {{S("photo.jpg"), S("C:\\System\\Mail\\00100104_F\\photo.jpg"),
                                         S("image/jpeg"), QByteArray("JPEG bytes of the attached photo")}};
    p.messages.Reindex();
    return p;
}

class MessagesReadInPartWindowTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        boxAnswer = QMessageBox::Ok;
        services.ShowError = [this](QWidget *, const QString &text) { errors << text; };
    }

    TMessagesForm *FolderPage()
    {
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (window)
            window->BackupCommands().Pause = [](int) {};
        return window;
    }

    void ReadAllInfo(TMessagesForm &window) { window.ReadButtonLeftClick(window.Action("ReadAllInfoItem")); }

    // The ids of the entries the tree shows as kept only on the computer.
    QList<qint32> LocalOnly() const
    {
        QList<qint32> ids;
        const T7650Messages &messages = Messages();
        for (int i = 0; i < messages.GetCount(); ++i) {
            if (messages.GetEntry(i)->State == 1)
                ids << messages.GetEntry(i)->Message.Id;
        }
        return ids;
    }

    // The agent refuses `request` about entry `id` (the first id of its
    // payload) `times` times (0: every time) while `scope` lasts; it answers
    // every other as ever.
    void RefuseFor(SimCallbackScope &scope, TAgentRequest request, quint32 id, int times)
    {
        const SimHandler answer = sim->Handler(request);
        scope.On(request, [answer, id, times, refused = std::make_shared<std::atomic<int>>(0)](
                              const SimRequest &rq, SimReply &rp) {
            if (rq.payload.size() >= 4 && SimBytes::GetBE32(rq.payload, 0) == id
                && (times == 0 || refused->fetch_add(1) < times)) {
                rp.payload = kReadRefusal;
                return;
            }
            answer(rq, rp);
        });
    }

    QStringList errors;
};

// ---- "Read all data" and a message file the phone refuses --------------------------

class MessagesReadAllDataTest : public MessagesReadInPartWindowTest
{
protected:
    void SetUp() override
    {
        MessagesReadInPartWindowTest::SetUp();
        RegisterMessagesReadSteps();
        // The question whether unsaved changes may go.
        boxAnswer = QMessageBox::Yes;
    }

    void TearDown() override
    {
        MessagesReadInPartWindowTest::TearDown();
        RegisterReadAllStep({.Step = rasMessages});
    }
};

TEST_F(MessagesReadAllDataTest, AMessageFileThePhoneRefusesIsToldAndTheMessagesAreNotRecordedAsRead)
{
    ASSERT_TRUE(Arrive(UIQ3MessagesPhone()));
    TPhoneService *service = phone->Service(TPhoneServiceRole::Messages);
    ASSERT_NE(service, nullptr);
    const QString allRead = S("All phone data is read successfully");
    {
        SimCallbackScope scope(*sim);
        RefuseFor(scope, AgentRequest::OpenMessageChild, 0x100104, 1);
        EXPECT_FALSE(form->ReadAllPhoneData(phone, false, false));
    }
    EXPECT_FALSE(boxes.contains(allRead)) << boxes.join(u'|').toStdString();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(S("Error reading messages: 1 message file(s) could not be read from the phone.")))
        << errors[0].toStdString();
    EXPECT_FALSE(service->ReadInThisRun());
    const TMessageData *photo = Messages().FindEntry(0x100104);
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->Downloaded);
    // The message and its other parts are read all the same.
    ASSERT_NE(Messages().FindEntry(MakePartId(0x100120, 1)), nullptr);
    EXPECT_TRUE(Messages().FindEntry(MakePartId(0x100120, 1))->Downloaded);

    // The next read brings the file, and is whole.
    errors.clear();
    boxes.clear();
    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, false));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(boxes.contains(allRead)) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(service->ReadInThisRun());
    photo = Messages().FindEntry(0x100104);
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(photo->Downloaded);
    QFile saved(photo->Message.LocalFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("JPEG bytes of the attached photo"));
}

// ---- a backup after a read in part ---------------------------------------------------

struct TBackupGap
{
    const char *Name;
    TAgentRequest Refused;
    int Times;        // 0: every time
    bool HeldBefore;  // an earlier read brought the message whole
    const char *Heading;
    const char *Line;
    // A read of the window's that follows before the backup, or none.
    const char *ThenRead = nullptr;
};

class MessagesBackupGapTest : public MessagesReadInPartWindowTest, public testing::WithParamInterface<TBackupGap>
{
protected:
    void SetUp() override
    {
        MessagesReadInPartWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &) { return QStringList{file}; };
    }

    // Whether the backup file holds the entry.
    bool InBackup(qint32 id) const
    {
        T7650Messages stored;
        EXPECT_TRUE(LoadMessagesBackup(stored, file, bmUpdate, QString()));
        return stored.FindEntry(id) != nullptr;
    }

    QTemporaryDir dir;
    QString file = dir.filePath(S("messages.qsb"));
};

// The e-mail of the example phone's Inbox cannot be read: the backup made
// after that read names it, under what the file lacks or holds only as an
// earlier read left it, and claims no success; after a whole read it does.
TEST_P(MessagesBackupGapTest, NamesWhatTheReadCouldNotBring)
{
    constexpr qint32 kEmail = 0x100101;
    ASSERT_TRUE(Arrive("messages.json"));
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    if (GetParam().HeldBefore) {
        ReadAllInfo(*window);
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        ASSERT_NE(Messages().FindEntry(kEmail), nullptr);
    }
    {
        SimCallbackScope scope(*sim);
        RefuseFor(scope, GetParam().Refused, quint32(kEmail), GetParam().Times);
        ReadAllInfo(*window);
    }
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_TRUE(boxes[0].contains(S("could not be read whole"))) << boxes[0].toStdString();
    boxes.clear();
    if (GetParam().ThenRead) {
        window->ReadButtonLeftClick(window->Action(GetParam().ThenRead));
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }

    window->Action("SaveButton")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    const QString told = boxes[0];
    EXPECT_NE(told, S("Backup file is created successfully"));
    EXPECT_TRUE(told.startsWith(S("Backup file is created, but the last read could not bring everything from the "
                                  "phone.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().Heading))) << told.toStdString();
    // The message by its folder, and by its date (in the user's form),
    // sender and text where the read learnt them.
    EXPECT_TRUE(told.contains(S("\n\"Inbox\" folder: "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().Line))) << told.toStdString();
    EXPECT_EQ(InBackup(kEmail), GetParam().HeldBefore);
    EXPECT_TRUE(InBackup(0x100100));

    // A whole read, and the backup is whole.
    boxes.clear();
    ReadAllInfo(*window);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    window->Action("SaveButton")->trigger();
    EXPECT_EQ(boxes, QStringList{S("Backup file is created successfully")});
    EXPECT_TRUE(InBackup(kEmail));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, MessagesBackupGapTest,
    testing::Values(
        TBackupGap{"BodyRefused", AgentRequest::ReadMessageBody, 1, false,
                   "1 item(s) could not be read from the phone and are not in the backup:",
                   ", boss@example.com: Quarterly report"},
        TBackupGap{"HeaderRefused", AgentRequest::ReadMessageEntryHeader, 0, false,
                   "1 item(s) could not be read from the phone and are not in the backup:",
                   "\"Inbox\" folder: a message the phone did not describe"},
        TBackupGap{"BodyRefusedAfterAWholeRead", AgentRequest::ReadMessageBody, 1, true,
                   "1 item(s) could not be read again; the backup holds them as an earlier read left them:",
                   ", boss@example.com: Quarterly report"},
        // The new listing reads no known message again: the copy stays the
        // earlier one.
        TBackupGap{"BodyRefusedThenANewListing", AgentRequest::ReadMessageBody, 1, true,
                   "1 item(s) could not be read again; the backup holds them as an earlier read left them:",
                   ", boss@example.com: Quarterly report", "ReadNewItem"}),
    [](const testing::TestParamInfo<TBackupGap> &info) { return std::string(info.param.Name); });

// ---- a cable pulled during the folder tree's read ----------------------------------

struct TTreeCut
{
    const char *Name;
    TAgentRequest Request;
    int Occurrence;
};

class MessagesTreeCutTest : public MessagesReadInPartWindowTest, public testing::WithParamInterface<TTreeCut>
{
};

// The tree's read asks the root, the root services' summaries (a UIQ phone
// scans none of its own), then the local service with its part listing: a
// cut at any of them ends the read as a failure, and the folders the last
// read found on the phone stay there.
TEST_P(MessagesTreeCutTest, IsToldAsAFailedReadAndKeepsTheFolders)
{
    ASSERT_TRUE(Arrive(UIQ3MessagesPhone()));
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    ReadAllInfo(*window);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    const QList<qint32> localOnly = LocalOnly();
    ASSERT_NE(Messages().FindEntry(0x100100), nullptr);

    sim->HangUpAt(GetParam().Request, GetParam().Occurrence);
    ReadAllInfo(*window);
    EXPECT_EQ(boxes, QStringList{S("Error reading messages")});
    EXPECT_EQ(LocalOnly(), localOnly);
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    UIQ3, MessagesTreeCutTest,
    testing::Values(TTreeCut{"RootInfo", AgentRequest::ReadMessageEntryInfo, 1},
                    TTreeCut{"RootServiceSummary", AgentRequest::ReadMessageEntryHeader, 2},
                    TTreeCut{"LocalServiceHeader", AgentRequest::ReadMessageEntryHeader, 4},
                    TTreeCut{"LocalServicePartListing", AgentRequest::ListMessageChildren, 1},
                    TTreeCut{"LocalServiceInfo", AgentRequest::ReadMessageEntryInfo, 4}),
    [](const testing::TestParamInfo<TTreeCut> &info) { return std::string(info.param.Name); });

} // namespace
