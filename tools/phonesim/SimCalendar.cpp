// The simulated agent's calendar requests. Every handler runs on the
// simulator's thread with the phone description locked; what the agent
// remembers (the open agenda, the entry being read or written, the UID list
// position) lives in the description's calendar and goes back to its start
// with every session.
//
// Refusals: every request but the agenda's opening and closing needs the
// open agenda, and every field write needs an entry opened for writing;
// without them the agent answers the status 18 (not ready). An entry that
// does not exist answers 1 (not found).

#include "phonesim/SimCalendar.h"

#include "phonesim/PhoneSim.h"

namespace {

using namespace SimBytes;

constexpr quint16 StatusNotFound = 1;
constexpr quint16 StatusNotReady = 18;
// Day zero for the older repeat rule's exception dates, which travel as a number of days from
// here: 11 January 1980 is 10.
const QDate OlderEpoch(1980, 1, 1);
// The newer repeat rule has no flag for a rule without end; an end on this date says it instead.
// PutNewerRepeat writes it and TakeNewerRepeat looks for it, so both must use the same value.
const QDate NoEnd(2100, 12, 31);

// Walks a request's payload; a field that does not fit reads as 0.
struct PayloadReader
{
    // Borrowed, not copied: the payload has to outlive the reader. OnWrite builds the reader
    // inside the handler call that holds the request.
    const QByteArray &in;
    // Moves on by a field's full size even when the field did not fit, so it can end up beyond the
    // payload. Later fields then read as 0 too, and loops compare it with the payload's size to
    // stop.
    qsizetype at = 0;

    // Each read moves the position, so two reads in one expression are only right where their
    // order is fixed. Handlers therefore take one field per statement.
    quint8 Byte() { return GetByte(in, at++); }
    quint16 Word()
    {
        const quint16 v = GetBE16(in, at);
        at += 2;
        return v;
    }
    quint32 Long()
    {
        const quint32 v = GetBE32(in, at);
        at += 4;
        return v;
    }
    // The leading word counts bytes, not characters: "Hi" comes as 4 and then four bytes. The
    // position moves by the announced count even if the text was cut short, so what follows is not
    // taken for text.
    QString Text()
    {
        const quint16 bytes = Word();
        const QString text = GetUCS2(in, at, bytes);
        at += bytes;
        return text;
    }
    // Seven bytes (eight with milliseconds); all zero is no date.
    QDateTime Date(int size)
    {
        // The fields are read at fixed offsets from an unmoved position, so the order in which the
        // constructor arguments are worked out does not matter here.
        const int year = GetBE16(in, at);
        const QDate date(year, GetByte(in, at + 2), GetByte(in, at + 3));
        const QTime time(GetByte(in, at + 4), GetByte(in, at + 5), GetByte(in, at + 6));
        // Moved before the validity check, so that an empty or impossible date still uses up its
        // seven or eight bytes and the next field starts in the right place. The eighth byte is
        // skipped unread.
        at += size;
        if (year == 0 || !date.isValid() || !time.isValid())
            return QDateTime();
        // UTC keeps the clock time exactly as sent; a local time could shift or not exist around a
        // daylight saving change.
        return QDateTime(date, time, Qt::UTC);
    }
};

// The request is const but the book it leads to can be changed; that is how even the read handlers
// move the open entry and the UID position.
SimCalendarBook &Book(const SimRequest &rq)
{
    return rq.phone.calendar;
}

void Text(SimReply &rp, const QString &text)
{
    // A QString counts 16-bit units and the agent counts bytes, hence the doubling: "Hi" is
    // announced as 4. PayloadReader::Text reads the same form.
    rp.BE16(quint16(text.size() * 2)).UCS2(text);
}

// Replies keep eight bytes per date.
void Date8(SimReply &rp, const QDateTime &value)
{
    // Seven bytes of date and time, then a zero for the eighth. An invalid value gives eight zero
    // bytes, which a reader takes as no date.
    rp.DateTime7(value).Byte(0);
}

// The agenda must be open; else the reply says so and the handler ends.
bool AgendaOpen(const SimRequest &rq, SimReply &rp)
{
    if (Book(rq).agendaOpen)
        return true;
    Status(rp, StatusNotReady);
    return false;
}

// Gives the entry that ReadEntryCommon or ReadEntryByUid selected. On null the refusal is already
// in the reply, so the caller must return without adding anything. The pointer leads into the
// book's list and holds only until that list changes.
const SimCalendarEntry *ReadingEntry(const SimRequest &rq, SimReply &rp)
{
    SimCalendarBook &book = Book(rq);
    if (!AgendaOpen(rq, rp))
        return nullptr;
    // The open entry is remembered as an index, so it is checked against the list's present size
    // before use.
    if (!book.readEntry || *book.readEntry >= book.entries.size()) {
        Status(rp, StatusNotReady);
        return nullptr;
    }
    return &book.entries[*book.readEntry];
}

// Gives the working copy, not the stored entry: field writes stay invisible to the read requests
// until StoreEdited puts the copy back. As with ReadingEntry, null means that the refusal has been
// written.
SimCalendarEntry *WritingEntry(const SimRequest &rq, SimReply &rp)
{
    SimCalendarBook &book = Book(rq);
    if (!AgendaOpen(rq, rp))
        return nullptr;
    if (!book.editEntry) {
        Status(rp, StatusNotReady);
        return nullptr;
    }
    return &*book.editEntry;
}

// Registers a handler that acts on the entry open for writing and answers
// the status 0.
template <typename F>
void OnWrite(PhoneSim &sim, TAgentRequest request, F change)
{
    // The change is captured by value because the handler runs long after the installing function
    // has returned, when a reference to its parameter would dangle.
    sim.On(request, [change](const SimRequest &rq, SimReply &rp) {
        if (SimCalendarEntry *entry = WritingEntry(rq, rp)) {
            PayloadReader in{rq.payload};
            // Fields missing from a short payload arrive as 0 or empty and are still applied; the
            // status stays 0 either way.
            change(*entry, in, rq.phone.calendar);
            Status(rp, 0);
        }
    });
}

// Older phones know appointments, to-dos, events and anniversaries.
bool OlderType(int type)
{
    // Type 5 exists only in the newer numbering. ReadEntryIdPage leaves such entries out and
    // ReadEntryCommon answers not found for them, since the older form has no code for it.
    return type >= 1 && type <= 4;
}

// The newer codes start at 0 and put type 5 before type 4, so subtracting one is not enough: 3
// becomes 2, 5 becomes 3 and 4 stays 4. Any other type goes out as 0, an appointment.
// TypeFromNewerCode is the inverse and has to change with it.
int NewerTypeCode(int type)
{
    switch (type) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    case 4: return 4;
    default: return 0;
    }
}

int TypeFromNewerCode(int code)
{
    // Indexed by the wire code: code 3 gives type 5 and code 4 gives type 4. A code outside 0 to 4
    // makes an appointment.
    static const int types[] = {1, 2, 3, 5, 4};
    return code >= 0 && code < 5 ? types[code] : 1;
}

// ---- the older generation's repeat rule ----

void PutOlderRepeat(const SimCalendarEntry &e, SimReply &rp)
{
    rp.BE16(quint16(e.recurrence));
    Date8(rp, e.repStart);
    Date8(rp, e.repEnd);
    // The last byte announces the exception list. Without exceptions neither the count nor any
    // date follows, so flag and list must be decided by the same test.
    rp.BE16(quint16(e.interval)).Byte(e.repeatForever ? 1 : 0).Byte(e.exceptions.isEmpty() ? 0 : 1);
    if (!e.exceptions.isEmpty()) {
        rp.BE16(quint16(e.exceptions.size()));
        // Days since OlderEpoch in 16 bits. The write request carries the same number in 32 bits,
        // see TakeOlderRepeat.
        for (const QDate &date : e.exceptions)
            rp.BE16(quint16(OlderEpoch.daysTo(date)));
    }
    // The tail depends on the recurrence: 7 weekday flags for 2, 31 day-of-month flags for 3, 35
    // flags for 4, and one day in numbers for 6. Other recurrences have no tail. Days out of range
    // are left out, as they would index outside the flags.
    switch (e.recurrence) {
    case 2: {
        QByteArray flags(7, '\0');
        for (const SimRecDay &d : e.days)
            if (d.day >= 1 && d.day <= 7)
                flags[d.day - 1] = 1;
        rp.Bytes(flags);
        break;
    }
    case 3: {
        QByteArray flags(31, '\0');
        for (const SimRecDay &d : e.days)
            if (d.dayNum >= 1 && d.dayNum <= 31)
                flags[d.dayNum - 1] = 1;
        rp.Bytes(flags);
        break;
    }
    case 4: {
        QByteArray flags(35, '\0');
        for (const SimRecDay &d : e.days)
            if (d.day >= 1 && d.day <= 7 && d.week >= 1 && d.week <= 5)
                flags[7 * (d.week - 1) + d.day - 1] = 1;
        rp.Bytes(flags);
        break;
    }
    case 6: {
        const SimRecDay d = e.days.isEmpty() ? SimRecDay{1, -1, 1, 1, 0} : e.days.first();
        rp.BE16(quint16(d.day - 1)).BE16(quint16(d.week - 1)).BE16(quint16(d.month - 1)).BE32(quint32(d.year));
        break;
    }
    default:
        break;
    }
}

// Reads the rule in the layout of the write request, which differs from the one PutOlderRepeat
// sends: dates have seven bytes and the days come as a counted list of numbers instead of flags.
// Fields must be taken in exactly this order, as each one's place depends on those before it.
void TakeOlderRepeat(SimCalendarEntry &e, PayloadReader &in)
{
    e.repeating = in.Byte() == 1;
    // Cleared before the early return, so that a rule that no longer repeats leaves no days or
    // exceptions behind. Otherwise the new lists would be added to the old ones.
    e.days.clear();
    e.exceptions.clear();
    if (!e.repeating)
        return;
    e.recurrence = in.Word();
    e.interval = in.Word();
    e.repStart = in.Date(7);
    e.repEnd = in.Date(7);
    if (in.Byte() == 1) {
        const quint16 count = in.Word();
        // The count comes from the request, so the loop also ends with the payload; a count of
        // 60000 over two dates would otherwise add thousands of dates made from zeros.
        for (quint16 i = 0; i < count && in.at < in.in.size(); ++i)
            e.exceptions.append(OlderEpoch.addDays(qint32(in.Long())));
    }
    const quint16 count = in.Word();
    for (quint16 i = 0; i < count && in.at < in.in.size(); ++i) {
        SimRecDay d;
        // The size of a day in the payload depends on the recurrence: one word for 2 and 3, two
        // for 4, three words and a 32-bit year for 6. Numbers are 0-based on the wire, so a
        // weekday of 0 is stored as 1.
        switch (e.recurrence) {
        case 2: d.day = in.Word() + 1; break;
        case 3: d.dayNum = in.Word() + 1; break;
        case 4:
            d.day = in.Word() + 1;
            d.week = in.Word() + 1;
            break;
        case 6:
            d.day = in.Word() + 1;
            d.week = in.Word() + 1;
            d.month = in.Word() + 1;
            d.year = qint32(in.Long());
            i = count;  // one day only
            break;
        default: break;
        }
        e.days.append(d);
    }
    // Comes after the day list, so it is only found if the loop above has used up exactly the
    // bytes of the days.
    e.repeatForever = in.Byte() == 1;
}

// ---- the newer generation's repeat rule ----

int NewerWireType(int recurrence)
{
    switch (recurrence) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 3;
    case 5:
    case 6: return 4;
    default: return 0;
    }
}

void PutList(SimReply &rp, const QList<int> &values)
{
    rp.BE16(quint16(values.size()));
    // Goes through a signed 16-bit value so that negative entries survive: -1 is sent as 0xFFFF,
    // and TakeList turns it back into -1.
    for (int v : values)
        rp.BE16(quint16(qint16(v)));
}

// Sends type, dates and interval, then four counted lists in fixed order: weekdays, weekday and
// week pairs, days of the month, months. Lists that the recurrence does not use go out with a
// count of 0 and cannot be left out, as the later ones are found by reading through them.
void PutNewerRepeat(const SimCalendarEntry &e, SimReply &rp)
{
    rp.BE16(quint16(NewerWireType(e.recurrence)));
    Date8(rp, e.repStart);
    Date8(rp, e.repeatForever ? QDateTime(NoEnd, QTime(0, 0), Qt::UTC) : e.repEnd);
    rp.BE16(0).BE16(quint16(e.interval)).BE16(0);
    QList<int> weekdays, daysOfMonth, months;
    QList<int> pairs;
    for (const SimRecDay &d : e.days) {
        if (e.recurrence == 2)
            weekdays.append(d.day - 1);
        else if (e.recurrence == 3)
            daysOfMonth.append(d.dayNum - 1);
        else if (e.recurrence == 4 || e.recurrence == 6) {
            // Weekday and week are stored side by side: day 2 of week 3 adds 1 and 3. The weekday
            // is 0-based, the week is not, and week 5 goes out as -1, counted from the month's
            // end.
            pairs.append(d.day - 1);
            pairs.append(d.week >= 5 ? -1 : d.week);
            if (e.recurrence == 6)
                months.append(d.month - 1);
        }
    }
    PutList(rp, weekdays);
    // The count is in pairs, while the list holds two numbers per pair; PutList would announce
    // twice as many.
    rp.BE16(quint16(pairs.size() / 2));
    for (int v : pairs)
        rp.BE16(quint16(qint16(v)));
    PutList(rp, daysOfMonth);
    PutList(rp, months);
}

QList<int> TakeList(PayloadReader &in)
{
    QList<int> values;
    const quint16 count = in.Word();
    // Ends with the payload as well as with the count, so an overlong count adds no run of zeros.
    for (quint16 i = 0; i < count && in.at < in.in.size(); ++i)
        values.append(qint16(in.Word()));
    return values;
}

// Reads the newer write request, where weekdays and weeks of the month are two separate lists,
// unlike the pairs PutNewerRepeat sends. All five lists are taken before the type is looked at,
// because their contents decide which recurrence a monthly or yearly rule becomes.
void TakeNewerRepeat(SimCalendarEntry &e, PayloadReader &in)
{
    e.repeating = in.Word() == 1;
    // Exceptions are left alone here, unlike in TakeOlderRepeat: in this generation they have
    // their own request, WriteExceptionDates.
    e.days.clear();
    if (!e.repeating)
        return;
    const int wire = in.Word();
    e.repStart = in.Date(8);
    e.repEnd = in.Date(8);
    e.interval = in.Word();
    in.Word();
    const QList<int> weekdays = TakeList(in);
    const QList<int> weekdaysOfMonth = TakeList(in);
    const QList<int> weeksOfMonth = TakeList(in);
    const QList<int> daysOfMonth = TakeList(in);
    const QList<int> months = TakeList(in);
    e.repeatForever = e.repEnd.date() == NoEnd;
    const auto monthlyDay = [&] {
        SimRecDay d;
        // QList::value gives 0 for an empty list instead of failing, so a missing weekday becomes
        // day 1.
        d.day = weekdaysOfMonth.value(0) + 1;
        const int week = weeksOfMonth.value(0);
        // Undoes the mapping of PutNewerRepeat: a week of -1 is stored as 5, others as they are.
        d.week = week < 0 ? 5 : week;
        return d;
    };
    switch (wire) {
    case 1:
        e.recurrence = 1;
        break;
    case 2:
        e.recurrence = 2;
        for (int v : weekdays) {
            SimRecDay d;
            d.day = v + 1;
            e.days.append(d);
        }
        break;
    case 3:
        // A day of the month makes it recurrence 3; without one the rule goes by weekday and week,
        // recurrence 4. Only the first day is kept.
        if (!daysOfMonth.isEmpty()) {
            e.recurrence = 3;
            SimRecDay d;
            d.dayNum = daysOfMonth.first() + 1;
            e.days.append(d);
        } else {
            e.recurrence = 4;
            e.days.append(monthlyDay());
        }
        break;
    case 4:
        // Without months the yearly rule is the plain one, 5, and stores no day. With a month it
        // is 6, by weekday, week and month.
        if (months.isEmpty()) {
            e.recurrence = 5;
        } else {
            e.recurrence = 6;
            SimRecDay d = monthlyDay();
            d.month = months.first() + 1;
            e.days.append(d);
        }
        break;
    default:
        break;
    }
}

// Stores the working copy over the entry it was taken from.
void StoreEdited(SimCalendarBook &book, SimCalendarEntry entry, const QDateTime &now)
{
    entry.lastModified = now;
    // The cut comes before the blanks are dropped, so that a blank laid bare by the cut goes too:
    // "Lunch at noon" cut to 6 is "Lunch " and ends as "Lunch". A length of 0 or less means no
    // limit. The entry is a copy, so the open working copy keeps its full texts.
    if (book.subjectLength > 0)
        entry.text.truncate(book.subjectLength);
    if (book.dropsTrailingBlanks) {
        for (QString *text : {&entry.text, &entry.location, &entry.notes}) {
            qsizetype end = text->size();
            while (end > 0 && text->at(end - 1).isSpace())
                --end;
            text->truncate(end);
        }
    }
    // The UID decides first and the ID only if no UID matches. With neither found the entry is
    // appended, which keeps the positions of the others.
    qsizetype at = book.IndexOfUid(entry.uid);
    if (at < 0)
        at = book.IndexOfId(entry.id);
    if (at < 0)
        book.entries.append(entry);
    else
        book.entries[at] = entry;
}

// Registers the requests that name entries by their 32-bit ID. Reading goes through
// ReadEntryCommon, which selects the entry for the part requests. Writing goes through
// OpenEntryForWrite, which takes a working copy, then the field writes, then CommitEntry or
// CancelEntry.
void InstallOlderHandlers(PhoneSim &sim)
{
    sim.On(AgentRequest::OpenAgenda, [](const SimRequest &rq, SimReply &rp) {
        Book(rq).agendaOpen = true;
        Status(rp, Book(rq).openStatus);
    });
    sim.On(AgentRequest::CloseAgenda, [](const SimRequest &rq, SimReply &rp) {
        Book(rq).StartSession();
        Status(rp, 0);
    });

    // Deleted-entries byte and page number: status, page + 1, count,
    // more-pages flag, then ID (32-bit) and type code (16-bit) per entry.
    sim.On(AgentRequest::ReadEntryIdPage, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        const SimCalendarBook &book = Book(rq);
        // The page number starts at offset 1, behind the deleted-entries byte, which has no effect
        // on the list.
        const int page = GetBE16(rq.payload, 1);
        QList<const SimCalendarEntry *> listed;
        for (const SimCalendarEntry &e : book.entries)
            if (OlderType(e.type))
                listed.append(&e);
        const qsizetype first = qsizetype(page) * book.pageSize;
        // A page beyond the end gives a count of 0 instead of a negative one. With 5 entries and
        // pages of 2, page 2 starts at 4, holds 1 entry and clears the more-pages flag.
        const qsizetype count = std::clamp<qsizetype>(listed.size() - first, 0, book.pageSize);
        Status(rp, 0);
        rp.BE16(quint16(page + 1)).BE16(quint16(count)).Byte(first + count < listed.size() ? 1 : 0);
        for (qsizetype i = first; i < first + count; ++i)
            rp.BE32(listed[i]->id).BE16(quint16(listed[i]->type - 1));
    });

    sim.On(AgentRequest::ReadEntryCommon, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfId(GetBE32(rq.payload, 0));
        if (at < 0 || !OlderType(book.entries[at].type)) {
            Status(rp, StatusNotFound);
            return;
        }
        // Selects the entry for the sync data, the type-specific part and the repeat rule, all of
        // which get it through ReadingEntry.
        book.readEntry = at;
        const SimCalendarEntry &e = book.entries[at];
        Status(rp, 0);
        rp.BE16(quint16(e.type - 1));
        Text(rp, e.text);
        Text(rp, e.location);
        Text(rp, e.notes);
        rp.Byte(e.hasAlarm ? 1 : 0).BE32(quint32(e.alarmDaysBefore)).BE32(quint32(e.alarmMinuteOfDay));
        rp.Byte(e.hasCategories ? 1 : 0).Byte(e.repeating ? 1 : 0).Byte(e.isDayNote ? 1 : 0);
        rp.BE32(e.backgroundColor);
        Text(rp, e.alarmSound);
    });
    // The sync data are those of the entry being read: without one (its
    // 4/9 failed) the agent is not ready, as for every read of the open
    // entry.
    sim.On(AgentRequest::ReadSyncData, [](const SimRequest &rq, SimReply &rp) {
        const SimCalendarEntry *e = ReadingEntry(rq, rp);
        if (!e)
            return;
        Status(rp, 0);
        rp.BE32(quint32(e->syncCount)).BE16(quint16(e->syncStatus)).Byte(e->syncDeleted ? 1 : 0);
        Date8(rp, e->syncDate);
    });
    // Builds the handler for one entry type; the flag adds the base year fields, which only
    // anniversaries carry. Asking for the part of another type answers not found, though the entry
    // itself is open.
    const auto timedPart = [](int type, bool anniversary) {
        return [type, anniversary](const SimRequest &rq, SimReply &rp) {
            const SimCalendarEntry *e = ReadingEntry(rq, rp);
            if (!e)
                return;
            if (e->type != type) {
                Status(rp, StatusNotFound);
                return;
            }
            Status(rp, 0);
            Date8(rp, e->start);
            Date8(rp, e->end);
            rp.BE32(quint32(e->displayTime));
            if (anniversary)
                rp.Byte(e->hasBaseYear ? 1 : 0).BE32(quint32(e->baseYear)).BE16(quint16(e->displayAs));
        };
    };
    sim.On(AgentRequest::ReadAppointmentPart, timedPart(1, false));
    sim.On(AgentRequest::ReadEventPart, timedPart(3, false));
    sim.On(AgentRequest::ReadAnniversaryPart, timedPart(4, true));
    sim.On(AgentRequest::ReadToDoPart, [](const SimRequest &rq, SimReply &rp) {
        const SimCalendarEntry *e = ReadingEntry(rq, rp);
        if (!e)
            return;
        if (e->type != 2) {
            Status(rp, StatusNotFound);
            return;
        }
        Status(rp, 0);
        rp.BE16(quint16(e->priority)).Byte(e->crossedOut ? 1 : 0);
        // The stored date goes out only while the flag is set, so a leftover date of an entry that
        // is no longer crossed out never shows.
        Date8(rp, e->crossedOut ? e->crossedOutDate : QDateTime());
        rp.Byte(e->dated ? 1 : 0);
        Date8(rp, e->dated ? e->dueDate : QDateTime());
        rp.BE32(quint32(e->displayTime)).BE32(quint32(e->duration)).BE32(quint32(e->todoListId));
    });
    sim.On(AgentRequest::ReadRepeatRule, [](const SimRequest &rq, SimReply &rp) {
        if (const SimCalendarEntry *e = ReadingEntry(rq, rp)) {
            Status(rp, 0);
            PutOlderRepeat(*e, rp);
        }
    });
    sim.On(AgentRequest::CloseEntry, [](const SimRequest &rq, SimReply &rp) {
        Book(rq).readEntry.reset();
        Status(rp, 0);
    });

    // ---- writing ----
    sim.On(AgentRequest::CreateEntry, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        SimCalendarEntry e;
        e.id = book.NewId();
        e.uid = book.NewUid();
        // The code is 0-based and is forced into the older types: 0 gives 1, and 9 gives 4.
        e.type = std::clamp(int(GetBE16(rq.payload, 0)) + 1, 1, 4);
        e.lastModified = rq.phone.identity.Now();
        // The empty entry is in the book at once but not open for writing; OpenEntryForWrite with
        // the returned ID has to come before the field writes.
        book.entries.append(e);
        Status(rp, 0);
        rp.BE32(e.id);
    });
    sim.On(AgentRequest::DeleteEntry, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfId(GetBE32(rq.payload, 0));
        if (at < 0) {
            Status(rp, StatusNotFound);
            return;
        }
        book.entries.removeAt(at);
        // Removing an entry moves the later ones down by one, so a remembered index could point at
        // a different entry.
        book.readEntry.reset();
        Status(rp, 0);
    });
    sim.On(AgentRequest::OpenEntryForWrite, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfId(GetBE32(rq.payload, 0));
        if (at < 0) {
            Status(rp, StatusNotFound);
            return;
        }
        // A full copy, so that CancelEntry can drop the changes without touching the book. Opening
        // another entry replaces a copy that was not committed.
        book.editEntry = book.entries[at];
        Status(rp, 0);
    });
    OnWrite(sim, AgentRequest::WriteEntryTexts, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        e.text = in.Text();
        e.location = in.Text();
        e.notes = in.Text();
        e.isDayNote = in.Byte() == 1;
        e.backgroundColor = in.Long();
    });
    const auto writeTimed = [](bool anniversary) {
        return [anniversary](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
            e.start = in.Date(7);
            e.end = in.Date(7);
            e.displayTime = qint32(in.Long());
            if (anniversary) {
                e.hasBaseYear = in.Byte() == 1;
                e.baseYear = qint32(in.Long());
                e.displayAs = in.Word();
            }
        };
    };
    OnWrite(sim, AgentRequest::WriteAppointmentPart, writeTimed(false));
    OnWrite(sim, AgentRequest::WriteEventPart, writeTimed(false));
    OnWrite(sim, AgentRequest::WriteAnniversaryPart, writeTimed(true));
    OnWrite(sim, AgentRequest::WriteToDoPart, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        e.priority = in.Word();
        // Here 1 says that the to-do has no date, whereas ReadToDoPart sends 1 for a dated one.
        // The due date is read in either case to reach the fields behind it, and cleared at the
        // end if it does not count.
        e.dated = in.Byte() != 1;
        e.crossedOut = in.Byte() == 1;
        e.dueDate = in.Date(7);
        e.crossedOutDate = in.Date(7);
        e.todoListId = qint32(in.Long());
        if (!e.dated)
            e.dueDate = QDateTime();
    });
    OnWrite(sim, AgentRequest::WriteAlarm, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        e.hasAlarm = in.Byte() == 1;
        // Without an alarm both numbers are stored as 0, whatever the payload holds.
        e.alarmDaysBefore = e.hasAlarm ? qint32(in.Long()) : 0;
        e.alarmMinuteOfDay = e.hasAlarm ? qint32(in.Long()) : 0;
    });
    OnWrite(sim, AgentRequest::WriteRepeatRule,
            [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) { TakeOlderRepeat(e, in); });
    sim.On(AgentRequest::CommitEntry, [](const SimRequest &rq, SimReply &rp) {
        if (SimCalendarEntry *e = WritingEntry(rq, rp)) {
            // Stored before the reset, as the pointer leads into the working copy that the reset
            // destroys.
            StoreEdited(Book(rq), *e, rq.phone.identity.Now());
            Book(rq).editEntry.reset();
            Status(rp, 0);
        }
    });
    sim.On(AgentRequest::CancelEntry, [](const SimRequest &rq, SimReply &rp) {
        // Answers 0 even if no entry is open, so a client may cancel at any point.
        Book(rq).editEntry.reset();
        Status(rp, 0);
    });
}

// Registers the requests that name entries by UID. They use the same book, open entry and working
// copy as the older ones. The main differences are paged texts, a UID list that continues from
// call to call, and SaveEntryByUid, which leaves the working copy open.
void InstallNewerHandlers(PhoneSim &sim)
{
    sim.On(AgentRequest::OpenAgendaByUid, [](const SimRequest &rq, SimReply &rp) {
        SimCalendarBook &book = Book(rq);
        book.agendaOpen = true;
        // Opening the agenda again is what restarts the UID list; ReadUidPage itself only moves
        // forward.
        book.uidPosition = 0;
        Status(rp, book.openStatus);
    });
    // No status: count, more-pages word, then byte count and bytes per UID.
    sim.On(AgentRequest::ReadUidPage, [](const SimRequest &rq, SimReply &rp) {
        SimCalendarBook &book = Book(rq);
        if (!book.agendaOpen) {
            Status(rp, StatusNotReady);
            return;
        }
        // Limited to the list's size, as entries may have been deleted since the last page. At the
        // end the reply is an empty page without the more-pages word set.
        const qsizetype first = std::min(book.uidPosition, book.entries.size());
        const qsizetype count = std::min<qsizetype>(book.entries.size() - first, SimCalendarBook::UidPageSize);
        book.uidPosition = first + count;
        rp.BE16(quint16(count)).BE16(book.uidPosition < book.entries.size() ? 1 : 0);
        for (qsizetype i = first; i < first + count; ++i)
            rp.BE16(quint16(book.entries[i].uid.size())).Bytes(book.entries[i].uid);
    });
    sim.On(AgentRequest::ReadEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfUid(rq.payload);
        if (at < 0) {
            Status(rp, StatusNotFound);
            return;
        }
        book.readEntry = at;
        // For these UIDs the reply stops after the status and 18 zero bytes. The entry is already
        // selected by then, so the text and repeat requests still work on it.
        if (book.shortReadUids.contains(rq.payload)) {
            Status(rp, 0);
            rp.Bytes(QByteArray(18, '\0'));
            return;
        }
        const SimCalendarEntry &e = book.entries[at];
        const bool toDo = e.type == 2;
        // A to-do has no start and end of its own: its due date goes into both places, or no date
        // if it is undated.
        QDateTime start = toDo ? (e.dated ? e.dueDate : QDateTime()) : e.start;
        QDateTime end = toDo ? start : e.end;
        // S60 phones keep an all-day event's end on the day after.
        if (e.type == 3 && !book.uiq3 && end.isValid())
            end = end.addDays(1);
        Status(rp, 0);
        rp.BE16(0).BE16(quint16(NewerTypeCode(e.type))).BE16(0).BE16(quint16(e.priority)).BE16(0);
        Date8(rp, e.lastModified);
        Date8(rp, start);
        Date8(rp, end);
        Date8(rp, e.crossedOut ? e.crossedOutDate : QDateTime());
        rp.BE16(e.hasAlarm ? 1 : 0);
        if (e.hasAlarm) {
            rp.BE32(quint32(e.alarmMinutesBefore));
            Text(rp, e.alarmSound);
        }
    });
    // One handler for the three texts, with the field passed as a pointer to member. Its replies
    // carry no status: the text's full length in characters, then the page with its byte count. An
    // empty text answers 0xFFFF and 0 instead.
    const auto textPage = [](QString SimCalendarEntry::*field) {
        return [field](const SimRequest &rq, SimReply &rp) {
            const SimCalendarEntry *e = ReadingEntry(rq, rp);
            if (!e)
                return;
            const QString &text = e->*field;
            if (text.isEmpty()) {
                rp.BE16(0xFFFF).BE16(0);
                return;
            }
            // A page number beyond the text gives an empty page, while the full length in front of
            // it stays the same.
            const QString page = text.mid(qsizetype(GetBE16(rq.payload, 0)) * SimCalendarBook::TextPageChars,
                                          SimCalendarBook::TextPageChars);
            rp.BE16(quint16(text.size()));
            Text(rp, page);
        };
    };
    sim.On(AgentRequest::ReadLocationPage, textPage(&SimCalendarEntry::location));
    sim.On(AgentRequest::ReadNotesPage, textPage(&SimCalendarEntry::notes));
    sim.On(AgentRequest::ReadSubjectPage, textPage(&SimCalendarEntry::text));
    sim.On(AgentRequest::ReadExceptionDates, [](const SimRequest &rq, SimReply &rp) {
        if (const SimCalendarEntry *e = ReadingEntry(rq, rp)) {
            Status(rp, 0);
            rp.BE16(quint16(e->exceptions.size()));
            for (const QDate &date : e->exceptions)
                Date8(rp, QDateTime(date, QTime(0, 0), Qt::UTC));
        }
    });
    sim.On(AgentRequest::ReadRepeatRuleByUid, [](const SimRequest &rq, SimReply &rp) {
        if (const SimCalendarEntry *e = ReadingEntry(rq, rp)) {
            Status(rp, 0);
            rp.BE16(e->repeating ? 1 : 0);
            // For a plain entry the reply ends after the 0 word, with no empty rule behind it.
            if (e->repeating)
                PutNewerRepeat(*e, rp);
        }
    });
    sim.On(AgentRequest::CloseEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        Book(rq).readEntry.reset();
        // The only request of this generation that drops the working copy, so changes not saved
        // before it are lost.
        Book(rq).editEntry.reset();
        Status(rp, 0);
    });

    // ---- writing ----
    sim.On(AgentRequest::BeginCalendarWrite, [](const SimRequest &, SimReply &rp) { Status(rp, 0); });
    sim.On(AgentRequest::EndCalendarWrite, [](const SimRequest &, SimReply &rp) { Status(rp, 0); });
    sim.On(AgentRequest::DeleteEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfUid(rq.payload);
        if (at < 0) {
            Status(rp, StatusNotFound);
            return;
        }
        book.entries.removeAt(at);
        book.readEntry.reset();
        Status(rp, 0);
    });
    // No status: the new UID, or a payload of two bytes when none was made.
    sim.On(AgentRequest::CreateEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        SimCalendarBook &book = Book(rq);
        if (!book.agendaOpen) {
            Status(rp, StatusNotReady);
            return;
        }
        SimCalendarEntry e;
        e.id = book.NewId();
        e.uid = book.NewUid();
        e.type = TypeFromNewerCode(GetBE16(rq.payload, 0));
        e.lastModified = rq.phone.identity.Now();
        // Creates and opens in one step. The copy shares the UID with the entry just appended, so
        // saving overwrites that one instead of adding a second.
        book.entries.append(e);
        book.editEntry = e;
        rp.Bytes(e.uid);
    });
    // Status and a spare word: a shorter reply means the entry did not open.
    sim.On(AgentRequest::OpenEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        if (!AgendaOpen(rq, rp))
            return;
        SimCalendarBook &book = Book(rq);
        const qsizetype at = book.IndexOfUid(rq.payload);
        if (at < 0) {
            Status(rp, StatusNotFound);
            return;
        }
        book.editEntry = book.entries[at];
        Status(rp, 0);
        rp.BE16(0);
    });
    OnWrite(sim, AgentRequest::WriteEntryWords, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        // The first word is not used, but has to be read to reach the priority, which is kept for
        // to-dos only.
        in.Word();
        const int priority = in.Word();
        if (e.type == 2)
            e.priority = priority;
    });
    OnWrite(sim, AgentRequest::WriteEntryDates, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &book) {
        const QDateTime start = in.Date(8);
        QDateTime end = in.Date(8);
        const QDateTime crossed = in.Date(8);
        const bool crossedOut = in.Word() == 1;
        // To-dos return early: their due date comes from the end field, and start and end stay as
        // they were.
        if (e.type == 2) {
            e.dated = start.isValid() || end.isValid();
            e.dueDate = e.dated ? end : QDateTime();
            e.crossedOut = crossedOut;
            e.crossedOutDate = crossedOut ? crossed : QDateTime();
            return;
        }
        if (e.type == 3 && !book.uiq3 && end.isValid())
            end = end.addDays(-1);
        e.start = start;
        e.end = end;
    });
    OnWrite(sim, AgentRequest::WriteAlarmByUid, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        e.hasAlarm = in.Word() == 1;
        // One number of minutes before the start, held apart from the days and minute of day that
        // the older WriteAlarm sets.
        e.alarmMinutesBefore = qint32(in.Long());
        e.alarmSound = in.Text();
    });
    // Maps the kind word of both text writes to a field: 1 is the location, 2 the notes, anything
    // else the subject.
    const auto textField = [](int kind) -> QString SimCalendarEntry::* {
        switch (kind) {
        case 1: return &SimCalendarEntry::location;
        case 2: return &SimCalendarEntry::notes;
        default: return &SimCalendarEntry::text;
        }
    };
    // Empties the field; the pieces that follow are appended. Without this request first, they
    // would be added to the old text.
    OnWrite(sim, AgentRequest::BeginEntryText, [textField](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        (e.*textField(in.Word())).clear();
    });
    OnWrite(sim, AgentRequest::WriteEntryTextPiece,
            [textField](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
                // The kind stands before the text in the payload, so it is taken in a statement of
                // its own.
                QString SimCalendarEntry::*field = textField(in.Word());
                (e.*field).append(in.Text());
            });
    OnWrite(sim, AgentRequest::WriteRepeatRuleByUid,
            [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) { TakeNewerRepeat(e, in); });
    OnWrite(sim, AgentRequest::WriteExceptionDates, [](SimCalendarEntry &e, PayloadReader &in, SimCalendarBook &) {
        e.exceptions.clear();
        // Four bytes per date and no count in front; a remainder of fewer than four bytes is
        // ignored. The list is replaced as a whole, so an empty payload removes the exceptions.
        while (in.at + 4 <= in.in.size()) {
            // One field after the other: the order in which a call's
            // arguments are worked out is the compiler's.
            const int year = in.Word();
            const int month = in.Byte();
            const int day = in.Byte();
            const QDate date(year, month, day);
            if (date.isValid())
                e.exceptions.append(date);
        }
    });
    sim.On(AgentRequest::SaveEntryByUid, [](const SimRequest &rq, SimReply &rp) {
        if (SimCalendarEntry *e = WritingEntry(rq, rp)) {
            // The working copy stays open, so further writes and another save can follow until
            // CloseEntryByUid. CommitEntry closes it instead.
            StoreEdited(Book(rq), *e, rq.phone.identity.Now());
            Status(rp, 0);
        }
    });
}

} // namespace

// Installs both generations on the same simulator. They share one calendar, so an entry written
// through one can be read through the other, apart from type 5, which the older requests do not
// show.
void InstallCalendarHandlers(PhoneSim &sim)
{
    InstallOlderHandlers(sim);
    InstallNewerHandlers(sim);
}
