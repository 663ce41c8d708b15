#pragma once
// Calendar entries dragged from the calendar window onto another phone's
// calendar or to-do list in the phone tree: the window's side
// (ICalendarSection) and the rules by which the tree's nodes take them.
// The rules ask the window for its "TreeEvents"; the window's list control
// carries that name too, so TCalendarDropSection answers the question and
// passes it on under a name of its own.

#include "shell/SectionRegistry.h"

class IPhone;
class QObject;

// The calendar window as a source of entries dropped on the tree.
class ICalendarSection
{
public:
    virtual ~ICalendarSection();
    virtual QObject *TreeEvents() const = 0;
    virtual void CopySelectedToPhone(IPhone *target) = 0;
    virtual void MoveSelectedToPhone(IPhone *target) = 0;
};

class TCalendarDropSection : public ICalendarSection
{
public:
    QObject *TreeEvents() const final { return DropSource(); }

protected:
    // The list whose rows are dragged.
    virtual QObject *DropSource() const = 0;
};

// The calendar section's part in the tree's drag and drop.
TSectionDrops CalendarTreeDrops();
