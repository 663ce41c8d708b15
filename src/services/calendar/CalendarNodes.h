#pragma once
// ICalendarNodes: what the calendar and to-do services answer about the
// entry-kind nodes they put into the phone tree, found through
// IPhone::Service<T>(). A phone without them has nothing changed there.
// Beside it, the views the calendar and to-do windows take from a node of
// their sections, and what those nodes show in the phone tree.

#include "link/phone/NodeTree.h"
#include "link/phone/NodeView.h"

#include <QList>

class IPhone;

class ICalendarNodes
{
public:
    virtual ~ICalendarNodes() = default;

    // The calendar has changes the phone has not got yet.
    virtual bool CalendarModified() const = 0;
    // Entries of the kind (0 to 9) in the calendar or to-do service that is
    // `service` (a node's object) have changes.
    virtual bool HasChangedEntries(const TNodeObject &service, int kind) const = 0;
};

// The calendar window's entry filter (Calendar.h) for `node` on `phone`: the
// kind of an entry-kind node, the deleted entries for the section's "Deleted
// items" node, all entries for the calendar node and any node outside the
// section.
int CalendarEntryFilterOf(const IPhone &phone, const TTreeNode *node);

// What the to-do window shows for a node of the to-do section.
struct TToDoView
{
    // The priorities shown, 1 high to 3 low.
    QList<int> PriorityFilter;
    bool ShowDeleted = false;
    // The to-do node itself leaves the window's filter as it is.
    bool KeepPriorityFilter = false;
};

// The view of `node` on `phone`; the defaults for a node outside the section.
TToDoView ToDoViewOf(const IPhone &phone, const TTreeNode *node);

// What a node of the calendar or to-do section shows in the phone tree:
// whether the calendar (its node) or the entries of an entry-kind or
// priority node have changes the phone has not got yet. The sections'
// "Deleted items" nodes show nothing of their own.
bool CalendarNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view);
