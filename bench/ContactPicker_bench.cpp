// The entry editors' contact picker over 10,000 contacts, a third of them
// with Cyrillic or Greek names: filling the list (target under 200 ms) and
// reselecting after one typed letter (target under 50 ms), the case-blind
// Unicode prefix test running over every name.

#include "BenchSmoke.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "windows/calendaredit/SelectFromPhonebook.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kPickerContacts = 10000;

std::unique_ptr<TSymbianPhonebook> MakePickerBook()
{
    auto book = std::make_unique<TSymbianPhonebook>();
    {
        const QStringList latin = {"Anna", "Bernd", "Carla", "Daniel", "Erik", "Frida", "Gustav", "Hanna"};
        const QStringList other = {"Анна", "Борис", "Дмитрий", "Ελένη", "Γιώργος", "Жанна"};
        for (int i = 0; i < kPickerContacts; ++i) {
            auto contact = std::make_unique<TSymbianPhonebookEntry>();
            const QStringList &names = i % 3 == 0 ? other : latin;
            contact->SetFirstName(names.at(i % names.size()));
            // Whichever name the display order puts first, it is of the
            // contact's script.
            contact->SetLastName(names.at((i / 7) % names.size()) + QString::number(i));
            book->AddEntry(std::move(contact), true);
        }
    }
    return book;
}

const TSymbianPhonebook &PickerBook()
{
    static std::unique_ptr<TSymbianPhonebook> book = MakePickerBook();
    return *book;
}

void BM_ContactPickerFill(benchmark::State &state)
{
    const TSymbianPhonebook &book = PickerBook();
    for (auto _ : state) {
        TSelectFromPhonebookForm form;
        const auto start = std::chrono::steady_clock::now();
        form.SetPhonebook(&book);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["rows"] = double(form.Tree()->model()->rowCount());
    }
    state.counters["target_ms"] = 200;
}
BENCHMARK(BM_ContactPickerFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first fill over contacts whose display names were never made.
void BM_ContactPickerFillCold(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSymbianPhonebook> book = MakePickerBook();
        state.ResumeTiming();
        TSelectFromPhonebookForm form;
        const auto start = std::chrono::steady_clock::now();
        form.SetPhonebook(book.get());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["target_ms"] = 200;
}
BENCHMARK(BM_ContactPickerFillCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

void BM_ContactPickerTypedLetter(benchmark::State &state)
{
    TSelectFromPhonebookForm form;
    form.SetPhonebook(&PickerBook());
    form.show();
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EditName"));
    const QString letters[] = {QStringLiteral("a"), QStringLiteral("д")};
    int turn = 0;
    for (auto _ : state) {
        edit->clear();
        const auto start = std::chrono::steady_clock::now();
        edit->setText(letters[turn++ % 2]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    // The matches of the last letter typed.
    state.counters["selected"] = double(form.SelectedContacts().size());
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_ContactPickerTypedLetter)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
