/*
 * Answers the phone tree's questions from public fields that a test sets directly, and counts or
 * lists calls that come back. A TTreeFakeHost holds a TTreeFakePhoneList, which owns its phones,
 * while the host's current phone is a plain pointer stored by SetPhone. Changing a field sends no
 * signal: the new value is seen at the next question, so a test sets the state, runs the code and
 * then reads the counters. TFakeSectionForm does the same for a section's window and names its
 * phone from the target it holds.
 */
#pragma once
// Stand-ins for the phone tree's surroundings: phones that build a subtree
// the way real phones do, the list of known phones, the main window's side
// (guards, options, dialogs) and a section window that records what the
// section switch does to it.

#include "link/phone/FileTree.h"
#include "shell/PhoneTreeHost.h"
#include "shell/SectionForms.h"
#include "shell/TreePhone.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

// The services a phone's nodes carry; only their identity matters here.
struct TFakeService
{
    QString Name;
};

// Held by value in the phone's Groups: adding to that list may move its entries, so the address of
// one is good only while the list stays as it is.
struct TFakeCallerGroup
{
    int Number = 0;
    QString Name;
    bool Changed = false;
};

struct TFakeFolder
{
    quint32 Id = 0;
    int Kind = 3; // 2 service, 3 folder
    QString Name;
    int Count = 0;
    int Unread = 0;
};

// Questions with a body here are answered straight from the fields, with no check that the fields
// agree with each other. A test that needs a consistent phone has to set each related field
// itself.
class TTreeFakePhone : public ITreePhone
{
public:
    TTreeFakePhone(QString imei, QString alias, QString model = QStringLiteral("N95"));

    QString IMEI;
    QString Alias;
    QString Model;
    // Not derived from Model: a phone made with another model text still reports 95 until this is
    // set too.
    int ModelNumber = 95;
    bool Connected = true;
    bool Locked = false;
    // An empty text means that the phone has no password, since HasPassword looks at nothing else.
    QString Password;
    bool Modified = false;
    bool Transaction = false;
    bool Busy = false;
    bool DataDir = true;
    // True from the start, so AllDataLoaded holds unless a test clears this first.
    bool Loaded = true;
    int LoadCount = 0;
    bool FailLoad = false;
    int BuildCount = 0;
    int UpdateCount = 0;
    bool HasMemoryCardDrive = false;

    // Options of the subtree.
    bool WithCalendar = true;
    // HasCalendar looks at WithCalendar alone, so clearing this leaves its answer unchanged.
    bool WithToDo = true;
    bool WithPriorities = true;
    QList<TFakeCallerGroup> Groups;
    QList<TFakeFolder> Folders;

    // Facts for marks and counts.
    bool ContactsChanged = false;
    // Set apart from the Changed flags in Groups: marking one group there does not make
    // CallerGroupsModified true.
    bool GroupsChanged = false;
    QList<int> GroupsInUse;
    bool CalendarChanged = false;
    QList<int> ChangedKinds;
    bool ProfileChanged = false;
    int DeletedMessages = 0;
    // Nothing ties this to DeletedMessages; a test keeps it no larger than that count if it wants
    // believable numbers.
    int UnreadDeletedMessages = 0;

    // Each phone has its own set of these members, so the same service of two phones has two
    // different addresses. They last exactly as long as the phone.
    TFakeService Contacts{QStringLiteral("contacts")};
    TFakeService Calendar{QStringLiteral("calendar")};
    TFakeService ToDo{QStringLiteral("to-do")};
    TFakeService Files{QStringLiteral("files")};
    TFakeService Profiles{QStringLiteral("profiles")};
    TFakeService Messages{QStringLiteral("messages")};
    TFakeService Log{QStringLiteral("log")};
    TFakeService Apps{QStringLiteral("apps")};

    // The phone's file tree: "c:\", "c:\Images\" with two files, "e:\".
    std::unique_ptr<TFileTreeItem> FileRoot;
    // Plain pointers that own nothing and start as null; FileRoot is the owning one. They must not
    // be used once the items they point to are gone.
    TFileTreeItem *DriveC = nullptr;
    TFileTreeItem *ImagesFolder = nullptr;
    TFileTreeItem *DriveE = nullptr;
    TFileTreeItem *PictureFile = nullptr;
    TFileTreeItem *ReadOnlyFile = nullptr;

    // Gallery folder nodes under each media root, in images, sounds, videos order.
    QList<TTreeNode *> GalleryFolderNodes;
    // Borrowed pointers as well: clearing the list deletes no node, and a node deleted elsewhere
    // leaves a stale entry here.
    QList<TTreeNode *> GroupNodes;
    QList<TTreeNode *> FolderNodes;

    TNodeTree *Tree = nullptr;
    TPhoneNodes PhoneNodes;

    QString GetIMEI() const override { return IMEI; }
    QString GetAlias() const override { return Alias; }
    QString GetPhoneModel() const override { return Model; }
    // Fixed, unlike GetPhoneModel, which follows the Model field.
    QString GetModel() const override { return QStringLiteral("RM-159"); }
    QString GetSW() const override { return {}; }
    QString GetSWDate() const override { return {}; }
    QString GetNetworkText() const override { return {}; }
    bool HasPassword() const override { return !Password.isEmpty(); }
    bool IsWinCE() const override { return false; }
    bool HasContacts() const override { return true; }
    bool HasMessages() const override { return true; }
    bool HasCalendar() const override { return WithCalendar; }
    void UpdateNodeCaption() override {}
    // Does not touch Connected: a test that wants the phone gone clears that field itself.
    void Disconnect() override {}
    int GetModelNumber() const override { return ModelNumber; }
    bool IsConnected() const override { return Connected; }
    bool IsLocked() const override { return Locked; }
    void SetLocked(bool locked) override { Locked = locked; }
    QString GetPassword() const override { return Password; }
    bool IsModified() const override { return Modified; }
    bool InTransaction() const override { return Transaction; }
    bool IsBusy() const override { return Busy; }
    // Only keeps the pointer. No node is added or removed by this call, and the tree stays the
    // property of whoever passed it.
    void SetTree(TNodeTree *tree) override { Tree = tree; }
    void BuildPhoneTree() override;
    // Counts the request and leaves the nodes as they are, so a test can tell that an update was
    // asked for but sees no new captions from it.
    void UpdatePhoneTree() override { ++UpdateCount; }
    // Gives a reference to the phone's own record, so a caller that keeps it sees later changes,
    // and must drop it before the phone goes.
    const TPhoneNodes &Nodes() const override { return PhoneNodes; }
    bool HasDataDir() const override { return DataDir; }
    bool AllDataLoaded() const override { return Loaded; }
    void LoadData() override;

    std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &object) const override;
    QString GetDeletedItemsCountText() const override;
    int CountDeletedMessages() const override { return DeletedMessages; }
    int CountUnreadDeletedMessages() const override { return UnreadDeletedMessages; }
    bool ContactsModified() const override { return ContactsChanged; }
    bool CallerGroupsModified() const override { return GroupsChanged; }
    bool IsGroupInUse(int group) const override { return GroupsInUse.contains(group); }
    std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &object) const override;
    bool CalendarModified() const override { return CalendarChanged; }
    // The node is ignored: a kind in ChangedKinds counts as changed whichever node is asked about.
    bool HasChangedEntries(const TNodeObject &, int kind) const override { return ChangedKinds.contains(kind); }
    bool ProfilesChanged() const override { return ProfileChanged; }
    TFileTreeItem *GetFileTreeRoot() const override { return FileRoot.get(); }
    int GetDriveKind(const TFileTreeItem *item) const override;
    bool HasMemoryCard() const override { return HasMemoryCardDrive; }

private:
    TTreeNode *Add(TTreeNode *parent, const QString &caption, int kind, TNodeObject data);
};

// Owns the phones through pointers, so a phone keeps its address when the vector grows. Removing
// one leaves stale any pointer to it in the host's Current or AttachedPhones.
class TTreeFakePhoneList : public ITreePhoneList
{
public:
    std::vector<std::unique_ptr<TTreeFakePhone>> Phones;

    TTreeFakePhone *Add(const QString &imei, const QString &alias);
    int Count() const override { return int(Phones.size()); }
    ITreePhone *GetPhone(int index) const override
    {
        // The range is checked before the cast to size_t, where -1 would turn into a huge index.
        // With two phones, 0 and 1 give a phone, while -1 and 2 give null.
        return index >= 0 && index < Count() ? Phones[size_t(index)].get() : nullptr;
    }
};

class TTreeFakeHost : public IPhoneTreeHost
{
public:
    TTreeFakePhoneList List;
    bool IsClosing = false;
    bool HandlerRunning = false;
    int TreeEvents = 0;
    // Read and written through the interface, so a test can set it to pretend that a switch is
    // under way, or check that it was put back afterwards.
    bool Switching = false;
    ITreePhone *Current = nullptr;
    bool Mark = true;
    QObject *Window = nullptr;
    QMenu *Popup = nullptr;

    // The password dialog: the text to type, or nothing for Cancel.
    std::optional<QString> TypedPassword;
    int PasswordQuestions = 0;
    QStringList Errors;
    QStringList Failures;
    // Keeps each state in order instead of the last one, so a repeated or swapped call shows up.
    QList<bool> FinderStates;
    QStringList ProgressTexts;
    int ProgressHidden = 0;
    int StatusBarUpdates = 0;
    QList<QWidget *> ActiveForms;
    QList<ITreePhone *> AttachedPhones;

    bool Closing() const override { return IsClosing; }
    bool PhoneHandlerRunning() const override { return HandlerRunning; }
    int TreeEventsCount() const override { return TreeEvents; }
    bool SectionSwitchRunning() const override { return Switching; }
    void SetSectionSwitchRunning(bool running) override { Switching = running; }
    ITreePhone *Phone() const override { return Current; }
    void SetPhone(ITreePhone *phone) override { Current = phone; }
    // The method is const but the interface wants a changeable list. The cast holds only while the
    // host object itself is not declared const.
    ITreePhoneList *Phones() const override { return const_cast<TTreeFakePhoneList *>(&List); }
    bool MarkChanged() const override { return Mark; }
    QObject *MessageWindow() const override { return Window; }
    QMenu *PhoneTreePopupMenu() const override { return Popup; }
    void UpdateStatusBar() override { ++StatusBarUpdates; }
    void AttachPhone(ITreePhone *phone) override { AttachedPhones.append(phone); }
    void ActiveSectionFormChanged(QWidget *form) override { ActiveForms.append(form); }
    bool AskPassword(const QString &, QString &password) override
    {
        // Counted before the answer, so a cancelled dialog counts too.
        ++PasswordQuestions;
        // Cancel leaves the caller's `password` untouched. An empty text is not Cancel: it is
        // handed over and the answer is true.
        if (!TypedPassword)
            return false;
        password = *TypedPassword;
        return true;
    }
    void ShowError(const QString &text) override { Errors.append(text); }
    void ReportFailure(const QString &className, const QString &message) override
    {
        // Joined into one text for easy comparing: class "EAbort" and message "stop" give
        // "EAbort:stop".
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

    // Shared by all forms of the process, so the values carry over from one test to the next. Set
    // them back, or compare with the value before.
    static int Created;
    static int Alive;

    int Key;
    bool IsIdle = true;
    int Reused = 0;
    int Updates = 0;
    int Targets = 0;
    int Closings = 0;
    // SectionPhone answers from this. SectionReused and SectionUpdate only count and drop their
    // target, so they never change which phone the form names.
    TSectionTarget LastTarget;
    QList<int> Messages;
    QMenu *OwnPopup = nullptr;
    // Thrown from SetSectionTarget while set.
    bool FailOnTarget = false;

    bool Idle() const override { return IsIdle; }
    ITreePhone *SectionPhone() const override { return LastTarget.Phone; }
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
