// The web requests through the module loaded with the first one: what each
// answer of a server becomes, and the ends a caller can put to a request.

#include "shell/WebGet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Answers every request with `Response`; with Stall the body never ends.
class TWebGetServer
{
public:
    TWebGetServer()
    {
        // Port 0 lets the system choose a free port; Url reads the chosen one back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request may arrive in pieces. They are joined in a property of the
                    // socket, so each connection has its own buffer, and nothing is answered
                    // before the blank line that ends the headers.
                    const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
                    socket->setProperty("received", received);
                    if (!received.contains("\r\n\r\n"))
                        return;
                    socket->write(Response);
                    // Counted once the response is written, so a test can wait for the server to
                    // have answered before it aborts.
                    ++Answered;
                    if (!Stall)
                        socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/file").arg(server_.serverPort())); }
    // A negative `length` announces the body's true size. A larger one promises bytes that never
    // come, which together with Stall keeps the client waiting.
    static QByteArray Reply(int status, const QByteArray &body, qint64 length = -1)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
               + QByteArray::number(length < 0 ? body.size() : length) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // Read when a request is answered, so it may be set after the server is built but must be set
    // before the request starts.
    QByteArray Response;
    bool Stall = false;
    int Answered = 0;

private:
    QTcpServer server_;
};

// The request's one answer, waited for; `abortWhen`, when set, ends the
// request once it holds.
std::optional<TWebReply> WebGetAnswer(IWebGet &web, const TWebRequest &request,
                                      const std::function<bool()> &abortWhen = {})
{
    std::optional<TWebReply> answer;
    int finishedCount = 0;
    web.Start(request, {}, [&](const TWebReply &reply) {
        answer = reply;
        ++finishedCount;
    });
    // The request must count as running as soon as Start returns, before any event is processed.
    EXPECT_TRUE(web.Running());
    // The limit turns a request that never finishes into an empty result, which the callers assert
    // on, instead of a test that hangs.
    const QDeadlineTimer deadline(30000);
    while (!answer && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // The condition is tested after each round of events, because the server lives in this
        // same thread and answers only while events are processed.
        if (abortWhen && abortWhen())
            web.Abort(true);
    }
    // One more round gives a second, unwanted callback the chance to show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedCount, answer ? 1 : 0);
    EXPECT_FALSE(web.Running());
    return answer;
}

} // namespace

TEST(WebGet, EachAnswerOfTheServerBecomesItsOutcome)
{
    const QByteArray body(5000, 'z');
    struct TWebGetCase
    {
        const char *Name;
        QByteArray Response;
        qint64 MaxSize;
        TWebReply::TOutcome Outcome;
        QByteArray Body;
    };
    // MaxSize is the largest size accepted: the 5000 byte body passes with 5000 and is too large
    // with 4999, while -1 sets no bound. Only a finished download hands over its body; the texts
    // sent with 404 and 500 must not appear there.
    const TWebGetCase cases[] = {
        {"a file", TWebGetServer::Reply(200, body), -1, TWebReply::Done, body},
        {"a file within the bound", TWebGetServer::Reply(200, body), 5000, TWebReply::Done, body},
        {"a file beyond the bound", TWebGetServer::Reply(200, body), 4999, TWebReply::TooLarge, {}},
        {"no such file", TWebGetServer::Reply(404, "gone"), -1, TWebReply::NotFound, {}},
        {"a server error", TWebGetServer::Reply(500, "broken"), -1, TWebReply::Failed, {}},
    };
    for (const TWebGetCase &entry : cases) {
        SCOPED_TRACE(entry.Name);
        TWebGetServer server;
        server.Response = entry.Response;
        const std::unique_ptr<IWebGet> web = MakeWebGet({});
        TWebRequest request;
        request.Url = server.Url();
        request.MaxSize = entry.MaxSize;
        const std::optional<TWebReply> answer = WebGetAnswer(*web, request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Outcome, entry.Outcome) << answer->ErrorText.toStdString();
        EXPECT_EQ(answer->Body, entry.Body);
        // An error text is required only for Failed; the other outcomes are told apart by the
        // outcome alone.
        if (entry.Outcome == TWebReply::Failed) {
            EXPECT_FALSE(answer->ErrorText.isEmpty());
        }
    }
}

TEST(WebGet, NoServerIsNoConnectionAndAnAbortIsTold)
{
    // A port nobody listens on.
    quint16 closedPort = 0;
    {
        // The probe listens just long enough to learn a free port. The end of the block closes it,
        // so the connection made later is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const std::unique_ptr<IWebGet> web = MakeWebGet({});
    TWebRequest request;
    request.Url = QUrl(QStringLiteral("http://127.0.0.1:%1/file").arg(closedPort));
    std::optional<TWebReply> answer = WebGetAnswer(*web, request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Outcome, TWebReply::NoConnection);

    // A body that never ends, ended by the caller once the server answered.
    TWebGetServer server;
    // 1000000 bytes are announced and 100 sent, so the request can end only through the abort. The
    // same `web` object is used again after its failed request.
    server.Response = TWebGetServer::Reply(200, QByteArray(100, 'a'), 1000000);
    server.Stall = true;
    request.Url = server.Url();
    answer = WebGetAnswer(*web, request, [&] { return server.Answered > 0; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Outcome, TWebReply::Cancelled);

    // An abort the caller does not want told ends the request silently.
    bool told = false;
    web->Start(request, {}, [&](const TWebReply &) { told = true; });
    // No events are processed between Start and Abort, so the request is dropped before it can
    // finish. The round of events afterwards shows that no late callback follows.
    web->Abort(false);
    EXPECT_FALSE(web->Running());
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}
