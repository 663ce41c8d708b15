#pragma once
// The calendar window as the source of entry rows dropped on another
// phone's calendar node. The shell asks the window for its "TreeEvents";
// the window's list control carries that name too, so the question is
// answered here and passed on under a name of its own.

#include "shell/SectionForms.h"

class TCalendarDropSection : public ICalendarSection
{
public:
    QObject *TreeEvents() const final { return DropSource(); }

protected:
    // The list whose rows are dragged.
    virtual QObject *DropSource() const = 0;
};
