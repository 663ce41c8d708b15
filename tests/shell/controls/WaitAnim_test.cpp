// The small wait window: showing, Esc and the close command, the animation
// kinds and its life across operations.

#include "shell/controls/WaitAnim.h"
#include "support/widgets/FormControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// The wait window lives in the global WaitAnimForm, so the fixture keeps the tests apart by
// freeing it after each one. A test therefore starts with no wait window and has to create one
// before it looks at the window's parts.
class WaitAnimFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedActive_ = ProgramIsActive;
        // ProgramIsActive is a function pointer shared by the whole program, hence the saved copy.
        // The replacement captures nothing, which lets it convert to that pointer type, and it
        // answers yes whatever window the desktop has in front.
        ProgramIsActive = [] { return true; };
        main_ = new QMainWindow;
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(11);
        main_->setFont(font);
        main_->show();
        SetApplicationMainForm(main_);
    }

    void TearDown() override
    {
        // The wait window goes first, while the main window it was shown for still exists. The
        // application's pointer is then cleared before the main window is deleted, so that it
        // never dangles.
        FreeWaitAnimForm();
        SetApplicationMainForm(nullptr);
        delete main_;
        ProgramIsActive = savedActive_;
    }

    // The wait window's parts by their names in its form.
    template <class T>
    static T *Part(const char *name)
    {
        // Dereferences WaitAnimForm, so the window must exist before the call.
        return FormControl<T>(*WaitAnimForm, name);
    }

    QMainWindow *main_ = nullptr;
    bool (*savedActive_)() = nullptr;
};

} // namespace

TEST_F(WaitAnimFormTest, ShowsWithTheMainWindowsFontAndStopsOnRequest)
{
    EXPECT_FALSE(WaitAnimForm);
    ASSERT_TRUE(TWaitAnimForm::ShowForm()); // creates the window when absent
    ASSERT_TRUE(WaitAnimForm);
    // A QPointer turns null when its object is destroyed, so the later checks on it prove that
    // this same window has survived.
    const QPointer<TWaitAnimForm> form = WaitAnimForm;
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wait please..."));
    QLabel *message = Part<QLabel>("WaitLabel");
    EXPECT_EQ(message->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_FALSE(form->Cancelled);
    EXPECT_FALSE(CreateWaitAnimForm());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the label and not to the form, so the request must be noticed even when a
    // child of the window receives it.
    QCoreApplication::sendEvent(message, &release);
    EXPECT_TRUE(form->Cancelled);
    EXPECT_TRUE(form->isVisible());

    // The close command asks too, and neither closes nor frees the window.
    form->SetCancelled(false);
    QCloseEvent close;
    QCoreApplication::sendEvent(form, &close);
    EXPECT_FALSE(close.isAccepted());
    QCoreApplication::processEvents();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Cancelled);
    EXPECT_TRUE(form->isVisible());

    // Showing again for the next step clears the request.
    form->HideForm();
    ASSERT_TRUE(TWaitAnimForm::ShowForm());
    EXPECT_EQ(WaitAnimForm, form);
    EXPECT_FALSE(form->Cancelled);
}

TEST_F(WaitAnimFormTest, AnimationKinds)
{
    ASSERT_TRUE(TWaitAnimForm::ShowForm());
    TWaitAnimForm *form = WaitAnimForm;
    const QStackedWidget *pages = Part<QStackedWidget>("NB");
    const TProgressAnimation *reading = Part<TProgressAnimation>("GIFAnimator");
    const TProgressAnimation *deleting = Part<TProgressAnimation>("DelAnimate");
    EXPECT_FALSE(deleting->Animating()); // stopped at start
    EXPECT_EQ(deleting->FrameCount(), 25);

    form->SetAnimationKind(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(deleting->Animating());
    form->SetAnimationKind(7); // nothing
    EXPECT_EQ(pages->currentIndex(), 1);
    form->SetAnimationKind(0);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(reading->Animating());

    // Both animations have been started by now, kind 1 and then kind 0, so hiding must leave
    // neither of them running.
    form->HideForm();
    EXPECT_FALSE(reading->Animating());
    EXPECT_FALSE(deleting->Animating());
}

TEST_F(WaitAnimFormTest, StaysHiddenWhileTheMainWindowIsMinimised)
{
    ASSERT_TRUE(CreateWaitAnimForm());
    WaitAnimForm->SetCancelled(true);
    main_->showMinimized();
    // ShowForm reports success although the window stays hidden, so its result does not tell
    // whether the user can see anything.
    ASSERT_TRUE(TWaitAnimForm::ShowForm());
    EXPECT_FALSE(WaitAnimForm->isVisible());
    EXPECT_FALSE(WaitAnimForm->Cancelled); // a new step starts without the old request
    WaitAnimForm->SetWaitText(QStringLiteral("Reading \"Inbox\" messages information... (1 of 3)"));
    WaitAnimForm->SetCancelled(true);
    EXPECT_TRUE(WaitAnimForm->Cancelled);
}

TEST_F(WaitAnimFormTest, RecreatingKeepsTheWindow)
{
    ASSERT_TRUE(TWaitAnimForm::ShowForm());
    const QPointer<TWaitAnimForm> held = WaitAnimForm;
    held->SetWaitText(QStringLiteral("Deleting item"));
    held->ShowStopHint(false);
    EXPECT_TRUE(Part<QLabel>("StopLabel")->isHidden());
    held->SetAnimationKind(1);
    held->SetCancelled(true);

    // Recreating resets the existing object and does not replace it: pointers held elsewhere stay
    // valid, while text, request, stop hint and page return to their starting state.
    ASSERT_TRUE(RecreateWaitAnimForm());
    ASSERT_TRUE(held);
    EXPECT_EQ(WaitAnimForm, held);
    EXPECT_FALSE(held->isVisible());
    EXPECT_FALSE(held->Cancelled);
    EXPECT_TRUE(Part<QLabel>("WaitLabel")->text().isEmpty());
    // Inside a hidden window isVisible is false for every child, so isHidden is asked: it tells
    // whether the label itself was hidden.
    EXPECT_FALSE(Part<QLabel>("StopLabel")->isHidden());
    EXPECT_EQ(Part<QStackedWidget>("NB")->currentIndex(), 0);

    FreeWaitAnimForm();
    EXPECT_FALSE(WaitAnimForm);
    ASSERT_TRUE(RecreateWaitAnimForm());
    EXPECT_TRUE(WaitAnimForm);
}
