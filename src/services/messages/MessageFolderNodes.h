#pragma once
// The message folder nodes' interface is declared with the phone, whose
// subtree builds the nodes (link/phone/MessageFolderNodes.h); beside it, the
// view the messages window takes from a node of its section, and what the
// section's nodes show in the phone tree.

#include "link/phone/MessageFolderNodes.h"
#include "link/phone/NodeTree.h"
#include "link/phone/NodeView.h"
#include "services/messages/model/SymbianMsgTypes.h"

// The messages window's folder filter holds one bit per TMessageFolderKind
// it shows; 0 shows the messaging root or the local service's folder.
constexpr int MessageFolderFilter(TMessageFolderKind kind)
{
    return 1 << kind;
}

// What the messages window shows for a node of the messaging section.
struct TMessagesView
{
    enum TPage : int { FoldersPage = 0, MessagesPage = 1 };

    TPage ViewPage = FoldersPage;
    int FolderFilter = 0;
    // The folder whose messages show.
    quint32 FolderId = msgLocalServiceId;
};

// The view of `node` on `phone`: the folders for the messaging node, the
// messages of a folder for a folder node, all deleted messages for the
// "Deleted Items" node. The defaults for a node outside the section.
TMessagesView MessagesViewOf(const IPhone &phone, const TTreeNode *node);

// What a node of the messaging section shows in the phone tree: a folder its
// current name, its count, bold while it holds unread messages, and the
// picture of its kind; "Deleted Items" its caption in the current language,
// its count and whether it is empty. False for the messaging node and any
// node outside the section.
bool MessagesNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view);
