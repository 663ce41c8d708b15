/*
 * Holds the display options shared by all phone subtrees and answers small questions about their
 * nodes. The count suffix is built from its arguments alone, so the caller passes the option in.
 * The node tests compare addresses or climb parent links and change nothing in the tree.
 */
#include "link/phone/PhoneSubtree.h"

TPhoneTreeOptions &PhoneTreeOptions()
{
    static TPhoneTreeOptions options;
    return options;
}

QString MessageCountText(const TMessageCounts &counts, bool showTotal)
{
    // With 12 messages, 3 of them unread, this gives "(12, 3)" with the total and "(3)" without.
    if (counts.Unread > 0) {
        return showTotal ? QStringLiteral("(%1, %2)").arg(counts.Messages).arg(counts.Unread)
                         : QStringLiteral("(%1)").arg(counts.Unread);
    }
    if (counts.Messages > 0 && showTotal)
        return QStringLiteral("(%1)").arg(counts.Messages);
    return QString();
}

TTreeNode *FindSectionNode(const TNodeTree &tree, TTreeNode *node)
{
    // A negative level marks a node outside this tree, so the ancestor lookup is never tried for
    // it.
    const int level = tree.GetNodeLevel(node);
    if (level < 0)
        return nullptr;
    return level <= 2 ? node : tree.GetAncestorAtLevel(node, 2);
}

bool LiesInSection(const TTreeNode *node, const TTreeNode *section)
{
    if (!section)
        return false;
    for (; node; node = node->Parent()) {
        if (node == section)
            return true;
    }
    return false;
}

bool IsDeletedItemsNode(const TPhoneNodes &nodes, const TTreeNode *node)
{
    // The null test comes first because a null node would otherwise match a section field that is
    // null too.
    return node
           && (node == nodes.ContactsDeletedNode || node == nodes.CalendarDeletedNode
               || node == nodes.ToDoDeletedNode || node == nodes.MessagesDeletedNode);
}
