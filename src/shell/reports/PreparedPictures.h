#pragma once
// Prepared pages as JPEG pictures, one file per page at 96 dpi: the first
// page under the chosen name, the next ones as "<name>_2.jpg",
// "<name>_3.jpg" and so on beside it.

#include "shell/reports/PreparedPages.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QIODevice;

// The screen resolution the pictures are drawn at.
inline constexpr int PreparedPictureDpi = 96;

QImage RenderPreparedPicture(const TPreparedPage &page);
// The file names of `count` pages: only the chosen name's file name gets
// the suffix, before its extension; its folder stays as given.
QStringList PreparedPictureNames(const QString &fileName, qsizetype count);

// One page as JPEG; false, with the reason, when it could not be written.
bool WritePreparedPicture(const TPreparedPage &page, QIODevice &device, QString *error);
// Every page under PreparedPictureNames. The files are replaced only when
// every page was written: a failure keeps the files of those names from
// before, and leaves no new one behind.
bool WritePreparedPictures(const TPreparedPages &pages, const QString &fileName, QString *error);
