// A message as a text file: its labelled block, a joined message's text,
// the proposed file name and the writers.

#include "services/messages/files/MessageSaveText.h"

#include "link/core/LocalFiles.h"
#include "link/core/TextEncoding.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "services/messages/phone/n7650msg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

constexpr QChar ParagraphSeparator(0x2029);
// The plain-text part kind of GetMimePartKind.
constexpr int PlainTextPartKind = 3;

// The value goes in as it is: a body of several lines simply runs on below its label, without a
// label or indent on the later lines.
void AddLine(QString &block, const char *label, const QString &value)
{
    block += QLatin1String(label) + QLatin1String(":\t") + value + QLatin1String("\r\n");
}

// The default stands for mail alone, because MessageTextBlock turns away every category but the
// three before it calls this.
QString CategoryText(int category)
{
    switch (category) {
    case mcShortMessage:
        return QStringLiteral("Short message");
    case mcMultimedia:
        return QStringLiteral("Multimedia message");
    default:
        return QStringLiteral("Email");
    }
}

// The date follows the locale's short form, but the time is fixed to 24 hours with seconds,
// whatever the locale prefers.
QString DateTimeText(TDateTime date, const QLocale &locale)
{
    const QDateTime when = DecodeDateTime(date);
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QStringLiteral("hh:mm:ss"));
}

qint64 SizeOf(const TMessageData &entry, const T7650Messages &messages, bool withLinked)
{
    // The sum is 64-bit so that adding joined parts does not overflow a 32-bit size. A linked id
    // that is not in the tree adds nothing: 100 bytes with linked parts of 60 and a missing one
    // gives 160.
    qint64 size = entry.Message.Size;
    if (withLinked) {
        for (qint32 id : entry.LinkedIds.Values()) {
            if (const TMessageData *linked = messages.FindEntry(id))
                size += linked->Message.Size;
        }
    }
    return size;
}

// The parts as the view lists them: attachments below the message and
// below its child folders.
QList<const TMessageData *> PartsOf(const TMessageData &entry, const T7650Messages &messages)
{
    // The search goes one folder deep, and a folder's attachments take the folder's place in the
    // order. Children A, folder (B, C), D give A, B, C, D; a folder inside that folder is not
    // entered.
    QList<const TMessageData *> parts;
    for (qint32 id : entry.Children.Values()) {
        const TMessageData *child = messages.FindEntry(id);
        if (!child)
            continue;
        if (child->Message.GetEntryKind() == mekAttachment) {
            parts.append(child);
        } else if (child->Message.GetEntryKind() == mekFolder) {
            for (qint32 partId : child->Children.Values()) {
                const TMessageData *part = messages.FindEntry(partId);
                if (part && part->Message.GetEntryKind() == mekAttachment)
                    parts.append(part);
            }
        }
    }
    return parts;
}

// Only the first plain-text part counts, even when it holds nothing.
bool MultimediaText(const TMessageData &entry, const T7650Messages &messages, const TPartBytes &partBytes,
                    QString &text)
{
    for (const TMessageData *part : PartsOf(entry, messages)) {
        if (part->Message.GetMimePartKind() != PlainTextPartKind)
            continue;
        // Without a reader function the part counts as empty. False leaves the text untouched, and
        // the block then has no Text line.
        const QByteArray bytes = partBytes ? partBytes(*part) : QByteArray();
        if (bytes.isEmpty())
            return false;
        text = DecodeSavedPartText(bytes);
        return true;
    }
    return false;
}

bool NeedsQuotes(const QString &item)
{
    for (QChar c : item) {
        // The comparison with a space also covers TAB, CR, LF and the other control characters
        // below it.
        if (c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    }
    return false;
}

} // namespace

// The linked bodies follow the entry's own in the order of LinkedIds, with nothing between them,
// since they are pieces of one text. An id that is not found is skipped without a mark in the
// text.
QString GetFullText(const TMessageData &entry, const T7650Messages &messages)
{
    QString text = entry.Message.Body;
    for (qint32 id : entry.LinkedIds.Values()) {
        if (const TMessageData *linked = messages.FindEntry(id))
            text += linked->Message.Body;
    }
    return text;
}

QString MessageTextBlock(const TMessageData &entry, const T7650Messages &messages, const TPartBytes &partBytes,
                         const TMessageTextBlockOptions &options)
{
    const TBasicMessage &m = entry.Message;
    const int category = m.GetCategory();
    // An empty result means that the entry has no text form, as with a folder; MessagesFileText
    // tests for it and neither writes nor counts such an entry.
    if (category != mcShortMessage && category != mcMultimedia && category != mcEmail)
        return QString();
    QString block;
    AddLine(block, "Message type", CategoryText(category));
    if (!m.From.isEmpty())
        AddLine(block, "From", m.From);
    // The three address lines are written even when their lists are empty, while From, Subject,
    // Details and Description appear only when they hold something.
    AddLine(block, "To", CommaText(m.ToList));
    AddLine(block, "Cc", CommaText(m.CcList));
    AddLine(block, "Bcc", CommaText(m.BccList));
    if (!m.Subject.isEmpty())
        AddLine(block, "Subject", m.Subject);
    if (!m.Details.isEmpty())
        AddLine(block, "Details", m.Details);
    if (!m.Description.isEmpty())
        AddLine(block, "Description", m.Description);
    AddLine(block, "Date/Time", DateTimeText(m.Date, options.Locale));
    AddLine(block, "Size", QString::number(SizeOf(entry, messages, options.SizeWithLinked)) + QLatin1String(" bytes"));
    if (category == mcMultimedia) {
        QString text;
        if (MultimediaText(entry, messages, partBytes, text))
            AddLine(block, "Text", text);
    } else {
        AddLine(block, "Text", GetFullText(entry, messages));
    }
    // Replacing in the finished block covers every field at once, the subject and description as
    // well as the text.
    block.replace(ParagraphSeparator, QLatin1Char(' '));
    return block;
}

// Each filter is a shown name and a pattern parted by "|", beside the extension without its dot.
// Plain text (3) offers two choices with the same pattern, so the extension alone cannot tell
// which was picked. A kind not listed gets all files and no extension.
TSaveFilter PartSaveFilter(int kind)
{
    switch (kind) {
    case 3:
        return {QCoreApplication::translate("T7650Messages", "Text (*.txt)|*.txt|Unicode text (*.txt)|*.txt"),
                QStringLiteral("txt")};
    case 4:
        return {QStringLiteral("HTML (*.html)|*.html"), QStringLiteral("html")};
    case 7:
        return {QStringLiteral("GIF (*.gif)|*.gif"), QStringLiteral("gif")};
    case 8:
        return {QStringLiteral("JPEG (*.jpg)|*.jpg"), QStringLiteral("jpg")};
    case 9:
        return {QStringLiteral("TIFF (*.tif)|*.tif"), QStringLiteral("tif")};
    case 10:
        return {QStringLiteral("PNG (*.png)|*.png"), QStringLiteral("png")};
    case 12:
        return {QStringLiteral("Bitmap (*.bmp)|*.bmp"), QStringLiteral("bmp")};
    case 13:
        return {QStringLiteral("WAVE (*.wav)|*.wav"), QStringLiteral("wav")};
    case 14:
        return {QStringLiteral("MIDI (*.mid)|*.mid"), QStringLiteral("mid")};
    case 15:
        return {QStringLiteral("Amr (*.amr)|*.amr"), QStringLiteral("amr")};
    case 16:
        return {QStringLiteral("Awb (*.awb)|*.awb"), QStringLiteral("awb")};
    case 17:
        return {QStringLiteral("Mp3 (*.mp3)|*.mp3"), QStringLiteral("mp3")};
    case 22:
        return {QStringLiteral("AVI (*.avi)|*.avi"), QStringLiteral("avi")};
    case 23:
        return {QStringLiteral("Ringtone (*.rt)|*.rt"), QStringLiteral("rt")};
    case 24:
        return {QStringLiteral("3GP (*.3gp)|*.3gp"), QStringLiteral("3gp")};
    default:
        return {QStringLiteral("All files (*.*)|*.*"), QStringLiteral("")};
    }
}

bool IsMediaPartKind(int partKind)
{
    // These are the kinds with a filter of their own in PartSaveFilter, less plain text (3) and
    // HTML (4). A new media kind has to be added in both places.
    static const int kinds[] = {7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 22, 23, 24};
    return std::find(std::begin(kinds), std::end(kinds), partKind) != std::end(kinds);
}

QString MessageBlockSeparator()
{
    // A block already ends with CR LF, so the leading one here leaves an empty line above the
    // rule.
    return QLatin1String("\r\n") + QString(78, QLatin1Char('=')) + QLatin1String("\r\n");
}

QString MessagesFileText(const QList<const TMessageData *> &list, const T7650Messages &messages,
                         const TPartBytes &partBytes, const TMessageTextBlockOptions &options, int *blocks,
                         const std::function<void(int done)> &step)
{
    QString text;
    int written = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (const TMessageData *entry = list.at(i)) {
            const QString block = MessageTextBlock(*entry, messages, partBytes, options);
            if (!block.isEmpty()) {
                text += block;
                if (i + 1 < list.size())
                    text += MessageBlockSeparator();
                ++written;
            }
        }
        // The step is told for every place in the list, also for a null entry or one without a
        // block, so progress reaches the list's size. The count in blocks takes only what was
        // written.
        if (step)
            step(int(i + 1));
    }
    if (blocks)
        *blocks = written;
    return text;
}

QString CommaText(const QStringList &items)
{
    // A lone empty item is written as two quotes to tell it from an empty list, which gives an
    // empty text.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        if (NeedsQuotes(item)) {
            QString quoted = item;
            // Quotes inside the item are doubled before the outer pair goes round it, or the outer
            // pair would be doubled too. The items a b, c"d and e become "a b","c""d",e.
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
        } else {
            parts.append(item);
        }
    }
    return parts.join(QLatin1Char(','));
}

QString DecodeSavedPartText(const QByteArray &bytes)
{
    // FF FE is the mark of little-endian UTF-16, and it is cut off before decoding. The bytes FF
    // FE 41 00 42 leave three, and 3 / 2 gives one character, "A". Bytes without the mark are read
    // in the ANSI code page.
    if (bytes.startsWith("\xFF\xFE")) {
        const QByteArray rest = bytes.mid(2);
        // An odd last byte is half a character: it is left out.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(rest.constData()), rest.size() / 2);
    }
    return Zandrel::AnsiCodec::toUnicode(bytes);
}

// Each character that Windows forbids in a name becomes one underscore, so the length stays the
// same. The slashes are among them: this is for a bare name, never for a whole path.
QString CleanFileName(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (QStringView(u"\"*/:<>?\\|").contains(c))
            c = QLatin1Char('_');
    }
    return clean;
}

QString StripNameSeparators(const QString &text)
{
    QString stripped = text;
    // These characters are removed, not replaced as in CleanFileName: "a;b/c" becomes "abc".
    stripped.remove(QRegularExpression(QStringLiteral("[,/;<>\\\\]")));
    return stripped;
}

QString MessageDateStamp(TDateTime date)
{
    // Dashes stand in the time where colons would be, so the stamp can go into a file name and
    // names with the same details sort by date.
    return QLatin1Char('{') + DecodeDateTime(date).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) + QLatin1Char('}');
}

QString MessageTextFileName(const QString &details, TDateTime date)
{
    // Details of "Re: hi?" give a name such as "Re_ hi_ {2003-05-07-14-03-09}.txt".
    return CleanFileName(CleanFileName(details) + QLatin1Char(' ') + MessageDateStamp(date) + QLatin1String(".txt"));
}

QByteArray SavedTextBytes(const QString &text)
{
    Zandrel::TTextEncodingChoice choice;
    // The choice must see the whole text before it is asked for the encoding, and the file's start
    // and its text must use the same one.
    choice.Add(text);
    const Zandrel::TTextEncoding encoding = choice.Encoding();
    return Zandrel::TextFileStart(encoding) + Zandrel::EncodedText(text, encoding);
}

// This writes straight to a device the caller has opened, without the whole-file replacement of
// WriteStringToFile, and it does not refuse an empty text.
bool WriteSavedText(QIODevice &device, const QString &text, QString *reason)
{
    return Zandrel::WriteAllTo(device, SavedTextBytes(text), reason);
}

bool WriteStringToFile(const QByteArray &bytes, const QString &fileName, TDateTime date, QString *reason)
{
    // Nothing to write or no name returns false with the reason left as it was, so a caller cannot
    // count on a reason for every failure. A date of 0 means none is known, and the file keeps the
    // time of its writing.
    if (bytes.isEmpty() || fileName.isEmpty())
        return false;
    const Zandrel::SaveResult result = Zandrel::SaveFileAtomically(
        fileName, [&bytes](QIODevice &device, QString *why) { return Zandrel::WriteAllTo(device, bytes, why); },
        reason);
    if (result != Zandrel::SaveResult::Saved)
        return false;
    // The file is whole already; a time that cannot be set costs only the
    // date shown beside it.
    if (date != 0)
        SetFileDateTime(fileName, date);
    return true;
}

bool WriteTextFile(const QString &text, const QString &fileName, TDateTime date, QString *reason)
{
    // The test is on the text, because the encoding's start bytes could make the bytes of an empty
    // text non-empty and so pass the check in WriteStringToFile.
    if (text.isEmpty())
        return false;
    return WriteStringToFile(SavedTextBytes(text), fileName, date, reason);
}
