#pragma once
// A message as a text file for people: the block of labelled lines that
// "Save current message", the single-file and separate-file saves and the
// editor's "Save to file" write, the file name proposed for it, and the
// writers every message save goes through. Widget-free.
//
// The file text is Windows-1252 when every character fits, else UTF-8 behind
// a byte-order mark; every file is replaced whole or not at all and then
// carries the message's date as its modification time.

#include "link/core/DateTimeValue.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class T7650Messages;
class TMessageData;

// The loaded bytes of a part (a child entry of a multimedia message); empty
// when it has none.
using TPartBytes = std::function<QByteArray(const TMessageData &part)>;

struct TMessageTextBlockOptions
{
    // The editor's "Size" counts the messages joined to this one as well;
    // the window's shows the message's own size.
    bool SizeWithLinked = false;
    // Dates as the user's locale writes them; tests pin one.
    QLocale Locale;
};

// The message's body followed by those of the messages joined to it, in
// their order; ids without an entry are skipped.
QString GetFullText(const TMessageData &entry, const T7650Messages &messages);

// The labelled lines of a short message, multimedia message or e-mail, each
// ending in CR LF, with the phone's paragraph separators made blanks; empty
// for any other kind of entry.
QString MessageTextBlock(const TMessageData &entry, const T7650Messages &messages, const TPartBytes &partBytes,
                         const TMessageTextBlockOptions &options = {});

// What stands between two blocks of a file holding several messages.
QString MessageBlockSeparator();

// The text of one file holding the listed entries in order: the block of
// each text message, followed by the separator unless the entry is the last
// of the list. Other entries add nothing; `blocks` counts those that did.
// `step` (when set) hears the number of entries done after each one.
QString MessagesFileText(const QList<const TMessageData *> &list, const T7650Messages &messages,
                         const TPartBytes &partBytes, const TMessageTextBlockOptions &options = {},
                         int *blocks = nullptr, const std::function<void(int done)> &step = {});

// The items joined by ","; an item holding a blank or a control character,
// a double quote or a comma in double quotes with inner quotes doubled; one
// empty item alone as "".
QString CommaText(const QStringList &items);

// The text of a saved text part: after FF FE little-endian UTF-16, else the
// 8-bit code page.
QString DecodeSavedPartText(const QByteArray &bytes);

// `text` with each of " * / : < > ? \ | made "_".
QString CleanFileName(const QString &text);
// The same rule under the editor's name for it.
inline QString SanitizeFileName(const QString &text)
{
    return CleanFileName(text);
}
// `text` without the characters that separate names in an address list:
// , / ; < > and backslash.
QString StripNameSeparators(const QString &text);

// "{yyyy-MM-dd-hh-mm-ss}" of the message date.
QString MessageDateStamp(TDateTime date);
// "<cleaned details> {date}.txt", the name a message is proposed under.
QString MessageTextFileName(const QString &details, TDateTime date);

// The save dialog's filter ("Text|*.a|...") and default extension (without
// the dot; none for "All files") for a part kind of GetMimePartKind.
struct TSaveFilter
{
    QString Filter;
    QString DefaultExt;
};
TSaveFilter PartSaveFilter(int partKind);
// Whether the kind has a file type of its own (pictures, sounds, videos,
// ringing tones), not text or HTML.
bool IsMediaPartKind(int partKind);

// The bytes of a text file holding `text`.
QByteArray SavedTextBytes(const QString &text);
// Writes those bytes; false with the device's reason when it took fewer.
bool WriteSavedText(QIODevice &device, const QString &text, QString *reason = nullptr);

// Replaces `fileName` whole with `bytes`, then gives it `date` (when not 0)
// as its modification time. False, leaving any old file as it was, when the
// bytes or the name are empty or the file cannot be written.
bool WriteStringToFile(const QByteArray &bytes, const QString &fileName, TDateTime date = 0,
                       QString *reason = nullptr);
// The same for a text file.
bool WriteTextFile(const QString &text, const QString &fileName, TDateTime date = 0, QString *reason = nullptr);
