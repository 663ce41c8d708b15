/*
 * Orders two gallery rows by a chosen column, giving -1, 0 or 1 in ascending order. Equal values
 * in the storage, read state, size, date and dimensions columns fall back to the name, so the
 * order within them is steady.
 */
#include "windows/gallery/panes/GallerySort.h"

#include "link/phone/FileTree.h"

namespace {

int Sign(qint64 value)
{
    // Narrowing a 64-bit difference straight to int could lose it: 4294967296 would become 0.
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int CompareNames(const TGallerySortRow &a, const TGallerySortRow &b, const QCollator &names)
{
    return Sign(names.compare(a.File->GetName(), b.File->GetName()));
}

int ThenByName(int first, const TGallerySortRow &a, const TGallerySortRow &b, const QCollator &names)
{
    return first != 0 ? first : CompareNames(a, b, names);
}

qint64 PictureArea(const QImage &picture)
{
    // Widened before multiplying, as 50000 by 50000 exceeds a 32-bit int.
    return qint64(picture.height()) * picture.width();
}

} // namespace

QCollator GalleryNameCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

int CompareItems(const TGallerySortRow &a, const TGallerySortRow &b, int column, const QCollator &names)
{
    if (!a.File || !b.File)
        return 0;
    switch (column) {
    case gcStorage:
        return ThenByName(Sign(a.DriveKind - b.DriveKind), a, b, names);
    case gcReadState: {
        const bool readA = !a.File->LocalPath.isEmpty();
        const bool readB = !b.File->LocalPath.isEmpty();
        // Read files come first.
        return ThenByName(readA == readB ? 0 : (readA ? -1 : 1), a, b, names);
    }
    case gcPicture:
    case gcSize:
        return ThenByName(Sign(a.File->Size - b.File->Size), a, b, names);
    case gcName:
        return CompareNames(a, b, names);
    case gcDate:
        // Compared, not subtracted: Sign takes whole numbers, so a difference of 0.5 would count
        // as equal.
        return ThenByName(a.File->Date < b.File->Date ? -1 : (a.File->Date > b.File->Date ? 1 : 0), a, b, names);
    case gcDimensions: {
        // Rows without a picture come first; 200 by 100 and 100 by 200 tie at 20000 and go by
        // name.
        int first = 0;
        if (a.Picture.isNull() != b.Picture.isNull())
            first = a.Picture.isNull() ? -1 : 1;
        else
            first = Sign(PictureArea(a.Picture) - PictureArea(b.Picture));
        return ThenByName(first, a, b, names);
    }
    case gcPath:
        return Sign(names.compare(a.File->Path, b.File->Path));
    default:
        return 0;
    }
}
