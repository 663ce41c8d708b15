#pragma once
// Messages dragged from the messages window onto a folder of the same
// phone's messaging section in the phone tree: the window's side
// (IMessagesSection) and the rules by which the folders take them.

#include "link/phone/NodeTree.h"
#include "shell/SectionRegistry.h"

class QObject;
struct TMessageFolderFacts;

// The messages window as a source of messages dropped on a folder.
class IMessagesSection
{
public:
    virtual ~IMessagesSection();
    virtual QObject *MsgFilesGrid() const = 0;
    // The last mouse release in the grid was a right-button one inside it.
    virtual bool RightReleasedInGrid() const = 0;
    // The message of the grid's focused row; null when it holds none.
    virtual TNodeObject FocusedMessage() const = 0;
    virtual bool CanMoveToFolder(const TNodeObject &message, const TMessageFolderFacts &folder) const = 0;
    virtual void MoveSelectedToFolder(quint32 folderEntryId) = 0;
};

// The messaging section's part in the tree's drag and drop.
TSectionDrops MessagesTreeDrops();
