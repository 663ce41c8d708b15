/*
 * Holds an entry's shared state and turns the stored fields into what one phone family accepts,
 * asking the calendar for its model flags on each call. Identity and text setters store a
 * differing value and go through MarkChanged, while date, kind and alarm setters write silently.
 * Start and end dates pass through Clamp both when set and when read. An alarm is stored relative
 * to AlarmAnchor, either as one distance (Symbian 9) or as days plus a time of day, and
 * GetAlarmDateTime turns it back into a moment. Assign relies on that round trip to carry an alarm
 * between families.
 */
#include "services/calendar/model/CalendarEntry.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/model/CalendarEvents.h"

#include <cmath>

namespace {

// Older phones' calendars begin in 1980; an entry without a calendar
// answers as for one of them.
constexpr int kOlderPhoneMinYear = 1980;
constexpr double kMinutesPerDay = 1440.0;

// Alarm distances and times are whole minutes: keep them exact, so that
// they read back as the minute they were set to.
TDateTime WholeMinutes(TDateTime dayFraction)
{
    // 08:55 is 535/1440, which no double holds exactly; rounding to 535 before dividing makes
    // equal minutes compare equal.
    return std::round(dayFraction * kMinutesPerDay) / kMinutesPerDay;
}

} // namespace

// SyncDate copies RepStartDate, so RepStartDate must stay declared before it in the class: members
// are initialised in declaration order, not in the order of this list.
T7650CalendarBasicEntry::T7650CalendarBasicEntry(TSymbianCalendar *calendar)
    : Calendar(calendar),
      RepStartDate(NowValue()),
      OnChange(DispatchEntryChanged),
      SyncDate(RepStartDate)
{
}

// The three handles are only cleared, never deleted, because the entry does not own what they
// point to.
T7650CalendarBasicEntry::~T7650CalendarBasicEntry()
{
    ListNode = nullptr;
    PlannerItem = nullptr;
    MatchedContact = nullptr;
}

std::unique_ptr<T7650CalendarBasicEntry> T7650CalendarBasicEntry::Create(TCalendarEntryClass entryClass,
                                                                          TSymbianCalendar *calendar)
{
    switch (entryClass) {
    case TCalendarEntryClass::Appointment:
        return std::make_unique<T7650CalendarAppointment>(calendar);
    case TCalendarEntryClass::Event:
        return std::make_unique<T7650CalendarEvent>(calendar);
    case TCalendarEntryClass::Anniversary:
        return std::make_unique<T7650CalendarAnniversary>(calendar);
    case TCalendarEntryClass::Reminder:
        return std::make_unique<T7650CalendarReminder>(calendar);
    case TCalendarEntryClass::ToDo:
        return std::make_unique<T7650CalendarToDo>(calendar);
    case TCalendarEntryClass::Basic:
        break;
    }
    // Basic, and a value outside the enumeration, end here, so the caller never gets a null
    // pointer.
    return std::make_unique<T7650CalendarBasicEntry>(calendar);
}

// ---- change reports ----

void T7650CalendarBasicEntry::MarkChanged()
{
    // The mark is set even when reports are off or there is no calendar; only the call to OnChange
    // depends on them.
    Changed = true;
    if (Calendar && Calendar->ControlsEnabled() && OnChange)
        OnChange(this);
}

void T7650CalendarBasicEntry::SetChanged(bool value)
{
    // There is no test for an equal value here, so clearing the mark, or setting it again, is
    // reported too. The field is written first so that handlers read the new state.
    Changed = value;
    if (!Calendar || !Calendar->ControlsEnabled())
        return;
    if (OnChange)
        OnChange(this);
    Calendar->NotifyCalendarChanged();
}

void T7650CalendarBasicEntry::SetID(qint32 value)
{
    if (ID == value)
        return;
    ID = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetStrUid(const QByteArray &value)
{
    if (StrUid == value)
        return;
    StrUid = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetLastModifiedDate(TDateTime value)
{
    if (LastModifiedDate == value)
        return;
    LastModifiedDate = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetStorage(quint8 value)
{
    if (Storage == value)
        return;
    Storage = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetText(const QString &value)
{
    if (Text == value)
        return;
    Text = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetEntryType(quint8 value)
{
    if (EntryType == value)
        return;
    EntryType = value;
    MarkChanged();
}

void T7650CalendarBasicEntry::SetAlarmFields(qint32 daysBefore, TDateTime time)
{
    // Each field reports for itself, so a call that changes both runs OnChange twice, the first
    // time with the old AlarmTime still in place.
    if (AlarmDaysBefore != daysBefore) {
        AlarmDaysBefore = daysBefore;
        MarkChanged();
    }
    if (AlarmTime != time) {
        AlarmTime = time;
        MarkChanged();
    }
    HasAlarm = true;
}

// ---- model flags ----

bool T7650CalendarBasicEntry::FlagSymbian9() const
{
    return Calendar && Calendar->ModelIsSymbian9;
}

bool T7650CalendarBasicEntry::FlagUIQ3() const
{
    return Calendar && Calendar->ModelIsUIQ3;
}

bool T7650CalendarBasicEntry::FlagSeries80Or90() const
{
    return Calendar && Calendar->ModelIsSeries80Or90;
}

int T7650CalendarBasicEntry::LowestYear() const
{
    return Calendar ? Calendar->GetMinYear() : kOlderPhoneMinYear;
}

TDateTime T7650CalendarBasicEntry::Clamp(TDateTime value) const
{
    return ClampCalendarDate(LowestYear(), value);
}

// ---- kind ----

int T7650CalendarBasicEntry::GetEntryKind()
{
    if (!Calendar)
        return 7;
    // Symbian 9 phones are tested before UIQ because type 4 is a real anniversary here, whereas
    // the UIQ branch would rewrite it to 3. S60 third edition models skip this branch and use the
    // Series 60 numbering at the end.
    if (Calendar->ModelIsSymbian9 && !Calendar->ModelIsS60Third) {
        switch (EntryType) {
        case 1: return 3;
        case 2: return 6;
        case 3: return 5;
        case 4: return 2;
        case 5: return 4;
        default: return 7;
        }
    }
    if (Calendar->ModelIsUIQ) {
        switch (EntryType) {
        case 1: return IsDayNote ? 4 : 3;
        case 2: return 6;
        case 3: return 5;
        case 4:
            // UIQ 2 phones have no anniversaries: the entry stays an event.
            EntryType = 3;
            return 5;
        default: return 7;
        }
    }
    switch (EntryType) {
    case 1: return 0;
    case 2: return 6;
    case 3: return 1;
    case 4: return 2;
    default: return 7;
    }
}

void T7650CalendarBasicEntry::SetEntryKind(int kind)
{
    // Kinds 0 and 3, and likewise 1 and 5, share one stored type; which of the two GetEntryKind
    // gives back depends on the phone model, not on the number passed in.
    switch (kind) {
    case 0:
    case 3:
        EntryType = 1;
        break;
    case 1:
    case 5:
        EntryType = 3;
        break;
    case 2:
        EntryType = 4;
        break;
    case 4:
        if (FlagUIQ3()) {
            EntryType = 5;
        } else {
            EntryType = 1;
            IsDayNote = true;
        }
        break;
    case 6:
        EntryType = 2;
        break;
    default:
        EntryType = 0;
        break;
    }
}

bool T7650CalendarBasicEntry::IsTimed()
{
    const int kind = GetEntryKind();
    // The UIQ event (5) and an unrecognised entry (7) count as timed.
    return kind != 1 && kind != 2 && kind != 6;
}

int T7650CalendarBasicEntry::GetRecurrenceType()
{
    return GetEntryKind() == 2 ? 5 : Recurrence;
}

bool T7650CalendarBasicEntry::GetRepeating()
{
    if (FlagUIQ3())
        return IsRepeating;
    const int kind = GetEntryKind();
    if (kind == 2)
        return true;
    // Outside UIQ 3 an entry that spans days does not repeat, whatever IsRepeating says: a start
    // of 45000.9 and an end of 45001.1 are on different days and give false. A UIQ event (5) never
    // repeats here either.
    if (kind != 5 && DateOfValue(GetStartDate()) == DateOfValue(GetEndDate()))
        return IsRepeating;
    return false;
}

bool T7650CalendarBasicEntry::GetHasAlarm()
{
    if (FlagSeries80Or90())
        return HasAlarm;
    return HasAlarm && GetEntryKind() != 1;
}

void T7650CalendarBasicEntry::SetHasAlarm(bool value)
{
    HasAlarm = value;
    // The kind is checked at the time of setting; GetHasAlarm checks it again, since the kind may
    // change later and the field is public.
    if (!FlagSeries80Or90() && GetEntryKind() == 1)
        HasAlarm = false;
}

// ---- dates ----

void T7650CalendarBasicEntry::SetStartDate(TDateTime value)
{
    RepStartDate = Clamp(value);
}

TDateTime T7650CalendarBasicEntry::GetStartDate()
{
    // Clamped again on reading because RepStartDate is public and Assign copies it as it is,
    // possibly from a phone with other years.
    return Clamp(RepStartDate);
}

void T7650CalendarBasicEntry::SetEndDate(TDateTime value)
{
    RepEndDate = Clamp(value);
}

TDateTime T7650CalendarBasicEntry::GetEndDate()
{
    return Clamp(RepEndDate);
}

TDateTime T7650CalendarBasicEntry::GetDisplayDate()
{
    return GetStartDate();
}

// ---- alarms ----

TDateTime T7650CalendarBasicEntry::AlarmAnchor()
{
    return RepStartDate;
}

TDateTime T7650CalendarBasicEntry::GetAlarmDateTime()
{
    const TDateTime anchor = AlarmAnchor();
    // Against the anchor as StoreAlarmAgainstAnchor measured the offset from
    // it: an anchor outside the phone's years would otherwise move the alarm
    // at every writing and reading.
    if (FlagSymbian9())
        return Clamp(Clamp(anchor) - AlarmTime);
    // With a start of 45000.375 (09:00), one day before and an AlarmTime of 0.75, the day becomes
    // 44999 and the result 44999.75, which is 18:00 the evening before.
    return Clamp(DateOfValue(anchor - AlarmDaysBefore) + TimeOfValue(AlarmTime));
}

void T7650CalendarBasicEntry::SetAlarmDateTime(TDateTime value)
{
    // A base-class entry is only a copy kept for a deletion: it has no alarm
    // of its own to set.
    (void)value;
}

void T7650CalendarBasicEntry::StoreAlarmAgainstAnchor(TDateTime value)
{
    const TDateTime alarm = Clamp(value);
    const TDateTime start = Clamp(AlarmAnchor());
    // Only the days are compared, so an alarm later on the start's own day is kept. On Symbian 9
    // its distance is then negative: 10:00 for a 09:00 start stores -60/1440.
    const bool afterStartDay = DateOfValue(alarm) > DateOfValue(start);
    if (FlagSymbian9()) {
        // An alarm after the start's day goes 5 minutes before the start.
        AlarmTime = afterStartDay ? 5.0 / kMinutesPerDay : WholeMinutes(start - alarm);
        return;
    }
    if (afterStartDay) {
        AlarmDaysBefore = 0;
        AlarmTime = WholeMinutes(IncDateTimeMinutes(TimeOfValue(start), -5));
    } else {
        // An alarm at 44998.75 for a start at 45000.375 gives 45000 - 44998 = 2 days and a time of
        // 0.75.
        AlarmDaysBefore = DaysBetweenNonNegative(alarm, start);
        AlarmTime = WholeMinutes(TimeOfValue(alarm));
    }
}

// ---- copies and comparisons ----

void T7650CalendarBasicEntry::Assign(T7650CalendarBasicEntry *source)
{
    if (!source || source == this)
        return;
    ID = source->ID;
    StrUid = source->StrUid;
    LastModifiedDate = source->LastModifiedDate;
    PhoneDigest = source->PhoneDigest;
    MadeUnfinished = source->MadeUnfinished;
    EntryType = source->EntryType;
    // Only UIQ 3 phones have reminders; elsewhere one becomes an appointment.
    if (EntryType == 5 && !(FlagSymbian9() && FlagUIQ3()))
        EntryType = 1;
    Text = source->Text;
    HasCategories = source->HasCategories;
    IsRepeating = source->IsRepeating;
    Recurrence = source->Recurrence;
    Interval = source->Interval;
    RepStartDate = source->RepStartDate;
    RepEndDate = source->RepEndDate;
    RepeatForever = source->RepeatForever;
    HasExceptions = source->HasExceptions;
    Exceptions.Assign(source->Exceptions);
    Location = source->Location;
    IsDayNote = source->IsDayNote;
    NotesText = source->NotesText;
    RecDays.Assign(source->RecDays);
    SyncCount = source->SyncCount;
    SyncStatus = source->SyncStatus;
    SyncDeleted = source->SyncDeleted;
    SyncDate = source->SyncDate;
    BackgroundColor = source->BackgroundColor;
    AlarmSoundName = source->AlarmSoundName;

    // This must come before the alarm step, as a class may count its alarm from a field of its own
    // through AlarmAnchor.
    AssignOwnFields(source);

    // The alarm is carried as the moment it rings: the two families hold it
    // in different forms.
    AlarmDaysBefore = source->AlarmDaysBefore;
    // The raw fields are copied first because the base class's SetAlarmDateTime does nothing, and
    // a plain base entry would otherwise keep its old values.
    AlarmTime = source->AlarmTime;
    // The source decodes with its own calendar's flags and this entry encodes with its own. A
    // Symbian 9 distance of 0.625 before 45000.375 is the moment 44999.75, which
    // StoreAlarmAgainstAnchor holds on an older phone as 1 day and 0.75.
    SetAlarmDateTime(source->GetAlarmDateTime());
    HasAlarm = source->HasAlarm;
}

void T7650CalendarBasicEntry::AssignContent(T7650CalendarBasicEntry *source)
{
    if (!source || source == this)
        return;
    // PhoneCopy returns values, not references, so they survive Assign overwriting the fields.
    // They are put back directly, past the setters, to avoid a change mark.
    const TPhoneCopy phone = PhoneCopy();
    Assign(source);
    ID = phone.ID;
    StrUid = phone.StrUid;
    LastModifiedDate = phone.LastModified;
    PhoneDigest = phone.Digest;
}

void T7650CalendarBasicEntry::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    (void)source;
}

bool T7650CalendarBasicEntry::IsSameEntry(T7650CalendarBasicEntry *other)
{
    // IDs, dates and location play no part, so two entries with the same subject and type match; a
    // null entry matches nothing.
    return other && Text == other->Text && EntryType == other->EntryType;
}

// ---- outdated ----

bool T7650CalendarBasicEntry::CheckOutdated(int days)
{
    return CheckOutdated(days, NowValue());
}

bool T7650CalendarBasicEntry::CheckOutdated(int days, TDateTime now)
{
    // Reset first, so that an entry deleted since the last check does not keep an old mark.
    Outdated = false;
    if (Deleted)
        return false;
    const TDateTime end = IsRepeating ? RepEndDate : GetEndDate();
    // With now at 45030.5 and 30 days the limit is day 45000: an end at 45000.9 is outdated, one
    // at 45001.0 is not.
    Outdated = DateOfValue(end) <= DateOfValue(now - days);
    // The calendar's mark is only ever raised here; an entry that is no longer outdated does not
    // lower it.
    if (Outdated && Calendar)
        Calendar->HasOutdated = true;
    return Outdated;
}
