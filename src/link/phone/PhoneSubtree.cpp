#include "link/phone/PhoneSubtree.h"

TPhoneTreeOptions &PhoneTreeOptions()
{
    static TPhoneTreeOptions options;
    return options;
}

QString MessageCountText(const TMessageCounts &counts, bool showTotal)
{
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
    const int level = tree.GetNodeLevel(node);
    if (level < 0)
        return nullptr;
    return level <= 2 ? node : tree.GetAncestorAtLevel(node, 2);
}
