#pragma once
// The text files of the data folder that people edit by hand ("Codes.txt",
// "LongWords.txt"). Files made elsewhere are Windows-1252; files edited since
// may be UTF-8. They are read as UTF-8 when they carry the byte-order mark or
// are valid UTF-8, else as Windows-1252, and written in Windows-1252 while
// every character fits (so older readers still read them), else as UTF-8
// behind the mark.

#include <QByteArray>
#include <QString>
#include <QStringList>

QString DecodeDataText(const QByteArray &bytes);
// Never narrows a character to "?": a text Windows-1252 cannot hold, or
// whose Windows-1252 bytes would read back as something else, is UTF-8.
QByteArray EncodeDataText(const QString &text);

// The lines of a text, split at CR LF, LF or CR; a final line break starts
// no empty last line.
QStringList DataTextLines(const QString &text);
