// The phone's Applications service and its factory.

#include "services/applications/ApplicationsPhoneService.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"

namespace {

std::unique_ptr<TPhoneService> MakeApplicationsService(IPhone &owner)
{
    return std::make_unique<TApplicationsPhoneService>(owner);
}

} // namespace

TApplicationsPhoneService::TApplicationsPhoneService(IPhone &owner) : T7650AppMan(&owner), owner_(owner) {}

TApplicationsPhoneService::~TApplicationsPhoneService() = default;

void TApplicationsPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    // The agent is reached through the phone's system service, which has
    // the link already; the file manager learns the phone's card anew.
    (void)transport;
    (void)modelNumber;
    SetPhone(&owner_);
}

void TApplicationsPhoneService::DetachTransport()
{
    SetPhone(&owner_);
}

void TApplicationsPhoneService::LoadFromDisk(const QString &folder)
{
    T7650AppMan::LoadFromDisk(folder);
}

bool TApplicationsPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    if (!Changed && !force)
        return true;
    if (!T7650AppMan::SaveToDisk(folder, error))
        return false;
    Changed = false;
    return true;
}

void RegisterApplicationsService()
{
    RegisterPhoneServiceFactory(&MakeApplicationsService);
}

void UnregisterApplicationsService()
{
    UnregisterPhoneServiceFactory(&MakeApplicationsService);
}

T7650AppMan *PhoneApplications(const IPhone &phone)
{
    return dynamic_cast<TApplicationsPhoneService *>(phone.Service(TPhoneServiceRole::Applications));
}
