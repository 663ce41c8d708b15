// The contact record of the cache and contact files: Name=Value items in
// comma text, Base64-encoded on one line; the fields ride along as the field
// list's own text in "Numbers".

#include "contacts/model/PhonebookEntry.h"

#include "contacts/model/Phonebook.h"

#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "platform/AnsiCodec.h"

#include <exception>
#include <type_traits>

QByteArray TSymbianPhonebookEntry::SaveToString(bool withAgreed) const
{
    TRecordText record;
    PutRecord(record, withAgreed);
    return record.ToBase64();
}

qsizetype TSymbianPhonebookEntry::RecordSize(bool withAgreed) const
{
    TRecordTextSize record;
    PutRecord(record, withAgreed);
    return record.Base64Size();
}

template <class TRecord>
void TSymbianPhonebookEntry::PutRecord(TRecord &record, bool withAgreed) const
{
    record.AddNumber("ID", Id);
    record.AddFlag("Changed", Changed);
    record.AddFlag("Hidden", Hidden);
    record.AddFlag("MarkDeleted", MarkDeleted);
    record.AddFlag("Deleted", Deleted);
    record.AddNumber("PhoneStorage", Storage);
    record.AddNumber("AccessCount", AccessCount);
    record.AddFloat("LastModified", LastModified);
    record.Add("StringUid", Zandrel::AnsiCodec::fromUnicode(StringUid));
    record.AddHex("FullNameFormat", NameFormat);
    if (!Desktop.Uid.isEmpty())
        record.AddHex("DesktopUid", Desktop.Uid);
    // Only where set: the records of the contacts held read as before.
    if (!Desktop.Digest.isEmpty())
        record.Add("DesktopDigest", Desktop.Digest);
    if (!Desktop.ItemDigest.isEmpty())
        record.Add("DesktopItemDigest", Desktop.ItemDigest);
    if (!Desktop.Store.isEmpty())
        record.AddHex("DesktopStore", Desktop.Store);
    if (!Desktop.Owned.isEmpty()) {
        // Property names are plain ASCII words, stamps hexadecimal (a
        // list's joined by commas).
        QByteArrayList owned;
        for (auto it = Desktop.Owned.cbegin(); it != Desktop.Owned.cend(); ++it)
            owned << it.key().toLatin1() + '=' + it.value();
        record.Add("DesktopOwned", owned.join(';'));
    }
    if (!Desktop.TableValues.isEmpty())
        record.Add("TableValues", Desktop.TableValues.join(','));
    // Only while changed: an unchanged contact is its own agreed copy, and
    // the records of the contacts held read as before.
    if (Changed && !AgreedDigest.isEmpty())
        record.Add("AgreedDigest", AgreedDigest);
    // An unchanged contact's under a name of its own: a load that does not
    // know it passes it over and digests the contact itself.
    else if (withAgreed && !AgreedDigest.isEmpty())
        record.Add("UnchangedDigest", AgreedDigest);
    record.AddNumbers("Groups", Groups.Values());
    if constexpr (std::is_same_v<TRecord, TRecordTextSize>)
        record.AddList("Numbers", FieldList.TextSize());
    else
        record.AddList("Numbers", FieldList.Records());
    // The device's display text goes in 8 bits where Windows-1252 holds it,
    // so that such records stay as every version wrote them; any other is
    // kept whole as wide text rather than narrowed to "?".
    const QByteArray displayName = Zandrel::AnsiCodec::fromUnicode(DeviceDisplayName);
    if (Zandrel::AnsiCodec::toUnicode(displayName) == DeviceDisplayName)
        record.Add("DisplayName", displayName);
    else
        record.AddHex("WideDisplayName", DeviceDisplayName);
    // Only where set: the records of the contacts held read as before.
    if (!DeviceDigest.isEmpty())
        record.Add("DeviceDigest", DeviceDigest);
    if (Removed)
        record.AddFlag("Removed", true);
    if (!UnreadFields.isEmpty())
        record.AddNumbers("UnreadFields", UnreadFields);
    // The user's changed copy that a read kept on the computer when the
    // phone's changed or went (the phone's once, its id given up) keeps its
    // change mark through a save after a restart: it is still to be
    // settled. Only there: the records of the contacts held read as before.
    if (Storage == 1 && Changed && Id < 1 && PreviousStorage == 0)
        record.AddNumber("PreviousStorage", PreviousStorage);
}

void TSymbianPhonebookEntry::LoadFromString(const QByteArray &text)
{
    // Reloading the fields would mark the contact changed field by field and
    // tell its container each time; the record says whether it is changed,
    // and the container hears once, at the end.
    const bool wasLoading = Loading;
    Loading = true;
    bool changedRead = false;
    bool changed = false;
    try {
        const TRecordText record = TRecordText::FromBase64(text);
        record.ReadNumber("ID", &Id);
        changed = record.Flag("Changed");
        changedRead = true;
        Hidden = record.Flag("Hidden");
        MarkDeleted = record.Flag("MarkDeleted");
        Deleted = record.Flag("Deleted");
        qint32 storage = Storage;
        if (record.ReadNumber("PhoneStorage", &storage))
            Storage = quint8(storage);
        record.ReadNumber("AccessCount", &AccessCount);
        record.ReadFloat("LastModified", &LastModified);
        StringUid = Zandrel::AnsiCodec::toUnicode(record.Value("StringUid"));
        Desktop.Uid = HexToWideStr(record.ValueView("DesktopUid"));
        Desktop.Digest = record.Value("DesktopDigest");
        Desktop.ItemDigest = record.Value("DesktopItemDigest");
        Desktop.Store = HexToWideStr(record.ValueView("DesktopStore"));
        Desktop.Owned.clear();
        for (const QByteArray &owned : record.Value("DesktopOwned").split(';')) {
            const qsizetype equals = owned.indexOf('=');
            if (equals > 0)
                Desktop.Owned.insert(QString::fromLatin1(owned.left(equals)), owned.mid(equals + 1));
        }
        Desktop.TableValues.clear();
        for (const QByteArray &stamp : record.Value("TableValues").split(','))
            if (!stamp.isEmpty())
                Desktop.TableValues.append(stamp);
        AgreedDigest = record.Value(changed ? "AgreedDigest" : "UnchangedDigest");
        const QByteArrayView format = record.ValueView("FullNameFormat");
        if (!format.isEmpty())
            NameFormat = HexToWideStr(format);
        Groups.SetCommaText(QLatin1StringView(record.ValueView("Groups")));
        // The fields' text is only read, in place.
        const QByteArrayView numbers = record.ValueView("Numbers");
        FieldList.LoadFromString(QByteArray::fromRawData(numbers.data(), numbers.size()));
        const QByteArrayView wideDisplayName = record.ValueView("WideDisplayName");
        DeviceDisplayName = !wideDisplayName.isEmpty() ? HexToWideStr(wideDisplayName)
                                                       : Zandrel::AnsiCodec::toUnicode(record.Value("DisplayName"));
        DeviceDigest = record.Value("DeviceDigest");
        Removed = record.Flag("Removed");
        qint32 previous = PreviousStorage;
        if (record.ReadNumber("PreviousStorage", &previous))
            PreviousStorage = quint8(previous);
        UnreadFields.clear();
        for (const QByteArray &item : record.Value("UnreadFields").split(',')) {
            bool ok = false;
            const qint32 index = item.trimmed().toInt(&ok);
            if (ok)
                UnreadFields.append(index);
        }
    } catch (const std::exception &) {
        // A broken record keeps what was read before the break.
    }
    if (changedRead)
        Changed = changed;
    Loading = wasLoading;
    ResetCache();
    if (Container)
        Container->EntryChanged(this);
    if (!Loading && OnChange)
        OnChange(this);
}
