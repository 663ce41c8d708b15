/*
 * Carries a send from the button to the box that tells its outcome. SendButtonClick checks phone,
 * selection and link, puts its questions, and then works inside a TSendingPhase, which keeps the
 * wait window, cursor and busy state up until its scope closes. Both the Outbox and the Drafts
 * branch end in SendOutboxEntry, whose TStoredSend result decides whether the outbox watch is
 * touched and which text StoredSendText gives. Folder nodes and rows are refreshed from the ids
 * taken at the start, because a move can replace the entry that was selected.
 */
#include "windows/messages/MessageSendCommands.h"

#include "link/phone/Phone.h"
#include "link/transport/BasicReader.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/Main.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageRowOperations.h"
#include "windows/messages/WaitAnimSave.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// The wait window, the hourglass and the shell's busy phase of one send,
// ended on every path.
class TSendingPhase
{
public:
    TSendingPhase(IShellHost &shell, QWidget *owner, const QString &text) : shell_(shell)
    {
        shell_.BeginBusy(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        wait_ = new TWaitAnimSaveForm(owner);
        wait_->SetMode(TWaitAnimSaveForm::Sending);
        wait_->SetText(text);
        wait_->CenterOnOwner();
        wait_->show();
        // show() leaves the painting to the event loop; repaint() draws the window now, before the
        // send that follows keeps this thread occupied.
        wait_->repaint();
    }
    // Undoes the constructor's steps in reverse: window, cursor, busy phase. Qt stacks override
    // cursors, so each one set must be restored exactly once or the hourglass stays.
    ~TSendingPhase()
    {
        HideWait();
        QApplication::restoreOverrideCursor();
        shell_.EndBusy();
    }
    // A copy would run the destructor twice and so restore the cursor and end the busy phase once
    // too often.
    TSendingPhase(const TSendingPhase &) = delete;
    TSendingPhase &operator=(const TSendingPhase &) = delete;

    // Before a message box, so the box is not hidden behind it.
    void HideWait()
    {
        // Runs at most once with effect: after the clear below, the destructor's own call finds a
        // null pointer and does nothing.
        if (wait_)
            wait_->Finish();
        wait_.clear();
    }

private:
    IShellHost &shell_;
    // A QPointer turns null if the form is destroyed elsewhere, so HideWait does not call Finish
    // on a dead window.
    QPointer<TWaitAnimSaveForm> wait_;
};

} // namespace

bool AskBeforeSending(QWidget *parent)
{
    if (!PromptBillableEvents)
        return true;
    // The box's state is kept whichever button closes the question.
    return MessageDlgWithCheckBox(TMessageSendCommands::tr("Warning"),
                                  TMessageSendCommands::tr("Zandrel will now send message. This may result in a "
                                                           "charge to your phone bill. Do you wish to continue?"),
                                  TMessageSendCommands::tr("Prompt for billable events in future"),
                                  PromptBillableEvents, TMsgDlgBtn::Yes | TMsgDlgBtn::No, parent)
           == TModalResult::Yes;
}

TStoredSend SendOutboxEntry(T7650Messages &messages, TMessageData &entry, const QString &description,
                            const QString &details)
{
    // Sent and FoundSending go on to the outbox watch. Refused, InDoubt and FoundSent return right
    // after the send, with the entry's state and the watch untouched.
    const qint32 id = entry.Message.Id;
    const TStoredSend result = messages.SendStoredEntry(id);
    if (result != TStoredSend::Sent && result != TStoredSend::FoundSending)
        return result;
    // The guard starts after SendStoredEntry has returned and covers the state query and the
    // update of the watch.
    TBusyGuard busy(messages.Transport());
    quint8 state = 0;
    // Without an answer the message is neither updated nor watched.
    if (messages.GetSendingState(id, state) != msgStatusOk)
        return result;
    entry.Message.SendingState = state;
    // An id that already stands in the watch gets its new state in place; AddMessage is reached
    // only when the loop finds none, so a repeated send adds no second line for the same message.
    for (int i = 0; i < messages.Outbox.GetCount(); ++i) {
        const std::optional<TOutboxMessage> queued = messages.Outbox.GetMessage(i);
        if (queued && queued->EntryId == id) {
            messages.Outbox.SetSendingState(i, state);
            return result;
        }
    }
    messages.Outbox.AddMessage(id, description, state, details);
    return result;
}

QString StoredSendText(TStoredSend result)
{
    // Sent leaves the switch for the empty string at the end, which callers read as nothing to
    // tell.
    switch (result) {
    case TStoredSend::Sent:
        break;
    case TStoredSend::Refused:
        return TMessageSendCommands::tr("Message sending failed! Try again after a time.");
    case TStoredSend::InDoubt:
        return TMessageSendCommands::tr("Connection lost. The message may have been sent.\nThe Outbox and Sent "
                                        "folders are read again at the next connection; sent again, a message the "
                                        "phone holds is not sent twice.");
    case TStoredSend::FoundSent:
        return TMessageSendCommands::tr("The message was found in Sent: the phone sent it before the connection "
                                        "was lost. It was not sent again.");
    case TStoredSend::FoundSending:
        return TMessageSendCommands::tr("The message was found in the Outbox, taken for sending before the "
                                        "connection was lost. It was not sent again.");
    }
    return QString();
}

TMessageSendCommands::TMessageSendCommands(IMessageRowsContext &context) : context_(context)
{
}

void TMessageSendCommands::SendButtonClick()
{
    IPhone *phone = context_.ShownPhone();
    T7650Messages *messages = context_.ShownMessages();
    if (!phone || !phone->IsConnected() || !messages)
        return;
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (selected.isEmpty())
        return;
    TMessageData *entry = selected.first();
    // Copied before the move: MoveMessageEntries may drop the draft's entry, and the watch text
    // and the row removal still need these values afterwards.
    const qint32 id = entry->Message.Id;
    const QString description = entry->Message.Description;
    const QString details = entry->Message.Details;
    IShellHost &shell = context_.Shell();
    const TBasicReader *link = messages->Transport();
    // Checked before the questions, so the user is not asked about a charge for a send that a busy
    // link or an open transaction would not allow.
    if (!link || link->Busy || phone->InTransaction()) {
        shell.ShowMessageBox(QMessageBox::Warning, tr("Phone is busy. Try again after a time."), QMessageBox::Ok);
        return;
    }
    const int folderKind = messages->GetFolderKind(*entry);
    const bool sendable = folderKind == mfkOutbox || folderKind == mfkDrafts;
    // A send of this very message lost its answer, and a connection since
    // found it sent (the list may still show it waiting, after a restart):
    // sent again only when the user says so.
    if (sendable && messages->IsSendFound(id)) {
        if (shell.ShowMessageBox(QMessageBox::Warning,
                                 tr("This message may already have been sent: an earlier send of it was cut off, "
                                    "and the phone was then found to have sent it. Send it again?"),
                                 int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
            != QMessageBox::Yes)
            return;
        // Reached only after Yes; with any other answer the method has returned and what is known
        // of the earlier send stays.
        messages->ForgetWriteInDoubt(id);
    }
    if (sendable && !AskBeforeSending(context_.Window()))
        return;
    const QString failed = tr("Message sending failed! Try again after a time.");
    {
        TSendingPhase phase(shell, context_.Window(), tr(" Sending short message... Wait, please."));
        // Takes the wait window down before its box. A refusal is shown as an error, a lost
        // connection as a warning, and the two found results as plain information; Sent shows
        // nothing.
        const auto tell = [&](TStoredSend result) {
            if (result == TStoredSend::Sent)
                return;
            phase.HideWait();
            shell.ShowMessageBox(result == TStoredSend::Refused ? QMessageBox::Critical
                                 : result == TStoredSend::InDoubt ? QMessageBox::Warning
                                                                  : QMessageBox::Information,
                                 StoredSendText(result), QMessageBox::Ok);
        };
        if (folderKind == mfkOutbox) {
            tell(SendOutboxEntry(*messages, *entry, description, details));
            context_.UpdateFolderNode(msgOutboxId);
        } else if (folderKind == mfkDrafts) {
            // The move leaves no draft behind on the phone. The draft's
            // entry may go with the move (a copy listed since a cut takes
            // its place): the moved message is found by its new id.
            bool inDoubt = false;
            bool copiedOnly = false;
            qint32 movedId = 0;
            MoveMessageEntries(*messages, entry, msgOutboxId, &copiedOnly, &inDoubt, &movedId);
            // The new id must both resolve to an entry and lie under the Outbox before anything is
            // sent. This test comes first, so copiedOnly and inDoubt matter only when no such
            // entry was found.
            TMessageData *moved = movedId != 0 ? messages->FindEntry(movedId) : nullptr;
            if (moved && moved->ParentId == msgOutboxId) {
                // The draft has left Drafts whatever the send does: a
                // refused one waits in the Outbox.
                const TStoredSend sent = SendOutboxEntry(*messages, *moved, description, details);
                context_.UpdateFolderNode(msgDraftsId);
                context_.UpdateFolderNode(msgOutboxId);
                // The list may hold the message under either id. If draft 100 became Outbox
                // message 205, rows for both 100 and 205 are removed, and this happens before the
                // box opens so the list behind it is already right.
                context_.RemoveMessageRows({id, movedId});
                tell(sent);
            } else if (copiedOnly) {
                // The phone kept the draft beside its copy: nothing is sent
                // from a copy the draft still stands beside. Asked again,
                // the draft goes and that copy is sent.
                phase.HideWait();
                context_.UpdateFolderNode(msgOutboxId);
                shell.ShowMessageBox(QMessageBox::Warning,
                                     tr("The phone copied the message to the Outbox but kept it in Drafts as well; "
                                        "it was not sent. Send it again to finish."),
                                     QMessageBox::Ok);
            } else if (inDoubt) {
                phase.HideWait();
                shell.ShowMessageBox(QMessageBox::Warning,
                                     tr("Connection lost. The message may have been moved to the Outbox, but it was "
                                        "not sent. The Drafts and Outbox folders are read again at the next "
                                        "connection; sent again, the message goes once."),
                                     QMessageBox::Ok);
            } else {
                // Neither moved, copied nor in doubt: the move failed outright and the draft was
                // not sent.
                phase.HideWait();
                shell.ShowMessageBox(QMessageBox::Critical, failed, QMessageBox::Ok);
            }
        }
    }
    // The inner block has closed by now, so the wait window and the hourglass are gone before the
    // list takes the focus.
    context_.FocusMessageList();
}
