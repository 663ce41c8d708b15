// The phonebook section in the phone tree: what its nodes show, and the
// contacts dragged from the contacts window onto the tree, judged by the
// section's registration.

#include "windows/phonebook/PhonebookTreeDrops.h"

#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeFakes.h"
#include "windows/phonebook/PhonebookMainMenu.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The contacts window as the tree sees it during a drag.
class TFakePhonebookSection : public TFakeSectionForm, public IPhonebookSection
{
public:
    explicit TFakePhonebookSection(QWidget *parent) : TFakeSectionForm(nkPhonebook, parent), Grid(this) {}

    QWidget Grid;
    bool RightClick = false;
    int Copies = 0;
    int CopyResult = 2;
    IPhone *CopyTarget = nullptr;
    int Deletes = 0;
    QList<int> GroupsSet;

    QObject *ContactsGrid() const override { return const_cast<QWidget *>(&Grid); }
    bool RightClickInGrid() const override { return RightClick; }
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
        Zed = host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
        Alpha->Groups = {{1, QStringLiteral("Zeta")}, {2, QStringLiteral("alpha")}};
        tree = std::make_unique<TPhoneTree>(host);
        tree->FillPhoneTree();
        // The section as the window library registers it.
        known = RegisteredSection(nkPhonebook);
        RegisterSection(ContactsSection());
    }

    ~PhonebookTreeDropsTest() override
    {
        if (known)
            RegisterSection(*known);
        else
            RemoveSection(nkPhonebook);
    }

    TTreeFakeHost host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    std::unique_ptr<TPhoneTree> tree;
    std::shared_ptr<const TSectionRegistration> known;
};

} // namespace

TEST_F(PhonebookTreeDropsTest, ContactsDropOnCallerGroupsAndOtherPhones)
{
    QStackedWidget container;
    QLabel panel;
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    switcher.RegisterSectionForm(nkPhonebook, [](QWidget *parent) { return new TFakePhonebookSection(parent); });
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().PhonebookNode));
    switcher.ChangeNodeTimerTimer();
    auto *phonebook = dynamic_cast<TFakePhonebookSection *>(switcher.ActiveSectionForm());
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
    const std::vector<TOverCase> cases = {
        {"own assorted", Alpha->Nodes().AssortedNode, TPhoneTree::dmOnNode, ssLeft, true, TPhoneTree::deMove},
        {"own group, right button", Alpha->GroupNodes[0], TPhoneTree::dmOnNode, ssRight, true, TPhoneTree::deCopy},
        {"own calendar", Alpha->Nodes().CalendarNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"own group, between nodes", Alpha->GroupNodes[0], TPhoneTree::dmAbove, ssLeft, false, TPhoneTree::deNone},
        {"focused node", Alpha->Nodes().PhonebookNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"other phone", Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, ssLeft, true, TPhoneTree::deMove},
        {"other phonebook group", Zed->Nodes().AssortedNode, TPhoneTree::dmOnNode, ssMiddle, true,
         TPhoneTree::deCopy},
        {"other calendar", Zed->Nodes().CalendarNode, TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
        {"root", tree->Nodes().RootNode(), TPhoneTree::dmOnNode, ssLeft, false, TPhoneTree::deNone},
    };
    for (const TOverCase &overCase : cases) {
        int effect = TPhoneTree::deNone;
        bool accept = true;
        tree->PhoneTreeDragOver(grid, overCase.Shift, const_cast<TTreeNode *>(overCase.Target), overCase.Mode,
                                effect, accept);
        EXPECT_EQ(accept, overCase.Accept) << overCase.Name;
        EXPECT_EQ(effect, overCase.Effect) << overCase.Name;
    }
    // Another source, or a drag begun with a right click in the grid, is refused.
    int effect = 0;
    bool accept = true;
    tree->PhoneTreeDragOver(&panel, ssLeft, Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    phonebook->RightClick = true;
    tree->PhoneTreeDragOver(grid, ssLeft, Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    phonebook->RightClick = false;

    // Onto its own "Assorted": accepted, but nothing happens (it is no group).
    tree->PhoneTreeDragDrop(grid, ssLeft, Alpha->Nodes().AssortedNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_TRUE(phonebook->GroupsSet.isEmpty());
    EXPECT_EQ(phonebook->Copies, 0);
    // Onto one of its groups: the contacts join it.
    tree->PhoneTreeDragDrop(grid, ssLeft, Alpha->GroupNodes[1], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(phonebook->GroupsSet, QList<int>{2});
    // Onto another phone: a copy copies, a move also deletes what it copied.
    tree->PhoneTreeDragDrop(grid, ssRight, Zed->Nodes().PhoneNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    EXPECT_EQ(phonebook->Copies, 1);
    EXPECT_EQ(phonebook->CopyTarget, Zed);
    EXPECT_EQ(phonebook->Deletes, 0);
    tree->PhoneTreeDragDrop(grid, ssLeft, Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(phonebook->Copies, 2);
    EXPECT_EQ(phonebook->Deletes, 1);
    phonebook->CopyResult = 0;
    tree->PhoneTreeDragDrop(grid, ssLeft, Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(phonebook->Deletes, 1) << "nothing copied, nothing deleted";
}


TEST_F(PhonebookTreeDropsTest, TheSectionsNodesShowTheirChanges)
{
    TPhoneTreeModel &model = *tree->Model();
    host.Mark = true;
    Alpha->ContactsChanged = true;
    Alpha->GroupsInUse = {2};
    EXPECT_EQ(model.GetStateImageIndex(Alpha->Nodes().PhonebookNode), 132);
    EXPECT_EQ(model.GetStateImageIndex(Alpha->GroupNodes[1]), 132) << "a group with changed contacts";
    EXPECT_EQ(model.GetStateImageIndex(Alpha->GroupNodes[0]), -1);
}
