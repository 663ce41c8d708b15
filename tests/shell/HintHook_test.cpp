/*
 * Sends the hint hook real tool tip events, or calls its show step directly, and checks the text
 * and hide time that come out. The hook works through a host of three callbacks: the section
 * window to tell, whether the container is enabled, and whether a widget is one with long hints.
 * The test section rewrites what it is told of, so a changed hint proves that the message reached
 * it.
 */
#include "shell/HintHook.h"

#include "shell/WindowMessages.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "support/TestText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A section window that rewrites every hint it is told of.
class THintRewritingSection : public QWidget
{
public:
    int Told = 0;

protected:
    bool event(QEvent *event) override
    {
        const TWindowMessage *message = AsWindowMessage(event);
        if (!message || message->Msg != WM_HINT_SHOWN)
            return QWidget::event(event);
        ++Told;
        // The message carries a pointer, so these edits land in the sender's own hint. A value of
        // another type gives null: the message is then counted but changes nothing.
        if (auto *hint = message->LParam.value<THintInfo *>()) {
            hint->HintStr = QStringLiteral("<b>") + hint->HintStr + QStringLiteral("</b> changed");
            hint->HideTimeout = 3000;
        }
        return true;
    }
};

struct THintFixture
{
    THintRewritingSection section;
    QPushButton control{S("Read")};
    QPushButton connectErrorButton;
    bool containerEnabled = true;
    bool withSection = true;

    // The callbacks read the fields when they are called, so a test may switch them after making
    // the host. They hold this fixture's address, so it must outlive any hook made from them.
    THintHookHost Host()
    {
        return {[this]() -> QWidget * { return withSection ? &section : nullptr; },
                [this] { return containerEnabled; },
                [this](const QWidget *widget) { return widget == &connectErrorButton; }};
    }
};

} // namespace

TEST(HintHook, TheSectionWindowChangesTextAndTimeOutAndTheHintShowsBoth)
{
    THintFixture fixture;
    fixture.control.setToolTip(S("Read the contacts"));
    THintHook hook(fixture.Host());
    QHelpEvent tip(QEvent::ToolTip, QPoint(3, 4), QPoint(100, 100));
    QApplication::sendEvent(&fixture.control, &tip);
    EXPECT_EQ(fixture.section.Told, 1);
    auto *window = qobject_cast<THTMLLabel *>(hook.HintWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Markup(), S("<b>Read the contacts</b> changed"));
    EXPECT_EQ(hook.HideTimeout(), 3000);
}

TEST(HintHook, LongHintControlsStaySixtyFiveSecondsAndNothingElseChangesWithoutASection)
{
    THintFixture fixture;
    const auto shown = [&fixture](QWidget *control, bool section, bool enabled) {
        fixture.withSection = section;
        fixture.containerEnabled = enabled;
        // Starts at 10000, which differs from both the long time of 65000 and the section's 3000,
        // so an untouched hint can be told apart.
        THintInfo info{control, QPoint(1, 1), S("text"), 10000, {}};
        MainHTMLHintShowHint(info, fixture.Host());
        return info;
    };
    EXPECT_EQ(shown(&fixture.connectErrorButton, false, true).HideTimeout, 65000);
    // The section window keeps its say over a long hint too.
    EXPECT_EQ(shown(&fixture.connectErrorButton, true, true).HideTimeout, 3000);
    // Either condition alone keeps the section out: no section window, or a disabled container.
    for (const auto &[section, enabled] : {std::pair{false, true}, std::pair{true, false}}) {
        const THintInfo info = shown(&fixture.control, section, enabled);
        EXPECT_EQ(info.HintStr, S("text"));
        EXPECT_EQ(info.HideTimeout, 10000);
    }
    const THintInfo none = shown(nullptr, true, true);
    EXPECT_EQ(none.HintStr, S("text"));
    EXPECT_EQ(none.HideTimeout, 10000);
    // Of the five calls only the long hint with a section was told; the disabled container and the
    // null control never reached it.
    EXPECT_EQ(fixture.section.Told, 1);
}

TEST(HintHook, ACellsHintIsItsDataShownAsItselfAndGoesWhenTheMouseRestsOnNothing)
{
    THintFixture fixture;
    fixture.withSection = false;
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem(S("first")));
    model.item(0, 0)->setToolTip(S("Anna <b>&\r\nBo"));
    model.setItem(1, 0, new QStandardItem(S("second")));
    QTreeView view;
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    THintHook hook(fixture.Host());
    const auto hover = [&view](int row) {
        // visualRect answers in viewport coordinates, so the event goes to the viewport and not to
        // the view itself.
        const QPoint pos = view.visualRect(view.model()->index(row, 0)).center();
        QHelpEvent tip(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view.viewport(), &tip);
    };
    hover(0);
    auto *window = qobject_cast<THTMLLabel *>(hook.HintWindow());
    ASSERT_NE(window, nullptr);
    // The tag and the ampersand are escaped, and the CR LF pair becomes a single break.
    EXPECT_EQ(window->Markup(), S("Anna &lt;b&gt;&amp;<BR>Bo"));
    // Row 1 has no tool tip, so resting on it must take down the window that row 0 left.
    hover(1);
    EXPECT_EQ(hook.HintWindow(), nullptr);
}
