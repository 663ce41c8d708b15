// The painted control base: paint order and its notifications.

#include "shell/controls/ANCustomDrawControl.h"

#include <QEnterEvent>
#include <QPaintEvent>
#include <QPainter>

TANCustomDrawControl::TANCustomDrawControl(QWidget *parent) : QWidget(parent) {}

void TANCustomDrawControl::DoMouseEnter()
{
    Q_EMIT OnMouseEnter(this);
}

void TANCustomDrawControl::DoMouseLeave()
{
    Q_EMIT OnMouseLeave(this);
}

// The painter lives on paintEvent's stack, so the pointer handed out is good only during the
// emission; a handler must not keep it.
void TANCustomDrawControl::DoPaintHere(QPainter &canvas)
{
    Q_EMIT OnPaintHere(this, &canvas);
}

void TANCustomDrawControl::paintEvent(QPaintEvent *event)
{
    {
        // The inner block destroys the painter before OnPaint goes out, so a handler never runs
        // while this painter is still active on the widget.
        QPainter canvas(this);
        canvas.setClipRegion(event->region());
        DrawContent(canvas);
        DoPaintHere(canvas);
    }
    if (bufferedDraw_)
        Q_EMIT OnPaint(this);
}

void TANCustomDrawControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    DoMouseEnter();
}

void TANCustomDrawControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    DoMouseLeave();
}
