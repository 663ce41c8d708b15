#include "windows/messages/MessageViewActions.h"

const QList<const char *> &MessageViewMenuNames()
{
    static const QList<const char *> names = {"ContentMenu", "FilesPopupMenu", "IVMenu"};
    return names;
}

const QList<TMessagesActionRow> &MessageViewActionRows()
{
    static const QList<TMessagesActionRow> rows = {
        // ---- the content bar ----
        {.Name = "btnReadContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Read content files"), .Image = 118},
        {.Name = "btnSaveContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save content item"), .Image = 51},
        {.Name = "btnRestoreContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete selected files (Ctrl+U)"), .Image = 55, .Hidden = true},
        {.Name = "btnDeleteContentItem", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete selected melodies (Del)"), .Image = 302, .Hidden = true},
        {.Kind = TMessagesActionRow::Separator, .Parent = "ContentTextToolBar"},
        {.Name = "btnPlay", .Parent = "ContentTextToolBar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Play"),
         .Image = 299},
        {.Name = "btnStopPlay", .Parent = "ContentTextToolBar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Stop"),
         .Image = 300},
        {.Name = "btnCopyToImages", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy to Images"), .Image = 264, .Hidden = true},
        {.Name = "btnCopyToMelodies", .Parent = "ContentTextToolBar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy to Melodies"), .Image = 273, .Hidden = true},

        // ---- the text views' menu ----
        {.Name = "CopyTextItem", .Parent = "ContentMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Copy")},
        {.Name = "SaveTextItem", .Parent = "ContentMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save Message As..."), .Tag = 1},
        {.Name = "SelectAllItem", .Parent = "ContentMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select All"),
         .Tag = 2},

        // ---- the parts list's menu ----
        {.Name = "ReadSelectedFilesItem", .Parent = "FilesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read selected files")},
        {.Name = "ReadAllFilesItem", .Parent = "FilesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read All files")},
        {.Name = "SaveAsFileItem", .Parent = "FilesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save As...")},

        // ---- the picture view's menu: the tags are the stretch modes ----
        {.Name = "ItmNoStretch", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "No stretch"),
         .Tag = 1, .Checkable = true},
        {.Name = "ItmShrink", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Shrink"), .Tag = 2,
         .Checkable = true, .Default = true},
        {.Name = "ItmScale", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Scale"), .Tag = 3,
         .Checkable = true},
        {.Name = "ItmFitWidth", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit by width"),
         .Tag = 4, .Checkable = true},
        {.Name = "ItmFitHeight", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit by height"),
         .Tag = 5, .Checkable = true},
        {.Name = "ItmFitWindow", .Parent = "IVMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fit the window"),
         .Tag = 6, .Checkable = true},
    };
    return rows;
}
