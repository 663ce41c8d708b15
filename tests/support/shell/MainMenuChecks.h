#pragma once
// The main menu's checks that the shell's tests and every section's menu
// tests share: the shell's own rows (their captions, shortcuts and rules
// over the phone's states) and that no enabled item is without a command.
// A section's test runs them with its rows registered, and checks its own
// rows through the hooks. Wrap a call in ASSERT_NO_FATAL_FAILURE: a missing
// item ends the check.

#include "shell/Main.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/ShellFakes.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace MainMenuChecks {

// The menu bar's titles once the window is whole.
inline QStringList Titles(TMainForm &form)
{
    form.Complete();
    QStringList titles;
    for (QAction *item : form.menuBar()->actions())
        titles.append(item->text());
    return titles;
}

// Every item of the main menu, submenus walked into.
inline QList<QAction *> AllItems(const QList<QAction *> &items)
{
    QList<QAction *> all;
    for (QAction *item : items) {
        if (item->isSeparator())
            continue;
        if (QMenu *menu = item->menu())
            all += AllItems(menu->actions());
        else
            all.append(item);
    }
    return all;
}

// The shell's rows' captions and shortcuts, the support row hidden, the
// window's title and the text of the panel that shows when no section does.
inline void ExpectShellCaptions(TMainForm &form)
{
    const struct
    {
        const char *name;
        const char *caption;
    } cases[] = {
        {"MiFolders", "Paths"},
        {"MiFolderWork", "Make \"Work directory\""},
        {"PhoneAccessMenu", "Phone access"},
        {"PhoneSetPasswordItem", "Set password..."},
        {"PhoneAccessLockItem", "Lock"},
        {"PhoneReadDataItem", "Read all data..."},
        {"PhoneAntivirusItem", "Check phone data with Antivirus..."},
        {"PhoneBackupItem", "&Backup all data..."},
        {"PhoneRestoreItem", "&Restore all data..."},
        {"PhoneRemoveItem", "Remove phone..."},
        {"MiPhoneLoad", "Load phone..."},
        {"ExitItem", "Exit"},
        {"OptionsItem", "&Options..."},
        {"DownloadLanguagesItem", "Download additional languages..."},
        {"HelpWebItem", "&Kestar Software on the web"},
        {"ItemTipOfDay", "Tip of the day..."},
        {"AboutItem", "&About"},
    };
    for (const auto &c : cases) {
        QAction *item = form.MenuItem(c.name);
        ASSERT_NE(item, nullptr) << c.caption;
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(form.MenuItem("OptionsItem")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(form.MenuItem("HelpContentsItem")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(form.MenuItem("ContactSupportItem")->isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zandrel II for Symbian OS phones"));
    EXPECT_EQ(FormControl<QLabel>(form, "NoSectionPanel")->text(), QStringLiteral("No active section selected."));
}

// One state of the current phone and what the menu allows in it.
struct PhoneState
{
    const char *name;
    std::function<void(TFakePhone &)> set;
    bool readAll, backup, phonebook, write, calendar, sms, setPassword, changePassword, lock;
    // phonebook, write, calendar and sms: the contacts, calendar and messaging
    // sections' rows, checked with their windows.
};

// Puts `phone`, the form's current phone, through each state and checks the
// shell's rows in it (and `sectionRows`, a section's own); then the phones
// folder made external, and no current phone.
inline void ExpectRowsFollowThePhonesState(TFakeShell &shell, TMainForm &form, TFakePhone &phone,
                                           const std::function<void(const PhoneState &)> &sectionRows = {})
{
    const PhoneState states[] = {
        {"connected", [](TFakePhone &) {}, true, true, true, false, true, true, true, false, false},
        {"contacts changed", [](TFakePhone &p) { p.Modified = true; }, true, true, true, true, true, true, true, false,
         false},
        {"not connected", [](TFakePhone &p) { p.Connected = false; }, false, true, true, false, true, false, true,
         false, false},
        {"password", [](TFakePhone &p) { p.Password = true; }, true, true, true, false, true, true, false, true, true},
        {"locked",
         [](TFakePhone &p) {
             p.Password = true;
             p.Locked = true;
             p.Modified = true;
         },
         false, false, false, false, false, false, false, true, false},
        {"mobile device", [](TFakePhone &p) { p.WinCE = true; }, true, true, true, false, false, false, true, false,
         false},
    };
    for (const PhoneState &c : states) {
        phone.Connected = true;
        phone.Locked = phone.Password = phone.Modified = phone.WinCE = false;
        c.set(phone);
        form.UpdateStatusBar();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form.MenuItem("PhoneReadDataItem")->isEnabled(), c.readAll);
        EXPECT_EQ(form.MenuItem("PhoneBackupItem")->isEnabled(), c.backup);
        // No restore exists yet: the item has nothing to run.
        EXPECT_FALSE(form.MenuItem("PhoneRestoreItem")->isEnabled());
        EXPECT_EQ(form.MenuItem("PhoneRemoveItem")->isEnabled(), c.backup);
        EXPECT_EQ(form.MenuItem("PhoneSetPasswordItem")->isEnabled(), c.setPassword);
        EXPECT_EQ(form.MenuItem("PhoneChangePasswordItem")->isEnabled(), c.changePassword);
        EXPECT_EQ(form.MenuItem("PhoneRemovePasswordItem")->isEnabled(), c.changePassword);
        EXPECT_EQ(form.MenuItem("PhoneAccessLockItem")->isEnabled(), c.lock);
        if (sectionRows)
            sectionRows(c);
    }

    // "Remove phone..." shows only for the default phones folder.
    shell.Phones.External = true;
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhoneRemoveItem")->isVisible());

    form.SetPhone(nullptr);
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhoneAccessMenu")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhoneReadDataItem")->isEnabled());
}

// Every enabled item runs a command when chosen; `eachEnabled` checks a
// section's own rule on each enabled item. The menu holds more than
// `moreItemsThan` items, more than `moreEnabledThan` of them enabled.
inline void ExpectNoEnabledItemWithoutACommand(TMainForm &form, qsizetype moreItemsThan, int moreEnabledThan,
                                               const std::function<void(QAction &)> &eachEnabled = {})
{
    form.Complete();
    const QList<QAction *> items = AllItems(form.menuBar()->actions());
    ASSERT_GT(items.size(), moreItemsThan);
    int enabled = 0;
    for (QAction *item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        if (!item->isEnabled())
            continue;
        ++enabled;
        EXPECT_TRUE(form.MenuItemHasCommand(item)) << "enabled, and does nothing";
        if (eachEnabled)
            eachEnabled(*item);
    }
    EXPECT_GT(enabled, moreEnabledThan);
}

} // namespace MainMenuChecks
