/*
 * Lets the tree and section code run on in-memory objects that a test sets up and reads back
 * through public fields. The host owns the phone list, the list owns the phones, and each phone
 * holds its services by value, while most of those services refer back to the phone for their
 * answers. A phone needs SetTree before BuildPhoneTree can add nodes. Calls coming from the code
 * under test are counted or appended to lists, in the host and in the section window alike, so a
 * test can check what happened and in which order.
 */
#pragma once
// Stand-ins for the phone tree's surroundings: phones that build a subtree
// the way real phones do, with services that answer for their nodes, the
// list of known phones, the main window's side (guards, options, dialogs)
// and a section window that records what the section switch does to it.

#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"

#include "contacts/CallerGroupNodes.h"
#include "link/phone/FileTree.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/Phone.h"
#include "services/calendar/CalendarNodes.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/profiles/ProfileNodes.h"
#include "shell/PhoneTreeHost.h"
#include "shell/SectionForms.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

// A built node points at its element in the phone's Groups. Number and Changed are read through
// that pointer at each question, whereas Name reaches the caption and the sorting at the next
// build.
struct TFakeCallerGroup
{
    int Number = 0;
    QString Name;
    bool Changed = false;
};

// Name serves twice: as the caption at build time and in the facts when asked. After a rename the
// two differ until the phone is built again.
struct TFakeFolder
{
    quint32 Id = 0;
    int Kind = 3; // 2 service, 3 folder
    QString Name;
    int Count = 0;
    // Not checked against Count: 2 unread of 0 would read "(0, 2)".
    int Unread = 0;
};

// Declared ahead because the services refer to the phone and the phone contains the services.
// Methods that read the phone's fields therefore have their bodies in the .cpp, where the phone is
// complete.
class TTreeFakePhone;

// A service of the fake phone that answers the tree's questions of its
// nodes (the interface TNodes) from the phone's fields.
template <class TNodes>
class TTreeFakeService : public TFakePhoneService, public TNodes
{
public:
    // Keeps a reference and reads nothing from the phone yet, which matters because the phone is
    // still under construction when its services are made. The optional function goes on to
    // TFakePhoneService.
    TTreeFakeService(const TTreeFakePhone &phone, TPhoneServiceRole role, std::function<bool()> modified = {})
        : TFakePhoneService(role, std::move(modified)), phone_(phone)
    {
    }

protected:
    const TTreeFakePhone &phone_;
};

class TTreeFakeContacts : public TTreeFakeService<ICallerGroupNodes>
{
public:
    explicit TTreeFakeContacts(const TTreeFakePhone &phone);
    std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &object) const override;
    bool CallerGroupsModified() const override;
    bool ContactsModified() const override;
    bool IsGroupInUse(int group) const override;
};

// One class serves both the calendar and the to-do list, with the role given by the inherited
// constructor. Both read the same CalendarChanged and ChangedKinds, so the two cannot be set to
// differ.
class TTreeFakeCalendar : public TTreeFakeService<ICalendarNodes>
{
public:
    using TTreeFakeService::TTreeFakeService;
    bool CalendarModified() const override;
    bool HasChangedEntries(const TNodeObject &, int kind) const override;
};

class TTreeFakeMessages : public TTreeFakeService<IMessageFolderNodes>
{
public:
    explicit TTreeFakeMessages(const TTreeFakePhone &phone) : TTreeFakeService(phone, TPhoneServiceRole::Messages) {}
    std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &object) const override;
    QString GetDeletedItemsCountText() const override;
    int CountDeletedMessages() const override;
    int CountUnreadDeletedMessages() const override;
};

class TTreeFakeProfiles : public TTreeFakeService<IProfileNodes>
{
public:
    explicit TTreeFakeProfiles(const TTreeFakePhone &phone) : TTreeFakeService(phone, TPhoneServiceRole::Profiles) {}
    bool ProfilesChanged() const override;
};

class TTreeFakeFiles : public TTreeFakeService<IFileTreeNodes>
{
public:
    explicit TTreeFakeFiles(const TTreeFakePhone &phone) : TTreeFakeService(phone, TPhoneServiceRole::Files) {}
    // Can return a plain pointer although phone_ is const, since a const unique_ptr still gives
    // access to a non-const item. The phone keeps ownership.
    TFileTreeItem *FileTreeRoot() override;
    int GetDriveKind(const TFileTreeItem *item) const override;
    bool HasMemoryCard() const override;
};

// Has to stay at one address for life: its services hold references to it and its nodes point into
// it. TTreeFakePhoneList sees to that by holding each phone in its own allocation.
class TTreeFakePhone : public IPhone
{
public:
    TTreeFakePhone(QString imei, QString alias, QString model = QStringLiteral("N95"));

    QString IMEI;
    QString Alias;
    QString Model;
    // Independent of Model, so a test that needs another phone model sets both.
    int ModelNumber = 95;
    bool Connected = true;
    bool Locked = false;
    QString Password;
    bool Modified = false;
    bool Transaction = false;
    bool Busy = false;
    bool DataDir = true;
    // Starts as true, so a test of loading sets it to false first and then watches LoadCount.
    bool Loaded = true;
    int LoadCount = 0;
    bool FailLoad = false;
    int BuildCount = 0;
    // Counts the updates asked for; UpdatePhoneTree changes no node, so marks and captions stay as
    // built.
    int UpdateCount = 0;
    // Answers HasMemoryCard alone; the file tree and the gallery nodes have an E: drive either
    // way.
    bool HasMemoryCardDrive = false;

    // Options of the subtree.
    bool WithCalendar = true;
    bool WithToDo = true;
    bool WithPriorities = true;
    // Nodes hold the addresses of these elements, and of those in Folders. Adding or removing
    // elements can move them, so fill both lists before the build and build again after changing
    // their length. Editing an element in place is fine.
    QList<TFakeCallerGroup> Groups;
    QList<TFakeFolder> Folders;

    // Facts for marks and counts.
    bool ContactsChanged = false;
    bool GroupsChanged = false;
    QList<int> GroupsInUse;
    bool CalendarChanged = false;
    QList<int> ChangedKinds;
    bool ProfileChanged = false;
    int DeletedMessages = 0;
    int UnreadDeletedMessages = 0;

    // The services come after the flags they read, so those flags already have their values when
    // the services are made.
    TTreeFakeContacts Contacts{*this};
    TTreeFakeCalendar Calendar{*this, TPhoneServiceRole::Calendar};
    TTreeFakeCalendar ToDo{*this, TPhoneServiceRole::ToDo};
    TTreeFakeFiles Files{*this};
    TTreeFakeProfiles Profiles{*this};
    TTreeFakeMessages Messages{*this};
    // Log and Apps are plain services without a link to the phone, so none of the fields above
    // changes what they answer.
    TFakePhoneService Log{TPhoneServiceRole::Log};
    TFakePhoneService Apps{TPhoneServiceRole::Applications};

    // The phone's file tree: "c:\", "c:\Images\" with two files, "e:\".
    std::unique_ptr<TFileTreeItem> FileRoot;
    // These five point into the tree that FileRoot owns. The constructor sets them, and they are
    // good only as long as those items stay in it.
    TFileTreeItem *DriveC = nullptr;
    TFileTreeItem *ImagesFolder = nullptr;
    TFileTreeItem *DriveE = nullptr;
    TFileTreeItem *PictureFile = nullptr;
    TFileTreeItem *ReadOnlyFile = nullptr;

    // Gallery folder nodes under each media root, in images, sounds, videos order.
    QList<TTreeNode *> GalleryFolderNodes;
    // In the order of the sorted names, not of Groups: groups "Work" and "Family" put Family's
    // node at index 0.
    QList<TTreeNode *> GroupNodes;
    QList<TTreeNode *> FolderNodes;

    // Borrowed, not owned. While it is null, BuildPhoneTree does nothing.
    TNodeTree *Tree = nullptr;
    TPhoneNodes PhoneNodes;

    QString GetIMEI() override { return IMEI; }
    QString GetAlias() const override { return Alias; }
    QString GetPhoneModel() override { return Model; }
    // Fixed, unlike GetPhoneModel, which returns the Model field.
    QString GetModel() override { return QStringLiteral("RM-159"); }
    QString GetSW() override { return {}; }
    QString GetSWDate() override { return {}; }
    QString GetNetworkText() const override { return {}; }
    bool IsWinCE() const override { return false; }
    void UpdateNodeCaption() override {}
    void Disconnect() override {}
    int GetModelNumber() const override { return ModelNumber; }
    bool IsConnected() const override { return Connected; }
    bool IsLocked() const override { return Locked; }
    void SetLocked(bool locked) override { Locked = locked; }
    QString GetPassword() const override { return Password; }
    bool IsModified() const override { return Modified; }
    bool InTransaction() const override { return Transaction; }
    bool IsBusy() const override { return Busy; }
    void SetTree(TNodeTree *tree) override { Tree = tree; }
    void BuildPhoneTree() override;
    void UpdatePhoneTree(const TTreeChange &) override { ++UpdateCount; }
    using IPhone::UpdatePhoneTree;
    const TPhoneNodes &Nodes() const override { return PhoneNodes; }
    bool HasDataDir() const override { return DataDir; }
    bool IsDataLoaded() const override { return Loaded; }
    void LoadData(bool onlyBasic) override;
    // Every service, the calendar only where the model has one.
    int ServiceCount() const override { return int(Present().size()); }
    // QList::value gives null for an index out of range, so asking for index 7 on a phone without
    // a calendar yields null.
    TPhoneService *ServiceAt(int index) const override { return Present().value(index); }

private:
    QList<TPhoneService *> Present() const;
    TTreeNode *Add(TTreeNode *parent, const QString &caption, int kind, TNodeObject data);
};

class TTreeFakePhoneList : public IPhoneList
{
public:
    std::vector<std::unique_ptr<TTreeFakePhone>> Phones;

    using IPhoneList::Add;
    // The new phone goes to the end, at index Count() - 1, and the list owns it. The using line
    // above keeps the inherited Add callable beside this one.
    TTreeFakePhone *Add(const QString &imei, const QString &alias);
    int Count() const override { return int(Phones.size()); }
    IPhone *GetPhone(int index) const override
    {
        // An index of -1 or of Count() gives null instead of reading outside the vector.
        return index >= 0 && index < Count() ? Phones[size_t(index)].get() : nullptr;
    }
};

class TTreeFakeHost : public IPhoneTreeHost
{
public:
    // Declared ahead of the plain phone pointers below, which own nothing: Current and
    // AttachedPhones may refer to phones held here, so removing one leaves them dangling.
    TTreeFakePhoneList List;
    bool IsClosing = false;
    bool HandlerRunning = false;
    int TreeEvents = 0;
    // Works both ways: a test can set it to pretend a switch is under way, and the code under test
    // changes it through SetSectionSwitchRunning.
    bool Switching = false;
    IPhone *Current = nullptr;
    bool Mark = true;
    QObject *Window = nullptr;
    QMenu *Popup = nullptr;

    // The password dialog: the text to type, or nothing for Cancel.
    std::optional<QString> TypedPassword;
    int PasswordQuestions = 0;
    QStringList Errors;
    QStringList Failures;
    QList<bool> FinderStates;
    QStringList ProgressTexts;
    int ProgressHidden = 0;
    int StatusBarUpdates = 0;
    // Each report in the order it came, a null form included. The pointers may outlive their
    // windows, so compare them and do not follow them unless the window is known to exist.
    QList<QWidget *> ActiveForms;
    QList<IPhone *> AttachedPhones;
    // What the windows the program registered are made with.
    TFakeShellHost ShellHost;

    IShellHost &Shell() override { return ShellHost; }

    bool Closing() const override { return IsClosing; }
    bool PhoneHandlerRunning() const override { return HandlerRunning; }
    int TreeEventsCount() const override { return TreeEvents; }
    bool SectionSwitchRunning() const override { return Switching; }
    void SetSectionSwitchRunning(bool running) override { Switching = running; }
    IPhone *Phone() const override { return Current; }
    void SetPhone(IPhone *phone) override { Current = phone; }
    // The interface asks for a changeable list from a const method, hence the cast; it holds as
    // long as the host itself is not const.
    IPhoneList *Phones() const override { return const_cast<TTreeFakePhoneList *>(&List); }
    bool MarkChanged() const override { return Mark; }
    QObject *MessageWindow() const override { return Window; }
    QMenu *PhoneTreePopupMenu() const override { return Popup; }
    void UpdateStatusBar() override { ++StatusBarUpdates; }
    void AttachPhone(IPhone *phone) override { AttachedPhones.append(phone); }
    void ActiveSectionFormChanged(QWidget *form) override { ActiveForms.append(form); }
    bool AskPassword(const QString &, QString &password) override
    {
        // Counted before the answer is chosen, so a cancelled question counts too. On Cancel the
        // caller's password is left untouched.
        ++PasswordQuestions;
        if (!TypedPassword)
            return false;
        password = *TypedPassword;
        return true;
    }
    void ShowError(const QString &text) override { Errors.append(text); }
    void ReportFailure(const QString &className, const QString &message) override
    {
        // Class and message become one entry: "TError" with "no link" is kept as "TError:no link".
        Failures.append(className + QLatin1Char(':') + message);
    }
    void SetFinderActive(bool active) override { FinderStates.append(active); }
    void ShowLoadProgress(const QString &text) override { ProgressTexts.append(text); }
    void HideLoadProgress() override { ++ProgressHidden; }
};

// A section window that records what it is told.
class TFakeSectionForm : public QWidget, public ISectionForm
{
    Q_OBJECT
public:
    explicit TFakeSectionForm(int key, QWidget *parent = nullptr);
    ~TFakeSectionForm() override;

    // Grows with each form made, while Alive also falls when one is destroyed. Two made and one
    // deleted give Created 2 and Alive 1, which shows whether a window was reused, remade or
    // leaked.
    static int Created;
    static int Alive;

    int Key;
    bool IsIdle = true;
    int Reused = 0;
    int Updates = 0;
    int Targets = 0;
    int Closings = 0;
    // Changed by SetSectionTarget alone. SectionReused and SectionUpdate just count, so the target
    // they are given is not kept here.
    TSectionTarget LastTarget;
    QList<int> Messages;
    QMenu *OwnPopup = nullptr;
    // Thrown from SetSectionTarget while set.
    bool FailOnTarget = false;

    bool Idle() const override { return IsIdle; }
    // Follows the last target accepted, so after a SetSectionTarget that threw it still names the
    // phone from before.
    IPhone *SectionPhone() const override { return LastTarget.Phone; }
    void SectionReused(const TSectionTarget &) override { ++Reused; }
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &) override { ++Updates; }
    void SectionClosing() override { ++Closings; }
    QMenu *PhoneTreePopupMenu() const override { return OwnPopup; }

protected:
    bool event(QEvent *event) override;
};

// Processes events until `done` holds or `milliseconds` have passed.
bool WaitFor(const std::function<bool()> &done, int milliseconds = 3000);
