// The field label that reacts to clicks.

#include "shell/controls/HoverLabel.h"

#include <QMouseEvent>

THoverLabel::THoverLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

THoverLabel::THoverLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void THoverLabel::SetActive(bool active)
{
    if (active == IsActive)
        return;
    IsActive = active;
    // A press begun before the switch is forgotten, so its release can't count as a click in the
    // new state.
    Pressed = false;
    if (active)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void THoverLabel::mousePressEvent(QMouseEvent *event)
{
    if (IsActive && event->button() == Qt::LeftButton) {
        Pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void THoverLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (IsActive && event->button() == Qt::LeftButton && Pressed) {
        // Cleared before the signal goes out, so a slot that runs its own event loop, as a menu
        // does, finds no press pending.
        Pressed = false;
        event->accept();
        // A press dragged off the label and let go elsewhere is no click.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked(event->globalPosition().toPoint());
        return;
    }
    // Another button's release also cancels: left down, right down, right up, left up gives no
    // click.
    Pressed = false;
    QLabel::mouseReleaseEvent(event);
}
