#pragma once
// What the desktop exchange folders' tests share: a folder chooser that
// answers as the test says, and Debian's Python with a given reader module.

#include "platform/DesktopContacts.h"

#include <QProcess>
#include <QString>
#include <QStringList>

class FakeChooser : public IDesktopFolderChooser
{
public:
    QString ChooseFolder(const QStringList &folders) override
    {
        offered = folders;
        return answer;
    }
    bool Selection(QString &folder, QStringList &fileNames) override
    {
        folder = selectionFolder;
        fileNames = selection;
        return active;
    }

    QString answer;
    QStringList offered;
    bool active = false;
    QString selectionFolder;
    QStringList selection;
};

// The interpreter that can import the module, Debian's first (the package
// installs the module for it, and another python3 may come first on the
// PATH); empty when none can.
inline QString PythonWithModule(const QString &module)
{
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ") + module});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}
