#pragma once
// ICalendarStatus: what the phone tree and the calendar windows learn of a
// phone's calendar and to-do list without knowing the service: whether each
// has changes the phone has not got yet, and how many entries each holds.
// Found through IPhone::Service<ICalendarStatus>(); a phone without it has
// neither.

class ICalendarStatus
{
public:
    virtual ~ICalendarStatus() = default;

    // Changed, added or deleted entries not yet written to the phone.
    virtual bool CalendarChanged() const = 0;
    virtual bool ToDoChanged() const = 0;
    // Entries that are not marked deleted.
    virtual int CalendarCount() const = 0;
    virtual int ToDoCount() const = 0;
};
