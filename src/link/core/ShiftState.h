#pragma once
// Keyboard and mouse state as the trace lines show it.

#include <QString>
#include <Qt>

enum TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = unsigned;
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                             bool doubleClick = false);
// "[Shift,Alt,Ctrl,Left,Right,Middle,Double]" with the members present.
QString ShiftStateToText(TShiftState state);

