/*
 * Holds the commands of the applications window as one static table and announces that table to
 * the shell's action registry. Rows refer to each other by name: Parent says which menu or bar a
 * row sits in, and DropDown which menu a button opens. TAppManForm::CreateActions builds the real
 * actions and menus from it, after which a click runs the row's Handler on the form. Rows with an
 * EnabledRule or VisibleRule carry just the rule's number; the answers come later from the form's
 * UpdateActions and BuildReportMenus.
 */
#include "windows/applications/AppManActions.h"

#include "shell/ThemePictures.h"
#include "windows/applications/AppManUnit.h"

namespace {

using R = TActionRow;
using F = TAppManForm;

// The reads pass what they read as the tag.
void Read(F &f, int mode)
{
    // The mode is the row's Tag (armAll, armIcons or armTitles), and ReadNewEngine picks the
    // service call by it. The tool bar's Read button shares this handler with the menu and carries
    // armAll.
    f.ReadNewEngine(mode);
}

} // namespace

TActionTableStyle AppManActionStyle()
{
    // The captions in the table are only marked by QT_TRANSLATE_NOOP and looked up later, so this
    // context must stay the same as the one in those macros, or the lookups would miss and the
    // English text would stay.
    return {.Context = "TAppManForm"};
}

// Gives the same list on each call, built on the first one. CreateActions and CreateFilterMenu
// fetch actions and menus by the names used here, so a row that is renamed must be renamed there
// too, and in the Parent and DropDown fields that point to it.
const QList<TActionRow> &AppManActionRows()
{
    // Designated initialisers have to follow the order in which TActionRow declares its fields, so
    // a new field in a row goes in its declared place and not simply at the end. Fields left out
    // keep their defaults.
    static const QList<TActionRow> rows = {
        // ---- the drop-downs ----
        {.Placement = R::Menu, .Name = "PopupRead", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read from phone")},
        {.Name = "MenuItemReadAll", .Parent = "PopupRead", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read (All)"),
         .Tag = armAll, .Default = true, .Handler = Read},
        {.Placement = R::Separator, .Parent = "PopupRead"},
        {.Name = "MenuItemReadIcons", .Parent = "PopupRead", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read icons"),
         .Tag = armIcons, .Handler = Read, .VisibleRule = amrPartReads},
        {.Name = "MenuItemReadTitles", .Parent = "PopupRead", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read Titles"),
         .Tag = armTitles, .Handler = Read, .VisibleRule = amrPartReads},
        {.Placement = R::Menu, .Name = "PopupRun", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Run application"),
         .EnabledRule = amrRun},
        {.Name = "MenuItemDefaultRun", .Parent = "PopupRun", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Default run"),
         .Default = true, .Handler = [](F &f, int) { f.DefaultRun(); }},
        {.Name = "MenuItemRunWithParameters", .Parent = "PopupRun",
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Run with parameters..."),
         .Handler = [](F &f, int) { f.RunWithParameters(); }},
        {.Placement = R::Menu, .Name = "PopupFilter", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Filter list by properties")},
        {.Name = "MenuItemNoFilter", .Parent = "PopupFilter", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "No filter"),
         .Checkable = true, .Handler = [](F &f, int) { f.SetUseFilter(false); }},
        {.Name = "MenuItemUseFilter", .Parent = "PopupFilter", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Use filter"),
         .Checkable = true, .Handler = [](F &f, int) { f.SetUseFilter(true); }},
        {.Placement = R::Separator, .Parent = "PopupFilter"},
        {.Placement = R::Menu, .Name = "StorageMenu", .Parent = "PopupFilter",
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Storage")},
        {.Placement = R::Menu, .Name = "KindMenu", .Parent = "PopupFilter",
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Kind")},
        {.Placement = R::Menu, .Name = "ExportPopup", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Export")},
        {.Placement = R::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Print")},

        // ---- the list's pop-up menu ----
        {.Placement = R::Menu, .Name = "PopupList", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Applications")},
        // Kept hidden: the phone agent cannot send one application's icon alone.
        {.Name = "MenuItemReadIcon", .Parent = "PopupList", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read icon"),
         .Hidden = true},
        {.Placement = R::Separator, .Parent = "PopupList"},
        {.Name = "MenuItemListRun", .Parent = "PopupList", .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Run"),
         .Handler = [](F &f, int) { f.DefaultRun(); }, .EnabledRule = amrRun},
        {.Placement = R::Menu, .Name = "MIExpSel", .Parent = "PopupList",
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Export selected"), .EnabledRule = amrExportsSelected},

        // ---- the tool bar ----
        {.Name = "btnread", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TAppManForm", "Read from phone"), .Picture = 118, .Tag = armAll,
         .DropDown = "PopupRead", .TextBeside = true, .Handler = Read, .EnabledRule = amrRead},
        {.Name = "btnRun", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Run"),
         .Hint = QT_TRANSLATE_NOOP("TAppManForm", "Run application"), .Picture = tpRun, .DropDown = "PopupRun",
         .TextBeside = true, .Handler = [](F &f, int) { f.DefaultRun(); }, .EnabledRule = amrRun},
        {.Name = "BtnInstall", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Install"),
         .Hint = QT_TRANSLATE_NOOP("TAppManForm", "Install new application into the phone"), .Picture = tpInstall,
         .TextBeside = true, .Handler = [](F &f, int) { f.InstallFile(); }, .EnabledRule = amrInstall},
        // With the filter on the button switches it off; without it, it offers it.
        {.Name = "BtnFilter", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Filter"),
         .Hint = QT_TRANSLATE_NOOP("TAppManForm", "Filter list by properties"), .Picture = tpFilter,
         .DropDown = "PopupFilter", .Checkable = true, .TextBeside = true,
         .Handler = [](F &f, int) { f.FilterButtonClick(); }},
        {.Placement = R::DropDownButton, .Name = "BtnExport", .Parent = AppManToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Export"), .Picture = 278, .DropDown = "ExportPopup",
         .EnabledRule = amrExports},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = AppManToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Print"), .Picture = 47, .DropDown = "PopupPrint",
         .EnabledRule = amrPrints},
        {.Name = "ToolButton6", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Help"),
         .Picture = 369, .Handler = [](F &f, int) { f.HelpButtonClick(); }},
        {.Name = "ToolButton7", .Parent = AppManToolBarName, .Caption = QT_TRANSLATE_NOOP("TAppManForm", "Web support"),
         .Picture = 83, .Handler = [](F &f, int) { f.SupportButtonClick(); }},
    };
    return rows;
}

namespace {

// The variable exists for the call that initialises it: the table is registered during static
// initialisation, without the window having been opened. The rows are handed over as a function
// pointer, so the list itself is built when somebody first asks for it and does not depend on the
// order in which other files' statics are set up.
[[maybe_unused]] const bool AppManTableRegistered = RegisterActionTable({.Window = "TAppManForm", .Rows = &AppManActionRows, .ToolBars = {AppManToolBarName}});

} // namespace
