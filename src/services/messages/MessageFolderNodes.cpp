// The messages window's view of the messaging section's nodes.

#include "services/messages/MessageFolderNodes.h"

#include "link/core/ModelTables.h"
#include "link/phone/PhoneSubtree.h"

#include <QCoreApplication>

namespace {

// Pictures of the tree's image list that the folders show left of their own.
enum : int {
    imgDeletedEmpty = 20,
    imgDeletedFull = 325,
    imgFolderOpen = 316,
    imgFolderClosed = 307,
    imgFolderWithMessages = 306,
    imgUserFolders = 305,
    imgService = 314,
    imgServiceUIQ = 326,
    imgInbox = 23,
    imgOutbox = 24,
    imgDrafts = 29,
    imgSent = 25,
};

// Standard folders are matched by id first, so they keep their own picture whatever their kind.
// Then the kind decides: a service by the phone's model, a folder by its message count. An entry
// of another kind gives -1, and MessagesNodeView passes that on as the node's StateImage.
int FolderStateImage(const IPhone &phone, const TTreeNode *node, const TMessageFolderFacts &folder)
{
    switch (qint32(folder.EntryId)) {
    case msgInboxId: return imgInbox;
    case msgOutboxId: return imgOutbox;
    case msgDraftsId: return imgDrafts;
    case msgSentId: return imgSent;
    // The one picture here that depends on the tree itself: it changes as the node is expanded or
    // collapsed.
    case msgMyFoldersId: return node->Expanded() ? imgFolderOpen : imgUserFolders;
    default: break;
    }
    if (folder.EntryKind == mekService)
        return IsUIQModel(phone.GetModelNumber()) ? imgServiceUIQ : imgService;
    if (folder.EntryKind == mekFolder)
        return folder.MessageCount <= 0 ? imgFolderClosed : imgFolderWithMessages;
    return -1;
}

// The filter of a folder node: the standard folders by their own kind, a
// service entry with what it holds, any other folder as the user's.
int FolderFilterOf(const TMessageFolderFacts &folder)
{
    // The service kind is tested before the ids, so a service entry gets the service bit even if
    // its id is one of those listed below.
    if (folder.EntryKind == mekService)
        return MessageFolderFilter(mfkService);
    if (folder.EntryKind != mekFolder)
        return 0;
    switch (qint32(folder.EntryId)) {
    // No bit at all, the same filter the messaging root has; without this case the local service's
    // folder would fall to the user folders.
    case msgLocalServiceId: return 0;
    case msgInboxId: return MessageFolderFilter(mfkInbox);
    case msgOutboxId: return MessageFolderFilter(mfkOutbox);
    case msgDraftsId: return MessageFolderFilter(mfkDrafts);
    case msgSentId: return MessageFolderFilter(mfkSent);
    default: return MessageFolderFilter(mfkUserFolder);
    }
}

} // namespace

// The result starts at the struct's defaults (folders page, filter 0, the local service's folder),
// and the early returns hand these back as they are.
TMessagesView MessagesViewOf(const IPhone &phone, const TTreeNode *node)
{
    TMessagesView view;
    const TPhoneNodes &nodes = phone.Nodes();
    if (!LiesInSection(node, nodes.MessagingNode))
        return view;
    if (node == nodes.MessagingNode)
        return view;
    // Set before the folder is looked up: a node whose folder is not found still shows the
    // messages page, with filter 0 and the default folder id.
    view.ViewPage = TMessagesView::MessagesPage;
    if (node == nodes.MessagesDeletedNode) {
        // Only the filter is set and FolderId keeps its default, as this view is not tied to one
        // folder.
        view.FolderFilter = MessageFolderFilter(mfkDeleted);
    } else if (const std::optional<TMessageFolderFacts> folder = GetMessageFolder(phone, node->Data().Data)) {
        view.FolderFilter = FolderFilterOf(*folder);
        view.FolderId = folder->EntryId;
    }
    return view;
}

// False also leaves `view` as the caller passed it, since each refusal comes before the first
// field is written.
bool MessagesNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view)
{
    const TPhoneNodes &nodes = phone.Nodes();
    if (!nodes.MessagingNode || node == nodes.MessagingNode || !LiesInSection(node, nodes.MessagingNode))
        return false;
    if (node == nodes.MessagesDeletedNode) {
        // The service may be absent; the node then still gets its caption, with no count, not bold
        // and with the empty picture.
        const IMessageFolderNodes *messages = phone.Service<IMessageFolderNodes>();
        // The phone names the node when it builds it; the name follows the
        // language at every paint.
        view.Caption = QCoreApplication::translate("TSymbianPhone", "Deleted Items");
        view.Count = messages ? messages->GetDeletedItemsCountText() : QString();
        view.Bold = messages && messages->CountUnreadDeletedMessages() > 0;
        view.StateImage = !messages || messages->CountDeletedMessages() <= 0 ? imgDeletedEmpty : imgDeletedFull;
        return true;
    }
    // Without data on the node there is no entry to look a folder up by.
    if (!node->Data().Data)
        return false;
    const std::optional<TMessageFolderFacts> folder = GetMessageFolder(phone, node->Data().Data);
    if (!folder)
        return false;
    view.Caption = folder->Name;
    view.Count = folder->CountText;
    // Bold goes by unread messages, while the picture below goes by all messages: a folder with 5
    // messages, none unread, is not bold yet shows as holding messages.
    view.Bold = folder->UnreadCount > 0;
    view.StateImage = FolderStateImage(phone, node, *folder);
    return true;
}
