#pragma once
// A stand-in `xdg-email` first on PATH for the length of a test: it writes
// each argument it gets into a record file (one per line) and ends with the
// exit status the test chose, so tests of the mail sender run no real mail
// program.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class TStubMailCommand
{
public:
    explicit TStubMailCommand(int exitStatus = 0) : previousPath_(qgetenv("PATH"))
    {
        const QString script = dir_.filePath(QStringLiteral("xdg-email"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n"
                       "exit $(cat \"$(dirname \"$0\")/status\")\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SetExitStatus(exitStatus);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + previousPath_);
    }
    ~TStubMailCommand() { qputenv("PATH", previousPath_); }
    TStubMailCommand(const TStubMailCommand &) = delete;
    TStubMailCommand &operator=(const TStubMailCommand &) = delete;

    void SetExitStatus(int status)
    {
        QFile file(dir_.filePath(QStringLiteral("status")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(status));
    }
    bool Ran() const { return QFile::exists(dir_.filePath(QStringLiteral("arguments"))); }
    // The arguments of the last run; empty when it did not run.
    QStringList Arguments() const
    {
        QFile file(dir_.filePath(QStringLiteral("arguments")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    void Forget() { QFile::remove(dir_.filePath(QStringLiteral("arguments"))); }

private:
    QTemporaryDir dir_;
    QByteArray previousPath_;
};
