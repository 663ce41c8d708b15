// The update check against a web server played on this machine: what the
// user is told, what is opened, and when the program does not ask at all.

#include "platform/ProgramDir.h"
#include "shell/DesktopHandoff.h"
#include "shell/Main.h"
#include "shell/UpdateCheck.h"
#include "support/shell/ShellFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a complete HTTP reply. A status other than 200 gets the reason "Not Found".
// Content-Length is the body's size in bytes, so a 404 with "gone" says 4, and Connection: close
// matches the stub, which hangs up after one reply.
QByteArray HttpReply(int status, const QByteArray &body)
{
    const QByteArray reason = status == 200 ? "OK" : "Not Found";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers every request on 127.0.0.1 with one canned reply and keeps the
// request lines.
class TStubServer
{
public:
    explicit TStubServer(QByteArray reply) : reply_(std::move(reply))
    {
        // Port 0 lets the system pick a free port, so runs do not collide. BaseUrl reads the
        // chosen port back, which works only once listening has begun.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                // Each connection has its own buffer, shared with the lambda so that it lives as
                // long as the connection to readyRead does.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    // A request may arrive in pieces. Nothing is answered until the blank line
                    // that ends the headers is in the buffer.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    Requests << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                    socket->write(reply_);
                    // Closes only after the pending reply has been written out.
                    socket->disconnectFromHost();
                });
                // Frees each socket when its connection ends instead of keeping it until the
                // server is destroyed.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    QStringList Requests;

private:
    QByteArray reply_;
    QTcpServer server_;
};

// Fake options whose update setting a test can flip through Check; it is on unless the test turns
// it off.
class TUpdateOptions : public TFakeOptions
{
public:
    using TFakeOptions::TFakeOptions;
    bool CheckForUpdates() const override { return Check; }
    bool Check = true;
};

// Joins the stub server, the fake shell and the options, and records the message boxes and opened
// pages. The callbacks capture this, so the rig must outlive the form; the tests declare it first,
// so that the form is destroyed before it.
struct TUpdateRig
{
    explicit TUpdateRig(const QByteArray &reply) : server(reply)
    {
        ClearProgramSettings();
        shell.Services.Options = &options;
        shell.Services.BaseUrl = [this] { return server.BaseUrl(); };
        // Each question is answered Yes, so an offered update goes on to open its page and both
        // steps can be checked.
        shell.Services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Yes);
        };
        SetURLOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    // The opener is set for the whole program, not for one form. Without this reset it would keep
    // pointing at a destroyed rig.
    ~TUpdateRig() { SetURLOpener({}); }

    // Serves the event loop until the check has ended.
    static void Wait(TMainForm &form)
    {
        // The stub server runs on this same thread, so it can answer only while events are
        // processed here. After ten seconds the loop gives up and the expectation below fails
        // instead of the test hanging.
        const QDeadlineTimer deadline(10000);
        while (form.ZDLWebUpdate->Running() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(form.ZDLWebUpdate->Running());
    }

    TStubServer server;
    TFakeShell shell;
    // Initialised from shell.Log, so it must stay declared after shell.
    TUpdateOptions options{shell.Log};
    QStringList boxes;
    QStringList opened;
};

const QString NewPage = QStringLiteral("https://www.kestar.example/download");

TEST(MainUpdates, WhatEachAnswerTellsTheUser)
{
    // The "same" reply is built from this version; a null one would make that case test something
    // else.
    ASSERT_FALSE(ProgramVersion().isNull());
    const QByteArray newer = "; newest build\nVersion=99.0.0.0\nPage=" + NewPage.toLatin1() + "\n";
    const QByteArray same = "Version=" + ProgramVersion().toString().toLatin1() + "\r\nPage=" + NewPage.toLatin1();
    const QString none = QStringLiteral("No new version available");
    const QString offer = QStringLiteral("Version 99.0.0.0 of the program is available. Do you want to open its web page?");
    // A newer version is offered either way. Otherwise the automatic check stays quiet, while a
    // check by hand reports the outcome. A missing file counts as no new version, whereas a
    // malformed one is an error.
    const struct
    {
        const char *name;
        QByteArray reply;
        bool automatic;
        QStringList boxes;
        QStringList opened;
        bool error;
    } cases[] = {
        {"newer, by hand", HttpReply(200, newer), false, {offer}, {NewPage}, false},
        {"newer, automatic", HttpReply(200, newer), true, {offer}, {NewPage}, false},
        {"same, by hand", HttpReply(200, same), false, {none}, {}, false},
        {"same, automatic", HttpReply(200, same), true, {}, {}, false},
        {"no file, by hand", HttpReply(404, "gone"), false, {none}, {}, false},
        {"no file, automatic", HttpReply(404, "gone"), true, {}, {}, false},
        {"malformed, by hand", HttpReply(200, "Version=soon\n"), false, {}, {}, true},
        {"malformed, automatic", HttpReply(200, "Version=soon\n"), true, {}, {}, false},
    };
    for (const auto &c : cases) {
        // A new rig for each case starts the request, box and error lists empty.
        TUpdateRig rig(c.reply);
        TMainForm form(rig.shell.Services);
        if (c.automatic)
            form.show(); // the first showing runs the automatic check
        else
            form.CheckUpdateButtonClick();
        TUpdateRig::Wait(form);
        EXPECT_EQ(rig.server.Requests, QStringList{QStringLiteral("GET /update/symbian.inf HTTP/1.1")}) << c.name;
        EXPECT_EQ(rig.boxes, c.boxes) << c.name;
        EXPECT_EQ(rig.opened, c.opened) << c.name;
        EXPECT_EQ(rig.shell.Errors.size(), c.error ? 1 : 0) << c.name;
        if (c.error) {
            // value(0) gives an empty string when no error was recorded, so a missing error fails
            // here without reading past the list.
            EXPECT_TRUE(rig.shell.Errors.value(0).startsWith(QStringLiteral("Error checking for update: ")))
                << c.name;
        }
        // The flag must be down again after an automatic check too, so that it does not carry over
        // into a later one.
        EXPECT_FALSE(form.SilentUpdateCheck) << c.name;
    }
}

TEST(MainUpdates, NoAutomaticCheckWhenSwitchedOffOrInAResellersBuild)
{
    {
        // The reply offers a newer version, so a check that did run would have something to show.
        TUpdateRig rig(HttpReply(200, "Version=99.0\nPage=" + NewPage.toLatin1()));
        rig.options.Check = false;
        TMainForm form(rig.shell.Services);
        form.show();
        EXPECT_FALSE(form.ZDLWebUpdate->Running());
        EXPECT_FALSE(form.SilentUpdateCheck);
    }

    // This file in the program's own Data folder is what makes ResellerBuild true here, so it is
    // written before the form is created.
    const QString logo = Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg"));
    QDir().mkpath(QFileInfo(logo).path());
    {
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("logo");
    }
    // Removes the logo on every way out, including a failed ASSERT, so that later tests do not run
    // as a reseller's build.
    const auto removeLogo = qScopeGuard([&] { QFile::remove(logo); });
    TUpdateRig rig(HttpReply(200, "Version=99.0\nPage=" + NewPage.toLatin1()));
    TMainForm form(rig.shell.Services);
    ASSERT_TRUE(form.ResellerBuild());
    form.show();
    EXPECT_FALSE(form.ZDLWebUpdate->Running());
    // "Check for update" opens the maker's site instead.
    form.MenuItem("CheckUpdateItem")->trigger();
    EXPECT_FALSE(form.ZDLWebUpdate->Running());
    // Gives a request sent by mistake time to reach the stub before the list is checked for being
    // empty.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(rig.server.Requests.isEmpty());
    EXPECT_EQ(rig.opened, QStringList{rig.server.BaseUrl()});
    EXPECT_TRUE(rig.boxes.isEmpty());
}

// Plain http passes only for this machine, by number or as localhost; other hosts need https. The
// path, query and fragment of the base are replaced, so /en/page?x=1#top becomes
// /update/symbian.inf. A refused address gives an empty URL.
TEST(UpdateCheck, AsksOnlySecureAddressesOrThisMachine)
{
    const struct
    {
        const char *base;
        const char *info;
    } cases[] = {
        {"https://www.kestar.example/", "https://www.kestar.example/update/symbian.inf"},
        {"https://www.kestar.example/en/page?x=1#top", "https://www.kestar.example/update/symbian.inf"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/update/symbian.inf"},
        {"http://localhost/", "http://localhost/update/symbian.inf"},
        {"http://www.kestar.example/", ""},
        {"http://192.0.2.1/", ""},
        {"ftp://www.kestar.example/", ""},
        {"file:///etc/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateInfoUrl(QString::fromLatin1(c.base)).toString(), QString::fromLatin1(c.info)) << c.base;
}

TEST(UpdateCheck, ReadsTheInformationFile)
{
    const struct
    {
        const char *name;
        QByteArray text;
        bool ok;
        const char *version;
    } cases[] = {
        {"plain", "Version=2.7.0.0\nPage=https://a.example/d\n", true, "2.7.0.0"},
        {"comments, blanks, unknown names, any case",
         "# info\n\n  version = 3.1 \r\nColour=red\nPAGE=http://a.example/\n", true, "3.1"},
        {"no page", "Version=2.7\n", false, ""},
        {"no version", "Page=https://a.example/\n", false, ""},
        {"version with a suffix", "Version=2.7beta\nPage=https://a.example/\n", false, ""},
        {"page that is no web address", "Version=2.7\nPage=javascript:alert(1)\n", false, ""},
        {"page without a host", "Version=2.7\nPage=https:///x\n", false, ""},
    };
    for (const auto &c : cases) {
        TUpdateInfo info;
        QString error;
        EXPECT_EQ(ParseUpdateInfo(c.text, info, &error), c.ok) << c.name;
        // The version is compared only after a successful parse; a failed one must leave an error
        // text instead.
        if (c.ok)
            EXPECT_EQ(info.Version.toString(), QString::fromLatin1(c.version)) << c.name;
        else
            EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

} // namespace
