#pragma once
// TColorButton: the options' colour picker. It shows its colour as a swatch;
// its drop-down offers the sixteen plain colours, "More colors..." (the
// desktop's colour dialog) and "Default" (the colour it was given as its
// default). Colours are TColor values, so a system colour such as clInfoBk
// stays a system colour until the user picks another. UI thread only.

#include "link/core/Colors.h"

#include <QColor>
#include <QToolButton>

#include <functional>

class QMenu;
class QPalette;

// The colour a TColor stands for on this desktop (system colours through the
// palette).
QColor QColorOfTColor(TColor color, const QPalette &palette);
// The plain TColor of an RGB colour.
TColor TColorOfQColor(const QColor &color);

class TColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TColorButton(QWidget *parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor DefaultColor() const { return defaultColor_; }
    void SetDefaultColor(TColor color) { defaultColor_ = color; }

    // True: a click anywhere on the button opens the drop-down (the calendar
    // page's buttons); false: only the arrow does.
    void SetDropDownOnClick(bool on);

    // The colour dialog behind "More colors..."; an invalid colour is Cancel.
    // Tests replace it.
    std::function<QColor(QWidget *owner, const QColor &initial)> ChooseColor;

    QMenu *DropDown() const { return dropDown_; }

Q_SIGNALS:
    void ColorChanged(TColor color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildDropDown();
    void MoreColors();
    void UpdateSwatch();

    QMenu *dropDown_ = nullptr;
    TColor color_ = clBlack;
    TColor defaultColor_ = clBlack;
};
