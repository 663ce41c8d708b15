#pragma once
// The bytes of the text files written for people and other programs (CSV,
// plain text, XML, the windows' own text files): Windows-1252 when every
// character of the file has a form there, so the files read as those made
// elsewhere always have; else UTF-8 behind a byte-order mark, so that no
// character is narrowed to "?". The choice is made once per file, from a
// first pass over every text the file will hold.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

namespace Zandrel {

enum class TTextEncoding { Windows1252, Utf8 };

// Whether Windows-1252 holds every character of `text`.
bool FitsWindows1252(QStringView text);

// The first pass: every text the file will hold is added; the encoding is
// the file's.
class TTextEncodingChoice
{
public:
    void Add(QStringView text)
    {
        if (fits_ && !FitsWindows1252(text))
            fits_ = false;
    }
    TTextEncoding Encoding() const { return fits_ ? TTextEncoding::Windows1252 : TTextEncoding::Utf8; }

private:
    bool fits_ = true;
};

// What an XML or HTML declaration names: "windows-1252" or "UTF-8".
QString EncodingName(TTextEncoding encoding);
QByteArray EncodedText(QStringView text, TTextEncoding encoding);

// The bytes a text file in `encoding` starts with: the byte-order mark for
// UTF-8, none for Windows-1252.
QByteArray TextFileStart(TTextEncoding encoding);
// Starts a text file in `encoding`: the byte-order mark for UTF-8, nothing
// for Windows-1252. False with the device's error when it was refused.
bool WriteTextFileStart(QIODevice &device, TTextEncoding encoding);

} // namespace Zandrel
