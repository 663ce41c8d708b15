#pragma once
// The program's mail sender: one e-mail (subject, body, To, Cc and Bcc
// recipients, attachments) handed to the desktop's mail program, which shows
// it to the user before it goes. The main window owns one, MainQuickMailer;
// the phonebook writes to a contact's address with it and the gallery sends
// phone files as attachments. A failure is told by its event when one is
// assigned, else by an error box.

#include "platform/MailAccounts.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TAFQuickMail : public QObject
{
public:
    explicit TAFQuickMail(QObject *parent = nullptr,
                          Zandrel::IMailAccounts &accounts = Zandrel::DesktopMailAccounts());

    // The address of the mail program's account to send from; empty for
    // its default account.
    QString FromEmail;
    // The body, each line followed by CR LF.
    QStringList TextToSend;
    QStringList ToEmail;
    QStringList ToCCEmail;
    QStringList ToBCCEmail;
    QString Subject;
    // Full paths of the attachments.
    QStringList FileNames;
    // Kept for the callers that ask for the compose window: the desktop's
    // mail program always shows the message before it goes.
    bool ShowDialog = false;

    // The first part of the error box's text; an empty one restores the
    // default, "Error sending mail".
    QString ErrorMessage() const { return errorMessage_; }
    void SetErrorMessage(const QString &message);

    // A combo box filled with the accounts' addresses, the default one
    // selected.
    QComboBox *ComboAccounts() const { return comboAccounts_; }
    void SetComboAccounts(QComboBox *combo);

    // The failures a caller may take over; while one is empty its failure
    // shows the error box.
    using TMailEvent = std::function<void(TAFQuickMail &sender)>;
    TMailEvent OnAttachmentNotFound;
    TMailEvent OnAttachmentOpenFailure;
    TMailEvent OnTooManyFiles;
    TMailEvent OnTooManyRecips;
    TMailEvent OnTextTooLarge;
    TMailEvent OnUserAbort;

    // How the error box is shown. Default: a warning box over the active
    // window.
    std::function<void(const QString &text)> ShowError;

    // Hands the mail over; true when the mail program took it. The caller
    // fills the lists and clears them before the next mail.
    bool Send();

private:
    // The event that takes over `result`, null when none does.
    const TMailEvent *EventFor(int result) const;
    // Makes the account of FromEmail the default; true when it switched.
    bool SwitchAccount();

    Zandrel::IMailAccounts &accounts_;
    QString errorMessage_;
    QPointer<QComboBox> comboAccounts_;
    // What the mail program's accounts were when the sender was made: the
    // default restored after a switch.
    QString defaultAccount_;
    QStringList addresses_;
    int defaultAccountIndex_ = -1;
    QString defaultAddress_;
};
