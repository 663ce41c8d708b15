#pragma once
// Contacts as vCards: one contact written to a card file, and every card of
// a file read into a container. The card itself (its properties, escapes,
// character set and bytes) is the vCard model's (Msvcard.h); this unit maps
// a contact's fields to the card's slots and back.
//
// The card has room for three telephones, two e-mails, two web addresses
// and two postal addresses; what does not fit is left out of the card.

#include "contacts/ContactCard.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;
class TmsVCard;
struct TmsAddressRec;
struct TmsEmailRec;
struct TmsPhoneRec;

// The card of a contact: names, company and first job title, up to two
// addresses (general first, then home, then business), the first three
// telephones, two e-mails, two web addresses and the last note.
void FillVCard(const TSymbianPhonebookEntry &entry, TmsVCard &card);
QString GetVCardText(const TSymbianPhonebookEntry &entry);

// The card's bytes (Windows-1252 when every text fits, else UTF-8 marked on
// the card). False with the reason when the device refused some of them.
bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, QIODevice &device, QString *error = nullptr);
// Creates the folder; the file is replaced whole or not at all.
bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, const QString &path, QString *error = nullptr);

// Replaces the contact's fields by those of one card's text. Labels are the
// contact's container's for each kind and location.
void LoadFromVCard(TSymbianPhonebookEntry &entry, const QString &cardText);
// One slot of the card added as the contact's fields.
void AddVCardAddress(TSymbianPhonebookEntry &entry, const TmsAddressRec &address);
void AddVCardPhone(TSymbianPhonebookEntry &entry, const TmsPhoneRec &phone);
void AddVCardEmail(TSymbianPhonebookEntry &entry, const TmsEmailRec &email);
// The telephone attributes of a number field: its kind, place and marks.
unsigned VCardPhoneAttributes(const TSymbianPhoneNumber &field);

// The year a birthday given without one ("--MMDD") is kept in: a leap
// year, so that 29 February stands, and the one other vCard programs use
// for a year nobody knows. Such a birthday tells no age.
constexpr int UnknownBirthYear = 1604;

// Every card of the file (each from a line "BEGIN:VCARD" to a line
// "END:VCARD"; text between cards is skipped, a card that never ends takes
// the rest of the file) becomes a contact handed to `target` untrusted and
// marked changed, in the caller group `groupId` unless that is 0. Cards of
// 2.1, 3.0 and 4.0 are read: quoted-printable values in their character
// set, the birthday (one without a year, "--MMDD", in the year 1604) and a
// photo given inline, besides what the card model reads. A card that gives
// no field adds nothing. Returns the number of contacts added (not those
// merged into a held one); 0 when the file does not exist; throws
// EFOpenError (saying why) when it cannot be opened or is no regular file.
// The file is read card by card, so a large file costs
// little more memory than the contacts it gives.
//
// Cards of a name the target holds (or that a card before gave) merge into
// that contact, which joins their caller groups too; such cards are not
// counted as added. Categories join the contacts to the caller groups of
// their names.
//
// `result`, when given, gains the cards found, a line for each value of a
// card that the target's phone cannot keep, the name of the contact each
// merged card went into, and a line for each kind of what no contact holds
// (categories no caller group is named after, pictures given as links),
// counted over every import into the same result.
struct TVCardImportResult
{
    int Cards = 0;
    QStringList NotKept;
    QStringList Merged;
    TCardLeftOut Missing;
    // Missing, a line a kind.
    QStringList LeftOut;
};
int ImportVCardFile(const QString &path, TSymbianPhonebook &target, int groupId, TVCardImportResult *result = nullptr);
// The same for a file's bytes (a value without a character set is read as
// UTF-8 when it is valid UTF-8, else as Windows-1252).
int ImportVCardBytes(const QByteArray &bytes, TSymbianPhonebook &target, int groupId,
                     TVCardImportResult *result = nullptr);
