// Messages dragged from the messages window onto a folder in the phone
// tree, judged by the messaging section's registration.

#include "windows/messages/MessagesTreeDrops.h"

#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeDropRig.h"
#include "windows/messages/MessagesMainMenu.h"

#include <gtest/gtest.h>

namespace {

// The messages window as the tree sees it during a drag.
class TFakeMessagesSection : public TFakeSectionForm, public IMessagesSection
{
public:
    // Grid is a member and also a child widget of this form. Members are destroyed before the base
    // class, so Grid leaves the child list before the base would delete its children.
    explicit TFakeMessagesSection(QWidget *parent) : TFakeSectionForm(nkMessaging, parent), Grid(this) {}

    QWidget Grid;
    bool RightReleased = false;
    TNodeObject Focused;
    // The folder ids a message may not move to.
    QList<quint32> Refused;
    // Every requested move is recorded in call order, so an empty list proves that no move was
    // asked for.
    QList<quint32> MovedTo;

    QObject *MsgFilesGrid() const override { return const_cast<QWidget *>(&Grid); }
    bool RightReleasedInGrid() const override { return RightReleased; }
    TNodeObject FocusedMessage() const override { return Focused; }
    bool CanMoveToFolder(const TNodeObject &, const TMessageFolderFacts &folder) const override
    {
        // Refused is empty by default, so a test that sets nothing lets the message into any
        // folder.
        return !Refused.contains(folder.EntryId);
    }
    void MoveSelectedToFolder(quint32 folderEntryId) override { MovedTo.append(folderEntryId); }
};

class MessagesTreeDropsTest : public ::testing::Test
{
protected:
    MessagesTreeDropsTest()
    {
        // Both phones get the same folder ids, so an id alone cannot tell them apart: refusing a
        // folder of Zed has to rest on whose phone it is. FolderNodes[1] is the Outbox, 4099, and
        // FolderNodes[2] is Work, 4300.
        for (TTreeFakePhone *phone : {rig.Alpha, rig.Zed})
            phone->Folders = {{4098, 3, QStringLiteral("Inbox"), 5, 2}, {4099, 3, QStringLiteral("Outbox"), 0, 0},
                              {4300, 3, QStringLiteral("Work"), 3, 0}};
        rig.FillTree();
        rig.Register(nkMessaging, MessagesSection());
    }

    TTreeDropRig rig;
};

} // namespace

TEST_F(MessagesTreeDropsTest, MessagesMoveOnlyIntoTheFoldersOfTheirOwnPhone)
{
    auto *messages = rig.OpenSection<TFakeMessagesSection>(nkMessaging, rig.Alpha->FolderNodes[0]);
    ASSERT_NE(messages, nullptr);
    int message = 0;
    // The address of a local int is enough as a message, because the fake's CanMoveToFolder
    // ignores its first argument; what counts is that something is focused.
    messages->Focused = TNodeObject::Of(&message);
    messages->Refused = {4099};
    const QObject *grid = messages->MsgFilesGrid();

    struct TOverCase
    {
        const char *Name;
        const TTreeNode *Target;
        TPhoneTree::TDropMode Mode;
        bool Accept;
    };
    const std::vector<TOverCase> cases = {
        {"own folder", rig.Alpha->FolderNodes[2], TPhoneTree::dmOnNode, true},
        {"a folder the message may not enter", rig.Alpha->FolderNodes[1], TPhoneTree::dmOnNode, false},
        {"own folder, between nodes", rig.Alpha->FolderNodes[2], TPhoneTree::dmBelow, false},
        {"own messaging node", rig.Alpha->Nodes().MessagingNode, TPhoneTree::dmOnNode, false},
        {"own calendar", rig.Alpha->Nodes().CalendarNode, TPhoneTree::dmOnNode, false},
        {"other phone's folder", rig.Zed->FolderNodes[2], TPhoneTree::dmOnNode, false},
    };
    for (const TOverCase &overCase : cases) {
        int effect = TPhoneTree::deCopy;
        // Both outputs start at the wrong answer, deCopy and the opposite of what is expected, so
        // a handler that leaves them untouched fails.
        bool accept = !overCase.Accept;
        rig.Tree->PhoneTreeDragOver(grid, ssLeft, const_cast<TTreeNode *>(overCase.Target), overCase.Mode, effect, accept);
        EXPECT_EQ(accept, overCase.Accept) << overCase.Name;
        if (overCase.Accept) {
            EXPECT_EQ(effect, TPhoneTree::deMove) << overCase.Name;
        }
    }
    // No focused message, or a drag begun by a right release in the grid.
    int effect = 0;
    bool accept = true;
    // The target is the folder accepted in the table above, so only the flag can cause the
    // refusal.
    messages->RightReleased = true;
    rig.Tree->PhoneTreeDragOver(grid, ssLeft, rig.Alpha->FolderNodes[2], TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    messages->RightReleased = false;
    messages->Focused = {};
    accept = true;
    rig.Tree->PhoneTreeDragOver(grid, ssLeft, rig.Alpha->FolderNodes[2], TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    // The focus is put back so that the refused drops below cannot be explained by a missing
    // message.
    messages->Focused = TNodeObject::Of(&message);

    // Only a move moves, into the folder under the mouse.
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Alpha->FolderNodes[2], TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    EXPECT_TRUE(messages->MovedTo.isEmpty());
    // Zed's Work folder is also 4300, so a drop that looked only at the id would be recorded here.
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Zed->FolderNodes[2], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_TRUE(messages->MovedTo.isEmpty());
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Alpha->FolderNodes[2], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    // Comparing the whole list also shows that this drop moved once and not twice.
    EXPECT_EQ(messages->MovedTo, QList<quint32>{4300});
}
