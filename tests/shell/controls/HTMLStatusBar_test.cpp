/*
 * Each test places an HTML status bar in a window of its own, gives it panels and texts, and
 * compares the resulting pixel geometry with the expected one. Qt applies layout changes through
 * posted events, so processEvents() has to run between a change and the measurements that depend
 * on it. The cases cover growth with the text, shrinking in a narrow bar, the order in which
 * panels lose room, and gaps and stretching.
 */
#include "shell/controls/HTMLStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// `shown` must be `markup` without its tags, because the tests measure it as plain text.
struct StatusPanelCase
{
    const char *name;
    // Serves both as the width asked for and as the floor the panel returns to.
    int panelWidth;
    QString markup;
    QString shown; // the text a reader sees
};

// Whether `panel` shows `shown` whole: its one line fits between the frame's
// edges.
::testing::AssertionResult ShowsWhole(const THTMLStatusPanel &panel, const QString &shown)
{
    // Measured with the panel's own font; passing the markup instead would count the tags as
    // visible characters.
    const int needs = QFontMetrics(panel.font()).horizontalAdvance(shown);
    if (needs <= panel.contentsRect().width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << shown.toStdString() << "\" needs " << needs << " px, the panel shows "
                                         << panel.contentsRect().width();
}

} // namespace

TEST(HTMLStatusBar, APanelWidensWhenItsTextOutgrowsIt)
{
    const StatusPanelCase cases[] = {
        {"memory count and size", 160,
         QStringLiteral("Phone memory: <font color=\"clBlue\">4 (1750,25 KB)</font>"),
         QStringLiteral("Phone memory: 4 (1750,25 KB)")},
        {"date with its time", 150, QStringLiteral("<p>Date: <font color=\"clBlue\">24.12.2026 23:59:58</font></p>"),
         QStringLiteral("Date: 24.12.2026 23:59:58")},
        {"short text", 150, QStringLiteral("<p>Size: 2 KB</p>"), QStringLiteral("Size: 2 KB")},
    };
    for (const StatusPanelCase &row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Created without a parent; addWidget() hands it to `window`, which deletes it at the end
        // of each pass.
        auto *bar = new THTMLStatusBar;
        layout->addWidget(bar);
        THTMLStatusPanel *panel = bar->AddTextPanel(row.panelWidth);
        // The stretching neighbour absorbs the spare part of the 1200 px, so panel 0 can be
        // compared with its exact width below.
        bar->AddTextPanel(100, true);
        window.resize(1200, 80);
        window.show();
        QApplication::processEvents();

        // The text arrives after the bar was laid out, as status texts do.
        bar->SetPanelText(0, row.markup);
        QApplication::processEvents();
        EXPECT_TRUE(ShowsWhole(*panel, row.shown));
        EXPECT_GE(panel->width(), row.panelWidth);

        // A shorter text later never takes the panel below its own width.
        bar->SetPanelText(0, QStringLiteral("0"));
        QApplication::processEvents();
        EXPECT_EQ(panel->width(), row.panelWidth);
    }
}

TEST(HTMLStatusBar, WidenedPanelsStillGiveWayInANarrowBar)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new THTMLStatusBar;
    layout->addWidget(bar);
    for (int i = 0; i < 4; ++i)
        bar->AddTextPanel(160, i == 3);
    // The four panels ask for 4 * 160 = 640 px even before these texts widen them, well over the
    // 400 px window.
    for (int i = 0; i < 3; ++i)
        bar->SetPanelText(i, QStringLiteral("Flash card: <font color=\"clBlue\">1234 (98765,43 KB)</font>"));
    window.resize(400, 80);
    window.show();
    QApplication::processEvents();
    for (int i = 0; i < bar->PanelCount(); ++i) {
        const QWidget *panel = bar->Panel(i);
        EXPECT_LE(panel->x() + panel->width(), bar->width()) << i;
    }
}

TEST(HTMLStatusBar, RoomWithoutTextGoesFirstThenTheTextsFromTheRight)
{
    const QString texts[] = {QStringLiteral("Contacts database: <font color=\"clBlue\">4194304 bytes</font>"),
                             QString(), QStringLiteral("Filtered: <font color=\"clBlue\">3</font>")};
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Without margins the bar is exactly as wide as the window, which the width check in the loop
    // relies on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new THTMLStatusBar;
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    for (const QString &text : texts)
        bar->AddTextPanel(150)->setText(text);
    window.show();
    QApplication::processEvents();
    // Text widths depend on the font in use, so the tight cases are derived from measured values,
    // not fixed numbers.
    const int wholes = bar->TextPanel(0)->TextWidth() + bar->TextPanel(2)->TextWidth();

    struct
    {
        const char *name;
        int width;
        bool firstWhole, lastWhole;
    } const cases[] = {
        {"the design widths", 600, true, true},
        {"room for the texts only", wholes + 30, true, true},
        {"short of the texts", wholes - 20, true, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        window.resize(row.width, 40);
        QApplication::processEvents();
        // Stops the test here, since the expectations below mean nothing at another width.
        ASSERT_EQ(bar->width(), row.width);
        for (const int i : {0, 2}) {
            SCOPED_TRACE(i);
            const THTMLStatusPanel *panel = bar->TextPanel(i);
            const bool whole = i == 0 ? row.firstWhole : row.lastWhole;
            EXPECT_EQ(panel->width() >= panel->TextWidth(), whole);
            EXPECT_EQ(panel->Elided(), !whole);
            // Only a cut text gets a tooltip, holding the full text without tags.
            EXPECT_EQ(panel->toolTip(), whole ? QString() : HTMLStripW(texts[i]));
        }
        EXPECT_LE(bar->Panel(2)->geometry().right(), bar->width());
    }
}

TEST(HTMLStatusBar, PanelsSitSideBySideAndOnlyTheStretchingOneTakesTheRest)
{
    struct
    {
        const char *name;
        bool lastStretches;
    } const cases[] = {{"no stretching panel", false}, {"the last panel stretches", true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new THTMLStatusBar;
        bar->setSizeGripEnabled(false);
        layout->addWidget(bar);
        auto *button = new QWidget;
        bar->AddPanel(button, 24);
        bar->AddTextPanel(80);
        bar->AddTextPanel(0); // as wide as its text
        bar->AddTextPanel(60, row.lastStretches);
        window.resize(800, 80);
        window.show();
        QApplication::processEvents();

        // -1 means no panel has been placed yet, so the gap check starts with the second one.
        int right = -1;
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const QWidget *panel = bar->Panel(i);
            // Mapped to the bar's coordinates, so the comparison does not depend on which widget
            // is the panel's parent.
            const QRect place(panel->mapTo(bar, QPoint(0, 0)), panel->size());
            EXPECT_TRUE(panel->isVisible()) << i;
            if (right >= 0) {
                // QRect::right() is the last pixel inside, hence the + 1 before the 6 px gap: a
                // panel covering 0 to 23 puts the next at 30.
                EXPECT_EQ(place.left(), right + 1 + 6) << i;
            }
            right = place.right();
        }
        EXPECT_EQ(bar->Panel(0)->width(), 24);
        EXPECT_EQ(bar->Panel(1)->width(), 80);
        // Holds in both cases: spare width must not leak into the panel sized by its empty text.
        EXPECT_LT(bar->Panel(2)->width(), 60);
        if (row.lastStretches) {
            EXPECT_GT(right, bar->width() - 12);
        } else {
            EXPECT_EQ(bar->Panel(3)->width(), 60);
        }

        // A panel added to a shown bar shows at once.
        QWidget *late = bar->AddTextPanel(40);
        // No processEvents() comes before this check, so the panel must be visible as soon as
        // AddTextPanel() returns.
        EXPECT_TRUE(late->isVisible());
    }
}
