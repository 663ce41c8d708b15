#pragma once
// A known phone as the phone tree and the section switch see it, and the
// list of known phones: what a phone answers about itself and about the
// nodes it put into the tree (counts, change marks, folder facts), so the
// tree can caption, mark and open them. The phone list and each phone plug in
// here through an adapter over their own classes; tests use fakes.

#include "link/phone/NodeTree.h"
#include "shell/MainIntf.h"
#include "shell/WindowMessages.h"

#include <QString>

#include <optional>

class TFileTreeItem;

// A message folder (or service entry) a node shows.
struct TMessageFolderFacts
{
    quint32 EntryId = 0;
    // The entry's kind: 2 service, 3 folder.
    int EntryKind = 0;
    QString Name;
    int MessageCount = 0;
    int UnreadCount = 0;
    // The suffix after the name, such as "(5, 2)".
    QString CountText;
};

// A caller group a node shows.
struct TCallerGroupFacts
{
    int Number = 0;
    bool Changed = false;
};

// The main window's phone (identity, connection, transport state) with what
// the tree needs besides.
class ITreePhone : public IMainPhone
{
public:
    ~ITreePhone() override;

    virtual int GetModelNumber() const = 0;
    virtual void SetLocked(bool locked) = 0;
    // The stored password digest (32 upper-case hex digits), empty for none.
    virtual QString GetPassword() const = 0;
    // Unsaved changes in the contacts or a calendar.
    virtual bool IsModified() const = 0;
    // The phone object itself, for the section windows that work on it.
    virtual TNodeObject PhoneObject() const { return {}; }

    // The subtree: the tree the phone builds in, its building and refresh,
    // and the section nodes it keeps.
    virtual void SetTree(TNodeTree *tree) = 0;
    virtual void BuildPhoneTree() = 0;
    virtual const TPhoneNodes &Nodes() const = 0;

    // The cache: whether the phone has a folder name, whether everything
    // was read from it, and reading it (may throw).
    virtual bool HasDataDir() const = 0;
    virtual bool AllDataLoaded() const = 0;
    virtual void LoadData() = 0;

    // Facts about the objects in the phone's nodes; the defaults answer for
    // a phone without the service.
    virtual std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &) const { return {}; }
    virtual QString GetDeletedItemsCountText() const { return {}; }
    virtual int CountDeletedMessages() const { return 0; }
    virtual int CountUnreadDeletedMessages() const { return 0; }
    virtual bool CallerGroupsModified() const { return false; }
    // Some changed, deleted or speed-dial contact is in the group (-32000:
    // in no group).
    virtual bool IsGroupInUse(int) const { return false; }
    virtual std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &) const { return {}; }
    virtual bool CalendarModified() const { return false; }
    // Entries of the kind (0 to 9) in the calendar or to-do service
    // `service` have changes.
    virtual bool HasChangedEntries(const TNodeObject &, int) const { return false; }
    virtual bool ProfilesChanged() const { return false; }
    // The file manager's root item.
    virtual TFileTreeItem *GetFileTreeRoot() const { return nullptr; }
    // The kind of the drive a gallery item lies on: 1 phone memory,
    // 3 memory card, 4 ROM, 0 other.
    virtual int GetDriveKind(const TFileTreeItem *) const { return 0; }
    virtual bool HasMemoryCard() const { return false; }
};

// A phone whose subtree is its own node alone (a phone known only from its
// folder, with no services yet): alias and model, connected or not.
class TBasicTreePhone : public ITreePhone
{
public:
    int GetModelNumber() const override { return 0; }
    void SetLocked(bool) override {}
    QString GetPassword() const override { return {}; }
    bool IsModified() const override { return ContactsModified(); }
    TNodeObject PhoneObject() const override { return TNodeObject::Of(this); }
    void SetTree(TNodeTree *tree) override { tree_ = tree; }
    void BuildPhoneTree() override;
    const TPhoneNodes &Nodes() const override { return nodes_; }
    void UpdateNodeCaption() override;
    void UpdatePhoneTree() override;
    bool HasDataDir() const override { return false; }
    bool AllDataLoaded() const override { return true; }
    void LoadData() override {}

protected:
    // The phone node's caption "alias [model]" and kind by connection.
    void WriteNodeCaption();

    TNodeTree *tree_ = nullptr;
    TPhoneNodes nodes_;
};

// The known phones, which own the phones.
class ITreePhoneList
{
public:
    virtual ~ITreePhoneList();

    virtual int Count() const = 0;
    // Nullptr out of range.
    virtual ITreePhone *GetPhone(int index) const = 0;

    // The phone whose phone node is `node`.
    virtual ITreePhone *FindByNode(const TTreeNode *node) const;
    virtual ITreePhone *FindByIMEI(const QString &imei) const;
};

// The main window's list of known phones as the tree sees it: the phones
// that are tree phones.
class TKnownPhonesTreeList : public ITreePhoneList
{
public:
    explicit TKnownPhonesTreeList(IKnownPhones *phones = nullptr) : phones_(phones) {}
    void SetPhones(IKnownPhones *phones) { phones_ = phones; }
    int Count() const override;
    ITreePhone *GetPhone(int index) const override;

private:
    IKnownPhones *phones_;
};

// The node's phone: the phone whose phone node is the node's ancestor at
// level 1 (or the node itself).
ITreePhone *FindPhoneOfNode(const TNodeTree &tree, const ITreePhoneList *phones, const TTreeNode *node);

// A reference to `node` that survives a trip through the event queue; null
// for a node of no known phone.
TNodeRef MakeNodeRef(const TNodeTree &tree, const ITreePhoneList *phones, const TTreeNode *node);
// The node the reference names now, nullptr when it names nothing any more.
TTreeNode *ResolveNodeRef(const TNodeTree &tree, const ITreePhoneList *phones, const TNodeRef &ref);
