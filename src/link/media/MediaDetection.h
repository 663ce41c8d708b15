#pragma once
// Media files of the phone and the computer: their format told by their
// bytes, their kind told by their extension, and pictures and animations
// loaded from memory. Shared by the gallery, the messages windows and the
// reports; QtGui only, no widgets.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class QMovie;

// A media file's format by its bytes; the numbers are fixed (stored and
// compared by the callers), the values between them reserved.
enum MediaFormatCode : quint8 {
    mfUnknown = 0,
    mfGIF = 7,
    mfJPEG = 8,
    mfTIFF = 9, // little-endian ("II*")
    mfPNG = 10,
    mfBMP = 12,
    mfWAVE = 13,
    mfMIDI = 14,
    mfAMR = 15,
    mfAVI = 22,
    mfZeroLead0711Tail = 23, // first byte 0, last two bytes 7 and 11
};

// A file's kind by its extension. The phone's file model counts its own
// kinds from 1 (images 1, sounds 2, videos 3); this table is the desktop's.
enum MediaKind : quint8 {
    mkImage = 0,
    mkSound = 1,
    mkVideo = 2,
    mkOther = 3,
};

// The format of the device's contents, judged from the first 12 bytes (only
// when it holds more than 12) and the last three, so at most 15 bytes are
// read however large the file is. The device must be open for reading and
// seekable; its position moves. A short file, a closed or sequential device
// gives mfUnknown.
MediaFormatCode DetectMediaFormat(QIODevice &stream);
MediaFormatCode DetectMediaFormat(const QByteArray &bytes);

// The extensions the program knows, upper-case with their dot (".JPG"),
// each with its kind; looked up without regard to case.
class TMediaKindTable
{
public:
    // mkOther for an extension that is not in the table.
    MediaKind Find(const QString &extension) const;
    // The same for an extension already in upper case.
    MediaKind FindUpper(const QString &upperExtension) const;
    bool Contains(const QString &extension) const;
    // Adds the extension, or gives an existing one the new kind when
    // `replace` is set.
    void Add(const QString &upperExtension, MediaKind kind, bool replace);
    // In the order they were first added.
    const QStringList &Extensions() const { return order_; }

private:
    QStringList order_;
    QHash<QString, MediaKind> kinds_;
};

// The program's one table, filled by InitMediaExtensions on first use.
TMediaKindTable &MediaKindTable();

// The kind of a file by its name's extension (after the last "/", "\" or
// ":"), mkOther when it has none or the table does not know it.
MediaKind GetMediaKind(const QString &fileName);

// Registers the extension of `text` ("file.xyz" or ".xyz"), or the whole
// text as one ("xyz" becomes ".XYZ"); a text without an extension that
// holds a folder part ("/", "\" or ":") and an empty text are rejected
// (false). An existing extension keeps its kind unless `replace` is set.
bool RegisterMediaExtension(const QString &text, MediaKind kind, bool replace);
void RegisterMediaExtensions(const QStringList &texts, MediaKind kind, bool replace);

// Registers the program's own extensions (images, sounds, videos), each
// with replace. ".MP4" counts as a sound here, unlike in the phone's file
// model: each list serves its own callers.
void InitMediaExtensions();

// A still picture of the device's GIF, JPEG, TIFF, PNG or BMP contents (the
// format told by DetectMediaFormat, never by a name), read from position 0.
// Null, with `animated` false and the sizes 0, for any other contents, a
// failed decode or a picture beyond QImageReader's allocation limit: the
// bytes come from the phone and are not trusted. `animated` is set for a
// GIF of more than one frame.
QImage LoadImageFromStream(QIODevice *stream, bool &animated, int &width, int &height);
QImage LoadImageFromString(const QByteArray &bytes, bool &animated, int &width, int &height);

// All frames of a GIF for playing: a movie over its own copy of the bytes
// (the movie owns the buffer). Null unless the contents are a GIF whose
// first frame decodes within the allocation limit.
std::unique_ptr<QMovie> LoadGIFFromStream(QIODevice *stream);
std::unique_ptr<QMovie> LoadGIFFromString(const QByteArray &bytes);
