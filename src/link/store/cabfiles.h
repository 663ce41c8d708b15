#pragma once
// TCABFile: Microsoft Cabinet files read, listed and written through libgcab.
// The backup cabinets and the whole-phone archives are made with it.
//
// Names inside a cabinet use "\" between folders. Extracting never writes
// outside the target folder: a cabinet holding a name that is absolute, has a
// drive, a ".." or an empty part, or a control character is refused whole
// before anything is written. Files are first extracted into a hidden folder
// inside the target and moved into place only when the whole cabinet was
// read, so a damaged cabinet leaves the target as it was. A cabinet is
// written through a temporary file that replaces the target only when
// complete.
//
// libgcab writes one folder per cabinet and compresses with MSZIP only
// (LZX is read, never written).

#include "link/core/DateTimeValue.h"
#include "platform/Exception.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum TCompressionType { typNone, typMSZIP, typLZX };
// The LZX window, 2^15 bytes for lzxLowest up to 2^21 for lzxHighest.
enum TLZXMemory { lzxLowest, lzxLower, lzxLow, lzxMedium, lzxHigh, lzxHigher, lzxHighest };

// A cabinet could not be written. Message() is the text of the code:
//   0 "No error", 1 "Failure opening file to be stored in cabinet",
//   2 "Failure reading file to be stored in cabinet", 3 "Insufficient memory
//   in FCI", 4 "Could not create a temporary file", 5 "Unknown compression
//   type", 6 "Could not create cabinet file", 7 "Client requested abort",
//   8 "Failure compressing data", other "Unknown error".
// Detail() says which file or what the library reported.
class ECABFileError : public Zandrel::Exception
{
public:
    explicit ECABFileError(int code, const QString &detail = QString());

    static QString ErrorText(int code);

    int ErrorCode() const { return code_; }
    const QString &Detail() const { return detail_; }

private:
    int code_;
    QString detail_;
};

// One file to put into a cabinet: the source file's path and the folder
// inside the cabinet ("" for the top level, "Messages" or "Messages\").
// A file made only for the cabinet can be held in memory instead: with Data
// set, Name is just the file's name, nothing is read from disk, and the file
// is stamped with the time the cabinet is built.
class TCABFileEntry
{
public:
    QString Name;
    QString RelPath;
    std::optional<QByteArray> Data;
};

// The entries of a TCABFile, in the order they are added.
class TCABFileContents
{
public:
    TCABFileEntry &Add();
    int Count() const { return int(items_.size()); }
    TCABFileEntry &Items(int index) { return items_[index]; }
    const TCABFileEntry &Items(int index) const { return items_[index]; }
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    QList<TCABFileEntry> items_;
};

// One file of a cabinet as listed.
struct TCABFileInfo
{
    QString Name;          // as stored, "\" between folders
    quint32 Size = 0;
    TDateTime DateTime = 0; // the stored date and time, taken as local time
    quint32 Attributes = 0;
    TCompressionType Compression = typNone;
};

class TCABFile;

// While writing: uncompressed bytes added so far and the total of all sources.
using TCompressProgress = std::function<void(TCABFile *Sender, qint64 pos, qint64 tot)>;
// While extracting: the file's name in the cabinet, bytes written of it, its size.
using TDeCompressProgress =
    std::function<void(TCABFile *Sender, const QString &FileName, qint64 pos, qint64 tot)>;
// An extracted file would replace an existing one; Allow starts true.
using TOverWriteFile = std::function<void(TCABFile *Sender, const QString &FileName, bool &Allow)>;

class TCABFile
{
public:
    TCABFile();
    ~TCABFile();
    TCABFile(const TCABFile &) = delete;
    TCABFile &operator=(const TCABFile &) = delete;

    TCABFileContents &CABFileContents() { return contents_; }
    const TCABFileContents &CABFileContents() const { return contents_; }

    QString CABFile() const { return cabFile_; }
    void SetCABFile(const QString &value) { cabFile_ = value; }
    // Of the entries added by MakeCabinet; typMSZIP at creation.
    TCompressionType CompressionType() const { return compressionType_; }
    void SetCompressionType(TCompressionType value) { compressionType_ = value; }
    TLZXMemory LZXMemory() const { return lzxMemory_; }
    void SetLZXMemory(TLZXMemory value) { lzxMemory_ = value; }
    // The folder Extract writes into; empty means the current folder.
    QString TargetPath() const { return targetPath_; }
    void SetTargetPath(const QString &value) { targetPath_ = value; }
    // The cabinet written is readable by its owner only.
    bool PrivateFile() const { return privateFile_; }
    void SetPrivateFile(bool value) { privateFile_ = value; }

    TCompressProgress OnCompressProgress;
    TDeCompressProgress OnDecompressProgress;
    TOverWriteFile OnOverWriteFile;

    // Writes every file of CABFile into TargetPath, keeping the folders
    // inside the cabinet, each with its stored modification time. Files for
    // which OnOverWriteFile denies the replacement are skipped. True when
    // every other file was written; false (LastError says why) for a missing
    // or unreadable file, one that is no cabinet, a damaged one, one with
    // an unsafe name or one whose files together pass ExtractedSizeLimit,
    // in which cases nothing of it is written.
    bool Extract();

    // What a cabinet's files may add up to when unpacked. The program's own
    // cabinets are stored (the whole-phone archives) or MSZIP over cache
    // files, which packs real data a few times over, never near the ratio;
    // a cabinet past it is taken for a few packed bytes that stand for a
    // disk's worth of repeats. Small cabinets may always unpack to the floor,
    // and none to more than the cap.
    static constexpr qint64 ExtractedSizeRatio = 64;
    static constexpr qint64 ExtractedSizeFloor = qint64(1) << 20;
    static constexpr qint64 ExtractedSizeCap = qint64(2) << 30;
    static qint64 ExtractedSizeLimit(qint64 cabinetSize);

    // Builds CABFile from CABFileContents. True when written; throws
    // ECABFileError otherwise (an old file of that name then stays whole).
    // Temporary files an interrupted write of CABFile left go first
    // (RemoveStaleCabinetTemporaries).
    bool MakeCabinet();
    // The same cabinet written to `device`, which must allow seeking (the
    // header is written last, at the start). True when written; throws
    // ECABFileError otherwise, code 6 when the device refused a write.
    bool MakeCabinet(QIODevice &device);

    // The files of CABFile; false (LastError says why) when it cannot be read.
    bool List(QList<TCABFileInfo> &files);

    // Why the last Extract or List failed.
    QString LastError() const { return lastError_; }

    // Removes what a write of `cabinetPath` that never finished (the program
    // was ended) left beside it, and answers how many files went. Only files
    // that are certainly such remains are touched: regular files of this
    // user named as the atomic save names its temporary file
    // ("<name>.XXXXXX", six letters) or as older versions did (".~cab" and
    // eight hexadecimal digits, ".tmp", left an hour or more ago), and
    // whose cabinet header was never written (the library writes it last):
    // empty, or four zero bytes where the signature belongs.
    static int RemoveStaleCabinetTemporaries(const QString &cabinetPath);

    // The name under the target folder ("/" between folders) that a name in
    // a cabinet is extracted to; empty when the name is not safe to extract.
    static QString SafeRelativeName(const QString &nameInCabinet);

private:
    struct Loaded;
    struct Building;

    bool Load(Loaded &loaded);
    // Checks the entries and gathers them into a cabinet in memory.
    void Build(Building &building);
    void Write(Building &building, QIODevice &device);

    TCABFileContents contents_;
    QString cabFile_;
    TCompressionType compressionType_ = typMSZIP;
    TLZXMemory lzxMemory_ = lzxLowest;
    QString targetPath_;
    bool privateFile_ = false;
    QString lastError_;
};
