// Importing a large vCard file: 10,000 cards (about 3 MB of UTF-8; names, a
// third of them non-Latin, a company, two or three telephones, an e-mail
// and a postal address each), read into an empty phonebook, and read again into a
// phonebook that already holds the same contacts, where every card merges
// into its contact. The file is written once by the program's own card
// writer. "per_card" is the time per card.

#include "BenchContacts.h"
#include "contacts/ContactVCards.h"
#include "contacts/Msvcard.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace BenchContacts;

constexpr int CardCount = 10000;

const char *const Streets[] = {"Hauptstraße", "Bahnhofstraße", "Gartenweg", "ул. Ленина", "Οδός Αθηνάς"};
const char *const Cities[] = {"Berlin", "Hamburg", "München", "Москва", "Αθήνα", "Köln"};
const char *const Countries[] = {"Deutschland", "Россия", "Ελλάδα", "Österreich"};
const char *const CardCompanies[] = {"Acme GmbH", "Globex AG", "Initech", "Umbrella Ltd", "Hooli", "Stark & Söhne"};

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray MakeCardFile()
{
    QRandomGenerator random(2026);
    QByteArray file;
    for (int i = 0; i < CardCount; ++i) {
        TSymbianPhonebook book;
        TSymbianPhonebookEntry *entry = book.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), true);
        const bool latin = i % 3 != 0;
        // The number in the last name keeps every contact apart, so that a
        // second import merges each card into its own contact.
        entry->SetFirstName(U(latin ? Pick(random, LatinFirst) : Pick(random, OtherFirst)));
        entry->SetLastName(U(latin ? Pick(random, LatinLast) : Pick(random, OtherLast)) + QString::number(i));
        TSymbianPhoneNumberList &fields = entry->Fields();
        const auto add = [&fields](TFieldKind kind, int location, const QString &value) {
            fields.AddNewField(-1, QString(), value, 0, kind, location, false, 0);
        };
        const auto number = [&random](const char *prefix) {
            return QString::fromLatin1(prefix) + QString::number(random.bounded(1000000, 9999999));
        };
        add(FieldKind::Mobile, FieldLocation::General, number("+49 17"));
        add(FieldKind::Telephone, FieldLocation::Business, number("+49 30 "));
        if (i % 2 == 0)
            add(FieldKind::Telephone, FieldLocation::Home, number("+49 40 "));
        add(FieldKind::Email, FieldLocation::General, QStringLiteral("user%1@mail.example").arg(i));
        add(FieldKind::Street, FieldLocation::Home, U(Pick(random, Streets)) + QStringLiteral(" %1").arg(i % 200 + 1));
        add(FieldKind::PostalCode, FieldLocation::Home, QString::number(random.bounded(10000, 99999)));
        add(FieldKind::City, FieldLocation::Home, U(Pick(random, Cities)));
        add(FieldKind::Country, FieldLocation::Home, U(Pick(random, Countries)));
        entry->SetCompany(U(Pick(random, CardCompanies)));
        // One encoding for the whole file: a card that fits Windows-1252
        // would be written in it, and the file would not be UTF-8 any more.
        file += GetVCardText(*entry).toUtf8();
    }
    return file;
}

// The card file, written once.
const QString &CardFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString name = folder.filePath(QStringLiteral("contacts.vcf"));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(MakeCardFile());
        return name;
    }();
    return path;
}

void PerCard(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * CardCount);
    state.counters["per_card"] =
        benchmark::Counter(double(state.iterations()) * CardCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_bytes"] = double(QFileInfo(CardFile()).size());
}

void BM_ImportVCardsIntoEmptyPhonebook(benchmark::State &state)
{
    const QString &path = CardFile();
    for (auto _ : state) {
        auto book = std::make_unique<TSymbianPhonebook>();
        const int added = ImportVCardFile(path, *book, 0);
        state.PauseTiming(); // freeing the contacts is no part of the import
        if (added != CardCount || book->Count() != CardCount)
            state.SkipWithError("cards lost");
        book.reset();
        state.ResumeTiming();
    }
    PerCard(state);
}
BENCHMARK(BM_ImportVCardsIntoEmptyPhonebook)->Unit(benchmark::kMillisecond);

void BM_ImportVCardsMergingIntoTheSameContacts(benchmark::State &state)
{
    const QString &path = CardFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TSymbianPhonebook>();
        ImportVCardFile(path, *book, 0);
        state.ResumeTiming();
        const int added = ImportVCardFile(path, *book, 0);
        state.PauseTiming();
        if (added != CardCount || book->Count() != CardCount)
            state.SkipWithError("cards did not merge");
        book.reset();
        state.ResumeTiming();
    }
    PerCard(state);
}
BENCHMARK(BM_ImportVCardsMergingIntoTheSameContacts)->Unit(benchmark::kMillisecond);

} // namespace
