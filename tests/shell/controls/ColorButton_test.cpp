/*
 * Drives the colour button through its drop-down menu: the tests find menu actions by position or
 * object name and trigger them directly, so the menu never has to be shown. A callback answers in
 * place of the colour dialog, and the conversions between TColor and QColor are checked on their
 * own.
 */
#include "shell/controls/ColorButton.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QAction *ColorMenuItem(TColorButton &button, const char *name)
{
    return button.DropDown()->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

TEST(ColorButton, PlainColorsAndDefaultAreOffered)
{
    TColorButton button;
    button.SetDefaultColor(clRed);
    button.SetColor(clInfoBk);
    int changed = 0;
    QObject::connect(&button, &TColorButton::ColorChanged, [&changed] { ++changed; });

    // The sixteen plain colours come first; the fifth is navy.
    button.DropDown()->actions().at(4)->trigger();
    EXPECT_EQ(button.Color(), clNavy);
    ColorMenuItem(button, "DefaultColorItem")->trigger();
    EXPECT_EQ(button.Color(), clRed);
    // SetColor ran before the connection, so only the two triggers count: navy, then red.
    EXPECT_EQ(changed, 2);
}

TEST(ColorButton, MoreColorsTakesTheDialogsChoiceAndCancelKeepsTheColor)
{
    TColorButton button;
    button.SetColor(clInfoBk);
    QColor offered;
    QColor answer(0x10, 0x20, 0x30);
    // The callback captures by reference, so assigning answer later changes what the next trigger
    // returns.
    button.ChooseColor = [&](QWidget *, const QColor &initial) {
        offered = initial;
        return answer;
    };
    ColorMenuItem(button, "MoreColorsItem")->trigger();
    EXPECT_EQ(offered, QColorOfTColor(clInfoBk, button.palette()));
    EXPECT_EQ(button.Color(), 0x302010); // blue in the high byte

    // An invalid QColor plays the cancelled dialog.
    answer = QColor();
    ColorMenuItem(button, "MoreColorsItem")->trigger();
    EXPECT_EQ(button.Color(), 0x302010);
}

TEST(ColorButton, ColorsConvertBothWays)
{
    EXPECT_EQ(QColorOfTColor(0x906060, QPalette()), QColor(0x60, 0x60, 0x90));
    EXPECT_EQ(TColorOfQColor(QColor(0x60, 0x60, 0x90)), 0x906060);
    const QPalette palette;
    EXPECT_EQ(QColorOfTColor(clInfoBk, palette), palette.color(QPalette::ToolTipBase));
}
