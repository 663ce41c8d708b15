#pragma once
// One e-mail handed to the desktop's mail program, which shows it to the
// user for sending: `xdg-email` run with an argument list (never through a
// shell) while the event loop keeps running. The mail program's accounts
// are a separate layer (MailAccounts.h).

#include <QString>
#include <QStringList>

namespace Zandrel {

struct TMailMessage
{
    QStringList To;
    QStringList Cc;
    QStringList Bcc;
    QString Subject;
    QString Body;                 // left out when empty
    QStringList Attachments;      // full paths
};

// The results of handing a mail over, as the program's mail sender reports
// them.
namespace MailResult {
inline constexpr int Sent = 0;
inline constexpr int NoMailProgram = -1;        // missing, or it cannot start
inline constexpr int Failure = 2;
inline constexpr int AttachmentNotFound = 11;
inline constexpr int AttachmentOpenFailure = 12;
inline constexpr int UnknownRecipient = 14;
inline constexpr int TextTooLarge = 18;
} // namespace MailResult

// The most bytes one argument of a program may hold, its terminating zero
// included (Linux's MAX_ARG_STRLEN): a longer body cannot be passed at all.
inline constexpr qsizetype MaxMailArgumentBytes = 128 * 1024;

// True for an address that reaches the mail program as nothing but an
// address. Addresses come from phones and files, and the mail command takes
// "mailto:..." as a whole message with fields of its own, "-..." as an
// option, and a quote or comma as the end of a field; so an address has one
// "@" and none of blanks, control characters, quotes, ",", ";", "<", ">",
// "?", "&" or "%", and begins neither with "-" nor with "mailto:".
bool IsPlainMailAddress(const QString &address);

// The mail command's arguments for `message`, after "--utf8": the To
// addresses, then "--cc", "--bcc", "--subject", "--body", "--attach" pairs.
QStringList MailCommandArguments(const TMailMessage &message);

// The result for the mail command's exit status.
int MailResultOfExitStatus(int status);

// Hands the message to the desktop's mail program and waits for the command
// to end, serving the event loop meanwhile. An address that is not plain
// gives UnknownRecipient and a body too long for one argument TextTooLarge,
// both without running anything.
int SendMailWithDesktop(const TMailMessage &message);

} // namespace Zandrel
