#pragma once
// Prepared pages as a one-sheet workbook (.xls) through the table
// exporters' sheet writer: a row per grid row and no empty rows, a column
// per grid column, no page breaks, the page header only once at the top.
// A column whose every text is a whole number holds numbers, the others
// labels. The sheet writer chooses the form: the early one while every
// text fits Windows-1252, else Excel 97 with 16-bit texts, so no character
// is narrowed. The format shades cells only through formats, so
// backgrounds are left out.

#include "shell/reports/PreparedPages.h"

#include <QString>

class QIODevice;

// False, with the reason, when there is nothing to write or the device
// refused some of the bytes.
bool WritePreparedSheet(const TPreparedPages &pages, QIODevice &device, QString *error);
// The file is written whole or not at all: a failed write keeps the old one.
bool WritePreparedSheet(const TPreparedPages &pages, const QString &fileName, QString *error);
