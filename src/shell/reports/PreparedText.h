#pragma once
// Prepared pages as a plain text file: the page grid at one character per
// character, columns as wide as their longest line, no borders, a form feed
// between pages, no empty lines and no margin before the first column. Windows-1252 when
// every character fits, else UTF-8 behind a byte-order mark.

#include "shell/reports/PreparedPages.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The file's bytes.
QByteArray PreparedTextBytes(const TPreparedPages &pages);
// False, with the reason, when the device refused some of the bytes.
bool WritePreparedText(const TPreparedPages &pages, QIODevice &device, QString *error);
// The file is written whole or not at all: a failed write keeps the old one.
bool WritePreparedText(const TPreparedPages &pages, const QString &fileName, QString *error);
