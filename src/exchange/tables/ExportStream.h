#pragma once
// The output of an export: texts and lines (ended by CR LF) in the file's
// encoding, raw bytes, and a write back at an earlier place (a count in a
// header). Writes are gathered and handed to the device in blocks; a device
// that refuses a block raises TExportError with its reason.

#include "link/core/TextEncoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

namespace Zandrel {

class TVExportStream
{
public:
    TVExportStream(QIODevice &device, TTextEncoding encoding);
    TVExportStream(const TVExportStream &) = delete;
    TVExportStream &operator=(const TVExportStream &) = delete;

    TTextEncoding Encoding() const { return encoding_; }

    // Starts a text file: the byte-order mark when the encoding asks for one.
    void WriteStart();
    void Write(QStringView text);
    void WriteLn(QStringView text);
    void WriteLn();
    void WriteBytes(const QByteArray &bytes);
    // Puts `bytes` at `position`, counted from the stream's start, over what
    // is there (the device must allow seeking back: files and buffers do).
    void WriteAt(qint64 position, const QByteArray &bytes);
    // Hands every gathered byte to the device.
    void Flush();
    // Bytes written so far.
    qint64 Size() const { return flushed_ + buffer_.size(); }

    // The Windows-1252 bytes of `text`, counted as narrowed when some of
    // its characters have no form there and come out as "?".
    QByteArray Narrow(QStringView text);
    // The texts Narrow (and Write, in Windows-1252) could not keep whole.
    int NarrowedTexts() const { return narrowedTexts_; }

private:

    QIODevice &device_;
    TTextEncoding encoding_;
    QByteArray buffer_;
    qint64 start_;
    qint64 flushed_ = 0;
    int narrowedTexts_ = 0;
};

} // namespace Zandrel
