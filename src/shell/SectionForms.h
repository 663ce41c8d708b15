#pragma once
// What the shell knows of the section windows: the interface every section
// window offers the section switch, the node facts the switch hands a window
// (TSectionTarget), and the narrow interfaces through which the phone tree
// takes drops from the contacts, calendar, messages and gallery windows. The
// windows depend on these; the shell never on the windows.

#include "link/phone/NodeTree.h"

#include <QList>

class IPhone;
class QMenu;
class QObject;
class TFileTreeItem;
struct TMessageFolderFacts;

// The node a section window is to show. Each section reads its own view of
// the node through the function beside its node interface (MessagesViewOf,
// CalendarEntryFilterOf, ToDoViewOf, GalleryViewOf, PhonebookViewOf), so the
// shell learns nothing of a section to switch to it.
struct TSectionTarget
{
    IPhone *Phone = nullptr;
    TTreeNode *Node = nullptr;        // the focused node
    TTreeNode *SectionNode = nullptr; // its ancestor at level 2, or itself higher up
    int Level = 0;
    TNodeData Record; // the focused node's record
    // The "Deleted items" node of its section.
    bool DeletedItems = false;
};

class ISectionForm
{
public:
    virtual ~ISectionForm();

    // No phone or refill operation runs: the window may be left.
    virtual bool Idle() const { return true; }
    virtual IPhone *SectionPhone() const { return nullptr; }

    // The window is kept for another node of its section: called first, then
    // SetSectionTarget, then SectionUpdate. A new window gets only
    // SetSectionTarget before it shows.
    virtual void SectionReused(const TSectionTarget &) {}
    virtual void SetSectionTarget(const TSectionTarget &target) = 0;
    virtual void SectionUpdate(const TSectionTarget &) {}
    // The window is about to be freed: the place to save its settings.
    virtual void SectionClosing() {}

    // A menu that replaces the tree's own for nodes with a data object while
    // this window shows (the contacts window's caller-group menu).
    virtual QMenu *PhoneTreePopupMenu() const { return nullptr; }
};

// The contacts window as a source of contacts dropped on the tree.
class IPhonebookSection
{
public:
    virtual ~IPhonebookSection();
    // The contacts grid, the source a drag of contacts comes from.
    virtual QObject *ContactsGrid() const = 0;
    // The last mouse press in the grid was a right click.
    virtual bool RightClickInGrid() const = 0;
    virtual void SetSelectedCallerGroup(int groupNumber, bool set, bool move) = 0;
    // Copies the selected contacts to the phone; the number copied.
    virtual int CopySelectedToPhone(IPhone *target, const TNodeObject &targetData) = 0;
    virtual void DeleteButtonClick() = 0;
};

// The calendar window as a source of entries dropped on the tree.
class ICalendarSection
{
public:
    virtual ~ICalendarSection();
    virtual QObject *TreeEvents() const = 0;
    virtual void CopySelectedToPhone(IPhone *target) = 0;
    virtual void MoveSelectedToPhone(IPhone *target) = 0;
};

// The messages window as a source of messages dropped on a folder.
class IMessagesSection
{
public:
    virtual ~IMessagesSection();
    virtual QObject *MsgFilesGrid() const = 0;
    // The last mouse release in the grid was a right-button one inside it.
    virtual bool RightReleasedInGrid() const = 0;
    // The message of the grid's focused row; null when it holds none.
    virtual TNodeObject FocusedMessage() const = 0;
    virtual bool CanMoveToFolder(const TNodeObject &message, const TMessageFolderFacts &folder) const = 0;
    virtual void MoveSelectedToFolder(quint32 folderEntryId) = 0;
};

// The gallery window as a source of files dropped on a folder.
class IGallerySection
{
public:
    virtual ~IGallerySection();
    virtual QObject *FilesGrid() const = 0;
    virtual QObject *ThumbsList() const = 0;
    // A file move of the window runs.
    virtual bool FileMoveRunning() const = 0;
    // The selected items of the grid or the thumbnail list.
    virtual QList<TFileTreeItem *> SelectedItems(const QObject *source) const = 0;
    virtual void MoveFilesToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) = 0;
    virtual void MoveThumbsToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) = 0;

    // The list holds a file whose read-only attribute is clear.
    static bool HasWritableFiles(const QList<TFileTreeItem *> *items);
};
