// The icons of the applications: the frames of a native application's
// information file and the PNG a Java archive's manifest names.

#include "services/applications/n7650App.h"

#include "services/applications/JadParams.h"

#include "link/media/AppIcons.h"

#include <QFile>
#include <QFileInfo>

#include <unzip.h>

#include <memory>

namespace {

struct TZipCloser
{
    void operator()(void *zip) const { unzClose(zip); }
};
using TZip = std::unique_ptr<void, TZipCloser>;

// The entry's bytes; false when the archive lacks it, it claims or expands
// to more than `limit` bytes, or it cannot be read.
bool ReadEntry(unzFile zip, const QString &name, qint64 limit, QByteArray &bytes)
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

bool HasExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot > name.lastIndexOf(QLatin1Char('/')) && dot > name.lastIndexOf(QLatin1Char('\\'));
}

} // namespace

void ReadAifIcon(const QString &localFile, TOneApplication &app)
{
    if (!QFileInfo::exists(localFile))
        return;
    const QList<QByteArray> frames = MbmFramesToBmp(localFile);
    app.Mask.clear();
    if (frames.isEmpty())
        return;
    const qsizetype iconFrame = frames.size() >= 3 ? 2 : 0;
    if (iconFrame + 1 >= frames.size()) {
        app.Icon.clear();
        return;
    }
    app.Icon = frames[iconFrame];
    app.Mask = frames[iconFrame + 1];
}

void ReadMidletIcon(const QString &localFile, TOneApplication &app)
{
    const TZip zip(unzOpen64(QFile::encodeName(localFile).constData()));
    if (!zip) {
        app.Icon.clear();
        return;
    }
    QByteArray manifest;
    if (!ReadEntry(zip.get(), QStringLiteral("META-INF/manifest.mf"), MaxManifestBytes, manifest)) {
        app.Icon.clear();
        return;
    }
    QString text = QString::fromUtf8(manifest);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const TJadParams params = ParseJadParams(text.split(QLatin1Char('\n')));

    QString icon;
    for (const tJadParam &param : params)
        if (param.Name.toUpper() == QLatin1String("MIDLET-ICON"))
            icon = param.Value;
    if (!HasExtension(icon)) {
        for (const tJadParam &param : params) {
            if (param.Name.toUpper() == QLatin1String("MIDLET-1")) {
                const QString item = GetCommaItem(param.Value, 1);
                if (!item.isEmpty())
                    icon = item;
                break;
            }
        }
    }
    if (icon.startsWith(QLatin1Char('/')) || icon.startsWith(QLatin1Char('\\')))
        icon.remove(0, 1);

    app.Icon.clear();
    QByteArray png;
    if (!icon.isEmpty() && ReadEntry(zip.get(), icon, MaxIconBytes, png))
        app.Icon = PngToBmp(png);
}
