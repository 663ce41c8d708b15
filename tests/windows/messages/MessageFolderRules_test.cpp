// The folder commands over a fake folder page, without a window or a link:
// the name rules they share, and what a deletion does to a folder kept only
// on the computer and to one that is still on the phone.

#include "MessagesWindowRig.h"

#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/messages/MessageFolderCommands.h"

namespace {

// Records what the commands ask of the folder page.
class TFakeFolderPage final : public IMessageFolderContext
{
public:
    TFakeFolderPage(IShellHost &shell, IPhone &phone, T7650Messages &messages)
        : shell_(shell), phone_(phone), messages_(messages)
    {
    }

    IShellHost &Shell() const override { return shell_; }
    IPhone *ShownPhone() const override { return &phone_; }
    T7650Messages *ShownMessages() const override { return &messages_; }
    QWidget *Window() override { return nullptr; }
    TMessageData *FocusedFolder() const override { return messages_.FindEntry(Focused); }
    qint32 FolderBesideFocused() const override { return Beside; }
    void FocusFolder(qint32 folderId) override { Focused = folderId; }
    void RefillFolders() override { ++Refills; }
    void RepaintFolders() override {}
    void OpenFolder(qint32) override {}
    void UpdateFolderNode(qint32) override {}
    void RebuildFolderNodes() override { ++Rebuilds; }
    void UpdateCommands() override {}
    void UpdateCounts() override {}

    qint32 Focused = 0;
    qint32 Beside = 0;
    int Refills = 0;
    int Rebuilds = 0;

private:
    IShellHost &shell_;
    IPhone &phone_;
    T7650Messages &messages_;
};

constexpr qint32 kRulesFolder = 0x3000;
constexpr qint32 kRulesSibling = 0x3001;
constexpr qint32 kRulesMessage = 0x3002;

class MessageFolderRulesTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        Add(MakeMessagesEntry(kRulesFolder, msgMyFoldersId, mekFolder, 0, S("Work")));
        Add(MakeMessagesEntry(kRulesSibling, msgMyFoldersId, mekFolder, 0, S("Kept here")))->State = 1;
        Add(MakeMessagesEntry(kRulesMessage, msgMyFoldersId, mekMessage, mmkSms, S("Trips")));
    }

    TEventLog log;
    TFakePhone fakePhone{log, S("356789012345699")};
};

} // namespace

TEST_F(MessageFolderRulesTest, NamesAreTakenExactlyAndOnlyFromWhatIsOnThePhone)
{
    struct Case
    {
        const char *name;
        bool anywhere;
        bool sibling;
    };
    const Case cases[] = {
        {"Work", true, true},
        {"work", false, false},
        // A message's name counts for renaming, yet it is no folder.
        {"Trips", true, false},
        // Kept only on the computer: the phone has no such name.
        {"Kept here", false, true},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(FolderNameExists(*messages, name), c.anywhere) << c.name;
        EXPECT_EQ(ChildFolderExists(*messages, name, msgMyFoldersId), c.sibling) << c.name;
    }
}

TEST_F(MessageFolderRulesTest, WithoutALinkOnlyAFolderKeptHereIsDeleted)
{
    fakePhone.Connected = false;
    TFakeFolderPage page(host, fakePhone, *messages);
    TMessageFolderCommands commands(page);
    struct Case
    {
        qint32 folder;
        QString box;
        bool gone;
    };
    const Case cases[] = {
        {kRulesFolder, S("Error deleting \"Work\". Unknown error."), false},
        {kRulesSibling, S("Folder \"Kept here\" deleted successfully"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        host.Boxes.clear();
        host.BoxAnswer = QMessageBox::Yes;
        page.Focused = c.folder;
        page.Beside = kRulesMessage;
        commands.DeleteFolderButtonClick();
        ASSERT_EQ(host.Boxes.size(), 2);
        EXPECT_EQ(host.Boxes[1], c.box);
        EXPECT_EQ(messages->FindEntry(c.folder) == nullptr, c.gone);
        EXPECT_EQ(page.Focused, c.gone ? kRulesMessage : c.folder) << "the focus goes beside a folder gone";
    }
    EXPECT_EQ(page.Refills, 1);
}
