// Calendar entries dragged from the calendar window onto the phone tree,
// judged by the calendar section's registration.

#include "windows/calendar/CalendarDropSection.h"

#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeFakes.h"
#include "windows/calendar/CalendarMainMenu.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The calendar window as the tree sees it during a drag.
class TFakeCalendarSection : public TFakeSectionForm, public TCalendarDropSection
{
public:
    explicit TFakeCalendarSection(QWidget *parent) : TFakeSectionForm(nkCalendar, parent), Events(this) {}

    QWidget Events;
    QList<IPhone *> CopiedTo;
    QList<IPhone *> MovedTo;

    void CopySelectedToPhone(IPhone *target) override { CopiedTo.append(target); }
    void MoveSelectedToPhone(IPhone *target) override { MovedTo.append(target); }

protected:
    QObject *DropSource() const override { return const_cast<QWidget *>(&Events); }
};

class CalendarTreeDropsTest : public ::testing::Test
{
protected:
    CalendarTreeDropsTest()
    {
        Zed = host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
        tree = std::make_unique<TPhoneTree>(host);
        tree->FillPhoneTree();
        // The section as the window library registers it.
        known = RegisteredSection(nkCalendar);
        RegisterSection(CalendarSectionRegistration());
    }

    ~CalendarTreeDropsTest() override
    {
        if (known)
            RegisterSection(*known);
        else
            RemoveSection(nkCalendar);
    }

    TTreeFakeHost host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    std::unique_ptr<TPhoneTree> tree;
    std::shared_ptr<const TSectionRegistration> known;
};

} // namespace

TEST_F(CalendarTreeDropsTest, EntriesGoToAnotherPhonesCalendarOrToDoList)
{
    QStackedWidget container;
    QLabel panel;
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    switcher.RegisterSectionForm(nkCalendar, [](QWidget *parent) { return new TFakeCalendarSection(parent); });
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().CalendarNode));
    switcher.ChangeNodeTimerTimer();
    auto *calendar = dynamic_cast<TFakeCalendarSection *>(switcher.ActiveSectionForm());
    ASSERT_NE(calendar, nullptr);
    const QObject *events = calendar->TreeEvents();

    struct TOverCase
    {
        const char *Name;
        const TTreeNode *Target;
        TShiftState Shift;
        bool Accept;
        int Effect;
    };
    const std::vector<TOverCase> cases = {
        {"other calendar", Zed->Nodes().CalendarNode, ssLeft, true, TPhoneTree::deMove},
        {"other calendar's kind, right button", Zed->Nodes().AppointmentNode, ssRight, true, TPhoneTree::deCopy},
        {"other to-do priority", Zed->Nodes().ToDoHighNode, ssMiddle, true, TPhoneTree::deCopy},
        {"other phonebook", Zed->Nodes().PhonebookNode, ssLeft, false, TPhoneTree::deNone},
        {"other phone", Zed->Nodes().PhoneNode, ssLeft, false, TPhoneTree::deNone},
        {"own to-do list", Alpha->Nodes().ToDoNode, ssLeft, false, TPhoneTree::deNone},
    };
    for (const TOverCase &overCase : cases) {
        int effect = TPhoneTree::deNone;
        bool accept = !overCase.Accept;
        tree->PhoneTreeDragOver(events, overCase.Shift, const_cast<TTreeNode *>(overCase.Target),
                                TPhoneTree::dmOnNode, effect, accept);
        EXPECT_EQ(accept, overCase.Accept) << overCase.Name;
        EXPECT_EQ(effect, overCase.Effect) << overCase.Name;
    }

    // A copy copies and a move moves, to the phone under the mouse only.
    tree->PhoneTreeDragDrop(events, ssLeft, Alpha->Nodes().ToDoNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    tree->PhoneTreeDragDrop(events, ssLeft, Zed->Nodes().PhonebookNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_TRUE(calendar->MovedTo.isEmpty());
    tree->PhoneTreeDragDrop(events, ssRight, Zed->Nodes().CalendarNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    tree->PhoneTreeDragDrop(events, ssLeft, Zed->Nodes().ToDoLowNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(calendar->CopiedTo, QList<IPhone *>{Zed});
    EXPECT_EQ(calendar->MovedTo, QList<IPhone *>{Zed});
}
