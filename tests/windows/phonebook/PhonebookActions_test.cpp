/*
 * Compares the commands of a real contacts window with the table that PhonebookActionRows()
 * returns, looking up actions, menus and toolbar buttons by object name. The fixture builds the
 * form on a fake shell and empties the program's registry key before the form exists and again
 * after it is gone, so no setting passes from one test to the next. Several tests walk the whole
 * table and so take in new rows by themselves, while fixed names and counts pin what must not
 * change unnoticed. The last test does without the fixture because it installs its own icon lookup
 * before it builds the form.
 */
#include "windows/phonebook/PhonebookActions.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/SystemImages.h"
#include "support/shell/CommandReach.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/PhonebookImages.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScopeGuard>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using E = TActionRow;

// A row that is a button of the window's toolbar.
bool IsButton(const E &entry)
{
    // The parent decides where an item sits, and it is tested for null first because top-level
    // rows have none. Going through QByteArray compares the characters of the name, not the
    // addresses of two strings.
    return entry.Placement == E::Item && entry.Parent && QByteArray(entry.Parent) == PhonebookToolBarName;
}

// Needed on both sides of a form's life: before it, so that the form finds no settings of an
// earlier run, and after it, so that what the form stored does not reach the next test.
void ClearRegistry()
{
    Zandrel::Registry registry;
    registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
    registry.Flush();
}

// Uses the form's translation context, so an expected text also matches when a translator is
// installed.
QString Text(const char *text)
{
    return QCoreApplication::translate("TPhonebookForm", text);
}

QStringList ActionNames(const QList<QAction *> &actions)
{
    // Separators are left out, so sizes and positions taken from the result count commands only. A
    // submenu appears through its menu action, which therefore needs an object name as well.
    QStringList names;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            names.append(action->objectName());
    }
    return names;
}

class PhonebookActionsFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the form is built, since settings read during construction would otherwise
        // be those of an earlier run.
        ClearRegistry();
        form = std::make_unique<TPhonebookForm>(shell);
    }

    void TearDown() override
    {
        // The form goes first, so that anything it stores while it is destroyed is deleted too.
        form.reset();
        ClearRegistry();
    }

    // findChild searches all descendants and gives null for an unknown name, so assert the result
    // before using it.
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    QMenu *Menu(const char *name) const { return form->findChild<QMenu *>(QString::fromLatin1(name)); }

    // Declared before the form, which is built on it: members are destroyed in reverse order, so
    // the shell outlives the form.
    TFakeShellHost shell;
    std::unique_ptr<TPhonebookForm> form;
};

TEST_F(PhonebookActionsFormTest, TheToolbarHasItsButtonsInTableOrderWithTheirHints)
{
    QStringList expected;
    for (const E &entry : PhonebookActionRows()) {
        if (IsButton(entry))
            expected.append(QString::fromLatin1(entry.Name));
    }
    const QStringList shown = ActionNames(FormControl<QToolBar>(*form, "PBToolBar")->actions());
    EXPECT_EQ(shown, expected);
    // The comparison above takes its expectation from the table and would still pass if a row
    // disappeared from it. The fixed count and the two end names catch that, and have to be
    // changed together with the table.
    ASSERT_EQ(shown.size(), 24);
    EXPECT_EQ(shown.front(), QStringLiteral("ReadButton"));
    EXPECT_EQ(shown.back(), QStringLiteral("SupportButton"));

    for (const E &entry : PhonebookActionRows()) {
        if (!IsButton(entry))
            continue;
        SCOPED_TRACE(entry.Name);
        QAction *action = Action(entry.Name);
        ASSERT_NE(action, nullptr);
        // The form's own lookup and the search through the widget tree must end at the same
        // object.
        EXPECT_EQ(form->Actions().Action(entry.Name), action);
        // The bar creates this widget for the action; the cast gives null if it is anything but a
        // tool button.
        auto *button = qobject_cast<QToolButton *>(FormControl<QToolBar>(*form, "PBToolBar")->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(form->Actions().Button(entry.Name), button);
        // A row may come without a hint. Then only the check below applies, that the button has
        // some accessible name.
        if (entry.Hint) {
            EXPECT_EQ(action->toolTip(), Text(entry.Hint));
            EXPECT_EQ(button->accessibleName(), Text(entry.Hint));
        }
        EXPECT_FALSE(button->accessibleName().isEmpty()) << "a screen reader has something to say";
        // The drop-down hangs on the action, so that the bar's overflow offers it too.
        if (entry.DropDown) {
            EXPECT_EQ(action->menu(), Menu(entry.DropDown));
            // In this mode a click on the button runs its own command, and only the arrow beside
            // it opens the menu.
            EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        } else {
            EXPECT_EQ(action->menu(), nullptr);
        }
    }
    // The loop takes its hints from the table, so a wrong text there would pass. This one is
    // spelled out, and so expects the untranslated text.
    EXPECT_EQ(Action("AddButton")->toolTip(), QStringLiteral("Add contact"));
    EXPECT_EQ(form->Actions().Button("ImportButton")->defaultAction()->menu(), Menu("ImportMenu"));
    EXPECT_EQ(FormControl<QToolBar>(*form, "PBToolBar")->iconSize(), QSize(16, 16));
}

TEST_F(PhonebookActionsFormTest, EveryToolbarButtonShowsAPictureOfOurOwn)
{
    // Holds the raw pixels of each picture met so far, so that two rows with different picture
    // numbers but the same image are found.
    QSet<QByteArray> seen;
    for (const E &entry : PhonebookActionRows()) {
        if (!IsButton(entry))
            continue;
        SCOPED_TRACE(entry.Name);
        const QPixmap own = PhonebookImage(entry.Picture);
        ASSERT_FALSE(own.isNull()) << "image " << entry.Picture;
        EXPECT_EQ(own.size(), QSize(PhonebookImageWidth(), PhonebookImageWidth()));
        // One fixed format makes the bytes comparable. ARGB32 uses four bytes a pixel and needs no
        // padding at the end of a row, so equal pictures give equal arrays: 16 x 16 pixels are
        // 1024 bytes. The array below copies them, because the image is gone after this pass while
        // the set lives on.
        const QImage picture = own.toImage().convertToFormat(QImage::Format_ARGB32);
        const QByteArray pixels(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(pixels)) << "two buttons look alike";
        seen.insert(pixels);

        // The button shows that picture, not the tree's stand-in for it.
        const QIcon icon = Action(entry.Name)->icon();
        ASSERT_FALSE(icon.isNull());
        // QImage compares size as well as pixels, so this holds only if the picture itself comes
        // out at 16 x 16, the icon size of the bar.
        EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32), picture);
    }
}

TEST_F(PhonebookActionsFormTest, OnlyCommandsWithAHandlerAreEnabled)
{
    // On a desktop without a contacts store the exchange items have nothing
    // to work with, and contacts never go to Notes; a CSV file needs nothing
    // of the desktop.
    form->ApplyExchangeAvailability(TDesktopExchangeAvailability{});
    // These must be off while the desktop offers nothing. The loop over the table uses the list
    // again, because such a row may have a handler and still be disabled.
    const char *later[] = {"ImportOutlookSelectedItem", "ImportOutlookDefaultItem", "ImportOutlookAnotherItem",
                           "ImportLotusItem", "ImportWABItem", "ImportWABFileItem",
                           "ExportOutlookDefaultItem", "ExportOutlookAnotherItem", "ExportLotusItem",
                           "ExportWABDefaultItem", "ExportWABFileItem"};
    for (const char *name : later) {
        SCOPED_TRACE(name);
        QAction *action = Action(name);
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isEnabled());
    }
    EXPECT_TRUE(Action("ImportCSVItem")->isEnabled());
    // Separators are not counted. Seven matches the six import names above and ImportCSVItem;
    // sixteen matches the five export names above, the ten in the next list and SaveVCardItem.
    EXPECT_EQ(ActionNames(Menu("ImportMenu")->actions()).size(), 7);
    EXPECT_EQ(ActionNames(Menu("ExportMenu")->actions()).size(), 16);
    // contains() compares pointers, so the menu must hold this very action and not another with
    // the same text.
    EXPECT_TRUE(Menu("ExportMenu")->actions().contains(Action("SaveVCardItem")));
    EXPECT_TRUE(Menu("LoadPopupMenu")->actions().contains(Action("LoadVCardItem")));

    // Listed by name although the table loop reaches them too: there, a row that lost its handler
    // would count as rightly disabled, while here it fails.
    const char *now[] = {"ShowFieldLabelsButton", "ShowBirthdayCenterButton", "HelpButton", "SupportButton",
                         "FullNameFormatFMLItem", "FullNameFormatLFMItem", "FullNameFormatL_FMItem",
                         "FullNameFormatCustomItem", "ShowAllContactsBItem", "ShowPhoneContactsBItem",
                         "ShowDiskContactsBItem", "DeleteButton", "AddButton", "EditButton", "LoadButton",
                         "LoadAllItem", "LoadContactsItem", "LoadCallerGroupsItem", "LoadVCardItem", "SaveButton",
                         "SaveAllItem", "SaveContactsItem", "SaveCallerGroupsItem", "SaveVCardItem",
                         "SpeedDial1Item", "ExportExcelItem", "ExportCSVItem", "ExportTextTabItem",
                         "ExportTextFixedItem", "ExportSYLKItem", "ExportDIFItem", "ExportHTMLItem", "ExportRTFItem",
                         "ExportXMLItem", "ExportDBFItem"};
    for (const char *name : now) {
        SCOPED_TRACE(name);
        QAction *action = Action(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
    }

    // The same rule over the whole table; submenus open whatever is in them.
    for (const E &entry : PhonebookActionRows()) {
        if (entry.Placement == E::Separator)
            continue;
        SCOPED_TRACE(entry.Name);
        QAction *action = form->Actions().Action(entry.Name);
        ASSERT_NE(action, nullptr);
        // A hidden action reads as disabled whatever it was set to; shown
        // for the check, it reads as set.
        const bool hidden = !action->isVisible();
        action->setVisible(true);
        // A button that only opens its menu needs something there to choose.
        const bool offered = bool(entry.Handler) && PhonebookOffersSomething(form->Actions(), entry.Name) &&
                             std::find_if(std::begin(later), std::end(later), [&entry](const char *name) {
                                 // Compares the text, as two equal literals need not share an
                                 // address. Reaching the end of the list means that the row is not
                                 // one of those held back.
                                 return QByteArray(name) == entry.Name;
                             }) == std::end(later);
        // A menu row must be on without further conditions. Any other row needs a handler,
        // something to offer and no place in the list: ImportWABItem is listed, so it must be off,
        // while DeleteButton is not and must be on.
        EXPECT_EQ(action->isEnabled(), entry.Placement == E::Menu || offered);
        // Put back, so that the rows still to come meet the form as it was.
        action->setVisible(!hidden);
    }
}

TEST_F(PhonebookActionsFormTest, EveryEnabledToolbarCommandIsWithinReachWhenNarrow)
{
    // The drop-downs (Load, Save, Import, Export, Print) among them, with their menus.
    EXPECT_TRUE(form->Actions().Action("LoadButton")->isEnabled());
    // The window's narrowest still holds the whole bar.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*form, CommandReach::TNarrowest::BarFitsWhole));
}

TEST_F(PhonebookActionsFormTest, TheFormsCommandsAreTheTablesObjects)
{
    // The form's members must be the objects made from the table. If they were separate ones,
    // enabling or checking a member would leave the command on screen as it was.
    EXPECT_EQ(form->ShowFieldLabelsButton, Action("ShowFieldLabelsButton"));
    EXPECT_EQ(form->ShowBirthdayCenterButton, Action("ShowBirthdayCenterButton"));
    EXPECT_EQ(form->SpeedDial1Item, Action("SpeedDial1Item"));
    // An action whose data was never set would give 0 here.
    EXPECT_EQ(form->SpeedDial1Item->data().toInt(), 1);
    EXPECT_TRUE(form->ShowFieldLabelsButton->isCheckable());
    EXPECT_TRUE(form->ShowBirthdayCenterButton->isCheckable());
    EXPECT_EQ(form->PBPopupMenu, Menu("PBPopupMenu"));
    EXPECT_EQ(form->StatusPane().LocationMenu(), Menu("LocationPopupMenu"));

    // The grid's context menu, with the menus the form fills at run time
    // inside "Copy".
    const QStringList top = ActionNames(form->PBPopupMenu->actions());
    // Asserted because mid() returns a shorter list without complaint. Only the first six entries
    // are fixed; others may follow.
    ASSERT_GE(top.size(), 6);
    EXPECT_EQ(top.mid(0, 6), (QStringList{QStringLiteral("ContactMenu"), QStringLiteral("NumberMenu"),
                                          QStringLiteral("MarkChangedMenu"), QStringLiteral("CopyMenu"),
                                          QStringLiteral("PasteMenu"), QStringLiteral("MIExportSel")}));
    QMenu *copy = Menu("CopyMenu");
    EXPECT_EQ(form->CopyToPhoneMenu, Menu("CopyToPhoneMenu"));
    EXPECT_EQ(form->MoveToPhoneMenu, Menu("MoveToPhoneMenu"));
    // A menu lists its submenus by their menu actions, not as QMenu objects.
    EXPECT_TRUE(copy->actions().contains(form->CopyToPhoneMenu->menuAction()));
    EXPECT_TRUE(copy->actions().contains(form->MoveToPhoneMenu->menuAction()));
    EXPECT_TRUE(form->CopyToPhoneMenu->menuAction()->isEnabled());
    EXPECT_FALSE(Action("CGSetRingtoneItem")->isVisible());
}

TEST_F(PhonebookActionsFormTest, TheFieldLabelsButtonTogglesTheLabels)
{
    QAction *button = Action("ShowFieldLabelsButton");
    ASSERT_NE(button, nullptr);
    // The starting state is read, not assumed, so the test holds for either default. Two triggers
    // must lead back to it.
    const bool before = form->ShowFieldLabels;
    EXPECT_EQ(button->isChecked(), before);
    // trigger() flips the check mark and runs the handler as a click does, so a handler that
    // failed to follow the mark would show up as a difference between the two.
    button->trigger();
    EXPECT_EQ(form->ShowFieldLabels, !before);
    EXPECT_EQ(button->isChecked(), !before);
    button->trigger();
    EXPECT_EQ(form->ShowFieldLabels, before);
    EXPECT_EQ(button->isChecked(), before);
}

TEST_F(PhonebookActionsFormTest, TheLocationItemsAreExclusive)
{
    const char *items[] = {"ShowAllContactsBItem", "ShowPhoneContactsBItem", "ShowDiskContactsBItem"};
    // Collects every checked item, so that none checked and two checked both fail the comparisons.
    // It uses the actions without a null test and is therefore called only after the loop below
    // has asserted them.
    auto checked = [&] {
        QStringList names;
        for (const char *name : items) {
            if (Action(name)->isChecked())
                names.append(QString::fromLatin1(name));
        }
        return names;
    };
    for (const char *name : items) {
        ASSERT_NE(Action(name), nullptr) << name;
        EXPECT_TRUE(form->StatusPane().LocationMenu()->actions().contains(Action(name))) << name;
    }
    EXPECT_EQ(checked(), QStringList{QStringLiteral("ShowAllContactsBItem")});
    // The disk item comes twice in a row: triggering the item that is already checked must leave
    // it checked.
    for (const char *name : {"ShowPhoneContactsBItem", "ShowDiskContactsBItem", "ShowDiskContactsBItem",
                             "ShowAllContactsBItem"}) {
        SCOPED_TRACE(name);
        Action(name)->trigger();
        EXPECT_EQ(checked(), QStringList{QString::fromLatin1(name)});
    }
}

TEST_F(PhonebookActionsFormTest, AScreenReaderNamesEveryMenuAsItOpens)
{
    int popups = 0;
    for (const E &entry : PhonebookActionRows()) {
        if (entry.Placement != E::Menu)
            continue;
        SCOPED_TRACE(entry.Name);
        QMenu *menu = Menu(entry.Name);
        ASSERT_NE(menu, nullptr);
        // Qt keeps the interface in its own cache, so it is not deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::PopupMenu);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        // An ampersand marks the shortcut letter in a menu title and has no place in a spoken
        // name.
        EXPECT_FALSE(accessible->text(QAccessible::Name).contains(QLatin1Char('&')));
        // Adds 1 for a menu without a parent and 0 for a submenu.
        popups += entry.Parent == nullptr;
    }
    // A lower bound, so new menus do not break the test, while a loop that found hardly any still
    // fails.
    EXPECT_GE(popups, 13);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->PBPopupMenu)->text(QAccessible::Name),
              QStringLiteral("Contacts"));
}

TEST_F(PhonebookActionsFormTest, ARightClickInTheGridOpensTheContextMenu)
{
    // The form needs a size, has to be shown and must have its events served before the grid's
    // viewport has a real place to click on.
    form->resize(900, 600);
    form->show();
    QApplication::processEvents();
    ASSERT_FALSE(FormControl<TPhonebookGrid>(*form, "PBGrid")->IsEditing());
    QWidget *viewport = FormControl<TPhonebookGrid>(*form, "PBGrid")->viewport();
    const QPoint pos(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    // sendEvent returns once the event has been handled, so the menu must already be visible on
    // the next line. A handler that opened it with a blocking exec() would hold the test here.
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(form->PBPopupMenu->isVisible());
    // Closed again, so that no popup is open when the form is destroyed.
    form->PBPopupMenu->hide();
}

} // namespace

TEST(PhonebookFileTypeIcons, ExportItemsShowTheDesktopsIconsAndSylkStandsInForSlk)
{
    ClearRegistry();
    QStringList asked;
    // Notes each name asked for and has a picture for two of them only; the others get a null
    // icon, as if the desktop knew no such file type.
    TSystemImages::Instance().SetLookup([&asked](const QString &fileName) {
        asked.append(fileName);
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        return fileName == QStringLiteral("file.sylk") || fileName == QStringLiteral("file.xml") ? QIcon(picture)
                                                                                               : QIcon();
    });
    // The position matters, since locals are destroyed in reverse order: the form goes first, then
    // the real lookup comes back, then the list of names goes. Without this the shared instance
    // would keep a lambda that refers to a list already gone.
    const auto restore = qScopeGuard([] { TSystemImages::Instance().SetLookup(DesktopFileIcon); });
    TFakeShellHost shell;
    TPhonebookForm form(shell);
    const auto icon = [&form](const char *name) {
        const auto *action = form.findChild<QAction *>(QString::fromLatin1(name));
        return action ? action->icon() : QIcon();
    };
    EXPECT_FALSE(icon("ExportSYLKItem").isNull());
    EXPECT_FALSE(icon("ExportXMLItem").isNull());
    EXPECT_TRUE(icon("ExportCSVItem").isNull());
    // The lookup answers file.slk with a null icon, so the picture the SYLK item shows can only be
    // that of file.sylk, which must be asked for just once.
    EXPECT_TRUE(asked.contains(QStringLiteral("file.slk")));
    EXPECT_EQ(asked.count(QStringLiteral("file.sylk")), 1);
    ClearRegistry();
}
