#pragma once
// Small dialogs built in code, laid out in dialog units of the main window's
// font and freed before they return: the question with a check box.

#include <QFont>
#include <QString>

// Names of the message-box buttons, in the order the dialogs number them.
inline constexpr const char *MsgDlgButtonNames[11] = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help",
};

// The dialog units of a font: the average width of the 52 letters A-Z and
// a-z (rounded down) and the text height.
struct TDialogUnits
{
    int Horizontal = 0;
    int Vertical = 0;
    // x/4 horizontal units and y/8 vertical units, rounded to the nearest.
    int X(int quarters) const;
    int Y(int eighths) const;
};
TDialogUnits GetAverageCharWidth(const QFont &font);

// The font the built dialogs take: the main window's when it exists.
QFont DialogFont();

// Asks `message` with OK and Cancel and a check box (unchecked at first)
// captioned `checkCaption`. True for OK; `checkState` receives the box's
// state whichever button closed the dialog.
bool CheckBoxQuery(const QString &caption, const QString &message, const QString &checkCaption,
                   bool &checkState);
