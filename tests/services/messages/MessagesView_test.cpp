// The messages window's view of the messaging section's nodes, on the
// subtree a phone builds: the page, the folder filter and the folder.

#include "MessagesTestSupport.h"

#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/MessagesPhoneService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// While it lives, phones get only the services a test gives them: the
// factories other tests of the program registered wait.
class TServiceFactoriesSetAside
{
public:
    // The member is a vector of its own, so the loop below walks this copy and not the registry
    // that each call takes a factory out of.
    TServiceFactoriesSetAside() : saved_(PhoneServiceFactories())
    {
        for (TPhoneServiceFactory factory : saved_)
            UnregisterPhoneServiceFactory(factory);
    }
    ~TServiceFactoriesSetAside()
    {
        // Puts the factories back in the order they were saved, also when a failed ASSERT leaves
        // the test early.
        for (TPhoneServiceFactory factory : saved_)
            RegisterPhoneServiceFactory(factory);
    }
    // A copy would register the same factories a second time when it is destroyed.
    TServiceFactoriesSetAside(const TServiceFactoriesSetAside &) = delete;
    TServiceFactoriesSetAside &operator=(const TServiceFactoriesSetAside &) = delete;

private:
    std::vector<TPhoneServiceFactory> saved_;
};

// A folder as the stand-in service keeps it: any id and entry kind.
struct TViewFolder
{
    quint32 Id = 0;
    int Kind = mekFolder;
    QString Name;
};

// The messages service as far as the view asks: its folders become nodes
// and it tells their facts.
class TViewMessagesService final : public TPhoneService, public IMessageFolderNodes
{
public:
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Messages; }
    // The view is worked out from nodes alone, so transport and disk calls do nothing here, and a
    // save reports success without writing.
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
    void AddFolderNodes(TNodeTree &tree, TTreeNode *parent) override
    {
        // A rebuilt tree gets new nodes, so the old pointers are dropped first. Afterwards
        // FolderNodes[i] is the node of Folders[i], which the test's table relies on.
        FolderNodes.clear();
        for (TViewFolder &folder : Folders) {
            TTreeNode *node = tree.AddChild(parent);
            TNodeData *record = tree.GetNodeData(node);
            record->Caption = folder.Name;
            record->Kind = nkMessageFolder;
            // The node refers to the element inside Folders, not to a copy. Folders has to be
            // filled before the tree is built and left alone afterwards, since a list that grows
            // may move its elements.
            record->Data = TNodeObject::Of(&folder);
            FolderNodes.append(node);
        }
    }

    // An object that is not a TViewFolder gives nullopt. For a folder just the id, kind and name
    // are filled in, and the other facts keep their defaults.
    std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &object) const override
    {
        const TViewFolder *folder = object.As<TViewFolder>();
        if (!folder)
            return std::nullopt;
        TMessageFolderFacts facts;
        facts.EntryId = folder->Id;
        facts.EntryKind = folder->Kind;
        facts.Name = folder->Name;
        return facts;
    }
    QString GetDeletedItemsCountText() const override { return {}; }
    int CountDeletedMessages() const override { return 0; }
    int CountUnreadDeletedMessages() const override { return 0; }

    QList<TViewFolder> Folders;
    QList<TTreeNode *> FolderNodes;
};

// One row of expectations; a null Node stands for no node at all.
struct TMessagesViewCase
{
    const TTreeNode *Node;
    int Page;
    int Filter;
    quint32 Id;
};

// The trace names the node by its caption, with a null one allowed for. The checks are EXPECTs, so
// one wrong row does not hide those after it.
void ExpectViews(const IPhone &phone, std::initializer_list<TMessagesViewCase> cases)
{
    for (const TMessagesViewCase &viewCase : cases) {
        SCOPED_TRACE(viewCase.Node ? viewCase.Node->Data().Caption.toStdString() : std::string("no node"));
        const TMessagesView view = MessagesViewOf(phone, viewCase.Node);
        EXPECT_EQ(view.ViewPage, viewCase.Page);
        EXPECT_EQ(view.FolderFilter, viewCase.Filter);
        EXPECT_EQ(view.FolderId, viewCase.Id);
    }
}

} // namespace

TEST(MessagesView, EachFolderKindHasItsFilter)
{
    // Declared ahead of the phone, so the factories are away when the phone is made and return
    // after it is gone.
    const TServiceFactoriesSetAside onlyTheStandIn;
    TSymbianPhone phone;
    auto made = std::make_unique<TViewMessagesService>();
    // The reference is taken before the pointer is moved into the phone; the service itself stays
    // where it is, so its lists can still be reached.
    TViewMessagesService &messages = *made;
    // Each entry is id, kind, name. Six share kind 3 and differ by id alone: 4098 to 4101 expect
    // 4, 8, 16 and 32, doubling with each id, while 5000 expects 128 and 4097 expects 0.
    messages.Folders = {{4097, 3, QStringLiteral("Local")}, {4098, 3, QStringLiteral("Inbox")},
                        {4099, 3, QStringLiteral("Outbox")}, {4100, 3, QStringLiteral("Drafts")},
                        {4101, 3, QStringLiteral("Sent")},   {5000, 3, QStringLiteral("Own")},
                        {4200, 2, QStringLiteral("Mail")},   {4300, 5, QStringLiteral("Odd")}};
    phone.AddService(std::move(made));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TPhoneNodes &n = phone.Nodes();
    const QList<TTreeNode *> &folders = messages.FolderNodes;
    // Fatal, because the table below indexes folders[0] to folders[7].
    ASSERT_EQ(folders.size(), 8);

    // Columns are node, page, filter and folder id. The messaging and deleted nodes carry no
    // folder of their own and expect 4097. Kind 5 has no filter, yet keeps page 1 and its own id
    // 4300.
    ExpectViews(phone, {
                           {n.MessagingNode, 0, 0, 4097},
                           {n.MessagesDeletedNode, 1, 1024, 4097},
                           {folders[0], 1, 0, 4097},
                           {folders[1], 1, 4, 4098},
                           {folders[2], 1, 8, 4099},
                           {folders[3], 1, 16, 4100},
                           {folders[4], 1, 32, 4101},
                           {folders[5], 1, 128, 5000},
                           {folders[6], 1, 256, 4200},
                           {folders[7], 1, 0, 4300},
                           // Nodes the messages window is never made for.
                           {n.PhonebookNode, 0, 0, 4097},
                           {nullptr, 0, 0, 4097},
                       });
}

TEST(MessagesView, TheServicesOwnFoldersGiveTheirFilters)
{
    TSymbianPhone phone;
    // Other tests of the program may have had every phone get one already.
    phone.AddService(std::make_unique<TMessagesPhoneService>(phone));
    // Asked of the phone and not kept from the service made above, as another may already be in
    // place.
    T7650Messages *messages = PhoneMessages(phone);
    ASSERT_NE(messages, nullptr);
    messages->ModelNumber = 6620;
    messages->CreateStandardFolders();
    // AddChild lists an entry with its parent only if it finds the parent, so the standard folders
    // must exist by now.
    AddChild(*messages, MakeEntry(0x2000, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
    AddChild(*messages, MakeEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TTreeNode *messaging = phone.Nodes().MessagingNode;
    ASSERT_NE(messaging, nullptr);
    // Searches the section's direct children, then those of its fifth child, and returns the first
    // node with that caption. The cast gives the braced list one element type, and the loop
    // condition passes over a null fifth child.
    const auto node = [&](const char *caption) -> const TTreeNode * {
        for (const TTreeNode *parent : {messaging, static_cast<const TTreeNode *>(messaging->Child(4))}) {
            for (int i = 0; parent && i < parent->ChildCount(); ++i) {
                if (parent->Child(i)->Data().Caption == QLatin1String(caption))
                    return parent->Child(i);
            }
        }
        // Not fatal, since a lambda that returns a value cannot use ASSERT; the remaining captions
        // are still looked up.
        ADD_FAILURE() << "no node " << caption;
        return nullptr;
    };

    // Trips expects the same filter as My folders, 128, but its own id 0x2000, so the two views
    // differ by folder alone. Mailbox is a service entry and expects 256.
    ExpectViews(phone, {
                           {node("Inbox"), 1, 4, msgInboxId},
                           {node("Sent"), 1, 32, msgSentId},
                           {node("My folders"), 1, 128, msgMyFoldersId},
                           {node("Trips"), 1, 128, 0x2000},
                           {node("Mailbox"), 1, 256, 0x100100},
                       });
}
