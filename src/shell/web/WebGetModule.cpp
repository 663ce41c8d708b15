// The program's web requests over Qt Network, built as a module of its own
// (WebGet.h): Qt Network and the libraries it brings are loaded with the
// first request, not at every start.

#include "shell/WebGet.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <utility>

namespace {

// The 404 test comes before the switch, so it wins over whatever error the reply carries. Without
// an HTTP status, as when no server answered, the attribute reads as 0. HTTP errors not named
// below come out as Failed.
TWebReply::TOutcome OutcomeOf(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || reply.error() == QNetworkReply::ContentNotFoundError)
        return TWebReply::NotFound;
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return TWebReply::Done;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return TWebReply::NoConnection;
    case QNetworkReply::OperationCanceledError:
        return TWebReply::Cancelled;
    default:
        return TWebReply::Failed;
    }
}

// Runs one request at a time: reply_ points to the running one and is null otherwise, and
// finished_ belongs to that same request.
class TNetworkWebGet : public IWebGet
{
public:
    explicit TNetworkWebGet(const TWebProxy &proxy)
    {
        // Redirects are followed, except from https to http.
        network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        // NoProxy is set explicitly, as a manager left alone would use the application's proxy.
        network_.setProxy(proxy.Use ? QNetworkProxy(QNetworkProxy::HttpProxy, proxy.Host, proxy.Port, proxy.User,
                                                    proxy.Password)
                                    : QNetworkProxy(QNetworkProxy::NoProxy));
    }
    ~TNetworkWebGet() override { Abort(false); }

    void Start(const TWebRequest &request, TProgress progress, TFinished finished) override
    {
        // A request still running gives way to the new one, and its handler is not called.
        Abort(false);
        QNetworkRequest asked(request.Url);
        if (request.TransferTimeoutMs > 0)
            asked.setTransferTimeout(request.TransferTimeoutMs);
        if (!request.UserAgent.isEmpty())
            asked.setHeader(QNetworkRequest::UserAgentHeader, request.UserAgent);
        QNetworkReply *reply = network_.get(asked);
        reply_ = reply;
        tooLarge_ = false;
        const qint64 maxSize = request.MaxSize;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this, reply, maxSize, progress = std::move(progress)](qint64 received, qint64 total) {
                             if (maxSize >= 0 && received > maxSize) {
                                 tooLarge_ = true;
                                 reply->abort();
                                 return;
                             }
                             if (progress)
                                 progress(received, total);
                         });
        finished_ = std::move(finished);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, maxSize] {
            // Deleted later, because this code runs inside the reply's own signal.
            reply->deleteLater();
            if (reply != reply_)
                return;
            // Cleared before the handler is called, so Running() is false inside it and a Start
            // made there finds nothing to abort.
            reply_ = nullptr;
            TWebReply answer;
            answer.Outcome = tooLarge_ ? TWebReply::TooLarge : OutcomeOf(*reply);
            if (answer.Outcome == TWebReply::Done) {
                // One byte more than allowed is asked for, to tell a full body from one too long:
                // with a limit of 100, a body of 100 bytes passes, while 101 bytes read mean
                // TooLarge. A negative limit reads everything.
                answer.Body = maxSize >= 0 ? reply->read(maxSize + 1) : reply->readAll();
                if (maxSize >= 0 && answer.Body.size() > maxSize) {
                    answer.Outcome = TWebReply::TooLarge;
                    answer.Body.clear();
                }
            } else if (answer.Outcome != TWebReply::TooLarge) {
                answer.ErrorText = reply->errorString();
            }
            // The caller may end this getter from its handler.
            const TFinished finished = std::exchange(finished_, {});
            finished(answer);
        });
    }

    // With nothing running this does nothing, so a second call does not tell the caller twice.
    // Without tell the handler is dropped uncalled.
    void Abort(bool tell) override
    {
        QNetworkReply *reply = reply_;
        if (!reply)
            return;
        reply_ = nullptr;
        // Disconnected before the abort, so that a finished signal sent by abort does not reach
        // the handler set in Start and the outcome is told only below.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        // Told here rather than by the reply, which does not finish when
        // aborted from inside its own progress signal; a caller waiting in a
        // nested loop is released before its window goes.
        const TFinished finished = std::exchange(finished_, {});
        if (tell && finished) {
            TWebReply answer;
            answer.Outcome = TWebReply::Cancelled;
            finished(answer);
        }
    }

    bool Running() const override { return reply_; }

private:
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    TFinished finished_;
    bool tooLarge_ = false;
};

} // namespace

// Nothing here keeps the new object, so the caller owns it. C linkage keeps the exported name
// plain, so it can be looked up by name.
extern "C" Q_DECL_EXPORT IWebGet *ZandrelMakeWebGet(const TWebProxy &proxy)
{
    return new TNetworkWebGet(proxy);
}
