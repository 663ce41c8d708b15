// Messages dropped on a folder in the phone tree.

#include "windows/messages/MessagesTreeDrops.h"

#include "link/phone/MessageFolderNodes.h"
#include "link/phone/Phone.h"

IMessagesSection::~IMessagesSection() = default;

namespace {

// The messages window whose grid the drag comes from; null for another source.
IMessagesSection *SourceWindow(const TSectionDrop &drop)
{
    // The cast gives null for a window of another kind. The source is tested for null before the
    // comparison, so a missing source can't match a missing grid.
    auto *messages = dynamic_cast<IMessagesSection *>(drop.Window);
    return messages && drop.Source && drop.Source == messages->MsgFilesGrid() ? messages : nullptr;
}

// Messages move only between the folders of the window's own phone.
bool InOwnMessaging(const TSectionDrop &drop)
{
    // The messaging node is tested for null as well, otherwise a phone without one would match a
    // drop that has no target section.
    const TTreeNode *messaging = drop.TargetPhone->Nodes().MessagingNode;
    return drop.OnNode && drop.TargetPhone == drop.WindowPhone && messaging && drop.TargetSection == messaging;
}

// False means the drag doesn't come from the messages grid. Once it does, the answer is true even
// for a refusal, and a refusal leaves `accept` and `effect` as the caller set them.
bool DragOver(const TSectionDrop &drop, int &effect, bool &accept)
{
    IMessagesSection *messages = SourceWindow(drop);
    if (!messages)
        return false;
    if (!InOwnMessaging(drop) || messages->RightReleasedInGrid())
        return true;
    const TNodeObject message = messages->FocusedMessage();
    if (!message)
        return true;
    const std::optional<TMessageFolderFacts> folder = GetMessageFolder(*drop.TargetPhone, drop.Target->Data().Data);
    if (!folder)
        return true;
    // The folder is judged by the focused message alone, though a drop moves the whole selection.
    accept = messages->CanMoveToFolder(message, *folder);
    effect = TSectionDrop::deMove;
    return true;
}

// Checks phone, section and focused message again, but leaves the folder's own rule to DragOver. A
// target that GetMessageFolder doesn't know as a folder moves nothing, yet the drop still counts
// as handled.
bool Drop(const TSectionDrop &drop, int effect)
{
    IMessagesSection *messages = SourceWindow(drop);
    if (!messages)
        return false;
    if (!InOwnMessaging(drop) || effect != TSectionDrop::deMove || !messages->FocusedMessage())
        return true;
    if (std::optional<TMessageFolderFacts> folder = GetMessageFolder(*drop.TargetPhone, drop.Target->Data().Data))
        messages->MoveSelectedToFolder(folder->EntryId);
    return true;
}

} // namespace

TSectionDrops MessagesTreeDrops()
{
    return {DragOver, Drop};
}
