#pragma once
// The calendar window's own export files, written line by line: HTML,
// tab-separated text, fixed-width text and CSV (the window holds the
// commands). Each file is made whole in memory and then written; the path
// form saves atomically, so a failed write keeps the old file. The bytes are
// Windows-1252 when every character of the file fits, else UTF-8 behind a
// byte-order mark (the HTML file says which).

#include "services/calendar/files/CalendarExportCells.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

enum class TCalendarFileKind { HTML, TextTab, TextFixed, CSV };

// What the files' title and header lines name.
struct TCalendarFileInfo
{
    // The phone's alias and model name: the HTML title.
    QString Alias;
    QString Model;
    // The product's web address.
    QString BaseUrl;
};

// The whole file.
QByteArray CalendarFileBytes(TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                             const TCalendarFileInfo &info);

// Writes the file to an open device; false with the device's reason in
// `error`.
bool WriteCalendarFile(QIODevice &device, TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                       const TCalendarFileInfo &info, QString *error);
// Saves the file atomically; false with the reason in `error`, the old file
// left whole.
bool SaveCalendarFile(const QString &fileName, TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                      const TCalendarFileInfo &info, QString *error);
