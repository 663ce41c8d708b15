#pragma once
// The message backup file (".qsb"): every entry of a phone's message tree,
// folders and attachments included, one line each in tree order. A line is
// 34 fields, each ended by a TAB, then CR LF; texts are the hex of their
// UCS-2 big-endian form so that TABs and line breaks in them never reach
// the file. It is the cache line of "Messages.dat" without the BIO uid, so
// the two files are not interchangeable. Dates are written with "."; a
// reader takes "," as well.
//
// The file is also the "Messages.qsb" inside a whole-phone backup.

#include <QIODevice>
#include <QString>

class T7650Messages;

// The lines of every entry to `device`; false with the device's reason when
// it refused a byte.
bool SaveMessagesBackup(const T7650Messages &messages, QIODevice &device, QString *error = nullptr);
// The file replaced whole (its folder made when missing); false with the
// reason when it could not be written, an older file then staying as it was.
bool SaveMessagesBackup(const T7650Messages &messages, const QString &fileName, QString *error = nullptr);
