// The main window's side of the crash path: the error box, the report's
// lines from the current phone and language, and the report window.

#include "shell/Main.h"

#include "link/core/FatalSignalTrace.h"
#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"
#include "shell/ConnectionHint.h"
#include "shell/CrashReport.h"
#include "shell/CrashReportData.h"
#include "shell/ExceptionNotify.h"
#include "shell/Localizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <stdexcept>

namespace {

// X11's key symbol of the right Shift key: Qt's modifiers do not tell the
// two Shift keys apart, the native key does where the platform gives it.
constexpr quint32 RightShiftKeySym = 0xffe2;

// Whether the right Shift key is down, from the key events the application
// delivers.
class TRightShiftWatch : public QObject
{
public:
    using QObject::QObject;
    bool Held = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->nativeVirtualKey() == RightShiftKeySym)
                Held = event->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(watched, event);
    }
};

TRightShiftWatch *RightShiftWatch()
{
    static QPointer<TRightShiftWatch> watch;
    if (!watch && qApp) {
        watch = new TRightShiftWatch(qApp);
        qApp->installEventFilter(watch);
    }
    return watch;
}

} // namespace

void TMainForm::WatchRightShift()
{
    RightShiftWatch();
}

void TMainForm::ContactSupportButtonClick()
{
    OpenAddress(services_.SupportUrl ? services_.SupportUrl() : DefaultSupportUrl());
    // Lets a user try the crash report out.
    if (const TRightShiftWatch *watch = RightShiftWatch(); watch && watch->Held)
        throw std::runtime_error("Test exception. Please ignore...");
}

void TMainForm::HandleUnexpectedException(const std::exception_ptr &error)
{
    TExceptionNotifyHost host;
    host.ShowError = [this](const QString &text) { ShowError(text); };
    host.Environment = [this] { return CrashEnvironment(); };
    host.LogPath = [] { return Zandrel::ProgramPath(QString::fromLatin1(CallLoggerFileName)); };
    host.ShowReport = [this](const QString &message, const QStringList &lines, const QString &logPath) {
        TCrashReportForm report(message, lines, logPath, MainQuickMailer, this);
        report.exec();
    };
    EurekaLog1ExceptionNotify(error, host);
}

TCrashEnvironment TMainForm::CrashEnvironment() const
{
    TCrashEnvironment environment;
    environment.Phone = Phone();
    // The crash path asks before the status bar stands too.
    if (environment.Phone && connectionHint_)
        environment.ConnectionStatusText = connectionHint_->ReportText();
    if (const TLocalizer *localizer = services_.Localizer) {
        environment.LanguageFile = localizer->CurrentLanguage();
        if (environment.LanguageFile.isEmpty())
            environment.LanguageFile = QString::fromLatin1(TLocalizer::NativeLanguageFile);
        const TLanguageRecord &record = localizer->CurrentRecord();
        environment.LanguageEnglishName = record.EnglishName;
        environment.LanguageVersion = record.Version;
        environment.LanguageBuild = record.Build;
    }
    return environment;
}

void TMainForm::PrepareFatalSignalDetails() const
{
    TCrashEnvironment environment = CrashEnvironment();
    // The handler reads the memory load at the moment of the fault.
    environment.MemInfoPath.clear();
    Zandrel::SetFatalSignalDetails(CrashCustomDataLines(environment));
}

void TMainForm::OfferFatalSignalReport(const QString &report, const QString &reportPath)
{
    QStringList lines = report.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;
    const QString signalLine = lines.takeFirst();
    CallLogger.Log(QStringLiteral("Crash report of the last run: ") + signalLine);
    TCrashReportForm form(tr("Zandrel II ended unexpectedly the last time it ran: %1").arg(signalLine), lines,
                          reportPath, MainQuickMailer, this);
    form.exec();
}
