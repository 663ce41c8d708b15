/*
 * Runs the contacts window's delete, clear and restore commands inside a real main window over one
 * stored phone, and checks the contacts, the grid rows, the selection and the questions asked.
 * Each test sets the options, calls Open to build the contacts and bring up their window, selects
 * or focuses cells by contact name, and then triggers a command. Message boxes never appear: a
 * callback records their texts and returns the answer set by the test. Tables of cases call Close
 * after each row so that the next one starts afresh. The last test needs no window and drives the
 * grid model's grouped row removal alone.
 */
#include "windows/phonebook/Phonebook.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "LocalPhones.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;

// The phone's data folder is found by this number, so SetUp, TearDown and Close can remove what a
// test stored.
const QString kIMEI = QStringLiteral("352099001761482");

// The main window over one stored phone whose contacts each test makes; the
// boxes are answered by `answer` and their texts kept.
class PhonebookDeleteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zandrel::Registry registry;
        // Settings left under this key by an earlier test would otherwise reach the new window, so
        // the key goes before the form is built.
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
        OptionsModel().Phonebook = TPhonebookPage();
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
        RegisterContactsService();
        RegisterPhonebookWindow();
        services.Phones = &phones;
        // The callback reads the answer when a box is raised, not when it is installed, so a test
        // may change the answer after Open or between two commands.
        services.MessageBox = [this](QWidget *, int icon, const QString &text, int buttons) {
            (icon == QMessageBox::Information ? told : asked) << text;
            askedButtons << buttons;
            return answer;
        };
    }

    void TearDown() override
    {
        // The form goes first, while the options, the registered window and the phone's folder it
        // works with are still in place.
        form.reset();
        OptionsModel().Phonebook = TPhonebookPage();
        // The registration is global and would outlast the fixture, so an empty one takes its
        // place.
        RegisterSectionWindow(nkPhonebook, {});
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
    }

    // Brings the window up the way the program does, by focusing a node of the phone tree. The
    // contacts are added before the form exists, so the window's first fill already finds them.
    // The deletedView flag picks the deleted-items node instead of the phonebook node.
    void Open(const std::vector<TContact> &contacts, bool deletedView = false)
    {
        TSymbianPhone &phone = phones.AddStored(kIMEI);
        // A failure inside AddStored does not stop this function by itself; this check does,
        // before the phone is used.
        ASSERT_FALSE(HasFailure());
        book = PhoneContacts(phone);
        AddContacts(*book, contacts);
        phone.SetDataLoaded();

        form = std::make_unique<TMainForm>(services);
        form->show();
        QApplication::processEvents();
        const TPhoneNodes &nodes = phone.Nodes();
        ASSERT_TRUE(form->PhoneTree->FocusNode(deletedView ? nodes.ContactsDeletedNode : nodes.PhonebookNode));
        // The section changes from a timer after the node is focused. Calling its handler directly
        // makes the switch happen now, with no waiting.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        ASSERT_NE(PhonebookForm, nullptr);
        window = PhonebookForm;
    }

    // Ends the window and the phone, for the next row of a table.
    void Close()
    {
        // The form is destroyed before the phones because its window shows contacts that belong to
        // them. Afterwards book and window still hold their old addresses and must not be used
        // until the next Open sets them.
        form.reset();
        phones.Clear();
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
        OptionsModel().Phonebook = TPhonebookPage();
        asked.clear();
        askedButtons.clear();
        answer = QMessageBox::Yes;
    }

    QStringList Shown() const { return ShownFirstNames(*window->GridModel()); }
    TPhonebookGrid *Grid() const { return FormControl<TPhonebookGrid>(*window, "PBGrid"); }

    // Searches the phonebook, not the grid, so a contact that is marked deleted and hidden is
    // still found. Null therefore means the contact has left the phonebook, which is how the tests
    // tell removal from marking.
    TSymbianPhonebookEntry *Contact(const char *first) const
    {
        for (int i = 0; i < book->Count(); ++i) {
            if (book->GetEntry(i)->GetFirstName() == QLatin1String(first))
                return book->GetEntry(i);
        }
        return nullptr;
    }

    // Gives -1 when the contact has no shown row. The row is looked up afresh on each call, since
    // deleting and restoring move rows.
    int RowOf(const char *first) const { return int(Shown().indexOf(QLatin1String(first))); }

    void Select(std::initializer_list<const char *> names)
    {
        // Neither clearing nor selecting through the selection model moves the current cell, so
        // this changes which rows are selected but not which cell is focused.
        Grid()->clearSelection();
        for (const char *name : names) {
            ASSERT_GE(RowOf(name), 0) << name;
            Grid()->selectionModel()->select(window->GridModel()->index(RowOf(name), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The cell of the contact's column, on the 1-based line.
    void Focus(const char *first, int tag, int line = 1)
    {
        ASSERT_GE(RowOf(first), 0) << first;
        Grid()->SetFocusedLine(line);
        Grid()->setCurrentIndex(window->GridModel()->index(RowOf(first), ColumnIndexOfTag(tag)));
        Grid()->FocusChanged();
    }

    QAction *Action(const char *name) const { return window->Actions().Action(name); }

    // Members are destroyed in reverse order, so the form goes before the services and phones it
    // was built with.
    TLocalPhones phones;
    TShellServices services;
    std::unique_ptr<TMainForm> form;
    T7650Phonebook *book = nullptr;
    TPhonebookForm *window = nullptr;
    QStringList asked;
    QList<int> askedButtons;
    // What the window only told, without a question.
    QStringList told;
    int answer = QMessageBox::Yes;
};

// Two numbers of the same kind make two lines in one Mobile cell, which the line tests rely on.
// The telephone number has another kind and must survive when the mobiles are cleared.
const TField Mobile1{FieldKind::Mobile, FieldLocation::General, "+4917011"};
const TField Mobile2{FieldKind::Mobile, FieldLocation::Home, "+4917022"};
const TField Phone1{FieldKind::Telephone, FieldLocation::General, "+49301"};

// What deleting does to one contact, by the contact's state, the view and
// the way the command is started.
TEST_F(PhonebookDeleteTest, DeletingMarksPhoneContactsAndRemovesTheRest)
{
    enum How { Button, Force, ShiftDelete, ContextMenu };
    // The first two outcomes keep the contact in the phonebook with its mark set and differ just
    // in whether the row is still shown. Removed means the contact itself is gone.
    enum Outcome { MarkedRowStays, MarkedRowGone, Removed };
    // The cases spell out one rule: an unmarked phone contact is only marked, while one already
    // marked, one kept on disk only, or a forced delete is removed at once. After marking, the
    // ShowDeletedContacts option decides whether the row stays.
    const struct
    {
        const char *title;
        TContact contact;
        bool deletedView;
        bool showDeleted;
        How how;
        Outcome outcome;
    } cases[] = {
        {"phone contact, deleted shown", {.First = "Eva", .Picture = QSize(4, 4)}, false, true, Button,
         MarkedRowStays},
        {"phone contact, deleted hidden", {.First = "Eva"}, false, false, Button, MarkedRowGone},
        {"phone contact from the context menu", {.First = "Eva"}, false, false, ContextMenu, MarkedRowGone},
        {"marked contact in the deleted items", {.First = "Eva", .Deleted = true}, true, true, Button, Removed},
        {"marked contact among the others", {.First = "Eva", .Deleted = true}, false, true, Button, Removed},
        {"phone contact with force", {.First = "Eva"}, false, true, Force, Removed},
        {"phone contact with Shift+Delete", {.First = "Eva"}, false, true, ShiftDelete, Removed},
        {"contact on disk only", {.First = "Eva", .Storage = 1}, false, true, Button, Removed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // With the warning off no question may come up, whichever way the command is started; the
        // check on asked below relies on this.
        OptionsModel().Phonebook.WarnPhonebookContactDelete = false;
        OptionsModel().Phonebook.ShowDeletedContacts = c.showDeleted;
        Open({{.First = "Anna"}, c.contact, {.First = "Zoe"}}, c.deletedView);
        // Counted before the command, so the later comparison measures this one removal, also when
        // Eva was already marked on opening.
        const int deletedBefore = book->DeletedCount();
        Select({"Eva"});
        switch (c.how) {
        case Button:
            Action("DeleteButton")->trigger();
            break;
        case ContextMenu:
            window->UpdatePopupMenu();
            Action("DeleteItem")->trigger();
            break;
        case Force:
            window->DeleteSelectedContacts(true);
            break;
        case ShiftDelete: {
            Focus("Eva", Tag::Name);
            // The key event is handed straight to the handler, so the test does not depend on
            // keyboard focus or event delivery.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
            window->PBGridKeyDown(&key);
            break;
        }
        }
        EXPECT_TRUE(asked.isEmpty());
        TSymbianPhonebookEntry *eva = Contact("Eva");
        switch (c.outcome) {
        case MarkedRowStays:
            ASSERT_NE(eva, nullptr);
            EXPECT_TRUE(eva->Deleted);
            EXPECT_TRUE(eva->Changed);
            ASSERT_GE(RowOf("Eva"), 0);
            // The grey picture is what a marked row is drawn with. The one case with this outcome
            // gives Eva a picture, as there would be nothing to grey otherwise.
            EXPECT_FALSE(window->GridModel()->RowAt(RowOf("Eva"))->GreyPicture.isNull());
            break;
        case MarkedRowGone:
            ASSERT_NE(eva, nullptr);
            EXPECT_TRUE(eva->Deleted);
            EXPECT_EQ(Shown(), Texts({"Anna", "Zoe"}));
            EXPECT_EQ(Grid()->SelectedRowCount(), 1) << "the row before it is focused and selected";
            // Eva stood between Anna and Zoe, so when her row leaves, the focus moves up to Anna.
            EXPECT_EQ(Grid()->currentIndex().row(), RowOf("Anna"));
            break;
        case Removed:
            EXPECT_EQ(eva, nullptr);
            EXPECT_EQ(book->DeletedCount(), deletedBefore + 1) << "kept out of every later read";
            EXPECT_EQ(RowOf("Eva"), -1);
            // The total also counts rows the view filters out. In the deleted-items view Anna and
            // Zoe are unmarked and not shown, yet they still make 2.
            EXPECT_EQ(window->GridModel()->TotalRowCount(), 2);
            // No request deletes a contact on the phone: the user is told
            // that the phone keeps it.
            if (c.contact.Storage == 1) {
                // A contact with storage 1 is not on the phone, so there is nothing left behind to
                // tell the user about.
                EXPECT_TRUE(told.isEmpty());
            } else {
                EXPECT_EQ(told, Texts({"1 removed contact(s) stay on the phone: this program cannot delete a "
                                       "contact on the phone. Delete them on the phone itself; they are no longer "
                                       "shown here."}));
            }
            break;
        }
        // Close leaves this list as it is, so the row clears it itself; otherwise the next row
        // would compare against two notices.
        told.clear();
        Close();
    }
}

// The question names the one contact or counts the rows; anything but Yes
// leaves every contact as it was.
TEST_F(PhonebookDeleteTest, TheQuestionNamesTheContactOrTheCount)
{
    const struct
    {
        const char *title;
        bool warn;
        std::initializer_list<const char *> selected;
        int answer;
        QStringList asked;
        QStringList shownAfter;
    } cases[] = {
        {"one row", true, {"Boris"}, QMessageBox::Yes, Texts({"Delete \"Boris\" from contacts?"}),
         Texts({"Anna", "Clara"})},
        {"two rows", true, {"Anna", "Clara"}, QMessageBox::Yes, Texts({"Delete 2 selected contact(s)?"}),
         Texts({"Boris"})},
        {"one row, No", true, {"Boris"}, QMessageBox::No, Texts({"Delete \"Boris\" from contacts?"}),
         Texts({"Anna", "Boris", "Clara"})},
        {"two rows, Cancel", true, {"Anna", "Boris"}, QMessageBox::Cancel, Texts({"Delete 2 selected contact(s)?"}),
         Texts({"Anna", "Boris", "Clara"})},
        {"no question", false, {"Anna", "Boris"}, QMessageBox::No, {}, Texts({"Clara"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        OptionsModel().Phonebook.WarnPhonebookContactDelete = c.warn;
        OptionsModel().Phonebook.ShowDeletedContacts = false;
        Open({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}});
        // Set after Open and before the command, because Close has put the answer back to Yes
        // after the previous row.
        answer = c.answer;
        Select(c.selected);
        // Drops the lines logged while the window opened, so the positions checked below count
        // from the button click.
        CallLogger.Clear();
        window->DeleteButtonClick();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Shown(), c.shownAfter);
        const QList<QByteArray> trace = CallLogger.Lines();
        ASSERT_GE(trace.size(), 3);
        EXPECT_TRUE(trace[1].endsWith(QByteArray("PhonebookForm.DeleteSelectedContacts: Count=")
                                      + QByteArray::number(qsizetype(c.selected.size()))));
        QByteArray last("Exit - PhonebookForm.DeleteSelectedContacts");
        // The exit line tells which question stopped the command: 1 for several contacts, 2 for a
        // single one. "Two rows, Cancel" ends in MessageDlg1 and "one row, No" in MessageDlg2. The
        // last case also has the answer No, but nothing is asked, so its line carries no suffix.
        if (c.warn && c.answer != QMessageBox::Yes)
            last += c.selected.size() > 1 ? " - MessageDlg1" : " - MessageDlg2";
        EXPECT_TRUE(trace.last().endsWith(last)) << trace.last().constData();
        Close();
    }
}

// A marked row that stays keeps its selection while a row taken out in the
// same step loses it.
TEST_F(PhonebookDeleteTest, RowsThatStayKeepTheirSelection)
{
    OptionsModel().Phonebook.WarnPhonebookContactDelete = false;
    // Eva is unmarked and will just be marked, while Zed is already marked and will be removed, so
    // one command meets both outcomes. Selecting Zed works because marked contacts are shown under
    // the default options.
    Open({{.First = "Anna"}, {.First = "Eva"}, {.First = "Zed", .Deleted = true}});
    Select({"Eva", "Zed"});
    window->DeleteButtonClick();
    EXPECT_EQ(Shown(), Texts({"Anna", "Eva"}));
    EXPECT_TRUE(Contact("Eva")->Deleted);
    EXPECT_EQ(Contact("Zed"), nullptr);
    EXPECT_TRUE(Grid()->selectionModel()->isRowSelected(RowOf("Eva")));
    EXPECT_EQ(Grid()->currentIndex().row(), RowOf("Anna")) << "the first row, as a row stayed marked";
}

// Clara is marked already and hidden, so the question counts 2, not 3. Had the command reached her
// too, she would have been removed for good, as a second delete does; the count of 3 in the
// phonebook shows that it did not.
TEST_F(PhonebookDeleteTest, DeleteAllContactsMarksEveryShownContactAfterOneQuestion)
{
    OptionsModel().Phonebook.ShowDeletedContacts = false;
    Open({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara", .Deleted = true}});
    Action("ClearButton")->trigger();
    EXPECT_EQ(asked, Texts({"Delete 2 selected contact(s)?"}));
    EXPECT_EQ(Shown(), QStringList());
    ASSERT_EQ(book->Count(), 3) << "marked only: they can still be restored";
    for (const char *name : {"Anna", "Boris", "Clara"})
        EXPECT_TRUE(Contact(name)->Deleted) << name;
}

// Restoring clears the mark: the row leaves the deleted-items view, and in
// the other views it is drawn in colour again.
TEST_F(PhonebookDeleteTest, RestoringLeavesTheDeletedViewOrColoursTheRowAgain)
{
    const struct
    {
        const char *title;
        bool deletedView;
        bool byMenu;
        QStringList shownAfter;
    } cases[] = {
        {"deleted items, button", true, false, Texts({"Clara"})},
        {"deleted items, context menu", true, true, Texts({"Clara"})},
        {"all contacts", false, false, Texts({"Anna", "Boris", "Clara"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        OptionsModel().Phonebook.ShowDeletedContacts = true;
        Open({{.First = "Anna", .Deleted = true, .Picture = QSize(4, 4)},
              {.First = "Boris", .Deleted = true, .Picture = QSize(4, 4)},
              {.First = "Clara", .Deleted = true}},
             c.deletedView);
        // Anna focused (and so selected), Boris selected too.
        Focus("Anna", Tag::Name);
        // Adds Boris to the selection without clearing it, so the restore has two contacts to work
        // on while Clara stays unselected.
        Grid()->selectionModel()->select(window->GridModel()->index(RowOf("Boris"), 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Confirms that the row starts out grey, so that an empty grey picture after the restore
        // proves a change.
        ASSERT_FALSE(window->GridModel()->RowAt(RowOf("Anna"))->GreyPicture.isNull());
        window->UpdatePopupMenu();
        ASSERT_TRUE(Action(c.byMenu ? "RestoreFromDeletedItem" : "RestoreFromDeletedButton")->isEnabled());
        Action(c.byMenu ? "RestoreFromDeletedItem" : "RestoreFromDeletedButton")->trigger();

        EXPECT_EQ(Shown(), c.shownAfter);
        for (const char *name : {"Anna", "Boris"}) {
            EXPECT_FALSE(Contact(name)->Deleted) << name;
            EXPECT_TRUE(Contact(name)->Changed) << name;
            // In the deleted-items view the restored contacts have no row any more, so there is no
            // picture to look at.
            if (!c.deletedView) {
                EXPECT_TRUE(window->GridModel()->RowAt(RowOf(name))->GreyPicture.isNull()) << name;
            }
        }
        EXPECT_TRUE(Contact("Clara")->Deleted);
        // With Anna and Boris gone, Clara's is the one row left, and it must take both the focus
        // and the selection.
        if (c.deletedView) {
            EXPECT_EQ(Grid()->currentIndex().row(), RowOf("Clara")) << "the row left focuses its neighbour";
            EXPECT_EQ(Grid()->SelectedRowCount(), 1);
        }
        Close();
    }
}

// Runs the command twice on the same cell, first refused and then confirmed. Anna loses both
// mobiles but keeps her telephone number, and Boris keeps his mobile, so the command is limited to
// the focused contact as well as to the column's kind.
TEST_F(PhonebookDeleteTest, ClearAllItemsOfAColumnAsksOnceAndKeepsTheOtherFields)
{
    Open({{.First = "Anna", .Fields = {Mobile1, Phone1, Mobile2}}, {.First = "Boris", .Fields = {Mobile1}}});
    Focus("Anna", Tag::Mobile, 2);
    ASSERT_NE(Grid()->FocusedField(), nullptr);
    answer = QMessageBox::Cancel;
    Action("ClearAllItemsButton")->trigger();
    EXPECT_EQ(CountFieldsOfKind(Contact("Anna"), FieldKind::Mobile), 2) << "Cancel keeps them";

    answer = QMessageBox::Yes;
    // Forgets the question that was cancelled, so the next check sees the second one alone.
    asked.clear();
    Action("ClearAllItemsButton")->trigger();
    EXPECT_EQ(asked, Texts({"Delete all items of type \"Mobile\"?"}));
    EXPECT_EQ(CountFieldsOfKind(Contact("Anna"), FieldKind::Mobile), 0);
    EXPECT_EQ(CountFieldsOfKind(Contact("Anna"), FieldKind::Telephone), 1);
    EXPECT_EQ(CountFieldsOfKind(Contact("Boris"), FieldKind::Mobile), 1);
    EXPECT_EQ(Grid()->FocusedLine(), 1);
    EXPECT_EQ(Grid()->FocusedField(), nullptr);
    EXPECT_TRUE(Contact("Anna")->Changed);
}

// Enter on a question that deletes keeps the data: No is its default.
TEST_F(PhonebookDeleteTest, EveryDeletingQuestionDefaultsToNo)
{
    const struct
    {
        const char *command;
        // The first two commands act on whole contacts and are started from the name column. The
        // other two act on fields and need a focused mobile number to be enabled.
        int focusTag;
    } cases[] = {
        {"DeleteButton", Tag::Name},
        {"ClearButton", Tag::Name},
        {"DeleteItemButton", Tag::Mobile},
        {"ClearAllItemsButton", Tag::Mobile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        OptionsModel().Phonebook.WarnPhonebookItemDelete = true;
        Open({{.First = "Anna", .Fields = {Mobile1}}});
        answer = QMessageBox::No;
        Focus("Anna", c.focusTag);
        // The focus has just changed, so the actions are brought up to date before their enabled
        // state is checked.
        window->UpdateActions();
        ASSERT_TRUE(Action(c.command)->isEnabled());
        Action(c.command)->trigger();
        ASSERT_EQ(askedButtons.size(), 1) << asked.join(u'|').toStdString();
        // The default travels as a flag within the button set passed to the message box, so it is
        // tested as a bit rather than compared with the whole value.
        EXPECT_TRUE(askedButtons.first() & SafeDefaultButton) << asked.first().toStdString();
        EXPECT_FALSE(Contact("Anna")->Deleted);
        EXPECT_EQ(CountFieldsOfKind(Contact("Anna"), FieldKind::Mobile), 1);
        Close();
    }
}

TEST_F(PhonebookDeleteTest, DeleteItemTakesTheFocusedLineAndAsksWhenTold)
{
    const struct
    {
        const char *title;
        bool warn;
        int answer;
        int line;
        QStringList mobilesAfter;
        int lineAfter;
    } cases[] = {
        {"second line", false, QMessageBox::Yes, 2, Texts({"+4917011"}), 1},
        {"first line", false, QMessageBox::Yes, 1, Texts({"+4917022"}), 1},
        {"asked, Yes", true, QMessageBox::Yes, 1, Texts({"+4917022"}), 1},
        {"asked, No", true, QMessageBox::No, 2, Texts({"+4917011", "+4917022"}), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        OptionsModel().Phonebook.WarnPhonebookItemDelete = c.warn;
        Open({{.First = "Anna", .Fields = {Mobile1, Mobile2}}});
        answer = c.answer;
        Focus("Anna", Tag::Mobile, c.line);
        Action("DeleteItemButton")->trigger();
        EXPECT_EQ(asked, c.warn ? Texts({"Delete current item?"}) : QStringList());
        QStringList mobiles;
        // Reads the numbers from the contact itself, so the check covers the stored data and not
        // just what the cell shows.
        GetFieldValuesOfKind(Contact("Anna"), FieldKind::Mobile, &mobiles);
        EXPECT_EQ(mobiles, c.mobilesAfter);
        EXPECT_EQ(Grid()->FocusedLine(), c.lineAfter);
        Close();
    }
}

TEST_F(PhonebookDeleteTest, DeletingTheOnlyBirthdayTakesTheContactOffTheBirthdayList)
{
    Open({{.First = "Anna", .Birthday = "1990-05-01"}, {.First = "Boris", .Birthday = "1985-11-30"}});
    window->ShowBirthdayCenterButtonClick();
    // Reads the birthday list afresh on each call, so the same helper serves before and after the
    // delete. The names come from the list's second column and are sorted, which keeps the order
    // of the list out of the comparison.
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < FormControl<QTreeWidget>(*window, "BirthdayGrid")->topLevelItemCount(); ++i)
            names << FormControl<QTreeWidget>(*window, "BirthdayGrid")->topLevelItem(i)->text(1);
        names.sort();
        return names;
    };
    ASSERT_EQ(listed(), Texts({"Anna", "Boris"}));
    Focus("Anna", Tag::Birthday);
    ASSERT_NE(Grid()->FocusedField(), nullptr);
    window->Deletes().DeleteItemButtonClick();
    // A birthday of 0 means the contact has none. The list must follow without being opened again.
    EXPECT_EQ(Contact("Anna")->GetBirthday(), 0);
    EXPECT_EQ(listed(), Texts({"Boris"}));
}

// Rows leaving together go in one layout change: no row removal per contact,
// the rows that stay keep their selection, and a freed contact's row is cut
// from it before it goes.
TEST(PhonebookGridModelRemoval, RowsLeaveTogetherInOneLayoutChange)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}, {.First = "Dora"}});
    TPhonebookGridModel model;
    // Ties the phonebook to the model, so that taking out a contact cuts its row from it while the
    // contact can still be identified.
    book.OnDelete = [&model](TSymbianPhonebook *, TSymbianPhonebookEntry *entry) { model.RemoveEntryRows(entry); };
    model.SetPhonebook(&book);
    model.FillGrid();
    // Persistent indexes follow their rows through a layout change, so they show whether the model
    // moves them properly. Dora's row will stay and move; Boris's will go.
    const QPersistentModelIndex dora = model.index(3, 2);
    const QPersistentModelIndex boris = model.index(1, 2);
    int layouts = 0;
    int removals = 0;
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });

    // The calls nest: hiding Anna falls in the outer pair and removing Boris in the inner one.
    // Rows leave when the last open pair ends, so until then row numbers stay valid for the
    // caller.
    model.BeginRowRemoval();
    model.HideRow(model.RowAt(0));
    model.BeginRowRemoval();
    book.RemoveEntry(book.GetEntry(1));
    model.EndRowRemoval();
    EXPECT_EQ(model.rowCount(), 4) << "nothing leaves before the outermost end";
    EXPECT_EQ(model.RowAt(1)->Entry, nullptr) << "the contact taken out is no longer read";
    EXPECT_EQ(layouts, 0);
    model.EndRowRemoval();

    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(ShownFirstNames(model), Texts({"Clara", "Dora"}));
    EXPECT_EQ(model.TotalRowCount(), 3) << "the hidden row stays for a later filter";
    // Two of the rows above Dora left, so her index moves from row 3 to row 1 and keeps its
    // column.
    EXPECT_EQ(dora.row(), 1);
    EXPECT_EQ(dora.column(), 2);
    EXPECT_FALSE(boris.isValid());

    // An empty filter brings back the hidden Anna but not Boris, whose row went with his contact.
    model.SetFilter({});
    model.FilterRows();
    EXPECT_EQ(ShownFirstNames(model), Texts({"Anna", "Clara", "Dora"}));
}

} // namespace
