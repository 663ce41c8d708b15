/*
 * Checks how a list of caller groups gives out ids, merges groups, tracks changes and keeps itself
 * in "CallerGroups.dat". The first tests work in memory: they seed a list, apply one operation and
 * compare a snapshot of plain values with the expected one. The later ones share a fixture with a
 * temporary folder, where one list saves and usually a second one loads, so that what is compared
 * has come through the file. Two rules run through them: a trusted source is taken as agreed,
 * while an untrusted one leaves what it touches marked changed; and a failed load or save loses
 * neither the old file nor the pending changes.
 */
#include "contacts/model/CallerGroups.h"

#include "link/core/Base64.h"
#include "link/core/RecordText.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The values of a group that a merge may alter. The default for `changed` lets a table row leave
// it out, so {5, Family} stands for an unchanged group.
struct GroupFacts
{
    int id;
    QString name;
    bool changed = false;

    bool operator==(const GroupFacts &) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a failed comparison as
// readable groups instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const GroupFacts &g)
{
    return out << "{" << g.id << ", " << g.name.toStdString() << (g.changed ? ", changed}" : "}");
}

// Copies the values out in list order, so one comparison checks order, ids, names and flags
// together, and the result stays valid when the list later deletes groups.
std::vector<GroupFacts> Facts(const TSymbianCallerGroupList &list)
{
    std::vector<GroupFacts> facts;
    for (int i = 0; i < list.Count(); ++i)
        facts.push_back({list.GetGroup(i)->ID(), list.GetGroup(i)->Name(), list.GetGroup(i)->Changed()});
    return facts;
}

// Groups as a saved list holds them, none changed: added trusted in order
// (local ids count down from -10); then the group named `removed` goes, which leaves a
// gap among the local ids.
void Seed(TSymbianCallerGroupList &list, const std::vector<std::pair<int, QString>> &groups, const QString &removed = {})
{
    for (const auto &[id, name] : groups)
        list.NewGroup(id, name, true);
    // The index goes straight to Delete, so `removed` has to name a group that was just added.
    if (!removed.isEmpty())
        list.Delete(list.IndexOfName(removed));
    // A group added with id 0 is marked changed even when trusted, because its local id is new.
    // The flags are cleared so that what a test finds changed afterwards comes from its own step.
    for (int i = 0; i < list.Count(); ++i)
        list.GetGroup(i)->SetChanged(false);
}

// Makes a group that belongs to no list yet, ready to be handed over to AddGroup. Its values go
// through the ordinary setters, which mark changes, so a trusted row that expects an unchanged
// group also shows that the marks do not survive the merge.
std::unique_ptr<TSymbianCallerGroup> Group(int id, const QString &name)
{
    auto group = std::make_unique<TSymbianCallerGroup>();
    group->SetID(id);
    group->SetName(name);
    return group;
}

const QString Family = QStringLiteral("Family");
const QString Work = QStringLiteral("Work");

} // namespace

// Two rows show how a local id is found. Seeding {3, 0, 0, 0} gives 3, -10, -11, -12, and removing
// the gap leaves -10 and -12; the walk starts at -10, steps down past each local id it meets and
// ends at -13, so the free -11 is not used again. When a new Family replaces the local Family at
// -10, it gets -11, because the id is chosen while the old group is still listed.
TEST(CallerGroupList, AddGroupMergesByIdThenByName)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<int, QString>> before;
        QString removed;
        // 0 asks for a new local id, a positive id is the phone's, and ids from -10 downwards are
        // local ones.
        int id;
        QString groupName;
        bool trusted;
        // The index AddGroup returns, counted after a replaced group has gone: replacing the first
        // of two groups appends the new one and gives 1, while renaming in place gives 0.
        int position;
        std::vector<GroupFacts> after;
    } cases[] = {
        {"first new group of an empty list", {}, {}, 0, Family, false, 0, {{-10, Family, true}}},
        {"next local id is below the local ids walked in order",
         {{3, QStringLiteral("A")}, {0, QStringLiteral("B")}, {0, QStringLiteral("gap")}, {0, QStringLiteral("C")}},
         QStringLiteral("gap"),
         0,
         Work,
         false,
         3,
         {{3, QStringLiteral("A")}, {-10, QStringLiteral("B")}, {-12, QStringLiteral("C")}, {-13, Work, true}}},
        {"trusted group of a listed id replaces it",
         {{1, QStringLiteral("Old")}, {2, Work}},
         {},
         1,
         Family,
         true,
         1,
         {{2, Work}, {1, Family}}},
        {"untrusted group of a listed id only renames it",
         {{1, QStringLiteral("Old")}, {2, Work}},
         {},
         1,
         Family,
         false,
         0,
         {{1, Family, true}, {2, Work}}},
        {"new group named as a phone group is that group",
         {{5, Family}},
         {},
         0,
         Family,
         false,
         0,
         {{5, Family}}},
        {"new group named as a local group replaces it", {{0, Family}}, {}, 0, Family, false, 0, {{-11, Family, true}}},
        {"trusted phone group named as a local group replaces it",
         {{0, Family}, {2, Work}},
         {},
         4,
         Family,
         true,
         1,
         {{2, Work}, {4, Family}}},
        {"trusted local group keeps its unused local id",
         {{0, QStringLiteral("B")}},
         {},
         -12,
         Work,
         true,
         1,
         {{-10, QStringLiteral("B")}, {-12, Work}}},
        {"trusted local group of a listed local id gets a new one",
         {{0, QStringLiteral("B")}},
         {},
         -10,
         Work,
         true,
         1,
         {{-10, QStringLiteral("B")}, {-11, Work, true}}},
        {"two phone groups of one name both stay", {{4, Family}}, {}, 6, Family, true, 1, {{4, Family}, {6, Family}}},
        {"untrusted group of an unlisted phone id keeps it",
         {{1, Work}},
         {},
         7,
         Family,
         false,
         1,
         {{1, Work}, {7, Family, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSymbianCallerGroupList list;
        Seed(list, c.before, c.removed);
        // Without a clean start, the IsModified check at the end could pass on a flag left over
        // from seeding.
        ASSERT_FALSE(list.IsModified());
        EXPECT_EQ(list.AddGroup(Group(c.id, c.groupName), c.trusted), c.position);
        EXPECT_EQ(Facts(list), c.after);
        // A list counts as modified when one of its groups is changed. Replacing a group does not
        // count by itself: a trusted replacement drops the old group and still leaves the list
        // unmodified.
        bool changed = false;
        for (const GroupFacts &g : c.after)
            changed = changed || g.changed;
        EXPECT_EQ(list.IsModified(), changed);
    }
}

TEST(CallerGroupList, FindersAndNewGroups)
{
    TSymbianCallerGroupList list;
    EXPECT_EQ(list.NewGroup(3, Family, true), 0);
    EXPECT_EQ(list.NewGroup(0, QStringLiteral("Club"), false), 1);
    // The storage follows the trusted argument: a trusted new group is the phone's, an untrusted
    // one lives on the computer only.
    EXPECT_EQ(list.GetGroup(0)->Storage(), TSymbianCallerGroup::StoragePhone);
    EXPECT_EQ(list.GetGroup(1)->Storage(), TSymbianCallerGroup::StorageComputerOnly);
    EXPECT_EQ(list.GetGroup(1)->ID(), -10);
    EXPECT_EQ(list.IndexOfID(-10), 1);
    EXPECT_EQ(list.IndexOfID(4), -1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("Club")), 1);
    // Names are compared with case, so "club" does not find "Club".
    EXPECT_EQ(list.IndexOfName(QStringLiteral("club")), -1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    // Deleting shifts the later indexes down but leaves ids alone: -10 moves from index 1 to 0.
    // Look an index up again after a deletion instead of keeping it.
    EXPECT_EQ(list.IndexOfID(-10), 0);
}

TEST(CallerGroup, SettersMarkChangesAndTellTheOwner)
{
    TSymbianCallerGroup group;
    std::vector<TSymbianCallerGroup *> told;
    group.OnChange = [&told](TSymbianCallerGroup *sender) { told.push_back(sender); };

    // The id, name and storage set here are what a new group already holds, so they are no change.
    // The ringtone is a new value, yet setting it neither marks the group nor calls OnChange.
    group.SetID(0);
    group.SetName(QString());
    group.SetStorage(TSymbianCallerGroup::StoragePhone);
    group.SetRingtone(QStringLiteral("C:\\Sounds\\ring.wav"));
    EXPECT_FALSE(group.Changed());
    EXPECT_TRUE(told.empty());

    // Three calls are expected, for the id, the name and the storage. Clearing the flag in between
    // is not reported, and the name and storage set after it mark the group again.
    group.SetID(7);
    group.SetChanged(false);
    group.SetName(Family);
    group.SetStorage(TSymbianCallerGroup::StorageComputerOnly);
    EXPECT_TRUE(group.Changed());
    EXPECT_EQ(told, (std::vector<TSymbianCallerGroup *>{&group, &group, &group}));
}

TEST(CallerGroup, RecordItemsAndReading)
{
    TSymbianCallerGroup group;
    group.SetID(-10);
    // A text is written as four hex digits for each UTF-16 unit, so "Ab" becomes 00410062. Commas
    // or quotes in a name therefore cannot be taken for the separators between items.
    group.SetName(QStringLiteral("Ab"));
    group.SetStorage(1);
    // No ringtone: an empty item is not written.
    EXPECT_EQ(Base64Decode(group.SaveToString()), "ID=-10,Name=00410062,Storage=1");

    group.SetRingtone(QStringLiteral("C:\\a"));
    // The reading group starts with another id and storage, so the values found afterwards can
    // only come from the record.
    TSymbianCallerGroup read;
    read.SetID(9);
    read.SetStorage(0);
    read.LoadFromString(group.SaveToString());
    EXPECT_EQ(read.ID(), -10);
    EXPECT_EQ(read.Name(), QStringLiteral("Ab"));
    EXPECT_EQ(read.Ringtone(), QStringLiteral("C:\\a"));
    EXPECT_EQ(read.Storage(), 1);
    EXPECT_TRUE(read.Changed());

    // Numbers that do not convert keep the old values; absent texts are empty.
    read.LoadFromString(Base64Encode("ID=x1,Storage=,Ringtone=0041"));
    EXPECT_EQ(read.ID(), -10);
    EXPECT_EQ(read.Storage(), 1);
    // The record has no Name item, so the "Ab" of the previous read is cleared. Reading into a
    // used group keeps old numbers but not old texts.
    EXPECT_EQ(read.Name(), QString());
    EXPECT_EQ(read.Ringtone(), QStringLiteral("A"));
}

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own temporary directory, removed
// at its end. The "Phone" folder inside is not made here: the first save has to create it.
class CallerGroupsFile : public ::testing::Test
{
protected:
    QString Folder() const { return dir_.filePath(QStringLiteral("Phone")); }
    QString File() const { return TSymbianCallerGroupList::FileInFolder(Folder()); }

    // One phone group with a ringtone and one computer-only group, which gets the local id -10 in
    // an empty list. The second name holds quotes, a comma and a letter outside ASCII, which the
    // record has to carry unharmed.
    void Fill(TSymbianCallerGroupList &list)
    {
        list.NewGroup(5, Family, true);
        list.GetGroup(0)->SetRingtone(QStringLiteral("C:\\Nokia\\Sounds\\Digital\\Ring 1.mid"));
        list.NewGroup(0, QStringLiteral("Golf club \"18\", Müller"), false);
    }

    // Lists what is really in the folder, so a test notices a temporary file left behind or a file
    // set aside.
    QStringList FolderFiles() const { return QDir(Folder()).entryList(QDir::Files); }

    QTemporaryDir dir_;
};

// Adds the ringtone and storage to the compared values, for tests where the whole group has to
// come back from the file.
struct StoredGroup
{
    int id;
    QString name;
    QString ringtone;
    int storage;
    bool changed;

    bool operator==(const StoredGroup &) const = default;
};

std::ostream &operator<<(std::ostream &out, const StoredGroup &g)
{
    return out << "{" << g.id << ", " << g.name.toStdString() << ", " << g.ringtone.toStdString() << ", "
               << g.storage << (g.changed ? ", changed}" : "}");
}

std::vector<StoredGroup> Stored(const TSymbianCallerGroupList &list)
{
    std::vector<StoredGroup> groups;
    for (int i = 0; i < list.Count(); ++i) {
        const TSymbianCallerGroup *g = list.GetGroup(i);
        groups.push_back({g->ID(), g->Name(), g->Ringtone(), g->Storage(), g->Changed()});
    }
    return groups;
}

} // namespace

TEST_F(CallerGroupsFile, RoundTripWithAndWithoutKey)
{
    for (const QByteArray &key : {QByteArray(), QByteArray("secret")}) {
        SCOPED_TRACE(key.constData());
        TSymbianCallerGroupList saved;
        saved.SetKeyText(key);
        Fill(saved);
        ASSERT_TRUE(saved.SaveToFolder(Folder()));
        // One record a line, in list order, under the list's key.
        QByteArrayList lines;
        ASSERT_TRUE(LoadStringListFromCacheFile(File(), key, &lines));
        ASSERT_EQ(lines.size(), 2);
        // Only the start is compared, up to the "C:" of the ringtone (0043003A), since the record
        // goes on with the rest of the path and further items.
        EXPECT_TRUE(Base64Decode(lines[0]).startsWith("ID=5,Name=00460061006D0069006C0079,Ringtone=0043003A"));
        EXPECT_TRUE(Base64Decode(lines[1]).startsWith("ID=-10,"));
        EXPECT_TRUE(Base64Decode(lines[1]).endsWith(",Storage=1"));
        // Only the file written with a key has to refuse a read without one, so the first round
        // skips this check.
        if (!key.isEmpty()) {
            EXPECT_ANY_THROW(LoadStringListFromCacheFile(File(), QByteArray(), &lines));
        }

        TSymbianCallerGroupList read;
        read.SetKeyText(key);
        ASSERT_TRUE(read.LoadFromFolder(Folder(), true));
        // A trusted load gives unchanged groups, and the local group keeps its saved id -10 and
        // its computer-only storage.
        const std::vector<StoredGroup> expected = {
            {5, Family, QStringLiteral("C:\\Nokia\\Sounds\\Digital\\Ring 1.mid"), 0, false},
            {-10, QStringLiteral("Golf club \"18\", Müller"), QString(), 1, false},
        };
        EXPECT_EQ(Stored(read), expected);

        // An explicit key text overrides the list's own.
        TSymbianCallerGroupList other;
        EXPECT_TRUE(other.LoadFromFile(File(), true, key));
        EXPECT_EQ(other.Count(), 2);
    }
}

TEST_F(CallerGroupsFile, MissingFileReadsAsNoGroups)
{
    TSymbianCallerGroupList list;
    // The two loads differ on a missing file: the file load reports false, while the folder load
    // takes it as a phone without groups and succeeds. Neither creates the folder.
    EXPECT_FALSE(list.LoadFromFile(File(), true));
    EXPECT_TRUE(list.LoadFromFolder(Folder(), true));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(CallerGroupsFile, UntrustedLoadMergesAndMarksChanged)
{
    TSymbianCallerGroupList saved;
    Fill(saved);
    ASSERT_TRUE(saved.SaveToFolder(Folder()));

    TSymbianCallerGroupList list;
    // The file holds groups 5 and -10. Id 5 is listed here under another name, so the untrusted
    // load renames it in place; -10 matches neither an id nor a name, so that group is appended.
    list.NewGroup(5, QStringLiteral("Family (phone)"), true);
    list.LoadFromFile(File(), false);
    // Group 5 only took the file's name; the file's local group became a new
    // local group of this list.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetGroup(0)->Name(), Family);
    EXPECT_TRUE(list.GetGroup(0)->Changed());
    EXPECT_EQ(list.GetGroup(1)->ID(), -10);
    EXPECT_TRUE(list.GetGroup(1)->Changed());
}

TEST_F(CallerGroupsFile, WrongKeyIsAnErrorOfTheFileLoad)
{
    TSymbianCallerGroupList saved;
    saved.SetKeyText("right");
    Fill(saved);
    ASSERT_TRUE(saved.SaveToFolder(Folder()));

    TSymbianCallerGroupList list;
    list.SetKeyText("wrong");
    // The file load throws on a wrong key, where the folder load returns false and sets the file
    // aside. The ADD_FAILURE after the call is needed: without it, a load that threw nothing would
    // skip the message check unnoticed.
    try {
        list.LoadFromFile(File(), true);
        ADD_FAILURE() << "a wrong key went unnoticed";
    } catch (const Zandrel::Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("File locked -- valid key required"));
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CallerGroupsFile, UnreadableFileIsSetAsideAndTheNextSaveWritesAFreshOne)
{
    const struct
    {
        const char *name;
        QByteArray key;
        // Runs on the saved file before it is loaded. The wrong-key row leaves the file as it is,
        // since there the key alone makes it unreadable.
        std::function<void(const QString &file)> spoil;
    } cases[] = {
        {"wrong key", "wrong", [](const QString &) {}},
        {"truncated", "right", [](const QString &file) { WriteFile(file, ReadFile(file).left(25)); }},
        {"foreign file", "right", [](const QString &file) { WriteFile(file, "GIF89a..."); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the files of the previous row have to go before the
        // folder's files are counted.
        QDir(Folder()).removeRecursively();
        TSymbianCallerGroupList saved;
        saved.SetKeyText("right");
        Fill(saved);
        ASSERT_TRUE(saved.SaveToFolder(Folder()));
        c.spoil(File());
        // Taken after the spoiling, to show that the file set aside holds exactly the bytes that
        // could not be read.
        const QByteArray unreadable = ReadFile(File());

        TSymbianCallerGroupList list;
        list.SetKeyText(c.key);
        // This group is in the list before the load; a failed load must neither remove it nor add
        // a part of the file to it.
        list.NewGroup(8, Work, true);
        EXPECT_FALSE(list.LoadFromFolder(Folder(), true));
        EXPECT_EQ(list.Count(), 1);

        // A single file is left, so the unreadable one was renamed and not copied:
        // "CallerGroups.dat" is gone and its ".err" name has taken its place.
        const QStringList files = FolderFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].startsWith(QStringLiteral("CallerGroups.dat.")));
        EXPECT_TRUE(files[0].endsWith(QStringLiteral(".err")));
        EXPECT_EQ(ReadFile(QDir(Folder()).filePath(files[0])), unreadable);
        bool traced = false;
        // One trace line has to name the set-aside file, so that a user's data can be found again
        // from the log.
        for (const QByteArray &line : CallLogger.Lines())
            traced = traced || (line.contains("CallerGroups.dat") && line.contains(files[0].toLatin1()));
        EXPECT_TRUE(traced);

        ASSERT_TRUE(list.SaveToFolder(Folder()));
        EXPECT_EQ(FolderFiles().size(), 2);
        // Read back with the key of the failed load: in the wrong-key row, the fresh file is
        // locked with "wrong", while the one set aside still needs "right".
        TSymbianCallerGroupList reread;
        reread.SetKeyText(c.key);
        ASSERT_TRUE(reread.LoadFromFolder(Folder(), true));
        EXPECT_EQ(Stored(reread), (std::vector<StoredGroup>{{8, Work, QString(), 0, false}}));
    }
}

// A file read with a wrong key that cannot be set aside is never written
// over; read whole once the key is right, it is a cache like any other and
// its next save goes through.
TEST_F(CallerGroupsFile, AFileThatCannotBeSetAsideIsKeptUntilALoadReadsItWhole)
{
    // The path comes from the helper, so this test uses `folder` and `file` throughout instead of
    // the fixture's Folder() and File().
    const QString folder = FolderLeavingNoRoomToSetAside(Folder(), QString::fromLatin1(CallerGroupsFileName));
    ASSERT_FALSE(folder.isEmpty());
    const QString file = TSymbianCallerGroupList::FileInFolder(folder);
    TSymbianCallerGroupList saved;
    saved.SetKeyText("right");
    Fill(saved);
    ASSERT_TRUE(saved.SaveToFolder(folder));
    const QByteArray stored = ReadFile(file);

    TSymbianCallerGroupList list;
    list.SetKeyText("wrong");
    EXPECT_FALSE(list.LoadFromFolder(folder, true));
    // The list remembers that its load failed and could not set the file aside, so the save is
    // refused with an error naming the file, and the stored bytes stay.
    const TCallerGroupsSaveResult refused = list.SaveToFolder(folder);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.Error.contains(QString::fromLatin1(CallerGroupsFileName))) << refused.Error.toStdString();
    EXPECT_EQ(ReadFile(file), stored);

    // The same list object is used on purpose: the successful load has to lift the refusal left by
    // the failed one, or the save below would still be turned down.
    list.SetKeyText("right");
    ASSERT_TRUE(list.LoadFromFolder(folder, true));
    const TCallerGroupsSaveResult result = list.SaveToFolder(folder);
    EXPECT_TRUE(result) << result.Error.toStdString();
    TSymbianCallerGroupList reread;
    reread.SetKeyText("right");
    ASSERT_TRUE(reread.LoadFromFolder(folder, true));
    EXPECT_EQ(reread.Count(), 2);
}

// A rename not yet written is a difference from the name the phone agreed
// on: the cache keeps that name, so that after a restart the rename is still
// the user's to write and a group renamed back is none.
TEST_F(CallerGroupsFile, TheCacheKeepsTheAgreedNameSoAnUnwrittenRenameSurvivesARestart)
{
    TSymbianCallerGroupList list;
    // A trusted group with a phone id takes its name as the agreed one. The renames below change
    // Name but leave AgreedName.
    list.NewGroup(5, Family, true);
    list.NewGroup(6, Work, true);
    list.GetGroup(0)->SetName(QStringLiteral("Familie"));
    list.GetGroup(1)->SetName(QStringLiteral("Job"));
    list.GetGroup(1)->SetName(Work);
    ASSERT_TRUE(list.SaveToFolder(Folder()));

    TSymbianCallerGroupList back;
    ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetGroup(0)->Name(), QStringLiteral("Familie"));
    EXPECT_EQ(back.GetGroup(0)->AgreedName, std::optional<QString>(Family));
    // Even a trusted load marks this group changed, because "Familie" differs from the agreed
    // "Family". The other group was renamed to "Job" and back, so its two names match and it loads
    // unchanged.
    EXPECT_TRUE(back.GetGroup(0)->Changed());
    EXPECT_EQ(back.GetGroup(1)->AgreedName, std::optional<QString>(Work));
    EXPECT_FALSE(back.GetGroup(1)->Changed());

    // The user's contact files carry no such bookkeeping.
    EXPECT_FALSE(TRecordText::FromBase64(back.GetGroup(0)->SaveToString()).Has("Agreed"));
}

TEST_F(CallerGroupsFile, SavedComputerOnlyGroupsAreNoLongerChanged)
{
    TSymbianCallerGroupList list;
    Fill(list);
    // Id 0 with trusted true gives a phone group that has only a local id, next to the
    // computer-only group that Fill adds at index 1.
    list.NewGroup(0, Work, true);
    // The phone group with a local id waits for the phone; the computer-only
    // one has the file as its only copy.
    ASSERT_TRUE(list.GetGroup(1)->Changed());
    ASSERT_TRUE(list.GetGroup(2)->Changed());
    ASSERT_TRUE(list.SaveToFolder(Folder()));
    EXPECT_FALSE(list.GetGroup(1)->Changed());
    EXPECT_TRUE(list.GetGroup(2)->Changed());
}

TEST_F(CallerGroupsFile, FailedSaveIsReportedAndChangesStay)
{
    // A file where the folder should be, and a folder where the file should
    // be: neither can be written over, whoever runs the test.
    const struct
    {
        const char *name;
        // Puts the obstacle in place below `root` and returns the folder to save to.
        std::function<QString(const QString &root)> block;
    } cases[] = {
        {"folder is a file",
         [](const QString &root) {
             const QString folder = QDir(root).filePath(QStringLiteral("blocked"));
             WriteFile(folder, "a file");
             return folder;
         }},
        {"file is a folder",
         [](const QString &root) {
             const QString folder = QDir(root).filePath(QStringLiteral("occupied"));
             // mkpath makes a directory with the cache file's own name, so the folder exists but
             // the file in it cannot be replaced.
             QDir().mkpath(TSymbianCallerGroupList::FileInFolder(folder));
             return folder;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = c.block(dir_.path());
        TSymbianCallerGroupList list;
        Fill(list);
        const TCallerGroupsSaveResult result = list.SaveToFolder(folder);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.Error.isEmpty());
        // Saving clears the flag of a computer-only group only once the file is written; after a
        // failure it has to stay, as the group has no other copy.
        EXPECT_TRUE(list.GetGroup(1)->Changed());
        EXPECT_TRUE(list.IsModified());
    }
}

TEST_F(CallerGroupsFile, FailedWriteLeavesTheOldFileWhole)
{
    TSymbianCallerGroupList old;
    Fill(old);
    ASSERT_TRUE(old.SaveToFolder(Folder()));
    const QByteArray oldBytes = ReadFile(File());

    TSymbianCallerGroupList big;
    // Ids start at 1, because 0 would ask for a local id. The 300 records make a file well over
    // the 200 bytes the device below accepts, so the write breaks off partway.
    for (int i = 0; i < 300; ++i)
        big.NewGroup(i + 1, QStringLiteral("Group %1").arg(i * 7919), true);
    // Declared outside the writer so that the error text can still be read after
    // SaveFileAtomically, which itself only learns from the returned flag whether to put the new
    // file in place.
    TCallerGroupsSaveResult result;
    const auto write = [&](QIODevice &file, QString *) {
        FailDevice disk(200, &file);
        result = big.SaveToDevice(disk);
        return result.Saved;
    };
    EXPECT_NE(Zandrel::SaveFileAtomically(File(), write), Zandrel::SaveResult::Saved);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("No space left on device"))) << result.Error.toStdString();
    EXPECT_EQ(ReadFile(File()), oldBytes);
    // No second file is listed, so the partly written one was removed and not left beside the old
    // one.
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("CallerGroups.dat")});

    // The same list is saved again without a limit, which shows that the failed attempt did not
    // spoil it. With no file behind it, this device keeps the bytes for Written().
    FailDevice roomy(FailDevice::Unlimited);
    ASSERT_TRUE(big.SaveToDevice(roomy));
    QByteArrayList lines;
    // The cache's records, with the names the phone agreed on.
    for (int i = 0; i < big.Count(); ++i)
        lines.append(big.GetGroup(i)->SaveToString(true));
    EXPECT_EQ(roomy.Written(), MakeCacheFileBytes(lines, QByteArray()));
}
