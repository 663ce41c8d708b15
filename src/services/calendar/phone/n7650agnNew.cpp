// The calendar service on Symbian 9 phones, which name entries by UIDs:
// the requests 4/83 and above and the reading and writing of one entry.

#include "services/calendar/phone/n7650agn.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "services/calendar/phone/n7650agnOperation.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr qint32 RepeatsForEverDay = 73415; // 31 December 2100

qint32 WholeDays(TDateTime value)
{
    return qint32(std::floor(value));
}

QByteArray Date8(TDateTime value)
{
    return DateTimeToBytes7(value, true);
}

// EntryType of a type code of this generation; 0 for an unknown code.
quint8 EntryTypeOfCode(int code)
{
    static const quint8 types[] = {1, 2, 3, 5, 4};
    return code >= 0 && code < 5 ? types[code] : 0;
}

// The type code of an EntryType; -1 for none.
int CodeOfEntryType(int entryType)
{
    switch (entryType) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    case 4: return 4;
    default: return -1;
    }
}

QByteArray WordList(const QList<qint16> &values)
{
    QByteArray bytes = BE16ToBytes(quint32(values.size()));
    for (const qint16 value : values)
        bytes += BE16ToBytes(quint16(value));
    return bytes;
}

// A count of 16-bit values at `pos`, no more than the reply holds.
QList<qint16> ReadWordList(const QByteArray &reply, qsizetype &pos, int valuesPerItem = 1)
{
    QList<qint16> values;
    const qsizetype room = std::max<qsizetype>(0, (reply.size() - (pos + 1)) / (2 * valuesPerItem));
    const qsizetype count = std::min<qsizetype>(GetBE16(reply, pos), room);
    pos += 2;
    for (qsizetype i = 0; i < count * valuesPerItem; ++i, pos += 2)
        values.append(qint16(GetBE16(reply, pos)));
    return values;
}


} // namespace

// ---- reading ----

int T7650Calendar::ReadUidList(QList<QByteArray> &uids)
{
    uids.clear();
    QSet<QByteArray> seen;
    for (;;) {
        const QByteArray reply = Request(AgentRequest::ReadUidPage, QByteArray());
        if (reply.isEmpty())
            return clNoReply;
        // A word alone is the agent's refusal, unless it says "none".
        if (reply.size() < 10)
            return CalendarReplyStatus(reply);
        const int count = GetBE16(reply, 7);
        const bool more = GetBE16(reply, 9) > 0;
        qsizetype at = 11;
        int added = 0;
        for (int i = 0; i < count && at + 1 <= reply.size(); ++i) {
            const qsizetype bytes = GetBE16(reply, at);
            if (at + 1 + bytes > reply.size())
                break;
            const QByteArray uid = reply.mid(at + 1, bytes);
            at += 2 + bytes;
            if (uid.isEmpty() || seen.contains(uid))
                continue;
            seen.insert(uid);
            uids.append(uid);
            ++added;
        }
        // An agent that keeps saying "more" without giving anything new
        // cannot hold the read for ever.
        if (!more || added == 0)
            return 0;
    }
}

int T7650Calendar::ReadPagedText(TAgentRequest request, QString &text, const QByteArray &firstPage)
{
    text.clear();
    for (quint32 page = 0; page <= 0xFFFF; ++page) {
        const QByteArray reply =
            page == 0 && !firstPage.isEmpty() ? firstPage : Request(request, BE16ToBytes(page));
        if (reply.isEmpty())
            return clNoReply;
        // "No such text" on the first page is an empty text; on a later one,
        // after the first announced the text's length, the text is cut and
        // what came so far is not the entry's.
        if (reply.size() >= 8 && GetBE16(reply, 7) == 0xFFFF) {
            if (page == 0)
                return 0;
            text.clear();
            return std::max(CalendarReplyStatus(reply), 1);
        }
        // A page carries its length and its byte count; a word alone is the
        // agent's refusal.
        if (reply.size() < 10)
            return std::max(CalendarReplyStatus(reply), 1);
        const int total = GetBE16(reply, 7);
        const qsizetype bytes = std::min<qsizetype>(GetBE16(reply, 9), std::max<qsizetype>(0, reply.size() - 10));
        const QString piece = bytes > 0 ? UCS2ToWideStr(QByteArrayView(reply).sliced(10, bytes)) : QString();
        text += piece;
        if (text.size() >= total || piece.isEmpty())
            return 0;
    }
    return 0;
}

int T7650Calendar::ReadEntryData(const QByteArray &uid, T7650CalEventData &data)
{
    data = T7650CalEventData();
    // Opened ahead, behind the close of the entry before.
    const QByteArray ahead = TakeEntryAhead(0, uid);
    const QByteArray reply = !ahead.isEmpty() ? ahead : Request(AgentRequest::ReadEntryByUid, uid);
    if (reply.isEmpty())
        return clNoReply;
    data.Uid = uid;
    data.Unreadable = true;
    bool whole = true;
    const int status = CalendarReplyStatus(reply);
    if (GetBE16(reply, 5) < 46 || reply.size() < 52 || status != 0) {
        AddUnreadableUid(uid);
    } else {
        UnreadableUids.removeAll(uid);
        data.Unreadable = false;
        data.EntryType = EntryTypeOfCode(GetBE16(reply, 11));
        data.Priority = GetBE16(reply, 15);
        data.LastModified = GetDateTime7(reply, 19);
        data.Start = GetDateTime7(reply, 27);
        data.End = GetDateTime7(reply, 35);
        data.CrossedOut = GetDateTime7(reply, 43);
        // S60 phones keep an all-day event's end on the day after.
        if (data.EntryType == 3 && !IsUIQ3Model(ModelNumber) && data.End != 0)
            data.End -= 1;
        data.HasAlarm = GetBE16(reply, 51) > 0;
        if (data.HasAlarm) {
            data.AlarmOffset = GetBE32(reply, 53) / 1440.0;
            qsizetype next = 0;
            data.AlarmSoundName = CalendarReplyText(reply, 57, next);
        }
        // The texts' first pages, the exceptions and the rule read the open
        // entry and depend on no other reply, so they go out together; a
        // text's further pages follow alone.
        const QList<QByteArray> replies = Channel.RequestSeries({
            {AgentRequest::ReadLocationPage, BE16ToBytes(0), Timeout},
            {AgentRequest::ReadNotesPage, BE16ToBytes(0), Timeout},
            {AgentRequest::ReadSubjectPage, BE16ToBytes(0), Timeout},
            {AgentRequest::ReadExceptionDates, QByteArray(), Timeout},
            {AgentRequest::ReadRepeatRuleByUid, QByteArray(), Timeout},
        });
        // A read that got no reply or was refused leaves the entry unread,
        // never as if it had no such text, exception or rule.
        whole = std::none_of(replies.cbegin(), replies.cend(), [](const QByteArray &reply) { return reply.isEmpty(); }) &&
                ReadPagedText(AgentRequest::ReadLocationPage, data.Location, replies.at(0)) == 0 &&
                ReadPagedText(AgentRequest::ReadNotesPage, data.Notes, replies.at(1)) == 0 &&
                ReadPagedText(AgentRequest::ReadSubjectPage, data.Subject, replies.at(2)) == 0 &&
                CalendarReplyStatus(replies.at(3)) == 0 && CalendarReplyStatus(replies.at(4)) == 0;

        const QByteArray &exceptions = replies.at(3);
        if (exceptions.size() >= 8 && CalendarReplyStatus(exceptions) == 0) {
            const qsizetype count =
                std::min<qsizetype>(GetBE16(exceptions, 9), std::max<qsizetype>(0, (exceptions.size() - 10) / 8));
            for (qsizetype i = 0; i < count; ++i)
                data.Exceptions.append(WholeDays(GetDateTime7(exceptions, 11 + 8 * i)));
        }
        const QByteArray &rule = replies.at(4);
        if (rule.size() >= 8 && CalendarReplyStatus(rule) == 0) {
            data.Repeats = GetBE16(rule, 9) > 0;
            if (data.Repeats) {
                data.WireRepeatType = GetBE16(rule, 11);
                data.RepStart = GetDateTime7(rule, 13);
                data.RepEnd = GetDateTime7(rule, 21);
                data.Interval = GetBE16(rule, 31);
                qsizetype pos = 35;
                data.Weekdays = ReadWordList(rule, pos);
                const QList<qint16> pairs = ReadWordList(rule, pos, 2);
                for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
                data.WeekdaysOfMonth.append(pairs[i]);
                    data.WeeksOfMonth.append(pairs[i + 1]);
                }
                data.DaysOfMonth = ReadWordList(rule, pos);
                data.Months = ReadWordList(rule, pos);
            }
        }
    }
    if (status == 0 && LinkAlive()) {
        // A read that is to be tried again opens nothing ahead.
        const QList<TAgentCall> tail =
            whole ? CloseTail(AgentRequest::CloseEntryByUid, AgentRequest::ReadEntryByUid, NextUidToRead)
                  : QList<TAgentCall>();
        if (tail.isEmpty())
            Request(AgentRequest::CloseEntryByUid, QByteArray());
        else
            SettleCloseTail(Channel.RequestSeries(tail), 0, AgentRequest::CloseEntryByUid);
    }
    return whole ? status : clNoReply;
}

int T7650Calendar::ReadLastChange(const QByteArray &uid, TDateTime &lastModified)
{
    lastModified = 0;
    const QByteArray reply = Request(AgentRequest::ReadEntryByUid, uid);
    if (reply.isEmpty())
        return clNoReply;
    const int status = CalendarReplyStatus(reply);
    if (status != 0)
        return status;
    if (LinkAlive())
        Request(AgentRequest::CloseEntryByUid, QByteArray());
    if (GetBE16(reply, 5) < 46 || reply.size() < 52)
        return clNoReply;
    lastModified = GetDateTime7(reply, 19);
    return 0;
}

int T7650Calendar::ReadEntryNew(std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode, const QByteArray &uid,
                                const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added)
{
    entry.reset();
    LastEntrySkipped = false;
    T7650CalEventData data;
    for (;;) {
        if (CalendarProgress(*this, callbacks, mode, phoneOpRead, total, index, added))
            throw TCalendarException(clDone);
        const int status = ReadEntryData(uid, data);
        if (status == 0)
            break;
        const qint32 choice = CalendarErrorChoice(*this, callbacks, mode, phoneOpRead, index);
        if (choice == phoneChoiceRetry)
            continue;
        if (choice == phoneChoiceIgnore) {
            LastEntrySkipped = true;
            data.Unreadable = true;
            AddUnreadableUid(uid);
            break;
        }
        return ReadRefusal(status);
    }
    if (data.Unreadable)
        return clLastEntryUnreadable;

    entry = CreateEntryByType(data.EntryType);
    T7650CalendarBasicEntry &e = *entry;
    e.SetStrUid(data.Uid);
    e.SetText(data.Subject);
    e.Location = data.Location;
    e.NotesText = data.Notes;
    e.SetLastModifiedDate(data.LastModified);
    auto *todo = dynamic_cast<T7650CalendarToDo *>(&e);
    // A to-do without a due date has no dates: a date of 0 would be held
    // to the phone's lowest year and make it dated.
    if (!todo || data.End > 0) {
        e.SetStartDate(data.Start);
        e.SetEndDate(data.End);
    }
    if (todo) {
        const bool crossedOut = WholeDays(data.CrossedOut) > 0;
        todo->SetCrossedOut(crossedOut);
        if (WholeDays(data.End) > 0)
            todo->SetDueDate(WholeDays(data.End));
        // The phone keeps the time the to-do was crossed out; a write sends
        // it back as read.
        todo->SetCrossedOutDate(crossedOut ? data.CrossedOut : 0);
        todo->SetPriority(data.Priority);
    }
    if (data.HasAlarm) {
        e.SetHasAlarm(true);
        e.AlarmTime = data.AlarmOffset;
    }
    e.HasCategories = false;
    e.IsRepeating = data.Repeats;
    if (data.Repeats) {
        const auto addDay = [&e](qint32 day, qint32 dayNum, qint32 week, qint32 month) {
            std::unique_ptr<TRecDay> recDay = e.RecDays.NewDay();
            recDay->Day = day;
            recDay->DayNum = dayNum;
            recDay->Week = week;
            recDay->Month = month;
            e.RecDays.AddDay(std::move(recDay));
        };
        // The phone counts the last week of a month as -1.
        const auto week = [](qint16 value) { return value < 0 ? 5 : qint32(value); };
        e.RecDays.Clear();
        switch (data.WireRepeatType) {
        case 1:
            e.Recurrence = 1;
            break;
        case 2:
            e.Recurrence = 2;
            for (const qint16 v : std::as_const(data.Weekdays))
                addDay(v + 1, -1, -1, -1);
            break;
        case 3:
            e.Recurrence = 3;
            if (!data.DaysOfMonth.isEmpty()) {
                addDay(-1, data.DaysOfMonth.first() + 1, -1, -1);
            } else if (!data.WeekdaysOfMonth.isEmpty()) {
                e.Recurrence = 4;
                addDay(data.WeekdaysOfMonth.first() + 1, -1, week(data.WeeksOfMonth.value(0)), -1);
            }
            break;
        case 4:
            e.Recurrence = 5;
            if (!data.Months.isEmpty()) {
                e.Recurrence = 6;
                // Months travel from 0, as the write sends them.
                addDay(data.WeekdaysOfMonth.value(0) + 1, -1, week(data.WeeksOfMonth.value(0)),
                       data.Months.first() + 1);
            }
            break;
        default:
            break;
        }
        e.Interval = data.Interval;
        e.RepStartDate = data.RepStart;
        e.RepEndDate = data.RepEnd;
        e.RepeatForever = WholeDays(data.RepEnd) == RepeatsForEverDay;
        e.HasExceptions = !data.Exceptions.isEmpty();
        if (!data.Exceptions.isEmpty()) {
            e.Exceptions.Clear();
            for (const qint32 day : std::as_const(data.Exceptions))
                e.Exceptions.AddUnique(day);
        }
    }
    e.AlarmSoundName = data.AlarmSoundName;
    e.SetChanged(false);
    return 0;
}

// ---- writing: one request each ----

int T7650Calendar::BeginWriteSession()
{
    if (!IsUIQ3Model(ModelNumber))
        return 0;
    return RequestStatus(AgentRequest::BeginCalendarWrite, QByteArray());
}

int T7650Calendar::EndWriteSession()
{
    if (!IsUIQ3Model(ModelNumber))
        return 0;
    return RequestStatus(AgentRequest::EndCalendarWrite, QByteArray());
}

int T7650Calendar::DeletePhoneEntryByUid(const QByteArray &uid)
{
    return RequestStatus(AgentRequest::DeleteEntryByUid, uid);
}

int T7650Calendar::CreatePhoneEntryNew(int typeCode, QByteArray &uid)
{
    uid.clear();
    const QByteArray reply = Request(AgentRequest::CreateEntryByUid, BE16ToBytes(quint32(typeCode)), CreateNewTimeout);
    if (reply.isEmpty())
        return clNoReply;
    const qsizetype length = GetBE16(reply, 5);
    if (length == 2 || reply.size() < 7)
        return 1;
    uid = reply.mid(6, std::min<qsizetype>(length, reply.size() - 6));
    return uid.isEmpty() ? 1 : 0;
}

int T7650Calendar::OpenPhoneEntryByUid(const QByteArray &uid)
{
    const QByteArray reply = Request(AgentRequest::OpenEntryByUid, uid);
    const int status = CalendarReplyStatus(reply);
    return status == 0 && reply.size() < 10 ? clNoReply : status;
}

int T7650Calendar::WriteEntryWords(quint16 a, quint16 b, quint16 c, quint16 d)
{
    return RequestStatus(AgentRequest::WriteEntryWords, BE16ToBytes(a) + BE16ToBytes(b) + BE16ToBytes(c) + BE16ToBytes(d));
}

int T7650Calendar::WriteEntryDates(bool crossedOut, bool noDates, TDateTime start, TDateTime end,
                                   TDateTime crossedOutDate)
{
    const QByteArray dates =
        noDates ? QByteArray(24, '\0') : Date8(start) + Date8(end) + Date8(crossedOutDate);
    return RequestStatus(AgentRequest::WriteEntryDates, dates + BE16ToBytes(crossedOut ? 1 : 0));
}

int T7650Calendar::WriteAlarmNew(bool hasAlarm, qint32 minutes, const QString &soundName)
{
    const QByteArray sound = WideStrToUCS2(soundName);
    return RequestStatus(AgentRequest::WriteAlarmByUid, BE16ToBytes(hasAlarm ? 1 : 0) + BE32ToBytes(quint32(minutes))
                                                            + BE16ToBytes(quint32(sound.size())) + sound);
}

int T7650Calendar::WriteTextNew(quint16 kind, const QString &text)
{
    int status = RequestStatus(AgentRequest::BeginEntryText, BE16ToBytes(kind));
    if (status != 0)
        return status;
    const QString sent = PhoneText(text);
    for (qsizetype at = 0; at < sent.size(); at += TextPieceChars) {
        const QByteArray piece = WideStrToUCS2(QStringView(sent).mid(at, TextPieceChars));
        status = RequestStatus(AgentRequest::WriteEntryTextPiece,
                               BE16ToBytes(kind) + BE16ToBytes(quint32(piece.size())) + piece);
        if (status != 0)
            return status;
    }
    return 0;
}

int T7650Calendar::WriteRepeatRuleNew(bool repeats, int wireType, TDateTime start, TDateTime end, qint32 interval,
                                      const TCalendarRuleLists &lists)
{
    QByteArray payload;
    if (repeats) {
        payload = BE16ToBytes(1) + BE16ToBytes(quint32(wireType)) + Date8(start) + Date8(end)
                  + BE16ToBytes(quint32(interval)) + BE16ToBytes(1) + WordList(lists.Weekdays)
                  + WordList(lists.WeekdaysOfMonth) + WordList(lists.WeeksOfMonth) + WordList(lists.DaysOfMonth)
                  + WordList(lists.Months);
    } else {
        payload = BE16ToBytes(0) + BE16ToBytes(0) + Date8(0) + Date8(0);
    }
    return RequestStatus(AgentRequest::WriteRepeatRuleByUid, payload);
}

int T7650Calendar::WriteExceptionDatesNew(const QList<qint32> &days)
{
    QByteArray payload;
    for (const qint32 day : days)
        payload += DateToBytes4(day);
    return RequestStatus(AgentRequest::WriteExceptionDates, payload);
}

int T7650Calendar::SaveEntryNew()
{
    return RequestStatus(AgentRequest::SaveEntryByUid, QByteArray());
}

int T7650Calendar::ClosePhoneEntryNew()
{
    return RequestStatus(AgentRequest::CloseEntryByUid, QByteArray());
}

qint32 T7650Calendar::StoreEntryNew(T7650CalendarBasicEntry &entry, const TPhoneCallbacks &callbacks, quint8 mode,
                                    qint32 total, qint32 index, qint32 added)
{
    if (CalendarProgress(*this, callbacks, mode, phoneOpWrite, total, index, added))
        return clWriteCancelled;
    if (entry.GetStrUid().isEmpty()) {
        const int code = CodeOfEntryType(entry.GetEntryType());
        if (code < 0)
            return 0;
        // On disk before the request goes out: a kill from here on leaves the
        // next write or read what it needs to find the entry rather than
        // make it again. A create that could not be noted is not sent; the
        // entry stays to be written.
        if (!NoteCreateByUid(entry)) {
            Creates.removeLast();
            OpenCreate = -1;
            return -clNoReply;
        }
        QByteArray uid;
        // No reply is no answer: the phone may have made the entry, so the
        // write fails and the entry stays changed for the next one. The
        // note stays for the lost create's search.
        if (CreatePhoneEntryNew(code, uid) == clNoReply) {
            OpenCreate = -1;
            LastCreateLost = true;
            return -clNoReply;
        }
        NoteCreateAnsweredByUid(uid);
        entry.SetStrUid(uid);
        if (uid.isEmpty())
            return 0;
    } else {
        const int status = OpenPhoneEntryByUid(entry.GetStrUid());
        if (status != 0)
            return -status;
    }
    // A step the phone refused leaves the entry unsaved: it is closed
    // without a save and keeps its Changed mark, so no edit is lost.
    const auto refused = [this](int status) -> qint32 {
        if (LinkAlive())
            ClosePhoneEntryNew();
        return -status;
    };

    auto *todo = dynamic_cast<T7650CalendarToDo *>(&entry);
    int status = WriteEntryWords(2, todo ? quint16(todo->GetPriority()) : 2, 0, 0);
    if (status != 0)
        return refused(status);

    const bool uiq3 = IsUIQ3Model(ModelNumber);
    if (todo) {
        status = todo->GetIsDated() ? WriteEntryDates(todo->GetCrossedOut(), false, todo->GetStartDate(),
                                                      todo->GetEndDate(), todo->GetCrossedOutDate())
                                    : WriteEntryDates(todo->GetCrossedOut(), true, 0, 0, 0);
    } else if (entry.GetEntryType() == 3 && !uiq3) {
        status = WriteEntryDates(false, false, entry.GetStartDate(), entry.GetEndDate() + 1, 0);
    } else if (auto *reminder = dynamic_cast<T7650CalendarReminder *>(&entry)) {
        // A reminder's own end is only the day of its start; the phone
        // would take that as an end before the start.
        status = WriteEntryDates(false, false, reminder->GetStartDate(), reminder->PhoneEndDate(), 0);
    } else {
        status = WriteEntryDates(false, false, entry.GetStartDate(), entry.GetEndDate(), 0);
    }
    if (status != 0)
        return refused(status);

    status = WriteAlarmNew(entry.GetHasAlarm(), qint32(std::lround(entry.AlarmTime * 1440)), entry.AlarmSoundName);
    if (status != 0)
        return refused(status);
    for (const int text : {3, 1, 2}) {
        status = WriteTextNew(quint16(text), text == 3 ? entry.GetText() : text == 1 ? entry.Location : entry.NotesText);
        if (status != 0)
            return refused(status);
    }

    if (entry.GetRepeating()) {
        const int type = entry.GetRecurrenceType();
        TCalendarRuleLists lists;
        const TRecDay *first = entry.RecDays.GetDay(0);
        if (type == 2) {
            for (int i = 0; i < entry.RecDays.GetCount(); ++i)
                lists.Weekdays.append(qint16(entry.RecDays.GetDay(i)->Day - 1));
        } else if (type == 3 && first) {
            lists.DaysOfMonth.append(qint16(first->DayNum - 1));
        } else if ((type == 4 || type == 6) && first) {
            lists.WeekdaysOfMonth.append(qint16(first->Day - 1));
            lists.WeeksOfMonth.append(qint16(first->Week < 5 ? first->Week : -1));
            if (type == 6)
                lists.Months.append(qint16(first->Month - 1));
        }
        int wire = 0;
        switch (entry.Recurrence) {
        case 1: wire = 1; break;
        case 2: wire = 2; break;
        case 3:
        case 4: wire = 3; break;
        case 5:
        case 6: wire = 4; break;
        default: break;
        }
        if (type == 5 && entry.Recurrence != 6)
            wire = 4;
        if (wire != 0) {
            status = WriteRepeatRuleNew(true, wire, entry.RepStartDate, entry.RepEndDate, entry.Interval, lists);
            if (status != 0)
                return refused(status);
        }
    } else {
        status = WriteRepeatRuleNew(false, 0, 0, 0, 0, TCalendarRuleLists());
        if (status != 0)
            return refused(status);
    }
    // A repeating entry always sends its list, also an empty one: the phone
    // keeps the dates it holds until a list replaces them, so the last
    // date removed here would otherwise come back with the next read.
    if (entry.HasExceptionDates() || entry.GetRepeating()) {
        status = WriteExceptionDatesNew(entry.HasExceptionDates() ? entry.Exceptions.Values() : QList<qint32>());
        if (status != 0)
            return refused(status);
    }

    status = SaveEntryNew();
    if (status != 0)
        return refused(status);
    if (LinkAlive())
        ClosePhoneEntryNew();
    return 1;
}

QList<T7650Calendar::TPhoneDelete> T7650Calendar::LostCreateLeftoversNew(const QList<QByteArray> &phoneUids)
{
    QList<TPhoneDelete> leftovers;
    if (!LostCreate.Pending)
        return leftovers;
    for (const QByteArray &uid : phoneUids) {
        if (LostCreate.KnownUids.contains(uid) || IndexOfStrUid(uid) >= 0 || IsUnreadableUid(uid))
            continue;
        bool held = false;
        for (int i = 0; i < GetDeletedCount() && !held; ++i)
            held = GetDeletedEntry(i)->GetStrUid() == uid;
        if (held)
            continue;
        T7650CalEventData data;
        const int status = ReadEntryData(uid, data);
        if (!LinkAlive())
            break;
        if (status == 0 && !data.Unreadable && data.Subject.isEmpty() && data.Location.isEmpty()
            && data.Notes.isEmpty())
            leftovers.append({0, uid, nullptr, false});
    }
    return leftovers;
}
