// The caller-group commands on a stand-in for the contacts window: the rows
// are a real grid model over real contacts and the phone tree a real one,
// but no window exists; the dialog's answer is handed in. What the tests
// read is what the commands decide: the contacts' groups, the rows that
// leave and the one focused afterwards, the groups and their tree nodes.

#include "contacts/model/CallerGroups.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"
#include "link/phone/NodeTree.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionRegistry.h"
#include "shell/ShellHost.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookMainMenu.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace CallerGroupContextTest {

// The ids run against the alphabet: Friends is 7 and Family 8, while their tree nodes stand as
// Family, Friends. An order by id can therefore be told from an order by name.
constexpr int Friends = 7;
constexpr int Family = 8;

// Anna, Boris and Carl are in no group, Dora in both, Emil (kept on the
// computer) and Gina (marked deleted) in Friends only.
const std::vector<GridTest::TContact> Contacts = {
    {.First = "Anna"},
    {.First = "Boris"},
    {.First = "Carl"},
    {.First = "Dora", .Groups = {Friends, Family}},
    {.First = "Emil", .Storage = 1, .Groups = {Friends}},
    {.First = "Gina", .Deleted = true, .Groups = {Friends}},
};

// A phone whose section nodes the test lays out itself.
class TNodesPhone : public TFakePhone
{
public:
    using TFakePhone::TFakePhone;
    // Hands out the public member itself, not a copy, so nodes filled in after construction are
    // seen by code that asks through the phone's interface.
    const TPhoneNodes &Nodes() const override { return PhoneNodes; }
    TPhoneNodes PhoneNodes;
};

// A list of exactly one phone. It keeps a reference and owns nothing, so the phone has to outlive
// the list.
class TOnePhoneList : public IPhoneList
{
public:
    explicit TOnePhoneList(IPhone &phone) : phone_(phone) {}
    int Count() const override { return 1; }
    IPhone *GetPhone(int index) const override { return index == 0 ? &phone_ : nullptr; }

private:
    IPhone &phone_;
};

// The node the window shows.
enum class TView { Phonebook, Assorted, Friends };

// One phone with its contacts, shown in a stand-in window over a phone
// tree; the dialog answers with `answer`.
struct TWorld
{
    // The order of the steps matters. The groups have to be in the book before the nodes are laid
    // out, because each group node stores the pointer that Group() finds there. The marks are
    // cleared after all groups and contacts are in, and the grid is filled last from the finished
    // book.
    TWorld()
    {
        // The tree orders the groups as the section registers it.
        RegisterSection(ContactsSection());
        book.CallerGroupList().NewGroup(Friends, QStringLiteral("Friends"), true);
        book.CallerGroupList().NewGroup(Family, QStringLiteral("Family"), true);
        GridTest::AddContacts(book, Contacts);
        // As read from the phone: nothing changed yet.
        for (int i = 0; i < book.Count(); ++i)
            book.GetEntry(i)->Changed = false;
        // Clears whatever marks the set-up left on the groups, so that a later IsModified or
        // Changed speaks only of the command under test.
        for (int i = 0; i < book.CallerGroupList().Count(); ++i)
            book.CallerGroupList().GetGroup(i)->SetChanged(false);
        LayOutPhoneNodes();
        rows.SetPhonebook(&book);
        rows.FillGrid();
        context.Phone = &phone;
        context.Contacts = &book;
        // The handler captures this, so a world must stay at its address; the fixture keeps it
        // behind a pointer. `answer` is read when the question comes, not here, so a test may set
        // it any time before it runs the command.
        commands.AskParams = [this](const TCallerGroupQuestion &question) {
            questions.append(question);
            return answer;
        };
    }

    // The phone's node with its "Phonebook" node below, and below that the
    // groups in order, "Assorted" and "Deleted items", as a phone lays them
    // out.
    void LayOutPhoneNodes()
    {
        TNodeTree &tree = shell.Tree().Nodes();
        TPhoneNodes &nodes = phone.PhoneNodes;
        // Adds one node and fills its record. A null parent makes a top-level node, and the order
        // of the calls below is the order in which the captions are expected later. Nodes that
        // stand for no object keep an empty data field.
        const auto add = [&tree](TTreeNode *parent, const char *caption, int kind, TNodeObject data = {}) {
            TTreeNode *node = tree.AddChild(parent);
            TNodeData *record = tree.GetNodeData(node);
            record->Caption = S(caption);
            record->Kind = kind;
            record->Data = data;
            return node;
        };
        nodes.PhoneNode = add(nullptr, "My phone [Nokia 6600]", nkPhoneConnected);
        nodes.PhonebookNode = add(nodes.PhoneNode, "Phonebook", nkPhonebook);
        add(nodes.PhonebookNode, "Family", nkCallerGroup, TNodeObject::Of(Group(Family)));
        add(nodes.PhonebookNode, "Friends", nkCallerGroup, TNodeObject::Of(Group(Friends)));
        nodes.AssortedNode = add(nodes.PhonebookNode, "Assorted", nkAssorted);
        nodes.ContactsDeletedNode = add(nodes.PhonebookNode, "Deleted items", nkDeletedItems);
    }

    // Deleted contacts show greyed unless the filter says otherwise.
    void Show(TView view, TPhonebookFilter filter = {.ShowDeleted = true})
    {
        // The context tells the commands which node is shown and the filter tells the model which
        // rows to show, so the two are set together here and must agree. Show(TView::Friends) sets
        // the group pointer and GroupFilter 7, which leaves Dora, Emil and Gina; Phonebook leaves
        // the group null and Assorted false.
        context.Assorted = view == TView::Assorted;
        context.Group = view == TView::Friends ? Group(Friends) : nullptr;
        filter.AssortedView = context.Assorted;
        if (context.Group)
            filter.GroupFilter = Friends;
        rows.SetFilter(filter);
        rows.ApplyFilter();
    }

    // Stores row numbers, not contacts, so Show has to come first and a change of the rows makes
    // the selection stale. In Assorted the rows are Anna 0, Boris 1 and Carl 2, so {"Boris"}
    // becomes {1}. A name that is not shown fails the test and leaves this helper at once, with
    // the names after it unselected.
    void Select(const QStringList &names)
    {
        context.Selected.clear();
        for (const QString &name : names) {
            const int row = int(Shown().indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            context.Selected.append(row);
        }
    }

    // Looks the group up by id at each call and gives null for an id the list does not have.
    TSymbianCallerGroup *Group(int id) const
    {
        const int index = book.CallerGroupList().IndexOfID(id);
        return index >= 0 ? book.CallerGroupList().GetGroup(index) : nullptr;
    }

    TSymbianPhonebookEntry *Contact(const QString &first) const
    {
        for (int i = 0; i < book.Count(); ++i) {
            if (book.GetEntry(i)->GetFirstName() == first)
                return book.GetEntry(i);
        }
        // The failure is recorded but does not stop the test, and the callers use the result at
        // once, so a name passed in has to be one from Contacts.
        ADD_FAILURE() << "no contact " << first.toStdString();
        return nullptr;
    }
    TSymbianPhonebookEntry *Contact(const char *first) const { return Contact(S(first)); }

    QStringList Shown() const { return GridTest::ShownFirstNames(rows); }

    // Walks the direct children of the "Phonebook" node in sibling order, so a comparison with the
    // result catches a misplaced node as well as a missing or extra one.
    QStringList GroupNodeCaptions()
    {
        const TNodeTree &tree = shell.Tree().Nodes();
        QStringList captions;
        for (TTreeNode *node = tree.GetFirstChild(phone.PhoneNodes.PhonebookNode); node;
             node = tree.GetNextSibling(node))
            captions << node->Data().Caption;
        return captions;
    }

    const TTreeNode *FirstGroupNode()
    {
        return shell.Tree().Nodes().GetFirstChild(phone.PhoneNodes.PhonebookNode);
    }

    bool AnyContactChanged() const
    {
        for (int i = 0; i < book.Count(); ++i) {
            if (book.GetEntry(i)->Changed)
                return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, and the later ones refer to the
    // earlier: the phone to the log, the list to the phone, the shell to the list, the context to
    // the shell and the rows, the commands to the context. Moving one up would hand out a
    // reference to an object not yet built.
    TEventLog log;
    TNodesPhone phone{log, QStringLiteral("352099001761483")};
    TOnePhoneList phones{phone};
    TFakeShellHost shell{&phones};
    T7650Phonebook book;
    TPhonebookGridModel rows;
    TRecordingContext context{shell, rows};
    TCallerGroupCommands commands{context};
    QList<TCallerGroupQuestion> questions;
    // An answer with nothing filled in stands for a cancelled dialog, and nullopt for a window
    // that went away while the dialog was open. Cancelling is the default, so a test that expects
    // a change has to set its own answer.
    std::optional<TCallerGroupAnswer> answer = TCallerGroupAnswer{};
};

// Fills in the name alone. The ringing tone keeps its default, which lets the tests check that a
// rename does not touch the members' tones.
TCallerGroupAnswer Named(const char *name)
{
    TCallerGroupAnswer answer;
    answer.Name = S(name);
    return answer;
}

class CallerGroupCommandsOnContextTest : public ::testing::Test
{
protected:
    // A fresh phone and window, for each case of a table.
    TWorld &Fresh()
    {
        // The new world is built before the assignment destroys the old one. A reference from an
        // earlier call dangles after that, which is why the loops take a new one for each case.
        world = std::make_unique<TWorld>();
        return *world;
    }

    std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
};

TEST_F(CallerGroupCommandsOnContextTest, SettingGroupsChangesTheSelectedAndDropsRowsTheNodeNoLongerHolds)
{
    struct Case
    {
        const char *name;
        TView view;
        QStringList selected;
        // Passing -1 means "no caller group": the contact is taken out of all its groups, as when
        // Dora goes from {7, 8} to an empty list.
        int group;
        bool join;
        bool replace;
        // Each selected contact's groups afterwards.
        QList<QList<qint32>> groupsAfter;
        QStringList shownAfter;
        // The row focused afterwards: none asked for while every row stays,
        // an empty name when no row is left to focus.
        std::optional<QString> focused;
    } cases[] = {
        {"joining in Assorted leaves it; the row before takes the focus", TView::Assorted, {"Boris"}, Friends,
         true, false, {{Friends}}, {"Anna", "Carl"}, "Anna"},
        {"with no row before the selection the first row left takes it", TView::Assorted, {"Anna", "Boris"},
         Family, true, false, {{Family}, {Family}}, {"Carl"}, "Carl"},
        {"the last rows of a node leave it empty", TView::Assorted, {"Anna", "Boris", "Carl"}, Family, true,
         false, {{Family}, {Family}, {Family}}, {}, QString()},
        {"leaving the group shown", TView::Friends, {"Dora"}, Friends, false, false, {{Family}},
         {"Emil", "Gina"}, "Emil"},
        {"leaving another group keeps the row", TView::Friends, {"Dora"}, Family, false, false, {{Friends}},
         {"Dora", "Emil", "Gina"}, std::nullopt},
        {"joining a group again adds it once", TView::Friends, {"Dora"}, Friends, true, false,
         {{Friends, Family}}, {"Dora", "Emil", "Gina"}, std::nullopt},
        {"no caller group in the group shown", TView::Friends, {"Dora", "Emil"}, -1, true, false, {{}, {}},
         {"Gina"}, "Gina"},
        {"no caller group in the phonebook keeps the rows", TView::Phonebook, {"Dora"}, -1, true, false, {{}},
         {"Anna", "Boris", "Carl", "Dora", "Emil", "Gina"}, std::nullopt},
        {"a moving drop replaces the groups", TView::Phonebook, {"Anna", "Dora"}, Family, true, true,
         {{Family}, {Family}}, {"Anna", "Boris", "Carl", "Dora", "Emil", "Gina"}, std::nullopt},
        {"a moving drop onto the group shown keeps the row", TView::Friends, {"Dora"}, Friends, true, true,
         {{Friends}}, {"Dora", "Emil", "Gina"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorld &w = Fresh();
        w.Show(c.view);
        w.Select(c.selected);
        // The rows that should leave are worked out from the table: those selected but absent from
        // shownAfter, in the order of selection. With Dora and Emil selected in Friends and only
        // Gina left, that gives Dora, Emil.
        QStringList leaving;
        for (const QString &name : c.selected) {
            if (!c.shownAfter.contains(name))
                leaving << name;
        }

        w.commands.SetSelectedGroup(c.group, c.join, c.replace);

        for (qsizetype i = 0; i < c.selected.size(); ++i) {
            EXPECT_EQ(w.Contact(c.selected[i])->Groups.Values(), c.groupsAfter[i]) << c.selected[i].toStdString();
            // The mark is expected even where the groups come out the same, as when Dora joins
            // Friends again and still has {7, 8}.
            EXPECT_TRUE(w.Contact(c.selected[i])->Changed);
        }
        for (const char *other : {"Anna", "Boris", "Carl", "Dora", "Emil", "Gina"}) {
            if (!c.selected.contains(S(other))) {
                EXPECT_FALSE(w.Contact(other)->Changed) << other;
            }
        }
        EXPECT_EQ(w.Shown(), c.shownAfter);
        EXPECT_EQ(w.context.Unselected, leaving);
        // An optional compares whether it holds a value first, so "no focus asked for" (nullopt)
        // stays distinct from "no row left to focus" (an empty name).
        EXPECT_EQ(w.context.Focused, c.focused);
        // Whatever happened, the grid draws and the tree listens again, and
        // the counts and commands follow the change.
        EXPECT_EQ(w.context.RowChangesOpen, 0);
        EXPECT_EQ(w.shell.TreeEventsOff, 0);
        // The updates are counted per command, not per contact: with three contacts selected there
        // is still one of each.
        EXPECT_EQ(w.context.CountUpdates, 1);
        EXPECT_EQ(w.context.CommandUpdates, 1);
        // Membership is kept in the contacts, so moving them between groups marks the contacts and
        // leaves the group list unmodified.
        EXPECT_FALSE(w.book.CallerGroupList().IsModified());
    }
}

TEST_F(CallerGroupCommandsOnContextTest, AGroupItemOfTheMenuEndsACellEditFirst)
{
    TWorld &w = *world;
    w.Show(TView::Phonebook);
    w.Select({QStringLiteral("Anna")});
    w.commands.AssignSelected(Family, true);
    EXPECT_EQ(w.context.EditsCancelled, 1);
    EXPECT_EQ(w.Contact("Anna")->Groups.Values(), QList<qint32>{Family});
    // The selection from above still holds: in the phonebook view Anna's row does not leave, so
    // her row number means the same contact in this second call.
    w.commands.AssignSelected(Family, false);
    EXPECT_EQ(w.Contact("Anna")->Groups.Values(), QList<qint32>{});
}

TEST_F(CallerGroupCommandsOnContextTest, ANewGroupJoinsTheListAndTheTreeInOrder)
{
    TWorld &w = *world;
    // Has a blank in front and a tab behind, so the name found below shows that both ends are
    // trimmed and that a tab counts as blank.
    w.answer = Named(" Colleagues\t");
    w.commands.AddGroup();

    ASSERT_EQ(w.questions.size(), 1);
    EXPECT_TRUE(w.questions[0].NewGroup);
    EXPECT_EQ(w.questions[0].GroupName, QString());
    const int index = w.book.CallerGroupList().IndexOfName(QStringLiteral("Colleagues"));
    ASSERT_GE(index, 0);
    const TSymbianCallerGroup *group = w.book.CallerGroupList().GetGroup(index);
    // For the phone, which does not have it yet.
    EXPECT_EQ(group->Storage(), TSymbianCallerGroup::StoragePhone);
    // Ids at or below FirstLocalID belong to groups made on the computer, apart from the ids a
    // phone gives.
    EXPECT_LE(group->ID(), TSymbianCallerGroupList::FirstLocalID);
    EXPECT_TRUE(group->Changed());
    EXPECT_EQ(w.GroupNodeCaptions(),
              GridTest::Texts({"Colleagues", "Family", "Friends", "Assorted", "Deleted items"}));
    EXPECT_EQ(w.FirstGroupNode()->Data().Kind, nkCallerGroup);
    // Compares pointers: the node has to refer to the very object in the list, not to another
    // group of the same name.
    EXPECT_EQ(w.FirstGroupNode()->Data().Data.As<TSymbianCallerGroup>(), group);
    EXPECT_EQ(w.context.GroupChanges, 1);
    EXPECT_EQ(w.context.CommandUpdates, 1);
    EXPECT_FALSE(w.AnyContactChanged());
}

TEST_F(CallerGroupCommandsOnContextTest, AddingAGroupAddsNothingWithoutANewName)
{
    struct Case
    {
        const char *name;
        std::optional<TCallerGroupAnswer> answer;
        bool mobileDevice;
        bool contacts;
        // Tells how far the command got. With 1 the dialog was asked and its answer led to
        // nothing; with 0 the command stopped before asking. A phone without contacts is still
        // asked about, a mobile-device phone is not.
        int questions;
    } cases[] = {
        {"cancelled", TCallerGroupAnswer{}, false, true, 1},
        {"the window went away meanwhile", std::nullopt, false, true, 1},
        {"blanks and control characters only", Named(" \t\x01 "), false, true, 1},
        {"a name the groups have", Named("Friends "), false, true, 1},
        {"a phone without a contacts service", Named("Colleagues"), false, false, 1},
        // It keeps no caller groups of its own: nothing is asked.
        {"a mobile-device phone", Named("Colleagues"), true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorld &w = Fresh();
        w.answer = c.answer;
        w.phone.WinCE = c.mobileDevice;
        w.context.Contacts = c.contacts ? &w.book : nullptr;
        const QStringList nodesBefore = w.GroupNodeCaptions();

        w.commands.AddGroup();

        EXPECT_EQ(w.questions.size(), c.questions);
        // The book is checked directly, not through the context, so this also holds for the case
        // in which the context has no contacts. "Friends " counts as a taken name because it is
        // trimmed before it is compared, so the two groups from the set-up remain.
        EXPECT_EQ(w.book.CallerGroupList().Count(), 2);
        EXPECT_FALSE(w.book.CallerGroupList().IsModified());
        EXPECT_EQ(w.GroupNodeCaptions(), nodesBefore);
        EXPECT_EQ(w.context.GroupChanges, 0);
    }
}

TEST_F(CallerGroupCommandsOnContextTest, RenamingTheGroupShownRenamesItsNodeAndKeepsTheOrder)
{
    TWorld &w = *world;
    w.Show(TView::Friends);
    w.answer = Named(" Acquaintances ");
    w.commands.EditShownGroup(false);

    ASSERT_EQ(w.questions.size(), 1);
    EXPECT_FALSE(w.questions[0].NewGroup);
    EXPECT_EQ(w.questions[0].GroupName, QStringLiteral("Friends"));
    EXPECT_FALSE(w.questions[0].RingtoneFocused);
    const TSymbianCallerGroup *friends = w.Group(Friends);
    EXPECT_EQ(friends->Name(), QStringLiteral("Acquaintances"));
    EXPECT_TRUE(friends->Changed());
    // The new name sorts before "Family", so the node has to move from second place to first,
    // while "Assorted" stays behind the groups although it is not sorted among them by name.
    EXPECT_EQ(w.GroupNodeCaptions(), GridTest::Texts({"Acquaintances", "Family", "Assorted", "Deleted items"}));
    EXPECT_EQ(w.FirstGroupNode()->Data().Data.As<TSymbianCallerGroup>(), friends);
    EXPECT_EQ(w.context.GroupChanges, 1);
    // The members keep their tones and their marks.
    EXPECT_FALSE(w.AnyContactChanged());
    EXPECT_EQ(w.Contact("Dora")->GetRingtone(), QString());
}

TEST_F(CallerGroupCommandsOnContextTest, TheGroupShownStaysAsItWasWithoutAChange)
{
    struct Case
    {
        const char *name;
        TView view;
        // An answer can leave the group alone in several ways: "Friends\t" trims to the name it
        // already has, an empty answer is a cancel, and nullopt is a closed window. In Assorted
        // there is no group to edit, so "Pals" is never asked for.
        std::optional<TCallerGroupAnswer> answer;
        int questions;
    } cases[] = {
        {"the same name", TView::Friends, Named("Friends\t"), 1},
        {"cancelled", TView::Friends, TCallerGroupAnswer{}, 1},
        {"the window went away meanwhile", TView::Friends, std::nullopt, 1},
        {"no group shown", TView::Assorted, Named("Pals"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorld &w = Fresh();
        w.Show(c.view);
        w.answer = c.answer;
        w.commands.EditShownGroup(true);
        // An assertion, not an expectation, because the next check reads the first question and
        // would run past an empty list.
        ASSERT_EQ(w.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_TRUE(w.questions[0].RingtoneFocused);
        }
        EXPECT_EQ(w.Group(Friends)->Name(), QStringLiteral("Friends"));
        EXPECT_EQ(w.Group(Family)->Name(), QStringLiteral("Family"));
        EXPECT_FALSE(w.book.CallerGroupList().IsModified());
        EXPECT_EQ(w.GroupNodeCaptions(), GridTest::Texts({"Family", "Friends", "Assorted", "Deleted items"}));
        EXPECT_EQ(w.context.GroupChanges, 0);
        EXPECT_FALSE(w.AnyContactChanged());
    }
}

TEST_F(CallerGroupCommandsOnContextTest, AGroupsRingingToneReachesEveryMemberShownOrNot)
{
    TWorld &w = *world;
    // Emil is kept on the computer and Gina marked deleted: neither shows.
    w.Show(TView::Friends, {.ShowDeleted = false, .Location = TLocationFilter::PhoneContactsOnly});
    ASSERT_EQ(w.Shown(), GridTest::Texts({"Dora"}));
    // The name is left empty, which means "keep it": the group is still called "Friends" at the
    // end.
    TCallerGroupAnswer tone;
    tone.Ringtone = QStringLiteral("E:\\Sounds\\Digital\\Bells.mid");
    w.answer = tone;

    w.commands.EditShownGroup(true);

    for (const char *member : {"Dora", "Emil", "Gina"}) {
        SCOPED_TRACE(member);
        // The answer carries the full path, but a contact keeps only the file name:
        // "E:\Sounds\Digital\Bells.mid" becomes "Bells.mid".
        EXPECT_EQ(w.Contact(member)->GetRingtone(), QStringLiteral("Bells.mid"));
        EXPECT_TRUE(w.Contact(member)->Changed);
    }
    for (const char *other : {"Anna", "Boris", "Carl"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(w.Contact(other)->GetRingtone(), QString());
        EXPECT_FALSE(w.Contact(other)->Changed);
    }
    // The group's own tone is the phone's to tell, and its name stays.
    EXPECT_EQ(w.Group(Friends)->Ringtone(), QString());
    EXPECT_EQ(w.Group(Friends)->Name(), QStringLiteral("Friends"));
    EXPECT_FALSE(w.Group(Friends)->Changed());
    EXPECT_EQ(w.context.GroupChanges, 0);
}

TEST_F(CallerGroupCommandsOnContextTest, GroupNamesFollowTheContactsOrderAndTheGroupsTheListKnows)
{
    TWorld &w = *world;
    // Group 9 is in the list but has no name, whereas 42 in the table below is in no list. Both
    // are left out of the text, so {8, 42, 9, 7} gives "Family, Friends" with no stray comma.
    w.book.CallerGroupList().NewGroup(9, QString(), true);
    struct Case
    {
        QList<int> groups;
        const char *names;
    } cases[] = {
        {{}, ""},
        {{Friends}, "Friends"},
        {{Family, 42, 9, Friends}, "Family, Friends"},
        {{42, 9}, ""},
    };
    TSymbianPhonebookEntry *anna = w.Contact("Anna");
    for (const Case &c : cases) {
        // The same contact serves every case, so the groups of the case before have to go first.
        anna->Groups.Clear();
        for (const int group : c.groups)
            anna->Groups.Add(group);
        EXPECT_EQ(TCallerGroupCommands::GroupNames(w.context, anna), S(c.names)) << c.names;
    }
    EXPECT_EQ(TCallerGroupCommands::GroupNames(w.context, nullptr), QString());
    // No view has been chosen yet, so no group is shown; -1 is also the value SetSelectedGroup
    // takes for "no caller group".
    EXPECT_EQ(TCallerGroupCommands::ShownGroupID(w.context), -1);
    w.Show(TView::Friends);
    EXPECT_EQ(TCallerGroupCommands::ShownGroupID(w.context), Friends);
}

} // namespace CallerGroupContextTest
