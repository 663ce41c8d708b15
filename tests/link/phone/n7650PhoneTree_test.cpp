// A phone's own subtree in the phone tree: which sections each model and
// set of services gets, the caller groups under the phonebook, what a
// refresh rebuilds and what it only renames, and the message count suffix.

#include "link/core/TraceLog.h"
#include "link/phone/CallerGroupNodes.h"
#include "link/phone/FileTree.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/MessageFolderNodes.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneSubtree.h"

#include "ServiceRoles.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A service that has a role and nothing else: loading and links do nothing and saving reports
// success. It is enough for sections that need only to know that their service is there.
class StandIn : public TPhoneService
{
public:
    explicit StandIn(TPhoneServiceRole role) : role_(role) {}
    TPhoneServiceRole Role() const override { return role_; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }

private:
    TPhoneServiceRole role_;
};

// A caller group as the contacts stand-in keeps it.
struct Group
{
    // Becomes the node's caption and decides its place among the groups.
    QString Name;
};

class ContactsStandIn : public StandIn, public ICallerGroupNodes
{
public:
    ContactsStandIn() : StandIn(TPhoneServiceRole::Contacts) {}
    std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &) const override { return std::nullopt; }
    bool CallerGroupsModified() const override { return false; }
    bool ContactsModified() const override { return false; }
    bool IsGroupInUse(int) const override { return false; }
    // Returns the groups in the order they were added; sorting is left to the phone's tree code.
    // The nodes get the addresses of the entries in Groups, not copies.
    QList<TServiceNode> CallerGroupNodes() const override
    {
        // Lets a test break a refresh or a build halfway, at the point where the groups are asked
        // for.
        if (Fail)
            throw std::runtime_error("groups unreadable");
        QList<TServiceNode> nodes;
        for (const std::unique_ptr<Group> &group : Groups)
            nodes.append({group->Name, TNodeObject::Of(group.get())});
        return nodes;
    }
    void Add(const QString &name) { Groups.push_back(std::make_unique<Group>(Group{name})); }

    // Held by pointer so that a Group keeps its address when the vector grows or loses an entry,
    // since tree nodes remember that address.
    std::vector<std::unique_ptr<Group>> Groups;
    bool Fail = false;
};

class MessagesStandIn : public StandIn, public IMessageFolderNodes
{
public:
    MessagesStandIn() : StandIn(TPhoneServiceRole::Messages) {}
    std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &) const override { return std::nullopt; }
    QString GetDeletedItemsCountText() const override { return QString(); }
    int CountDeletedMessages() const override { return 0; }
    int CountUnreadDeletedMessages() const override { return 0; }
    // Fixed answers for the count tests. The deleted flag is looked at first, so any entry gives 3
    // messages and none unread; otherwise only entry 4098 is known, with 5 messages of which 2 are
    // unread, and no value means an unknown folder.
    std::optional<TMessageCounts> CountFolderMessages(quint32 entryId, bool deleted) const override
    {
        if (deleted)
            return TMessageCounts{3, 0};
        if (entryId == 4098)
            return TMessageCounts{5, 2};
        return std::nullopt;
    }
};

// With this service the gallery gets its Images, Melodies and Sounds and Videos nodes; the cases
// below that leave it out expect a bare gallery node.
class FilesStandIn : public StandIn, public IFileTreeNodes
{
public:
    FilesStandIn() : StandIn(TPhoneServiceRole::Files) {}
    TFileTreeItem *FileTreeRoot() override { return &Root; }
    int GetDriveKind(const TFileTreeItem *) const override { return 0; }
    bool HasMemoryCard() const override { return false; }

    TFileTreeItem Root{QString()};
};

// A phone of a chosen model.
class ModelPhone : public TSymbianPhone
{
public:
    // The model number is what the cases vary to get different sections. It also shows in the
    // phone's caption, as in "Mine [Model 7650]".
    explicit ModelPhone(int model) : model_(model) {}
    qint32 GetModelNumber() const override { return model_; }
    QString GetPhoneModel() override { return QStringLiteral("Model %1").arg(model_); }

private:
    int model_;
};

// One bit for each service, so sets can be combined and reduced: kAll is the sum of the eight, and
// kAll & ~kFiles is 255 - 32 = 223.
enum Services : unsigned {
    kContacts = 1,
    kCalendar = 2,
    kToDo = 4,
    kMessages = 8,
    kProfiles = 16,
    kFiles = 32,
    kLog = 64,
    kApps = 128,
    kAll = 255,
};

void AddServices(TSymbianPhone &phone, unsigned services)
{
    const std::pair<unsigned, TPhoneServiceRole> plain[] = {
        {kCalendar, TPhoneServiceRole::Calendar}, {kToDo, TPhoneServiceRole::ToDo},
        {kProfiles, TPhoneServiceRole::Profiles}, {kLog, TPhoneServiceRole::Log},
        {kApps, TPhoneServiceRole::Applications},
    };
    if (services & kContacts)
        phone.AddService(std::make_unique<ContactsStandIn>());
    if (services & kMessages)
        phone.AddService(std::make_unique<MessagesStandIn>());
    if (services & kFiles)
        phone.AddService(std::make_unique<FilesStandIn>());
    for (const auto &[bit, role] : plain) {
        if (services & bit)
            phone.AddService(std::make_unique<StandIn>(role));
    }
}

// The name a node's object goes by in an outline.
QString DataName(const IPhone &phone, const TNodeObject &data)
{
    if (!data)
        return QStringLiteral("-");
    if (data.Pointer() == &phone)
        return QStringLiteral("phone");
    // A service is recognised by its address, so the outline shows that the node carries this
    // phone's own service and not merely one of the same role.
    for (int i = 0; i < phone.ServiceCount(); ++i) {
        if (data.Pointer() == phone.ServiceAt(i))
            return QString::fromLatin1(RoleName(phone.ServiceAt(i)->Role()));
    }
    if (const Group *group = data.As<Group>())
        return QStringLiteral("group ") + group->Name;
    // An object of no known owner shows up as a question mark and so fails the comparison with the
    // expected outline.
    return QStringLiteral("?");
}

// The member of TPhoneNodes that remembers the node, if one does.
QString MemberName(const TPhoneNodes &n, const TTreeNode *node)
{
    // Only pointers are compared, none is followed. The name in brackets thus proves that the
    // phone remembers this very node, which matters after a rebuild has replaced some of them.
    const std::pair<TTreeNode *, const char *> members[] = {
        {n.PhoneNode, "PhoneNode"},
        {n.PhonebookNode, "PhonebookNode"},
        {n.AssortedNode, "AssortedNode"},
        {n.ContactsDeletedNode, "ContactsDeletedNode"},
        {n.CalendarNode, "CalendarNode"},
        {n.MeetingNode, "MeetingNode"},
        {n.MemoNode, "MemoNode"},
        {n.AnniversaryNode, "AnniversaryNode"},
        {n.TaskNode, "TaskNode"},
        {n.AppointmentNode, "AppointmentNode"},
        {n.ReminderNode, "ReminderNode"},
        {n.AllDayEventNode, "AllDayEventNode"},
        {n.CalendarDeletedNode, "CalendarDeletedNode"},
        {n.ToDoNode, "ToDoNode"},
        {n.ToDoHighNode, "ToDoHighNode"},
        {n.ToDoNormalNode, "ToDoNormalNode"},
        {n.ToDoLowNode, "ToDoLowNode"},
        {n.ToDoDeletedNode, "ToDoDeletedNode"},
        {n.GalleryNode, "GalleryNode"},
        {n.ImagesNode, "ImagesNode"},
        {n.SoundsNode, "SoundsNode"},
        {n.VideosNode, "VideosNode"},
        {n.ProfilesNode, "ProfilesNode"},
        {n.MessagingNode, "MessagingNode"},
        {n.MessagesDeletedNode, "MessagesDeletedNode"},
        {n.LogNode, "LogNode"},
        {n.AppsNode, "AppsNode"},
    };
    for (const auto &[member, name] : members) {
        if (member == node)
            return QString::fromLatin1(name);
    }
    // The empty result makes Outline leave the brackets out, as it does for caller groups, which
    // no member remembers.
    return QString();
}

// One line per node below `parent`, indented by depth:
// "caption kind object [member]".
void Outline(const IPhone &phone, const TTreeNode *parent, int depth, QStringList &lines)
{
    // Each node's line is followed at once by those of its children, so the list reads like the
    // opened tree. The parent passed in gets no line itself.
    for (int row = 0; row < parent->ChildCount(); ++row) {
        const TTreeNode *node = parent->Child(row);
        const TNodeData &data = node->Data();
        // Assorted at depth 1 gives two spaces, the caption, kind 12 and the name of its object: "
        // Assorted 12 contacts", to which the member is added below.
        QString line = QString(depth * 2, QLatin1Char(' ')) + data.Caption + QLatin1Char(' ')
                       + QString::number(data.Kind) + QLatin1Char(' ') + DataName(phone, data.Data);
        const QString member = MemberName(phone.Nodes(), node);
        if (!member.isEmpty())
            line += QStringLiteral(" [") + member + QLatin1Char(']');
        lines.append(line);
        Outline(phone, node, depth + 1, lines);
    }
}

// Needs a phone whose tree has been built, because the phone node is used unchecked. That node has
// no line here, so its caption, kind and object have to be tested apart.
QStringList PhoneOutline(const IPhone &phone)
{
    QStringList lines;
    Outline(phone, phone.Nodes().PhoneNode, 0, lines);
    return lines;
}

// Gives null when the phone has no contacts service. The callers use the result unchecked, so
// kContacts must have been among the added services.
ContactsStandIn *ContactsOf(TSymbianPhone &phone)
{
    return dynamic_cast<ContactsStandIn *>(phone.Service(TPhoneServiceRole::Contacts));
}

// Direct children only, in row order.
QStringList Captions(const TTreeNode *parent)
{
    QStringList captions;
    for (int row = 0; row < parent->ChildCount(); ++row)
        captions.append(parent->Child(row)->Data().Caption);
    return captions;
}

TEST(PhoneTreeNodes, EachModelAndSetOfServicesGetsItsSections)
{
    const QStringList contacts = {
        "Phonebook 2 contacts [PhonebookNode]",
        "  Assorted 12 contacts [AssortedNode]",
        "  Deleted items 20 contacts [ContactsDeletedNode]",
    };
    const QStringList olderNokiaCalendar = {
        "Calendar 3 calendar [CalendarNode]",
        "  Meeting 17 calendar [MeetingNode]",
        "  Memo 256 calendar [MemoNode]",
        "  Anniversary 19 calendar [AnniversaryNode]",
        "  Deleted items 20 calendar [CalendarDeletedNode]",
    };
    const QStringList olderToDo = {
        "To-Do list 159 todo [ToDoNode]",
        "  High priority 162 todo [ToDoHighNode]",
        "  Normal priority 161 todo [ToDoNormalNode]",
        "  Low priority 160 todo [ToDoLowNode]",
        "  Deleted items 20 todo [ToDoDeletedNode]",
    };
    // Having a service does not by itself bring a section. Model 95 is given the to-do and
    // profiles services but expects neither section, and models 950 and 900 are given the log
    // service but expect no log records.
    struct Case {
        const char *name;
        int model;
        unsigned services;
        QStringList outline;
    } cases[] = {
        {"older Nokia platform, every service", 7650, kAll,
         contacts + olderNokiaCalendar + olderToDo
             + QStringList{
                 "Gallery 342 files [GalleryNode]",
                 "  Images 353 files [ImagesNode]",
                 "  Melodies and Sounds 344 files [SoundsNode]",
                 "  Videos 345 files [VideosNode]",
                 "Profiles 6 profiles [ProfilesNode]",
                 "Messaging 4 messages [MessagingNode]",
                 "  Deleted Items -1 messages [MessagesDeletedNode]",
                 "Log records 247 log [LogNode]",
                 "Application manager 122 apps [AppsNode]",
             }},
        {"generation 3 on the new calendar commands", 95, kAll & ~kFiles,
         contacts + QStringList{
             "Calendar 3 calendar [CalendarNode]",
             "  Meeting 17 calendar [MeetingNode]",
             "  Memo 256 calendar [MemoNode]",
             "  Anniversary 19 calendar [AnniversaryNode]",
             "  Task 159 calendar [TaskNode]",
             "  Deleted items 20 calendar [CalendarDeletedNode]",
             "Gallery 342 - [GalleryNode]",
             "Messaging 4 messages [MessagingNode]",
             "  Deleted Items -1 messages [MessagesDeletedNode]",
             "Log records 247 log [LogNode]",
             "Application manager 122 apps [AppsNode]",
         }},
        {"UIQ 3 on the new calendar commands", 950, kAll,
         contacts + QStringList{
             "Calendar 3 calendar [CalendarNode]",
             "  Appointment 17 calendar [AppointmentNode]",
             "  Reminder 16 calendar [ReminderNode]",
             "  Anniversary 19 calendar [AnniversaryNode]",
             "  All day event 256 calendar [AllDayEventNode]",
             "  Task 159 calendar [TaskNode]",
             "  Deleted items 20 calendar [CalendarDeletedNode]",
             "Gallery 342 files [GalleryNode]",
             "  Images 353 files [ImagesNode]",
             "  Melodies and Sounds 344 files [SoundsNode]",
             "  Videos 345 files [VideosNode]",
             "Messaging 4 messages [MessagingNode]",
             "  Deleted Items -1 messages [MessagesDeletedNode]",
             "Application manager 122 apps [AppsNode]",
         }},
        {"older UIQ: to-dos without priorities", 900, kAll & ~kFiles,
         contacts + QStringList{
             "Calendar 3 calendar [CalendarNode]",
             "  Appointment 17 calendar [AppointmentNode]",
             "  Reminder 16 calendar [ReminderNode]",
             "  All day event 256 calendar [AllDayEventNode]",
             "  Deleted items 20 calendar [CalendarDeletedNode]",
             "To-Do list 159 todo [ToDoNode]",
             "  Deleted items 20 todo [ToDoDeletedNode]",
             "Gallery 342 - [GalleryNode]",
             "Messaging 4 messages [MessagingNode]",
             "  Deleted Items -1 messages [MessagesDeletedNode]",
             "Application manager 122 apps [AppsNode]",
         }},
        {"generation 2 Nokia platform", 6600, kAll & ~kFiles,
         contacts + olderNokiaCalendar + olderToDo
             + QStringList{
                 "Gallery 342 - [GalleryNode]",
                 "Messaging 4 messages [MessagingNode]",
                 "  Deleted Items -1 messages [MessagesDeletedNode]",
                 "Log records 247 log [LogNode]",
                 "Application manager 122 apps [AppsNode]",
             }},
        // The phonebook, the gallery and (by the model) the profiles are
        // there even without their services; the others need theirs.
        {"no data services", 7650, 0,
         {
             "Phonebook 2 - [PhonebookNode]",
             "  Assorted 12 - [AssortedNode]",
             "  Deleted items 20 - [ContactsDeletedNode]",
             "Gallery 342 - [GalleryNode]",
             "Profiles 6 - [ProfilesNode]",
         }},
    };
    for (const Case &c : cases) {
        ModelPhone phone(c.model);
        phone.SetAlias(QStringLiteral("Mine"));
        AddServices(phone, c.services);
        TNodeTree tree;
        phone.SetTree(&tree);
        phone.BuildPhoneTree();
        // An update left open would hold back the tree's notices of changed nodes.
        EXPECT_FALSE(tree.Updating()) << c.name;
        ASSERT_EQ(tree.RootNode()->ChildCount(), 1) << c.name;
        const TNodeData &node = phone.Nodes().PhoneNode->Data();
        EXPECT_EQ(node.Caption, QStringLiteral("Mine [Model %1]").arg(c.model)) << c.name;
        // No link was attached to the phone, hence the disconnected kind.
        EXPECT_EQ(node.Kind, nkPhoneDisconnected) << c.name;
        EXPECT_EQ(node.Data.Pointer(), &phone) << c.name;
        EXPECT_EQ(PhoneOutline(phone), c.outline) << c.name;
    }
}

TEST(PhoneTreeNodes, CallerGroupsSortByNameBeforeTheTwoFixedNodes)
{
    ModelPhone phone(6600);
    AddServices(phone, kContacts);
    // Neither the order of adding nor a plain comparison by character code gives the expected
    // result: the latter would put "alpha" behind "Beta" and "Zeta".
    for (const char *name : {"Zeta", "Друзья", "alpha", "Beta"})
        ContactsOf(phone)->Add(QString::fromUtf8(name));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();

    // Without regard to case, and a Cyrillic name after the Latin ones.
    const QStringList expected = {
        "Phonebook 2 contacts [PhonebookNode]",
        "  alpha 123 group alpha",
        "  Beta 123 group Beta",
        "  Zeta 123 group Zeta",
        QString::fromUtf8("  Друзья 123 group Друзья"),
        "  Assorted 12 contacts [AssortedNode]",
        "  Deleted items 20 contacts [ContactsDeletedNode]",
        "Gallery 342 - [GalleryNode]",
    };
    EXPECT_EQ(PhoneOutline(phone), expected);
}

TEST(PhoneTreeNodes, AContactsChangeRebuildsTheGroupsAndLeavesTheRestAlone)
{
    ModelPhone phone(7650);
    AddServices(phone, kAll);
    ContactsStandIn *contacts = ContactsOf(phone);
    contacts->Add(QStringLiteral("Family"));
    contacts->Add(QStringLiteral("Work"));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    // A copy, so it keeps the pointers from before the refreshes for comparison.
    const TPhoneNodes before = phone.Nodes();
    // Opened by hand so that the checks further down can tell whether a rebuild closed them.
    tree.SetExpanded(before.PhoneNode, true);
    tree.SetExpanded(before.PhonebookNode, true);
    tree.SetExpanded(before.MessagingNode, true);

    // A calendar change renames, nothing else: the same nodes, captions
    // renewed, the groups as they were even though the list changed.
    contacts->Groups.erase(contacts->Groups.begin());
    // The service now holds Work and Colleagues while the tree still shows Family and Work. The
    // difference tells a refresh that only renames from one that rebuilds.
    contacts->Add(QStringLiteral("Colleagues"));
    // Wrong captions on purpose: a refresh that skipped one of these nodes would leave "stale"
    // behind.
    for (TTreeNode *node : {before.PhonebookNode, before.AssortedNode, before.CalendarNode, before.MeetingNode,
                            before.ToDoLowNode, before.LogNode, before.MessagesDeletedNode})
        tree.GetNodeData(node)->Caption = QStringLiteral("stale");
    const TTreeNode *familyNode = before.PhonebookNode->Child(0);
    phone.UpdatePhoneTree(TTreeChange::Of(phone.Service(TPhoneServiceRole::Calendar)));
    EXPECT_FALSE(tree.Updating());
    // A reference, unlike the copy above, so it shows the new nodes after the next refresh as
    // well.
    const TPhoneNodes &after = phone.Nodes();
    EXPECT_EQ(after.AssortedNode, before.AssortedNode);
    EXPECT_EQ(after.MessagesDeletedNode, before.MessagesDeletedNode);
    // The same pointer in row 0 proves that the group was neither removed nor made again.
    EXPECT_EQ(before.PhonebookNode->Child(0), familyNode);
    EXPECT_EQ(Captions(before.PhonebookNode),
              (QStringList{"Family", "Work", "Assorted", "Deleted items"}));
    EXPECT_EQ(before.PhonebookNode->Data().Caption, QStringLiteral("Phonebook"));
    EXPECT_EQ(before.CalendarNode->Data().Caption, QStringLiteral("Calendar"));
    EXPECT_EQ(before.MeetingNode->Data().Caption, QStringLiteral("Meeting"));
    EXPECT_EQ(before.ToDoLowNode->Data().Caption, QStringLiteral("Low priority"));
    EXPECT_EQ(before.LogNode->Data().Caption, QStringLiteral("Log records"));
    EXPECT_EQ(before.MessagesDeletedNode->Data().Caption, QStringLiteral("Deleted Items"));

    // A contacts change rebuilds the groups from the service, keeps the
    // phonebook open, and the phone remembers the new fixed nodes.
    phone.UpdatePhoneTree(TTreeChange::Of(contacts));
    EXPECT_FALSE(tree.Updating());
    EXPECT_EQ(Captions(before.PhonebookNode),
              (QStringList{"Colleagues", "Work", "Assorted", "Deleted items"}));
    // The two groups take rows 0 and 1, so the fixed nodes, made anew, stand in rows 2 and 3. The
    // copies of them in the older set must no longer be used.
    EXPECT_EQ(after.AssortedNode, before.PhonebookNode->Child(2));
    EXPECT_EQ(after.ContactsDeletedNode, before.PhonebookNode->Child(3));
    // Replacing all its children must not close the phonebook, nor may it touch the messaging
    // section.
    EXPECT_TRUE(tree.GetExpanded(before.PhonebookNode));
    EXPECT_TRUE(tree.GetExpanded(before.MessagingNode));
    EXPECT_EQ(after.MessagingNode->Child(0), after.MessagesDeletedNode);

    // The phone itself counts as a change of every service.
    contacts->Add(QStringLiteral("Astronauts"));
    // Called without an argument, the refresh takes in the contacts too, so the new group appears
    // and is sorted to the front.
    phone.UpdatePhoneTree();
    EXPECT_EQ(Captions(before.PhonebookNode),
              (QStringList{"Astronauts", "Colleagues", "Work", "Assorted", "Deleted items"}));
}

TEST(PhoneTreeNodes, ARefreshWritesItsStepsToTheTrace)
{
    ModelPhone phone(7650);
    AddServices(phone, kAll);
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();

    // Gathers the refresh's own lines from the trace, in the order written.
    const auto traced = [] {
        QStringList steps;
        for (const QByteArray &line : CallLogger.Lines()) {
            // Used only to pick the lines. The text is cut after the second space instead of here,
            // because the closing line has "Exit - " ahead of the name and would lose it.
            const qsizetype at = line.indexOf("TMobilePhone.UpdatePhoneTree");
            if (at >= 0)
                steps.append(QString::fromLatin1(line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1)));
        }
        return steps;
    };
    // Drops what building the tree may have written, so only the refresh is compared.
    CallLogger.Clear();
    phone.UpdatePhoneTree(TTreeChange::Of(phone.Service(TPhoneServiceRole::Contacts)));
    // A contacts change still walks through the other sections, and the list fixes their order:
    // messages come last here although the tree shows them above the log. The to-do list and the
    // gallery have no line of their own.
    EXPECT_EQ(traced(), (QStringList{
                            "TMobilePhone.UpdatePhoneTree",
                            "TMobilePhone.UpdatePhoneTree - Phonebook",
                            "TMobilePhone.UpdatePhoneTree - Phonebook - 1",
                            "TMobilePhone.UpdatePhoneTree - Calendar",
                            "TMobilePhone.UpdatePhoneTree - Profiles",
                            "TMobilePhone.UpdatePhoneTree - Log event",
                            "TMobilePhone.UpdatePhoneTree - App Man",
                            "TMobilePhone.UpdatePhoneTree - Messages",
                            "Exit - TMobilePhone.UpdatePhoneTree",
                        }));
    CallLogger.Clear();
    // With no service changed the phonebook takes its other branch, marked 2 in the trace where
    // the contacts change gave 1.
    phone.UpdatePhoneTree(TTreeChange::Nothing());
    EXPECT_TRUE(traced().contains("TMobilePhone.UpdatePhoneTree - Phonebook - 2"));
}

TEST(PhoneTreeNodes, AFailureInsideAStepStillEndsTheTreesUpdate)
{
    ModelPhone phone(7650);
    AddServices(phone, kAll);
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    // Set only after the build, which asks for the groups too and would otherwise throw first.
    ContactsOf(phone)->Fail = true;

    // A refresh keeps the failure to itself; building, tested below, lets it out to the caller.
    // Both have to close the update they began.
    EXPECT_NO_THROW(phone.UpdatePhoneTree());
    EXPECT_FALSE(tree.Updating());
    // The next refresh after a recovery works.
    ContactsOf(phone)->Fail = false;
    ContactsOf(phone)->Add(QStringLiteral("Friends"));
    phone.UpdatePhoneTree();
    // The failed refresh leaves nothing behind that would disturb this one: the new group and both
    // fixed nodes are in place.
    EXPECT_EQ(Captions(phone.Nodes().PhonebookNode), (QStringList{"Friends", "Assorted", "Deleted items"}));

    // Building passes the failure on, but also ends the update.
    ContactsOf(phone)->Fail = true;
    // A second, empty tree, so the failure strikes while the phone's nodes are being made for the
    // first time there.
    TNodeTree other;
    phone.SetTree(&other);
    EXPECT_THROW(phone.BuildPhoneTree(), std::runtime_error);
    EXPECT_FALSE(other.Updating());
}

TEST(PhoneTreeNodes, NothingHappensWithoutATreeOrAPhoneNode)
{
    ModelPhone phone(7650);
    AddServices(phone, kAll);
    // No tree is set yet. Each of the three calls has to return without effect, and no phone node
    // may come of it.
    phone.BuildPhoneTree();
    phone.UpdatePhoneTree();
    phone.UpdateNodeCaption();
    EXPECT_EQ(phone.Nodes().PhoneNode, nullptr);

    // A tree that lost the phone's node (the tree was refilled without it).
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    // The phone still remembers its node, but the tree has freed it. The refresh and the caption
    // update must notice this before using the node, and must not put a new one in its place.
    tree.DeleteChildren(tree.RootNode());
    phone.UpdatePhoneTree();
    phone.UpdateNodeCaption();
    EXPECT_EQ(tree.RootNode()->ChildCount(), 0);
}

TEST(PhoneTreeNodes, CountSuffixFollowsTheTotalMessagesSwitch)
{
    struct Case {
        // The total comes first, then the unread: {5, 2} gives "(2)" or, with the total, "(5, 2)".
        // A count of zero is left out, so {5, 0} gives nothing or "(5)", and {0, 0} gives nothing
        // either way.
        TMessageCounts counts;
        const char *unreadOnly;
        const char *withTotal;
    } cases[] = {
        {{5, 2}, "(2)", "(5, 2)"},
        {{5, 0}, "", "(5)"},
        {{0, 0}, "", ""},
        {{12345, 678}, "(678)", "(12345, 678)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MessageCountText(c.counts, false), QString::fromLatin1(c.unreadOnly));
        EXPECT_EQ(MessageCountText(c.counts, true), QString::fromLatin1(c.withTotal));
    }

    // The phone asks its messages service and follows the tree's option.
    ModelPhone phone(7650);
    AddServices(phone, kMessages);
    // The option is shared by the whole program, so its value is kept here and put back once the
    // phone's texts are checked.
    const bool was = PhoneTreeOptions().ShowTotalMessages;
    PhoneTreeOptions().ShowTotalMessages = false;
    EXPECT_EQ(phone.GetFolderCountText(4098, false), QStringLiteral("(2)"));
    EXPECT_EQ(phone.GetFolderCountText(4098, true), QString());
    PhoneTreeOptions().ShowTotalMessages = true;
    EXPECT_EQ(phone.GetFolderCountText(4098, false), QStringLiteral("(5, 2)"));
    EXPECT_EQ(phone.GetFolderCountText(4098, true), QStringLiteral("(3)"));
    // The service knows no such folder, which gives an empty text even with totals switched on.
    EXPECT_EQ(phone.GetFolderCountText(4100, false), QString());
    // Follows the same switch, still on at this point, though it takes the counts directly and
    // needs no phone.
    EXPECT_EQ(TSymbianPhone::GetNodeCountText({7, 1}), QStringLiteral("(7, 1)"));
    PhoneTreeOptions().ShowTotalMessages = was;

    // Without a messages service there is nobody to ask, and the text is empty.
    ModelPhone without(7650);
    EXPECT_EQ(without.GetFolderCountText(4098, false), QString());
}

TEST(PhoneTreeNodes, SectionNodeIsTheAncestorAtLevelTwo)
{
    ModelPhone phone(7650);
    AddServices(phone, kAll);
    ContactsOf(phone)->Add(QStringLiteral("Family"));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TPhoneNodes &n = phone.Nodes();
    // Family is the only group and therefore the phonebook's first child, at level 3; its section
    // is one step up.
    EXPECT_EQ(FindSectionNode(tree, n.PhonebookNode->Child(0)), n.PhonebookNode);
    EXPECT_EQ(FindSectionNode(tree, n.ToDoLowNode), n.ToDoNode);
    EXPECT_EQ(FindSectionNode(tree, n.PhonebookNode), n.PhonebookNode);
    // Above level 2 the node itself comes back, so the phone and the root are their own section.
    // This differs from GetAncestorAtLevel, which gives null there; only a null node gives null
    // here.
    EXPECT_EQ(FindSectionNode(tree, n.PhoneNode), n.PhoneNode);
    EXPECT_EQ(FindSectionNode(tree, tree.RootNode()), tree.RootNode());
    EXPECT_EQ(FindSectionNode(tree, nullptr), nullptr);
}

} // namespace
