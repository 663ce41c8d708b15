#pragma once
// Prepared pages as an RTF document through the table exporters' RTF
// writer: a table row per grid row with the column widths of the pages, bold
// and colour from each text's style, texts escaped by the writer's rules
// (non-ASCII beyond Windows-1252 as "\uN?"), no page breaks, the page header
// only once at the top, the title above the table as a paragraph, and
// "Kestar software" as the document's author.

#include "shell/reports/PreparedPages.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// False, with the reason, when there is nothing to write or the device
// refused some of the bytes.
bool WritePreparedRtf(const TPreparedPages &pages, QIODevice &device, QString *error);
// The file is written whole or not at all: a failed write keeps the old one.
bool WritePreparedRtf(const TPreparedPages &pages, const QString &fileName, QString *error);
