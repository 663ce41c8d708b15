#pragma once
// What the report module's outputs need of the program while they run: the
// main window's busy phase, the wait window, the save dialog, the overwrite
// question, error boxes, the desktop's opener and the delimiter options.
// TShellReportHost gives them from the main window; tests answer them
// themselves.

#include "exchange/reports/StructuredExport.h"

#include <QString>

class IShellHost;
struct TFileDialogSetup;

class IReportModuleHost
{
public:
    virtual ~IReportModuleHost();

    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void ShowWait(const QString &text) = 0;
    virtual void HideWait() = 0;
    // Whether the user stopped the wait window since it was shown.
    virtual bool WaitStopped() { return false; }
    // The save dialog: the name chosen, empty for Cancel.
    virtual QString AskFileName(TFileDialogSetup &dialog) = 0;
    // A warning box with that caption and Yes, No and Cancel: the
    // QMessageBox button chosen.
    virtual int AskOverwrite(const QString &caption, const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    // Opens a file the module has just written.
    virtual bool OpenFile(const QString &path) = 0;
    // The options' delimiters ("CSV file:", "Phone numbers:", "Text fields:").
    virtual TStructuredDelimiters Delimiters() = 0;
};

// The program's side: the main window (which may go while an output runs;
// the calls then do nothing) and the options model.
class TShellReportHost final : public IReportModuleHost
{
public:
    explicit TShellReportHost(IShellHost &shell);
    ~TShellReportHost() override;

    void BeginBusy() override;
    void EndBusy() override;
    void ShowWait(const QString &text) override;
    void HideWait() override;
    bool WaitStopped() override;
    QString AskFileName(TFileDialogSetup &dialog) override;
    int AskOverwrite(const QString &caption, const QString &text) override;
    void ShowError(const QString &text) override;
    bool OpenFile(const QString &path) override;
    TStructuredDelimiters Delimiters() override;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// The main window among the application's top-level windows; null when
// there is none.
IShellHost *FindShellHost();
