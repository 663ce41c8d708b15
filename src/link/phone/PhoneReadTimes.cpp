// The phone's record of its services' last whole reads.

#include "link/phone/PhoneReadTimes.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/CacheSaves.h"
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

// A service's key and its time; a null time removes the key (a service of
// no known read).
struct TReadTimeKey
{
    QString Key;
    QString Time;
};

TReadTimeKey ReadTimeKeyOf(const TPhoneService &service)
{
    TReadTimeKey key{PhoneServiceRoleName(service.Role()), QString()};
    if (service.LastRead().isValid())
        key.Time = service.LastRead().toUTC().toString(Qt::ISODateWithMs);
    return key;
}

// Reading the file and writing it back both wait on the disk, which a busy
// machine makes slow: they run on the cache-save worker, in order with the
// caches they belong to, and the caller's wait serves the event loop.
bool WriteReadTimes(const QString &folder, QList<TReadTimeKey> keys, QString *error)
{
    QString why;
    const bool written = Zandrel::RunCacheSave(
        [path = ReadTimesPath(folder), keys = std::move(keys)](QString *reason) {
            Zandrel::IniFile ini(path, Zandrel::IniFileOwner::Program);
            for (const TReadTimeKey &key : keys) {
                if (key.Time.isNull())
                    ini.DeleteKey(ReadTimesSection, key.Key);
                else
                    ini.WriteString(ReadTimesSection, key.Key, key.Time);
            }
            // Nothing to keep and nothing kept: a phone never read gets no file.
            if (!ini.Loaded() && ini.ReadSection(ReadTimesSection).isEmpty())
                return true;
            return ini.UpdateFile(reason, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        },
        &why);
    if (written)
        return true;
    CallLogger.Log(QStringLiteral("The read times were not written: ") + why);
    if (error)
        *error = why;
    return false;
}

} // namespace

void LoadPhoneReadTimes(IPhone &phone, const QString &folder)
{
    const Zandrel::IniFile ini(ReadTimesPath(folder), Zandrel::IniFileOwner::Program);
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
    QList<TReadTimeKey> keys;
    for (int i = 0; i < phone.ServiceCount(); ++i) {
        if (const TPhoneService *service = phone.ServiceAt(i))
            keys.append(ReadTimeKeyOf(*service));
    }
    return WriteReadTimes(folder, std::move(keys), error);
}

bool SaveServiceReadTime(const TPhoneService &service, const QString &folder, QString *error)
{
    return WriteReadTimes(folder, {ReadTimeKeyOf(service)}, error);
}
