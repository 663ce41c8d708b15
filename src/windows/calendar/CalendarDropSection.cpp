// Calendar entries dropped on the phone tree.

#include "windows/calendar/CalendarDropSection.h"

#include "link/phone/Phone.h"

ICalendarSection::~ICalendarSection() = default;

namespace {

// The calendar window whose list the drag comes from; null for another source.
ICalendarSection *SourceWindow(const TSectionDrop &drop)
{
    auto *calendar = dynamic_cast<ICalendarSection *>(drop.Window);
    return calendar && drop.Source && drop.Source == calendar->TreeEvents() ? calendar : nullptr;
}

// Only another phone's calendar or to-do list takes the entries.
bool TargetTakes(const TSectionDrop &drop)
{
    const TPhoneNodes &nodes = drop.TargetPhone->Nodes();
    return drop.TargetPhone != drop.WindowPhone && drop.TargetSection
           && (drop.TargetSection == nodes.CalendarNode || drop.TargetSection == nodes.ToDoNode);
}

bool DragOver(const TSectionDrop &drop, int &effect, bool &accept)
{
    if (!SourceWindow(drop))
        return false;
    accept = TargetTakes(drop);
    if (accept)
        effect = drop.ButtonEffect(effect);
    return true;
}

bool Drop(const TSectionDrop &drop, int effect)
{
    ICalendarSection *calendar = SourceWindow(drop);
    if (!calendar)
        return false;
    if (!TargetTakes(drop))
        return true;
    if (effect == TSectionDrop::deCopy)
        calendar->CopySelectedToPhone(drop.TargetPhone);
    else if (effect == TSectionDrop::deMove)
        calendar->MoveSelectedToPhone(drop.TargetPhone);
    return true;
}

} // namespace

TSectionDrops CalendarTreeDrops()
{
    return {DragOver, Drop};
}
