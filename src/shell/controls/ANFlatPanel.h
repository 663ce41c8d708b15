#pragma once
// TANFlatPanel: the framing panel of viewers and window parts, with a
// one-pixel raised bevel (spNormal) or a two-pixel etched one (spFlat) on
// the chosen edges. Children are laid out inside the bevel, BorderWidth
// further in (a layout set on the panel keeps to its contents margins).
// UI thread only.

#include <QColor>
#include <QFlags>
#include <QRect>
#include <QWidget>

enum TBevelEdge { beLeft = 0x1, beTop = 0x2, beRight = 0x4, beBottom = 0x8 };
Q_DECLARE_FLAGS(TBevelEdges, TBevelEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBevelEdges)

enum TPanelStyle { spNormal, spFlat };

class TANFlatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TANFlatPanel(QWidget *parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor &value);
    // The bevel's light colour (top and left) and dark colour.
    QColor ColorTop() const { return colorTop_; }
    void SetColorTop(const QColor &value);
    QColor ColorBottom() const { return colorBottom_; }
    void SetColorBottom(const QColor &value);
    TBevelEdges BevelEdges() const { return bevelEdges_; }
    void SetBevelEdges(TBevelEdges value);
    // The gap between the bevel and the children.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TPanelStyle Style() const { return style_; }
    void SetStyle(TPanelStyle value);

    // The panel less its bevel.
    QRect ClientRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Realign();

    QColor color_;
    QColor colorTop_;
    QColor colorBottom_;
    TBevelEdges bevelEdges_ = beLeft | beTop | beRight | beBottom;
    int borderWidth_ = 1;
    TPanelStyle style_ = spNormal;
};
