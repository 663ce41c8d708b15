// The gallery's file grid paints a file without a picture yet with the
// placeholder picture in its own shape, however wide the picture column.

#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GallerySort.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// Fills whatever rectangle it is asked to, as a scalable theme picture does.
class TFillingPictureEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, Qt::red);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new TFillingPictureEngine; }
};

// The bounds of the red pixels of `image`.
QRect RedBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(Qt::red))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(GalleryFilesGrid, APlaceholderKeepsItsShapeInAWideCell)
{
    QStandardItemModel model(1, gcLength + 1);
    model.setData(model.index(0, gcPicture), QIcon(new TFillingPictureEngine), Qt::DecorationRole);
    TGalleryCellDelegate cells;
    const struct
    {
        QSize Cell;
    } cases[] = {{{100, 20}}, {{75, 32}}, {{20, 60}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cell.width());
        QImage canvas(c.Cell + QSize(2, 2), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(1, 1), c.Cell);
        cells.paint(&painter, option, model.index(0, gcPicture));
        painter.end();
        const QRect drawn = RedBounds(canvas);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_EQ(drawn.width(), drawn.height());
        EXPECT_LE(std::abs(drawn.center().x() - option.rect.center().x()), 1);
        EXPECT_LE(std::abs(drawn.center().y() - option.rect.center().y()), 1);
    }
}

} // namespace
