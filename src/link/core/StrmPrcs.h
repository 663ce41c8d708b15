#pragma once
// Typed values on streams: the little-endian numbers, 8-bit and wide strings
// and date-times of which the program's own binary files are built, on any
// QIODevice (a QFile, a QBuffer ...), on file streams (TFileStreamExt) and on
// memory streams (TMemoryStreamExt); opening file streams without raising;
// two folder helpers.
//
// Layouts (all integers little-endian):
//   Integer   4 bytes, signed          Word     2 bytes, unsigned
//   Byte      1 byte                   Boolean  1 byte, 0 false, else true
//   Int64     8 bytes as they are (a 64-bit integer, or a date-time's double)
//   String    unsigned 16-bit byte count n, then n bytes (no terminator)
//   Raw string  the bytes alone; the reader is told how many
//   Wide string unsigned 32-bit count n of UTF-16 units, then 2n bytes
//
// A read never goes past what the stream holds: every count or length is
// checked against the bytes left before anything is allocated, and a short
// stream raises EReadError with the position left where it was before the
// value. A write that the device refuses raises EWriteError.

#include "link/core/DateTimeValue.h"
#include "platform/Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;
class QSaveFile;

class EStreamError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};
// A read past the end of a stream, or from a stream that cannot be read.
class EReadError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};
// A file stream that cannot be opened or created.
class EFOpenError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

// ---- Any stream ----

// Bytes that remain to be read from the stream's position; 0 without a stream.
qint64 StreamBytesLeft(QIODevice *stream);

void StreamWriteInteger(QIODevice *stream, qint32 value);
void StreamWriteWord(QIODevice *stream, quint16 value);
void StreamWriteByte(QIODevice *stream, quint8 value);
void StreamWriteBoolean(QIODevice *stream, bool value);
void StreamWriteInt64(QIODevice *stream, qint64 value);
void StreamWriteDateTime(QIODevice *stream, TDateTime value);
// At most 65535 bytes fit the 16-bit count; a longer string is cut there.
void StreamWriteString(QIODevice *stream, const QByteArray &value);
void StreamWriteRawString(QIODevice *stream, const QByteArray &value);
void StreamWriteWideString(QIODevice *stream, const QString &value);

qint32 StreamReadInteger(QIODevice *stream);
quint16 StreamReadWord(QIODevice *stream);
quint8 StreamReadByte(QIODevice *stream);
bool StreamReadBoolean(QIODevice *stream);
qint64 StreamReadInt64(QIODevice *stream);
TDateTime StreamReadDateTime(QIODevice *stream);
QByteArray StreamReadString(QIODevice *stream);
QByteArray StreamReadRawString(QIODevice *stream, qint64 count);
QString StreamReadWideString(QIODevice *stream);

// ---- Streams with typed members ----

// The typed reads and writes as members of a stream object over one device.
class TStreamExt
{
public:
    virtual ~TStreamExt() = default;
    TStreamExt(const TStreamExt &) = delete;
    TStreamExt &operator=(const TStreamExt &) = delete;

    QIODevice *Device() const { return Stream; }
    qint64 Position() const;
    bool Seek(qint64 position);
    qint64 Size() const;
    qint64 BytesLeft() const { return StreamBytesLeft(Stream); }

    void WriteInteger(qint32 value) { StreamWriteInteger(Stream, value); }
    void WriteWord(quint16 value) { StreamWriteWord(Stream, value); }
    void WriteByte(quint8 value) { StreamWriteByte(Stream, value); }
    void WriteBoolean(bool value) { StreamWriteBoolean(Stream, value); }
    void WriteInt64(qint64 value) { StreamWriteInt64(Stream, value); }
    void WriteDateTime(TDateTime value) { StreamWriteDateTime(Stream, value); }
    void WriteString(const QByteArray &value) { StreamWriteString(Stream, value); }
    void WriteRawString(const QByteArray &value) { StreamWriteRawString(Stream, value); }
    void WriteWideString(const QString &value) { StreamWriteWideString(Stream, value); }

    qint32 ReadInteger() { return StreamReadInteger(Stream); }
    quint16 ReadWord() { return StreamReadWord(Stream); }
    quint8 ReadByte() { return StreamReadByte(Stream); }
    bool ReadBoolean() { return StreamReadBoolean(Stream); }
    qint64 ReadInt64() { return StreamReadInt64(Stream); }
    TDateTime ReadDateTime() { return StreamReadDateTime(Stream); }
    QByteArray ReadString() { return StreamReadString(Stream); }
    QByteArray ReadRawString(qint64 count) { return StreamReadRawString(Stream, count); }
    QString ReadWideString() { return StreamReadWideString(Stream); }

protected:
    TStreamExt() = default;
    void SetDevice(QIODevice *device) { Stream = device; }

private:
    QIODevice *Stream = nullptr;
};

enum class TFileStreamMode {
    Create,   // a new file, or an existing one emptied
    OpenRead, // an existing file, read-only
    OpenWrite // an existing file, write-only, its content kept (position 0)
};

// A file stream. A file opened for writing is written atomically: the writes
// go to a temporary file that replaces the file when the stream commits, so a
// failed or abandoned write leaves the old file whole. The stream commits when
// it is destroyed, unless an exception is leaving the scope that owns it or
// Cancel was called; call Commit to learn whether the file was written.
// A stream opened for writing cannot be read back.
class TFileStreamExt : public TStreamExt
{
public:
    // Raises EFCreateError (Create) or EFOpenError (the open modes).
    TFileStreamExt(const QString &fileName, TFileStreamMode mode);
    ~TFileStreamExt() override;

    const QString &FileName() const { return Name; }
    // Puts what was written in place of the file and closes the stream; false
    // when a write failed or the file could not be replaced (the old file then
    // stays). A read-only stream just closes.
    bool Commit();
    // Drops what was written; the file stays as it was.
    void Cancel();

private:
    QString Name;
    std::unique_ptr<QFileDevice> File;
    QSaveFile *Saving = nullptr; // File, when it is written
    int UncaughtAtOpen = 0;
    bool Finished = false;
};

// A stream over bytes in memory, readable and writable.
class TMemoryStreamExt : public TStreamExt
{
public:
    TMemoryStreamExt();
    // A stream over a copy of the bytes, at position 0.
    explicit TMemoryStreamExt(const QByteArray &bytes);

    const QByteArray &Data() const { return Bytes; }
    // Empties the stream.
    void Clear();

private:
    QByteArray Bytes;
    QBuffer Buffer;
};

// ---- Opening file streams without raising ----

// A new stream, or none when the file cannot be opened.
std::unique_ptr<TFileStreamExt> OpenFileStreamExt(const QString &fileName, TFileStreamMode mode);
std::unique_ptr<TFileStreamExt> OpenFileStreamForRead(const QString &fileName);
// With create, a new file (an existing one is emptied); without, an existing
// file opened for writing with its content kept; none when that fails.
std::unique_ptr<TFileStreamExt> OpenFileStreamForWrite(const QString &fileName, bool create);

// ---- Folders ----

// The path with "\" appended unless it is empty or already ends with "\".
QString AddTrailingBackslash(const QString &path);
// The path of a shell folder (by its shell folder number); empty when the
// system names none.
QString GetSpecialFolderPath(int folder);
// The user's documents folder, without a trailing separator; empty when none.
QString GetMyDocumentsFolder();
