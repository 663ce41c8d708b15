#pragma once
// TANGradientRect: a rectangle filled with a banded colour gradient in one
// of four directions, with an optional one-pixel border on chosen edges
// (the splash window). UI thread only.

#include "link/core/ShiftState.h"
#include "shell/controls/ANFlatPanel.h"

#include <QColor>
#include <QWidget>

enum TGradientDirect { gdTopToBottom, gdBottomToTop, gdLeftToRight, gdRightToLeft };

class TANGradientRect : public QWidget
{
    Q_OBJECT

public:
    explicit TANGradientRect(QWidget *parent = nullptr);

    QColor ColorFrom() const { return colorFrom_; }
    void SetColorFrom(const QColor &value);
    QColor ColorTo() const { return colorTo_; }
    void SetColorTo(const QColor &value);
    // The number of bands; only its low byte counts, and below 2 the
    // rectangle is plain ColorFrom.
    int ColorStep() const { return colorStep_; }
    void SetColorStep(int value);
    bool Border() const { return border_; }
    void SetBorder(bool value);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor &value);
    TBevelEdges BorderEdges() const { return borderEdges_; }
    void SetBorderEdges(TBevelEdges value);
    TGradientDirect Direct() const { return direct_; }
    void SetDirect(TGradientDirect value);

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnMouseDown(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);
    void OnMouseMove(QObject *sender, TShiftState shift, int x, int y);
    void OnMouseUp(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor colorFrom_ = Qt::blue;
    QColor colorTo_ = Qt::white;
    int colorStep_ = 100;
    bool border_ = false;
    QColor borderColor_ = Qt::blue;
    TBevelEdges borderEdges_ = beLeft | beTop | beRight | beBottom;
    TGradientDirect direct_ = gdLeftToRight;
};
