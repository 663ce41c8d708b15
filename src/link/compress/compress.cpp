// The compression engine's framing: header, method dispatch, key, checksum,
// the store fall-back, and the NON and RLE coders.

#include "link/compress/compress.h"

#include "link/compress/CompressIO.h"
#include "link/compress/Lh5Coder.h"
#include "link/compress/LzhCoder.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <limits>

const QByteArray CompressArchiveHeader::Magic = QByteArrayLiteral("SPIS\x1A");

namespace {

const char *const MethodIds[] = {"NON", "RLE", "LZH", "CUS", "LH5"};
constexpr int MethodCount = 5;

void PutLE32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>(value >> (8 * i)));
}

quint32 GetLE32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

void WriteAll(QIODevice &device, const QByteArray &bytes)
{
    if (device.write(bytes) != bytes.size())
        throw ECompressStreamError(QStringLiteral("Stream write error: %1").arg(device.errorString()));
}

void SeekTo(QIODevice &device, qint64 position)
{
    if (!device.seek(position))
        throw ECompressStreamError(QStringLiteral("Stream seek error: %1").arg(device.errorString()));
}

// Copies the rest of `source` (`count` bytes) to `dest` unchanged.
void CopyRest(QIODevice &dest, QIODevice &source, qint64 count)
{
    TCompressByteSource in(source, count);
    TCompressByteSink out(dest, std::numeric_limits<qint64>::max());
    while (in.Next != in.End || in.Fill()) {
        out.Write(in.Next, in.End - in.Next);
        in.Next = in.End;
    }
    out.Flush();
}

// Escape byte of the run-length coder.
constexpr uchar RleEscape = 0x94;

void NonCode(TCompressByteSource &in, TCompressByteSink &out)
{
    while (in.Next != in.End || in.Fill()) {
        out.Write(in.Next, in.End - in.Next);
        in.Next = in.End;
    }
}

void RleCompress(TCompressByteSource &in, TCompressByteSink &out)
{
    uchar last = 0;
    int run = 0;
    bool inRun = false;
    bool first = true;
    auto putPlain = [&out](uchar b) {
        out.Put(b);
        if (b == RleEscape)
            out.Put(0);
    };
    auto closeRun = [&] {
        if (run <= 2) {
            for (int i = 1; i < run; ++i)
                out.Put(last);
        } else {
            out.Put(RleEscape);
            out.Put(static_cast<uchar>(run));
        }
    };
    for (int c = in.GetByte(); c >= 0; c = in.GetByte()) {
        const uchar b = static_cast<uchar>(c);
        if (inRun) {
            if (b == last && run < 255) {
                ++run;
            } else {
                closeRun();
                last = b;
                putPlain(b);
                inRun = false;
            }
        } else {
            if (b == RleEscape) {
                putPlain(b);
            } else if (b != last || first) {
                out.Put(b);
            } else {
                inRun = true;
                run = 2;
            }
            last = b;
        }
        first = false;
    }
    if (inRun)
        closeRun();
}

void RleExpand(TCompressByteSource &in, TCompressByteSink &out)
{
    uchar last = 0;
    for (int a = in.GetByte(); a >= 0; a = in.GetByte()) {
        if (a == RleEscape) {
            const int k = in.GetByte();
            if (k < 0)
                throw ECompressDataEnded(); // an escape cut off from its count
            if (k == 0) {
                out.Put(RleEscape);
            } else {
                for (int i = 1; i < k; ++i)
                    out.Put(last);
            }
            last = RleEscape;
        } else {
            out.Put(static_cast<uchar>(a));
            last = static_cast<uchar>(a);
        }
    }
}

// The most bytes `codedBytes` of a method's data can expand to. A header that
// claims more is damaged; nothing is allocated or decoded for it.
qint64 MaxExpansion(int method, qint64 codedBytes)
{
    switch (method) {
    case cmNON:
        return codedBytes;
    case cmRLE:
        return codedBytes * 127; // an escape pair repeats the last byte at most 254 times
    case cmLZH:
        return codedBytes * 48; // at least 10 bits for 60 bytes
    case cmLH5:
        return LH5MaxExpansion(codedBytes);
    default:
        return 0;
    }
}

} // namespace

QByteArray CompressMethodId(int method)
{
    return (method >= 0 && method < MethodCount) ? QByteArray(MethodIds[method]) : QByteArray();
}

QByteArray CompressArchiveHeader::ToBytes() const
{
    QByteArray out = Magic;
    out.append(MethodId.leftJustified(3, ' ', true));
    PutLE32(out, static_cast<quint32>(UncompressedSize));
    out.append(static_cast<char>(ArchiveType));
    PutLE32(out, Checksum);
    PutLE32(out, static_cast<quint32>(KeyFlag));
    return out;
}

bool CompressArchiveHeader::FromBytes(const QByteArray &bytes, CompressArchiveHeader &header)
{
    if (bytes.size() < Size || !bytes.startsWith(Magic))
        return false;
    header.MethodId = bytes.mid(5, 3);
    header.UncompressedSize = static_cast<qint32>(GetLE32(bytes, 8));
    header.ArchiveType = static_cast<quint8>(bytes[12]);
    header.Checksum = GetLE32(bytes, 13);
    header.KeyFlag = static_cast<qint32>(GetLE32(bytes, 17));
    return true;
}

bool TCompress::CompressStream(QIODevice &Dest, QIODevice &Source, int Method)
{
    const qint64 size = Source.size();
    // Nothing is written that could not be expanded again.
    if (size > MaxExpandedSize)
        throw ECompressStreamError(
            QCoreApplication::translate("CompressErrors", "Source too large for a compressed archive"));
    // No custom coder exists in this program, and an unknown number has no
    // coder either: both are stored.
    if (Method < 0 || Method >= MethodCount || Method == cmCUS || size <= 20)
        Method = cmNON;
    const quint32 key = static_cast<quint32>(Key);

    // A stored source is written without a header only when it cannot be
    // mistaken for an archive: not under a key, and not when it begins with
    // the magic itself (expansion would read its first bytes as a header).
    bool storeWithHeader = Key != 0;
    if (size >= CompressArchiveHeader::Size) {
        SeekTo(Source, 0);
        storeWithHeader |= Source.peek(CompressArchiveHeader::Magic.size()) == CompressArchiveHeader::Magic;
    }

    const qint64 start = Dest.pos();
    CompressArchiveHeader header;
    header.MethodId = CompressMethodId(Method);
    header.UncompressedSize = static_cast<qint32>(size);
    // Any key marks the archive keyed: an archive keyed under a flag of 0
    // could never be read back.
    header.KeyFlag = Key != 0 ? 2 : 0;
    if (Method != cmNON || storeWithHeader)
        WriteAll(Dest, header.ToBytes());

    auto run = [&](int method, qint64 limit) {
        SeekTo(Source, 0);
        TCompressByteSource in(Source, size);
        TCompressByteSink out(Dest, limit, key);
        switch (method) {
        case cmRLE:
            RleCompress(in, out);
            break;
        case cmLZH:
            LZHCompress(in, out);
            break;
        case cmLH5:
            LH5Compress(in, out);
            break;
        default:
            NonCode(in, out);
            break;
        }
        out.Flush();
        return in.Sum();
    };

    quint32 sum = 0;
    try {
        sum = run(Method, Method != cmNON ? size - CompressArchiveHeader::Size : size);
    } catch (const EUnableToCompress &) {
        SeekTo(Dest, storeWithHeader ? start + CompressArchiveHeader::Size : start);
        Method = cmNON;
        sum = run(cmNON, size);
    }
    if (Method == cmNON && !storeWithHeader)
        return false;

    const qint64 end = Dest.pos();
    header.MethodId = CompressMethodId(Method);
    header.Checksum = sum + key;
    SeekTo(Dest, start);
    WriteAll(Dest, header.ToBytes());
    SeekTo(Dest, end);
    return true;
}

void TCompress::ExpandStream(QIODevice &Dest, QIODevice &Source)
{
    const qint64 start = Source.pos();
    const qint64 available = Source.size() - start;
    if (available < CompressArchiveHeader::Size) {
        CopyRest(Dest, Source, available);
        return;
    }
    const QByteArray headerBytes = Source.read(CompressArchiveHeader::Size);
    CompressArchiveHeader header;
    if (!CompressArchiveHeader::FromBytes(headerBytes, header)) {
        SeekTo(Source, start);
        CopyRest(Dest, Source, available);
        return;
    }
    if (header.ArchiveType != 0)
        throw EInvalidHeaderArchiveType();
    int method = -1;
    for (int i = 0; i < MethodCount; ++i) {
        if (header.MethodId == MethodIds[i]) {
            method = i;
            break;
        }
    }
    // A custom coder would be needed to read "CUS" data, and there is none.
    if (method < 0 || method == cmCUS)
        throw EUnrecognizedCompressionMethod(header.MethodId);

    const bool keyed = header.KeyFlag >= 1;
    if (keyed && Key == 0)
        throw EInvalidKey();
    // Damage found while decoding reads as a wrong key when the data is
    // keyed, as a bad checksum otherwise: the errors callers already handle.
    auto damaged = [keyed]() {
        if (keyed)
            throw EInvalidKey();
        throw EBadChecksum();
    };

    const qint64 coded = available - CompressArchiveHeader::Size;
    const qint64 size = header.UncompressedSize;
    if (size < 0 || size > MaxExpansion(method, coded))
        damaged();
    if (size > MaxExpandedSize)
        throw EArchiveTooLarge(size);

    // Room for the result, but never more than the coded data can sensibly
    // grow to: the header's word alone decides no allocation.
    if (auto *buffer = qobject_cast<QBuffer *>(&Dest)) {
        const qint64 room = std::min<qint64>(size, coded * 32 + (1 << 20));
        buffer->buffer().reserve(static_cast<qsizetype>(buffer->pos() + room));
    }

    const quint32 key = static_cast<quint32>(Key);
    TCompressByteSource in(Source, coded, key, Key != 0 && header.KeyFlag == 2);
    // The header's size is also the output limit: data that would write
    // more is damaged.
    TCompressByteSink out(Dest, size);
    try {
        switch (method) {
        case cmNON:
            NonCode(in, out);
            break;
        case cmRLE:
            RleExpand(in, out);
            break;
        case cmLZH:
            LZHExpand(in, out, static_cast<quint32>(size));
            break;
        case cmLH5:
            LH5Expand(in, out, static_cast<quint32>(size));
            break;
        }
        out.Flush();
    } catch (const ELZHBadDecodeTable &) {
        if (keyed)
            throw EInvalidKey();
        throw;
    } catch (const ECompressDataEnded &) {
        damaged();
    } catch (const EUnableToCompress &) {
        damaged();
    }
    if (out.Count() != size)
        damaged();

    const quint32 produced = out.Sum();
    const quint32 stored = header.Checksum;
    if (stored == produced || (stored == 0 && method == cmNON))
        return;
    if (!keyed)
        throw EBadChecksum();
    if (stored != produced + key)
        throw EInvalidKey();
}

QByteArray TCompress::CompressBytes(const QByteArray &source, int method)
{
    QByteArray input = source;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer out(&output);
    out.open(QIODevice::ReadWrite);
    CompressStream(out, in, method);
    out.close();
    return output;
}

QByteArray TCompress::ExpandBytes(const QByteArray &source)
{
    QByteArray input = source;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer out(&output);
    out.open(QIODevice::WriteOnly);
    ExpandStream(out, in);
    out.close();
    return output;
}
