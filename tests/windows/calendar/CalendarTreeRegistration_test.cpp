// The calendar section's registration carries what its nodes show in the
// phone tree and the rules of drops from its window.

#include "services/calendar/CalendarNodes.h"
#include "windows/calendar/CalendarMainMenu.h"

#include <gtest/gtest.h>

TEST(CalendarTreeRegistration, TheSectionShowsItsNodesAndTakesDropsFromItsWindow)
{
    using TView = bool (*)(const IPhone &, const TTreeNode *, TNodeView &);
    const TSectionRegistration calendar = CalendarSectionRegistration();
    const TView *view = calendar.NodeView.target<TView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(*view, &CalendarNodeView);
    EXPECT_TRUE(calendar.Drops.DragOver);
    EXPECT_TRUE(calendar.Drops.Drop);
}
