#pragma once
// IMessageFolderNodes: what the messages service answers about the message
// folder nodes it puts below the messaging node, and about its deleted
// items, found through IPhone::Service<T>(). The phone's own subtree asks it
// for the nodes and their counts, so the interface lives with the phone. A
// phone without a messages service has no folders and no deleted messages.

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"

#include <QString>

#include <optional>

// The messages directly in a message folder, and how many of them are unread.
struct TMessageCounts
{
    int Messages = 0;
    int Unread = 0;
};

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

    // The folder nodes below the messaging node, ahead of its deleted-items
    // node; the service makes its standard folders first.
    virtual void AddFolderNodes(TNodeTree &tree, TTreeNode *parent)
    {
        (void)tree;
        (void)parent;
    }
    // The counts of the folder with that entry id (with `deleted`, of the
    // messages marked deleted); none for an unknown folder.
    virtual std::optional<TMessageCounts> CountFolderMessages(quint32 entryId, bool deleted) const
    {
        (void)entryId;
        (void)deleted;
        return std::nullopt;
    }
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
