// Importing a large vCard file: 10,000 cards (about 3 MB of UTF-8; names, a
// third of them non-Latin, a company, two or three telephones, an e-mail
// and a postal address each), read into an empty phonebook, and read again into a
// phonebook that already holds the same contacts, where every card merges
// into its contact. The file is written once by the program's own card
// writer. "per_card" is the time per card.
//
// A third case imports one large file of short 2.1 cards (about 170 bytes
// each; ZANDREL_BENCH_VCARD_MB megabytes, 50 by default), run once, and
// reports the process's peak memory over what it held before, as a multiple
// of the file's size ("peak_per_file_byte"): the contacts the file gives are
// part of it.
//
// A fourth case reads one card whose note is folded over 100,000 lines into
// the phonebook: the cost must grow with the length only (read line by line
// with a removal each, it took seconds).

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <memory>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int CardCount = BenchSize(10000, 100);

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
        if (added != CardCount || book->Count() != CardCount) {
            // A skipped run ends here: its timer is not resumed.
            state.SkipWithError("cards lost");
            break;
        }
        book.reset();
        state.ResumeTiming();
    }
    PerCard(state);
}
BENCHMARK(BM_ImportVCardsIntoEmptyPhonebook)->Unit(benchmark::kMillisecond);

void BM_ImportPropertyFoldedOverManyLines(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann\r\nNOTE:start";
    for (int i = 0; i < lines; ++i)
        card += "\r\n x";
    card += "\r\nTEL:1\r\nEND:VCARD\r\n";
    for (auto _ : state) {
        TSymbianPhonebook book;
        if (ImportVCardBytes(card, book, 0) != 1) {
            state.SkipWithError("the card was not read");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * card.size());
}
BENCHMARK(BM_ImportPropertyFoldedOverManyLines)->Arg(100000)->Unit(benchmark::kMillisecond);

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
        // A card merged into the contact of its name is not counted as added.
        if (added != 0 || book->Count() != CardCount) {
            state.SkipWithError("cards did not merge");
            break;
        }
        book.reset();
        state.ResumeTiming();
    }
    PerCard(state);
}
BENCHMARK(BM_ImportVCardsMergingIntoTheSameContacts)->Unit(benchmark::kMillisecond);

// The resident memory now, in bytes.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The most resident memory the process has held, in bytes.
double PeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// Written a card at a time, so the file's making holds little memory.
QString LargeCardFile(qint64 megabytes)
{
    static QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("large.vcf"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const qint64 limit = megabytes * 1024 * 1024;
    for (int i = 0; file.size() < limit; ++i) {
        const QByteArray n = QByteArray::number(i);
        file.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller" + n
                   + ";Anna\r\nTEL;CELL:+49170" + n + "\r\nTEL;WORK:+4930" + n + "\r\nEMAIL;INTERNET:anna" + n
                   + "@mail.example\r\nORG:Acme GmbH\r\nEND:VCARD\r\n");
    }
    return name;
}

void BM_ImportLargeFilePeakMemory(benchmark::State &state)
{
    const qint64 megabytes = qEnvironmentVariableIntValue("ZANDREL_BENCH_VCARD_MB") > 0
                                 ? qEnvironmentVariableIntValue("ZANDREL_BENCH_VCARD_MB")
                                 : 50;
    const QString path = LargeCardFile(megabytes);
    const double fileBytes = double(QFileInfo(path).size());
    double before = 0;
    int added = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        TSymbianPhonebook book;
        added = ImportVCardFile(path, book, 0);
        state.PauseTiming();
        state.counters["peak_per_file_byte"] = (PeakBytes() - before) / fileBytes;
        state.counters["held_per_file_byte"] = (ResidentBytes() - before) / fileBytes;
        state.ResumeTiming();
    }
    state.counters["file_mb"] = fileBytes / (1024.0 * 1024.0);
    state.counters["contacts"] = added;
}
BENCHMARK(BM_ImportLargeFilePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
