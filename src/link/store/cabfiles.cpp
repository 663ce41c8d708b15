// Cabinet files through the cabinet module (libgcab): listing, safe
// extraction and atomic writing.

#include "link/store/cabfiles.h"

#include "link/store/CabinetModule.h"

#include "link/core/LocalFiles.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// The module's library lives to the end; null, with the reason, when the
// module could not be loaded.
struct TLoadedCabinetLibrary
{
    Zandrel::ICabinetLibrary *Library = nullptr;
    QString Error;
};

const TLoadedCabinetLibrary &CabinetLibrary()
{
    static const TLoadedCabinetLibrary loaded = [] {
        const TProgramModule module(QStringLiteral("zandrel_cabinet"), {Zandrel::CabinetLibrarySymbol});
        const auto library = module.Function<Zandrel::TCabinetLibraryFunction>(Zandrel::CabinetLibrarySymbol);
        return TLoadedCabinetLibrary{library ? library() : nullptr, module.Error()};
    }();
    return loaded;
}

QString DecodeName(const Zandrel::TCabinetMember &member)
{
    if (member.Attributes & Zandrel::CabinetNameIsUtf8)
        return QString::fromUtf8(member.StoredName);
    // Without the flag, writers on Windows store the 8-bit code page.
    return Zandrel::AnsiCodec::toUnicode(member.StoredName);
}

TCompressionType CompressionOf(const Zandrel::TCabinetMember &member)
{
    switch (member.Compression) {
    case 0:
        return typNone;
    case 1:
        return typMSZIP;
    default:
        return typLZX;
    }
}

} // namespace

// ---- ECABFileError ------------------------------------------------------------

ECABFileError::ECABFileError(int code, const QString &detail)
    : Exception(ErrorText(code)), code_(code), detail_(detail)
{
}

QString ECABFileError::ErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("No error");
    case 1:
        return QCoreApplication::translate("Cabinet", "Failure opening file to be stored in cabinet");
    case 2:
        return QCoreApplication::translate("Cabinet", "Failure reading file to be stored in cabinet");
    case 3:
        return QCoreApplication::translate("Cabinet", "Insufficient memory in FCI");
    case 4:
        return QCoreApplication::translate("Cabinet", "Could not create a temporary file");
    case 5:
        return QStringLiteral("Unknown compression type");
    case 6:
        return QCoreApplication::translate("Cabinet", "Could not create cabinet file");
    case 7:
        return QStringLiteral("Client requested abort");
    case 8:
        return QStringLiteral("Failure compressing data");
    default:
        return QStringLiteral("Unknown error");
    }
}

// ---- TCABFileContents -----------------------------------------------------------

TCABFileEntry &TCABFileContents::Add()
{
    items_.append(TCABFileEntry());
    return items_.back();
}

void TCABFileContents::Delete(int index)
{
    if (index >= 0 && index < items_.size())
        items_.removeAt(index);
}

// ---- TCABFile ---------------------------------------------------------------------

struct TCABFile::Loaded
{
    std::unique_ptr<Zandrel::ICabinetReading> cabinet;
    struct File
    {
        const Zandrel::TCabinetMember *member = nullptr; // held by the cabinet
        QString name;
        QString relative; // empty when unsafe
        TCompressionType compression = typNone;
        bool extracted = false;
    };
    QList<File> files;
};

TCABFile::TCABFile() = default;
TCABFile::~TCABFile() = default;

QString TCABFile::SafeRelativeName(const QString &nameInCabinet)
{
    if (nameInCabinet.isEmpty())
        return QString();
    QString name = nameInCabinet;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (name.startsWith(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('\\'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        for (QChar c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return QString();
        }
    }
    return parts.join(QLatin1Char('/'));
}

bool TCABFile::Load(Loaded &loaded)
{
    lastError_.clear();
    Zandrel::ICabinetLibrary *library = CabinetLibrary().Library;
    if (!library) {
        lastError_ = CabinetLibrary().Error;
        return false;
    }
    Zandrel::CabinetOpening why = Zandrel::CabinetOpening::Opened;
    QString message;
    loaded.cabinet = library->Open(cabFile_, why, message);
    if (!loaded.cabinet) {
        lastError_ = why == Zandrel::CabinetOpening::NotOpened
            ? QCoreApplication::translate("Cabinet", "Cannot open the cabinet \"%1\": %2").arg(cabFile_, message)
            : QCoreApplication::translate("Cabinet", "\"%1\" is no readable cabinet: %2").arg(cabFile_, message);
        return false;
    }
    for (const Zandrel::TCabinetMember &member : loaded.cabinet->Members()) {
        Loaded::File entry;
        entry.member = &member;
        entry.name = DecodeName(member);
        entry.relative = SafeRelativeName(entry.name);
        entry.compression = CompressionOf(member);
        loaded.files.append(entry);
    }
    return true;
}

qint64 TCABFile::ExtractedSizeLimit(qint64 cabinetSize)
{
    if (cabinetSize >= ExtractedSizeCap / ExtractedSizeRatio)
        return ExtractedSizeCap;
    return std::max(ExtractedSizeFloor, std::max<qint64>(cabinetSize, 0) * ExtractedSizeRatio);
}

bool TCABFile::List(QList<TCABFileInfo> &files)
{
    files.clear();
    Loaded loaded;
    if (!Load(loaded))
        return false;
    for (const Loaded::File &entry : loaded.files) {
        TCABFileInfo info;
        info.Name = entry.name;
        info.Size = entry.member->Size;
        const QDateTime &stamp = entry.member->Stamp;
        info.DateTime = stamp.isValid() ? EncodeDateTime(stamp) : 0;
        info.Attributes = entry.member->Attributes;
        info.Compression = entry.compression;
        files.append(info);
    }
    return true;
}

namespace {

// Moves one extracted file from the staging folder to its place below the
// target, making its folders; never passes through a link and never
// replaces a folder.
bool MoveIntoPlace(const QString &staged, const QString &target, const QString &relative, QString &error)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString folder = target;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += QLatin1Char('/') + parts[i];
        const QFileInfo info(folder);
        if (info.isSymLink()) {
            error = QCoreApplication::translate("Cabinet", "\"%1\" is a link; nothing is extracted through it")
                        .arg(folder);
            return false;
        }
        if (!info.exists()) {
            if (!QDir().mkdir(folder)) {
                error = QCoreApplication::translate("Cabinet", "Cannot create the folder \"%1\"").arg(folder);
                return false;
            }
        } else if (!info.isDir()) {
            error = QCoreApplication::translate("Cabinet", "\"%1\" is a file, not a folder").arg(folder);
            return false;
        }
    }
    const QString final = folder + QLatin1Char('/') + parts.back();
    const QFileInfo finalInfo(final);
    if (finalInfo.isDir() && !finalInfo.isSymLink()) {
        error = QStringLiteral("\"%1\" is a folder").arg(final);
        return false;
    }
    // rename(2) replaces the old file (or a link, never what it points to) in
    // one step.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(final).constData()) != 0) {
        error = QStringLiteral("Cannot write \"%1\": %2").arg(final, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

bool TCABFile::Extract()
{
    Loaded loaded;
    if (!Load(loaded))
        return false;
    for (const Loaded::File &entry : loaded.files) {
        if (entry.relative.isEmpty()) {
            lastError_ = QCoreApplication::translate(
                             "Cabinet", "The cabinet \"%1\" holds the unsafe name \"%2\"; nothing was extracted")
                             .arg(cabFile_, entry.name);
            return false;
        }
    }
    // The sizes the cabinet gives its files are what the library writes:
    // their sum is checked before anything is.
    qint64 extracted = 0;
    for (const Loaded::File &entry : std::as_const(loaded.files))
        extracted += entry.member->Size;
    if (const qint64 limit = ExtractedSizeLimit(QFileInfo(cabFile_).size()); extracted > limit) {
        constexpr qint64 MB = 1024 * 1024;
        lastError_
            = QCoreApplication::translate("Cabinet",
                                          "The cabinet \"%1\" would unpack to %2 MB, more than the %3 MB a cabinet of "
                                          "its size may hold; nothing was extracted")
                  .arg(cabFile_)
                  .arg((extracted + MB - 1) / MB)
                  .arg(limit / MB);
        return false;
    }

    const QString target =
        QDir::cleanPath(QFileInfo(targetPath_.isEmpty() ? QDir::currentPath() : targetPath_).absoluteFilePath());
    if (!QDir().mkpath(target)) {
        lastError_ = QCoreApplication::translate("Cabinet", "Cannot create the folder \"%1\"").arg(target);
        return false;
    }
    QTemporaryDir staging(target + QStringLiteral("/.cab-XXXXXX"));
    if (!staging.isValid()) {
        lastError_ = QCoreApplication::translate("Cabinet", "Cannot create a working folder in \"%1\"").arg(target);
        return false;
    }

    struct Context
    {
        TCABFile *self;
        QString target;
        QList<Loaded::File> *files;
        qsizetype current = -1;
        bool aborted = false;

        // The library asks for the next file only when the previous one is
        // complete.
        void FinishCurrent()
        {
            if (current >= 0 && self->OnDecompressProgress) {
                const Loaded::File &done = (*files)[current];
                const qint64 size = done.member->Size;
                self->OnDecompressProgress(self, done.name, size, size);
            }
            current = -1;
        }

        // Where the member goes in the staging folder; empty to skip it.
        QString Place(int member)
        {
            if (aborted)
                return QString();
            try {
                FinishCurrent();
                Loaded::File &entry = (*files)[member];
                const QString final = target + QLatin1Char('/') + entry.relative;
                const QFileInfo info(final);
                if (info.exists() || info.isSymLink()) {
                    bool allow = true;
                    if (self->OnOverWriteFile)
                        self->OnOverWriteFile(self, final, allow);
                    if (!allow)
                        return QString();
                }
                entry.extracted = true;
                current = member;
                if (self->OnDecompressProgress)
                    self->OnDecompressProgress(self, entry.name, 0, entry.member->Size);
                return entry.relative;
            } catch (...) {
                aborted = true;
                return QString();
            }
        }
    } context{this, target, &loaded.files};

    QString message;
    bool damaged = false;
    const bool ok = loaded.cabinet->ExtractInto(
        staging.path(), [&context](int member) { return context.Place(member); }, message, damaged);
    if (!ok || context.aborted) {
        if (context.aborted)
            lastError_ = QStringLiteral("Extracting \"%1\" was stopped").arg(cabFile_);
        else if (damaged)
            lastError_
                = QCoreApplication::translate("Cabinet", "The cabinet \"%1\" is damaged: %2").arg(cabFile_, message);
        else
            lastError_ = QCoreApplication::translate("Cabinet", "The cabinet \"%1\" could not be extracted: %2")
                             .arg(cabFile_, message);
        return false;
    }
    try {
        context.FinishCurrent();
    } catch (...) {
        lastError_ = QStringLiteral("Extracting \"%1\" was stopped").arg(cabFile_);
        return false;
    }

    // The whole cabinet was read: only now does anything reach the target.
    QSet<QString> moved;
    for (const Loaded::File &entry : std::as_const(loaded.files)) {
        if (!entry.extracted || moved.contains(entry.relative))
            continue;
        moved.insert(entry.relative);
        QString why;
        if (!MoveIntoPlace(staging.path() + QLatin1Char('/') + entry.relative, target, entry.relative, why)) {
            lastError_ = why;
            return false;
        }
        const QDateTime &stamp = entry.member->Stamp;
        if (stamp.isValid())
            SetFileModified(target + QLatin1Char('/') + entry.relative, stamp);
    }
    return true;
}

struct TCABFile::Building
{
    std::unique_ptr<Zandrel::ICabinetBuilding> cabinet;
    QList<qint64> sizes; // of each member, in order
    qint64 total = 0;
};

int TCABFile::RemoveStaleCabinetTemporaries(const QString &cabinetPath)
{
    const QFileInfo target(cabinetPath);
    static const QRegularExpression olderPattern(QStringLiteral("^\\.~cab[0-9a-f]{8}\\.tmp$"));
    const QString prefix = target.fileName();
    const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    int removed = 0;
    const QFileInfoList entries =
        QDir(target.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const bool saveTemporary = Zandrel::IsSaveTemporaryName(name, prefix);
        const bool olderTemporary = olderPattern.match(name).hasMatch() && entry.lastModified() < anHourAgo;
        if ((!saveTemporary && !olderTemporary) || entry.isSymLink() || !entry.isFile()
            || entry.ownerId() != static_cast<uint>(::geteuid()))
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = file.read(4);
        file.close();
        if (!head.isEmpty() && head != QByteArray(4, '\0'))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool TCABFile::MakeCabinet()
{
    Building building;
    Build(building);
    const QString finalPath = QFileInfo(cabFile_).absoluteFilePath();
    if (!QFileInfo(QFileInfo(finalPath).absolutePath()).isDir())
        throw ECABFileError(6, QCoreApplication::translate("Cabinet", "%1: the folder does not exist").arg(cabFile_));
    RemoveStaleCabinetTemporaries(finalPath);
    // Written beside the target and renamed over it only when complete.
    QString reason;
    const auto write = [&](QIODevice &device, QString *) {
        Write(building, device);
        return true;
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (Zandrel::SaveFileAtomically(finalPath, write, &reason, privateFile_ ? owner : QFileDevice::Permissions())
        != Zandrel::SaveResult::Saved)
        throw ECABFileError(6, QStringLiteral("%1: %2").arg(cabFile_, reason));
    if (OnCompressProgress)
        OnCompressProgress(this, building.total, building.total);
    return true;
}

bool TCABFile::MakeCabinet(QIODevice &device)
{
    Building building;
    Build(building);
    Write(building, device);
    if (OnCompressProgress)
        OnCompressProgress(this, building.total, building.total);
    return true;
}

void TCABFile::Build(Building &building)
{
    if (compressionType_ == typLZX)
        throw ECABFileError(5, QCoreApplication::translate("Cabinet", "LZX folders are read but not written"));

    struct Source
    {
        QString path; // empty for a file held in memory
        std::optional<QByteArray> data;
        QString name;
        qint64 size = 0;
    };
    QList<Source> sources;
    qint64 total = 0;
    for (int i = 0; i < contents_.Count(); ++i) {
        const TCABFileEntry &entry = contents_.Items(i);
        const QFileInfo info(entry.Name);
        Source source;
        if (entry.Data) {
            source.data = entry.Data;
            source.size = entry.Data->size();
        } else {
            source.path = info.absoluteFilePath();
            QFile probe(source.path);
            if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
                throw ECABFileError(1, source.path);
            source.size = info.size();
        }
        if (source.size > qint64(0xFFFFFFFFu))
            throw ECABFileError(
                2, QCoreApplication::translate("Cabinet", "%1 is larger than a cabinet can hold").arg(entry.Name));
        QString folder = entry.RelPath;
        folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        source.name = folder + info.fileName();
        total += source.size;
        sources.append(source);
    }
    // Everything goes into one cabinet, which holds at most this much.
    if (total > 0x7FFFFFFF)
        throw ECABFileError(6,
                            QCoreApplication::translate("Cabinet", "The files are larger than one cabinet can hold"));

    Zandrel::ICabinetLibrary *library = CabinetLibrary().Library;
    if (!library)
        throw ECABFileError(6, CabinetLibrary().Error);
    std::unique_ptr<Zandrel::ICabinetBuilding> cabinet = library->Build(compressionType_ == typMSZIP);
    const QDateTime built = QDateTime::currentDateTime();
    for (const Source &source : std::as_const(sources)) {
        Zandrel::TCabinetSource member;
        member.Name = source.name;
        member.Path = source.path;
        member.Data = source.data;
        member.ReadOnly = !source.data && !QFileInfo(source.path).isWritable();
        member.Stamp = source.data ? built : QFileInfo(source.path).lastModified();
        QString message;
        if (!cabinet->Add(member, message))
            throw ECABFileError(1, QStringLiteral("%1: %2").arg(source.name, message));
        building.sizes.append(source.size);
    }
    QString message;
    if (!cabinet->Seal(message))
        throw ECABFileError(3, message);

    building.cabinet = std::move(cabinet);
    building.total = total;
}

void TCABFile::Write(Building &building, QIODevice &device)
{
    // The progress before each member counts the bytes of those before it.
    qint64 done = 0;
    qsizetype previous = -1;
    const auto onMember = [&](int member) {
        if (previous >= 0)
            done += building.sizes.value(previous);
        previous = member;
        if (OnCompressProgress)
            OnCompressProgress(this, done, building.total);
    };
    QString detail;
    const int code = building.cabinet->WriteTo(device, onMember, detail);
    if (code != 0)
        throw ECABFileError(code, code == 7 ? QString() : detail);
}
