/*
 * Drives the contacts window inside a real main window and checks what it shows, what it stores
 * and which commands it offers. A test first adds a phone and its contacts, then shows the main
 * window, then focuses a tree node. Focusing a node of the phonebook section creates the window
 * and sets the global PhonebookForm, and leaving the section frees it again. The registry key, the
 * option model and the section registration are shared by the whole process, so the fixture resets
 * them around the tests. Options changed while the window is open reach it through
 * WM_OPTIONS_CHANGED, and the layout goes to the registry when the window closes.
 */
#include "windows/phonebook/Phonebook.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/exchange/ImportOptions.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "LocalPhones.h"
#include "link/core/ModelTables.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/DesktopHandoff.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/WindowMessages.h"
#include "shell/reports/ReportModuleUnit.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/InputAnswers.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridPane.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/PhonebookSettings.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;

// Also names the phone's data folder, which the fixture deletes before and after a test so that no
// stored data carries over.
const QString kIMEI = QStringLiteral("352099001761481");

// Removes the program's whole key, so a window opened next finds no stored layout. Tests that want
// stored values write them after this call.
void ClearRegistry()
{
    Zandrel::Registry registry;
    registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
    registry.Flush();
}

// The main window over one stored phone whose contacts were made here:
// Anna in "Friends", Boris in no group, Clara in "Friends" and deleted.
class PhonebookWindowTest : public ::testing::Test
{
protected:
    // Everything here has to be in place before ShowMainWindow: the registrations let the phone
    // carry contacts and the section open its window, and the main window is built from services,
    // which points at this fixture's phones.
    void SetUp() override
    {
        ClearRegistry();
        OptionsModel().Phonebook = TPhonebookPage();
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
        RegisterContactsService();
        RegisterPhonebookWindow();
        services.Phones = &phones;
    }

    // The form goes first, because closing the contacts window still saves its settings and it
    // should do so with its phone, options and registration intact. What it writes to the registry
    // stays there until the next SetUp clears it.
    void TearDown() override
    {
        form.reset();
        OptionsModel().Phonebook = TPhonebookPage();
        RegisterSectionWindow(nkPhonebook, {});
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
    }

    // Stores the phone and points book at its contacts. The group's ID 7 is what the contacts'
    // Groups lists refer to, so Anna and Clara land in "Friends" and Boris, with no list, in none.
    // The product code decides the phone model and with it the parts the window shows. Call this
    // before ShowMainWindow, since the tests look up the phone's nodes in the tree right after it.
    TSymbianPhone &AddPhone(bool withContacts = true, const char *productCode = "RM-159")
    {
        TSymbianPhone &phone = phones.AddStored(kIMEI, productCode);
        book = PhoneContacts(phone);
        if (withContacts) {
            auto group = std::make_unique<TSymbianCallerGroup>();
            group->SetID(7);
            group->SetName(QStringLiteral("Friends"));
            book->CallerGroupList().AddGroup(std::move(group), true);
            AddContacts(*book, {{.First = "Anna", .Groups = {7}, .Birthday = "1990-05-01"},
                                {.First = "Boris"},
                                {.First = "Clara", .Deleted = true, .Groups = {7}}});
        }
        // The contacts are in memory: nothing is to be read from the folder.
        phone.SetDataLoaded();
        return phone;
    }

    // The events are processed so that the window is really laid out and shown; isVisible and the
    // cell rectangles the tests read depend on that. A test that shows a second main window resets
    // form first, because the assignment would build the new one while the old one still exists.
    void ShowMainWindow()
    {
        form = std::make_unique<TMainForm>(services);
        form->show();
        QApplication::processEvents();
    }

    TTreeNode *PhoneNode() const { return form->PhoneTree->Nodes().RootNode()->Child(0); }
    const TPhoneNodes &Nodes() const { return phones.GetPhone(0)->Nodes(); }

    // Moves to a node as a user would, but calls the switch timer's handler directly, so the test
    // need not wait for the timer. Deferred deletions are sent explicitly because processEvents
    // leaves them queued outside a running event loop, and a window that was left would otherwise
    // still be alive. A failed assertion here returns only from this function, which is why
    // callers check PhonebookForm afterwards.
    void Select(TTreeNode *node)
    {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Compares the caption as it is stored, so a group named "R&D" is looked up with a single
    // ampersand. Returns null if no node matches, which Select reports as a failure.
    TTreeNode *GroupNode(const QString &caption) const
    {
        TTreeNode *section = Nodes().PhonebookNode;
        for (int i = 0; i < section->ChildCount(); ++i) {
            if (section->Child(i)->Data().Caption == caption)
                return section->Child(i);
        }
        return nullptr;
    }

    // The names come from the grid's model, so they reflect the current filters and sort order.
    // PhonebookForm must not be null.
    QStringList Shown() const { return ShownFirstNames(*PhonebookForm->GridModel()); }
    // The contacts window's grid, found by the name its form gives it.
    static TPhonebookGrid *Grid() { return FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid"); }

    // phones and services are declared before form, so even without TearDown the form would be
    // destroyed before the objects it was built from.
    TLocalPhones phones;
    TShellServices services;
    std::unique_ptr<TMainForm> form;
    // Not owned here. It belongs to the phone added last and must not be used between
    // phones.Clear() and the next AddPhone.
    T7650Phonebook *book = nullptr;
};

// Walks through a group, "Assorted", "Deleted items" and the phonebook node, and expects the same
// window to be refilled for each one instead of being made anew.
TEST_F(PhonebookWindowTest, PhonebookNodesShowTheirContactsInOneWindow)
{
    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    EXPECT_EQ(form->SectionSwitcher->ActiveSectionForm(), window);
    EXPECT_EQ(FormControl<QStackedWidget>(*form, "DataFormContainer")->currentWidget(), window);
    EXPECT_TRUE(window->isVisible());
    // Counts real destructions. Comparing pointers alone could miss a window that was freed and
    // replaced by a new one at the same address.
    int destroyed = 0;
    QObject::connect(window, &QObject::destroyed, [&] { ++destroyed; });

    // Expected content per node. Clara is marked deleted but still appears under "Friends" and
    // "Phonebook", because the default options show deleted contacts. "Assorted" holds only Boris,
    // the one contact without a group.
    const struct
    {
        const char *node;
        TTreeNode *node_;
        QStringList shown;
        bool deletedView;
        bool assortedView;
        bool grouped;
    } cases[] = {
        {"Friends", GroupNode(QStringLiteral("Friends")),
         Texts({"Anna", "Clara"}), false, false, true},
        {"Assorted", Nodes().AssortedNode, Texts({"Boris"}), false,
         true, false},
        {"Deleted items", Nodes().ContactsDeletedNode,
         Texts({"Clara"}), true, false, false},
        {"Phonebook", Nodes().PhonebookNode,
         Texts({"Anna", "Boris", "Clara"}), false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        Select(c.node_);
        // Has to stop the test on a mismatch, since the checks below go through the window pointer
        // kept from before the loop.
        ASSERT_EQ(PhonebookForm, window) << "the window is kept for every phonebook node";
        EXPECT_EQ(form->SectionSwitcher->ActiveSectionForm(), window);
        EXPECT_EQ(window->Phone, phones.GetPhone(0));
        EXPECT_EQ(window->Phonebook, book);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(window->DeletedView, c.deletedView);
        EXPECT_EQ(window->AssortedView, c.assortedView);
        EXPECT_EQ(window->GroupFilter != nullptr, c.grouped);
        if (c.grouped) {
            EXPECT_EQ(window->GroupFilter->Name(), QStringLiteral("Friends"));
        }
        // The focus stays on its contact where the new node shows it.
        const QModelIndex current = Grid()->currentIndex();
        // The test does not prescribe which row is current; it only needs a valid one, and the
        // expected status text is built from that row and the number of contacts shown.
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Entry),
                  EntryPositionText(current.row(), int(c.shown.size())));
        EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Filtered),
                  FilteredText(int(c.shown.size())));
    }
    EXPECT_EQ(destroyed, 0);

    // Another section frees the window.
    Select(form->PhoneTree->Nodes().RootNode());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(PhonebookForm, nullptr);
}

// Changes widths, visibility, order, sorting and the field labels, leaves the section so that the
// window saves them, checks the stored values and then opens a new window that has to read them
// back.
TEST_F(PhonebookWindowTest, ALayoutChangedInTheGridIsBackAfterTheWindowReopens)
{
    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);

    // These are logical column indexes. Moving a header section changes only its visual index, so
    // they stay valid for the rest of the test and for the second window.
    const int mobile = ColumnIndexOfTag(Tag::Mobile);
    const int fax = ColumnIndexOfTag(Tag::Fax);
    const int note = ColumnIndexOfTag(Tag::Note);
    {
        TPhonebookGrid *grid = Grid();
        QHeaderView *header = grid->header();
        grid->setColumnWidth(mobile, 123);
        // The width is set before the column is hidden. Qt reports 0 as the size of a hidden
        // section, so a width of 77 that survives shows that the grid remembers it separately.
        grid->setColumnWidth(fax, 77);
        grid->setColumnHidden(fax, true);
        // Position 4 is the first one behind the four fixed columns, which hold 0 to 3.
        header->moveSection(header->visualIndex(note), 4);
        PhonebookForm->GridModel()->sort(mobile, Qt::DescendingOrder);
        PhonebookForm->ShowFieldLabelsButtonClick();
        ASSERT_EQ(header->visualIndex(note), 4);
    }

    // Leaving the section frees the window, and that is when the layout is written; reading the
    // registry earlier would not show these changes.
    Select(form->PhoneTree->Nodes().RootNode());
    ASSERT_EQ(PhonebookForm, nullptr);
    const TPhonebookStoredValues stored = ReadPhonebookValues();
    // A width entry holds the width and then 1 for a visible or 0 for a hidden column: "123,1" is
    // the visible mobile column, "77,0" the hidden fax column that still keeps its width.
    EXPECT_EQ(stored.ReadString(QStringLiteral("MobileWidth"), {}), QStringLiteral("123,1"));
    EXPECT_EQ(stored.ReadString(QStringLiteral("FaxWidth"), {}), QStringLiteral("77,0"));
    // ColumnN stores the tag of the column at visual position N, so moving the note column to 4
    // makes Column4 hold its tag. The fallback of -100 cannot be taken for the expected tag if the
    // value is absent.
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("Column4"), -100), Tag::Note);
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("ColumnCount"), 0), PhonebookColumnCount);

    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookGrid *grid = Grid();
    EXPECT_EQ(grid->columnWidth(mobile), 123);
    EXPECT_TRUE(grid->isColumnHidden(fax));
    EXPECT_FALSE(grid->isColumnHidden(mobile));
    EXPECT_EQ(grid->header()->visualIndex(note), 4);
    // The fixed columns keep the front.
    for (int tag : {Tag::EntryNumber, Tag::Marks, Tag::Picture, Tag::Name})
        EXPECT_EQ(grid->header()->visualIndex(ColumnIndexOfTag(tag)), tag + 1) << tag;
    EXPECT_EQ(PhonebookForm->GridModel()->SortColumn(), mobile);
    EXPECT_EQ(PhonebookForm->GridModel()->SortOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(PhonebookForm->ShowFieldLabels);
    EXPECT_TRUE(grid->ShowFieldLabels());
    // Shown again, the fax column gets its width back.
    grid->setColumnHidden(fax, false);
    EXPECT_EQ(grid->columnWidth(fax), 77);
}

// Relies on the registry key cleared in SetUp: with nothing stored, the sort order, columns and
// panels have to come from the window's own defaults.
TEST_F(PhonebookWindowTest, WithoutStoredLayoutTheWindowShowsItsDesign)
{
    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookGrid *grid = Grid();
    EXPECT_EQ(PhonebookForm->GridModel()->SortColumn(), ColumnIndexOfTag(Tag::Name));
    EXPECT_EQ(PhonebookForm->GridModel()->SortOrder(), Qt::AscendingOrder);
    for (int tag : {Tag::General, Tag::Mobile, Tag::Fax, Tag::Address, Tag::Email, Tag::Web, Tag::Note})
        EXPECT_FALSE(grid->isColumnHidden(ColumnIndexOfTag(tag))) << tag;
    EXPECT_FALSE(PhonebookForm->ShowFieldLabels);
    EXPECT_FALSE(PhonebookForm->ShowBirthdayCenter);
    // isVisible is true only if every parent widget is shown too, so these panel checks need the
    // main window on screen.
    EXPECT_FALSE(FormControl<QFrame>(*PhonebookForm, "BirthdayPanel")->isVisible());
    EXPECT_FALSE(PhonebookForm->SpeedDials().IsCollapsed());
    EXPECT_TRUE(FormControl<QTableWidget>(*PhonebookForm, "SpeedDialsGrid")->isVisible());
}

// With no rows there is no current contact, and the status bar has to show position 0 of 0 and not
// 1 of 0.
TEST_F(PhonebookWindowTest, AnEmptyPhonebookShowsEntryZeroOfZero)
{
    AddPhone(false);
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    EXPECT_EQ(PhonebookForm->GridModel()->rowCount(), 0);
    const THTMLStatusBar *status = FormControl<THTMLStatusBar>(*PhonebookForm, "StatusBar");
    // Spelled out in full, where other tests compare with EntryPositionText, so this is the place
    // that pins down the wording and markup of the panel.
    EXPECT_EQ(status->PanelText(PhonebookStatusPanel::Entry),
              QStringLiteral("<p align=\"center\">Entry <font color=\"clBlue\">0</font> of "
                             "<font color=\"clBlue\">0</font></p>"));
    EXPECT_EQ(status->PanelText(PhonebookStatusPanel::PhoneMemory), PhoneMemoryText(0));
    EXPECT_EQ(status->PanelText(PhonebookStatusPanel::Illegal), QString());
    EXPECT_TRUE(PhonebookForm->Idle());
}

// The same option change arrives on two nodes. On the phonebook node the grid is rebuilt and Clara
// disappears; on "Deleted items" the contacts and the ShowDeleted copy stay as they were. The
// numbers column is hidden in both cases, so column options apply without a rebuild.
TEST_F(PhonebookWindowTest, OptionsChangeRebuildsTheGridExceptOnTheDeletedItemsNode)
{
    AddPhone();
    ShowMainWindow();
    const struct
    {
        const char *node;
        bool deletedNode;
        QStringList shownAfter;
    } cases[] = {
        {"Phonebook", false, Texts({"Anna", "Boris"})},
        {"Deleted items", true, Texts({"Clara"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        Select(c.deletedNode ? Nodes().ContactsDeletedNode : Nodes().PhonebookNode);
        ASSERT_NE(PhonebookForm, nullptr);
        // Puts the window into a known state with ShowDeleted set, so that a false value
        // afterwards can only come from handling the message.
        PhonebookForm->Options.ShowDeletedContacts = true;
        PhonebookForm->RebuildGrid();
        OptionsModel().Phonebook.ShowDeletedContacts = false;
        OptionsModel().Phonebook.NumbersColumn = false;
        EXPECT_TRUE(SendWindowMessage(PhonebookForm, WM_OPTIONS_CHANGED));
        EXPECT_EQ(Shown(), c.shownAfter);
        EXPECT_EQ(PhonebookForm->ShowDeleted, c.deletedNode) << "the copy is taken only by a rebuild";
        EXPECT_TRUE(Grid()->isColumnHidden(ColumnIndexOfTag(Tag::EntryNumber)));
        // The window is kept for the next case, so both the option model and the window's own copy
        // go back to their defaults here.
        OptionsModel().Phonebook = TPhonebookPage();
        PhonebookForm->Options = TPhonebookWindowOptions();
    }
}

// Checks both ways an option gets into the window: when a node is selected and when
// WM_OPTIONS_CHANGED arrives while it is open.
TEST_F(PhonebookWindowTest, TheWindowTakesTheDeletedContactsOptionFromTheOptionModel)
{
    AddPhone();
    OptionsModel().Phonebook.ShowDeletedContacts = false;
    ShowMainWindow();
    const struct
    {
        const char *node;
        bool deletedNode;
        QStringList shown;
        QStringList shownOnceSwitchedOn;
    } cases[] = {
        {"Phonebook", false, Texts({"Anna", "Boris"}), Texts({"Anna", "Boris", "Clara"})},
        {"Deleted items", true, Texts({"Clara"}), Texts({"Clara"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        // The previous case left the option on, in the model and in the window. As the window
        // stays open between the cases, the second one also shows that selecting another node
        // takes over the option without any message.
        OptionsModel().Phonebook.ShowDeletedContacts = false;
        Select(c.deletedNode ? Nodes().ContactsDeletedNode : Nodes().PhonebookNode);
        ASSERT_NE(PhonebookForm, nullptr);
        EXPECT_FALSE(PhonebookForm->Options.ShowDeletedContacts);
        EXPECT_EQ(Shown(), c.shown);

        // Switching the option on brings Clara back on the phonebook node. "Deleted items" shows
        // her either way, since the option does not filter that node.
        OptionsModel().Phonebook.ShowDeletedContacts = true;
        EXPECT_TRUE(SendWindowMessage(PhonebookForm, WM_OPTIONS_CHANGED));
        EXPECT_TRUE(PhonebookForm->Options.ShowDeletedContacts);
        EXPECT_EQ(Shown(), c.shownOnceSwitchedOn);
    }
}

// Checks the options on the painter and also in the pixels drawn, so a setting that is stored but
// not used for painting would be noticed.
TEST_F(PhonebookWindowTest, TheCellPainterFollowsTheOptionModel)
{
    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookGrid *grid = Grid();
    // Boris: neither the current row nor one with a picture.
    const int row = int(Shown().indexOf(QStringLiteral("Boris")));
    ASSERT_GE(row, 0);
    // The contacts are sorted by name, so row 0 is Anna and Boris is in row 1. Moving the focus
    // away from his row keeps the highlight of the current row out of the colours that are
    // sampled.
    grid->setCurrentIndex(PhonebookForm->GridModel()->index(0, ColumnIndexOfTag(Tag::Mobile)));
    ASSERT_NE(grid->currentIndex().row(), row);
    // Grabs the viewport anew on each call, so a colour reflects the options in force at that
    // moment. visualRect gives viewport coordinates, which is why the viewport is grabbed and not
    // the whole grid with its header.
    const auto backgroundOf = [&](int tag) {
        const QRect cell = grid->visualRect(PhonebookForm->GridModel()->index(row, ColumnIndexOfTag(tag)));
        const QImage image = grid->viewport()->grab().toImage();
        // Just inside the cell's lower right corner, clear of text and lines.
        return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
    };
    const QColor base = grid->palette().color(QPalette::Base);

    // A TColor keeps red in its lowest byte: 0x00336699 is red 0x99, green 0x66, blue 0x33, hence
    // QColor(0x99, 0x66, 0x33). 15658734 is 0xEEEEEE, which reads the same in either order. With
    // HighlightFixedColumns off the colour is ignored and the grid's base colour is expected.
    const struct
    {
        const char *name;
        bool bold;
        bool incorrect;
        bool fixedColumns;
        TColor fixedColor;
        QColor fixedExpected;
    } cases[] = {
        {"the defaults", true, false, true, 15658734, QColor(0xEE, 0xEE, 0xEE)},
        {"all switched", false, true, true, 0x00336699, QColor(0x99, 0x66, 0x33)},
        {"fixed columns plain", true, true, false, 0x00336699, base},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPhonebookPage &page = OptionsModel().Phonebook;
        page.BoldDefaultNumbers = c.bold;
        page.HighlightIncorrect = c.incorrect;
        page.HighlightFixedColumns = c.fixedColumns;
        page.FixedColumnsColor = c.fixedColor;
        // The page is only changed in memory until this message makes the window take it over; the
        // checks below would otherwise see the previous case's values.
        ASSERT_TRUE(SendWindowMessage(PhonebookForm, WM_OPTIONS_CHANGED));
        EXPECT_EQ(grid->Painter()->BoldDefaultNumbers, c.bold);
        EXPECT_EQ(grid->Painter()->HighlightIncorrect, c.incorrect);
        EXPECT_EQ(PhonebookForm->GridPane().FixedColumnsBackground(), c.fixedExpected);
        for (int tag : {Tag::Marks, Tag::Picture, Tag::Name})
            EXPECT_EQ(backgroundOf(tag), c.fixedExpected) << tag;
        // The mobile column is not a fixed one, so its background has to stay the base colour in
        // every case.
        EXPECT_EQ(backgroundOf(Tag::Mobile), base);
    }
}

// Opens the window for three phone models over the same stored settings, which ask for a visible
// birthday column and panel. The model has to win over those settings where it has no birthdays.
TEST_F(PhonebookWindowTest, TheBirthdayAndSpeedDialPartsFollowThePhoneModel)
{
    // Two rows of four give eight cells starting with speed dial 2; three rows of three give nine,
    // starting with 1. The first cell's text is checked below against that start.
    const struct
    {
        const char *productCode;
        bool birthdays;
        int dialRows;
        int dialColumns;
        int dialsHeight;
    } cases[] = {
        {"RM-159", true, 2, 4, 133},
        {"A1000", false, 2, 4, 133},
        // A UIQ phone other than Motorola's assigns speed dial 1 as well.
        {"7130501-BV", false, 3, 3, 188},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.productCode);
        // Confirms that the product code leads to the model layout the case assumes, before any
        // window is involved.
        ASSERT_EQ(PhonebookModelLayout(ProductCodeToModelNumber(QLatin1String(c.productCode))).BirthdayColumnVisible,
                  c.birthdays);
        // The window closed at the end of the previous case saved its layout, so each case clears
        // the key before writing its own values.
        ClearRegistry();
        {
            // The block writes the values out and closes the file before the window is created,
            // because the window reads its layout when it opens.
            Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
            // A width is read for the column a stored position names.
            ini.WriteString(QStringLiteral("Phonebook"),
                            QStringLiteral("Column%1").arg(ColumnIndexOfTag(Tag::Birthday)),
                            QString::number(Tag::Birthday));
            ini.WriteString(QStringLiteral("Phonebook"), QStringLiteral("BirthdayWidth"), QStringLiteral("99,1"));
            ini.WriteString(QStringLiteral("Phonebook"), QStringLiteral("ShowBirthdayCenter"), QStringLiteral("1"));
            ASSERT_TRUE(ini.UpdateFile());
        }
        // The form was reset at the end of the previous case, so no window refers to the old phone
        // any more. Clearing the store also makes the new phone number 0, the one Nodes() uses.
        phones.Clear();
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();
        AddPhone(true, c.productCode);
        ShowMainWindow();
        Select(Nodes().PhonebookNode);
        ASSERT_NE(PhonebookForm, nullptr);
        const int birthday = ColumnIndexOfTag(Tag::Birthday);
        TPhonebookGrid *grid = Grid();
        const QTableWidget *dials = FormControl<QTableWidget>(*PhonebookForm, "SpeedDialsGrid");
        // The stored "99,1" asks for a visible column, yet on a model without birthdays it has to
        // stay hidden; the same holds for the stored ShowBirthdayCenter.
        EXPECT_EQ(grid->isColumnHidden(birthday), !c.birthdays);
        EXPECT_EQ(PhonebookForm->ShowBirthdayCenterButton->isVisible(), c.birthdays);
        EXPECT_EQ(PhonebookForm->ShowBirthdayCenter, c.birthdays);
        EXPECT_EQ(FormControl<QFrame>(*PhonebookForm, "BirthdayPanel")->isVisible(), c.birthdays);
        EXPECT_EQ(dials->rowCount(), c.dialRows);
        EXPECT_EQ(dials->columnCount(), c.dialColumns);
        EXPECT_EQ(FormControl<QFrame>(*PhonebookForm, "SpeedDialsPanel")->height(), c.dialsHeight);
        EXPECT_EQ(dials->item(0, 0)->text(), QString::number(c.dialRows == 3 ? 1 : 2));
        if (c.birthdays) {
            EXPECT_EQ(grid->columnWidth(birthday), 99);
            const QTreeWidget *birthdays = FormControl<QTreeWidget>(*PhonebookForm, "BirthdayGrid");
            // Anna is the only contact AddPhone gives a birthday, so the list has exactly one
            // entry.
            ASSERT_EQ(birthdays->topLevelItemCount(), 1);
            EXPECT_EQ(birthdays->topLevelItem(0)->text(1), QStringLiteral("Anna"));
            // A width other than the stored 99 makes it possible to tell below whether closing the
            // window wrote the value.
            grid->setColumnWidth(birthday, 88);
        }

        // Destroys the main window and the contacts window with it, which saves the settings read
        // below.
        form.reset();
        EXPECT_EQ(PhonebookForm, nullptr);
        // A model without birthdays leaves the width another phone saved.
        const TPhonebookStoredValues stored = ReadPhonebookValues();
        EXPECT_EQ(stored.ReadString(QStringLiteral("BirthdayWidth"), {}),
                  c.birthdays ? QStringLiteral("88,1") : QStringLiteral("99,1"));
        // Unlike the width, this flag does not keep its stored value: on a model without birthdays
        // it reads as off after closing, although it was written as "1" above.
        EXPECT_EQ(stored.ReadBool(QStringLiteral("ShowBirthdayCenter"), false), c.birthdays);
    }
}

} // namespace

// ---- commands of the window ------------------------------------------------------------

TEST_F(PhonebookWindowTest, NameFormatCommandsChangeTheSelectedContactsOnly)
{
    AddPhone();
    // Collects the texts and answers OK at once, so no modal dialog holds up the test. Installed
    // before the main window is created from services.
    QStringList errors;
    services.MessageBox = [&](QWidget *, int, const QString &text, int) {
        errors << text;
        return int(QMessageBox::Ok);
    };
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    // Looks the row up again on every call, so a command that reorders the rows does not leave the
    // test with an outdated number. Returns -1 if the contact is not shown.
    const auto entry = [&](const char *first) {
        for (int row = 0; row < window->GridModel()->rowCount(); ++row) {
            if (window->GridModel()->RowAt(row)->Entry->GetFirstName() == QLatin1String(first))
                return row;
        }
        return -1;
    };
    // Replaces the selection with whole rows, added one by one; the names need not be neighbours
    // in the grid.
    const auto select = [&](std::initializer_list<const char *> names) {
        Grid()->clearSelection();
        for (const char *name : names)
            Grid()->selectionModel()->select(window->GridModel()->index(entry(name), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Reads through the row in the grid, so the contact has to be shown.
    const auto formatOf = [&](const char *first) {
        return window->GridModel()->RowAt(entry(first))->Entry->FullNameFormat();
    };
    const QString initial = formatOf("Clara");

    select({"Anna", "Boris"});
    // If Clara already had the format chosen next, finding it unchanged on her would prove
    // nothing.
    ASSERT_NE(initial, QStringLiteral("%Last, %First %Middle"));
    window->Fields().ChooseNameFormat(3);
    EXPECT_EQ(formatOf("Anna"), QStringLiteral("%Last, %First %Middle"));
    EXPECT_EQ(formatOf("Boris"), QStringLiteral("%Last, %First %Middle"));
    EXPECT_EQ(formatOf("Clara"), initial);
    EXPECT_EQ(window->Fields().SelectedNameFormat(), QStringLiteral("%Last, %First %Middle"));
    select({"Anna", "Clara"});
    EXPECT_EQ(window->Fields().SelectedNameFormat(), QString()) << "the two formats differ";

    // A custom format is asked for until it holds all three names; the
    // wrong one is explained and nothing changes meanwhile.
    select({"Clara"});
    {
        // The first answer lacks %Middle and is refused, the second holds all three names and is
        // accepted. Asked records the text each prompt started with: first Clara's current format,
        // then the refused input, so the user can correct it without typing it again.
        TInputAnswers answers({QStringLiteral("%First %Last"), QStringLiteral("%Middle/%Last/%First")});
        window->Fields().ChooseNameFormat(0);
        EXPECT_EQ(answers.Asked, Texts({"%First %Middle %Last", "%First %Last"}));
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Invalid Full Name format.")));
    EXPECT_EQ(formatOf("Clara"), QStringLiteral("%Middle/%Last/%First"));
    EXPECT_EQ(formatOf("Anna"), QStringLiteral("%Last, %First %Middle"));

    // Cancel leaves everything as it was.
    {
        // The null string stands for a cancelled prompt. It must not count as a wrong format, so
        // the number of errors stays at 1 below.
        TInputAnswers answers({QString()});
        window->Fields().ChooseNameFormat(0);
    }
    EXPECT_EQ(formatOf("Clara"), QStringLiteral("%Middle/%Last/%First"));
    EXPECT_EQ(errors.size(), 1);
}

// Checks which contacts the prepared reports let through. Both setups are made once, on the
// group's node, and their filters are asked again after the node and the selection have changed,
// so the filters must look at the window's state when called and not keep a copy from
// PrepareReport.
TEST_F(PhonebookWindowTest, ReportsTakeTheShownContactsOrTheSelectedOnes)
{
    TSymbianPhone &phone = AddPhone();
    ShowMainWindow();
    Select(GroupNode(QStringLiteral("Friends")));
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    // Searches the phone's contacts and not the grid, so it also finds Boris, who is not shown on
    // the "Friends" node.
    const auto entryNamed = [&](const char *first) -> const TSymbianPhonebookEntry * {
        for (int i = 0; i < book->Count(); ++i)
            if (book->GetEntry(i)->GetFirstName() == QLatin1String(first))
                return book->GetEntry(i);
        return nullptr;
    };
    const TSymbianPhonebookEntry *anna = entryNamed("Anna");
    const TSymbianPhonebookEntry *boris = entryNamed("Boris");
    const TSymbianPhonebookEntry *clara = entryNamed("Clara");
    ASSERT_TRUE(anna && boris && clara);

    // Taken while the window shows "Friends". The sort keys put the group first and the full name
    // second, and the report of the selection uses the same ones.
    const TPhonebookReportSetup all = window->PrepareReport();
    EXPECT_EQ(all.Phone, &phone);
    EXPECT_EQ(all.SortKeys, (QList<int>{ReportSortKeyGroup, ReportSortKeyFullName}));
    const TPhonebookReportSetup selected = window->PrepareSelectedReport();
    EXPECT_EQ(selected.SortKeys, all.SortKeys);

    // One row selected: every shown contact goes into a report, only the
    // selected one into "Export selected"; Boris is not in the group.
    Grid()->selectionModel()->select(window->GridModel()->index(window->GridModel()->VisibleRowOfEntry(anna), 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(all.EntryFilter(anna));
    EXPECT_TRUE(all.EntryFilter(clara));
    EXPECT_FALSE(all.EntryFilter(boris));
    EXPECT_TRUE(selected.EntryFilter(anna));
    EXPECT_FALSE(selected.EntryFilter(clara));

    // Two selected rows limit both to the selection.
    Select(Nodes().PhonebookNode);
    Grid()->clearSelection();
    for (const TSymbianPhonebookEntry *entry : {anna, boris})
        Grid()->selectionModel()->select(window->GridModel()->index(window->GridModel()->VisibleRowOfEntry(entry), 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Boris now passes the filter that turned him away above, and Clara, shown but not selected,
    // no longer does. With one selected row this report took every shown contact; with two it
    // keeps to the selection.
    EXPECT_TRUE(all.EntryFilter(anna));
    EXPECT_TRUE(all.EntryFilter(boris));
    EXPECT_FALSE(all.EntryFilter(clara));
    EXPECT_TRUE(selected.EntryFilter(boris));
    EXPECT_FALSE(selected.EntryFilter(clara));
}

// Dora, with Storage 1, is the disk contact; the others keep the default storage and count as
// phone contacts.
TEST_F(PhonebookWindowTest, TheLocationFilterShowsPhoneOrDiskContacts)
{
    AddPhone();
    AddContacts(*book, {{.First = "Dora", .Storage = 1}});
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;

    const struct
    {
        TLocationFilter location;
        QStringList shown;
    } cases[] = {
        {TLocationFilter::DiskContactsOnly, Texts({"Dora"})},
        {TLocationFilter::PhoneContactsOnly, Texts({"Anna", "Boris", "Clara"})},
        {TLocationFilter::AllContacts, Texts({"Anna", "Boris", "Clara", "Dora"})},
    };
    for (const auto &c : cases) {
        // Choosing a location has to refilter the grid and update the status panel at once;
        // nothing here triggers a rebuild.
        window->StatusPane().ChooseLocation(c.location);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Filtered),
                  FilteredText(int(c.shown.size())));
    }
}

// Checks that the window reaches the web page, the help and the import options through what the
// program supplies, with each of them replaced by a recorder or a local object.
TEST_F(PhonebookWindowTest, HelpSupportAndImportOptionsComeFromTheProgram)
{
    TImportOptions importOptions;
    TImportOptionsLink importLink(importOptions);
    services.ImportOptions = &importLink;
    services.SupportUrl = [] { return QStringLiteral("https://support.example/zandrel"); };
    QList<QUrl> opened;
    // Takes the place of opening a browser and reports success, so the click only leaves its
    // address in the list.
    SetURLOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    QList<int> helpContexts;
    TWMessageForm::HelpHook = [&](QWidget *, int context) { helpContexts << context; };
    // Both hooks are global and refer to lists local to this test. The guard is declared after the
    // lists and therefore runs before they are destroyed, also when an assertion ends the test
    // early.
    const auto restore = qScopeGuard([] {
        SetURLOpener({});
        TWMessageForm::HelpHook = nullptr;
    });

    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    // Compares addresses: the phonebook has to use the program's own options object, so later
    // changes to it are seen by an import.
    EXPECT_EQ(book->ImportOptions, &importOptions);

    PhonebookForm->SupportButtonClick();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://support.example/zandrel"))});
    PhonebookForm->HelpButtonClick();
    EXPECT_EQ(helpContexts, QList<int>{PhonebookHelpContext});
}

// Follows the group commands across the phonebook node, a group's node and "Assorted". Only the
// group's node stands for a single group, so only there do the commands that act on one appear.
TEST_F(PhonebookWindowTest, GroupCommandsFollowTheNodeAndKeepAmpersands)
{
    AddPhone();
    // Added before the main window is shown, so that the tree has a node for this group as well.
    auto group = std::make_unique<TSymbianCallerGroup>();
    group->SetID(9);
    group->SetName(QStringLiteral("R&D"));
    book->CallerGroupList().AddGroup(std::move(group), true);
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    // The actions are fetched once and checked after each change of node. That works because the
    // window stays the same, which is asserted after the first change.
    QAction *ringtone = window->Actions().Action("CGSetRingtoneItem");
    QAction *params = window->Actions().Action("CallerGroupParamsButton");
    ASSERT_TRUE(ringtone && params);
    EXPECT_FALSE(ringtone->isVisible());
    EXPECT_FALSE(params->isVisible());
    EXPECT_TRUE(window->Actions().Action("AddCallerGroupButton")->isVisible());

    // The groups' menu lists every group by name after its two fixed items.
    QStringList groups;
    const QList<QAction *> items = window->Actions().Menu("ChangeCallerGroupMenu")->actions();
    for (qsizetype i = 2; i < items.size(); ++i)
        groups << items[i]->text();
    // Qt takes a single ampersand in an action's text as the mark of a shortcut key. It has to be
    // doubled to be shown, so the group "R&D" becomes "R&&D" in menus, while its tree node keeps
    // the plain name.
    EXPECT_EQ(groups, Texts({"Friends", "R&&D"}));

    Select(GroupNode(QStringLiteral("R&D")));
    ASSERT_EQ(PhonebookForm, window);
    EXPECT_TRUE(ringtone->isVisible());
    EXPECT_EQ(ringtone->text(), QStringLiteral("Set ringing tone for \"R&&D\""));
    EXPECT_TRUE(params->isVisible());
    // The tree offers the group commands on a group's node.
    EXPECT_EQ(form->PhoneTree->PhoneTreeGetPopupMenu(GroupNode(QStringLiteral("R&D"))),
              window->Actions().Menu("CallerGroupsMenu"));

    Select(Nodes().AssortedNode);
    EXPECT_FALSE(ringtone->isVisible());
    EXPECT_FALSE(params->isVisible());
}

// Checks the items that depend on the focused field, the keyboard selection and the state of a
// stored phone.
TEST_F(PhonebookWindowTest, TheContextMenuFollowsTheFocusedFieldAndTheSelection)
{
    AddPhone();
    AddContacts(*book, {{.First = "Erik",
                         .Fields = {{FieldKind::Mobile, 0, "+4917012345"}, {FieldKind::WebAddress, 0, "www.erik.example"}}}});
    QList<QUrl> opened;
    // Records the address instead of opening it; the guard below removes the hook, which refers to
    // the local list.
    SetURLOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { SetURLOpener({}); });
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    // AddContacts appends, so the contact added last is at Count() - 1.
    TSymbianPhonebookEntry *erik = book->GetEntry(book->Count() - 1);
    const auto fieldOf = [&](TFieldKind kind) { return erik->Fields().FindKind(kind, 0); };
    const auto shown = [&](const char *name) { return window->Actions().Action(name)->isVisible(); };

    // A web address offers its page, and the command opens it.
    window->LocateContact(erik, fieldOf(FieldKind::WebAddress));
    window->PBPopupMenuPopup();
    EXPECT_TRUE(shown("GoWebItem"));
    EXPECT_FALSE(shown("SpeedDialMenu"));
    window->Actions().Action("GoWebItem")->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.erik.example"))});

    // A mobile number offers the speed dials, but not while two contacts
    // are selected.
    window->LocateContact(erik, fieldOf(FieldKind::Mobile));
    window->PBPopupMenuPopup();
    EXPECT_TRUE(shown("SpeedDialMenu"));
    EXPECT_FALSE(shown("GoWebItem"));
    // Row 0 is Anna, as the contacts are sorted by name. Select without a clear adds her row to
    // Erik's, which LocateContact left selected.
    const QModelIndex anna = window->GridModel()->index(0, 0);
    Grid()->selectionModel()->select(anna, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->PBPopupMenuPopup();
    EXPECT_FALSE(shown("SpeedDialMenu"));

    // Ctrl+A selects every shown contact and goes no further.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    // sendEvent delivers the key synchronously, so the selection can be counted on the next line.
    QCoreApplication::sendEvent(Grid(), &ctrlA);
    EXPECT_EQ(Grid()->selectionModel()->selectedRows().size(), window->GridModel()->rowCount());

    // A stored phone is not connected: the main menu cannot read it.
    EXPECT_FALSE(window->IsCommandEnabled(2));
    EXPECT_FALSE(form->MenuItem("PhonebookReadItem")->isEnabled());
}

// Follows a report from the menu entry to its output and checks that the module's entries and the
// older table exports replace each other, in the contacts window as well as in the main menu.
TEST_F(PhonebookWindowTest, TheReportModuleFillsTheExportAndPrintMenus)
{
    // The program's module, its outputs recording what they are asked to run.
    TReportModule module(false);
    module.DataModuleCreate();
    // Offers reports for the contacts section only, and only with a phone present.
    module.SectionSupported = [](int section, IPhone *phone) { return phone && section == rsContacts; };
    module.FileTypeIcon = {};
    // One record per started output: the captions of its reports, the index it was given and the
    // source the window supplied.
    struct TRun
    {
        QStringList Reports;
        int LastIndex;
        TReportSource Source;
    };
    QList<TRun> runs;
    // Replaces every output's handler, so that nothing is written or printed. As a real output
    // would, the handler calls back for the first report to have the window fill in the source,
    // and only then stores the record. This has to follow DataModuleCreate, as it loops over the
    // outputs already present.
    for (T_FastFillerInfoReg &output : module.Fillers)
        output.Handler = [&runs](const T_FastFillerInfo &, const T_FastReports &reports, const ReportCallback &callback,
                                 int lastIndex) {
            TRun run{{}, lastIndex, {}};
            for (const T_FastReport &report : reports)
                run.Reports.append(report.Caption);
            callback(&reports.first(), rsContacts, run.Source);
            runs.append(run);
        };
    module.InstallMenuHooks();
    // The hooks are static and would outlast this test's module. The guard takes them out before
    // the module is destroyed, also after a failed assertion.
    const auto unhook = qScopeGuard([] { TReportModule::RemoveMenuHooks(); });

    TSymbianPhone &phone = AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    // Refreshes the window's actions, which brings the menus up to date before the entries are
    // counted.
    PhonebookForm->UpdateActions();
    const TMenuItemsArray exports = GetFastMenuItems(PhonebookForm->Actions().Menu("ExportMenu"));
    ASSERT_EQ(exports.size(), 10);
    EXPECT_EQ(exports.at(2)->text(), QStringLiteral("PDF file..."));
    EXPECT_EQ(GetFastMenuItems(PhonebookForm->Actions().Menu("MIExportSel")).size(), 10);
    const TMenuItemsArray prints = GetFastMenuItems(PhonebookForm->Actions().Menu("PopupPrint"));
    ASSERT_EQ(prints.size(), 2);
    EXPECT_EQ(prints.at(0)->text(), QStringLiteral("Print..."));
    // The module's own entries take the table exports' place.
    EXPECT_FALSE(PhonebookForm->Actions().Action("ExportCSVItem")->isVisible());
    EXPECT_TRUE(exports.at(2)->isVisible());

    // Runs the whole chain synchronously: the entry calls the PDF output's handler, which asks the
    // window for its source and adds one run.
    exports.at(2)->trigger();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].Reports, QStringList{QStringLiteral("Phonebook")});
    EXPECT_EQ(runs[0].LastIndex, 0);
    EXPECT_EQ(runs[0].Source.Phone, &phone);
    EXPECT_EQ(runs[0].Source.SortKeys, (QList<int>{10, 11}));
    EXPECT_TRUE(bool(runs[0].Source.Filter));

    // The main window's "&Export" holds the contacts report too.
    form->UpdateStatusBar();
    EXPECT_EQ(GetFastMenuItems(form->Menu("PhonebookExportMenu")).size(), 10);
    EXPECT_FALSE(form->MenuItem("PhonebookExportCSVItem")->isVisible());
    EXPECT_TRUE(form->MenuItem("PhonebookExportOutlookDefaultItem")->isVisible());

    // "OldExport" brings the table exports back in place of the entries.
    module.OldExportEnabled = true;
    PhonebookForm->UpdateActions();
    EXPECT_TRUE(PhonebookForm->Actions().Action("ExportCSVItem")->isVisible());
    for (QAction *entry : GetFastMenuItems(PhonebookForm->Actions().Menu("ExportMenu")))
        EXPECT_FALSE(entry->isVisible());
    form->UpdateStatusBar();
    EXPECT_TRUE(form->MenuItem("PhonebookExportCSVItem")->isVisible());
}

// SelectedStorage is the storage shared by all completely selected rows, and -1 if there is none
// or they differ.
TEST_F(PhonebookWindowTest, CommandStateTakesTheStorageOfTheWholeRowsSelected)
{
    AddPhone();
    AddContacts(*book, {{.First = "Dora", .Storage = 1}});
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    TPhonebookGridModel *model = window->GridModel();
    const int last = model->columnCount() - 1;
    // Gives -1 for a contact that is not shown; the assertions below rule that out before the rows
    // are used to build index ranges.
    const auto rowOf = [&](const char *first) { return int(Shown().indexOf(QString::fromLatin1(first))); };
    ASSERT_GE(rowOf("Anna"), 0);
    ASSERT_GE(rowOf("Boris"), 0);
    ASSERT_GE(rowOf("Dora"), 0);
    // A span of one row's columns; the first column to the last is the whole row.
    struct TSpan
    {
        const char *first;
        int left;
        int right;
    };
    // As the right end of a span, -1 means the last column. It is unrelated to the -1 in the
    // storage column of the table.
    const int all = -1;

    // Anna and Boris have storage 0, Dora 1. Selecting Anna twice must not matter. Her single cell
    // in column 2 is ignored, so Dora's 1 remains; her two spans, columns 0 to 2 and 3 to the
    // last, cover the whole row together, so she counts and the result is mixed.
    const struct
    {
        const char *name;
        std::vector<TSpan> spans;
        int storage;
    } cases[] = {
        {"nothing selected", {}, -1},
        {"two phone contacts, one selected twice", {{"Anna", 0, all}, {"Boris", 0, all}, {"Anna", 0, all}}, 0},
        {"a phone and a disk contact", {{"Anna", 0, all}, {"Dora", 0, all}}, -1},
        {"one cell does not select its row", {{"Dora", 0, all}, {"Anna", 2, 2}}, 1},
        {"cells that cover a row select it", {{"Dora", 0, all}, {"Anna", 0, 2}, {"Anna", 3, all}}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QItemSelection selection;
        for (const TSpan &span : c.spans) {
            const int row = rowOf(span.first);
            // append takes each range as it stands, so Anna's repeated row reaches the selection
            // model as a second, overlapping range.
            selection.append(QItemSelectionRange(model->index(row, span.left),
                                                 model->index(row, span.right == all ? last : span.right)));
        }
        // The Rows flag is left out on purpose: with it a single cell would grow to its whole row
        // and the last two cases would lose their meaning. ClearAndSelect drops the previous
        // case's selection.
        Grid()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(window->CommandState().SelectedStorage, c.storage);
    }
}

// Only the current row is changed here. The button has to follow it without a call to
// UpdateActions or opening a menu.
TEST_F(PhonebookWindowTest, UndeleteIsOfferedForAContactMarkedDeleted)
{
    AddPhone();
    ShowMainWindow();
    Select(Nodes().PhonebookNode);
    ASSERT_NE(PhonebookForm, nullptr);
    TPhonebookForm *window = PhonebookForm;
    QAction *undelete = window->Actions().Action("RestoreFromDeletedButton");
    // Clara, the deleted contact, comes between the other two, so the button has to appear and
    // also to disappear again.
    for (const char *first : {"Anna", "Clara", "Boris"}) {
        SCOPED_TRACE(first);
        const int row = int(Shown().indexOf(QString::fromLatin1(first)));
        ASSERT_GE(row, 0);
        Grid()->setCurrentIndex(window->GridModel()->index(row, ColumnIndexOfTag(Tag::Name)));
        EXPECT_EQ(undelete->isVisible(), QLatin1String(first) == QLatin1String("Clara"));
    }
}
