/*
 * Shows a splitter in a real window and checks how its two panes divide the width under a
 * placement rule. The rule is given before or after the page with the splitter is chosen, but it
 * can only be judged once the window is shown and its events have run, so sizes are read after
 * processEvents. Resizing the window then tells whether the rule still applies, and dragging the
 * handle must end it.
 */
#include "shell/controls/SplitterPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct SplitterCase
{
    const char *name;
    TSplitterRule rule;
    double firstShare; // of the panes' width once shown at 1000 px
};

// A window whose splitter sits on a page not shown at first, as the
// planner's does: the splitter has no size of its own before it shows.
struct SplitterWindow
{
    // The layout makes `pages` a child of the window and `pages` takes the splitter, so the
    // window's destructor deletes both raw pointers.
    SplitterWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages);
        pages->addWidget(new QLabel(QStringLiteral("list")));
        pages->addWidget(splitter);
        splitter->addWidget(new QLabel(QStringLiteral("month")));
        splitter->addWidget(new QLabel(QStringLiteral("planner")));
    }
    // Two panes have one handle between them, and its width belongs to neither pane.
    int Panes() const { return splitter->width() - splitter->handleWidth(); }

    QWidget window;
    QStackedWidget *pages = new QStackedWidget;
    QSplitter *splitter = new QSplitter(Qt::Horizontal);
};

} // namespace

TEST(SplitterPlacement, PanesTakeTheirSharesOnceTheSplitterHasItsWidth)
{
    // In these rows the first pane is the lesser of the stored width and its share: min(200, 500)
    // = 200, and min(900, 400) = 400.
    const SplitterCase cases[] = {
        {"in proportion", SplitterShares({1, 3}), 0.25},
        {"first pane of a stored width", SplitterFirstPane(200, 0.5), 0.2},
        {"a stored width too wide for the window", SplitterFirstPane(900, 0.4), 0.4},
    };
    for (const SplitterCase &row : cases) {
        SCOPED_TRACE(row.name);
        SplitterWindow w;
        PlaceSplitter(w.splitter, row.rule); // while the window is built
        // Adding the handle's width leaves the panes exactly 1000 pixels, so shares turn into
        // round numbers.
        w.window.resize(1000 + w.splitter->handleWidth(), 400);
        w.window.show();
        QApplication::processEvents();
        w.pages->setCurrentIndex(1);
        QApplication::processEvents();
        ASSERT_EQ(w.Panes(), 1000);
        EXPECT_NEAR(w.splitter->sizes().at(0), row.firstShare * 1000, 1);
        EXPECT_EQ(w.splitter->sizes().at(0) + w.splitter->sizes().at(1), 1000);

        // The window grows: the shares hold.
        w.window.resize(2000 + w.splitter->handleWidth(), 400);
        QApplication::processEvents();
        // A stored width that fits stays at 200 pixels, while shares grow with the window: 0.25
        // gives 500 and 0.4 gives 800.
        const double first = row.firstShare == 0.2 ? 200 : row.firstShare * 2000;
        EXPECT_NEAR(w.splitter->sizes().at(0), first, 1);
    }
}

TEST(SplitterPlacement, TheUsersDivisionIsKept)
{
    SplitterWindow w;
    w.pages->setCurrentIndex(1);
    PlaceSplitter(w.splitter, SplitterShares({1, 1}));
    w.window.resize(1000 + w.splitter->handleWidth(), 400);
    w.window.show();
    QApplication::processEvents();
    ASSERT_TRUE(SplitterPlaced(w.splitter));
    ASSERT_NEAR(w.splitter->sizes().at(0), 500, 1);

    // A drag of the handle, as the mouse makes it.
    QSplitterHandle *handle = w.splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Dragging 300 pixels left takes the first pane from 500 to about 200.
    QTest::mouseMove(handle, grip - QPoint(300, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(300, 0));
    QApplication::processEvents();
    EXPECT_FALSE(SplitterPlaced(w.splitter));
    const int dragged = w.splitter->sizes().at(0);
    EXPECT_NEAR(dragged, 200, 2);

    // Equal shares of 800 pixels would be 400 each, so anything less shows that the drag outlived
    // the resize.
    w.window.resize(800 + w.splitter->handleWidth(), 400);
    QApplication::processEvents();
    EXPECT_LT(w.splitter->sizes().at(0), 400) << "the rule no longer applies";
}
