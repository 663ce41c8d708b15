#pragma once
// What the shell knows of the section windows: the interface every section
// window offers the section switch, and the node facts the switch hands a
// window (TSectionTarget). What a section takes dropped on the phone tree it
// registers with itself (SectionRegistry.h). The windows depend on these;
// the shell never on the windows.

#include "link/phone/NodeTree.h"

class IPhone;
class QMenu;

// The node a section window is to show. Each section reads its own view of
// the node from it through its own node interface, so the shell learns
// nothing of a section to switch to it.
struct TSectionTarget
{
    IPhone *Phone = nullptr;
    TTreeNode *Node = nullptr;        // the focused node
    TTreeNode *SectionNode = nullptr; // its ancestor at level 2, or itself higher up
    int Level = 0;
    TNodeData Record; // the focused node's record
    // The "Deleted items" node of its section.
    bool DeletedItems = false;
};

class ISectionForm
{
public:
    virtual ~ISectionForm();

    // No phone or refill operation runs: the window may be left.
    virtual bool Idle() const { return true; }
    virtual IPhone *SectionPhone() const { return nullptr; }

    // The window is kept for another node of its section: called first, then
    // SetSectionTarget, then SectionUpdate. A new window gets only
    // SetSectionTarget before it shows.
    virtual void SectionReused(const TSectionTarget &) {}
    virtual void SetSectionTarget(const TSectionTarget &target) = 0;
    virtual void SectionUpdate(const TSectionTarget &) {}
    // The window is about to be freed: the place to save its settings.
    virtual void SectionClosing() {}

    // A menu that replaces the tree's own for nodes with a data object while
    // this window shows: the window's commands for the objects its nodes
    // stand for.
    virtual QMenu *PhoneTreePopupMenu() const { return nullptr; }
};
