// The program-update check against the maker's web server.

#include "shell/UpdateCheck.h"

#include "shell/WebGet.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The information file is a few lines; anything much bigger is not one.
constexpr qint64 MaxInfoSize = 16 * 1024;
constexpr int TransferTimeoutMs = 20000;

// "localhost", ::1 or an IPv4 address 127.x.x.x.
bool IsLoopbackHost(const QString &host)
{
    // QUrl::host gives an IPv6 address without its brackets, so the bare form is what has to match
    // here.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    // Only four dotted numbers pass: 127.0.0.1.example splits into five parts and is refused, so a
    // host name cannot pose as a loopback address by its beginning.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool number = false;
        // toUInt sets `number` before the last test reads it. A part that is no number converts to
        // 0, which passes the range test, so `!number` is what refuses it.
        if (part.isEmpty() || part.size() > 3 || part.toUInt(&number) > 255 || !number)
            return false;
    }
    return parts.first().toUInt() == 127;
}

} // namespace

QVersionNumber ProgramVersion()
{
#ifdef ZANDREL_VERSION
    return QVersionNumber::fromString(QStringLiteral(ZANDREL_VERSION));
#else
    // A null version sorts below any version the file can name, so a check in such a build reports
    // every well-formed file as newer.
    return {};
#endif
}

// Goes through the lines once. A repeated name overwrites the earlier value, and the first
// malformed value ends the reading, so after a false result `info` may be partly filled and
// callers must go by the result.
bool ParseUpdateInfo(const QByteArray &text, TUpdateInfo &info, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    info = {};
    bool haveVersion = false;
    bool havePage = false;
    for (const QByteArray &raw : text.split('\n')) {
        // Trimming also takes the carriage return off lines that end in CR LF.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Covers both a line without "=" (-1) and one with an empty name (0).
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name.compare(QStringLiteral("Version"), Qt::CaseInsensitive) == 0) {
            qsizetype suffix = 0;
            info.Version = QVersionNumber::fromString(value, &suffix);
            if (info.Version.isNull() || suffix != value.size())
                return fail(QStringLiteral("Malformed version \"%1\"").arg(value));
            haveVersion = true;
        } else if (name.compare(QStringLiteral("Page"), Qt::CaseInsensitive) == 0) {
            // Strict mode makes a badly formed address invalid, where the default mode would try
            // to repair it.
            info.Page = QUrl(value, QUrl::StrictMode);
            const QString scheme = info.Page.scheme().toLower();
            if (!info.Page.isValid() || info.Page.host().isEmpty()
                || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
                return fail(QStringLiteral("Malformed page address \"%1\"").arg(value));
            havePage = true;
        }
    }
    if (!haveVersion)
        return fail(QCoreApplication::translate("UpdateCheck", "The update information names no version"));
    if (!havePage)
        return fail(QCoreApplication::translate("UpdateCheck", "The update information names no page"));
    return true;
}

QUrl UpdateInfoUrl(const QString &baseUrl)
{
    QUrl base(baseUrl.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return {};
    const QString scheme = base.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && IsLoopbackHost(base.host())))
        return {};
    // The base address's own path goes too: a base path of /shop?x=1 leaves no trace in the
    // result, while its port is kept.
    QUrl url = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(QStringLiteral("/update/symbian.inf"));
    return url;
}

TUpdateCheck::TUpdateCheck(QObject *parent) : QObject(parent), proxy_(std::make_unique<TWebProxy>())
{
}

TUpdateCheck::~TUpdateCheck()
{
    // The getter's callback holds `this`, so a running transfer is ended before the members go.
    Abort();
}

void TUpdateCheck::SetProxy(const TWebProxy &proxy)
{
    *proxy_ = proxy;
}

void TUpdateCheck::Start(const QString &baseUrl, const QVersionNumber &current)
{
    Abort();
    // The former check's result must not be readable as this one's.
    Info = {};
    ErrorText.clear();
    current_ = current;
    running_ = true;
    const QUrl url = UpdateInfoUrl(baseUrl);
    if (url.isEmpty()) {
        // Finished comes from the event loop on every path, so a caller can
        // set its state after Start.
        QTimer::singleShot(0, this, [this] {
            // By the time the timer fires, the check may have been aborted (running_ is false) or
            // replaced by one with a good address (web_ is running); in both cases this stale
            // failure stays silent. After two refused starts in a row the first timer ends the
            // check and the second finds running_ false.
            if (running_ && !(web_ && web_->Running()))
                Finish(Failed, QCoreApplication::translate("UpdateCheck", "The web address is not a secure one"));
        });
        return;
    }
    // A getter for each check, through the proxy of the moment.
    web_ = MakeWebGet(*proxy_);
    TWebRequest request;
    request.Url = url;
    request.TransferTimeoutMs = TransferTimeoutMs;
    request.UserAgent = QStringLiteral("TWebUpdate");
    request.MaxSize = MaxInfoSize;
    web_->Start(request, {}, [this](const TWebReply &reply) { ReplyFinished(reply); });
}

void TUpdateCheck::Abort()
{
    // Also called with nothing running, by Start and the destructor; web_ is null until a first
    // address has been accepted.
    running_ = false;
    if (web_)
        web_->Abort(false);
}

void TUpdateCheck::ReplyFinished(const TWebReply &reply)
{
    switch (reply.Outcome) {
    case TWebReply::NotFound:
        Finish(NotFound);
        return;
    case TWebReply::TooLarge:
        Finish(Failed, QCoreApplication::translate("UpdateCheck", "The update information is too large"));
        return;
    case TWebReply::Done:
        break;
    default:
        Finish(Failed, reply.ErrorText);
        return;
    }
    QString error;
    if (!ParseUpdateInfo(reply.Body, Info, &error)) {
        Finish(Failed, error);
        return;
    }
    // Versions compare number by number, so 2.10 is above 2.9. Where one is the beginning of the
    // other the longer is the newer, so 2.7.0 is above 2.7.
    Finish(Info.Version > current_ ? NewVersion : NoNewVersion);
}

void TUpdateCheck::Finish(TOutcome outcome, const QString &error)
{
    // The state is settled before the signal goes out, so a slot called directly from it already
    // sees Running() false and the right ErrorText.
    running_ = false;
    ErrorText = error;
    Q_EMIT Finished(outcome);
}
