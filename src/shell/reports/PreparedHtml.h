#pragma once
// Prepared pages as one HTML file in UTF-8: the page grid as a table a page,
// with fixed column widths, no background, not centred, no empty rows and
// every text escaped; bold, colour and alignment follow each text's style.

#include "shell/reports/PreparedPages.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The file's bytes; `title` names the document.
QByteArray PreparedHtmlBytes(const TPreparedPages &pages, const QString &title);
// False, with the reason, when there is nothing to write or the device
// refused some of the bytes.
bool WritePreparedHtml(const TPreparedPages &pages, const QString &title, QIODevice &device, QString *error);
// The file is written whole or not at all: a failed write keeps the old one.
bool WritePreparedHtml(const TPreparedPages &pages, const QString &title, const QString &fileName, QString *error);
