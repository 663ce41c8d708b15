/*
 * Checks the helpers that put menus, commands and separators on tool bars and fit a status bar to
 * its texts, using real widgets. A shared rig builds a plain window whose bar has captions too
 * wide for a narrow window. A test adds its own entry, then reads the button, its default action
 * and the attached menu, or narrows the window and asks the CommandReach helpers what can still be
 * reached. Much turns on whether the bar shows the command itself or an entry that stands in for
 * it, which must mirror the command's state and run it once per click.
 */
#include "shell/controls/BarControls.h"

#include "support/shell/CommandReach.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(BarControls, PopupAtControlOpensTheMenuBelowTheButton)
{
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    auto *button = new QToolButton(&window);
    button->setGeometry(20, 10, 60, 24);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    button->setMenu(&menu);
    window.show();

    // The call must return while the menu is still open, since the next lines inspect it. The
    // menu's corner belongs at the button's lower left: with the button at (20, 10) and 24 high,
    // that is (20, 34) in the window, mapped to the screen.
    PopupAtControl(button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu.hide();

    auto *plain = new QToolButton(&window);
    PopupAtControl(plain); // no menu: nothing
    PopupAtControl(nullptr);
}

TEST(BarControls, FitStatusBarPanelsSizesToTheTexts)
{
    QStatusBar bar;
    auto *text = new QLabel(QStringLiteral("Connected: COM3"));
    text->setTextFormat(Qt::PlainText);
    auto *html = new QLabel(QStringLiteral("<b>Nokia</b> 6600"));
    html->setTextFormat(Qt::RichText);
    auto *blank = new QLabel(QStringLiteral("   "));
    // The labels without visible text get fixed widths that differ from each other, so an
    // unchanged 77, 55 or 33 afterwards shows that fitting skipped that label.
    blank->setFixedWidth(77);
    auto *emptyHtml = new QLabel(QStringLiteral("<b></b>"));
    emptyHtml->setTextFormat(Qt::RichText);
    emptyHtml->setFixedWidth(55);
    auto *empty = new QLabel;
    empty->setFixedWidth(33);
    for (QLabel *panel : {text, html, blank, emptyHtml, empty})
        bar.addWidget(panel);

    FitStatusBarPanels(&bar);

    // A fitted label is as wide as its text plus two capital W's. The bar's height comes from its
    // own font: a pixel size of 12 would give 2 * 12 + 2 = 26.
    const QFontMetrics metrics(text->font());
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('W'));
    EXPECT_EQ(bar.height(), 2 * QFontInfo(bar.font()).pixelSize() + 2);
    EXPECT_EQ(text->width(), metrics.horizontalAdvance(QStringLiteral("Connected: COM3")) + margin);
    // Only a lower bound, because the bold part is not measured by these plain metrics; the
    // regular "6600" plus the margin must fit at the least.
    EXPECT_GT(html->width(), margin + metrics.horizontalAdvance(QStringLiteral("6600")));
    EXPECT_EQ(blank->width(), 77);
    EXPECT_EQ(emptyHtml->width(), 55);
    EXPECT_EQ(empty->width(), 33);
    FitStatusBarPanels(nullptr);
}

namespace {

// A window, not a main window, with one bar along its top, as the section
// windows have them.
struct TNarrowBarWindow
{
    // Declared before the drop-down and so destroyed after it; the window then deletes the bar and
    // the commands, which are its children.
    QWidget Window;
    QToolBar *Bar = nullptr;
    QMenu DropDown;
    // Holds the commands in bar order without owning them, so the first one marks the bar's left
    // end.
    QList<QAction *> Commands;

    TNarrowBarWindow()
    {
        auto *layout = new QVBoxLayout(&Window);
        Bar = new QToolBar(&Window);
        Bar->setObjectName(QStringLiteral("Bar"));
        // With text-only buttons the long captions set the bar's width, which makes it overflow at
        // the 320 the tests narrow to.
        Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(Bar);
        layout->addStretch();
        DropDown.addAction(QStringLiteral("Item of the drop-down"));
        for (int i = 0; i < 8; ++i) {
            auto *command = new QAction(QStringLiteral("A command of some width %1").arg(i), &Window);
            command->setObjectName(QStringLiteral("Command%1").arg(i));
            Commands << command;
            Bar->addAction(command);
        }
    }
};

} // namespace

TEST(BarControls, EveryEntryOfANarrowBarIsWithinReach)
{
    // Each kind of entry is added last, so that a narrow bar pushes it
    // into the overflow; a button placed as a widget is the control case.
    enum TEntryKind { MenuButton, CommandWithDropDown, PlainCommand, WidgetButton };
    const struct
    {
        const char *Case;
        TEntryKind Kind;
        bool Reached;
    } cases[] = {
        {"menu button", MenuButton, true},
        {"command with drop-down", CommandWithDropDown, true},
        {"plain command", PlainCommand, true},
        {"button placed as a widget", WidgetButton, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.Case);
        TNarrowBarWindow rig;
        QAction *entry = nullptr;
        switch (row.Kind) {
        case MenuButton:
            entry = AddMenuButton(rig.Bar, "BtnLast", QStringLiteral("Last"), &rig.DropDown);
            break;
        case CommandWithDropDown: {
            auto *command = new QAction(QStringLiteral("Last"), &rig.Window);
            // A menu set on a command that is also inside that menu would contain itself, so here
            // the bar needs a separate entry to carry the drop-down.
            rig.DropDown.addAction(command); // a command in its own drop-down
            entry = AddCommandButton(rig.Bar, "BtnLast", command, &rig.DropDown)->defaultAction();
            break;
        }
        case PlainCommand:
            entry = AddCommandButton(rig.Bar, "BtnLast", new QAction(QStringLiteral("Last"), &rig.Window))
                        ->defaultAction();
            break;
        case WidgetButton: {
            auto *button = new QToolButton(rig.Bar);
            button->setObjectName(QStringLiteral("BtnLast"));
            button->setText(QStringLiteral("Last"));
            button->setMenu(&rig.DropDown);
            // Outside a QMainWindow, a QToolBar cannot show widgets added with addWidget in its
            // extension popup, so this button is expected to be out of reach. It proves that the
            // reach check can fail.
            entry = rig.Bar->addWidget(button);
            break;
        }
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(rig.Bar->widgetForAction(entry), nullptr);
        EXPECT_EQ(rig.Bar->widgetForAction(entry)->objectName(), QStringLiteral("BtnLast"));

        CommandReach::NarrowTo(rig.Window, 320);
        // Must come back true: if everything fitted on the bar, an empty list of misses would say
        // nothing about the overflow.
        bool overflowed = false;
        const QStringList misses = CommandReach::BarEntriesOutOfReach(rig.Window, &overflowed);
        EXPECT_TRUE(overflowed);
        EXPECT_EQ(misses.isEmpty(), row.Reached) << misses.join(u'\n').toStdString();
        if (row.Kind == MenuButton || row.Kind == CommandWithDropDown) {
            // Being listed is not enough for an entry with a menu: the overflow must hold the same
            // action, still carrying the drop-down.
            const QList<QAction *> overflow = CommandReach::OpenOverflow(*rig.Bar);
            ASSERT_TRUE(overflow.contains(entry));
            EXPECT_EQ(entry->menu(), &rig.DropDown);
        }
    }
}

TEST(BarControls, MenuButtonKeepsItsNameCaptionAndPopup)
{
    TNarrowBarWindow rig;
    QAction *entry = AddMenuButton(rig.Bar, "BtnExport", QStringLiteral("Export"), &rig.DropDown);
    QToolButton *button = BarButton(rig.Bar, entry);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(entry->objectName(), QStringLiteral("BtnExport"));
    EXPECT_EQ(button->objectName(), QStringLiteral("BtnExport"));
    EXPECT_EQ(button->text(), QStringLiteral("Export"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Export"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Export"));
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(entry->menu(), &rig.DropDown);
    // Popped up by its button as by the bar.
    PopupAtControl(button);
    EXPECT_TRUE(rig.DropDown.isVisible());
    rig.DropDown.hide();

    // The entry's state is its button's.
    entry->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    SetMenuButtonCaption(rig.Bar, entry, QStringLiteral("Exportieren"));
    EXPECT_EQ(button->text(), QStringLiteral("Exportieren"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Exportieren"));
}

TEST(BarControls, CommandButtonWithDropDownFollowsAndRunsItsCommand)
{
    TNarrowBarWindow rig;
    auto *command = new QAction(QStringLiteral("Read"), &rig.Window);
    command->setToolTip(QStringLiteral("Read from phone"));
    // Being checkable exposes a double run: one click must leave the command checked, while a
    // second trigger would clear it again and raise the count to 2.
    command->setCheckable(true);
    rig.DropDown.addAction(command);
    QToolButton *button = AddCommandButton(rig.Bar, "BtnRead", command, &rig.DropDown);
    ASSERT_NE(button, nullptr);
    QAction *entry = button->defaultAction();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, command);
    EXPECT_EQ(button->objectName(), QStringLiteral("BtnRead"));
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(entry->menu(), &rig.DropDown);
    EXPECT_EQ(button->text(), QStringLiteral("Read"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Read from phone"));

    QSignalSpy runs(command, &QAction::triggered);
    button->click();
    EXPECT_EQ(runs.count(), 1);
    EXPECT_TRUE(command->isChecked());
    EXPECT_TRUE(entry->isChecked());

    // Changes made to the command after the button exists must still reach the entry: text,
    // enabled state, check mark and visibility.
    command->setText(QStringLiteral("Lesen"));
    command->setEnabled(false);
    EXPECT_EQ(button->text(), QStringLiteral("Lesen"));
    EXPECT_FALSE(button->isEnabled());
    command->setChecked(false);
    EXPECT_FALSE(entry->isChecked());
    command->setVisible(false);
    EXPECT_FALSE(entry->isVisible());

    // Without a drop-down the command itself stands on the bar.
    auto *plain = new QAction(QStringLiteral("Today"), &rig.Window);
    EXPECT_EQ(AddCommandButton(rig.Bar, "BtnToday", plain)->defaultAction(), plain);
}

TEST(BarControls, SetBarDropDownKeepsTheButtonsPlaceNameAndCommand)
{
    const struct
    {
        const char *Case;
        bool CommandInItsMenu;
    } cases[] = {{"the command takes the menu", false}, {"an entry stands in for the command", true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.Case);
        TNarrowBarWindow rig;
        auto *command = new QAction(QStringLiteral("Save"), &rig.Window);
        // Inserted before the first command, the new one has index 0, and whatever ends up
        // carrying the menu must still be there.
        rig.Bar->insertAction(rig.Commands.first(), command);
        BarButton(rig.Bar, command)->setObjectName(QStringLiteral("SaveButton"));
        BarButton(rig.Bar, command)->setAccessibleName(QStringLiteral("Save to file"));
        if (row.CommandInItsMenu)
            rig.DropDown.addAction(command);

        QToolButton *button = SetBarDropDown(rig.Bar, command, &rig.DropDown);
        ASSERT_NE(button, nullptr);
        QAction *entry = button->defaultAction();
        EXPECT_EQ(rig.Bar->actions().indexOf(entry), 0);
        // Command outside the menu: the entry is the command, which takes the menu. Command inside
        // it: the entry is another action and the command's own menu stays null.
        EXPECT_EQ(entry == command, !row.CommandInItsMenu);
        EXPECT_EQ(entry->menu(), &rig.DropDown);
        EXPECT_EQ(command->menu() == nullptr, row.CommandInItsMenu);
        EXPECT_EQ(button->objectName(), QStringLiteral("SaveButton"));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("Save to file"));
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        QSignalSpy runs(command, &QAction::triggered);
        button->click();
        EXPECT_EQ(runs.count(), 1);
        EXPECT_TRUE(CommandReach::BarEntriesWithinReachAt(rig.Window, 320));
    }
}

TEST(BarControls, CollapsedSeparatorsOnlyPartGroupsWithShownCommands)
{
    // Groups a | b c | d | e; each case hides some commands and names the
    // separators left showing. Of separators that meet, the last one stays.
    QToolBar bar;
    QAction *a = bar.addAction(QStringLiteral("a"));
    QAction *first = bar.addSeparator();
    QAction *b = bar.addAction(QStringLiteral("b"));
    QAction *c = bar.addAction(QStringLiteral("c"));
    QAction *second = bar.addSeparator();
    QAction *d = bar.addAction(QStringLiteral("d"));
    QAction *third = bar.addSeparator();
    QAction *e = bar.addAction(QStringLiteral("e"));
    // Called once, before any command is hidden, so the separators must follow later visibility
    // changes without another call.
    CollapseBarSeparators(&bar);
    const struct
    {
        const char *title;
        QList<QAction *> hidden;
        // In the order first, second, third. With b, c and d hidden, all three separators meet
        // between a and e, and only the third stays: false, false, true. With e hidden, the third
        // has nothing after it and goes.
        QList<bool> shown;
    } cases[] = {
        {"every command shown", {}, {true, true, true}},
        {"a middle group hidden", {b, c}, {false, true, true}},
        {"the first group hidden", {a}, {false, true, true}},
        {"the last group hidden", {e}, {true, true, false}},
        {"two groups in a row hidden", {b, c, d}, {false, false, true}},
        {"one of a group hidden", {c}, {true, true, true}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.title);
        // Sets all the commands in each row, so nothing hidden by the previous row carries over.
        for (QAction *command : {a, b, c, d, e})
            command->setVisible(!row.hidden.contains(command));
        // Lets updates that were queued by the visibility changes run before the separators are
        // read.
        QApplication::processEvents();
        // Reads the actions' own visible flags, so the bar need not be shown. The extra
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ((QList<bool>{first->isVisible(), second->isVisible(), third->isVisible()}), row.shown);
    }
}
