/*
 * Turns a picture file into a multi-bitmap file of the wanted size: the picture is loaded, shrunk
 * if it is too large, then written as two equal bitmaps. Each failure on the way ends in an empty
 * path.
 */
#include "link/media/WallpaperFiles.h"

#include "link/core/TraceLog.h"
#include "link/media/MbmWriter.h"
#include "link/media/PictureFiles.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFileInfo>

QImage PrepareWallpaperBitmap(const QImage &picture, const QSize &size)
{
    if (picture.isNull())
        return {};
    // Both sides have to fit. For 176 x 131, a 200 x 100 picture is too wide and becomes 176 x
    // 131, so its height even grows.
    if (picture.width() <= size.width() && picture.height() <= size.height())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString MakeWallpaperData(const QString &picturePath, const QSize &size, const QString &fileName)
{
    if (picturePath.isEmpty() || !QFileInfo::exists(picturePath))
        return {};
    QImage picture;
    if (!LoadBitmapFromFile(picture, picturePath))
        return {};
    const QImage bitmap = PrepareWallpaperBitmap(picture, size);
    const QString folder = Zandrel::ProgramPath(QStringLiteral("Data"));
    QString error;
    const QString path = QDir(folder).filePath(fileName);
    if (!QDir().mkpath(folder) || !WriteMbmColor16(path, {bitmap, bitmap}, &error)) {
        CallLogger.Log(QStringLiteral("GalleryForm.MakeWallpaperData - ") + path + QStringLiteral(": ") + error);
        return {};
    }
    return path;
}

