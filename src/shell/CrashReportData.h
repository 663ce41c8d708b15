#pragma once
// What an unexpected error leads to: which kinds the program tells the user
// itself (an error box), which stay silent, and for the rest the lines and
// the trace file a crash report carries.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <exception>

class IPhone;

enum class TExceptionHandling { Silent, ErrorBox, CrashReport };

struct TExceptionVerdict
{
    TExceptionHandling Handling = TExceptionHandling::CrashReport;
    // The error box's text, or the report's message.
    QString Text;
};

// The file-creation error's advice, after its own message (its source text;
// the box shows it translated).
inline constexpr char FileCreateAdvice[] = QT_TRANSLATE_NOOP(
    "CrashReportData", "Please check the disk is not full and you have write privileges for this directory.");

// The program's choice for an exception that reached the event loop.
TExceptionVerdict ClassifyException(const std::exception_ptr &error);

// What the report's own lines are made of, gathered by the main window.
struct TCrashEnvironment
{
    IPhone *Phone = nullptr;               // the current phone, if any
    QByteArray ConnectionStatusText;       // the status button's text
    QString LanguageFile;                  // the UI language's file name
    QString LanguageEnglishName;           // its English name, empty when unknown
    QString LanguageVersion, LanguageBuild; // what the language file declares
    QString MemInfoPath = QStringLiteral("/proc/meminfo"); // empty: no memory load line
};

// The memory in use as a percentage, from a /proc/meminfo text; -1 when the
// text lacks the totals.
int MemoryLoadPercent(const QByteArray &memInfo);

// The report's lines: phone, connection, language, memory load, display.
QStringList CrashCustomDataLines(const TCrashEnvironment &environment);

// Writes the trace log's lines anew to `path` (the report's attachment);
// false with the reason when it cannot be written.
bool SaveCallLoggerFile(const QString &path, QString *error = nullptr);
