// What the contacts window offers on its toolbar, in its menus and in the
// main window's Phonebook menu: nothing enabled does nothing.

#include "OnePhoneWindow.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {


class PhonebookMenuCommandsTest : public OnePhoneWindowTest
{
protected:
    // Every item of `menu`, submenus walked into.
    static QList<QAction *> Items(const QMenu *menu)
    {
        QList<QAction *> all;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            if (const QMenu *inner = item->menu())
                all += Items(inner);
            else
                all.append(item);
        }
        return all;
    }

    // The window's table and the main menu's Phonebook items as they stand.
    void ExpectNothingEnabledDoesNothing()
    {
        window->PBPopupMenuPopup();
        window->UpdateActions();
        for (const TActionRow &entry : PhonebookActionRows()) {
            if (entry.Placement == TActionRow::Separator || entry.Placement == TActionRow::Menu)
                continue;
            SCOPED_TRACE(entry.Name);
            const QAction *action = window->Actions().Action(entry.Name);
            ASSERT_NE(action, nullptr);
            if (!action->isEnabled())
                continue;
            EXPECT_TRUE(bool(entry.Handler)) << "enabled without a command";
            EXPECT_TRUE(PhonebookOffersSomething(window->Actions(), entry.Name)) << "opens a menu of disabled items";
        }
        for (QAction *item : Items(form->Menu("PhonebookMenu"))) {
            SCOPED_TRACE(item->objectName().toStdString());
            if (item->isEnabled() && item->isVisible()) {
                EXPECT_TRUE(window->IsCommandEnabled(item->data().toInt())) << "the window would do nothing";
            }
        }
    }
};

TEST_F(PhonebookMenuCommandsTest, NoEnabledItemOrButtonDoesNothing)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+4915112345"}}}, {.First = "Boris"}});
    ASSERT_TRUE(Grid()->currentIndex().isValid());
    // A desktop without a contacts store: nothing to exchange with.
    window->ApplyExchangeAvailability(TDesktopExchangeAvailability{});
    ExpectNothingEnabledDoesNothing();

    // The focused contact can be saved as a vCard: "Export" offers it, in
    // the window and in the main menu.
    const TActionTable &actions = window->Actions();
    EXPECT_TRUE(actions.Action("SaveVCardItem")->isEnabled());
    EXPECT_TRUE(actions.Action("ExportButton")->isEnabled());
    EXPECT_TRUE(form->MenuItem("PhonebookSaveVCardItem")->isEnabled());
    // A CSV file needs nothing of the desktop: "Import" offers it, in the
    // window and in the main menu.
    EXPECT_TRUE(actions.Action("ImportCSVItem")->isEnabled());
    EXPECT_TRUE(actions.Action("ImportButton")->isEnabled());
    EXPECT_TRUE(form->MenuItem("PhonebookImportCSVItem")->isEnabled());

    // Without a focused contact there is no vCard to save.
    Grid()->setCurrentIndex(QModelIndex());
    ExpectNothingEnabledDoesNothing();
    EXPECT_FALSE(actions.Action("SaveVCardItem")->isEnabled());
    EXPECT_FALSE(form->MenuItem("PhonebookSaveVCardItem")->isEnabled());
}

TEST_F(PhonebookMenuCommandsTest, TheExportButtonOpensItsMenu)
{
    Open({{.First = "Anna"}});
    window->UpdateActions();
    QAction *button = window->Actions().Action("ExportButton");
    ASSERT_TRUE(button->isEnabled());
    QMenu *menu = window->Actions().Menu("ExportMenu");
    button->trigger();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

} // namespace
