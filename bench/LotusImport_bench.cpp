// The Notes import of one daily appointment whose instance dates list only
// its first and its last day, the given number of years apart: every day
// between becomes an exception of the entry (about 3,650 a decade). The
// time should grow with the days, as a walk of them does; an import of
// sixty years stays well under 100 ms.

#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"
#include "windows/calendar/CalendarLotusExchange.h"

#include <benchmark/benchmark.h>

namespace {

class TBenchLotusContext : public ICalendarLotusContext
{
public:
    TSymbianCalendar *LotusTarget() const override { return &Calendar; }
    int ChooseFromList(const QStringList &) override { return 0; }
    void BeginLotusWork(bool) override {}
    void EndLotusWork(bool) override {}
    void ShowLotusProgress(const QString &, int, int) override {}
    bool LotusStopped() const override { return false; }
    void Inform(const QString &) override {}
    void ShowLotusError(const QString &) override {}
    void RefreshLotusStates() override {}

    mutable TSymbianCalendar Calendar;
};

TLotusEvent SparseDailyAppointment(int years)
{
    const QDateTime start(QDate(2030, 5, 15), QTime(10, 0));
    const QDateTime last = start.addYears(years);
    TLotusEvent event;
    event.UNID = "BENCH";
    event.Subject = QStringLiteral("Stand-up");
    event.Start = start;
    event.End = last.addSecs(3600);
    event.StartTime = start;
    event.EndTime = start.addSecs(3600);
    event.RepeatRule.RepeatType = lrtDaily;
    event.RepeatRule.Interval = 1;
    event.Dates << LotusDateRange{start, start.addSecs(3600)} << LotusDateRange{last, last.addSecs(3600)};
    return event;
}

void BM_LotusImportSparseInstances(benchmark::State &state)
{
    TLotusEvent event = SparseDailyAppointment(int(state.range(0)));
    TBenchLotusContext context;
    TLotusStorage storage([] { return std::shared_ptr<Zandrel::INotesSession>(); });
    TCalendarLotusExchange exchange(context, storage);
    qint64 exceptions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        context.Calendar.Clear();
        state.ResumeTiming();
        exchange.ImportLotusEvent(0, 1, event);
        exceptions = context.Calendar.GetEntry(0)->Exceptions.Count();
    }
    state.counters["exceptions"] = double(exceptions);
}

} // namespace

BENCHMARK(BM_LotusImportSparseInstances)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
