// Cabinet files through libgcab: listing, safe extraction and atomic writing.

#include "link/store/cabfiles.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <libgcab.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// Owning pointers for the GLib objects used here.
struct GObjectUnref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree
{
    void operator()(GError *error) const
    {
        if (error)
            g_error_free(error);
    }
};
using GErrorOwned = std::unique_ptr<GError, GErrorFree>;

QString ErrorMessage(const GError *error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

// A GOutputStream over a QIODevice, so that libgcab writes a cabinet to any
// device. The library seeks: forward to where the data begins and back to
// the start for the header, so the device must allow seeking.
struct ZandrelDeviceStream
{
    GOutputStream parent;
    QIODevice *device;
    bool refused; // the device refused a write or a seek
};
struct ZandrelDeviceStreamClass
{
    GOutputStreamClass parent_class;
};

void zandrel_device_stream_seekable_init(GSeekableIface *iface);
G_DEFINE_TYPE_WITH_CODE(ZandrelDeviceStream, zandrel_device_stream, G_TYPE_OUTPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, zandrel_device_stream_seekable_init))

ZandrelDeviceStream *DeviceStreamOf(gpointer stream)
{
    return G_TYPE_CHECK_INSTANCE_CAST(stream, zandrel_device_stream_get_type(), ZandrelDeviceStream);
}

gboolean DeviceRefused(ZandrelDeviceStream *self, GError **error)
{
    self->refused = true;
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, self->device->errorString().toUtf8().constData());
    return FALSE;
}

gssize DeviceStreamWrite(GOutputStream *stream, const void *buffer, gsize count, GCancellable *, GError **error)
{
    ZandrelDeviceStream *self = DeviceStreamOf(stream);
    const qint64 written = self->device->write(static_cast<const char *>(buffer), qint64(count));
    if (written <= 0 && count > 0) {
        DeviceRefused(self, error);
        return -1;
    }
    return gssize(written);
}

// The device stays open: it is the caller's.
gboolean DeviceStreamClose(GOutputStream *, GCancellable *, GError **)
{
    return TRUE;
}

goffset DeviceStreamTell(GSeekable *seekable)
{
    return DeviceStreamOf(seekable)->device->pos();
}

gboolean DeviceStreamCanSeek(GSeekable *seekable)
{
    return !DeviceStreamOf(seekable)->device->isSequential();
}

gboolean DeviceStreamSeek(GSeekable *seekable, goffset offset, GSeekType type, GCancellable *, GError **error)
{
    ZandrelDeviceStream *self = DeviceStreamOf(seekable);
    QIODevice &device = *self->device;
    if (type == G_SEEK_CUR)
        offset += device.pos();
    else if (type == G_SEEK_END)
        offset += device.size();
    if (device.isSequential() || offset < 0 || !device.seek(offset))
        return DeviceRefused(self, error);
    return TRUE;
}

gboolean DeviceStreamCannotTruncate(GSeekable *)
{
    return FALSE;
}

gboolean DeviceStreamTruncate(GSeekable *, goffset, GCancellable *, GError **error)
{
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "A cabinet is never truncated");
    return FALSE;
}

void zandrel_device_stream_seekable_init(GSeekableIface *iface)
{
    iface->tell = DeviceStreamTell;
    iface->can_seek = DeviceStreamCanSeek;
    iface->seek = DeviceStreamSeek;
    iface->can_truncate = DeviceStreamCannotTruncate;
    iface->truncate_fn = DeviceStreamTruncate;
}

void zandrel_device_stream_class_init(ZandrelDeviceStreamClass *klass)
{
    GOutputStreamClass *stream = G_OUTPUT_STREAM_CLASS(klass);
    stream->write_fn = DeviceStreamWrite;
    stream->close_fn = DeviceStreamClose;
}

void zandrel_device_stream_init(ZandrelDeviceStream *self)
{
    self->device = nullptr;
    self->refused = false;
}

GOwned<ZandrelDeviceStream> NewDeviceStream(QIODevice &device)
{
    GOwned<ZandrelDeviceStream> stream(
        DeviceStreamOf(g_object_new(zandrel_device_stream_get_type(), nullptr)));
    stream->device = &device;
    return stream;
}

GFile *FileForPath(const QString &path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

// A cabinet file read from disk when the cabinet is written.
GCabFile *NewDiskCabFile(const QString &name, const QString &path)
{
    GOwned<GFile> file(FileForPath(path));
    return gcab_file_new_with_file(name.toUtf8().constData(), file.get());
}

// A cabinet file whose bytes are held in memory: the library shares them
// (no copy is made) until it lets go of them.
GCabFile *NewMemoryCabFile(const QString &name, const QByteArray &data)
{
    auto *held = new QByteArray(data);
    GBytes *bytes = g_bytes_new_with_free_func(held->constData(), gsize(held->size()),
                                               [](gpointer owner) { delete static_cast<QByteArray *>(owner); }, held);
    GCabFile *file = gcab_file_new_with_bytes(name.toUtf8().constData(), bytes);
    g_bytes_unref(bytes);
    return file;
}

QString DecodeName(GCabFile *file)
{
    const char *raw = gcab_file_get_name(file);
    const QByteArray bytes(raw ? raw : "");
    if (gcab_file_get_attributes(file) & GCAB_FILE_ATTRIBUTE_NAME_IS_UTF)
        return QString::fromUtf8(bytes);
    // Without the flag, writers on Windows store the 8-bit code page.
    return Zandrel::AnsiCodec::toUnicode(bytes);
}

// The cabinet stores local time as plain fields; libgcab hands them over as
// a UTC value with the same fields.
QDateTime CabinetDateTime(GCabFile *file)
{
    GDateTime *stamp = gcab_file_get_date_time(file);
    if (!stamp)
        return QDateTime();
    const QDateTime result(QDate(g_date_time_get_year(stamp), g_date_time_get_month(stamp),
                                 g_date_time_get_day_of_month(stamp)),
                           QTime(g_date_time_get_hour(stamp), g_date_time_get_minute(stamp),
                                 g_date_time_get_second(stamp)),
                           Qt::LocalTime);
    g_date_time_unref(stamp);
    return result;
}

GDateTime *CabinetStamp(const QDateTime &modified)
{
    const QDateTime local = modified.toLocalTime();
    return g_date_time_new_utc(local.date().year(), local.date().month(), local.date().day(),
                               local.time().hour(), local.time().minute(), local.time().second());
}

TCompressionType CompressionOf(GCabFolder *folder)
{
    switch (gcab_folder_get_comptype(folder) & GCAB_COMPRESSION_MASK) {
    case GCAB_COMPRESSION_NONE:
        return typNone;
    case GCAB_COMPRESSION_MSZIP:
        return typMSZIP;
    default:
        return typLZX;
    }
}

bool IsAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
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
        return QStringLiteral("Failure opening file to be stored in cabinet");
    case 2:
        return QStringLiteral("Failure reading file to be stored in cabinet");
    case 3:
        return QStringLiteral("Insufficient memory in FCI");
    case 4:
        return QStringLiteral("Could not create a temporary file");
    case 5:
        return QStringLiteral("Unknown compression type");
    case 6:
        return QStringLiteral("Could not create cabinet file");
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
    GOwned<GCabCabinet> cabinet;
    struct File
    {
        GCabFile *file = nullptr; // owned by the cabinet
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
    GErrorOwned error;
    GError *raw = nullptr;
    GOwned<GFile> file(FileForPath(cabFile_));
    GOwned<GFileInputStream> stream(g_file_read(file.get(), nullptr, &raw));
    error.reset(raw);
    if (!stream) {
        lastError_ = QStringLiteral("Cannot open the cabinet \"%1\": %2").arg(cabFile_, ErrorMessage(raw));
        return false;
    }
    loaded.cabinet.reset(gcab_cabinet_new());
    raw = nullptr;
    const bool ok = gcab_cabinet_load(loaded.cabinet.get(), G_INPUT_STREAM(stream.get()), nullptr, &raw);
    error.reset(raw);
    if (!ok) {
        lastError_ = QStringLiteral("\"%1\" is no readable cabinet: %2").arg(cabFile_, ErrorMessage(raw));
        return false;
    }
    GPtrArray *folders = gcab_cabinet_get_folders(loaded.cabinet.get());
    for (guint i = 0; folders && i < folders->len; ++i) {
        GCabFolder *folder = static_cast<GCabFolder *>(g_ptr_array_index(folders, i));
        GSList *files = gcab_folder_get_files(folder);
        for (GSList *item = files; item; item = item->next) {
            Loaded::File entry;
            entry.file = static_cast<GCabFile *>(item->data);
            entry.name = DecodeName(entry.file);
            entry.relative = SafeRelativeName(entry.name);
            entry.compression = CompressionOf(folder);
            loaded.files.append(entry);
        }
        g_slist_free(files);
    }
    return true;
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
        info.Size = gcab_file_get_size(entry.file);
        const QDateTime stamp = CabinetDateTime(entry.file);
        info.DateTime = stamp.isValid() ? EncodeDateTime(stamp) : 0;
        info.Attributes = gcab_file_get_attributes(entry.file);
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
            error = QStringLiteral("\"%1\" is a link; nothing is extracted through it").arg(folder);
            return false;
        }
        if (!info.exists()) {
            if (!QDir().mkdir(folder)) {
                error = QStringLiteral("Cannot create the folder \"%1\"").arg(folder);
                return false;
            }
        } else if (!info.isDir()) {
            error = QStringLiteral("\"%1\" is a file, not a folder").arg(folder);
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
            lastError_ = QStringLiteral("The cabinet \"%1\" holds the unsafe name \"%2\"; nothing was extracted")
                             .arg(cabFile_, entry.name);
            return false;
        }
    }

    const QString target =
        QDir::cleanPath(QFileInfo(targetPath_.isEmpty() ? QDir::currentPath() : targetPath_).absoluteFilePath());
    if (!QDir().mkpath(target)) {
        lastError_ = QStringLiteral("Cannot create the folder \"%1\"").arg(target);
        return false;
    }
    QTemporaryDir staging(target + QStringLiteral("/.cab-XXXXXX"));
    if (!staging.isValid()) {
        lastError_ = QStringLiteral("Cannot create a working folder in \"%1\"").arg(target);
        return false;
    }

    struct Context
    {
        TCABFile *self;
        QString target;
        QHash<GCabFile *, qsizetype> index;
        QList<Loaded::File> *files;
        qsizetype current = -1;
        bool aborted = false;

        // The library asks for the next file only when the previous one is
        // complete.
        void FinishCurrent()
        {
            if (current >= 0 && self->OnDecompressProgress) {
                const Loaded::File &done = (*files)[current];
                const qint64 size = gcab_file_get_size(done.file);
                self->OnDecompressProgress(self, done.name, size, size);
            }
            current = -1;
        }
    } context{this, target, {}, &loaded.files};
    for (qsizetype i = 0; i < loaded.files.size(); ++i)
        context.index.insert(loaded.files[i].file, i);

    auto onFile = [](GCabFile *file, gpointer data) -> gboolean {
        Context &c = *static_cast<Context *>(data);
        if (c.aborted)
            return FALSE;
        try {
            c.FinishCurrent();
            const auto found = c.index.constFind(file);
            if (found == c.index.constEnd())
                return FALSE;
            Loaded::File &entry = (*c.files)[*found];
            const QString final = c.target + QLatin1Char('/') + entry.relative;
            const QFileInfo info(final);
            if (info.exists() || info.isSymLink()) {
                bool allow = true;
                if (c.self->OnOverWriteFile)
                    c.self->OnOverWriteFile(c.self, final, allow);
                if (!allow)
                    return FALSE;
            }
            gcab_file_set_extract_name(file, QFile::encodeName(entry.relative).constData());
            entry.extracted = true;
            c.current = *found;
            if (c.self->OnDecompressProgress)
                c.self->OnDecompressProgress(c.self, entry.name, 0, gcab_file_get_size(file));
            return TRUE;
        } catch (...) {
            // Nothing may unwind through the library.
            c.aborted = true;
            return FALSE;
        }
    };

    GError *raw = nullptr;
    GOwned<GFile> stagingFile(FileForPath(staging.path()));
    const bool ok =
        gcab_cabinet_extract_simple(loaded.cabinet.get(), stagingFile.get(), onFile, &context, nullptr, &raw);
    GErrorOwned error(raw);
    if (!ok || context.aborted) {
        lastError_ = context.aborted
                         ? QStringLiteral("Extracting \"%1\" was stopped").arg(cabFile_)
                         : QStringLiteral("The cabinet \"%1\" is damaged: %2").arg(cabFile_, ErrorMessage(raw));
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
        const QDateTime stamp = CabinetDateTime(entry.file);
        if (stamp.isValid()) {
            QFile file(target + QLatin1Char('/') + entry.relative);
            if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                file.setFileTime(stamp, QFileDevice::FileModificationTime);
        }
    }
    return true;
}

struct TCABFile::Building
{
    GOwned<GCabCabinet> cabinet;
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
        throw ECABFileError(6, QStringLiteral("%1: the folder does not exist").arg(cabFile_));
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
        throw ECABFileError(5, QStringLiteral("LZX folders are read but not written"));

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
            throw ECABFileError(2, QStringLiteral("%1 is larger than a cabinet can hold").arg(entry.Name));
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
        throw ECABFileError(6, QStringLiteral("The files are larger than one cabinet can hold"));

    GOwned<GCabCabinet> cabinet(gcab_cabinet_new());
    GCabFolder *folder =
        gcab_folder_new(compressionType_ == typMSZIP ? GCAB_COMPRESSION_MSZIP : GCAB_COMPRESSION_NONE);
    GError *raw = nullptr;
    const QDateTime built = QDateTime::currentDateTime();
    for (const Source &source : std::as_const(sources)) {
        GOwned<GCabFile> cabFile(source.data ? NewMemoryCabFile(source.name, *source.data)
                                             : NewDiskCabFile(source.name, source.path));
        guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
        if (!source.data && !QFileInfo(source.path).isWritable())
            attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
        if (!IsAscii(source.name))
            attributes |= GCAB_FILE_ATTRIBUTE_NAME_IS_UTF;
        gcab_file_set_attributes(cabFile.get(), attributes);
        GDateTime *stamp = CabinetStamp(source.data ? built : QFileInfo(source.path).lastModified());
        if (stamp) {
            gcab_file_set_date_time(cabFile.get(), stamp);
            g_date_time_unref(stamp);
        }
        if (!gcab_folder_add_file(folder, cabFile.get(), FALSE, nullptr, &raw)) {
            GErrorOwned error(raw);
            g_object_unref(folder);
            throw ECABFileError(1, QStringLiteral("%1: %2").arg(source.name, ErrorMessage(raw)));
        }
    }
    const bool added = gcab_cabinet_add_folder(cabinet.get(), folder, &raw);
    g_object_unref(folder);
    if (!added) {
        GErrorOwned error(raw);
        throw ECABFileError(3, ErrorMessage(raw));
    }

    building.cabinet = std::move(cabinet);
    building.total = total;
}

void TCABFile::Write(Building &building, QIODevice &device)
{
    GOwned<ZandrelDeviceStream> stream = NewDeviceStream(device);
    struct Context
    {
        TCABFile *self;
        qint64 total;
        qint64 done = 0;
        qint64 previous = 0;
        bool aborted = false;
    } context{this, building.total};
    auto onFile = [](GCabFile *file, gpointer data) -> gboolean {
        Context &c = *static_cast<Context *>(data);
        c.done += c.previous;
        c.previous = gcab_file_get_size(file);
        try {
            if (!c.aborted && c.self->OnCompressProgress)
                c.self->OnCompressProgress(c.self, c.done, c.total);
        } catch (...) {
            c.aborted = true;
        }
        return TRUE;
    };

    GError *raw = nullptr;
    const bool written = gcab_cabinet_write_simple(building.cabinet.get(), G_OUTPUT_STREAM(stream.get()), onFile,
                                                   &context, nullptr, &raw);
    GErrorOwned error(raw);
    if (context.aborted)
        throw ECABFileError(7);
    if (stream->refused)
        throw ECABFileError(6, ErrorMessage(raw));
    if (!written) {
        int code = 8;
        if (raw && raw->domain == G_IO_ERROR)
            code = raw->code == G_IO_ERROR_NO_SPACE ? 6 : 2;
        throw ECABFileError(code, ErrorMessage(raw));
    }
}
