#pragma once
// The description of a hint about to show, shared with the active section
// window: WM_HINT_SHOWN carries a pointer to it (THintInfo *), and whatever
// the window changes is what shows.

#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

struct THintInfo
{
    // The control the hint belongs to; null for a hint of nothing.
    QPointer<QWidget> HintControl;
    // The mouse position in the control's coordinates.
    QPoint CursorPos;
    // Mini-HTML, as the program's renderer draws it.
    QString HintStr;
    // How long the hint stays, in milliseconds.
    int HideTimeout = 10000;
    // A picture hint (a contact's photo over its cell) shows this instead of
    // the text.
    QImage HintPicture;
};

Q_DECLARE_METATYPE(THintInfo *)
