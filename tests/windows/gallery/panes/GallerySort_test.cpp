// The file grid's order: one table per column, ties by name, 64-bit sizes
// and the locale's name order.

#include "link/phone/FileTree.h"
#include "support/TestText.h"
#include "windows/gallery/panes/GallerySort.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TSortCase
{
    int Column;
    // The two files by name, size, date, local copy, drive kind, picture.
    const char *NameA;
    qint64 SizeA;
    double DateA;
    bool ReadA;
    int DriveA;
    QSize PictureA;
    const char *NameB;
    qint64 SizeB;
    double DateB;
    bool ReadB;
    int DriveB;
    QSize PictureB;
    int Expected;
};

class SortRows
{
public:
    TGallerySortRow Make(const char *name, qint64 size, double date, bool read, int drive, QSize picture)
    {
        auto file = std::make_unique<TMobileFile>();
        file->Path = QStringLiteral("c:\\Images\\") + S(name);
        file->Size = size;
        file->Date = date;
        if (read)
            file->LocalPath = QStringLiteral("/tmp/copy");
        TGallerySortRow row;
        row.File = file.get();
        row.DriveKind = drive;
        if (picture.isValid())
            row.Picture = QImage(picture, QImage::Format_RGB32);
        files_.push_back(std::move(file));
        return row;
    }

private:
    std::vector<std::unique_ptr<TMobileFile>> files_;
};

constexpr qint64 GB = 1024LL * 1024 * 1024;

} // namespace

TEST(GallerySort, EachColumnComparesItsKeyThenTheName)
{
    const QSize none;
    const TSortCase cases[] = {
        // Storage: drive kind first, then name.
        {gcStorage, "a.jpg", 1, 0, false, 3, none, "b.jpg", 1, 0, false, 1, none, 1},
        {gcStorage, "a.jpg", 1, 0, false, 1, none, "b.jpg", 1, 0, false, 1, none, -1},
        // Read files before unread ones.
        {gcReadState, "z.jpg", 1, 0, true, 1, none, "a.jpg", 1, 0, false, 1, none, -1},
        {gcReadState, "b.jpg", 1, 0, true, 1, none, "a.jpg", 1, 0, true, 1, none, 1},
        // Sizes in 64 bits: 5 GB above 2 GB, even where the low halves say
        // otherwise; equal sizes by name. The picture column sorts by size.
        {gcSize, "a.mp4", 5 * GB, 0, false, 1, none, "b.mp4", 2 * GB, 0, false, 1, none, 1},
        {gcSize, "a.mp4", 4 * GB + 1, 0, false, 1, none, "b.mp4", 2, 0, false, 1, none, 1},
        {gcSize, "b.jpg", 10, 0, false, 1, none, "a.jpg", 10, 0, false, 1, none, 1},
        {gcPicture, "a.jpg", 30, 0, false, 1, none, "b.jpg", 20, 0, false, 1, none, 1},
        // Dates by sign; equal dates by name.
        {gcDate, "a.jpg", 1, 45000.5, false, 1, none, "b.jpg", 1, 45000.25, false, 1, none, 1},
        {gcDate, "b.jpg", 1, 45000.5, false, 1, none, "a.jpg", 1, 45000.5, false, 1, none, 1},
        // Dimensions: by area; a row with a picture above one without.
        {gcDimensions, "a.jpg", 1, 0, false, 1, QSize(10, 10), "b.jpg", 1, 0, false, 1, QSize(20, 2), 1},
        {gcDimensions, "a.jpg", 1, 0, false, 1, QSize(1, 1), "b.jpg", 1, 0, false, 1, none, 1},
        {gcDimensions, "b.jpg", 1, 0, false, 1, QSize(2, 2), "a.jpg", 1, 0, false, 1, QSize(4, 1), 1},
        // Name and path alone; the length column never orders.
        {gcName, "b.jpg", 1, 0, false, 1, none, "a.jpg", 9, 0, false, 1, none, 1},
        {gcPath, "a.jpg", 1, 0, false, 1, none, "b.jpg", 1, 0, false, 1, none, -1},
        {gcLength, "a.jpg", 1, 0, false, 1, none, "b.jpg", 9, 0, false, 1, none, 0},
    };
    const QCollator names = GalleryNameCollator();
    for (const TSortCase &c : cases) {
        SortRows rows;
        const TGallerySortRow a = rows.Make(c.NameA, c.SizeA, c.DateA, c.ReadA, c.DriveA, c.PictureA);
        const TGallerySortRow b = rows.Make(c.NameB, c.SizeB, c.DateB, c.ReadB, c.DriveB, c.PictureB);
        EXPECT_EQ(CompareItems(a, b, c.Column, names), c.Expected) << c.Column << ' ' << c.NameA << ' ' << c.NameB;
        EXPECT_EQ(CompareItems(b, a, c.Column, names), -c.Expected) << c.Column << ' ' << c.NameB << ' ' << c.NameA;
    }
}

TEST(GallerySort, NamesFollowTheLocaleNotTheCharacterCodes)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QCollator names = GalleryNameCollator();
    SortRows rows;
    const auto name = [&](const char *text) { return rows.Make(text, 1, 0, false, 1, QSize()); };
    // By character codes "B" (0x42) comes before "a" and "Я" after "ё".
    EXPECT_LT(CompareItems(name("a.jpg"), name("B.jpg"), gcName, names), 0);
    EXPECT_LT(CompareItems(name("ё.jpg"), name("Я.jpg"), gcName, names), 0);
    // Case still counts: the two names are not equal.
    EXPECT_NE(CompareItems(name("a.jpg"), name("A.jpg"), gcName, names), 0);
    // A row without a file never orders.
    TGallerySortRow empty;
    EXPECT_EQ(CompareItems(empty, name("a.jpg"), gcName, names), 0);
    QLocale::setDefault(saved);
}
