#include "link/media/MediaDetection.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QMovie>

#include <iterator>

namespace {

// True when `text` first occurs in `header` at the 0-based `index`.
bool FirstAt(const QByteArray &header, const char *text, qsizetype index)
{
    return header.indexOf(text) == index;
}

MediaFormatCode DetectFromEnds(const QByteArray &head, const QByteArray &tail, qint64 size)
{
    // The header tests look only at streams longer than their header.
    const QByteArray header = size > 12 ? head.left(12) : QByteArray();
    if (FirstAt(header, "GIF87", 0) || FirstAt(header, "GIF89", 0))
        return mfGIF;
    if (FirstAt(header, "BM", 0))
        return mfBMP;
    if (FirstAt(header, "JFIF", 6))
        return mfJPEG;
    if (FirstAt(header, "MThd", 0))
        return mfMIDI;
    if (FirstAt(header, "II*", 0))
        return mfTIFF;
    if (FirstAt(header, "#!AMR", 0))
        return mfAMR;
    if (FirstAt(header, "RIFF", 0)) {
        // The chunk size may put the form type one byte early.
        const qsizetype avi = header.indexOf("AVI");
        if (avi == 7 || avi == 8)
            return mfAVI;
        const qsizetype wave = header.indexOf("WAV");
        if (wave == 7 || wave == 8)
            return mfWAVE;
        return mfUnknown;
    }
    if (head.startsWith("\x89PNG"))
        return mfPNG;
    // Bytes beyond a short stream match nothing: `tail` holds the last three
    // bytes only when there are three.
    const auto tailAt = [&](qint64 fromEnd) { return quint8(tail.at(tail.size() - fromEnd)); };
    if (tail.size() == 3) {
        if (quint8(head.at(0)) == 0 && tailAt(2) == 7 && tailAt(1) == 11)
            return mfZeroLead0711Tail;
        if (head.startsWith("\xFF\xD8\xFF")
            && ((tailAt(2) == 0xFF && tailAt(1) == 0xD9) || (tailAt(3) == 0xFF && tailAt(2) == 0xD9)))
            return mfJPEG;
    }
    return mfUnknown;
}

const char *ReaderFormat(MediaFormatCode code)
{
    switch (code) {
    case mfGIF: return "gif";
    case mfJPEG: return "jpeg";
    case mfTIFF: return "tiff";
    case mfPNG: return "png";
    case mfBMP: return "bmp";
    default: return nullptr;
    }
}

// A reader that decodes only `format`, from the device's start.
std::unique_ptr<QImageReader> ReaderAtStart(QIODevice *stream, const char *format)
{
    if (!stream->seek(0))
        return nullptr;
    auto reader = std::make_unique<QImageReader>(stream, format);
    reader->setDecideFormatFromContent(false);
    return reader;
}

} // namespace

MediaFormatCode DetectMediaFormat(QIODevice &stream)
{
    if (!stream.isReadable() || stream.isSequential())
        return mfUnknown;
    const qint64 size = stream.size();
    if (size <= 0 || !stream.seek(0))
        return mfUnknown;
    const QByteArray head = stream.read(qMin<qint64>(size, 12));
    QByteArray tail;
    if (size > 12) {
        if (stream.seek(size - 3))
            tail = stream.read(3);
    } else {
        tail = head.right(3);
    }
    if (head.size() != qMin<qint64>(size, 12))
        return mfUnknown;
    return DetectFromEnds(head, tail, size);
}

MediaFormatCode DetectMediaFormat(const QByteArray &bytes)
{
    return DetectFromEnds(bytes.left(12), bytes.right(3), bytes.size());
}

MediaKind TMediaKindTable::Find(const QString &extension) const
{
    return kinds_.value(extension.toUpper(), mkOther);
}

MediaKind TMediaKindTable::FindUpper(const QString &upperExtension) const
{
    return kinds_.value(upperExtension, mkOther);
}

bool TMediaKindTable::Contains(const QString &extension) const
{
    return kinds_.contains(extension.toUpper());
}

void TMediaKindTable::Add(const QString &upperExtension, MediaKind kind, bool replace)
{
    const auto existing = kinds_.find(upperExtension);
    if (existing == kinds_.end()) {
        kinds_.insert(upperExtension, kind);
        order_.append(upperExtension);
    } else if (replace) {
        existing.value() = kind;
    }
}

namespace {

// Where the name's extension (with its dot) starts, after the last folder
// separator; -1 when the name has none.
qsizetype ExtensionStart(const QString &name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('.'))
            return i;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            break;
    }
    return -1;
}

QString ExtensionOf(const QString &name)
{
    const qsizetype start = ExtensionStart(name);
    return start < 0 ? QString() : name.mid(start);
}

TMediaKindTable &FilledMediaKindTable()
{
    static TMediaKindTable table;
    return table;
}

} // namespace

TMediaKindTable &MediaKindTable()
{
    static const bool filled = [] {
        InitMediaExtensions();
        return true;
    }();
    Q_UNUSED(filled);
    return FilledMediaKindTable();
}

MediaKind GetMediaKind(const QString &fileName)
{
    // Views ask for every row of large folders: the usual short ASCII
    // extension is upper-cased on the stack and looked up without a copy.
    const qsizetype dot = ExtensionStart(fileName);
    if (dot < 0)
        return mkOther;
    const qsizetype length = fileName.size() - dot;
    QChar upper[16];
    if (length <= qsizetype(std::size(upper))) {
        bool ascii = true;
        for (qsizetype i = 0; i < length && ascii; ++i) {
            const char16_t c = fileName.at(dot + i).unicode();
            ascii = c < 0x80;
            upper[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c);
        }
        if (ascii)
            return MediaKindTable().FindUpper(QString::fromRawData(upper, length));
    }
    return MediaKindTable().Find(fileName.mid(dot));
}

bool RegisterMediaExtension(const QString &text, MediaKind kind, bool replace)
{
    if (text.isEmpty())
        return false;
    const QString upper = text.toUpper();
    QString extension = ExtensionOf(upper);
    if (extension.isEmpty()) {
        if (upper.contains(QLatin1Char('/')) || upper.contains(QLatin1Char('\\')) || upper.contains(QLatin1Char(':')))
            return false;
        extension = QLatin1Char('.') + upper;
    }
    MediaKindTable().Add(extension, kind, replace);
    return true;
}

void RegisterMediaExtensions(const QStringList &texts, MediaKind kind, bool replace)
{
    for (const QString &text : texts)
        RegisterMediaExtension(text, kind, replace);
}

void InitMediaExtensions()
{
    // Registered into the table directly: MediaKindTable() calls this once
    // while it is being made.
    const auto add = [](const char *list, MediaKind kind) {
        for (const QString &text : QString::fromLatin1(list).split(QLatin1Char(' ')))
            FilledMediaKindTable().Add(text.startsWith(QLatin1Char('.')) ? text.toUpper()
                                                                         : QLatin1Char('.') + text.toUpper(),
                                       kind, true);
    };
    add(".jpg .jpe .jpeg .png .bmp .wbmp .ico .gif .tif .tiff .ota .ott", mkImage);
    add(".midi .mid .rng .amr .awb .aac .mp3 .mp4 .ogg .au .wav .wave .rm .ram .ra .rv .xmf", mkSound);
    add(".avi 3gp", mkVideo);
}

QImage LoadImageFromStream(QIODevice *stream, bool &animated, int &width, int &height)
{
    animated = false;
    width = height = 0;
    if (!stream || stream->size() <= 0)
        return QImage();
    const MediaFormatCode code = DetectMediaFormat(*stream);
    const char *format = ReaderFormat(code);
    if (!format)
        return QImage();
    const auto reader = ReaderAtStart(stream, format);
    if (!reader)
        return QImage();
    // read() refuses a picture beyond QImageReader::allocationLimit(), so a
    // forged size in the header allocates nothing.
    QImage image = reader->read();
    if (image.isNull())
        return QImage();
    if (code == mfGIF) {
        // Counting the frames walks the whole file; a second reader keeps
        // the first one's picture out of it.
        if (const auto frames = ReaderAtStart(stream, format))
            animated = frames->imageCount() > 1;
    }
    width = image.width();
    height = image.height();
    return image;
}

QImage LoadImageFromString(const QByteArray &bytes, bool &animated, int &width, int &height)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadImageFromStream(&buffer, animated, width, height);
}

std::unique_ptr<QMovie> LoadGIFFromStream(QIODevice *stream)
{
    if (!stream || stream->size() <= 0 || DetectMediaFormat(*stream) != mfGIF || !stream->seek(0))
        return nullptr;
    return LoadGIFFromString(stream->readAll());
}

std::unique_ptr<QMovie> LoadGIFFromString(const QByteArray &bytes)
{
    if (bytes.isEmpty() || DetectMediaFormat(bytes) != mfGIF)
        return nullptr;
    {
        // The first frame is decoded once here, headless (the movie's own
        // frames are pixmaps): a broken or oversized GIF gives no movie.
        QBuffer probe;
        probe.setData(bytes);
        probe.open(QIODevice::ReadOnly);
        const auto reader = ReaderAtStart(&probe, "gif");
        if (!reader || reader->read().isNull())
            return nullptr;
    }
    auto movie = std::make_unique<QMovie>();
    // The movie reads its frames while it plays: the buffer lives as its child.
    auto *buffer = new QBuffer(movie.get());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    movie->setFormat("gif");
    movie->setDevice(buffer);
    if (!movie->isValid())
        return nullptr;
    return movie;
}
