/*
 * Describes the message view's pop-up menus, content bar and menu items as rows of data, and
 * registers that table while the program's statics are initialised. A row ties a name and a parent
 * to its text, its picture or tag, its handler and the rules for enabling or showing it. Handlers
 * hold no state: they get the view as an argument and either call it, go through its
 * `ReadCommands()`, or emit one of its signals so that the window holding the view does the work
 * on folders and files.
 */
#include "windows/messages/MessageViewActions.h"

#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessageView.h"

// The list is built on the first call and the same object is returned on later ones, so a
// reference to it stays good until the program's statics are destroyed. Being local to the
// function, it is also complete for a caller that runs during static initialisation, whatever
// order the source files are initialised in.
const QList<TActionRow> &MessageViewActionRows()
{
    using R = TActionRow;
    using V = TMessageView;
    // Designated initialisers must follow the order in which `TActionRow` declares its fields, so
    // a new row keeps the order seen here. `Parent` is plain text that the compiler doesn't check
    // against the menu and toolbar names. `QT_TRANSLATE_NOOP` only marks a text and leaves it
    // untranslated; its lookup needs the context "TMessagesForm", not this view's class name.
    // Several rows can share one action under different rules: `btnSaveContentItem`,
    // `SaveTextItem` and `SaveAsFileItem` all emit `SaveContentRequested`. In `IVMenu` the tag
    // picks the mode, so `ItmScale` stands for `SetStretchModeByTag(3)`.
    static const QList<TActionRow> rows = {
        // ---- the pop-up menus ----
        {.Placement = R::Menu, .Name = "ContentMenu"},
        {.Placement = R::Menu, .Name = "FilesPopupMenu"},
        {.Placement = R::Menu, .Name = "IVMenu"},

        // ---- the content bar ----
        {.Name = "btnReadContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Read content files"), .Picture = 118,
         .Handler = [](V &v, int) { v.ReadCommands().ReadAllFilesItemClick(); }, .EnabledRule = mvrReadContent},
        {.Name = "btnSaveContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save content item"), .Picture = 51,
         .Handler = [](V &v, int) { Q_EMIT v.SaveContentRequested(); }, .EnabledRule = mvrSaveContent},
        {.Name = "btnRestoreContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete selected files (Ctrl+U)"), .Picture = 55, .Hidden = true,
         .Handler = [](V &v, int) { Q_EMIT v.RestoreContentRequested(); }, .EnabledRule = mvrRestoreContent,
         .VisibleRule = mvrRestoreContent},
        {.Name = "btnDeleteContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete selected melodies (Del)"), .Picture = 302, .Hidden = true,
         .Handler = [](V &v, int) { Q_EMIT v.DeleteContentRequested(); }, .EnabledRule = mvrNever,
         .VisibleRule = mvrNever},
        {.Placement = R::Separator, .Parent = "ContentTextToolBar"},
        {.Name = "btnPlay", .Parent = "ContentTextToolBar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Play"),
         .Picture = 299,
         .Handler = [](V &v, int) { v.PlayClick(); }, .EnabledRule = mvrPlay},
        {.Name = "btnStopPlay", .Parent = "ContentTextToolBar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Stop"),
         .Picture = 300,
         .Handler = [](V &v, int) { v.StopPlayClick(); }, .EnabledRule = mvrStopPlay},
        {.Name = "btnCopyToImages", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy to Images"), .Picture = 264, .Hidden = true},
        {.Name = "btnCopyToMelodies", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy to Melodies"), .Picture = 273, .Hidden = true},

        // ---- the text views' menu ----
        {.Name = "CopyTextItem", .Parent = "ContentMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Copy"),
         .Handler = [](V &v, int) { v.CopyTextItemClick(); }, .EnabledRule = mvrCopyText},
        {.Name = "SaveTextItem", .Parent = "ContentMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save Message As..."), .Tag = 1,
         .Handler = [](V &v, int) { Q_EMIT v.SaveContentRequested(); }, .EnabledRule = mvrSaveText},
        {.Name = "SelectAllItem", .Parent = "ContentMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select All"),
         .Tag = 2,
         .Handler = [](V &v, int) { v.SelectAllItemClick(); }, .EnabledRule = mvrSelectAllText},

        // ---- the parts list's menu ----
        {.Name = "ReadSelectedFilesItem", .Parent = "FilesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read selected files"),
         .Handler = [](V &v, int) { v.ReadCommands().ReadSelectedFilesItemClick(); },
         .EnabledRule = mvrReadSelectedFiles},
        {.Name = "ReadAllFilesItem", .Parent = "FilesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read All files"),
         .Handler = [](V &v, int) { v.ReadCommands().ReadAllFilesItemClick(); }, .EnabledRule = mvrReadAllFiles},
        {.Name = "SaveAsFileItem", .Parent = "FilesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save As..."),
         .Handler = [](V &v, int) { Q_EMIT v.SaveContentRequested(); }, .EnabledRule = mvrSaveAsFile},

        // ---- the picture view's menu: the tags are the stretch modes ----
        {.Name = "ItmNoStretch", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "No stretch"),
         .Tag = 1, .Checkable = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
        {.Name = "ItmShrink", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Shrink"), .Tag = 2,
         .Checkable = true, .Default = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
        {.Name = "ItmScale", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Scale"), .Tag = 3,
         .Checkable = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
        {.Name = "ItmFitWidth", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit by width"),
         .Tag = 4, .Checkable = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
        {.Name = "ItmFitHeight", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit by height"),
         .Tag = 5, .Checkable = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
        {.Name = "ItmFitWindow", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit the window"),
         .Tag = 6, .Checkable = true,
         .Handler = [](V &v, int tag) { v.SetStretchModeByTag(tag); }},
    };
    return rows;
}

namespace {

// The bool exists for its initialiser, which makes the registration run without an explicit call;
// `maybe_unused` quiets the warning about a variable that isn't read. The function's address is
// passed, not the list, so the rows needn't be built yet. `ContentTextToolBar` is named here
// because, unlike the three menus, it has no row of its own, though the content bar's rows use it
// as their parent.
[[maybe_unused]] const bool MessageViewTableRegistered = RegisterActionTable({.Window = "TMessageView", .Rows = &MessageViewActionRows, .ToolBars = {"ContentTextToolBar"}});

} // namespace
