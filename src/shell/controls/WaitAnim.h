#pragma once
// The small wait window (`TWaitAnimForm`, global `WaitAnimForm`): a message
// and an animation, no bars, for reading and deleting steps that report no
// counts. Like the progress window it lives, once created, until
// FreeWaitAnimForm at the end of the program. UI thread only.

#include "shell/controls/Wait2.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TFramePacer;
namespace Ui {
class TWaitAnimForm;
}

class TWaitAnimForm : public QWidget
{
    Q_OBJECT

public:
    explicit TWaitAnimForm(QWidget *parent = nullptr);
    ~TWaitAnimForm() override;

    // The user asked to stop (Esc or the close command). Cleared whenever the
    // window is shown.
    bool Cancelled = false;

    // The caller's message (plain text).
    void SetWaitText(const QString &text);
    // The hint "Press <Esc> to stop the process"; callers that cannot stop
    // hide it while they run.
    void ShowStopHint(bool shown);

    // Creates WaitAnimForm when absent, gives the message the main window's
    // font name and shows the window when ProgressWindowMayShow() (else it
    // stays hidden and keeps taking updates). A window that was hidden starts
    // with Cancelled off. False only when no window could be made.
    static bool ShowForm();
    void HideForm();
    void SetCancelled(bool value);
    // 0: page "Read" with its animation running; 1: page "Delete" with the
    // delete animation running; other kinds do nothing.
    void SetAnimationKind(int kind);

    // Back to the state of a new window (hidden, not cancelled, page 0).
    void ResetToNew();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend void FreeWaitAnimForm();
    bool HandleKeyRelease(QKeyEvent *event);

    std::unique_ptr<Ui::TWaitAnimForm> ui_;
    // Null until the constructor made it: making it, a child of this form,
    // already sends the form an event.
    TFramePacer *pacer_ = nullptr;
    int busy_ = 0;
};

// The wait window; empty until created and after FreeWaitAnimForm.
extern QPointer<TWaitAnimForm> WaitAnimForm;

// As CreateWaitForm and RecreateWaitForm: re-creating hides the window and
// resets it in place.
bool CreateWaitAnimForm();
bool RecreateWaitAnimForm();
// Frees the window at the end of the program.
void FreeWaitAnimForm();
