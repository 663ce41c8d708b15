/*
 * Checks TNodeTree through its public calls: links between nodes, the refusal of freed or foreign
 * nodes, row paths, sorting, and the notices it sends to an observer. Writing a record got from
 * GetNodeData leads to a NodesChanged notice later, at the end of the outermost update or, outside
 * one, from the event loop. TRecorder turns the notices into text so that their order can be
 * compared with a fixed list. The last test covers TNodeObject, the typed pointer a node's record
 * can carry.
 */
#include "link/phone/NodeTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every notification as a line, so a test can see what an item model
// would be told and in which order.
class TRecorder : public INodeTreeObserver
{
public:
    // In order of arrival. A question mark stands for the notice sent before the change, so "add?
    // 0-0" has to come ahead of "add 0-0".
    std::vector<std::string> Events;
    // One entry for each NodesChanged call. Events keeps only the number of nodes, so tests that
    // care which nodes were told compare these pointers.
    std::vector<std::vector<TTreeNode *>> Changed;

    void NodesAboutToBeAdded(TTreeNode *, int first, int last) override { Add("add?", first, last); }
    void NodesAdded(TTreeNode *, int first, int last) override { Add("add", first, last); }
    void NodesAboutToBeRemoved(TTreeNode *, int first, int last) override { Add("remove?", first, last); }
    void NodesRemoved(TTreeNode *, int first, int last) override { Add("remove", first, last); }
    void ChildrenAboutToBeSorted(TTreeNode *) override { Events.push_back("sort?"); }
    void ChildrenSorted(TTreeNode *) override { Events.push_back("sort"); }
    void NodeExpandedChanged(TTreeNode *, bool expanded) override
    {
        Events.push_back(expanded ? "expand" : "collapse");
    }
    void NodesChanged(const std::vector<TTreeNode *> &nodes) override
    {
        Events.push_back("changed " + std::to_string(nodes.size()));
        Changed.push_back(nodes);
    }
    void UpdateBegun() override { Events.push_back("begin"); }
    void UpdateEnded() override { Events.push_back("end"); }

private:
    void Add(const char *what, int first, int last)
    {
        Events.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
    }
};

// A null parent puts the node under the root. AddChild gives null for a freed or foreign parent
// and the result is used unchecked here, so pass only null or a live node of this tree.
TTreeNode *AddNamed(TNodeTree &tree, TTreeNode *parent, const QString &caption, int kind = 0)
{
    TTreeNode *node = tree.AddChild(parent);
    TNodeData *data = tree.GetNodeData(node);
    data->Caption = caption;
    data->Kind = kind;
    return node;
}

struct TPlain
{
    int Value = 0;
};

class TBase
{
public:
    // Makes the type polymorphic, without which an object's own class could not be found through a
    // base pointer.
    virtual ~TBase() = default;
};

class TDerived : public TBase
{
};

} // namespace

TEST(NodeTree, NavigatesLevelsAndSiblings)
{
    TNodeTree tree;
    TTreeNode *root = tree.RootNode();
    TTreeNode *phone = AddNamed(tree, nullptr, QStringLiteral("Phone"));
    TTreeNode *contacts = AddNamed(tree, phone, QStringLiteral("Phonebook"), nkPhonebook);
    TTreeNode *group = AddNamed(tree, contacts, QStringLiteral("Family"), nkCallerGroup);
    TTreeNode *assorted = AddNamed(tree, contacts, QStringLiteral("Assorted"), nkAssorted);

    EXPECT_EQ(tree.GetParent(phone), root);
    // The root is level 0, so Phone is 1 and Family, below Phone and Phonebook, is 3.
    EXPECT_EQ(tree.GetNodeLevel(root), 0);
    EXPECT_EQ(tree.GetNodeLevel(phone), 1);
    EXPECT_EQ(tree.GetNodeLevel(group), 3);
    EXPECT_EQ(tree.GetFirstChild(contacts), group);
    EXPECT_EQ(tree.GetLastChild(contacts), assorted);
    EXPECT_EQ(tree.GetNextSibling(group), assorted);
    EXPECT_EQ(tree.GetNextSibling(assorted), nullptr);
    EXPECT_EQ(tree.GetPreviousSibling(assorted), group);
    // A node already at the asked level is its own answer. One above it has none: Phone is at
    // level 1, so level 2 gives null.
    EXPECT_EQ(tree.GetAncestorAtLevel(group, 2), contacts);
    EXPECT_EQ(tree.GetAncestorAtLevel(contacts, 2), contacts);
    EXPECT_EQ(tree.GetAncestorAtLevel(phone, 2), nullptr);
    EXPECT_EQ(tree.GetNodeData(static_cast<const TTreeNode *>(assorted))->Kind, nkAssorted);
    EXPECT_EQ(tree.GetNodeData(static_cast<const TTreeNode *>(assorted))->GetImageIndex(), nkAssorted);

    // A node of another tree is no node of this one.
    TNodeTree other;
    EXPECT_EQ(tree.AddChild(other.RootNode()), nullptr);
    // -1 means "not in this tree" and stays distinct from the root's 0.
    EXPECT_EQ(tree.GetNodeLevel(other.RootNode()), -1);
}

TEST(NodeTree, DeletedNodesGoStaleAndAreRefused)
{
    TNodeTree tree;
    TTreeNode *phone = AddNamed(tree, nullptr, QStringLiteral("Phone"));
    TTreeNode *contacts = AddNamed(tree, phone, QStringLiteral("Phonebook"));
    TTreeNode *group = AddNamed(tree, contacts, QStringLiteral("Family"));
    TTreeNode *calendar = AddNamed(tree, phone, QStringLiteral("Calendar"));

    // Frees Family but keeps Phonebook. From here on the old pointer serves only to be asked
    // about, and each call must refuse it.
    tree.DeleteChildren(contacts);
    EXPECT_FALSE(tree.Contains(group));
    EXPECT_EQ(tree.GetNodeData(group), nullptr);
    EXPECT_EQ(tree.AddChild(group), nullptr);
    EXPECT_EQ(tree.GetNodeLevel(group), -1);
    EXPECT_EQ(tree.GetChildCount(contacts), 0);

    tree.DeleteNode(contacts);
    EXPECT_FALSE(tree.Contains(contacts));
    // The remaining sibling moved up a row.
    EXPECT_EQ(calendar->Row(), 0);
    EXPECT_EQ(tree.GetFirstChild(phone), calendar);

    tree.DeleteNode(tree.RootNode()); // the root stays
    EXPECT_TRUE(tree.Contains(tree.RootNode()));
}

TEST(NodeTree, PathsLeadBackToTheNodeOrToNothing)
{
    TNodeTree tree;
    TTreeNode *first = AddNamed(tree, nullptr, QStringLiteral("A"));
    TTreeNode *second = AddNamed(tree, nullptr, QStringLiteral("B"));
    AddNamed(tree, second, QStringLiteral("B1"));
    TTreeNode *leaf = AddNamed(tree, second, QStringLiteral("B2"));

    const QList<int> path = tree.NodePath(leaf);
    // Rows from the top down, the root left out: B is row 1 under the root and B2 is row 1 under
    // B.
    EXPECT_EQ(path, (QList<int>{1, 1}));
    EXPECT_EQ(tree.NodeAtPath(path), leaf);
    // The second argument is the node the path starts from, null meaning the root. The same {1}
    // therefore finds B from the root and B2 from B.
    EXPECT_EQ(tree.NodeAtPath({1}, nullptr), second);
    EXPECT_EQ(tree.NodeAtPath({1}, second), leaf);
    EXPECT_TRUE(tree.NodePath(tree.RootNode()).isEmpty());

    // B moves from row 1 to row 0. The old path {1, 1} now meets no row 1 and gives null, while
    // {0, 1} reaches the leaf, so a path holds only as long as the rows do.
    tree.DeleteNode(first);
    EXPECT_EQ(tree.NodeAtPath(path), nullptr);
    EXPECT_EQ(tree.NodeAtPath({0, 1}), leaf);
    EXPECT_EQ(tree.NodeAtPath({-1}), nullptr);
}

TEST(NodeTree, SortingIsStableAndRenumbersRows)
{
    TNodeTree tree;
    TTreeNode *parent = AddNamed(tree, nullptr, QStringLiteral("P"));
    const QStringList captions{"b", "a2", "c", "a1"};
    for (const QString &caption : captions)
        AddNamed(tree, parent, caption);
    // Only the first letter counts: "a2" and "a1" are equal and keep their order.
    tree.SortChildren(parent, [](const TTreeNode *a, const TTreeNode *b) {
        // The sort wants a negative, zero or positive result, not a less-than answer; zero is what
        // leaves two nodes in their old order.
        return a->Data().Caption.left(1).compare(b->Data().Caption.left(1));
    });
    QStringList sorted;
    for (int row = 0; row < parent->ChildCount(); ++row) {
        EXPECT_EQ(parent->Child(row)->Row(), row);
        sorted << parent->Child(row)->Data().Caption;
    }
    EXPECT_EQ(sorted, (QStringList{"a2", "a1", "b", "c"}));
}

TEST(NodeTree, ObserverHearsChangesInModelOrder)
{
    TNodeTree tree;
    TRecorder recorder;
    tree.SetObserver(&recorder);

    // The brackets nest: two begins and two ends give one "begin" and one "end".
    tree.BeginUpdate();
    tree.BeginUpdate();
    TTreeNode *phone = AddNamed(tree, nullptr, QStringLiteral("Phone"));
    TTreeNode *child = AddNamed(tree, phone, QStringLiteral("Child"));
    tree.GetNodeData(phone)->Caption = QStringLiteral("Renamed");
    tree.EndUpdate();
    EXPECT_EQ(recorder.Changed.size(), 0u) << "the inner bracket shows nothing yet";
    tree.SetExpanded(phone, true);
    tree.SetExpanded(phone, true); // unchanged: not told again
    tree.DeleteChildren(phone);
    tree.EndUpdate();
    tree.EndUpdate(); // one too many: ignored

    // Adding, expanding and removing are told in the order of the calls, while record changes are
    // gathered until just before "end". Both adds read 0-0 because each node is the first child of
    // its own parent.
    const std::vector<std::string> expected{"begin",  "add? 0-0", "add 0-0", "add? 0-0", "add 0-0",
                                            "expand", "remove? 0-0", "remove 0-0", "changed 1", "end"};
    EXPECT_EQ(recorder.Events, expected);
    // The freed child is left out of the changed nodes.
    ASSERT_EQ(recorder.Changed.size(), 1u);
    EXPECT_EQ(recorder.Changed[0], std::vector<TTreeNode *>{phone});
    (void)child;
    // The recorder is destroyed before the tree, being declared after it, so the tree must let go
    // of it first.
    tree.SetObserver(nullptr);
}

TEST(NodeTree, ChangeOutsideAnUpdateIsShownFromTheEventLoop)
{
    TNodeTree tree;
    TRecorder recorder;
    TTreeNode *node = AddNamed(tree, nullptr, QStringLiteral("Phone"));
    // AddNamed wrote the record and so left a change waiting. Serving the queue before the
    // observer is set keeps that change out of the count.
    QCoreApplication::processEvents();
    tree.SetObserver(&recorder);

    tree.GetNodeData(node)->Caption = QStringLiteral("New");
    tree.GetNodeData(node)->Kind = 1;
    EXPECT_TRUE(recorder.Changed.empty()) << "the caller was still writing the record";
    QElapsedTimer clock;
    clock.start();
    // Gives up after two seconds, so a notice that does not come fails the size check below
    // instead of hanging the test. The two writes above must arrive as one notice.
    while (recorder.Changed.empty() && clock.elapsed() < 2000)
        QCoreApplication::processEvents();
    ASSERT_EQ(recorder.Changed.size(), 1u);
    EXPECT_EQ(recorder.Changed[0], std::vector<TTreeNode *>{node});
    tree.SetObserver(nullptr);
}

TEST(NodeTree, QueuedChangeOfAFreedTreeIsDropped)
{
    // Declared outside the block to outlive the tree; a late notice would then be recorded and
    // seen.
    TRecorder recorder;
    {
        TNodeTree tree;
        TTreeNode *node = AddNamed(tree, nullptr, QStringLiteral("Phone"));
        tree.SetObserver(&recorder);
        tree.GetNodeData(node)->Caption = QStringLiteral("New");
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.Changed.empty());
}

TEST(NodeObject, GivesTheObjectBackOnlyAsItsStoredType)
{
    TPlain plain{7};
    const TNodeObject object = TNodeObject::Of(&plain);
    ASSERT_NE(object.As<TPlain>(), nullptr);
    EXPECT_EQ(object.As<TPlain>()->Value, 7);
    EXPECT_EQ(object.As<TDerived>(), nullptr);
    EXPECT_EQ(object.ClassName(), QStringLiteral("TPlain"));
    // A const pointer to the same object compares equal, so constness is no part of what is
    // stored.
    EXPECT_EQ(object, TNodeObject::Of(static_cast<const TPlain *>(&plain)));
    EXPECT_TRUE(TNodeObject().IsNull());
    EXPECT_TRUE(TNodeObject::Of(static_cast<TPlain *>(nullptr)).IsNull());
    EXPECT_TRUE(TNodeObject().ClassName().isEmpty());

    // Stored through its base, an object still names its own class.
    TDerived derived;
    const TNodeObject base = TNodeObject::Of(static_cast<TBase *>(&derived));
    EXPECT_NE(base.As<TBase>(), nullptr);
    // As goes by the pointer type given to Of, even though the object really is a TDerived;
    // ClassName goes by the object itself.
    EXPECT_EQ(base.As<TDerived>(), nullptr);
    EXPECT_EQ(base.ClassName(), QStringLiteral("TDerived"));
}
