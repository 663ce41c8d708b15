/*
 * Opens short messages in the one shared editor and brings the window up to date when the editor
 * reports back. The commands get the editor from OpenEditor with its phone, connections and mode
 * set, load a message into it where there is one, and then show it. Editing and viewing also clear
 * the unread flag through MarkRead. The editor can be handed another phone between opening and
 * reporting, so both slots compare its phone with the shown one before they touch the window.
 */
#include "windows/messages/MessageOpenCommands.h"

#include "link/phone/Phone.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/Messages.h"
#include "windows/messages/SMSEditUnit.h"


namespace {

// The folder filter bits of the two folders a new message lands in.
constexpr int OutboxFilter = 8;
constexpr int DraftsFilter = 16;

// Both tests must hold: an entry in the e-mail category is turned down whatever its MTM kind.
bool IsShortMessage(const TMessageData &entry)
{
    return entry.Message.GetCategory() != mcEmail && entry.Message.GetMtmKind() == mmkSms;
}

} // namespace

TMessageOpenCommands::TMessageOpenCommands(IMessageOpenContext &context, TMessageReadCommands &reads,
                                           QObject *parent)
    : QObject(parent), context_(context), reads_(reads)
{
}

TShortMessageEditForm *TMessageOpenCommands::OpenEditor(int mode)
{
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    if (!editor) {
        // No parent: the editor outlives the window and frees itself.
        editor = new TShortMessageEditForm(context_.Shell());
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The instance may be left from an earlier opening, so phone and mode are set on every call,
    // before the buttons are updated.
    editor->SetPhone(context_.ShownPhone());
    // An editor that is opened again still has this connection; UniqueConnection keeps one folder
    // change from being answered twice.
    connect(editor, &TShortMessageEditForm::FolderNodeChanged, this, &TMessageOpenCommands::EditorFolderChanged,
            Qt::UniqueConnection);
    // Another window may be listening already; then this one stays out.
    if (!editor->HasChangeListener())
        connect(editor, &TShortMessageEditForm::OnChanged, this, &TMessageOpenCommands::EditorChanged);
    editor->SetEditMode(mode);
    editor->UpdateButtons();
    return editor;
}

void TMessageOpenCommands::NewSMSItemClick()
{
    IPhone *phone = context_.ShownPhone();
    // Only a running transaction blocks a new message; with no phone shown the editor still opens.
    if (phone && phone->InTransaction())
        return;
    TShortMessageEditForm *editor = OpenEditor(TShortMessageEditForm::NewMode);
    editor->show();
    editor->raise();
}

// For State 0 or 2 the phone is asked first, and the entry changes only when SetEntryFlags returns
// 1, so a refusal or a missing connection leaves it unread. For State 1 no request goes out: with
// alsoLocalOnly the flag is cleared here, connected or not, and without it the result is false. So
// viewing clears a State 1 message, while editing leaves it unread.
bool TMessageOpenCommands::MarkRead(TMessageData &entry, bool alsoLocalOnly)
{
    IPhone *phone = context_.ShownPhone();
    T7650Messages *messages = context_.ShownMessages();
    if (!messages || !entry.Message.UnreadFlag)
        return false;
    const bool connected = phone && phone->IsConnected();
    if (connected && (entry.State == 0 || entry.State == 2)) {
        if (messages->SetEntryFlags(entry.Message.Id, false, true) != 1)
            return false;
    } else if (!(alsoLocalOnly && entry.State == 1)) {
        return false;
    }
    entry.Message.UnreadFlag = false;
    entry.Modified = true;
    entry.Saved = false;
    context_.UpdateFolderNode(entry.ParentId);
    return true;
}

void TMessageOpenCommands::EditButtonClick()
{
    IPhone *phone = context_.ShownPhone();
    if (!phone || !phone->IsConnected() || phone->InTransaction())
        return;
    context_.EndCellEdit();
    TMessageData *entry = context_.FocusedMessage();
    if (!entry || !IsShortMessage(*entry))
        return;
    TShortMessageEditForm *editor = OpenEditor(TShortMessageEditForm::EditMode);
    editor->LoadMessage(entry);
    editor->show();
    editor->raise();
    // The message is marked read right here, so the timer has nothing left to do for it.
    context_.StopReadTimer();
    MarkRead(*entry, false);
    context_.RepaintMessage(entry);
}

void TMessageOpenCommands::MsgFilesGridDblClick()
{
    // Editing wins whenever its command is enabled; what follows is the read-only way.
    if (context_.CommandEnabled("EditButton")) {
        EditButtonClick();
        return;
    }
    context_.EndCellEdit();
    TMessageData *entry = context_.FocusedMessage();
    if (!entry)
        return;
    const int mtm = entry->Message.GetMtmKind();
    if (mtm == mmkSms) {
        TShortMessageEditForm *editor = OpenEditor(TShortMessageEditForm::ViewMode);
        editor->ListNode = entry;
        // The cast gives null when the window is not a TMessagesForm.
        editor->ListWindow = qobject_cast<TMessagesForm *>(context_.Window());
        editor->LoadMessage(entry);
        editor->show();
        editor->raise();
        context_.StopReadTimer();
        MarkRead(*entry, true);
        context_.RepaintMessage(entry);
        context_.UpdateStatusBar();
    } else if (mtm == mmkMms || mtm == mmkInfrared || mtm == mmkBluetooth) {
        const T7650Messages *messages = context_.ShownMessages();
        // Reading starts only while the content is unread. Kinds not named here, such as e-mail,
        // do nothing on a double click.
        if (messages && !IsContentRead(*messages, *entry))
            reads_.ReadCurrentMessageItemClick();
    }
}

void TMessageOpenCommands::EditorFolderChanged(TShortMessageEditForm *editor, qint32 folderId)
{
    if (editor && editor->Phone() == context_.ShownPhone())
        context_.UpdateFolderNode(folderId);
}

void TMessageOpenCommands::EditorChanged(TShortMessageEditForm *editor, int kind)
{
    if (editor && editor->Phone() == context_.ShownPhone()) {
        // On page 0 the folders are filled again. On another page the message list is refilled
        // only for a created message under filter 8 or 16; under filter 1, say, just the counts
        // and commands follow.
        if (kind != TShortMessageEditForm::MessageSaved) {
            if (context_.ShownPage() == 0) {
                context_.FillFolders(true);
            } else if (kind == TShortMessageEditForm::MessageCreated &&
                       (context_.ShownFolderFilter() == OutboxFilter || context_.ShownFolderFilter() == DraftsFilter)) {
                context_.FillMessages(true);
            }
            context_.UpdateCounts();
            context_.UpdateCommands();
        } else if (context_.ShownPage() == 1) {
            context_.ShowFocusedMessage();
            context_.FocusMessageList();
        }
    }
    // One report only: the window listens again when it opens the editor.
    if (editor)
        disconnect(editor, &TShortMessageEditForm::OnChanged, this, nullptr);
}
