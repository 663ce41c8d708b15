/*
 * Connects the messages window's buttons and menu items to the command groups that carry them out.
 * One static list describes the menus, items, toolbar buttons and separators; rows refer to one
 * another by name through Parent and DropDown. When a row's command runs, its Handler gets the
 * form and the row's Tag, so one small function can serve several rows and the Tag tells them
 * apart where that matters. The functions ahead of the list are such handlers, and hold no state
 * of their own. The list is registered under the window's name during static initialisation.
 */
#include "windows/messages/MessagesActions.h"

#include "contacts/model/FieldKinds.h"
#include "windows/messages/MessageBackupCommands.h"
#include "windows/messages/MessageContactCommands.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageFolderCommands.h"
#include "windows/messages/MessageLinkCommands.h"
#include "windows/messages/MessageLocation.h"
#include "windows/messages/MessageMoveCommands.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessageReadState.h"
#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessageSendCommands.h"
#include "windows/messages/MessageTableExport.h"
#include "windows/messages/Messages.h"
#include "windows/messages/MessagesFind.h"
#include "windows/messages/MessagesFormContext.h"
#include "windows/messages/MessagesFormExport.h"

namespace {

using F = TMessagesForm;

// The Read button itself reads what is new, as the menu's default item.
constexpr int ReadNewTag = 1;

// The commands that stand both on the bar and in a menu.
void NewShortMessage(F &f, int) { f.OpenCommands().NewSMSItemClick(); }
// Reply and Forward go through the same ReplyButtonClick; the flag alone tells them apart, false
// here and true for Forward. The unnamed int is the row's Tag, which this command does not need,
// but the parameter has to stay for the function to fit a row's Handler.
void Reply(F &f, int) { f.OpenCommands().ReplyButtonClick(false); }
// Passes true to the method that Reply calls with false, so a change inside ReplyButtonClick
// touches both commands. ForwardButton and ForwardItem both come through here.
void Forward(F &f, int) { f.OpenCommands().ReplyButtonClick(true); }
// The command object is built over the form's context for this one call and destroyed when the
// statement ends. Whatever has to last until the next click therefore cannot be kept in its
// members. The Link up and Unlink rows build their TMessageLinkCommands in the same way.
void Send(F &f, int) { TMessageSendCommands(f.Context()).SendButtonClick(); }
// Serves EditButton and EditMessageItem. They are two actions with two names, and the rules set
// visibility and enabling by action name, so a change to when editing is offered has to cover both
// names. The menu item carries Ctrl+E and starts hidden, while the button starts with neither.
void Edit(F &f, int) { f.OpenCommands().EditButtonClick(); }
// Serves NewFolderButton on the bar and CreateFolderItem in the folder menu. No folder is passed
// along, so both depend on what the folder command group itself takes as the current place, and
// neither row can ask for a different parent.
void NewFolder(F &f, int) { f.FolderCommands().NewFolderButtonClick(); }
// Serves DeleteFolderButton and DeleteFolderItem. The latter has the caption "Delete", the same as
// DeleteMessageItem in the list's menu, so look at the handler and the Parent, not the caption,
// when changing one of them: this one deletes a folder, Delete below works on messages.
void DeleteFolder(F &f, int) { f.FolderCommands().DeleteFolderButtonClick(); }
// Serves RestoreFromDeletedButton and UndeleteItem. The key Ctrl+U is set as the Shortcut of
// UndeleteItem, while the button only mentions it inside its hint text; if the key changes, the
// hint and its translations have to change with it. RestoreButton is another matter: it calls the
// backup group.
void Undelete(F &f, int) { f.DeleteCommands().RestoreFromDeletedButtonClick(); }
// Fixes the argument to true for both DeleteButton and DeleteMessageItem, so the bar and the menu
// delete in the same way. Neither row sets a Shortcut; the Del in the button's hint is only text
// as far as this table goes.
void Delete(F &f, int) { f.DeleteCommands().DeleteButtonClick(true); }
// Serves MoveButton and MoveMessagesItem. The destination is not an argument, so it has to be
// settled inside the move command; the dots in the item's caption follow the usual sign that a
// further choice comes first.
void Move(F &f, int) { f.MoveCommands().MoveButtonClick(); }
// Serves both a click on SaveButton and BackupItem, the row marked Default in the menu that the
// button's arrow opens. Keep the two on one handler: the default entry tells the user what a plain
// click does, and that would no longer hold if only one of them were pointed elsewhere.
void Backup(F &f, int) { f.BackupCommands().BackupItemClick(); }
// Serves ReadSelectedBodyItem in the read button's menu and ReadSelectedMessagesItem in the list's
// menu. It goes to the read command group, unlike the three info items above it in the read menu,
// which go through ReadInfoClick with tags 0 to 2.
void ReadSelected(F &f, int) { f.ReadCommands().ReadSelectedBodyItemClick(); }
// Serves ReadAllBodyItem and ReadAllMessagesItem. Do not confuse it with ReadAllInfoItem, whose
// caption is "All messages info": that one ends in ReadInfoClick(0), this one in the read group's
// ReadAllMessagesItemClick.
void ReadAll(F &f, int) { f.ReadCommands().ReadAllMessagesItemClick(); }

// The read menu's info items by their tags.
void ReadInfo(F &f, int tag) { f.ReadInfoClick(tag); }
// Where the selected messages are kept, by the item's tag.
void Locate(F &f, int tag) { SetSelectedLocation(f.Context(), quint8(tag)); }
// The filter items tick themselves; the list follows.
void Filter(F &f, int) { f.ShowSMSItemClick(); }
// The tag goes through unchanged, so the numbers in the three Select rows and their meaning in
// SelectMessagesItemClick have to agree: 0 all messages, 1 read, 2 unread. Clicking "Unread
// messages" thus ends in SelectMessagesItemClick(2). A new choice needs a number of its own here
// and a case for it there.
void Select(F &f, int tag) { f.SelectMessagesItemClick(tag); }
// A new contact's number: its kind is the item's tag, its location the
// handler's.
template <int Location>
void NewContact(F &f, int kind)
{
    // A row has one Tag but a new number needs two values, so the kind travels in the Tag and the
    // location is fixed at compile time; each location gives a separate function that fits
    // Handler. NewFaxHomeItem, with Tag 3 and FieldLocation::Home, calls
    // NewContactItemClick(TFieldKind(3), FieldLocation::Home), and NewFaxItem differs from it only
    // in the location. The cast checks nothing, so the tags 1 to 4 in the rows have to stay in
    // step with the values of TFieldKind.
    f.ContactCommands().NewContactItemClick(TFieldKind(kind), Location);
}
// One handler serves the ten export rows. Each row stores its format as int(K::...) in Tag, and
// the cast here turns it back, so the enumerators may be renumbered without touching the rows. The
// row's FileTypes is not handed on; the exporter is told the kind alone. A new format needs an
// enumerator and a row, but no new handler.
void ExportTable(F &f, int kind) { f.Exports().TableExport().ExportItemClick(TMessageExportKind(kind)); }

} // namespace

// Context has to be the same string as the first argument of the QT_TRANSLATE_NOOP calls in the
// rows. That macro only marks a text for the translation tools and yields the literal untouched,
// so the translation is looked up later under this context; with a different one the lookup finds
// nothing and the English text is shown.
TActionTableStyle MessagesActionStyle()
{
    // Their keys work through the grids' key tables.
    return {.Context = "TMessagesForm", .KeysOnWindow = false, .SubMenuSuffix = "Menu"};
}

// Hands out the one list that describes the window's commands. Handlers differ in whether they
// heed the Tag: MarkAsReadItem and MarkAsUnreadItem carry 0 and 1, yet their lambdas pass false
// and true themselves, and the five filter rows, tagged 0 to 4, share a handler that drops the
// number. Changing a Tag there does not change what the handler passes. ReadButton has no Tag and
// passes ReadNewTag, 1, the same number as ReadNewItem, the Default row of its menu; change those
// two together.
const QList<TActionRow> &MessagesActionRows()
{
    using R = TActionRow;
    using K = TMessageExportKind;
    // Order matters: siblings are shown in the order they stand here, and a submenu's row comes
    // before the rows that name it as Parent. A Tag is a value, not a position: the Location items
    // stand as phone, flash card, disk with tags 0, 2, 1, and renumbering them by place would send
    // messages to the wrong store. Names are keys for Parent, DropDown, the rules and lookups, so
    // a renamed row has to be followed up in those places. Designated initialisers must keep the
    // member order of TActionRow, or the row does not compile.
    static const QList<TActionRow> rows = {
        // ---- the pop-up menus, named as a screen reader calls them ----
        {.Placement = R::Menu, .Name = "ReadMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read")},
        {.Placement = R::Menu, .Name = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Message list")},
        {.Placement = R::Menu, .Name = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Message folders")},
        {.Placement = R::Menu, .Name = "NewMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "New message")},
        {.Placement = R::Menu, .Name = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save messages")},
        {.Placement = R::Menu, .Name = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Export")},
        {.Placement = R::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Print")},

        // ---- the toolbar ----
        {.Name = "ReadButton", .Parent = "MessagesToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Read new messages from phone"), .Picture = 118,
         .DropDown = "ReadMenu",
         // Its caption beside its picture, as the other sections' Read: the
         // bar's small pictures alone leave the window's main command unnamed.
         .TextBeside = true, .Handler = [](F &f, int) { f.ReadInfoClick(ReadNewTag); }},
        {.Name = "NewMessageButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Create new message"), .Picture = 149,
         .DropDown = "NewMessagesPopupMenu", .Handler = NewShortMessage},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "ReplyButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Reply to Sender"), .Picture = 49, .Handler = Reply},
        {.Name = "ForwardButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Picture = 35, .Handler = Forward},
        {.Name = "SendButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Picture = 62, .Handler = Send},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "NewFolderButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Create new folder"), .Picture = 309,
         .Handler = NewFolder},
        {.Name = "DeleteFolderButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete folder"), .Picture = 310,
         .Handler = DeleteFolder},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "RestoreFromDeletedButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete selected messages (Ctrl+U)"), .Picture = 55,
         .Handler = Undelete},
        {.Name = "EditButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Edit message"),
         .Picture = 308, .Handler = Edit},
        {.Name = "DeleteButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete selected messages (Del)"), .Picture = 302,
         .Handler = Delete},
        {.Name = "MoveButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Move to another folder"), .Picture = 304,
         .Handler = Move},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "RestoreButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Restore messages"), .Picture = 335,
         .Handler = [](F &f, int) { f.BackupCommands().RestoreButtonClick(); }},
        // The button itself runs the backup, the menu's default item; its
        // arrow offers the rest of the menu.
        {.Name = "SaveButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save"),
         .Picture = 51, .DropDown = "SaveMessagesMenu", .Handler = Backup},
        // Any click on these two opens their menus, which the report
        // module fills.
        {.Placement = R::DropDownButton, .Name = "ExportButton", .Parent = "MessagesToolbar",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Export"), .Picture = 278, .DropDown = "ExportMenu"},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = "MessagesToolbar",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Print"), .Picture = 47, .DropDown = "PopupPrint"},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "FindButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Find"),
         .Picture = 187, .Handler = [](F &f, int) { f.FindButtonClick(); }},
        {.Placement = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "HelpButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Help"),
         .Picture = 369, .Handler = [](F &f, int) { f.HelpButtonClick(); }},
        {.Name = "SupportButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Web support"),
         .Picture = 83, .Handler = [](F &f, int) { f.SupportButtonClick(); }},

        // ---- the read button's menu ----
        {.Name = "ReadAllInfoItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages info"), .Tag = 0, .Handler = ReadInfo},
        {.Name = "ReadNewItem", .Parent = "ReadMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "New messages info"),
         .Tag = 1, .Default = true, .Handler = ReadInfo},
        {.Name = "ReadFolderInfoItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Current folder messages info"), .Tag = 2,
         .Handler = ReadInfo},
        {.Placement = R::Separator, .Parent = "ReadMenu"},
        {.Name = "ReadSelectedBodyItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Selected messages"), .Handler = ReadSelected},
        {.Name = "ReadAllBodyItem", .Parent = "ReadMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages"),
         .Handler = ReadAll},

        // ---- the message list's menu ----
        {.Name = "EditMessageItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Edit message"), .Shortcut = int(Qt::CTRL) | Qt::Key_E, .Hidden = true,
         .Handler = Edit},
        {.Name = "UndeleteItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete"),
         .Shortcut = int(Qt::CTRL) | Qt::Key_U, .Hidden = true, .Handler = Undelete},
        {.Placement = R::Menu, .Name = "LocationMenu", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Location"), .Hidden = true},
        {.Name = "LocPhoneItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Phone memory"),
         .Tag = 0, .Checkable = true, .Handler = Locate},
        {.Name = "LocFlashItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Flash card"),
         .Tag = 2, .Checkable = true, .Hidden = true, .Handler = Locate},
        {.Name = "LocDiskItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Disk"),
         .Tag = 1, .Checkable = true, .Handler = Locate},
        // No view shows it and no command runs it: without a handler it
        // stays off.
        {.Name = "StorageFolderItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Storage folder..."), .Hidden = true},
        {.Placement = R::Menu, .Name = "FilterMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Filter messages")},
        {.Name = "ShowSMSItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Short messages"), .Tag = 0, .Checkable = true,
         .Handler = Filter},
        {.Name = "ShowMMSItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Multimedia messages"), .Tag = 1, .Checkable = true,
         .Handler = Filter},
        {.Name = "ShowEmailItem", .Parent = "FilterMessagesItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "E-mail"),
         .Tag = 2, .Checkable = true, .Handler = Filter},
        {.Name = "ShowBioItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Bio messages"), .Tag = 3, .Checkable = true,
         .Handler = Filter},
        {.Name = "ShowBeamedItem", .Parent = "FilterMessagesItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Beamed"),
         .Tag = 4, .Checkable = true, .Handler = Filter},
        {.Placement = R::Menu, .Name = "SelectMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select")},
        {.Name = "SelectAllMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages"), .Tag = 0, .Handler = Select},
        {.Name = "SelectReadMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read messages"), .Tag = 1, .Handler = Select},
        {.Name = "SelectUnreadMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Unread messages"), .Tag = 2, .Handler = Select},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "LinkMessagesItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Link up"),
         .Handler = [](F &f, int) { TMessageLinkCommands(f.Context()).LinkMessagesItemClick(); }},
        {.Name = "UnlinkMessagesItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Unlink"),
         .Handler = [](F &f, int) { TMessageLinkCommands(f.Context()).UnlinkMessagesItemClick(); }},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ReplySenderItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply to Sender"), .Handler = Reply},
        {.Name = "ForwardItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Handler = Forward},
        {.Name = "SendItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Handler = Send},
        {.Placement = R::Menu, .Name = "MIExpSel", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Export selected")},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Placement = R::Menu, .Name = "AddToContactsItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Add to Contacts")},
        {.Placement = R::Menu, .Name = "CreateNewContactItem", .Parent = "AddToContactsItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Create new")},
        {.Name = "NewTelephoneItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Telephone"), .Tag = 1,
         .Handler = NewContact<FieldLocation::General>},
        {.Name = "NewTelephoneHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Telephone (home)"), .Tag = 1,
         .Handler = NewContact<FieldLocation::Home>},
        {.Name = "NewTelephoneBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Tel. (business)"), .Tag = 1,
         .Handler = NewContact<FieldLocation::Business>},
        {.Name = "NewMobileItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile"), .Tag = 2,
         .Handler = NewContact<FieldLocation::General>},
        {.Name = "NewMobileHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile (home)"), .Tag = 2,
         .Handler = NewContact<FieldLocation::Home>},
        {.Name = "NewMobileBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile (business)"), .Tag = 2,
         .Handler = NewContact<FieldLocation::Business>},
        {.Name = "NewFaxItem", .Parent = "CreateNewContactItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax"),
         .Tag = 3, .Handler = NewContact<FieldLocation::General>},
        {.Name = "NewFaxHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax (home)"), .Tag = 3,
         .Handler = NewContact<FieldLocation::Home>},
        {.Name = "NewFaxBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax (business)"), .Tag = 3,
         .Handler = NewContact<FieldLocation::Business>},
        {.Name = "NewPagerItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Pager"), .Tag = 4, .Hidden = true,
         .Handler = NewContact<FieldLocation::General>},
        {.Name = "UpdateExistingContactItem", .Parent = "AddToContactsItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Update existing"),
         .Handler = [](F &f, int) { f.ContactCommands().UpdateExistingContactItemClick(); }},
        {.Name = "DeleteMessageItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Delete"),
         .Handler = Delete},
        {.Name = "MoveMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Move to folder..."), .Handler = Move},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "MarkAsReadItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mark as Read"), .Tag = 0,
         .Handler = [](F &f, int) { f.ReadStateCommands().MarkAsReadItemClick(false); }},
        {.Name = "MarkAsUnreadItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mark as Unread"), .Tag = 1,
         .Handler = [](F &f, int) { f.ReadStateCommands().MarkAsReadItemClick(true); }},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ReadCurrentMessageItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read current message"),
         .Handler = [](F &f, int) { f.ReadCommands().ReadCurrentMessageItemClick(); }},
        {.Name = "ReadSelectedMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read selected messages"), .Handler = ReadSelected},
        {.Name = "ReadAllMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read All messages"), .Handler = ReadAll},
        {.Placement = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ColumnSettingsItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Column settings..."),
         .Handler = [](F &f, int) { f.ColumnSettingsItemClick(); }},

        // ---- the folder grid's menu ----
        {.Name = "ReadFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read current folder"),
         .Handler = [](F &f, int) { f.ReadFolderItemClick(); }},
        {.Name = "OpenFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Open"),
         .Handler = [](F &f, int) { f.FolderCommands().OpenFolderItemClick(); }},
        {.Name = "CreateFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "New Folder..."),
         .Handler = NewFolder},
        {.Name = "RenameFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Rename..."),
         .Handler = [](F &f, int) { f.FolderCommands().RenameFolderItemClick(); }},
        {.Name = "DeleteFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Delete"),
         .Handler = DeleteFolder},
        {.Name = "PropertiesFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Properties"),
         .Handler = [](F &f, int) { f.FolderCommands().PropertiesFolderItemClick(); }},

        // ---- the new-message button's menu ----
        {.Name = "NewSMSItem", .Parent = "NewMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Short message"), .Handler = NewShortMessage},
        {.Name = "NewMMSItem", .Parent = "NewMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Multimedia message"),
         .Handler = [](F &f, int) { f.OpenCommands().NewMMSItemClick(); }},
        // No e-mail is written here: without a handler the item stays off.
        {.Name = "NewEmailItem", .Parent = "NewMessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "E-mail")},

        // ---- the save button's menu ----
        {.Name = "BackupItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Backup ALL messages"), .Default = true,
         .Handler = Backup},
        {.Name = "SaveItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save current message"),
         .Handler = [](F &f, int) { f.SaveCommands().SaveItemClick(); }},
        {.Placement = R::Menu, .Name = "SaveSelectedItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save selected messages to")},
        {.Name = "SaveSelectedSingleItem", .Parent = "SaveSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Single file"),
         .Handler = [](F &f, int) { f.SaveCommands().SaveSelectedItemClick(); }},
        {.Name = "SaveSelectedSeparateItem", .Parent = "SaveSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Separate files"),
         .Handler = [](F &f, int) { f.SaveCommands().SelectedSeparateFilesItemClick(); }},
        {.Placement = R::Menu, .Name = "SaveAllMessagesItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save ALL messages to")},
        {.Name = "SaveAllSingleItem", .Parent = "SaveAllMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Single file"),
         .Handler = [](F &f, int) { f.SaveCommands().SaveAllMessagesItemClick(); }},
        {.Name = "SaveAllSeparateItem", .Parent = "SaveAllMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Separate files"),
         .Handler = [](F &f, int) { f.SaveCommands().AllSeparateFilesItemClick(); }},

        // ---- the export button's menu: the table exports, shown while the
        // report module offers none of its own ----
        {.Name = "ExportCSVItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&CSV file..."),
         .FileTypes = "csv", .Tag = int(K::CSV), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportExcelItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Microsoft &Excel file..."),
         .FileTypes = "xls", .Tag = int(K::Excel), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportTextTabItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&Text file (tab-delimited)..."),
         .FileTypes = "txt", .Tag = int(K::TextTab), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportTextFixedItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Text file (fixed-size columns)..."),
         .FileTypes = "txt", .Tag = int(K::TextFixed), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportHTMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&HTML file..."),
         .FileTypes = "html", .Tag = int(K::HTML), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportSYLKItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "SYLK file..."),
         .FileTypes = "slk|sylk", .Tag = int(K::SYLK), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportRTFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "RTF file..."),
         .FileTypes = "rtf", .Tag = int(K::RTF), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportDIFItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "DIF (Data Interchange Format) file..."),
         .FileTypes = "dif", .Tag = int(K::DIF), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportXMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&XML file..."),
         .FileTypes = "xml", .Tag = int(K::XML), .Hidden = true, .Handler = ExportTable},
        {.Name = "ExportDBFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "DBF file..."),
         .FileTypes = "dbf", .Tag = int(K::DBF), .Hidden = true, .Handler = ExportTable},
    };
    // The list is a function-local static, built on the first call, and later calls return the
    // same object, so the reference stays good until the program shuts down. It is const and
    // shared: what is shown, enabled or ticked at a given moment belongs to the actions built from
    // the rows. The handlers capture nothing and get their form as an argument, so no row is tied
    // to one window.
    return rows;
}

namespace {

// The variable exists only for its initialiser, which registers the table as the program starts;
// its value is not read, hence maybe_unused. The function's address is passed, not the list, so
// naming it here does not build the rows. MessagesToolbar has no row of its own: it is named in
// ToolBars, and the spelling has to match the Parent of the toolbar rows. Initialisation order
// between source files is not fixed, so nothing here may count on another window's table being
// registered first. If this code goes into a static library, the linker has to keep this object
// file for the registration to happen.
[[maybe_unused]] const bool MessagesTableRegistered = RegisterActionTable({.Window = "TMessagesForm", .Rows = &MessagesActionRows, .ToolBars = {"MessagesToolbar"}});

} // namespace
