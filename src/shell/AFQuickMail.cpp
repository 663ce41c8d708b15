/*
 * Hands one message to the desktop's mail program and turns its numeric answer into true, a
 * caller's event or an error box. The constructor takes one reading of the accounts, which fills
 * the combo box and gives Send the default to return to. The sender's address is applied by
 * switching the mail program's default account just for the handover.
 */
#include "shell/AFQuickMail.h"

#include "platform/DesktopMail.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

namespace {

QString DefaultMailErrorMessage()
{
    return QCoreApplication::translate("TAFQuickMail", "Error sending mail");
}

} // namespace

TAFQuickMail::TAFQuickMail(QObject *parent, IMailAccounts &accounts)
    : QObject(parent), accounts_(accounts), errorMessage_(DefaultMailErrorMessage())
{
    defaultAccount_ = accounts_.DefaultAccount();
    for (const TMailAccount &account : accounts_.Accounts()) {
        if (account.Key == defaultAccount_) {
            // The list's length before the append is the account's position: a default in second
            // place gives 1. Without a match the index stays -1 and the default address empty.
            defaultAccountIndex_ = int(addresses_.size());
            defaultAddress_ = account.Address;
        }
        addresses_.append(account.Address);
    }
}

void TAFQuickMail::SetErrorMessage(const QString &message)
{
    errorMessage_ = message.isEmpty() ? DefaultMailErrorMessage() : message;
}

void TAFQuickMail::SetComboAccounts(QComboBox *combo)
{
    comboAccounts_ = combo;
    if (!combo)
        return;
    combo->clear();
    combo->addItems(addresses_);
    // Filling an empty combo box selects its first entry, so the default is set explicitly; -1
    // leaves nothing selected.
    combo->setCurrentIndex(defaultAccountIndex_);
}

const TAFQuickMail::TMailEvent *TAFQuickMail::EventFor(int result) const
{
    const TMailEvent *event = nullptr;
    switch (result) {
    case 1:
        event = &OnUserAbort;
        break;
    case 9:
        event = &OnTooManyFiles;
        break;
    case 10:
        event = &OnTooManyRecips;
        break;
    case MailResult::AttachmentNotFound:
        event = &OnAttachmentNotFound;
        break;
    case MailResult::AttachmentOpenFailure:
        event = &OnAttachmentOpenFailure;
        break;
    case MailResult::TextTooLarge:
        event = &OnTextTooLarge;
        break;
    default:
        break;
    }
    // An unassigned event counts as none, so Send falls through to the error box.
    return event && *event ? event : nullptr;
}

bool TAFQuickMail::SwitchAccount()
{
    if (FromEmail.isEmpty() || FromEmail.toUpper() == defaultAddress_.toUpper())
        return false;
    const QString wanted = FromEmail.toUpper();
    // The accounts are read afresh here. An address that matches none returns false, and the mail
    // goes out from the default account.
    for (const TMailAccount &account : accounts_.Accounts()) {
        if (account.Address.toUpper() == wanted) {
            accounts_.SetDefaultAccount(account.Key);
            return true;
        }
    }
    return false;
}

bool TAFQuickMail::Send()
{
    TMailMessage message;
    message.To = ToEmail;
    message.Cc = ToCCEmail;
    message.Bcc = ToBCCEmail;
    message.Subject = Subject;
    for (const QString &line : TextToSend)
        message.Body += line + QLatin1String("\r\n");
    message.Attachments = FileNames;

    const bool switched = SwitchAccount();
    const int result = SendMailWithDesktop(message);
    // Restored before any event or box runs, so a handler that sends again starts from the default
    // account.
    if (switched)
        accounts_.SetDefaultAccount(defaultAccount_);

    if (result == MailResult::Sent)
        return true;
    if (const TMailEvent *event = EventFor(result)) {
        (*event)(*this);
        return false;
    }
    const QString text = errorMessage_ + QLatin1String(" (") + QString::number(result) + QLatin1String(").");
    if (ShowError)
        ShowError(text);
    else
        QMessageBox::warning(QApplication::activeWindow(), QString(), text);
    return false;
}
