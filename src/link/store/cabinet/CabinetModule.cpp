// The module that links libgcab: one cabinet read, extracted or written.
// TCABFile (cabfiles.h) keeps the names, checks and error codes; this is
// only what the library does.

#include "link/store/CabinetModule.h"

#include <QFile>
#include <QHash>

#include <libgcab.h>

#include <memory>

namespace {

using namespace Zandrel;

// Owning pointers for the GLib objects used here.
struct GObjectUnref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
// Holds exactly one reference and adds none when it takes a pointer. It may only be given a
// pointer whose reference belongs to the caller, such as the result of a constructor; a borrowed
// pointer put here would be released once too often.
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

// Reads the error without taking it, so the caller's owning pointer must still be alive at the
// call. A null error gives a null string.
QString ErrorMessage(const GError *error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

// A GOutputStream over a QIODevice, so that libgcab writes a cabinet to any
// device. The library seeks: forward to where the data begins and back to
// the start for the header, so the device must allow seeking.
struct ZandrelDeviceStream
{
    // GObject treats a pointer to the instance as a pointer to its parent type, so this must stay
    // the first member.
    GOutputStream parent;
    // Borrowed: the device must outlive the stream.
    QIODevice *device;
    bool refused; // the device refused a write or a seek
};
struct ZandrelDeviceStreamClass
{
    GOutputStreamClass parent_class;
};

void zandrel_device_stream_seekable_init(GSeekableIface *iface);
// The macro builds the type from the names it is given: it expects zandrel_device_stream_init and
// zandrel_device_stream_class_init below, and the interface hook must be declared before it.
// Registering GSeekable is what lets the library find the stream seekable.
G_DEFINE_TYPE_WITH_CODE(ZandrelDeviceStream, zandrel_device_stream, G_TYPE_OUTPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, zandrel_device_stream_seekable_init))

ZandrelDeviceStream *DeviceStreamOf(gpointer stream)
{
    return G_TYPE_CHECK_INSTANCE_CAST(stream, zandrel_device_stream_get_type(), ZandrelDeviceStream);
}

// Records the refusal in the stream as well as in the GError, because WriteTo later needs to tell
// a failing target device from other I/O errors. It returns FALSE so that a seek can return its
// result directly; a write has to turn it into -1.
gboolean DeviceRefused(ZandrelDeviceStream *self, GError **error)
{
    self->refused = true;
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, self->device->errorString().toUtf8().constData());
    return FALSE;
}

// Passes on the count the device took, which may be short: 200 of 512 bytes is reported as 200.
// Taking nothing from a non-empty buffer counts as a refusal, since a result of 0 would look like
// a success that makes no progress. An empty write that gives 0 stays a success.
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

// Turns each seek into an absolute position before asking the device. At position 100, an offset
// of -40 from the current position becomes 60; with a size of 100, an offset of -120 from the end
// becomes -20 and is refused before the device is asked. G_SEEK_SET uses the offset as it is.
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

// The stream is unusable until the device is set here, as its init function leaves the pointer
// null. Dropping the stream closes it, but that leaves the device open.
GOwned<ZandrelDeviceStream> NewDeviceStream(QIODevice &device)
{
    GOwned<ZandrelDeviceStream> stream(
        DeviceStreamOf(g_object_new(zandrel_device_stream_get_type(), nullptr)));
    stream->device = &device;
    return stream;
}

// Returns a new reference that the caller must release.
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
    // The heap copy shares its bytes with the caller's array and keeps them alive after the caller
    // lets go. It is deleted by the callback when the last reference to the GBytes is dropped,
    // which may be long after this function returns.
    auto *held = new QByteArray(data);
    GBytes *bytes = g_bytes_new_with_free_func(held->constData(), gsize(held->size()),
                                               [](gpointer owner) { delete static_cast<QByteArray *>(owner); }, held);
    GCabFile *file = gcab_file_new_with_bytes(name.toUtf8().constData(), bytes);
    // Drops only this function's reference; the file keeps the bytes alive with its own.
    g_bytes_unref(bytes);
    return file;
}

// The cabinet stores local time as plain fields; libgcab hands them over as
// a UTC value with the same fields.
QDateTime CabinetDateTime(GCabFile *file)
{
    GDateTime *stamp = gcab_file_get_date_time(file);
    if (!stamp)
        return QDateTime();
    // Copies the fields without converting them. Treating the stamp as a real UTC moment would
    // shift each time by the zone's offset.
    const QDateTime result(QDate(g_date_time_get_year(stamp), g_date_time_get_month(stamp),
                                 g_date_time_get_day_of_month(stamp)),
                           QTime(g_date_time_get_hour(stamp), g_date_time_get_minute(stamp),
                                 g_date_time_get_second(stamp)),
                           Qt::LocalTime);
    g_date_time_unref(stamp);
    return result;
}

// The inverse of CabinetDateTime: converts to local time first, then labels those fields as UTC.
// In a zone two hours ahead, 12:00 UTC becomes 14:00 local and is stored as 14:00. Fractions of a
// second are dropped. An invalid time has no valid fields and gives null, which Add checks for.
GDateTime *CabinetStamp(const QDateTime &modified)
{
    const QDateTime local = modified.toLocalTime();
    return g_date_time_new_utc(local.date().year(), local.date().month(), local.date().day(),
                               local.time().hour(), local.time().minute(), local.time().second());
}

int CompressionOf(GCabFolder *folder)
{
    // The mask removes the bits that carry a method's parameters, so only the method is compared.
    // Every method other than none and MSZIP is reported as 2.
    switch (gcab_folder_get_comptype(folder) & GCAB_COMPRESSION_MASK) {
    case GCAB_COMPRESSION_NONE:
        return 0;
    case GCAB_COMPRESSION_MSZIP:
        return 1;
    default:
        return 2;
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

// An opened cabinet. Open fills both lists in step, so one number names the same entry in files
// and in members, and that number is what ExtractInto hands to its callback.
class TGcabReading : public ICabinetReading
{
public:
    GOwned<GCabCabinet> cabinet;
    QList<GCabFile *> files; // owned by the cabinet
    QList<TCabinetMember> members;

    const QList<TCabinetMember> &Members() const override { return members; }

    // Asks place for a name for each file and extracts under that name into the folder. An empty
    // name skips the file, as does a file that is not in the index. The error text is set only on
    // failure.
    bool ExtractInto(const QString &folder, const std::function<QString(int member)> &place,
                     QString &error, bool &damaged) override
    {
        damaged = false;
        // The library's callback is a plain C function with one data pointer, so the lambda
        // captures nothing and gets its state through this struct. It can live on the stack
        // because the extraction finishes before this method returns.
        struct Context
        {
            const std::function<QString(int)> *place;
            QHash<GCabFile *, int> index;
        } context{&place, {}};
        for (int i = 0; i < files.size(); ++i)
            context.index.insert(files[i], i);
        auto onFile = [](GCabFile *file, gpointer data) -> gboolean {
            Context &c = *static_cast<Context *>(data);
            const auto found = c.index.constFind(file);
            if (found == c.index.constEnd())
                return FALSE;
            QString name;
            try {
                name = (*c.place)(*found);
            } catch (...) {
                return FALSE; // nothing may unwind through the library
            }
            if (name.isEmpty())
                return FALSE;
            gcab_file_set_extract_name(file, QFile::encodeName(name).constData());
            return TRUE;
        };
        GError *raw = nullptr;
        GOwned<GFile> target(FileForPath(folder));
        const bool ok = gcab_cabinet_extract_simple(cabinet.get(), target.get(), onFile, &context, nullptr, &raw);
        GErrorOwned owned(raw);
        if (!ok) {
            error = ErrorMessage(raw);
            // The library's own errors are about the cabinet's bytes; the
            // others come from the files it writes.
            damaged = !raw || raw->domain == GCAB_ERROR;
        }
        return ok;
    }
};

// A cabinet being built around a single folder, whose compression is fixed at construction. Add
// puts files into the folder, Seal puts the folder into the cabinet, and WriteTo writes the
// cabinet; before Seal the cabinet has no folder and so no files.
class TGcabBuilding : public ICabinetBuilding
{
public:
    explicit TGcabBuilding(bool mszip)
        : cabinet_(gcab_cabinet_new()),
          folder_(gcab_folder_new(mszip ? GCAB_COMPRESSION_MSZIP : GCAB_COMPRESSION_NONE))
    {
    }

    bool Add(const TCabinetSource &source, QString &error) override
    {
        // In-memory data takes precedence: the path is used only when Data is null.
        GOwned<GCabFile> cabFile(source.Data ? NewMemoryCabFile(source.Name, *source.Data)
                                             : NewDiskCabFile(source.Name, source.Path));
        guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
        if (source.ReadOnly)
            attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
        // Tells readers that the name's bytes are UTF-8. A name with "é" (0xE9, above 0x7F) gets
        // the flag; a plain ASCII name reads the same either way and goes without it.
        if (!IsAscii(source.Name))
            attributes |= GCAB_FILE_ATTRIBUTE_NAME_IS_UTF;
        gcab_file_set_attributes(cabFile.get(), attributes);
        // Without a valid time, no stamp is set here.
        if (GDateTime *stamp = CabinetStamp(source.Stamp)) {
            gcab_file_set_date_time(cabFile.get(), stamp);
            g_date_time_unref(stamp);
        }
        GError *raw = nullptr;
        if (!gcab_folder_add_file(folder_.get(), cabFile.get(), FALSE, nullptr, &raw)) {
            GErrorOwned owned(raw);
            error = ErrorMessage(raw);
            return false;
        }
        // Numbers the files in the order they were added, from 0. This comes after the failure
        // return, so a refused file uses up no number. The key stays valid after cabFile releases
        // its reference, because the folder holds its own.
        index_.insert(cabFile.get(), int(index_.size()));
        return true;
    }

    bool Seal(QString &error) override
    {
        GError *raw = nullptr;
        const bool added = gcab_cabinet_add_folder(cabinet_.get(), folder_.get(), &raw);
        GErrorOwned owned(raw);
        if (!added)
            error = ErrorMessage(raw);
        return added;
    }

    // Returns 0 on success, 7 when onMember threw, 6 when the device refused or space ran out, 2
    // for another I/O error and 8 for the rest. The detail is empty when the library reported no
    // error.
    int WriteTo(QIODevice &device, const std::function<void(int member)> &onMember, QString &detail) override
    {
        GOwned<ZandrelDeviceStream> stream = NewDeviceStream(device);
        struct Context
        {
            const std::function<void(int)> *onMember;
            const QHash<GCabFile *, int> *index;
            bool aborted = false;
        } context{&onMember, &index_};
        auto onFile = [](GCabFile *file, gpointer data) -> gboolean {
            Context &c = *static_cast<Context *>(data);
            try {
                if (!c.aborted)
                    (*c.onMember)(c.index->value(file, -1));
            } catch (...) {
                c.aborted = true; // nothing may unwind through the library
            }
            // Writing goes on even after an exception; the flag only stops further calls to
            // onMember and decides the result afterwards.
            return TRUE;
        };
        GError *raw = nullptr;
        const bool written =
            gcab_cabinet_write_simple(cabinet_.get(), G_OUTPUT_STREAM(stream.get()), onFile, &context, nullptr, &raw);
        GErrorOwned owned(raw);
        detail = ErrorMessage(raw);
        // The order matters. An exception from onMember wins even if the cabinet was written in
        // full. The refusal comes next because DeviceRefused reports it as a general G_IO_ERROR,
        // which the test below would turn into 2.
        if (context.aborted)
            return 7;
        if (stream->refused)
            return 6;
        if (!written) {
            if (raw && raw->domain == G_IO_ERROR)
                return raw->code == G_IO_ERROR_NO_SPACE ? 6 : 2;
            return 8;
        }
        return 0;
    }

private:
    GOwned<GCabCabinet> cabinet_;
    GOwned<GCabFolder> folder_;
    QHash<GCabFile *, int> index_; // the folder holds the files
};

class TGcabLibrary : public ICabinetLibrary
{
public:
    // Sets why on every path and error only on failure. A file that cannot be opened is told apart
    // from one that opens but does not load as a cabinet.
    std::unique_ptr<ICabinetReading> Open(const QString &path, CabinetOpening &why, QString &error) override
    {
        GError *raw = nullptr;
        GOwned<GFile> file(FileForPath(path));
        GOwned<GFileInputStream> stream(g_file_read(file.get(), nullptr, &raw));
        GErrorOwned opened(raw);
        if (!stream) {
            why = CabinetOpening::NotOpened;
            error = ErrorMessage(raw);
            return nullptr;
        }
        auto reading = std::make_unique<TGcabReading>();
        reading->cabinet.reset(gcab_cabinet_new());
        // GLib expects an error location to be null on entry, so it is cleared before it is used
        // again.
        raw = nullptr;
        const bool ok = gcab_cabinet_load(reading->cabinet.get(), G_INPUT_STREAM(stream.get()), nullptr, &raw);
        GErrorOwned loaded(raw);
        if (!ok) {
            why = CabinetOpening::NotACabinet;
            error = ErrorMessage(raw);
            return nullptr;
        }
        GPtrArray *folders = gcab_cabinet_get_folders(reading->cabinet.get());
        // Numbering runs on across folders: with three files in the first and two in the second,
        // the second folder's files are 3 and 4. Compression belongs to the folder, so its files
        // all report the same value.
        for (guint i = 0; folders && i < folders->len; ++i) {
            GCabFolder *folder = static_cast<GCabFolder *>(g_ptr_array_index(folders, i));
            GSList *files = gcab_folder_get_files(folder);
            for (GSList *item = files; item; item = item->next) {
                GCabFile *member = static_cast<GCabFile *>(item->data);
                reading->files.append(member);
                // The name is kept as raw bytes; the attributes beside it say whether they are
                // UTF-8.
                reading->members.append({QByteArray(gcab_file_get_name(member)), gcab_file_get_size(member), CabinetDateTime(member),
                                         gcab_file_get_attributes(member), CompressionOf(folder)});
            }
            // Frees only the list's cells. The files belong to the cabinet and stay valid in
            // reading->files.
            g_slist_free(files);
        }
        why = CabinetOpening::Opened;
        return reading;
    }

    std::unique_ptr<ICabinetBuilding> Build(bool mszip) override { return std::make_unique<TGcabBuilding>(mszip); }
};

} // namespace

// Members carry the library's attribute bits unchanged, so the program's own constant must be the
// same bit; a mismatch stops the build.
static_assert(Zandrel::CabinetNameIsUtf8 == GCAB_FILE_ATTRIBUTE_NAME_IS_UTF);

// C linkage keeps the exported name unmangled, so it can be looked up by that name. The object is
// created on the first call and shared by all later ones; the caller must not delete it.
extern "C" Q_DECL_EXPORT Zandrel::ICabinetLibrary *ZandrelCabinetLibrary()
{
    static TGcabLibrary library;
    return &library;
}
