// The to-do section's registration carries what its nodes show in the
// phone tree: the calendar service's view, whose nodes they are.

#include "services/calendar/CalendarNodes.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "windows/todo/ToDoUnit.h"

#include <gtest/gtest.h>

TEST(ToDoTreeRegistration, TheSectionShowsItsNodesAsTheCalendarServiceSeesThem)
{
    using TView = bool (*)(const IPhone &, const TTreeNode *, TNodeView &);
    RegisterToDoWindow();
    RegisterSectionWindow(nkToDo, {});
    const std::shared_ptr<const TSectionRegistration> toDo = RegisteredSection(nkToDo);
    ASSERT_TRUE(toDo);
    const TView *view = toDo->NodeView.target<TView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(*view, &CalendarNodeView);
}
