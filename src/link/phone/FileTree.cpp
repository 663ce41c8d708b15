// The phone file tree, its nodes and the phone path helpers.

#include "link/phone/FileTree.h"

#include "link/phone/FileTreeFrees.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

// ---- path helpers ----------------------------------------------------------

QString NormalizeFolderPath(const QString &path)
{
    // A dot anywhere in the path, not only in its last part, leaves the path as it is: "E:\Photos"
    // becomes "E:\Photos\", but "E:\v1.2\Photos" stays unclosed. Folder keys can therefore exist
    // with and without the closing backslash.
    if (path.isEmpty() || path.endsWith(QLatin1Char('\\')) || path.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('\\');
}

QString ExcludeTrailingBackslashW(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) ? path.left(path.size() - 1) : path;
}

namespace {

// A colon separates too, so the drive part is split off even when its backslash has been trimmed.
// The -1 for no separator suits the callers, which add 1 and so get the whole text as the name and
// nothing as the folder.
qsizetype LastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return i;
    }
    return -1;
}

bool LocalNameTaken(const QString &path)
{
    // A dangling link counts as taken: writing through it would land
    // wherever it points.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString ExtractPhoneFileName(const QString &path)
{
    return path.mid(LastSeparator(path) + 1);
}

// The closing backslash goes first, or a folder would be its own parent: "E:\Images\New\" gives
// "E:\Images\". A drive does come back as itself: "E:\" is trimmed to "E:", cut after the colon
// and closed again.
QString ExtractParentFolder(const QString &path)
{
    const QString trimmed = ExcludeTrailingBackslashW(path);
    return NormalizeFolderPath(trimmed.left(LastSeparator(trimmed) + 1));
}

QString MakeUniqueFileName(const QString &localPath)
{
    if (!LocalNameTaken(localPath))
        return localPath;
    const qsizetype slash = localPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = localPath.left(slash + 1);
    const QString name = localPath.mid(slash + 1);
    // The number goes before the last dot only, so a taken "a.tar.gz" becomes "a.tar[2].gz"; a
    // name without a dot gets it at its end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    // The files in a folder are finitely many, so a free number exists.
    for (quint64 n = 2;; ++n) {
        const QString candidate = folder + base + QLatin1Char('[') + QString::number(n)
                                  + QLatin1Char(']') + extension;
        if (!LocalNameTaken(candidate))
            return candidate;
    }
}

// An id of 0 stands for an unknown volume and matches every other. The relation is not transitive:
// 5 matches 0 and 0 matches 7, but 5 does not match 7.
bool SameVolume(quint32 id1, quint32 id2)
{
    return id1 == id2 || id1 == 0 || id2 == 0;
}

// The one form in which paths are compared and indexed. A key given to the ...ByKey look-ups must
// have been made here, or differences in case make it miss.
QString PathKey(const QString &path)
{
    return path.toCaseFolded();
}

bool SamePath(const QString &a, const QString &b)
{
    return PathKey(a) == PathKey(b);
}

// ---- TMobileFile -----------------------------------------------------------

void TMobileFile::Assign(const TMobileFile &other)
{
    // PathOnly is not copied; the target keeps its own.
    IsFolder = other.IsFolder;
    IsHidden = other.IsHidden;
    IsReadOnly = other.IsReadOnly;
    IsSystem = other.IsSystem;
    Size = other.Size;
    Date = other.Date;
    Path = other.Path;
    LocalPath = other.LocalPath;
    ThumbnailPath = other.ThumbnailPath;
    ViewMark = other.ViewMark;
}

QString TMobileFile::GetName() const
{
    // Without the trimming a folder's name would be empty. A drive's name is empty all the same,
    // as nothing follows the colon of "E:".
    return ExtractPhoneFileName(ExcludeTrailingBackslashW(Path));
}

// ---- TFileTreeItem ---------------------------------------------------------

TFileTreeItem::TFileTreeItem(const QString &path) : entry_(std::make_unique<TMobileFile>())
{
    entry_->Path = NormalizeFolderPath(path);
    // The node has no parent yet, so there is no index to update and the key can be set directly.
    indexKey_ = PathKey(entry_->Path);
}

std::unique_ptr<TFileTreeItem> TFileTreeItem::CreateFromFile(std::unique_ptr<TMobileFile> entry)
{
    std::unique_ptr<TFileTreeItem> node(new TFileTreeItem());
    node->SetFile(std::move(entry));
    return node;
}

namespace {

std::atomic<quint64> FreedTreeItems{0};

} // namespace

quint64 FileTreeItemsFreed()
{
    // Relaxed order is enough, because the counter publishes no other data.
    return FreedTreeItems.load(std::memory_order_relaxed);
}

TFileTreeItem::~TFileTreeItem()
{
    Clear();
    FreedTreeItems.fetch_add(1, std::memory_order_relaxed);
}

QString TFileTreeItem::GetPath() const
{
    return entry_ ? entry_->Path : QString();
}

void TFileTreeItem::SetPath(const QString &path)
{
    if (!entry_)
        entry_ = std::make_unique<TMobileFile>();
    // A path must not change without Rekey(), since the parent finds this node under the key of
    // the old path.
    entry_->Path = NormalizeFolderPath(path);
    Rekey();
}

void TFileTreeItem::SetFile(std::unique_ptr<TMobileFile> entry)
{
    entry_ = std::move(entry);
    if (entry_ && entry_->IsFolder)
        entry_->Path = NormalizeFolderPath(entry_->Path);
    Rekey();
}

QString TFileTreeItem::GetName() const
{
    return ExtractPhoneFileName(ExcludeTrailingBackslashW(GetPath()));
}

// The empty-path test has to come first: a node without an entry also reports an empty path, and
// the next test dereferences the entry. A drive is told from other folders by its length alone,
// three characters as in "E:\".
TreeItemKind TFileTreeItem::GetKind() const
{
    const QString path = GetPath();
    if (path.isEmpty())
        return tikRoot;
    if (!entry_->IsFolder)
        return tikFile;
    return path.size() == 3 ? tikDrive : tikFolder;
}

TFileTreeItem *TFileTreeItem::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return children_[std::size_t(index)].get();
}

int TFileTreeItem::IndexOfChild(const TFileTreeItem *node) const
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == node)
            return int(i);
    }
    return -1;
}

bool TFileTreeItem::IsFileNode() const
{
    // A node without an entry or without a path counts as a folder here, so it is listed in
    // subfolders_ and deep searches enter it.
    return entry_ && !entry_->IsFolder && !entry_->Path.isEmpty();
}

TFileTreeItem *TFileTreeItem::AddChild(std::unique_ptr<TFileTreeItem> node)
{
    // A node still owned elsewhere is refused; TakeChild() clears the parent and so makes a node
    // fit to be added again.
    if (!node || node->parent_)
        return nullptr;
    TFileTreeItem *raw = node.get();
    raw->parent_ = this;
    children_.push_back(std::move(node));
    IndexChild(raw);
    if (!raw->IsFileNode()) {
        // Both lists grow at the end, which keeps subfolders_ in child order.
        // FindDescendantByKey() relies on that order for which match comes first.
        subfolders_.push_back(raw);
        raw->listedAsSubfolder_ = true;
    }
    return raw;
}

// A child turned from file to folder or back: its place in the subfolder
// list follows its place among the children.
void TFileTreeItem::Relist(TFileTreeItem *child)
{
    if (child->listedAsSubfolder_) {
        subfolders_.erase(std::find(subfolders_.begin(), subfolders_.end(), child));
        child->listedAsSubfolder_ = false;
        return;
    }
    // Counts the listed siblings ahead of the child. With children file, folder A, child, folder B
    // the position is 1, between A and B.
    std::size_t position = 0;
    for (const auto &sibling : children_) {
        if (sibling.get() == child)
            break;
        if (sibling->listedAsSubfolder_)
            ++position;
    }
    subfolders_.insert(subfolders_.begin() + std::ptrdiff_t(position), child);
    child->listedAsSubfolder_ = true;
}

// Hands the node with its whole subtree to the caller. The index entry is removed by the key
// stored in the node, so that key must still be the one it was indexed under. Later children move
// down by one, which makes indexes read earlier stale.
std::unique_ptr<TFileTreeItem> TFileTreeItem::TakeChild(int index)
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    auto position = children_.begin() + index;
    std::unique_ptr<TFileTreeItem> node = std::move(*position);
    children_.erase(position);
    UnindexChild(node.get());
    if (node->listedAsSubfolder_) {
        subfolders_.erase(std::find(subfolders_.begin(), subfolders_.end(), node.get()));
        node->listedAsSubfolder_ = false;
    }
    node->parent_ = nullptr;
    return node;
}

void TFileTreeItem::DeleteChild(int index)
{
    // Dropping the returned pointer destroys the node and everything below it.
    TakeChild(index);
}

// Works through the node's own parent, so the node may sit at any depth. It is destroyed, and
// pointers to it or its subtree dangle afterwards; a node without a parent is left alone.
void TFileTreeItem::RemoveChild(TFileTreeItem *node)
{
    if (!node || !node->parent_)
        return;
    TFileTreeItem *parent = node->parent_;
    const int index = parent->IndexOfChild(node);
    if (index >= 0)
        parent->DeleteChild(index);
}

void TFileTreeItem::Clear()
{
    // The index and the subfolder list hold plain pointers, so they are emptied before the nodes
    // they point to are destroyed.
    childIndex_.clear();
    misplacedChildren_ = 0;
    subfolders_.clear();
    while (!children_.empty())
        children_.pop_back();
}

void TFileTreeItem::Rekey()
{
    if (parent_) {
        // Removal needs the old key, which is still in indexKey_; IndexChild() then replaces it
        // with the key of the new path. Setting the key beforehand would leave a stale entry in
        // the parent's index.
        parent_->UnindexChild(this);
        parent_->IndexChild(this);
        // Equal values mean a file that is listed as a subfolder or a folder that is not, and
        // Relist() flips exactly that state.
        if (listedAsSubfolder_ == IsFileNode())
            parent_->Relist(this);
    } else {
        indexKey_ = PathKey(GetPath());
    }
}

void TFileTreeItem::IndexChild(TFileTreeItem *child)
{
    child->indexKey_ = PathKey(child->GetPath());
    childIndex_.insert(child->indexKey_, child);
    // A child is misplaced when its path names another parent than this node: "E:\A\B\c.jpg"
    // directly below "E:\A\" is one. Drives below the root count as well, since a drive's parent
    // folder is the drive itself. The count lets AdoptDeeperSiblings() skip its scan when it is
    // zero.
    child->misplaced_ = PathKey(ExtractParentFolder(child->GetPath())) != indexKey_;
    if (child->misplaced_)
        ++misplacedChildren_;
}

void TFileTreeItem::UnindexChild(TFileTreeItem *child)
{
    childIndex_.remove(child->indexKey_, child);
    if (child->misplaced_)
        --misplacedChildren_;
    child->misplaced_ = false;
}

// The path is closed before the key is made, so "E:\Images" and "E:\Images\" find the same folder.
TFileTreeItem *TFileTreeItem::FindChild(const QString &path, quint32 volumeId)
{
    return FindChildByKey(PathKey(NormalizeFolderPath(path)), volumeId);
}

TFileTreeItem *TFileTreeItem::FindChildByKey(const QString &key, quint32 volumeId)
{
    TFileTreeItem *found = nullptr;
    int foundIndex = -1;
    for (auto it = childIndex_.constFind(key); it != childIndex_.cend() && it.key() == key; ++it) {
        TFileTreeItem *child = it.value();
        if (!SameVolume(child->VolumeId, volumeId))
            continue;
        if (!found) {
            found = child;
            // Finding a child's position is a linear scan, so it is put off until a second match
            // makes the order matter.
            continue;
        }
        // Two cards' nodes of one path: the first in child order wins.
        if (foundIndex < 0)
            foundIndex = IndexOfChild(found);
        const int index = IndexOfChild(child);
        if (index < foundIndex) {
            found = child;
            foundIndex = index;
        }
    }
    // The look-up also writes: a node of unknown volume takes the id it was searched with, and
    // from then on no longer matches a different card.
    if (found && found->VolumeId == 0)
        found->VolumeId = volumeId;
    return found;
}

TFileTreeItem *TFileTreeItem::FindDescendant(const QString &path, quint32 volumeId)
{
    return FindDescendantByKey(PathKey(NormalizeFolderPath(path)), volumeId);
}

// Looks through the direct children first and then through each subfolder in full, without
// comparing paths on the way. It therefore also finds nodes that do not yet sit below their proper
// folder. This node itself is never the result.
TFileTreeItem *TFileTreeItem::FindDescendantByKey(const QString &key, quint32 volumeId)
{
    if (TFileTreeItem *found = FindChildByKey(key, volumeId))
        return found;
    for (TFileTreeItem *folder : subfolders_) {
        if (TFileTreeItem *found = folder->FindDescendantByKey(key, volumeId))
            return found;
    }
    return nullptr;
}

namespace {

// The keys of the nodes a search for `key` passes: the root's, each drive or
// folder on the way (with and without its closing "\"), and `key` itself.
QStringList KeysOnTheWay(const QString &key)
{
    // For "e:\a\b.jpg" the keys are "", "e:", "e:\", "e:\a", "e:\a\" and "e:\a\b.jpg".
    QStringList keys{QString()};
    for (qsizetype slash = key.indexOf(QLatin1Char('\\')); slash >= 0;
         slash = key.indexOf(QLatin1Char('\\'), slash + 1)) {
        // After a doubled backslash the shorter text is already in the list; adding it again would
        // make FindOnWay() visit the same children twice.
        if (slash > 0 && key.at(slash - 1) != QLatin1Char('\\'))
            keys << key.left(slash);
        keys << key.left(slash + 1);
    }
    if (!key.isEmpty() && !key.endsWith(QLatin1Char('\\')))
        keys << key;
    return keys;
}

} // namespace

TFileTreeItem *TFileTreeItem::FindByPathKey(const QString &key, quint32 volumeId)
{
    // The keys are worked out once and shared by the whole recursion. Unlike
    // FindDescendantByKey(), this search can return the starting node and leaves volume ids
    // unchanged.
    return FindOnWay(key, KeysOnTheWay(key), volumeId);
}

TFileTreeItem *TFileTreeItem::FindOnWay(const QString &key, const QStringList &way, quint32 volumeId)
{
    // The volume is tested only on the node that matches, not on the folders passed on the way.
    if (indexKey_ == key && SameVolume(VolumeId, volumeId))
        return this;
    if (!indexKey_.isEmpty() && !key.startsWith(indexKey_))
        return nullptr;
    QVarLengthArray<TFileTreeItem *, 4> next;
    for (const QString &step : way) {
        // Children are picked through the index by the few keys on the way, so the cost follows
        // the depth of the path and not the number of children.
        for (auto it = childIndex_.constFind(step); it != childIndex_.cend() && it.key() == step; ++it)
            next.append(it.value());
    }
    if (next.size() > 1) {
        // The index keeps no order; the children's order decides.
        QVarLengthArray<std::pair<int, TFileTreeItem *>, 4> ordered;
        for (TFileTreeItem *child : next)
            ordered.append({IndexOfChild(child), child});
        std::sort(ordered.begin(), ordered.end());
        for (qsizetype i = 0; i < ordered.size(); ++i)
            next[i] = ordered[i].second;
    }
    for (TFileTreeItem *child : next) {
        // A branch that ends without a match is not final: when two cards have the same folder,
        // the next one is tried.
        if (TFileTreeItem *found = child->FindOnWay(key, way, volumeId))
            return found;
    }
    return nullptr;
}

TFileTreeItem *TFileTreeItem::InsertFile(std::unique_ptr<TMobileFile> entry, quint32 volumeId, bool exact)
{
    if (!entry)
        return nullptr;
    // With `exact` only direct children can be refreshed and a new node goes right here; otherwise
    // the whole subtree is searched and the node goes below its parent folder, if that is known.
    TFileTreeItem *found = exact ? FindChild(entry->Path, volumeId) : FindDescendant(entry->Path, volumeId);
    if (found) {
        if (!found->entry_) {
            found->SetFile(std::move(entry));
            return found;
        }
        TMobileFile &own = *found->entry_;
        // A path-only entry knows nothing but path and kind, so the size, date, attributes and
        // local copies already held must survive it.
        if (entry->PathOnly) {
            own.Path = entry->Path;
            own.IsFolder = entry->IsFolder;
        } else {
            // The view mark belongs to the node in the tree; Assign() would overwrite it with the
            // incoming entry's.
            const quint8 viewMark = own.ViewMark;
            own.Assign(*entry);
            own.ViewMark = viewMark;
        }
        if (own.IsFolder)
            own.Path = NormalizeFolderPath(own.Path);
        // The entry was changed directly and not through SetPath(), so the parent's index and
        // subfolder list must be brought up to date here.
        found->Rekey();
        return found;
    }

    std::unique_ptr<TFileTreeItem> node = CreateFromFile(std::move(entry));
    TFileTreeItem *place = this;
    if (!exact) {
        const QString parentFolder = ExtractParentFolder(node->GetPath());
        if (!SamePath(parentFolder, GetPath())) {
            // When the parent folder is unknown the node stays directly below this one:
            // "E:\A\B\c.jpg" inserted at a root that knows only "E:\" lands below the root, not
            // below the drive.
            if (TFileTreeItem *parent = FindDescendant(parentFolder, volumeId))
                place = parent;
        }
    }
    // The place's volume is inherited first, then a known id from the caller overrides it. Both
    // come before AdoptDeeperSiblings(), which compares the volumes.
    if (place->VolumeId != 0)
        node->VolumeId = place->VolumeId;
    if (volumeId != 0)
        node->VolumeId = volumeId;
    TFileTreeItem *made = place->AddChild(std::move(node));
    // Runs on this node and not on `place`, because entries whose folder was unknown were put
    // here.
    AdoptDeeperSiblings(made);
    return made;
}

// Entries inserted before their folder existed were placed here; once the
// folder arrives they belong below it. They move whole, with their subtrees.
void TFileTreeItem::AdoptDeeperSiblings(TFileTreeItem *folder)
{
    const QString &folderKey = folder->indexKey_;
    // The closing backslash makes the prefix test stop at a whole folder name; without it
    // "e:\ab\c.jpg" would pass as lying below "e:\a".
    if (misplacedChildren_ == 0 || !folderKey.endsWith(QLatin1Char('\\')))
        return;
    // The movers are collected first, since taking children out while walking children_ would
    // invalidate the loop.
    std::vector<TFileTreeItem *> movers;
    for (const auto &child : children_) {
        TFileTreeItem *sibling = child.get();
        // The ids must be equal here; 0 does not match every volume as it does in SameVolume().
        if (!sibling->misplaced_ || sibling == folder || sibling->VolumeId != folder->VolumeId)
            continue;
        const QString &key = sibling->indexKey_;
        if (key.size() <= folderKey.size() || !key.startsWith(folderKey))
            continue;
        bool encloses = false; // never move a node below itself
        for (TFileTreeItem *up = folder; up && up != this; up = up->parent_)
            encloses = encloses || up == sibling;
        if (!encloses)
            movers.push_back(sibling);
    }
    // The index is looked up anew for each mover because every TakeChild() shifts those behind it.
    // AddChild() then judges against the new parent whether the node is still misplaced.
    for (TFileTreeItem *sibling : movers)
        folder->AddChild(TakeChild(IndexOfChild(sibling)));
}

// Builds the path part by part and returns the node of the last one: "E:\A\b.jpg" at the root
// ensures "E:\", then "E:\A\", then the file. A path equal to this node's own returns this node.
TFileTreeItem *TFileTreeItem::AddPath(const QString &path, quint32 volumeId)
{
    if (path.isEmpty())
        return nullptr;
    const QString base = GetPath();
    // Only what lies below this node is added here: a drive never gets
    // another drive's folders, nor a copy of itself.
    if (!base.isEmpty() && !PathKey(path).startsWith(PathKey(base)))
        return nullptr;
    TFileTreeItem *node = this;
    qsizetype position = 0;
    while (position < path.size()) {
        const qsizetype slash = path.indexOf(QLatin1Char('\\'), position);
        QString prefix;
        bool isFolder = true;
        if (slash >= 0) {
            prefix = path.left(slash + 1);
            position = slash + 1;
        } else {
            prefix = path;
            position = path.size();
            // Without a closing backslash only the name can tell: a dot in the last part makes it
            // a file, no dot a folder.
            isFolder = !ExtractPhoneFileName(prefix).contains(QLatin1Char('.'));
        }
        // Parts that this node's own path already covers are passed over.
        if (prefix.size() <= base.size())
            continue;
        // A path alone never respells what the tree knows: a folder it has
        // keeps its spelling (the phone's, or that of the path that made
        // it), and a new one takes its parent's for the part they share.
        if (const TFileTreeItem *known = node->FindDescendant(prefix, volumeId))
            prefix = known->GetPath();
        else if (const QString parent = node->GetPath(); !parent.isEmpty() && prefix.size() > parent.size())
            prefix = parent + prefix.mid(parent.size());
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = isFolder ? NormalizeFolderPath(prefix) : prefix;
        entry->IsFolder = isFolder;
        entry->PathOnly = true;
        // The next part is searched and inserted from the node just reached, which keeps the
        // search to its subtree.
        node = node->InsertFile(std::move(entry), volumeId, false);
    }
    return node;
}

void TFileTreeItem::ReplacePathPrefix(const QString &oldText, const QString &newText)
{
    // An empty text is found at position 0 of every path, so the new text would be put in front of
    // each one.
    if (oldText.isEmpty())
        return;
    const QString path = GetPath();
    // Replaces the first occurrence wherever it stands in the path, and case matters. A node
    // without the text ends the walk, so its subtree is not visited.
    const qsizetype at = path.indexOf(oldText, 0, Qt::CaseSensitive);
    if (at < 0)
        return;
    // This node is renamed before its children, because each child's Rekey() compares its parent
    // folder with this node's key to decide whether it is misplaced.
    SetPath(path.left(at) + newText + path.mid(at + oldText.size()));
    for (const auto &child : children_)
        child->ReplacePathPrefix(oldText, newText);
}
