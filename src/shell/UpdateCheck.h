#pragma once
// Asking the maker's web server whether a newer version of the program is
// out. The check only reads a small information file and, when it names a
// newer version, hands back the address of the page that offers it: nothing
// downloaded is ever run or installed, and nothing is sent but the request.
//
// The information file ("/update/symbian.inf" below the base address) is
// plain text, one "Name=Value" line each; blank lines, lines starting with
// ";" or "#" and names the program does not know are passed over:
//
//     Version=2.7.0.0
//     Page=https://www.kestar.example/download
//
// Version is the newest version in dotted numbers; Page the https (or http)
// address that offers it. Both must be there.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <memory>

class IWebGet;
struct TWebProxy;
struct TWebReply;

// The version this program reports.
QVersionNumber ProgramVersion();

struct TUpdateInfo
{
    QVersionNumber Version;
    QUrl Page;
};

// Reads an information file; false, with the reason in `error`, when a
// value is missing or malformed.
bool ParseUpdateInfo(const QByteArray &text, TUpdateInfo &info, QString *error = nullptr);

// The information file's address below `baseUrl`. Only https is asked,
// except plain http to this machine itself (a test server); any other
// address gives an empty URL.
QUrl UpdateInfoUrl(const QString &baseUrl);

// One check at a time. Finished comes once for every Start, from the event
// loop (never from inside Start).
class TUpdateCheck : public QObject
{
    Q_OBJECT
public:
    enum TOutcome {
        // Info holds the newer version and its page.
        NewVersion,
        // The file names this version or an older one.
        NoNewVersion,
        // The server has no information file.
        NotFound,
        // Anything else: no network, a refused address, a malformed file.
        Failed,
    };

    explicit TUpdateCheck(QObject *parent = nullptr);
    ~TUpdateCheck() override;

    // Ends a check still running (without Finished) and starts one against
    // `baseUrl`, comparing with `current`.
    void Start(const QString &baseUrl, const QVersionNumber &current = ProgramVersion());
    // Ends a running check without Finished.
    void Abort();
    // The proxy of the checks to come.
    void SetProxy(const TWebProxy &proxy);
    bool Running() const { return running_; }

    TUpdateInfo Info;
    // Why a check failed, for the user.
    QString ErrorText;

Q_SIGNALS:
    void Finished(TUpdateCheck::TOutcome outcome);

private:
    void ReplyFinished(const TWebReply &reply);
    void Finish(TOutcome outcome, const QString &error = {});

    // Made by each check: the web module loads with the first one.
    std::unique_ptr<IWebGet> web_;
    std::unique_ptr<TWebProxy> proxy_;
    QVersionNumber current_;
    bool running_ = false;
};
