/*
 * Checks where windows open: the main window on a first start, the main window from stored bounds,
 * and a dialog over its parent. The first two are pure calculations on rectangles, so tables of
 * screens and expected results cover them without real monitors. The dialog test shows real
 * windows and measures the distance between their centres.
 */
#include "shell/controls/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

struct FirstStartCase
{
    const char *name;
    QRect available;
    QSize least;
    QRect expected;
};

struct StoredCase
{
    const char *name;
    QRect stored;
    QList<QRect> areas;
    QRect expected;
};

} // namespace

TEST(WindowPlacement, AFirstStartTakesMostOfTheScreenCentred)
{
    // In the first row four fifths of 1920 by 1048 give 1536 by 838. Half the space left over is
    // added to the area's own origin: x is 0 + 384 / 2 = 192 and y is 32 + 210 / 2 = 137. The
    // least size can widen the share but never pushes the window beyond the available area.
    const FirstStartCase cases[] = {
        {"full HD below a panel", QRect(0, 32, 1920, 1048), QSize(640, 350), QRect(192, 137, 1536, 838)},
        {"1024 by 768: all of it", QRect(0, 0, 1024, 768), QSize(640, 350), QRect(0, 0, 1024, 768)},
        {"1366 by 768 below a panel: the lists' width, the whole height", QRect(0, 24, 1366, 744), QSize(640, 350),
         QRect(133, 24, 1100, 744)},
        {"second screen to the right: the lists' width", QRect(1920, 0, 1280, 1024), QSize(640, 350),
         QRect(2010, 102, 1100, 819)},
        {"small screen: all of it", QRect(0, 0, 800, 480), QSize(700, 350), QRect(0, 0, 800, 480)},
        {"least wider than the share", QRect(0, 0, 1920, 1080), QSize(1700, 350), QRect(110, 108, 1700, 864)},
        {"least larger than the screen", QRect(0, 0, 800, 600), QSize(1000, 350), QRect(0, 0, 800, 600)},
    };
    for (const FirstStartCase &row : cases) {
        SCOPED_TRACE(row.name);
        const QRect bounds = FirstStartBounds(row.available, row.least);
        EXPECT_EQ(bounds, row.expected);
        EXPECT_TRUE(row.available.contains(bounds));
    }
}

TEST(WindowPlacement, StoredBoundsAreKeptWhereTodaysScreensShowThem)
{
    const QRect hd(0, 0, 1920, 1040);
    const QRect side(1920, 0, 1280, 1024);
    // Bounds that no screen shows are centred on the first area: (1920 - 900) / 2 = 510 and (1040
    // - 600) / 2 = 220. Bounds that hang over an edge are moved back by just enough, 1920 - 800 =
    // 1120 and 1040 - 600 = 440, and keep their size.
    const StoredCase cases[] = {
        {"kept as left", QRect(100, 80, 1000, 700), {hd}, QRect(100, 80, 1000, 700)},
        {"kept on the second screen", QRect(2000, 100, 900, 600), {hd, side}, QRect(2000, 100, 900, 600)},
        {"second screen since removed", QRect(2000, 100, 900, 600), {hd}, QRect(510, 220, 900, 600)},
        {"far above every screen", QRect(300, -5000, 900, 600), {hd, side}, QRect(510, 220, 900, 600)},
        {"larger than the screen of today", QRect(0, 0, 2500, 1400), {hd}, hd},
        {"hanging over the bottom edge", QRect(1500, 900, 800, 600), {hd}, QRect(1120, 440, 800, 600)},
        {"below the least size", QRect(10, 10, 100, 100), {hd}, QRect(10, 10, 640, 350)},
    };
    for (const StoredCase &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FitStoredBounds(row.stored, row.areas, QSize(640, 350)), row.expected);
    }
}

TEST(WindowPlacement, ADialogOpensCentredOnItsParent)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow parent;
    parent.setGeometry(area.x() + area.width() / 4, area.y() + area.height() / 4, area.width() / 2,
                       area.height() / 2);
    parent.show();
    QDialog dialog(&parent);
    dialog.resize(200, 100);
    CentreOnParent(&dialog);
    dialog.show();
    QApplication::processEvents();
    const QPoint offset = dialog.frameGeometry().center() - parent.frameGeometry().center();
    // The centres are compared with the window frames included, and a few pixels are allowed for
    // rounding.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_NE(dialog.pos(), area.topLeft());
}
