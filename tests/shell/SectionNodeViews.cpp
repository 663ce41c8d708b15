// The shell's tests see the sections' nodes as the program shows them. In
// the program each section window's library registers its section's view of
// its nodes at start; these tests link no section window, so they register
// the same views, orders and memories of open nodes, the ones beside the
// sections' node interfaces.

#include "contacts/CallerGroupNodes.h"
#include "link/phone/NodeTree.h"
#include "services/calendar/CalendarNodes.h"
#include "services/files/GalleryNodes.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/profiles/ProfileNodes.h"
#include "shell/SectionRegistry.h"

#include <gtest/gtest.h>

namespace {

class TSectionNodeViews : public ::testing::Environment
{
public:
    void SetUp() override
    {
        using TView = bool (*)(const IPhone &, const TTreeNode *, TNodeView &);
        const std::pair<int, TView> views[] = {
            {nkPhonebook, PhonebookNodeView}, {nkCalendar, CalendarNodeView},   {nkToDo, CalendarNodeView},
            {nkGallery, GalleryNodeView},     {nkProfiles, ProfilesNodeView}, {nkMessaging, MessagesNodeView},
        };
        for (const auto &[key, view] : views) {
            const std::shared_ptr<const TSectionRegistration> known = RegisteredSection(key);
            TSectionRegistration section = known ? *known : TSectionRegistration{};
            section.Key = key;
            section.NodeView = view;
            if (key == nkPhonebook)
                section.ChildOrder = CallerGroupNodeOrder;
            if (key == nkGallery)
                section.NodeExpanded = GalleryNodeExpanded;
            RegisterSection(std::move(section));
        }
    }
};

[[maybe_unused]] const ::testing::Environment *const SectionNodeViews =
    ::testing::AddGlobalTestEnvironment(new TSectionNodeViews);

} // namespace
