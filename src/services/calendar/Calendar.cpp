/*
 * Derives a calendar's model flags from its phone and lets them decide the lowest years and the
 * class of a new entry. The constructor computes the flags once and they are not followed
 * afterwards: whoever sets ModelNumber later has to call UpdateModelFlags before asking for years
 * or entries. The two factories use different numberings, so a type must not be passed as a kind:
 * 2 is a to-do as a type but an anniversary as a kind.
 */
#include "services/calendar/Calendar.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/CalendarEvents.h"
#include "services/calendar/SymbianAgnTypes.h"

TSymbianCalendar::TSymbianCalendar(IPhone *phone)
    : OnChange(DispatchCalendarChanged),
      OnAdd(DispatchEntryAdded),
      OnDelete(DispatchEntryRemoved),
      OnKill(DispatchEntryRemoved),
      OnRestore(DispatchEntryRestored),
      PhoneRef(phone)
{
    UpdateModelFlags();
}

TSymbianCalendar::~TSymbianCalendar() = default;

void TSymbianCalendar::UpdateModelFlags()
{
    const int model = PhoneRef ? PhoneRef->GetModelNumber() : ModelNumber;
    ModelIsUIQ = IsUIQModel(model);
    ModelIsSymbian9 = UsesNewCalendarCommands(model);
    ModelIsS60Third = IsGeneration3Model(model);
    ModelIsUIQ3 = IsUIQ3Model(model);
    ModelIsSeries80Or90 = IsModel9x00Or77x0(model);
}

int TSymbianCalendar::GetMinYear() const
{
    return ModelIsSymbian9 ? 1900 : 1980;
}

int TSymbianCalendar::GetToDoMinYear() const
{
    // UIQ 3 to-dos start at 1980 even where GetMinYear gives 1900 for the same phone.
    return ModelIsUIQ3 ? 1980 : GetMinYear();
}

void TSymbianCalendar::NotifyCalendarChanged()
{
    if (ControlsOn && OnChange)
        OnChange(this);
}

std::unique_ptr<T7650CalendarBasicEntry> TSymbianCalendar::CreateEntryByType(int entryType)
{
    switch (entryType) {
    case 2:
        return std::make_unique<T7650CalendarToDo>(this);
    case 3:
        return std::make_unique<T7650CalendarEvent>(this);
    case 4:
        return std::make_unique<T7650CalendarAnniversary>(this);
    case 5:
        // Without both flags, type 5 leaves the switch and becomes an appointment, as an unknown
        // type does.
        if (ModelIsSymbian9 && ModelIsUIQ3)
            return std::make_unique<T7650CalendarReminder>(this);
        break;
    default:
        break;
    }
    return std::make_unique<T7650CalendarAppointment>(this);
}

std::unique_ptr<T7650CalendarBasicEntry> TSymbianCalendar::CreateEntryByKind(int kind)
{
    std::unique_ptr<T7650CalendarBasicEntry> entry;
    switch (kind) {
    case 1:
    case 5:
        entry = std::make_unique<T7650CalendarEvent>(this);
        break;
    case 2:
        entry = std::make_unique<T7650CalendarAnniversary>(this);
        break;
    case 4:
        if (ModelIsUIQ3)
            entry = std::make_unique<T7650CalendarReminder>(this);
        else
            entry = std::make_unique<T7650CalendarAppointment>(this);
        break;
    case 6:
        entry = std::make_unique<T7650CalendarToDo>(this);
        break;
    default:
        entry = std::make_unique<T7650CalendarAppointment>(this);
        break;
    }
    // Kinds 1 and 5 share a class, as do the kinds that end as appointments, so the class alone
    // does not tell them apart and the kind has to be stored.
    entry->SetEntryKind(kind);
    return entry;
}
