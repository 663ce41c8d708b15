#include "windows/messages/SMSEditActions.h"

#include "shell/ThemePictures.h"

const QList<const char *> &SMSEditMenuNames()
{
    static const QList<const char *> names = {"ShortMessagesPopupMenu"};
    return names;
}

const QList<TMessagesActionRow> &SMSEditActionRows()
{
    static const QList<TMessagesActionRow> rows = {
        {.Name = "btnSend", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Send message"), .Image = 62},
        {.Kind = TMessagesActionRow::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnWrite", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Write"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Write message to phone"), .Image = 119},
        {.Name = "btnSave", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save message"), .Image = 51},
        {.Kind = TMessagesActionRow::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnCut", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Cut"),
         .Image = tpCut},
        {.Name = "btnCopy", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy"),
         .Image = 59},
        {.Name = "btnPaste", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Paste"),
         .Image = 60},
        {.Kind = TMessagesActionRow::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnUndo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Undo"),
         .Image = tpUndo},
        {.Name = "btnRedo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Redo"),
         .Image = tpRedo},

        {.Name = "CutItem", .Parent = "ShortMessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Cut")},
        {.Name = "CopyItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Copy")},
        {.Name = "PasteItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Paste")},
        {.Kind = TMessagesActionRow::Separator, .Parent = "ShortMessagesPopupMenu"},
        {.Name = "SelectAllItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select All")},
    };
    return rows;
}

const QList<TMessagesActionRow> &SMSViewActionRows()
{
    static const QList<TMessagesActionRow> rows = {
        {.Name = "btnReply", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply"),
         .Image = 49},
        {.Kind = TMessagesActionRow::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnForward", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Image = 35},
        {.Kind = TMessagesActionRow::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnSaveToFile", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save to file"),
         .Image = 51},
        {.Name = "btnDelete", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete message"),
         .Image = 302},
        {.Name = "btnMove", .Parent = "ViewToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Move to another folder"), .Image = 304},
    };
    return rows;
}
