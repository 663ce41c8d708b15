// Work put off until a window's first frame: not before it, once after it,
// never for a window that went first.

#include "shell/FirstPaint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the paint events a widget gets.
class TPaintCounter : public QWidget
{
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++Paints; }
};

// Serves the event loop until `done` holds or a few seconds have passed.
template <typename Done>
bool ServeUntil(Done done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST(FirstPaint, TheStepRunsOnceAfterTheFirstFrame)
{
    TPaintCounter window;
    window.resize(120, 80);
    int runs = 0;
    int paintsBeforeTheStep = -1;
    WhenFirstPainted(&window, [&] {
        ++runs;
        paintsBeforeTheStep = window.Paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0); // not shown: no frame yet

    window.show();
    ASSERT_TRUE(ServeUntil([&] { return runs > 0; }));
    EXPECT_GE(paintsBeforeTheStep, 1);

    // Later frames leave it alone.
    window.repaint();
    window.update();
    ServeUntil([&] { return window.Paints > paintsBeforeTheStep + 1; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, AWindowThatGoesBeforeItsFirstFrameRunsNothing)
{
    auto window = std::make_unique<TPaintCounter>();
    bool ran = false;
    WhenFirstPainted(window.get(), [&] { ran = true; });
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// A section window shown in a main window already on the screen: its frame
// is painted before the step, which needs no paint of its own to run.
TEST(FirstPaint, AfterNextFrameRunsOnceThePassAfterTheFrameOfWhatWasShown)
{
    TPaintCounter window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(ServeUntil([&] { return window.Paints > 0; }));
    auto *section = new TPaintCounter;
    section->setParent(&window);
    section->setGeometry(10, 10, 60, 40);
    section->show();
    int runs = 0;
    int paintsBeforeTheStep = -1;
    AfterNextFrame(section, [&] {
        ++runs;
        paintsBeforeTheStep = section->Paints;
    });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(ServeUntil([&] { return runs > 0; }));
    EXPECT_GE(paintsBeforeTheStep, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // A hidden widget paints nothing and gets its step.
    TPaintCounter hidden;
    bool ran = false;
    AfterNextFrame(&hidden, [&] { ran = true; });
    EXPECT_TRUE(ServeUntil([&] { return ran; }));
}

TEST(FirstPaint, AfterNextFrameRunsNothingForAContextThatWent)
{
    bool ran = false;
    {
        TPaintCounter shown;
        shown.resize(60, 40);
        shown.show();
        AfterNextFrame(&shown, [&] { ran = true; });
        TPaintCounter hidden;
        AfterNextFrame(&hidden, [&] { ran = true; });
    }
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
