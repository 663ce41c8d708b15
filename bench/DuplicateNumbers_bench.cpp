// The duplicate numbers search over 10,000 contacts of three numbers each,
// one number in twenty repeating an earlier one, and the fill of the
// window's grid with what it finds (sorted by number, then by name).

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/DuplicateNumbers.h"
#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int ContactCount = 10000;

// Built on the first call and kept for the whole process, so both benchmarks work on the same
// contacts.
TSymbianPhonebook &Book()
{
    static std::unique_ptr<TSymbianPhonebook> book;
    if (!book) {
        book = std::make_unique<TSymbianPhonebook>();
        // The fixed seed draws the same names and numbers in every run, which keeps the figures
        // comparable.
        QRandomGenerator random(68);
        const TFieldKind kinds[] = {FieldKind::Mobile, FieldKind::Telephone, FieldKind::Fax};
        QStringList numbers;
        for (int i = 0; i < ContactCount; ++i) {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetFirstName(QStringLiteral("Name%1").arg(random.bounded(100000)));
            entry->SetLastName(QStringLiteral("Family%1").arg(i));
            for (const TFieldKind kind : kinds) {
                // The emptiness test must come first, as there is nothing to pick from before the
                // first number. A fresh draw is not padded: 42 gives "+4442".
                const QString number = !numbers.isEmpty() && random.bounded(20) == 0
                                           ? numbers.at(random.bounded(int(numbers.size())))
                                           : QStringLiteral("+44%1").arg(random.bounded(1000000000));
                // Repeats are added too, so a number already used twice is twice as likely to be
                // picked again.
                numbers << number;
                entry->Fields().AddNewField(-1, QString(), number, 0, kind, 0, false, 0);
            }
            entry->SetID(i + 1);
            book->AddEntry(std::move(entry), true);
        }
    }
    return *book;
}

// The pointers are borrowed: the entries belong to the static book, which outlives every caller's
// list.
QList<TSymbianPhonebookEntry *> Contacts()
{
    QList<TSymbianPhonebookEntry *> contacts;
    for (int i = 0; i < Book().Count(); ++i)
        contacts << Book().GetEntry(i);
    return contacts;
}

void BM_FindDuplicates(benchmark::State &state)
{
    // Gathered before the loop, so that building the book is not timed.
    const QList<TSymbianPhonebookEntry *> contacts = Contacts();
    qsizetype found = 0;
    for (auto _ : state)
        found = FindDuplicateNumbers(contacts).size();
    state.counters["rows"] = double(found);
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond);

void BM_FillWindow(benchmark::State &state)
{
    // The search runs once, outside the timing; the loop measures the fill alone.
    const QList<TDuplicateNumber> duplicates = FindDuplicateNumbers(Contacts());
    // One form serves every iteration, so each fill after the first meets a window already filled.
    TPBDuplicateNumbersForm form;
    for (auto _ : state)
        form.Fill(duplicates);
    state.counters["rows"] = double(duplicates.size());
}
BENCHMARK(BM_FillWindow)->Unit(benchmark::kMillisecond);

} // namespace
