// The Phonebook menu of the main menu and its rules.

#include "windows/phonebook/PhonebookMainMenu.h"

#include "contacts/CallerGroupNodes.h"
#include "contacts/ImportOptions.h"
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

#include <memory>

namespace {

// The desktop contact store's version, as the window's items ask it.
int OutlookVersion()
{
    return GetOutlookVersion();
}

// The window's own table exports, shown while no report module offers its
// exports in their place.
bool IsTableExportRow(const TMenuRow &row)
{
    return row.Tag >= 20 && row.Tag <= 28;
}

// When a row is enabled.
enum class TPhonebookMenuRule {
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
    WriteContacts,
    OutlookSelection,
    OutlookDefault,
    OutlookCustom,
    Never,
};

struct TPhonebookMenuRow
{
    TMenuRow Row;
    TPhonebookMenuRule Rule = TPhonebookMenuRule::None;
};

const QList<TPhonebookMenuRow> &PhonebookMenuRows()
{
    using R = TMenuRow;
    using Rule = TPhonebookMenuRule;
    // The captions keep the main menu's translation context, where the
    // language files have them.
    static const QList<TPhonebookMenuRow> rows{
        {{.Kind = R::Submenu, .Name = "PhonebookMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Phonebook")},
         Rule::Contacts},
        {{.Name = "PhonebookReadItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read from phone"), .Tag = 2},
         Rule::ReadContacts},
        {{.Name = "PhonebookWriteItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Write to phone"), .Tag = 3},
         Rule::WriteContacts},
        {{.Kind = R::Separator, .Menu = "PhonebookMenu"}},
        {{.Name = "PhonebookAddItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Add contact"), .Tag = 1},
         Rule::Forwarded},
        {{.Name = "PhonebookDeleteSelectedItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Delete selected contacts"), .Tag = 4},
         Rule::Window},
        {{.Name = "PhonebookDeleteAllItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete all contacts"), .Tag = 5},
         Rule::Window},
        {{.Kind = R::Separator, .Menu = "PhonebookMenu"}},
        {{.Name = "PhonebookLoadItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Load from file..."), .Tag = 6},
         Rule::Forwarded},
        {{.Name = "PhonebookSaveItem", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Save to file..."), .Tag = 7},
         Rule::Forwarded},
        {{.Kind = R::Separator, .Menu = "PhonebookMenu"}},
        {{.Kind = R::Submenu, .Name = "PhonebookImportMenu", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Import")}},
        {{.Name = "PhonebookImportOutlookSelectedItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Selected items"), .Tag = 8},
         Rule::OutlookSelection},
        {{.Name = "PhonebookImportOutlookDefaultItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Default folder"), .Tag = 9},
         Rule::OutlookDefault},
        {{.Name = "PhonebookImportOutlookAnotherItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook C&ustom folder..."), .Tag = 10},
         Rule::OutlookCustom},
        // No Lotus Notes on this system.
        {{.Name = "PhonebookImportLotusItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Lotus Notes address book"), .Tag = 11},
         Rule::Never},
        {{.Name = "PhonebookImportWABItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Windows address book (default)"), .Tag = 12},
         Rule::Window},
        {{.Name = "PhonebookImportWABFileItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Windows address &book (select file)..."), .Tag = 13},
         Rule::Window},
        {{.Name = "PhonebookImportCSVItem", .Menu = "PhonebookImportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&CSV file"), .Tag = 14},
         Rule::Forwarded},
        // The report module's entries take the place of the hidden table
        // exports.
        {{.Kind = R::Submenu, .Name = "PhonebookExportMenu", .Menu = "PhonebookMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Export")}},
        {{.Name = "PhonebookExportOutlookDefaultItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook &Default folder"), .Tag = 15},
         Rule::OutlookDefault},
        {{.Name = "PhonebookExportOutlookAnotherItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "MS Outlook C&ustom folder..."), .Tag = 16},
         Rule::OutlookCustom},
        {{.Name = "PhonebookExportLotusItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Lotus Notes address book"), .Tag = 17},
         Rule::Never},
        {{.Name = "PhonebookExportWABDefaultItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Windows address book (default)"), .Tag = 18},
         Rule::Window},
        {{.Name = "PhonebookExportWABFileItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Windows address &book (select file)..."), .Tag = 19},
         Rule::Window},
        {{.Name = "PhonebookSaveVCardItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "vCard file(s)..."), .Tag = 30},
         Rule::Forwarded},
        {{.Name = "PhonebookExportCSVItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&CSV file..."), .Tag = 20, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportExcelItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "Microsoft &Excel file..."), .Tag = 21, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportTextTabItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Text file (tab-delimited)..."), .Tag = 22, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportHTMLItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&HTML file..."), .Tag = 23, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportSYLKItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&SYLK file..."), .Tag = 24, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportRTFItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&RTF file..."), .Tag = 25, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportDIFItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "DIF (Data Interchange Format) file..."),
          .Tag = 26, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportXMLItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "&XML file..."), .Tag = 27, .Hidden = true},
         Rule::Forwarded},
        {{.Name = "PhonebookExportDBFItem", .Menu = "PhonebookExportMenu",
          .Caption = QT_TRANSLATE_NOOP("TMainForm", "DBF file..."), .Tag = 28, .Hidden = true},
         Rule::Forwarded},
    };
    return rows;
}

const TPhonebookMenuRow *PhonebookMenuRow(const QByteArray &name)
{
    for (const TPhonebookMenuRow &row : PhonebookMenuRows()) {
        if (row.Row.Name && name == row.Row.Name)
            return &row;
    }
    return nullptr;
}

bool PhoneHasContacts(const IPhone *phone)
{
    return phone && phone->HasService(TPhoneServiceRole::Contacts);
}

bool PhonebookMenuEnabled(const TPhonebookMenuRow &row, const TMenuState &state, IShellHost &host)
{
    using Rule = TPhonebookMenuRule;
    IPhone *phone = host.Phone();
    // While the window shows, an item follows its control.
    const auto *window = dynamic_cast<const IPhonebookCommands *>(host.ActiveSectionForm());
    const int tag = row.Row.Tag;
    switch (row.Rule) {
    case Rule::None:
        return true;
    case Rule::Contacts:
        return state.Phone && PhoneHasContacts(phone) && !state.Locked;
    case Rule::Window:
        return window && window->IsCommandEnabled(tag);
    case Rule::Forwarded:
        return window ? window->IsCommandEnabled(tag) : state.Phone && PhoneHasContacts(phone) && !state.Locked;
    case Rule::ReadContacts:
        return window ? window->IsCommandEnabled(tag) : state.ReadAll() && PhoneHasContacts(phone);
    case Rule::WriteContacts:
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
    return false;
}

// An item brings the window of the current phone's contacts up and runs the
// control it forwards to, when that is enabled there.
void RunPhonebookMenuCommand(const TPhonebookMenuRow &row, IShellHost &host)
{
    if (!PhoneHasContacts(host.Phone()))
        return;
    auto *window = dynamic_cast<IPhonebookCommands *>(host.SelectSection(nkPhonebook));
    if (window && window->IsCommandEnabled(row.Row.Tag))
        window->RunCommand(row.Row.Tag);
}

// The report module's entries in the "&Export" menu: the contacts report on
// the current phone, made again when the phone changes; then either those
// or the table exports show.
struct TMainExportEntries
{
    QPointer<QMenu> Menu;
    IPhone *Phone = nullptr;
};

void RefreshMainExportMenu(TMainExportEntries &built, IShellHost &host,
                           const std::function<QMenu *(const char *name)> &menu)
{
    QMenu *exports = menu("PhonebookExportMenu");
    if (!exports)
        return;
    IPhone *phone = host.Phone();
    if (built.Menu != exports || built.Phone != phone) {
        const TShellRef shell(host);
        BuildExportMenu(exports, {rsContacts}, 0, ExportMenuModes,
                        [shell](const void *, ReportSectionId, TReportSource &source) {
                            source.Phone = shell ? shell->Phone() : nullptr;
                        });
        built = {exports, phone};
    }
    QList<QAction *> tableExports;
    for (QAction *item : exports->actions()) {
        const TPhonebookMenuRow *row = PhonebookMenuRow(item->objectName().toLatin1());
        if (row && IsTableExportRow(row->Row))
            tableExports.append(item);
    }
    ShowExportItems(tableExports, {exports});
}

// Which view of the contacts the window is to show.
QString PhonebookViewTrace(const TSectionTarget &target)
{
    const TPhonebookView view = target.Phone ? PhonebookViewOf(*target.Phone, target.Node) : TPhonebookView();
    if (view.AssortedView)
        return QStringLiteral("Phonebook - Assorted");
    if (target.DeletedItems)
        return QStringLiteral("Phonebook - Deleted Items");
    if (view.GroupFilter)
        return QStringLiteral("Phonebook - CallerGroup");
    return QStringLiteral("Phonebook - All phonebook");
}

} // namespace

TSectionRegistration ContactsSection(std::function<bool(int tag)> exists)
{
    if (!exists) {
        exists = [](int tag) {
            const QByteArray control = MainMenuCommandControl(tag).toLatin1();
            return !control.isEmpty() && PhonebookCommandExists(control);
        };
    }
    TSectionRegistration section;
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
    for (const TPhonebookMenuRow &row : PhonebookMenuRows()) {
        TMenuRow menuRow = row.Row;
        menuRow.EnabledRule = row.Rule != TPhonebookMenuRule::None;
        section.Menu.Rows.append(menuRow);
    }
    section.Menu.HasCommand = [exists](const QByteArray &name) {
        const TPhonebookMenuRow *row = PhonebookMenuRow(name);
        return row && exists(row->Row.Tag);
    };
    section.Menu.IsCommandEnabled = [](const QByteArray &name, const TMenuState &state, IShellHost &host) {
        const TPhonebookMenuRow *row = PhonebookMenuRow(name);
        return row && PhonebookMenuEnabled(*row, state, host);
    };
    section.Menu.Refresh = [built = std::make_shared<TMainExportEntries>()](
                               IShellHost &host, const std::function<QMenu *(const char *name)> &menu) {
        RefreshMainExportMenu(*built, host, menu);
    };
    section.Menu.RunCommand = [](const QByteArray &name, IShellHost &host) {
        if (const TPhonebookMenuRow *row = PhonebookMenuRow(name))
            RunPhonebookMenuCommand(*row, host);
    };
    return section;
}
