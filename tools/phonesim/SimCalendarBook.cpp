// The simulated calendar's data: reading the description's section and the
// synthetic entries of the benchmarks.

#include "phonesim/SimCalendarBook.h"

#include "phonesim/PhoneDescription.h"
#include "phonesim/PhoneDescriptionJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {

using namespace DescriptionJson;

// Dates are kept without a time zone: what the description says is what
// the phone shows, on every machine.
QDateTime ReadDate(const QJsonObject &object, const QString &key, const QString &where)
{
    const QDateTime value = ReadDateTime(object, key, where);
    // Relabels the described clock time as UTC instead of converting it: 08:00 stays 08:00, where
    // a conversion would shift it by the machine's offset. A missing date comes back as an invalid
    // QDateTime, which callers test with isValid().
    return value.isValid() ? QDateTime(value.date(), value.time(), Qt::UTC) : QDateTime();
}

// The callers' limits go no higher than 0x7FFFFFFF, so a value within them survives the cast back
// to int. Only the upper end is bounded here; a field with a lower bound above 0 needs its own
// check, as "type" has.
int ReadInt(const QJsonObject &object, const QString &key, const QString &where, int max, int fallback)
{
    return int(ReadUnsigned(object, key, where, quint64(max), quint64(fallback)));
}

SimRecDay ReadDay(const QJsonObject &object, const QString &at)
{
    SimRecDay day;
    day.day = ReadInt(object, QStringLiteral("day"), at, 7, 0);
    day.dayNum = ReadInt(object, QStringLiteral("dayNum"), at, 31, 0);
    day.week = ReadInt(object, QStringLiteral("week"), at, 5, 0);
    day.month = ReadInt(object, QStringLiteral("month"), at, 12, 0);
    day.year = ReadInt(object, QStringLiteral("year"), at, 9999, 0);
    // ReadInt gives 0 for an absent part, while SimRecDay marks an unset part with -1. A day with
    // only "day": 1 and "week": 5 therefore ends as weekday 1, week 5 and -1 for the other three.
    for (int *value : {&day.day, &day.dayNum, &day.week, &day.month, &day.year}) {
        if (*value == 0)
            *value = -1;
    }
    return day;
}

void ReadRepeat(const QJsonObject &object, const QString &at, SimCalendarEntry &entry)
{
    // An absent or empty "repeat" object leaves the entry non-repeating; a rule made of defaults
    // alone still needs one key in the object.
    if (object.isEmpty())
        return;
    entry.repeating = true;
    entry.recurrence = ReadInt(object, QStringLiteral("recurrence"), at, 6, 1);
    entry.interval = ReadInt(object, QStringLiteral("interval"), at, 0xFFFF, 1);
    entry.repStart = ReadDate(object, QStringLiteral("start"), at);
    entry.repEnd = ReadDate(object, QStringLiteral("end"), at);
    // A rule without an end date repeats forever unless "forever" says otherwise, so repEnd has to
    // be read before this line.
    entry.repeatForever = ReadFlag(object, QStringLiteral("forever"), at, !entry.repEnd.isValid());
    const QJsonArray exceptions = ReadArray(object, QStringLiteral("exceptions"), at);
    for (qsizetype i = 0; i < exceptions.size(); ++i) {
        // An element that is not a string turns into an empty one here, fails to parse and is
        // reported under its index, such as exceptions[2].
        const QDate date = QDate::fromString(exceptions[i].toString(), Qt::ISODate);
        if (!date.isValid())
            Fail(Join(at, QStringLiteral("exceptions[%1]").arg(i)), QStringLiteral("a date 2007-05-31 is expected"));
        entry.exceptions.append(date);
    }
    const QJsonArray days = ReadArray(object, QStringLiteral("days"), at);
    for (qsizetype i = 0; i < days.size(); ++i)
        entry.days.append(ReadDay(days[i].toObject(), Join(at, QStringLiteral("days[%1]").arg(i))));
}

SimCalendarEntry ReadEntry(const QJsonObject &object, const QString &at)
{
    SimCalendarEntry entry;
    // An id of 0 and an empty UID mean "not described". ReadEntry cannot see the other entries, so
    // FromJson fills both in afterwards.
    entry.id = quint32(ReadUnsigned(object, QStringLiteral("id"), at, 0x7FFFFFFF, 0));
    entry.uid = ReadText(object, QStringLiteral("uid"), at, QString()).toLatin1();
    entry.type = ReadInt(object, QStringLiteral("type"), at, 5, 1);
    if (entry.type < 1)
        Fail(Join(at, QStringLiteral("type")), QStringLiteral("a type from 1 to 5 is expected"));
    entry.text = ReadText(object, QStringLiteral("text"), at, QString());
    entry.location = ReadText(object, QStringLiteral("location"), at, QString());
    entry.notes = ReadText(object, QStringLiteral("notes"), at, QString());
    entry.start = ReadDate(object, QStringLiteral("start"), at);
    entry.end = ReadDate(object, QStringLiteral("end"), at);
    // An entry described without an end gets no duration: it ends at the moment it starts.
    if (!entry.end.isValid())
        entry.end = entry.start;
    entry.lastModified = ReadDate(object, QStringLiteral("lastModified"), at);
    entry.displayTime = ReadInt(object, QStringLiteral("displayTime"), at, 0x7FFFFFFF, 0);
    entry.isDayNote = ReadFlag(object, QStringLiteral("isDayNote"), at, false);
    entry.hasCategories = ReadFlag(object, QStringLiteral("hasCategories"), at, false);
    entry.backgroundColor = quint32(ReadUnsigned(object, QStringLiteral("backgroundColor"), at, 0xFFFFFFFF, 0xFFFFFF));
    const QJsonObject alarm = ReadObject(object, QStringLiteral("alarm"), at);
    // The presence of a non-empty "alarm" object is what switches the alarm on; there is no
    // separate flag in the description.
    if (!alarm.isEmpty()) {
        const QString where = Join(at, QStringLiteral("alarm"));
        entry.hasAlarm = true;
        entry.alarmDaysBefore = ReadInt(alarm, QStringLiteral("daysBefore"), where, 0xFFFF, 0);
        // 1439 is 23 * 60 + 59, the last minute of a day.
        entry.alarmMinuteOfDay = ReadInt(alarm, QStringLiteral("minuteOfDay"), where, 1439, 0);
        entry.alarmMinutesBefore = ReadInt(alarm, QStringLiteral("minutesBefore"), where, 0x7FFFFFFF, 0);
        entry.alarmSound = ReadText(alarm, QStringLiteral("sound"), where, QString());
    }
    ReadRepeat(ReadObject(object, QStringLiteral("repeat"), at), Join(at, QStringLiteral("repeat")), entry);
    entry.priority = ReadInt(object, QStringLiteral("priority"), at, 0xFFFF, 2);
    entry.crossedOutDate = ReadDate(object, QStringLiteral("crossedOutDate"), at);
    // A date of crossing out implies the flag, and an explicit "crossedOut" overrides that. The
    // date is read first because it supplies the default; "due" and "dated" below work the same
    // way.
    entry.crossedOut = ReadFlag(object, QStringLiteral("crossedOut"), at, entry.crossedOutDate.isValid());
    entry.dueDate = ReadDate(object, QStringLiteral("due"), at);
    entry.dated = ReadFlag(object, QStringLiteral("dated"), at, entry.dueDate.isValid());
    entry.duration = ReadInt(object, QStringLiteral("duration"), at, 0x7FFFFFFF, 0);
    entry.todoListId = ReadInt(object, QStringLiteral("todoListId"), at, 0x7FFFFFFF, 0);
    entry.hasBaseYear = ReadFlag(object, QStringLiteral("hasBaseYear"), at, false);
    entry.baseYear = ReadInt(object, QStringLiteral("baseYear"), at, 9999, 0);
    entry.displayAs = ReadInt(object, QStringLiteral("displayAs"), at, 255, 0);
    entry.syncCount = ReadInt(object, QStringLiteral("syncCount"), at, 0x7FFFFFFF, 0);
    entry.syncStatus = ReadInt(object, QStringLiteral("syncStatus"), at, 255, 0);
    entry.syncDeleted = ReadFlag(object, QStringLiteral("syncDeleted"), at, false);
    entry.syncDate = ReadDate(object, QStringLiteral("syncDate"), at);
    return entry;
}

} // namespace

SimCalendarBook SimCalendarBook::FromJson(const QJsonValue &section, const QString &where)
{
    SimCalendarBook book;
    // A list is the older placeholder form of an empty section.
    if (section.isUndefined() || section.isNull() || section.isArray())
        return book;
    if (!section.isObject())
        Fail(where, QStringLiteral("an object is expected"));
    const QJsonObject object = section.toObject();
    // A described page size of 0 is raised to 1, so that a page has room for at least one entry.
    book.pageSize = std::max(1, ReadInt(object, QStringLiteral("pageSize"), where, 10000, DefaultPageSize));
    book.uiq3 = ReadFlag(object, QStringLiteral("uiq3"), where, false);
    book.openStatus = quint16(ReadInt(object, QStringLiteral("openStatus"), where, 0xFFFF, 0));
    book.subjectLength = ReadInt(object, QStringLiteral("subjectLength"), where, 0xFFFF, 0);
    book.dropsTrailingBlanks = ReadFlag(object, QStringLiteral("dropsTrailingBlanks"), where, false);
    const QJsonArray shortUids = ReadArray(object, QStringLiteral("shortReadUids"), where);
    // Kept as Latin-1 bytes, the same form ReadEntry gives an entry's UID, so that the two compare
    // equal.
    for (const QJsonValue &uid : shortUids)
        book.shortReadUids.insert(uid.toString().toLatin1());

    const QJsonArray lists = ReadArray(object, QStringLiteral("todoLists"), where);
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QString at = Join(where, QStringLiteral("todoLists[%1]").arg(i));
        const QJsonObject list = lists[i].toObject();
        SimTodoList todo;
        todo.id = quint32(ReadUnsigned(list, QStringLiteral("id"), at, 0x7FFFFFFF, 0));
        todo.name = ReadText(list, QStringLiteral("name"), at, QString());
        todo.count = ReadInt(list, QStringLiteral("count"), at, 0xFFFF, 0);
        todo.sortOrder = ReadInt(list, QStringLiteral("sortOrder"), at, 255, 0);
        book.todoLists.append(todo);
    }

    QSet<quint32> ids;
    QSet<QByteArray> uids;
    const QJsonArray entries = ReadArray(object, QStringLiteral("entries"), where);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString at = Join(where, QStringLiteral("entries[%1]").arg(i));
        if (!entries[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        SimCalendarEntry entry = ReadEntry(entries[i].toObject(), at);
        // NewId looks only at the entries read so far: after one with ID 5, an entry without an ID
        // becomes 6. A later entry that itself describes 6 is then rejected as a duplicate.
        if (entry.id == 0)
            entry.id = book.NewId();
        if (entry.uid.isEmpty())
            entry.uid = QByteArray("sim-uid-") + QByteArray::number(entry.id);
        // Checked after the gaps are filled, so that a made-up ID or UID is held to the same
        // uniqueness as a described one.
        if (ids.contains(entry.id) || uids.contains(entry.uid))
            Fail(at, QStringLiteral("entry %1 is described twice").arg(entry.id));
        ids.insert(entry.id);
        uids.insert(entry.uid);
        book.entries.append(entry);
    }

    const QJsonObject generate = ReadObject(object, QStringLiteral("generate"), where);
    // Generation comes after the described entries because its IDs start above the largest of
    // them.
    if (!generate.isEmpty()) {
        const QString at = Join(where, QStringLiteral("generate"));
        SimCalendarGeneration generation;
        generation.count = ReadInt(generate, QStringLiteral("count"), at, 60000, 0);
        generation.notesLength = ReadInt(generate, QStringLiteral("notesLength"), at, 60000, 200);
        generation.seed = quint32(ReadUnsigned(generate, QStringLiteral("seed"), at, 0xFFFFFFFF, 1));
        book.Generate(generation);
    }
    return book;
}

// Appends entries without drawing random numbers: the seed changes only the notes and the UIDs,
// and the same settings on the same book give the same entries.
void SimCalendarBook::Generate(const SimCalendarGeneration &generation)
{
    static const char16_t *const subjects[] = {u"Meeting", u"Lunch", u"Dentist", u"Review", u"Call Ærø",
                                                u"Training", u"Café", u"Planning"};
    const QDateTime epoch(QDate(2007, 3, 5), QTime(8, 0), Qt::UTC);
    // Asked for once and then counted up; calling NewId for each entry would scan the growing list
    // every time.
    quint32 id = NewId();
    QString notes;
    // Runs through the alphabet from a place the seed sets: seed 1 starts with "bcd" and goes on
    // with "a" after "z". The one text serves all the generated entries.
    for (int i = 0; i < generation.notesLength; ++i)
        notes.append(QChar(u'a' + (i + generation.seed) % 26));
    entries.reserve(entries.size() + generation.count);
    for (int i = 0; i < generation.count; ++i) {
        SimCalendarEntry entry;
        entry.id = id++;
        entry.uid = QByteArray("gen-") + QByteArray::number(generation.seed) + '-' + QByteArray::number(entry.id);
        entry.type = 1;
        // The subjects repeat after eight entries, but the number keeps them apart: "Meeting 0"
        // and "Meeting 8".
        entry.text = QString::fromUtf16(subjects[i % std::size(subjects)]) + QLatin1Char(' ') + QString::number(i);
        entry.location = QStringLiteral("Room %1").arg(i % 40);
        entry.notes = notes;
        // Steps of seven hours spread the entries over the day: 0 starts on Monday at 08:00, 1 at
        // 15:00, 2 at 22:00 and 3 on Tuesday at 05:00.
        entry.start = epoch.addSecs(qint64(i) * 3600 * 7);
        entry.end = entry.start.addSecs(3600);
        entry.lastModified = entry.start.addDays(-3);
        if (i % 3 == 0) {
            entry.repeating = true;
            entry.recurrence = 2;
            entry.repStart = entry.start;
            // 70 days are ten whole weeks, so the rule ends on the weekday it began on: entry 0
            // runs from 5 March to 14 May 2007.
            entry.repEnd = entry.start.addDays(70);
            SimRecDay day;
            // Qt counts weekdays from 1 for Monday to 7, as SimRecDay does, so no conversion is
            // needed.
            day.day = entry.start.date().dayOfWeek();
            entry.days.append(day);
        }
        entries.append(entry);
    }
}

// Only the IDs change, not the order of the list, so readEntry, which holds an index, still points
// at the same entry.
void SimCalendarBook::Renumber(quint32 firstId)
{
    quint32 next = firstId;
    for (SimCalendarEntry &entry : entries)
        entry.id = next++;
}

void SimCalendarBook::SwapIds(quint32 a, quint32 b)
{
    // Both places are looked up before anything changes. If either ID is unknown, neither entry is
    // touched.
    const qsizetype atA = IndexOfId(a);
    const qsizetype atB = IndexOfId(b);
    if (atA >= 0 && atB >= 0)
        std::swap(entries[atA].id, entries[atB].id);
}

qsizetype SimCalendarBook::IndexOfId(quint32 id) const
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id)
            return i;
    }
    return -1;
}

qsizetype SimCalendarBook::IndexOfUid(const QByteArray &uid) const
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].uid == uid)
            return i;
    }
    return -1;
}

// One above the largest ID in use, without filling gaps: 3 and 7 give 8, an empty list gives 1.
// The ID is not reserved, so a second call before the entry is stored returns the same number.
quint32 SimCalendarBook::NewId() const
{
    quint32 id = 1;
    for (const SimCalendarEntry &entry : entries)
        id = std::max(id, entry.id + 1);
    return id;
}

QByteArray SimCalendarBook::NewUid() const
{
    quint32 number = NewId();
    QByteArray uid;
    // A described UID may already have this form, so the number rises until one is free: with 4 as
    // the largest ID and "sim-uid-5" taken, the result is "sim-uid-6".
    do
        uid = QByteArray("sim-uid-") + QByteArray::number(number++);
    while (IndexOfUid(uid) >= 0);
    return uid;
}

// Drops only what the agent remembers; the stored entries stay. A working copy that was not yet
// stored is lost.
void SimCalendarBook::StartSession()
{
    agendaOpen = false;
    readEntry.reset();
    editEntry.reset();
    uidPosition = 0;
}
