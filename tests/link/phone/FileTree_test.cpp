/*
 * Exercises a tree of phone files and folders, from its path helpers through look-up, insertion,
 * path building, removal and renaming, and finally the picking of a free local file name. The tree
 * tests build nodes through InsertFile or AddPath, keep the raw pointers returned, and compare
 * those pointers later, so identity shows whether a call reused, moved or created a node. The tree
 * keeps the nodes; a pointer is good only until its node or a folder above it is removed. Card ids
 * travel beside the paths, with 0 standing for an unknown card. The last test works on real files
 * in a temporary directory.
 */
#include "link/phone/FileTree.h"
#include "support/TestText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path is stored exactly as given, without adding a closing backslash for folders; fields not
// set here keep the defaults of TMobileFile.
std::unique_ptr<TMobileFile> Entry(const QString &path, bool folder, qint64 size = 0)
{
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = path;
    entry->IsFolder = folder;
    entry->Size = size;
    return entry;
}

// Inserts with card id 0 and the exact flag set, so the node lands directly under the given parent
// instead of under a folder searched for by path.
TFileTreeItem *AddNode(TFileTreeItem *parent, const QString &path, bool folder)
{
    return parent->InsertFile(Entry(path, folder), 0, true);
}

// root - c:\ - c:\Nokia\ - c:\Nokia\Images\ - a.jpg, b.jpg ; e:\ (card 77)
struct Tree {
    TFileTreeItem root{QString()};
    TFileTreeItem *c = nullptr;
    TFileTreeItem *nokia = nullptr;
    TFileTreeItem *images = nullptr;
    TFileTreeItem *a = nullptr;
    TFileTreeItem *b = nullptr;
    TFileTreeItem *e = nullptr;

    Tree()
    {
        // The root is constructed from an empty path alone, so its folder flag is set by hand.
        // Trees in later tests leave the flag as it is and still insert and search below their
        // root.
        root.Entry()->IsFolder = true;
        c = root.InsertFile(Entry(S("c:\\"), true), 0, true);
        nokia = c->InsertFile(Entry(S("c:\\Nokia\\"), true), 0, true);
        images = nokia->InsertFile(Entry(S("c:\\Nokia\\Images\\"), true), 0, true);
        // The sizes differ from the default 0, so a later test can tell a kept size from an
        // overwritten one.
        a = images->InsertFile(Entry(S("c:\\Nokia\\Images\\a.jpg"), false, 10), 0, true);
        b = images->InsertFile(Entry(S("c:\\Nokia\\Images\\b.jpg"), false, 20), 0, true);
        // The only node here with a card id; the others start at 0, which gives the volume tests
        // both cases.
        e = root.InsertFile(Entry(S("e:\\"), true), 77, true);
    }
};

} // namespace

TEST(FileTreePaths, HelpersFollowThePhonePathRules)
{
    // A path without a dot gains a closing backslash: "c:\Nokia\Images" becomes
    // "c:\Nokia\Images\". The dot counts anywhere in the path, so "c:\my.docs\new" stays as it is.
    // The parent of a drive is the drive itself, so a loop climbing through parents must stop when
    // the path no longer changes.
    const struct {
        const char *in, *normalized, *parent, *withoutSlash;
    } cases[] = {
        {"c:\\Nokia\\Images", "c:\\Nokia\\Images\\", "c:\\Nokia\\", "c:\\Nokia\\Images"},
        {"c:\\Nokia\\Images\\", "c:\\Nokia\\Images\\", "c:\\Nokia\\", "c:\\Nokia\\Images"},
        {"c:\\my.docs\\new", "c:\\my.docs\\new", "c:\\my.docs\\", "c:\\my.docs\\new"},
        {"c:\\x\\photo.jpg", "c:\\x\\photo.jpg", "c:\\x\\", "c:\\x\\photo.jpg"},
        {"c:\\a\\b\\", "c:\\a\\b\\", "c:\\a\\", "c:\\a\\b"},
        {"c:\\a\\f.txt", "c:\\a\\f.txt", "c:\\a\\", "c:\\a\\f.txt"},
        {"c:\\", "c:\\", "c:\\", "c:"},
        {"", "", "", ""},
    };
    for (const auto &t : cases) {
        EXPECT_EQ(NormalizeFolderPath(S(t.in)), S(t.normalized)) << t.in;
        EXPECT_EQ(ExtractParentFolder(S(t.in)), S(t.parent)) << t.in;
        EXPECT_EQ(ExcludeTrailingBackslashW(S(t.in)), S(t.withoutSlash)) << t.in;
    }
    // Zero matches any id from either side, while two different non-zero ids do not match. The
    // relation is therefore not transitive: 77 matches 0 and 0 matches 78, yet 77 does not match
    // 78.
    EXPECT_TRUE(SameVolume(77, 77));
    EXPECT_TRUE(SameVolume(0, 78));
    EXPECT_TRUE(SameVolume(77, 0));
    EXPECT_FALSE(SameVolume(77, 78));
}

TEST(FileTreePaths, NamesAndKinds)
{
    Tree t;
    EXPECT_EQ(t.root.GetKind(), tikRoot);
    EXPECT_EQ(t.c->GetKind(), tikDrive);
    EXPECT_EQ(t.nokia->GetKind(), tikFolder);
    EXPECT_EQ(t.a->GetKind(), tikFile);
    // A drive has no name of its own; code that shows one needs its path.
    EXPECT_EQ(t.c->GetName(), QString());
    EXPECT_EQ(t.images->GetName(), S("Images"));
    EXPECT_EQ(t.a->GetName(), S("a.jpg"));
    EXPECT_EQ(t.images->Entry()->GetName(), S("Images"));
    EXPECT_EQ(t.root.GetChildCount(), 2);
    EXPECT_EQ(t.a->Parent(), t.images);
    EXPECT_EQ(t.c->Parent(), &t.root);
    // With two children the valid indexes are 0 and 1, so 2 is the first one past the end; both
    // bad indexes give null.
    EXPECT_EQ(t.root.GetChild(2), nullptr);
    EXPECT_EQ(t.root.GetChild(-1), nullptr);
}

TEST(FileTreeLookup, FindsChildrenWithoutRegardToCaseOrTrailingBackslash)
{
    Tree t;
    // The argument is a full path, not a bare name, even when searching one level.
    EXPECT_EQ(t.nokia->FindChild(S("C:\\NOKIA\\images"), 0), t.images);
    EXPECT_EQ(t.root.FindChild(S("C:"), 0), t.c); // put in folder form first
    EXPECT_EQ(t.root.FindChild(S("C:\\"), 0), t.c);
    EXPECT_EQ(t.root.FindChild(QString(), 0), nullptr);
    EXPECT_EQ(t.root.FindDescendant(S("C:\\Nokia\\Images\\B.JPG"), 0), t.b);
    // Look-up adds a missing backslash to a dotless path but does not strip a surplus one, so a
    // file path ending in a backslash matches nothing.
    EXPECT_EQ(t.root.FindDescendant(S("c:\\Nokia\\Images\\a.jpg\\"), 0), nullptr);

    // Non-Latin names compare case-insensitively as they are.
    TFileTreeItem *cyr = t.images->InsertFile(Entry(S("c:\\Nokia\\Images\\Фото.jpg"), false), 0, true);
    EXPECT_EQ(t.root.FindDescendant(S("C:\\NOKIA\\IMAGES\\ФОТО.JPG"), 0), cyr);
}

TEST(FileTreeLookup, VolumeIdsOfMemoryCards)
{
    Tree t;
    // A node without a card id takes over the first id it is found with.
    EXPECT_EQ(t.c->VolumeId, 0u);
    // This look-up writes to the node it finds, so the check for 0 has to come before it.
    EXPECT_EQ(t.root.FindChild(S("c:\\"), 77), t.c);
    EXPECT_EQ(t.c->VolumeId, 77u);

    EXPECT_EQ(t.root.FindChild(S("e:\\"), 78), nullptr);
    // Searching with 0 finds the node but does not wipe the 77 it already has.
    EXPECT_EQ(t.root.FindChild(S("e:\\"), 0), t.e);
    EXPECT_EQ(t.e->VolumeId, 77u);

    // Another card's drive is another node; each is found by its own id.
    TFileTreeItem *other = t.root.InsertFile(Entry(S("e:\\"), true), 78, true);
    // Path and card id together identify a child: 78 does not match the existing 77, so a second
    // node with the same path is made rather than the first refreshed.
    EXPECT_NE(other, t.e);
    EXPECT_EQ(t.root.FindChild(S("E:\\"), 78), other);
    EXPECT_EQ(t.root.FindChild(S("E:\\"), 77), t.e);
    EXPECT_EQ(t.root.FindChild(S("E:\\"), 0), t.e); // the first in child order
}

TEST(FileTreeInsert, RefreshKeepsViewMarkAndChildren)
{
    Tree t;
    t.images->Entry()->ViewMark = 5;
    t.images->Entry()->IsHidden = false;
    auto fresh = Entry(S("C:\\Nokia\\Images\\"), true);
    fresh->IsHidden = true;
    // A value different from the 5 set above, so the check below shows which entry the mark came
    // from.
    fresh->ViewMark = 9;
    // Starting at the root without the exact flag, the insert finds the parent folder by path,
    // meets the existing node despite the other letter case, and returns it with the new data
    // taken over.
    EXPECT_EQ(t.root.InsertFile(std::move(fresh), 0, false), t.images);
    EXPECT_TRUE(t.images->Entry()->IsHidden);
    EXPECT_EQ(t.images->Entry()->ViewMark, 5);
    EXPECT_EQ(t.images->GetChildCount(), 2);
    // The refreshed path, in its new spelling, is still found.
    EXPECT_EQ(t.nokia->FindChild(S("c:\\nokia\\images\\"), 0), t.images);

    t.a->Entry()->LocalPath = S("/x/a.jpg");
    auto pathOnly = Entry(S("c:\\Nokia\\Images\\A.jpg"), false);
    // An entry marked as path-only brings nothing but its spelling: "a.jpg" becomes "A.jpg", while
    // the size stays 10 instead of 999 and the local path survives.
    pathOnly->PathOnly = true;
    pathOnly->Size = 999;
    EXPECT_EQ(t.images->InsertFile(std::move(pathOnly), 0, true), t.a);
    EXPECT_EQ(t.a->GetPath(), S("c:\\Nokia\\Images\\A.jpg"));
    EXPECT_EQ(t.a->Entry()->Size, 10);
    EXPECT_EQ(t.a->Entry()->LocalPath, S("/x/a.jpg"));
}

TEST(FileTreeInsert, NonExactInsertFindsTheParentFolder)
{
    Tree t;
    TFileTreeItem *node = t.root.InsertFile(Entry(S("c:\\Nokia\\Images\\new.png"), false), 0, false);
    EXPECT_EQ(node->Parent(), t.images);
    // A folder not in the tree: the entry stays where it was inserted.
    TFileTreeItem *loose = t.root.InsertFile(Entry(S("c:\\Other\\x.png"), false), 0, false);
    EXPECT_EQ(loose->Parent(), &t.root);
    // The card's id is inherited from the place, or given.
    TFileTreeItem *onCard = t.e->InsertFile(Entry(S("e:\\Images\\"), true), 0, true);
    EXPECT_EQ(onCard->VolumeId, 77u);
}

TEST(FileTreeInsert, LateFolderAdoptsEntriesPlacedBeforeIt)
{
    TFileTreeItem root{QString()};
    TFileTreeItem *c = root.InsertFile(Entry(S("c:\\"), true), 0, true);
    // No folder "c:\a\" exists yet, and the exact flag keeps this deeper folder directly under the
    // drive.
    TFileTreeItem *deep = c->InsertFile(Entry(S("c:\\a\\b\\"), true), 0, true);
    deep->InsertFile(Entry(S("c:\\a\\b\\x.jpg"), false), 0, true);
    TFileTreeItem *file = c->InsertFile(Entry(S("c:\\a\\y.jpg"), false), 0, true);
    // Starts with "c:\a" but not with "c:\a\", so it must not be adopted; the closing backslash in
    // the folder's path makes the difference.
    TFileTreeItem *sibling = c->InsertFile(Entry(S("c:\\ab.jpg"), false), 0, true);

    // The drive holds three children before this. Two lie below "c:\a\" when case is ignored and
    // move into the new folder, which leaves the sibling first and the new folder second.
    TFileTreeItem *a = c->InsertFile(Entry(S("c:\\A\\"), true), 0, true);
    ASSERT_EQ(c->GetChildCount(), 2);
    EXPECT_EQ(c->GetChild(0), sibling);
    EXPECT_EQ(c->GetChild(1), a);
    ASSERT_EQ(a->GetChildCount(), 2);
    EXPECT_EQ(a->GetChild(0), deep); // moved whole, in order
    EXPECT_EQ(a->GetChild(1), file);
    EXPECT_EQ(deep->GetChildCount(), 1);
    EXPECT_EQ(deep->Parent(), a);

    // A file is no folder: similarly named files stay where they are.
    TFileTreeItem *images = root.InsertFile(Entry(S("e:\\"), true), 0, true);
    TFileTreeItem *bak = images->InsertFile(Entry(S("e:\\a.jpg.bak"), false), 0, true);
    // "e:\a.jpg" is a plain prefix of "e:\a.jpg.bak", so adoption by prefix alone, without asking
    // whether the new entry is a folder, would move the other file.
    images->InsertFile(Entry(S("e:\\a.jpg"), false), 0, true);
    EXPECT_EQ(images->GetChildCount(), 2);
    EXPECT_EQ(bak->Parent(), images);
}

TEST(FileTreeAddPath, MakesEveryFolderOnThePathOnce)
{
    TFileTreeItem root{QString()};
    // Makes three nodes, "c:\", "c:\Nokia\" and "c:\Nokia\Images\", and returns the deepest.
    TFileTreeItem *images = root.AddPath(S("c:\\Nokia\\Images\\"), 0);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetPath(), S("c:\\Nokia\\Images\\"));
    EXPECT_TRUE(images->Entry()->IsFolder);
    EXPECT_TRUE(images->Entry()->PathOnly);
    ASSERT_EQ(root.GetChildCount(), 1);
    TFileTreeItem *c = root.GetChild(0);
    EXPECT_EQ(c->GetKind(), tikDrive);
    EXPECT_EQ(images->Parent()->Parent(), c);

    EXPECT_EQ(root.AddPath(S("C:\\NOKIA\\images"), 0), images); // reused
    TFileTreeItem *sounds = root.AddPath(S("c:\\Nokia\\Sounds"), 0);
    EXPECT_EQ(sounds->GetPath(), S("c:\\Nokia\\Sounds\\"));
    EXPECT_EQ(sounds->Parent(), images->Parent());
    // The dot in the last part makes this a file, whereas the dotless "Sounds" above became a
    // folder.
    TFileTreeItem *file = root.AddPath(S("c:\\Nokia\\readme.txt"), 0);
    EXPECT_FALSE(file->Entry()->IsFolder);
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.AddPath(QString(), 0), nullptr);

    // Below a drive: only that drive's paths, without copying the drive.
    EXPECT_EQ(c->AddPath(S("c:\\New\\"), 0)->Parent(), c);
    // A path on another drive gives null, as does an empty path, so the result needs a check
    // before use.
    EXPECT_EQ(c->AddPath(S("e:\\New\\"), 0), nullptr);
    EXPECT_EQ(c->AddPath(S("c:\\"), 0), c);
    EXPECT_EQ(c->FindChild(S("c:\\"), 0), nullptr);

    // The card's id reaches every node made.
    TFileTreeItem *onCard = root.AddPath(S("e:\\Images\\"), 77);
    EXPECT_EQ(onCard->VolumeId, 77u);
    EXPECT_EQ(onCard->Parent()->VolumeId, 77u);
}

TEST(FileTreeAddPath, KeepsThePhonesSpellingOfWhatItKnows)
{
    // The phone listed its drive and folder; a path from another source
    // spells them in other letters.
    TFileTreeItem root{QString()};
    TFileTreeItem *c = root.InsertFile(Entry(S("C:\\"), true), 0, true);
    TFileTreeItem *nokia = c->InsertFile(Entry(S("C:\\Nokia\\"), true), 0, true);

    // Known nodes are matched without regard to case and left untouched; the new ones take their
    // beginning from the matched parent, so "Sounds" is created as "C:\Nokia\Sounds\". This
    // differs from InsertFile, which takes over the spelling of the entry it is given.
    TFileTreeItem *digital = root.AddPath(S("c:\\nokia\\Sounds\\Digital\\"), 0);

    ASSERT_NE(digital, nullptr);
    EXPECT_EQ(c->GetPath(), S("C:\\"));
    EXPECT_EQ(nokia->GetPath(), S("C:\\Nokia\\"));
    EXPECT_EQ(digital->GetPath(), S("C:\\Nokia\\Sounds\\Digital\\"));
    EXPECT_EQ(digital->Parent()->GetPath(), S("C:\\Nokia\\Sounds\\"));
    EXPECT_EQ(digital->Parent()->Parent(), nokia);
}

TEST(FileTreeRemove, FreesTheSubtreeAndKeepsSiblingOrder)
{
    Tree t;
    TFileTreeItem *sounds = t.nokia->InsertFile(Entry(S("c:\\Nokia\\Sounds\\"), true), 0, true);
    TFileTreeItem *videos = t.nokia->InsertFile(Entry(S("c:\\Nokia\\Videos\\"), true), 0, true);
    // Called on the root for a node three levels down: the node is taken out of its own parent,
    // not out of the receiver's children. Afterwards t.images, t.a and t.b must not be
    // dereferenced, which is why the checks search by path.
    t.root.RemoveChild(t.images);
    ASSERT_EQ(t.nokia->GetChildCount(), 2);
    EXPECT_EQ(t.nokia->GetChild(0), sounds);
    EXPECT_EQ(t.nokia->GetChild(1), videos);
    EXPECT_EQ(t.root.FindDescendant(S("c:\\Nokia\\Images\\a.jpg"), 0), nullptr);
    EXPECT_EQ(t.root.FindDescendant(S("c:\\Nokia\\Images\\"), 0), nullptr);

    EXPECT_EQ(t.nokia->IndexOfChild(videos), 1);
    // Later siblings move up, so an index held across a deletion is stale: videos goes from 1 to
    // 0.
    t.nokia->DeleteChild(0);
    EXPECT_EQ(t.nokia->IndexOfChild(videos), 0);
    EXPECT_EQ(t.nokia->IndexOfChild(sounds), -1);
    t.nokia->DeleteChild(5); // out of range: nothing
    t.root.RemoveChild(nullptr);
    t.root.RemoveChild(&t.root); // no parent: nothing
    t.root.Clear();
    EXPECT_EQ(t.root.GetChildCount(), 0);
    EXPECT_EQ(t.root.FindChild(S("c:\\"), 0), nullptr);
}

TEST(FileTreeRename, PathsBelowARenamedFolderFollow)
{
    Tree t;
    // A copy taken before the call, so the prefix keeps the old text while the node's own path is
    // rewritten.
    const QString oldPath = t.nokia->GetPath();
    // Nodes stay where they are and only their paths change: "c:\Nokia\Images\b.jpg" swaps its
    // first nine characters, "c:\Nokia\", for "c:\Phone\".
    t.nokia->ReplacePathPrefix(oldPath, S("c:\\Phone\\"));
    EXPECT_EQ(t.nokia->GetPath(), S("c:\\Phone\\"));
    EXPECT_EQ(t.images->GetPath(), S("c:\\Phone\\Images\\"));
    EXPECT_EQ(t.b->GetPath(), S("c:\\Phone\\Images\\b.jpg"));
    // Look-ups follow the new names.
    EXPECT_EQ(t.c->FindChild(S("c:\\phone"), 0), t.nokia);
    EXPECT_EQ(t.c->FindChild(S("c:\\Nokia\\"), 0), nullptr);
    EXPECT_EQ(t.root.FindDescendant(S("C:\\PHONE\\IMAGES\\A.JPG"), 0), t.a);

    // Case-sensitive: a node whose path lacks the text keeps its subtree.
    t.nokia->ReplacePathPrefix(S("c:\\PHONE\\"), S("c:\\X\\"));
    EXPECT_EQ(t.a->GetPath(), S("c:\\Phone\\Images\\a.jpg"));

    // A file renamed to a dotless name in a dotless path takes the folder form.
    t.a->SetPath(S("c:\\Phone\\Images\\readme"));
    EXPECT_EQ(t.a->GetPath(), S("c:\\Phone\\Images\\readme\\"));
    // The look-up puts its argument in the same folder form, so the name is found although no
    // backslash is given.
    EXPECT_EQ(t.images->FindChild(S("c:\\phone\\images\\README"), 0), t.a);
}

TEST(FileTreeMove, SetFileReplacesTheEntry)
{
    Tree t;
    // The path lacks its closing backslash on purpose; SetFile is expected to add it.
    auto moved = Entry(S("c:\\Nokia\\Images\\z"), true);
    t.a->SetFile(std::move(moved));
    EXPECT_EQ(t.a->GetPath(), S("c:\\Nokia\\Images\\z\\"));
    // The node and its place under the parent stay the same, but the parent must find it by the
    // new path and no longer by the old one.
    EXPECT_EQ(t.images->FindChild(S("c:\\Nokia\\Images\\z\\"), 0), t.a);
    EXPECT_EQ(t.images->FindChild(S("c:\\Nokia\\Images\\a.jpg"), 0), nullptr);

    // The file that became a folder is searched through like any folder...
    TFileTreeItem *inside = AddNode(t.a, S("c:\\Nokia\\Images\\z\\in.jpg"), false);
    EXPECT_EQ(t.root.FindDescendant(S("c:\\nokia\\images\\z\\IN.jpg"), 0), inside);
    // ...and a folder that became a file no longer is.
    t.a->SetFile(Entry(S("c:\\Nokia\\Images\\z.bin"), false));
    EXPECT_EQ(t.root.FindDescendant(S("c:\\nokia\\images\\z\\IN.jpg"), 0), nullptr);
    EXPECT_EQ(t.root.FindDescendant(S("c:\\nokia\\images\\Z.BIN"), 0), t.a);
}

TEST(MakeUniqueFileName, NeverAnswersAnExistingName)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/a.jpg");
    // Creates an empty file, closed when the QFile goes out of scope. A failed ASSERT leaves only
    // this lambda, not the test that calls it.
    auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(MakeUniqueFileName(base), base);
    touch(base);
    touch(dir.path() + QStringLiteral("/a[2].jpg"));
    // Numbering starts at 2, and with the plain name and "[2]" taken, 3 is the first free number.
    EXPECT_EQ(MakeUniqueFileName(base), dir.path() + QStringLiteral("/a[3].jpg"));

    // Fills every number up to 100, so the search has to go on past it and into three digits.
    for (int n = 3; n <= 100; ++n)
        touch(dir.path() + QStringLiteral("/a[%1].jpg").arg(n));
    const QString next = MakeUniqueFileName(base);
    EXPECT_FALSE(QFile::exists(next));
    EXPECT_EQ(next, dir.path() + QStringLiteral("/a[101].jpg"));

    // A name without an extension, and a dangling link, which counts as taken.
    const QString plain = dir.path() + QStringLiteral("/readme");
    // QFile::exists follows links and answers false for one whose target is absent, so that check
    // alone would offer this name as free.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/nowhere"), plain));
    EXPECT_EQ(MakeUniqueFileName(plain), dir.path() + QStringLiteral("/readme[2]"));
}
