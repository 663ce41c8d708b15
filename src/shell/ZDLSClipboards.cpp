/*
 * Turns contacts and calendar entries into blocks of record lines plus a tab-separated text, puts
 * both on the system clipboard, and builds new objects from such blocks. A copy makes the block
 * and the text first and then hands them over in a single QMimeData, so a failure before that
 * point leaves the clipboard alone. A paste fetches the block, splits it into lines and loads line
 * by line, so the position of a result tells which line it came from. The MIME types come from one
 * table of names indexed by the format enum; the origin of copied contacts travels as a second
 * block under a type derived from the contact name.
 */
#include "shell/ZDLSClipboards.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/core/RecordText.h"
#include "link/core/StrF.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// The enum value is the index here, so the order must follow TZDLSFormat: CalendarEvent is 2 and
// picks the third name. The MIME type is made from the name, so changing a string stops exchange
// with a running copy that uses the former one.
const char *const FormatNames[ZDLSFormatCount] = {
    "CF_ZDLS_PHONEBOOK_CONTACT", "CF_ZDLS_SMS_MESSAGE", "CF_ZDLS_CALENDAR_EVENT", "CF_ZDLS_GALLERY_ITEM",
    "CF_ZDLS_JAVA_ITEM",         "CF_ZDLS_MMS_MESSAGE", "CF_ZDLS_NOTES_ITEM",
};

constexpr char LineBreak[] = "\r\n";
const QString ValueSeparator = QStringLiteral("; ");

// The cast gives null both without an application object and with a plain QCoreApplication, where
// asking for the clipboard is not allowed. Callers must therefore test the result.
QClipboard *Clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The text rendition trims as wide text. The program once narrowed each
// value to the 8-bit code page to trim it, which turned every character
// beyond Windows-1252 (a Cyrillic or Greek name) into "?"; the Unicode
// rendition now keeps them.
QString Trimmed(const QString &text)
{
    return TrimControlsW(text);
}

// The value texts of every field of the kind, in field order and any
// location, joined with "; " and trimmed.
QString ValuesOfKind(const TSymbianPhonebookEntry &contact, TFieldKind kind)
{
    QStringList values;
    const TSymbianPhoneNumberList &fields = contact.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (field->GetKind() == kind)
            values.append(field->GetValueText());
    }
    // A field with an empty value still takes its place in the join: "1", "" and "2" give "1; ;
    // 2".
    return Trimmed(values.join(ValueSeparator));
}

// Puts the separator in only when both sides have text, so "a" with an empty second part stays "a"
// and gets no trailing "; ".
QString JoinPresent(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + ValueSeparator + second;
}

// The general, home and business addresses; the separators of missing ones
// go, as far as the removals reach. The trim comes before the removals, so
// a contact without any address keeps "; ;".
QString AddressColumn(const TSymbianPhonebookEntry &contact, const QString &oneLineAddresses)
{
    // All three parts are joined whether present or not, and the removals below then work on the
    // separators left over. With only a business address "B" the text is "; ; B", which the second
    // removal cuts to "B".
    QString column = Trimmed(contact.GetAddress(FieldLocation::General) + ValueSeparator +
                             contact.GetAddress(FieldLocation::Home) + ValueSeparator +
                             contact.GetAddress(FieldLocation::Business));
    column.replace(QLatin1String("; ; ; "), QString());
    column.replace(QLatin1String("; ; "), QString());
    column.replace(QLatin1String(";;;"), QString());
    return JoinPresent(column, oneLineAddresses);
}

QString DateAndTime(TDateTime value, const QLocale &locale)
{
    return locale.toString(DecodeDateTime(value), QLocale::ShortFormat);
}

// Contacts and calendar entries share this loop and differ only in `lineOf`. Null items are
// skipped as in the block functions, so text and block hold the same items in the same order.
template <typename Item, typename LineOf>
QString TextRendition(const QList<const Item *> &items, LineOf lineOf)
{
    QString text;
    for (const Item *item : items) {
        if (item)
            text += lineOf(item) + QLatin1String(LineBreak);
    }
    return text;
}

// A contact line is a contact record when its comma text carries the
// record's number; anything else would load as an empty contact.
bool IsContactRecord(const QByteArray &line)
{
    qint32 id = 0;
    // A contact line is decoded from Base64, while a calendar line is read as comma text directly.
    // Only the presence of a readable number counts; its value is not looked at.
    return TRecordText::FromBase64(line).ReadNumber("ID", &id);
}

// A line that cannot be loaded gives null instead of an exception, so one bad line costs one slot
// and the rest of the paste goes on.
std::unique_ptr<TSymbianPhonebookEntry> LoadContact(const QByteArray &line)
{
    if (!IsContactRecord(line))
        return nullptr;
    auto contact = std::make_unique<TSymbianPhonebookEntry>();
    try {
        contact->LoadFromString(line);
    } catch (const std::exception &) {
        return nullptr;
    }
    return contact;
}

// The calendar needs the type before it can make the object, so the record is read twice: here for
// "EntryType" alone, then in full by SetAsString.
std::unique_ptr<IClipboardCalendarEntry> LoadCalendarEntry(const QByteArray &line, IClipboardCalendar &calendar)
{
    qint32 entryType = 0;
    // Sets the type back to 0 whatever a failed read left in it.
    if (!TRecordText::FromCommaText(line).ReadNumber("EntryType", &entryType))
        entryType = 0;
    try {
        std::unique_ptr<IClipboardCalendarEntry> entry = calendar.CreateEntryByType(entryType);
        // An entry that refuses the record is destroyed at the end of this block, and the caller
        // gets null.
        if (entry && entry->SetAsString(line))
            return entry;
    } catch (const std::exception &) {
        TraceCaughtException("LoadCalendarEntry");
    }
    return nullptr;
}

} // namespace

QString ZDLSFormatName(TZDLSFormat format)
{
    // An enum can hold a number outside its named values; the check gives an empty name for those
    // instead of reading past the table.
    const int index = int(format);
    return index >= 0 && index < ZDLSFormatCount ? QLatin1String(FormatNames[index]) : QString();
}

QString ClipboardMimeType(const QString &formatName)
{
    return QLatin1String("application/x-") + formatName.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

TZDLSClipboards::TZDLSClipboards()
{
    // Appended in enum order, because Format() uses the enum value as the list index.
    for (int i = 0; i < ZDLSFormatCount; ++i)
        Formats.append(ClipboardMimeType(ZDLSFormatName(TZDLSFormat(i))));
}

const QString &TZDLSClipboards::Format(TZDLSFormat format) const
{
    // Needs a value from 0 to 6: at() has no fallback for others, unlike ZDLSFormatName.
    return Formats.at(int(format));
}

bool TZDLSClipboards::HasFormat(const QString &format) const
{
    const QClipboard *clipboard = Clipboard();
    const QMimeData *data = clipboard && !format.isEmpty() ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    return data && data->hasFormat(format);
}

bool TZDLSClipboards::PutData(const QString &format, const QByteArray &block, const QString &text)
{
    return PutBlocks({{format, block}}, text);
}

bool TZDLSClipboards::PutBlocks(const QList<std::pair<QString, QByteArray>> &blocks, const QString &text)
{
    QClipboard *clipboard = Clipboard();
    if (blocks.isEmpty() || !clipboard)
        return false;
    // Every block is checked before anything is allocated or set, so one empty block refuses the
    // whole copy and the former clipboard content survives.
    for (const auto &[format, block] : blocks) {
        if (format.isEmpty() || block.isEmpty())
            return false;
    }
    // The clipboard owns the data from here on.
    auto *data = new QMimeData;
    // All formats go into the same QMimeData because setMimeData replaces the entire content; one
    // call per block would leave only the last one.
    for (const auto &[format, block] : blocks)
        data->setData(format, block);
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

bool TZDLSClipboards::GetData(const QString &format, QByteArray *block) const
{
    const QClipboard *clipboard = Clipboard();
    // *block is written only after all tests have passed. On false it keeps what it held, so
    // callers must look at the result first.
    if (format.isEmpty() || !block || !clipboard)
        return false;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(format))
        return false;
    *block = data->data(format);
    return true;
}

bool TZDLSClipboards::CopyContacts(const QList<const TSymbianPhonebookEntry *> &contacts,
                                   const TClipboardContactsOrigin &origin)
{
    const QByteArray block = ContactsBlock(contacts);
    const QString text = TextRendition(contacts, [](const TSymbianPhonebookEntry *contact) {
        return ContactToText(contact);
    });
    // An empty list, or one with nothing but nulls, ends here and does not wipe the clipboard.
    if (block.isEmpty() || text.isEmpty())
        return false;
    // The origin block has at least its "Origin" line, so it is not empty even for a default
    // origin and PutBlocks does not refuse the contacts because of it.
    return PutBlocks({{PhonebookContactFormat(), block}, {ContactsOriginFormat(), ContactsOriginBlock(origin)}}, text);
}

bool TZDLSClipboards::PasteContacts(std::vector<std::unique_ptr<TSymbianPhonebookEntry>> *contacts,
                                    std::optional<TClipboardContactsOrigin> *origin) const
{
    if (!contacts)
        return false;
    // Both outputs are cleared before the clipboard is read, so a failed paste cannot leave
    // results of an earlier one.
    contacts->clear();
    if (origin)
        origin->reset();
    QByteArray block;
    if (!GetData(PhonebookContactFormat(), &block))
        return false;
    QByteArray originBlock;
    // A missing origin does not fail the paste; the optional just stays empty.
    if (origin && GetData(ContactsOriginFormat(), &originBlock))
        *origin = ContactsOriginFromBlock(originBlock);
    const QList<QByteArray> lines = BlockLines(block);
    if (lines.isEmpty())
        return false;
    // The slots start as null and are filled by line index. The result is true even when no line
    // could be loaded, so callers must test each pointer.
    contacts->resize(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            (*contacts)[size_t(i)] = LoadContact(lines.at(i));
    }
    return true;
}

bool TZDLSClipboards::CopyCalendarEntries(const QList<const IClipboardCalendarEntry *> &entries)
{
    const QByteArray block = CalendarBlock(entries);
    const QString text = TextRendition(entries, [](const IClipboardCalendarEntry *entry) {
        return CalendarEntryToText(entry);
    });
    if (block.isEmpty() || text.isEmpty())
        return false;
    return PutData(CalendarEventFormat(), block, text);
}

bool TZDLSClipboards::PasteCalendarEntries(std::vector<std::unique_ptr<IClipboardCalendarEntry>> *entries,
                                           IClipboardCalendar &calendar) const
{
    if (!entries)
        return false;
    entries->clear();
    QByteArray block;
    if (!GetData(CalendarEventFormat(), &block))
        return false;
    const QList<QByteArray> lines = BlockLines(block);
    if (lines.isEmpty())
        return false;
    // Slots match lines as in PasteContacts: an empty line, an unknown type or a refused record
    // leaves null at its index.
    entries->resize(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            (*entries)[size_t(i)] = LoadCalendarEntry(lines.at(i), calendar);
    }
    return true;
}

TZDLSClipboards &ZDLSClipboards()
{
    static TZDLSClipboards clipboards;
    return clipboards;
}

QByteArray ContactsBlock(const QList<const TSymbianPhonebookEntry *> &contacts)
{
    // BlockLines splits at any CR or LF, so a record must not contain a raw line break; one inside
    // would turn a single contact into two slots on paste.
    QByteArray block;
    for (const TSymbianPhonebookEntry *contact : contacts) {
        if (contact)
            block += contact->SaveToString() + LineBreak;
    }
    return block;
}

QByteArray CalendarBlock(const QList<const IClipboardCalendarEntry *> &entries)
{
    QByteArray block;
    for (const IClipboardCalendarEntry *entry : entries) {
        if (entry)
            block += entry->GetAsString() + LineBreak;
    }
    return block;
}

QString ContactsOriginFormat()
{
    // The suffix is added before the conversion, so it gets the same lower case and "-" as the
    // rest of the name.
    return ClipboardMimeType(ZDLSFormatName(TZDLSFormat::PhonebookContact) + QLatin1String("_ORIGIN"));
}

QByteArray ContactsOriginBlock(const TClipboardContactsOrigin &origin)
{
    // The first line says what the block is even when the phone has no IMEI
    // and no groups: an origin with nothing in it is still an origin.
    TRecordText head;
    head.AddFlag("Origin", true);
    head.Add("IMEI", origin.IMEI.toLatin1());
    QByteArray block = head.CommaText() + LineBreak;
    QList<qint32> ids = origin.GroupNames.keys();
    // QHash returns its keys in no fixed order; sorting makes equal origins give equal bytes.
    std::sort(ids.begin(), ids.end());
    for (const qint32 id : ids) {
        TRecordText group;
        group.AddNumber("ID", id);
        // Hex keeps group names with characters beyond the 8-bit range intact; HexToWideStr undoes
        // it on the way back.
        group.AddHex("Name", origin.GroupNames.value(id));
        block += group.CommaText() + LineBreak;
    }
    return block;
}

TClipboardContactsOrigin ContactsOriginFromBlock(const QByteArray &block)
{
    TClipboardContactsOrigin origin;
    for (const QByteArray &line : BlockLines(block)) {
        const TRecordText record = TRecordText::FromCommaText(line);
        qint32 id = 0;
        // Lines are told apart by their keys, not by their position. A group needs both a readable
        // id and a name, and when an id occurs twice the later name replaces the earlier one.
        if (record.Flag("Origin"))
            origin.IMEI = QString::fromLatin1(record.Value("IMEI"));
        else if (record.ReadNumber("ID", &id) && record.Has("Name"))
            origin.GroupNames.insert(id, HexToWideStr(record.ValueView("Name")));
    }
    return origin;
}

// Inner empty lines are kept, since pastes count slots by line: "A", CR LF, CR LF, "B" gives "A",
// "" and "B". For "A" with CR LF the size is 3; the line ends at 1, the next start is 3 and the
// loop stops without an extra line.
QList<QByteArray> BlockLines(const QByteArray &block)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = block.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && block.at(end) != '\r' && block.at(end) != '\n')
            ++end;
        lines.append(block.mid(start, end - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as another, empty line.
        if (end < size && block.at(end) == '\r' && end + 1 < size && block.at(end + 1) == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QString ContactToText(const TSymbianPhonebookEntry *contact, const QLocale &locale)
{
    if (!contact)
        return QString();
    const TSymbianPhonebookEntry &c = *contact;
    // A value of 0 or less counts as no birthday and leaves its column empty.
    const TDateTime birthday = c.GetBirthday();
    // Absent values stay in the list as empty texts, so the line has its ten TABs and a column
    // keeps its place when pasted into a table.
    const QStringList columns = {
        c.GetDisplayName(),
        ValuesOfKind(c, FieldKind::Telephone),
        JoinPresent(ValuesOfKind(c, FieldKind::Mobile), ValuesOfKind(c, FieldKind::Pager)),
        ValuesOfKind(c, FieldKind::Fax),
        birthday > 0 ? locale.toString(DatePart(birthday), QLocale::ShortFormat) : QString(),
        AddressColumn(c, ValuesOfKind(c, FieldKind::OneLineAddress)),
        ValuesOfKind(c, FieldKind::Email),
        ValuesOfKind(c, FieldKind::WebAddress),
        ValuesOfKind(c, FieldKind::Note),
        c.GetCompany(),
        c.GetJobTitle(),
    };
    return columns.join(QLatin1Char('\t'));
}

QString CalendarEntryKindName(int entryKind)
{
    static const char *const names[] = {"Meeting", "Memo", "Anniversary", "Appointment",
                                        "Reminder", "All day event", "Task"};
    // The mask drops the higher bits and also rules out a negative index: 0x86 becomes 6, "Task".
    // Values from 7 to 127 have no name and give an empty text.
    const int kind = entryKind & 0x7F;
    return kind < int(std::size(names)) ? QLatin1String(names[kind]) : QString();
}

QString CalendarEntryToText(const IClipboardCalendarEntry *entry, const QLocale &locale)
{
    if (!entry)
        return QString();
    const QStringList columns = {
        CalendarEntryKindName(entry->GetEntryKind()),
        Trimmed(entry->GetSubject()),
        Trimmed(entry->GetLocation()),
        DateAndTime(entry->GetDisplayDate(), locale),
        DateAndTime(entry->GetAlarmDateTime(), locale),
    };
    return columns.join(QLatin1Char('\t'));
}
