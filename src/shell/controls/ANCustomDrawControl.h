#pragma once
// TANCustomDrawControl: the base of the program's own painted controls. A
// subclass paints in DrawContent; the owner may paint over it in
// OnPaintHere. Qt's backing store already buffers every paint, so
// BufferedDraw only decides whether OnPaint follows. UI thread only.

#include <QWidget>

class QPainter;

class TANCustomDrawControl : public QWidget
{
    Q_OBJECT

public:
    explicit TANCustomDrawControl(QWidget *parent = nullptr);

    // With it, each paint ends with OnPaint. True for a new control.
    bool BufferedDraw() const { return bufferedDraw_; }
    void SetBufferedDraw(bool value) { bufferedDraw_ = value; }
    // Kept for the controls' settings: Qt never erases a widget behind a
    // control's back, so either value paints the same. True for a new one.
    bool EraseBkgnd() const { return eraseBkgnd_; }
    void SetEraseBkgnd(bool value) { eraseBkgnd_ = value; }

Q_SIGNALS:
    void OnMouseEnter(QObject *sender);
    void OnMouseLeave(QObject *sender);
    // The control has painted itself; the painter is clipped to the region
    // being repainted, and the owner may add to it.
    void OnPaintHere(QObject *sender, QPainter *canvas);
    // A buffered paint is complete.
    void OnPaint(QObject *sender);

protected:
    // Paints the whole control; the painter clips to the damaged region.
    virtual void DrawContent(QPainter &canvas) = 0;
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoPaintHere(QPainter &canvas);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool bufferedDraw_ = true;
    bool eraseBkgnd_ = true;
};
