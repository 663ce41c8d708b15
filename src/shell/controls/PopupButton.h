#pragma once
// Flat toolbar buttons of the program: `TPopupButton`, split into a main part
// (left click) and a narrow arrow part that drops a menu down, with its
// state pictures (`TButtonGlyph`); and `TSpeedButtonExt`, a tool button that
// can size itself to its caption and picture. UI thread only.

#include "link/core/ShiftState.h"

#include <QColor>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>


enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// A button picture: one glyph bitmap holding one to four images of equal
// size side by side, for the up, disabled, down and exclusive states. The
// colour of the bitmap's bottom left pixel is its transparent colour (a
// bitmap with an alpha channel keeps its own transparency).
class TButtonGlyph
{
public:
    // A bitmap whose width is an exact multiple of its height holds that
    // many images when that is 4 or fewer, else one. Any other bitmap keeps
    // the count the glyph had (1 for a new one), and so does an empty one.
    void SetGlyph(const QImage &glyph);
    const QImage &Glyph() const { return glyph_; }
    int NumGlyphs() const { return numGlyphs_; }
    QSize ImageSize() const;
    QColor TransparentColor() const;

    // The picture for a state, transparent where the bitmap is: the down
    // image falls back to the up one when there are fewer than three, the
    // exclusive one likewise when there are fewer than four. A one-image glyph
    // gets an embossed grey disabled picture made from it; a supplied disabled
    // image has its grey pixels drawn in the palette's shadow colour.
    // Null for an empty glyph.
    QImage Image(TButtonState state, const QPalette &palette) const;

private:
    QImage Cut(int index) const;

    QImage glyph_;
    int numGlyphs_ = 1;
};

class TPopupButton : public QWidget
{
    Q_OBJECT

public:
    // Width of the arrow part at the right edge.
    static constexpr int ArrowWidth = 11;

    explicit TPopupButton(QWidget *parent = nullptr);
    ~TPopupButton() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    // The width follows caption and glyph: caption width + the whole glyph
    // bitmap (glyph left or right only) + ArrowWidth + 8.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // A left click on the main part drops the menu down instead of emitting
    // OnLeftClick (only while OnLeftClick is connected).
    bool DropDownOnClick() const { return dropDownOnClick_; }
    void SetDropDownOnClick(bool value);
    const QImage &Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(const QImage &value);
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // The menu of the arrow part; forgotten when it is destroyed.
    QMenu *DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(QMenu *menu);

    // Run-time state.
    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }
    bool PressedOnMain() const { return pressedOnMain_; }

    // Where the menu drops down: the client point (-1, height - 1) on screen.
    QPoint DropDownPoint() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A click on the main part. A button nobody listens to here is a menu
    // button whose main part does nothing at all.
    void OnLeftClick(QObject *sender);
    // A click on the arrow part, after the menu.
    void OnRightClick(QObject *sender);
    void OnMouseDown(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);
    void OnMouseMove(QObject *sender, TShiftState shift, int x, int y);
    void OnMouseUp(QObject *sender, Qt::MouseButton button, TShiftState shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int AutoWidth() const;
    void AdjustWidth();
    void DrawContent(QPainter &painter, bool down);
    void PopupMenu();

    QString caption_;
    bool autoSize_ = false;
    bool dropDownOnClick_ = false;
    TButtonGlyph glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    bool transparent_ = false;
    QPointer<QMenu> dropDownMenu_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool pressedOnMain_ = false;
    bool adjusting_ = false;
};

// A tool button that can size itself: caption width + Margin + the icon's
// width (icon beside the caption, or icon only) + 12.
class TSpeedButtonExt : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpeedButtonExt(QWidget *parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int AutoWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void AdjustWidth();

    bool autoSize_ = false;
    int margin_ = -1;
    bool adjusting_ = false;
};
