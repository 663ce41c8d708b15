#include "windows/phonebook/PhonebookActions.h"

#include "contacts/FieldKinds.h"
#include "contacts/n7650pbkExchange.h"
#include "platform/Exception.h"
#include "shell/SystemImages.h"
#include "windows/phonebook/PBDuplicateNumbers.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/PhonebookModelLayout.h"
#include "windows/phonebook/PhonebookExchange.h"
#include "windows/phonebook/PhonebookTableExport.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

QString Translated(const char *text)
{
    return text ? QCoreApplication::translate("TPhonebookForm", text) : QString();
}

// What a screen reader says for a button: its hint, else its caption
// without the shortcut marks.
QString AccessibleText(const TPhonebookActionEntry &entry)
{
    QString text = Translated(entry.Hint ? entry.Hint : entry.Caption);
    text.remove(QLatin1Char('&'));
    return text;
}

// The toolbar's buttons are square around a 16-pixel picture.
constexpr int ButtonWidth = 24;

// The buttons whose own click opens their drop-down menu: "Import" where
// the mouse is, "Export" and "Print" under the button.
void OpenImportMenu(TPhonebookForm &form, int)
{
    if (QMenu *menu = form.Actions().Menu("ImportMenu"))
        menu->popup(QCursor::pos());
}

void PopUpUnder(TPhonebookForm &form, const char *buttonName, const char *menuName)
{
    QToolButton *button = form.Actions().Button(buttonName);
    QMenu *menu = form.Actions().Menu(menuName);
    if (button && menu)
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void OpenExportMenu(TPhonebookForm &form, int)
{
    PopUpUnder(form, "ExportButton", "ExportMenu");
}

void OpenPrintMenu(TPhonebookForm &form, int)
{
    PopUpUnder(form, "BtnPrint", "PopupPrint");
}

bool OpensItsMenu(TPhonebookActionEntry::THandler handler)
{
    return handler == OpenImportMenu || handler == OpenExportMenu || handler == OpenPrintMenu;
}

const TPhonebookActionEntry *EntryNamed(const QByteArray &name)
{
    for (const TPhonebookActionEntry &entry : PhonebookActionEntries()) {
        if (entry.Name && name == entry.Name)
            return &entry;
    }
    return nullptr;
}

} // namespace

const QList<TPhonebookActionEntry> &PhonebookActionEntries()
{
    using E = TPhonebookActionEntry;
    namespace Img = PhonebookImageIndex;
    constexpr const char *bar = PhonebookToolBarName;
    static const E::THandler locationFilter = [](TPhonebookForm &form, int tag) {
        form.ShowAllContactsBItemClick(static_cast<TLocationFilter>(tag));
    };
    static const E::THandler nameFormat = [](TPhonebookForm &form, int tag) {
        form.FullNameFormatCustomItemClick(tag);
    };
    // The phone commands, each reached from a button and a menu item.
    static const E::THandler readAll = [](TPhonebookForm &form, int) { form.ReadAllContactsItemClick(); };
    static const E::THandler readGroups = [](TPhonebookForm &form, int) { form.ReadCallerGroupsItemClick(); };
    static const E::THandler readImages = [](TPhonebookForm &form, int) { form.ReadImagesListItemClick(); };
    static const E::THandler readRingtones = [](TPhonebookForm &form, int) { form.ReadRingtonesListItemClick(); };
    static const E::THandler writeChanged = [](TPhonebookForm &form, int) { form.WriteChangedItemClick(); };
    static const E::THandler writeAll = [](TPhonebookForm &form, int) { form.WriteAllItemClick(); };
    static const E::THandler writeGroups = [](TPhonebookForm &form, int) { form.WriteCallerGroupsItemClick(); };
    static const E::THandler packDatabase = [](TPhonebookForm &form, int) { form.PackContactsDatabaseItemClick(); };

    // ---- contact files: each reached from a button and its menu's items ----
    static const E::THandler loadFile = [](TPhonebookForm &form, int) { form.LoadButtonClick(); };
    static const E::THandler loadGroups = [](TPhonebookForm &form, int) { form.LoadCallerGroupsItemClick(); };
    static const E::THandler loadVCard = [](TPhonebookForm &form, int) { form.LoadVCardItemClick(); };
    static const E::THandler saveFile = [](TPhonebookForm &form, int) { form.SaveButtonClick(); };
    static const E::THandler saveGroups = [](TPhonebookForm &form, int) { form.SaveCallerGroupsItemClick(); };
    static const E::THandler saveVCard = [](TPhonebookForm &form, int) { form.SaveVCardItemClick(); };
    // ---- the desktop's contacts ----
    static const E::THandler importSelected = [](TPhonebookForm &form, int) { form.Exchange().ImportOutlook(exSelection); };
    static const E::THandler importDefault = [](TPhonebookForm &form, int) {
        form.Exchange().ImportOutlook(exDefaultFolder);
    };
    static const E::THandler importPicked = [](TPhonebookForm &form, int) { form.Exchange().ImportOutlook(exPickedFolder); };
    static const E::THandler importLotus = [](TPhonebookForm &form, int) { form.Exchange().ImportLotus(); };
    static const E::THandler importWAB = [](TPhonebookForm &form, int) { form.Exchange().ImportWAB(false); };
    static const E::THandler importWABFile = [](TPhonebookForm &form, int) { form.Exchange().ImportWAB(true); };
    static const E::THandler importCSV = [](TPhonebookForm &form, int) { form.ImportCSVButtonClick(); };
    static const E::THandler exportDefault = [](TPhonebookForm &form, int) {
        form.Exchange().ExportOutlook(exDefaultFolder);
    };
    static const E::THandler exportPicked = [](TPhonebookForm &form, int) { form.Exchange().ExportOutlook(exPickedFolder); };
    static const E::THandler exportWAB = [](TPhonebookForm &form, int) { form.Exchange().ExportWAB(false); };
    static const E::THandler exportWABFile = [](TPhonebookForm &form, int) { form.Exchange().ExportWAB(true); };
    static const E::THandler exportTable = [](TPhonebookForm &form, int kind) {
        form.ExportTableItemClick(static_cast<TTableExportKind>(kind));
    };

    // ---- field commands ----
    // Each item group shares one command, run with the item's tag.
    static const E::THandler changeType = [](TPhonebookForm &form, int kind) { form.TypeGeneralItemClick(kind); };
    static const E::THandler changeModifier = [](TPhonebookForm &form, int location) {
        form.ModifierGeneralItemClick(location);
    };
    static const E::THandler setDefault = [](TPhonebookForm &form, int mark) { form.SetDefaultEmailItemClick(mark); };
    static const E::THandler clearDefault = [](TPhonebookForm &form, int mark) {
        form.ClearDefaultAllItemClick(mark);
    };
    static const E::THandler location = [](TPhonebookForm &form, int storage) { form.LocPhoneItemClick(storage); };
    // The web-call item stands for internet calls where the model has them,
    // else for video calls.
    // The speed-dial items bind the focused number to their tag's position.
    static const E::THandler speedDial = [](TPhonebookForm &form, int position) {
        form.SpeedDialRemoveItemClick(position);
    };
    static const E::THandler webCallType = [](TPhonebookForm &form, int) {
        form.TypeGeneralItemClick(PhonebookModelLayout(form.ModelNumber).WebCallKind);
    };
    static const E::THandler editLabel = [](TPhonebookForm &form, int) { form.EditLabelItemClick(); };
    // The contact actions, on what is focused when the item is chosen.
    static const E::THandler call = [](TPhonebookForm &form, int) {
        form.ContactActions().Call(form.ContactActionTarget());
    };
    static const E::THandler sendSMS = [](TPhonebookForm &form, int) {
        // The messages windows' editor is not ours: what it throws ends here.
        try {
            form.ContactActions().SendSMS(form.ContactActionTarget(), &form);
        } catch (...) {
            const QString message = Zandrel::CurrentExceptionMessage();
            LogFailure("SendSMSItemClick", message);
            form.ShowMessage(QMessageBox::Critical, message, QMessageBox::Ok);
        }
    };
    static const E::THandler sendEmail = [](TPhonebookForm &form, int) {
        form.ContactActions().SendEmail(form.ContactActionTarget());
    };
    static const E::THandler callReminder = [](TPhonebookForm &form, int) {
        form.ContactActions().CallReminder(form.ContactActionTarget());
    };
    static const E::THandler scheduleMeeting = [](TPhonebookForm &form, int) {
        form.ContactActions().ScheduleMeeting(form.ContactActionTarget());
    };
    static const E::THandler birthdayReminder = [](TPhonebookForm &form, int) {
        form.ContactActions().BirthdayReminder(form.ContactActionTarget());
    };
    static const E::THandler properCase = [](TPhonebookForm &form, int) { form.ProperCaseButtonClick(); };
    static const E::THandler markCurrent = [](TPhonebookForm &form, int) { form.MarkChangedCurrentItemClick(); };
    static const E::THandler markSelected = [](TPhonebookForm &form, int) { form.MarkChangedSelectedItemClick(); };
    // The clipboard and the find dialogs.
    static const E::THandler copyCell = [](TPhonebookForm &form, int) { form.CopyCellItemClick(); };
    static const E::THandler copyContact = [](TPhonebookForm &form, int) { form.CopyContactItemClick(); };
    static const E::THandler pasteCell = [](TPhonebookForm &form, int) { form.PasteCellItemClick(); };
    static const E::THandler pasteContact = [](TPhonebookForm &form, int) { form.PasteContactItemClick(); };
    static const E::THandler find = [](TPhonebookForm &form, int) { form.FindItemClick(); };
    static const E::THandler replace = [](TPhonebookForm &form, int) { form.ReplaceItemClick(); };
    static const E::THandler addRemovePrefix = [](TPhonebookForm &form, int) { form.AddRemovePrefixItemClick(); };
    static const E::THandler replacePrefix = [](TPhonebookForm &form, int) { form.ReplacePrefixItemClick(); };
    static const E::THandler clearVoiceTags = [](TPhonebookForm &form, int) { form.ClearVoiceTagsItemClick(); };

    // The caller-group commands; the items name themselves as the sender.
    static const E::THandler addCallerGroup = [](TPhonebookForm &form, int) { form.CGAddItemClick(); };
    static const E::THandler groupParams = [](TPhonebookForm &form, int) {
        form.CallerGroupParamsButtonClick(form.Actions().Action("CallerGroupParamsButton"));
    };
    static const E::THandler groupRingtone = [](TPhonebookForm &form, int) {
        form.CallerGroupParamsButtonClick(form.Actions().Action("CGSetRingtoneItem"));
    };
    static const E::THandler noCallerGroup = [](TPhonebookForm &form, int) {
        form.SetCallerGroupItemClick(form.Actions().Action("NoCallerGroupItem"));
    };

    static const QList<E> entries{
        // ---- the toolbar buttons' drop-down menus ----
        {.Kind = E::Submenu, .Name = "ReadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Read from phone")},
        {.Name = "ReadAllContactsItem", .Parent = "ReadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"),
         .Handler = readAll},
        {.Name = "ReadCallerGroupsItem", .Parent = "ReadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups parameters"),
         .Handler = readGroups},
        {.Name = "ReadImagesListItem", .Parent = "ReadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Images list"),
         .Handler = readImages},
        {.Name = "ReadRingtonesListItem", .Parent = "ReadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Ringtones list"),
         .Handler = readRingtones},

        {.Kind = E::Submenu, .Name = "WritePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Write to phone")},
        {.Name = "WriteChangedItem", .Parent = "WritePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Changed data only"),
         .Handler = writeChanged},
        {.Name = "WriteAllItem", .Parent = "WritePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"),
         .Handler = writeAll},
        {.Name = "WriteCallerGroupsItem", .Parent = "WritePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups parameters"),
         .Handler = writeGroups},

        {.Kind = E::Submenu, .Name = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Load from file")},
        {.Name = "LoadAllItem", .Parent = "LoadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All &phonebook data"), .Handler = loadFile},
        {.Name = "LoadContactsItem", .Parent = "LoadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Contacts"), .Handler = loadFile},
        {.Name = "LoadCallerGroupsItem", .Parent = "LoadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller &groups"), .Handler = loadGroups},
        {.Kind = E::Separator, .Parent = "LoadPopupMenu"},
        {.Name = "LoadVCardItem", .Parent = "LoadPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "vCard file(s)..."), .FileType = "vcf", .Handler = loadVCard},

        {.Kind = E::Submenu, .Name = "SavePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Save to file")},
        {.Name = "SaveAllItem", .Parent = "SavePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All &phonebook data"), .Handler = saveFile},
        {.Name = "SaveContactsItem", .Parent = "SavePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Contacts"), .Handler = saveFile},
        {.Name = "SaveCallerGroupsItem", .Parent = "SavePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller &groups"), .Handler = saveGroups},

        // The window enables the desktop's items by what the desktop serves.
        {.Kind = E::Submenu, .Name = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Import")},
        {.Name = "ImportOutlookSelectedItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Selected items)"), .Handler = importSelected},
        {.Name = "ImportOutlookDefaultItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Default folder)"), .Handler = importDefault},
        {.Name = "ImportOutlookAnotherItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (C&ustom folder)..."), .Handler = importPicked},
        {.Kind = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportLotusItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Lotus Notes address book..."), .Handler = importLotus},
        {.Kind = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportWABItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Windows address book (default)"), .Handler = importWAB},
        {.Name = "ImportWABFileItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Windows address book (select file)..."), .FileType = "wab", .Handler = importWABFile},
        {.Kind = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportCSVItem", .Parent = "ImportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&CSV file..."), .FileType = "csv", .Handler = importCSV},

        {.Kind = E::Submenu, .Name = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Export")},
        {.Name = "ExportOutlookDefaultItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Default folder)"), .Handler = exportDefault},
        {.Name = "ExportOutlookAnotherItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (C&ustom folder)..."), .Handler = exportPicked},
        {.Kind = E::Separator, .Parent = "ExportMenu"},
        // Contacts do not go to Notes: the item stays hidden.
        {.Name = "ExportLotusItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Lotus Notes address book..."), .Hidden = true},
        {.Kind = E::Separator, .Parent = "ExportMenu"},
        {.Name = "ExportWABDefaultItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Windows address book (default)"), .Handler = exportWAB},
        {.Name = "ExportWABFileItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Windows address book (select file)..."), .FileType = "wab", .Handler = exportWABFile},
        {.Kind = E::Separator, .Parent = "ExportMenu"},
        {.Name = "SaveVCardItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "vCard file(s)..."), .FileType = "vcf", .Handler = saveVCard},
        {.Kind = E::Separator, .Parent = "ExportMenu"},
        {.Name = "ExportExcelItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Microsoft &Excel file..."), .FileType = "xls",
         .Tag = int(TTableExportKind::Excel), .Handler = exportTable},
        {.Name = "ExportCSVItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&CSV file..."), .FileType = "csv",
         .Tag = int(TTableExportKind::CSV), .Handler = exportTable},
        {.Name = "ExportTextTabItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Text file (tab-delimited)..."), .FileType = "txt",
         .Tag = int(TTableExportKind::TextTab), .Handler = exportTable},
        {.Name = "ExportTextFixedItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Text file (fixed-size columns)..."), .FileType = "txt",
         .Tag = int(TTableExportKind::TextFixed), .Handler = exportTable},
        {.Name = "ExportSYLKItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "SYLK file..."), .FileType = "slk|sylk",
         .Tag = int(TTableExportKind::SYLK), .Handler = exportTable},
        {.Name = "ExportDIFItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "DIF (Data Interchange Format) file..."), .FileType = "dif",
         .Tag = int(TTableExportKind::DIF), .Handler = exportTable},
        {.Name = "ExportHTMLItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&HTML file..."), .FileType = "html",
         .Tag = int(TTableExportKind::HTML), .Handler = exportTable},
        {.Name = "ExportRTFItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "RTF file..."), .FileType = "rtf",
         .Tag = int(TTableExportKind::RTF), .Handler = exportTable},
        {.Name = "ExportXMLItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&XML file..."), .FileType = "xml",
         .Tag = int(TTableExportKind::XML), .Handler = exportTable},
        {.Name = "ExportDBFItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "DBF file..."), .FileType = "dbf",
         .Tag = int(TTableExportKind::DBF), .Handler = exportTable},

        // Filled by the report module.
        {.Kind = E::Submenu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Print")},

        {.Kind = E::Submenu, .Name = "CopyPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to clipboard")},
        {.Name = "CopyCellPopupItem", .Parent = "CopyPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell"),
         .Handler = copyCell},
        {.Name = "CopyContactPopupItem", .Parent = "CopyPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"),
         .Handler = copyContact},

        {.Kind = E::Submenu, .Name = "PastePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Paste from clipboard")},
        {.Name = "PasteCellPopupItem", .Parent = "PastePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell value"),
         .Handler = pasteCell},
        {.Name = "PasteContactPopupItem", .Parent = "PastePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"),
         .Handler = pasteContact},

        // ---- the status bar's and the tree's pop-up menus ----
        // The location filter's button drops it down; tagged with the filter.
        {.Kind = E::Submenu, .Name = "LocationPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts shown")},
        {.Name = "ShowAllContactsBItem", .Parent = "LocationPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"),
         .Tag = int(TLocationFilter::AllContacts), .Radio = true, .Checked = true, .Handler = locationFilter},
        {.Name = "ShowPhoneContactsBItem", .Parent = "LocationPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Phone contacts only"),
         .Tag = int(TLocationFilter::PhoneContactsOnly), .Radio = true, .Handler = locationFilter},
        {.Name = "ShowDiskContactsBItem", .Parent = "LocationPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Disk contacts only"),
         .Tag = int(TLocationFilter::DiskContactsOnly), .Radio = true, .Handler = locationFilter},

        // The database size's link in the status bar drops it down.
        {.Kind = E::Submenu, .Name = "DBSizePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts database")},
        {.Name = "PackContactsDatabaseItem", .Parent = "DBSizePopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Pack contacts database"),
         .Handler = packDatabase},

        // The phone tree's menu for caller-group nodes.
        {.Kind = E::Submenu, .Name = "CallerGroupsMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups")},
        {.Name = "CGAddItem", .Parent = "CallerGroupsMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Add caller group..."), .Handler = addCallerGroup},
        {.Name = "CGRenameItem", .Parent = "CallerGroupsMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Rename caller group..."), .Handler = groupParams},
        {.Name = "CGDeleteItem", .Parent = "CallerGroupsMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete caller group")},
        // Shown for a group node, with the group's name.
        {.Name = "CGSetRingtoneItem", .Parent = "CallerGroupsMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Set ringing tone for \"%1\""), .Hidden = true,
         .Handler = groupRingtone},

        // ---- the grid's context menu ----
        {.Kind = E::Submenu, .Name = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts")},
        {.Kind = E::Submenu, .Name = "ContactMenu", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact(s)")},
        {.Name = "RestoreFromDeletedItem", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Undelete selected contacts"),
         .Handler = [](TPhonebookForm &form, int) { form.RestoreFromDeletedButtonClick(); }},
        {.Kind = E::Separator, .Parent = "ContactMenu"},
        {.Kind = E::Submenu, .Name = "ContactLocationMenu", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Location")},
        {.Name = "LocPhoneItem", .Parent = "ContactLocationMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Phone memory"), .Tag = 0,
         .Handler = location},
        {.Name = "LocDiskItem", .Parent = "ContactLocationMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Disk"), .Tag = 1,
         .Handler = location},
        // The groups follow the separator (RebuildCallerGroupMenu).
        {.Kind = E::Submenu, .Name = "ChangeCallerGroupMenu", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Assign to caller &group")},
        {.Name = "NoCallerGroupItem", .Parent = "ChangeCallerGroupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "No caller group"), .Tag = -1, .Handler = noCallerGroup},
        {.Kind = E::Separator, .Parent = "ChangeCallerGroupMenu"},
        {.Kind = E::Submenu, .Name = "ClearDefaultMenu", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear &default number(s) for")},
        {.Name = "ClearDefaultCallItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &Call number"), .Tag = DefaultMark::Call,
         .Handler = clearDefault},
        {.Name = "ClearDefaultSMSItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &SMS number"), .Tag = DefaultMark::SMS,
         .Handler = clearDefault},
        {.Name = "ClearDefaultMMSItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &MMS number"), .Tag = DefaultMark::MMS,
         .Handler = clearDefault},
        {.Name = "ClearDefaultEmailItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &E-mail address"), .Tag = DefaultMark::Email,
         .Handler = clearDefault},
        {.Name = "ClearDefaultVideoCallItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Video call"), .Tag = DefaultMark::VideoCall,
         .Handler = clearDefault},
        {.Name = "ClearDefaultInternetCallItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "VoIP call"), .Tag = DefaultMark::InternetCall,
         .Handler = clearDefault},
        {.Name = "ClearDefaultPTTItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Push-to-talk"), .Tag = DefaultMark::PTT,
         .Handler = clearDefault},
        {.Kind = E::Separator, .Parent = "ClearDefaultMenu"},
        {.Name = "ClearDefaultAllItem", .Parent = "ClearDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&All above"), .Tag = DefaultMark::All,
         .Handler = clearDefault},
        {.Kind = E::Separator, .Parent = "ContactMenu"},
        {.Name = "ScheduleMeetingItem", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule &meeting..."),
         .Handler = scheduleMeeting},
        {.Name = "BirthdayReminderItem", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule &birthday reminder..."),
         .Handler = birthdayReminder},
        {.Kind = E::Separator, .Parent = "ContactMenu"},
        // Tagged as FullNameFormatCustomItemClick takes them: 1 to 3 a fixed
        // format, 0 asks for one.
        {.Kind = E::Submenu, .Name = "FullNameFormatMenu", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Full name format")},
        {.Name = "FullNameFormatFMLItem", .Parent = "FullNameFormatMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%First %Middle %Last"), .Tag = 1, .Checkable = true,
         .Handler = nameFormat},
        {.Name = "FullNameFormatLFMItem", .Parent = "FullNameFormatMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%Last %First %Middle"), .Tag = 2, .Checkable = true,
         .Handler = nameFormat},
        {.Name = "FullNameFormatL_FMItem", .Parent = "FullNameFormatMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%Last, %First %Middle"), .Tag = 3, .Checkable = true,
         .Handler = nameFormat},
        {.Kind = E::Separator, .Parent = "FullNameFormatMenu"},
        {.Name = "FullNameFormatCustomItem", .Parent = "FullNameFormatMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Custom format..."), .Tag = 0, .Checkable = true,
         .Handler = nameFormat},
        {.Name = "ProperCaseItem", .Parent = "ContactMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Proper case"),
         .Handler = properCase},
        {.Kind = E::Separator, .Parent = "ContactMenu"},
        {.Name = "DeleteItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete"),
         .Handler = [](TPhonebookForm &form, int) { form.DeleteButtonClick(); }},

        {.Kind = E::Submenu, .Name = "NumberMenu", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Number")},
        // Tagged with the dial's position; "Remove" with none. Digits need no
        // translation.
        {.Kind = E::Submenu, .Name = "SpeedDialMenu", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Speed dial")},
        {.Name = "SpeedDialRemoveItem", .Parent = "SpeedDialMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Remove"), .Handler = speedDial},
        {.Kind = E::Separator, .Parent = "SpeedDialMenu"},
        {.Name = "SpeedDial1Item", .Parent = "SpeedDialMenu", .Caption = "1", .Tag = 1,
         .Handler = speedDial},
        {.Name = "SpeedDial2Item", .Parent = "SpeedDialMenu", .Caption = "2", .Tag = 2,
         .Handler = speedDial},
        {.Name = "SpeedDial3Item", .Parent = "SpeedDialMenu", .Caption = "3", .Tag = 3,
         .Handler = speedDial},
        {.Name = "SpeedDial4Item", .Parent = "SpeedDialMenu", .Caption = "4", .Tag = 4,
         .Handler = speedDial},
        {.Name = "SpeedDial5Item", .Parent = "SpeedDialMenu", .Caption = "5", .Tag = 5,
         .Handler = speedDial},
        {.Name = "SpeedDial6Item", .Parent = "SpeedDialMenu", .Caption = "6", .Tag = 6,
         .Handler = speedDial},
        {.Name = "SpeedDial7Item", .Parent = "SpeedDialMenu", .Caption = "7", .Tag = 7,
         .Handler = speedDial},
        {.Name = "SpeedDial8Item", .Parent = "SpeedDialMenu", .Caption = "8", .Tag = 8,
         .Handler = speedDial},
        {.Name = "SpeedDial9Item", .Parent = "SpeedDialMenu", .Caption = "9", .Tag = 9,
         .Handler = speedDial},
        // Tagged with the field kind the number becomes.
        {.Kind = E::Submenu, .Name = "ChangeTypeMenu", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Change &type to")},
        {.Name = "TypeGeneralItem", .Parent = "ChangeTypeMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "General"),
         .Tag = FieldKind::Telephone,
         .Handler = changeType},
        {.Name = "TypeMobileItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Mobile"),
         .Tag = FieldKind::Mobile,
         .Handler = changeType},
        {.Name = "TypeFaxItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Fax"),
         .Tag = FieldKind::Fax,
         .Handler = changeType},
        {.Name = "TypePagerItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Pager"),
         .Tag = FieldKind::Pager,
         .Handler = changeType},
        {.Name = "TypeEmailItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "E-mail"),
         .Tag = FieldKind::Email,
         .Handler = changeType},
        {.Name = "TypeWWWItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "WWW"),
         .Tag = FieldKind::WebAddress,
         .Handler = changeType},
        {.Name = "TypeNoteItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Note"),
         .Tag = FieldKind::Note,
         .Handler = changeType},
        {.Name = "TypeWebCallItem", .Parent = "ChangeTypeMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Web call"),
         .Tag = FieldKind::WebCall,
         .Handler = webCallType},
        // Tagged with the field location.
        {.Kind = E::Submenu, .Name = "ChangeModifierMenu", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Change &modifier to")},
        {.Name = "ModifierGeneralItem", .Parent = "ChangeModifierMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "General"), .Tag = FieldLocation::General,
         .Handler = changeModifier},
        {.Name = "ModifierHomeItem", .Parent = "ChangeModifierMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Home"),
         .Tag = FieldLocation::Home,
         .Handler = changeModifier},
        {.Name = "ModifierOfficeItem", .Parent = "ChangeModifierMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Office"), .Tag = FieldLocation::Business,
         .Handler = changeModifier},
        {.Kind = E::Submenu, .Name = "SetDefaultMenu", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Set as &default")},
        {.Name = "SetDefaultCallItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &Call number"), .Tag = DefaultMark::Call,
         .Handler = setDefault},
        {.Name = "SetDefaultSMSItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &SMS number"), .Tag = DefaultMark::SMS,
         .Handler = setDefault},
        {.Name = "SetDefaultMMSItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &MMS number"), .Tag = DefaultMark::MMS,
         .Handler = setDefault},
        {.Name = "SetDefaultEmailItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &E-mail address"), .Tag = DefaultMark::Email,
         .Handler = setDefault},
        {.Name = "SetDefaultVideoCallItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Video call"), .Tag = DefaultMark::VideoCall,
         .Handler = setDefault},
        {.Name = "SetDefaultInternetCallItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "VoIP call"), .Tag = DefaultMark::InternetCall,
         .Handler = setDefault},
        {.Name = "SetDefaultPTTItem", .Parent = "SetDefaultMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Push-to-talk"), .Tag = DefaultMark::PTT,
         .Handler = setDefault},
        {.Name = "EditLabelItem", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Edit &label..."),
         .Handler = editLabel},
        {.Kind = E::Separator, .Parent = "NumberMenu"},
        {.Name = "CallItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Call"),
         .Handler = call},
        {.Name = "SendSMSItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Send SMS..."),
         .Handler = sendSMS},
        {.Name = "CallReminderItem", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule call reminder..."),
         .Handler = callReminder},
        {.Name = "SendEmailItem", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Send &e-mail..."),
         .Handler = sendEmail},
        {.Name = "GoWebItem", .Parent = "NumberMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Go to the &web page"),
         .Handler = [](TPhonebookForm &form, int) { form.GoWebItemClick(); }},

        {.Kind = E::Submenu, .Name = "MarkChangedMenu", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Mark as changed")},
        {.Name = "MarkChangedCurrentItem", .Parent = "MarkChangedMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current contact"),
         .Handler = markCurrent},
        {.Name = "MarkChangedSelectedItem", .Parent = "MarkChangedMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Selected contacts..."),
         .Handler = markSelected},
        {.Name = "MarkChangedAllItem", .Parent = "MarkChangedMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"),
         .Handler = [](TPhonebookForm &form, int) { form.MarkChangedAllItemClick(); }},
        {.Kind = E::Separator, .Parent = "PBPopupMenu"},
        {.Kind = E::Submenu, .Name = "CopyMenu", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Copy")},
        {.Name = "CopyCellItem", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell"),
         .Handler = copyCell},
        {.Name = "CopyContactItem", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"),
         .Handler = copyContact},
        // Filled with the other known phones (BuildPhoneMenus).
        {.Kind = E::Separator, .Parent = "CopyMenu"},
        {.Kind = E::Submenu, .Name = "CopyToPhoneMenu", .Parent = "CopyMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to phone")},
        {.Kind = E::Submenu, .Name = "MoveToPhoneMenu", .Parent = "CopyMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Move to phone")},
        {.Kind = E::Submenu, .Name = "PasteMenu", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Paste")},
        {.Name = "PasteCellItem", .Parent = "PasteMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell value"),
         .Handler = pasteCell},
        {.Name = "PasteContactItem", .Parent = "PasteMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"),
         .Handler = pasteContact},
        // Filled by the report module.
        {.Kind = E::Submenu, .Name = "MIExportSel", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Export selected")},
        {.Kind = E::Separator, .Parent = "PBPopupMenu"},
        {.Name = "FindItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find..."),
         .Handler = find},
        {.Name = "FindNextItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find next"),
         .Handler = [](TPhonebookForm &form, int) { form.FindNextItemClick(); }},
        {.Name = "ReplaceItem", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find and Replace..."),
         .Handler = replace},
        {.Kind = E::Separator, .Parent = "PBPopupMenu"},
        {.Name = "CheckDuplicatesItem", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Check for duplicate numbers"),
         .Handler = [](TPhonebookForm &form, int) { CheckDuplicateNumbers(form); }},
        {.Name = "AddRemovePrefixItem", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Add/Remove prefix..."),
         .Handler = addRemovePrefix},
        {.Name = "ReplacePrefixItem", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Replace prefix..."),
         .Handler = replacePrefix},
        {.Name = "ClearVoiceTagsItem", .Parent = "PBPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear voice tags..."),
         .Handler = clearVoiceTags},

        // ---- the toolbar, after the menus its buttons drop down ----
        {.Kind = E::Button, .Name = "ReadButton", .Parent = bar,
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Read from phone"),
         .Image = Img::ReadFromPhone, .DropDown = "ReadPopupMenu",
         .Handler = readAll},
        {.Kind = E::Button, .Name = "WriteButton", .Parent = bar,
         .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Write to phone"),
         .Image = Img::WriteToPhone, .DropDown = "WritePopupMenu",
         .Handler = writeChanged},
        // Shown only while the focused contact is marked deleted.
        {.Kind = E::Button, .Name = "RestoreFromDeletedButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Undelete selected contacts"),
         .Image = Img::Undelete, .Hidden = true,
         .Handler = [](TPhonebookForm &form, int) { form.RestoreFromDeletedButtonClick(); }},
        {.Kind = E::Button, .Name = "AddButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add contact"), .Image = Img::AddContact,
         .Handler = [](TPhonebookForm &form, int) { form.AddButtonClick(); }},
        {.Kind = E::Button, .Name = "EditButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Edit..."),
         .Image = Img::Edit, .Handler = [](TPhonebookForm &form, int) { form.PBGridDblClick(); }},
        {.Kind = E::Button, .Name = "DeleteButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete selected contacts"), .Image = Img::DeleteContacts,
         .Handler = [](TPhonebookForm &form, int) { form.DeleteButtonClick(); }},
        {.Kind = E::Button, .Name = "ClearButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete all contacts"), .Image = Img::DeleteAllContacts,
         .Handler = [](TPhonebookForm &form, int) { form.ClearButtonClick(); }},
        // Shown only while a caller group is.
        {.Kind = E::Button, .Name = "CallerGroupParamsButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Change caller group parameters"),
         .Image = Img::CallerGroupParameters, .Hidden = true, .Handler = groupParams},
        {.Kind = E::Button, .Name = "AddCallerGroupButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add caller group"), .Image = Img::AddCallerGroup,
         .Handler = addCallerGroup},
        {.Kind = E::Button, .Name = "AddItemButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add item"),
         .Image = Img::AddItem, .Handler = [](TPhonebookForm &form, int) { form.AddItemButtonClick(); }},
        {.Kind = E::Button, .Name = "DeleteItemButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete item"), .Image = Img::DeleteItem,
         .Handler = [](TPhonebookForm &form, int) { form.DeleteItemButtonClick(); }},
        {.Kind = E::Button, .Name = "ClearAllItemsButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear all items of this type"), .Image = Img::ClearAllItems,
         .Handler = [](TPhonebookForm &form, int) { form.ClearAllItemsButtonClick(); }},
        {.Kind = E::Button, .Name = "LoadButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Load from file"),
         .Image = Img::LoadFromFile, .DropDown = "LoadPopupMenu", .Handler = loadFile},
        {.Kind = E::Button, .Name = "SaveButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Save to file"),
         .Image = Img::SaveToFile, .DropDown = "SavePopupMenu", .Handler = saveFile},
        {.Kind = E::Button, .Name = "ImportButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Import"),
         .Image = Img::Import, .DropDown = "ImportMenu", .Handler = OpenImportMenu},
        {.Kind = E::Button, .Name = "ExportButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Export"),
         .Image = Img::Export, .DropDown = "ExportMenu", .Handler = OpenExportMenu},
        {.Kind = E::Button, .Name = "BtnPrint", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Print"),
         .Image = Img::Print, .DropDown = "PopupPrint", .Handler = OpenPrintMenu},
        {.Kind = E::Button, .Name = "CopyButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to clipboard"),
         .Image = Img::Copy, .DropDown = "CopyPopupMenu",
         .Handler = copyCell},
        {.Kind = E::Button, .Name = "PasteButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Paste from clipboard"), .Image = Img::Paste,
         .DropDown = "PastePopupMenu",
         .Handler = pasteCell},
        {.Kind = E::Button, .Name = "FindButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Find text..."),
         .Image = Img::Find,
         .Handler = find},
        // Pressed while the labels show.
        {.Kind = E::Button, .Name = "ShowFieldLabelsButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Show field labels"),
         .Image = Img::ShowFieldLabels, .Checkable = true,
         .Handler = [](TPhonebookForm &form, int) { form.ShowFieldLabelsButtonClick(); }},
        // Shown for the models with birthdays (ApplyPhoneModel).
        {.Kind = E::Button, .Name = "ShowBirthdayCenterButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Show birthday center"), .Image = Img::Birthday, .Checkable = true,
         .Handler = [](TPhonebookForm &form, int) { form.ShowBirthdayCenterButtonClick(); }},
        {.Kind = E::Button, .Name = "HelpButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Help"),
         .Image = Img::Help, .Handler = [](TPhonebookForm &form, int) { form.HelpButtonClick(); }},
        {.Kind = E::Button, .Name = "SupportButton", .Parent = bar,
         .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact support"), .Image = Img::ContactSupport,
         .Handler = [](TPhonebookForm &form, int) { form.SupportButtonClick(); }},
    };
    return entries;
}

QIcon FileTypeIcon(const char *fileTypes)
{
    if (!fileTypes)
        return {};
    return TSystemImages::Instance().FirstFileTypeIcon(
        QString::fromLatin1(fileTypes).split(QLatin1Char('|'), Qt::SkipEmptyParts));
}

TPhonebookActions::TPhonebookActions(TPhonebookForm &form, QToolBar *toolBar, const TImages &images)
    : toolBar_(toolBar)
{
    // One exclusive group per menu that holds radio items.
    QHash<QByteArray, QActionGroup *> radioGroups;
    for (const TPhonebookActionEntry &entry : PhonebookActionEntries()) {
        const bool onToolBar = entry.Parent && qstrcmp(entry.Parent, PhonebookToolBarName) == 0;
        QMenu *parentMenu = entry.Parent && !onToolBar ? menus_.value(entry.Parent) : nullptr;
        Q_ASSERT(onToolBar || parentMenu || !entry.Parent);

        if (entry.Kind == TPhonebookActionEntry::Separator) {
            if (onToolBar)
                toolBar->addSeparator();
            else if (parentMenu)
                parentMenu->addSeparator();
            continue;
        }

        QAction *action = nullptr;
        if (entry.Kind == TPhonebookActionEntry::Submenu) {
            auto *menu = new QMenu(parentMenu ? static_cast<QWidget *>(parentMenu) : &form);
            menu->setObjectName(QString::fromLatin1(entry.Name));
            if (parentMenu)
                parentMenu->addMenu(menu);
            menus_.insert(entry.Name, menu);
            action = menu->menuAction();
        } else if (entry.Kind == TPhonebookActionEntry::Button) {
            action = new QAction(&form);
            toolBar->addAction(action);
            auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
            button->setObjectName(QString::fromLatin1(entry.Name));
            button->setMinimumWidth(ButtonWidth);
            if (entry.DropDown) {
                QMenu *dropDown = menus_.value(entry.DropDown);
                Q_ASSERT(dropDown);
                // On the action, so that the bar's overflow offers it too.
                action->setMenu(dropDown);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        } else {
            action = parentMenu->addAction(QString());
        }
        action->setObjectName(QString::fromLatin1(entry.Name));
        // A command without its handler yet stays disabled; a submenu opens
        // whatever its items can do.
        if (entry.Kind != TPhonebookActionEntry::Submenu)
            action->setEnabled(entry.Handler != nullptr);
        if (entry.Kind == TPhonebookActionEntry::Submenu || entry.Handler)
            commands_.insert(entry.Name);
        if (entry.Image >= 0 && images)
            action->setIcon(images(entry.Image));
        else if (entry.FileType)
            action->setIcon(FileTypeIcon(entry.FileType));
        if (entry.Tag)
            action->setData(entry.Tag);
        if (entry.Shortcut) {
            action->setShortcut(QKeySequence(entry.Shortcut));
            // A pop-up menu's shortcut works only on a widget of the window.
            form.addAction(action);
        }
        if (entry.Checkable || entry.Radio)
            action->setCheckable(true);
        if (entry.Radio && parentMenu) {
            QActionGroup *&group = radioGroups[entry.Parent];
            if (!group) {
                group = new QActionGroup(parentMenu);
                group->setExclusive(true);
            }
            group->addAction(action);
        }
        if (entry.Checked)
            action->setChecked(true);
        if (entry.Hidden)
            action->setVisible(false);
        if (const TPhonebookActionEntry::THandler handler = entry.Handler) {
            QObject::connect(action, &QAction::triggered, &form,
                             [&form, handler, tag = entry.Tag] {
                                 // A command works on every row, also while
                                 // the grid is still being filled.
                                 form.CompleteGrid();
                                 handler(form, tag);
                             });
        }
        actions_.insert(entry.Name, action);
    }
    for (const TPhonebookActionEntry &entry : PhonebookActionEntries()) {
        if (entry.Kind == TPhonebookActionEntry::Button && !OffersSomething(entry.Name))
            actions_.value(entry.Name)->setEnabled(false);
    }
    Retranslate();
}

bool PhonebookCommandExists(const QByteArray &name)
{
    const TPhonebookActionEntry *entry = EntryNamed(name);
    return entry && (entry->Kind == TPhonebookActionEntry::Submenu || entry->Handler);
}

bool TPhonebookActions::OffersSomething(const QByteArray &name) const
{
    const TPhonebookActionEntry *entry = EntryNamed(name);
    if (!entry || !OpensItsMenu(entry->Handler))
        return true;
    const QMenu *menu = menus_.value(entry->DropDown);
    if (!menu)
        return false;
    const QList<QAction *> items = menu->actions();
    return std::any_of(items.cbegin(), items.cend(), [](const QAction *item) {
        return !item->isSeparator() && item->isVisible() && item->isEnabled();
    });
}

QAction *TPhonebookActions::Action(const char *name) const
{
    return actions_.value(QByteArray(name));
}

QMenu *TPhonebookActions::Menu(const char *name) const
{
    return menus_.value(QByteArray(name));
}

QToolButton *TPhonebookActions::Button(const char *name) const
{
    QAction *action = Action(name);
    return action ? qobject_cast<QToolButton *>(toolBar_->widgetForAction(action)) : nullptr;
}

void TPhonebookActions::Retranslate()
{
    for (const TPhonebookActionEntry &entry : PhonebookActionEntries()) {
        if (entry.Kind == TPhonebookActionEntry::Separator)
            continue;
        QAction *action = actions_.value(entry.Name);
        if (entry.Kind == TPhonebookActionEntry::Submenu) {
            // A pop-up menu shows no title, but a screen reader says it
            // when the menu opens.
            QMenu *menu = menus_.value(entry.Name);
            menu->setTitle(Translated(entry.Caption));
            menu->setAccessibleName(AccessibleText(entry));
        } else {
            action->setText(Translated(entry.Caption ? entry.Caption : entry.Hint));
        }
        if (entry.Hint)
            action->setToolTip(Translated(entry.Hint));
        if (entry.Kind == TPhonebookActionEntry::Button) {
            if (QWidget *button = toolBar_->widgetForAction(action))
                button->setAccessibleName(AccessibleText(entry));
        }
    }
}
