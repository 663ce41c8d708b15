// The phonebook section in the phone tree: what its nodes show, and the
// contacts dragged from the contacts window onto the tree, judged by the
// section's registration.

#include "windows/phonebook/PhonebookTreeDrops.h"

#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeDropRig.h"
#include "windows/phonebook/PhonebookMainMenu.h"

#include <gtest/gtest.h>

namespace {

// The contacts window as the tree sees it during a drag.
class TFakePhonebookSection : public TFakeSectionForm, public IPhonebookSection
{
public:
    // The grid is both a member and a child of the form. That is sound in Qt because members are
    // destroyed before the base class deletes its children, and the grid takes itself off the
    // list.
    explicit TFakePhonebookSection(QWidget *parent) : TFakeSectionForm(nkPhonebook, parent), Grid(this) {}

    // Serves only as the source of a drag: the tree's handlers get its address, and nothing is
    // shown in it.
    QWidget Grid;
    bool RightClick = false;
    int Copies = 0;
    // More than zero by default, so that a move goes on to delete; the test sets it to zero for a
    // copy that took nothing.
    int CopyResult = 2;
    IPhone *CopyTarget = nullptr;
    int Deletes = 0;
    QList<int> GroupsSet;

    // The cast is needed because the method is const while the interface hands out a plain object
    // pointer.
    QObject *ContactsGrid() const override { return const_cast<QWidget *>(&Grid); }
    bool RightClickInGrid() const override { return RightClick; }
    // Records the group number alone; the two flags are not looked at.
    void SetSelectedCallerGroup(int groupNumber, bool, bool) override { GroupsSet.append(groupNumber); }
    int CopySelectedToPhone(IPhone *target, const TNodeObject &) override
    {
        ++Copies;
        CopyTarget = target;
        return CopyResult;
    }
    void DeleteButtonClick() override { ++Deletes; }
};

class PhonebookTreeDropsTest : public ::testing::Test
{
protected:
    PhonebookTreeDropsTest()
    {
        // The groups are set before FillTree, which makes their nodes. GroupNodes keeps the order
        // given here and not that of the names: GroupNodes[1] is group 2, "alpha".
        rig.Alpha->Groups = {{1, QStringLiteral("Zeta")}, {2, QStringLiteral("alpha")}};
        rig.FillTree();
        rig.Register(nkPhonebook, ContactsSection());
    }

    TTreeDropRig rig;
};

} // namespace

// Alpha is the phone whose contacts are in the window, Zed the other one. First the tree is asked
// what it would accept, then drops are carried out and the calls that reach the fake window are
// counted.
TEST_F(PhonebookTreeDropsTest, ContactsDropOnCallerGroupsAndOtherPhones)
{
    auto *phonebook = rig.OpenSection<TFakePhonebookSection>(nkPhonebook, rig.Alpha->Nodes().PhonebookNode);
    ASSERT_NE(phonebook, nullptr);
    const QObject *grid = phonebook->ContactsGrid();

    struct TOverCase
    {
        const char *Name;
        const TTreeNode *Target;
        TPhoneTree::TDropMode Mode;
        TShiftState Shift;
        bool Accept;
        int Effect;
    };
    // Where a drop is accepted, the left button gives a move, and the right or middle one a copy.
    // A refusal comes with no effect.
    const std::vector<TOverCase> cases = {
        {"own assorted", rig.Alpha->Nodes().AssortedNode, TPhoneTree::dmOnNode, ssLeft, true, TPhoneTree::deMove},
        {"own group, right button", rig.Alpha->GroupNodes[0], TPhoneTree::dmOnNode, ssRight, true, TPhoneTree::deCopy},
        {"own calendar", rig.Alpha->Nodes().CalendarNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"own group, between nodes", rig.Alpha->GroupNodes[0], TPhoneTree::dmAbove, ssLeft, false, TPhoneTree::deNone},
        {"focused node", rig.Alpha->Nodes().PhonebookNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"other phone", rig.Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, ssLeft, true, TPhoneTree::deMove},
        {"other phonebook group", rig.Zed->Nodes().AssortedNode, TPhoneTree::dmOnNode, ssMiddle, true,
         TPhoneTree::deCopy},
        {"other calendar", rig.Zed->Nodes().CalendarNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"root", rig.Tree->Nodes().RootNode(), TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
    };
    for (const TOverCase &overCase : cases) {
        // Both start at the value that the opposite outcome would have: a refusal has to switch
        // accept off, and an accepted drag has to set the effect itself.
        int effect = TPhoneTree::deNone;
        bool accept = true;
        rig.Tree->PhoneTreeDragOver(grid, overCase.Shift, const_cast<TTreeNode *>(overCase.Target), overCase.Mode,
                                effect, accept);
        EXPECT_EQ(accept, overCase.Accept) << overCase.Name;
        EXPECT_EQ(effect, overCase.Effect) << overCase.Name;
    }
    // Another source, or a drag begun with a right click in the grid, is refused.
    QObject elsewhere;
    int effect = 0;
    bool accept = true;
    rig.Tree->PhoneTreeDragOver(&elsewhere, ssLeft, rig.Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    // The drag is the one accepted above as "other phone"; only the flag differs, so the flag
    // alone causes the refusal.
    phonebook->RightClick = true;
    rig.Tree->PhoneTreeDragOver(grid, ssLeft, rig.Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    phonebook->RightClick = false;

    // Onto its own "Assorted": accepted, but nothing happens (it is no group).
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Alpha->Nodes().AssortedNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_TRUE(phonebook->GroupsSet.isEmpty());
    EXPECT_EQ(phonebook->Copies, 0);
    // Onto one of its groups: the contacts join it.
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Alpha->GroupNodes[1], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    // Just one number in the list, so the earlier drop on "Assorted" has left nothing behind.
    EXPECT_EQ(phonebook->GroupsSet, QList<int>{2});
    // Onto another phone: a copy copies, a move also deletes what it copied.
    rig.Tree->PhoneTreeDragDrop(grid, ssRight, rig.Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    EXPECT_EQ(phonebook->Copies, 1);
    EXPECT_EQ(phonebook->CopyTarget, rig.Zed);
    EXPECT_EQ(phonebook->Deletes, 0);
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    // The counters run on from drop to drop: this is the second copy but the first delete.
    EXPECT_EQ(phonebook->Copies, 2);
    EXPECT_EQ(phonebook->Deletes, 1);
    // With no contact copied, deleting the selection would lose the contacts, so the number of
    // deletes has to stay at one.
    phonebook->CopyResult = 0;
    rig.Tree->PhoneTreeDragDrop(grid, ssLeft, rig.Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(phonebook->Deletes, 1) << "nothing copied, nothing deleted";
}


TEST_F(PhonebookTreeDropsTest, TheSectionsNodesShowTheirChanges)
{
    TPhoneTreeModel &model = *rig.Tree->Model();
    rig.Host.Mark = true;
    rig.Alpha->ContactsChanged = true;
    // Only group 2 holds changed contacts. Its node, GroupNodes[1], gets the same image as the
    // phonebook node, while GroupNodes[0], which is group 1, gets -1 although the phone's contacts
    // have changed.
    rig.Alpha->GroupsInUse = {2};
    EXPECT_EQ(model.GetStateImageIndex(rig.Alpha->Nodes().PhonebookNode), 132);
    EXPECT_EQ(model.GetStateImageIndex(rig.Alpha->GroupNodes[1]), 132) << "a group with changed contacts";
    EXPECT_EQ(model.GetStateImageIndex(rig.Alpha->GroupNodes[0]), -1);
}
