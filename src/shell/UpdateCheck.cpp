// The program-update check against the maker's web server.

#include "shell/UpdateCheck.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// The information file is a few lines; anything much bigger is not one.
constexpr qint64 MaxInfoSize = 16 * 1024;
constexpr int TransferTimeoutMs = 20000;

bool IsLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QVersionNumber ProgramVersion()
{
#ifdef ZANDREL_VERSION
    return QVersionNumber::fromString(QStringLiteral(ZANDREL_VERSION));
#else
    return {};
#endif
}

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
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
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
            info.Page = QUrl(value, QUrl::StrictMode);
            const QString scheme = info.Page.scheme().toLower();
            if (!info.Page.isValid() || info.Page.host().isEmpty()
                || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
                return fail(QStringLiteral("Malformed page address \"%1\"").arg(value));
            havePage = true;
        }
    }
    if (!haveVersion)
        return fail(QStringLiteral("The update information names no version"));
    if (!havePage)
        return fail(QStringLiteral("The update information names no page"));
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
    QUrl url = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(QStringLiteral("/update/symbian.inf"));
    return url;
}

TUpdateCheck::TUpdateCheck(QObject *parent) : QObject(parent), network_(new QNetworkAccessManager(this))
{
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TUpdateCheck::~TUpdateCheck()
{
    Abort();
}

void TUpdateCheck::SetProxy(const QNetworkProxy &proxy)
{
    network_->setProxy(proxy);
}

void TUpdateCheck::Start(const QString &baseUrl, const QVersionNumber &current)
{
    Abort();
    Info = {};
    ErrorText.clear();
    current_ = current;
    running_ = true;
    const QUrl url = UpdateInfoUrl(baseUrl);
    if (url.isEmpty()) {
        // Finished comes from the event loop on every path, so a caller can
        // set its state after Start.
        QTimer::singleShot(0, this, [this] {
            if (running_ && !reply_)
                Finish(Failed, QStringLiteral("The web address is not a secure one"));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TWebUpdate"));
    QNetworkReply *reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > MaxInfoSize) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { ReplyFinished(reply); });
}

void TUpdateCheck::Abort()
{
    running_ = false;
    if (QNetworkReply *reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void TUpdateCheck::ReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_ = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || reply->error() == QNetworkReply::ContentNotFoundError) {
        Finish(NotFound);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Finish(Failed, reply->property("tooLarge").toBool() ? QStringLiteral("The update information is too large")
                                                            : reply->errorString());
        return;
    }
    const QByteArray text = reply->read(MaxInfoSize + 1);
    if (text.size() > MaxInfoSize) {
        Finish(Failed, QStringLiteral("The update information is too large"));
        return;
    }
    QString error;
    if (!ParseUpdateInfo(text, Info, &error)) {
        Finish(Failed, error);
        return;
    }
    Finish(Info.Version > current_ ? NewVersion : NoNewVersion);
}

void TUpdateCheck::Finish(TOutcome outcome, const QString &error)
{
    running_ = false;
    ErrorText = error;
    Q_EMIT Finished(outcome);
}
