// Typed values on streams, file and memory streams, and two folder helpers.

#include "link/core/StrmPrcs.h"

#include "platform/RegularFiles.h"
#include "platform/ShellFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <exception>
#include <limits>

namespace {

// The largest length the 16-bit count in front of a string can hold.
constexpr qint64 kStringMax = 0xFFFF;
// How much of an old file is held in memory at a time while OpenWrite copies it.
constexpr qint64 kCopyChunk = 64 * 1024;

// Names the file for an error message. QSaveFile and QFile are both QFileDevice; for a stream that
// is no file, such as a buffer, nothing is added.
QString Describe(QIODevice *stream)
{
    if (const auto *file = qobject_cast<QFileDevice *>(stream))
        return QStringLiteral(" (%1)").arg(file->fileName());
    return QString();
}

// Remembers where a value began, so that a value that cannot be read whole
// leaves the stream where it was.
class TReadMark
{
public:
    // Start is -1 for a missing or sequential stream, which tells Fail that there is no position
    // to go back to. The checks throw directly, since nothing has been read yet that would need
    // undoing.
    explicit TReadMark(QIODevice *stream) : Stream(stream), Start(stream && !stream->isSequential() ? stream->pos() : -1)
    {
        if (!Stream)
            throw EReadError(QCoreApplication::translate("StreamErrors", "Stream read error: no stream"));
        if (!Stream->isReadable())
            throw EReadError(QCoreApplication::translate("StreamErrors", "Stream read error: the stream cannot be read")
                             + Describe(Stream));
    }

    // Checks that `count` bytes remain before anything is allocated for them.
    void Need(qint64 count, const char *what) const
    {
        // Lengths come from the stream itself, so a damaged one is caught here: a string that
        // claims 500 bytes with 10 left fails before a buffer of that size is made. A negative
        // count fails too.
        const qint64 left = StreamBytesLeft(Stream);
        if (count < 0 || count > left)
            Fail(QCoreApplication::translate("StreamErrors", "%1 of %2 bytes wanted, %3 left")
                     .arg(QLatin1String(what))
                     .arg(count)
                     .arg(left));
    }

    // A short read counts as failure even after Need has passed, as the device may still deliver
    // less than it announced. A count of 0 does not touch the device.
    void Read(char *data, qint64 count, const char *what) const
    {
        Need(count, what);
        if (count > 0 && Stream->read(data, count) != count)
            Fail(QCoreApplication::translate("StreamErrors", "%1 could not be read").arg(QLatin1String(what)));
    }

    // Goes back to where the mark was made, not to the last part read, so a value with a length in
    // front is undone as a whole.
    [[noreturn]] void Fail(const QString &why) const
    {
        if (Start >= 0)
            Stream->seek(Start);
        throw EReadError(QStringLiteral("Stream read error: ") + why + Describe(Stream));
    }

private:
    QIODevice *Stream;
    qint64 Start;
};

// Assembles the value from single bytes in little-endian order, whatever the host's own order: the
// bytes 34 12 read as a 16-bit value give 0x1234. The mark covers this one value, so a failed read
// leaves earlier values consumed.
template <typename T> T ReadLE(QIODevice *stream, const char *what)
{
    TReadMark mark(stream);
    uchar bytes[sizeof(T)];
    mark.Read(reinterpret_cast<char *>(bytes), sizeof(T), what);
    return qFromLittleEndian<T>(bytes);
}

// A partial write throws but is not taken back; the stream then ends in an incomplete value. A
// missing stream throws even when there is nothing to write.
void WriteBytes(QIODevice *stream, const char *data, qint64 count)
{
    if (!stream)
        throw EWriteError(QCoreApplication::translate("StreamErrors", "Stream write error: no stream"));
    if (count > 0 && stream->write(data, count) != count)
        throw EWriteError(QStringLiteral("Stream write error") + Describe(stream) + QStringLiteral(": ")
                          + stream->errorString());
}

template <typename T> void WriteLE(QIODevice *stream, T value)
{
    uchar bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    WriteBytes(stream, reinterpret_cast<const char *>(bytes), sizeof(T));
}

} // namespace

// ---- Any stream ----

qint64 StreamBytesLeft(QIODevice *stream)
{
    // A missing or unreadable stream counts as having nothing left, so a caller may ask without
    // checking first.
    return stream && stream->isReadable() ? stream->bytesAvailable() : 0;
}

void StreamWriteInteger(QIODevice *stream, qint32 value)
{
    WriteLE<qint32>(stream, value);
}

void StreamWriteWord(QIODevice *stream, quint16 value)
{
    WriteLE<quint16>(stream, value);
}

void StreamWriteByte(QIODevice *stream, quint8 value)
{
    WriteLE<quint8>(stream, value);
}

void StreamWriteBoolean(QIODevice *stream, bool value)
{
    WriteLE<quint8>(stream, value ? 1 : 0);
}

void StreamWriteInt64(QIODevice *stream, qint64 value)
{
    WriteLE<qint64>(stream, value);
}

void StreamWriteDateTime(QIODevice *stream, TDateTime value)
{
    // The date-time is stored by its bit pattern, not converted to a whole number, so fractions
    // come back exactly. memcpy copies the bits without an aliasing cast, and the assertion stops
    // the build if the sizes ever differ.
    qint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    StreamWriteInt64(stream, bits);
}

void StreamWriteString(QIODevice *stream, const QByteArray &value)
{
    // The count and the bytes always agree, so the file stays readable; a
    // string too long for the count keeps its first 65535 bytes rather than
    // wrapping round to a few.
    const qint64 length = qMin<qint64>(value.size(), kStringMax);
    StreamWriteWord(stream, quint16(length));
    WriteBytes(stream, value.constData(), length);
}

// No length is written, so whoever reads this back with StreamReadRawString must know the count
// from elsewhere.
void StreamWriteRawString(QIODevice *stream, const QByteArray &value)
{
    WriteBytes(stream, value.constData(), value.size());
}

void StreamWriteWideString(QIODevice *stream, const QString &value)
{
    if (quint64(value.size()) > std::numeric_limits<quint32>::max())
        throw EWriteError(QCoreApplication::translate("StreamErrors", "Stream write error: wide string too long"));
    // The count is in 16-bit units, not bytes, so "ab" is written as 02 00 00 00 61 00 62 00. The
    // cast through quint32 keeps the bit pattern of counts above the signed range, which the
    // reader takes as unsigned.
    StreamWriteInteger(stream, qint32(quint32(value.size())));
    QByteArray bytes(value.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(value.utf16(), value.size(), bytes.data());
    WriteBytes(stream, bytes.constData(), bytes.size());
}

qint32 StreamReadInteger(QIODevice *stream)
{
    return ReadLE<qint32>(stream, "Integer");
}

quint16 StreamReadWord(QIODevice *stream)
{
    return ReadLE<quint16>(stream, "Word");
}

quint8 StreamReadByte(QIODevice *stream)
{
    return ReadLE<quint8>(stream, "Byte");
}

bool StreamReadBoolean(QIODevice *stream)
{
    // Any byte other than 0 reads as true, although StreamWriteBoolean writes 1.
    return ReadLE<quint8>(stream, "Boolean") != 0;
}

qint64 StreamReadInt64(QIODevice *stream)
{
    return ReadLE<qint64>(stream, "Int64");
}

TDateTime StreamReadDateTime(QIODevice *stream)
{
    const qint64 bits = ReadLE<qint64>(stream, "date-time");
    TDateTime value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray StreamReadString(QIODevice *stream)
{
    // One mark spans the length and the bytes. If the bytes are cut short, the stream returns to
    // before the length, and the whole string can be tried again.
    TReadMark mark(stream);
    uchar prefix[2];
    mark.Read(reinterpret_cast<char *>(prefix), sizeof prefix, "String length");
    const qint64 length = qFromLittleEndian<quint16>(prefix);
    mark.Need(length, "String");
    QByteArray value(length, Qt::Uninitialized);
    mark.Read(value.data(), length, "String");
    return value;
}

QByteArray StreamReadRawString(QIODevice *stream, qint64 count)
{
    TReadMark mark(stream);
    mark.Need(count, "Raw string");
    QByteArray value(count, Qt::Uninitialized);
    mark.Read(value.data(), count, "Raw string");
    return value;
}

QString StreamReadWideString(QIODevice *stream)
{
    TReadMark mark(stream);
    uchar prefix[4];
    mark.Read(reinterpret_cast<char *>(prefix), sizeof prefix, "Wide string length");
    // Held in 64 bits so that doubling it below cannot overflow: the largest count, 4294967295,
    // needs 8589934590 bytes.
    const qint64 count = qFromLittleEndian<quint32>(prefix);
    mark.Need(count * 2, "Wide string");
    QByteArray bytes(count * 2, Qt::Uninitialized);
    mark.Read(bytes.data(), bytes.size(), "Wide string");
    QString value(count, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), count, value.data());
    return value;
}

// ---- TStreamExt ----

qint64 TStreamExt::Position() const
{
    return Stream ? Stream->pos() : 0;
}

bool TStreamExt::Seek(qint64 position)
{
    return Stream && Stream->seek(position);
}

qint64 TStreamExt::Size() const
{
    return Stream ? Stream->size() : 0;
}

// ---- TFileStreamExt ----

TFileStreamExt::TFileStreamExt(const QString &fileName, TFileStreamMode mode)
    : Name(fileName), UncaughtAtOpen(std::uncaught_exceptions())
{
    // The file is read as a regular file of its own, and written only in
    // place of one or of nothing: QSaveFile would write where a link leads.
    if (mode != TFileStreamMode::OpenRead && QFileInfo(fileName).isSymLink())
        throw EFCreateError(
            QCoreApplication::translate("StreamErrors", "Cannot create file \"%1\": it is a link").arg(fileName));
    // File owns whichever device the mode opens, while Saving is set only by the two writing
    // modes. Commit and Cancel look at Saving to tell a pending save from a plain read.
    switch (mode) {
    case TFileStreamMode::OpenRead: {
        auto file = std::make_unique<QFile>(fileName);
        if (QString why; !OpenRegularFileForReading(*file, &why))
            throw EFOpenError(why);
        File = std::move(file);
        break;
    }
    case TFileStreamMode::Create: {
        auto file = std::make_unique<QSaveFile>(fileName);
        if (!file->open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, file->errorString()));
        // Taken before the move, which empties the local pointer. Saving does not own the object;
        // it gives access to commit and cancelWriting.
        Saving = file.get();
        File = std::move(file);
        break;
    }
    case TFileStreamMode::OpenWrite: {
        // The content is carried over into the new file, so writes land on it
        // as they would in place while the old file stays whole until commit.
        QFile old(fileName);
        if (QString why; !OpenRegularFileForReading(old, &why))
            throw EFOpenError(why);
        auto file = std::make_unique<QSaveFile>(fileName);
        if (!file->open(QIODevice::WriteOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file->errorString()));
        while (!old.atEnd()) {
            const QByteArray chunk = old.read(kCopyChunk);
            // An empty chunk before the end of the file means the read failed; without this test
            // the loop could spin forever. A short write fails as well, so a partly copied file
            // never replaces the old one.
            if (chunk.isEmpty() || file->write(chunk) != chunk.size()) {
                file->cancelWriting();
                throw EFOpenError(QCoreApplication::translate(
                                      "StreamErrors", "Cannot open file \"%1\": its content could not be copied")
                                      .arg(fileName));
            }
        }
        // Copying left the position at the end. From the start, writing 4 bytes to a 100-byte file
        // replaces the first 4 and keeps the other 96.
        if (!file->seek(0)) {
            file->cancelWriting();
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
        }
        Saving = file.get();
        File = std::move(file);
        break;
    }
    }
    SetDevice(File.get());
}

// Ends a stream that was neither committed nor cancelled. Comparing with the count taken at
// opening tells an exception that began during the stream's life from one already under way:
// opened at 0 and ended at 1 cancels, opened at 1 and ended at 1 commits. Commit's answer is
// dropped here, so an owner that must know whether the save worked has to call Commit itself.
TFileStreamExt::~TFileStreamExt()
{
    if (Finished)
        return;
    // An exception leaving the owner's scope means the content is incomplete.
    if (Saving && std::uncaught_exceptions() > UncaughtAtOpen)
        Cancel();
    else
        Commit();
}

bool TFileStreamExt::Commit()
{
    if (Finished)
        return false;
    // Set before the work, so that a failed commit is not tried again by the destructor. A second
    // call, or one after Cancel, answers false.
    Finished = true;
    if (Saving)
        return Saving->commit();
    File->close();
    return true;
}

// Drops what was written and leaves the file under its own name as it was. For a stream opened for
// reading this just closes it. After either Commit or Cancel it does nothing.
void TFileStreamExt::Cancel()
{
    if (Finished)
        return;
    Finished = true;
    if (Saving) {
        Saving->cancelWriting();
        Saving->commit(); // a cancelled save only discards its temporary file
    } else {
        File->close();
    }
}

// ---- TMemoryStreamExt ----

TMemoryStreamExt::TMemoryStreamExt()
{
    // The array must be attached before opening, because QBuffer ignores setBuffer while it is
    // open.
    Buffer.setBuffer(&Bytes);
    Buffer.open(QIODevice::ReadWrite);
    SetDevice(&Buffer);
}

TMemoryStreamExt::TMemoryStreamExt(const QByteArray &bytes) : Bytes(bytes)
{
    // Opening for reading and writing keeps the given bytes and starts at position 0, so they can
    // be read at once, and writes go over them from the front.
    Buffer.setBuffer(&Bytes);
    Buffer.open(QIODevice::ReadWrite);
    SetDevice(&Buffer);
}

void TMemoryStreamExt::Clear()
{
    // Closing and reopening brings the position back to 0; otherwise it would stay where it was,
    // beyond the end of the emptied array.
    Buffer.close();
    Bytes.clear();
    Buffer.open(QIODevice::ReadWrite);
}

// ---- Opening file streams without raising ----

std::unique_ptr<TFileStreamExt> OpenFileStreamExt(const QString &fileName, TFileStreamMode mode)
{
    // Turns a failed opening into a null pointer, which the caller must check. The reason is lost
    // on the way; code that wants to show it has to construct the stream directly and catch the
    // exception.
    try {
        return std::make_unique<TFileStreamExt>(fileName, mode);
    } catch (const std::exception &) {
        return nullptr;
    }
}

std::unique_ptr<TFileStreamExt> OpenFileStreamForRead(const QString &fileName)
{
    return OpenFileStreamExt(fileName, TFileStreamMode::OpenRead);
}

std::unique_ptr<TFileStreamExt> OpenFileStreamForWrite(const QString &fileName, bool create)
{
    // With create the file starts out empty and need not exist; without it the file must exist and
    // its content is carried over.
    return OpenFileStreamExt(fileName, create ? TFileStreamMode::Create : TFileStreamMode::OpenWrite);
}

// ---- Folders ----

QString AddTrailingBackslash(const QString &path)
{
    // An empty path stays empty, as adding a backslash would turn it into the root of the current
    // drive. "C:\Docs" becomes "C:\Docs\", and a second call changes nothing.
    if (path.isEmpty() || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('\\');
}

QString GetSpecialFolderPath(int folder)
{
    return Zandrel::ShellFolderPath(folder);
}

QString GetMyDocumentsFolder()
{
    return Zandrel::ShellFolderPath(Zandrel::ShellFolderPersonal);
}
