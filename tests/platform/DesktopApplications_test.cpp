#include "platform/DesktopApplications.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

using namespace Zandrel;

namespace {

// A desktop of its own: one application, declaring a made-up type, whose
// command writes the file it was given into a marker file.
struct TStandInDesktop
{
    QTemporaryDir Root;
    QString Marker;
    const std::optional<QByteArray> PreviousDataDirs = Variable("XDG_DATA_DIRS");
    const std::optional<QByteArray> PreviousDataHome = Variable("XDG_DATA_HOME");

    static std::optional<QByteArray> Variable(const char *name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    static void Restore(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    TStandInDesktop()
    {
        Marker = Root.filePath(QStringLiteral("marker.txt"));
        const QString script = Root.filePath(QStringLiteral("open-marker.sh"));
        QFile command(script);
        command.open(QIODevice::WriteOnly);
        // The marker appears whole: a reader polling for it never meets the
        // empty file a redirection makes before the text is in.
        command.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                          .arg(Marker)
                          .toUtf8());
        command.close();
        command.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Root.path()).mkpath(QStringLiteral("data/applications"));
        QFile entry(Root.filePath(QStringLiteral("data/applications/zandrel-marker.desktop")));
        entry.open(QIODevice::WriteOnly);
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Marker Viewer\nExec=%1 %f\n"
                                   "MimeType=application/x-zandrel-marker;\n")
                        .arg(script)
                        .toUtf8());
        entry.close();
        // The index the desktop's own tools make of the types declared.
        QFile index(Root.filePath(QStringLiteral("data/applications/mimeinfo.cache")));
        index.open(QIODevice::WriteOnly);
        index.write("[MIME Cache]\napplication/x-zandrel-marker=zandrel-marker.desktop;\n");
        index.close();
        QDir(Root.path()).mkpath(QStringLiteral("home"));
        // Read before GIO first looks at the desktop, in this process.
        qputenv("XDG_DATA_DIRS", Root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_HOME", Root.filePath(QStringLiteral("home")).toUtf8());
    }

    ~TStandInDesktop()
    {
        Restore("XDG_DATA_DIRS", PreviousDataDirs);
        Restore("XDG_DATA_HOME", PreviousDataHome);
    }

    // The marker's contents once the started command has written them.
    QString WaitForMarker()
    {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(Marker) && waited.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QFile file(Marker);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST(DesktopApplications, OffersTheApplicationsOfATypeAndStartsTheChosenOneWithTheFile)
{
    TStandInDesktop desktop;
    IDesktopApplications &applications = DesktopApplications();

    const QList<TDesktopApplication> offered =
        applications.ApplicationsFor(QStringLiteral("application/x-zandrel-marker"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.at(0).Id, QStringLiteral("zandrel-marker.desktop"));
    EXPECT_EQ(offered.at(0).Name, QStringLiteral("Marker Viewer"));
    EXPECT_TRUE(applications.ApplicationsFor(QStringLiteral("application/x-zandrel-nobody")).isEmpty());

    QString error;
    EXPECT_FALSE(applications.Launch(QStringLiteral("not-installed.desktop"), QStringLiteral("/tmp/x"), error));
    EXPECT_FALSE(error.isEmpty());

    const QString file = desktop.Root.filePath(QStringLiteral("tune.mrk"));
    ASSERT_TRUE(applications.Launch(offered.at(0).Id, file, error)) << error.toStdString();
    EXPECT_EQ(desktop.WaitForMarker(), file);
}
