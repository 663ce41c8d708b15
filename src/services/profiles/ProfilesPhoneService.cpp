// The profiles service of a phone session and its factory.

#include "services/profiles/ProfilesPhoneService.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"

#include <QDir>

// Connects the list's end-of-read callback to this service. ReadFromPhone calls it only when the
// result is 0 and the full set of profiles was copied, so a read that skipped one does not mark
// the service as read. The callback holds this object's address.
TProfilesPhoneService::TProfilesPhoneService(IPhone *phone) : List(phone)
{
    List.OnReadWhole = [this] { MarkRead(); };
}

QString TProfilesPhoneService::CacheFolder(const QString &phoneFolder)
{
    return QDir(phoneFolder).filePath(QStringLiteral("Profiles"));
}

void TProfilesPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    List.SetTransport(transport);
    SetModelNumber(modelNumber);
}

void TProfilesPhoneService::DetachTransport()
{
    List.SetTransport(nullptr);
}

void TProfilesPhoneService::SetModelNumber(qint32 modelNumber)
{
    // A zero number leaves the earlier one standing, so attaching a link with model number 0 does
    // not wipe what is known.
    if (modelNumber != 0)
        List.ModelNumber = modelNumber;
}

void TProfilesPhoneService::LoadFromDisk(const QString &folder)
{
    List.LoadFromDisk(CacheFolder(folder), true);
}

bool TProfilesPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    // Unless forced, a cache that still matches the list counts as a successful save without
    // touching the disk.
    if (!force && List.IsCacheUpToDate())
        return true;
    return List.SaveToDisk(CacheFolder(folder), error);
}

namespace {

std::unique_ptr<TPhoneService> MakeProfilesService(IPhone &owner)
{
    auto service = std::make_unique<TProfilesPhoneService>(&owner);
    service->SetModelNumber(owner.GetModelNumber());
    return service;
}

} // namespace

void RegisterProfilesService()
{
    RegisterPhoneServiceFactory(&MakeProfilesService);
}

TNokiaProfiles *PhoneProfiles(const IPhone &phone)
{
    // The cast also turns a missing service into null, which the next line passes on.
    auto *service = dynamic_cast<TProfilesPhoneService *>(phone.Service(TPhoneServiceRole::Profiles));
    return service ? &service->Profiles() : nullptr;
}
