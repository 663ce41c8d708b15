// The clickable field label: which clicks it reports, and its field.

#include "shell/controls/HoverLabel.h"

#include "support/widgets/MouseInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TClickCase
{
    // Ends up in the test's name, so it must be unique and made of letters, digits and underscores
    // only.
    const char *name;
    bool active;
    Qt::MouseButton button;
    // True lets the button go at (7, 8), within the 80 x 20 label; false at (200, 8), past its
    // right edge.
    bool releaseInside;
    bool emits;
};

class HoverLabelClick : public testing::TestWithParam<TClickCase>
{};

} // namespace

TEST_P(HoverLabelClick, EmitsOnlyForALeftClickOnAnActiveLabel)
{
    const TClickCase &c = GetParam();
    QWidget window;
    window.setGeometry(40, 50, 300, 100);
    auto *label = new THoverLabel(QStringLiteral("&Street:"), &window);
    label->setGeometry(10, 20, 80, 20);
    window.show();
    label->SetActive(c.active);

    QList<QPoint> clicks;
    QObject::connect(label, &THoverLabel::clicked, [&](QPoint at) { clicks << at; });
    const QPoint down(5, 6);
    const QPoint up = c.releaseInside ? QPoint(7, 8) : QPoint(200, 8);
    SendMouse(label, QEvent::MouseButtonPress, down, c.button);
    SendMouse(label, QEvent::MouseButtonRelease, up, c.button);

    if (c.emits) {
        // Has to be an ASSERT: first() on an empty list is not allowed.
        ASSERT_EQ(clicks.size(), 1);
        // The signal carries the release point in screen coordinates, so (7, 8) is mapped here and
        // not the press at (5, 6).
        EXPECT_EQ(clicks.first(), label->mapToGlobal(up));
    } else {
        EXPECT_TRUE(clicks.isEmpty());
    }
    // The cursor follows the active state alone: the right button and the outside release still
    // leave the hand.
    EXPECT_EQ(label->cursor().shape(), c.active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The first row is the one that emits; each of the others changes a single condition of it, so a
// failure names the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(
    THoverLabel, HoverLabelClick,
    testing::Values(TClickCase{"ActiveLeft", true, Qt::LeftButton, true, true},
                    TClickCase{"InactiveLeft", false, Qt::LeftButton, true, false},
                    TClickCase{"ActiveRight", true, Qt::RightButton, true, false},
                    TClickCase{"ActiveLeftReleasedOutside", true, Qt::LeftButton, false, false}),
    [](const testing::TestParamInfo<TClickCase> &info) { return std::string(info.param.name); });

TEST(THoverLabel, ActiveAgainReactsAgain)
{
    THoverLabel label(QStringLiteral("City"));
    label.resize(80, 20);
    int clicks = 0;
    QObject::connect(&label, &THoverLabel::clicked, [&] { ++clicks; });
    // Switching off and on again must leave exactly one signal for a click, neither none nor two.
    label.SetActive(false);
    label.SetActive(true);
    SendMouse(&label, QEvent::MouseButtonPress, QPoint(3, 3));
    SendMouse(&label, QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(label.Active());
}

TEST(THoverLabel, FieldIsTheBuddy)
{
    QWidget window;
    auto *label = new THoverLabel(QStringLiteral("&City:"), &window);
    auto *edit = new QLineEdit(&window);
    EXPECT_EQ(label->Field(), nullptr);
    label->setBuddy(edit);
    EXPECT_EQ(label->Field(), edit);
}
