/*
 * Checks text placement, wrapping and shortening, the tile frame and the rectangle helpers by
 * drawing into small white images or comparing returned values. Drawn text is judged by the rows
 * that hold ink, not by whole pictures, so the exact glyph shapes matter little. Expected
 * positions and widths are worked out from the metrics of the same font that the drawing uses,
 * which is why both come from one helper.
 */
#include "shell/controls/TextDrawing.h"

#include "support/TestText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The size is set in pixels, so the metrics do not depend on the resolution of the device drawn
// on.
QFont TextDrawingFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// The first and last rows holding ink, -1 for a blank picture.
std::pair<int, int> InkRows(const QImage &image)
{
    // Any pixel that is not pure white counts as ink, including the grey edges of smoothed glyphs.
    // The image must therefore be filled with white first.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (first < 0)
                    first = y;
                last = y;
                // One inked pixel settles the row; this leaves only the loop over x.
                break;
            }
    return {first, last};
}

struct TDrawnText
{
    QImage Picture;
    int Height = 0;
};

// Draws black text in a 60 by 100 column and returns the picture with the height that
// DrawTextInRect reported.
TDrawnText DrawnInColumn(const QString &text, int offset)
{
    TDrawnText drawn{QImage(60, 100, QImage::Format_RGB32), 0};
    drawn.Picture.fill(Qt::white);
    QPainter painter(&drawn.Picture);
    painter.setFont(TextDrawingFont());
    painter.setPen(Qt::black);
    drawn.Height = DrawTextInRect(painter, QRect(0, 0, 60, 100), text, offset);
    return drawn;
}

} // namespace

TEST(TextDrawing, DrawTextInRectPlacesTheBlockByItsOffset)
{
    const QFontMetrics metrics(TextDrawingFont());
    const int lineHeight = metrics.height();
    ASSERT_EQ(lineHeight, 13) << "the test font is DejaVu Sans at 11 pixels";
    // Where the ink of "H" starts below the top of its line.
    const int inkBelowTop = metrics.ascent() + metrics.tightBoundingRect(QStringLiteral("H")).top();

    // A negative offset measures from the bottom edge, a positive one from the top, and zero
    // centres the block.
    const TDrawnText fromBottom = DrawnInColumn(QStringLiteral("H"), -6);
    EXPECT_EQ(fromBottom.Height, lineHeight);
    // With 13-pixel lines the top is 100 - 6 + 1 - 13 = 82.
    const int bottomTop = 100 - 6 + 1 - lineHeight;
    EXPECT_NEAR(InkRows(fromBottom.Picture).first, bottomTop + inkBelowTop, 1);

    const TDrawnText fromTop = DrawnInColumn(QStringLiteral("H"), 5);
    EXPECT_NEAR(InkRows(fromTop.Picture).first, 5 + inkBelowTop, 1);
    // Both pictures hold the same glyph, so its own ink offset cancels out and the difference is
    // exact: 82 - 5 = 77.
    EXPECT_EQ(InkRows(fromBottom.Picture).first - InkRows(fromTop.Picture).first, bottomTop - 5);

    const TDrawnText centred = DrawnInColumn(QStringLiteral("H"), 0);
    // Centring rounds down: (100 - 13) / 2 = 43, which is 38 rows below the block placed at 5.
    EXPECT_EQ(InkRows(centred.Picture).first - InkRows(fromTop.Picture).first, (100 - lineHeight) / 2 - 5);

    // A lone carriage return breaks the line, so the last ink lies one line height lower.
    const TDrawnText twoLines = DrawnInColumn(QStringLiteral("H\rH"), 5);
    EXPECT_EQ(twoLines.Height, 2 * lineHeight);
    EXPECT_EQ(InkRows(twoLines.Picture).second - InkRows(fromTop.Picture).second, lineHeight);
}

TEST(TextDrawing, DrawTextInRectDrawsNothingForABlankTextOrANarrowRectangle)
{
    const TDrawnText blank = DrawnInColumn(S(" \r\n\t "), 0);
    EXPECT_EQ(blank.Height, 0);
    EXPECT_EQ(InkRows(blank.Picture).first, -1);

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(DrawTextInRect(painter, QRect(5, 5, 0, 10), QStringLiteral("H"), 0), 0);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    EXPECT_EQ(InkRows(image).first, -1);
}

TEST(TextDrawing, WrapTextToWidthBreaksAtTheLastBlankOrCommaThatFits)
{
    const QFontMetrics metrics(TextDrawingFont());
    const struct
    {
        const char *Text;
        const char *WidthOf; // the rectangle is as wide as this text
        QStringList Expected;
    } rows[] = {
        {"one two three", "one two", {"one two", "three"}},
        {"one two three", "one tw", {"one", "two", "three"}},
        {"alpha,beta", "alpha,b", {"alpha,", "beta"}},
        {"abcdefghij", "abcd", {"abcd", "efgh", "ij"}},
        {"short", "a long long line", {"short"}},
        {"  first \r\n second\r\r\r", "a long long line", {"first", "second"}},
        {"x y", "x", {"x", "y"}},
    };
    for (const auto &row : rows) {
        // Measuring a sample text ties the width to the font. At the width of "one tw" the word
        // "two" no longer fits, so the break falls back to the blank after "one".
        const int width = metrics.horizontalAdvance(S(row.WidthOf));
        // The blank at a break is dropped but a comma stays with the line before it, as in
        // "alpha," and "beta". Empty lines vanish too.
        EXPECT_EQ(WrapTextToWidth(metrics, S(row.Text), width), row.Expected) << row.Text;
    }
    // Not even one character fits: each piece still holds one.
    EXPECT_EQ(WrapTextToWidth(metrics, QStringLiteral("WW"), 1), (QStringList{"W", "W"}));
}

TEST(TextDrawing, FitCaptionToWidthEndsStrictlyNarrower)
{
    const QFontMetrics metrics(TextDrawingFont());
    // The rectangle is exactly as wide as "abc". The result must be narrower than that, so
    // "abcdef" is cut to "ab".
    const QRect rect(10, 10, metrics.horizontalAdvance(QStringLiteral("abc")), 20);
    EXPECT_EQ(FitCaptionToWidth(rect, QStringLiteral("abcdef"), metrics), QStringLiteral("ab"));
    EXPECT_EQ(FitCaptionToWidth(rect, QStringLiteral("a"), metrics), QStringLiteral("a"));
    // A rectangle without width leaves the caption whole.
    EXPECT_EQ(FitCaptionToWidth(QRect(0, 0, 0, 5), QStringLiteral("abcdef"), metrics), QStringLiteral("abcdef"));
}

TEST(TextDrawing, DrawTileFrameOutlinesOnePixelInAndFillsTwoFurther)
{
    QImage tile(20, 20, QImage::Format_RGB32);
    tile.fill(Qt::white);
    const QPalette palette = QApplication::palette();
    const QColor face = DrawTileFrame(&tile, QRect(0, 0, 20, 20), true);
    EXPECT_EQ(face, palette.color(QPalette::Button));
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const QRgb white = qRgb(255, 255, 255);
    const struct
    {
        int X, Y;
        // On a 20-pixel tile the outline runs along 1 and 18 and the fill covers 3 to 16. The
        // rings at 0, 2, 17 and 19 keep the white background.
        QRgb Expected;
    } pixels[] = {{0, 0, white},  {1, 1, shadow}, {1, 18, shadow},     {18, 1, shadow},     {18, 18, shadow},
                  {10, 18, shadow}, {2, 2, white},  {3, 3, face.rgb()}, {16, 16, face.rgb()}, {17, 17, white},
                  {19, 19, white}};
    for (const auto &pixel : pixels)
        EXPECT_EQ(tile.pixel(pixel.X, pixel.Y), pixel.Expected) << pixel.X << "," << pixel.Y;

    // Without a device there is no frame, and the returned colour is invalid.
    EXPECT_FALSE(DrawTileFrame(nullptr, QRect(0, 0, 20, 20), true).isValid());
}

TEST(TextDrawing, InflateRectByGrowsEachSideAndMovesToTheOriginWhenAsked)
{
    // The growth applies to both sides: the left edge is 10 - 2 = 8 and the width 30 + 2 * 2 = 34.
    EXPECT_EQ(InflateRectBy(QRect(10, 20, 30, 40), 2, 3, false), QRect(8, 17, 34, 46));
    // Negative amounts shrink: 30 - 12 = 18 and 40 - 12 = 28, with the corner then moved to 0,0.
    EXPECT_EQ(InflateRectBy(QRect(10, 20, 30, 40), -6, -6, true), QRect(0, 0, 18, 28));
    EXPECT_EQ(RectWidth(QRect(3, 4, 30, 40)), 30);
    EXPECT_EQ(RectHeight(QRect(3, 4, 30, 40)), 40);
}
