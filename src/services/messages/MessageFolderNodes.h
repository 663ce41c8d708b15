#pragma once
// IMessageFolderNodes: what the messages service answers about the message
// folder nodes it puts below the messaging node, and about its deleted
// items, found through IPhone::Service<T>(). A phone without a messages
// service has no folders and no deleted messages. Beside it, the view the
// messages window takes from a node of its section.

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/messages/SymbianMsgTypes.h"

#include <QString>

#include <optional>

// A message folder (or service entry) a node shows.
struct TMessageFolderFacts
{
    quint32 EntryId = 0;
    // The entry's kind: 2 service, 3 folder.
    int EntryKind = 0;
    QString Name;
    int MessageCount = 0;
    int UnreadCount = 0;
    // The suffix after the name, such as "(5, 2)".
    QString CountText;
};

class IMessageFolderNodes
{
public:
    virtual ~IMessageFolderNodes() = default;

    // The folder a node's object stands for; none for another object.
    virtual std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &object) const = 0;
    // The deleted items' count suffix, such as "(3)"; empty for none.
    virtual QString GetDeletedItemsCountText() const = 0;
    virtual int CountDeletedMessages() const = 0;
    virtual int CountUnreadDeletedMessages() const = 0;
};

// The folder a node's object stands for on `phone`; none for another object
// or a phone without a messages service.
inline std::optional<TMessageFolderFacts> GetMessageFolder(const IPhone &phone, const TNodeObject &object)
{
    const IMessageFolderNodes *messages = phone.Service<IMessageFolderNodes>();
    return messages ? messages->GetMessageFolder(object) : std::nullopt;
}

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
