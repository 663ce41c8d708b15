// The table exports in the real main window against the simulated agent:
// the folders' information read, the Inbox shown, and its messages written
// in each of the ten formats.

#include "link/phone/PhoneServiceFactories.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageTableExport.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

const QString kExportSimIMEI = QStringLiteral("356789012345680");

class MessagesExportSimTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            return QStringList{folder.filePath(dialog.FileName + QLatin1Char('.') + dialog.DefaultExt)};
        };
        ShowMainWindow(true, false);
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messageparts.json")));
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return Connected(kExportSimIMEI); }));
        phone = phones.GetPhone(phones.IndexOfIMEI(kExportSimIMEI));
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
    }

    TMessagesForm *ShowNode(TTreeNode *node)
    {
        if (!node || !form->PhoneTree->FocusNode(node))
            return nullptr;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        WaitFor([&] { return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm()) != nullptr; },
                5000);
        return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm());
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
    QStringList boxes;
    QTemporaryDir folder;
};

TEST_F(MessagesExportSimTest, TheInboxIsExportedInEveryFormat)
{
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    const int shown = window->VisibleMessageCount();
    ASSERT_GT(shown, 2);
    const QString success = S("%1 entries were exported successfully").arg(shown);
    for (const TMessageExportCommand &command : MessageExportCommands()) {
        SCOPED_TRACE(command.ItemName);
        boxes.clear();
        window->Action(command.ItemName)->trigger();
        EXPECT_EQ(boxes, QStringList{success});
        EXPECT_GT(QFileInfo(folder.filePath(S("Inbox.") + QLatin1String(command.DefaultExt))).size(), 0);
    }
    EXPECT_EQ(form->BusyCount(), 0);
    const QByteArray csv = ReadFile(folder.filePath(S("Inbox.csv")));
    EXPECT_TRUE(csv.contains("Hello Ann, see you at 8.")) << csv.left(400).toStdString();
}

} // namespace
