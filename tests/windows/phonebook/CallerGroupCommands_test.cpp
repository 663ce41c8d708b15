// The contacts window's caller-group commands over a stored phone: the
// "Assign to caller group" items and the tree's drop on a group's node,
// adding a group, renaming the group shown and giving its members a ringing
// tone; and end to end, a new group with its members written to a phone
// that arrives through the simulated agent.

#include "contacts/model/CallerGroups.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "PhonebookSimRig.h"
#include "shell/SectionSwitch.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/dialogs/CGParams.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/dialogs/CGParams.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace GridTest;

// Family has the higher id but the name that sorts first, so the expected order Family, Friends in
// nodes and menu items cannot come from the ids.
constexpr int FriendsId = 7;
constexpr int FamilyId = 8;

// Anna and Boris are in no group, Dora in both, Emil (on the phone's disk)
// and Gina (marked deleted, shown greyed) in Friends only.
const std::vector<TContact> kContacts = {
    {.First = "Anna"},
    {.First = "Boris"},
    {.First = "Dora", .Groups = {FriendsId, FamilyId}},
    {.First = "Emil", .Storage = 1, .Groups = {FriendsId}},
    {.First = "Gina", .Deleted = true, .Groups = {FriendsId}},
};

class CallerGroupCommandsTest : public OnePhoneWindowTest
{
protected:
    // Puts in the groups that kContacts refers to by id; without them those ids would have no
    // name, no node and no menu item.
    void PrepareBook(T7650Phonebook &contacts) override
    {
        contacts.CallerGroupList().NewGroup(FriendsId, QStringLiteral("Friends"), true);
        contacts.CallerGroupList().NewGroup(FamilyId, QStringLiteral("Family"), true);
    }

    // The window anew over fresh contacts.
    void Reopen()
    {
        // The window goes before the phone it shows, and the stored folder goes once both are
        // gone, so that Open starts from kContacts and not from data a case before left on disk.
        // In the first case nothing is open yet, and the resets have nothing to do.
        form.reset();
        phones.phone_.reset();
        QDir(PhoneDataFolder::PathOf(OnePhone::kIMEI)).removeRecursively();
        Open(kContacts);
    }

    TNodeTree &Tree() const { return form->PhoneTree->Nodes(); }

    // The child of the phone's "Phonebook" node with that caption; null.
    TTreeNode *NodeCaptioned(const QString &caption) const
    {
        // The search covers the direct children only. Null is a normal result here: one test uses
        // it to show that an old caption has gone, and the others check for it before they use the
        // node.
        TTreeNode *phonebook = phones.phone_->Nodes().PhonebookNode;
        for (TTreeNode *node = Tree().GetFirstChild(phonebook); node; node = Tree().GetNextSibling(node)) {
            if (node->Data().Caption == caption)
                return node;
        }
        return nullptr;
    }

    QStringList ChildCaptions() const
    {
        QStringList captions;
        TTreeNode *phonebook = phones.phone_->Nodes().PhonebookNode;
        for (TTreeNode *node = Tree().GetFirstChild(phonebook); node; node = Tree().GetNextSibling(node))
            captions << node->Data().Caption;
        return captions;
    }

    void Show(TTreeNode *node)
    {
        // Callers pass the result of NodeCaptioned straight in, so a caption that was not found is
        // caught here.
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        // The timer's handler is called by hand, so the section switches now and the test need not
        // wait for the timer. FocusNode has to come first, since the handler acts on the node in
        // focus.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        // Taken again from the global after each switch, so the helpers below work on the window
        // that now shows the node.
        window = PhonebookForm;
        ASSERT_NE(window, nullptr);
    }

    QStringList Shown() const { return ShownFirstNames(*window->GridModel()); }

    // The rows selected, the first one focused.
    void Select(const QStringList &names)
    {
        // The first name becomes the current row and replaces the selection; the others are only
        // added to it. With ClearAndSelect for all of them the last row alone would stay selected.
        // The first is recognised by its text, so the names in one call have to differ.
        Grid()->clearSelection();
        for (const QString &name : names) {
            const int row = int(Shown().indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            const QModelIndex index = window->GridModel()->index(row, 0);
            if (name == names.first())
                Grid()->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                Grid()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The group items of "Assign to caller group", after its fixed two.
    QStringList GroupItems() const
    {
        QStringList captions;
        const QList<QAction *> items = window->Actions().Menu("ChangeCallerGroupMenu")->actions();
        // Starts at 2 to skip the two fixed items at the top of the menu. If the menu gets another
        // fixed item, this number has to follow.
        for (qsizetype i = 2; i < items.size(); ++i)
            captions << items[i]->text();
        return captions;
    }

    // Looks through the whole menu, fixed items included, and is called anew for each use because
    // adding or renaming a group changes the items.
    QAction *GroupItem(const QString &caption) const
    {
        for (QAction *item : window->Actions().Menu("ChangeCallerGroupMenu")->actions()) {
            if (item->text() == caption)
                return item;
        }
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    QList<qint32> GroupsOf(const char *first) const { return Contact(first)->Groups.Values(); }
};

TEST_F(CallerGroupCommandsTest, AssigningGroupsChangesTheSelectedContactsAndTheRowsShown)
{
    // item: a group item's caption, "-" for "No caller group", empty for
    // the tree's drop of `dropGroup` with the move effect.
    struct Case
    {
        const char *name;
        const char *view; // a node's caption: "Assorted", "Friends", or "" for "Phonebook"
        QStringList selected;
        const char *item;
        // Read only when `item` is empty; the other cases leave it at 0.
        int dropGroup;
        // One contact stands for the whole selection here: with Anna and Boris selected only Boris
        // is looked at, while shownAfter covers the rows of both.
        const char *changed;
        QList<qint32> groupsAfter;
        QStringList shownAfter;
    } cases[] = {
        {"ticking a group in Assorted", "Assorted", {"Anna", "Boris"}, "Family", 0, "Boris", {FamilyId},
         {}},
        {"ticking a group in the phonebook", "", {"Anna"}, "Friends", 0, "Anna", {FriendsId},
         {"Anna", "Boris", "Dora", "Emil", "Gina"}},
        {"unticking the group shown", "Friends", {"Dora"}, "Friends", 0, "Dora", {FamilyId},
         {"Emil", "Gina"}},
        {"unticking another group keeps the row", "Friends", {"Dora"}, "Family", 0, "Dora", {FriendsId},
         {"Dora", "Emil", "Gina"}},
        {"no caller group in the group shown", "Friends", {"Dora", "Emil"}, "-", 0, "Dora", {}, {"Gina"}},
        {"no caller group in the phonebook", "", {"Dora"}, "-", 0, "Dora", {},
         {"Anna", "Boris", "Dora", "Emil", "Gina"}},
        {"a moving drop replaces the groups", "", {"Dora"}, "", FamilyId, "Dora", {FamilyId},
         {"Anna", "Boris", "Dora", "Emil", "Gina"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs unmarked contacts and the original groups, since the checks below read
        // the Changed marks and the rows.
        Reopen();
        // An empty caption skips the switch and stays on the node the window opens at, the whole
        // phonebook.
        if (*c.view)
            Show(NodeCaptioned(S(c.view)));
        Select(c.selected);
        if (!*c.item) {
            // Joins the group and replaces the others, as a moving drop does: Dora goes from {7,
            // 8} to {8}.
            window->SetSelectedCallerGroup(c.dropGroup, true, true);
        } else {
            // The ticks as the context menu shows them.
            window->UpdatePopupMenu();
            QAction *item = *c.item == '-' ? window->Actions().Action("NoCallerGroupItem") : GroupItem(S(c.item));
            ASSERT_NE(item, nullptr);
            // Triggering a checkable item first flips its tick, and the new tick decides between
            // joining and leaving. Dora in Friends has the item ticked by the update above, so the
            // trigger unticks it and she leaves; Anna's item is unticked, so she joins.
            item->trigger();
        }
        EXPECT_EQ(GroupsOf(c.changed), c.groupsAfter);
        EXPECT_TRUE(Contact(c.changed)->Changed);
        // Gina is selected in none of the cases, so a mark on her would mean that the command
        // reached past the selection.
        EXPECT_FALSE(Contact("Gina")->Changed);
        EXPECT_EQ(Shown(), c.shownAfter);
    }
}

TEST_F(CallerGroupCommandsTest, TickingAGroupInAssortedFocusesTheRowBeforeTheSelection)
{
    Open(kContacts);
    Show(phones.phone_->Nodes().AssortedNode);
    ASSERT_EQ(Shown(), Texts({"Anna", "Boris"}));
    Select({QStringLiteral("Boris")});
    window->UpdatePopupMenu();
    GroupItem(QStringLiteral("Friends"))->trigger();
    EXPECT_EQ(Shown(), Texts({"Anna"}));
    EXPECT_EQ(GroupsOf("Boris"), QList<qint32>{FriendsId});
    // Boris was in row 1 and has left, so the focus goes to Anna in row 0. The next check wants
    // that row selected too, so that a following command has a contact to work on.
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
    EXPECT_TRUE(Grid()->selectionModel()->isRowSelected(0));
}

TEST_F(CallerGroupCommandsTest, AddingAGroupAddsItsNodeAndItsMenuItem)
{
    struct Case
    {
        const char *name;
        const char *typed;
        bool ok;
        const char *added; // null: nothing added
    } cases[] = {
        {"a trimmed name", "  Work mates ", true, "Work mates"},
        {"cancelled", "Work mates", false, nullptr},
        {"only blanks", "   ", true, nullptr},
        {"a name the phone's groups have", "Friends", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        const QStringList nodesBefore = ChildCaptions();
        // Both variables start with values the checks below reject. If the dialog never opened,
        // they would keep them and the test would fail.
        bool ringtoneEnabled = true;
        QString shownName = QStringLiteral("unset");
        // The handler has to be in place before the action is triggered, because the trigger
        // itself opens the dialog and the handler is what fills it in and closes it.
        OnModal([&](QDialog &dialog) {
            auto &params = static_cast<TCGParamsForm &>(dialog);
            ringtoneEnabled = FormControl<QComboBox>(params, "RingtoneCombo")->isEnabled();
            shownName = FormControl<QLineEdit>(params, "CGNameEdit")->text();
            FormControl<QLineEdit>(params, "CGNameEdit")->setText(S(c.typed));
            if (c.ok)
                params.accept();
            else
                params.reject();
        });
        window->Actions().Action("CGAddItem")->trigger();
        EXPECT_FALSE(ringtoneEnabled);
        EXPECT_EQ(shownName, QString());
        const TSymbianCallerGroupList &groups = book->CallerGroupList();
        if (!c.added) {
            EXPECT_EQ(groups.Count(), 2);
            EXPECT_EQ(ChildCaptions(), nodesBefore);
            // The menu is compared as well as the tree, since a rejected name must not show up in
            // either.
            EXPECT_EQ(GroupItems(), Texts({"Family", "Friends"}));
            continue;
        }
        const int index = groups.IndexOfName(S(c.added));
        ASSERT_GE(index, 0);
        const TSymbianCallerGroup *group = groups.GetGroup(index);
        // A group for the phone that the phone does not have yet.
        EXPECT_EQ(group->Storage(), TSymbianCallerGroup::StoragePhone);
        EXPECT_LE(group->ID(), TSymbianCallerGroupList::FirstLocalID);
        EXPECT_TRUE(groups.IsModified());
        // Among the groups in order, before "Assorted" and "Deleted items".
        const QStringList captions = ChildCaptions();
        // The two groups come first and "Work mates" sorts after "Friends", so the new node lands
        // at index 2. What stood from index 2 on before now starts at index 3, which is what the
        // two comparisons below use.
        ASSERT_EQ(captions.size(), nodesBefore.size() + 1);
        EXPECT_EQ(captions.mid(0, 3), Texts({"Family", "Friends", c.added}));
        EXPECT_EQ(captions.mid(3), nodesBefore.mid(2));
        TTreeNode *node = NodeCaptioned(S(c.added));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Data().Kind, nkCallerGroup);
        // The node and the list have to share one object; a later rename through either is then
        // seen by both.
        EXPECT_EQ(node->Data().Data.As<TSymbianCallerGroup>(), group);
        EXPECT_EQ(GroupItems(), Texts({"Family", "Friends", c.added}));
        // The new node shows the group's contacts: none yet.
        Show(node);
        EXPECT_EQ(window->GroupFilter, group);
        EXPECT_EQ(Shown(), QStringList());
    }
}

TEST_F(CallerGroupCommandsTest, RenamingTheGroupShownRenewsItsNodeAndItsItems)
{
    Open(kContacts);
    Show(NodeCaptioned(QStringLiteral("Friends")));
    // The pointer is taken before the rename and used after it, which shows that the same group
    // object was renamed and not replaced by a new one.
    const TSymbianCallerGroup *friends = window->GroupFilter;
    ASSERT_NE(friends, nullptr);
    QString shownName;
    OnModal([&](QDialog &dialog) {
        auto &params = static_cast<TCGParamsForm &>(dialog);
        shownName = FormControl<QLineEdit>(params, "CGNameEdit")->text();
        FormControl<QLineEdit>(params, "CGNameEdit")->setText(QStringLiteral(" Pals "));
        params.accept();
    });
    window->Actions().Action("CGRenameItem")->trigger();
    EXPECT_EQ(shownName, QStringLiteral("Friends"));
    EXPECT_EQ(friends->Name(), QStringLiteral("Pals"));
    EXPECT_TRUE(friends->Changed());
    TTreeNode *node = NodeCaptioned(QStringLiteral("Pals"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Data().Data.As<TSymbianCallerGroup>(), friends);
    // Null here means that the old node was renewed; a leftover "Friends" beside "Pals" would
    // otherwise go unnoticed.
    EXPECT_EQ(NodeCaptioned(QStringLiteral("Friends")), nullptr);
    EXPECT_EQ(ChildCaptions().mid(0, 2), Texts({"Family", "Pals"}));
    EXPECT_EQ(GroupItems(), Texts({"Family", "Pals"}));
    // The item's text carries the group's name, so it has to be renewed with the node and the menu
    // items.
    EXPECT_EQ(window->Actions().Action("CGSetRingtoneItem")->text(), QStringLiteral("Set ringing tone for \"Pals\""));
    // Nothing else changed: the members keep their tones and marks.
    EXPECT_FALSE(Contact("Dora")->Changed);
}

TEST_F(CallerGroupCommandsTest, TheTreesGroupMenuOffersTheGroupsOwnCommandsOnlyOnAGroup)
{
    Open(kContacts);
    QAction *rename = window->Actions().Action("CGRenameItem");
    QAction *ringtone = window->Actions().Action("CGSetRingtoneItem");
    EXPECT_EQ(form->PhoneTree->PhoneTreeGetPopupMenu(NodeCaptioned(QStringLiteral("Friends"))),
              window->Actions().Menu("CallerGroupsMenu"));
    // The popup call is what brings the items up to date, and its result says whether the menu may
    // open. It has to run before each round of checks; otherwise they would read the state of the
    // node shown before.
    ASSERT_TRUE(window->CallerGroupsMenuPopup());
    // Without a group the two commands behave differently: renaming stays visible but disabled,
    // while the tone item is hidden, as its text needs a group's name.
    EXPECT_FALSE(rename->isEnabled());
    EXPECT_FALSE(ringtone->isVisible());
    EXPECT_TRUE(window->Actions().Action("CGAddItem")->isEnabled());

    Show(NodeCaptioned(QStringLiteral("Friends")));
    ASSERT_TRUE(window->CallerGroupsMenuPopup());
    EXPECT_TRUE(rename->isEnabled());
    EXPECT_TRUE(ringtone->isVisible());
    EXPECT_EQ(ringtone->text(), QStringLiteral("Set ringing tone for \"Friends\""));
    EXPECT_TRUE(window->Actions().Action("CallerGroupParamsButton")->isVisible());

    // A mobile-device phone keeps no caller groups: the menu stays shut.
    TEventLog log;
    TFakePhone device(log, QStringLiteral("device"));
    device.WinCE = true;
    IPhone *const shown = window->Phone;
    window->Phone = &device;
    EXPECT_FALSE(window->CallerGroupsMenuPopup());
    window->Phone = shown;
}

TEST_F(CallerGroupCommandsTest, AGroupRingingToneReachesMembersTheGridDoesNotShow)
{
    Open(kContacts);
    Show(NodeCaptioned(QStringLiteral("Friends")));
    // The location filter hides Emil, who is kept on disk. Gina still shows, because a deleted
    // contact is only greyed and she belongs to the phone.
    window->StatusPane().ChooseLocation(TLocationFilter::PhoneContactsOnly);
    // Emil is kept on disk: not shown.
    ASSERT_EQ(Shown(), Texts({"Dora", "Gina"}));
    const QString tone = QStringLiteral("E:\\Sounds\\Digital\\Bells.mid");
    // Goes past the dialog to the step that applies its answer. The empty name leaves the group's
    // name alone, and the path reaches the members as the bare file name "Bells.mid".
    TCallerGroupCommands(*window).ApplyToShownGroup(QString(), tone);
    for (const char *member : {"Dora", "Emil", "Gina"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(Contact(member)->GetRingtone(), QStringLiteral("Bells.mid"));
        EXPECT_TRUE(Contact(member)->Changed);
    }
    for (const char *other : {"Anna", "Boris"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Contact(other)->GetRingtone(), QString());
        EXPECT_FALSE(Contact(other)->Changed);
    }
    // The group's own tone is the phone's to tell.
    EXPECT_EQ(window->GroupFilter->Ringtone(), QString());
    EXPECT_EQ(window->GroupFilter->Name(), QStringLiteral("Friends"));
}

TEST_F(CallerGroupCommandsTest, TheGroupsDialogOpensAtTheControlItsCommandNames)
{
    struct Case
    {
        const char *command;
        bool focusOnTone;
        bool ok;
        const char *toneAfter;
    } cases[] = {
        {"CGSetRingtoneItem", true, true, "Bells.mid"},
        {"CallerGroupParamsButton", false, true, "Bells.mid"},
        {"CGRenameItem", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Reopen();
        Show(NodeCaptioned(QStringLiteral("Friends")));
        // Starts as the opposite of what is expected, so a command that opens no dialog fails the
        // check below.
        bool focusOnTone = !c.focusOnTone;
        OnModal([&](QDialog &dialog) {
            auto &params = static_cast<TCGParamsForm &>(dialog);
            focusOnTone = params.focusWidget() == FormControl<QComboBox>(params, "RingtoneCombo");
            // The focus has to be on one of the two controls: if it is not on the tone, it must be
            // on the name, and not merely somewhere else.
            EXPECT_EQ(params.focusWidget() == FormControl<QLineEdit>(params, "CGNameEdit"), !c.focusOnTone);
            // A sound the phone's card would list.
            FormControl<QComboBox>(params, "RingtoneCombo")->addItem(QStringLiteral("E:\\Sounds\\Bells.mid"));
            // Index 1 is the sound just added, which relies on the list holding one entry of its
            // own at index 0. The tone is chosen even in the case that ends in a cancel, so that
            // case shows that the choice is dropped.
            FormControl<QComboBox>(params, "RingtoneCombo")->setCurrentIndex(1);
            if (c.ok)
                params.accept();
            else
                params.reject();
        });
        window->Actions().Action(c.command)->trigger();
        EXPECT_EQ(focusOnTone, c.focusOnTone);
        // Emil and Dora stand for the members. After a cancel both are expected to have no tone,
        // hence the empty text in the table.
        EXPECT_EQ(Contact("Emil")->GetRingtone(), S(c.toneAfter));
        EXPECT_EQ(Contact("Dora")->GetRingtone(), S(c.toneAfter));
        EXPECT_EQ(window->GroupFilter->Name(), QStringLiteral("Friends"));
        // The tone goes to the members and the name was not edited, so the group itself stays
        // unmarked in all three cases, with or without OK.
        EXPECT_FALSE(window->GroupFilter->Changed());
    }
}

TEST_F(CallerGroupCommandsTest, GroupNamesAndTheGroupShown)
{
    Open(kContacts);
    book->CallerGroupList().NewGroup(9, QString(), true);
    // The window opens on the whole phonebook, so there is no group shown and the id is -1.
    EXPECT_EQ(TCallerGroupCommands::ShownGroupID(*window), -1);
    struct Case
    {
        QList<int> groups;
        const char *names;
    } cases[] = {
        {{}, ""},
        {{FriendsId}, "Friends"},
        // The contact's order; unknown and nameless groups left out.
        {{FamilyId, 42, 9, FriendsId}, "Family, Friends"},
        {{42, 9}, ""},
    };
    TSymbianPhonebookEntry *anna = Contact("Anna");
    for (const Case &c : cases) {
        // Emptied for each case, as Anna is used for all of them and Add only appends to what she
        // has.
        anna->Groups.Clear();
        for (int group : c.groups)
            anna->Groups.Add(group);
        EXPECT_EQ(TCallerGroupCommands::GroupNames(*window, anna), S(c.names)) << c.names;
    }
    Show(NodeCaptioned(QStringLiteral("Family")));
    EXPECT_EQ(TCallerGroupCommands::ShownGroupID(*window), FamilyId);
}

// ---- against the simulated phone ------------------------------------------------------------

class CallerGroupCommandsSimTest : public PhonebookSimRig
{
};

TEST_F(CallerGroupCommandsSimTest, ANewGroupAndASpeedDialReachThePhoneAndComeBackOnAFreshRead)
{
    // Leo is in no group, Maria in "Work".
    constexpr qint32 kLeoId = 13;
    constexpr qint32 kMariaId = 14;
    ASSERT_TRUE(OpenPhonebook());
    // The contacts and groups are read first so that the book holds what the phone has; the
    // assertions below then find Leo and Maria under the phone's own ids.
    PhonebookForm->ReadAllContactsItemClick();
    PhonebookForm->ReadCallerGroupsItemClick();
    ASSERT_NE(LocalContact(kLeoId), nullptr);
    ASSERT_NE(LocalContact(kMariaId), nullptr);

    OnModal([](QDialog &dialog) {
        auto &params = static_cast<TCGParamsForm &>(dialog);
        FormControl<QLineEdit>(params, "CGNameEdit")->setText(QStringLiteral("Neighbours"));
        params.accept();
    });
    PhonebookForm->Actions().Action("AddCallerGroupButton")->trigger();
    ASSERT_GE(book->CallerGroupList().IndexOfName(QStringLiteral("Neighbours")), 0);

    TPhonebookGridModel *model = PhonebookForm->GridModel();
    TPhonebookGrid *grid = FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid");
    grid->clearSelection();
    // Both rows are added to one selection, so a single menu command has to serve a contact
    // without a group and one that already has a group.
    for (const qint32 id : {kLeoId, kMariaId}) {
        const int row = model->VisibleRowOfEntry(LocalContact(id));
        ASSERT_GE(row, 0) << id;
        grid->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QAction *neighbours = nullptr;
    for (QAction *item : PhonebookForm->Actions().Menu("ChangeCallerGroupMenu")->actions()) {
        if (item->text() == QLatin1String("Neighbours"))
            neighbours = item;
    }
    ASSERT_NE(neighbours, nullptr);
    // The trigger flips the tick, so it is cleared first: unticked becomes ticked, and the command
    // adds the contacts. Had the item been ticked, the same trigger would take them out.
    neighbours->setChecked(false);
    neighbours->trigger();

    // Leo's mobile dragged onto the empty speed dial 5.
    TSymbianPhoneNumber *leoMobile = LocalContact(kLeoId)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any);
    ASSERT_NE(leoMobile, nullptr);
    // The panel is opened before any cell is measured, because the drop point below is taken from
    // the cells' places on screen; processEvents lets the layout settle first.
    PhonebookForm->SpeedDials().SetCollapsed(false);
    // Puts the focus on the field itself, not just on the row. The drag data made later carries
    // the focused field, so the wrong one would end up on the speed dial.
    PhonebookForm->LocateContact(LocalContact(kLeoId), leoMobile);
    QApplication::processEvents();
    ASSERT_EQ(grid->FocusedField(), leoMobile);
    const QTableWidget *dialCells = FormControl<QTableWidget>(*PhonebookForm, "SpeedDialsGrid");
    // Stays at (0, 0) if no cell stands for speed dial 5; the check of GetSpeedDial(5) after the
    // drop would then show it.
    QPoint dialFive;
    for (int row = 0; row < dialCells->rowCount(); ++row) {
        for (int column = 0; column < dialCells->columnCount(); ++column) {
            if (PhonebookForm->SpeedDials().SpeedDialOfCell(row, column) == 5)
                dialFive = dialCells->visualRect(dialCells->model()->index(row, column)).center();
        }
    }
    const std::unique_ptr<QMimeData> drag(PhonebookForm->FieldDragData());
    // The drop is handed over directly with the grid as its source, without mouse events. The drag
    // data stays owned by the pointer above and lives until the test ends.
    ASSERT_TRUE(PhonebookForm->SpeedDials().DragDrop(grid, drag.get(), dialFive));
    ASSERT_EQ(book->GetSpeedDial(5), leoMobile);

    PhonebookForm->WriteChangedItemClick();
    PhonebookForm->WriteCallerGroupsItemClick();

    // The phone's data is read inside the callback and handed back by value, so nothing refers to
    // the phone's own lists once the callback has returned.
    const auto onPhone = sim->WithPhone([&](PhoneDescription &described) {
        std::optional<quint32> id;
        for (const SimCallerGroup &group : described.contacts.groups) {
            if (group.name == QLatin1String("Neighbours"))
                id = group.id;
        }
        QList<QList<quint32>> members;
        for (const qint32 contact : {kLeoId, kMariaId}) {
            const SimContact *entry = described.contacts.Find(quint32(contact));
            // A contact the phone does not have adds an empty list instead of being skipped, so
            // index 0 stays Leo and index 1 stays Maria.
            members << (entry ? entry->groups : QList<quint32>());
        }
        return std::make_pair(id, members);
    });
    // Stops the test if the group never reached the phone, because its id is read from the
    // optional on the next line.
    ASSERT_TRUE(onPhone.first.has_value()) << boxes.join(u'|').toStdString();
    const quint32 neighboursId = *onPhone.first;
    EXPECT_TRUE(onPhone.second.at(0).contains(neighboursId)) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(onPhone.second.at(1).contains(neighboursId));
    // Maria keeps the group she was in.
    EXPECT_TRUE(onPhone.second.at(1).contains(102u));
    // The local group now carries the phone's identifier.
    const int local = book->CallerGroupList().IndexOfName(QStringLiteral("Neighbours"));
    ASSERT_GE(local, 0);
    // Until the write the group had a local id. It has to be replaced by the phone's, or the next
    // read could not match the two and the members' ids would point to no group.
    EXPECT_EQ(book->CallerGroupList().GetGroup(local)->ID(), qint32(neighboursId));
    EXPECT_FALSE(book->CallerGroupList().IsModified());

    const QList<SimSpeedDial> dials = sim->WithPhone([](PhoneDescription &described) {
        return described.contacts.speedDials;
    });
    const auto five = std::find_if(dials.begin(), dials.end(), [](const SimSpeedDial &d) { return d.position == 5; });
    // Guards the two checks below, which read through the iterator.
    ASSERT_NE(five, dials.end());
    EXPECT_EQ(five->contact, quint32(kLeoId));
    EXPECT_EQ(five->number, QStringLiteral("+447700900555"));

    // A fresh read gives back the same.
    PhonebookForm->ReadAllContactsItemClick();
    PhonebookForm->ReadCallerGroupsItemClick();
    // Looked up again after the read instead of reusing leoMobile, so the checks speak of what the
    // read put into the book.
    const TSymbianPhoneNumber *dial = book->GetSpeedDial(5);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->Entry()->ID(), kLeoId);
    EXPECT_EQ(dial->ValueText(), QStringLiteral("+447700900555"));
    for (const qint32 id : {kLeoId, kMariaId})
        EXPECT_GE(LocalContact(id)->Groups.IndexOf(qint32(neighboursId)), 0) << id;
}

} // namespace
