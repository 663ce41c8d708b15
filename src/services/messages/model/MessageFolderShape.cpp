// The folder tree's shape, checked without recursion: the check must not
// fall to the very graph it is there to refuse.

#include "services/messages/model/MessageFolderShape.h"

#include "services/messages/phone/n7650msg.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

bool IsShapeFolder(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekRoot || kind == mekService || kind == mekFolder;
}

QString FolderShapeName(const TMessageData &entry)
{
    return entry.Message.Details.isEmpty() ? QString::number(entry.Message.Id) : entry.Message.Details;
}

} // namespace

QString MessageFolderShapeFault(const T7650Messages &messages)
{
    const TMessageData *root = messages.FindEntry(msgRootId);
    if (!root)
        return {};
    // The levels below each folder once it is done; -1 while it is on the
    // walk's path. A folder reached again by another way is not walked again.
    QHash<qint32, int> levels;
    struct TShapeStep
    {
        const TMessageData *folder;
        QList<qint32> children;
        qsizetype next;
        int below;
    };
    QList<TShapeStep> path;
    const auto enter = [&](const TMessageData &folder) {
        levels.insert(folder.Message.Id, -1);
        path.append({&folder, folder.Children.Values(), 0, 0});
    };
    enter(*root);
    while (!path.isEmpty()) {
        TShapeStep &step = path.last();
        if (step.next == step.children.size()) {
            const int below = step.below;
            levels.insert(step.folder->Message.Id, below);
            path.removeLast();
            if (!path.isEmpty())
                path.last().below = std::max(path.last().below, below + 1);
            continue;
        }
        const TMessageData *child = messages.FindEntry(step.children[step.next++]);
        // A folder listing itself is passed over by every walk.
        if (!child || child == step.folder || !IsShapeFolder(*child))
            continue;
        const auto known = levels.constFind(child->Message.Id);
        if (known != levels.cend() && *known < 0)
            return QCoreApplication::translate("T7650Messages", "folder \"%1\" lists \"%2\", which contains it.")
                .arg(FolderShapeName(*step.folder), FolderShapeName(*child));
        // The child would stand at the level of the path's length.
        const int deepest = int(path.size()) + (known != levels.cend() ? *known : 0);
        if (deepest > MaxMessageFolderDepth)
            return QCoreApplication::translate("T7650Messages", "the folders are nested more than %1 levels deep.")
                .arg(MaxMessageFolderDepth);
        if (known != levels.cend())
            step.below = std::max(step.below, *known + 1);
        else
            enter(*child);
    }
    return {};
}
