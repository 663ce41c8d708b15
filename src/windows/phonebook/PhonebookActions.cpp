/*
 * Describes the phonebook window's menus and toolbar as one list of rows, binds the rows to the
 * code that runs when they are chosen, and answers questions about them. A handler receives the
 * form and the row's tag and passes the work on to one of the form's parts. Rows refer to each
 * other by name, as a parent or as a button's drop-down menu, and the lookups at the end search
 * the same list. PhonebookActionStyle supplies what belongs to the whole table, such as the
 * pictures and the step before a command. The last definition registers the list under the
 * window's name during static initialisation. The test for empty menus reads the live menus, so
 * its answer holds for their state at the time of the call.
 */
#include "windows/phonebook/PhonebookActions.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "platform/Exception.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// The toolbar's buttons are square around a 16-pixel picture.
constexpr int PhonebookButtonWidth = 24;

// The buttons whose own click opens their drop-down menu: "Import" where
// the mouse is, "Export" and "Print" under the button.
void OpenImportMenu(TPhonebookForm &form, int)
{
    // QCursor::pos() is already a screen position, which is what popup() expects, so nothing has
    // to be mapped here. popup() returns at once without waiting for a choice; the chosen item
    // later runs through its own row's handler. When the form has no menu of this name, the click
    // does nothing.
    if (QMenu *menu = form.Actions().Menu("ImportMenu"))
        menu->popup(QCursor::pos());
}

// Finds both widgets by their row names at the time of the click, so no pointer to a button or
// menu is kept between clicks. The names must be spelled as in the rows of PhonebookActionRows, as
// a wrong one is not reported: the lookup finds nothing and no menu opens.
void PopUpUnder(TPhonebookForm &form, const char *buttonName, const char *menuName)
{
    // Searched among the buttons, so this must be the name of a toolbar row, while the next lookup
    // needs the name of a menu row.
    QToolButton *button = form.Actions().Button(buttonName);
    QMenu *menu = form.Actions().Menu(menuName);
    // The button's rectangle is in its own coordinates, but popup() needs a screen position, hence
    // mapToGlobal(). Qt's bottomLeft() is the last row inside the rectangle: for a button 24
    // pixels high whose corner is at (100, 50) on the screen, the local point is (0, 23) and the
    // menu opens at (100, 73). Both pointers are tested first, since either name may find nothing.
    if (button && menu)
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

// Has the signature of a row handler, so that it can stand in the ExportButton row; the tag is
// left unnamed because the menu to open is fixed. OpensItsMenu recognises the button by this very
// function, so wrapping it in a lambda in the row would make that test fail.
void OpenExportMenu(TPhonebookForm &form, int)
{
    // These are the names of the ExportButton row and of the menu in its DropDown field. The
    // handler does not read DropDown, so a change of menu has to be made in both places.
    PopUpUnder(form, "ExportButton", "ExportMenu");
}

// Works like OpenExportMenu for the print button. The table gives PopupPrint no items of its own,
// so until some are added the menu is empty and PhonebookOffersSomething answers false for
// BtnPrint.
void OpenPrintMenu(TPhonebookForm &form, int)
{
    // Here the button's name begins with "Btn" and the menu's with "Popup", unlike the other
    // pairs, which end in "Button" and "Menu". The strings have to follow the rows exactly.
    PopUpUnder(form, "BtnPrint", "PopupPrint");
}

// Tells the buttons that do nothing but open a menu from those that have a drop-down menu beside a
// command of their own. ReadButton also has a DropDown, but its handler reads the contacts, so it
// is still useful when its menu offers nothing. ImportButton has no other use than its menu.
bool OpensItsMenu(const TActionHandler &handler)
{
    // The row's handler is compared with the three openers themselves, not with names or with the
    // DropDown field. Another button whose click merely opens a menu needs its opener added to
    // this condition, otherwise PhonebookEmptyMenuRule would leave it enabled over an empty menu.
    // A row without a handler matches none of them.
    return handler == TActionHandler(OpenImportMenu) || handler == TActionHandler(OpenExportMenu) ||
           handler == TActionHandler(OpenPrintMenu);
}

// Looks a row up by its name and returns its address inside the static list. The address stays
// valid for later use because that list is constant and is never rebuilt. A null result means that
// the table has no such row, and the callers below treat it in different ways: one as "does not
// exist", the other as "nothing to object to".
const TActionRow *RowNamed(const QByteArray &name)
{
    // A plain search from the top, so if a name were used twice, the earlier row would be found.
    // The first call builds the list, later calls reuse it.
    for (const TActionRow &row : PhonebookActionRows()) {
        // Separators are given no name. The null test comes first because Qt treats a null C
        // string as equal to an empty QByteArray; without it, asking for an empty name could
        // return a separator instead of nothing.
        if (row.Name && name == row.Name)
            return &row;
    }
    // Reached for an unknown name and also for an empty one.
    return nullptr;
}

} // namespace

// Builds the list on the first call and returns the same one afterwards. The handlers are lambdas
// without captures, which is what lets them convert to plain function pointers; anything they need
// must come through the form or the tag. They are defined ahead of the list because its rows copy
// them. Being local statics, they are initialised when first needed, so a call made during the
// static initialisation of another source file still finds them ready.
const QList<TActionRow> &PhonebookActionRows()
{
    using E = TActionRow;
    using THandler = void (*)(TPhonebookForm &form, int tag);
    namespace Img = PhonebookImageIndex;
    // The registration at the end passes the same constant as the toolbar's name, so the parent
    // named by the buttons and the registered toolbar cannot drift apart. The toolbar itself has
    // no row in this list.
    constexpr const char *bar = PhonebookToolBarName;
    // Serves the three rows of LocationPopupMenu. Their tags are made with
    // int(TLocationFilter::...), and the cast below turns them back: the "Disk contacts only" item
    // carries int(TLocationFilter::DiskContactsOnly) and so arrives as DiskContactsOnly. The
    // number is not checked, so a row using this handler must take its tag from that enumeration.
    static const THandler locationFilter = [](TPhonebookForm &form, int tag) {
        form.StatusPane().ChooseLocation(static_cast<TLocationFilter>(tag));
    };
    // The tag goes through unchanged, and zero is a meaningful value here. "%Last, %First %Middle"
    // has tag 3 and calls ChooseNameFormat(3), while "Custom format..." has tag 0 and calls
    // ChooseNameFormat(0). A new fixed format therefore needs a number that the method knows and
    // that is not 0.
    static const THandler nameFormat = [](TPhonebookForm &form, int tag) {
        form.Fields().ChooseNameFormat(tag);
    };
    // The phone commands, each reached from a button and a menu item.
    static const THandler readAll = [](TPhonebookForm &form, int) { form.ReadAllContactsItemClick(); };
    // Belongs to an item of ReadPopupMenu, while a click on ReadButton itself runs readAll. The
    // same holds for the image and ringtone lists below: they are reached through the button's
    // menu.
    static const THandler readGroups = [](TPhonebookForm &form, int) { form.ReadCallerGroupsItemClick(); };
    static const THandler readImages = [](TPhonebookForm &form, int) { form.ReadImagesListItemClick(); };
    static const THandler readRingtones = [](TPhonebookForm &form, int) { form.ReadRingtonesListItemClick(); };
    // Used twice, by the "Changed data only" item and by WriteButton. A plain click on the button
    // thus writes the changes, and writing all contacts has to be chosen from the menu.
    static const THandler writeChanged = [](TPhonebookForm &form, int) { form.WriteChangedItemClick(); };
    // Bound to one row, WriteAllItem. Putting it on the button in place of writeChanged would turn
    // the button's plain click into a full write.
    static const THandler writeAll = [](TPhonebookForm &form, int) { form.WriteAllItemClick(); };
    static const THandler writeGroups = [](TPhonebookForm &form, int) { form.WriteCallerGroupsItemClick(); };
    // Its row is in DBSizePopupMenu, not in the menus for reading and writing, so no toolbar
    // button leads to it.
    static const THandler packDatabase = [](TPhonebookForm &form, int) { form.PackContactsDatabaseItemClick(); };

    // ---- contact files: each reached from a button and its menu's items ----
    static const THandler loadFile = [](TPhonebookForm &form, int) { form.Files().LoadButtonClick(); };
    // Goes to a method of its own, since the shared load handler above takes no argument that
    // could ask for the caller groups.
    static const THandler loadGroups = [](TPhonebookForm &form, int) { form.Files().LoadCallerGroupsItemClick(); };
    static const THandler loadVCard = [](TPhonebookForm &form, int) { form.Files().LoadVCardItemClick(); };
    // Shared by SaveButton and by the first two items of SavePopupMenu, so a change to this
    // handler affects all three rows. loadFile is shared in the same way on the loading side.
    static const THandler saveFile = [](TPhonebookForm &form, int) { form.Files().SaveButtonClick(); };
    static const THandler saveGroups = [](TPhonebookForm &form, int) { form.Files().SaveCallerGroupsItemClick(); };
    // The row that uses this is in ExportMenu, although loading a vCard is offered in
    // LoadPopupMenu. The handler still goes to Files(), where the loading counterpart is, and not
    // to Exports() like its neighbours in the export menu.
    static const THandler saveVCard = [](TPhonebookForm &form, int) { form.Files().SaveVCardItemClick(); };
    // ---- the desktop's contacts ----
    static const THandler importSelected = [](TPhonebookForm &form, int) { form.Exports().Exchange().ImportOutlook(exSelection); };
    // The three Outlook imports call one method and differ in the constant that tells where the
    // contacts come from: the selected items, the default folder or a folder the user picks. Since
    // the handlers fix the constant, their rows need no tag.
    static const THandler importDefault = [](TPhonebookForm &form, int) {
        form.Exports().Exchange().ImportOutlook(exDefaultFolder);
    };
    // The constant for a picked folder goes with the item whose caption ends in dots, as a further
    // choice follows the click.
    static const THandler importPicked = [](TPhonebookForm &form, int) { form.Exports().Exchange().ImportOutlook(exPickedFolder); };
    static const THandler importLotus = [](TPhonebookForm &form, int) { form.Exports().Exchange().ImportLotus(); };
    // The flag chooses the source: false is used by the "(default)" item, true by the "(select
    // file)" item. The two export handlers below give it the same meaning, so the four have to be
    // changed together if the flag ever changes.
    static const THandler importWAB = [](TPhonebookForm &form, int) { form.Exports().Exchange().ImportWAB(false); };
    static const THandler importWABFile = [](TPhonebookForm &form, int) { form.Exports().Exchange().ImportWAB(true); };
    // Calls Exports() directly, whereas the Outlook, Lotus and Windows address book handlers go
    // one step further to its Exchange() part. CSV is a file format and involves no other
    // program's address book.
    static const THandler importCSV = [](TPhonebookForm &form, int) { form.Exports().ImportCSVButtonClick(); };
    // Exporting has the default and the picked folder but no counterpart of exSelection, because a
    // selection in Outlook can be a source of contacts and not a target.
    static const THandler exportDefault = [](TPhonebookForm &form, int) {
        form.Exports().Exchange().ExportOutlook(exDefaultFolder);
    };
    static const THandler exportPicked = [](TPhonebookForm &form, int) { form.Exports().Exchange().ExportOutlook(exPickedFolder); };
    // As with the import, false stands for the default address book and true for a file to be
    // selected.
    static const THandler exportWAB = [](TPhonebookForm &form, int) { form.Exports().Exchange().ExportWAB(false); };
    static const THandler exportWABFile = [](TPhonebookForm &form, int) { form.Exports().Exchange().ExportWAB(true); };
    // One handler for the ten table formats, from Excel to DBF, told apart by the tag. A new
    // format needs a value of TTableExportKind and a row with that value as its tag, but no new
    // handler.
    static const THandler exportTable = [](TPhonebookForm &form, int kind) {
        // ExportCount is overwritten with the result on each run, so it describes the latest table
        // export and is not a running total. The Outlook, address book and vCard exports here
        // leave it as it was. The cast reverses the int(...) in the row's tag: ExportCSVItem
        // arrives as TTableExportKind::CSV.
        form.ExportCount = form.Exports().ExportTableItemClick(static_cast<TTableExportKind>(kind));
    };

    // ---- field commands ----
    // Each item group shares one command, run with the item's tag.
    static const THandler changeType = [](TPhonebookForm &form, int kind) { form.Fields().ChangeFieldKind(kind); };
    // Serves General, Home and Office alike, although the method called is named after the first.
    // The FieldLocation value in the tag decides: the "Office" item passes
    // FieldLocation::Business.
    static const THandler changeModifier = [](TPhonebookForm &form, int location) {
        form.Fields().ModifierGeneralItemClick(location);
    };
    // The method's name mentions e-mail, but the seven rows of SetDefaultMenu all come here, and
    // the DefaultMark value in the tag says which default is set. The "Default &SMS number" item,
    // for example, passes DefaultMark::SMS.
    static const THandler setDefault = [](TPhonebookForm &form, int mark) { form.Fields().SetDefaultEmailItemClick(mark); };
    // Takes the same seven marks as setDefault and also DefaultMark::All for the "All above" item.
    // So the method does not clear everything by itself, in spite of its name: with
    // DefaultMark::PTT it is asked about the push-to-talk default alone.
    static const THandler clearDefault = [](TPhonebookForm &form, int mark) {
        form.Fields().ClearDefaultAllItemClick(mark);
    };
    // Both location items use this method, with 0 for the phone memory and 1 for the disk. The
    // rows write these numbers out, so they have to agree with what LocPhoneItemClick expects.
    static const THandler location = [](TPhonebookForm &form, int storage) { form.Fields().LocPhoneItemClick(storage); };
    // The web-call item stands for internet calls where the model has them,
    // else for video calls.
    // The speed-dial items bind the focused number to their tag's position.
    static const THandler speedDial = [](TPhonebookForm &form, int position) {
        // Items "1" to "9" pass the digit shown in their caption, so "5" calls
        // BindFocusedNumber(5). The "Remove" row sets no tag and passes the default of TActionRow;
        // a different default there would change what "Remove" asks for.
        form.SpeedDials().BindFocusedNumber(position);
    };
    // Ignores the tag, although the row carries FieldKind::WebCall, because the right kind depends
    // on the phone model and a tag is fixed when the list is built.
    static const THandler webCallType = [](TPhonebookForm &form, int) {
        // The layout is looked up at each click from the form's current model number. If the form
        // changes to another model, the same item yields that model's kind without any change to
        // the row.
        form.Fields().ChangeFieldKind(PhonebookModelLayout(form.ModelNumber).WebCallKind);
    };
    static const THandler editLabel = [](TPhonebookForm &form, int) { form.Fields().EditLabelItemClick(); };
    // The contact actions, on what is focused when the item is chosen.
    static const THandler call = [](TPhonebookForm &form, int) {
        // The target is asked for inside the handler, not when the menu is built, and is passed
        // straight on. Nothing is stored between the two calls, so an earlier target cannot be
        // used by mistake.
        form.ContactActions().Call(form.ContactActionTarget());
    };
    // The one contact action that catches exceptions itself; the others let them pass to whoever
    // called the handler. The catch has no type, so it also stops exceptions that are not derived
    // from std::exception.
    static const THandler sendSMS = [](TPhonebookForm &form, int) {
        // The messages windows' editor is not ours: what it throws ends here.
        try {
            // Besides the target this action is given the form, which the calls, e-mails and
            // reminders below do not get. Working out the target is inside the try block too, so a
            // failure there is reported in the same way.
            form.ContactActions().SendSMS(form.ContactActionTarget(), &form);
        } catch (...) {
            // The text has to be fetched here, inside the catch block, as there is no current
            // exception once the block has been left. It is kept in a variable so that the log and
            // the message box show the same words.
            const QString message = Zandrel::CurrentExceptionMessage();
            // Logged before the box is shown, so the failure is on record even if showing the
            // message fails in turn.
            LogFailure("SendSMSItemClick", message);
            // OK is the only button offered, so the answer carries no information and is not kept.
            // After this the handler returns normally and the exception goes no further.
            form.ShowMessage(QMessageBox::Critical, message, QMessageBox::Ok);
        }
    };
    // This and the three handlers that follow repeat one pattern: ask the form for the current
    // target and hand it to the matching action. The rows are spread over two menus, as e-mail and
    // the call reminder are in NumberMenu, while the meeting and the birthday are in ContactMenu.
    static const THandler sendEmail = [](TPhonebookForm &form, int) {
        form.ContactActions().SendEmail(form.ContactActionTarget());
    };
    static const THandler callReminder = [](TPhonebookForm &form, int) {
        form.ContactActions().CallReminder(form.ContactActionTarget());
    };
    static const THandler scheduleMeeting = [](TPhonebookForm &form, int) {
        form.ContactActions().ScheduleMeeting(form.ContactActionTarget());
    };
    static const THandler birthdayReminder = [](TPhonebookForm &form, int) {
        form.ContactActions().BirthdayReminder(form.ContactActionTarget());
    };
    static const THandler properCase = [](TPhonebookForm &form, int) { form.Fields().ProperCaseSelected(); };
    // Marks the contact in focus; the next handler works on the selection. The third choice, all
    // contacts, has its lambda written directly in its row.
    static const THandler markCurrent = [](TPhonebookForm &form, int) { form.Fields().MarkChangedCurrentItemClick(); };
    static const THandler markSelected = [](TPhonebookForm &form, int) { form.Fields().MarkChangedSelectedItemClick(); };
    // The clipboard and the find dialogs.
    static const THandler copyCell = [](TPhonebookForm &form, int) { form.CellClipboard().CopyCellItemClick(); };
    // Cells and whole contacts have separate clipboard parts on the form, so a copy handler must
    // be paired with the paste handler of the same part. This one serves two rows, in the
    // toolbar's drop-down menu and in the grid's context menu.
    static const THandler copyContact = [](TPhonebookForm &form, int) { form.ContactClipboard().CopyContactItemClick(); };
    // Shared by PasteButton, its menu's first item and the context menu. A plain click on the
    // button therefore pastes a cell value, as CopyButton's click copies a cell; whole contacts
    // are reached through the menus.
    static const THandler pasteCell = [](TPhonebookForm &form, int) { form.CellClipboard().PasteCellItemClick(); };
    static const THandler pasteContact = [](TPhonebookForm &form, int) { form.ContactClipboard().PasteContactItemClick(); };
    // Used by both FindButton and the context menu's item, so the two always open the same search.
    // "Find next" has no button and keeps its lambda in its row.
    static const THandler find = [](TPhonebookForm &form, int) { form.Search().FindItemClick(); };
    static const THandler replace = [](TPhonebookForm &form, int) { form.Search().ReplaceItemClick(); };
    static const THandler addRemovePrefix = [](TPhonebookForm &form, int) { form.Search().AddRemovePrefixItemClick(); };
    static const THandler replacePrefix = [](TPhonebookForm &form, int) { form.Search().ReplacePrefixItemClick(); };
    static const THandler clearVoiceTags = [](TPhonebookForm &form, int) { form.Fields().ClearVoiceTagsItemClick(); };

    // The caller-group commands; the items name themselves as the sender.
    static const THandler addCallerGroup = [](TPhonebookForm &form, int) { TCallerGroupCommands(form).AddGroup(); };
    // The group shown, in its dialog opened at its name or at its members'
    // ringing tone.
    static const THandler groupParams = [](TPhonebookForm &form, int) {
        // The commands object is a temporary that lives for this one statement, so nothing it
        // holds is carried over to the next click. Both CallerGroupParamsButton and the "Rename
        // caller group..." item come here, which is why the dialog opens at the name.
        TCallerGroupCommands(form).EditShownGroup(false);
    };
    // Same dialog as groupParams, with the flag set to true to open it at the ringing tone. Its
    // row starts hidden, so the item has to be made visible before it can be chosen.
    static const THandler groupRingtone = [](TPhonebookForm &form, int) {
        TCallerGroupCommands(form).EditShownGroup(true);
    };
    // The method expects the action that was chosen, so the handler looks up its own item by name
    // and passes that instead of the tag. The string must stay equal to the row's name; the
    // compiler cannot notice a difference.
    static const THandler noCallerGroup = [](TPhonebookForm &form, int) {
        form.SetCallerGroupItemClick(form.Actions().Action("NoCallerGroupItem"));
    };

    // Order matters for reading and extending the list: a menu stands before the items that name
    // it as Parent, and the menus stand before the toolbar buttons that name them in DropDown.
    // Names are plain strings used in several places. Renaming PopupPrint, for instance, means
    // changing its row, the DropDown of BtnPrint and the call in OpenPrintMenu. QT_TRANSLATE_NOOP
    // marks a text for the translators but leaves it as it is, so the list can be built before a
    // translation is loaded. The designated initialisers must keep the order in which TActionRow
    // declares its fields.
    static const QList<TActionRow> rows{
        // ---- the toolbar buttons' drop-down menus ----
        {.Placement = E::Menu, .Name = "ReadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Read from phone")},
        {.Name = "ReadAllContactsItem", .Parent = "ReadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"), .Handler = readAll},
        {.Name = "ReadCallerGroupsItem", .Parent = "ReadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups parameters"), .Handler = readGroups},
        {.Name = "ReadImagesListItem", .Parent = "ReadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Images list"), .Handler = readImages},
        {.Name = "ReadRingtonesListItem", .Parent = "ReadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Ringtones list"), .Handler = readRingtones},

        {.Placement = E::Menu, .Name = "WritePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Write to phone")},
        {.Name = "WriteChangedItem", .Parent = "WritePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Changed data only"), .Handler = writeChanged},
        {.Name = "WriteAllItem", .Parent = "WritePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"), .Handler = writeAll},
        {.Name = "WriteCallerGroupsItem", .Parent = "WritePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups parameters"), .Handler = writeGroups},

        {.Placement = E::Menu, .Name = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Load from file")},
        {.Name = "LoadAllItem", .Parent = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All &phonebook data"), .Handler = loadFile},
        {.Name = "LoadContactsItem", .Parent = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Contacts"), .Handler = loadFile},
        {.Name = "LoadCallerGroupsItem", .Parent = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller &groups"), .Handler = loadGroups},
        {.Placement = E::Separator, .Parent = "LoadPopupMenu"},
        {.Name = "LoadVCardItem", .Parent = "LoadPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "vCard file(s)..."), .FileTypes = "vcf", .Handler = loadVCard},

        {.Placement = E::Menu, .Name = "SavePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Save to file")},
        {.Name = "SaveAllItem", .Parent = "SavePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All &phonebook data"), .Handler = saveFile},
        {.Name = "SaveContactsItem", .Parent = "SavePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Contacts"), .Handler = saveFile},
        {.Name = "SaveCallerGroupsItem", .Parent = "SavePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller &groups"), .Handler = saveGroups},

        // The window enables the desktop's items by what the desktop serves.
        {.Placement = E::Menu, .Name = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Import")},
        {.Name = "ImportOutlookSelectedItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Selected items)"), .Handler = importSelected},
        {.Name = "ImportOutlookDefaultItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Default folder)"), .Handler = importDefault},
        {.Name = "ImportOutlookAnotherItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (C&ustom folder)..."), .Handler = importPicked},
        {.Placement = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportLotusItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Lotus Notes address book..."), .Handler = importLotus},
        {.Placement = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportWABItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Windows address book (default)"), .Handler = importWAB},
        {.Name = "ImportWABFileItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Windows address book (select file)..."), .FileTypes = "wab", .Handler = importWABFile},
        {.Placement = E::Separator, .Parent = "ImportMenu"},
        {.Name = "ImportCSVItem", .Parent = "ImportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&CSV file..."), .FileTypes = "csv", .Handler = importCSV},

        {.Placement = E::Menu, .Name = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Export")},
        {.Name = "ExportOutlookDefaultItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (&Default folder)"), .Handler = exportDefault},
        {.Name = "ExportOutlookAnotherItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "MS Outlook (C&ustom folder)..."), .Handler = exportPicked},
        {.Placement = E::Separator, .Parent = "ExportMenu"},
        // Contacts do not go to Notes: the item stays hidden.
        {.Name = "ExportLotusItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Lotus Notes address book..."), .Hidden = true},
        {.Placement = E::Separator, .Parent = "ExportMenu"},
        {.Name = "ExportWABDefaultItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Windows address book (default)"), .Handler = exportWAB},
        {.Name = "ExportWABFileItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Windows address book (select file)..."), .FileTypes = "wab", .Handler = exportWABFile},
        {.Placement = E::Separator, .Parent = "ExportMenu"},
        {.Name = "SaveVCardItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "vCard file(s)..."), .FileTypes = "vcf", .Handler = saveVCard},
        {.Placement = E::Separator, .Parent = "ExportMenu"},
        {.Name = "ExportExcelItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Microsoft &Excel file..."), .FileTypes = "xls", .Tag = int(TTableExportKind::Excel), .Handler = exportTable},
        {.Name = "ExportCSVItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&CSV file..."), .FileTypes = "csv", .Tag = int(TTableExportKind::CSV), .Handler = exportTable},
        {.Name = "ExportTextTabItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Text file (tab-delimited)..."), .FileTypes = "txt", .Tag = int(TTableExportKind::TextTab), .Handler = exportTable},
        {.Name = "ExportTextFixedItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Text file (fixed-size columns)..."), .FileTypes = "txt", .Tag = int(TTableExportKind::TextFixed), .Handler = exportTable},
        {.Name = "ExportSYLKItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "SYLK file..."), .FileTypes = "slk|sylk", .Tag = int(TTableExportKind::SYLK), .Handler = exportTable},
        {.Name = "ExportDIFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "DIF (Data Interchange Format) file..."), .FileTypes = "dif", .Tag = int(TTableExportKind::DIF), .Handler = exportTable},
        {.Name = "ExportHTMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&HTML file..."), .FileTypes = "html", .Tag = int(TTableExportKind::HTML), .Handler = exportTable},
        {.Name = "ExportRTFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "RTF file..."), .FileTypes = "rtf", .Tag = int(TTableExportKind::RTF), .Handler = exportTable},
        {.Name = "ExportXMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&XML file..."), .FileTypes = "xml", .Tag = int(TTableExportKind::XML), .Handler = exportTable},
        {.Name = "ExportDBFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "DBF file..."), .FileTypes = "dbf", .Tag = int(TTableExportKind::DBF), .Handler = exportTable},

        // Filled by the report module.
        {.Placement = E::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Print")},

        {.Placement = E::Menu, .Name = "CopyPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to clipboard")},
        {.Name = "CopyCellPopupItem", .Parent = "CopyPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell"), .Handler = copyCell},
        {.Name = "CopyContactPopupItem", .Parent = "CopyPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"), .Handler = copyContact},

        {.Placement = E::Menu, .Name = "PastePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Paste from clipboard")},
        {.Name = "PasteCellPopupItem", .Parent = "PastePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell value"), .Handler = pasteCell},
        {.Name = "PasteContactPopupItem", .Parent = "PastePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"), .Handler = pasteContact},

        // ---- the status bar's and the tree's pop-up menus ----
        // The location filter's button drops it down; tagged with the filter.
        {.Placement = E::Menu, .Name = "LocationPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts shown")},
        {.Name = "ShowAllContactsBItem", .Parent = "LocationPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"), .Tag = int(TLocationFilter::AllContacts), .Radio = true, .Checked = true, .Handler = locationFilter},
        {.Name = "ShowPhoneContactsBItem", .Parent = "LocationPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Phone contacts only"), .Tag = int(TLocationFilter::PhoneContactsOnly), .Radio = true, .Handler = locationFilter},
        {.Name = "ShowDiskContactsBItem", .Parent = "LocationPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Disk contacts only"), .Tag = int(TLocationFilter::DiskContactsOnly), .Radio = true, .Handler = locationFilter},

        // The database size's link in the status bar drops it down.
        {.Placement = E::Menu, .Name = "DBSizePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts database")},
        {.Name = "PackContactsDatabaseItem", .Parent = "DBSizePopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Pack contacts database"), .Handler = packDatabase},

        // The phone tree's menu for caller-group nodes.
        {.Placement = E::Menu, .Name = "CallerGroupsMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Caller groups")},
        {.Name = "CGAddItem", .Parent = "CallerGroupsMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Add caller group..."), .Handler = addCallerGroup},
        {.Name = "CGRenameItem", .Parent = "CallerGroupsMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Rename caller group..."), .Handler = groupParams},
        // No command of the window deletes a caller group: the item stays hidden.
        {.Name = "CGDeleteItem", .Parent = "CallerGroupsMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete caller group"), .Hidden = true},
        // Shown for a group node, with the group's name.
        {.Name = "CGSetRingtoneItem", .Parent = "CallerGroupsMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Set ringing tone for \"%1\""), .Hidden = true, .Handler = groupRingtone},

        // ---- the grid's context menu ----
        {.Placement = E::Menu, .Name = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contacts")},
        {.Placement = E::Menu, .Name = "ContactMenu", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact(s)")},
        {.Name = "RestoreFromDeletedItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Undelete selected contacts"), .Handler = [](TPhonebookForm &form, int) { form.Deletes().RestoreFromDeletedButtonClick(); }},
        {.Placement = E::Separator, .Parent = "ContactMenu"},
        {.Placement = E::Menu, .Name = "ContactLocationMenu", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Location")},
        {.Name = "LocPhoneItem", .Parent = "ContactLocationMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Phone memory"), .Tag = 0, .Handler = location},
        {.Name = "LocDiskItem", .Parent = "ContactLocationMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Disk"), .Tag = 1, .Handler = location},
        // The groups follow the separator (RebuildCallerGroupMenu).
        {.Placement = E::Menu, .Name = "ChangeCallerGroupMenu", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Assign to caller &group")},
        {.Name = "NoCallerGroupItem", .Parent = "ChangeCallerGroupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "No caller group"), .Tag = -1, .Handler = noCallerGroup},
        {.Placement = E::Separator, .Parent = "ChangeCallerGroupMenu"},
        {.Placement = E::Menu, .Name = "ClearDefaultMenu", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear &default number(s) for")},
        {.Name = "ClearDefaultCallItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &Call number"), .Tag = DefaultMark::Call, .Handler = clearDefault},
        {.Name = "ClearDefaultSMSItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &SMS number"), .Tag = DefaultMark::SMS, .Handler = clearDefault},
        {.Name = "ClearDefaultMMSItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &MMS number"), .Tag = DefaultMark::MMS, .Handler = clearDefault},
        {.Name = "ClearDefaultEmailItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &E-mail address"), .Tag = DefaultMark::Email, .Handler = clearDefault},
        {.Name = "ClearDefaultVideoCallItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Video call"), .Tag = DefaultMark::VideoCall, .Handler = clearDefault},
        {.Name = "ClearDefaultInternetCallItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "VoIP call"), .Tag = DefaultMark::InternetCall, .Handler = clearDefault},
        {.Name = "ClearDefaultPTTItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Push-to-talk"), .Tag = DefaultMark::PTT, .Handler = clearDefault},
        {.Placement = E::Separator, .Parent = "ClearDefaultMenu"},
        {.Name = "ClearDefaultAllItem", .Parent = "ClearDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&All above"), .Tag = DefaultMark::All, .Handler = clearDefault},
        {.Placement = E::Separator, .Parent = "ContactMenu"},
        {.Name = "ScheduleMeetingItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule &meeting..."), .Handler = scheduleMeeting},
        {.Name = "BirthdayReminderItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule &birthday reminder..."), .Handler = birthdayReminder},
        {.Placement = E::Separator, .Parent = "ContactMenu"},
        // Tagged as ChooseNameFormat takes them: 1 to 3 a fixed
        // format, 0 asks for one.
        {.Placement = E::Menu, .Name = "FullNameFormatMenu", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Full name format")},
        {.Name = "FullNameFormatFMLItem", .Parent = "FullNameFormatMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%First %Middle %Last"), .Tag = 1, .Checkable = true, .Handler = nameFormat},
        {.Name = "FullNameFormatLFMItem", .Parent = "FullNameFormatMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%Last %First %Middle"), .Tag = 2, .Checkable = true, .Handler = nameFormat},
        {.Name = "FullNameFormatL_FMItem", .Parent = "FullNameFormatMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "%Last, %First %Middle"), .Tag = 3, .Checkable = true, .Handler = nameFormat},
        {.Placement = E::Separator, .Parent = "FullNameFormatMenu"},
        {.Name = "FullNameFormatCustomItem", .Parent = "FullNameFormatMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Custom format..."), .Tag = 0, .Checkable = true, .Handler = nameFormat},
        {.Name = "ProperCaseItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Proper case"), .Handler = properCase},
        {.Placement = E::Separator, .Parent = "ContactMenu"},
        {.Name = "DeleteItem", .Parent = "ContactMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete"), .Handler = [](TPhonebookForm &form, int) { form.DeleteButtonClick(); }},

        {.Placement = E::Menu, .Name = "NumberMenu", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Number")},
        // Tagged with the dial's position; "Remove" with none. Digits need no
        // translation.
        {.Placement = E::Menu, .Name = "SpeedDialMenu", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Speed dial")},
        {.Name = "SpeedDialRemoveItem", .Parent = "SpeedDialMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Remove"), .Handler = speedDial},
        {.Placement = E::Separator, .Parent = "SpeedDialMenu"},
        {.Name = "SpeedDial1Item", .Parent = "SpeedDialMenu", .Caption = "1", .Tag = 1, .Handler = speedDial},
        {.Name = "SpeedDial2Item", .Parent = "SpeedDialMenu", .Caption = "2", .Tag = 2, .Handler = speedDial},
        {.Name = "SpeedDial3Item", .Parent = "SpeedDialMenu", .Caption = "3", .Tag = 3, .Handler = speedDial},
        {.Name = "SpeedDial4Item", .Parent = "SpeedDialMenu", .Caption = "4", .Tag = 4, .Handler = speedDial},
        {.Name = "SpeedDial5Item", .Parent = "SpeedDialMenu", .Caption = "5", .Tag = 5, .Handler = speedDial},
        {.Name = "SpeedDial6Item", .Parent = "SpeedDialMenu", .Caption = "6", .Tag = 6, .Handler = speedDial},
        {.Name = "SpeedDial7Item", .Parent = "SpeedDialMenu", .Caption = "7", .Tag = 7, .Handler = speedDial},
        {.Name = "SpeedDial8Item", .Parent = "SpeedDialMenu", .Caption = "8", .Tag = 8, .Handler = speedDial},
        {.Name = "SpeedDial9Item", .Parent = "SpeedDialMenu", .Caption = "9", .Tag = 9, .Handler = speedDial},
        // Tagged with the field kind the number becomes.
        {.Placement = E::Menu, .Name = "ChangeTypeMenu", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Change &type to")},
        {.Name = "TypeGeneralItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "General"), .Tag = FieldKind::Telephone, .Handler = changeType},
        {.Name = "TypeMobileItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Mobile"), .Tag = FieldKind::Mobile, .Handler = changeType},
        {.Name = "TypeFaxItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Fax"), .Tag = FieldKind::Fax, .Handler = changeType},
        {.Name = "TypePagerItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Pager"), .Tag = FieldKind::Pager, .Handler = changeType},
        {.Name = "TypeEmailItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "E-mail"), .Tag = FieldKind::Email, .Handler = changeType},
        {.Name = "TypeWWWItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "WWW"), .Tag = FieldKind::WebAddress, .Handler = changeType},
        {.Name = "TypeNoteItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Note"), .Tag = FieldKind::Note, .Handler = changeType},
        {.Name = "TypeWebCallItem", .Parent = "ChangeTypeMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Web call"), .Tag = FieldKind::WebCall, .Handler = webCallType},
        // Tagged with the field location.
        {.Placement = E::Menu, .Name = "ChangeModifierMenu", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Change &modifier to")},
        {.Name = "ModifierGeneralItem", .Parent = "ChangeModifierMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "General"), .Tag = FieldLocation::General, .Handler = changeModifier},
        {.Name = "ModifierHomeItem", .Parent = "ChangeModifierMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Home"), .Tag = FieldLocation::Home, .Handler = changeModifier},
        {.Name = "ModifierOfficeItem", .Parent = "ChangeModifierMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Office"), .Tag = FieldLocation::Business, .Handler = changeModifier},
        {.Placement = E::Menu, .Name = "SetDefaultMenu", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Set as &default")},
        {.Name = "SetDefaultCallItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &Call number"), .Tag = DefaultMark::Call, .Handler = setDefault},
        {.Name = "SetDefaultSMSItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &SMS number"), .Tag = DefaultMark::SMS, .Handler = setDefault},
        {.Name = "SetDefaultMMSItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &MMS number"), .Tag = DefaultMark::MMS, .Handler = setDefault},
        {.Name = "SetDefaultEmailItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Default &E-mail address"), .Tag = DefaultMark::Email, .Handler = setDefault},
        {.Name = "SetDefaultVideoCallItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Video call"), .Tag = DefaultMark::VideoCall, .Handler = setDefault},
        {.Name = "SetDefaultInternetCallItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "VoIP call"), .Tag = DefaultMark::InternetCall, .Handler = setDefault},
        {.Name = "SetDefaultPTTItem", .Parent = "SetDefaultMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Push-to-talk"), .Tag = DefaultMark::PTT, .Handler = setDefault},
        {.Name = "EditLabelItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Edit &label..."), .Handler = editLabel},
        {.Placement = E::Separator, .Parent = "NumberMenu"},
        {.Name = "CallItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Call"), .Handler = call},
        {.Name = "SendSMSItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Send SMS..."), .Handler = sendSMS},
        {.Name = "CallReminderItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Schedule call reminder..."), .Handler = callReminder},
        {.Name = "SendEmailItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Send &e-mail..."), .Handler = sendEmail},
        {.Name = "GoWebItem", .Parent = "NumberMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Go to the &web page"), .Handler = [](TPhonebookForm &form, int) { form.GoWebItemClick(); }},

        {.Placement = E::Menu, .Name = "MarkChangedMenu", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Mark as changed")},
        {.Name = "MarkChangedCurrentItem", .Parent = "MarkChangedMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current contact"), .Handler = markCurrent},
        {.Name = "MarkChangedSelectedItem", .Parent = "MarkChangedMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Selected contacts..."), .Handler = markSelected},
        {.Name = "MarkChangedAllItem", .Parent = "MarkChangedMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "All contacts"), .Handler = [](TPhonebookForm &form, int) { form.Fields().MarkChangedAllItemClick(); }},
        {.Placement = E::Separator, .Parent = "PBPopupMenu"},
        {.Placement = E::Menu, .Name = "CopyMenu", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Copy")},
        {.Name = "CopyCellItem", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell"), .Handler = copyCell},
        {.Name = "CopyContactItem", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"), .Handler = copyContact},
        // Filled with the other known phones (BuildPhoneMenus).
        {.Placement = E::Separator, .Parent = "CopyMenu"},
        {.Placement = E::Menu, .Name = "CopyToPhoneMenu", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to phone")},
        {.Placement = E::Menu, .Name = "MoveToPhoneMenu", .Parent = "CopyMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Move to phone")},
        {.Placement = E::Menu, .Name = "PasteMenu", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "&Paste")},
        {.Name = "PasteCellItem", .Parent = "PasteMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Current cell value"), .Handler = pasteCell},
        {.Name = "PasteContactItem", .Parent = "PasteMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact"), .Handler = pasteContact},
        // Filled by the report module.
        {.Placement = E::Menu, .Name = "MIExportSel", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Export selected")},
        {.Placement = E::Separator, .Parent = "PBPopupMenu"},
        {.Name = "FindItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find..."), .Handler = find},
        {.Name = "FindNextItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find next"), .Handler = [](TPhonebookForm &form, int) { form.Search().FindNextItemClick(); }},
        {.Name = "ReplaceItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Find and Replace..."), .Handler = replace},
        {.Placement = E::Separator, .Parent = "PBPopupMenu"},
        {.Name = "CheckDuplicatesItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Check for duplicate numbers"), .Handler = [](TPhonebookForm &form, int) { CheckDuplicateNumbers(form); }},
        {.Name = "AddRemovePrefixItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Add/Remove prefix..."), .Handler = addRemovePrefix},
        {.Name = "ReplacePrefixItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Replace prefix..."), .Handler = replacePrefix},
        {.Name = "ClearVoiceTagsItem", .Parent = "PBPopupMenu", .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear voice tags..."), .Handler = clearVoiceTags},

        // ---- the toolbar, after the menus its buttons drop down ----
        {.Name = "ReadButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Read from phone"), .Picture = Img::ReadFromPhone, .DropDown = "ReadPopupMenu", .Handler = readAll},
        {.Name = "WriteButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TPhonebookForm", "Write to phone"), .Picture = Img::WriteToPhone, .DropDown = "WritePopupMenu", .Handler = writeChanged},
        // Shown only while the focused contact is marked deleted.
        {.Name = "RestoreFromDeletedButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Undelete selected contacts"), .Picture = Img::Undelete, .Hidden = true, .Handler = [](TPhonebookForm &form, int) { form.Deletes().RestoreFromDeletedButtonClick(); }},
        {.Name = "AddButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add contact"), .Picture = Img::AddContact, .Handler = [](TPhonebookForm &form, int) { form.AddButtonClick(); }},
        {.Name = "EditButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Edit..."), .Picture = Img::Edit, .Handler = [](TPhonebookForm &form, int) { form.PBGridDblClick(); }},
        {.Name = "DeleteButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete selected contacts"), .Picture = Img::DeleteContacts, .Handler = [](TPhonebookForm &form, int) { form.DeleteButtonClick(); }},
        {.Name = "ClearButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete all contacts"), .Picture = Img::DeleteAllContacts, .Handler = [](TPhonebookForm &form, int) { form.Deletes().ClearButtonClick(); }},
        // Shown only while a caller group is.
        {.Name = "CallerGroupParamsButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Change caller group parameters"), .Picture = Img::CallerGroupParameters, .Hidden = true, .Handler = groupParams},
        {.Name = "AddCallerGroupButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add caller group"), .Picture = Img::AddCallerGroup, .Handler = addCallerGroup},
        {.Name = "AddItemButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Add item"), .Picture = Img::AddItem, .Handler = [](TPhonebookForm &form, int) { form.AddItemButtonClick(); }},
        {.Name = "DeleteItemButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Delete item"), .Picture = Img::DeleteItem, .Handler = [](TPhonebookForm &form, int) { form.Deletes().DeleteItemButtonClick(); }},
        {.Name = "ClearAllItemsButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Clear all items of this type"), .Picture = Img::ClearAllItems, .Handler = [](TPhonebookForm &form, int) { form.Deletes().ClearAllItemsButtonClick(); }},
        {.Name = "LoadButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Load from file"), .Picture = Img::LoadFromFile, .DropDown = "LoadPopupMenu", .Handler = loadFile},
        {.Name = "SaveButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Save to file"), .Picture = Img::SaveToFile, .DropDown = "SavePopupMenu", .Handler = saveFile},
        {.Name = "ImportButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Import"), .Picture = Img::Import, .DropDown = "ImportMenu", .Handler = OpenImportMenu},
        {.Name = "ExportButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Export"), .Picture = Img::Export, .DropDown = "ExportMenu", .Handler = OpenExportMenu},
        {.Name = "BtnPrint", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Print"), .Picture = Img::Print, .DropDown = "PopupPrint", .Handler = OpenPrintMenu},
        {.Name = "CopyButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Copy to clipboard"), .Picture = Img::Copy, .DropDown = "CopyPopupMenu", .Handler = copyCell},
        {.Name = "PasteButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Paste from clipboard"), .Picture = Img::Paste, .DropDown = "PastePopupMenu", .Handler = pasteCell},
        {.Name = "FindButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Find text..."), .Picture = Img::Find, .Handler = find},
        // Pressed while the labels show.
        {.Name = "ShowFieldLabelsButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Show field labels"), .Picture = Img::ShowFieldLabels, .Checkable = true, .Handler = [](TPhonebookForm &form, int) { form.ShowFieldLabelsButtonClick(); }},
        // Shown for the models with birthdays (ApplyPhoneModel).
        {.Name = "ShowBirthdayCenterButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Show birthday center"), .Picture = Img::Birthday, .Checkable = true, .Handler = [](TPhonebookForm &form, int) { form.ShowBirthdayCenterButtonClick(); }},
        {.Name = "HelpButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Help"), .Picture = Img::Help, .Handler = [](TPhonebookForm &form, int) { form.HelpButtonClick(); }},
        {.Name = "SupportButton", .Parent = bar, .Hint = QT_TRANSLATE_NOOP("TPhonebookForm", "Contact support"), .Picture = Img::ContactSupport, .Handler = [](TPhonebookForm &form, int) { form.SupportButtonClick(); }},
    };
    // Returned by reference, which RowNamed depends on: it hands out addresses of rows in this
    // list, and in a returned copy they would soon be dangling.
    return rows;
}

// Gathers the settings that apply to the whole table and not to a single row. The result refers to
// the form, so it must not be used after the form is gone. The picture function is taken by value
// and moved on, so the caller may pass a temporary.
TActionTableStyle PhonebookActionStyle(TPhonebookForm &form, std::function<QIcon(int)> images)
{
    // The context must be the string used in the QT_TRANSLATE_NOOP calls above, since Qt finds a
    // translation by context and text together; another string here would leave the captions
    // untranslated. The pictures function takes an int, as rows name their picture by an index
    // from PhonebookImageIndex. A width of 24 around a 16-pixel picture leaves 8 pixels, or 4 on
    // either side when centred. The lambda holds the form by reference, which is what ties the
    // style to the form's lifetime.
    return {.Context = "TPhonebookForm",
            .Pictures = std::move(images),
            .ButtonMinimumWidth = PhonebookButtonWidth,
            // A command works on every row, also while the grid is still
            // being filled.
            .BeforeCommand = [&form] { form.CompleteGrid(); }};
}

// Answers from the table alone, without looking at a live menu or at whether an item is enabled.
// It needs no form and can be asked before the window is built.
bool PhonebookCommandExists(const QByteArray &name)
{
    // An unknown name gives null here and so the answer false.
    const TActionRow *row = RowNamed(name);
    // A menu counts although it has no handler, because opening it is its purpose: PopupPrint
    // exists even while it has no items. Any other row needs a handler, so ExportLotusItem and
    // CGDeleteItem, which have a caption but nothing to run, are reported as not existing.
    return row && (row->Placement == TActionRow::Menu || row->Handler);
}

// Answers false just for a button that opens a menu in which nothing can be chosen. It needs the
// live action table, since items can be added, hidden or disabled after the rows were read. The
// answer is not remembered, so it has to be asked again after such a change.
bool PhonebookOffersSomething(const TActionTable &actions, const QByteArray &name)
{
    // The static row supplies the handler and the drop-down's name; the state comes from the live
    // menu further down.
    const TActionRow *row = RowNamed(name);
    // Everything but the three menu openers passes at once, including unknown names. ReadButton
    // gets true whatever its menu holds, and so does ExportLotusItem, for which
    // PhonebookCommandExists says false: the two functions answer different questions.
    if (!row || !OpensItsMenu(row->Handler))
        return true;
    // Here the menu is found through the row's DropDown field, not through the name written in the
    // opener. If the two differed, this would judge one menu while the click opened another.
    const QMenu *menu = actions.Menu(row->DropDown);
    // Without a menu the button's click would do nothing, so this counts as offering nothing, the
    // same as an empty menu.
    if (!menu)
        return false;
    // These are the menu's direct entries. An entry that opens a submenu is judged by its own
    // state, without a look at what the submenu holds.
    const QList<QAction *> items = menu->actions();
    // One usable entry is enough, and for an empty menu any_of returns false. ImportMenu has seven
    // items and three separators in the table: with the CSV item alone enabled the answer is true,
    // with all seven disabled it is false.
    return std::any_of(items.cbegin(), items.cend(), [](const QAction *item) {
        // Separators are excluded first, because they are actions as well and would otherwise make
        // a menu with no usable item look useful. Visibility is tested along with the enabled
        // state, so a hidden item does not count.
        return !item->isSeparator() && item->isVisible() && item->isEnabled();
    });
}

// Turns the answer above into a rule for one row, in the form the action table works with. It
// changes nothing itself; the caller has to apply the result.
TActionTable::TRowRule PhonebookEmptyMenuRule(const TActionTable &actions, const TActionRow &row)
{
    // The default rule says nothing special about the row. Rows without a name, such as
    // separators, end here as well: their null name becomes an empty one, RowNamed finds no row
    // for it, and the answer is true.
    if (PhonebookOffersSomething(actions, row.Name))
        return {};
    // Sets the enabled state and leaves the rule's other fields at their defaults, so the button
    // is switched off rather than hidden. With PopupPrint empty, BtnPrint gets this rule; once the
    // menu has a usable item, a new call returns the default rule instead.
    return {.Enabled = false};
}

namespace {

// The variable exists so that its initialiser calls RegisterActionTable at start-up; its value is
// not read, hence the attribute that silences the warning. The rows are passed as the address of
// the function, so this line does not build the list itself. The window's name is the same string
// as the style's context, and the toolbar's name is the parent of the button rows, so a change to
// either has to be made throughout.
[[maybe_unused]] const bool PhonebookTableRegistered = RegisterActionTable({.Window = "TPhonebookForm", .Rows = &PhonebookActionRows, .ToolBars = {PhonebookToolBarName}});

} // namespace
