#pragma once
// What the phones' subtrees in the phone tree share beyond the nodes
// themselves: the display options the subtrees follow, the count suffix of a
// message folder, the section node of any node, whether a node lies in a
// section, and the sections' "Deleted items" nodes.

#include "link/phone/NodeTree.h"
#include "link/phone/MessageFolderNodes.h"

#include <QString>

// The tree's display options. The options hand them down whenever they are
// applied (the link sits below them); the phones read them while building.
struct TPhoneTreeOptions
{
    // A folder's count suffix names all its messages beside the unread ones.
    bool ShowTotalMessages = false;
    // The gallery shows every folder of the memory card, not only the media ones.
    bool ShowAllFlashFolders = false;
};

// The one set of options every phone's subtree follows.
TPhoneTreeOptions &PhoneTreeOptions();

// The suffix shown after a message folder's name: "(unread)", or with
// `showTotal` "(messages, unread)"; a folder with nothing unread shows
// "(messages)" with `showTotal` and nothing otherwise; an empty folder
// shows nothing.
QString MessageCountText(const TMessageCounts &counts, bool showTotal);

// The node itself when it lies at level 2 or higher up (a section, a phone,
// the root), else its ancestor at level 2; nullptr for a node that is not in
// `tree`.
TTreeNode *FindSectionNode(const TNodeTree &tree, TTreeNode *node);

// `node` is `section` itself or lies below it; false when either is nullptr.
// The sections' views ask this of the nodes the section switch hands them,
// which it has found live in the tree.
bool LiesInSection(const TTreeNode *node, const TTreeNode *section);

// `node` is the "Deleted items" node of one of the phone's sections.
bool IsDeletedItemsNode(const TPhoneNodes &nodes, const TTreeNode *node);
