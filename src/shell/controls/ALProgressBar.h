#pragma once
// The program's own progress bar (`TALProgressBar`): a one-, two- or
// three-colour gradient or a tiled picture as the bar, four directions, an
// optional border, and a centred position or free text. Painted through an
// off-screen image so it never flickers. UI thread only.

#include "link/core/ShiftState.h"
#include "platform/Exception.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

enum TBarColorStyle { cs1Color, cs2Colors, cs3Colors };
enum TProgressDirection { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };

// A colour index outside 1..n asked of a gradient.
class EColorIndexError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

class TALProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TALProgressBar(QWidget *parent = nullptr);
    ~TALProgressBar() override;

    // Defaults: the button-face background, green-yellow-red gradient from
    // the start edge, button shadow and highlight border, left to right,
    // 0..100 at 0, position text shown, no free text.
    QColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const QColor &value);
    QImage BarBitmap() const { return barBitmap_; }
    void SetBarBitmap(const QImage &value); // tiled as the bar when not empty
    QColor BarColor1() const { return barColor1_; }
    void SetBarColor1(const QColor &value);
    QColor BarColor2() const { return barColor2_; }
    void SetBarColor2(const QColor &value);
    QColor BarColor3() const { return barColor3_; }
    void SetBarColor3(const QColor &value);
    TBarColorStyle BarColorStyle() const { return barColorStyle_; }
    void SetBarColorStyle(TBarColorStyle value);
    QColor BorderColor1() const { return borderColor1_; }
    void SetBorderColor1(const QColor &value);
    QColor BorderColor2() const { return borderColor2_; }
    void SetBorderColor2(const QColor &value);
    TProgressDirection Direction() const { return direction_; }
    void SetDirection(TProgressDirection value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Min() const { return min_; }
    void SetMin(int value);
    bool Percentage() const { return percentage_; }
    void SetPercentage(bool value);
    int Position() const { return position_; }
    // A value equal to the current one or outside Min..Max is ignored.
    void SetPosition(int value);
    QString PosTextPrefix() const { return posTextPrefix_; }
    void SetPosTextPrefix(const QString &value);
    QString PosTextSuffix() const { return posTextSuffix_; }
    void SetPosTextSuffix(const QString &value);
    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool value);
    bool ShowPosText() const { return showPosText_; }
    void SetShowPosText(bool value);
    QString Text() const { return text_; }
    void SetText(const QString &value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool value);
    bool FrameFont() const { return frameFont_; }
    void SetFrameFont(bool value);
    QColor FrameFontColor() const { return frameFontColor_; }
    void SetFrameFontColor(const QColor &value);

    // The text shown over the bar now: the free text, the position text or
    // nothing.
    QString ShownText() const;
    // Length of the reached part along the bar, in pixels.
    int FilledLength() const;

    // The colour at index i (1..n) of n between a and b, per channel
    // a + (i - 1) * (b - a) / (n - 1). A gradient of a single line has only
    // its start colour. Throws EColorIndexError for i outside 1..n.
    static QColor ColorAtIndex(const QColor &a, const QColor &b, int i, int n);

    // The colour of the drawn text; the palette's window text.
    QColor FontColor() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A left press and release inside the bar.
    void OnClick(QObject *sender);
    void OnDblClick(QObject *sender);
    void OnMouseDown(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);
    void OnMouseMove(QObject *sender, TShiftState shift, int x, int y);
    void OnMouseUp(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The setters' immediate repaint; `barChanged` rebuilds the prepared bar.
    void Changed(bool barChanged = true);
    void PrepareBar();
    void DrawBar(QImage &image);

    QColor backgroundColor_;
    QImage barBitmap_;
    QColor barColor1_ = QColor(0, 128, 0);
    QColor barColor2_ = QColor(255, 255, 0);
    QColor barColor3_ = QColor(255, 0, 0);
    TBarColorStyle barColorStyle_ = cs3Colors;
    QColor borderColor1_;
    QColor borderColor2_;
    TProgressDirection direction_ = pdLeftToRight;
    int max_ = 100;
    int min_ = 0;
    bool percentage_ = false;
    int position_ = 0;
    QString posTextPrefix_;
    QString posTextSuffix_;
    bool showBorder_ = true;
    bool showPosText_ = true;
    QString text_;
    bool showText_ = false;
    bool frameFont_ = false;
    QColor frameFontColor_;

    QImage offscreen_;    // the whole control
    QImage preparedBar_;  // the gradient or the tiles, control-sized
    bool barDirty_ = true;
    bool pressed_ = false;
};
