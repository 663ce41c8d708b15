/*
 * Describes the short-message editor's toolbars and text menu as rows of data and registers them
 * as two action tables, one for editing and one for viewing. A row names its parent bar or menu,
 * its texts and picture, the rules for its state and a handler that calls a method of the editor.
 * The handlers capture nothing and receive the editor as an argument, so one table can serve
 * several editors.
 */
#include "windows/messages/SMSEditActions.h"

#include "shell/ThemePictures.h"
#include "windows/messages/SMSEditUnit.h"

// Cut, Copy and Paste stand here twice, on the bar and in the text menu. Both rows call the same
// editor method but have separate rules, for example serSelection for btnCut and serCutItem for
// CutItem, so a change to one rule doesn't reach the other. Write and Send share serNewMessage
// while Save has serStoredMessage.
const QList<TActionRow> &SMSEditActionRows()
{
    using R = TActionRow;
    using E = TShortMessageEditForm;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. QT_TRANSLATE_NOOP only marks a text for translation under "TMessagesForm" and stores
    // the source text; a tr() call here would fix the language of the first call.
    static const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Message text")},
        {.Name = "btnSend", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Send message"), .Picture = 62,
         .Handler = [](E &e, int) { e.btnSendClick(); }, .EnabledRule = serSending, .VisibleRule = serNewMessage},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnWrite", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Write"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Write message to phone"), .Picture = 119,
         .Handler = [](E &e, int) { e.btnWriteClick(); }, .EnabledRule = serSending, .VisibleRule = serNewMessage},
        {.Name = "btnSave", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save message"), .Picture = 51,
         .Handler = [](E &e, int) { e.btnSaveClick(); }, .EnabledRule = serSave, .VisibleRule = serStoredMessage},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnCut", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Cut"),
         .Picture = tpCut,
         .Handler = [](E &e, int) { e.CutText(); }, .EnabledRule = serSelection},
        {.Name = "btnCopy", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Copy"),
         .Picture = 59,
         .Handler = [](E &e, int) { e.CopyText(); }, .EnabledRule = serSelection},
        {.Name = "btnPaste", .Parent = "SMSToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Paste"),
         .Picture = 60,
         .Handler = [](E &e, int) { e.PasteText(); }, .EnabledRule = serPaste},
        {.Placement = R::Separator, .Parent = "SMSToolbar"},
        {.Name = "btnUndo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Undo"),
         .Picture = tpUndo,
         .Handler = [](E &e, int) { e.UndoText(); }, .EnabledRule = serUndo},
        {.Name = "btnRedo", .Parent = "SMSToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Redo"),
         .Picture = tpRedo,
         .Handler = [](E &e, int) { e.RedoText(); }, .EnabledRule = serRedo},

        {.Name = "CutItem", .Parent = "ShortMessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Cut"),
         .Handler = [](E &e, int) { e.CutText(); }, .EnabledRule = serCutItem},
        {.Name = "CopyItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Copy"),
         .Handler = [](E &e, int) { e.CopyText(); }, .EnabledRule = serCopyItem},
        {.Name = "PasteItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Paste"),
         .Handler = [](E &e, int) { e.PasteText(); }, .EnabledRule = serPasteItem},
        {.Placement = R::Separator, .Parent = "ShortMessagesPopupMenu"},
        {.Name = "SelectAllItem", .Parent = "ShortMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select All"),
         .Handler = [](E &e, int) { e.SelectAllText(); }, .EnabledRule = serSelectAllItem},
    };
    return rows;
}

// The viewing bar's rows work on the message as a whole: reply, forward, save to a file, delete
// and move. Only btnDelete has an enabling rule, and no row has a visibility rule. As in the
// editing table, the rows are built once and returned by reference.
const QList<TActionRow> &SMSViewActionRows()
{
    using R = TActionRow;
    using E = TShortMessageEditForm;
    static const QList<TActionRow> rows = {
        {.Name = "btnReply", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply"),
         .Picture = 49,
         .Handler = [](E &e, int) { e.btnReplyClick(); }},
        {.Placement = R::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnForward", .Parent = "ViewToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Picture = 35,
         .Handler = [](E &e, int) { e.btnForwardClick(); }},
        {.Placement = R::Separator, .Parent = "ViewToolbar"},
        {.Name = "btnSaveToFile", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save to file"),
         .Picture = 51,
         .Handler = [](E &e, int) { e.btnSaveToFileClick(); }},
        {.Name = "btnDelete", .Parent = "ViewToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete message"),
         .Picture = 302,
         .Handler = [](E &e, int) { e.btnDeleteClick(); }, .EnabledRule = serDelete},
        {.Name = "btnMove", .Parent = "ViewToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Move to another folder"), .Picture = 304,
         .Handler = [](E &e, int) { e.btnMoveClick(); }},
    };
    return rows;
}

namespace {

// The initialiser does the registering while the program's static objects are set up; the bool
// merely gives it a place to run and isn't read. It passes the function's address instead of the
// rows themselves.
[[maybe_unused]] const bool SMSEditTableRegistered =
    RegisterActionTable({.Window = "TSMSEditForm", .Rows = &SMSEditActionRows, .ToolBars = {"SMSToolbar"}});
// Registered under a name of its own, "TSMSEditForm view", which keeps it distinct from the
// editing table although the handlers of both take the same editor class.
[[maybe_unused]] const bool SMSViewTableRegistered =
    RegisterActionTable({.Window = "TSMSEditForm view", .Rows = &SMSViewActionRows, .ToolBars = {"ViewToolbar"}});

} // namespace
