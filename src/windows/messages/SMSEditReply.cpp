// Turning the editor into an answer to a message: the reply to its sender
// or the forward of its text, shared by the editor's own view-mode buttons
// and the messages window's Reply and Forward.

#include "windows/messages/SMSEditUnit.h"

#include "ui_SMSEditUnit.h"

#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"

namespace {

QString ReplyText(const QString &shown, const QString &quoted, bool withPrefix, bool withMessage,
                  const QString &prefix)
{
    // Both options off leave what the editor shows; the prefix alone
    // starts an empty answer.
    if (withPrefix)
        return withMessage ? prefix + quoted : prefix;
    return withMessage ? quoted : shown;
}

} // namespace

void TShortMessageEditForm::StartReply(const TMessageData &source, bool forward)
{
    const TBasicMessage &m = source.Message;
    SetEditMode(NewMode);
    UpdateButtons();
    const QString prefix = forward ? QStringLiteral("Fw: ") : QStringLiteral("Re: ");
    setWindowTitle(prefix + (m.GetCategory() == mcEmail ? m.Subject : m.Description));
    if (!forward)
        ui->EditTo->setText(m.From);
    const TSMSApplied &options = OptionsModel().SMS;
    const bool withPrefix = forward ? options.IncludePrefixInForward : options.IncludePrefixInReply;
    const QString text = ReplyText(ui->MessageText->toPlainText(), GetJoinedText(&source), withPrefix,
                                   options.IncludeMsgInReply, prefix);
    if (text != ui->MessageText->toPlainText())
        ui->MessageText->setPlainText(text);
    if (!forward)
        AddRecipient(m.From, m.Details);
}

const TMessageData *TShortMessageEditForm::ShownEntry() const
{
    return messages_ ? messages_->FindEntry(EntryId) : nullptr;
}

void TShortMessageEditForm::btnReplyClick()
{
    if (const TMessageData *entry = ShownEntry())
        StartReply(*entry, false);
}

void TShortMessageEditForm::btnForwardClick()
{
    if (const TMessageData *entry = ShownEntry())
        StartReply(*entry, true);
}
