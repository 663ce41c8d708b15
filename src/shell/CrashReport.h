#pragma once
// The crash report a user reads before anything leaves the machine: the
// error's message and the program's lines, saved to a file or handed to the
// mail program (which shows the message first) with the trace log attached.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAFQuickMail;

namespace Ui {
class TCrashReportForm;
}

class TCrashReportForm : public QDialog
{
    Q_OBJECT
public:
    // `logPath` is the saved trace (CallLogger.log); `mailer` may be null,
    // which disables sending.
    TCrashReportForm(const QString &message, const QStringList &lines, const QString &logPath,
                     TAFQuickMail *mailer, QWidget *parent = nullptr);
    ~TCrashReportForm() override;

    // The report as shown.
    QString ReportText() const;
    // Writes the report to `path`; false when it could not be written.
    bool SaveReport(const QString &path);
    // Hands the report and the trace to the mail program; no recipient is
    // filled in, the user picks one there.
    bool SendReport();

    // Asks where to save; empty for Cancel. Default: the save dialog.
    std::function<QString(QWidget *owner)> AskSavePath;

private:
    std::unique_ptr<Ui::TCrashReportForm> ui_;
    QString logPath_;
    TAFQuickMail *mailer_ = nullptr;
};
