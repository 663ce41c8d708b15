// The profiles section's registration carries what its node shows in the
// phone tree.

#include "services/profiles/ProfileNodes.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "windows/profiles/ProfilesForm.h"

#include <gtest/gtest.h>

TEST(ProfilesTreeRegistration, TheSectionShowsItsNode)
{
    using TView = bool (*)(const IPhone &, const TTreeNode *, TNodeView &);
    RegisterProfilesWindow();
    RegisterSectionWindow(nkProfiles, {});
    const std::shared_ptr<const TSectionRegistration> profiles = RegisteredSection(nkProfiles);
    ASSERT_TRUE(profiles);
    const TView *view = profiles->NodeView.target<TView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(*view, &ProfilesNodeView);
}
