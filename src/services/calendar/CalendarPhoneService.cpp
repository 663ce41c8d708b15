// The calendar and to-do services of the phone session and their factories.

#include "services/calendar/CalendarPhoneService.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"

// Owner is kept as a reference and also handed to the base as a pointer, so the phone has to
// outlive the service.
TCalendarPhoneService::TCalendarPhoneService(IPhone &owner, TPhoneServiceRole role)
    : T7650Calendar(&owner), Owner(owner), ServiceRole(role)
{
    if (role == TPhoneServiceRole::Calendar)
        ModelNumber = owner.GetModelNumber();
    UpdateModelFlags();
    // The callback captures this object's address, so it may only run while this very object
    // lives; a copy would still mark the first one as read.
    OnReadWhole = [this] { MarkRead(); };
}

bool TCalendarPhoneService::PhoneUsesNewCommands() const
{
    return UsesNewCalendarCommands(Owner.GetModelNumber());
}

// On an older phone the two instances split the types without overlap: the to-do list keeps 2, the
// calendar 1, 3 and 4. On a newer one the to-do set is empty, which LoadFromDisk and SaveToDisk
// both take as nothing to do.
TCalendarSet TCalendarPhoneService::CacheTypes() const
{
    if (ServiceRole == TPhoneServiceRole::ToDo)
        return PhoneUsesNewCommands() ? TCalendarSet() : TCalendarSet{2};
    return PhoneUsesNewCommands() ? kAllEntryTypes : TCalendarSet{1, 3, 4};
}

void TCalendarPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    SetTransport(transport);
    SetModelNumber(modelNumber);
}

void TCalendarPhoneService::DetachTransport()
{
    SetTransport(nullptr);
}

void TCalendarPhoneService::SetModelNumber(qint32 modelNumber)
{
    UpdateModelFlags();
    // The to-do instance stops here, its ModelNumber untouched. The calendar refreshes its sibling
    // through UpdateModelFlags, not through this method.
    if (ServiceRole != TPhoneServiceRole::Calendar)
        return;
    ModelNumber = modelNumber;
    // The phone tells only the calendar once its model is known; the to-do
    // list's flags follow the phone all the same.
    if (TCalendarPhoneService *toDo = Sibling(TPhoneServiceRole::ToDo))
        toDo->UpdateModelFlags();
}

void TCalendarPhoneService::LoadFromDisk(const QString &folder)
{
    const TCalendarSet types = CacheTypes();
    if (types.IsEmpty())
        return;
    UpdateModelFlags();
    TSymbianCalendar::LoadFromDisk(folder, types, true);
}

bool TCalendarPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    const TCalendarSet types = CacheTypes();
    // Nothing to keep counts as success: error stays untouched and no file is written, even with
    // force set.
    if (types.IsEmpty())
        return true;
    // The to-do list is written every time; the calendar when it changed.
    if (ServiceRole == TPhoneServiceRole::Calendar && IsSaved() && !force)
        return true;
    return T7650Calendar::SaveToDisk(folder, types, error);
}

bool TCalendarPhoneService::IsModified() const
{
    return const_cast<TCalendarPhoneService *>(this)->GetModified();
}

// Its own role is answered without asking the phone. For another role the cast yields null both
// when the phone has no such service and when the service is of another class, so callers test the
// result.
TCalendarPhoneService *TCalendarPhoneService::Sibling(TPhoneServiceRole role) const
{
    if (role == ServiceRole)
        return const_cast<TCalendarPhoneService *>(this);
    return dynamic_cast<TCalendarPhoneService *>(Owner.Service(role));
}

bool TCalendarPhoneService::CalendarModified() const
{
    const TCalendarPhoneService *calendar = Sibling(TPhoneServiceRole::Calendar);
    return calendar && calendar->IsModified();
}

bool TCalendarPhoneService::HasChangedEntries(const TNodeObject &service, int kind) const
{
    auto *instance = dynamic_cast<TCalendarPhoneService *>(service.As<TPhoneService>());
    // A node counts only if its service is one of this phone's two instances; a calendar of
    // another phone gives false. An absent sibling is null and cannot match, since instance is not
    // null here.
    if (!instance || (instance != Sibling(TPhoneServiceRole::Calendar) && instance != Sibling(TPhoneServiceRole::ToDo)))
        return false;
    // The qualifier is needed: the two-argument override hides the base's form of the same name.
    return instance->TSymbianCalendar::HasChangedEntries(kind);
}

bool TCalendarPhoneService::CalendarChanged() const
{
    return CalendarModified();
}

bool TCalendarPhoneService::ToDoChanged() const
{
    const TCalendarPhoneService *toDo = Sibling(TPhoneServiceRole::ToDo);
    return toDo && toDo->IsModified();
}

int TCalendarPhoneService::CalendarCount() const
{
    const TCalendarPhoneService *calendar = Sibling(TPhoneServiceRole::Calendar);
    return calendar ? calendar->CountByTypes(kAllEntryTypes) : 0;
}

int TCalendarPhoneService::ToDoCount() const
{
    const TCalendarPhoneService *toDo = Sibling(TPhoneServiceRole::ToDo);
    return toDo ? toDo->CountByTypes(TCalendarSet{2}) : 0;
}

namespace {

std::unique_ptr<TPhoneService> MakeToDoService(IPhone &owner)
{
    return std::make_unique<TCalendarPhoneService>(owner, TPhoneServiceRole::ToDo);
}

std::unique_ptr<TPhoneService> MakeCalendarService(IPhone &owner)
{
    return std::make_unique<TCalendarPhoneService>(owner, TPhoneServiceRole::Calendar);
}

} // namespace

void RegisterCalendarServices()
{
    RegisterPhoneServiceFactory(&MakeToDoService);
    RegisterPhoneServiceFactory(&MakeCalendarService);
}

TCalendarPhoneService *PhoneCalendar(const IPhone &phone)
{
    return dynamic_cast<TCalendarPhoneService *>(phone.Service(TPhoneServiceRole::Calendar));
}

TCalendarPhoneService *PhoneToDo(const IPhone &phone)
{
    return dynamic_cast<TCalendarPhoneService *>(phone.Service(TPhoneServiceRole::ToDo));
}
