/*
 * Describes the call-log window's commands, menus and tool bar as rows of constant data, and
 * registers that list under the window's name when the program starts. A row's handler gets the
 * form and the row's tag and passes the work to a method of the form, so the conditions for
 * reading, deleting or dialling are checked there and not here. Commands come first in the list,
 * and later rows place them by name in the grid's menu and on the bar. An EnabledRule is just a
 * number here; no row works out its own state.
 */
#include "windows/calllog/CallsLogActions.h"

#include "services/log/n7650log.h"
#include "shell/ThemePictures.h"
#include "windows/calllog/CallLogFilter.h"
#include "windows/calllog/CallsLogRows.h"
#include "windows/calllog/CallsLogUnit.h"

#include <QApplication>

namespace {

using R = TActionRow;
using F = TCallsLogForm;

// True while Shift is down. The read and delete handlers pass it on as their argument: with it,
// reading asks for a full reload and deleting takes the events out of the cache too; without it, a
// delete with no phone connected returns before it asks anything.
bool ShiftHeld()
{
    // Qt updates this state as it takes key events off its queue, so it shows the keyboard as of
    // the last event handled. The handlers ask for it before they enter the form's method, ahead
    // of any dialog or long read that could process further events.
    return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// The direction and kind items pass their code as the tag.
void FilterByDirection(F &f, int direction)
{
    // The tag arrives as an int and the filter keeps one byte, so a code has to lie within 0 to
    // 255; 256 would turn into 0. The form stores the direction, switches the filter mode to
    // cfDirection and refills the list, all in this one call.
    f.SetFilterDirection(quint8(direction));
}

// The tag alone decides the kind, never the item's name: the row named "Voive1" is captioned "Fax"
// and carries lkFax, so choosing it filters for faxes. A new kind needs only another row with its
// own tag and this handler.
void FilterByKind(F &f, int kind)
{
    f.SetFilterKind(quint8(kind));
}

// The header menu's items pass their column as the tag.
void FlipColumn(F &f, int column)
{
    // The tags are lc codes, the same ones Rows->SortColumn takes (lcNumber, lcDateTime), so the
    // menu keeps no column numbering of its own and the order of its items can change freely.
    f.FlipColumnShown(column);
}

} // namespace

TActionTableStyle CallsLogActionStyle()
{
    // Context has to equal the first argument of every QT_TRANSLATE_NOOP below: the macro only
    // marks a text for extraction and leaves it untranslated, and the later lookup finds it under
    // this context. With Qt::WidgetShortcut a key fires only while the widget that holds the
    // action has the focus, which keeps Shift+Delete from deleting events while the user is in
    // another widget.
    return {.Context = "TCallsLogForm", .ShortcutContext = Qt::WidgetShortcut, .KeysOnWindow = false};
}

// Gives the one list that describes the window. Each command row stands before the R::Use rows
// that name it, and each menu before its items and before the button that drops it down; new rows
// in that order never refer to a name further down. For example, "aDeleteEvents" is defined once,
// then placed in "PopupList" and again on the bar, there with the button name
// "ToolButtonDeleteEvent". A renamed command or menu must be renamed in those rows as well, since
// the link is plain text that no compiler checks.
const QList<TActionRow> &CallsLogActionRows()
{
    // Built on the first call and shared from then on, so the handlers capture nothing and get the
    // form as an argument. Designated initialisers must follow the order of TActionRow's fields,
    // and a field left out keeps its default. The "Show ..." handlers pass the opposite of the
    // current setting, not the button's checked state, so the setting stays the source.
    // "afedelete" names no EnabledRule; DeleteSelected itself checks the selection and asks for
    // confirmation.
    static const QList<TActionRow> rows = {
        // ---- the commands of the bar and the grid's menu ----
        {.Placement = R::Command, .Name = "aReadReport", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TCallsLogForm", "Read log from phone"), .Picture = 118,
         .Handler = [](F &f, int) { f.ReadFromPhone(ShiftHeld()); }, .EnabledRule = clrRead},
        {.Placement = R::Command, .Name = "aShowPhotos", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Show photos"),
         .Picture = tpShowPhotos, .Checkable = true, .Handler = [](F &f, int) { f.SetShowPhotos(!f.Settings.ShowPhotos); }},
        {.Placement = R::Command, .Name = "aShowNames",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Show names of phone numbers"), .Picture = tpShowNames,
         .Checkable = true, .Handler = [](F &f, int) { f.SetShowNames(!f.Settings.ShowNames); }},
        {.Placement = R::Command, .Name = "aShowDeleted",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Show deleted log events"), .Picture = tpShowDeleted,
         .Checkable = true, .Handler = [](F &f, int) { f.SetShowDeleted(!f.Settings.ShowDeleted); }},
        {.Placement = R::Command, .Name = "aDeleteEvents", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Delete events"),
         .Hint = QT_TRANSLATE_NOOP("TCallsLogForm", "Delete selected event(s)"), .Picture = 302,
         .Handler = [](F &f, int) { f.DeleteSelected(ShiftHeld()); }, .EnabledRule = clrDeleteEvents},
        // Its key is the grid's, where the events are chosen.
        {.Placement = R::Command, .Name = "afedelete",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Delete from phone and cache"),
         .Shortcut = (Qt::SHIFT | Qt::Key_Delete).toCombined(), .Handler = [](F &f, int) { f.DeleteSelected(true); }},
        {.Placement = R::Command, .Name = "aSendSms", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Send SMS"),
         .Picture = 149, .Handler = [](F &f, int) { f.SendSms(); }, .EnabledRule = clrSendSms},
        {.Placement = R::Command, .Name = "aMakeCall", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Make call"),
         .Picture = tpMakeCall, .Handler = [](F &f, int) { f.MakeCall(); }, .EnabledRule = clrMakeCall},

        // ---- the filter's drop-down; the window checks what is on as it opens ----
        {.Placement = R::Menu, .Name = "FilterPopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Filter record(s)")},
        {.Name = "MiDont", .Parent = "FilterPopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "No filter"),
         .Checkable = true, .Handler = [](F &f, int) { f.SetFilterBy(cfNoFilter); }},
        {.Placement = R::Menu, .Name = "MIFilterByDirection", .Parent = "FilterPopup",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Direction"), .Checkable = true},
        {.Name = "In1", .Parent = "MIFilterByDirection", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "In"),
         .Tag = logIncoming, .Checkable = true, .Handler = FilterByDirection},
        {.Name = "out1", .Parent = "MIFilterByDirection", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Out"),
         .Tag = logOutgoing, .Checkable = true, .Handler = FilterByDirection},
        {.Name = "Revert1", .Parent = "MIFilterByDirection", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Missed"),
         .Tag = logMissed, .Checkable = true, .Handler = FilterByDirection},
        {.Name = "MIFilterByNumbers", .Parent = "FilterPopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Numbers..."),
         .Checkable = true, .Handler = [](F &f, int) { f.ExecuteNumbersFilter(); }},
        {.Placement = R::Menu, .Name = "MIFilterbyKind", .Parent = "FilterPopup",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Kind"), .Checkable = true},
        {.Name = "Sms1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "SMS"), .Tag = lkSMS,
         .Checkable = true, .Handler = FilterByKind},
        {.Name = "Voive1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Fax"), .Tag = lkFax,
         .Checkable = true, .Handler = FilterByKind},
        {.Name = "F1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Voice"), .Tag = lkVoice,
         .Checkable = true, .Handler = FilterByKind},
        {.Name = "Gprs1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "GPRS"),
         .Tag = lkGPRS, .Checkable = true, .Handler = FilterByKind},
        {.Name = "WiFi1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Wi-Fi"),
         .Tag = lkWiFi, .Checkable = true, .Handler = FilterByKind},
        {.Name = "CSD1", .Parent = "MIFilterbyKind", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "CSD"), .Tag = lkCSD,
         .Checkable = true, .Handler = FilterByKind},
        {.Name = "MiFilterbyDate", .Parent = "FilterPopup",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Date | Time..."), .Checkable = true,
         .Handler = [](F &f, int) { f.ExecuteDateFilter(); }},

        // ---- adding a number to the phonebook ----
        {.Placement = R::Menu, .Name = "AddPhonepopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Add to phonebook")},
        {.Name = "Newcontact1", .Parent = "AddPhonepopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "New contact..."),
         .Handler = [](F &f, int) { f.AddToPhonebook(); }},
        {.Name = "Existsingcontact1", .Parent = "AddPhonepopup",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Existing contact..."),
         .Handler = [](F &f, int) { f.AddToExistingContact(); }, .EnabledRule = clrExistingContact},

        // ---- the report module fills these ----
        {.Placement = R::Menu, .Name = "ExportPopup", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Export")},
        {.Placement = R::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Print")},

        // ---- the grid's pop-up menu ----
        {.Placement = R::Menu, .Name = "PopupList", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Log records")},
        {.Placement = R::Use, .Name = "aDeleteEvents", .Parent = "PopupList"},
        {.Placement = R::Use, .Name = "aSendSms", .Parent = "PopupList"},
        {.Placement = R::Use, .Name = "aMakeCall", .Parent = "PopupList"},
        {.Placement = R::Menu, .Name = "MIExpSel", .Parent = "PopupList",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Export selected"), .EnabledRule = clrExportsSelected},

        // ---- the header's column menu; the window checks the columns shown as it opens ----
        {.Placement = R::Menu, .Name = "PopupMenuHeader", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Columns")},
        {.Name = "ColumnDirectionItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Direction"), .Tag = lcDirection, .Checkable = true,
         .Handler = FlipColumn},
        {.Name = "ColumnKindItem", .Parent = "PopupMenuHeader", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Kind"),
         .Tag = lcKind, .Checkable = true, .Handler = FlipColumn},
        {.Name = "ColumnNumberItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Phone number"), .Tag = lcNumber, .Checkable = true,
         .Handler = FlipColumn},
        {.Name = "ColumnRemotePartyItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Remote party"), .Tag = lcRemoteParty, .Checkable = true,
         .Handler = FlipColumn},
        {.Name = "ColumnPhotoItem", .Parent = "PopupMenuHeader", .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Photo"),
         .Tag = lcPhoto, .Checkable = true, .Handler = FlipColumn},
        {.Name = "ColumnDescriptionItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Description"), .Tag = lcDescription, .Checkable = true,
         .Handler = FlipColumn},
        {.Name = "ColumnDateTimeItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Date|Time"), .Tag = lcDateTime, .Checkable = true,
         .Handler = FlipColumn},
        {.Name = "ColumnDurationItem", .Parent = "PopupMenuHeader",
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Duration"), .Tag = lcDuration, .Checkable = true,
         .Handler = FlipColumn},

        // ---- the tool bar ----
        {.Placement = R::Use, .Name = "aReadReport", .Parent = CallsLogToolBarName, .ButtonName = "ToolButtonRead"},
        {.Placement = R::Use, .Name = "aShowPhotos", .Parent = CallsLogToolBarName,
         .ButtonName = "ToolButtonShowPhotos"},
        {.Placement = R::Use, .Name = "aShowNames", .Parent = CallsLogToolBarName, .ButtonName = "ToolButtonShowNames"},
        {.Placement = R::Use, .Name = "aShowDeleted", .Parent = CallsLogToolBarName,
         .ButtonName = "ToolButtonShowDeleted"},
        // With a filter on the button switches it off; without one it offers one.
        {.Name = "ToolButtonFilterSwitch", .Parent = CallsLogToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Filter record(s)"), .Picture = tpFilter,
         .DropDown = "FilterPopup", .Checkable = true, .Handler = [](F &f, int) { f.FilterSwitchClick(); }},
        {.Name = "ToolButtonatpb", .Parent = CallsLogToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Add to phonebook"), .Picture = tpAddContact,
         .DropDown = "AddPhonepopup", .Handler = [](F &f, int) { f.AddToPhonebook(); },
         .EnabledRule = clrAddToPhonebook},
        {.Placement = R::Use, .Name = "aDeleteEvents", .Parent = CallsLogToolBarName,
         .ButtonName = "ToolButtonDeleteEvent"},
        {.Placement = R::Use, .Name = "aSendSms", .Parent = CallsLogToolBarName, .ButtonName = "ToolButtonSendSms"},
        {.Placement = R::Use, .Name = "aMakeCall", .Parent = CallsLogToolBarName, .ButtonName = "ToolButton2"},
        {.Placement = R::DropDownButton, .Name = "BtnExport", .Parent = CallsLogToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Export"), .Picture = 278, .DropDown = "ExportPopup",
         .EnabledRule = clrExports},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = CallsLogToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Print"), .Picture = 47, .DropDown = "PopupPrint",
         .EnabledRule = clrPrints},
        {.Name = "BtnHelp", .Parent = CallsLogToolBarName, .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Help"),
         .Picture = 369, .Handler = [](F &f, int) { f.HelpButtonClick(); }},
        {.Name = "BtnSupport", .Parent = CallsLogToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TCallsLogForm", "Web support"), .Picture = 83,
         .Handler = [](F &f, int) { f.SupportButtonClick(); }},
    };
    // The reference stays valid until the program's static objects are destroyed, and later calls
    // return the same list without building it again.
    return rows;
}

namespace {

// The variable exists for its initialiser, which registers the table during static initialisation;
// nothing reads it, hence maybe_unused. It hands over the address of CallsLogActionRows and not a
// finished list. The window name must match the form's, and the tool bar is named here because the
// rows use it as a parent without defining it.
[[maybe_unused]] const bool CallsLogTableRegistered = RegisterActionTable({.Window = "TCallsLogForm", .Rows = &CallsLogActionRows, .ToolBars = {CallsLogToolBarName}});

} // namespace
