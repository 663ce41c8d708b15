#pragma once
// Where an exception that leaves an event handler ends: the program's
// application object catches it at delivery and hands it to one handler,
// which the main window sets (the error box, silence, or the crash report);
// the program goes on. A fatal signal is left to the system.

#include "shell/CrashReportData.h"

#include <QApplication>

#include <exception>
#include <functional>

class TProgramApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

using TExceptionHandler = std::function<void(const std::exception_ptr &error)>;

// The handler exceptions go to; while none is set they are traced.
void SetExceptionHandler(TExceptionHandler handler);
// Runs `deliver`; an exception it throws goes to the handler and gives false.
bool DeliverGuarded(const std::function<bool()> &deliver);
// std::terminate's last word: an exception that reached it is handed to the
// handler before the program ends.
void InstallTerminateHandler();

// What the crash path needs of the main window.
struct TExceptionNotifyHost
{
    std::function<void(const QString &text)> ShowError;
    // The report's lines, gathered when a report is due.
    std::function<TCrashEnvironment()> Environment;
    // The path of the trace file the report attaches.
    std::function<QString()> LogPath;
    std::function<void(const QString &message, const QStringList &lines, const QString &logPath)> ShowReport;
};

// The crash reporter's decision and its steps for one exception.
void EurekaLog1ExceptionNotify(const std::exception_ptr &error, const TExceptionNotifyHost &host);
