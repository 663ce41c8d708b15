// The main window's side of the crash path: the error box, the report's
// lines from the current phone and language, and the report window.

#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"
#include "shell/CrashReport.h"
#include "shell/ExceptionNotify.h"
#include "shell/Localizer.h"

void TMainForm::HandleUnexpectedException(const std::exception_ptr &error)
{
    TExceptionNotifyHost host;
    host.ShowError = [this](const QString &text) { ShowError(text); };
    host.Environment = [this] {
        TCrashEnvironment environment;
        environment.Phone = Phone();
        if (environment.Phone)
            GetConnectionStatusText(environment.ConnectionStatusText);
        if (const TLocalizer *localizer = services_.Localizer) {
            environment.LanguageFile = localizer->CurrentLanguage();
            if (environment.LanguageFile.isEmpty())
                environment.LanguageFile = QString::fromLatin1(TLocalizer::NativeLanguageFile);
            environment.LanguageEnglishName = localizer->CurrentRecord().EnglishName;
        }
        return environment;
    };
    host.LogPath = [] { return Zandrel::ProgramPath(QString::fromLatin1(CallLoggerFileName)); };
    host.ShowReport = [this](const QString &message, const QStringList &lines, const QString &logPath) {
        TCrashReportForm report(message, lines, logPath, MainQuickMailer, this);
        report.exec();
    };
    EurekaLog1ExceptionNotify(error, host);
}
