#pragma once
// The "Message folders" nodes of the phone tree: the services and folders of
// the local message tree below the messaging node, and what a node's object
// tells the tree and the messages windows (name, kind, counts).

#include "link/phone/MessageFolderNodes.h"

#include <optional>

class T7650Messages;
class TMessageData;

// Adds a node (kind -1, the entry as its object) for every service and
// folder below the root entry; the local service's folders go directly
// under `parent`, the user's own folders sorted by name.
void AddMessageFolderNodes(const T7650Messages &messages, TNodeTree &tree, TTreeNode *parent);

// The facts of a folder node's entry; none for an object that is not an
// entry of this tree, or an entry that is no service or folder.
std::optional<TMessageFolderFacts> MessageFolderFacts(const T7650Messages &messages, const TNodeObject &object,
                                                      bool showTotal);
