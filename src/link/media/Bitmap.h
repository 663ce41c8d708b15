#pragma once
// TBitmap: a picture that code below the user interface can hold, copy and
// pass on (a contact's picture, say) without seeing a GUI class. The windows
// turn it into a QImage and back through link/media/BitmapImage.h; this
// header needs QtCore only.

#include <QByteArray>

#include <memory>

class QImage;

class TBitmap
{
public:
    TBitmap();
    ~TBitmap();
    // Copies share the pixels until one is changed, as QImage does.
    TBitmap(const TBitmap &other);
    TBitmap &operator=(const TBitmap &other);
    TBitmap(TBitmap &&other) noexcept;
    TBitmap &operator=(TBitmap &&other) noexcept;

    // No picture.
    bool isNull() const;
    int width() const;
    int height() const;

private:
    struct Data;
    std::unique_ptr<Data> d;

    friend QImage BitmapToImage(const TBitmap &bitmap);
    friend TBitmap ImageToBitmap(const QImage &image);
};

// Reads a picture the phone keeps with a contact: JPEG, then Windows BMP,
// then GIF, the first that decodes. False, leaving `bitmap` empty, when none
// does or the picture claims more pixels than a contact picture can
// reasonably have (nothing that large is allocated); false without either
// argument.
bool LoadBitmapFromData(const QByteArray &bytes, TBitmap *bitmap);

// JPEG of `quality` 1 to 100, or a plain BMP for 0 (below 0 counts as 0,
// above 100 as 100). Empty for a missing or empty picture or when encoding
// fails.
QByteArray SaveBitmapToData(const TBitmap *bitmap, int quality);

// Whether two pictures show the same thing: of one size, or of one shape
// with the larger scaled to the smaller, and no more apart, pixel by
// pixel, than saving as JPEG again or a phone's scaling moves them. A
// picture that went through the phone and came back is the same picture;
// another one is not.
bool SamePicture(const TBitmap &a, const TBitmap &b);

// A contact picture made small enough to travel in at most `maxBytes`: the
// bytes themselves when they fit, else the picture scaled down to fit
// within width x height (its proportions kept) and saved as JPEG of falling
// quality until it fits. Empty when the bytes hold no picture or no quality
// makes it fit.
QByteArray FitPictureData(const QByteArray &bytes, int width, int height, qsizetype maxBytes);
