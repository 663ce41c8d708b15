// The icons of the applications: the frames of a native application's
// information file and the PNG a Java archive's manifest names.

#include "services/applications/n7650App.h"

#include "link/media/AppIcons.h"
#include "platform/ProgramModule.h"
#include "services/applications/JadParams.h"
#include "services/applications/JavaArchiveModule.h"

#include <QFileInfo>

namespace {

// The entry's bytes; false when the archive or the entry cannot be read, the
// entry is larger than `limit`, or the module is missing.
bool ReadEntry(const QString &archive, const QString &name, qint64 limit, QByteArray &bytes)
{
    // Static, so one module object serves every later call; the test of `read` below keeps a
    // missing function from being called.
    static const TProgramModule module(QStringLiteral("zandrel_zip"), {ReadZipEntrySymbol});
    const auto read = module.Function<TReadZipEntryFunction>(ReadZipEntrySymbol);
    return read && read(archive, name, limit, bytes);
}

bool HasExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must stand behind the last separator of either kind: "/icons/g.png" has an
    // extension, "/v1.2/g" has none. A missing separator gives -1, which any dot found exceeds.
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
    // The mask must exist as well: two frames give icon 0 and mask 1, four give 2 and 3, but one
    // frame lacks frame 1 and exactly three lack frame 3, so both of these end without an icon.
    if (iconFrame + 1 >= frames.size()) {
        app.Icon.clear();
        return;
    }
    app.Icon = frames[iconFrame];
    app.Mask = frames[iconFrame + 1];
}

void ReadMidletIcon(const QString &localFile, TOneApplication &app)
{
    QByteArray manifest;
    if (!ReadEntry(localFile, QStringLiteral("META-INF/manifest.mf"), MaxManifestBytes, manifest)) {
        app.Icon.clear();
        return;
    }
    QString text = QString::fromUtf8(manifest);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const TJadParams params = ParseJadParams(text.split(QLatin1Char('\n')));

    QString icon;
    // There is no break here, so the last of several such entries counts, whereas the MIDlet-1
    // search below stops at the first.
    for (const tJadParam &param : params)
        if (param.Name.toUpper() == QLatin1String("MIDLET-ICON"))
            icon = param.Value;
    // An empty name has no extension either, so a missing entry also leads to MIDlet-1. When that
    // has no second item, the name found so far is kept.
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
    // Entry names in a ZIP archive carry no leading separator, so "/g.png" has to be looked up as
    // "g.png". Only one separator is taken off.
    if (icon.startsWith(QLatin1Char('/')) || icon.startsWith(QLatin1Char('\\')))
        icon.remove(0, 1);

    // Cleared before the second read, so an icon that is unnamed or cannot be read leaves none
    // instead of the previous one.
    app.Icon.clear();
    QByteArray png;
    if (!icon.isEmpty() && ReadEntry(localFile, icon, MaxIconBytes, png))
        app.Icon = PngToBmp(png);
}
