// The phone's own subtree in the phone tree: the phone node and a node for
// each section the phone's model and services have, built once and refreshed
// after a change of language, of the phone or of a service's data. The
// caption texts are translated with the context "TSymbianPhone".

#include "link/phone/n7650Phone.h"

#include "link/core/ModelTables.h"
#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "link/phone/CallerGroupNodes.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/MessageFolderNodes.h"
#include "link/phone/PhoneSubtree.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

using TNodeMember = TTreeNode *TPhoneNodes::*;

// The nodes with a caption and a kind of their own (every node but the
// phone node, the caller groups and the services' folders).
struct TSectionNode
{
    // A pointer to member rather than a node: the table belongs to no single phone, and
    // `nodes_.*Node` picks the same section in whichever phone is being built or refreshed.
    TNodeMember Node;
    // The untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; CaptionOf
    // translates it at each use, so a changed language takes effect at the next refresh.
    const char *Caption;
    int Kind;
};

// Rows are found by Node, so their order has no meaning for the tree, but each Node may stand here
// only once: the first match wins. Captions and kinds may repeat, as with MeetingNode and
// AppointmentNode, which share nkCalendarAppointment. The texts are translation keys, letter case
// included.
constexpr TSectionNode SectionNodes[] = {
    {&TPhoneNodes::PhonebookNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Phonebook"), nkPhonebook},
    {&TPhoneNodes::AssortedNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Assorted"), nkAssorted},
    {&TPhoneNodes::ContactsDeletedNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Deleted items"), nkDeletedItems},
    {&TPhoneNodes::CalendarNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Calendar"), nkCalendar},
    {&TPhoneNodes::MeetingNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Meeting"), nkCalendarAppointment},
    {&TPhoneNodes::MemoNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Memo"), nkCalendarAllDay},
    {&TPhoneNodes::AnniversaryNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Anniversary"), nkCalendarAnniversary},
    {&TPhoneNodes::TaskNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Task"), nkToDo},
    {&TPhoneNodes::AppointmentNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Appointment"), nkCalendarAppointment},
    {&TPhoneNodes::ReminderNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Reminder"), nkCalendarReminder},
    {&TPhoneNodes::AllDayEventNode, QT_TRANSLATE_NOOP("TSymbianPhone", "All day event"), nkCalendarAllDay},
    {&TPhoneNodes::CalendarDeletedNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Deleted items"), nkDeletedItems},
    {&TPhoneNodes::ToDoNode, QT_TRANSLATE_NOOP("TSymbianPhone", "To-Do list"), nkToDo},
    {&TPhoneNodes::ToDoHighNode, QT_TRANSLATE_NOOP("TSymbianPhone", "High priority"), nkToDoHigh},
    {&TPhoneNodes::ToDoNormalNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Normal priority"), nkToDoNormal},
    {&TPhoneNodes::ToDoLowNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Low priority"), nkToDoLow},
    {&TPhoneNodes::ToDoDeletedNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Deleted items"), nkDeletedItems},
    {&TPhoneNodes::GalleryNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Gallery"), nkGallery},
    {&TPhoneNodes::ImagesNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Images"), nkImages},
    {&TPhoneNodes::SoundsNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Melodies and Sounds"), nkSounds},
    {&TPhoneNodes::VideosNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Videos"), nkVideos},
    {&TPhoneNodes::ProfilesNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Profiles"), nkProfiles},
    {&TPhoneNodes::MessagingNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Messaging"), nkMessaging},
    {&TPhoneNodes::MessagesDeletedNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Deleted Items"), nkMessageFolder},
    {&TPhoneNodes::LogNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Log records"), nkCallLog},
    {&TPhoneNodes::AppsNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Application manager"), nkApplications},
};

// Throws for a node without a row. During UpdatePhoneTree that is caught and logged and ends the
// refresh; during BuildPhoneTree it reaches the caller, with the tree's update still ended by
// TTreeUpdate.
const TSectionNode &SectionNodeOf(TNodeMember node)
{
    for (const TSectionNode &section : SectionNodes) {
        if (section.Node == node)
            return section;
    }
    // Every node the phone adds through AddSectionNode is listed above.
    throw std::logic_error("TSymbianPhone: a section node without a caption");
}

QString CaptionOf(const TSectionNode &section)
{
    return QCoreApplication::translate("TSymbianPhone", section.Caption);
}

// The calendar's entry-kind nodes of the model's family, in their order.
QList<TNodeMember> CalendarKindNodes(int model)
{
    // The order of the tests matters: a model with the new calendar commands is settled inside
    // this block and never reaches the platform and generation 1 test below. The result has four
    // nodes for generation 3 and five for the other models of this block.
    if (UsesNewCalendarCommands(model)) {
        if (IsGeneration3Model(model))
            return {&TPhoneNodes::MeetingNode, &TPhoneNodes::MemoNode, &TPhoneNodes::AnniversaryNode,
                    &TPhoneNodes::TaskNode};
        return {&TPhoneNodes::AppointmentNode, &TPhoneNodes::ReminderNode, &TPhoneNodes::AnniversaryNode,
                &TPhoneNodes::AllDayEventNode, &TPhoneNodes::TaskNode};
    }
    // Without the new commands there are three nodes in either case, and no task node.
    if (IsNokiaPlatformModel(model) || IsGeneration1Model(model))
        return {&TPhoneNodes::MeetingNode, &TPhoneNodes::MemoNode, &TPhoneNodes::AnniversaryNode};
    return {&TPhoneNodes::AppointmentNode, &TPhoneNodes::ReminderNode, &TPhoneNodes::AllDayEventNode};
}

// One update of the tree, ended on every way out.
class TTreeUpdate
{
public:
    // The tree is held by reference and must outlive this object. BeginUpdate and EndUpdate stay
    // paired even when building a node throws.
    explicit TTreeUpdate(TNodeTree &tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~TTreeUpdate() { tree_.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TTreeUpdate(const TTreeUpdate &) = delete;
    TTreeUpdate &operator=(const TTreeUpdate &) = delete;

private:
    TNodeTree &tree_;
};

// Written before a step starts, so after an exception the last of these lines in the log tells
// which section was being refreshed. The step text must be Latin-1.
void Trace(const char *step)
{
    CallLogger.Log(QStringLiteral("TMobilePhone.UpdatePhoneTree - ") + QLatin1String(step));
}

} // namespace

TNodeObject TSymbianPhone::ServiceObject(TPhoneServiceRole role) const
{
    // BuildPhoneTree tests the result as a condition to leave out sections whose service the phone
    // does not have.
    return TNodeObject::Of(Service(role));
}

TTreeNode *TSymbianPhone::AddNode(TTreeNode *parent, const QString &caption, int kind, const TNodeObject &data)
{
    TTreeNode *node = tree_->AddChild(parent);
    // A node without a record is still returned, only without caption, kind and data.
    if (TNodeData *record = tree_->GetNodeData(node)) {
        record->Caption = caption;
        record->Kind = kind;
        record->Data = data;
    }
    return node;
}

TTreeNode *TSymbianPhone::AddSectionNode(TTreeNode *parent, TNodeMember node, const TNodeObject &data)
{
    // Looked up before the tree is touched, so a node missing from the table throws without
    // leaving a nameless child behind.
    const TSectionNode &section = SectionNodeOf(node);
    // Keeps the new node for later refreshes. An earlier pointer is overwritten, not deleted from
    // the tree; whoever rebuilds a section deletes the old nodes first.
    nodes_.*node = AddNode(parent, CaptionOf(section), section.Kind, data);
    return nodes_.*node;
}

void TSymbianPhone::BuildPhoneTree()
{
    if (!tree_)
        return;
    TTreeUpdate update(*tree_);
    // Must come first: it provides nodes_.PhoneNode, the parent of every section below.
    BuildPhoneNode(*tree_, *this, nodes_, TNodeObject::Of(this));
    TTreeNode *phone = nodes_.PhoneNode;
    const int model = GetModelNumber();

    const TNodeObject contacts = ServiceObject(TPhoneServiceRole::Contacts);
    // Added whatever the model and even without a contacts service. AddCallerGroupNodes hangs its
    // nodes below nodes_.PhonebookNode, so this has to be set before that call.
    AddSectionNode(phone, &TPhoneNodes::PhonebookNode, contacts);
    AddCallerGroupNodes();

    const TNodeObject calendar = ServiceObject(TPhoneServiceRole::Calendar);
    // Both are needed: the model must know a calendar and the phone must own the service.
    // Otherwise the calendar nodes are not created here at all.
    if (SupportsCalendar(model) && calendar) {
        TTreeNode *section = AddSectionNode(phone, &TPhoneNodes::CalendarNode, calendar);
        for (TNodeMember kind : CalendarKindNodes(model))
            AddSectionNode(section, kind, calendar);
        AddSectionNode(section, &TPhoneNodes::CalendarDeletedNode, calendar);
    }

    const TNodeObject toDo = ServiceObject(TPhoneServiceRole::ToDo);
    if (SupportsToDo(model) && toDo) {
        TTreeNode *section = AddSectionNode(phone, &TPhoneNodes::ToDoNode, toDo);
        // UIQ phones keep no priorities.
        if (!IsUIQModel(model)) {
            AddSectionNode(section, &TPhoneNodes::ToDoHighNode, toDo);
            AddSectionNode(section, &TPhoneNodes::ToDoNormalNode, toDo);
            AddSectionNode(section, &TPhoneNodes::ToDoLowNode, toDo);
        }
        AddSectionNode(section, &TPhoneNodes::ToDoDeletedNode, toDo);
    }

    const TNodeObject files = ServiceObject(TPhoneServiceRole::Files);
    // The gallery node itself is always made; its children follow only when there is a file tree
    // to show.
    TTreeNode *gallery = AddSectionNode(phone, &TPhoneNodes::GalleryNode, files);
    if (GetFileTreeRoot()) {
        AddSectionNode(gallery, &TPhoneNodes::ImagesNode, files);
        AddSectionNode(gallery, &TPhoneNodes::SoundsNode, files);
        AddSectionNode(gallery, &TPhoneNodes::VideosNode, files);
        // Called after the three sections are in nodes_, which it receives along with the tree.
        if (IFileTreeNodes *fileTree = Service<IFileTreeNodes>())
            fileTree->BuildGalleryNodes(*tree_, nodes_);
    }

    if (SupportsProfiles(model))
        AddSectionNode(phone, &TPhoneNodes::ProfilesNode, ServiceObject(TPhoneServiceRole::Profiles));

    const TNodeObject messages = ServiceObject(TPhoneServiceRole::Messages);
    // Here the service alone decides; the model is not asked.
    if (messages) {
        TTreeNode *section = AddSectionNode(phone, &TPhoneNodes::MessagingNode, messages);
        // The service's folders go in before the deleted messages. RefreshMessagingNodes repeats
        // this order, so a rebuild gives the same layout.
        AddMessageFolderNodes(section);
        AddSectionNode(section, &TPhoneNodes::MessagesDeletedNode, messages);
    }

    const TNodeObject log = ServiceObject(TPhoneServiceRole::Log);
    if (SupportsCallLog(model) && log)
        AddSectionNode(phone, &TPhoneNodes::LogNode, log);

    const TNodeObject apps = ServiceObject(TPhoneServiceRole::Applications);
    if (SupportsApplications(model) && apps)
        AddSectionNode(phone, &TPhoneNodes::AppsNode, apps);
}

void TSymbianPhone::AddCallerGroupNodes()
{
    const ICallerGroupNodes *contacts = Service<ICallerGroupNodes>();
    QList<TServiceNode> groups = contacts ? contacts->CallerGroupNodes() : QList<TServiceNode>();
    // Stable, so groups with equal captions keep the service's order: "Work", "Family", "Work"
    // becomes "Family", then the first "Work", then the second.
    std::stable_sort(groups.begin(), groups.end(), [](const TServiceNode &a, const TServiceNode &b) {
        return WideCompareText(a.Caption, b.Caption) < 0;
    });
    // Group nodes are not kept in nodes_ and their captions come from the service, not from
    // SectionNodes. They therefore change only by being deleted and added again.
    for (const TServiceNode &group : std::as_const(groups))
        AddNode(nodes_.PhonebookNode, group.Caption, nkCallerGroup, group.Data);
    const TNodeObject data = ServiceObject(TPhoneServiceRole::Contacts);
    // The two fixed nodes are added after the sorting, so they follow the groups whatever their
    // translated captions are.
    AddSectionNode(nodes_.PhonebookNode, &TPhoneNodes::AssortedNode, data);
    AddSectionNode(nodes_.PhonebookNode, &TPhoneNodes::ContactsDeletedNode, data);
}

void TSymbianPhone::RenameSectionNodes(std::initializer_list<TNodeMember> nodes)
{
    for (TNodeMember node : nodes) {
        // A node without a record is skipped. That lets UpdatePhoneTree pass all the calendar
        // kinds at once, although CalendarKindNodes chose only three to five of them for the
        // model.
        if (TNodeData *record = tree_->GetNodeData(nodes_.*node))
            record->Caption = CaptionOf(SectionNodeOf(node));
    }
}

void TSymbianPhone::UpdateNodeCaption()
{
    // The pointer in nodes_ does not show whether the node is still in the tree, so the tree is
    // asked before anything is written.
    if (!tree_ || !tree_->Contains(nodes_.PhoneNode))
        return;
    TTreeUpdate update(*tree_);
    WritePhoneNodeCaption(*tree_, *this);
}

void TSymbianPhone::UpdatePhoneTree(const TTreeChange &changed)
{
    if (!tree_ || !tree_->Contains(nodes_.PhoneNode))
        return;
    CallLogger.Log("TMobilePhone.UpdatePhoneTree");
    // Stands outside the try block, so the update stays open through the handlers and ends when
    // the method returns.
    TTreeUpdate update(*tree_);
    try {
        WritePhoneNodeCaption(*tree_, *this);

        Trace("Phonebook");
        RefreshContactsNodes(changed);

        if (nodes_.CalendarNode) {
            Trace("Calendar");
            RenameSectionNodes({&TPhoneNodes::CalendarNode, &TPhoneNodes::MeetingNode, &TPhoneNodes::MemoNode,
                                &TPhoneNodes::AnniversaryNode, &TPhoneNodes::TaskNode,
                                &TPhoneNodes::AppointmentNode, &TPhoneNodes::ReminderNode,
                                &TPhoneNodes::AllDayEventNode, &TPhoneNodes::CalendarDeletedNode});
        }
        RenameSectionNodes({&TPhoneNodes::ToDoNode, &TPhoneNodes::ToDoHighNode, &TPhoneNodes::ToDoNormalNode,
                            &TPhoneNodes::ToDoLowNode, &TPhoneNodes::ToDoDeletedNode});

        if (GetFileTreeRoot()) {
            RenameSectionNodes({&TPhoneNodes::GalleryNode, &TPhoneNodes::ImagesNode, &TPhoneNodes::SoundsNode,
                                &TPhoneNodes::VideosNode});
            // Runs at every refresh, whatever changed, after the section captions have been
            // renewed.
            if (IFileTreeNodes *fileTree = Service<IFileTreeNodes>())
                fileTree->BuildGalleryNodes(*tree_, nodes_);
        }

        if (nodes_.ProfilesNode) {
            Trace("Profiles");
            RenameSectionNodes({&TPhoneNodes::ProfilesNode});
        }
        if (nodes_.LogNode) {
            Trace("Log event");
            RenameSectionNodes({&TPhoneNodes::LogNode});
        }
        if (nodes_.AppsNode) {
            Trace("App Man");
            RenameSectionNodes({&TPhoneNodes::AppsNode});
        }

        Trace("Messages");
        RefreshMessagingNodes(changed);
    } catch (const std::exception &e) {
        // Captions renewed before the failure stay; the sections after it keep their old ones
        // until the next refresh.
        CallLogger.Log(QStringLiteral("Exception - TMobilePhone.UpdatePhoneTree: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log("Exception - TMobilePhone.UpdatePhoneTree");
    }
    CallLogger.Log("Exit - TMobilePhone.UpdatePhoneTree");
}

void TSymbianPhone::RefreshContactsNodes(const TTreeChange &changed)
{
    if (!tree_->Contains(nodes_.PhonebookNode))
        return;
    RenameSectionNodes({&TPhoneNodes::PhonebookNode});
    // Only a change that concerns the contacts service pays for the rebuild; otherwise the group
    // nodes are left as they are and just the fixed captions are renewed.
    if (changed.Concerns(Service(TPhoneServiceRole::Contacts))) {
        Trace("Phonebook - 1");
        tree_->SetExpanded(nodes_.PhonebookNode, false);
        tree_->DeleteChildren(nodes_.PhonebookNode);
        // DeleteChildren has removed both nodes, so the old pointers must not be used again.
        // AddCallerGroupNodes sets them anew; PhonebookNode itself stays in place and remains
        // valid.
        nodes_.AssortedNode = nullptr;
        nodes_.ContactsDeletedNode = nullptr;
        AddCallerGroupNodes();
        // The phonebook ends up open even when it was closed before, unlike the messaging node,
        // which gets its former state back.
        tree_->SetExpanded(nodes_.PhonebookNode, true);
    } else {
        Trace("Phonebook - 2");
        // Both fixed nodes follow the language, not only the deleted items.
        RenameSectionNodes({&TPhoneNodes::AssortedNode, &TPhoneNodes::ContactsDeletedNode});
    }
}

void TSymbianPhone::RefreshMessagingNodes(const TTreeChange &changed)
{
    if (!tree_->Contains(nodes_.MessagingNode))
        return;
    RenameSectionNodes({&TPhoneNodes::MessagingNode});
    const TPhoneService *messages = Service(TPhoneServiceRole::Messages);
    // An empty change rebuilds the folders just as a change of the messages does. Only a change
    // that names something else stops here, with the fixed captions renewed and the folder nodes
    // untouched.
    if (!changed.IsNothing() && !changed.Concerns(messages)) {
        RenameSectionNodes({&TPhoneNodes::MessagesDeletedNode});
        return;
    }
    // Read before the node is collapsed, since the next line would overwrite the state to be
    // restored.
    const bool expanded = tree_->GetExpanded(nodes_.MessagingNode);
    tree_->SetExpanded(nodes_.MessagingNode, false);
    tree_->DeleteChildren(nodes_.MessagingNode);
    // The deleted-messages node was one of the children just removed; the pointer is cleared until
    // AddSectionNode sets it again.
    nodes_.MessagesDeletedNode = nullptr;
    AddMessageFolderNodes(nodes_.MessagingNode);
    AddSectionNode(nodes_.MessagingNode, &TPhoneNodes::MessagesDeletedNode, TNodeObject::Of(messages));
    tree_->SetExpanded(nodes_.MessagingNode, expanded);
}

void TSymbianPhone::AddMessageFolderNodes(TTreeNode *messaging)
{
    IMessageFolderNodes *messages = Service<IMessageFolderNodes>();
    if (!messages)
        return;
    // A damaged message tree costs its folder nodes, not the phone's subtree.
    try {
        // When this throws a standard exception, the callers carry on and still add the
        // deleted-messages node. Other exceptions pass through.
        messages->AddFolderNodes(*tree_, messaging);
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Exception - message folders: ") + QString::fromUtf8(e.what()));
    }
}

QString TSymbianPhone::GetFolderCountText(quint32 entryId, bool deleted) const
{
    const IMessageFolderNodes *messages = Service<IMessageFolderNodes>();
    const std::optional<TMessageCounts> counts =
        messages ? messages->CountFolderMessages(entryId, deleted) : std::nullopt;
    // No value means an unknown folder and gives no text. Counts of zero are still a value and go
    // on to GetNodeCountText.
    return counts ? GetNodeCountText(*counts) : QString();
}

QString TSymbianPhone::GetNodeCountText(const TMessageCounts &stored)
{
    // The option is read at each call, so a change of it shows as soon as a caption is made again,
    // without new counts.
    return MessageCountText(stored, PhoneTreeOptions().ShowTotalMessages);
}
