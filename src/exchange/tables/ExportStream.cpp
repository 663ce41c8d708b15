#include "exchange/tables/ExportStream.h"

#include "exchange/tables/VBaseExport.h"
#include "link/core/TraceLog.h"
#include "platform/AnsiCodec.h"

namespace Zandrel {

namespace {

// Large enough that a file of tens of thousands of rows takes few device
// calls, small enough to be no copy of the table.
constexpr qsizetype FlushSize = 64 * 1024;

} // namespace

TVExportStream::TVExportStream(QIODevice &device, TTextEncoding encoding)
    : device_(device), encoding_(encoding), start_(device.pos())
{
    buffer_.reserve(FlushSize + 4096);
}

void TVExportStream::WriteStart()
{
    buffer_.append(TextFileStart(encoding_));
}

QByteArray TVExportStream::Narrow(QStringView text)
{
    // Formats fixed to 8 bits have no place for some characters: the
    // writer tells its caller how many texts lost some, and the trace says
    // so once.
    if (!FitsWindows1252(text)) {
        if (narrowedTexts_++ == 0)
            CallLogger.Log(QByteArray("Export: characters without a Windows-1252 form written as \"?\""));
    }
    return AnsiCodec::fromUnicode(text.toString());
}

void TVExportStream::Write(QStringView text)
{
    if (encoding_ == TTextEncoding::Utf8) {
        buffer_.append(text.toUtf8());
    } else {
        // Below 0x80 and from 0xA0 to 0xFF a character's Windows-1252 byte
        // is its own number: such texts, nearly all, are copied straight;
        // from the first other character on, the codec decides.
        const qsizetype start = buffer_.size();
        buffer_.resize(start + text.size());
        char *out = buffer_.data() + start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
                out[i] = char(unit);
                continue;
            }
            buffer_.resize(start + i);
            buffer_.append(Narrow(text.sliced(i)));
            break;
        }
    }
    if (buffer_.size() >= FlushSize)
        Flush();
}

void TVExportStream::WriteLn(QStringView text)
{
    Write(text);
    WriteLn();
}

void TVExportStream::WriteLn()
{
    buffer_.append("\r\n");
}

void TVExportStream::WriteBytes(const QByteArray &bytes)
{
    // A block as large as the buffer goes to the device as it is.
    if (bytes.size() >= FlushSize) {
        Flush();
        if (device_.write(bytes) != bytes.size())
            throw TExportError(device_.errorString());
        flushed_ += bytes.size();
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= FlushSize)
        Flush();
}

void TVExportStream::WriteAt(qint64 position, const QByteArray &bytes)
{
    Flush();
    const qint64 end = start_ + flushed_;
    if (!device_.seek(start_ + position) || device_.write(bytes) != bytes.size() || !device_.seek(end))
        throw TExportError(device_.errorString());
}

void TVExportStream::Flush()
{
    if (buffer_.isEmpty())
        return;
    if (device_.write(buffer_) != buffer_.size())
        throw TExportError(device_.errorString());
    flushed_ += buffer_.size();
    buffer_.clear();
}

} // namespace Zandrel
