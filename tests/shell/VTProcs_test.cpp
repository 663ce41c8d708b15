/*
 * Exercises the helpers that size, fill, query and focus an item view, on a small tree shown in a
 * real QTreeView. The fixture builds six top-level rows, each carrying an object under
 * NodeObjectRole, plus two child rows, one with an object of another class and one with none. A
 * test selects nodes, calls a helper, then compares the collected names, the current index or the
 * row geometry with the tree order c0, c1, other, c2, c3, c4, c5. The deleting tests hand
 * callbacks that remove rows from the same model, so they also cover where the focus lands once
 * the selected nodes are gone.
 */
#include "shell/VTProcs.h"

#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Two classes of objects the rows show.
struct TFakeContact
{
    QString Name;
};

struct TOtherThing
{
    QString Name;
};

class VTProcsTest : public ::testing::Test
{
protected:
    VTProcsTest()
    {
        // All contacts are added before any address is taken: growing the vector may move its
        // elements, and the nodes made below keep pointers to them.
        for (int i = 0; i < 6; ++i)
            Contacts.push_back(TFakeContact{QStringLiteral("c%1").arg(i)});
        Other.Name = QStringLiteral("other");
        model.setColumnCount(2);
        for (int i = 0; i < 6; ++i)
            AddRow(model.invisibleRootItem(), TNodeObject::Of(&Contacts[size_t(i)]), Contacts[size_t(i)].Name);
        // Row 1 has a child of the other class; row 5 a child without an object.
        AddRow(model.item(1), TNodeObject::Of(&Other), Other.Name);
        AddRow(model.item(5), TNodeObject(), QStringLiteral("none"));
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        // The child rows must be expanded, since visualRect gives an empty rectangle for a row
        // under a collapsed parent.
        view.expandAll();
        view.resize(300, 400);
    }

    static void AddRow(QStandardItem *parent, const TNodeObject &object, const QString &text)
    {
        auto *item = new QStandardItem(text);
        item->setData(QVariant::fromValue(object), NodeObjectRole);
        // Only the cell in column 0 carries the object; the second cell has text such as "c3-2"
        // and nothing under NodeObjectRole.
        parent->appendRow({item, new QStandardItem(text + QStringLiteral("-2"))});
    }

    QModelIndex Row(int row, const QModelIndex &parent = {}) { return model.index(row, 0, parent); }

    // Replaces the selection with whole rows in the order given. The current index is not touched,
    // so a test sees the focus move only through the helper it calls.
    void Select(std::initializer_list<QModelIndex> nodes)
    {
        view.selectionModel()->clearSelection();
        for (const QModelIndex &node : nodes)
            view.selectionModel()->select(node, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Removes the row that shows `item`'s object, as a delete command would.
    void DeleteRowOf(const TNodeObject &item)
    {
        // The search starts at the first top-level row and descends into children, so "other"
        // under row 1 is found too. It stops at one hit, so the loop below never uses an index
        // made stale by its own removal.
        const QModelIndexList found =
            model.match(model.index(0, 0), NodeObjectRole, QVariant::fromValue(item), 1, Qt::MatchRecursive);
        for (const QModelIndex &node : found) {
            // The object is compared once more with its own operator== before the row is removed.
            if (node.data(NodeObjectRole).value<TNodeObject>() == item)
                model.removeRow(node.row(), node.parent());
        }
    }

    // As gives null for an object of a different class, so each class is tried in turn, and an
    // object that matches neither shows as "?".
    static QStringList Names(const TItemsArray &items)
    {
        QStringList names;
        for (const TNodeObject &item : items) {
            if (const auto *contact = item.As<TFakeContact>())
                names << contact->Name;
            else if (const auto *other = item.As<TOtherThing>())
                names << other->Name;
            else
                names << QStringLiteral("?");
        }
        return names;
    }

    // The nodes refer to these objects by address. Members are destroyed in reverse order, so the
    // view goes first, then the model, and the objects last.
    std::vector<TFakeContact> Contacts;
    TOtherThing Other;
    QStandardItemModel model;
    QTreeView view;
};

} // namespace

TEST(VTProcsHeights, NodeHeightsFollowTheFontButNeverFallBelowTwenty)
{
    QFont small;
    small.setPixelSize(11);
    QFont large;
    large.setPixelSize(24);
    // An 11 pixel font would need less than the minimum and gets 20; a 24 pixel font gets 28.
    EXPECT_EQ(GetFontNodeHeight(small), 20);
    EXPECT_EQ(GetFontNodeHeight(large), 28);
    // Without a view there is no font to measure, and the minimum is the answer.
    EXPECT_EQ(GetTreeNodeHeight(nullptr), 20);
    QTreeView view;
    view.setFont(large);
    EXPECT_EQ(GetTreeNodeHeight(&view), 28);
    view.setFont(small);
    EXPECT_EQ(GetTreeNodeHeight(&view), 20);
}

TEST_F(VTProcsTest, SetTreeNodeHeightSetsEveryNode)
{
    // The rows' rectangles are measured on a view that is shown, so that it has a layout.
    view.show();
    QAbstractItemDelegate *own = view.itemDelegate();
    SetTreeNodeHeight(&view, 0);
    SetTreeNodeHeight(nullptr, 30);
    // Comparing the delegate pointer shows that neither the zero height nor the call without a
    // view replaced anything.
    EXPECT_EQ(view.itemDelegate(), own) << "nothing for a height of 0";

    // 12 lies below the minimum and becomes 20, while 33 further down is taken as it is. Top-level
    // and child rows are both measured, because the height must hold at every depth.
    SetTreeNodeHeight(&view, 12);
    EXPECT_EQ(view.visualRect(Row(0)).height(), 20);
    EXPECT_EQ(view.visualRect(Row(0, Row(1))).height(), 20);
    SetTreeNodeHeight(&view, 33);
    EXPECT_EQ(view.visualRect(Row(4)).height(), 33);
    EXPECT_EQ(view.visualRect(Row(0, Row(5))).height(), 33);

    // The rows' own drawing stays: the text is still there.
    EXPECT_EQ(view.itemDelegate()->sizeHint(QStyleOptionViewItem(), Row(0)).height(), 33);

    // A table has row heights of its own instead of taking them from the delegate's hint alone, so
    // it is checked separately through rowHeight; the minimum of 20 applies here too.
    QTableView table;
    table.setModel(&model);
    SetTreeNodeHeight(&table, 12);
    EXPECT_EQ(table.rowHeight(0), 20);
    EXPECT_EQ(table.rowHeight(5), 20);
}

TEST_F(VTProcsTest, SetTreeFontSetsHeaderAndNodes)
{
    QFont large;
    large.setPixelSize(24);
    view.show();
    // One call has to reach the view, its header and the rows: with 24 pixels both the header and
    // the nodes come out 28 high.
    SetTreeFont(&view, large);
    EXPECT_EQ(view.font().pixelSize(), 24);
    EXPECT_EQ(view.header()->font().pixelSize(), 24);
    EXPECT_EQ(view.header()->height(), 28);
    EXPECT_EQ(view.visualRect(Row(2)).height(), 28);
    // Nothing is compared after this call; it only has to return when there is no view.
    SetTreeFont(nullptr, large);
}

// A stacked widget holds back its painting while it shows a new page; a view
// on that page changed meanwhile must paint again once its parent does, and a
// view its owner held back stays so.
TEST(VTProcsPainting, ChangesUnderAParentHoldingBackPaintingLeaveTheViewsOwnSetting)
{
    for (const bool ownHeldBack : {false, true}) {
        SCOPED_TRACE(ownHeldBack ? "view held back" : "view painting");
        QWidget page;
        auto *view = new QTreeView(&page);
        // Set on the viewport itself, this counts as explicitly disabled, and Qt keeps it so when
        // the parent is enabled again.
        if (ownHeldBack)
            view->viewport()->setUpdatesEnabled(false);
        page.setUpdatesEnabled(false);
        // With the page disabled, the viewport reports its updates as disabled even when nobody
        // disabled it directly. A helper that saved that value and put it back would turn it into
        // the viewport's own setting, and the view would stay blank after the page is enabled
        // again.
        SetTreeNodeHeight(view, 30);
        page.setUpdatesEnabled(true);
        EXPECT_EQ(view->viewport()->updatesEnabled(), !ownHeldBack);
    }
}

TEST_F(VTProcsTest, ObjectsAreCollectedInTreeOrderAndByClass)
{
    TItemsArray items;
    // Eight nodes exist, but the one under row 5 has no object and is left out, which makes 7.
    EXPECT_EQ(GetAllNodeObjects(&view, items), 7);
    EXPECT_EQ(Names(items), (QStringList{"c0", "c1", "other", "c2", "c3", "c4", "c5"}));
    // The class name matches without regard to case. The same array is passed again and must end
    // up with this call's objects only, not the 7 from before.
    EXPECT_EQ(GetAllNodeObjects(&view, items, QStringLiteral("tfakecontact")), 6);
    EXPECT_FALSE(Names(items).contains(QStringLiteral("other")));
    EXPECT_EQ(GetAllNodeObjects(&view, items, QStringLiteral("TOtherThing")), 1);
    EXPECT_EQ(GetAllNodeObjects(&view, items, QStringLiteral("TNothing")), 0);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(GetAllNodeObjects(nullptr, items), 0);

    // Selected in any order, collected in tree order.
    Select({Row(4), Row(0, Row(1)), Row(0)});
    EXPECT_EQ(GetSelectedObjects(&view, items), 3);
    EXPECT_EQ(Names(items), (QStringList{"c0", "other", "c4"}));
    QModelIndex before;
    QModelIndex after;
    // Only c0 and c4 pass the class filter. The neighbours come back through the two index
    // arguments: nothing lies before row 0, and row 5 follows c4.
    EXPECT_EQ(GetSelectedObjectsEx(&view, items, before, QStringLiteral("TFAKECONTACT"), after), 2);
    EXPECT_FALSE(before.isValid()) << "the first node is selected";
    EXPECT_EQ(after, Row(5)) << "after the last one taken";

    Select({Row(2), Row(3)});
    GetSelectedObjectsEx(&view, items, before, QString(), after);
    // The node before row 2 in tree order is the child of row 1, not row 1 itself.
    EXPECT_EQ(before, Row(0, Row(1)));
    EXPECT_EQ(after, Row(4));

    Select({});
    EXPECT_EQ(GetSelectedObjects(&view, items), 0);

    TNodeObject object;
    EXPECT_TRUE(TryGetNodeObject(&view, Row(3), object));
    EXPECT_EQ(object.As<TFakeContact>(), &Contacts[3]);
    // `object` still holds c3 from the call above, so a failed lookup must also clear it.
    EXPECT_FALSE(TryGetNodeObject(&view, Row(0, Row(5)), object)) << "a node without an object";
    EXPECT_TRUE(object.IsNull());
    EXPECT_TRUE(GetNodeObject(&view, QModelIndex()).IsNull());
    view.setCurrentIndex(Row(2));
    EXPECT_TRUE(TryGetFocusedObject(&view, object));
    EXPECT_EQ(GetFocusedObject(&view).As<TFakeContact>(), &Contacts[2]);
}

TEST_F(VTProcsTest, ForEachSelectedKeepsASensibleFocusAfterDeleting)
{
    // The callback changes the model while the helper is still working through the selection, so
    // the helper cannot rely on row numbers it noted earlier.
    const auto deleteRow = [this](TNodeObject &item) { DeleteRowOf(item); };

    // The first three go: the node after them gets the focus.
    Select({Row(0), Row(1), Row(2)});
    ForEachSelected(&view, true, deleteRow);
    ASSERT_EQ(model.rowCount(), 3);
    // No node lies before row 0, so the focus falls to c3, which moves from row 3 to row 0 as the
    // three rows above it go.
    EXPECT_EQ(view.currentIndex(), Row(0));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("c3"));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);

    // With a node before the selection, that one.
    Select({Row(1)});
    // The rows are now c3, c4, c5 and c4 is removed. Both neighbours survive, and the one before
    // is preferred to the one after.
    ForEachSelected(&view, true, deleteRow);
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("c3"));

    // Everything goes: nothing is focused.
    Select({Row(0), Row(1)});
    ForEachSelected(&view, true, deleteRow);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(view.currentIndex().isValid());
}

TEST_F(VTProcsTest, ForEachRunsOverEveryObjectWithItsArgument)
{
    QStringList seen;
    // The callback runs once per object and not once per node, so the child of row 5 is passed
    // over: 7 calls for 8 nodes.
    ForEachNode(&view, [&](TNodeObject &item) { seen << Names({item}); });
    EXPECT_EQ(seen.size(), 7);

    int total = 0;
    Select({Row(3), Row(4)});
    // The last argument reaches the callback unchanged as a void pointer, here the address of the
    // counter.
    ForEachSelectedWithArg(
        &view, false, [](TNodeObject &, void *arg) { ++*static_cast<int *>(arg); }, &total);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(model.rowCount(), 6) << "nothing deleted, focus untouched";

    TItemsArray items{TNodeObject::Of(&Contacts[0]), TNodeObject::Of(&Contacts[1])};
    // Each callback gets a reference to the array's own element, so assigning to `item` changes
    // the array.
    ForEachItem(items, [](TNodeObject &item) {
        if (item.As<TFakeContact>()->Name == QStringLiteral("c0"))
            item = TNodeObject();
    });
    EXPECT_TRUE(items[0].IsNull()) << "a callback may clear its slot";
    int count = 0;
    ForEachItemWithArg(items, [](TNodeObject &, void *arg) { ++*static_cast<int *>(arg); }, &count);
    // The slot cleared above is still visited: the loop covers both elements, null or not.
    EXPECT_EQ(count, 2);
}

TEST_F(VTProcsTest, FocusAddAndSort)
{
    view.show();
    // With true the node becomes the only selected row; with false below it is added to the
    // selection, which makes 2.
    FocusTreeNode(&view, Row(5), true);
    EXPECT_EQ(view.currentIndex(), Row(5));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    FocusTreeNode(&view, Row(2), false);
    EXPECT_EQ(view.currentIndex(), Row(2));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);
    // No view, or an invalid node, must be ignored; both calls only have to return.
    FocusTreeNode(nullptr, Row(2), true);
    FocusTreeNode(&view, QModelIndex(), true);

    TFakeContact added{QStringLiteral("added")};
    const QModelIndex node = AddTreeNode(&view, TNodeObject::Of(&added), Row(3));
    ASSERT_TRUE(node.isValid());
    // The given node becomes the parent of the new one; it is not a position to insert before.
    EXPECT_EQ(node.parent(), Row(3));
    EXPECT_EQ(GetNodeObject(&view, node).As<TFakeContact>(), &added);
    EXPECT_FALSE(AddTreeNode(nullptr, TNodeObject::Of(&added)).isValid());

    // Sets the header's indicator and sorts the rows themselves, so c5 comes first and c0 last.
    SetTreeSort(&view, 0, Qt::DescendingOrder);
    EXPECT_EQ(view.header()->sortIndicatorSection(), 0);
    EXPECT_EQ(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Row(0).data().toString(), QStringLiteral("c5"));
    EXPECT_EQ(Row(5).data().toString(), QStringLiteral("c0"));
}

TEST_F(VTProcsTest, ForAllHandsEveryObjectAtOnceAndRefocusesAsForEach)
{
    QList<QStringList> calls;
    ForAllNodes(&view, [&](TItemsArray &items) { calls << Names(items); });
    // One call with all seven objects, where ForEachNode above makes seven calls.
    EXPECT_EQ(calls, (QList<QStringList>{{"c0", "c1", "other", "c2", "c3", "c4", "c5"}}));

    // A row counts as selected by any of its cells, a child's too.
    calls.clear();
    view.selectionModel()->clearSelection();
    // Only the second cell is selected, and it has no object, so the helper must look up the row's
    // first cell.
    view.selectionModel()->select(model.index(3, 1), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(0, 1, Row(1)), QItemSelectionModel::Select);
    view.selectionModel()->select(Row(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ForAllSelected(&view, false, [&](TItemsArray &items) { calls << Names(items); });
    // Row 2 has both of its cells selected and still appears once. The order is that of the tree,
    // not that of the selecting.
    EXPECT_EQ(calls, (QList<QStringList>{{"other", "c2", "c3"}}));

    // All of them go in the one call: the node before them gets the focus.
    Select({Row(2), Row(3)});
    ForAllSelected(&view, true, [this](TItemsArray &items) {
        for (TNodeObject &item : items)
            DeleteRowOf(item);
    });
    ASSERT_EQ(model.rowCount(), 4);
    // Rows 2 and 3 are gone and their predecessor in tree order is the child of row 1, so the
    // focus goes there and not to the following row, c4.
    EXPECT_EQ(view.currentIndex(), Row(0, Row(1)));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);

    calls.clear();
    Select({});
    // An empty selection means no call at all, not a call with an empty array, even when
    // refocusing is asked for.
    ForAllSelected(&view, true, [&](TItemsArray &items) { calls << Names(items); });
    EXPECT_TRUE(calls.isEmpty()) << "nothing selected, nothing called";
}
