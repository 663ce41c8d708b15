// TMainForm's main menu: the shell's own rows with the registered sections'
// rows in their place, one table built by TActionTable, and the rules that
// enable and show its items as the current phone changes.

#include "shell/Main.h"

#include "link/phone/Phone.h"
#include "shell/ActionTable.h"
#include "shell/PhoneRemoval.h"
#include "shell/ThemePictures.h"
#include "shell/options/Options.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

#include <memory>

namespace {

// What `predicate` answers, false when it fails: each menu rule reads the
// phone on its own, so a phone that fails one test leaves that item off
// rather than stopping the rest.
template <typename Predicate>
bool Holds(Predicate predicate)
{
    // Phone queries and section rules run in here, and the catch takes every exception type, so no
    // throw gets out into the menu code. What false then means is up to the caller: an item
    // switched off or hidden for a rule, a plain "no" for a field of TMenuState.
    try {
        return predicate();
    } catch (...) {
        return false;
    }
}

// The rules of the shell's own rows (their EnabledRule and VisibleRule).
enum TShellMenuRule : int {
    // Has to stay 0: ApplyMenuRules tests a row's rule number as a flag, so 0 means that the row
    // is not asked about at all.
    NoRule,
    WhenPhone,
    WhenPhoneWithoutPassword,
    WhenPassword,
    WhenPasswordUnlocked,
    WhenReadable,
    WhenAntivirus,
    WhenBackup,
    WhenPhoneUnlocked,
    // The phones live in the default folder.
    WhenDefaultFolder,
};

// Works only on the state it is given and asks the phone nothing, so it cannot fail and needs no
// Holds. For a phone with a password that is now locked, WhenPassword holds, while
// WhenPhoneWithoutPassword, WhenPasswordUnlocked and WhenBackup do not: "Change password..." is
// enabled, "Set password...", "Lock" and "Backup" are not.
bool ShellRuleHolds(int rule, const TMenuState &s)
{
    switch (rule) {
    case WhenPhone:
        return s.Phone;
    case WhenPhoneWithoutPassword:
        return s.Phone && !s.Password;
    case WhenPassword:
        return s.Password;
    // Does not test Phone, because ReadMenuState sets Password only after it has found a phone.
    case WhenPasswordUnlocked:
        return s.Password && !s.Locked;
    case WhenReadable:
        return s.ReadAll();
    case WhenAntivirus:
        return s.Phone && s.Antivirus;
    case WhenBackup:
        return s.Phone && !s.Locked && s.Backup;
    case WhenPhoneUnlocked:
        return s.Phone && !s.Locked;
    case WhenDefaultFolder:
        // ExternalDir is also false when there is no phone list or its query throws, so the row
        // shows in those cases too.
        return !s.ExternalDir;
    }
    // NoRule and any number without a case of its own hold, so a new rule must get its case above
    // or its rows will be on all the time.
    return true;
}

// A section's row as the main menu's table builds it: its item runs the
// row's own command with the main window as the shell, and its rules are
// marked for ApplyMenuRules to ask.
TActionRow SectionActionRow(const TSectionMenuRow &sectionRow)
{
    TActionRow row = sectionRow.Row;
    // A handler that the registration put into its row is dropped; for a section, only Run counts.
    row.Handler = {};
    if (sectionRow.Run && row.Placement == TActionRow::Item) {
        // The lambda keeps its own copy of Run, so the item works without the registration row it
        // came from. The cast relies on the table being built for a TMainForm, which CreateMenus
        // does by passing *this.
        row.Handler = TActionHandler::TCaptured(
            [run = sectionRow.Run](QObject &form, int) { run(static_cast<TMainForm &>(form)); });
    }
    // The 1 here only says "there is a rule" and is not meant as a TShellMenuRule, where it would
    // be WhenPhone. ApplyMenuRules finds the section's own function through the row's name, so a
    // section row with a rule needs a Name that no other row uses.
    row.EnabledRule = sectionRow.Enabled ? 1 : 0;
    row.VisibleRule = sectionRow.Visible ? 1 : 0;
    return row;
}

} // namespace

// Before the sections' menus.
const QList<TActionRow> &TMainForm::PhoneMenuRows()
{
    using R = TActionRow;
    // Built once, on the first call, and shared by all main windows: the handlers capture nothing
    // and get their window as an argument. Captions are only marked for translation here, under
    // the same "TMainForm" context that CreateMenus gives the table. Designated initialisers must
    // keep the member order of TActionRow, so Handler comes before EnabledRule, and that before
    // VisibleRule.
    static const QList<R> rows{
        {.Placement = R::MenuBarMenu, .Name = "PhoneMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Phone")},
        {.Placement = R::Menu, .Name = "MiFolders", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Paths")},
        {.Name = "MiFolderAdd", .Parent = "MiFolders", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Add folder..."),
         .Handler = [](TMainForm &form, int) { form.MiFolderAddClick(); }},
        {.Name = "MiFolderQuick", .Parent = "MiFolders", .Caption = QT_TRANSLATE_NOOP("TMainForm", "To quick list"),
         .Handler = [](TMainForm &form, int) { form.MiFolderQuickClick(); }},
        {.Name = "MiFolderNQuick", .Parent = "MiFolders",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "From quick list"),
         .Handler = [](TMainForm &form, int) { form.MiFolderNQuickClick(); }},
        {.Name = "MiFolderWork", .Parent = "MiFolders",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Make \"Work directory\""),
         .Handler = [](TMainForm &form, int) { form.MiFolderWorkClick(); }},
        {.Name = "MiFolderRemove", .Parent = "MiFolders", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Remove..."),
         .Handler = [](TMainForm &form, int) { form.MiFolderRemoveClick(); }},
        {.Placement = R::Menu, .Name = "PhoneAccessMenu", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Phone access"), .EnabledRule = WhenPhone},
        {.Name = "PhoneSetPasswordItem", .Parent = "PhoneAccessMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Set password..."),
         .Handler = [](TMainForm &form, int) { form.PhoneSetPasswordItemClick(); },
         .EnabledRule = WhenPhoneWithoutPassword},
        {.Name = "PhoneChangePasswordItem", .Parent = "PhoneAccessMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Change password..."),
         .Handler = [](TMainForm &form, int) { form.PhoneChangePasswordItemClick(); },
         .EnabledRule = WhenPassword},
        {.Name = "PhoneRemovePasswordItem", .Parent = "PhoneAccessMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Remove password..."),
         .Handler = [](TMainForm &form, int) { form.PhoneRemovePasswordItemClick(); },
         .EnabledRule = WhenPassword},
        {.Placement = R::Separator, .Parent = "PhoneAccessMenu"},
        {.Name = "PhoneAccessLockItem", .Parent = "PhoneAccessMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Lock"),
         .Handler = [](TMainForm &form, int) { form.PhoneAccessLockItemClick(); },
         .EnabledRule = WhenPasswordUnlocked},
        {.Placement = R::Separator, .Parent = "PhoneMenu"},
        {.Name = "PhoneReadDataItem", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read all data..."),
         .Handler = [](TMainForm &form, int) { form.ReadAllPhoneData(form.Phone(), false, false); }, .EnabledRule = WhenReadable},
        {.Name = "PhoneAntivirusItem", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Check phone data with Antivirus..."),
         .Handler = [](TMainForm &form, int) { form.PhoneCheckAntivirusItemClick(); },
         .EnabledRule = WhenAntivirus},
        {.Placement = R::Separator, .Parent = "PhoneMenu"},
        {.Name = "PhoneBackupItem", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Backup all data..."),
         .Handler = [](TMainForm &form, int) { form.PhoneBackupItemClick(); }, .EnabledRule = WhenBackup},
        {.Name = "PhoneRestoreItem", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Restore all data..."), .EnabledRule = WhenPhoneUnlocked},
        {.Placement = R::Separator, .Parent = "PhoneMenu"},
        // Only for the default phones folder.
        {.Name = "PhoneRemoveItem", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Remove phone..."),
         .Handler = [](TMainForm &form, int) { form.PhoneRemoval().RemoveCurrentPhone(); }, .EnabledRule = WhenPhoneUnlocked,
         .VisibleRule = WhenDefaultFolder},
        // Filled with the quick-list folders when there are any.
        {.Placement = R::Menu, .Name = "MiFolderCopy", .Parent = "PhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Copy to folder"), .Hidden = true},
        {.Name = "MiPhoneLoad", .Parent = "PhoneMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Load phone..."),
         .Handler = [](TMainForm &form, int) { form.MiPhoneLoadClick(); }},
        {.Name = "MiPhoneSave", .Parent = "PhoneMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Save phone..."),
         .Handler = [](TMainForm &form, int) { form.MiPhoneSaveClick(); }},
        {.Placement = R::Separator, .Parent = "PhoneMenu"},
        {.Name = "ExitItem", .Parent = "PhoneMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Exit"),
         .Handler = [](TMainForm &form, int) { form.ExitClick(); }},
    };
    return rows;
}

// After the sections' menus.
const QList<TActionRow> &TMainForm::ToolsAndHelpMenuRows()
{
    using R = TActionRow;
    // Shared and built once like PhoneMenuRows. The address handlers ask the services at the
    // moment of the click, not when the menu is built, so a changed address needs no new menu.
    static const QList<R> rows{
        {.Placement = R::MenuBarMenu, .Name = "ToolsMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Tools")},
        {.Name = "OptionsItem", .Parent = "ToolsMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Options..."),
         .Shortcut = Qt::Key_F11, .Handler = [](TMainForm &form, int) { form.OptionsItemClick(); }},
        {.Name = "FontItem", .Parent = "ToolsMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Font..."),
         .Handler = [](TMainForm &form, int) { form.FontItemClick(); }},
        {.Placement = R::Separator, .Parent = "ToolsMenu"},
        {.Name = "CheckUpdateItem", .Parent = "ToolsMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Check for update..."),
         .Handler = [](TMainForm &form, int) { form.CheckUpdateButtonClick(); }},
        {.Placement = R::Separator, .Parent = "ToolsMenu"},
        // Followed by the languages (BuildLanguageMenu).
        {.Placement = R::Menu, .Name = "LanguagesMenu", .Parent = "ToolsMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Languages")},
        {.Name = "DownloadLanguagesItem", .Parent = "LanguagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Download additional languages..."),
         .Handler = [](TMainForm &form, int) {
             // The built-in address stands in only when the function is left out; what a given
             // function returns is used as it is.
             form.OpenAddress(form.services_.LangUrl ? form.services_.LangUrl() : DefaultLangUrl());
         }},
        {.Placement = R::Separator, .Parent = "LanguagesMenu"},

        {.Placement = R::MenuBarMenu, .Name = "HelpMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Help")},
        {.Name = "HelpContentsItem", .Parent = "HelpMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Contents"),
         .Shortcut = Qt::Key_F1, .Handler = [](TMainForm &form, int) { form.ShowHelpContext(0); }},
        {.Name = "HelpWebItem", .Parent = "HelpMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Kestar Software on the web"),
         .Handler = [](TMainForm &form, int) {
             form.OpenAddress(form.services_.BaseUrl ? form.services_.BaseUrl() : DefaultBaseUrl());
         }},
        {.Name = "HelpForumItem", .Parent = "HelpMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "On-line support forum"),
         .Handler = [](TMainForm &form, int) {
             form.OpenAddress(form.services_.ForumsUrl ? form.services_.ForumsUrl() : DefaultForumsUrl());
         }},
        {.Name = "ContactSupportItem", .Parent = "HelpMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Contact support..."), .Hidden = true,
         .Handler = [](TMainForm &form, int) { form.ContactSupportButtonClick(); }},
        // Shown only when the tips file exists (FormCreate).
        {.Name = "ItemTipOfDay", .Parent = "HelpMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Tip of the day..."),
         .Handler = [](TMainForm &form, int) { form.ItemTipOfDayClick(); }},
        {.Placement = R::Separator, .Parent = "HelpMenu"},
        {.Name = "AboutItem", .Parent = "HelpMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&About"),
         .Handler = [](TMainForm &form, int) { form.AboutItemClick(); }},
    };
    return rows;
}

QList<TActionRow> TMainForm::MainMenuRows(const QList<std::shared_ptr<const TSectionRegistration>> &sections)
{
    // A copy, which detaches from the static list on the first append, so the shared rows never
    // pick up a section's rows.
    QList<TActionRow> rows = PhoneMenuRows();
    for (const std::shared_ptr<const TSectionRegistration> &section : sections) {
        for (const TSectionMenuRow &row : section->Menu.Rows)
            rows.append(SectionActionRow(row));
    }
    rows.append(ToolsAndHelpMenuRows());
    return rows;
}

// Builds the table and the lookup of section rules from one reading of the registrations, so that
// a row and its rule come from the same section entry. Complete calls it once, behind its check of
// menuTable_.
void TMainForm::CreateMenus()
{
    const QList<std::shared_ptr<const TSectionRegistration>> sections = RegisteredSections();
    const QList<TActionRow> rows = MainMenuRows(sections);
    sectionRows_.clear();
    for (const std::shared_ptr<const TSectionRegistration> &section : sections) {
        for (const TSectionMenuRow &row : section->Menu.Rows) {
            // Rows without a name or without a rule are not kept: the first cannot be looked up,
            // and the second are never asked about.
            if (row.Row.Name && (row.Enabled || row.Visible))
                sectionRows_.insert(row.Row.Name, row);
        }
    }

    TActionTableStyle style;
    style.Context = "TMainForm";
    // The menu bar's items take their keys wherever the window has the focus.
    style.KeysOnWindow = false;
    // From here on menuTable_ is set, which is what Complete takes as "already built".
    menuTable_ = std::make_unique<TActionTable>(*this, rows, std::move(style));
    // The group belongs to the window as its QObject parent. Being exclusive, it lets only one of
    // its checkable actions be checked at a time.
    LanguageItems = new QActionGroup(this);
    LanguageItems->setExclusive(true);
}

// Builds the menus on first need; later calls return at once. MenuItem and Menu call it, and it
// calls MenuItem itself further down. That ends at the first test only because CreateMenus has set
// menuTable_ by then, so nothing before CreateMenus may ask for a menu item.
void TMainForm::Complete()
{
    if (menuTable_)
        return;
    // Before the first picture of the program's windows, whichever way it is
    // looked up (some ask the icon theme directly).
    InstallPictureTheme();
    CreateMenus();
    BuildLanguageMenu();
    ShowPictures();
    CompleteFolderBar();
    // Must come before the next line, which reads tipsFileLoaded_ to decide whether the tips item
    // is shown.
    LoadTipsOnce();
    MenuItem("ItemTipOfDay")->setVisible(tipsFileLoaded_);
    UpdateFolderMenus();
    // Made inside a phone operation, the menus are locked as the others are.
    if (busyCount_ > 0)
        LockMenuBar();
}

// Asking for an item builds the whole menu if it is not there yet, so callers need not call
// Complete first.
QAction *TMainForm::MenuItem(const char *name)
{
    Complete();
    return menuTable_->Action(QByteArray(name));
}

QMenu *TMainForm::Menu(const char *name)
{
    Complete();
    return menuTable_->Menu(QByteArray(name));
}

// Being const, it does not build the menus: before Complete has run, the answer is false for every
// item. An item counts as the table's own only if the table returns that same action for its
// object name; any other item is taken to have a command.
bool TMainForm::MenuItemHasCommand(const QAction *item) const
{
    if (!item || !menuTable_)
        return false;
    // Submenus open what is in them; the items made at run time (languages,
    // quick-list folders, the report module's exports) come with their
    // handlers.
    const QByteArray name = item->objectName().toLatin1();
    return menuTable_->Action(name) != item || menuTable_->HasHandler(name);
}

// Takes one snapshot of what the rules depend on. Each query has its own Holds, so one that throws
// leaves its field false and the others are still read.
TMenuState TMainForm::ReadMenuState() const
{
    TMenuState state;
    IPhone *phone = phone_;
    state.Phone = phone != nullptr;
    // The phone list and the backup wizard do not depend on a current phone, so both are read
    // before the early return.
    state.ExternalDir = services_.Phones && Holds([&] { return services_.Phones->ExternalDir(); });
    state.Backup = bool(services_.ExecuteBackupWizard);
    // Without a phone the remaining fields keep the defaults of TMenuState.
    if (!phone)
        return state;
    state.Locked = Holds([&] { return phone->IsLocked(); });
    state.Connected = Holds([&] { return phone->IsConnected(); });
    state.Password = Holds([&] { return phone->HasPassword(); });
    // Having a path set is not enough: it must name an existing file, so a folder or a program
    // since removed gives false. Without an options object the path is empty and the answer is
    // false too.
    state.Antivirus = Holds([&] {
        const QString path = services_.Options ? services_.Options->AntivirusPath() : QString();
        return !path.isEmpty() && QFileInfo(path).isFile();
    });
    state.WinCE = Holds([&] { return phone->IsWinCE(); });
    return state;
}

// Needs menuTable_, so Complete must have run before. The state is read once for all rows, so they
// are judged by the same picture of the phone, and the phone is not asked again for each row.
void TMainForm::ApplyMenuRules()
{
    const TMenuState state = ReadMenuState();
    // A section's row follows the section's rule, when it has one; the
    // shell's rows follow the shell's.
    const auto rule = [&](const TActionRow &row, TSectionMenuRule TSectionMenuRow::*sectionRule, int shellRule) {
        // The section lookup comes first, so the marker 1 of a section row does not reach
        // ShellRuleHolds as WhenPhone. It also means that a section row named like one of the
        // shell's rows would take over that row's rules.
        const auto section = sectionRows_.constFind(QByteArray(row.Name));
        if (section != sectionRows_.cend()) {
            // The member pointer picks Enabled or Visible. The function is not empty here, since
            // SectionActionRow marks only the rules that exist.
            const TSectionMenuRule &asked = (*section).*sectionRule;
            // A section's rule is code from outside the shell, hence Holds: if it throws, only its
            // own item is disabled or hidden.
            return Holds([&] { return asked(state, *this); });
        }
        return ShellRuleHolds(shellRule, state);
    };
    menuTable_->FollowRules([&](const TActionRow &row) {
        // Only the parts that the row has a rule for are filled in; the others stay as TRowRule
        // starts them. "Remove phone..." gets both, Enabled from WhenPhoneUnlocked and Visible
        // from WhenDefaultFolder, while "Lock" gets Enabled alone.
        TActionTable::TRowRule now;
        if (row.EnabledRule)
            now.Enabled = rule(row, &TSectionMenuRow::Enabled, row.EnabledRule);
        if (row.VisibleRule)
            now.Visible = rule(row, &TSectionMenuRow::Visible, row.VisibleRule);
        return now;
    });
}
