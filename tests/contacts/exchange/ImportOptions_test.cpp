/*
 * Checks that the import options and their group mappings survive the trip through the registry,
 * and that the prefix and category rules turn given input into the expected text and ids. The
 * registry tests save or store values, look at the stored text, then drop the loaded state so that
 * the following load has to read the files again. The list, prefix and category tests work on
 * objects in memory. Registry contents outlive a single test, so the registry fixture clears them
 * on both sides of each one, and the contact store test, which has no fixture, deletes its own key
 * at the end.
 */
#include "contacts/exchange/ImportOptions.h"

#include "contacts/model/CallerGroups.h"
#include "link/core/IntegerList.h"
#include "link/core/Locales.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Zandrel;

namespace {

// The program's options key, as the main window hands it over.
const QString OptionsKey = QStringLiteral("Software\\Kestar\\Zandrel II for Symbian phones\\Options\\");
// OptionsKey already ends in a backslash, so the subkey is appended without one. Load and save
// take the two parts separately; this joined form is for the raw reads and writes of Store and
// Stored.
const QString OutlookKey = OptionsKey + QStringLiteral("Import Options\\Outlook Mapping");

// Clearing before a test as well as after it covers leftovers of a run that stopped midway, whose
// TearDown was never reached.
class ImportOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearRegistry(); }
    void TearDown() override { ClearRegistry(); }

    static void ClearRegistry()
    {
        // Both copies have to go: the state held in memory and the folder on disk. With only the
        // folder removed, values already loaded could still answer the next read.
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
    }
    // What the next start of the program reads.
    static void Restart() { Registry::DiscardLoadedState(); }

    // Writes one value and flushes it at once, so a later Restart finds it on disk. A failing
    // ASSERT in here returns from this helper only; the calling test is marked as failed but runs
    // on.
    static void Store(const QString &key, const QString &section, const QString &name, const QString &text)
    {
        RegIniFile ini(key);
        ini.WriteString(section, name, text);
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Reads the text as stored, past the option classes. The fallback "<missing>" keeps an absent
    // value apart from one that is stored empty or as "0".
    static QString Stored(const QString &key, const QString &section, const QString &name)
    {
        const RegIniFile ini(key, HKEY_CURRENT_USER, RegAccess::ReadOnly);
        return ini.ReadString(section, name, QStringLiteral("<missing>"));
    }
};

// A copy of one mapped group that can be compared and printed. Categories are held as a split
// list, so two mappings compare by their categories and not by how the comma text was quoted.
struct MappedGroupFacts
{
    QString name;
    bool active;
    QStringList categories;

    bool operator==(const MappedGroupFacts &) const = default;
};

// GoogleTest finds this through the struct's namespace and prints a failed comparison as, for
// instance, {Family, active, [Home|Relatives]}; without it the message would show raw bytes.
std::ostream &operator<<(std::ostream &out, const MappedGroupFacts &g)
{
    return out << "{" << g.name.toStdString() << (g.active ? ", active, [" : ", inactive, [")
               << g.categories.join(QLatin1Char('|')).toStdString() << "]}";
}

// Keeps the order of the mapping, so comparing two results also compares positions. Unwanted
// categories are not part of the facts and need a check of their own.
std::vector<MappedGroupFacts> MappingFacts(const TGroupMapping &mapping)
{
    std::vector<MappedGroupFacts> facts;
    for (int i = 0; i < mapping.Count(); ++i)
        facts.push_back({mapping.GetGroupName(i), mapping.GetActive(i), mapping.Categories(i)});
    return facts;
}

// A group as the options window gives it: categories as comma text.
struct GroupSetup
{
    QString name;
    bool active;
    QString categories;
};

// Appends the groups and then sets the unwanted list in any case, so a call without the last
// argument passes an empty text for it. Flag and categories go to the position AddGroup returned,
// which keeps this right for a mapping that already has groups.
void Fill(TGroupMapping &mapping, const std::vector<GroupSetup> &groups, const QString &unwanted = {})
{
    for (const GroupSetup &group : groups) {
        const int index = mapping.AddGroup(group.name);
        // A refused name comes back as a negative code, which must not be used as a position in
        // the two calls below. The ASSERT leaves Fill at that point, with the groups before it
        // already added.
        ASSERT_GE(index, 0) << group.name.toStdString();
        mapping.SetActive(index, group.active);
        mapping.SetCategories(index, group.categories);
    }
    mapping.SetUnwanted(unwanted);
}

} // namespace

// ---------------------------------------------------------------------------
// The registry

TEST_F(ImportOptionsTest, FreshRegistryGivesTheDefaults)
{
    TImportOptions options;
    // Everything is first set to something other than its default. Otherwise a load that left the
    // members alone would pass as well.
    options.TransferNumbersOnly = options.TransferInvisible = true;
    options.Brackets = 2;
    options.BadStarts = QStringList{QStringLiteral("112")};
    options.NewP = options.OldP = options.AddP = options.GoodP = QStringLiteral("9");
    options.OutlookMapping.AddGroup(QStringLiteral("Family"));
    options.LotusMapping.SetUnwanted(QStringLiteral("Junk"));

    // An absent key is no failure: the load succeeds and puts each option back to its default,
    // emptying the mappings too.
    EXPECT_TRUE(options.LoadFromRegistry(OptionsKey));

    EXPECT_FALSE(options.TransferNumbersOnly);
    EXPECT_FALSE(options.TransferInvisible);
    EXPECT_EQ(options.Brackets, 0);
    EXPECT_TRUE(options.BadStarts.isEmpty());
    EXPECT_EQ(options.NewP, QString());
    EXPECT_EQ(options.OldP, QString());
    EXPECT_EQ(options.AddP, QString());
    EXPECT_EQ(options.GoodP, QString());
    EXPECT_EQ(options.OutlookMapping.Count(), 0);
    EXPECT_EQ(options.LotusMapping.UnwantedCount(), 0);
}

TEST_F(ImportOptionsTest, EveryOptionRoundTripsInTheStoredLayout)
{
    TImportOptions saved;
    saved.TransferNumbersOnly = true;
    saved.TransferInvisible = true;
    saved.Brackets = 3;
    saved.BadStarts = QStringList{QStringLiteral("112"), QStringLiteral("*#"), QStringLiteral("0 800")};
    saved.NewP = QStringLiteral("+");
    saved.OldP = QStringLiteral("00");
    saved.AddP = QStringLiteral("+7");
    saved.GoodP = QStringLiteral("8");
    Fill(saved.OutlookMapping, {{QStringLiteral("Family"), true, QStringLiteral("Home")}}, QStringLiteral("Junk"));
    // The second mapping holds an inactive group, so both states of the flag make the round trip,
    // and its different name would show up if the two mappings were stored in one place.
    Fill(saved.LotusMapping, {{QStringLiteral("Work"), false, QStringLiteral("Business")}});
    ASSERT_TRUE(saved.SaveToRegistry(OptionsKey));

    // Where other installations of the program look for them.
    const QString section = QStringLiteral("Import Options");
    EXPECT_EQ(Stored(OptionsKey, section, QStringLiteral("Transfer Numbers Only")), QStringLiteral("1"));
    EXPECT_EQ(Stored(OptionsKey, section, QStringLiteral("Transfer Invisible")), QStringLiteral("1"));
    EXPECT_EQ(Stored(OptionsKey, section, QStringLiteral("Brackets")), QStringLiteral("3"));
    // Only the entry with a space gets quotes: 112 and *# are written bare, 0 800 becomes "0 800".
    // Unquoted, the space could be taken for a break between entries.
    EXPECT_EQ(Stored(OptionsKey, section, QStringLiteral("BadStarts")), QStringLiteral("112,*#,\"0 800\""));
    EXPECT_EQ(Stored(OptionsKey, section, QStringLiteral("OldP")), QStringLiteral("00"));
    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("Groups"), QStringLiteral("0")), QStringLiteral("Family"));
    EXPECT_EQ(Stored(OptionsKey + QStringLiteral("Import Options\\Lotus Mapping"), QStringLiteral("Active"),
                     QStringLiteral("0")),
              QStringLiteral("0"));

    // From here on the values must come from the files. Without this step the load could be
    // answered from what the save left in memory.
    Restart();
    TImportOptions loaded;
    ASSERT_TRUE(loaded.LoadFromRegistry(OptionsKey));
    EXPECT_TRUE(loaded.TransferNumbersOnly);
    EXPECT_TRUE(loaded.TransferInvisible);
    EXPECT_EQ(loaded.Brackets, 3);
    EXPECT_EQ(loaded.BadStarts, saved.BadStarts);
    EXPECT_EQ(loaded.NewP, saved.NewP);
    EXPECT_EQ(loaded.OldP, saved.OldP);
    EXPECT_EQ(loaded.AddP, saved.AddP);
    EXPECT_EQ(loaded.GoodP, saved.GoodP);
    EXPECT_EQ(MappingFacts(loaded.OutlookMapping), MappingFacts(saved.OutlookMapping));
    EXPECT_EQ(loaded.OutlookMapping.GetUnwanted(), QStringLiteral("Junk"));
    EXPECT_EQ(MappingFacts(loaded.LotusMapping), MappingFacts(saved.LotusMapping));
}

TEST_F(ImportOptionsTest, ValuesReadWhateverTheCaseOfTheirNamesAndFallBackWhenNotNumbers)
{
    const QString section = QStringLiteral("Import Options");
    // Each row stores a single value and lists what all three options must be afterwards. Any
    // number other than 0 turns a flag on, so "7" reads as true, while "yes", "abc" and an empty
    // text are no numbers and give the default. Brackets is not limited to a range on reading: -2
    // stays -2.
    const struct
    {
        const char *name;
        const char *text;
        bool numbersOnly;
        bool invisible;
        qint32 brackets;
    } rows[] = {
        {"TRANSFER INVISIBLE", "1", false, true, 0},
        {"transfer numbers only", "7", true, false, 0},
        {"Transfer Numbers Only", "yes", false, false, 0},
        {"Transfer Invisible", "0", false, false, 0},
        {"Brackets", "abc", false, false, 0},
        {"Brackets", "", false, false, 0},
        {"BRACKETS", "-2", false, false, -2},
    };
    for (const auto &row : rows) {
        // The rows share one key, so a value left from the row before would change the result of
        // this one.
        ClearRegistry();
        Store(OptionsKey, section, QString::fromLatin1(row.name), QString::fromLatin1(row.text));
        Restart();
        TImportOptions options;
        // Starting from 9 shows that the load itself sets Brackets, also in the rows that store
        // only a flag.
        options.Brackets = 9;
        options.LoadFromRegistry(OptionsKey);
        const std::string label = std::string(row.name) + "=" + row.text;
        EXPECT_EQ(options.TransferNumbersOnly, row.numbersOnly) << label;
        EXPECT_EQ(options.TransferInvisible, row.invisible) << label;
        EXPECT_EQ(options.Brackets, row.brackets) << label;
    }
}

TEST_F(ImportOptionsTest, MappingRoundTripsWithNonLatinNamesAndCategories)
{
    TGroupMapping saved;
    // The second group carries the hard cases of comma text: a space, a comma inside a category,
    // and quotes, which are doubled within a quoted entry. The last entry, "say ""hi""", therefore
    // stands for say "hi". The third group has no categories at all.
    Fill(saved,
         {{QStringLiteral("Друзья"), true, QStringLiteral("Близкие,Personal")},
          {QStringLiteral("家族"), false, QStringLiteral("Home,\"Close friends\",\"a,b\",\"say \"\"hi\"\"\"")},
          {QStringLiteral("Work"), true, QString()}},
         QStringLiteral("Junk,\"Spam list\",Нежелательные"));
    // Confirms the split before anything is saved, so a later mismatch points at the registry and
    // not at the parsing. The quoted "a,b" stays one category, which makes four in total.
    ASSERT_EQ(saved.Categories(1), (QStringList{QStringLiteral("Home"), QStringLiteral("Close friends"),
                                                QStringLiteral("a,b"), QStringLiteral("say \"hi\"")}));
    ASSERT_TRUE(saved.SaveToRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")));
    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("General"), QStringLiteral("Count")), QStringLiteral("3"));
    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("Categories"), QStringLiteral("1")),
              QStringLiteral("Home,\"Close friends\",\"a,b\",\"say \"\"hi\"\"\""));

    Restart();
    TGroupMapping loaded;
    // A load replaces the contents. If it only added to them, this group would remain at position
    // 0 and shift the others.
    loaded.AddGroup(QStringLiteral("Stale"));
    ASSERT_TRUE(loaded.LoadFromRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")));
    EXPECT_EQ(MappingFacts(loaded), MappingFacts(saved));
    EXPECT_EQ(loaded.UnwantedCount(), 3);
    // Category and group lookups ignore case beyond Latin letters too, so the comparison must fold
    // the wide text and not single bytes.
    EXPECT_TRUE(IsUnwantedCategory(loaded, QStringLiteral("НЕЖЕЛАТЕЛЬНЫЕ")));
    EXPECT_TRUE(IsUnwantedCategory(loaded, QStringLiteral("spam LIST")));
    EXPECT_EQ(loaded.IndexOfGroup(QStringLiteral("ДРУЗЬЯ")), 0);
}

TEST_F(ImportOptionsTest, SavingFewerGroupsLeavesTheValuesBeyondTheCount)
{
    TGroupMapping mapping;
    Fill(mapping, {{QStringLiteral("A"), true, {}}, {QStringLiteral("B"), false, QStringLiteral("x")},
                   {QStringLiteral("C"), true, {}}});
    ASSERT_TRUE(mapping.SaveToRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")));
    // Leaves B and C at positions 0 and 1. The second save then writes only those two positions
    // and a Count of 2.
    ASSERT_TRUE(mapping.DeleteGroup(0));
    ASSERT_TRUE(mapping.SaveToRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")));

    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("General"), QStringLiteral("Count")), QStringLiteral("2"));
    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("Groups"), QStringLiteral("0")), QStringLiteral("B"));
    // Still the C of the first save, where it stood at position 2. The save does not remove it, so
    // a load must go by Count and not by which values exist; otherwise C would turn up twice.
    EXPECT_EQ(Stored(OutlookKey, QStringLiteral("Groups"), QStringLiteral("2")), QStringLiteral("C"));
    Restart();
    TGroupMapping loaded;
    ASSERT_TRUE(loaded.LoadFromRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")));
    EXPECT_EQ(MappingFacts(loaded), MappingFacts(mapping));
}

TEST_F(ImportOptionsTest, MappingWithARefusedNameEndsTheLoadAndKeepsWhatWasRead)
{
    // Three ways for the second of three groups to be refused: a name differing only in case, an
    // empty one, and none stored.
    const struct
    {
        const char *secondName;
        bool secondStored;
    } rows[] = {
        {"FAMILY", true},
        {"", true},
        // A missing name reads as "Group", which the first one already is.
        {nullptr, false},
    };
    for (const auto &row : rows) {
        ClearRegistry();
        // The row without a second name needs a first group that collides with the fallback
        // "Group"; the lower case spelling makes the collision depend on the comparison ignoring
        // case.
        const QString first = row.secondStored ? QStringLiteral("Family") : QStringLiteral("group");
        Store(OutlookKey, QStringLiteral("General"), QStringLiteral("Count"), QStringLiteral("3"));
        Store(OutlookKey, QStringLiteral("Groups"), QStringLiteral("0"), first);
        if (row.secondStored)
            Store(OutlookKey, QStringLiteral("Groups"), QStringLiteral("1"), QString::fromLatin1(row.secondName));
        // A valid third group behind the refused one. It must not appear in the result, which
        // shows that the load stops there and does not skip ahead.
        Store(OutlookKey, QStringLiteral("Groups"), QStringLiteral("2"), QStringLiteral("Work"));
        Store(OutlookKey, QStringLiteral("Active"), QStringLiteral("0"), QStringLiteral("1"));
        Store(OutlookKey, QStringLiteral("Categories"), QStringLiteral("0"), QStringLiteral("Home,Relatives"));
        Store(OutlookKey, QStringLiteral("Unwanted"), QStringLiteral("0"), QStringLiteral("Junk"));
        Restart();

        TGroupMapping mapping;
        const std::string label = row.secondName ? row.secondName : "<missing>";
        EXPECT_FALSE(mapping.LoadFromRegistry(OptionsKey, QStringLiteral("Import Options\\Outlook Mapping")))
            << label;
        // The first group is complete, categories included, so these were read before the next
        // name was tried. A caller that gets false therefore holds a partly filled mapping, not an
        // empty one.
        EXPECT_EQ(MappingFacts(mapping),
                  (std::vector<MappedGroupFacts>{{first, true, {QStringLiteral("Home"), QStringLiteral("Relatives")}}}))
            << label;
        // Junk is stored, yet nothing arrives: the unwanted list is not read once a group name has
        // been refused.
        EXPECT_EQ(mapping.UnwantedCount(), 0) << label;
    }
}

// ---------------------------------------------------------------------------
// The mapping's lists

TEST(GroupMapping, AddGroupRefusesExistingAndEmptyNamesAndStartsActiveWithoutCategories)
{
    TGroupMapping mapping;
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("Family")), 0);
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("Друзья")), 1);
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("fAMILY")), TGroupMapping::NameExists);
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("ДРУЗЬЯ")), TGroupMapping::NameExists);
    EXPECT_EQ(mapping.AddGroup(QString()), TGroupMapping::NameEmpty);
    // Of the same length: told apart only while the names stay wide.
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("Родные")), 2);
    ASSERT_TRUE(mapping.DeleteGroup(2));
    EXPECT_EQ(mapping.Count(), 2);
    EXPECT_TRUE(mapping.GetActive(1));
    EXPECT_EQ(mapping.GetCategories(1), QString());

    // A name and its flag and categories move together.
    mapping.SetActive(0, false);
    mapping.SetCategories(1, QStringLiteral("Personal"));
    // Moves the second group from position 1 to 0. It must arrive with its own active flag and
    // Personal, not with the false that was set for Family at position 0.
    ASSERT_TRUE(mapping.DeleteGroup(0));
    EXPECT_EQ(MappingFacts(mapping), (std::vector<MappedGroupFacts>{{QStringLiteral("Друзья"), true, {QStringLiteral("Personal")}}}));
    EXPECT_FALSE(mapping.HasGroup(QStringLiteral("Family")));
    // Deleting frees the name in any spelling, and the new group goes to the end, which is
    // position 1 with one group left.
    EXPECT_EQ(mapping.AddGroup(QStringLiteral("family")), 1);
}

// The members differ for a bad position: names and categories read as empty, SetCategories does
// nothing, DeleteGroup answers false, but the active flag throws in both directions. Callers that
// touch the flag must have a valid position first.
TEST(GroupMapping, PositionsBeyondTheEnd)
{
    TGroupMapping mapping;
    Fill(mapping, {{QStringLiteral("Family"), true, QStringLiteral("Home")}});
    EXPECT_EQ(mapping.GetGroupName(1), QString());
    EXPECT_EQ(mapping.GetGroupName(-1), QString());
    EXPECT_EQ(mapping.GetCategories(1), QString());
    mapping.SetCategories(1, QStringLiteral("Lost"));
    EXPECT_FALSE(GroupHasCategory(mapping, QStringLiteral("Lost"), 1));
    EXPECT_FALSE(GroupHasCategory(mapping, QStringLiteral("Home"), -1));
    EXPECT_TRUE(GroupHasCategory(mapping, QStringLiteral("HOME"), 0));
    EXPECT_THROW(mapping.SetActive(1, true), EListError);
    EXPECT_THROW(mapping.GetActive(-1), EListError);
    EXPECT_FALSE(mapping.DeleteGroup(1));
    EXPECT_EQ(mapping.Count(), 1);
}

// ---------------------------------------------------------------------------
// Numbers and categories

TEST(ImportOptions, PrefixRules)
{
    // A number that starts with OldP has that part replaced by NewP and is then finished:
    // 0049301234 becomes +49301234 and does not get AddP in front. Otherwise a number starting
    // with GoodP stays as it is, and any other gets AddP, so 301234 becomes +49301234. An empty
    // OldP or GoodP matches nothing, which is why 0301234 turns into +490301234 when GoodP is
    // empty. An empty number stays empty and does not become a bare prefix.
    const struct
    {
        const char *oldP, *newP, *addP, *goodP;
        const char *number;
        const char *expected;
    } rows[] = {
        {"00", "+", "", "", "0049301234", "+49301234"},
        {"00", "+", "+49", "0", "0049301234", "+49301234"},
        {"00", "+", "+49", "0", "0301234", "0301234"},
        {"00", "+", "+49", "0", "301234", "+49301234"},
        {"00", "+", "+49", "", "0301234", "+490301234"},
        {"", "+", "+49", "", "0049", "+490049"},
        {"00", "", "", "", "0049", "49"},
        {"00", "+", "+49", "0", "", ""},
        {"", "", "", "", "0049", "0049"},
        // Exact comparisons: letters are not folded.
        {"p", "+", "", "", "P123", "P123"},
        {"", "", "x", "A", "a1", "xa1"},
        {"", "", "x", "A", "A1", "A1"},
    };
    for (const auto &row : rows) {
        TImportOptions options;
        options.OldP = QString::fromLatin1(row.oldP);
        options.NewP = QString::fromLatin1(row.newP);
        options.AddP = QString::fromLatin1(row.addP);
        options.GoodP = QString::fromLatin1(row.goodP);
        EXPECT_EQ(ApplyPrefixRules(options, QString::fromLatin1(row.number)), QString::fromLatin1(row.expected))
            << row.number << " old=" << row.oldP << " new=" << row.newP << " add=" << row.addP
            << " good=" << row.goodP;
    }
}

namespace {

// Caller groups 1 Family, 2 Friends, 3 Work, 4 vip; the mapping knows the
// first three and "VIP", and "Club", which no caller group is named.
class CategoryMappingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        groups.NewGroup(1, QStringLiteral("Family"), true);
        groups.NewGroup(2, QStringLiteral("Friends"), true);
        groups.NewGroup(3, QStringLiteral("Work"), true);
        groups.NewGroup(4, QStringLiteral("vip"), true);
        // Personal belongs to both Friends and VIP, so the rows can show shared categories. Work
        // is the one inactive group.
        Fill(mapping,
             {{QStringLiteral("Family"), true, QStringLiteral("Home,Relatives")},
              {QStringLiteral("Friends"), true, QStringLiteral("Personal,Близкие,\"Close friends\"")},
              {QStringLiteral("Work"), false, QStringLiteral("Business")},
              {QStringLiteral("Club"), true, QStringLiteral("Golf")},
              {QStringLiteral("VIP"), true, QStringLiteral("Personal,Important")}},
             QStringLiteral("Junk,\"Spam list\""));
    }

    // "|" stands for the user's list separator and "~" for the other one.
    static QString Separated(const char *text)
    {
        // The separator comes from the user's settings, so the rows cannot spell it out. With a
        // semicolon as separator, "Home~Personal" becomes "Home,Personal", and with a comma
        // "Home;Personal"; either way it must count as one category.
        const QChar separator = ListSeparator();
        const QChar other = separator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
        QString result = QString::fromUtf8(text);
        result.replace(QLatin1Char('|'), separator);
        result.replace(QLatin1Char('~'), other);
        return result;
    }

    // Caller groups are known by id and mapped groups by position. The two lists are joined
    // through the group name alone, so id 1 and position 0 meet because both are called Family.
    TSymbianCallerGroupList groups;
    TGroupMapping mapping;
};

} // namespace

TEST_F(CategoryMappingTest, CategoriesToGroups)
{
    // Categories are trimmed, empty ones are skipped and case is ignored, so "  home | |PERSONAL
    // |" gives groups 1 and 2. Ids already in the list stay in front and are not added twice: {5}
    // becomes {5, 2}. The result cgMapped only means that nothing unwanted was found; the list may
    // still be empty. One unwanted category anywhere leaves the ids untouched, even if Home came
    // before it.
    const struct
    {
        const char *categories;
        QList<qint32> before;
        int result;
        QList<qint32> after;
    } rows[] = {
        {"Home", {}, cgMapped, {1}},
        {"Home|Relatives|Personal", {}, cgMapped, {1, 2}},
        {"  home | |PERSONAL  |", {}, cgMapped, {1, 2}},
        {"Personal", {2}, cgMapped, {2}},
        {"Близкие", {5}, cgMapped, {5, 2}},
        // Inactive group; a group without its caller group; a caller group
        // whose name differs in case.
        {"Business", {}, cgMapped, {}},
        {"Golf", {}, cgMapped, {}},
        {"Important", {}, cgMapped, {}},
        {"Home~Personal", {}, cgMapped, {}},
        {"", {}, cgMapped, {}},
        {"Home|junk|Personal", {}, cgUnwanted, {}},
        {"Personal| spam LIST ", {7}, cgUnwanted, {7}},
    };
    for (const auto &row : rows) {
        TIntegerList ids;
        for (qint32 id : row.before)
            ids.Add(id);
        const QString text = Separated(row.categories);
        EXPECT_EQ(CategoriesToGroups(text, groups, mapping, ids), row.result) << text.toStdString();
        EXPECT_EQ(ids.Values(), row.after) << text.toStdString();
    }
}

TEST_F(CategoryMappingTest, CategoriesToGroupsWithoutUnwantedCategories)
{
    // With no unwanted categories, Junk is just a category that no group has, and Home beside it
    // is still mapped.
    mapping.SetUnwanted(QString());
    TIntegerList ids;
    EXPECT_EQ(CategoriesToGroups(Separated("Junk|Home"), groups, mapping, ids), cgMapped);
    EXPECT_EQ(ids.Values(), QList<qint32>{1});
}

TEST_F(CategoryMappingTest, GroupsToCategories)
{
    // The contact's own categories come first, trimmed but in their own spelling, followed by
    // those of its active groups that are not there yet. Ignoring case, "БЛИЗКИЕ|personal" with
    // group 2 gains only "Close friends", quoted for its space. For ids 2 and 4, Personal is added
    // once. An id without a caller group, such as 99, is passed over. Finding the mapped group
    // ignores case here, unlike the way from categories to groups, so vip gives Important although
    // Important does not give vip.
    const struct
    {
        const char *categories;
        QList<qint32> ids;
        const char *expected;
    } rows[] = {
        {"", {1}, "Home|Relatives"},
        {"home", {1}, "home|Relatives"},
        {"Office", {99, 1}, "Office|Home|Relatives"},
        {"Office", {2}, "Office|Personal|Близкие|\"Close friends\""},
        {"БЛИЗКИЕ|personal", {2}, "БЛИЗКИЕ|personal|\"Close friends\""},
        // Inactive group; the mapping finds "VIP" for caller group "vip".
        {"X", {3}, "X"},
        {"X", {4}, "X|Personal|Important"},
        {"X", {2, 4}, "X|Personal|Близкие|\"Close friends\"|Important"},
        {" A | |B ", {}, "A|B"},
        {"", {}, ""},
    };
    for (const auto &row : rows) {
        TIntegerList ids;
        for (qint32 id : row.ids)
            ids.Add(id);
        const QString text = Separated(row.categories);
        EXPECT_EQ(GroupsToCategories(text, groups, mapping, ids), Separated(row.expected)) << text.toStdString();
    }
}

TEST(ImportOptions, TheDesktopContactStoreGivesTheAddressBookVersion)
{
    // The store answers 12 while its folder can be used, 0 when it cannot
    // (a folder below a plain file can never be made).
    QTemporaryDir dir;
    // An ordinary file in the place where the second row needs a folder, so creating
    // plain/contacts fails on any platform.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        QString folder;
        int version;
    } rows[] = {
        {dir.filePath(QStringLiteral("contacts")), 12},
        {dir.filePath(QStringLiteral("plain/contacts")), 0},
    };
    for (const auto &row : rows) {
        // Both rows write the same value, and the answer has to follow it within one run, so the
        // version cannot be worked out once and kept.
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("ContactsFolder"), row.folder);
        registry.CloseKey();
        EXPECT_EQ(GetOutlookVersion(), row.version) << row.folder.toStdString();
    }
    Registry registry;
    // The temporary folder disappears with this test; a setting left behind would point later
    // tests at a path that is gone.
    registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
    EXPECT_FALSE(IsLotusNotesInstalled());
}
