#pragma once
// The phone tree's nodes without any window: TNodeTree keeps the node records
// (caption, kind, data object, image) in their tree and offers the operations
// through which every phone builds and refreshes its own subtree; TPhoneNodes
// is the set of section nodes a phone remembers. The main window shows the
// tree through an observer, so phones and their tests need no widgets.

#include <QMetaType>
#include <Qt>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

// A reference to the object a node shows (a phone, a service, a caller group,
// a message folder, a file-tree item, a contact ...), not owned. It remembers
// the type it was stored as, so a reader gets the object back only as that
// type and never misreads another one.
class TNodeObject
{
public:
    TNodeObject() = default;

    template <class T>
    static TNodeObject Of(T *object)
    {
        using Plain = std::remove_cv_t<T>;
        TNodeObject result;
        if (!object)
            return result;
        result.object_ = const_cast<Plain *>(object);
        result.type_ = &typeid(Plain);
        if constexpr (std::is_polymorphic_v<Plain>)
            result.classType_ = &typeid(*object);
        else
            result.classType_ = result.type_;
        return result;
    }

    // The object when it was stored as exactly T, else nullptr.
    template <class T>
    T *As() const
    {
        using Plain = std::remove_cv_t<T>;
        return type_ && *type_ == typeid(Plain) ? static_cast<T *>(object_) : nullptr;
    }

    template <class T>
    bool Is() const
    {
        return As<T>() != nullptr;
    }

    const void *Pointer() const { return object_; }
    bool IsNull() const { return object_ == nullptr; }
    explicit operator bool() const { return object_ != nullptr; }

    // The name of the object's own class (the most derived one for classes
    // with virtual functions), without namespaces; empty for no object.
    QString ClassName() const;

    // The same object, whatever type it was stored as.
    friend bool operator==(const TNodeObject &a, const TNodeObject &b) { return a.object_ == b.object_; }

private:
    void *object_ = nullptr;
    const std::type_info *type_ = nullptr;
    const std::type_info *classType_ = nullptr;
};

Q_DECLARE_METATYPE(TNodeObject)

// The item-data role under which models give the object a row shows.
inline constexpr int NodeObjectRole = Qt::UserRole + 256;

// The record of one node.
struct TNodeData
{
    QString Caption;
    // What the node is: the section window opened for it and, unless
    // ImageIndex says otherwise, its picture.
    int Kind = 0;
    TNodeObject Data;
    // Picture of the node in the tree's image list; -1: the one of Kind.
    int ImageIndex = -1;

    int GetImageIndex() const { return ImageIndex >= 0 ? ImageIndex : Kind; }
};

class TNodeTree;

class TTreeNode
{
public:
    TTreeNode(const TTreeNode &) = delete;
    TTreeNode &operator=(const TTreeNode &) = delete;

    TTreeNode *Parent() const { return parent_; }
    // Position among the parent's children.
    int Row() const { return row_; }
    int ChildCount() const { return int(children_.size()); }
    TTreeNode *Child(int row) const
    {
        return row >= 0 && row < ChildCount() ? children_[size_t(row)].get() : nullptr;
    }
    const TNodeData &Data() const { return data_; }
    bool Expanded() const { return expanded_; }

private:
    friend class TNodeTree;
    TTreeNode() = default;

    TNodeData data_;
    TTreeNode *parent_ = nullptr;
    int row_ = 0;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

// Told of every change, in the order an item model must report it.
class INodeTreeObserver
{
public:
    virtual ~INodeTreeObserver();

    virtual void NodesAboutToBeAdded(TTreeNode *parent, int first, int last) = 0;
    virtual void NodesAdded(TTreeNode *parent, int first, int last) = 0;
    // The nodes and their subtrees are still there; they go right after.
    virtual void NodesAboutToBeRemoved(TTreeNode *parent, int first, int last) = 0;
    virtual void NodesRemoved(TTreeNode *parent, int first, int last) = 0;
    virtual void ChildrenAboutToBeSorted(TTreeNode *parent) = 0;
    virtual void ChildrenSorted(TTreeNode *parent) = 0;
    virtual void NodeExpandedChanged(TTreeNode *node, bool expanded) = 0;
    // Records that may have changed (handed out by GetNodeData), reported
    // when the outermost update ends or, outside an update, once the caller
    // is back in the event loop.
    virtual void NodesChanged(const std::vector<TTreeNode *> &nodes) = 0;
    virtual void UpdateBegun() {}
    virtual void UpdateEnded() {}
};

class TNodeTree
{
public:
    // A tree with its root node (level 0) and nothing below it.
    TNodeTree();
    ~TNodeTree();
    TNodeTree(const TNodeTree &) = delete;
    TNodeTree &operator=(const TNodeTree &) = delete;

    void SetObserver(INodeTreeObserver *observer) { observer_ = observer; }

    TTreeNode *RootNode() const { return root_.get(); }

    // Brackets a run of changes: the view shows them together at the end.
    // Nested brackets count; only the outermost EndUpdate ends the update.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }

    // A new last child of `parent` (the root node when nullptr) with an empty
    // record. Nullptr when `parent` is no node of this tree.
    TTreeNode *AddChild(TTreeNode *parent);
    // The node's record, for reading or changing; the change is shown.
    // Nullptr for nullptr or a node that is gone.
    TNodeData *GetNodeData(TTreeNode *node);
    const TNodeData *GetNodeData(const TTreeNode *node) const;
    // Shows a change of the record made through an earlier GetNodeData.
    void InvalidateNode(TTreeNode *node);
    // Frees the node's subtree below it (pointers to those nodes go stale).
    void DeleteChildren(TTreeNode *node);
    // Frees the node with its subtree; not the root node.
    void DeleteNode(TTreeNode *node);

    bool GetExpanded(const TTreeNode *node) const;
    void SetExpanded(TTreeNode *node, bool expanded);

    TTreeNode *GetFirstChild(const TTreeNode *node) const;
    TTreeNode *GetLastChild(const TTreeNode *node) const;
    TTreeNode *GetNextSibling(const TTreeNode *node) const;
    TTreeNode *GetPreviousSibling(const TTreeNode *node) const;
    TTreeNode *GetParent(const TTreeNode *node) const;
    // The root node is level 0, phones level 1, their sections level 2.
    // -1 for nullptr or a node that is gone.
    int GetNodeLevel(const TTreeNode *node) const;
    int GetChildCount(const TTreeNode *node) const;
    // The ancestor at `level` (the node itself at that level); nullptr when
    // the node lies higher.
    TTreeNode *GetAncestorAtLevel(TTreeNode *node, int level) const;

    // Whether `node` is a live node of this tree. Node pointers kept
    // elsewhere go stale when their node is freed; this tells them apart.
    bool Contains(const TTreeNode *node) const;

    // The rows leading from the root node down to `node` (empty for the
    // root node), and the node such a path leads to (nullptr when the tree
    // has changed so that it leads nowhere).
    QList<int> NodePath(const TTreeNode *node) const;
    TTreeNode *NodeAtPath(const QList<int> &path, TTreeNode *from = nullptr) const;

    // Negative, 0 or positive as `a` goes before, with or after `b`.
    using TCompareNodes = std::function<int(const TTreeNode *a, const TTreeNode *b)>;
    // Orders the children of `parent` by `compare`; equal ones keep their order.
    void SortChildren(TTreeNode *parent, const TCompareNodes &compare);

private:
    void Forget(TTreeNode *node);
    void MarkChanged(TTreeNode *node);
    void FlushChanged();
    void RemoveRows(TTreeNode *parent, int first, int last);

    std::unique_ptr<TTreeNode> root_;
    std::unordered_set<const TTreeNode *> live_;
    INodeTreeObserver *observer_ = nullptr;
    int updateCount_ = 0;
    std::vector<TTreeNode *> changed_;
    std::unordered_set<const TTreeNode *> changedSet_;
    bool flushQueued_ = false;
    // Tells a queued flush that the tree it was queued for is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The section nodes a phone keeps while its subtree exists (nullptr where
// the phone's model has no such section).
struct TPhoneNodes
{
    TTreeNode *PhoneNode = nullptr;
    TTreeNode *PhonebookNode = nullptr;
    TTreeNode *AssortedNode = nullptr;
    TTreeNode *ContactsDeletedNode = nullptr;
    TTreeNode *CalendarNode = nullptr;
    TTreeNode *MeetingNode = nullptr;
    TTreeNode *MemoNode = nullptr;
    TTreeNode *AnniversaryNode = nullptr;
    TTreeNode *TaskNode = nullptr;
    TTreeNode *AppointmentNode = nullptr;
    TTreeNode *ReminderNode = nullptr;
    TTreeNode *AllDayEventNode = nullptr;
    TTreeNode *CalendarDeletedNode = nullptr;
    TTreeNode *ToDoNode = nullptr;
    TTreeNode *ToDoHighNode = nullptr;
    TTreeNode *ToDoNormalNode = nullptr;
    TTreeNode *ToDoLowNode = nullptr;
    TTreeNode *ToDoDeletedNode = nullptr;
    TTreeNode *GalleryNode = nullptr;
    TTreeNode *ImagesNode = nullptr;
    TTreeNode *SoundsNode = nullptr;
    TTreeNode *VideosNode = nullptr;
    TTreeNode *ProfilesNode = nullptr;
    TTreeNode *MessagingNode = nullptr;
    TTreeNode *MessagesDeletedNode = nullptr;
    TTreeNode *LogNode = nullptr;
    TTreeNode *AppsNode = nullptr;
};

// Node kinds the phones give their nodes; the kind of a section node picks
// the section window.
enum TNodeKind : int {
    nkMessageFolder = -1, // also gallery folders and drives
    nkPhoneDisconnected = 0,
    nkPhoneConnected = 1,
    nkPhonebook = 2,
    nkCalendar = 3,
    nkMessaging = 4,
    nkProfiles = 6,
    nkAssorted = 12,
    nkCalendarReminder = 16,
    nkCalendarAppointment = 17, // "Meeting" on some families
    nkCalendarAnniversary = 19,
    nkDeletedItems = 20,
    nkApplications = 122,
    nkCallerGroup = 123,
    nkRoot = 134,
    nkToDo = 159, // also the calendar's "Task"
    nkToDoLow = 160,
    nkToDoNormal = 161,
    nkToDoHigh = 162,
    nkCallLog = 247,
    nkCalendarAllDay = 256, // "Memo" on some families
    nkGallery = 342,
    nkSounds = 344,
    nkVideos = 345,
    nkImages = 353,
};
