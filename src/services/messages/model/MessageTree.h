#pragma once
// TMessageTree: the local copy of a phone's message store, a flat list of
// entries that form a tree through parent ids, with the questions asked of
// it (lookups, folder kinds and counts) and the changes made to it
// (additions and merges, removals, local moves, the standard folders). It
// sends no request: the messages service (phone/n7650msg.h) is built on it,
// as the contacts service is on its container, and fills it from the phone
// and from "Messages.dat".
//
// Lookups by id go through an index, so that reading or loading a folder of
// thousands of messages stays linear; the index always answers the first
// entry in tree order, as a scan would. An entry's id is fixed once the
// entry is in the tree (change it only through ReindexEntries).

#include "services/messages/model/SymbianMsgTypes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The number of messages directly in a folder and how many are unread.
struct TFolderCounts
{
    int Messages = 0;
    int Unread = 0;
};

struct TFolderTotals
{
    int Messages = 0;
    int Unread = 0;
    qint64 Size = 0;
    qint64 UnreadSize = 0;
};

class TMessageTree
{
public:
    TMessageTree();
    virtual ~TMessageTree();
    TMessageTree(const TMessageTree &) = delete;
    TMessageTree &operator=(const TMessageTree &) = delete;

    // The phone's model number: which standard folders its tree has.
    qint32 ModelNumber = 0;
    std::unique_ptr<TMsgFolders> Folders;

    int GetCount() const { return int(Entries.size()); }
    TMessageData *GetEntry(int index) const;
    int IndexOfEntry(const TMessageData *entry) const;
    // The first entry with that id whose entry kind is not 0.
    TMessageData *FindEntry(qint32 id) const;
    int FindSameEntry(const TMessageData &record) const;
    // The entry in the folder `folderId` that holds the stored `record`
    // already: the same date to the second, state, description and details
    // (in any case), body, and the same store path where neither path names
    // its entry's id; -1 when there is none or the folder is not on the
    // phone.
    int FindDuplicate(const TMessageData &record, qint32 folderId) const;
    int AddOrUpdateEntry(std::unique_ptr<TMessageData> record, bool update);
    int MergeEntry(std::unique_ptr<TMessageData> record, bool update);
    void MarkDeleted(int index);
    void UnmarkDeleted(int index);
    // Deletes the entry's downloaded copy (only inside the phone's "Messages"
    // folder) and moves the entry to the removed list.
    void RemoveEntryAt(int index);
    void MoveEntryLocal(qint32 id, qint32 oldParentId, qint32 newChildId, qint32 newParentId);
    void DeleteEntryTree(TMessageData *entry);
    virtual void Clear();
    void ReindexEntries();
    const std::vector<std::unique_ptr<TMessageData>> &RemovedEntries() const { return Removed; }
    // Whether `entry` is one of the tree's entries; told by its address
    // alone, so a pointer to an entry the tree freed may be asked.
    bool HoldsEntry(const TMessageData *entry) const;
    void ClearRemovedEntries() { Removed.clear(); }

    int GetFolderKind(const TMessageData &entry) const;
    TFolderCounts CountChildren(qint32 folderId) const;
    TFolderTotals GetFolderTotals(qint32 folderId) const;
    int CountFolderMessages(qint32 folderId, bool onlyUnread) const;
    qint64 GetFolderSize(qint32 folderId, bool onlyUnread) const;
    TFolderCounts CountDeletedTotals() const;
    int CountDeletedItems() const { return CountDeletedTotals().Messages; }
    int CountUnreadDeletedItems() const { return CountDeletedTotals().Unread; }
    int CountAttachments() const;
    qint64 GetTotalSize(const TMessageData &entry) const;
    bool IsSaved() const;
    void CreateStandardFolders();
    // The root, the local service and the standard folders that the tree
    // lacks (a cache read in part), each listed by its parent and listing
    // the entries that name it as theirs; the entries there are left as
    // they are.
    void AddMissingStandardFolders();

    // The folder the entries' downloaded copies lie in, ending with "/";
    // empty while there is none.
    virtual QString MessagesDir() const = 0;
    // True when `localPath` names a file directly in `messagesDir` under a
    // name that stays inside it: the only downloaded-copy paths read from a
    // file that are ever opened or deleted.
    static bool IsInMessagesDir(const QString &messagesDir, const QString &localPath);

protected:
    // Adds the record or updates the first entry it matches (with `update`);
    // a record from the cache counts as saved.
    int StoreEntry(std::unique_ptr<TMessageData> record, bool update, bool fromCache);
    bool IsInMessagesDir(const QString &localPath) const;
    const std::vector<int> *Positions(qint32 id) const;
    // The root, the local service and the standard folders, new.
    std::vector<std::unique_ptr<TMessageData>> StandardFolders() const;
    // Lists in the folder every entry that names it as its parent.
    void AdoptReadChildren(qint32 folderId);

    std::vector<std::unique_ptr<TMessageData>> Entries;
    std::vector<std::unique_ptr<TMessageData>> Removed;
    // Positions in Entries by id, in tree order; rebuilt after a removal.
    mutable QHash<qint32, std::vector<int>> Index;
    mutable bool IndexStale = false;
};
