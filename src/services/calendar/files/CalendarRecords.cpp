// The text form of calendar entries and to-do lists: one line of comma text
// of Name=Value items, as the cache files, the calendar files and the
// clipboard of the calendar windows carry them. The keys and their order
// are fixed; wide texts are hex of UCS-2 big-endian.

#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"

#include <QByteArrayList>
#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace {

void AddWide(TRecordText &record, QByteArrayView name, const QString &text)
{
    // Hex keeps commas, quotes and line breaks of the user's text out of the comma text; "A" is
    // written as 0041.
    record.Add(name, WideStrToHex(text));
}

QString ReadWide(const TRecordText &record, QByteArrayView name)
{
    return HexToWideStr(record.ValueView(name));
}

// Byte fields keep their value when the number does not read.
void ReadByte(const TRecordText &record, QByteArrayView name, quint8 *field)
{
    qint32 value = 0;
    // Only the low eight bits are kept, so 300 would be stored as 44.
    if (record.ReadNumber(name, &value))
        *field = quint8(value);
}

QByteArray Indexed(const char *name, int index)
{
    // Indexes start at 0: the third day's keys are Day2, DayNum2 and so on.
    return QByteArray(name) + QByteArray::number(index);
}

// Only numbers followed by a comma count; bad ones are skipped.
void ReadExceptions(QByteArrayView text, TIntegerList &list)
{
    // The old days go first, so loading into a used entry does not pile them up. "3,x,5," then
    // gives 3 and 5, while "3,5" gives 3 alone, as no comma follows the 5.
    list.Clear();
    qsizetype start = 0;
    for (qsizetype comma = text.indexOf(','); comma >= 0; comma = text.indexOf(',', start)) {
        bool ok = false;
        const qint32 day = text.sliced(start, comma - start).trimmed().toInt(&ok);
        if (ok)
            list.Add(day);
        start = comma + 1;
    }
}

// White space and control characters at either end do not tell two entries
// apart.
bool IsKeyBlank(QChar ch)
{
    return ch.isSpace() || ch.category() == QChar::Other_Control;
}

// The result is a view into the caller's string, which must outlive it. For a text of blanks alone
// the first loop runs to the end and the view is empty.
QStringView TrimForKey(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsKeyBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsKeyBlank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

qint64 MinutesOf(TDateTime value)
{
    // A day has 1440 minutes, so 45000.5 becomes 64800720. Rounding to the nearest minute absorbs
    // the small errors of dates kept as doubles. Infinities and NaN have no meaningful integer and
    // count as 0.
    return std::isfinite(value) ? qint64(std::llround(value * 1440.0)) : 0;
}

// Shared by events and anniversaries. The alarm is written here but not read in LoadEventDates:
// LoadAlarmFromRecord does that once the start is known.
void SaveEventDates(T7650CalendarEvent &event, TRecordText &record)
{
    record.AddFloat("StartDate", event.StartDate);
    record.AddFloat("EndDate", event.EndDate);
    record.AddNumber("DisplayTimeInt", event.DisplayTimeInt);
    record.AddFloat("AlarmDateTime", event.GetAlarmDateTime());
}

void LoadEventDates(T7650CalendarEvent &event, const TRecordText &record)
{
    record.ReadFloat("StartDate", &event.StartDate);
    record.ReadFloat("EndDate", &event.EndDate);
    record.ReadNumber("DisplayTimeInt", &event.DisplayTimeInt);
}

} // namespace

// ---- every entry ----

QByteArray T7650CalendarBasicEntry::SaveToString()
{
    TRecordText record;
    SaveToRecord(record);
    return record.CommaText();
}

void T7650CalendarBasicEntry::LoadFromString(QByteArrayView text)
{
    LoadFromRecord(TRecordText::FromCommaText(text));
}

// The kinds below call this first and then append their own items, so the common items lead the
// line. A key renamed here must be renamed in LoadFromRecord too, or the value is lost on the next
// load.
void T7650CalendarBasicEntry::SaveToRecord(TRecordText &record)
{
    record.AddNumber("ID", ID);
    record.Add("StrUid", StrUid);
    record.AddFloat("LastModifiedDate", LastModifiedDate);
    record.AddNumber("EntryType", EntryType);
    AddWide(record, "Text", Text);
    record.AddFlag("HasAlarm", HasAlarm);
    // These two are read back only from a record without AlarmDateTime, an item the kinds below
    // add themselves.
    record.AddNumber("AlarmDaysBefore", AlarmDaysBefore);
    record.AddFloat("AlarmTime", AlarmTime);
    // Written with a small c since the first files; the lookup ignores case.
    record.AddFlag("Hascategories", HasCategories);
    record.AddFlag("IsRepeating", IsRepeating);
    record.AddNumber("Recurrence", Recurrence);
    record.AddNumber("Interval", Interval);
    record.AddFloat("RepStartDate", RepStartDate);
    record.AddFloat("RepEndDate", RepEndDate);
    record.AddFlag("HasExceptions", HasExceptions);
    record.AddNumbers("Exceptions", Exceptions.Values());
    record.AddNumber("Storage", Storage);
    record.AddFlag("Changed", Changed);
    record.AddFlag("Deleted", Deleted);
    AddWide(record, "Location", Location);
    record.AddFlag("IsDayNote", IsDayNote);
    // The loader uses this count to know which numbered keys to ask for; two days give Day0 to
    // Year0 and Day1 to Year1.
    record.AddNumber("RecCount", RecDays.GetCount());
    for (int i = 0; i < RecDays.GetCount(); ++i) {
        const TRecDay *day = RecDays.GetDay(i);
        record.AddNumber(Indexed("Day", i), day->Day);
        record.AddNumber(Indexed("DayNum", i), day->DayNum);
        record.AddNumber(Indexed("Week", i), day->Week);
        record.AddNumber(Indexed("Month", i), day->Month);
        record.AddNumber(Indexed("Year", i), day->Year);
    }
    AddWide(record, "NotesText", NotesText);
    record.AddFlag("RepeatForever", RepeatForever);
    record.AddNumber("BackgroundColor", BackgroundColor);
    AddWide(record, "AlarmSoundName", AlarmSoundName);
    record.AddNumber("SyncCount", SyncCount);
    record.AddNumber("SyncStatus", SyncStatus);
    record.AddFlag("SyncDeleted", SyncDeleted);
    record.AddFloat("SyncDate", SyncDate);
    record.Add("NotesUid", NotesUid);
    // The three desktop items are written only when they hold something, unlike PhoneDigest and
    // the items above, which are written even when empty.
    if (!DesktopUid.isEmpty())
        AddWide(record, "DesktopUid", DesktopUid);
    if (!DesktopDigest.isEmpty())
        record.Add("DesktopDigest", DesktopDigest);
    if (!DesktopItemDigest.isEmpty())
        record.Add("DesktopItemDigest", DesktopItemDigest);
    record.Add("PhoneDigest", PhoneDigest);
    // Only the true state is written, so a reader has to take a missing item as false.
    if (MadeUnfinished)
        record.AddFlag("MadeUnfinished", true);
}

// Builds a second, smaller record and returns its SHA-1 as 40 hex digits. IDs, storage and sync
// fields stay out, so changing them leaves the digest alone. Key names, their order and the number
// format are part of the hashed text: altering any of them makes unchanged entries differ from
// digests computed earlier.
QByteArray T7650CalendarBasicEntry::ContentDigest()
{
    // What the user sees of the entry and both command sets carry, in the
    // form the views show it, so that the phone's rounding of what it
    // stores does not count as a change.
    TRecordText record;
    record.AddNumber("EntryType", EntryType);
    AddWide(record, "Text", Text);
    AddWide(record, "Location", Location);
    // A line break of CR and LF and a single paragraph separator give the same digest. The
    // replacement works on a copy, so the entry's notes stay as they are.
    AddWide(record, "NotesText", QString(NotesText).replace(QStringLiteral("\r\n"), QString(QChar(0x2029))));
    // The cast gives null for the other kinds. To-dos are told apart by priority, state and due
    // day, the rest by start and end.
    auto *toDo = dynamic_cast<T7650CalendarToDo *>(this);
    if (toDo) {
        record.AddNumber("Priority", toDo->GetPriority());
        record.AddFlag("IsCrossedOut", toDo->GetCrossedOut());
        record.AddFlag("IsDated", toDo->GetIsDated());
        // A due date left over in an undated to-do does not count, nor does the time of day of a
        // dated one.
        if (toDo->GetIsDated())
            record.AddFloat("DueDate", DateOfValue(toDo->GetDueDate()));
    } else {
        record.AddFloat("StartDate", GetStartDate());
        record.AddFloat("EndDate", GetEndDate());
    }
    const bool alarm = GetHasAlarm();
    record.AddFlag("HasAlarm", alarm);
    // The time of an alarm that is switched off is left out, so it cannot make two entries differ.
    if (alarm)
        record.AddFloat("AlarmDateTime", GetAlarmDateTime());
    const bool repeats = GetRepeating();
    record.AddFlag("IsRepeating", repeats);
    // Repeat settings count only while the entry repeats, and the end day only when the repeat has
    // an end.
    if (repeats) {
        record.AddNumber("Recurrence", GetRecurrenceType());
        record.AddNumber("Interval", Interval);
        record.AddFlag("RepeatForever", RepeatForever);
        if (!RepeatForever)
            record.AddFloat("RepEndDate", DateOfValue(RepEndDate));
        record.AddNumbers("Exceptions", Exceptions.Values());
        for (int i = 0; i < RecDays.GetCount(); ++i) {
            const TRecDay *day = RecDays.GetDay(i);
            // Year is left out, so days that differ only in it give the same digest. The four
            // numbers share one key here, whereas SaveToRecord writes five separate items.
            record.AddNumbers(Indexed("Day", i), {day->Day, day->DayNum, day->Week, day->Month});
        }
    }
    return QCryptographicHash::hash(record.CommaText(), QCryptographicHash::Sha1).toHex();
}

// Reads the common items only. The kinds below call it first and then read their own dates and,
// last, the alarm.
void T7650CalendarBasicEntry::LoadFromRecord(const TRecordText &record)
{
    record.ReadNumber("ID", &ID);
    StrUid = record.Value("StrUid");
    record.ReadFloat("LastModifiedDate", &LastModifiedDate);
    ReadByte(record, "EntryType", &EntryType);
    SetText(ReadWide(record, "Text"));
    HasAlarm = record.Flag("HasAlarm");
    HasCategories = record.Flag("HasCategories");
    IsRepeating = record.Flag("IsRepeating");
    ReadByte(record, "Recurrence", &Recurrence);
    record.ReadNumber("Interval", &Interval);
    record.ReadFloat("RepStartDate", &RepStartDate);
    record.ReadFloat("RepEndDate", &RepEndDate);
    HasExceptions = record.Flag("HasExceptions");
    ReadExceptions(record.ValueView("Exceptions"), Exceptions);
    ReadByte(record, "Storage", &Storage);
    Changed = record.Flag("Changed");
    Deleted = record.Flag("Deleted");
    IsDayNote = record.Flag("IsDayNote");
    Location = ReadWide(record, "Location");
    // Cleared before the count is read, so that a record without a readable count leaves no days
    // of an earlier load.
    RecDays.Clear();
    qint32 recCount = 0;
    // An unreadable count ends the block; a count larger than the record
    // can hold days for is only as large as its items (it could claim
    // billions).
    if (record.ReadNumber("RecCount", &recCount)) {
        // A claim of two billion in a record of 60 items makes 60 passes at most. A negative count
        // makes none, yet the fields after the loop are still read.
        const int count = std::min<qint64>(recCount, record.Items().size());
        for (int i = 0; i < count; ++i) {
            qint32 values[5];
            // A day is taken only with all five numbers. An incomplete one is skipped and the
            // later ones are still tried: if Week1 is missing, days 0 and 2 are kept and are saved
            // next time as 0 and 1.
            if (!record.ReadNumber(Indexed("Day", i), &values[0])
                || !record.ReadNumber(Indexed("DayNum", i), &values[1])
                || !record.ReadNumber(Indexed("Week", i), &values[2])
                || !record.ReadNumber(Indexed("Month", i), &values[3])
                || !record.ReadNumber(Indexed("Year", i), &values[4]))
                continue;
            auto day = RecDays.NewDay();
            day->Day = values[0];
            day->DayNum = values[1];
            day->Week = values[2];
            day->Month = values[3];
            day->Year = values[4];
            RecDays.AddDay(std::move(day));
        }
        // The six fields from here to SyncStatus are read only when RecCount was readable;
        // otherwise they keep their earlier values. SyncDeleted and what follows it do not depend
        // on the count.
        NotesText = ReadWide(record, "NotesText");
        RepeatForever = record.Flag("RepeatForever");
        record.ReadNumber("BackgroundColor", &BackgroundColor);
        AlarmSoundName = ReadWide(record, "AlarmSoundName");
        record.ReadNumber("SyncCount", &SyncCount);
        ReadByte(record, "SyncStatus", &SyncStatus);
    }
    SyncDeleted = record.Flag("SyncDeleted");
    record.ReadFloat("SyncDate", &SyncDate);
    NotesUid = record.Value("NotesUid");
    DesktopUid = ReadWide(record, "DesktopUid");
    DesktopDigest = record.Value("DesktopDigest");
    DesktopItemDigest = record.Value("DesktopItemDigest");
    PhoneDigest = record.Value("PhoneDigest");
    MadeUnfinished = record.Flag("MadeUnfinished");
    MarkChanged();
}

// Call it after the base fields and the date passed as `start` are loaded, since records without
// AlarmDateTime work the alarm out from that date.
void T7650CalendarBasicEntry::LoadAlarmFromRecord(const TRecordText &record, TDateTime start, bool clamp)
{
    // The presence of the item decides, not its value: if it is there but unreadable, no alarm is
    // set and the older items are not tried.
    if (record.Has("AlarmDateTime")) {
        TDateTime alarm = 0;
        if (record.ReadFloat("AlarmDateTime", &alarm))
            SetAlarmDateTime(alarm);
        return;
    }
    // Records of older versions hold the days and time as they were.
    record.ReadNumber("AlarmDaysBefore", &AlarmDaysBefore);
    record.ReadFloat("AlarmTime", &AlarmTime);
    // For other models, or without a valid start, the days and time just read are the result and
    // no full date is made of them.
    if (!FlagSymbian9() || !IsDateValue(start))
        return;
    // With a start of 45000.75, one day before and a time of 0.375, the day part of 44999.75 is
    // 44999 and the alarm falls on 44999.375, 09:00 the day before.
    TDateTime alarm = DateOfValue(start - AlarmDaysBefore) + TimeOfValue(AlarmTime);
    if (clamp)
        alarm = Clamp(alarm);
    SetAlarmDateTime(alarm);
}

// The date that both key methods compare; to-dos replace it with their due day.
TDateTime T7650CalendarBasicEntry::ComparisonDate()
{
    return GetStartDate();
}

// An entry of type 0 with the text " Lunch ", no location and a start of 45000.5 gives
// "-1||0|5:Lunch|0:|64800720" when phone IDs are not matched. With matching on, the first two
// parts hold ID and StrUid instead.
QString T7650CalendarBasicEntry::GetComparisonKey()
{
    // An entry that belongs to no calendar is compared with its IDs.
    const bool matchIds = !Calendar || Calendar->MatchPhoneIds;
    const QStringView text = TrimForKey(Text);
    const QStringView location = TrimForKey(Location);
    // Lengths in front of the texts: no subject can pass for another's
    // subject and location.
    return QStringLiteral("%1|%2|%3|%4:%5|%6:%7|%8")
        .arg(matchIds ? ID : -1)
        .arg(matchIds ? QString::fromLatin1(StrUid) : QString())
        .arg(EntryType)
        .arg(text.size())
        .arg(text)
        .arg(location.size())
        .arg(location)
        .arg(MinutesOf(ComparisonDate()));
}

// Compares the parts of the key one by one without building the strings, the cheapest first. A
// part added to GetComparisonKey must be added here as well, or the two will disagree.
bool T7650CalendarBasicEntry::HasSameComparisonKey(T7650CalendarBasicEntry &other)
{
    if (EntryType != other.EntryType)
        return false;
    const bool matchIds = !Calendar || Calendar->MatchPhoneIds;
    // When only one side matches IDs, the other side's key holds -1 and an empty UID. The keys can
    // then agree only if the matching side has just those values.
    if (matchIds != (!other.Calendar || other.Calendar->MatchPhoneIds))
        return GetComparisonKey() == other.GetComparisonKey();
    if (matchIds && (ID != other.ID || StrUid != other.StrUid))
        return false;
    return TrimForKey(Text) == TrimForKey(other.Text) && TrimForKey(Location) == TrimForKey(other.Location)
        && MinutesOf(ComparisonDate()) == MinutesOf(other.ComparisonDate());
}

// ---- appointments ----

void T7650CalendarAppointment::SaveToRecord(TRecordText &record)
{
    T7650CalendarBasicEntry::SaveToRecord(record);
    record.AddFloat("StartDate", GetStartDate());
    record.AddFloat("EndDate", GetEndDate());
    record.AddNumber("DisplayTimeInt", DisplayTimeInt);
    record.AddFloat("AlarmDateTime", GetAlarmDateTime());
}

void T7650CalendarAppointment::LoadFromRecord(const TRecordText &record)
{
    T7650CalendarBasicEntry::LoadFromRecord(record);
    record.ReadFloat("StartDate", &StartDate);
    record.ReadFloat("EndDate", &EndDate);
    record.ReadNumber("DisplayTimeInt", &DisplayTimeInt);
    // Comes after StartDate is read, because an older record's alarm is counted back from it.
    LoadAlarmFromRecord(record, StartDate, true);
}

// ---- events and anniversaries ----

void T7650CalendarEvent::SaveToRecord(TRecordText &record)
{
    T7650CalendarBasicEntry::SaveToRecord(record);
    // The same helper serves anniversaries, so an item added there appears in the records of both
    // kinds.
    SaveEventDates(*this, record);
}

void T7650CalendarEvent::LoadFromRecord(const TRecordText &record)
{
    T7650CalendarBasicEntry::LoadFromRecord(record);
    LoadEventDates(*this, record);
    LoadAlarmFromRecord(record, StartDate, true);
}

void T7650CalendarAnniversary::SaveToRecord(TRecordText &record)
{
    T7650CalendarBasicEntry::SaveToRecord(record);
    SaveEventDates(*this, record);
    record.AddFlag("HasBaseYear", HasBaseYear);
    // Written even when HasBaseYear is false, so the number is not lost over a save and a load.
    record.AddNumber("BaseYear", BaseYear);
    record.AddNumber("DisplayAs", DisplayAs);
}

void T7650CalendarAnniversary::LoadFromRecord(const TRecordText &record)
{
    T7650CalendarBasicEntry::LoadFromRecord(record);
    LoadEventDates(*this, record);
    HasBaseYear = record.Flag("HasBaseYear");
    record.ReadNumber("BaseYear", &BaseYear);
    ReadByte(record, "DisplayAs", &DisplayAs);
    LoadAlarmFromRecord(record, StartDate, true);
}

// ---- reminders ----

void T7650CalendarReminder::SaveToRecord(TRecordText &record)
{
    T7650CalendarBasicEntry::SaveToRecord(record);
    // A reminder's record has no EndDate, and loading leaves that field alone.
    record.AddFloat("StartDate", GetStartDate());
    record.AddNumber("DisplayTimeInt", DisplayTimeInt);
    record.AddFloat("AlarmDateTime", GetAlarmDateTime());
}

void T7650CalendarReminder::LoadFromRecord(const TRecordText &record)
{
    T7650CalendarBasicEntry::LoadFromRecord(record);
    record.ReadFloat("StartDate", &StartDate);
    record.ReadNumber("DisplayTimeInt", &DisplayTimeInt);
    LoadAlarmFromRecord(record, StartDate, true);
}

// ---- to-dos ----

void T7650CalendarToDo::SaveToRecord(TRecordText &record)
{
    T7650CalendarBasicEntry::SaveToRecord(record);
    record.AddNumber("Priority", Priority);
    record.AddFlag("IsCrossedOut", IsCrossedOut);
    record.AddFloat("CrossedOutDate", CrossedOutDate);
    record.AddFlag("IsDated", IsDated);
    // The due date is saved for undated to-dos too; IsDated alone says whether it counts.
    record.AddFloat("DueDate", DueDate);
    record.AddNumber("DisplayTimeInt", DisplayTimeInt);
    record.AddNumber("Duration", Duration);
    record.AddNumber("TodoListId", TodoListId);
    record.AddFloat("AlarmDateTime", GetAlarmDateTime());
}

void T7650CalendarToDo::LoadFromRecord(const TRecordText &record)
{
    T7650CalendarBasicEntry::LoadFromRecord(record);
    record.ReadNumber("Priority", &Priority);
    IsCrossedOut = record.Flag("IsCrossedOut");
    record.ReadFloat("CrossedOutDate", &CrossedOutDate);
    IsDated = record.Flag("IsDated");
    record.ReadFloat("DueDate", &DueDate);
    // The record holds no start or end: they follow the due day.
    if (!FlagUIQ3())
        StartDate = DueDate;
    // The end follows the due date on all models, while the start is left untouched where FlagUIQ3
    // holds.
    EndDate = DueDate;
    record.ReadNumber("DisplayTimeInt", &DisplayTimeInt);
    record.ReadNumber("Duration", &Duration);
    record.ReadNumber("TodoListId", &TodoListId);
    // The due date stands in for the start as the day to count back from, and unlike the other
    // kinds the alarm is not clamped.
    LoadAlarmFromRecord(record, DueDate, false);
    // Setting the alarm time of an older phone's to-do also switches its
    // alarm on; the record says whether it was.
    HasAlarm = record.Flag("HasAlarm");
}

TDateTime T7650CalendarToDo::ComparisonDate()
{
    // Due dates of 45000.25 and 45000.75 both compare as 45000. Undated to-dos all compare as 0,
    // so their texts, locations and, where matched, IDs must tell them apart.
    return IsDated ? DateOfValue(GetDueDate()) : 0;
}

// ---- to-do lists ----

QByteArray TSymbianCalendarTodoList::SaveToString() const
{
    TRecordText record;
    record.AddNumber("ID", ID);
    record.AddNumber("Count", Count);
    // Hex as in the entries' wide texts, so ReadWide can read it back and a comma in the name does
    // not split the line.
    record.Add("Name", WideStrToHex(Name));
    record.AddNumber("SortOrder", SortOrder);
    return record.CommaText();
}

void TSymbianCalendarTodoList::LoadFromString(const QByteArray &text)
{
    const TRecordText record = TRecordText::FromCommaText(text);
    record.ReadNumber("ID", &ID);
    record.ReadNumber("Count", &Count);
    Name = ReadWide(record, "Name");
    // An unreadable order keeps the value the list had before.
    ReadByte(record, "SortOrder", &SortOrder);
    MarkChanged();
}
