// The calendar service on phones that name entries by numeric IDs: the
// requests 4/1 to 4/47 and the reading and writing of one entry.

#include "services/calendar/phone/n7650agn.h"

#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "services/calendar/phone/n7650agnOperation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The agent takes a yes or no as a byte of 0 or 1, the same form that GetFlagByte reads back from
// its replies.
QByteArray Flag(bool value)
{
    return ByteToStr(value ? 1 : 0);
}

// Dates in this generation's requests use the default form of DateTimeToBytes7, without the second
// argument that the UID requests set.
QByteArray Date7(TDateTime value)
{
    return DateTimeToBytes7(value);
}

// Runs the function on every way out of the scope.
class TAtExit
{
public:
    // The action is kept until the scope ends, so all that it captures by reference or pointer has
    // to outlive this object.
    explicit TAtExit(std::function<void()> action) : Action(std::move(action)) {}
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    // ReadEntryOld can also arrive here while one of its own exceptions is unwinding the stack.
    ~TAtExit()
    {
        Guarded("T7650Calendar.AtExit", Action);
    }
    // A copy would run the same action a second time, which for ReadEntryOld would mean a second
    // close request.
    TAtExit(const TAtExit &) = delete;
    TAtExit &operator=(const TAtExit &) = delete;

private:
    std::function<void()> Action;
};

} // namespace

// ---- reading: one request each ----

int T7650Calendar::ReadEntryIdPage(quint16 page, QList<qint32> &ids, TCalendarTypes types, bool &more)
{
    // Set before the first return, so a page that fails never tells the caller to go on. Entries
    // found on this page are added to `ids`, which is not cleared here.
    more = false;
    const QByteArray reply = Request(AgentRequest::ReadEntryIdPage, ByteToStr(ReturnDeleted) + BE16ToBytes(page),
                                     PageTimeout);
    if (reply.isEmpty())
        return clNoReply;
    // The reply has to carry the number after the page asked for: page 0 is answered with 1, and
    // the cast makes page 0xFFFF expect 0. Another number, or a reply shorter than the 13-byte
    // header, gives status 1.
    if (reply.size() < 13 || GetBE16(reply, 9) != quint16(page + 1))
        return 1;
    // No more records than the reply holds.
    const qsizetype count = std::min<qsizetype>(GetBE16(reply, 11), (reply.size() - 13) / 6);
    more = reply.size() >= 13 && quint8(reply[12]) != 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Positions count from 1, so the records start at 14, behind the 13 header bytes. Each
        // takes 6 bytes, a 32-bit ID and a 16-bit type code: a reply of 25 bytes has room for two,
        // at 14 and 20.
        const qsizetype at = 14 + 6 * i;
        const qint32 id = GetBE32(reply, at);
        // Type codes count from 0 on the wire and entry types from 1, so code 0 is type 1.
        // CreatePhoneEntry's caller takes the 1 off again.
        const int entryType = GetBE16(reply, at + 4) + 1;
        // An ID already listed is dropped, so pages that overlap do not make an entry be read
        // twice.
        if (InTypes(types, entryType) && !ids.contains(id))
            ids.append(id);
    }
    return 0;
}

// Asks for page after page until one says that no more follow. On a failure the IDs of the earlier
// pages stay in `ids`, so the list counts as complete only with status 0.
int T7650Calendar::ReadEntryIds(QList<qint32> &ids, TCalendarTypes types)
{
    for (quint16 page = 0;; ++page) {
        bool more = false;
        const int status = ReadEntryIdPage(page, ids, types, more);
        if (status != 0)
            return status;
        // The page number has 16 bits and would wrap from 0xFFFF to 0, which would start the list
        // over, so the last possible page ends the loop as well.
        if (!more || page == 0xFFFF)
            return 0;
    }
}

// A reply already at hand comes in as `given` and is only taken apart; an empty one makes the
// method send the request itself. The request leaves the entry open on the phone, and the part
// reads that follow carry no ID because they mean that entry. After a success the caller therefore
// has to see to the close.
int T7650Calendar::ReadEntryCommon(qint32 id, TCalendarCommonPart &part, const QByteArray &given)
{
    part = TCalendarCommonPart();
    const QByteArray reply = !given.isEmpty() ? given : Request(AgentRequest::ReadEntryCommon, BE32ToBytes(quint32(id)));
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    if (reply.size() >= 10)
        part.TypeCode = GetBE16(reply, 9);
    // Three texts of varying length follow one another from position 11, and each call moves `at`
    // behind the text it read. Their order here has to be the order on the wire.
    qsizetype at = 11;
    part.Text = CalendarReplyText(reply, at, at);
    part.Location = CalendarReplyText(reply, at, at);
    part.NotesText = CalendarReplyText(reply, at, at);
    // Everything behind the texts is found relative to this position. The two alarm numbers keep
    // their 8 bytes whether or not the alarm flag is set, so the next flag is at g + 9 in both
    // cases.
    const qsizetype g = at;
    part.HasAlarm = GetFlagByte(reply, g);
    if (part.HasAlarm) {
        part.AlarmDaysBefore = GetBE32(reply, g + 1);
        part.AlarmMinutes = GetBE32(reply, g + 5);
    }
    part.HasCategories = GetFlagByte(reply, g + 9);
    part.IsRepeating = GetFlagByte(reply, g + 10);
    part.IsDayNote = GetFlagByte(reply, g + 11);
    part.BackgroundColor = GetBE32(reply, g + 12);
    qsizetype end = 0;
    part.AlarmSoundName = CalendarReplyText(reply, g + 16, end);
    return 0;
}

// Carries no ID and so speaks of the entry that ReadEntryCommon opened. `part` is reset first, so
// a refusal leaves default values and nothing of an entry read before.
int T7650Calendar::ReadSyncData(TCalendarSyncPart &part, const QByteArray &given)
{
    part = TCalendarSyncPart();
    const QByteArray reply = !given.isEmpty() ? given : Request(AgentRequest::ReadSyncData, QByteArray());
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    part.SyncCount = GetBE32(reply, 9);
    part.SyncStatus = quint8(GetBE16(reply, 13));
    part.SyncDeleted = GetFlagByte(reply, 15);
    part.SyncDate = GetDateTime7(reply, 16);
    return 0;
}

namespace {

// The appointment, event and anniversary parts begin alike, with two dates in 8-byte slots at 9
// and 17 and the display time at 25. An anniversary alone goes on from there, with its base year
// flag at 29, the year at 30 and the display form at 34.
int ReadTimed(T7650Calendar &calendar, TAgentRequest request, TCalendarTimedPart &part, bool anniversary,
              const QByteArray &given)
{
    part = TCalendarTimedPart();
    const QByteArray reply = !given.isEmpty() ? given : calendar.Request(request, QByteArray());
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    part.Start = GetDateTime7(reply, 9);
    part.End = GetDateTime7(reply, 17);
    part.DisplayTimeInt = GetBE32(reply, 25);
    if (anniversary) {
        part.HasBaseYear = GetFlagByte(reply, 29);
        part.BaseYear = GetBE32(reply, 30);
        part.DisplayAs = quint8(GetBE16(reply, 34));
    }
    return 0;
}

} // namespace

int T7650Calendar::ReadAppointmentPart(TCalendarTimedPart &part, const QByteArray &given)
{
    return ReadTimed(*this, AgentRequest::ReadAppointmentPart, part, false, given);
}

int T7650Calendar::ReadEventPart(TCalendarTimedPart &part, const QByteArray &given)
{
    return ReadTimed(*this, AgentRequest::ReadEventPart, part, false, given);
}

int T7650Calendar::ReadAnniversaryPart(TCalendarTimedPart &part, const QByteArray &given)
{
    return ReadTimed(*this, AgentRequest::ReadAnniversaryPart, part, true, given);
}

// Both dates have fixed slots behind their flags, at 12 and 21, so the later fields do not move
// when a flag is off. A slot whose flag is off is not read and its date becomes 0.
int T7650Calendar::ReadToDoPart(TCalendarToDoPart &part, const QByteArray &given)
{
    part = TCalendarToDoPart();
    const QByteArray reply = !given.isEmpty() ? given : Request(AgentRequest::ReadToDoPart, QByteArray());
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    part.Priority = GetBE16(reply, 9);
    part.IsCrossedOut = GetFlagByte(reply, 11);
    part.CrossedOutDate = part.IsCrossedOut ? GetDateTime7(reply, 12) : 0;
    part.IsDated = GetFlagByte(reply, 20);
    part.DueDate = part.IsDated ? GetDateTime7(reply, 21) : 0;
    part.DisplayTimeInt = GetBE32(reply, 29);
    part.Duration = GetBE32(reply, 33);
    part.TodoListId = GetBE32(reply, 37);
    return 0;
}

// The simple values go to `part`, but the exception dates and the days of the rule go straight
// into `entry`. Both lists are cleared only after the status check, so a refused read leaves those
// of the entry as they were.
int T7650Calendar::ReadRepeatRule(T7650CalendarBasicEntry &entry, TCalendarRepeatPart &part, const QByteArray &given)
{
    part = TCalendarRepeatPart();
    const QByteArray reply = !given.isEmpty() ? given : Request(AgentRequest::ReadRepeatRule, QByteArray());
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    part.Recurrence = quint8(GetBE16(reply, 9));
    part.RepStartDate = GetDateTime7(reply, 11);
    part.RepEndDate = GetDateTime7(reply, 19);
    part.Interval = GetBE16(reply, 27);
    part.RepeatForever = GetFlagByte(reply, 29);
    part.HasExceptions = GetFlagByte(reply, 30);
    // The day data has no fixed place. It starts at 31 if there are no exceptions, else behind the
    // 2-byte count and 2 bytes for each date: two exceptions put it at 33 + 4 = 37.
    qsizetype p = 31;
    entry.Exceptions.Clear();
    if (part.HasExceptions) {
        // No more dates than the reply holds.
        const qsizetype count = std::min<qsizetype>(GetBE16(reply, 31), std::max<qsizetype>(0, (reply.size() - 32) / 2));
        for (qsizetype i = 0; i < count; ++i)
            entry.Exceptions.Add(qint32(GetBE16(reply, 33 + 2 * i)) + ExceptionDayBase);
        p = 33 + 2 * count;
    }
    entry.RecDays.Clear();
    const auto addDay = [&entry](qint32 day, qint32 dayNum, qint32 week, qint32 month, qint32 year) {
        std::unique_ptr<TRecDay> recDay = entry.RecDays.NewDay();
        recDay->Day = day;
        recDay->DayNum = dayNum;
        recDay->Week = week;
        recDay->Month = month;
        recDay->Year = year;
        entry.RecDays.AddDay(std::move(recDay));
    };
    // Positions count from 1 here too, hence the step back by one. A flag past the end of a short
    // reply reads as not set.
    const auto flagAt = [&reply](qsizetype pos) { return pos <= reply.size() && reply[pos - 1] != 0; };
    // What follows depends on the recurrence. Types 2, 3 and 4 send one flag byte for each
    // possible day, type 6 sends numbers, and the other types add no days. Fields that do not
    // apply to a type are set to -1.
    switch (part.Recurrence) {
    case 2:
        for (int i = 0; i < 7; ++i)
            if (flagAt(p + i))
                addDay(i + 1, -1, -1, -1, -1);
        break;
    case 3:
        for (int i = 0; i < 31; ++i)
            if (flagAt(p + i))
                addDay(-1, i + 1, -1, -1, -1);
        break;
    case 4:
        // The flags form five weeks of seven days, week by week. The flag at p + 9 is w = 1 and d
        // = 2, which gives Day 3 in Week 2.
        for (int w = 0; w < 5; ++w)
            for (int d = 0; d < 7; ++d)
                if (flagAt(p + 7 * w + d))
                    addDay(d + 1, -1, w + 1, -1, -1);
        break;
    case 6:
        // The last field, a 32-bit year, ends at p + 9. A shorter reply adds no day at all rather
        // than one with half its values. Day, week and month travel from 0 and are kept from 1.
        if (reply.size() >= p + 9)
            addDay(GetBE16(reply, p) + 1, -1, GetBE16(reply, p + 2) + 1, GetBE16(reply, p + 4) + 1,
                   GetBE32(reply, p + 6));
        break;
    default:
        break;
    }
    return 0;
}

// Names no entry: it closes the one the agent holds open after a read. A write ends with
// CommitPhoneEntry or CancelPhoneEntry instead.
int T7650Calendar::ClosePhoneEntry()
{
    return RequestStatus(AgentRequest::CloseEntry, QByteArray());
}

// ---- writing: one request each ----

int T7650Calendar::CreatePhoneEntry(int typeCode, qint32 &newId)
{
    // The new ID is taken out before the status is looked at, so it means something only when the
    // method returns 0.
    const QByteArray reply = Request(AgentRequest::CreateEntry, BE16ToBytes(quint32(typeCode)));
    newId = GetBE32(reply, 9);
    return CalendarReplyStatus(reply);
}

// Takes an ID and not the open entry, which lets AddEntryOld remove a record after its write was
// cancelled.
int T7650Calendar::DeletePhoneEntry(qint32 id)
{
    return RequestStatus(AgentRequest::DeleteEntry, BE32ToBytes(quint32(id)));
}

// Has to come before the other write requests, since those carry no ID and go to the entry opened
// here. What they send is finished by CommitPhoneEntry or dropped by CancelPhoneEntry.
int T7650Calendar::OpenPhoneEntry(qint32 id)
{
    return RequestStatus(AgentRequest::OpenEntryForWrite, BE32ToBytes(quint32(id)));
}

// The texts go out in the order in which ReadEntryCommon takes them from its reply. The alarm,
// which that reply also holds, has a request of its own in WriteAlarm.
int T7650Calendar::WriteEntryTexts(T7650CalendarBasicEntry &entry)
{
    return RequestStatus(AgentRequest::WriteEntryTexts,
                         CalendarRequestText(entry.GetText()) + CalendarRequestText(entry.Location)
                             + CalendarRequestText(entry.NotesText) + Flag(entry.IsDayNote)
                             + BE32ToBytes(quint32(entry.BackgroundColor)));
}

namespace {

qint32 DisplayTimeOf(T7650CalendarBasicEntry &entry)
{
    if (auto *appointment = dynamic_cast<T7650CalendarAppointment *>(&entry))
        return appointment->DisplayTimeInt;
    if (auto *event = dynamic_cast<T7650CalendarEvent *>(&entry))
        return event->DisplayTimeInt;
    // Entries of other classes have no display time to send, but the field has its place in the
    // payload, so it goes out as 0.
    return 0;
}

// The common start of the three timed parts, in the order ReadTimed expects: start, end, display
// time. WriteAnniversaryPart adds its own fields behind it.
QByteArray TimedPayload(T7650CalendarBasicEntry &entry)
{
    return Date7(entry.GetStartDate()) + Date7(entry.GetEndDate()) + BE32ToBytes(quint32(DisplayTimeOf(entry)));
}

} // namespace

int T7650Calendar::WriteAppointmentPart(T7650CalendarBasicEntry &entry)
{
    return RequestStatus(AgentRequest::WriteAppointmentPart, TimedPayload(entry));
}

int T7650Calendar::WriteEventPart(T7650CalendarBasicEntry &entry)
{
    return RequestStatus(AgentRequest::WriteEventPart, TimedPayload(entry));
}

int T7650Calendar::WriteAnniversaryPart(T7650CalendarAnniversary &entry)
{
    return RequestStatus(AgentRequest::WriteAnniversaryPart,
                         TimedPayload(entry) + Flag(entry.HasBaseYear) + BE32ToBytes(quint32(entry.BaseYear))
                             + BE16ToBytes(entry.DisplayAs));
}

// The first flag is set for a to-do that has no date, the second for one that is crossed out. Both
// dates are sent whatever the flags say, so the fields behind them keep their places.
int T7650Calendar::WriteToDoPart(T7650CalendarToDo &entry)
{
    return RequestStatus(AgentRequest::WriteToDoPart,
                         BE16ToBytes(quint32(entry.GetPriority())) + Flag(!entry.GetIsDated())
                             + Flag(entry.GetCrossedOut()) + Date7(entry.GetDueDate())
                             + Date7(entry.GetCrossedOutDate()) + BE32ToBytes(quint32(entry.TodoListId)));
}

int T7650Calendar::WriteAlarm(T7650CalendarBasicEntry &entry)
{
    const bool hasAlarm = entry.GetHasAlarm();
    QByteArray payload = Flag(hasAlarm);
    if (hasAlarm) {
        // Only the part of AlarmTime below a whole day is sent as minutes; the days come from
        // AlarmDaysBefore. An AlarmTime of 0.375 gives 540 minutes, and 1.25 gives 360. Rounding
        // makes up for what the division by 1440 lost when the entry was read.
        const double fraction = entry.AlarmTime - std::floor(entry.AlarmTime);
        payload += BE32ToBytes(quint32(entry.AlarmDaysBefore)) + BE32ToBytes(quint32(qRound(fraction * 1440)));
    }
    return RequestStatus(AgentRequest::WriteAlarm, payload);
}

int T7650Calendar::WriteRepeatRule(T7650CalendarBasicEntry &entry)
{
    const int type = entry.GetRecurrenceType();
    // A repeating entry with recurrence type 0 has no rule to send and is written as one that does
    // not repeat. The payload is then the single flag byte.
    const bool repeats = entry.GetRepeating() && type != 0;
    QByteArray payload = Flag(repeats);
    if (repeats) {
        payload += BE16ToBytes(quint32(type)) + BE16ToBytes(quint32(entry.Interval)) + Date7(entry.RepStartDate)
                   + Date7(entry.RepEndDate);
        // The flag is set only if there is at least one date, and the count and dates follow only
        // then. Each date goes out as its distance from ExceptionDayBase, which ReadRepeatRule
        // adds back.
        const bool exceptions = entry.HasExceptionDates() && entry.Exceptions.Count() > 0;
        payload += Flag(exceptions);
        if (exceptions) {
            payload += BE16ToBytes(quint32(entry.Exceptions.Count()));
            for (const qint32 day : entry.Exceptions.Values())
                payload += BE32ToBytes(quint32(day - ExceptionDayBase));
        }
        const int count = entry.RecDays.GetCount();
        payload += BE16ToBytes(quint32(count));
        // The days are sent as a list of numbers, not as the table of flags that ReadRepeatRule
        // gets. The numbers count from 0 on the wire: for type 4, Day 3 in Week 2 goes out as 2
        // and 1.
        for (int i = 0; i < count; ++i) {
            const TRecDay *day = entry.RecDays.GetDay(i);
            if (type == 2)
                payload += BE16ToBytes(quint32(day->Day - 1));
            else if (type == 3)
                payload += BE16ToBytes(quint32(day->DayNum - 1));
            else if (type == 4)
                payload += BE16ToBytes(quint32(day->Day - 1)) + BE16ToBytes(quint32(day->Week - 1));
            else if (type == 6 && i == 0)
                payload += BE16ToBytes(quint32(day->Day - 1)) + BE16ToBytes(quint32(day->Week - 1))
                           + BE16ToBytes(quint32(day->Month - 1)) + BE32ToBytes(quint32(day->Year));
        }
        payload += Flag(entry.RepeatForever);
    }
    return RequestStatus(AgentRequest::WriteRepeatRule, payload);
}

int T7650Calendar::CommitPhoneEntry()
{
    return RequestStatus(AgentRequest::CommitEntry, QByteArray());
}

int T7650Calendar::CancelPhoneEntry()
{
    return RequestStatus(AgentRequest::CancelEntry, QByteArray());
}

// ---- one entry ----

int T7650Calendar::ReadEntryOld(std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode, qint32 id,
                                const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added)
{
    // Cleared first, so that the caller gets an entry only if one was built. A return of 0 does
    // not prove that there is one: a skipped entry also ends with 0, and LastEntrySkipped tells
    // the two apart.
    entry.reset();
    LastEntrySkipped = false;
    TCalendarCommonPart common;
    for (bool first = true;; first = false) {
        if (CalendarProgress(*this, callbacks, mode, phoneOpRead, total, index, added))
            throw TCalendarException(clDone);
        // Opened ahead, behind the close of the entry before: the first try
        // takes that reply (a cancel leaves it to be closed); a retry asks
        // again.
        const int status = ReadEntryCommon(id, common, first ? TakeEntryAhead(id, QByteArray()) : QByteArray());
        if (status == 0)
            break;
        const qint32 choice = CalendarErrorChoice(*this, callbacks, mode, phoneOpRead, index);
        if (choice == phoneChoiceRetry)
            continue;
        // Passed over: the phone holds nothing open for it, and asks
        // nothing more of it.
        if (choice == phoneChoiceIgnore) {
            LastEntrySkipped = true;
            return 0;
        }
        return ReadRefusal(status);
    }

    // The requests below read the entry the agent holds open and depend on
    // no reply but the common part's, so they go out together. The close,
    // and the open of the next entry, join them once the agent has shown
    // that it keeps a series in order; otherwise the close follows alone,
    // whichever way this ends.
    const int entryType = common.TypeCode + 1;
    // Only types 1 to 4 have a part request, and the type is used as an index into the table
    // below. For another type just the sync data is read and no entry is built.
    const bool typed = entryType >= 1 && entryType <= 4;
    static constexpr TAgentRequest partRequests[] = {AgentRequest::ReadAppointmentPart, AgentRequest::ReadToDoPart,
                                                     AgentRequest::ReadEventPart, AgentRequest::ReadAnniversaryPart};
    // The order of the calls fixes where each reply is found later: sync data at 0, the type's
    // part at 1 and the repeat rule at 2. A new read has to keep these places or change the
    // lookups below.
    QList<TAgentCall> calls{{AgentRequest::ReadSyncData, QByteArray(), Timeout}};
    if (typed)
        calls.append({partRequests[entryType - 1], QByteArray(), Timeout});
    const bool repeats = typed && common.IsRepeating;
    if (repeats)
        calls.append({AgentRequest::ReadRepeatRule, QByteArray(), Timeout});
    // Marks where the reads end and the closing calls begin. For a repeating appointment it is 3,
    // so the reply to the close is at 3. If CloseTail adds nothing, the size stays the same and
    // `closed` is false.
    const qsizetype reads = calls.size();
    calls += CloseTail(AgentRequest::CloseEntry, AgentRequest::ReadEntryCommon, BE32ToBytes(quint32(NextIdToRead)));
    const QList<QByteArray> replies = Channel.RequestSeries(calls);
    const bool closed = calls.size() > reads;
    if (closed)
        SettleCloseTail(replies, reads, AgentRequest::CloseEntry);
    // Declared before the first throw below, so the entry is also closed when a missing reply or a
    // refused part ends the read. It does nothing if the close went out with the series.
    TAtExit close([this, closed] {
        if (!closed && LinkAlive())
            ClosePhoneEntry();
    });
    // A read of the open entry that got no reply leaves it unread: the read
    // ends as for a part the phone would not give.
    if (std::any_of(replies.cbegin(), replies.cbegin() + reads, [](const QByteArray &reply) { return reply.isEmpty(); }))
        throw TCalendarException(LinkLost() ? clLinkLost : ReadRefusal(clNoReply));
    TCalendarSyncPart sync;
    const int syncStatus = ReadSyncData(sync, replies.at(0));
    // Refused sync data does not stop the read. The sync fields keep their defaults, and the
    // finished entry is returned together with this status.
    const int result = syncStatus == 0 ? 0 : ReadRefusal(syncStatus);
    if (!typed)
        return result;

    TCalendarTimedPart timed;
    TCalendarToDoPart toDo;
    int partStatus = 0;
    // The replies checked above are not empty, so these methods only take them apart and send
    // nothing. That matters because the entry may already be closed on the phone by now.
    switch (entryType) {
    case 1: partStatus = ReadAppointmentPart(timed, replies.at(1)); break;
    case 2: partStatus = ReadToDoPart(toDo, replies.at(1)); break;
    case 3: partStatus = ReadEventPart(timed, replies.at(1)); break;
    case 4: partStatus = ReadAnniversaryPart(timed, replies.at(1)); break;
    }
    // A part the phone would not give ends the read: what is left could
    // not be trusted either.
    if (partStatus != 0)
        throw TCalendarException(LinkLost() ? clLinkLost : ReadRefusal(partStatus));

    entry = CreateEntryByType(entryType);
    T7650CalendarBasicEntry &e = *entry;
    if (auto *todo = dynamic_cast<T7650CalendarToDo *>(&e)) {
        todo->SetPriority(toDo.Priority);
        todo->SetCrossedOut(toDo.IsCrossedOut);
        todo->SetCrossedOutDate(toDo.CrossedOutDate);
        // A due date of 0 would be held to the phone's lowest year and
        // make the to-do dated.
        if (toDo.IsDated)
            todo->SetDueDate(toDo.DueDate);
        todo->SetIsDated(toDo.IsDated);
        todo->DisplayTimeInt = toDo.DisplayTimeInt;
        todo->Duration = toDo.Duration;
        todo->TodoListId = toDo.TodoListId;
    } else {
        e.SetStartDate(timed.Start);
        e.SetEndDate(timed.End);
        if (auto *appointment = dynamic_cast<T7650CalendarAppointment *>(&e)) {
            appointment->DisplayTimeInt = timed.DisplayTimeInt;
            // The day note flag comes with the common part for all types but is kept only for an
            // appointment.
            appointment->IsDayNote = common.IsDayNote;
        } else if (auto *event = dynamic_cast<T7650CalendarEvent *>(&e)) {
            event->DisplayTimeInt = timed.DisplayTimeInt;
        }
        // Tested apart from the casts above and not as another branch, so an object that already
        // matched one of them still gets its base year.
        if (auto *anniversary = dynamic_cast<T7650CalendarAnniversary *>(&e)) {
            anniversary->HasBaseYear = timed.HasBaseYear;
            anniversary->BaseYear = timed.BaseYear;
            anniversary->DisplayAs = timed.DisplayAs;
        }
    }
    e.SetID(id);
    e.SetText(common.Text);
    e.Location = common.Location;
    e.NotesText = common.NotesText;
    if (common.HasAlarm) {
        e.SetHasAlarm(true);
        e.AlarmDaysBefore = common.AlarmDaysBefore;
        // AlarmTime holds the minutes as part of a day: 90 minutes become 0.0625, which WriteAlarm
        // turns back into 90.
        e.AlarmTime = common.AlarmMinutes / 1440.0;
    }
    e.HasCategories = common.HasCategories;
    e.IsRepeating = common.IsRepeating;
    // An entry that got this far has a known type, so the rule was asked for whenever this flag is
    // set, and the reply at 2 is the rule's and not that of a close.
    if (common.IsRepeating) {
        TCalendarRepeatPart repeat;
        // Without its rule the entry is not read whole: it is passed over,
        // as one the user skipped, so that its copy here (if any) stays and
        // no write gives the phone another rule.
        if (ReadRepeatRule(e, repeat, replies.at(2)) != 0) {
            entry.reset();
            LastEntrySkipped = true;
            return result;
        }
        e.Recurrence = repeat.Recurrence;
        e.Interval = repeat.Interval;
        e.RepStartDate = repeat.RepStartDate;
        e.RepEndDate = repeat.RepEndDate;
        e.HasExceptions = repeat.HasExceptions;
        e.RepeatForever = repeat.RepeatForever;
    }
    e.SyncCount = sync.SyncCount;
    e.SyncStatus = sync.SyncStatus;
    e.SyncDeleted = sync.SyncDeleted;
    e.SyncDate = sync.SyncDate;
    e.BackgroundColor = TColor(common.BackgroundColor);
    e.AlarmSoundName = common.AlarmSoundName;
    // Comes after all the setters, so an entry just read does not count as edited and is not due
    // for writing.
    e.SetChanged(false);
    return result;
}

// The entry needs its phone ID before the call, as the first step opens it by that ID. The steps
// run in order and stop at the first one that fails, whose status is returned; the open entry is
// then cancelled, so a partly sent one is never committed.
int T7650Calendar::WriteEntryOld(T7650CalendarBasicEntry &entry)
{
    const auto part = [&]() -> int {
        switch (entry.GetEntryType()) {
        case 1: return WriteAppointmentPart(entry);
        case 2: return WriteToDoPart(static_cast<T7650CalendarToDo &>(entry));
        case 3: return WriteEventPart(entry);
        case 4:
            if (auto *anniversary = dynamic_cast<T7650CalendarAnniversary *>(&entry))
                return WriteAnniversaryPart(*anniversary);
            // An entry of type 4 that is not an anniversary object has no base year to send, so it
            // is written with the event request.
            return WriteEventPart(entry);
        // A type without a part request counts as a step that succeeded, and the write goes on
        // with the alarm.
        default: return 0;
        }
    };
    const std::function<int()> steps[] = {
        [&] { return OpenPhoneEntry(entry.GetID()); },
        [&] { return WriteEntryTexts(entry); },
        part,
        [&] { return WriteAlarm(entry); },
        [&] { return WriteRepeatRule(entry); },
        [&] { return CommitPhoneEntry(); },
    };
    for (const auto &step : steps) {
        const int status = step();
        if (status != 0) {
            if (LinkAlive())
                CancelPhoneEntry();
            return status;
        }
    }
    return 0;
}

int T7650Calendar::AddEntryOld(T7650CalendarBasicEntry &entry, qint32 &newId)
{
    newId = 0;
    // On disk before the request goes out: a kill from here on leaves the
    // next write what it needs to find the entry rather than make it again.
    // A create that could not be noted is not sent; the entry stays to be
    // written.
    if (!NoteCreate(entry, HighestKnownId)) {
        // Takes the note for this entry off the list again, since no create goes out that it could
        // stand for.
        Creates.removeLast();
        OpenCreate = -1;
        return clNoReply;
    }
    const int status = CreatePhoneEntry(entry.GetEntryType() - 1, newId);
    // Tells a lost answer from a refusal. It has to be looked at before the cancel below, which is
    // a request too and would bring a reply of its own.
    LastCreateLost = Channel.LastReply().isEmpty();
    if (status != 0) {
        // A refusal made nothing; a lost answer stays noted.
        if (!LastCreateLost)
            NoteCreateAnswered(0);
        if (LinkAlive())
            CancelPhoneEntry();
        return status;
    }
    NoteCreateAnswered(newId);
    // Later creates are noted with this value, so it has to take in the record just made.
    HighestKnownId = std::max(HighestKnownId, newId);
    // WriteEntryOld opens the record by the entry's ID, so the ID has to be set before the write
    // and not after its success.
    entry.SetID(newId);
    const int written = WriteEntryOld(entry);
    // A record that could not be filled holds nothing of the entry: it
    // goes at once where the link allows; else the entry keeps it, for the
    // next write to fill or the next read to remove.
    if (written != 0 && LinkAlive() && DeletePhoneEntry(newId) == 0) {
        // With ID 0 the entry counts as new again, and the next write creates a record for it. The
        // failed status is still returned, since nothing was stored.
        entry.SetID(0);
        ForgetCreateOf(newId);
    }
    return written;
}

// Returns 1 for an entry that was stored, 0 for one passed over without a write, clWriteCancelled
// if the user stopped it, and otherwise the failed status with its sign turned.
qint32 T7650Calendar::StoreEntryOld(T7650CalendarBasicEntry &entry, const QList<qint32> &phoneIds,
                                    const TPhoneCallbacks &callbacks, quint8 mode, qint32 total, qint32 index,
                                    qint32 added)
{
    entry.NormalizeRepeatEnd();
    if (CalendarProgress(*this, callbacks, mode, phoneOpWrite, total, index, added))
        return clWriteCancelled;
    // Reminders have no type code in this generation.
    if (entry.GetEntryType() < 1 || entry.GetEntryType() > 4)
        return 0;
    const qint32 id = entry.GetID();
    // An ID the phone no longer lists is treated like no ID at all: the entry is created again and
    // gets a new one. A negative ID that is listed is left alone.
    if (id != 0 && phoneIds.contains(id)) {
        if (id < 0)
            return 0;
        const int status = WriteEntryOld(entry);
        return status != 0 ? -status : 1;
    }
    qint32 newId = 0;
    const int status = AddEntryOld(entry, newId);
    if (status != 0)
        return -status;
    entry.SetID(newId);
    return 1;
}

// Looks for records that a create with a lost answer may have left behind. It deletes nothing
// itself but returns them as delete requests, and asks the phone nothing when no such create is
// pending.
QList<T7650Calendar::TPhoneDelete> T7650Calendar::LostCreateLeftoversOld(const QList<qint32> &phoneIds)
{
    QList<TPhoneDelete> leftovers;
    if (!LostCreate.Pending)
        return leftovers;
    for (const qint32 id : phoneIds) {
        // A record that was there before the create, that an entry here already uses or that could
        // not be read is no candidate. This also spares the phone a read for each of them.
        if (LostCreate.KnownIds.contains(id) || IndexOfID(id) >= 0 || UnreadableIds.contains(id))
            continue;
        // An entry waiting in the deleted list still owns its record, so that record is not taken
        // for a leftover.
        bool held = false;
        for (int i = 0; i < GetDeletedCount() && !held; ++i)
            held = GetDeletedEntry(i)->GetID() == id;
        if (held)
            continue;
        TCalendarCommonPart part;
        const int status = ReadEntryCommon(id, part);
        // Without a link the remaining IDs cannot be looked at, so the search ends with the
        // leftovers found so far.
        if (!LinkAlive())
            break;
        // The successful read left the record open, and it has to be closed before the next one is
        // read. A refused read opened nothing to close.
        if (status == 0)
            ClosePhoneEntry();
        // The create request sends only a type and the texts follow later, so a record whose
        // create went unanswered has none. One with a subject, place or note is kept.
        if (status == 0 && part.Text.isEmpty() && part.Location.isEmpty() && part.NotesText.isEmpty())
            leftovers.append({id, QByteArray(), nullptr, false});
    }
    return leftovers;
}
