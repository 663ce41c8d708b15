#pragma once
// The order of the gallery's file rows: one comparison per grid column, with
// ties broken by name. Sizes compare in 64 bits (videos on cards pass 4 GB)
// and names through a collator on the wide text, so that the locale's order
// holds for every script.

#include <QCollator>
#include <QImage>

class TMobileFile;

// What a comparison reads of a row, taken once before a sort.
struct TGallerySortRow
{
    const TMobileFile *File = nullptr; // none: the row compares equal to all
    int DriveKind = 0;                  // dk*
    QImage Picture;
};

// The grid's columns.
enum TGalleryColumn : int {
    gcStorage = 0,
    gcReadState = 1,
    gcPicture = 2,
    gcName = 3,
    gcSize = 4,
    gcDate = 5,
    gcDimensions = 6,
    gcLength = 7,
    gcPath = 8,
    GalleryColumnCount = 9,
};

// The case-sensitive collator of the user's locale that names compare with.
QCollator GalleryNameCollator();

// Negative, 0 or positive as `a` sorts before, with or after `b` by
// `column`, ascending.
int CompareItems(const TGallerySortRow &a, const TGallerySortRow &b, int column, const QCollator &names);
