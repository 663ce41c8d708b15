// "BasicInfo.dat": reading and writing the phone's basic information.

#include "link/store/PhoneBasicInfo.h"

#include "link/core/Converters.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"

#include <QCoreApplication>

namespace {

const QString kSection = QLatin1String(BasicInfoSection);
const QString kDefaultModel = QStringLiteral("NHL-8");

// The IMEI is the password's key, so a stored password reads back only under the IMEI it was
// written with.
QByteArray PasswordKeyBytes(const QString &imei)
{
    return Zandrel::AnsiCodec::fromUnicode(imei);
}

// An empty result means that no password is set. A stored one that cannot be turned back into text
// gives UnusablePassword instead, so that it does not pass for none.
QString ReadPassword(const Zandrel::IniFile &ini, const QString &imei)
{
    const QString stored = ini.ReadString(kSection, QStringLiteral("Password"), QString());
    const bool hasPassword = ini.ValueExists(kSection, QStringLiteral("PasswordKey")) || !stored.isEmpty();
    if (!hasPassword)
        return QString();
    // An IMEI that is not 15 characters long is accepted as the key only when PasswordKey is above
    // 2; a missing PasswordKey reads as 0 and so gives no password here.
    if (imei.size() != 15 && ini.ReadInteger(kSection, QStringLiteral("PasswordKey"), 0) <= 2)
        return QString();
    const QString password =
        Zandrel::AnsiCodec::toUnicode(ScrambleWithKey(HexToBytes(QStringView(stored)), PasswordKeyBytes(imei)));
    // ScrambleWithKey gives nothing for an empty text or key, so a PasswordKey entry beside an
    // empty Password ends here when the IMEI has 15 characters.
    if (password.isEmpty())
        return QLatin1String(UnusablePassword);
    if (password == QLatin1String(NoPasswordText))
        return QString();
    return password;
}

} // namespace

// XOR with the repeated key is its own inverse, so loading and saving share this function: 0x41
// under key byte 0x31 becomes 0x70, and 0x70 under 0x31 is 0x41 again. The empty check also keeps
// the modulo below from dividing by zero.
QByteArray ScrambleWithKey(const QByteArray &text, const QByteArray &key)
{
    if (text.isEmpty() || key.isEmpty())
        return QByteArray();
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(text.at(i) ^ key.at(i % key.size()));
    return result;
}

// A failed load does not stop the reading: the fields are still assigned, from defaults where keys
// are missing, and only the return value and `error` tell of the failure.
bool TPhoneBasicInfo::LoadFromFile(const QString &fileName, QString *error)
{
    const Zandrel::IniFile ini(fileName, Zandrel::IniFileOwner::Program);
    if (error)
        *error = ini.LoadError();

    Model = ini.ReadString(kSection, QStringLiteral("Model"), kDefaultModel);
    InternalModel = ini.ReadString(kSection, QStringLiteral("InternalModel"), Model);
    // A valid IMEI already held is kept when the file's own is missing or invalid. This must be
    // settled before ReadPassword, which uses the member as its key.
    const QString imei = ini.ReadString(kSection, QStringLiteral("IMEI"), QString());
    if (IsValidIMEI(imei) || !IsValidIMEI(IMEI))
        IMEI = imei;
    SW = ini.ReadString(kSection, QStringLiteral("SW"), QString());
    SWDate = ini.ReadString(kSection, QStringLiteral("SWDate"), QString());
    Alias = HexToWideStr(ini.ReadString(kSection, QStringLiteral("Alias"), QString()));
    StoredModelNumber = ini.ReadInteger(kSection, QStringLiteral("ModelNumber"), 0);
    FlashName = HexToWideStr(ini.ReadString(kSection, QStringLiteral("FlashName"), QString()));
    bool ok = false;
    const QString flashId = ini.ReadString(kSection, QStringLiteral("FlashId"), QStringLiteral("0")).trimmed();
    // The range check keeps the cast from cutting off high bits. "-1" fails here and becomes
    // 0xFFFFFFFF through the signed branch; text that neither branch can read leaves FlashId as it
    // was.
    const quint64 id = flashId.toULongLong(&ok);
    if (ok && id <= 0xFFFFFFFFu) {
        FlashId = static_cast<quint32>(id);
    } else {
        // Older files may hold the id as a signed number.
        const qint32 signedId = flashId.toInt(&ok);
        if (ok)
            FlashId = static_cast<quint32>(signedId);
    }
    // Either spelling of the key: names compare without regard to case.
    StoredPhoneModel = ini.ReadString(kSection, QStringLiteral("PhoneModel"), QString());
    // The exact spelling is remembered so that StoreIn writes the key back the same way.
    LowerCaseModelKey = ini.ReadSection(kSection).contains(QStringLiteral("Phonemodel"), Qt::CaseSensitive);
    Password = ReadPassword(ini, IMEI);
    return ini.Loaded();
}

// The model number and phone model come from the caller; StoredModelNumber and StoredPhoneModel,
// filled by the load, are not used here.
void TPhoneBasicInfo::StoreIn(Zandrel::IniFile &ini, qint32 modelNumber, const QString &phoneModel) const
{
    if (!MemoryCardKeys) {
        // A mobile device's file keeps its keys in one fixed order however
        // an older file had them: each is taken out and written anew below.
        for (const char *key : {"Model", "InternalModel", "ModelNumber", "IMEI", "SW", "SWDate", "Alias",
                                "FlashName", "FlashId", "PhoneModel", "Password", "PasswordKey"})
            ini.DeleteKey(kSection, QLatin1String(key));
    }
    ini.WriteString(kSection, QStringLiteral("Model"), Model);
    ini.WriteString(kSection, QStringLiteral("InternalModel"), InternalModel);
    ini.WriteInteger(kSection, QStringLiteral("ModelNumber"), modelNumber);
    ini.WriteString(kSection, QStringLiteral("IMEI"), IMEI);
    ini.WriteString(kSection, QStringLiteral("SW"), SW);
    ini.WriteString(kSection, QStringLiteral("SWDate"), SWDate);
    ini.WriteString(kSection, QStringLiteral("Alias"), QString::fromLatin1(WideStrToHex(Alias)));
    // Without MemoryCardKeys these two keys were deleted above and are not written again, so the
    // file ends up without them.
    if (MemoryCardKeys) {
        ini.WriteString(kSection, QStringLiteral("FlashName"), QString::fromLatin1(WideStrToHex(FlashName)));
        ini.WriteString(kSection, QStringLiteral("FlashId"), QString::number(FlashId));
    }
    // Written replaces any spelling of the key, so only this one remains.
    ini.WriteString(kSection, LowerCaseModelKey ? QStringLiteral("Phonemodel") : QStringLiteral("PhoneModel"),
                    phoneModel);
    // The absence of a password is stored as a scrambled text of its own, which ReadPassword turns
    // back into an empty string.
    const QString password = Password.isEmpty() ? QString::fromLatin1(NoPasswordText) : Password;
    const QByteArray scrambled =
        ScrambleWithKey(Zandrel::AnsiCodec::fromUnicode(password), PasswordKeyBytes(IMEI));
    ini.WriteString(kSection, QStringLiteral("Password"), QString::fromLatin1(BytesToHex(scrambled)));
    ini.WriteInteger(kSection, QStringLiteral("PasswordKey"), CurrentPasswordKey);
}

bool TPhoneBasicInfo::SaveToFile(const QString &fileName, qint32 modelNumber, const QString &phoneModel,
                                 QString *error) const
{
    // Without an IMEI the password would have no key and would scramble to nothing. Blanks alone
    // count as missing, but the IMEI's validity is not checked here.
    if (IMEI.trimmed().isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("PhoneBasicInfo", "The phone has no IMEI; \"%1\" is not written")
                         .arg(fileName);
        return false;
    }
    Zandrel::IniFile ini(fileName, Zandrel::IniFileOwner::Program);
    StoreIn(ini, modelNumber, phoneModel);
    return ini.UpdateFile(error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool TPhoneBasicInfo::SaveToDevice(QIODevice &device, qint32 modelNumber, const QString &phoneModel,
                                   QString *error) const
{
    if (IMEI.trimmed().isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("PhoneBasicInfo",
                                                 "The phone has no IMEI; its basic information is not written");
        return false;
    }
    // This one is built without a file name, so the device receives just the keys StoreIn sets.
    Zandrel::IniFile ini{QString()};
    StoreIn(ini, modelNumber, phoneModel);
    QString why;
    if (ini.WriteTo(device, &why))
        return true;
    if (error)
        *error
            = QCoreApplication::translate("PhoneBasicInfo", "Cannot write the phone's basic information: %1").arg(why);
    return false;
}
