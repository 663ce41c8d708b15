// The data services' common interface towards their phone.

#include "link/phone/PhoneService.h"

TPhoneService::~TPhoneService() = default;

void TPhoneService::MarkRead()
{
    // UTC keeps the stamp independent of the time zone, matching the UTC text the read times are
    // stored as.
    lastRead_ = QDateTime::currentDateTimeUtc();
    readInThisRun_ = true;
}

void TPhoneService::RestoreLastRead(const QDateTime &time)
{
    // A null or unparsable time is kept as it is: LastRead() then stays invalid, and the next save
    // of the read times removes the service's key.
    lastRead_ = time;
    readInThisRun_ = false;
}

QString PhoneServiceRoleName(TPhoneServiceRole role)
{
    // These names are keys in the read-times file, so renaming one loses the times already stored
    // under it.
    switch (role) {
    case TPhoneServiceRole::Contacts:
        return QStringLiteral("Contacts");
    case TPhoneServiceRole::ToDo:
        return QStringLiteral("ToDo");
    case TPhoneServiceRole::Calendar:
        return QStringLiteral("Calendar");
    case TPhoneServiceRole::Messages:
        return QStringLiteral("Messages");
    case TPhoneServiceRole::Profiles:
        return QStringLiteral("Profiles");
    case TPhoneServiceRole::Files:
        return QStringLiteral("Files");
    case TPhoneServiceRole::Log:
        return QStringLiteral("Log");
    case TPhoneServiceRole::Applications:
        return QStringLiteral("Applications");
    }
    return QString();
}
