/*
 * Checks the bracketed text of a set of shift flags and the mapping from Qt's modifiers and
 * buttons.
 */
#include "link/core/ShiftState.h"

#include <gtest/gtest.h>

TEST(ShiftState, ShiftStateToText)
{
    EXPECT_EQ(ShiftStateToText(0), QStringLiteral("[]"));
    // Each name but Double brings its own comma, so a set without Double ends in one.
    EXPECT_EQ(ShiftStateToText(ssShift), QStringLiteral("[Shift,]"));
    EXPECT_EQ(ShiftStateToText(ssCtrl | ssDouble), QStringLiteral("[Ctrl,Double]"));
    EXPECT_EQ(ShiftStateToText(ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle | ssDouble),
              QStringLiteral("[Shift,Alt,Ctrl,Left,Right,Middle,Double]"));
    EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton, true),
              TShiftState(ssShift | ssCtrl | ssRight | ssDouble));
    // Without the third argument no Double is set.
    EXPECT_EQ(ShiftStateFromQt(Qt::AltModifier, Qt::LeftButton | Qt::MiddleButton),
              TShiftState(ssAlt | ssLeft | ssMiddle));
}
