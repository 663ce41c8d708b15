#pragma once
// The Python interpreter that the tests reading written files back with an
// independent reader run: Debian's own first, since its python3-* packages
// install their modules for it and another python3 may come first on the
// PATH; and one run of a reader script.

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

// What `script` prints for `args` with that interpreter; false, with its
// error output, when it fails or runs past a minute (ten times what a
// reader of a few small files takes on a busy machine).
inline bool RunPythonScript(const QString &python3, const char *script, const QStringList &args, QByteArray *out,
                            QString *error)
{
    QProcess python;
    python.start(python3, QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return false;
    }
    *out = python.readAllStandardOutput();
    return true;
}
