// The messages window's view of the messaging section's nodes.

#include "services/messages/MessageFolderNodes.h"

#include "link/phone/PhoneSubtree.h"

namespace {

// The filter of a folder node: the standard folders by their own kind, a
// service entry with what it holds, any other folder as the user's.
int FolderFilterOf(const TMessageFolderFacts &folder)
{
    if (folder.EntryKind == mekService)
        return MessageFolderFilter(mfkService);
    if (folder.EntryKind != mekFolder)
        return 0;
    switch (qint32(folder.EntryId)) {
    case msgLocalServiceId: return 0;
    case msgInboxId: return MessageFolderFilter(mfkInbox);
    case msgOutboxId: return MessageFolderFilter(mfkOutbox);
    case msgDraftsId: return MessageFolderFilter(mfkDrafts);
    case msgSentId: return MessageFolderFilter(mfkSent);
    default: return MessageFolderFilter(mfkUserFolder);
    }
}

} // namespace

TMessagesView MessagesViewOf(const IPhone &phone, const TTreeNode *node)
{
    TMessagesView view;
    const TPhoneNodes &nodes = phone.Nodes();
    if (!LiesInSection(node, nodes.MessagingNode))
        return view;
    if (node == nodes.MessagingNode)
        return view;
    view.ViewPage = TMessagesView::MessagesPage;
    if (node == nodes.MessagesDeletedNode) {
        view.FolderFilter = MessageFolderFilter(mfkDeleted);
    } else if (const std::optional<TMessageFolderFacts> folder = GetMessageFolder(phone, node->Data().Data)) {
        view.FolderFilter = FolderFilterOf(*folder);
        view.FolderId = folder->EntryId;
    }
    return view;
}
