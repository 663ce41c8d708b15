// The cache-file container: list text, key derivation, tags, and the atomic
// write and guarded read of the file.

#include "link/store/CacheFile.h"

#include "link/compress/compress.h"
#include "link/store/Crc32.h"
#include "platform/RegularFiles.h"
#include "platform/Abort.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QByteArray CompressedTag = QByteArrayLiteral("ZDL2F");
const QByteArray PlainTag = QByteArrayLiteral("ZDL#0");
constexpr int TagSize = 5;

bool IsBlank(const QByteArray &text)
{
    for (char c : text)
        if (c != ' ')
            return false;
    return true;
}

// Cuts text into lines as it arrives in pieces of any size, by the rule of
// CacheFileLines, so that an expanded file goes into its lines without the
// whole text being held first.
class TLineCutter
{
public:
    explicit TLineCutter(QByteArrayList &lines) : lines_(lines) {}

    void Take(const char *data, qsizetype size)
    {
        const char *p = data;
        const char *const end = data + size;
        while (p < end && !ended_) {
            if (afterCr_) {
                afterCr_ = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char *stop = FindLineEnd(p, end);
            if (stop == end) {
                partial_.append(p, end - p);
                return;
            }
            if (partial_.isEmpty()) {
                if (stop != p || *stop != 0)
                    lines_.append(QByteArray(p, stop - p));
            } else {
                partial_.append(p, stop - p);
                lines_.append(std::move(partial_));
                partial_ = QByteArray();
            }
            ended_ = *stop == 0;
            afterCr_ = *stop == '\r';
            p = stop + 1;
        }
    }

    // The text has ended: a last line without an end is a line too.
    void Finish()
    {
        if (!partial_.isEmpty())
            lines_.append(std::move(partial_));
        partial_ = QByteArray();
    }

private:
    // The first CR, LF or byte 0 at or after `p`, else `end`. Lines of
    // several kilobytes are the rule, so the search takes sixteen bytes a
    // step where the processor can: all three are below 14.
    static const char *FindLineEnd(const char *p, const char *end)
    {
#if defined(__SSE2__)
        const __m128i below = _mm_set1_epi8(13);
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes));
            if (low != 0) {
                for (int rest = low; rest != 0; rest &= rest - 1) {
                    const char c = p[__builtin_ctz(rest)];
                    if (c == '\r' || c == '\n' || c == 0)
                        return p + __builtin_ctz(rest);
                }
            }
        }
#endif
        for (; p < end; ++p)
            if (*p == '\r' || *p == '\n' || *p == 0)
                return p;
        return end;
    }

    QByteArrayList &lines_;
    QByteArray partial_;
    bool afterCr_ = false;
    bool ended_ = false;
};

// The engine writes an expanded file here, to be cut into lines; `cut`
// (when given) hears after each piece, so the lines may be taken as they
// come.
class TLineSink : public QIODevice
{
public:
    explicit TLineSink(TLineCutter &cutter, std::function<void()> cut = {}) : cutter_(cutter), cut_(std::move(cut))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        cutter_.Take(data, static_cast<qsizetype>(size));
        if (cut_)
            cut_();
        return size;
    }

private:
    TLineCutter &cutter_;
    const std::function<void()> cut_;
};

// A compressed cache file read as the engine's archive: the tag reads as the
// engine's magic, without a copy of the file being made to change it.
class TArchiveOfFile : public QIODevice
{
public:
    explicit TArchiveOfFile(const QByteArray &file) : file_(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    qint64 size() const override { return file_.size(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 at = pos();
        const qint64 count = std::clamp<qint64>(file_.size() - at, 0, max);
        std::memcpy(data, file_.constData() + at, static_cast<size_t>(count));
        for (qint64 i = at; i < TagSize && i < at + count; ++i)
            data[i - at] = CompressArchiveHeader::Magic[i];
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray &file_;
};

// A compressed cache file read as the engine's archive straight from the
// file, a piece at a time as the engine asks: the file of a large phone book
// runs to megabytes, and fresh memory of its size would cost a page fault a
// page before the engine had read a byte of it. A read the file refused
// keeps its reason, so that it is told as the file's failure.
class TArchiveOfOpenFile : public QIODevice
{
public:
    explicit TArchiveOfOpenFile(QFile &file) : file_(file), size_(file.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return size_; }
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override { return file_.seek(position) && QIODevice::seek(position); }

    // Why the file refused a read; empty while it has not.
    const QString &Refusal() const { return refusal_; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 at = pos();
        const qint64 count = file_.read(data, max);
        if (count < 0) {
            refusal_ = file_.errorString();
            return -1;
        }
        for (qint64 i = at; i < TagSize && i < at + count; ++i)
            data[i - at] = CompressArchiveHeader::Magic[i];
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile &file_;
    const qint64 size_;
    QString refusal_;
};

// The text of a list of lines (CacheFileText) for the engine to read, made
// piece by piece as it is read.
class TListTextDevice : public QIODevice
{
public:
    explicit TListTextDevice(const QByteArrayList &lines) : lines_(lines)
    {
        for (const auto &line : lines)
            size_ += line.size() + 2;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return size_; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (pos() != at_)
            Locate(pos());
        qint64 done = 0;
        while (done < max && line_ < lines_.size()) {
            const QByteArray &line = lines_[line_];
            const qint64 length = line.size() + 2;
            const qint64 take = std::min(max - done, length - offset_);
            const qint64 fromLine = std::clamp<qint64>(line.size() - offset_, 0, take);
            std::memcpy(data + done, line.constData() + offset_, static_cast<size_t>(fromLine));
            for (qint64 i = fromLine; i < take; ++i)
                data[done + i] = "\r\n"[offset_ + i - line.size()];
            done += take;
            offset_ += take;
            if (offset_ == length) {
                ++line_;
                offset_ = 0;
            }
        }
        at_ += done;
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void Locate(qint64 position)
    {
        line_ = 0;
        offset_ = 0;
        at_ = position;
        while (line_ < lines_.size() && position >= lines_[line_].size() + 2) {
            position -= lines_[line_].size() + 2;
            ++line_;
        }
        offset_ = line_ < lines_.size() ? position : 0;
    }

    const QByteArrayList &lines_;
    qint64 size_ = 0;
    qsizetype line_ = 0;
    qint64 offset_ = 0;
    qint64 at_ = 0;
};

// Where the engine writes a cache file: the caller's device, seen through
// this one so that a write or seek the device refused is known for what it
// was (the engine reports it among its own errors). Positions are the
// device's own, counted from where the file begins on it.
class TCacheFileOut : public QIODevice
{
public:
    explicit TCacheFileOut(QIODevice &device) : device_(device), start_(device.pos())
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool seek(qint64 position) override
    {
        if (!device_.seek(start_ + position)) {
            Refuse();
            return false;
        }
        return QIODevice::seek(position);
    }

    // Writes `bytes` at `position`, then goes back to where writing was.
    void Overwrite(qint64 position, const QByteArray &bytes)
    {
        const qint64 end = pos();
        if (!seek(position) || write(bytes) != bytes.size() || !seek(end))
            Refuse();
    }

    bool Refused() const { return refused_; }
    const QString &Reason() const { return reason_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!Zandrel::WriteAllTo(device_, QByteArray::fromRawData(data, size), &reason_)) {
            refused_ = true;
            return -1;
        }
        return size;
    }

private:
    void Refuse()
    {
        if (!refused_)
            reason_ = device_.errorString();
        refused_ = true;
    }

    QIODevice &device_;
    const qint64 start_;
    bool refused_ = false;
    QString reason_;
};

// Writes the cache file of the list text `text` to `device` as the engine
// codes it: the archive of a large phone book runs to megabytes, which held
// whole would be paged in and then copied once more. False with the
// device's reason when the device refused some bytes; the engine's own
// errors are raised. A device that cannot seek (the engine puts its header
// in last) gets the bytes made in memory first.
bool WriteCacheFile(QIODevice &text, QIODevice &device, const QByteArray &keyText, QString *reason)
{
    if (device.isSequential()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return WriteCacheFile(text, buffer, keyText, reason) && Zandrel::WriteAllTo(device, bytes, reason);
    }
    TCacheFileOut out(device);
    TCompress engine;
    engine.Key = CacheFileKey(keyText);
    try {
        const bool coded = engine.CompressStream(out, text, cmLH5);
        // The header holds the size the text claimed: a text that ended
        // before it would make a file that does not read back.
        if (!out.Refused() && text.pos() != text.size())
            throw ECacheFileError(
                QCoreApplication::translate("CacheFile", "The text of the cache file ended before its size"));
        if (coded) {
            // The engine's magic in front is the tag's place.
            out.Overwrite(0, CompressedTag);
        } else {
            // Stored without a header: the text itself, behind the tag.
            // Only a short or an incompressible text is stored so.
            if (!text.seek(0))
                throw ECacheFileError(
                    QCoreApplication::translate("CacheFile", "The text of the cache file cannot be read again"));
            out.Overwrite(0, PlainTag + text.readAll());
        }
    } catch (const ECompressStreamError &) {
        if (!out.Refused())
            throw;
    }
    if (out.Refused() && reason)
        *reason = out.Reason();
    return !out.Refused();
}

bool WriteCacheFile(const QByteArrayList &lines, QIODevice &device, const QByteArray &keyText, QString *reason)
{
    // The engine reads the text straight from the lines: a phone book's text
    // runs to tens of megabytes, and every page of fresh memory that size
    // needs is a page fault, which can cost as much as coding the page.
    TListTextDevice text(lines);
    return WriteCacheFile(text, device, keyText, reason);
}

// The lines of a cache file's bytes into `lines`; `cut` (when given) hears
// whenever more lines were added while the file is expanded.
void ReadCacheFileBytes(const QByteArray &bytes, const QByteArray &keyText, QByteArrayList &lines,
                        const std::function<void()> &cut)
{
    const QByteArray tag = bytes.left(TagSize);
    if (tag == PlainTag) {
        lines = CacheFileLines(bytes.mid(TagSize));
        return;
    }
    if (tag != CompressedTag)
        throw Zandrel::EAbort();
    // A compressed file too short for its header would otherwise be copied
    // through as if it were text.
    if (bytes.size() < CompressArchiveHeader::Size)
        throw EBadChecksum();
    TArchiveOfFile archive(bytes);
    TLineCutter cutter(lines);
    TLineSink text(cutter, cut);
    TCompress engine;
    engine.Key = CacheFileKey(keyText);
    engine.ExpandStream(text, archive);
    cutter.Finish();
}

// A cache file opened for reading; false when there is no file of the name.
bool OpenCacheFile(const QString &fileName, QFile &file)
{
    if (!QFileInfo::exists(fileName))
        return false;
    file.setFileName(fileName);
    QString why;
    if (!OpenRegularFileForReading(file, &why))
        throw ECacheFileError(why);
    if (const QString refusal = CacheFileSizeRefusal(file, fileName); !refusal.isEmpty())
        throw ECacheFileError(refusal);
    return true;
}

[[noreturn]] void RefuseRead(const QString &fileName, const QString &reason)
{
    throw ECacheFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, reason));
}

// The rest of an open cache file's bytes.
QByteArray ReadRest(const QString &fileName, QFile &file)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        RefuseRead(fileName, file.errorString());
    return bytes;
}

// A cache file's bytes; false when there is no file of the name.
bool ReadCacheFile(const QString &fileName, QByteArray &bytes)
{
    QFile file;
    if (!OpenCacheFile(fileName, file))
        return false;
    bytes = ReadRest(fileName, file);
    return true;
}

// The lines of an open cache file into `lines`, as ReadCacheFileBytes gives
// them of its bytes; a compressed file is expanded as it is read.
void ReadCacheFileLines(const QString &fileName, QFile &file, const QByteArray &keyText, QByteArrayList &lines,
                        const std::function<void()> &cut)
{
    const QByteArray tag = file.read(TagSize);
    if (file.error() != QFileDevice::NoError)
        RefuseRead(fileName, file.errorString());
    if (tag != CompressedTag) {
        // A plain file is what its text was too short or too random to
        // shrink: held whole, as it always was.
        ReadCacheFileBytes(tag + ReadRest(fileName, file), keyText, lines, cut);
        return;
    }
    if (file.size() < CompressArchiveHeader::Size)
        throw EBadChecksum();
    if (!file.seek(0))
        RefuseRead(fileName, file.errorString());
    TArchiveOfOpenFile archive(file);
    TLineCutter cutter(lines);
    TLineSink text(cutter, cut);
    TCompress engine;
    engine.Key = CacheFileKey(keyText);
    try {
        engine.ExpandStream(text, archive);
    } catch (const ECompressStreamError &) {
        if (archive.Refusal().isEmpty())
            throw;
        RefuseRead(fileName, archive.Refusal());
    }
    cutter.Finish();
}

} // namespace

QString CacheFileSizeRefusal(const QFileDevice &file, const QString &fileName, qint64 limit)
{
    if (file.size() <= limit)
        return QString();
    return QCoreApplication::translate("CacheFile", "File \"%1\" is larger than a cache file can be").arg(fileName);
}

qint32 CacheFileKey(const QByteArray &keyText)
{
    if (IsBlank(keyText))
        return 0;
    const auto crc = static_cast<qint32>(CRC32OfText(keyText));
    // The magnitude of the lowest 32-bit number does not fit; giving it the
    // highest keeps such a key usable and every other key as it was.
    if (crc == std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::max();
    return crc < 0 ? -crc : crc;
}

QByteArray CacheFileText(const QByteArrayList &lines)
{
    qsizetype size = 0;
    for (const auto &line : lines)
        size += line.size() + 2;
    QByteArray text;
    text.reserve(size);
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

QByteArrayList CacheFileLines(const QByteArray &text)
{
    QByteArrayList lines;
    TLineCutter cutter(lines);
    cutter.Take(text.constData(), text.size());
    cutter.Finish();
    return lines;
}

QByteArray MakeCacheFileBytes(const QByteArrayList &lines, const QByteArray &keyText)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteCacheFile(lines, out, keyText, nullptr);
    return bytes;
}

QByteArrayList ReadCacheFileBytes(const QByteArray &bytes, const QByteArray &keyText)
{
    QByteArrayList lines;
    ReadCacheFileBytes(bytes, keyText, lines, {});
    return lines;
}

bool SaveStringListToCacheFile(const QByteArrayList *list, const QString &fileName, const QByteArray &keyText)
{
    if (!list)
        return false;
    QString reason;
    const auto write = [list, &keyText](QIODevice &device, QString *why) {
        return WriteCacheFile(*list, device, keyText, why);
    };
    switch (Zandrel::SaveFileAtomically(fileName, write, &reason)) {
    case Zandrel::SaveResult::Saved:
        return true;
    case Zandrel::SaveResult::NotOpened:
        throw ECacheFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
    case Zandrel::SaveResult::NotWritten:
        break;
    }
    throw ECacheFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
}

bool SaveStringListToCacheFile(const QByteArrayList *list, QIODevice &device, const QByteArray &keyText)
{
    if (!list)
        return false;
    QString reason;
    if (!WriteCacheFile(*list, device, keyText, &reason))
        throw ECacheFileError(QCoreApplication::translate("CacheFile", "Cannot write the cache file. %1").arg(reason));
    return true;
}

std::unique_ptr<QIODevice> CacheFileTextDevice(std::shared_ptr<const QByteArrayList> lines)
{
    // The device reads the lines it is given: it keeps them with it.
    class TOwnLinesTextDevice : public TListTextDevice
    {
    public:
        explicit TOwnLinesTextDevice(std::shared_ptr<const QByteArrayList> lines)
            : TListTextDevice(*lines), lines_(std::move(lines))
        {
        }

    private:
        std::shared_ptr<const QByteArrayList> lines_;
    };
    return std::make_unique<TOwnLinesTextDevice>(std::move(lines));
}

void SaveCacheFileText(QIODevice &text, QIODevice &device, const QByteArray &keyText)
{
    QString reason;
    if (!WriteCacheFile(text, device, keyText, &reason))
        throw ECacheFileError(QCoreApplication::translate("CacheFile", "Cannot write the cache file. %1").arg(reason));
}

bool LoadStringListFromCacheFile(const QString &fileName, const QByteArray &keyText, QByteArrayList *list)
{
    QByteArray bytes;
    if (!list || !ReadCacheFile(fileName, bytes))
        return false;
    *list = ReadCacheFileBytes(bytes, keyText);
    return true;
}

bool ReadCacheFileInBatches(const QString &fileName, const QByteArray &keyText, qsizetype batchLines,
                            const std::function<void(QByteArrayList &lines)> &take)
{
    QFile file;
    if (!OpenCacheFile(fileName, file))
        return false;
    QByteArrayList lines;
    ReadCacheFileLines(fileName, file, keyText, lines, [&lines, &take, batchLines] {
        if (lines.size() >= batchLines) {
            take(lines);
            lines.clear();
        }
    });
    if (!lines.isEmpty())
        take(lines);
    return true;
}

bool SaveStringListToCacheFile(const QStringList *list, const QString &fileName, const QByteArray &keyText)
{
    if (!list)
        return false;
    QByteArrayList lines;
    lines.reserve(list->size());
    for (const auto &line : *list)
        lines.append(Zandrel::AnsiCodec::fromUnicode(line));
    return SaveStringListToCacheFile(&lines, fileName, keyText);
}

bool LoadStringListFromCacheFile(const QString &fileName, const QByteArray &keyText, QStringList *list)
{
    if (!list)
        return false;
    QByteArrayList lines;
    if (!LoadStringListFromCacheFile(fileName, keyText, &lines))
        return false;
    QStringList result;
    result.reserve(lines.size());
    for (const auto &line : lines)
        result.append(Zandrel::AnsiCodec::toUnicode(line));
    *list = result;
    return true;
}
