#pragma once
// TMbmImage: Symbian multi-bitmap pictures - ".mbm" files, the icon and mask
// of an application information file (".aif"), ROM multi-bitmap images and
// the phone's screen snapshot. Every picture of the file becomes a frame of
// its own; the image shows the first.
//
// Layout (32-bit little-endian numbers): the first UID at 0 - 0x10000037
// for a multi-bitmap or information file, 0x10000041 for a ROM image. A
// multi-bitmap file keeps the offset of its bitmap table at 16 (a count,
// then one offset per picture); an information file's icon and mask follow
// each other from 20; a ROM image's table follows its UID and each of its
// pictures begins with the UID 0x10000040, its header 20 bytes further on.
// Offsets count from the first UID, so a picture behind other data loads
// as well. Each picture is a 40-byte header (total size, header size,
// width, height, two sizes in twips, bits per pixel, colour flag, palette
// entries, compression) and its pixel data, rows padded to 32 bits.
//
// A damaged file never raises: a picture that cannot be read is an empty
// frame, a table that cannot be read ends early, data without the UID gives
// no frame. A picture whose header does not hold together (a depth other
// than 1, 2, 4, 8, 12, 16, 24 or 32 bits, a header size below 40) is such an
// empty frame too, refused before its rows are sized. Sizes come from the file and are not trusted: a frame larger
// than FrameSizeLimit on either side is an empty frame, run-length data
// never yields more pixels than its rows hold, and the frames of one image
// together never take more than ImagePixelBudget pixels. The pixel data of
// ROM pictures is not read; their frames stay blank at the header's size,
// as do pictures of 2 or 4 bits per pixel without compression.

#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

// One picture of the file: 24 bits per pixel (32 when the file has 32),
// or null when it could not be read. Its transparent colour is that of its
// top-left pixel.
struct TMbmFrame
{
    QImage Image;
    QRgb TransparentColor = 0;
};

class TMbmImage
{
public:
    static constexpr int FrameSizeLimit = 4096;
    static constexpr qint64 ImagePixelBudget = qint64(2) * FrameSizeLimit * FrameSizeLimit;

    // Frames are read as an information file's icon and mask until
    // LoadFromFile learns otherwise from the file's extension.
    bool IsAifLayout = true;
    // The index last asked for with GetFrame.
    int CurrentFrame = 0;

    // IsAifLayout from the extension (".aif", any case), then the file's
    // frames; false, without frames, when it cannot be opened.
    bool LoadFromFile(const QString &fileName);
    // Every frame from the stream's position on.
    void LoadFromStream(QIODevice *stream);
    void LoadFromBytes(const QByteArray &bytes);

    int GetFrameCount() const { return int(Frames.size()); }
    // The frame, or none outside the frames.
    const TMbmFrame *GetFrame(int index);
    // A copy of frame 0; null without frames.
    const QImage &Picture() const { return picture_; }

    QList<TMbmFrame> Frames;

private:
    struct TReader;
    struct THeader;

    void ReadFrames(TReader &in);
    bool FindFileUid(TReader &in) const;
    void ReadBitmapTable(TReader &in, bool rom);
    bool ReadRomBitmap(TReader &in, TMbmFrame &frame);
    bool ReadBitmap(TReader &in, TMbmFrame &frame, bool rom);
    QImage DecodePixels(const THeader &header, QByteArrayView data);

    QImage picture_;
    qint64 pixelsLeft_ = ImagePixelBudget;
};
