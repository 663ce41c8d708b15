#pragma once
// The program's own web requests (the update check, the phone pictures) go
// through a module beside the program (web/), loaded with the first
// request: Qt Network and what it brings (Kerberos, the proxy library, the
// resolver) cost every start some milliseconds while most sessions never
// ask the web. Without the module a request fails at once with a text that
// names the missing file.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The proxy of the requests; no proxy when Use is off. The program never
// falls back to a system proxy the user did not choose.
struct TWebProxy
{
    bool Use = false;
    QString Host;
    quint16 Port = 8080;
    QString User;
    QString Password;
};

struct TWebRequest
{
    QUrl Url;
    // An empty text sends Qt's own.
    QString UserAgent;
    // 0: no time-out of its own.
    int TransferTimeoutMs = 0;
    // A reply that grows beyond this many bytes is ended (TooLarge); -1: no
    // bound.
    qint64 MaxSize = -1;
};

struct TWebReply
{
    enum TOutcome {
        Done,
        // The server has no such file (HTTP 404).
        NotFound,
        // No network, no answer, no proxy: nothing reached the server.
        NoConnection,
        // Ended by Abort.
        Cancelled,
        // Larger than the request's bound.
        TooLarge,
        // Anything else; ErrorText says what.
        Failed,
    };
    TOutcome Outcome = Failed;
    QByteArray Body;
    QString ErrorText;
};

// One request at a time. Progress and Finished come from the event loop,
// never from inside Start; Finished comes once for every Start that Abort
// or the end of the getter did not end first.
class IWebGet
{
public:
    using TProgress = std::function<void(qint64 received, qint64 total)>;
    using TFinished = std::function<void(const TWebReply &reply)>;

    virtual ~IWebGet() = default;
    // Ends a request still running (without Finished) and starts this one.
    virtual void Start(const TWebRequest &request, TProgress progress, TFinished finished) = 0;
    // Ends a running request; Finished comes with Cancelled when `tell`.
    virtual void Abort(bool tell) = 0;
    virtual bool Running() const = 0;
};

// A getter through `proxy`: the module's, or one whose every request fails
// with the reason the module could not be loaded.
std::unique_ptr<IWebGet> MakeWebGet(const TWebProxy &proxy);
