// The editor's commands that change the phone: Write, Send and Save, and
// what they share (the busy phase, the wait window, the new entry brought
// into the local tree).

#include "windows/messages/SMSEditUnit.h"

#include "link/phone/Phone.h"
#include "link/transport/BasicReader.h"
#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageSendCommands.h"
#include "windows/messages/WaitAnimSave.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QToolBar>

namespace {

// The context of this file's texts in the language files.
struct EditorCommandTexts
{
    Q_DECLARE_TR_FUNCTIONS(TShortMessageEditForm)
};

QString BusyText()
{
    return EditorCommandTexts::tr("Phone is busy. Try again after a time.");
}

// The phone refused what was sent to it; the text stays in the editor.
QString CreateFailedText()
{
    return EditorCommandTexts::tr("Message creating failed! Try again after a time.");
}

// The message is in the Outbox, but the phone would not send it.
QString SendFailedText()
{
    return EditorCommandTexts::tr("Message sending failed! Try again after a time.");
}

// The link went before the phone's last answer: the message may be there.
QString SentInDoubtText()
{
    return EditorCommandTexts::tr("Connection lost. The message may have been sent.\nThe Outbox and Sent folders "
                                  "are read again at the next connection; sent again, a message the phone holds "
                                  "is not sent twice.");
}

// Send again of a message whose answer was lost: the phone had it already.
QString FoundSentText(TWrittenMessage held)
{
    return held == TWrittenMessage::Sent
               ? EditorCommandTexts::tr("The message was found in Sent: the phone sent it before the connection was "
                                        "lost. It was not sent again.")
               : EditorCommandTexts::tr("The message was found in the Outbox, taken for sending before the "
                                        "connection was lost. It was not sent again.");
}

QString WrittenInDoubtText()
{
    return EditorCommandTexts::tr("Connection lost. The message may have been written to Drafts.\nThe Drafts folder "
                                  "is read again at the next connection; written again, a message the phone holds "
                                  "is not written twice.");
}

// The state a message the phone took for sending is watched in.
constexpr quint8 SendAccepted = 2;
// CreateShortMessage's code for a last answer lost with the link.
constexpr int WriteInDoubtCode = 7;

} // namespace

bool TShortMessageEditForm::TransportBusy() const
{
    if (!phone_)
        return false;
    const T7650Messages *messages = PhoneMessages(*phone_);
    const TBasicReader *link = messages ? messages->Transport() : nullptr;
    return phone_->InTransaction() || (link && link->Busy);
}

void TShortMessageEditForm::ShowWaitWindow(int mode)
{
    waitWindow_ = new TWaitAnimSaveForm(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    waitWindow_->SetMode(mode);
    waitWindow_->SetText(EditorCommandTexts::tr("Creating short message... Wait, please."));
    waitWindow_->CenterOnOwner();
    waitWindow_->show();
    waitWindow_->repaint();
}

void TShortMessageEditForm::CloseWaitWindow()
{
    setEnabled(true);
    if (!waitWindow_)
        return;
    QApplication::restoreOverrideCursor();
    waitWindow_->Finish();
    waitWindow_.clear();
}

bool TShortMessageEditForm::CreateOnPhone(bool send, int &errorCode)
{
    errorCode = 0;
    T7650Messages *messages = phone_ ? PhoneMessages(*phone_) : nullptr;
    if (!messages)
        return false;
    host_.BeginBusy(false);
    const bool created = messages->CreateShortMessage(TargetFolder, send, Unicode, DeliveryReport, Validity,
                                                      RecipientNumbers, RecipientNames, Body, CentreNumber,
                                                      CentreName, Details, Description, errorCode, NewEntryId,
                                                      NewEntrySize);
    host_.EndBusy();
    return created;
}

bool TShortMessageEditForm::AddCreatedEntry(qint32 entryId, qint32 folderId)
{
    T7650Messages *messages = phone_ ? PhoneMessages(*phone_) : nullptr;
    if (!messages || !phone_->IsConnected() || TransportBusy())
        return false;
    bool added = false;
    std::unique_ptr<TMessageData> record;
    if (messages->ReadEntry(entryId, record) == msgStatusOk && record &&
        messages->AddOrUpdateEntry(std::move(record), true) >= 0) {
        if (TMessageData *folder = messages->FindEntry(folderId)) {
            folder->Children.AddUnique(entryId);
            folder->ChildCount = quint16(folder->Children.Count());
        }
        added = true;
    }
    Q_EMIT OnChanged(this, MessageCreated);
    return added;
}

void TShortMessageEditForm::UpdateFolderNode(qint32 folderId)
{
    Q_EMIT FolderNodeChanged(this, folderId);
}

void TShortMessageEditForm::RemoveHalfMadeEntry(qint32 folderId)
{
    T7650Messages *messages = phone_ ? PhoneMessages(*phone_) : nullptr;
    if (NewEntryId == 0 || !messages)
        return;
    // Whatever the phone answers, the user is told the message failed. An
    // entry that could not be removed now (the link broke before the
    // message was whole) is taken back at the next connection.
    messages->TakeBackHalfMadeEntry(NewEntryId, folderId);
}

TMessageData *TShortMessageEditForm::UnsentEntry() const
{
    T7650Messages *messages = phone_ ? PhoneMessages(*phone_) : nullptr;
    if (unsentEntryId_ == 0 || modified_ || !messages)
        return nullptr;
    TMessageData *entry = messages->FindEntry(unsentEntryId_);
    return entry && entry->ParentId == msgOutboxId ? entry : nullptr;
}

void TShortMessageEditForm::SendUnsentAgain(TMessageData &entry)
{
    host_.BeginBusy(false);
    const TStoredSend sent = SendOutboxEntry(*PhoneMessages(*phone_), entry, Description, Details);
    host_.EndBusy();
    CloseWaitWindow();
    SMSToolbar->setEnabled(true);
    EnableSending();
    if (sent == TStoredSend::Refused || sent == TStoredSend::InDoubt) {
        // Unsure, the next press asks the phone before it sends.
        ShowDialog(sent == TStoredSend::Refused ? SendFailedText() : SentInDoubtText(),
                   sent == TStoredSend::Refused ? QMessageBox::Critical : QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (sent != TStoredSend::Sent)
        ShowDialog(StoredSendText(sent), QMessageBox::Information, QMessageBox::Ok);
    // Sent as it stands: nothing of the text is left to lose.
    unsentEntryId_ = 0;
    modified_ = false;
    UpdateFolderNode(msgOutboxId);
    close();
}

void TShortMessageEditForm::TellWriteInDoubt(bool send)
{
    CloseWaitWindow();
    ShowDialog(send ? SentInDoubtText() : WrittenInDoubtText(), QMessageBox::Warning, QMessageBox::Ok);
}

bool TShortMessageEditForm::SettleWriteInDoubt(bool send)
{
    T7650Messages *messages = PhoneMessages(*phone_);
    if (!messages)
        return false;
    // The service keeps the writes whose last answer was lost, across a
    // restart too; another text or other recipients make another message.
    const qint32 folder = send ? msgOutboxId : msgDraftsId;
    T7650Messages::TUnfinishedEntry record =
        messages->WriteInDoubtOf(folder, Description, Details, Body, RecipientNumbers);
    // A connection since may have found it sent: this editor's next press
    // is told so (it knows the message's id), not sent again.
    if (record.Id == 0 && NewEntryId != 0)
        record = messages->SettledWriteOf(NewEntryId, folder, Description, Details, Body, RecipientNumbers);
    if (record.Id == 0)
        return false;
    qint32 folderId = 0;
    host_.BeginBusy(false);
    const TWrittenMessage held = messages->FindWrittenMessage(record, folderId);
    host_.EndBusy();
    const auto finish = [&] {
        SMSToolbar->setEnabled(true);
        if (send)
            EnableSending();
    };
    if (held == TWrittenMessage::Unknown) {
        TellWriteInDoubt(send);
        finish();
        return true;
    }
    const qint32 id = record.Id;
    if (held == TWrittenMessage::Absent) {
        messages->ForgetWriteInDoubt(id);
        return false;
    }
    // The phone holds the message: it joins the list as the phone has it.
    NewEntryId = id;
    AddCreatedEntry(id, folderId);
    if (send && held == TWrittenMessage::Waiting) {
        // Not taken for sending: that message goes, not a second copy.
        if (TMessageData *entry = messages->FindEntry(id)) {
            messages->ForgetWriteInDoubt(id);
            // Declined, the next press sends this entry.
            unsentEntryId_ = id;
            if (MaySend())
                SendUnsentAgain(*entry);
            return true;
        }
        // Held but not read into the list: the next press looks again.
        TellWriteInDoubt(send);
        finish();
        return true;
    }
    messages->ForgetWriteInDoubt(id);
    if (held == TWrittenMessage::Sending && !messages->Outbox.FindMessage(id))
        messages->Outbox.AddMessage(id, Description, SendAccepted, Details);
    UpdateFolderNode(folderId);
    modified_ = false;
    CloseWaitWindow();
    finish();
    // The user pressed Send: the editor does not close without a word on
    // what became of the message.
    if (send)
        ShowDialog(FoundSentText(held), QMessageBox::Information, QMessageBox::Ok);
    close();
    return true;
}

bool TShortMessageEditForm::MaySend()
{
    // The question stands alone, not under the wait window.
    const bool waiting = !waitWindow_.isNull();
    if (waiting)
        CloseWaitWindow();
    if (!AskBeforeSending(this)) {
        SMSToolbar->setEnabled(true);
        EnableSending();
        return false;
    }
    if (waiting)
        ShowWaitWindow(TWaitAnimSaveForm::Sending);
    return true;
}

void TShortMessageEditForm::btnWriteClick()
{
    if (!phone_ || !phone_->IsConnected())
        return;
    SMSToolbar->setEnabled(false);
    if (!PrepareMessage(false, msgDraftsId)) {
        SMSToolbar->setEnabled(true);
        return;
    }
    if (TransportBusy()) {
        ShowDialog(BusyText(), QMessageBox::Warning, QMessageBox::Ok);
        SMSToolbar->setEnabled(true);
        return;
    }
    ShowWaitWindow(TWaitAnimSaveForm::Saving);
    if (SettleWriteInDoubt(false))
        return;
    int errorCode = 0;
    if (CreateOnPhone(false, errorCode)) {
        if (OptionsModel().SMS.SaveUnreadInDrafts)
            PhoneMessages(*phone_)->SetEntryFlags(NewEntryId, true, true);
        modified_ = false;
        if (waitWindow_)
            waitWindow_->SetText(EditorCommandTexts::tr(" Saving short message... Wait, please."));
        AddCreatedEntry(NewEntryId, msgDraftsId);
        UpdateFolderNode(msgDraftsId);
        CloseWaitWindow();
        SMSToolbar->setEnabled(true);
        close();
        return;
    }
    if (errorCode == -1) {
        CloseWaitWindow();
        ShowDialog(BusyText(), QMessageBox::Warning, QMessageBox::Ok);
    } else if (errorCode == WriteInDoubtCode) {
        // The service noted the write, for the next press or the next run.
        TellWriteInDoubt(false);
    } else {
        RemoveHalfMadeEntry(msgDraftsId);
        CloseWaitWindow();
        ShowDialog(CreateFailedText(), QMessageBox::Critical, QMessageBox::Ok);
    }
    SMSToolbar->setEnabled(true);
}

void TShortMessageEditForm::btnSendClick()
{
    if (!phone_ || !phone_->IsConnected())
        return;
    if (TransportBusy()) {
        ShowDialog(BusyText(), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    DisableSending();
    SMSToolbar->setEnabled(false);
    if (!PrepareMessage(true, msgOutboxId)) {
        SMSToolbar->setEnabled(true);
        EnableSending();
        return;
    }
    // The charge is asked about only before a send that happens: a message
    // whose answer was lost may be found sent already (the settling asks
    // itself before it sends).
    if (TMessageData *unsent = UnsentEntry()) {
        if (MaySend()) {
            ShowWaitWindow(TWaitAnimSaveForm::Sending);
            SendUnsentAgain(*unsent);
        }
        return;
    }
    ShowWaitWindow(TWaitAnimSaveForm::Sending);
    if (SettleWriteInDoubt(true))
        return;
    if (!MaySend())
        return;
    int errorCode = 0;
    if (CreateOnPhone(true, errorCode)) {
        T7650Messages *messages = PhoneMessages(*phone_);
        if (OptionsModel().SMS.SaveUnreadInOutbox)
            messages->SetEntryFlags(NewEntryId, true, true);
        if (waitWindow_)
            waitWindow_->SetText(EditorCommandTexts::tr(" Sending short message... Wait, please."));
        const bool sent = errorCode == 6;
        // Only a message the phone is sending is watched: a refused one
        // waits in the Outbox, marked failed.
        if (sent && NewEntryId > 0)
            messages->Outbox.AddMessage(NewEntryId, Description, SendAccepted, Details);
        AddCreatedEntry(NewEntryId, msgOutboxId);
        UpdateFolderNode(msgOutboxId);
        modified_ = false;
        CloseWaitWindow();
        SMSToolbar->setEnabled(true);
        EnableSending();
        if (sent) {
            unsentEntryId_ = 0;
            close();
            return;
        }
        // The text stays; sent again unchanged, it is this Outbox entry
        // that goes, not a second copy of it.
        unsentEntryId_ = NewEntryId;
        ShowDialog(SendFailedText(), QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    if (errorCode == -1) {
        CloseWaitWindow();
        ShowDialog(BusyText(), QMessageBox::Warning, QMessageBox::Ok);
    } else if (errorCode == WriteInDoubtCode) {
        // The service noted the write, for the next press or the next run.
        TellWriteInDoubt(true);
    } else {
        RemoveHalfMadeEntry(msgOutboxId);
        CloseWaitWindow();
        ShowDialog(CreateFailedText(), QMessageBox::Critical, QMessageBox::Ok);
    }
    SMSToolbar->setEnabled(true);
    EnableSending();
}

bool TShortMessageEditForm::WriteAddedRecipients(TMessageData &entry, const QList<qsizetype> &added)
{
    T7650Messages *messages = PhoneMessages(*phone_);
    if (!messages || !messages->Transport() || TransportBusy())
        return false;
    QStringList numbers, names;
    for (qsizetype i : added) {
        numbers << RecipientNumbers.value(i);
        names << RecipientNames.value(i);
    }
    TBusyGuard busy(messages->Transport());
    const bool written = messages->AddRecipients(EntryId, numbers, names) == msgStatusOk;
    // The list as the phone holds it now, also after a refusal part way.
    QStringList onPhone;
    if (messages->ReadToList(EntryId, onPhone) == msgStatusOk)
        entry.Message.ToList = onPhone;
    else if (written)
        entry.Message.ToList += numbers;
    return written;
}

void TShortMessageEditForm::btnSaveClick()
{
    if (!phone_)
        return;
    SMSToolbar->setEnabled(false);
    T7650Messages *messages = PhoneMessages(*phone_);
    if (!messages || !phone_->IsConnected() || !PrepareMessage(false, msgDraftsId)) {
        // The close query still asks about the unsaved changes.
        SMSToolbar->setEnabled(true);
        close();
        return;
    }
    TMessageData *entry = messages->FindEntry(EntryId);
    const TRecipientChanges recipients =
        entry ? CompareRecipients(entry->Message.ToList, RecipientNumbers) : TRecipientChanges();
    if (!recipients.Dropped.isEmpty()) {
        // Said before anything is written: saved in part, the message would
        // still go to the numbers the user took out.
        ShowDialog(EditorCommandTexts::tr(
                       "The phone cannot take a recipient off a message it holds: %1\r\n\r\nThe message was "
                       "not saved. Put the number back into the To field to save the other changes.")
                       .arg(recipients.Dropped.join(QStringLiteral("; "))),
                   QMessageBox::Warning, QMessageBox::Ok);
        SMSToolbar->setEnabled(true);
        return;
    }
    if (entry && entry->Message.Body != Body && !T7650Messages::BodyFitsOneRequest(Body)) {
        SaveAsNewEntry(*messages, *entry);
        return;
    }
    bool failed = false;
    if (entry) {
        host_.BeginBusy(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Each step that the phone refused leaves the local entry as the
        // phone still has it. A step without an answer is told by what the
        // phone holds now: it may have taken the new text.
        const auto textsHeld = [&] {
            TBasicMessage held;
            return messages->ReadEntryInfo(EntryId, held) == msgStatusOk && held.Description == Description
                   && held.Details == Details;
        };
        const auto bodyHeld = [&] {
            QString held;
            return messages->ReadBodyText(EntryId, held) == msgStatusOk && held == Body;
        };
        if (messages->SetEntryTexts(EntryId, Description, Details) == msgStatusOk || textsHeld()) {
            entry->Message.Description = Description;
            entry->Message.Details = Details;
        } else {
            failed = true;
        }
        if (messages->WriteBodyText(EntryId, Body, true) == msgStatusOk || bodyHeld())
            entry->Message.Body = Body;
        else
            failed = true;
        if (!recipients.Added.isEmpty() && !WriteAddedRecipients(*entry, recipients.Added))
            failed = true;
        qint32 size = 0;
        if (messages->ReadEntryDetails(EntryId, size) == msgStatusOk)
            entry->Message.Size = size;
        QApplication::restoreOverrideCursor();
        host_.EndBusy();
    }
    if (failed) {
        // The edit stays with the user rather than being lost with the
        // window while the phone keeps the old text.
        ShowDialog(EditorCommandTexts::tr("The message could not be written."), QMessageBox::Critical, QMessageBox::Ok);
        SMSToolbar->setEnabled(true);
        return;
    }
    Q_EMIT OnChanged(this, MessageSaved);
    modified_ = false;
    SMSToolbar->setEnabled(true);
    close();
}

void TShortMessageEditForm::SaveAsNewEntry(T7650Messages &messages, TMessageData &entry)
{
    const qint32 folderId = entry.ParentId;
    qint32 newId = 0;
    host_.BeginBusy(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TRewrite result =
        messages.RewriteShortMessage(EntryId, Unicode, DeliveryReport, Validity, RecipientNumbers, RecipientNames,
                                     Body, CentreNumber, CentreName, Details, Description, newId);
    QApplication::restoreOverrideCursor();
    host_.EndBusy();
    switch (result) {
    case TRewrite::NotWritten:
        // The edit stays with the user; the phone and the list keep the
        // old text.
        ShowDialog(EditorCommandTexts::tr("The message could not be written."), QMessageBox::Critical, QMessageBox::Ok);
        SMSToolbar->setEnabled(true);
        return;
    case TRewrite::InDoubt:
        TellWriteInDoubt(false);
        SMSToolbar->setEnabled(true);
        return;
    case TRewrite::OldKept:
        ShowDialog(EditorCommandTexts::tr("The message was saved as a new message, but the phone kept the old one "
                                          "as well."),
                   QMessageBox::Warning, QMessageBox::Ok);
        break;
    case TRewrite::Rewritten:
        EntryId = newId;
        break;
    }
    UpdateFolderNode(folderId);
    Q_EMIT OnChanged(this, result == TRewrite::Rewritten ? MessageSaved : MessageCreated);
    modified_ = false;
    SMSToolbar->setEnabled(true);
    close();
}
