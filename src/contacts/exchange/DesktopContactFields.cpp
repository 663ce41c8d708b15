// Reading a contact item of the mail program's folders: the tables of
// properties by name and the field kind and place each becomes, the
// addresses, the birthday and the picture; and the digest of an item as
// the import reads it, by which the rule tells whether the item changed.
//
// Failures: none thrown; an empty property gives no field, a birthday far
// ahead is a placeholder and left out, a picture that does not decode is
// left out.

#include "contacts/exchange/DesktopContactFields.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContacts.h"

namespace {

// A birthday this many days ahead or more is a placeholder, not a date.
constexpr double kFarFutureDays = 10000;

struct TImportRow
{
    const char *Property;
    TFieldKind Kind;
    int Location;
    const QString *Label;
    // Goes through the prefix rules.
    bool Number;
    // The last property of its kind: the kind's first property, by which
    // the item's further values of the kind (its overflow) are reached.
    const char *Overflow = nullptr;
};

// Taken whatever the options say.
const TImportRow kNameAndNumberRows[] = {
    {"FirstName", FieldKind::FirstName, 0, nullptr, false},
    {"LastName", FieldKind::LastName, 0, nullptr, false},
    {"MiddleName", FieldKind::MiddleName, 0, nullptr, false},
    {"Title", FieldKind::NamePrefix, 0, nullptr, false},
    {"Suffix", FieldKind::NameSuffix, 0, nullptr, false},
    {"NickName", FieldKind::Nickname, 0, nullptr, false},
    {"CompanyName", FieldKind::Company, 0, nullptr, false},
    {"JobTitle", FieldKind::JobTitle, 0, nullptr, false},
    {"PrimaryTelephoneNumber", FieldKind::Telephone, 0, nullptr, true, "PrimaryTelephoneNumber"},
    {"MobileTelephoneNumber", FieldKind::Mobile, 0, nullptr, true, "MobileTelephoneNumber"},
    {"RadioTelephoneNumber", FieldKind::Mobile, 0, &kRadioPhone, true, "RadioTelephoneNumber"},
    {"CarTelephoneNumber", FieldKind::Mobile, 0, &kCarPhone, true, "CarTelephoneNumber"},
    {"HomeTelephoneNumber", FieldKind::Telephone, 1, nullptr, true},
    {"Home2TelephoneNumber", FieldKind::Telephone, 1, nullptr, true, "HomeTelephoneNumber"},
    {"BusinessTelephoneNumber", FieldKind::Telephone, 2, nullptr, true},
    {"Business2TelephoneNumber", FieldKind::Telephone, 2, nullptr, true, "BusinessTelephoneNumber"},
    {"CompanyMainTelephoneNumber", FieldKind::Telephone, 2, &kCompanyPhone, true,
     "CompanyMainTelephoneNumber"},
    {"BusinessFaxNumber", FieldKind::Fax, 2, nullptr, true, "BusinessFaxNumber"},
    {"HomeFaxNumber", FieldKind::Fax, 1, nullptr, true, "HomeFaxNumber"},
    {"OtherFaxNumber", FieldKind::Fax, 0, nullptr, true, "OtherFaxNumber"},
    {"OtherTelephoneNumber", FieldKind::Telephone, 0, &kOtherPhone, true, "OtherTelephoneNumber"},
    {"PagerNumber", FieldKind::Pager, 0, nullptr, true, "PagerNumber"},
};

// Left out when only numbers are transferred; the birthday follows them.
const TImportRow kMoreRows[] = {
    {"Email1Address", FieldKind::Email, 0, nullptr, false},
    {"Email2Address", FieldKind::Email, 0, nullptr, false},
    {"Email3Address", FieldKind::Email, 0, nullptr, false, "Email1Address"},
};

// The locations of the address parts, in the order they are taken.
constexpr int kAddressImportOrder[] = {FieldLocation::Business, FieldLocation::Home, FieldLocation::General};

void AddField(TSymbianPhonebookEntry &entry, const QString &text, int valueType, TFieldKind kind, int location,
              const QString *label = nullptr)
{
    entry.Fields().AddNewField(0, label ? *label : QString(), text, valueType, kind, location, false,
                               TSymbianPhoneNumberList::Append);
}

} // namespace

QString AddressProperty(int location, const char *part)
{
    static const char *const prefixes[] = {"OtherAddress", "HomeAddress", "BusinessAddress"};
    return QLatin1String(prefixes[location]) + QLatin1String(part);
}

bool IsExportedAddressPart(TFieldKind kind)
{
    return std::any_of(std::begin(kAddressParts), std::end(kAddressParts),
                       [kind](const TAddressPart &part) { return part.Kind == kind; });
}

// The import of one contact item's properties.
void TakeItemProperties(T7650Phonebook &phonebook, const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    const TImportOptions *options = phonebook.ImportOptions;
    auto takeText = [&](const TImportRow &row, const QString &property) {
        QString text = CleanOutlookText(property);
        if (row.Number && options)
            text = ApplyPrefixRules(*options, text);
        // A property of blanks alone would give an empty field.
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, row.Kind, row.Location, row.Label);
    };
    auto take = [&](const TImportRow &row) {
        takeText(row, item.Text(QLatin1String(row.Property)));
        // Every further value of the kind, where the item holds more.
        if (row.Overflow) {
            for (const QString &more : item.Overflow(QLatin1String(row.Overflow)))
                takeText(row, more);
        }
    };
    for (const TImportRow &row : kNameAndNumberRows)
        take(row);
    if (options && options->TransferNumbersOnly)
        return;
    for (const TImportRow &row : kMoreRows)
        take(row);
    // A note keeps its lines; the phone's note field holds them.
    const QString body = CleanDesktopContactNote(item.Text(QStringLiteral("Body")));
    if (!body.isEmpty())
        AddField(entry, body, TSymbianPhoneNumber::TextValue, FieldKind::Note, 0);
    // Every web address of the item, not only the first.
    for (const QString &page : item.Lines(QStringLiteral("WebPages"))) {
        const QString text = CleanOutlookText(page);
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, FieldKind::WebAddress, 0);
    }

    const QDateTime birthday = item.Birthday();
    if (birthday.isValid()) {
        const TDateTime value = EncodeDateTime(birthday);
        if (value != 0 && value < EncodeDateTime(QDateTime::currentDateTime()) + kFarFutureDays)
            AddField(entry, DateTimeFieldText(value), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0);
    }
    for (const int location : kAddressImportOrder) {
        for (const TAddressPart &part : kAddressParts) {
            const QString text = CleanOutlookText(item.Text(AddressProperty(location, part.Part)));
            if (!text.isEmpty())
                AddField(entry, text, TSymbianPhoneNumber::TextValue, part.Kind, location);
        }
    }
}

void TakeItemPicture(const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    const QByteArray bytes = item.Picture();
    if (bytes.isEmpty())
        return;
    TBitmap picture;
    if (LoadBitmapFromData(bytes, &picture))
        entry.SetPicture(&picture);
}

const QStringList &ItemOverflowKinds()
{
    static const QStringList kinds = [] {
        QStringList names;
        for (const TImportRow &row : kNameAndNumberRows) {
            if (row.Overflow)
                names << QLatin1String(row.Overflow);
        }
        for (const TImportRow &row : kMoreRows) {
            if (row.Overflow)
                names << QLatin1String(row.Overflow);
        }
        return names;
    }();
    return kinds;
}

// What an item can hold, as the import takes it with these options.
QSet<int> DesktopContactItemFields(const TImportOptions *options)
{
    QSet<int> fields;
    for (const TImportRow &row : kNameAndNumberRows)
        AddDesktopContactFieldKind(fields, row.Kind, row.Location, true);
    if (options && options->TransferNumbersOnly)
        return fields;
    for (const TImportRow &row : kMoreRows)
        AddDesktopContactFieldKind(fields, row.Kind, row.Location, true);
    for (const TFieldKind kind : {FieldKind::Note, FieldKind::WebAddress, FieldKind::Birthday})
        AddDesktopContactFieldKind(fields, kind, FieldLocation::General, true);
    for (const int location : kAddressImportOrder) {
        for (const TAddressPart &part : kAddressParts)
            AddDesktopContactFieldKind(fields, part.Kind, location, false);
    }
    return fields;
}

// The item as an import would read it, as a digest.
QByteArray DesktopContactItemDigest(T7650Phonebook &phonebook, const IDesktopContactItem &item, int version)
{
    TSymbianPhonebookEntry read;
    TakeItemProperties(phonebook, item, read);
    if (version >= kFirstPictureVersion)
        TakeItemPicture(item, read);
    return DesktopContactDigest(read);
}
