#pragma once
// The in-memory picture of a phone's file system: TMobileFile (one phone file
// or folder plus its local copies) and TFileTreeItem (one node of the tree),
// and the phone path helpers that go with them.
//
// Phone paths are wide texts in the phone's own form: a drive letter, ":",
// and backslash-separated components; folder paths end with "\", a drive's
// path is three characters ("c:\") and the root's path is empty. Paths are
// compared without regard to case, never narrowed to 8 bits.

#include "link/core/DateTimeValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// ---- path helpers ----------------------------------------------------------

// Appends "\" when the path does not end with one and holds no "." anywhere
// (a dot is taken as the sign of a file name). An empty path stays empty.
QString NormalizeFolderPath(const QString &path);
QString ExcludeTrailingBackslashW(const QString &path);
// The folder of a file or folder path, in folder form: c:\a\b\ gives c:\a\,
// c:\a\f.txt gives c:\a\.
QString ExtractParentFolder(const QString &path);
// The text after the last "\" or ":".
QString ExtractPhoneFileName(const QString &path);

// A free local file name: `localPath` itself when no file of that name
// exists, else "<base>[n]<ext>" for the first free n from 2 upwards. The
// result never names an existing file.
QString MakeUniqueFileName(const QString &localPath);

// Memory-card volume ids match when equal or when either is 0 ("any").
bool SameVolume(quint32 id1, quint32 id2);

// The key under which paths are compared: equal keys mean equal paths.
QString PathKey(const QString &path);
bool SamePath(const QString &a, const QString &b);

// ---- TMobileFile -----------------------------------------------------------

class TMobileFile
{
public:
    quint8 ViewMark = 0; // the gallery's; the tree keeps it across refreshes
    bool IsFolder = false;
    bool IsHidden = false;
    bool IsReadOnly = false;
    bool IsSystem = false;
    qint64 Size = 0;
    TDateTime Date = 0;
    QString Path;          // full phone path (folder form for folders)
    QString LocalPath;     // host path of the local copy, empty when none
    QString ThumbnailPath; // host path of the local copy's thumbnail
    bool PathOnly = false; // made from a path alone: only Path and IsFolder hold

    // Copies everything but PathOnly.
    void Assign(const TMobileFile &other);
    // The last component of Path without a trailing "\".
    QString GetName() const;
};

// ---- TFileTreeItem ---------------------------------------------------------

enum TreeItemKind : int {
    tikDrive = 1,
    tikFolder = 2,
    tikFile = 3,
    tikRoot = 4,
};

class TFileTreeItem
{
public:
    // A node whose new entry has `path` in folder form.
    explicit TFileTreeItem(const QString &path);
    // A node that owns `entry`.
    static std::unique_ptr<TFileTreeItem> CreateFromFile(std::unique_ptr<TMobileFile> entry);
    ~TFileTreeItem();

    TFileTreeItem(const TFileTreeItem &) = delete;
    TFileTreeItem &operator=(const TFileTreeItem &) = delete;

    quint32 VolumeId = 0; // memory card the node belongs to; 0 means "any"
    bool IsRead = false;   // entries read from the phone (recursively for a tree read)
    bool ScanMark = false; // used while a folder is scanned
    // The gallery media nodes under which the folder is expanded in the phone
    // tree: 0 none, 1 images, 2 sounds, 3 videos, 4 images and sounds,
    // 5 images and videos, 6 sounds and videos, 7 all three.
    quint8 ExpandedViews = 0;

    TMobileFile *Entry() const { return entry_.get(); }
    TFileTreeItem *Parent() const { return parent_; }

    QString GetPath() const;
    // PathKey of the path, kept with the node.
    const QString &GetPathKey() const { return indexKey_; }
    // Change a node's path only here (or through SetFile): the parent's
    // look-up index follows.
    void SetPath(const QString &path);
    // Takes the entry; a folder entry's path is put in folder form.
    void SetFile(std::unique_ptr<TMobileFile> entry);
    QString GetName() const;
    TreeItemKind GetKind() const;

    int GetChildCount() const { return int(children_.size()); }
    TFileTreeItem *GetChild(int index) const;
    int IndexOfChild(const TFileTreeItem *node) const;
    // Appends a node made elsewhere; the node must not have a parent.
    TFileTreeItem *AddChild(std::unique_ptr<TFileTreeItem> node);
    void DeleteChild(int index);
    // Removes `node` from its own parent's children and frees it.
    void RemoveChild(TFileTreeItem *node);
    void Clear();

    // The first direct child with the path (in folder form, any case) and a
    // matching volume; a child found with volume 0 takes over `volumeId`.
    TFileTreeItem *FindChild(const QString &path, quint32 volumeId);
    // FindChild here, then in each child folder in order.
    TFileTreeItem *FindDescendant(const QString &path, quint32 volumeId);
    // This node or the first node below it, in depth-first child order, whose
    // path key is `key` and whose volume matches `volumeId` (0: any). Only
    // nodes whose keys lead to `key` (empty, a drive or folder of it, or a
    // dotted folder without its "\") are entered, each found through its
    // parent's index, so a folder of many files costs no more than a small
    // one. Unlike FindChild, no volume id is taken over.
    TFileTreeItem *FindByPathKey(const QString &key, quint32 volumeId);

    // Places `entry` below this node and answers its node. With `exact` the
    // entry belongs directly here; otherwise it goes under its parent folder
    // when that is in the subtree. An entry whose path is there already
    // refreshes that node (its ViewMark and children stay).
    TFileTreeItem *InsertFile(std::unique_ptr<TMobileFile> entry, quint32 volumeId, bool exact);
    // Makes sure every folder of `path` exists below this node and answers
    // the node of the whole path; none for an empty path or a path that does
    // not lie below this node.
    TFileTreeItem *AddPath(const QString &path, quint32 volumeId);
    // Replaces the first occurrence of `oldText` in the paths of this node and
    // its subtree; a node whose path lacks it keeps its subtree unchanged.
    void ReplacePathPrefix(const QString &oldText, const QString &newText);

private:
    void Rekey();
    void IndexChild(TFileTreeItem *child);
    void UnindexChild(TFileTreeItem *child);
    TFileTreeItem() = default;
    bool IsFileNode() const;
    TFileTreeItem *FindChildByKey(const QString &key, quint32 volumeId);
    TFileTreeItem *FindDescendantByKey(const QString &key, quint32 volumeId);
    TFileTreeItem *FindOnWay(const QString &key, const QStringList &way, quint32 volumeId);
    void Relist(TFileTreeItem *child);
    std::unique_ptr<TFileTreeItem> TakeChild(int index);
    void AdoptDeeperSiblings(TFileTreeItem *folder);

    std::unique_ptr<TMobileFile> entry_;
    TFileTreeItem *parent_ = nullptr;
    std::vector<std::unique_ptr<TFileTreeItem>> children_;
    // Children by path key: folders on memory cards hold tens of thousands of
    // files, and every refresh looks each of them up.
    QMultiHash<QString, TFileTreeItem *> childIndex_;
    QString indexKey_;
    // Children whose parent folder is not this node's path: only they can be
    // adopted by a folder inserted later, so most inserts skip the search.
    int misplacedChildren_ = 0;
    bool misplaced_ = false;
    // The children that are not files, in child order: descendant searches
    // pass over large folders of files without touching each file.
    std::vector<TFileTreeItem *> subfolders_;
    bool listedAsSubfolder_ = false;
};
