#pragma once
// Contacts dragged from the contacts window onto the phone tree: the
// window's side (IPhonebookSection) and the rules by which the tree's nodes
// take them: a caller group of the window's phone takes them into the group,
// another phone or its phonebook takes copies.

#include "link/phone/NodeTree.h"
#include "shell/SectionRegistry.h"

class IPhone;
class QObject;

// The contacts window as a source of contacts dropped on the tree.
class IPhonebookSection
{
public:
    virtual ~IPhonebookSection();
    // The contacts grid, the source a drag of contacts comes from.
    virtual QObject *ContactsGrid() const = 0;
    // The last mouse press in the grid was a right click.
    virtual bool RightClickInGrid() const = 0;
    virtual void SetSelectedCallerGroup(int groupNumber, bool set, bool move) = 0;
    // Copies the selected contacts to the phone; the number copied.
    virtual int CopySelectedToPhone(IPhone *target, const TNodeObject &targetData) = 0;
    virtual void DeleteButtonClick() = 0;
};

// The phonebook section's part in the tree's drag and drop.
TSectionDrops PhonebookTreeDrops();
