// The messaging section's registration carries what its nodes show in the
// phone tree and the rules of drops from its window.

#include "services/messages/MessageFolderNodes.h"
#include "windows/messages/MessagesMainMenu.h"

#include <gtest/gtest.h>

TEST(MessagesTreeRegistration, TheSectionShowsItsNodesAndTakesDropsFromItsWindow)
{
    using TView = bool (*)(const IPhone &, const TTreeNode *, TNodeView &);
    const TSectionRegistration messages = MessagesSection();
    const TView *view = messages.NodeView.target<TView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(*view, &MessagesNodeView);
    EXPECT_TRUE(messages.Drops.DragOver);
    EXPECT_TRUE(messages.Drops.Drop);
}
