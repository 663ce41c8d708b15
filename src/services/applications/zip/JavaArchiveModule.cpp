// The module that links minizip: one entry of a Java archive.

#include "services/applications/JavaArchiveModule.h"

#include <QFile>

#include <unzip.h>

#include <memory>

namespace {

struct TModuleZipCloser
{
    void operator()(void *zip) const { unzClose(zip); }
};
using TModuleZip = std::unique_ptr<void, TModuleZipCloser>;

bool ReadModuleZipEntry(unzFile zip, const QString &name, qint64 limit, QByteArray &bytes)
{
    // Entry names are compared without regard to case: archives differ in
    // the case of "META-INF/MANIFEST.MF".
    if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK)
        return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > quint64(limit))
        return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    // The size in the directory is the archive's word: read no more than the
    // limit and one byte, whatever it says.
    bytes.resize(qsizetype(limit) + 1);
    qsizetype got = 0;
    int n = 0;
    while (got < bytes.size() && (n = unzReadCurrentFile(zip, bytes.data() + got, unsigned(bytes.size() - got))) > 0)
        got += n;
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    if (n < 0 || got > limit || (!closed && got < bytes.size()))
        return false;
    bytes.truncate(got);
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT bool ZandrelReadZipEntry(const QString &archive, const QString &name, qint64 limit,
                                                  QByteArray &bytes)
{
    const TModuleZip zip(unzOpen64(QFile::encodeName(archive).constData()));
    return zip && ReadModuleZipEntry(zip.get(), name, limit, bytes);
}
