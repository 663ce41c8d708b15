// The contacts window's birthday centre over 10,000 generated contacts, a
// third of them with a birthday: filling the list (sorted by date, as it
// opens), sorting it by name, finding the row a calendar day leads to, and
// turning the calendar to another month with its marked days repainted.
// The window stands alone on the offscreen platform, shown.

#include "BenchContacts.h"
#include "BenchSmoke.h"

#include "contacts/phone/n7650pbk.h"
#include "link/core/DateTimeValue.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int ContactCount = BenchSize(10000, 150);
const int BirthdayCount = (ContactCount + 2) / 3;

struct TBirthdayBench
{
    TBirthdayBench()
    {
        QRandomGenerator random(ContactCount);
        for (int i = 0; i < ContactCount; ++i) {
            std::unique_ptr<TSymbianPhonebookEntry> entry = MakeGridBenchContact(i, random, QByteArray());
            if (i % 3 == 0) {
                // Leap days among them, so the moved anniversaries are met.
                const QDate day = QDate(1940 + random.bounded(80), 1, 1).addDays(random.bounded(366));
                entry->SetBirthday(DateToDays(day));
            }
            book.AddEntry(std::move(entry), true);
        }
        form = std::make_unique<TPhonebookForm>(shell);
        form->resize(1280, 800);
        form->show();
        QApplication::processEvents();
        // Without a phone, showing the window took its contacts away.
        form->Phonebook = &book;
        form->BirthdayCentre().Year = 2027;
        form->ShowBirthdayCenterButtonClick();
        QApplication::processEvents();
    }

    T7650Phonebook book;
    TFakeShellHost shell;
    std::unique_ptr<TPhonebookForm> form;
};

// Made once and never freed: its window must not outlive the application
// object, which goes before the program's statics do.
TBirthdayBench &Bench()
{
    static TBirthdayBench *const bench = new TBirthdayBench;
    return *bench;
}

void BM_BirthdayCentreFillSortedByDate(benchmark::State &state)
{
    TBirthdayBench &bench = Bench();
    for (auto _ : state) {
        bench.form->BirthdayCentre().Fill();
        if (FormControl<QTreeWidget>(*bench.form, "BirthdayGrid")->topLevelItemCount() != BirthdayCount) {
            state.SkipWithError("the list does not hold every birthday");
            break;
        }
    }
}
BENCHMARK(BM_BirthdayCentreFillSortedByDate)->Unit(benchmark::kMillisecond);

void BM_BirthdayCentreSortByName(benchmark::State &state)
{
    TBirthdayBench &bench = Bench();
    bench.form->BirthdayCentre().Fill();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        FormControl<QTreeWidget>(*bench.form, "BirthdayGrid")->sortItems(1, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    FormControl<QTreeWidget>(*bench.form, "BirthdayGrid")->sortItems(0, Qt::AscendingOrder);
}
BENCHMARK(BM_BirthdayCentreSortByName)->Unit(benchmark::kMillisecond);

void BM_BirthdayCentreNearestRow(benchmark::State &state)
{
    TBirthdayBench &bench = Bench();
    bench.form->BirthdayCentre().Fill();
    QDate day(2027, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.form->BirthdayCentre().NearestRow(day));
        day = day.addDays(37);
        if (day.year() > 2027)
            day = day.addYears(-1);
    }
}
BENCHMARK(BM_BirthdayCentreNearestRow)->Unit(benchmark::kMicrosecond);

void BM_BirthdayCentreMonthRepaint(benchmark::State &state)
{
    TBirthdayBench &bench = Bench();
    bench.form->BirthdayCentre().Fill();
    QCalendarWidget *calendar = FormControl<QCalendarWidget>(*bench.form, "CalGroup");
    int month = 1;
    for (auto _ : state) {
        calendar->setCurrentPage(2027, month);
        calendar->repaint();
        month = month % 12 + 1;
    }
}
BENCHMARK(BM_BirthdayCentreMonthRepaint)->Unit(benchmark::kMillisecond);

} // namespace
