// The row writers of the structured export, one per section: the column
// titles and code tables, and each item's cells and XML elements. The codes
// of the XML file are fixed English texts that other programs read; the
// column titles and value words follow the user-interface language.

#include "exchange/reports/StructuredExport.h"

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExporter.h"
#include "link/core/DateTimeValue.h"
#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/log/n7650log.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// A column's title in the language in use; every caller names its source
// text with QT_TRANSLATE_NOOP so that the translation tool finds it. The code
// tables' titles and the attributes are the file's own names and stay.
QString ColumnTitle(const char *source)
{
    // The context name must be the same as in the QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing and the English source text is shown.
    return QCoreApplication::translate("StructuredExport", source);
}

// Appends without clearing, so a row writer can add further titles after it, as CalendarRow does
// for its joined date columns.
void SetTitles(TStructuredCells &values, std::initializer_list<const char *> titles)
{
    for (const char *title : titles)
        values.append({ColumnTitle(title), {}, false});
}

// With HasLines false the HTML table shows the text as one piece; contact cells are built by hand
// in ContactRow because they need their lines.
void AddCell(TStructuredCells &values, const QString &text)
{
    values.append({text, {}, false});
}

// Needs a cursor in the context, which holds during an export because the section writers return
// early without one. The value starts out invalid, so a field the cursor leaves unset reads as an
// empty text, 0 or false.
QVariant CursorValue(const TStructuredRowContext &context, const void *item, int field)
{
    QVariant value;
    context.Cursor->GetValue(item, field, value);
    return value;
}

QString CursorText(const TStructuredRowContext &context, const void *item, int field)
{
    return CursorValue(context, item, field).toString();
}

// Also gives 0 when the value cannot be converted, so 0 may mean a missing value as well as code
// 0. Sizes are read with toLongLong() instead, as they may not fit an int.
int CursorInt(const TStructuredRowContext &context, const void *item, int field)
{
    return CursorValue(context, item, field).toInt();
}

// Plain digits without the locale's grouping, so that other programs can read them back. A bool
// passed in comes out as 1 or 0.
QString Number(qint64 value)
{
    return QString::number(value);
}

// Fixed English words, in the cells as well as in the attributes; they do not follow the interface
// language.
QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// One element per code: <element Value="n" Title="text"/>.
void AddCodeTable(TStructuredFields &fields, const char *element, std::initializer_list<const char *> titles)
{
    // A title's position is its code: in {"In", "Out", "Miss", "Unknown"} the title "Miss" gets
    // the value 2. Inserting or moving a title therefore changes the meaning of every code after
    // it.
    int code = 0;
    for (const char *title : titles) {
        AddFieldEntry(fields, QString::fromLatin1(element),
                      {AttributeLine(QStringLiteral("Value"), Number(code)),
                       AttributeLine(QStringLiteral("Title"), QString::fromLatin1(title))});
        ++code;
    }
}

// ---- call log ----------------------------------------------------------------------------

void LogRow(const TStructuredRowContext &, const void *item, TStructuredCells &values,
            TStructuredFields *fields)
{
    // The section writers hand in the same lists for every row, so both are emptied before
    // anything else, including on the title call.
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        // Titles and cells are matched by position alone, so this order must stay the same as that
        // of the AddCell calls below.
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Type"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Direction"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Number"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Remote party"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Subject"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Event date / time"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Duration")});
        if (fields) {
            // The positions must agree with the numbers written into each record's EventType and
            // Direction attributes. A record with EventType="5" is explained by the sixth title,
            // "SMSCall".
            AddCodeTable(*fields, "EventType",
                         {"Unknown", "VoiceCall", "DataCall", "FaxCall", "WiFi", "SMSCall", "EmailCall", "TaskEvent",
                          "GPRS/EDGE", "RoamingVoice"});
            AddCodeTable(*fields, "Direction", {"In", "Out", "Miss", "Unknown"});
        }
        return;
    }
    // Nothing checks the item's type; the cast holds only as long as this writer is paired with
    // the cursor whose items are log records.
    const auto &event = *static_cast<const TLogEventRecord *>(item);
    // Time and detail are worked out once and used for both the cells and the element, so the
    // formats agree on them.
    const QString when = StructuredDateTimeText(DecodeDateTime(event.Time));
    const QString detail = LogEventDetailText(event);
    AddCell(values, GetCL_Type(event.EventType));
    AddCell(values, GetCL_Direction(event.GetDirection()));
    AddCell(values, event.Number);
    AddCell(values, event.Party);
    AddCell(values, detail);
    AddCell(values, when);
    // The cell carries a unit for the reader and the attribute below the bare number: 75 becomes
    // "75 seconds" here and Duration="75" there.
    AddCell(values, Number(event.Duration) + QStringLiteral(" seconds"));
    if (fields) {
        // The detail text is the element's content, so an event without one is written as an
        // element with attributes only.
        AddFieldEntry(*fields, detail,
                      {AttributeLine(QStringLiteral("EventType"), Number(event.EventType)),
                       AttributeLine(QStringLiteral("Direction"), Number(event.GetDirection())),
                       AttributeLine(QStringLiteral("Number"), event.Number),
                       AttributeLine(QStringLiteral("RemoteParty"), event.Party),
                       AttributeLine(QStringLiteral("Status"), event.DirectionText),
                       AttributeLine(QStringLiteral("DateTime"), when),
                       AttributeLine(QStringLiteral("Duration"), Number(event.Duration))});
    }
}

// ---- applications ------------------------------------------------------------------------

void ApplicationRow(const TStructuredRowContext &context, const void *item, TStructuredCells &values,
                    TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Type"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Storage"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Title"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Size")});
        if (fields) {
            // Each record stores the bare numbers in its Storage and Kind attributes, and these
            // tables are what gives them a meaning in the file.
            AddCodeTable(*fields, "Storage", {"Unknown", "Mobile", "Disk", "Flash", "ROM"});
            AddCodeTable(*fields, "Kind", {"Java", "Sis", "Unknwon"});
        }
        return;
    }
    // The cursor's fields: storage, kind, title, size (negative when a file
    // of the application is missing).
    const int storage = CursorInt(context, item, 0);
    // The item itself is never looked into here, only handed back to the cursor, so the field
    // numbers are the link to the cursor and must follow its order.
    const int kind = CursorInt(context, item, 1);
    const QString title = CursorText(context, item, 2);
    // Read as 64 bits, so a size above 2147483647 bytes is kept whole.
    const qint64 size = CursorValue(context, item, 3).toLongLong();
    // The kind comes before the storage, as in the titles, although the cursor numbers them the
    // other way round.
    AddCell(values, GetAM_Kind(kind));
    AddCell(values, GetAm_Storage(storage));
    AddCell(values, title);
    AddCell(values, FormatFileSize(size));
    if (fields) {
        // The element has no text of its own; the title travels as an attribute like the other
        // values.
        AddFieldEntry(*fields, QString(),
                      {AttributeLine(QStringLiteral("Kind"), Number(kind)),
                       AttributeLine(QStringLiteral("Storage"), Number(storage)),
                       AttributeLine(QStringLiteral("Title"), title),
                       AttributeLine(QStringLiteral("Size"), Number(size))});
    }
}

// ---- contacts ----------------------------------------------------------------------------

// The nine cells of a contact: which kinds at which location.
struct TContactCell
{
    int Group; // 0 contact info, 1 fields, 2 address, 3 notes, 4 other
    // The same number as the Modifier attribute: 0 for no particular place, 1 for home, 2 for
    // office.
    int Location;
};
// One entry per column, in the order of the titles in ContactRow. The entry {1, 2}, for example,
// is the fourth column, "Business Fields". A field whose group and location match no entry appears
// neither in the cells nor in the XML.
constexpr TContactCell ContactCells[] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {4, 0}};

// Sorts a field kind into one of the cell groups. The numbers are the positions in the NumberType
// table below, so 9 ("FirstName") falls into group 0 and 16 ("A_Street") into group 2.
int ContactKindGroup(int kind)
{
    switch (kind) {
    case 9: case 10: case 26: case 27: case 28: case 32:
        return 0;
    case 1: case 2: case 3: case 4: case 5: case 6: case 13: case 30: case 31:
        return 1;
    case 8: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21:
        return 2;
    case 7:
        return 3;
    case 0: case 11: case 12: case 22: case 23: case 24: case 25: case 29: case 42:
        return 4;
    default:
        // Kinds 33 to 41 belong with the numbers and addresses of group 1. The -1 equals no cell's
        // group, so a field of any other kind is left out of the row.
        return kind >= 33 && kind <= 41 ? 1 : -1;
    }
}

// Kind 25 ("Birthday") is kept as a date, so it is formatted like the other dates of the export.
// Kind 23 ("Picture") gives no value, and the field then shows its label alone.
QString ContactFieldValue(const TSymbianPhoneNumber &field, int kind)
{
    if (kind == 25)
        return StructuredDateTimeText(DecodeDateTime(field.ValueDateTime()));
    if (kind == 23)
        return QString();
    return field.ValueText();
}

void ContactRow(const TStructuredRowContext &context, const void *item, TStructuredCells &values,
                TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        // The two words are translated once and combined with each place, so the translator needs
        // five short texts and not six whole titles.
        const QString fieldsWord = ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Fields"));
        const QString addressWord = ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Address"));
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Contact info")));
        // The words are the outer loop, which gives General, Home and Business for "Fields" and
        // then the same three for "Address". ContactCells lists its entries in this order.
        for (const QString &word : {fieldsWord, addressWord}) {
            for (const char *place : {QT_TRANSLATE_NOOP("StructuredExport", "General"),
                                      QT_TRANSLATE_NOOP("StructuredExport", "Home"),
                                      QT_TRANSLATE_NOOP("StructuredExport", "Business")})
                AddCell(values, ColumnTitle(place) + QLatin1Char(' ') + word);
        }
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Notes")));
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Other")));
        if (fields) {
            // Must follow the numbering of the phone's field kinds, since each element below
            // stores the bare number. Code 25, for example, is explained as "Birthday".
            AddCodeTable(*fields, "NumberType",
                         {"Unknown",      "General",     "Mobile",       "Fax",           "Pager",
                          "Email",        "WWW",         "Note",         "Address",       "FirstName",
                          "LastName",     "Organization", "JobTitle",    "DTMF",          "A_PostOffice",
                          "A_ExtAddress", "A_Street",    "A_PostCode",   "A_City",        "A_Region",
                          "A_Country",    "A_Address",   "Ringtone",     "Picture",       "PicturePath",
                          "Birthday",     "AdditionalName", "SuffixName", "PrefixName",   "UserId",
                          "NumberField",  "WebCall",     "Nickname",     "VideoCall",     "AssistantPhone",
                          "InternetPhone", "PTT",        "ShareView",    "SIP",           "Key",
                          "Geo",          "Mailer",      "Role",         "Spouse",        "Children",
                          "Anniversary",  "Assistant",   "AssistantPhone", "Department",  "CarPhone"});
            AddCodeTable(*fields, "Modifier", {"None", "Home", "Office", "Any"});
        }
        return;
    }
    const auto &contact = *static_cast<const TSymbianPhonebookEntry *>(item);
    const TSymbianPhoneNumberList &list = contact.Fields();
    const TStructuredDelimiters &delimiters = context.Delimiters;
    // The contact's fields are gone through once per cell, so the XML elements come out in column
    // order and, within one column, in the order of the contact's list.
    for (const TContactCell &cell : ContactCells) {
        // HasLines is set from the start, so that the HTML table writes a lone break for a cell in
        // which no field matched.
        TStructuredCell text{QString(), {}, true};
        bool first = true;
        for (int f = 0; f < list.Count(); ++f) {
            const TSymbianPhoneNumber *field = list.GetField(f);
            if (!field)
                continue;
            const int kind = int(field->GetKind());
            const int location = field->GetLocation();
            // Both the group and the location have to match. As the pairs in ContactCells are all
            // different, a field lands in one cell at most and is not exported twice.
            if (ContactKindGroup(kind) != cell.Group || location != cell.Location)
                continue;
            const QString value = ContactFieldValue(*field, kind);
            // With the standard delimiters a label "Mobile" and a value "123" give "Mobile: 123".
            const QString line = field->FieldLabel() + delimiters.TextFields + value;
            // A separator goes before every line but the first. Two fields become "Mobile: 123,
            // Fax: 456" in Text, while Lines keeps them apart for the HTML table.
            if (!first)
                text.Text += delimiters.PhoneNumbers;
            text.Text += line;
            text.Lines.append(line);
            first = false;
            if (fields) {
                // The element holds the bare value and carries the label as an attribute, so the
                // option texts for delimiters never reach the XML file.
                AddFieldEntry(*fields, value,
                              {AttributeLine(QStringLiteral("NumberType"), Number(kind)),
                               AttributeLine(QStringLiteral("Modifier"), Number(location)),
                               AttributeLine(QStringLiteral("FieldLabel"), field->FieldLabel())});
            }
        }
        // Appended even when it is empty; leaving it out would shift every later column to the
        // left.
        values.append(text);
    }
}

// ---- calendar and to-do ------------------------------------------------------------------

T7650CalendarBasicEntry &CalendarEntryOf(const void *item)
{
    // The pointer must have been stored as one to the basic entry, because a void pointer carries
    // no type to correct it by. The const is cast away and the reference is to the cursor's own
    // item, so a change made through it would alter the list being exported.
    return *const_cast<T7650CalendarBasicEntry *>(static_cast<const T7650CalendarBasicEntry *>(item));
}

void CalendarRow(const TStructuredRowContext &, const void *item, TStructuredCells &values, TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Type"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Subject"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Location"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Text")});
        // Date and time share one cell, so their two titles are joined with "&" into one column
        // title. The HTML and XML writers escape it; here it has to stay a plain character.
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Start date")) + QLatin1Char('&') +
                            ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Start time")));
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "End date")) + QLatin1Char('&') +
                            ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "End time")));
        AddCell(values, ColumnTitle(QT_TRANSLATE_NOOP("StructuredExport", "Recurrence")));
        if (fields) {
            // Explains the numeric Recurrence attribute of the records; a value of 2 there means
            // "Weekly".
            AddCodeTable(*fields, "Recurrence",
                         {"Unknown", "Daily", "Weekly", "MonthlyByDates", "MonthlyByDays", "YearlyByDate",
                          "YearlyByDay"});
        }
        return;
    }
    T7650CalendarBasicEntry &entry = CalendarEntryOf(item);
    const bool repeating = entry.GetRepeating();
    // A repeat with an end lasts until that day.
    const QString start = StructuredDateTimeText(DecodeDateTime(entry.GetStartDate()));
    // A weekly entry that stops on a set day shows that day as its end. One that repeats forever,
    // or does not repeat, shows the end of the entry itself.
    const QString end = StructuredDateTimeText(
        DecodeDateTime(repeating && !entry.RepeatForever ? entry.RepEndDate : entry.GetEndDate()));
    const QString recurrence = RecurrenceText(entry);
    AddCell(values, GetCa_Kind(entry.GetEntryKind()));
    AddCell(values, entry.GetText());
    AddCell(values, entry.Location);
    AddCell(values, entry.NotesText);
    AddCell(values, start);
    AddCell(values, end);
    AddCell(values, recurrence);
    // The cells are complete at this point, so CSV and HTML are done; the rest builds only the XML
    // elements.
    if (!fields)
        return;
    // Tags each element with its role, since one calendar entry is spread over several elements of
    // the same name.
    const auto fieldKind = [](const char *kind) { return AttributeLine(QStringLiteral("FieldKind"), QLatin1String(kind)); };
    // Blank texts get no element, so a reader has to go by FieldKind and not by an element's
    // position. The date range and the recurrence are written for every entry.
    if (!entry.GetText().trimmed().isEmpty())
        AddFieldEntry(*fields, entry.GetText(), {fieldKind("Text")});
    if (!entry.Location.trimmed().isEmpty())
        AddFieldEntry(*fields, entry.Location, {fieldKind("Location")});
    if (!entry.NotesText.trimmed().isEmpty())
        AddFieldEntry(*fields, entry.NotesText, {fieldKind("Notes")});
    AddFieldEntry(*fields, QString(),
                  {fieldKind("DateRange"), AttributeLine(QStringLiteral("StartDateTime"), start),
                   AttributeLine(QStringLiteral("EndDateTime"), end)});
    // The content is the readable text and the attributes hold the raw numbers. Yes and no values
    // pass through Number() and come out as 1 or 0.
    AddFieldEntry(*fields, recurrence,
                  {fieldKind("Recurrence"), AttributeLine(QStringLiteral("Forever"), Number(entry.RepeatForever)),
                   AttributeLine(QStringLiteral("Repeating"), Number(repeating)),
                   AttributeLine(QStringLiteral("Recurrence"), Number(entry.Recurrence)),
                   AttributeLine(QStringLiteral("interval"), Number(entry.Interval))});
}

void ToDoRow(const TStructuredRowContext &, const void *item, TStructuredCells &values, TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        // There are no code tables for this section, so the field list stays empty and the XML
        // section starts directly with its records.
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Text"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Activity"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Priority"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Due date"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Alarm Time")});
        return;
    }
    T7650CalendarBasicEntry &entry = CalendarEntryOf(item);
    // The cast gives null when the entry is of another calendar type. Such an entry is then
    // exported as not done, with priority 0 and no due date.
    const auto *todo = dynamic_cast<const T7650CalendarToDo *>(&entry);
    const bool done = todo && todo->GetCrossedOut();
    const int priority = todo ? int(todo->GetPriority()) : 0;
    const bool dated = todo && todo->GetIsDated();
    // The due date is read only when the entry says it has one, so a leftover value in an undated
    // entry does not reach the file.
    const QString due = dated ? StructuredDateTimeText(DecodeDateTime(todo->GetDueDate())) : QString();
    const QString alarm = EntryAlarmText(entry);
    // The alarm text says "not set" in the user's language when the phone
    // rings no alarm for the entry.
    const bool hasAlarm = alarm != QCoreApplication::translate("FastExportFunctions", "Not set");
    AddCell(values, entry.GetText());
    AddCell(values, GetTD_Activity(done));
    AddCell(values, GetTD_Priority(priority));
    // The table spells out that there is no date, while the XML leaves the DueDate attribute out
    // altogether.
    AddCell(values, dated ? due : QCoreApplication::translate("FastExportFunctions", "Not set"));
    AddCell(values, alarm);
    if (fields) {
        // These two attributes are always present; the due date and the alarm are added only when
        // they are set, so readers of the file must treat them as optional.
        QStringList attributes{AttributeLine(QStringLiteral("Activity"), Number(done)),
                               AttributeLine(QStringLiteral("Priority"), Number(priority))};
        if (dated)
            attributes.append(AttributeLine(QStringLiteral("DueDate"), due));
        // The cell shows the ready-made alarm text, but the attribute takes the alarm's date and
        // time from the entry, in the same format as the other dates.
        if (hasAlarm)
            attributes.append(AttributeLine(QStringLiteral("Alarm"),
                                            StructuredDateTimeText(DecodeDateTime(entry.GetAlarmDateTime()))));
        AddFieldEntry(*fields, entry.GetText(), attributes);
    }
}

// ---- files, messages, profiles -----------------------------------------------------------

void FileRow(const TStructuredRowContext &context, const void *item, TStructuredCells &values,
             TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Path and file name"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Size"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Date/Time"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Attributes")});
        return;
    }
    // The path comes from the tree item itself and the other values from the cursor, so the item
    // must really be a node of the file tree.
    const auto &node = *static_cast<const TFileTreeItem *>(item);
    const QString path = node.GetPath();
    // The cursor's fields: size 4, time 5, attribute bits 6.
    const qint64 size = CursorValue(context, item, 4).toLongLong();
    // Kept as a variant so that an item without a time can be told apart; it then gets an empty
    // text in the cell and in the attribute.
    const QVariant time = CursorValue(context, item, 5);
    const QString when = time.isValid() ? StructuredDateTimeText(time.toDateTime()) : QString();
    // The cell turns the bits into readable text, and the XML keeps the number so that no bit is
    // lost.
    const int attributes = CursorInt(context, item, 6);
    AddCell(values, path);
    AddCell(values, FormatFileSize(size));
    AddCell(values, when);
    AddCell(values, GetFm_Attributes(attributes));
    if (fields) {
        AddFieldEntry(*fields, path,
                      {AttributeLine(QStringLiteral("Size"), Number(size)), AttributeLine(QStringLiteral("Date"), when),
                       AttributeLine(QStringLiteral("Attributes"), Number(attributes))});
    }
}

void MessageRow(const TStructuredRowContext &context, const void *item, TStructuredCells &values,
                TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Folder"),
                           QT_TRANSLATE_NOOP("StructuredExport", "From"),
                           QT_TRANSLATE_NOOP("StructuredExport", "To"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Message"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Date"),
                           QT_TRANSLATE_NOOP("StructuredExport", "State")});
        return;
    }
    // The cursor's fields: from 0, to 1, text 2, date 3, state 4, folder 5.
    const QString from = CursorText(context, item, 0);
    const QString to = CursorText(context, item, 1);
    const QString text = CursorText(context, item, 2);
    // A value that does not convert gives an invalid date, which ends up as an empty text.
    const QString when = StructuredDateTimeText(CursorValue(context, item, 3).toDateTime());
    const int state = CursorInt(context, item, 4);
    const QString folder = CursorText(context, item, 5);
    // The columns follow the titles and not the cursor's numbering: the folder, field 5, comes
    // first.
    for (const QString &cell : {folder, from, to, text, when, GetMS_State(state)})
        AddCell(values, cell);
    if (fields) {
        // The message text always comes as the first element of the record, even when it is empty;
        // the elements for the two parties follow it.
        AddFieldEntry(*fields, text,
                      {AttributeLine(QStringLiteral("Folder"), folder), AttributeLine(QStringLiteral("Date"), when),
                       AttributeLine(QStringLiteral("State"), Number(state))});
        // The bare attribute name only marks the role of the element and is written as From="0";
        // the party itself is the content. An empty party gets no element.
        if (!from.isEmpty())
            AddFieldEntry(*fields, from, {QStringLiteral("From")});
        if (!to.isEmpty())
            AddFieldEntry(*fields, to, {QStringLiteral("To")});
    }
}

void ProfileRow(const TStructuredRowContext &context, const void *item, TStructuredCells &values,
                TStructuredFields *fields)
{
    values.clear();
    if (fields)
        fields->clear();
    if (!item) {
        SetTitles(values, {QT_TRANSLATE_NOOP("StructuredExport", "Title"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Ring type"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Volume"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Ring tone"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Message alert tone"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Chat alert tone"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Vibration"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Keypad"),
                           QT_TRANSLATE_NOOP("StructuredExport", "Warnings")});
        if (fields) {
            // A record's RingType attribute holds the position in this list, so 4 means "Silent".
            AddCodeTable(*fields, "RingType", {"Ringing", "Ascending", "RingOnce", "BeepOnce", "Silent"});
            AddCodeTable(*fields, "KeyVolume", {"Off", "Level1", "Level2", "Level3"});
        }
        return;
    }
    // The cursor's fields in order: name, ring type, volume, ring tone,
    // message tone, chat tone, vibration, keypad, warning tones.
    const QString name = CursorText(context, item, 0);
    const int ringType = CursorInt(context, item, 1);
    const int volume = CursorInt(context, item, 2);
    const QString ringTone = CursorText(context, item, 3);
    const QString msgTone = CursorText(context, item, 4);
    const QString chatTone = CursorText(context, item, 5);
    const bool vibro = CursorValue(context, item, 6).toBool();
    const QString keypad = KeyVolumeText(CursorInt(context, item, 7));
    const bool warning = CursorValue(context, item, 8).toBool();
    // Nine texts for the nine titles above, in the same order. The volume is shown as a number,
    // the ring type as a word.
    for (const QString &cell : {name, GET_Pr_RT(ringType), Number(volume), ringTone, msgTone, chatTone,
                                TrueFalse(vibro), keypad, TrueFalse(warning)})
        AddCell(values, cell);
    if (fields) {
        // The profile's name is the content, and the ring type goes out as its number, to be
        // looked up in the code table.
        AddFieldEntry(*fields, name,
                      {AttributeLine(QStringLiteral("RingType"), Number(ringType)),
                       AttributeLine(QStringLiteral("Volume"), Number(volume)),
                       AttributeLine(QStringLiteral("RingTone"), ringTone),
                       AttributeLine(QStringLiteral("MsgTone"), msgTone),
                       AttributeLine(QStringLiteral("ChatTone"), chatTone),
                       AttributeLine(QStringLiteral("Vibro"), TrueFalse(vibro)),
                       AttributeLine(QStringLiteral("KeyVolume"), keypad),
                       AttributeLine(QStringLiteral("WarnTone"), TrueFalse(warning))});
    }
}

} // namespace

TStructuredRowWriter StructuredRowWriter(int tag)
{
    // The first entry is a placeholder, so that a tag can serve as the index directly: tag 3 picks
    // ContactRow.
    static constexpr TStructuredRowWriter writers[] = {nullptr,  LogRow,  ApplicationRow, ContactRow, CalendarRow,
                                                       ToDoRow,  FileRow, MessageRow,     ProfileRow};
    // The upper limit must grow with the table. Tags such as 0 or 9 give null, on which
    // WriteReportSections writes no rows.
    return tag >= 1 && tag <= 8 ? writers[tag] : nullptr;
}
