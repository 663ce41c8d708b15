// The wait window shown while a message is written or sent: it plays the
// animation of its mode only while shown, and only its owner ends it.

#include "support/TestText.h"
#include "windows/messages/WaitAnimSave.h"

#include <QApplication>
#include <QMovie>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

TEST(WaitAnimSave, PlaysTheAnimationOfItsModeWhileShown)
{
    QWidget owner;
    // Each mode gets a window of its own, deleted at the end of the pass, so no animation of one
    // mode can be taken for the other's.
    for (int mode : {int(TWaitAnimSaveForm::Saving), int(TWaitAnimSaveForm::Sending)}) {
        SCOPED_TRACE(mode);
        auto *wait = new TWaitAnimSaveForm(&owner);
        wait->SetMode(mode);
        EXPECT_EQ(wait->RunningAnimation(), nullptr);
        wait->show();
        QMovie *running = wait->RunningAnimation();
        ASSERT_NE(running, nullptr);
        EXPECT_TRUE(running->isValid());
        EXPECT_GT(running->frameCount(), 1);
        // One comparison covers both modes: the file name must contain "Send" for Sending and must
        // not for Saving.
        EXPECT_EQ(running->fileName().contains(S("Send")), mode == TWaitAnimSaveForm::Sending);
        wait->hide();
        EXPECT_EQ(wait->RunningAnimation(), nullptr);
        delete wait;
    }
}

TEST(WaitAnimSave, OnlyItsOwnerEndsIt)
{
    QWidget owner;
    // QPointer turns null when the window is destroyed, so the checks after Finish can ask about
    // it without touching freed memory.
    QPointer<TWaitAnimSaveForm> wait = new TWaitAnimSaveForm(&owner);
    wait->SetText(S("Creating short message... Wait, please."));
    wait->show();
    EXPECT_FALSE(wait->close());
    QTest::keyClick(wait.data(), Qt::Key_Escape);
    EXPECT_TRUE(wait->isVisible());
    wait->Finish();
    EXPECT_TRUE(wait.isNull() || !wait->isVisible());
    // No event loop runs here, so a deletion put off with deleteLater would stay queued; this
    // delivers it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wait.isNull());
}
