/*
 * Turns to-do entries into clipboard text and back. Writing joins the marker and each entry's
 * record, then converts the bytes to Unicode. Reading first checks the marker, cuts the text at
 * its carriage returns, converts each piece back to bytes and loads it into a new entry. The new
 * entries are handed to the caller and are not added to the calendar here.
 */
#include "services/calendar/files/ToDoText.h"

#include "platform/AnsiCodec.h"
#include "services/calendar/model/CalendarEntryKinds.h"

namespace {

constexpr QChar kRecordEnd = QLatin1Char('\r');

} // namespace

QString ToDoClipboardText(const QList<T7650CalendarToDo *> &entries)
{
    QByteArray text(ToDoTextMarker);
    text.append('\r');
    for (T7650CalendarToDo *entry : entries) {
        if (!entry)
            continue;
        // Records carry 8-bit identities beside their hex texts; they go
        // through the program's one 8-bit codec both ways.
        text.append(entry->SaveToString());
        text.append('\r');
    }
    return Zandrel::AnsiCodec::toUnicode(text);
}

bool IsToDoClipboardText(const QString &text)
{
    const qsizetype end = text.indexOf(kRecordEnd);
    return QStringView(text).left(end < 0 ? text.size() : end) == QLatin1String(ToDoTextMarker);
}

// "marker\rA\r\rB\r" has four returns and five pieces, so k runs from 1 to 3 and gives A and B. In
// "marker\rA" the A follows the last return and is dropped.
QList<QByteArray> ToDoClipboardRecords(const QString &text)
{
    QList<QByteArray> records;
    if (!IsToDoClipboardText(text))
        return records;
    const QList<QStringView> pieces = QStringView(text).split(kRecordEnd);
    // n carriage returns make n + 1 pieces: the marker, the records, and
    // whatever follows the last return.
    for (qsizetype k = 1; k + 1 < pieces.size(); ++k) {
        if (!pieces[k].isEmpty())
            records.append(Zandrel::AnsiCodec::fromUnicode(pieces[k].toString()));
    }
    return records;
}

std::vector<std::unique_ptr<T7650CalendarToDo>> ToDosFromClipboardText(TSymbianCalendar &calendar,
                                                                       const QString &text)
{
    std::vector<std::unique_ptr<T7650CalendarToDo>> entries;
    const QList<QByteArray> records = ToDoClipboardRecords(text);
    entries.reserve(size_t(records.size()));
    for (const QByteArray &record : records) {
        auto entry = std::make_unique<T7650CalendarToDo>(&calendar);
        entry->LoadFromString(record);
        // This must follow LoadFromString, or an identity read from the record would stay.
        entry->SetID(0);
        entry->SetStrUid(QByteArray());
        entries.push_back(std::move(entry));
    }
    return entries;
}
