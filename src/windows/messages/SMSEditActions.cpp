#include "windows/messages/SMSEditActions.h"

#include "shell/ThemePictures.h"

const QList<TActionRow> &SMSEditActionRows()
{
    using R = TActionRow;
    static const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Message text")},
        {.Name = "btnSend", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Send message"), .Picture = 62},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnWrite", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Write"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Write message to phone"), .Picture = 119},
        {.Name = "btnSave", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save message"), .Picture = 51},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnCut", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Cut"),
         .Picture = tpCut},
        {.Name = "btnCopy", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy"),
         .Picture = 59},
        {.Name = "btnPaste", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Paste"),
         .Picture = 60},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnUndo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Undo"),
         .Picture = tpUndo},
        {.Name = "btnRedo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Redo"),
         .Picture = tpRedo},

        {.Name = "CutItem", .Parent = "ShortMessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Cut")},
        {.Name = "CopyItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Copy")},
        {.Name = "PasteItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Paste")},
        {.Placement = R::Separator, .Parent = "ShortMessagesPopupMenu"},
        {.Name = "SelectAllItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select All")},
    };
    return rows;
}

const QList<TActionRow> &SMSViewActionRows()
{
    using R = TActionRow;
    static const QList<TActionRow> rows = {
        {.Name = "btnReply", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply"),
         .Picture = 49},
        {.Placement = R::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnForward", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Picture = 35},
        {.Placement = R::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnSaveToFile", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save to file"),
         .Picture = 51},
        {.Name = "btnDelete", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete message"),
         .Picture = 302},
        {.Name = "btnMove", .Parent = "ViewToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Move to another folder"), .Picture = 304},
    };
    return rows;
}

namespace {

[[maybe_unused]] const bool SMSEditTableRegistered =
    RegisterActionTable({.Window = "TSMSEditForm", .Rows = &SMSEditActionRows, .ToolBars = {"SMSToolbar"}});
[[maybe_unused]] const bool SMSViewTableRegistered =
    RegisterActionTable({.Window = "TSMSEditForm view", .Rows = &SMSViewActionRows, .ToolBars = {"ViewToolbar"}});

} // namespace
