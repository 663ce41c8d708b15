// The small wait window with its message and animation.

#include "shell/controls/WaitAnim.h"

#include "ui_WaitAnim.h"

#include "shell/controls/FramePacer.h"
#include "shell/controls/Wait2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include <new>

// Empties itself when the window is deleted, which the null checks in this code rely on.
QPointer<TWaitAnimForm> WaitAnimForm;

TWaitAnimForm::TWaitAnimForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TWaitAnimForm>())
{
    pacer_ = new TFramePacer(this);
    ui_->setupUi(this);
    MakeProgressWindowsAccessible();

    // Key preview: Esc reaches the window whichever of its parts has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

TWaitAnimForm::~TWaitAnimForm() = default;

// Works on the global WaitAnimForm throughout, making it when absent. True means the window
// exists, not that it is in sight: ProgressWindowMayShow may keep it hidden.
bool TWaitAnimForm::ShowForm()
{
    if (!WaitAnimForm)
        CreateWaitAnimForm();
    if (!WaitAnimForm)
        return false;
    if (QWidget *main = ApplicationMainForm()) {
        QFont font = WaitAnimForm->ui_->WaitLabel->font();
        // Only the family follows the main window; the label keeps its own size and weight.
        font.setFamily(main->font().family());
        WaitAnimForm->ui_->WaitLabel->setFont(font);
    }
    // showEvent clears the flag too, but does not run when the window must stay hidden; a stop
    // left from an earlier step has to go in that case as well.
    if (!WaitAnimForm->isVisible())
        WaitAnimForm->Cancelled = false;
    if (ProgressWindowMayShow()) {
        if (!WaitAnimForm->isVisible())
            CenterOnScreen(WaitAnimForm);
        WaitAnimForm->show();
        WaitAnimForm->raise();
    }
    return true;
}

void TWaitAnimForm::SetWaitText(const QString &text)
{
    ui_->WaitLabel->setText(text);
}

void TWaitAnimForm::ShowStopHint(bool shown)
{
    ui_->StopLabel->setVisible(shown);
}

void TWaitAnimForm::HideForm()
{
    hide();
}

// Stores the flag first, then lets pending events run. They may free the window, so busy_ is
// lowered only if it is still there, and callers must not touch members afterwards.
void TWaitAnimForm::SetCancelled(bool value)
{
    Cancelled = value;
    const QPointer<TWaitAnimForm> self(this);
    ++busy_;
    QCoreApplication::processEvents();
    if (self)
        --busy_;
}

// Turns to the page of the picture and starts it: 0 for GIFAnimator, 1 for DelAnimate. Another
// number changes nothing.
void TWaitAnimForm::SetAnimationKind(int kind)
{
    switch (kind) {
    case 0:
        ui_->NB->setCurrentIndex(0);
        ui_->GIFAnimator->Start();
        break;
    case 1:
        ui_->NB->setCurrentIndex(1);
        ui_->DelAnimate->Start();
        break;
    default:
        break;
    }
}

void TWaitAnimForm::ResetToNew()
{
    hide();
    Cancelled = false;
    ui_->WaitLabel->clear();
    ui_->StopLabel->show();
    ui_->NB->setCurrentIndex(0);
    ui_->DelAnimate->SetFrame(0);
}

bool TWaitAnimForm::HandleKeyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    SetCancelled(true);
    return true;
}

bool TWaitAnimForm::event(QEvent *event)
{
    return (pacer_ && pacer_->Filter(event)) || QWidget::event(event);
}

bool TWaitAnimForm::eventFilter(QObject *watched, QEvent *event)
{
    // A release used up here does not go on to the child or to keyReleaseEvent.
    if (event->type() == QEvent::KeyRelease && HandleKeyRelease(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TWaitAnimForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!HandleKeyRelease(event))
        QWidget::keyReleaseEvent(event);
}

void TWaitAnimForm::closeEvent(QCloseEvent *event)
{
    // Closing asks the running step to stop; the window stays.
    event->ignore();
    // Last on purpose, as the window may be gone when it returns.
    SetCancelled(true);
}

// Starts no picture; SetAnimationKind does that, and is needed again after a hide because
// hideEvent stops both.
void TWaitAnimForm::showEvent(QShowEvent *event)
{
    Cancelled = false;
    QWidget::showEvent(event);
}

void TWaitAnimForm::hideEvent(QHideEvent *event)
{
    ui_->GIFAnimator->Stop();
    ui_->DelAnimate->Stop();
    QWidget::hideEvent(event);
}

bool CreateWaitAnimForm()
{
    if (WaitAnimForm)
        return false;
    try {
        WaitAnimForm = new TWaitAnimForm;
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool RecreateWaitAnimForm()
{
    // Resetting in place keeps the same object, so pointers held to it stay valid.
    if (WaitAnimForm) {
        WaitAnimForm->ResetToNew();
        return true;
    }
    return CreateWaitAnimForm();
}

void FreeWaitAnimForm()
{
    if (!WaitAnimForm)
        return;
    // A busy window still has SetCancelled on the stack, so it is hidden now and deleted later
    // from the event loop.
    if (WaitAnimForm->busy_ > 0) {
        WaitAnimForm->hide();
        WaitAnimForm->deleteLater();
        return;
    }
    delete WaitAnimForm.data();
}
