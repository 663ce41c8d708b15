// The exchange with the desktop's contacts over a folder of 10,000 vCard
// files (one card each: names, a third of them non-Latin, a company, a
// mobile, a business telephone and an e-mail): the import of the whole
// folder into an empty phonebook, and the export of 10,000 contacts into it
// where every contact finds its card: once with nothing to change (the
// exchange's own work: matching and comparing) and once changing every
// card, so every card is written again (one atomic file write each).
// "per_card" is the time per card.

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "contacts/exchange/ImportOptions.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "platform/Registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <time.h>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int CardCount = BenchSize(10000, 100);

// Contact `index` of both sides: the same names and numbers.
std::unique_ptr<TSymbianPhonebookEntry> MakeContact(int index)
{
    QRandomGenerator random{quint32(index)};
    auto entry = MakeBenchContact(index, random);
    // Pictures are not what is measured here.
    entry->Fields().DeleteKind(FieldKind::Picture, FieldLocation::Any);
    return entry;
}

QByteArray Card(int index, const TSymbianPhonebookEntry &entry)
{
    const TSymbianPhoneNumber *mobile = entry.Fields().FindKind(FieldKind::Mobile, FieldLocation::Any);
    const TSymbianPhoneNumber *work = entry.Fields().FindKind(FieldKind::Telephone, FieldLocation::Business);
    const TSymbianPhoneNumber *mail = entry.Fields().FindKind(FieldKind::Email, FieldLocation::Any);
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nN:%2;%3;;;\r\nFN:%3 %2\r\n"
                                        "ORG:%4\r\nTEL;TYPE=CELL:%5\r\nTEL;TYPE=WORK,VOICE:%6\r\nEMAIL:%7\r\n"
                                        "END:VCARD\r\n")
                             .arg(index, 5, 10, QLatin1Char('0'))
                             .arg(entry.GetLastName(), entry.GetFirstName(), entry.GetCompany(),
                                  mobile->ValueText(), work->ValueText(), mail->ValueText());
    return text.toUtf8();
}

// The store's root, pointed at by the registry, with the cards in its
// default folder; made once.
class CardFolder
{
public:
    CardFolder()
    {
        const QString folder = Root.filePath(QStringLiteral("default"));
        QDir().mkpath(folder);
        for (int i = 0; i < CardCount; ++i) {
            Contacts.push_back(MakeContact(i));
            QFile file(folder + QStringLiteral("/card-%1.vcf").arg(i, 5, 10, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write(Card(i, *Contacts.back()));
        }
        Zandrel::Registry registry;
        registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true);
        registry.WriteString(QStringLiteral("ContactsFolder"), Root.path());
    }

    QTemporaryDir Root;
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Contacts;
};

CardFolder &Cards()
{
    static CardFolder cards;
    return cards;
}

void PerCard(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * CardCount);
    state.counters["per_card"] = benchmark::Counter(double(state.iterations()) * CardCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ImportFolderOfCards(benchmark::State &state)
{
    Cards();
    TImportOptions options;
    for (auto _ : state) {
        auto phonebook = std::make_unique<T7650Phonebook>();
        phonebook->ImportOptions = &options;
        const qint32 added = ImportFromOutlookDefaultFolder(*phonebook, {});
        state.PauseTiming(); // freeing the contacts is no part of the import
        if (added != CardCount || phonebook->Count() != CardCount) {
            state.SkipWithError("cards lost");
            break;
        }
        phonebook.reset();
        state.ResumeTiming();
    }
    PerCard(state);
}
BENCHMARK(BM_ImportFolderOfCards)->Unit(benchmark::kMillisecond);

void BM_ExportIntoEqualCards(benchmark::State &state)
{
    CardFolder &cards = Cards();
    TImportOptions options;
    T7650Phonebook phonebook;
    phonebook.ImportOptions = &options;
    for (auto _ : state) {
        state.PauseTiming();
        QList<TSymbianPhonebookEntry *> list;
        for (const auto &entry : cards.Contacts)
            list.append(entry.get());
        state.ResumeTiming();
        const qint32 written = ExportToOutlookDefaultFolder(phonebook, list, {}, {});
        if (written != 0 || !list.isEmpty()) {
            state.SkipWithError("contacts did not find their cards, or cards changed");
            break;
        }
    }
    PerCard(state);
}
BENCHMARK(BM_ExportIntoEqualCards)->Unit(benchmark::kMillisecond);

// The process's CPU time, every thread's (the folder is read on a worker).
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// "wall_per_cpu": the wall time of the export over the process's CPU time in
// it; what is more than 1 is the wait for the disk.
void BM_ExportIntoMatchingCards(benchmark::State &state)
{
    CardFolder &cards = Cards();
    TImportOptions options;
    T7650Phonebook phonebook;
    phonebook.ImportOptions = &options;
    int round = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new note each round, so that every card changes.
        ++round;
        QList<TSymbianPhonebookEntry *> list;
        for (const auto &entry : cards.Contacts) {
            entry->Fields().DeleteKind(FieldKind::Note, FieldLocation::Any);
            entry->Fields().AddNewField(0, QString(), QStringLiteral("round %1").arg(round), 0, FieldKind::Note,
                                        FieldLocation::General, false, 0);
            list.append(entry.get());
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = ProcessCpuSeconds();
        const qint32 written = ExportToOutlookDefaultFolder(phonebook, list, {}, {});
        cpu += ProcessCpuSeconds() - cpuBefore;
        wall += double(clock.nsecsElapsed()) / 1e9;
        if (written != CardCount || !list.isEmpty()) {
            state.SkipWithError("contacts did not find their cards");
            break;
        }
    }
    PerCard(state);
    state.counters["process_cpu_ms"] = 1000.0 * cpu / double(state.iterations());
    state.counters["wall_per_cpu"] = cpu > 0 ? wall / cpu : 0.0;
}
BENCHMARK(BM_ExportIntoMatchingCards)->Unit(benchmark::kMillisecond);

} // namespace
