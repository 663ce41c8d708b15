// The contacts window's view of the phonebook section's nodes, on the
// subtree a phone with its contacts service builds.

#include "contacts/CallerGroupNodes.h"
#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"

#include <gtest/gtest.h>

#include <memory>

TEST(PhonebookView, GroupNodesFilterTheirGroupAndAssortedShowsTheContactsInNone)
{
    RegisterContactsService();
    TSymbianPhone phone;
    T7650Phonebook *book = PhoneContacts(phone);
    ASSERT_NE(book, nullptr);
    auto made = std::make_unique<TSymbianCallerGroup>();
    made->SetID(7);
    made->SetName(QStringLiteral("Friends"));
    book->CallerGroupList().AddGroup(std::move(made), true);
    const TSymbianCallerGroup *friends = book->CallerGroupList().GetGroup(0);
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TPhoneNodes &n = phone.Nodes();
    ASSERT_EQ(n.PhonebookNode->ChildCount(), 3);
    const TTreeNode *group = n.PhonebookNode->Child(0);

    const TPhonebookView grouped = PhonebookViewOf(phone, group);
    EXPECT_EQ(grouped.GroupFilter.As<TSymbianCallerGroup>(), friends);
    EXPECT_FALSE(grouped.AssortedView);
    const TPhonebookView assorted = PhonebookViewOf(phone, n.AssortedNode);
    EXPECT_TRUE(assorted.AssortedView);
    EXPECT_TRUE(assorted.GroupFilter.IsNull());
    // The phonebook node, its "Deleted items" (a view of its own, which the
    // switch tells every section) and nodes the window is never made for
    // show all contacts.
    for (const TTreeNode *node : {static_cast<const TTreeNode *>(n.PhonebookNode),
                                  static_cast<const TTreeNode *>(n.ContactsDeletedNode),
                                  static_cast<const TTreeNode *>(n.GalleryNode),
                                  static_cast<const TTreeNode *>(nullptr)}) {
        SCOPED_TRACE(node ? node->Data().Caption.toStdString() : std::string("no node"));
        const TPhonebookView all = PhonebookViewOf(phone, node);
        EXPECT_TRUE(all.GroupFilter.IsNull());
        EXPECT_FALSE(all.AssortedView);
    }
}
