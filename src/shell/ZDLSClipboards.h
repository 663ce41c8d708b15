#pragma once
// TZDLSClipboards: the program's private clipboard formats. Contacts and
// calendar entries travel between the program's windows, and between two
// running copies of the program, as blocks of record lines under formats of
// their own; every copy also puts a readable text rendition beside the block,
// so that other programs receive plain text.
//
// A format is named as the program always named it ("CF_ZDLS_PHONEBOOK_
// CONTACT") and carried under a MIME type made from that name in one place
// ("application/x-cf-zdls-phonebook-contact"): the same name gives the same
// type in every process, which is what lets two copies exchange data.
//
// A block is 8-bit text in Windows-1252: per item its record line, then
// CR LF; no header, no terminating zero. The text rendition is one line per
// item, each followed by CR LF, as Unicode text.
//
// The clipboard needs a GUI application: without one every operation fails.
// User-interface thread only.

#include "link/core/DateTimeValue.h"
#include "link/core/Locales.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TSymbianPhonebookEntry;

// The registered formats, in the order the program registers them. Only the
// contact and the calendar formats carry data so far; the others are
// reserved so that their names stay taken.
enum class TZDLSFormat {
    PhonebookContact,
    SmsMessage,
    CalendarEvent,
    GalleryItem,
    JavaItem,
    MmsMessage,
    NotesItem,
};
inline constexpr int ZDLSFormatCount = 7;

// "CF_ZDLS_PHONEBOOK_CONTACT" and the like.
QString ZDLSFormatName(TZDLSFormat format);
// The MIME type a format name is carried under: "application/x-" and the
// name in lower case with "-" for "_".
QString ClipboardMimeType(const QString &formatName);

// Where copied contacts came from, carried beside their block under a type
// of its own ("application/x-cf-zdls-phonebook-contact-origin"): the phone's
// IMEI and the names of its caller groups by id, since a contact's record
// holds only the ids, which another phone gives to other groups. The block
// itself stays as it always was, so every copy of the program can paste it;
// a clipboard from a copy that wrote no origin has none.
struct TClipboardContactsOrigin
{
    QString IMEI;
    QHash<qint32, QString> GroupNames;
};

// What the clipboard reads of a calendar entry and loads into a new one.
// The calendar model implements it.
class IClipboardCalendarEntry
{
public:
    virtual ~IClipboardCalendarEntry() = default;

    // The entry's record: one line of Name=Value comma text (8-bit) that
    // holds "EntryType".
    virtual QByteArray GetAsString() const = 0;
    // Loads a record made by GetAsString; false when the entry cannot take
    // it.
    virtual bool SetAsString(const QByteArray &record) = 0;

    // The entry kind; its lower seven bits name it (0 meeting ... 6 task).
    virtual int GetEntryKind() const = 0;
    virtual QString GetSubject() const = 0;
    virtual QString GetLocation() const = 0;
    // The date the entry shows at (its start).
    virtual TDateTime GetDisplayDate() const = 0;
    virtual TDateTime GetAlarmDateTime() const = 0;
};

// What a calendar paste creates its entries with.
class IClipboardCalendar
{
public:
    virtual ~IClipboardCalendar() = default;

    // A new entry of the record's "EntryType"; null when the calendar has
    // none of that type.
    virtual std::unique_ptr<IClipboardCalendarEntry> CreateEntryByType(int entryType) = 0;
};

class TZDLSClipboards
{
public:
    // Registers the seven formats.
    TZDLSClipboards();

    // The MIME type of a registered format.
    const QString &Format(TZDLSFormat format) const;
    const QString &PhonebookContactFormat() const { return Format(TZDLSFormat::PhonebookContact); }
    const QString &CalendarEventFormat() const { return Format(TZDLSFormat::CalendarEvent); }

    // The clipboard holds data of the format.
    bool HasFormat(const QString &format) const;

    // Empties the clipboard and puts the block under the format and the
    // text as Unicode text. False, with the clipboard left as it was, for no
    // format, an empty block or no clipboard.
    bool PutData(const QString &format, const QByteArray &block, const QString &text);
    // The whole clipboard data of the format into *block (emptied first).
    // False for no format or block, no clipboard or no data of the format.
    bool GetData(const QString &format, QByteArray *block) const;

    // Copies the non-null contacts, in order, with where they came from.
    // False when there is nothing to copy or the clipboard refused.
    bool CopyContacts(const QList<const TSymbianPhonebookEntry *> &contacts,
                      const TClipboardContactsOrigin &origin = {});
    // One slot per block line, in order: a contact for every line that holds
    // a contact record, null for an empty line or one that is no record.
    // *contacts is emptied first; false when the clipboard holds no contacts
    // or no line. *origin, when asked for, is where they came from, or none.
    bool PasteContacts(std::vector<std::unique_ptr<TSymbianPhonebookEntry>> *contacts,
                       std::optional<TClipboardContactsOrigin> *origin = nullptr) const;

    // The same for calendar entries; the paste creates each entry through
    // `calendar` by the record's "EntryType" (0 when missing or no number).
    bool CopyCalendarEntries(const QList<const IClipboardCalendarEntry *> &entries);
    bool PasteCalendarEntries(std::vector<std::unique_ptr<IClipboardCalendarEntry>> *entries,
                              IClipboardCalendar &calendar) const;

private:
    // Puts every block under its format and the text as Unicode text.
    bool PutBlocks(const QList<std::pair<QString, QByteArray>> &blocks, const QString &text);

    QStringList Formats;
};

// The program's one instance, made on first use.
TZDLSClipboards &ZDLSClipboards();

// The blocks: per item its record line and CR LF.
QByteArray ContactsBlock(const QList<const TSymbianPhonebookEntry *> &contacts);
QByteArray CalendarBlock(const QList<const IClipboardCalendarEntry *> &entries);
// The origin's block: a record line "IMEI=..." and one "ID=...,Name=..." per
// group (the name as hex of its wide text), each with CR LF; and back. A
// line that is neither is passed over.
QByteArray ContactsOriginBlock(const TClipboardContactsOrigin &origin);
TClipboardContactsOrigin ContactsOriginFromBlock(const QByteArray &block);
// The MIME type the origin travels under.
QString ContactsOriginFormat();
// A block's lines: CR LF, CR or LF ends a line, and a block that ends with
// a line break has no empty line after it.
QList<QByteArray> BlockLines(const QByteArray &block);

// The text rendition's line of one contact (without the line break): eleven
// columns separated by TAB: display name; telephone; mobile and pager;
// fax; birthday as a short date; address and one-line addresses; e-mail;
// web address; note; company; job title. A null contact gives an empty text.
QString ContactToText(const TSymbianPhonebookEntry *contact, const QLocale &locale = UserLCID());
// Five columns: the entry kind's name; subject; location; display date;
// alarm; dates as date and time. A null entry gives an empty text.
QString CalendarEntryToText(const IClipboardCalendarEntry *entry, const QLocale &locale = UserLCID());
// The name of an entry kind (lower seven bits); empty for an unknown one.
QString CalendarEntryKindName(int entryKind);
