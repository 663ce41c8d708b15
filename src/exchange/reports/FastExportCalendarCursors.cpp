// The calendar and to-do cursors: one calendar service each, or both the same
// one on phones whose calendar holds the to-dos too.

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"
#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"

namespace {

// The model's entries are read through operations that are not const (the
// kind of an entry may settle when it is first read); the cursor never
// changes an entry otherwise.
T7650CalendarBasicEntry &CalendarItem(const void *item)
{
    return *const_cast<T7650CalendarBasicEntry *>(static_cast<const T7650CalendarBasicEntry *>(item));
}

bool PhoneUsesNewCalendar(const IPhone &phone)
{
    return UsesNewCalendarCommands(phone.GetModelNumber());
}

} // namespace

// ---- TCustomCalendarExporter ----------------------------------------------------------

const void *TCustomCalendarExporter::GetItem(const void *dataObject, int index) const
{
    // The untyped pointer must be the TSymbianCalendar pointer that AttachPhone handed to
    // SetDataObject; another type stored there would make this cast invalid.
    return static_cast<const TSymbianCalendar *>(dataObject)->GetEntry(index);
}

int TCustomCalendarExporter::GetCount() const
{
    // Counts the whole calendar, including entries that Accept turns down. Without a calendar the
    // cursor is empty.
    return Calendar() ? Calendar()->GetCount() : 0;
}

// ---- TCalendarExporter ----------------------------------------------------------------

bool TCalendarExporter::Accept(const void *, const void *item) const
{
    const int type = static_cast<const T7650CalendarBasicEntry *>(item)->GetEntryType();
    // Takes types 1, 3, 4 and 5. Type 2 is left to TToDoExporter, so an entry of a shared calendar
    // shows up in one of the two cursors at most.
    return type == 1 || (type >= 3 && type <= 5);
}

void TCalendarExporter::AttachPhone(IPhone *phone, int)
{
    const TSymbianCalendar *calendar = phone ? PhoneCalendar(*phone) : nullptr;
    SetDataObject(calendar);
    // A name's position is the field number GetFieldValue switches on, from "Type" as 0 to "Event"
    // as 9. Inserting a name in the middle means renumbering the cases.
    SetFieldNames(FastExportFieldNames({"Type", "Subject", "Location", "Text", "StartDate", "EndDate", "Recurrence",
                                      "StartTime", "EndTime", "Event"}));
}

void TCalendarExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    T7650CalendarBasicEntry &entry = CalendarItem(item);
    switch (field) {
    case 0:
        value = entry.GetEntryKind();
        break;
    case 1:
        value = entry.GetText();
        break;
    case 2:
        value = entry.Location;
        break;
    case 3:
        value = entry.NotesText;
        break;
    case 4:
        value = DecodeDateTime(entry.GetStartDate());
        break;
    // A weekly entry on 3 March that repeats until 31 March gives 31 March; one that repeats
    // forever gives its own end date. The end time in case 8 comes from the entry's own end either
    // way.
    case 5:
        // A repeat with an end lasts until that day.
        value = DecodeDateTime(entry.GetRepeating() && !entry.RepeatForever ? entry.RepEndDate : entry.GetEndDate());
        break;
    case 6:
        value = RecurrenceText(entry);
        break;
    case 7:
        value = TimePart(entry.GetStartDate());
        break;
    case 8:
        value = TimePart(entry.GetEndDate());
        break;
    case 9:
        value = int(Identity(item));
        break;
    default:
        // An unknown field gives an empty text here, whereas TToDoExporter leaves the value as it
        // was passed in.
        value = QString();
        break;
    }
}

bool TCalendarExporter::IsSupported(IPhone *phone) const
{
    // The null test comes first because both model checks dereference the phone.
    return phone && (SupportsCalendar(phone->GetModelNumber()) || PhoneUsesNewCalendar(*phone));
}

// ---- TToDoExporter --------------------------------------------------------------------

bool TToDoExporter::Accept(const void *, const void *item) const
{
    return static_cast<const T7650CalendarBasicEntry *>(item)->GetEntryType() == 2;
}

void TToDoExporter::AttachPhone(IPhone *phone, int)
{
    const TSymbianCalendar *calendar = nullptr;
    // With the new calendar commands this is the same calendar TCalendarExporter reads, and Accept
    // picks the to-dos out of it. Other phones have a list of their own for them.
    if (phone)
        calendar = PhoneUsesNewCalendar(*phone) ? PhoneCalendar(*phone) : PhoneToDo(*phone);
    SetDataObject(calendar);
    // The order again sets the field numbers, "Activity" being 0 and "Event" 6.
    SetFieldNames(FastExportFieldNames({"Activity", "Priority", "Text", "Deadline", "HasAlarm", "AlarmTime", "Event"}));
}

void TToDoExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    T7650CalendarBasicEntry &entry = CalendarItem(item);
    // Only to-dos are accepted, but a value may be asked of any entry.
    auto *todo = dynamic_cast<T7650CalendarToDo *>(&entry);
    // For an entry that is no to-do the cast gives null: it reads as not crossed out, with
    // priority 0 and no deadline. Text and alarm come from the base entry and work for both.
    switch (field) {
    case 0:
        value = todo && todo->GetCrossedOut();
        break;
    case 1:
        value = todo ? int(todo->GetPriority()) : 0;
        break;
    case 2:
        value = entry.GetText();
        break;
    case 3:
        // The value's type depends on the entry: a date when there is one, otherwise an empty
        // string rather than a null date. The alarm time below follows the same rule.
        if (todo && todo->GetIsDated())
            value = DatePart(todo->GetDueDate());
        else
            value = QString();
        break;
    case 4:
        value = entry.GetHasAlarm();
        break;
    case 5:
        if (entry.GetHasAlarm())
            value = DecodeDateTime(entry.GetAlarmDateTime());
        else
            value = QString();
        break;
    case 6:
        value = int(Identity(item));
        break;
    default:
        break;
    }
}

bool TToDoExporter::IsSupported(IPhone *phone) const
{
    return phone && (SupportsToDo(phone->GetModelNumber()) || PhoneUsesNewCalendar(*phone));
}
