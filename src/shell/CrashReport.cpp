/*
 * Shows an error report in a memo and saves or mails it from there. Both ways take their text from
 * ReportText, which reads the memo back, so they carry what it holds at that moment. The mailer
 * belongs to the caller and is filled, run and emptied within one SendReport call.
 */
#include "shell/CrashReport.h"

#include "platform/AtomicFile.h"
#include "shell/AFQuickMail.h"
#include "ui_CrashReport.h"

#include <QFileDialog>

TCrashReportForm::TCrashReportForm(const QString &message, const QStringList &lines, const QString &logPath,
                                   TAFQuickMail *mailer, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TCrashReportForm>()), logPath_(logPath), mailer_(mailer)
{
    ui_->setupUi(this);
    ui_->ReportMemo->setPlainText(message + QLatin1Char('\n') + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    ui_->SendButton->setEnabled(mailer_ != nullptr);
    // Only a default: a caller can replace it after construction, because the Save button looks it
    // up at each click. An unset function counts as Cancel, like an empty path.
    AskSavePath = [](QWidget *owner) {
        return QFileDialog::getSaveFileName(owner, QString(), QStringLiteral("ErrorReport.txt"),
                                            tr("Text files (*.txt)"));
    };
    connect(ui_->SaveButton, &QPushButton::clicked, this, [this] {
        const QString path = AskSavePath ? AskSavePath(this) : QString();
        if (!path.isEmpty())
            SaveReport(path);
    });
    connect(ui_->SendButton, &QPushButton::clicked, this, [this] { SendReport(); });
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

TCrashReportForm::~TCrashReportForm() = default;

QString TCrashReportForm::ReportText() const
{
    return ui_->ReportMemo->toPlainText();
}

bool TCrashReportForm::SaveReport(const QString &path)
{
    // A link under the name the user gave is replaced, not written through.
    const QByteArray text = ReportText().toUtf8();
    return Zandrel::SaveFileAtomically(path, [&text](QIODevice &file, QString *why) {
               return Zandrel::WriteAllTo(file, text, why);
           }) == Zandrel::SaveResult::Saved;
}

bool TCrashReportForm::SendReport()
{
    // The disabled button does not cover direct calls of this public method.
    if (!mailer_)
        return false;
    // The mailer outlives this call, so addresses from an earlier use are removed before the
    // report goes in.
    mailer_->ToEmail.clear();
    mailer_->ToCCEmail.clear();
    mailer_->ToBCCEmail.clear();
    mailer_->Subject = windowTitle();
    mailer_->TextToSend = ReportText().split(QLatin1Char('\n'));
    mailer_->FileNames = {logPath_};
    const bool sent = mailer_->Send();
    // Emptied after success and failure alike, so the mailer's next use does not carry this report
    // or the log.
    mailer_->TextToSend.clear();
    mailer_->FileNames.clear();
    mailer_->Subject.clear();
    return sent;
}
