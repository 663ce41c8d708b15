// The phone tree knows no section: what a section's nodes show, how they
// sort, what they keep of being opened and where the drags from its window
// go are the section's registration.

#include "shell/PhoneTree.h"

#include "shell/PhoneTreeModel.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeFakes.h"

#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// Node kinds no section of the program uses.
constexpr int OwnKind = 7001;
constexpr int OtherKind = 7002;

// An object a node of the section stands for.
struct TOwnObject
{
    int Number = 0;
};

class PhoneTreeSectionsTest : public ::testing::Test
{
protected:
    PhoneTreeSectionsTest()
    {
        Zed = host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
        tree = std::make_unique<TPhoneTree>(host);
        tree->FillPhoneTree();
        for (TTreeFakePhone *phone : {Alpha, Zed}) {
            TTreeNode *section =
                AddNode(phone->Nodes().PhoneNode, QStringLiteral("Own"), OwnKind, TNodeObject::Of(&sectionObject));
            Sections.append(section);
            Items.append(AddNode(section, QStringLiteral("Stored caption"), OwnKind, TNodeObject::Of(&itemObject)));
        }
    }

    ~PhoneTreeSectionsTest() override
    {
        RemoveSection(OwnKind);
        RemoveSection(OtherKind);
    }

    TTreeNode *AddNode(TTreeNode *parent, const QString &caption, int kind, TNodeObject data)
    {
        TNodeTree &nodes = tree->Nodes();
        TTreeNode *node = nodes.AddChild(parent);
        TNodeData *record = nodes.GetNodeData(node);
        record->Caption = caption;
        record->Kind = kind;
        record->Data = data;
        return node;
    }

    QVariant Data(const TTreeNode *node, int role) const
    {
        return tree->Model()->data(tree->Model()->IndexOf(node), role);
    }

    TTreeFakeHost host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    std::unique_ptr<TPhoneTree> tree;
    TOwnObject sectionObject;
    TOwnObject itemObject{7};
    // Alpha's and Zed's section node and the item below it.
    QList<TTreeNode *> Sections;
    QList<TTreeNode *> Items;
};

} // namespace

TEST_F(PhoneTreeSectionsTest, ANodeShowsWhatItsSectionRegistered)
{
    QList<const TTreeNode *> asked;
    bool changed = false;
    TSectionRegistration own;
    own.Key = OwnKind;
    own.NodeView = [&](const IPhone &phone, const TTreeNode *node, TNodeView &view) {
        asked.append(node);
        const TOwnObject *object = node->Data().Data.As<TOwnObject>();
        if (&phone != Alpha || !object || object->Number != 7)
            return false;
        view.Caption = QStringLiteral("Own caption");
        view.Count = QStringLiteral("(%1)").arg(object->Number);
        view.Bold = true;
        view.StateImage = 42;
        view.Changed = changed;
        return true;
    };
    RegisterSection(own);

    const TTreeNode *item = Items[0];
    EXPECT_EQ(Data(item, Qt::DisplayRole).toString(), QStringLiteral("Own caption"));
    EXPECT_EQ(Data(item, TPhoneTreeModel::StaticTextRole).toString(), QStringLiteral("(7)"));
    EXPECT_EQ(Data(item, TPhoneTreeModel::StaticTextColorRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(Data(item, TPhoneTreeModel::BoldRole).toBool());
    EXPECT_EQ(Data(item, TPhoneTreeModel::StateImageIndexRole).toInt(), 42);
    // A change is marked only while the user wants changes marked.
    host.Mark = false;
    changed = true;
    EXPECT_EQ(Data(item, TPhoneTreeModel::StateImageIndexRole).toInt(), 42);
    host.Mark = true;
    EXPECT_EQ(Data(item, TPhoneTreeModel::StateImageIndexRole).toInt(), 132);

    // Where the section says nothing, the node shows what it stores.
    const QList<const TTreeNode *> plainNodes = {Sections[0], Items[1]};
    for (const TTreeNode *plain : plainNodes) {
        EXPECT_EQ(Data(plain, Qt::DisplayRole).toString(), plain->Data().Caption);
        EXPECT_EQ(Data(plain, TPhoneTreeModel::StaticTextRole).toString(), QString());
        EXPECT_FALSE(Data(plain, TPhoneTreeModel::StaticTextColorRole).isValid());
        EXPECT_FALSE(Data(plain, TPhoneTreeModel::BoldRole).toBool());
        EXPECT_EQ(Data(plain, TPhoneTreeModel::StateImageIndexRole).toInt(), -1);
    }
    // Only the section's own nodes are put to it.
    asked.clear();
    for (const TTreeNode *other : {Alpha->Nodes().LogNode, Alpha->Nodes().PhoneNode, tree->Nodes().RootNode()})
        Data(other, Qt::DisplayRole);
    EXPECT_TRUE(asked.isEmpty());

    // Without the registration the section's nodes show what they store.
    RemoveSection(OwnKind);
    EXPECT_EQ(Data(item, Qt::DisplayRole).toString(), QStringLiteral("Stored caption"));
    EXPECT_EQ(Data(item, TPhoneTreeModel::StaticTextRole).toString(), QString());
    EXPECT_EQ(Data(item, TPhoneTreeModel::StateImageIndexRole).toInt(), -1);
}

TEST_F(PhoneTreeSectionsTest, ADragGoesToTheSectionWhoseWindowItComesFrom)
{
    QStackedWidget container;
    QLabel panel;
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    switcher.RegisterSectionForm(OwnKind, [](QWidget *parent) { return new TFakeSectionForm(OwnKind, parent); });
    ASSERT_TRUE(tree->FocusNode(Sections[0]));
    switcher.ChangeNodeTimerTimer();
    QWidget *window = switcher.ActiveSectionForm();
    ASSERT_NE(window, nullptr);
    QWidget source;

    // A section asked first whose window the drag is not from passes it on.
    int otherAsked = 0;
    TSectionRegistration other;
    other.Key = OtherKind;
    other.MenuPlace = -1;
    other.Drops.DragOver = [&](const TSectionDrop &, int &, bool &) { return ++otherAsked, false; };
    other.Drops.Drop = [&](const TSectionDrop &, int) { return ++otherAsked, false; };
    RegisterSection(other);

    QList<TSectionDrop> overs;
    QList<std::pair<TSectionDrop, int>> drops;
    TSectionRegistration own;
    own.Key = OwnKind;
    own.Drops.DragOver = [&](const TSectionDrop &drop, int &effect, bool &accept) {
        if (drop.Source != &source)
            return false;
        overs.append(drop);
        accept = drop.OnNode && drop.TargetPhone != drop.WindowPhone;
        if (accept)
            effect = drop.ButtonEffect(effect);
        return true;
    };
    own.Drops.Drop = [&](const TSectionDrop &drop, int effect) {
        if (drop.Source != &source)
            return false;
        drops.append({drop, effect});
        return true;
    };
    RegisterSection(own);

    int effect = TPhoneTree::deNone;
    bool accept = false;
    TTreeNode *target = Zed->Nodes().PhoneNode;
    tree->PhoneTreeDragOver(&source, ssRight, target, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(effect, TPhoneTree::deCopy);
    EXPECT_EQ(otherAsked, 1);
    ASSERT_EQ(overs.size(), 1);
    const TSectionDrop &over = overs[0];
    EXPECT_EQ(over.Window, window);
    EXPECT_EQ(over.WindowPhone, Alpha);
    EXPECT_EQ(over.Target, target);
    EXPECT_EQ(over.TargetPhone, Zed);
    EXPECT_EQ(over.TargetLevel, 1);
    EXPECT_EQ(over.TargetSection, target);
    EXPECT_EQ(over.Shift, TShiftState(ssRight));
    EXPECT_EQ(over.Tree, &tree->Nodes());

    // The section's own rules decide: between two nodes it takes nothing.
    accept = true;
    tree->PhoneTreeDragOver(&source, ssLeft, Items[1], TPhoneTree::dmAbove, effect, accept);
    EXPECT_FALSE(accept);
    ASSERT_EQ(overs.size(), 2);
    EXPECT_EQ(overs[1].TargetSection, Sections[1]);
    EXPECT_EQ(overs[1].TargetLevel, 3);

    // A drag no section owns is taken nowhere; the focused node and a node
    // of no phone take nothing and ask no section.
    QWidget stranger;
    accept = true;
    tree->PhoneTreeDragOver(&stranger, ssLeft, target, TPhoneTree::dmOnNode, effect, accept);
    EXPECT_FALSE(accept);
    otherAsked = 0;
    for (TTreeNode *refused : {Sections[0], tree->Nodes().RootNode()}) {
        accept = true;
        tree->PhoneTreeDragOver(&source, ssLeft, refused, TPhoneTree::dmOnNode, effect, accept);
        EXPECT_FALSE(accept);
    }
    EXPECT_EQ(otherAsked, 0);
    EXPECT_EQ(overs.size(), 2);

    // The drop goes to the same section with its effect.
    tree->PhoneTreeDragDrop(&source, ssLeft, Items[1], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0].first.Target, Items[1]);
    EXPECT_EQ(drops[0].first.TargetPhone, Zed);
    EXPECT_TRUE(drops[0].first.OnNode);
    EXPECT_EQ(drops[0].second, TPhoneTree::deMove);
    tree->PhoneTreeDragDrop(&stranger, ssLeft, Items[1], TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(drops.size(), 1);
}

TEST_F(PhoneTreeSectionsTest, ASectionOrdersItsChildrenAndHearsItsNodesOpenAndClose)
{
    const auto captions = [](const TTreeNode *parent) {
        QStringList result;
        for (int row = 0; row < parent->ChildCount(); ++row)
            result << parent->Child(row)->Data().Caption;
        return result;
    };
    for (TTreeNode *section : Sections) {
        for (const char *caption : {"b", "c", "a"})
            AddNode(section, QString::fromLatin1(caption), OwnKind, {});
    }
    QList<const IPhone *> ordered;
    QList<std::pair<const TTreeNode *, bool>> opened;
    TSectionRegistration own;
    own.Key = OwnKind;
    // Backwards by caption, which no order of the tree's own would give.
    own.ChildOrder = [&](const IPhone &phone, const TTreeNode *a, const TTreeNode *b) {
        ordered.append(&phone);
        return b->Data().Caption.compare(a->Data().Caption);
    };
    own.NodeExpanded = [&](const IPhone &phone, TTreeNode *node, bool expanded) {
        EXPECT_EQ(&phone, Alpha);
        opened.append({node, expanded});
    };
    RegisterSection(own);

    // A change anywhere in the section sorts its section node's children;
    // the same section of another phone keeps its order.
    tree->PhoneTreeStructureChange(Items[0]);
    EXPECT_EQ(captions(Sections[0]), (QStringList{"c", "b", "a", "Stored caption"}));
    EXPECT_EQ(captions(Sections[1]), (QStringList{"Stored caption", "b", "c", "a"}));
    ASSERT_FALSE(ordered.isEmpty());
    EXPECT_EQ(ordered.count(Alpha), ordered.size());
    // Another section's change asks this one nothing.
    ordered.clear();
    tree->PhoneTreeStructureChange(Alpha->Nodes().LogNode);
    EXPECT_TRUE(ordered.isEmpty());

    // The section hears its own nodes open and close, no other.
    bool allowed = true;
    tree->PhoneTreeExpanding(Items[0], allowed);
    EXPECT_TRUE(allowed);
    tree->PhoneTreeCollapsing(Items[0]);
    tree->PhoneTreeExpanding(Alpha->Nodes().LogNode, allowed);
    tree->PhoneTreeCollapsing(Alpha->Nodes().PhoneNode);
    const QList<std::pair<const TTreeNode *, bool>> expected = {{Items[0], true}, {Items[0], false}};
    EXPECT_EQ(opened, expected);

    // Without the registration the children stay as they are.
    RemoveSection(OwnKind);
    AddNode(Sections[0], QStringLiteral("d"), OwnKind, {});
    tree->PhoneTreeStructureChange(Items[0]);
    EXPECT_EQ(captions(Sections[0]), (QStringList{"c", "b", "a", "Stored caption", "d"}));
}
