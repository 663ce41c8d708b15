#pragma once
// TExImage: a panel that shows one picture stretched to the panel, centred,
// at its top-left corner, or fitted into the panel with its proportions kept
// (the contact editor's photo, the logos of the about and main windows).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

class TExImage : public QWidget
{
    Q_OBJECT

public:
    explicit TExImage(QWidget *parent = nullptr);

    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    // Drawn into the whole panel, proportions not kept.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    // Without Stretch: centred instead of at the top-left corner.
    bool Center() const { return center_; }
    void SetCenter(bool center);
    // The panel's colour is not painted; the parent shows through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // The panel's background; the button face by default.
    QColor Color() const { return color_; }
    void SetColor(const QColor &color);

    // Fitted into the panel with its proportions kept, centred; wins over
    // Stretch and Center. A plain value: set it before the next paint.
    bool AspectRatio = false;

    // Where the picture is drawn in a panel of `size`; empty without a
    // picture.
    QRect PictureRect(QSize size) const;
    QRect PictureRect() const { return PictureRect(size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
    QColor color_;
};
