#include "shell/reports/PreparedPictures.h"

#include "shell/reports/PageRenderer.h"

#include "platform/FileBatch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace {

constexpr qreal PictureMmPerInch = 25.4;

bool SetPictureError(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QImage RenderPreparedPicture(const TPreparedPage &page)
{
    return RenderPreparedPageImage(page, PreparedPictureDpi / PictureMmPerInch);
}

QStringList PreparedPictureNames(const QString &fileName, qsizetype count)
{
    QStringList names;
    if (count <= 0)
        return names;
    names.append(fileName);
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype split = dot > slash ? dot : fileName.size();
    for (qsizetype page = 2; page <= count; ++page)
        names.append(fileName.left(split) + QLatin1Char('_') + QString::number(page) + fileName.mid(split));
    return names;
}

bool WritePreparedPicture(const TPreparedPage &page, QIODevice &device, QString *error)
{
    // QImageWriter does not tell every refused write, so the picture is
    // made in memory and written in one checked step.
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    QImageWriter writer(&picture, "jpeg");
    if (!writer.write(RenderPreparedPicture(page)))
        return SetPictureError(error, writer.errorString());
    const QByteArray &bytes = picture.data();
    if (device.write(bytes) != bytes.size())
        return SetPictureError(error,
                               device.errorString().isEmpty()
                                   ? QCoreApplication::translate("ReportOutput", "the picture could not be written")
                                   : device.errorString());
    return true;
}

bool WritePreparedPictures(const TPreparedPages &pages, const QString &fileName, QString *error)
{
    if (pages.IsEmpty())
        return SetPictureError(error, QCoreApplication::translate("ReportOutput", "the report has no pages"));
    const QStringList names = PreparedPictureNames(fileName, pages.Pages.size());
    // Every page goes to its temporary file first; only when all are
    // written are they renamed into place, so a full disk on page n changes
    // no file.
    Zandrel::TFileBatch batch;
    for (qsizetype index = 0; index < names.size(); ++index) {
        QByteArray bytes;
        QBuffer picture(&bytes);
        picture.open(QIODevice::WriteOnly);
        QString why;
        if (!WritePreparedPicture(pages.Pages.at(index), picture, &why) || !batch.Write(names.at(index), bytes, &why))
            return SetPictureError(error, names.at(index) + QStringLiteral(": ") + why);
    }
    // A rename that fails now (rare: the data is written) removes the
    // pictures of this run that were new, and keeps those it replaced
    // rather than losing both.
    QStringList made;
    for (const QString &name : names) {
        if (!QFileInfo(name).exists() && !QFileInfo(name).isSymLink())
            made.append(name);
    }
    QString why;
    if (!batch.Commit(&why)) {
        for (const QString &newName : std::as_const(made))
            QFile::remove(newName);
        return SetPictureError(error, why);
    }
    return true;
}
