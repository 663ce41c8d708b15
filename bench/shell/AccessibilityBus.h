#pragma once
// A desktop with an assistive technology running, as a benchmark's child
// processes meet it: a session bus of the benchmark's own, the accessibility
// bus that the desktop's launcher starts on it, and a client on that bus
// that listens to every object, window and focus event, as a screen reader
// does. A program started with Environment() turns Qt's bridge on and,
// once it has found the bus, sends its events there and builds the
// accessible objects they name. Everything ends with the object.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace BenchShell {

class TAccessibilityBus
{
public:
    // Whether the buses and the listening client stand; `why` when not.
    bool Start(QString &why)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !runtime_.isValid()) {
            why = QStringLiteral("dbus-daemon is not installed (scripts/install-deps installs it)");
            return false;
        }
        // The launcher keeps the accessibility bus's socket in the runtime
        // folder: one of the benchmark's own, not the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        daemon_.setProcessEnvironment(environment);
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        const QDeadlineTimer deadline(20000);
        while (!daemon_.canReadLine() && daemon_.state() != QProcess::NotRunning && !deadline.hasExpired())
            daemon_.waitForReadyRead(100);
        sessionAddress_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
        if (sessionAddress_.isEmpty()) {
            why = QStringLiteral("no session bus: ") + QString::fromLocal8Bit(daemon_.readAllStandardError());
            return false;
        }
        const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, kSessionName);
        // Asking for its address starts the accessibility bus.
        const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")));
        if (!address.isValid()) {
            why = QStringLiteral("no accessibility bus (scripts/install-deps installs at-spi2-core): ")
                + address.error().message();
            return false;
        }
        const QDBusConnection client = QDBusConnection::connectToBus(address.value(), kClientName);
        for (const char *event : {"object:", "window:", "focus:"}) {
            QDBusMessage listen = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            listen << QString::fromLatin1(event) << QStringList() << QString();
            const QDBusMessage reply = client.call(listen);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                why = QStringLiteral("the accessibility registry does not answer: ") + reply.errorMessage();
                return false;
            }
        }
        return true;
    }

    // A child's environment: this session bus, and Qt's bridge on as a
    // desktop with a screen reader has it.
    QProcessEnvironment Environment(QProcessEnvironment environment) const
    {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress_);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        return environment;
    }

    // The launcher, its bus and the registry end with the session bus.
    ~TAccessibilityBus()
    {
        QDBusConnection::disconnectFromBus(kClientName);
        QDBusConnection::disconnectFromBus(kSessionName);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(5000))
                daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

private:
    static inline const QString kSessionName = QStringLiteral("bench-session");
    static inline const QString kClientName = QStringLiteral("bench-accessibility-client");
    QTemporaryDir runtime_;
    QProcess daemon_;
    QString sessionAddress_;
};

} // namespace BenchShell
