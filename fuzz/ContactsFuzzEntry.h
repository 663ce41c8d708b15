#pragma once
// The contacts' readers over arbitrary bytes; the first byte chooses the
// reader:
//   0  a vCard file imported into the phonebook
//   1  one card as a contact's fields, and the contact's own card read back
//   2  the desktop contact folders' vCards, the address-book mapping and an
//      address-book file imported into the contacts
//   3  contact records ("PB.dat", ".spb")
//   4  contacts with their caller groups (".pbc")
//   5  the older phonebook file (".pb2") and its records
//   6  the tab-separated text of the oldest files
//   7  caller groups (".scg")
//   8  "DefLabels.dat"
// The files that are cache files are made from the input's lines, so the
// runs reach the records rather than stopping at the container (its own
// target fuzzes it). What a reader makes of the bytes is written again and
// reads back into the same; nothing adds more contacts than the bytes hold.

#include "FuzzInput.h"
#include "contacts/model/CallerGroups.h"
#include "contacts/files/ContactCard.h"
#include "contacts/files/ContactFiles.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "link/compress/compress.h"
#include "link/store/CacheFile.h"
#include "platform/DesktopAddressBook.h"
#include "platform/DesktopContactMapping.h"
#include "platform/DesktopVCard.h"

#include <QBuffer>
#include <QCoreApplication>

#include <memory>

namespace ContactsFuzz {

using FuzzInput::NeedApplication;
using FuzzInput::Written;

// The input's lines as a cache file without a key.
inline QString CacheFileOfLines(const QString &name, const QByteArray &bytes)
{
    return FuzzInput::ScratchFile(name, MakeCacheFileBytes(bytes.split('\n'), QByteArray()));
}

// The most records the bytes can hold: the cache-file lines end at any line
// break.
inline qsizetype Lines(const QByteArray &bytes)
{
    return bytes.count('\n') + bytes.count('\r') + 1;
}

inline void VCardFile(const QByteArray &bytes)
{
    TSymbianPhonebook book;
    const int added = ImportVCardBytes(bytes, book, 0);
    // A contact of the same name as one held merges into it.
    ZANDREL_FUZZ_CHECK(book.Count() <= added);
    // A card takes at least its "BEGIN:VCARD".
    ZANDREL_FUZZ_CHECK(added <= bytes.size() / 11 + 1);
}

inline void VCardText(const QByteArray &bytes)
{
    const QList<Zandrel::TVCard> cards = Zandrel::ReadVCards(bytes);
    if (cards.isEmpty())
        return;
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *held = book.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), true);
    if (!held)
        return;
    LoadFromCard(*held, cards.first());
    // Every field takes bytes of the card.
    ZANDREL_FUZZ_CHECK(held->Fields().Count() <= bytes.size());
    // The contact's own card is one card, and it reads back into a contact.
    const QList<Zandrel::TVCard> own = Zandrel::ReadVCards(GetVCardText(*held).toUtf8());
    ZANDREL_FUZZ_CHECK(own.size() == 1);
    TSymbianPhonebookEntry *again = book.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), true);
    if (!again)
        return;
    LoadFromCard(*again, own.first());
}

inline void DesktopCards(const QByteArray &bytes)
{
    using namespace Zandrel;
    QList<TVCard> cards = ReadVCards(bytes);
    ZANDREL_FUZZ_CHECK(cards.size() <= bytes.size() / 11 + 1);
    for (TVCard &card : cards) {
        // A card written and read again is one card, which writes as it
        // reads from then on.
        const QList<TVCard> again = ReadVCards(WriteVCard(card));
        ZANDREL_FUZZ_CHECK(again.size() == 1);
        const QByteArray written = WriteVCard(again.first());
        const QList<TVCard> third = ReadVCards(written);
        ZANDREL_FUZZ_CHECK(third.size() == 1);
        ZANDREL_FUZZ_CHECK(WriteVCard(third.first()) == written);

        // A value the mapping writes into any card reads back as written,
        // with the characters that need escapes. (An empty value can
        // uncover another property of the same kind the card holds.)
        const QString probe = QStringLiteral("A;b, c\\d \u00C4\u0416");
        for (const char *property : {"FirstName", "LastName", "CompanyName", "JobTitle", "MobileTelephoneNumber",
                                     "HomeAddressCity", "Email1Address", "Body"}) {
            const QString name = QString::fromLatin1(property);
            (void)CardText(card, TContactShape::Record, name);
            if (SetCardText(card, TContactShape::Item, name, probe))
                ZANDREL_FUZZ_CHECK(CardText(card, TContactShape::Item, name) == probe);
        }
        (void)CardLines(card, QStringLiteral("EmailAddresses"));
        (void)CardBirthday(card);
        (void)CardCategories(card);
        (void)CardPicture(card);
        (void)CardIsContact(card);
    }

    // The same bytes as an address-book file, imported into the contacts:
    // one contact at most from each of its records.
    NeedApplication();
    const std::unique_ptr<TDesktopAddressBook> book =
        TDesktopAddressBook::OpenFile(FuzzInput::ScratchFile(QStringLiteral("book.vcf"), bytes));
    if (!book || !book->Active())
        return;
    T7650Phonebook contacts;
    ImportFromWAB(contacts, *book, TPBExchangeProgress());
    ZANDREL_FUZZ_CHECK(contacts.Count() <= book->Count());
}

inline void ContactRecords(const QByteArray &bytes)
{
    TSymbianPhonebook book;
    try {
        book.LoadFromFile(CacheFileOfLines(QStringLiteral("PB.spb"), bytes), true, QByteArray());
    } catch (const Zandrel::Exception &) {
        return;
    }
    ZANDREL_FUZZ_CHECK(book.Count() <= Lines(bytes));
    const QByteArray written = Written([&](QIODevice &d) { return book.SaveToDevice(d, QByteArray()); });
    TSymbianPhonebook loaded;
    ZANDREL_FUZZ_CHECK(
        loaded.LoadFromFile(FuzzInput::ScratchFile(QStringLiteral("again.spb"), written), true, QByteArray()));
    ZANDREL_FUZZ_CHECK(loaded.Count() == book.Count());
    ZANDREL_FUZZ_CHECK(Written([&](QIODevice &d) { return loaded.SaveToDevice(d, QByteArray()); }) == written);
}

inline void ContactsWithGroups(const QByteArray &bytes)
{
    NeedApplication();
    T7650Phonebook contacts;
    try {
        LoadFromFileWithGroups(contacts, CacheFileOfLines(QStringLiteral("book.pbc"), bytes), false, QByteArray());
    } catch (const Zandrel::Exception &) {
        return;
    }
    ZANDREL_FUZZ_CHECK(contacts.Count() <= Lines(bytes));
}

inline void OlderFile(int nameOrder, const QByteArray &bytes)
{
    TSymbianPhonebook book;
    try {
        LoadFromOldFile(book, CacheFileOfLines(QStringLiteral("book.pb2"), bytes), 0, QByteArray(), nameOrder);
    } catch (const Zandrel::Exception &) {
        return;
    }
    ZANDREL_FUZZ_CHECK(book.Count() <= Lines(bytes));
    // An older record read and written again reads back as written.
    for (const QByteArray &record : bytes.split('\n')) {
        TSymbianPhonebookEntry entry;
        LoadFromOldString(entry, record, 0, nameOrder);
        const QByteArray written = SaveToOldString(entry);
        TSymbianPhonebookEntry again;
        LoadFromOldString(again, written, 0, nameOrder);
        ZANDREL_FUZZ_CHECK(SaveToOldString(again) == written);
    }
}

inline void TabbedText(int nameOrder, const QByteArray &bytes)
{
    TSymbianPhonebook book;
    const int added =
        LoadFromTabbedFile(book, FuzzInput::ScratchFile(QStringLiteral("book.txt"), bytes), false, 0, nameOrder);
    ZANDREL_FUZZ_CHECK(book.Count() <= added);
    ZANDREL_FUZZ_CHECK(added <= Lines(bytes));
}

inline void CallerGroups(const QByteArray &bytes)
{
    TSymbianCallerGroupList groups;
    try {
        groups.LoadFromFile(CacheFileOfLines(QStringLiteral("groups.scg"), bytes), true, QByteArray());
    } catch (const Zandrel::Exception &) {
        return;
    }
    ZANDREL_FUZZ_CHECK(groups.Count() <= Lines(bytes));
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    ZANDREL_FUZZ_CHECK(groups.SaveToDevice(buffer));
    TSymbianCallerGroupList loaded;
    ZANDREL_FUZZ_CHECK(loaded.LoadFromFile(FuzzInput::ScratchFile(QStringLiteral("again.scg"), written), true));
    ZANDREL_FUZZ_CHECK(loaded.Count() == groups.Count());
}

inline void FieldLabels(const QByteArray &bytes)
{
    TFieldLabelList list;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFieldLabels(list, buffer);
    ZANDREL_FUZZ_CHECK(list.Labels.size() <= bytes.size() / 4 + 1);
    const QByteArray written = Written([&](QIODevice &d) { return SaveFieldLabels(list, d); });
    TFieldLabelList loaded;
    QBuffer again;
    again.setData(written);
    again.open(QIODevice::ReadOnly);
    ZANDREL_FUZZ_CHECK(LoadFieldLabels(loaded, again));
    ZANDREL_FUZZ_CHECK(Written([&](QIODevice &d) { return SaveFieldLabels(loaded, d); }) == written);
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    // The name order of the older files from the selector's high bits.
    const int nameOrder = (data[0] >> 4) & 3;
    switch (data[0] % 9) {
    case 0:
        VCardFile(bytes);
        break;
    case 1:
        VCardText(bytes);
        break;
    case 2:
        DesktopCards(bytes);
        break;
    case 3:
        ContactRecords(bytes);
        break;
    case 4:
        ContactsWithGroups(bytes);
        break;
    case 5:
        OlderFile(nameOrder, bytes);
        break;
    case 6:
        TabbedText(nameOrder, bytes);
        break;
    case 7:
        CallerGroups(bytes);
        break;
    default:
        FieldLabels(bytes);
        break;
    }
    return 0;
}

} // namespace ContactsFuzz
