// The Phonebook menu of the main menu and its rules.

#include "windows/phonebook/PhonebookMainMenu.h"

#include "contacts/CallerGroupNodes.h"
#include "contacts/exchange/ImportOptions.h"
#include "link/phone/Phone.h"
#include "shell/ReportMenus.h"
#include "shell/SectionForms.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/PhonebookTreeDrops.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtGlobal>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// The desktop contact store's version, as the window's items ask it.
int OutlookVersion()
{
    // The rules below compare this number with 0, 7 and 8; anything above 0 counts as a store
    // being present.
    return GetOutlookVersion();
}

// The window's own table exports, shown while no report module offers its
// exports in their place.
bool IsTableExportRow(const TActionRow &row)
{
    // The range depends on the numbering in PhonebookMenuRows: CSV is 20 and DBF is 28. The vCard
    // item has 30 and so stays outside, and is not swapped for the report module's entries. A new
    // table export needs a tag within the range.
    return row.Tag >= 20 && row.Tag <= 28;
}

// When a row is enabled: its EnabledRule.
enum class TPhonebookMenuRule {
    // Has to stay first, with the value zero: PhonebookSectionRow gives a row whose rule is zero
    // no enabling callback at all.
    None,
    // The phone's contacts can be worked on.
    Contacts,
    // The window's control while the window shows; disabled otherwise.
    Window,
    // The window's control while the window shows; else the contacts rule,
    // for the window comes up to run the item.
    Forwarded,
    // As Forwarded, but otherwise the phone must be readable now, and for
    // writing hold changes.
    ReadContacts,
    // Adds to ReadContacts the test that the phone's contacts service is modified.
    WriteContacts,
    // The three Outlook rules follow the window's control while it shows, and otherwise the
    // store's version. Version 0 enables none of them, 7 only the default folder, 8 the default
    // and custom folders, and 9 all three.
    OutlookSelection,
    OutlookDefault,
    OutlookCustom,
    // Disabled even while the window shows.
    Never,
};

// One table describes the whole menu. Parent refers to a menu row by its Name, and each menu
// stands before its children. Tag is the command number passed to the window, so it has to agree
// with what IsCommandEnabled, RunCommand and MainMenuCommandControl take. QT_TRANSLATE_NOOP only
// marks a caption for translation; the text stored here is the untranslated one.
const QList<TActionRow> &PhonebookMenuRows()
{
    using R = TActionRow;
    using Rule = TPhonebookMenuRule;
    // The captions keep the main menu's translation context, where the
    // language files have them.
    static const QList<TActionRow> rows{
        {.Placement = R::MenuBarMenu, .Name = "PhonebookMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Phone&book"),
         .EnabledRule = int(Rule::Contacts)},
        {.Name = "PhonebookReadItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read from phone"),
         .Tag = 2, .EnabledRule = int(Rule::ReadContacts)},
        {.Name = "PhonebookWriteItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Write to phone"),
         .Tag = 3, .EnabledRule = int(Rule::WriteContacts)},
        {.Placement = R::Separator, .Parent = "PhonebookMenu"},
        {.Name = "PhonebookAddItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Add contact"), .Tag = 1, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookDeleteSelectedItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Delete selected contacts"),
         .Tag = 4, .EnabledRule = int(Rule::Window)},
        {.Name = "PhonebookDeleteAllItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete all contacts"), .Tag = 5, .EnabledRule = int(Rule::Window)},
        {.Placement = R::Separator, .Parent = "PhonebookMenu"},
        {.Name = "PhonebookLoadItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Load from file..."),
         .Tag = 6, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookSaveItem", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Save to file..."), .Tag = 7, .EnabledRule = int(Rule::Forwarded)},
        {.Placement = R::Separator, .Parent = "PhonebookMenu"},
        {.Placement = R::Menu, .Name = "PhonebookImportMenu", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Import")},
        {.Name = "PhonebookImportOutlookSelectedItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Selected items"),
         .Tag = 8, .EnabledRule = int(Rule::OutlookSelection)},
        {.Name = "PhonebookImportOutlookDefaultItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Default folder"),
         .Tag = 9, .EnabledRule = int(Rule::OutlookDefault)},
        {.Name = "PhonebookImportOutlookAnotherItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook C&ustom folder..."),
         .Tag = 10, .EnabledRule = int(Rule::OutlookCustom)},
        // No Lotus Notes on this system.
        {.Name = "PhonebookImportLotusItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Lotus Notes address book"),
         .Tag = 11, .EnabledRule = int(Rule::Never)},
        {.Name = "PhonebookImportWABItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Windows address book (default)"),
         .Tag = 12, .EnabledRule = int(Rule::Window)},
        {.Name = "PhonebookImportWABFileItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Windows address &book (select file)..."),
         .Tag = 13, .EnabledRule = int(Rule::Window)},
        {.Name = "PhonebookImportCSVItem", .Parent = "PhonebookImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&CSV file"), .Tag = 14, .EnabledRule = int(Rule::Forwarded)},
        // The report module's entries take the place of the hidden table
        // exports.
        {.Placement = R::Menu, .Name = "PhonebookExportMenu", .Parent = "PhonebookMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Export")},
        {.Name = "PhonebookExportOutlookDefaultItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Default folder"),
         .Tag = 15, .EnabledRule = int(Rule::OutlookDefault)},
        {.Name = "PhonebookExportOutlookAnotherItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook C&ustom folder..."),
         .Tag = 16, .EnabledRule = int(Rule::OutlookCustom)},
        {.Name = "PhonebookExportLotusItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Lotus Notes address book"),
         .Tag = 17, .EnabledRule = int(Rule::Never)},
        {.Name = "PhonebookExportWABDefaultItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Windows address book (default)"),
         .Tag = 18, .EnabledRule = int(Rule::Window)},
        {.Name = "PhonebookExportWABFileItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Windows address &book (select file)..."),
         .Tag = 19, .EnabledRule = int(Rule::Window)},
        {.Name = "PhonebookSaveVCardItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "vCard file(s)..."), .Tag = 30, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportCSVItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&CSV file..."),
         .Tag = 20, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportExcelItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Microsoft &Excel file..."),
         .Tag = 21, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportTextTabItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Text file (tab-delimited)..."),
         .Tag = 22, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportHTMLItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&HTML file..."),
         .Tag = 23, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportSYLKItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&SYLK file..."),
         .Tag = 24, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportRTFItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&RTF file..."),
         .Tag = 25, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportDIFItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "DIF (Data Interchange Format) file..."),
         .Tag = 26, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportXMLItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&XML file..."),
         .Tag = 27, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
        {.Name = "PhonebookExportDBFItem", .Parent = "PhonebookExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "DBF file..."),
         .Tag = 28, .Hidden = true, .EnabledRule = int(Rule::Forwarded)},
    };
    return rows;
}

// One of the table exports' items, not one of the report module's entries.
bool IsTableExportItem(const QAction &item)
{
    // An action is recognised by its objectName, which has to equal the row's Name.
    const QByteArray name = item.objectName().toLatin1();
    const QList<TActionRow> &rows = PhonebookMenuRows();
    // The range test comes first, so only rows with a table export's tag have their name compared.
    return std::any_of(rows.cbegin(), rows.cend(),
                       [&name](const TActionRow &row) { return IsTableExportRow(row) && name == row.Name; });
}

bool PhoneHasContacts(const IPhone *phone)
{
    // A null phone gives false, so callers may pass the host's phone unchecked and use it after a
    // true result.
    return phone && phone->HasService(TPhoneServiceRole::Contacts);
}

// Works out a row's state afresh on each call from the current phone and the active window;
// nothing is remembered between calls. The tag matters only when the window is asked.
bool PhonebookMenuEnabled(TPhonebookMenuRule rule, int tag, const TMenuState &state, IShellHost &host)
{
    using Rule = TPhonebookMenuRule;
    IPhone *phone = host.Phone();
    // While the window shows, an item follows its control.
    const auto *window = dynamic_cast<const IPhonebookCommands *>(host.ActiveSectionForm());
    // The window pointer is null when no section is active or the active one does not offer the
    // phonebook commands. The rules that look at the window then use their second branch, or give
    // false for Window.
    switch (rule) {
    case Rule::None:
        return true;
    case Rule::Contacts:
        // Looks at the phone alone: the window's state plays no part, even while it shows.
        return state.Phone && PhoneHasContacts(phone) && !state.Locked;
    case Rule::Window:
        return window && window->IsCommandEnabled(tag);
    case Rule::Forwarded:
        // With the window up its answer is final: a disabled control disables the item even if the
        // phone would pass the contacts rule.
        return window ? window->IsCommandEnabled(tag) : state.Phone && PhoneHasContacts(phone) && !state.Locked;
    case Rule::ReadContacts:
        return window ? window->IsCommandEnabled(tag) : state.ReadAll() && PhoneHasContacts(phone);
    case Rule::WriteContacts:
        // The order of the tests matters: PhoneHasContacts rules out a null phone before
        // ServiceModified is called on it.
        return window
                   ? window->IsCommandEnabled(tag)
                   : state.ReadAll() && PhoneHasContacts(phone) && phone->ServiceModified(TPhoneServiceRole::Contacts);
    case Rule::OutlookSelection:
        return window ? window->IsCommandEnabled(tag) : OutlookVersion() > 8;
    case Rule::OutlookDefault:
        return window ? window->IsCommandEnabled(tag) : OutlookVersion() > 0;
    case Rule::OutlookCustom:
        return window ? window->IsCommandEnabled(tag) : OutlookVersion() > 7;
    case Rule::Never:
        return false;
    }
    // Reached only by a number that is none of the enumerators, which is possible because the rule
    // is cast from a row's int. Such a row stays disabled.
    return false;
}

// An item brings the window of the current phone's contacts up and runs the
// control it forwards to, when that is enabled there.
void RunPhonebookMenuCommand(int tag, IShellHost &host)
{
    // Tested before the section is selected, so that no window comes up for a phone without
    // contacts.
    if (!PhoneHasContacts(host.Phone()))
        return;
    auto *window = dynamic_cast<IPhonebookCommands *>(host.SelectSection(nkPhonebook));
    // Asked again once the window is up: the menu may have enabled the item by the phone alone,
    // while the window's control is disabled. The window then stays up and no command runs.
    if (window && window->IsCommandEnabled(tag))
        window->RunCommand(tag);
}

// A row of the Phonebook menu with the command and the rule its tag and
// its rule number stand for. An item whose control the window lacks
// (`exists`) stays disabled.
TSectionMenuRow PhonebookSectionRow(const TActionRow &row, const std::function<bool(int tag)> &exists)
{
    TSectionMenuRow sectionRow{.Row = row};
    const int tag = row.Tag;
    const bool item = row.Placement == TActionRow::Item;
    // Only items get a command; menus and separators have nothing to run. The tag is captured by
    // value, since the callback is run long after this function has returned.
    if (item)
        sectionRow.Run = [tag](IShellHost &host) { RunPhonebookMenuCommand(tag, host); };
    if (row.EnabledRule) {
        const auto rule = TPhonebookMenuRule(row.EnabledRule);
        // Everything is captured by value, again because the callback outlives this call.
        sectionRow.Enabled = [rule, tag, item, exists](const TMenuState &state, IShellHost &host) {
            // Menus skip the test of their control, since they have no command of their own. For
            // an item it comes first, so a missing control disables it whatever its rule would
            // say.
            return (!item || exists(tag)) && PhonebookMenuEnabled(rule, tag, state, host);
        };
    }
    return sectionRow;
}

// The report module's entries in the "&Export" menu: the contacts report on
// the current phone, made again when the phone changes; then either those
// or the table exports show.
struct TMainExportEntries
{
    // A QPointer turns null when the menu is destroyed, so a new menu never passes for the old
    // one, even at the same address.
    QPointer<QMenu> Menu;
    // Only compared with the current phone, never dereferenced, so it does no harm if that phone
    // has gone since.
    IPhone *Phone = nullptr;
};

// Runs at each refresh of the menu but builds the report entries only when needed; `built`
// remembers for which menu and phone they were last made. Which of the two sets of exports shows
// is settled anew each time.
void RefreshMainExportMenu(TMainExportEntries &built, IShellHost &host,
                           const std::function<QMenu *(const char *name)> &menu)
{
    QMenu *exports = menu("PhonebookExportMenu");
    if (!exports)
        return;
    IPhone *phone = host.Phone();
    // The first refresh always builds, because the remembered menu is still null, even when there
    // is no phone.
    if (built.Menu != exports || built.Phone != phone) {
        const TShellRef shell(host);
        BuildExportMenu(exports, {rsContacts}, 0, ExportMenuModes,
                        [shell](const void *, ReportSectionId, TReportSource &source) {
                            // The phone is looked up when the report asks for it, not captured at
                            // build time. If the shell reference no longer holds, the source gets
                            // a null phone.
                            source.Phone = shell ? shell->Phone() : nullptr;
                        });
        // Recorded only after building, so that the next refresh with the same menu and phone
        // skips it.
        built = {exports, phone};
    }
    QList<QAction *> tableExports;
    // Goes through the menu's actions after the build, when the report module's entries may be
    // among them; the test by name keeps those out of the list.
    for (QAction *item : exports->actions()) {
        if (IsTableExportItem(*item))
            tableExports.append(item);
    }
    // Called even when nothing was rebuilt, so the choice between the two sets stays current.
    ShowExportItems(tableExports, {exports});
}

// Which view of the contacts the window is to show.
QString PhonebookViewTrace(const TSectionTarget &target)
{
    // Without a phone the default view is used, and unless deleted items are asked for the trace
    // then ends at the last line, all of the phonebook.
    const TPhonebookView view = target.Phone ? PhonebookViewOf(*target.Phone, target.Node) : TPhonebookView();
    // The order decides when several apply: the assorted view wins over deleted items, and those
    // over a caller group.
    if (view.AssortedView)
        return QStringLiteral("Phonebook - Assorted");
    if (target.DeletedItems)
        return QStringLiteral("Phonebook - Deleted Items");
    if (view.GroupFilter)
        return QStringLiteral("Phonebook - CallerGroup");
    return QStringLiteral("Phonebook - All phonebook");
}

} // namespace

// Gathers what the shell needs to show the contacts section: its key, trace texts, tree handling
// and menu. `exists` tells whether the window has a control for a tag; a caller may pass its own
// or leave it empty for the default.
TSectionRegistration ContactsSection(std::function<bool(int tag)> exists)
{
    if (!exists) {
        // By default a tag's control name is looked up first, and then whether the window knows
        // that command. An empty name means the tag has no control, and its item stays disabled.
        exists = [](int tag) {
            const QByteArray control = MainMenuCommandControl(tag).toLatin1();
            return !control.isEmpty() && PhonebookCommandExists(control);
        };
    }
    TSectionRegistration section;
    // The same key that RunPhonebookMenuCommand selects the section by; the two have to stay
    // equal.
    section.Key = nkPhonebook;
    section.Trace = {QStringLiteral("Phonebook"), QStringLiteral("Phonebook - 1"),
                     QStringLiteral("Phonebook - reused")};
    section.TraceView = PhonebookViewTrace;
    section.MenuPlace = 10;
    section.NodeView = PhonebookNodeView;
    section.ChildOrder = CallerGroupNodeOrder;
    section.ChildOrderTrace = QStringLiteral("phonebook");
    section.TreeMenuTrace = QStringLiteral("CallerGroups");
    section.Drops = PhonebookTreeDrops();
    // Each row's callback holds its own copy of `exists`, so the parameter need not outlive this
    // call.
    for (const TActionRow &row : PhonebookMenuRows())
        section.Menu.Rows.append(PhonebookSectionRow(row, exists));
    // The state is held by a shared_ptr so that copies of this std::function share it. With a copy
    // each, a refresh through one would not know what another had built, and would build the
    // entries again.
    section.Menu.Refresh = [built = std::make_shared<TMainExportEntries>()](
                               IShellHost &host, const std::function<QMenu *(const char *name)> &menu) {
        RefreshMainExportMenu(*built, host, menu);
    };
    return section;
}
