// The phone's record of its services' last whole reads.

#include "link/phone/PhoneReadTimes.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString ReadTimesSection = QStringLiteral("Reads");

QString ReadTimesPath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(ReadTimesFileName));
}

// Sets the service's key, or removes it for a service of no known read.
void StoreReadTime(Zandrel::IniFile &ini, const TPhoneService &service)
{
    const QString key = PhoneServiceRoleName(service.Role());
    if (service.LastRead().isValid())
        ini.WriteString(ReadTimesSection, key, service.LastRead().toUTC().toString(Qt::ISODateWithMs));
    else
        ini.DeleteKey(ReadTimesSection, key);
}

bool WriteReadTimes(Zandrel::IniFile &ini, QString *error)
{
    // Nothing to keep and nothing kept: a phone never read gets no file.
    if (!ini.Loaded() && ini.ReadSection(ReadTimesSection).isEmpty())
        return true;
    QString why;
    if (ini.UpdateFile(&why, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    CallLogger.Log(QStringLiteral("The read times were not written: ") + why);
    if (error)
        *error = why;
    return false;
}

} // namespace

void LoadPhoneReadTimes(IPhone &phone, const QString &folder)
{
    const Zandrel::IniFile ini(ReadTimesPath(folder));
    for (int i = 0; i < phone.ServiceCount(); ++i) {
        TPhoneService *service = phone.ServiceAt(i);
        if (!service)
            continue;
        const QString text = ini.ReadString(ReadTimesSection, PhoneServiceRoleName(service->Role()), QString());
        service->RestoreLastRead(QDateTime::fromString(text, Qt::ISODateWithMs));
    }
}

bool SavePhoneReadTimes(IPhone &phone, const QString &folder, QString *error)
{
    Zandrel::IniFile ini(ReadTimesPath(folder));
    for (int i = 0; i < phone.ServiceCount(); ++i) {
        if (const TPhoneService *service = phone.ServiceAt(i))
            StoreReadTime(ini, *service);
    }
    return WriteReadTimes(ini, error);
}

bool SaveServiceReadTime(const TPhoneService &service, const QString &folder, QString *error)
{
    Zandrel::IniFile ini(ReadTimesPath(folder));
    StoreReadTime(ini, service);
    return WriteReadTimes(ini, error);
}
