#include "windows/todo/ToDoActions.h"

#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "windows/todo/ToDoDesktopExchange.h"
#include "windows/todo/ToDoTableExport.h"
#include "windows/todo/ToDoUnit.h"

namespace {

using R = TActionRow;
using F = TToDoListForm;

// Held as an int so that joining it to a key with | gives a plain number: in Qt 6, Qt::CTRL |
// Qt::Key_M would give a QKeyCombination instead. The modifier is 0x04000000 and the key M is
// 0x4D, so the shortcut of MarkChangedSelectedItem is 0x0400004D. The two parts share no bits,
// which is why | can join them without loss.
constexpr int ToDoCtrl = int(Qt::CTRL);

// The table exports pass their kind as the tag.
void ExportTable(F &f, int kind)
{
    // The tag comes back as the enum value it was made from: the CSV row stores int(K::CSV) and
    // the cast here restores TToDoExportKind::CSV. The cast accepts numbers outside the enum too,
    // so a row that uses this handler must set its Tag from the enum, as all ten of them do. One
    // function can then serve them all, and a new table format needs a row with its own kind
    // rather than a handler of its own.
    ToDoExportButtonClick(f, TToDoExportKind(kind));
}

void ExportOutlook(F &f, int folder)
{
    ToDoExportOutlook(f, folder);
}

} // namespace

// The picture source comes from the caller because the rows carry picture numbers alone, such as
// 118 for ReadButton; the table can then be built without loading an icon. The function is taken
// by value and moved into the result, so the caller's own variable need not stay alive, but
// whatever the function captures by reference or pointer must live as long as the style is used.
TActionTableStyle ToDoActionStyle(std::function<QIcon(int)> images)
{
    // Context must be spelled like the first argument of QT_TRANSLATE_NOOP in the rows, since Qt
    // looks a translation up by context and source text together; under another name the captions
    // would not be found. Qt::WidgetShortcut limits a key to the time when a widget holding the
    // action has the focus. Ctrl+A, Ctrl+C and Ctrl+V are also the usual keys of a text field, so
    // a wider context could take them away from an edit box in the same window.
    return {.Context = "TToDoListForm",
            .Pictures = std::move(images),
            .ShortcutContext = Qt::WidgetShortcut,
            .KeysOnWindow = false};
}

const QList<TActionRow> &ToDoActionRows()
{
    using K = TToDoExportKind;
    static const QList<TActionRow> rows = {
        // ---- the tool bar's commands; the caption is the button's hint ----
        {.Placement = R::Command, .Name = "ReadButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Read from phone"),
         .Picture = 118, .Handler = [](F &f, int) { f.ReadButtonClick(); }},
        {.Placement = R::Command, .Name = "WriteButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Write to phone"),
         .Picture = 119, .Handler = [](F &f, int) { f.WriteButtonClick(); }},
        {.Placement = R::Command, .Name = "RestoreFromDeletedButton",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Restore from deleted"), .Picture = 55,
         .Handler = [](F &f, int) { f.RestoreFromDeletedButtonClick(); }},
        {.Placement = R::Command, .Name = "AddButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Add task"),
         .Picture = 192, .Handler = [](F &f, int) { f.AddButtonClick(); }},
        {.Placement = R::Command, .Name = "DeleteButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Delete task"),
         .Picture = 193, .Handler = [](F &f, int) { f.DeleteButtonClick(); }},
        {.Placement = R::Command, .Name = "ClearButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Clear all tasks"),
         .Picture = 194, .Handler = [](F &f, int) { f.ClearButtonClick(); }},
        {.Placement = R::Command, .Name = "UpButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "More priority"),
         .Picture = 195, .Handler = [](F &f, int) { f.UpButtonClick(); }},
        {.Placement = R::Command, .Name = "DownButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Less priority"),
         .Picture = 196, .Handler = [](F &f, int) { f.DownButtonClick(); }},
        {.Placement = R::Command, .Name = "LoadButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Load from file"),
         .Picture = 335, .Handler = [](F &f, int) { f.LoadButtonClick(); }},
        {.Placement = R::Command, .Name = "SaveButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Save to file"),
         .Picture = 51, .Handler = [](F &f, int) { f.SaveButtonClick(); }},
        {.Placement = R::Command, .Name = "CopyButton",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Copy to clipboard"), .Picture = 59,
         .Handler = [](F &f, int) { f.CopyButtonClick(); }},
        {.Placement = R::Command, .Name = "PasteButton",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Paste from clipboard"), .Picture = 60,
         .Handler = [](F &f, int) { f.PasteButtonClick(); }},
        {.Placement = R::Command, .Name = "HelpButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Help"),
         .Picture = 369, .Handler = [](F &f, int) { f.HelpButtonClick(); }},
        {.Placement = R::Command, .Name = "SupportButton", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Web support"),
         .Picture = 83, .Handler = [](F &f, int) { f.SupportButtonClick(); }},

        // ---- the grid's pop-up menu's commands ----
        {.Placement = R::Command, .Name = "LocPhoneItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Phone memory"),
         .Tag = 0, .Handler = [](F &f, int tag) { f.LocPhoneItemClick(tag); }},
        {.Placement = R::Command, .Name = "LocDiskItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Disk"),
         .Tag = 1, .Handler = [](F &f, int tag) { f.LocPhoneItemClick(tag); }},
        {.Placement = R::Command, .Name = "MarkChangedCurrentItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Current to-do note"),
         .Handler = [](F &f, int) { f.MarkChangedCurrentItemClick(); }},
        {.Placement = R::Command, .Name = "MarkChangedSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Selected to-do notes..."), .Shortcut = ToDoCtrl | Qt::Key_M,
         .Handler = [](F &f, int) { f.MarkChangedSelectedItemClick(); }},
        {.Placement = R::Command, .Name = "MarkChangedAllItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "All to-do notes"),
         .Handler = [](F &f, int) { f.MarkChangedAllItemClick(); }},
        {.Placement = R::Command, .Name = "SelectDoneToDoItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Done to-do notes..."), .Shortcut = ToDoCtrl | Qt::Key_D,
         .Tag = 0, .Handler = [](F &f, int tag) { f.SelectDoneToDoItemClick(tag); }},
        {.Placement = R::Command, .Name = "SelectUndoneToDoItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Undone to-do notes..."), .Shortcut = ToDoCtrl | Qt::Key_U,
         .Tag = 1, .Handler = [](F &f, int tag) { f.SelectDoneToDoItemClick(tag); }},
        {.Placement = R::Command, .Name = "SelectAllToDoItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "All to-do notes"), .Shortcut = ToDoCtrl | Qt::Key_A,
         .Handler = [](F &f, int) { f.SelectAllToDoItemClick(); }},
        {.Placement = R::Command, .Name = "CopyItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Copy to clipboard"),
         .Shortcut = ToDoCtrl | Qt::Key_C, .Handler = [](F &f, int) { f.CopyButtonClick(); }},
        {.Placement = R::Command, .Name = "PasteItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Paste from clipboard"), .Shortcut = ToDoCtrl | Qt::Key_V,
         .Handler = [](F &f, int) { f.PasteButtonClick(); }},

        // ---- the import and export menus' commands ----
        {.Placement = R::Command, .Name = "ImportOutlookSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Selected tasks)"),
         .Handler = [](F &f, int) { ToDoImportOutlook(f, exCalendarSelection); }},
        {.Placement = R::Command, .Name = "ImportOutlookDefaultItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Default folder)"),
         .Handler = [](F &f, int) { ToDoImportOutlook(f, exCalendarDefault); }},
        {.Placement = R::Command, .Name = "ImportOutlookCustomItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (C&ustom folder)..."),
         .Handler = [](F &f, int) { ToDoImportOutlook(f, exCalendarPicked); }},
        {.Placement = R::Command, .Name = "ImportLotusItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&Lotus Notes to-do list"), .Hidden = true},
        {.Placement = R::Command, .Name = "ImportCSVItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&CSV file..."),
         .FileTypes = "csv", .Hidden = true},
        {.Placement = R::Command, .Name = "ExportOutlookSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Selected tasks)"), .Tag = 0,
         .Handler = ExportOutlook},
        {.Placement = R::Command, .Name = "ExportOutlookDefaultItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Default folder)"), .Tag = 1,
         .Handler = ExportOutlook},
        {.Placement = R::Command, .Name = "ExportOutlookCustomItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (C&ustom folder)..."), .Tag = 2,
         .Handler = ExportOutlook},
        {.Placement = R::Command, .Name = "ExportLotusItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&Lotus Notes to-do list..."), .Hidden = true},
        // The table exports show only in the report module's old export style.
        {.Placement = R::Command, .Name = "ExportCSVItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&CSV file..."),
         .FileTypes = "csv", .Tag = int(K::CSV), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportExcelItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Microsoft &Excel file..."), .FileTypes = "xls",
         .Tag = int(K::Excel), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportTextTabItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&Text file (tab-delimited)..."), .FileTypes = "txt",
         .Tag = int(K::TextTab), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportTextFixedItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Text file (fixed-size columns)..."), .FileTypes = "txt",
         .Tag = int(K::TextFixed), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportHTMLItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&HTML file..."), .FileTypes = "html", .Tag = int(K::HTML),
         .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportSYLKItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "SYLK file..."),
         .FileTypes = "slk|sylk", .Tag = int(K::SYLK), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportRTFItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "RTF file..."),
         .FileTypes = "rtf", .Tag = int(K::RTF), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportDIFItem",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "DIF (Data Interchange Format) file..."), .FileTypes = "dif",
         .Tag = int(K::DIF), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportXMLItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "&XML file..."),
         .FileTypes = "xml", .Tag = int(K::XML), .Hidden = true, .Handler = ExportTable},
        {.Placement = R::Command, .Name = "ExportDBFItem", .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "DBF file..."),
         .FileTypes = "dbf", .Tag = int(K::DBF), .Hidden = true, .Handler = ExportTable},

        // ---- the grid's pop-up menu ----
        {.Placement = R::Menu, .Name = "ToDoPopupMenu"},
        {.Placement = R::Menu, .Name = "LocationMenu", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Location")},
        {.Placement = R::Use, .Name = "LocPhoneItem", .Parent = "LocationMenu", .Radio = true},
        {.Placement = R::Use, .Name = "LocDiskItem", .Parent = "LocationMenu", .Radio = true},
        {.Placement = R::Menu, .Name = "MarkChangedMenu", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Mark as changed")},
        {.Placement = R::Use, .Name = "MarkChangedCurrentItem", .Parent = "MarkChangedMenu"},
        {.Placement = R::Use, .Name = "MarkChangedSelectedItem", .Parent = "MarkChangedMenu"},
        {.Placement = R::Use, .Name = "MarkChangedAllItem", .Parent = "MarkChangedMenu"},
        {.Placement = R::Menu, .Name = "SelectItem", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Select")},
        {.Placement = R::Use, .Name = "SelectDoneToDoItem", .Parent = "SelectItem"},
        {.Placement = R::Use, .Name = "SelectUndoneToDoItem", .Parent = "SelectItem"},
        {.Placement = R::Use, .Name = "SelectAllToDoItem", .Parent = "SelectItem"},
        {.Placement = R::Separator, .Parent = "ToDoPopupMenu"},
        {.Placement = R::Use, .Name = "CopyItem", .Parent = "ToDoPopupMenu"},
        {.Placement = R::Use, .Name = "PasteItem", .Parent = "ToDoPopupMenu"},
        {.Placement = R::Separator, .Parent = "ToDoPopupMenu"},
        {.Placement = R::Menu, .Name = "MIExpSel", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Export selected")},
        {.Placement = R::Separator, .Parent = "ToDoPopupMenu"},
        {.Placement = R::Menu, .Name = "CopyToPhoneMenu", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Copy to")},
        {.Placement = R::Menu, .Name = "MoveToPhoneMenu", .Parent = "ToDoPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Move to")},

        // ---- the import, export and print drop-downs ----
        {.Placement = R::Menu, .Name = "ImportMenu"},
        {.Placement = R::Use, .Name = "ImportOutlookSelectedItem", .Parent = "ImportMenu"},
        {.Placement = R::Use, .Name = "ImportOutlookDefaultItem", .Parent = "ImportMenu"},
        {.Placement = R::Use, .Name = "ImportOutlookCustomItem", .Parent = "ImportMenu"},
        {.Placement = R::Separator, .Parent = "ImportMenu"},
        {.Placement = R::Use, .Name = "ImportLotusItem", .Parent = "ImportMenu"},
        {.Placement = R::Use, .Name = "ImportCSVItem", .Parent = "ImportMenu"},
        {.Placement = R::Menu, .Name = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportOutlookSelectedItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportOutlookDefaultItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportOutlookCustomItem", .Parent = "ExportMenu"},
        {.Placement = R::Separator, .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportLotusItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportCSVItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportExcelItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportTextTabItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportTextFixedItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportHTMLItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportSYLKItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportRTFItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportDIFItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportXMLItem", .Parent = "ExportMenu"},
        {.Placement = R::Use, .Name = "ExportDBFItem", .Parent = "ExportMenu"},
        {.Placement = R::Menu, .Name = "PopupPrint"},

        // ---- the tool bar ----
        {.Placement = R::Use, .Name = "ReadButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "WriteButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "RestoreFromDeletedButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "AddButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "DeleteButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "ClearButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "UpButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "DownButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "LoadButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "SaveButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::DropDownButton, .Name = "ImportButton", .Parent = ToDoToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Import"), .Picture = 279, .DropDown = "ImportMenu"},
        {.Placement = R::DropDownButton, .Name = "ExportButton", .Parent = ToDoToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Export"), .Picture = 278, .DropDown = "ExportMenu"},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = ToDoToolBarName,
         .Caption = QT_TRANSLATE_NOOP("TToDoListForm", "Print"), .Picture = 47, .DropDown = "PopupPrint"},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "CopyButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "PasteButton", .Parent = ToDoToolBarName},
        {.Placement = R::Separator, .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "HelpButton", .Parent = ToDoToolBarName},
        {.Placement = R::Use, .Name = "SupportButton", .Parent = ToDoToolBarName},
    };
    // The caller gets a reference to the one shared list, which is const and lasts until the
    // program shuts down, so addresses of its rows stay valid. No row holds a form: the lambdas
    // capture nothing and get the form as an argument, so the same table can serve one
    // TToDoListForm after another. Anything that changes while the window is open, such as an
    // enabled state, has to be kept outside the rows.
    return rows;
}

namespace {

[[maybe_unused]] const bool ToDoTableRegistered = RegisterActionTable({.Window = "TToDoListForm", .Rows = &ToDoActionRows, .ToolBars = {ToDoToolBarName}});

} // namespace
