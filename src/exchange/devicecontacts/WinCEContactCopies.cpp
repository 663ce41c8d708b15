#include "exchange/devicecontacts/WinCEContactCopies.h"

#include "contacts/PhoneNumber.h"
#include "contacts/PhoneNumberList.h"
#include "contacts/PhonebookEntry.h"

#include <QCryptographicHash>
#include <QString>

namespace {

void AddText(QCryptographicHash &hash, const QString &text)
{
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    // A separator no text holds, so that "ab","c" and "a","bc" differ.
    hash.addData(QByteArrayView("\0\0", 2));
}

} // namespace

QByteArray DeviceCopyDigest(const TSymbianPhonebookEntry &entry)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AddText(hash, entry.DeviceDisplayName);
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        AddText(hash, QStringLiteral("%1,%2").arg(field->GetKind()).arg(field->GetLocation()));
        if (field->ValueType() == TSymbianPhoneNumber::DataValue)
            hash.addData(field->ValueData());
        else
            AddText(hash, field->GetValueText());
        AddText(hash, QString());
    }
    return hash.result().toHex();
}

bool UserChangedDeviceCopy(const TSymbianPhonebookEntry &entry)
{
    if (entry.Deleted || entry.Removed)
        return true;
    if (!entry.Changed)
        return false;
    return entry.DeviceDigest.isEmpty() || DeviceCopyDigest(entry) != entry.DeviceDigest;
}

bool DeviceCopyChanged(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device)
{
    return held.DeviceDigest.isEmpty() || DeviceCopyDigest(device) != held.DeviceDigest;
}

void TakeDeviceCopy(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device)
{
    // The device's copy replaces the device's side only: the binding to the
    // desktop card travels over whole.
    const TDesktopCopy desktop = held.Desktop;
    const QString nameFormat = held.FullNameFormat();
    held.LoadFromString(device.SaveToString());
    held.Desktop = desktop;
    held.SetFullNameFormat(nameFormat);
    held.DeviceDigest = DeviceCopyDigest(device);
    held.Changed = false;
    TSymbianPhoneNumberList &fields = held.Fields();
    for (int f = 0; f < fields.Count(); ++f)
        TSymbianPhoneNumberList::UpdateDefaultFieldLabel(fields.GetField(f));
}
