// The cache-file container: list text, key derivation, tags, and the atomic
// write and guarded read of the file.

#include "link/store/CacheFile.h"

#include "link/compress/compress.h"
#include "link/store/Crc32.h"
#include "platform/Abort.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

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

} // namespace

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
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (p < end && *p != 0) {
        const char *start = p;
        while (p < end && *p != 0 && *p != '\n' && *p != '\r')
            ++p;
        lines.append(QByteArray(start, p - start));
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

QByteArray MakeCacheFileBytes(const QByteArrayList &lines, const QByteArray &keyText)
{
    const QByteArray text = CacheFileText(lines);
    TCompress engine;
    engine.Key = CacheFileKey(keyText);
    QByteArray archive = engine.CompressBytes(text, cmLH5);
    if (archive.startsWith(CompressArchiveHeader::Magic)) {
        archive.replace(0, TagSize, CompressedTag);
        return archive;
    }
    return PlainTag + text;
}

QByteArrayList ReadCacheFileBytes(const QByteArray &bytes, const QByteArray &keyText)
{
    const QByteArray tag = bytes.left(TagSize);
    if (tag == PlainTag)
        return CacheFileLines(bytes.mid(TagSize));
    if (tag != CompressedTag)
        throw Zandrel::EAbort();
    // A compressed file too short for its header would otherwise be copied
    // through as if it were text.
    if (bytes.size() < CompressArchiveHeader::Size)
        throw EBadChecksum();
    QByteArray archive = bytes;
    archive.replace(0, TagSize, CompressArchiveHeader::Magic);
    TCompress engine;
    engine.Key = CacheFileKey(keyText);
    return CacheFileLines(engine.ExpandBytes(archive));
}

bool SaveStringListToCacheFile(const QByteArrayList *list, const QString &fileName, const QByteArray &keyText)
{
    if (!list)
        return false;
    const QByteArray bytes = MakeCacheFileBytes(*list, keyText);
    QString reason;
    const auto write = [&bytes](QIODevice &device, QString *why) { return Zandrel::WriteAllTo(device, bytes, why); };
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
    if (!Zandrel::WriteAllTo(device, MakeCacheFileBytes(*list, keyText), &reason))
        throw ECacheFileError(QStringLiteral("Cannot write the cache file. %1").arg(reason));
    return true;
}

bool LoadStringListFromCacheFile(const QString &fileName, const QByteArray &keyText, QByteArrayList *list)
{
    if (!list || !QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECacheFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ECacheFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    *list = ReadCacheFileBytes(bytes, keyText);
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
