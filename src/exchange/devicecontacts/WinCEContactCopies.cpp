#include "exchange/devicecontacts/WinCEContactCopies.h"

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"

#include <QCryptographicHash>
#include <QString>

#include <memory>

namespace {

void AddText(QCryptographicHash &hash, const QString &text)
{
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    // A separator no text holds, so that "ab","c" and "a","bc" differ.
    hash.addData(QByteArrayView("\0\0", 2));
}

// Not the index of any field the device has.
constexpr qint32 PictureUnreadMark = -2;

QByteArray Digest(const TSymbianPhonebookEntry &entry, bool withPicture, bool withDisplayName = true)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AddText(hash, withDisplayName ? entry.DeviceDisplayName : QString());
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        if (!withPicture && field->GetKind() == FieldKind::Picture)
            continue;
        AddText(hash, QStringLiteral("%1,%2").arg(field->GetKind()).arg(field->GetLocation()));
        if (field->ValueType() == TSymbianPhoneNumber::DataValue)
            hash.addData(field->ValueData());
        else
            AddText(hash, field->GetValueText());
        AddText(hash, QString());
    }
    return hash.result().toHex();
}

QByteArray WholePart(const QByteArray &digest)
{
    const qsizetype slash = digest.indexOf('/');
    return slash < 0 ? digest : digest.left(slash);
}

QByteArray WithoutPicturePart(const QByteArray &digest)
{
    const qsizetype slash = digest.indexOf('/');
    return slash < 0 ? QByteArray() : digest.mid(slash + 1);
}

} // namespace

QByteArray DeviceCopyDigest(const TSymbianPhonebookEntry &entry)
{
    return Digest(entry, true) + '/' + Digest(entry, false);
}

void MarkPictureUnread(TSymbianPhonebookEntry &device)
{
    if (!device.UnreadFields.contains(PictureUnreadMark))
        device.UnreadFields.append(PictureUnreadMark);
}

bool PictureUnread(const TSymbianPhonebookEntry &device)
{
    return device.UnreadFields.contains(PictureUnreadMark);
}

void CopyPictureFields(const TSymbianPhonebookEntry &from, TSymbianPhonebookEntry &to)
{
    const TSymbianPhoneNumberList &fields = from.Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        // The text form carries a picture's bytes exactly.
        if (field->GetKind() == FieldKind::Picture)
            to.Fields().AddNewField(0, field->FieldLabel(), field->GetValueText(), field->ValueType(),
                                    field->GetKind(), field->GetLocation(), false, TSymbianPhoneNumberList::Append);
    }
}

bool UserChangedDeviceCopy(const TSymbianPhonebookEntry &entry)
{
    if (entry.Deleted || entry.Removed)
        return true;
    if (!entry.Changed)
        return false;
    return entry.DeviceDigest.isEmpty() || WholePart(DeviceCopyDigest(entry)) != WholePart(entry.DeviceDigest);
}

bool DeviceCopyChanged(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device)
{
    const bool withPicture = !PictureUnread(device);
    // The device holding the user's copy already has no change of its own
    // to keep: a write cut off after the contact went, before its picture.
    // (The display text is the device's own making from the names.)
    if (held.Changed && Digest(device, withPicture, false) == Digest(held, withPicture, false))
        return false;
    if (held.DeviceDigest.isEmpty())
        return true;
    if (withPicture)
        return Digest(device, true) != WholePart(held.DeviceDigest);
    const QByteArray agreed = WithoutPicturePart(held.DeviceDigest);
    return agreed.isEmpty() || Digest(device, false) != agreed;
}

void TakeDeviceCopy(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device)
{
    // The device's copy replaces the device's side only: the binding to the
    // desktop card travels over whole.
    const TDesktopCopy desktop = held.Desktop;
    const QString nameFormat = held.FullNameFormat();
    // An unread picture is the agreed one, which the held copy has: only
    // the device's change comes in, and the user changed nothing here.
    std::unique_ptr<TSymbianPhonebookEntry> picture;
    if (PictureUnread(device)) {
        picture = std::make_unique<TSymbianPhonebookEntry>();
        CopyPictureFields(held, *picture);
    }
    held.LoadFromString(device.SaveToString());
    held.UnreadFields.clear();
    if (picture)
        CopyPictureFields(*picture, held);
    held.Desktop = desktop;
    held.SetFullNameFormat(nameFormat);
    held.DeviceDigest = DeviceCopyDigest(picture ? held : device);
    held.Changed = false;
    TSymbianPhoneNumberList &fields = held.Fields();
    for (int f = 0; f < fields.Count(); ++f)
        TSymbianPhoneNumberList::UpdateDefaultFieldLabel(fields.GetField(f));
}
