// The phone session's whole-phone archives: the archive operations of the
// store, run on the session's own cache folder.

#include "link/phone/n7650Phone.h"

#include "link/store/PhoneArchive.h"

bool TSymbianPhone::SaveToArchive(const QString &archivePath, QString *error)
{
    return SavePhoneToArchive(*this, archivePath, error);
}

bool TSymbianPhone::LoadFromArchive(const QString &archivePath, bool onlyBasic,
                                    const std::function<bool(const QString &imei)> &confirmReplace, QString *error)
{
    return LoadPhoneFromArchive(*this, archivePath, onlyBasic, confirmReplace, error);
}
