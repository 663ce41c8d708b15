#pragma once
// What the contact benchmarks make their synthetic contacts of: Latin names
// and names in other scripts (so that sorting and matching meet both), a
// phone book's usual contact, and data made once per size.

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"

#include <QRandomGenerator>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>

namespace BenchContacts {

inline const char *const LatinFirst[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta", "Hans",
                                         "Ines", "Jonas", "Karin", "Lukas", "Maria", "Niklas", "Olga", "Paul"};
inline const char *const LatinLast[] = {"Meyer", "Schmidt", "Keller", "Wagner", "Becker", "Hoffmann", "Schulz",
                                        "Koch", "Richter", "Klein", "Wolf", "Neumann", "Braun", "Lange"};
inline const char *const OtherFirst[] = {"Анна", "Борис", "Ελένη", "Νίκος", "美咲", "太郎", "Ирина", "Γιώργος"};
inline const char *const OtherLast[] = {"Иванова", "Петров", "Παπαδοπούλου", "Γεωργίου", "佐藤", "鈴木", "Смирнова"};

template <typename T, std::size_t N>
const T &Pick(QRandomGenerator &random, const T (&values)[N])
{
    return values[random.bounded(int(N))];
}

inline const char *const Companies[] = {"Acme", "Globex", "Initech", "Umbrella", "Hooli", "Stark", "Wayne", "Tyrell"};

// Contact `index` of a phone book: names that repeat a lot between contacts
// (a third non-Latin) with the index keeping every contact apart, a company,
// a mobile, a business telephone, an e-mail, and for one in twenty a 10 KB
// picture. Not changed, with the id index + 1.
inline std::unique_ptr<TSymbianPhonebookEntry> MakeBenchContact(int index, QRandomGenerator &random)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    const bool latin = index % 3 != 0;
    entry->SetFirstName(QString::fromUtf8(latin ? Pick(random, LatinFirst) : Pick(random, OtherFirst)));
    entry->SetLastName(QString::fromUtf8(latin ? Pick(random, LatinLast) : Pick(random, OtherLast))
                       + QString::number(index));
    entry->SetCompany(QString::fromUtf8(Pick(random, Companies)));
    TSymbianPhoneNumberList &fields = entry->Fields();
    fields.AddNewField(-1, QString(), QStringLiteral("+4917%1").arg(random.bounded(10000000, 99999999)), 0,
                       FieldKind::Mobile, FieldLocation::General, false, 0);
    fields.AddNewField(-1, QString(), QStringLiteral("+4930%1").arg(random.bounded(1000000, 9999999)), 0,
                       FieldKind::Telephone, FieldLocation::Business, false, 0);
    fields.AddNewField(-1, QString(), QStringLiteral("user%1@mail.example").arg(index), 0, FieldKind::Email,
                       FieldLocation::Home, false, 0);
    if (index % 20 == 0) {
        // A JPEG's bytes do not compress: random ones stand in.
        QByteArray picture(10 * 1024, Qt::Uninitialized);
        for (char &byte : picture)
            byte = char(random.bounded(256));
        picture[0] = char(0xFF);
        picture[1] = char(0xD8);
        auto field = std::make_unique<TSymbianPhoneNumber>();
        field->SetKind(FieldKind::Picture);
        field->SetValueData(picture);
        fields.AddField(std::move(field), 0);
    }
    entry->SetID(index + 1);
    entry->Changed = false;
    return entry;
}

inline const char *const Cities[] = {"Berlin", "Hamburg", "München", "Москва", "Αθήνα", "東京", "Köln", "Wien"};
inline const char *const Streets[] = {"Hauptstraße 1", "Ring 12", "ул. Ленина 5", "Οδός Ερμού 3", "Parkweg 7"};

// Contact `index` of a phone book as the contacts grid meets it: names as
// MakeBenchContact's, 1 to 4 numbers (telephones, mobiles, pagers, faxes at
// any location), a postal address for half of them and a one-line address
// for one in ten, a company and job title for one in four, caller groups
// 1 to 5 for two in three, one in five kept on the computer only, and
// `picture` (the bytes of a small JPEG) for one in twenty. Not changed, with
// the id index + 1; the caller marks some deleted once they are held.
inline std::unique_ptr<TSymbianPhonebookEntry> MakeGridBenchContact(int index, QRandomGenerator &random,
                                                                    const QByteArray &picture)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    const bool latin = index % 3 != 0;
    entry->SetFirstName(QString::fromUtf8(latin ? Pick(random, LatinFirst) : Pick(random, OtherFirst)));
    entry->SetLastName(QString::fromUtf8(latin ? Pick(random, LatinLast) : Pick(random, OtherLast))
                       + QString::number(index));
    if (index % 4 == 0) {
        entry->SetCompany(QString::fromUtf8(Pick(random, Companies)));
        entry->SetJobTitle(QStringLiteral("Manager"));
    }
    TSymbianPhoneNumberList &fields = entry->Fields();
    static const TFieldKind numberKinds[] = {FieldKind::Mobile, FieldKind::Telephone, FieldKind::Mobile,
                                             FieldKind::Pager, FieldKind::Fax};
    const int numbers = 1 + random.bounded(4);
    for (int i = 0; i < numbers; ++i)
        fields.AddNewField(-1, QString(), QStringLiteral("+49%1").arg(random.bounded(100000000, 999999999)), 0,
                           Pick(random, numberKinds), random.bounded(3), false, 0);
    if (index % 2 == 0) {
        const int location = random.bounded(3);
        fields.AddNewField(-1, QString(), QString::fromUtf8(Pick(random, Streets)), 0, FieldKind::Street, location,
                           false, 0);
        fields.AddNewField(-1, QString(), QString::fromUtf8(Pick(random, Cities)), 0, FieldKind::City, location,
                           false, 0);
    }
    if (index % 10 == 0)
        fields.AddNewField(-1, QString(), QString::fromUtf8(Pick(random, Streets)), 0, FieldKind::OneLineAddress,
                           FieldLocation::General, false, 0);
    if (index % 3 != 2)
        entry->Groups.Add(1 + random.bounded(5));
    if (index % 20 == 0 && !picture.isEmpty()) {
        auto field = std::make_unique<TSymbianPhoneNumber>();
        field->SetKind(FieldKind::Picture);
        field->SetValueData(picture);
        fields.AddField(std::move(field), 0);
    }
    entry->SetStorage(index % 5 == 4 ? 1 : 0);
    entry->SetID(index + 1);
    entry->Changed = false;
    return entry;
}

// What `make(count)` gives, made on the first call for each count and kept
// for the run (one store per call site, as each lambda is its own type).
template <class T, class Make>
const T &MadeOnce(int count, Make make)
{
    static std::map<int, T> made;
    auto at = made.find(count);
    if (at == made.end())
        at = made.emplace(count, make(count)).first;
    return at->second;
}

} // namespace BenchContacts
