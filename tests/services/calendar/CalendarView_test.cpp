// The calendar and to-do windows' views of their sections' nodes, on the
// subtrees phones of two families build.

#include "link/phone/n7650Phone.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/CalendarNodes.h"
#include "services/calendar/CalendarPhoneService.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A phone of a chosen model with its calendar and to-do services.
class TCalendarViewPhone : public TSymbianPhone
{
public:
    explicit TCalendarViewPhone(int model) : model_(model)
    {
        AddService(std::make_unique<TCalendarPhoneService>(*this, TPhoneServiceRole::Calendar));
        AddService(std::make_unique<TCalendarPhoneService>(*this, TPhoneServiceRole::ToDo));
        SetTree(&tree_);
        BuildPhoneTree();
    }
    qint32 GetModelNumber() const override { return model_; }

private:
    int model_;
    TNodeTree tree_;
};

} // namespace

TEST(CalendarView, KindNodesFilterTheirKind)
{
    // A UIQ 3 phone names its kinds Appointment, Reminder, Anniversary, All
    // day event and Task; a Series 60 one Meeting, Memo and Anniversary.
    TCalendarViewPhone uiq(990);
    const TPhoneNodes &n = uiq.Nodes();
    ASSERT_NE(n.AppointmentNode, nullptr);
    const std::pair<TTreeNode *, int> cases[] = {
        {n.CalendarNode, 10},   {n.AppointmentNode, 3}, {n.ReminderNode, 4},        {n.AnniversaryNode, 2},
        {n.AllDayEventNode, 5}, {n.TaskNode, 6},        {n.CalendarDeletedNode, 11},
        // Nodes the calendar window is never made for.
        {n.PhonebookNode, 10},  {nullptr, 10},
    };
    for (const auto &[node, filter] : cases)
        EXPECT_EQ(CalendarEntryFilterOf(uiq, node), filter) << (node ? node->Data().Caption.toStdString() : "none");

    TCalendarViewPhone series60(6600);
    const TPhoneNodes &s = series60.Nodes();
    ASSERT_NE(s.MeetingNode, nullptr);
    EXPECT_EQ(CalendarEntryFilterOf(series60, s.MeetingNode), 0);
    EXPECT_EQ(CalendarEntryFilterOf(series60, s.MemoNode), 1);
    EXPECT_EQ(CalendarEntryFilterOf(series60, s.AnniversaryNode), 2);
    // Another phone's kind node is no node of this phone.
    EXPECT_EQ(CalendarEntryFilterOf(series60, n.ReminderNode), 10);
}

TEST(CalendarView, ToDoNodesFilterPrioritiesOrShowTheDeleted)
{
    TCalendarViewPhone phone(6600);
    const TPhoneNodes &n = phone.Nodes();
    ASSERT_NE(n.ToDoHighNode, nullptr);
    EXPECT_EQ(ToDoViewOf(phone, n.ToDoHighNode).PriorityFilter, QList<int>{1});
    EXPECT_EQ(ToDoViewOf(phone, n.ToDoNormalNode).PriorityFilter, QList<int>{2});
    EXPECT_EQ(ToDoViewOf(phone, n.ToDoLowNode).PriorityFilter, QList<int>{3});
    const TToDoView deleted = ToDoViewOf(phone, n.ToDoDeletedNode);
    EXPECT_TRUE(deleted.PriorityFilter.isEmpty());
    EXPECT_TRUE(deleted.ShowDeleted);
    EXPECT_FALSE(deleted.KeepPriorityFilter);
    EXPECT_TRUE(ToDoViewOf(phone, n.ToDoNode).KeepPriorityFilter);
    for (const TTreeNode *node : {n.ToDoHighNode, n.ToDoNormalNode, n.ToDoLowNode}) {
        EXPECT_FALSE(ToDoViewOf(phone, node).ShowDeleted);
        EXPECT_FALSE(ToDoViewOf(phone, node).KeepPriorityFilter);
    }

    // Nodes the to-do window is never made for.
    for (const TTreeNode *node : {static_cast<const TTreeNode *>(n.CalendarDeletedNode),
                                  static_cast<const TTreeNode *>(nullptr)}) {
        const TToDoView other = ToDoViewOf(phone, node);
        EXPECT_TRUE(other.PriorityFilter.isEmpty());
        EXPECT_FALSE(other.ShowDeleted);
        EXPECT_FALSE(other.KeepPriorityFilter);
    }
}
