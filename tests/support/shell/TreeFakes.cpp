// Stand-ins for the phone tree's surroundings.

#include "support/shell/TreeFakes.h"

#include "shell/WindowMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

namespace {

// Turns the fake phone's public fields into a subtree of nodes and answers the tree's later
// questions from the same fields. The phone's constructor lays out a small file tree once, and
// BuildPhoneTree then makes nodes whose objects are the phone, its services, its groups and
// folders, or those file items. The service methods read the fields when asked, or cast a node's
// object back to the struct it was made from. So a changed fact shows in the next answer, while
// captions and the set of nodes wait for the next build. A recording section window and an
// event-pumping wait complete the set.
std::unique_ptr<TMobileFile> MakeFile(const QString &path, bool readOnly)
{
    auto file = std::make_unique<TMobileFile>();
    file->Path = path;
    file->IsFolder = false;
    file->IsReadOnly = readOnly;
    return file;
}

} // namespace

TTreeFakePhone::TTreeFakePhone(QString imei, QString alias, QString model)
    : IMEI(std::move(imei)), Alias(std::move(alias)), Model(std::move(model)),
      FileRoot(std::make_unique<TFileTreeItem>(QString()))
{
    DriveC = FileRoot->AddPath(QStringLiteral("c:\\"), 0);
    ImagesFolder = FileRoot->AddPath(QStringLiteral("c:\\Images\\"), 0);
    DriveE = FileRoot->AddPath(QStringLiteral("e:\\"), 0);
    // The two files differ in the read-only flag as well as the name: a.jpg can be written, b.jpg
    // cannot, so both cases lie in one folder.
    PictureFile = ImagesFolder->AddChild(TFileTreeItem::CreateFromFile(MakeFile(QStringLiteral("c:\\Images\\a.jpg"), false)));
    ReadOnlyFile = ImagesFolder->AddChild(TFileTreeItem::CreateFromFile(MakeFile(QStringLiteral("c:\\Images\\b.jpg"), true)));
}

// Fills the tree's own record of the new node in place. A null parent is passed just for the
// phone's node, which heads the subtree.
TTreeNode *TTreeFakePhone::Add(TTreeNode *parent, const QString &caption, int kind, TNodeObject data)
{
    TTreeNode *node = Tree->AddChild(parent);
    TNodeData *record = Tree->GetNodeData(node);
    record->Caption = caption;
    record->Kind = kind;
    record->Data = data;
    return node;
}

// Deletes no nodes of an earlier build: it forgets the pointers to them and adds a fresh subtree
// to whatever the tree holds.
void TTreeFakePhone::BuildPhoneTree()
{
    // Returns before the count goes up, so BuildCount tells how many builds had a tree to fill.
    if (!Tree)
        return;
    ++BuildCount;
    // Cleared first so that a node left out this time, such as the calendar's when WithCalendar is
    // off, does not keep its pointer from the last build.
    PhoneNodes = TPhoneNodes();
    GalleryFolderNodes.clear();
    GroupNodes.clear();
    FolderNodes.clear();
    Tree->BeginUpdate();
    TPhoneNodes &n = PhoneNodes;
    // Alias "Zed" with model "N95" gives the caption "Zed [N95]". The kind follows Connected as it
    // is now; a later change of the field does not touch this node.
    n.PhoneNode = Add(nullptr, Alias + QStringLiteral(" [") + Model + QLatin1Char(']'),
                      Connected ? nkPhoneConnected : nkPhoneDisconnected, TNodeObject::Of(this));

    n.PhonebookNode = Add(n.PhoneNode, QStringLiteral("Phonebook"), nkPhonebook, TNodeObject::Of(&Contacts));
    // Pointers are sorted, not the groups, so Groups keeps the test's order and each node's object
    // is the address of the very element in it.
    QList<TFakeCallerGroup *> sorted;
    for (TFakeCallerGroup &group : Groups)
        sorted.append(&group);
    // QString's own comparison is case sensitive, so a group "Zed" comes before one named "alpha".
    std::sort(sorted.begin(), sorted.end(),
              [](const TFakeCallerGroup *a, const TFakeCallerGroup *b) { return a->Name < b->Name; });
    for (TFakeCallerGroup *group : sorted)
        GroupNodes.append(Add(n.PhonebookNode, group->Name, nkCallerGroup, TNodeObject::Of(group)));
    n.AssortedNode = Add(n.PhonebookNode, QStringLiteral("Assorted"), nkAssorted, TNodeObject::Of(&Contacts));
    n.ContactsDeletedNode =
        Add(n.PhonebookNode, QStringLiteral("Deleted items"), nkDeletedItems, TNodeObject::Of(&Contacts));

    if (WithCalendar) {
        const TNodeObject calendar = TNodeObject::Of(&Calendar);
        n.CalendarNode = Add(n.PhoneNode, QStringLiteral("Calendar"), nkCalendar, calendar);
        n.AppointmentNode = Add(n.CalendarNode, QStringLiteral("Appointment"), nkCalendarAppointment, calendar);
        n.ReminderNode = Add(n.CalendarNode, QStringLiteral("Reminder"), nkCalendarReminder, calendar);
        n.AnniversaryNode = Add(n.CalendarNode, QStringLiteral("Anniversary"), nkCalendarAnniversary, calendar);
        n.AllDayEventNode = Add(n.CalendarNode, QStringLiteral("All day event"), nkCalendarAllDay, calendar);
        n.TaskNode = Add(n.CalendarNode, QStringLiteral("Task"), nkToDo, calendar);
        n.CalendarDeletedNode = Add(n.CalendarNode, QStringLiteral("Deleted items"), nkDeletedItems, calendar);
    }
    if (WithToDo) {
        const TNodeObject todo = TNodeObject::Of(&ToDo);
        n.ToDoNode = Add(n.PhoneNode, QStringLiteral("To-Do list"), nkToDo, todo);
        if (WithPriorities) {
            n.ToDoHighNode = Add(n.ToDoNode, QStringLiteral("High priority"), nkToDoHigh, todo);
            n.ToDoNormalNode = Add(n.ToDoNode, QStringLiteral("Normal priority"), nkToDoNormal, todo);
            n.ToDoLowNode = Add(n.ToDoNode, QStringLiteral("Low priority"), nkToDoLow, todo);
        }
        n.ToDoDeletedNode = Add(n.ToDoNode, QStringLiteral("Deleted items"), nkDeletedItems, todo);
    }

    const TNodeObject files = TNodeObject::Of(&Files);
    n.GalleryNode = Add(n.PhoneNode, QStringLiteral("Gallery"), nkGallery, files);
    n.ImagesNode = Add(n.GalleryNode, QStringLiteral("Images"), nkImages, files);
    n.SoundsNode = Add(n.GalleryNode, QStringLiteral("Melodies and Sounds"), nkSounds, files);
    n.VideosNode = Add(n.GalleryNode, QStringLiteral("Videos"), nkVideos, files);
    // The three media nodes share the same file items, so DriveC, ImagesFolder and DriveE each
    // stand behind three nodes. The E: node is added whatever HasMemoryCardDrive says.
    for (TTreeNode *media : {n.ImagesNode, n.SoundsNode, n.VideosNode}) {
        TTreeNode *drive = Add(media, QStringLiteral("Local Disk (C:)"), nkMessageFolder, TNodeObject::Of(DriveC));
        GalleryFolderNodes.append(Add(drive, QStringLiteral("Images"), nkMessageFolder, TNodeObject::Of(ImagesFolder)));
        Add(media, QStringLiteral("Flash Disk (E:)"), nkMessageFolder, TNodeObject::Of(DriveE));
    }

    n.ProfilesNode = Add(n.PhoneNode, QStringLiteral("Profiles"), nkProfiles, TNodeObject::Of(&Profiles));
    const TNodeObject messages = TNodeObject::Of(&Messages);
    n.MessagingNode = Add(n.PhoneNode, QStringLiteral("Messaging"), nkMessaging, messages);
    // Unlike the groups, folders are not sorted: FolderNodes[i] belongs to Folders[i].
    for (TFakeFolder &folder : Folders)
        FolderNodes.append(Add(n.MessagingNode, folder.Name, nkMessageFolder, TNodeObject::Of(&folder)));
    // The object is the messages service, not a TFakeFolder, so GetMessageFolder has no facts for
    // this node and its counts come from the deleted-items methods.
    n.MessagesDeletedNode = Add(n.MessagingNode, QStringLiteral("Deleted Items"), nkMessageFolder, messages);
    n.LogNode = Add(n.PhoneNode, QStringLiteral("Log records"), nkCallLog, TNodeObject::Of(&Log));
    n.AppsNode = Add(n.PhoneNode, QStringLiteral("Application manager"), nkApplications, TNodeObject::Of(&Apps));
    Tree->EndUpdate();
}

// A failing load is counted too, and leaves Loaded as it was.
void TTreeFakePhone::LoadData(bool)
{
    ++LoadCount;
    if (FailLoad)
        throw std::runtime_error("cache unreadable");
    Loaded = true;
}

QList<TPhoneService *> TTreeFakePhone::Present() const
{
    QList<TPhoneService *> present;
    for (const TPhoneService *service : std::initializer_list<const TPhoneService *>{
             &Contacts, &Calendar, &ToDo, &Files, &Profiles, &Messages, &Log, &Apps}) {
        if (service != &Calendar || WithCalendar)
            present.append(const_cast<TPhoneService *>(service));
    }
    return present;
}

// The lambda holds a reference to the phone and reads ContactsChanged at each call, so a flag set
// after construction counts.
TTreeFakeContacts::TTreeFakeContacts(const TTreeFakePhone &phone)
    : TTreeFakeService(phone, TPhoneServiceRole::Contacts, [&phone] { return phone.ContactsChanged; })
{
}

std::optional<TCallerGroupFacts> TTreeFakeContacts::GetCallerGroup(const TNodeObject &object) const
{
    // Null when the node's object is something other than a group, such as the Contacts service
    // behind the Phonebook node.
    const TFakeCallerGroup *group = object.As<TFakeCallerGroup>();
    if (!group)
        return {};
    return TCallerGroupFacts{group->Number, group->Changed};
}

bool TTreeFakeContacts::CallerGroupsModified() const
{
    return phone_.GroupsChanged;
}

bool TTreeFakeContacts::ContactsModified() const
{
    return phone_.ContactsChanged;
}

bool TTreeFakeContacts::IsGroupInUse(int group) const
{
    return phone_.GroupsInUse.contains(group);
}

bool TTreeFakeCalendar::CalendarModified() const
{
    return phone_.CalendarChanged;
}

bool TTreeFakeCalendar::HasChangedEntries(const TNodeObject &, int kind) const
{
    return phone_.ChangedKinds.contains(kind);
}

bool TTreeFakeProfiles::ProfilesChanged() const
{
    return phone_.ProfileChanged;
}

TFileTreeItem *TTreeFakeFiles::FileTreeRoot()
{
    return phone_.FileRoot.get();
}

bool TTreeFakeFiles::HasMemoryCard() const
{
    return phone_.HasMemoryCardDrive;
}

int TTreeFakeMessages::CountDeletedMessages() const
{
    return phone_.DeletedMessages;
}

int TTreeFakeMessages::CountUnreadDeletedMessages() const
{
    return phone_.UnreadDeletedMessages;
}

std::optional<TMessageFolderFacts> TTreeFakeMessages::GetMessageFolder(const TNodeObject &object) const
{
    const TFakeFolder *folder = object.As<TFakeFolder>();
    if (!folder)
        return {};
    TMessageFolderFacts facts;
    facts.EntryId = folder->Id;
    facts.EntryKind = folder->Kind;
    facts.Name = folder->Name;
    facts.MessageCount = folder->Count;
    facts.UnreadCount = folder->Unread;
    // Count 5 with Unread 2 gives "(5, 2)", 5 with 0 gives "(5)", and two zeros leave the text
    // empty.
    if (folder->Unread > 0)
        facts.CountText = QStringLiteral("(%1, %2)").arg(folder->Count).arg(folder->Unread);
    else if (folder->Count > 0)
        facts.CountText = QStringLiteral("(%1)").arg(folder->Count);
    return facts;
}

QString TTreeFakeMessages::GetDeletedItemsCountText() const
{
    return phone_.DeletedMessages > 0 ? QStringLiteral("(%1)").arg(phone_.DeletedMessages) : QString();
}

int TTreeFakeFiles::GetDriveKind(const TFileTreeItem *item) const
{
    // Lower case makes "E:\" and "e:\" the same drive. A null item counts as an empty path and
    // yields 0, and "c:\Images\" falls through to 1.
    const QString path = item ? item->GetPath().toLower() : QString();
    if (path.startsWith(QLatin1String("e:")))
        return 3;
    if (path.startsWith(QLatin1String("z:")))
        return 4;
    return path.isEmpty() ? 0 : 1;
}

TTreeFakePhone *TTreeFakePhoneList::Add(const QString &imei, const QString &alias)
{
    // The vector may move its pointers as it grows, but the phones stay where they are, so
    // pointers returned earlier remain good.
    Phones.push_back(std::make_unique<TTreeFakePhone>(imei, alias));
    return Phones.back().get();
}

// Shared by all forms of the test program and not reset here, so a test sets it to zero or
// compares with the value before.
int TFakeSectionForm::Created = 0;
int TFakeSectionForm::Alive = 0;

TFakeSectionForm::TFakeSectionForm(int key, QWidget *parent) : QWidget(parent), Key(key)
{
    setObjectName(QStringLiteral("FakeSection%1").arg(key));
    ++Created;
    ++Alive;
}

TFakeSectionForm::~TFakeSectionForm()
{
    --Alive;
}

void TFakeSectionForm::SetSectionTarget(const TSectionTarget &target)
{
    // Thrown before anything is recorded, so Targets and LastTarget still show the last call that
    // succeeded.
    if (FailOnTarget)
        throw std::runtime_error("section data unreadable");
    ++Targets;
    LastTarget = target;
}

bool TFakeSectionForm::event(QEvent *event)
{
    // A window message is noted and ends here; other events take QWidget's normal way.
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        Messages.append(message->Msg);
        return true;
    }
    return QWidget::event(event);
}

bool WaitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // processing any event, even with a limit of 0.
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
