#pragma once
// The cache-file container in which the phone caches ("PB.dat",
// "CallerGroups.dat", the calendar caches) and the contact files keep a list
// of lines: "ZDL2F" and the compression engine's archive of the list text
// (LH5, keyed when the phone has a password), or "ZDL#0" and the plain text.
//
// The key only keeps the file from being read casually; it is derived at run
// time from the caller's key text and never stored, shown or logged.

#include "platform/Exception.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The file could not be written or read; an old file of the name is intact.
class ECacheFileError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

// The engine's key for a key text: 0 when the text is empty or only spaces,
// else the magnitude of CRC32OfText of the whole text taken as a signed 32-bit
// number; the one value without a 32-bit magnitude (0x80000000) gives
// 0x7FFFFFFF.
qint32 CacheFileKey(const QByteArray &keyText);

// The list's text: every line followed by CR LF.
QByteArray CacheFileText(const QByteArrayList &lines);
// Lines end at CR LF, a lone CR or a lone LF; a byte 0 ends the text.
QByteArrayList CacheFileLines(const QByteArray &text);

// The bytes of a cache file holding `lines`.
QByteArray MakeCacheFileBytes(const QByteArrayList &lines, const QByteArray &keyText);
// The lines of a cache file's bytes. Raises Zandrel::EAbort for a file with
// neither tag, and the engine's errors (ECompressError: "File locked -- valid
// key required", "Bad checksum during expansion -- data may be invalid", "Bad
// decode table in archive!" ...) for a wrong key or damaged data.
QByteArrayList ReadCacheFileBytes(const QByteArray &bytes, const QByteArray &keyText);

// False, writing nothing, without a list. The file is replaced atomically: a
// failed write raises ECacheFileError and leaves an old file whole.
bool SaveStringListToCacheFile(const QByteArrayList *list, const QString &fileName, const QByteArray &keyText);
// The same bytes written to `device`; raises ECacheFileError when the device
// refuses some of them.
bool SaveStringListToCacheFile(const QByteArrayList *list, QIODevice &device, const QByteArray &keyText);
// The text of `lines` (CacheFileText) as a device to read from its start,
// made piece by piece as it is read.
std::unique_ptr<QIODevice> CacheFileTextDevice(std::shared_ptr<const QByteArrayList> lines);
// The bytes of a cache file of a list text that `text` gives (size() bytes
// in CacheFileText's form, from its start), written to `device`: the text is
// read once as it is coded, so a list too large to be held whole is never
// made whole. Only a text that does not compress is read a second time (from
// its start), which a device that cannot go back refuses. Raises
// ECacheFileError when the device refuses some bytes or the text cannot be
// read, and the engine's errors.
void SaveCacheFileText(QIODevice &text, QIODevice &device, const QByteArray &keyText);
// The largest cache file a load reads. Tens of thousands of contacts,
// events, log records or messages, compressed as the caches keep them, take
// a few tens of megabytes at most: a file past this bound was never written
// whole by this program, and reading it would take its size in memory (a
// handful of such files once took gigabytes before the phone appeared).
// Such a file is refused and set aside as an unreadable one is.
inline constexpr qint64 MaxCacheFileBytes = qint64(256) << 20;
// Empty when `file`, open from `fileName`, is no larger than `limit`; else
// the reason its load gives for refusing it.
QString CacheFileSizeRefusal(const QFileDevice &file, const QString &fileName, qint64 limit = MaxCacheFileBytes);

// False without a list or when the file does not exist; otherwise the list's
// contents are replaced by the file's lines and the result is true. Errors as
// for ReadCacheFileBytes, and ECacheFileError when the file cannot be read;
// the list is left as it was on every error.
bool LoadStringListFromCacheFile(const QString &fileName, const QByteArray &keyText, QByteArrayList *list);

// The lines of a cache file as it is expanded, handed to `take` about
// `batchLines` at a time in their order (`take` may keep them or let them
// go), so that a large file's text is never held whole. False when the file
// does not exist. Errors as for LoadStringListFromCacheFile, raised after
// some batches may have gone to `take`: those were of a file that does not
// read whole, and the caller drops what it made of them.
bool ReadCacheFileInBatches(const QString &fileName, const QByteArray &keyText, qsizetype batchLines,
                            const std::function<void(QByteArrayList &lines)> &take);

// The same for wide lines, through the program's 8-bit codec.
bool SaveStringListToCacheFile(const QStringList *list, const QString &fileName, const QByteArray &keyText);
bool LoadStringListFromCacheFile(const QString &fileName, const QByteArray &keyText, QStringList *list);
