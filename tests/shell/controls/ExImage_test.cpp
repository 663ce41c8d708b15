// The picture panel: where it draws its picture in each mode, and its
// background.

#include "shell/controls/ExImage.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor Backdrop(10, 20, 30);
const QColor Ink(250, 120, 0);

QImage PlainPicture(int width, int height, QColor color = Ink)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The bounding box of the pixels that are not the background.
QRect Painted(const QImage &shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) != Backdrop)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(TExImage, WhereThePictureGoes)
{
    const struct
    {
        const char *Name;
        QSize Picture;
        bool Aspect, Stretch, Center;
        QRect Expected;
    } cases[] = {
        // 3:2 fitted into a square: full width, centred vertically.
        {"aspect, wide", {300, 200}, true, false, false, {0, 24, 144, 96}},
        {"aspect, small wide", {3, 2}, true, false, false, {0, 24, 144, 96}},
        {"aspect, tall", {100, 300}, true, false, false, {48, 0, 48, 144}},
        // The step that reaches the height passes it by part of a step: the
        // picture still stays inside the panel.
        {"aspect, narrow and tall", {10, 443}, true, false, false, {70, 0, 4, 144}},
        {"aspect wins over stretch", {300, 200}, true, true, true, {0, 24, 144, 96}},
        {"stretch", {30, 20}, false, true, false, {0, 0, 144, 144}},
        {"top-left", {30, 20}, false, false, false, {0, 0, 30, 20}},
        {"centred", {30, 21}, false, false, true, {57, 61, 30, 21}},
        {"centred, larger", {200, 150}, false, false, true, {-28, -3, 200, 150}},
    };
    for (const auto &c : cases) {
        QWidget window;
        auto *image = new TExImage(&window);
        image->setGeometry(0, 0, 144, 144);
        image->SetColor(Backdrop);
        image->AspectRatio = c.Aspect;
        image->SetStretch(c.Stretch);
        image->SetCenter(c.Center);
        image->SetPicture(PlainPicture(c.Picture.width(), c.Picture.height()));
        window.show();
        EXPECT_EQ(image->PictureRect(), c.Expected) << c.Name;
        EXPECT_EQ(Painted(image->grab().toImage()), c.Expected & image->rect()) << c.Name;
    }
}

TEST(TExImage, AspectRatioDrawsTheWholePicture)
{
    // Left half red, right half blue: both halves land in the fitted box.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(150, 0, 150, 200, Qt::blue);
    QWidget window;
    auto *image = new TExImage(&window);
    image->setGeometry(0, 0, 144, 144);
    image->SetColor(Backdrop);
    image->AspectRatio = true;
    image->SetPicture(picture);
    window.show();
    const QImage shot = image->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 23), Backdrop);
    EXPECT_EQ(shot.pixelColor(10, 24), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(133, 119), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(133, 120), Backdrop);
}

TEST(TExImage, BackgroundAndTransparency)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    window.setPalette(palette);
    auto *image = new TExImage(&window);
    image->setGeometry(10, 10, 50, 40);
    image->SetColor(Backdrop);
    window.show();

    // No picture, or one without pixels: the panel's colour.
    for (const QImage &picture : {QImage(), QImage(0, 5, QImage::Format_RGB32)}) {
        image->SetPicture(picture);
        EXPECT_TRUE(image->PictureRect().isEmpty());
        EXPECT_EQ(window.grab().toImage().pixelColor(30, 30), Backdrop);
    }

    // Transparent: the parent shows round the picture.
    image->SetPicture(PlainPicture(10, 10));
    image->SetTransparent(true);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(15, 15), Ink);
    EXPECT_EQ(shot.pixelColor(40, 40), QColor(0, 200, 0));
    image->SetTransparent(false);
    EXPECT_EQ(window.grab().toImage().pixelColor(40, 40), Backdrop);
}
