/*
 * Supplies the gallery window's commands as one constant table and registers it under the window's
 * class name. Command rows pair a fixed name and a parent with translatable texts and a handler
 * that acts on the form or on one of its command groups. Where a command depends on the window's
 * snapshot, its row carries TGalleryRule numbers, which GalleryRuleEnabled and GalleryRuleVisible
 * answer from the computed states, so the table holds no state itself. Enabling that does not come
 * from the snapshot goes through FollowEnabled, which looks rows up by name in a hash the caller
 * fills.
 */
#include "windows/gallery/GalleryActions.h"

#include "shell/ThemePictures.h"
#include "windows/gallery/GalleryActionRules.h"
#include "windows/gallery/GalleryUnit.h"

// Only the context is set here; the other members of the style keep the defaults of
// TActionTableStyle.
TActionTableStyle GalleryActionStyle()
{
    // The context has to equal the first argument of the QT_TRANSLATE_NOOP calls in the rows. That
    // macro only marks a text for extraction and yields the plain literal, so the real lookup
    // happens later by context and source text. With a different context Qt finds no translation
    // and falls back to the English source.
    return {.Context = "TGalleryForm"};
}

// Row names are keys for other code, not just labels. CreateReadMenu fetches ReadButton and the
// three read items by name, and OpenItem asks whether PlayButton is enabled before it plays a row,
// so renaming a row means changing those strings too. Menu rows stand before the rows that name
// them as Parent or DropDown, and a new row should keep that order.
const QList<TActionRow> &GalleryActionRows()
{
    using R = TActionRow;
    using F = TGalleryForm;
    // The parent of the tool bar's rows. The same text is written out again in ToolBars of the
    // registration below, and the two have to stay equal for these rows to belong to the
    // registered bar.
    constexpr const char *bar = "MainToolBar";
    // Built once, on the first call. A handler's int is the row's tag: choosing the flash card
    // row, with Tag 3, calls AddButtonClick(3), which passes 3 on as the location to write to.
    // Handlers without a use for it leave the parameter unnamed. A button and a menu item may
    // share a handler yet follow separate rules: SaveButton and SaveItem both call
    // SaveFiles(false) but use grSave and grSaveItem. Rows without a rule number keep 0, which is
    // no rule; SortButton thus starts hidden and has a rule for enabling only.
    static const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "ImagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "File commands")},
        {.Placement = R::Menu, .Name = "PopupExport", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Export")},
        {.Placement = R::Menu, .Name = "PopupPrint", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Print")},
        // Add's drop-down at the root: where the files go, by the tag.
        {.Placement = R::Menu, .Name = "AddPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Add to")},
        {.Name = "AddPhoneMemoryItem", .Parent = "AddPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Phone memory"), .Tag = 1,
         .Handler = [](F &f, int location) { f.AddButtonClick(location); }, .EnabledRule = grAdd},
        {.Name = "AddFlashCardItem", .Parent = "AddPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Flash card"),
         .Tag = 3, .Handler = [](F &f, int location) { f.AddButtonClick(location); }, .EnabledRule = grAdd},

        // ---- the tool bar; Add and the deletes change their pictures with
        // the media kind ----
        {.Name = "ReadButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Read from phone"), .Picture = 118,
         .Handler = [](F &f, int) { f.ReadInfoItemClick(); },
         .EnabledRule = grRead, .VisibleRule = grRead},
        {.Name = "UpButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Up"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Up one level"), .Picture = 195,
         .Handler = [](F &f, int) { f.FolderCommands().UpButtonClick(); },
         .EnabledRule = grUp, .VisibleRule = grUp},
        {.Name = "AddButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Add"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Add new image"), .Picture = 264,
         .Handler = [](F &f, int) { f.AddButtonPressed(); },
         .EnabledRule = grAdd, .VisibleRule = grAdd},
        {.Name = "NewFolderButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "New folder"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Create new folder"), .Picture = 309,
         .Handler = [](F &f, int) { f.FolderCommands().NewFolderButtonClick(); },
         .EnabledRule = grNewFolder, .VisibleRule = grNewFolder},
        {.Name = "DeleteButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Delete"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Delete selected images"), .Picture = 265,
         .Handler = [](F &f, int) { f.DeleteButtonClick(); },
         .EnabledRule = grDelete, .VisibleRule = grDelete},
        {.Name = "DeleteAllButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Delete all"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Delete ALL images"), .Picture = 266,
         .Handler = [](F &f, int) { f.DeleteAllButtonClick(); },
         .EnabledRule = grDeleteAll, .VisibleRule = grDeleteAll},
        {.Name = "SaveButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Save"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Save selected images"), .Picture = 51,
         .Handler = [](F &f, int) { f.SaveCommands().SaveFiles(false); },
         .EnabledRule = grSave, .VisibleRule = grSave},
        {.Name = "CopyButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Copy"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Copy to clipboard"), .Picture = 59,
         .Handler = [](F &f, int) { f.ShareCommands().CopyButtonClick(); },
         .EnabledRule = grCopy, .VisibleRule = grCopy},
        {.Name = "PasteButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Paste"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Paste from clipboard"), .Picture = 60,
         .Handler = [](F &f, int) { f.ShareCommands().PasteButtonClick(); },
         .EnabledRule = grPaste, .VisibleRule = grPaste},
        {.Name = "PlayButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Play"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Play"), .Picture = 299,
         .Handler = [](F &f, int) { f.PlayItemClick(); },
         .EnabledRule = grPlay, .VisibleRule = grPlay},
        {.Name = "ShowPreviewButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Preview"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Show preview panel"), .Picture = 350,
         .Handler = [](F &f, int) { f.ShowPreviewButtonClick(); },
         .EnabledRule = grShowPreview, .VisibleRule = grShowPreview},
        {.Name = "ViewModeButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Views"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Views"), .Picture = tpViewMode,
         .Handler = [](F &f, int) { f.Views().SwitchFilesView(); },
         .EnabledRule = grViewMode, .VisibleRule = grViewMode},
        {.Name = "SortButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Sort"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Sort by name"), .Picture = 65, .Hidden = true,
         .Handler = [](F &f, int) { f.Sort_DefClick(); }, .EnabledRule = grSort},
        {.Placement = R::DropDownButton, .Name = "BtnExport", .Parent = bar,
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Export"), .Picture = 278, .DropDown = "PopupExport"},
        {.Placement = R::DropDownButton, .Name = "BtnPrint", .Parent = bar,
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Print"), .Picture = 47, .DropDown = "PopupPrint"},
        // Help and web support close the bar, as in every window.
        {.Name = "HelpButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Help"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Help"), .Picture = 369,
         .Handler = [](F &f, int) { f.ShareCommands().HelpButtonClick(); }},
        {.Name = "SupportButton", .Parent = bar, .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Web support"),
         .Hint = QT_TRANSLATE_NOOP("TGalleryForm", "Web support"), .Picture = 83,
         .Handler = [](F &f, int) { f.ShareCommands().SupportButtonClick(); }},

        // ---- the file list's menu ----
        {.Name = "ReadCurrentFileItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read current image"),
         .Handler = [](F &f, int) { f.ReadCurrentBodyItemClick(); },
         .EnabledRule = grReadCurrentFileItem, .VisibleRule = grReadCurrentFileItem},
        {.Name = "ReadSelectedFilesItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read selected images"),
         .Handler = [](F &f, int) { f.ReadRowBodies(false); },
         .EnabledRule = grReadSelectedFilesItem, .VisibleRule = grReadSelectedFilesItem},
        {.Name = "ReadAllFilesItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read all images"),
         .Handler = [](F &f, int) { f.ReadRowBodies(true); },
         .EnabledRule = grReadAllFilesItem, .VisibleRule = grReadAllFilesItem},
        {.Name = "PlayItem", .Parent = "ImagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Play"),
         .Handler = [](F &f, int) { f.PlayItemClick(); },
         .EnabledRule = grPlayItem, .VisibleRule = grPlayItem},
        {.Name = "PreviewItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Show full-screen"),
         .Handler = [](F &f, int) { f.PreviewItemClick(); },
         .EnabledRule = grPreviewItem, .VisibleRule = grPreviewItem},
        {.Name = "SaveItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Save selected image(s)..."),
         .Handler = [](F &f, int) { f.SaveCommands().SaveFiles(false); },
         .EnabledRule = grSaveItem, .VisibleRule = grSaveItem},
        {.Name = "SaveAllItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Save all images..."),
         .Handler = [](F &f, int) { f.SaveCommands().SaveFiles(true); },
         .EnabledRule = grSaveAllItem, .VisibleRule = grSaveAllItem},
        {.Name = "EmailItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Send by e-mail..."),
         .Handler = [](F &f, int) { f.ShareCommands().EmailItemClick(); },
         .EnabledRule = grEmailItem, .VisibleRule = grEmailItem},
        {.Name = "CopyItem", .Parent = "ImagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Copy"),
         .Handler = [](F &f, int) { f.ShareCommands().CopyButtonClick(); },
         .EnabledRule = grCopyItem, .VisibleRule = grCopyItem},
        {.Name = "WallpaperItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Set as wallpaper"),
         .Handler = [](F &f, int) { f.WallpaperCommands().WallpaperItemClick(); },
         .EnabledRule = grWallpaperItem, .VisibleRule = grWallpaperItem},
        {.Name = "OperatorLogoItem", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Set as operator logo"),
         .Handler = [](F &f, int) { f.WallpaperCommands().OperatorLogoItemClick(); },
         .EnabledRule = grOperatorLogoItem, .VisibleRule = grOperatorLogoItem},
        // Filled by the report module.
        {.Placement = R::Menu, .Name = "MiExpSel", .Parent = "ImagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Export selected")},

        // ---- the folder tree's menu, with its design captions: the pop-up
        // renames some of them by the node and the kind ----
        {.Placement = R::Menu, .Name = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Folder commands")},
        {.Name = "OpenFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Open"),
         .Handler = [](F &f, int) { f.FoldersTreeDblClick(f.FocusedFolderNode()); }},
        {.Name = "ReadFolderInfoItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read folder information"),
         .Handler = [](F &f, int) { f.ReadFolderInfoItemClick(); }},
        {.Name = "ReadFolderFilesItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Read folder files"),
         .Handler = [](F &f, int) { f.ReadFolderFilesItemClick(); }},
        {.Name = "AddFilesItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Add files"),
         .Handler = [](F &f, int) { f.AddFilesItemClick(); }},
        {.Name = "NewFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "New folder..."),
         .Handler = [](F &f, int) { f.TreeNames().NewFolderItemClick(); }},
        {.Name = "RenameItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Rename..."),
         .Handler = [](F &f, int) { f.TreeNames().RenameItemClick(); }},
        {.Name = "DeleteItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Delete"),
         .Handler = [](F &f, int) { f.DeleteItemClick(); }},
        {.Name = "PropertiesFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TGalleryForm", "Properties"),
         .Handler = [](F &f, int) { f.TreeProperties().PropertiesFolderItemClick(); }},
    };
    // The list is a function-local static, so the returned reference, and pointers to its rows,
    // stay valid after the call. It is const because all callers share this one list; state that
    // changes at run time belongs to the built TActionTable, not to the rows.
    return rows;
}

namespace {

// The bool exists only so that its initialiser runs the registration during static initialisation;
// nothing reads it, hence maybe_unused. The row function is passed by address instead of being
// called, so this line does not build the list itself. The order of initialisation against statics
// in other source files is not fixed, so these arguments should not come to depend on such
// objects.
[[maybe_unused]] const bool GalleryTableRegistered = RegisterActionTable({.Window = "TGalleryForm", .Rows = &GalleryActionRows, .ToolBars = {"MainToolBar"}});

} // namespace

// The lookup goes from each row to the hash, so a name in the hash that matches no row has no
// effect, and an empty hash changes nothing. For example, a hash holding only BtnExport with false
// disables that button, while BtnPrint gets a rule with Enabled unset and stays as it was.
void FollowEnabled(TActionTable &table, const QHash<QByteArray, bool> &enabled)
{
    // The hash is captured by reference, which is valid only while this call runs. FollowRules
    // therefore has to use the callback before it returns; a callback kept for later would refer
    // to a hash the caller may already have destroyed, and would need a copy instead.
    table.FollowRules([&enabled](const TActionRow &row) {
        TActionTable::TRowRule rule;
        // Three cases have to stay apart: present with true, present with false, and absent.
        // Reading the hash with value() would give false for an absent name and so disable every
        // row the caller did not mention. The constFind call finds the entry without inserting
        // one.
        if (const auto on = enabled.constFind(row.Name); on != enabled.cend())
            rule.Enabled = *on;
        // For a name that was not found this is a default rule, which leaves the row alone. For a
        // found one only Enabled is filled in, so this path does not set the row's visibility.
        return rule;
    });
}
