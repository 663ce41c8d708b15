/*
 * Runs xdg-email as a child process to pass on one message. SendMailWithDesktop checks the
 * addresses and the body size first, because MailCommandArguments puts them into the list
 * unchecked. A local event loop then waits for the process, and its exit status becomes a
 * MailResult. Nothing is kept between calls, but the loop serves events, so a second call can
 * begin before the first has returned.
 */
#include "platform/DesktopMail.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace Zandrel {

namespace {

const QString MailCommand = QStringLiteral("xdg-email");

bool IsForbiddenInMailAddress(QChar c)
{
    static const QString forbidden = QStringLiteral("\"'`,;<>?&%");
    return c.isSpace() || c.category() == QChar::Other_Control || forbidden.contains(c);
}

bool AllPlain(const QStringList &addresses)
{
    // An empty list passes, so a message without Cc, Bcc or even To addresses is not refused here.
    return std::all_of(addresses.cbegin(), addresses.cend(), IsPlainMailAddress);
}

void AppendOption(QStringList &arguments, const QString &option, const QStringList &values)
{
    for (const QString &value : values)
        arguments << option << value;
}

} // namespace

bool IsPlainMailAddress(const QString &address)
{
    // An empty address fails here too, since it has no "@" at all.
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('-')) ||
        address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    return std::none_of(address.cbegin(), address.cend(), IsForbiddenInMailAddress);
}

QStringList MailCommandArguments(const TMailMessage &message)
{
    QStringList arguments{QStringLiteral("--utf8")};
    // The To addresses stand bare, with no option before them, so one beginning with "-" would be
    // read as an option.
    arguments << message.To;
    AppendOption(arguments, QStringLiteral("--cc"), message.Cc);
    AppendOption(arguments, QStringLiteral("--bcc"), message.Bcc);
    if (!message.Subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.Subject;
    // The command refuses an empty body.
    if (!message.Body.isEmpty())
        arguments << QStringLiteral("--body") << message.Body;
    // A full path never begins with "-", so a file name cannot pass for an
    // option.
    for (const QString &file : message.Attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    return arguments;
}

int MailResultOfExitStatus(int status)
{
    switch (status) {
    case 0:
        return MailResult::Sent;
    case 2: // a file that does not exist
        return MailResult::AttachmentNotFound;
    case 3: // no mail program is installed
        return MailResult::NoMailProgram;
    case 5: // a file that cannot be read
        return MailResult::AttachmentOpenFailure;
    default:
        return MailResult::Failure;
    }
}

int SendMailWithDesktop(const TMailMessage &message)
{
    if (!AllPlain(message.To) || !AllPlain(message.Cc) || !AllPlain(message.Bcc))
        return MailResult::UnknownRecipient;
    // The size is counted in UTF-8 bytes, not characters, and the terminating zero needs one: of
    // 131072 bytes a body may fill 131071.
    if (message.Body.toUtf8().size() >= MaxMailArgumentBytes)
        return MailResult::TextTooLarge;

    QProcess process;
    process.setProgram(MailCommand);
    process.setArguments(MailCommandArguments(message));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());

    // The mail program may take its time; timers, repaints and input go on
    // meanwhile.
    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    // A process that never started does not emit finished, so this signal has to end the wait
    // instead.
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            wait.quit();
        }
    });
    process.start();
    // A failed start may be reported inside start() already. The quit() would then come before the
    // loop runs and be lost, and exec() would wait for good.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        wait.exec();
    if (failedToStart)
        return MailResult::NoMailProgram;
    // After a crash the exit code means nothing, so it must not reach the table of exit statuses.
    if (process.exitStatus() != QProcess::NormalExit)
        return MailResult::Failure;
    return MailResultOfExitStatus(process.exitCode());
}

} // namespace Zandrel
