/*
 * Packs Qt's keyboard modifiers, mouse buttons and a double-click flag into one bit set, and
 * spells such a set as bracketed text. Each bit is tested on its own in both directions, so
 * combinations survive, and no state is kept between calls. Shift with a double click gives 0x01 |
 * 0x40 = 0x41, which reads "[Shift,Double]".
 */
#include "link/core/ShiftState.h"

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    if (doubleClick)
        state |= ssDouble;
    return state;
}

QString ShiftStateToText(TShiftState state)
{
    QString text = QStringLiteral("[");
    if (state & ssShift)
        text += QLatin1String("Shift,");
    if (state & ssAlt)
        text += QLatin1String("Alt,");
    if (state & ssCtrl)
        text += QLatin1String("Ctrl,");
    if (state & ssLeft)
        text += QLatin1String("Left,");
    if (state & ssRight)
        text += QLatin1String("Right,");
    if (state & ssMiddle)
        text += QLatin1String("Middle,");
    if (state & ssDouble)
        text += QLatin1String("Double");
    return text + QLatin1Char(']');
}
