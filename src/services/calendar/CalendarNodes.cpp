// The calendar and to-do windows' views of their sections' nodes, and what
// the nodes show in the phone tree.

#include "services/calendar/CalendarNodes.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneSubtree.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

#include <utility>

int CalendarEntryFilterOf(const IPhone &phone, const TTreeNode *node)
{
    const TPhoneNodes &nodes = phone.Nodes();
    if (!node || !LiesInSection(node, nodes.CalendarNode))
        return cefAllEntries;
    // Each family names its kinds differently; a phone has only its own
    // family's nodes, so an absent node never matches.
    const std::pair<const TTreeNode *, int> filters[] = {
        {nodes.MeetingNode, cekMeeting},         {nodes.MemoNode, cekMemo},
        {nodes.AnniversaryNode, cekAnniversary}, {nodes.TaskNode, cekTask},
        {nodes.AppointmentNode, cekAppointment}, {nodes.ReminderNode, cekReminder},
        {nodes.AllDayEventNode, cekAllDayEvent}, {nodes.CalendarDeletedNode, cefDeletedEntries},
    };
    for (const auto &[kindNode, filter] : filters) {
        if (node == kindNode)
            return filter;
    }
    return cefAllEntries;
}

TToDoView ToDoViewOf(const IPhone &phone, const TTreeNode *node)
{
    TToDoView view;
    const TPhoneNodes &nodes = phone.Nodes();
    if (!LiesInSection(node, nodes.ToDoNode))
        return view;
    if (node == nodes.ToDoNode)
        view.KeepPriorityFilter = true;
    else if (node == nodes.ToDoHighNode)
        view.PriorityFilter = {1};
    else if (node == nodes.ToDoNormalNode)
        view.PriorityFilter = {2};
    else if (node == nodes.ToDoLowNode)
        view.PriorityFilter = {3};
    else if (node == nodes.ToDoDeletedNode)
        view.ShowDeleted = true;
    return view;
}

bool CalendarNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view)
{
    const TPhoneNodes &nodes = phone.Nodes();
    const ICalendarNodes *calendar = phone.Service<ICalendarNodes>();
    if (node == nodes.CalendarNode) {
        view.Changed = calendar && calendar->CalendarModified();
        return true;
    }
    // The entry kinds, then the to-do list and its priorities by their
    // filters (7 high to 9 low); a family's absent nodes never match.
    const std::pair<const TTreeNode *, int> kindNodes[] = {
        {nodes.MeetingNode, cekMeeting},     {nodes.MemoNode, cekMemo},
        {nodes.AnniversaryNode, cekAnniversary}, {nodes.AppointmentNode, cekAppointment},
        {nodes.ReminderNode, cekReminder},   {nodes.AllDayEventNode, cekAllDayEvent},
        {nodes.TaskNode, cekTask},           {nodes.ToDoNode, cekTask},
        {nodes.ToDoHighNode, 7},             {nodes.ToDoNormalNode, 8},
        {nodes.ToDoLowNode, 9},
    };
    for (const auto &[kindNode, kind] : kindNodes) {
        if (kindNode && node == kindNode) {
            view.Changed = calendar && calendar->HasChangedEntries(node->Data().Data, kind);
            return true;
        }
    }
    return false;
}
