/*
 * Describes the profiles window's commands, menus and tool bar as rows of data and registers them
 * under the window's class name. Rows refer to one another by name: a Use row places a command in
 * the menu named as its Parent, and DropDown hangs a menu on a button.
 * TProfilesForm::CreateActions looks up actions and menus by the same names, so a name changed
 * here must change there too. The handlers capture nothing and get the window as an argument,
 * which lets one table exist without a window. The EnabledRule numbers are answered in two places:
 * UpdateButtons decides reading, writing, files and copying, BuildReportMenus decides export and
 * print.
 */
#include "windows/profiles/ProfilesActions.h"

#include "windows/profiles/ProfilesForm.h"

namespace {

using R = TActionRow;
using F = TProfilesForm;

} // namespace

TActionTableStyle ProfilesActionStyle()
{
    // Context has to equal the context named in the rows' QT_TRANSLATE_NOOP: the macro only marks
    // a text for translation, and the lookup at run time needs the same context to find it.
    return {.Context = "TProfilesForm", .ShortcutContext = Qt::WidgetWithChildrenShortcut};
}

const QList<TActionRow> &ProfilesActionRows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. WriteButton and aWriteChanged both send the changes alone and share prWriteChanged,
    // so they are enabled together; aWriteAll takes prRead, because a full write needs no change.
    static const QList<TActionRow> rows = {
        {.Placement = R::Command, .Name = "aWriteChanged", .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Changed data only"),
         .Handler = [](F &f, int) { f.WriteToPhone(true); }, .EnabledRule = prWriteChanged},
        {.Placement = R::Command, .Name = "aWriteAll", .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "All profiles data"),
         .Handler = [](F &f, int) { f.WriteToPhone(false); }, .EnabledRule = prRead},
        {.Placement = R::Menu, .Name = "WritePopup", .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Write to phone")},
        {.Placement = R::Use, .Name = "aWriteChanged", .Parent = "WritePopup"},
        {.Placement = R::Use, .Name = "aWriteAll", .Parent = "WritePopup"},
        // The known phones change while the window is up: the window fills it
        // as it opens.
        {.Placement = R::Menu, .Name = "CopyToPhoneMenu",
         .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Copy profiles to another phone")},
        {.Placement = R::Menu, .Name = "PopupExport", .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Export")},
        {.Placement = R::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Print")},

        // ---- the tool bar ----
        {.Name = "ReadButton", .Parent = ProfilesToolBarName, .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TProfilesForm", "Read from phone"), .Picture = 118,
         .ButtonName = "ToolButtonRead", .Handler = [](F &f, int) { f.ReadFromPhone(); }, .EnabledRule = prRead},
        {.Name = "WriteButton", .Parent = ProfilesToolBarName, .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Write"),
         .Hint = QT_TRANSLATE_NOOP("TProfilesForm", "Write to phone"), .Picture = 119,
         .ButtonName = "ToolButtonWrite", .DropDown = "WritePopup",
         .Handler = [](F &f, int) { f.WriteToPhone(true); }, .EnabledRule = prWriteChanged},
        {.Name = "LoadButton", .Parent = ProfilesToolBarName, .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Load"),
         .Hint = QT_TRANSLATE_NOOP("TProfilesForm", "Load from file"), .Picture = 335,
         .Shortcut = (Qt::CTRL | Qt::Key_O).toCombined(), .Handler = [](F &f, int) { f.LoadFromFile(); },
         .EnabledRule = prFiles},
        {.Name = "SaveButton", .Parent = ProfilesToolBarName, .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Save"),
         .Hint = QT_TRANSLATE_NOOP("TProfilesForm", "Save to file"), .Picture = 51,
         .Shortcut = (Qt::CTRL | Qt::Key_S).toCombined(), .Handler = [](F &f, int) { f.SaveToFile(); },
         .EnabledRule = prFiles},
        {.Placement = R::DropDownButton, .Name = "CopyToPhoneButton", .Parent = ProfilesToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Copy to phone"),
         .Hint = QT_TRANSLATE_NOOP("TProfilesForm", "Copy profiles to another phone"), .Picture = 371,
         .DropDown = "CopyToPhoneMenu", .EnabledRule = prCopyToPhone},
        {.Placement = R::DropDownButton, .Name = "BtnExport", .Parent = ProfilesToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Export"), .Picture = 278, .DropDown = "PopupExport",
         .EnabledRule = prExports},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = ProfilesToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Print"), .Picture = 47, .DropDown = "PopupPrint",
         .EnabledRule = prPrints},
        {.Name = "HelpButton", .Parent = ProfilesToolBarName, .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Help"),
         .Picture = 369, .Handler = [](F &f, int) { f.HelpButtonClick(); }},
        {.Name = "SupportButton", .Parent = ProfilesToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TProfilesForm", "Web support"), .Picture = 83,
         .Handler = [](F &f, int) { f.SupportButtonClick(); }},
    };
    return rows;
}

namespace {

// The initializer is there for its effect: it registers the table during static initialization,
// and the constant itself is not read here. The rows are passed as a function, so they are built
// when it is first called and not at this point.
[[maybe_unused]] const bool ProfilesTableRegistered = RegisterActionTable({.Window = "TProfilesForm", .Rows = &ProfilesActionRows, .ToolBars = {ProfilesToolBarName}});

} // namespace
