// Calendar entries dragged from the calendar window onto the phone tree,
// judged by the calendar section's registration.

#include "windows/calendar/CalendarDropSection.h"

#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeDropRig.h"
#include "windows/calendar/CalendarMainMenu.h"

#include <gtest/gtest.h>

namespace {

// The calendar window as the tree sees it during a drag.
class TFakeCalendarSection : public TFakeSectionForm, public TCalendarDropSection
{
public:
    // The events widget is a member and also a child of this form. As a member it is destroyed
    // before the form's base class, and Qt then takes it off the parent, so it is not deleted
    // twice.
    explicit TFakeCalendarSection(QWidget *parent) : TFakeSectionForm(nkCalendar, parent), Events(this) {}

    QWidget Events;
    QList<IPhone *> CopiedTo;
    QList<IPhone *> MovedTo;

    // Both overrides only note the target, so a test sees which of the two a drop called, how
    // often and for which phone.
    void CopySelectedToPhone(IPhone *target) override { CopiedTo.append(target); }
    void MoveSelectedToPhone(IPhone *target) override { MovedTo.append(target); }

protected:
    // The method is const but has to return a pointer that is not, hence the cast.
    QObject *DropSource() const override { return const_cast<QWidget *>(&Events); }
};

class CalendarTreeDropsTest : public ::testing::Test
{
protected:
    // Registers the section's real registration for the fake form, so the drop rules under test
    // are the program's own.
    CalendarTreeDropsTest()
    {
        rig.FillTree();
        rig.Register(nkCalendar, CalendarSectionRegistration());
    }

    TTreeDropRig rig;
};

} // namespace

TEST_F(CalendarTreeDropsTest, EntriesGoToAnotherPhonesCalendarOrToDoList)
{
    auto *calendar = rig.OpenSection<TFakeCalendarSection>(nkCalendar, rig.Alpha->Nodes().CalendarNode);
    ASSERT_NE(calendar, nullptr);
    // The tree knows a drag by its source object, so this pointer is passed to every call below.
    const QObject *events = calendar->TreeEvents();

    // One hover over a node, with the button held, and the answer expected from the tree.
    struct TOverCase
    {
        const char *Name;
        const TTreeNode *Target;
        TShiftState Shift;
        bool Accept;
        int Effect;
    };
    // The left button moves, the right and the middle one copy. Another phone's calendar, a kind
    // below it and a to-do priority are taken; its phonebook, its phone node and the dragging
    // phone's own to-do list are refused with no effect.
    const std::vector<TOverCase> cases = {
        {"other calendar", rig.Zed->Nodes().CalendarNode, ssLeft, true, TPhoneTree::deMove},
        {"other calendar's kind, right button", rig.Zed->Nodes().AppointmentNode, ssRight, true, TPhoneTree::deCopy},
        {"other to-do priority", rig.Zed->Nodes().ToDoHighNode, ssMiddle, true, TPhoneTree::deCopy},
        {"other phonebook", rig.Zed->Nodes().PhonebookNode, ssLeft, false, TPhoneTree::deNone},
        {"other phone", rig.Zed->Nodes().PhoneNode, ssLeft, false, TPhoneTree::deNone},
        {"own to-do list", rig.Alpha->Nodes().ToDoNode, ssLeft, false, TPhoneTree::deNone},
    };
    for (const TOverCase &overCase : cases) {
        int effect = TPhoneTree::deNone;
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the case.
        bool accept = !overCase.Accept;
        rig.Tree->PhoneTreeDragOver(events, overCase.Shift, const_cast<TTreeNode *>(overCase.Target),
                                TPhoneTree::dmOnNode, effect, accept);
        EXPECT_EQ(accept, overCase.Accept) << overCase.Name;
        EXPECT_EQ(effect, overCase.Effect) << overCase.Name;
    }

    // A copy copies and a move moves, to the phone under the mouse only.
    rig.Tree->PhoneTreeDragDrop(events, ssLeft, rig.Alpha->Nodes().ToDoNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    rig.Tree->PhoneTreeDragDrop(events, ssLeft, rig.Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_TRUE(calendar->MovedTo.isEmpty());
    rig.Tree->PhoneTreeDragDrop(events, ssRight, rig.Zed->Nodes().CalendarNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    // A to-do node of the other phone leads to the same call as its calendar node: the target is
    // the phone, not the node.
    rig.Tree->PhoneTreeDragDrop(events, ssLeft, rig.Zed->Nodes().ToDoLowNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    // The whole lists are compared, so each accepted drop has to count exactly once.
    EXPECT_EQ(calendar->CopiedTo, QList<IPhone *>{rig.Zed});
    EXPECT_EQ(calendar->MovedTo, QList<IPhone *>{rig.Zed});
}
