#pragma once
// The calendar and the to-do list as services of the phone session: one
// T7650Calendar per role, made for every phone by the factories that
// RegisterCalendarServices puts into the phone's registry. The program
// calls it once at start, before the known phones are loaded; tests call it
// too. Registering again changes nothing.
//
// Only the calendar takes the phone's model number, and it alone chooses
// the command set by it: the to-do list always speaks the older one (its
// model flags still follow the phone). On phones with the newer calendar
// commands the calendar holds the to-dos too, and the to-do list's cache is
// neither loaded nor saved, so a stale copy of it can never overwrite the
// to-dos the calendar read.

#include "link/phone/PhoneService.h"
#include "services/calendar/CalendarNodes.h"
#include "services/calendar/CalendarStatus.h"
#include "services/calendar/phone/n7650agn.h"

class IPhone;

class TCalendarPhoneService final : public T7650Calendar,
                                    public TPhoneService,
                                    public ICalendarNodes,
                                    public ICalendarStatus
{
public:
    TCalendarPhoneService(IPhone &owner, TPhoneServiceRole role);

    // The EntryTypes this instance keeps in the phone's cache folder.
    TCalendarSet CacheTypes() const;

    // ---- TPhoneService ----
    TPhoneServiceRole Role() const override { return ServiceRole; }
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override;
    void SetModelNumber(qint32 modelNumber) override;
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;
    // The calendar's own forms, by entry type, stay callable beside these.
    using T7650Calendar::LoadFromDisk;
    using T7650Calendar::SaveToDisk;
    bool IsModified() const override;

    // ---- ICalendarNodes ----
    bool CalendarModified() const override;
    bool HasChangedEntries(const TNodeObject &service, int kind) const override;

    // ---- ICalendarStatus ----
    bool CalendarChanged() const override;
    bool ToDoChanged() const override;
    int CalendarCount() const override;
    int ToDoCount() const override;

private:
    // The instance of a role of the same phone; null when it has none.
    TCalendarPhoneService *Sibling(TPhoneServiceRole role) const;
    bool PhoneUsesNewCommands() const;

    IPhone &Owner;
    TPhoneServiceRole ServiceRole;
};

void RegisterCalendarServices();

// The phone's calendar and to-do instances; null for a phone without them.
TCalendarPhoneService *PhoneCalendar(const IPhone &phone);
TCalendarPhoneService *PhoneToDo(const IPhone &phone);
