/*
 * Passes each request of a running report output on to the main window, which is fetched again
 * from the reference in TState on every call because the event loop turns during an output can let
 * it close. Once it is gone, the busy, wait and error calls do nothing and the overwrite question
 * answers Cancel. Opening a file and reading the delimiters don't need the window. TReportModule
 * makes its host from what FindShellHost returns and then keeps it.
 */
#include "shell/reports/ReportModuleHost.h"

#include "link/phone/ReadAllSteps.h"
#include "options/OptionsModel.h"
#include "shell/DesktopHandoff.h"
#include "shell/FileDialogs.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

IReportModuleHost::~IReportModuleHost() = default;

struct TShellReportHost::TState
{
    explicit TState(IShellHost &shell) : Shell(shell) {}
    TShellRef Shell;
};

TShellReportHost::TShellReportHost(IShellHost &shell) : state_(std::make_unique<TState>(shell)) {}

// Defined here because unique_ptr can delete TState only where the type is complete.
TShellReportHost::~TShellReportHost() = default;

void TShellReportHost::BeginBusy()
{
    if (IShellHost *shell = state_->Shell.get())
        shell->BeginBusy(true);
}

void TShellReportHost::EndBusy()
{
    if (IShellHost *shell = state_->Shell.get())
        shell->EndBusy();
}

void TShellReportHost::ShowWait(const QString &text)
{
    IShellHost *shell = state_->Shell.get();
    if (IReadAllProgress *progress = shell ? shell->ProgressWindow() : nullptr) {
        progress->SetOverall(text, 0, 0);
        // Preparing a large report may be stopped.
        progress->ShowWait(text, true);
    }
}

// Polled while pages are prepared; with no main window or wait window it returns false, so the
// preparation runs on.
bool TShellReportHost::WaitStopped()
{
    IShellHost *shell = state_->Shell.get();
    IReadAllProgress *progress = shell ? shell->ProgressWindow() : nullptr;
    return progress && progress->Stopped();
}

void TShellReportHost::HideWait()
{
    IShellHost *shell = state_->Shell.get();
    if (IReadAllProgress *progress = shell ? shell->ProgressWindow() : nullptr)
        progress->HideWait();
}

// Without a main window the dialog still opens, with no owner and an empty hook. An empty list
// gives an empty name, which AskExportFileName takes as Cancel.
QString TShellReportHost::AskFileName(TFileDialogSetup &dialog)
{
    IShellHost *shell = state_->Shell.get();
    QWidget *owner = shell ? dynamic_cast<QWidget *>(shell) : nullptr;
    const QStringList names =
        ExecSaveDialog(owner, dialog, shell ? shell->Services().FileDialog : TFileDialogHook());
    return names.value(0);
}

int TShellReportHost::AskOverwrite(const QString &caption, const QString &text)
{
    IShellHost *shell = state_->Shell.get();
    // Cancel ends the export with nothing written, where No would bring the save dialog back.
    if (!shell)
        return QMessageBox::Cancel;
    const int buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The program's stand-in for its boxes answers when there is one.
    if (shell->Services().MessageBox)
        return shell->ShowMessageBox(QMessageBox::Warning, text, buttons);
    // The main window's boxes carry the program's title; this question is
    // captioned as a warning.
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::StandardButtons(buttons),
                    dynamic_cast<QWidget *>(shell));
    // Escape or closing the box thus counts as Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : int(QMessageBox::Cancel);
}

void TShellReportHost::ShowError(const QString &text)
{
    if (IShellHost *shell = state_->Shell.get())
        shell->ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

bool TShellReportHost::OpenFile(const QString &path)
{
    return OpenWrittenExport(path);
}

TStructuredDelimiters TShellReportHost::Delimiters()
{
    const TPhonebookPage &page = OptionsModel().Phonebook;
    TStructuredDelimiters delimiters;
    delimiters.Csv = page.CSVDelimiter;
    delimiters.PhoneNumbers = page.PhoneNumbersDelimiter;
    delimiters.TextFields = page.PhoneNotesDelimiter;
    return delimiters;
}

IShellHost *FindShellHost()
{
    // The cast picks the first top-level widget that also implements IShellHost.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *shell = dynamic_cast<IShellHost *>(window))
            return shell;
    }
    return nullptr;
}
