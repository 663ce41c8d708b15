#pragma once
// Inside the contacts service's exchange with the mail program's contact
// folders (not for use outside it): how an item's properties, reached by
// name, and a contact's field kinds and places stand for each other.
//
// Failures: none thrown; a property the item does not have reads as empty
// and gives no field, and a picture that does not decode is left out.

#include "contacts/exchange/DesktopContactExchange.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

#include <algorithm>
#include <iterator>

// Pictures travel from this version of the store on.
inline constexpr int kFirstPictureVersion = 11;

// Labels that tell apart numbers of one kind and place.
inline const QString kRadioPhone = QStringLiteral("Radio phone");
inline const QString kCarPhone = QStringLiteral("Car phone");
inline const QString kCompanyPhone = QStringLiteral("Company phone");
inline const QString kOtherPhone = QStringLiteral("Other phone");

// The address parts in the order they are taken, with the property's part
// name; the locations follow as business, home, other.
struct TAddressPart
{
    const char *Part;
    TFieldKind Kind;
};
inline const TAddressPart kAddressParts[] = {
    {"PostOfficeBox", FieldKind::PostOfficeBox}, {"Street", FieldKind::Street}, {"PostalCode", FieldKind::PostalCode},
    {"City", FieldKind::City},                   {"State", FieldKind::Region},  {"Country", FieldKind::Country},
};

// The property of an address part at location 0 (other), 1 (home) or 2
// (business).
QString AddressProperty(int location, const char *part);
// The kind is one of the address parts an item holds.
bool IsExportedAddressPart(TFieldKind kind);

// The import of one contact item's properties into `entry`, as the
// phonebook's import options take them.
void TakeItemProperties(T7650Phonebook &phonebook, const IDesktopContactItem &item, TSymbianPhonebookEntry &entry);
// The item's picture, where it decodes.
void TakeItemPicture(const IDesktopContactItem &item, TSymbianPhonebookEntry &entry);
// The first property of each kind of number, and Email1Address: the names
// by which an item's further values of a kind, its overflow, are reached.
const QStringList &ItemOverflowKinds();
// What an item can hold, as the import takes it with these options.
QSet<int> DesktopContactItemFields(const TImportOptions *options);
// The item as an import would read it, as a digest.
QByteArray DesktopContactItemDigest(T7650Phonebook &phonebook, const IDesktopContactItem &item, int version);
// The item's properties that hold the values of `entry` (read from it), as
// an export into the item keeps them; the item is not touched.
QMap<QString, QByteArray> DesktopContactItemOwned(T7650Phonebook &phonebook, const IDesktopContactItem &item,
                                                  const TSymbianPhonebookEntry &entry, int version);
