#pragma once
// Routines the section windows share for their trees and grids: focusing a
// node, node heights and fonts, and reading and processing the objects their
// nodes show. A node's object is what its model gives under NodeObjectRole
// (a TNodeObject). They work on any item view and keep no state.

#include "link/phone/NodeTree.h"

#include <QFont>
#include <QList>
#include <QModelIndex>
#include <QString>

#include <functional>

class QAbstractItemView;

// The objects collected from a view's nodes; the caller owns the list, not
// the objects.
using TItemsArray = QList<TNodeObject>;

// Nodes are never lower than this many pixels.
inline constexpr int MinNodeHeight = 20;

// Inside one update of the view: optionally clears the selection, makes the
// node the focused one, selects it and scrolls it into view centred
// vertically (never horizontally). Nothing for a missing view or node.
void FocusTreeNode(QAbstractItemView *tree, const QModelIndex &node, bool clearSelection);

// Every node of the view becomes `height` high (at least MinNodeHeight);
// nothing for a missing view or a height of 0 or less.
void SetTreeNodeHeight(QAbstractItemView *tree, int height);
// The header takes a copy of the font and the font's node height.
void SetTreeHeaderFont(QAbstractItemView *tree, const QFont &font);
// The view takes a copy of the font; header and node heights follow.
void SetTreeFont(QAbstractItemView *tree, const QFont &font);
// The font's pixel height plus 4, at least MinNodeHeight; MinNodeHeight for
// a missing view.
int GetTreeNodeHeight(const QAbstractItemView *tree);
int GetFontNodeHeight(const QFont &font);

// The object of a node; null for a missing view or node, a node without an
// object, or any failure reading it.
TNodeObject GetNodeObject(const QAbstractItemView *tree, const QModelIndex &node);
TNodeObject GetFocusedObject(const QAbstractItemView *tree);
bool TryGetNodeObject(const QAbstractItemView *tree, const QModelIndex &node, TNodeObject &object);
bool TryGetFocusedObject(const QAbstractItemView *tree, TNodeObject &object);

// A new last child of `parent` (invalid: the top level) showing `object`;
// invalid when the model takes no new row.
QModelIndex AddTreeNode(QAbstractItemView *tree, const TNodeObject &object, const QModelIndex &parent = {});

// Inside one update: the header shows the sort column and direction and the
// whole view is sorted so.
void SetTreeSort(QAbstractItemView *tree, int column, Qt::SortOrder direction);

// The objects of every node (or of the selected ones) in tree order, only
// those of class `className` (compared without case) when one is given.
// Returns their number.
int GetAllNodeObjects(const QAbstractItemView *tree, TItemsArray &items, const QString &className = {});
int GetSelectedObjects(const QAbstractItemView *tree, TItemsArray &items, const QString &className = {});
// GetSelectedObjects, also giving the node before the first selected node
// and the node after the last one collected (in tree order; invalid where
// there is none).
int GetSelectedObjectsEx(const QAbstractItemView *tree, TItemsArray &items, QModelIndex &nodeBefore,
                         const QString &className, QModelIndex &nodeAfter);

// Receives one slot of the array; it may change or clear it.
using TItemCallback = std::function<void(TNodeObject &item)>;
using TItemCallbackWithArg = std::function<void(TNodeObject &item, void *arg)>;

void ForEachItem(TItemsArray &items, const TItemCallback &callback);
void ForEachItemWithArg(TItemsArray &items, const TItemCallbackWithArg &callback, void *arg);
// The objects of every node, each handed to the callback inside one update.
void ForEachNode(QAbstractItemView *tree, const TItemCallback &callback);
void ForEachNodeWithArg(QAbstractItemView *tree, const TItemCallbackWithArg &callback, void *arg);
// The objects of the selected nodes, each handed to the callback inside one
// update; with `refocus` the focus then goes to the node before the
// selection, else the node after it, else the last node, so it stays
// somewhere sensible when the callback deleted the selected nodes.
void ForEachSelected(QAbstractItemView *tree, bool refocus, const TItemCallback &callback);
void ForEachSelectedWithArg(QAbstractItemView *tree, bool refocus, const TItemCallbackWithArg &callback,
                            void *arg);
// As ForEachNode and ForEachSelected, but the callback gets all the objects
// at once, for work that is done in one pass rather than item by item.
using TItemsCallback = std::function<void(TItemsArray &items)>;
void ForAllNodes(QAbstractItemView *tree, const TItemsCallback &callback);
void ForAllSelected(QAbstractItemView *tree, bool refocus, const TItemsCallback &callback);
