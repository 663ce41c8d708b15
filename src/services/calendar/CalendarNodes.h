#pragma once
// ICalendarNodes: what the calendar and to-do services answer about the
// entry-kind nodes they put into the phone tree, found through
// IPhone::Service<T>(). A phone without them has nothing changed there.

#include "link/phone/NodeTree.h"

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
