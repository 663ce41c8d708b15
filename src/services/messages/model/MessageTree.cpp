// The local message tree: lookups, additions and merges, removals, moves,
// folder kinds and counts, and the standard folders.

#include "services/messages/model/MessageTree.h"

#include "link/core/DateTimeValue.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/core/SafeFileName.h"
#include "link/core/DisplayTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

// Dates match as the windows show them: to the second.
QString DateTimeToStr(TDateTime value)
{
    return DecodeDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

TMessageTree::TMessageTree() : Folders(std::make_unique<TMsgFolders>()) {}

TMessageTree::~TMessageTree() = default;

TMessageData *TMessageTree::GetEntry(int index) const
{
    // The range test comes before the cast, as a negative index would turn into a huge size_t.
    // Callers may pass the -1 of a failed lookup and get null.
    return index >= 0 && index < GetCount() ? Entries[size_t(index)].get() : nullptr;
}

// Narrows the search by id, then compares addresses, so an equal copy of an entry is not found.
// The id is read through the pointer: the entry must still exist, and its id must be the one it
// was indexed under.
int TMessageTree::IndexOfEntry(const TMessageData *entry) const
{
    if (!entry)
        return -1;
    if (const std::vector<int> *positions = Positions(entry->Message.Id)) {
        for (int index : *positions) {
            if (Entries[size_t(index)].get() == entry)
                return index;
        }
    }
    return -1;
}

// Compares addresses only and reads nothing through the pointer, at the price of a walk over all
// entries. That makes it the test for a pointer whose entry may be gone, where IndexOfEntry would
// already read the id.
bool TMessageTree::HoldsEntry(const TMessageData *entry) const
{
    return entry && std::any_of(Entries.cbegin(), Entries.cend(), [entry](const auto &e) { return e.get() == entry; });
}

// Maps each id to all positions that carry it, as ids need not be unique. Positions are pushed in
// rising order, so a lookup that takes the first match takes the earliest entry.
void TMessageTree::ReindexEntries()
{
    Index.clear();
    for (int i = 0; i < GetCount(); ++i)
        Index[Entries[size_t(i)]->Message.Id].push_back(i);
    IndexStale = false;
}

// The result points into Index and holds only until Index changes: a rebuild or a newly stored
// entry can invalidate it. Null means that no entry has the id.
const std::vector<int> *TMessageTree::Positions(qint32 id) const
{
    // Removals only set the flag, and the first lookup afterwards pays for the rebuild. Several
    // removals in a row without a lookup between them cost one rebuild.
    if (IndexStale)
        const_cast<TMessageTree *>(this)->ReindexEntries();
    const auto it = Index.constFind(id);
    return it == Index.cend() ? nullptr : &it.value();
}

// Entries of kind mekNone are passed over, so an id can have positions in the index and still give
// null here. Among several usable entries with one id the earliest wins.
TMessageData *TMessageTree::FindEntry(qint32 id) const
{
    if (const std::vector<int> *positions = Positions(id)) {
        for (int index : *positions) {
            TMessageData *entry = Entries[size_t(index)].get();
            if (entry->Message.GetEntryKind() != mekNone)
                return entry;
        }
    }
    return nullptr;
}

// An id alone does not settle identity: the mtm kind must agree too, and the store paths unless
// one of them is unknown. A record with path "A" matches a stored "A" or an empty path, but not
// "B". Unlike FindEntry it does not skip entries of kind mekNone.
int TMessageTree::FindSameEntry(const TMessageData &record) const
{
    const TBasicMessage &other = record.Message;
    if (const std::vector<int> *positions = Positions(other.Id)) {
        for (int index : *positions) {
            const TBasicMessage &m = Entries[size_t(index)]->Message;
            if (m.GetMtmKind() == other.GetMtmKind()
                && (m.PhoneFolder == other.PhoneFolder || m.PhoneFolder.isEmpty() || other.PhoneFolder.isEmpty()))
                return index;
        }
    }
    return -1;
}

// Looks for the same message under another id, so it cannot use the index and compares every entry
// of the folder by content. A folder that is missing or whose State is not 0 gives -1 without a
// search.
int TMessageTree::FindDuplicate(const TMessageData &record, qint32 folderId) const
{
    const TMessageData *folder = FindEntry(folderId);
    if (!folder || folder->State != 0)
        return -1;
    const QString date = DateTimeToStr(record.Message.Date);
    // Store paths are compared only when neither of them names its own message's id. If one does,
    // differing paths prove nothing, and the texts and the date decide.
    const bool ownPath = record.Message.PhoneFolderNamesId();
    for (int i = 0; i < GetCount(); ++i) {
        const TMessageData &entry = *Entries[size_t(i)];
        if (entry.ParentId != folderId || entry.State != record.State)
            continue;
        // A message written back gets a new id, and with it a new folder.
        if (!ownPath && !entry.Message.PhoneFolderNamesId()
            && entry.Message.PhoneFolder != record.Message.PhoneFolder)
            continue;
        if (WideCompareText(entry.Message.Description, record.Message.Description) != 0)
            continue;
        // Two answers of one text in one second differ by their sender (or
        // recipients) and may by the rest of their text.
        if (WideCompareText(entry.Message.Details, record.Message.Details) != 0
            || entry.Message.Body != record.Message.Body)
            continue;
        // The date is turned into text last, only for entries that passed all the other tests.
        if (DateTimeToStr(entry.Message.Date) == date)
            return i;
    }
    return -1;
}

// For records that do not come from the cache: the stored entry ends up with Saved off, so IsSaved
// reports that there is something to write.
int TMessageTree::AddOrUpdateEntry(std::unique_ptr<TMessageData> record, bool update)
{
    return StoreEntry(std::move(record), update, false);
}

// For records read from the cache: the entry counts as saved already, and its deleted mark is
// taken over from the record.
int TMessageTree::MergeEntry(std::unique_ptr<TMessageData> record, bool update)
{
    return StoreEntry(std::move(record), update, true);
}

// Takes ownership of the record and returns the position of the stored entry, or -1 if the record
// was refused. A new entry is the record itself; for an update its values are copied into the
// existing object, so pointers to that entry stay good and the record is destroyed on return.
int TMessageTree::StoreEntry(std::unique_ptr<TMessageData> record, bool update, bool fromCache)
{
    if (!record)
        return -1;
    // A cache line that names no kind of entry is no entry, and changes none
    // it would update: the entry would be written and not read back.
    if (fromCache && record->Message.GetEntryKind() == mekNone)
        return -1;
    // An entry is never its own child, whatever a damaged store says: the
    // folder views would show it inside itself and count it twice.
    // Every time it lists itself, not only the first.
    if (record->Children.IndexOf(record->Message.Id) >= 0) {
        while (record->Children.IndexOf(record->Message.Id) >= 0)
            record->Children.Remove(record->Message.Id);
        // The count is redone only if a self-reference was taken out. Otherwise the record's own
        // ChildCount stands, even where it differs from the length of Children.
        record->ChildCount = quint16(record->Children.Count());
    }
    const int same = update ? FindSameEntry(*record) : -1;
    if (same < 0) {
        // With `update` off the search for an existing entry is skipped and the entry is always
        // appended, marked as modified. With `update` on, an entry that had no match is new but
        // not modified.
        record->Modified = !update;
        record->Saved = fromCache;
        Entries.push_back(std::move(record));
        const int index = GetCount() - 1;
        // A current index is extended by the new position, the highest so far, which keeps the
        // list for its id in rising order. A stale index is left alone, since the next lookup
        // rebuilds it whole.
        if (!IndexStale)
            Index[Entries.back()->Message.Id].push_back(index);
        return index;
    }
    // The match was made by id, so the entry keeps its place in Index and no reindexing is needed.
    TMessageData &entry = *Entries[size_t(same)];
    entry.Message.CopyFrom(record->Message);
    // A moved entry whose new store path the phone did not tell yet takes it
    // from the first read that does.
    if (entry.Message.PhoneFolder.isEmpty())
        entry.Message.PhoneFolder = record->Message.PhoneFolder;
    entry.ParentId = record->ParentId;
    entry.ChildCount = record->ChildCount;
    entry.FolderKind = record->FolderKind;
    entry.Children.Assign(record->Children);
    entry.SetState(record->State);
    // The cache does not keep what the last phone read saw.
    if (!fromCache)
        entry.SeenMark = record->SeenMark;
    entry.Modified = false;
    // The deleted mark is the user's bookkeeping: a read of the phone keeps
    // it; a cache line brings the mark it was kept with.
    if (fromCache)
        entry.MarkedDeleted = record->MarkedDeleted;
    entry.Saved = fromCache;
    return same;
}

// Only sets the mark; the entry stays in the tree and in its parent's list. FolderKind is not
// touched here, and CountChildren and CountDeletedTotals go by that field, while
// CountFolderMessages goes by the mark.
void TMessageTree::MarkDeleted(int index)
{
    if (TMessageData *entry = GetEntry(index)) {
        entry->MarkedDeleted = true;
        // The changed mark has to reach the cache, and IsSaved looks at this flag.
        entry->Saved = false;
    }
}

void TMessageTree::UnmarkDeleted(int index)
{
    if (TMessageData *entry = GetEntry(index)) {
        entry->MarkedDeleted = false;
        entry->Saved = false;
    }
}

bool TMessageTree::IsInMessagesDir(const QString &localPath) const
{
    return IsInMessagesDir(MessagesDir(), localPath);
}

// Accepts only files lying directly in the folder. `messagesDir` must be a clean path ending in a
// slash, because the cleaned parent plus "/" is compared with it as text. With "/c/msgs/", the
// path "/c/msgs/a.jpg" passes, "/c/msgs/sub/a.jpg" fails, and "/c/msgs/../a.jpg" is cleaned to
// "/c/a.jpg" first and fails too.
bool TMessageTree::IsInMessagesDir(const QString &messagesDir, const QString &localPath)
{
    const QString &folder = messagesDir;
    if (localPath.isEmpty() || folder.isEmpty())
        return false;
    const QFileInfo info(QDir::cleanPath(localPath));
    return info.isAbsolute() && QDir::cleanPath(info.path()) + QLatin1Char('/') == folder
           && IsSafeFileName(info.fileName());
}

// Takes the entry out of the tree and deletes its local file if that lies in the messages folder.
// The parent's child list is left to the caller, as DeleteEntryTree shows. An index out of range
// does nothing.
void TMessageTree::RemoveEntryAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    const QString localFile = Entries[size_t(index)]->Message.LocalFile;
    // The path came from a file others may have written: delete only our own
    // copies, never a file elsewhere that a path names.
    if (IsInMessagesDir(localFile) && QFileInfo(localFile).isFile())
        QFile::remove(localFile);
    // The entry is kept in Removed, not destroyed: pointers to it stay usable for now, and a list
    // that is not empty makes IsSaved answer false.
    Removed.push_back(std::move(Entries[size_t(index)]));
    Entries.erase(Entries.begin() + index);
    // Every entry behind the gap moved down by one, so the stored positions no longer fit.
    IndexStale = true;
}

// Changes only the two parents' child lists and counts; the moved entry's own ParentId is not set
// here. The child can be listed under a new id in the new folder. If the old parent does not list
// `id`, nothing changes; if the new parent is unknown, the id is only taken out of the old one.
void TMessageTree::MoveEntryLocal(qint32 id, qint32 oldParentId, qint32 newChildId, qint32 newParentId)
{
    TMessageData *oldParent = FindEntry(oldParentId);
    if (!oldParent || oldParent->ChildCount == 0)
        return;
    const int at = oldParent->Children.IndexOf(id);
    if (at < 0)
        return;
    oldParent->Children.Delete(at);
    oldParent->ChildCount = quint16(oldParent->Children.Count());
    if (TMessageData *newParent = FindEntry(newParentId)) {
        newParent->Children.Add(newChildId);
        newParent->ChildCount = quint16(newParent->Children.Count());
    }
}

// Works in two passes without recursion: first all ids below the entry are gathered, then the
// entries are removed. Gathering must be complete first, since a removed entry is no longer found
// by its id and its children could not be reached.
void TMessageTree::DeleteEntryTree(TMessageData *entry)
{
    if (!entry)
        return;
    QList<qint32> ids{entry->Message.Id};
    QList<qint32> parents{entry->ParentId};
    // `ids` is both the result and the queue, growing while it is walked. If 10 lists 11 and 12,
    // and 11 lists 13, it becomes 10, 11, 12, 13.
    for (int i = 0; i < ids.size(); ++i) {
        // The first entry is used by its pointer: a lookup by id could return another entry with
        // the same id, or none if its kind is mekNone.
        const TMessageData *node = i == 0 ? entry : FindEntry(ids[i]);
        if (!node)
            continue;
        for (qint32 child : node->Children.Values()) {
            // A damaged tree may name an entry twice or itself.
            if (!ids.contains(child)) {
                ids.append(child);
                parents.append(node->Message.Id);
            }
        }
    }
    for (int i = 0; i < ids.size(); ++i) {
        // The try stands inside the loop, so an entry that fails is traced and the remaining ones
        // are still removed.
        try {
            TMessageData *node = i == 0 ? entry : FindEntry(ids[i]);
            if (!node)
                continue;
            const qint32 parentId = node->ParentId;
            RemoveEntryAt(IndexOfEntry(node));
            // The parent is the one the entry itself names, which can differ from the folder that
            // listed it. For the top entry this cleans the list of a folder that stays; below it,
            // the parent has mostly been removed already and the lookup gives null.
            if (TMessageData *parent = FindEntry(parentId)) {
                parent->Children.Remove(ids[i]);
                parent->ChildCount = quint16(parent->Children.Count());
            }
        } catch (const std::exception &) {
            TraceCaughtException("T7650Messages.DeleteEntryTree");
        }
    }
}

// Drops the entries without deleting their local files. Removed is left as it is, so a tree
// emptied after removals still does not count as saved.
void TMessageTree::Clear()
{
    Entries.clear();
    Index.clear();
    IndexStale = false;
}

// The order of the tests decides. Entries directly below the root or the local service are settled
// before the deleted mark is looked at, so a marked user folder there remains a user folder. For
// anything deeper the mark comes first: a marked message in the inbox is mfkDeleted, not mfkInbox.
int TMessageTree::GetFolderKind(const TMessageData &entry) const
{
    if (!Folders)
        return mfkNone;
    const int kind = entry.Message.GetEntryKind();
    if (entry.ParentId == msgRootId)
        return kind == mekService ? mfkService : mfkNone;
    if (entry.ParentId == msgLocalServiceId) {
        switch (entry.Message.Id) {
        case msgInboxId: return mfkInbox;
        case msgOutboxId: return mfkOutbox;
        case msgDraftsId: return mfkDrafts;
        case msgSentId: return mfkSent;
        case msgMyFoldersId: return mfkMyFolders;
        default: return kind == mekFolder ? mfkUserFolder : mfkNone;
        }
    }
    if (entry.MarkedDeleted)
        return mfkDeleted;
    switch (entry.ParentId) {
    case msgInboxId: return mfkInbox;
    case msgOutboxId: return mfkOutbox;
    case msgDraftsId: return mfkDrafts;
    case msgSentId: return mfkSent;
    // A folder here is one of the user's own, while a message lying directly in "My folders" takes
    // the kind of that folder.
    case msgMyFoldersId: return kind == mekFolder ? mfkUserFolder : mfkMyFolders;
    default: break;
    }
    // Deeper levels take the parent's stored FolderKind instead of working it out again. There is
    // no recursion, but the parent's kind must have been set before its children are asked about.
    const TMessageData *parent = FindEntry(entry.ParentId);
    if (parent && parent != &entry) {
        const int parentKind = parent->FolderKind;
        if (parentKind == mfkMyFolders || parentKind == mfkUserFolder)
            return mfkUserFolder;
    }
    return mfkNone;
}

// Goes by the ParentId of each entry and not by the folder's child list, so the folder itself need
// not be in the tree. CountFolderMessages requires both to agree, so the two can differ while a
// listing is out of date.
TFolderCounts TMessageTree::CountChildren(qint32 folderId) const
{
    TFolderCounts counts;
    for (const auto &entry : Entries) {
        if (entry->ParentId == folderId && entry->Message.GetEntryKind() == mekMessage
            && entry->FolderKind != mfkDeleted) {
            ++counts.Messages;
            if (entry->Message.UnreadFlag)
                ++counts.Unread;
        }
    }
    return counts;
}

// Selects the same entries as CountChildren and adds up their sizes as well; the unread figures
// are part of the totals, not in addition to them.
TFolderTotals TMessageTree::GetFolderTotals(qint32 folderId) const
{
    TFolderTotals totals;
    for (const auto &entry : Entries) {
        if (entry->ParentId == folderId && entry->Message.GetEntryKind() == mekMessage
            && entry->FolderKind != mfkDeleted) {
            ++totals.Messages;
            totals.Size += entry->Message.Size;
            if (entry->Message.UnreadFlag) {
                ++totals.Unread;
                totals.UnreadSize += entry->Message.Size;
            }
        }
    }
    return totals;
}

int TMessageTree::CountFolderMessages(qint32 folderId, bool onlyUnread) const
{
    const TMessageData *folder = FindEntry(folderId);
    if (!folder)
        return 0;
    int count = 0;
    // A message moved on the phone whose new folder was read since names its
    // new parent, while this listing, not read again, still names it.
    for (qint32 id : folder->Children.Values()) {
        const TMessageData *child = FindEntry(id);
        if (child && child->ParentId == folderId && child->Message.GetEntryKind() == mekMessage
            && !child->MarkedDeleted && (!onlyUnread || child->Message.UnreadFlag))
            ++count;
    }
    return count;
}

// As in CountFolderMessages, a child must be listed by the folder and name it as its parent, so a
// moved message is not added to its old folder. An unknown folder has size 0.
qint64 TMessageTree::GetFolderSize(qint32 folderId, bool onlyUnread) const
{
    const TMessageData *folder = FindEntry(folderId);
    if (!folder)
        return 0;
    qint64 size = 0;
    for (qint32 id : folder->Children.Values()) {
        const TMessageData *child = FindEntry(id);
        if (child && child->ParentId == folderId && child->Message.GetEntryKind() == mekMessage
            && (!onlyUnread || child->Message.UnreadFlag))
            size += child->Message.Size;
    }
    return size;
}

// Covers the whole tree, whichever folder the entries lie in. The entry kind is not tested, so
// Messages counts everything whose stored FolderKind is mfkDeleted.
TFolderCounts TMessageTree::CountDeletedTotals() const
{
    TFolderCounts counts;
    for (const auto &entry : Entries) {
        if (entry->FolderKind == mfkDeleted) {
            ++counts.Messages;
            if (entry->Message.UnreadFlag)
                ++counts.Unread;
        }
    }
    return counts;
}

int TMessageTree::CountAttachments() const
{
    int count = 0;
    for (const auto &entry : Entries)
        count += entry->Message.GetEntryKind() == mekAttachment ? 1 : 0;
    return count;
}

// Follows the links one level only: what a linked entry links to in turn is not added. Linked ids
// without an entry add nothing.
qint64 TMessageTree::GetTotalSize(const TMessageData &entry) const
{
    qint64 size = entry.Message.Size;
    for (qint32 id : entry.LinkedIds.Values()) {
        if (const TMessageData *linked = FindEntry(id))
            size += linked->Message.Size;
    }
    return size;
}

// A removed entry leaves nothing behind in Entries that could be marked unsaved, so Removed is
// asked first. An empty tree without removals counts as saved.
bool TMessageTree::IsSaved() const
{
    if (!Removed.empty())
        return false;
    for (const auto &entry : Entries) {
        if (!entry->Saved)
            return false;
    }
    return true;
}

// Builds new entries and leaves the tree unchanged. Parents come before their children, which
// AddMissingStandardFolders relies on when it looks up each folder's parent. The result has six
// entries, or seven where the model has "My folders".
std::vector<std::unique_ptr<TMessageData>> TMessageTree::StandardFolders() const
{
    std::vector<std::unique_ptr<TMessageData>> folders;
    const bool myFolders = !IsUIQModel(ModelNumber) && !IsModel9x00Or77x0(ModelNumber);

    auto root = std::make_unique<TMessageData>();
    root->Message.Id = msgRootId;
    root->ParentId = 1;
    root->Message.SetEntryKind(mekRoot);
    root->Children.Add(msgLocalServiceId);
    root->ChildCount = 1;
    folders.push_back(std::move(root));

    auto local = std::make_unique<TMessageData>();
    local->Message.Id = msgLocalServiceId;
    local->ParentId = msgRootId;
    local->Message.SetEntryKind(mekFolder);
    local->Message.Details = QStringLiteral("Local");
    for (qint32 id : {msgInboxId, msgOutboxId, msgDraftsId, msgSentId})
        local->Children.Add(id);
    if (myFolders)
        local->Children.Add(msgMyFoldersId);
    local->ChildCount = quint16(local->Children.Count());
    folders.push_back(std::move(local));

    QList<qint32> ids{msgInboxId, msgOutboxId, msgDraftsId, msgSentId};
    if (myFolders)
        ids << msgMyFoldersId;
    for (qint32 id : std::as_const(ids)) {
        auto folder = std::make_unique<TMessageData>();
        folder->ParentId = msgLocalServiceId;
        folder->Message.Id = id;
        folder->Message.SetEntryKind(mekFolder);
        folder->Message.Details = StandardFolderName(id);
        // GetFolderKind decides by parent and id, so both must be set before this call.
        folder->FolderKind = quint8(GetFolderKind(*folder));
        folders.push_back(std::move(folder));
    }
    return folders;
}

void TMessageTree::CreateStandardFolders()
{
    // Six is the root, the local service and the four folders every model has. The test counts
    // entries of any sort and does not check which ones they are.
    if (GetCount() >= 6)
        return;
    try {
        // With `update` on, a folder that is already there is overwritten and its child list
        // replaced by the standard one. AddMissingStandardFolders leaves such folders as they are.
        for (auto &folder : StandardFolders())
            AddOrUpdateEntry(std::move(folder), true);
    } catch (const std::exception &) {
        TraceCaughtException("T7650Messages.CreateStandardFolders");
    }
}

void TMessageTree::AddMissingStandardFolders()
{
    try {
        for (auto &folder : StandardFolders()) {
            // Both ids are read now because the move below leaves `folder` null.
            const qint32 id = folder->Message.Id;
            const qint32 parentId = folder->ParentId;
            if (!FindEntry(id)) {
                AddOrUpdateEntry(std::move(folder), true);
                AdoptReadChildren(id);
            }
            // Done for folders that were present as well: a folder can exist while its parent's
            // list lacks it, and a walk down from the root would then miss it.
            TMessageData *parent = FindEntry(parentId);
            if (parent && parent->Children.IndexOf(id) < 0) {
                parent->Children.Add(id);
                parent->ChildCount = quint16(parent->Children.Count());
                // The parent's list has changed, so it must be written again with the next save.
                parent->Saved = false;
            }
        }
    } catch (const std::exception &) {
        TraceCaughtException("T7650Messages.AddMissingStandardFolders");
    }
}

void TMessageTree::AdoptReadChildren(qint32 folderId)
{
    // A folder put back for a line that was lost still holds what the file
    // put below it: those entries name it as their parent. Without them a
    // lost root line would hide the phone's message services until the
    // next read, and the next save would write the root without them.
    TMessageData *folder = FindEntry(folderId);
    if (!folder)
        return;
    for (const auto &entry : Entries) {
        const qint32 id = entry->Message.Id;
        // The standard children are already listed, and the last test keeps them from being added
        // twice. A root put back with just the local service, and one other service naming it as
        // parent, ends with two children.
        if (entry->ParentId == folderId && id != folderId && entry->Message.GetEntryKind() != mekNone
            && folder->Children.IndexOf(id) < 0)
            folder->Children.Add(id);
    }
    folder->ChildCount = quint16(folder->Children.Count());
}
