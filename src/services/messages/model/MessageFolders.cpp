// The message folder nodes below a phone's messaging node.

#include "services/messages/model/MessageFolders.h"

#include "link/core/DisplayTexts.h"
#include "link/phone/PhoneSubtree.h"
#include "services/messages/phone/n7650msg.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int FolderNodeKind = -1;

// The root is left out on purpose: AddMessageFolderNodes starts from its children, so it gets no
// node of its own.
bool IsFolderEntry(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekService || kind == mekFolder;
}

// Blanks and control characters at both ends do not make a name.
bool HasName(const QString &name)
{
    // One character above code 32 that is not a space is enough. Tabs and plain blanks fail the
    // first test and a no-break space (U+00A0) fails the second, so a name made only of these,
    // like an empty one, counts as no name.
    for (const QChar c : name) {
        if (c.unicode() > 32 && !c.isSpace())
            return true;
    }
    return false;
}

// Adds one folder and calls itself for its subfolders, depth first. `visited` is shared by the
// whole walk, so a folder listed by two parents gets a single node, under the parent reached
// first, and folders that list each other cannot keep the walk going.
void AddFolder(const T7650Messages &messages, TNodeTree &tree, TTreeNode *parent, const TMessageData &entry,
               QSet<qint32> &visited)
{
    if (visited.contains(entry.Message.Id))
        return;
    visited.insert(entry.Message.Id);
    TTreeNode *node = parent;
    // For the local service `node` stays equal to `parent`, and its folders are then added one
    // level higher.
    if (entry.Message.Id != msgLocalServiceId) {
        node = tree.AddChild(parent);
        if (TNodeData *record = tree.GetNodeData(node)) {
            record->Caption = FolderDisplayName(entry);
            record->Kind = FolderNodeKind;
            record->Data = TNodeObject::Of(&entry);
        }
    }
    QList<const TMessageData *> children;
    // Ids without an entry are dropped here, so the sort below can read both of its arguments
    // without a null check.
    for (qint32 id : entry.Children.Values()) {
        if (const TMessageData *child = messages.FindEntry(id))
            children.append(child);
    }
    if (entry.Message.Id == msgMyFoldersId) {
        // Only the direct children of this one folder are sorted; elsewhere the listed order
        // stands. The sort is stable, so folders with equal names keep their listed order.
        std::stable_sort(children.begin(), children.end(), [](const TMessageData *a, const TMessageData *b) {
            return WideCompareText(a->Message.Details, b->Message.Details) < 0;
        });
    }
    for (const TMessageData *child : std::as_const(children)) {
        if (IsFolderEntry(*child) && HasName(child->Message.Details))
            AddFolder(messages, tree, node, *child, visited);
    }
    // When no node was added, `node` is the caller's own, and its expanded state is not ours to
    // change.
    if (node != parent)
        tree.SetExpanded(node, entry.Expanded);
}

} // namespace

void AddMessageFolderNodes(const T7650Messages &messages, TNodeTree &tree, TTreeNode *parent)
{
    const TMessageData *root = messages.FindEntry(msgRootId);
    if (!root)
        return;
    QSet<qint32> visited{msgRootId};
    for (qint32 id : root->Children.Values()) {
        const TMessageData *child = messages.FindEntry(id);
        if (child && IsFolderEntry(*child) && HasName(child->Message.Details))
            AddFolder(messages, tree, parent, *child, visited);
    }
}

std::optional<TMessageFolderFacts> MessageFolderFacts(const T7650Messages &messages, const TNodeObject &object,
                                                      bool showTotal)
{
    const TMessageData *entry = object.As<TMessageData>();
    // An object can hold an entry of another tree; the index lookup refuses it before any of its
    // facts are read.
    if (!entry || messages.IndexOfEntry(entry) < 0 || !IsFolderEntry(*entry))
        return std::nullopt;
    // Counts the messages that name this entry as their parent; those in its subfolders are not
    // included.
    const TFolderCounts counts = messages.CountChildren(entry->Message.Id);
    TMessageFolderFacts facts;
    facts.EntryId = quint32(entry->Message.Id);
    facts.EntryKind = entry->Message.GetEntryKind();
    facts.Name = FolderDisplayName(*entry);
    facts.MessageCount = counts.Messages;
    facts.UnreadCount = counts.Unread;
    facts.CountText = MessageCountText(TMessageCounts{counts.Messages, counts.Unread}, showTotal);
    return facts;
}
