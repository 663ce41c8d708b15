// The event log service of a phone session and its factory.

#include "services/log/LogPhoneService.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"

#include <QDir>

void TLogPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    (void)modelNumber;
    EventLog.SetTransport(transport);
}

void TLogPhoneService::LoadFromDisk(const QString &folder)
{
    EventLog.LoadFromFile(QDir(folder).filePath(T7650Log::CacheFileName));
    EventLog.LoadDirectionNamesFromFile(QDir(folder).filePath(T7650Log::DirectionNamesFileName));
}

bool TLogPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    // The names go first: a log saved without them would read its missed
    // calls as other events after a restart.
    if (force || EventLog.DirectionNamesModified) {
        const QString names = QDir(folder).filePath(T7650Log::DirectionNamesFileName);
        if (!EventLog.KeepUnreadCacheFile(names, error) || !EventLog.SaveDirectionNamesToFile(names, error))
            return false;
        EventLog.DirectionNamesModified = false;
    }
    if (!force && !EventLog.Modified)
        return true;
    const QString path = QDir(folder).filePath(T7650Log::CacheFileName);
    return EventLog.KeepUnreadCacheFile(path, error) && EventLog.SaveToFile(path, error);
}

namespace {

std::unique_ptr<TPhoneService> MakeLogService(IPhone &owner)
{
    return std::make_unique<TLogPhoneService>(&owner);
}

} // namespace

void RegisterLogService()
{
    RegisterPhoneServiceFactory(&MakeLogService);
}

T7650Log *PhoneLog(const IPhone &phone)
{
    auto *service = dynamic_cast<TLogPhoneService *>(phone.Service(TPhoneServiceRole::Log));
    return service ? &service->Log() : nullptr;
}
