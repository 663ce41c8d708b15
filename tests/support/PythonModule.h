#pragma once
// The Python interpreter that the tests reading written files back with an
// independent reader run: Debian's own first, since its python3-* packages
// install their modules for it and another python3 may come first on the
// PATH.

#include <QProcess>
#include <QString>
#include <QStringList>

// The interpreter that imports `module`; empty when none does.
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
