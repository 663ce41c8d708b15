// The exchange with the desktop calendar over a folder of 2,000 iCalendar
// files (one event each, a third of them weekly): the import of the whole
// folder into an empty calendar, and the export of 2,000 entries into it
// where every entry finds its item by subject and start, so every item is
// filled and written again (one atomic file write each). "per_item" is the
// time per item.

#include "BenchSmoke.h"
#include "platform/Registry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "services/calendar/model/SymbianAgnTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const int ItemCount = BenchSize(2000, 50);
// A Series 60 3rd edition phone.
constexpr int Model = 73;

QByteArray Event(int index)
{
    const QDateTime start(QDate(2030, 1, 1).addDays(index % 365), QTime(8 + index % 10, (index * 7) % 60));
    const QString rule = index % 3 == 0 ? QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n") : QString();
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:event-%1\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Meeting %1 Встреча\r\n"
                          "LOCATION:Room %2\r\nDTSTART:%3\r\nDTEND:%4\r\n%5END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(index)
        .arg(index % 40)
        .arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")),
             start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss")), rule)
        .toUtf8();
}

// The store's root, pointed at by the registry, with the events in its
// default folder; made once.
class EventFolder
{
public:
    EventFolder()
    {
        const QString folder = Root.filePath(QStringLiteral("default"));
        QDir().mkpath(folder);
        for (int i = 0; i < ItemCount; ++i) {
            QFile file(folder + QStringLiteral("/event-%1.ics").arg(i, 4, 10, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write(Event(i));
        }
        Zandrel::Registry registry;
        registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true);
        registry.WriteString(QStringLiteral("CalendarsFolder"), Root.path());
    }

    QTemporaryDir Root;
};

EventFolder &Events()
{
    static EventFolder events;
    return events;
}

std::unique_ptr<TSymbianCalendar> NewCalendar()
{
    auto calendar = std::make_unique<TSymbianCalendar>(nullptr);
    calendar->ModelNumber = Model;
    calendar->UpdateModelFlags();
    return calendar;
}

void PerItem(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * ItemCount);
    state.counters["per_item"] = benchmark::Counter(double(state.iterations()) * ItemCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ImportFolderOfEvents(benchmark::State &state)
{
    Events();
    for (auto _ : state) {
        auto calendar = NewCalendar();
        const qint32 added = ImportOutlookCalendarDefault(*calendar, false, {}, {}, {});
        state.PauseTiming(); // freeing the entries is no part of the import
        if (added != ItemCount || calendar->GetCount() != ItemCount) {
            state.SkipWithError("events lost");
            break;
        }
        calendar.reset();
        state.ResumeTiming();
    }
    PerItem(state);
}
BENCHMARK(BM_ImportFolderOfEvents)->Unit(benchmark::kMillisecond);

void BM_ExportIntoMatchingEvents(benchmark::State &state)
{
    Events();
    // The entries are the folder's own events, so each finds its item.
    auto calendar = NewCalendar();
    ImportOutlookCalendarDefault(*calendar, false, {}, {}, {});
    for (auto _ : state) {
        const qint32 written = ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {});
        state.PauseTiming();
        // No entry changed since the import: each finds its item and none
        // is written again.
        if (written != 0
            || QDir(Events().Root.filePath(QStringLiteral("default"))).entryList(QDir::Files).size() != ItemCount) {
            state.SkipWithError("entries did not find their items");
            break;
        }
        state.ResumeTiming();
    }
    PerItem(state);
}
BENCHMARK(BM_ExportIntoMatchingEvents)->Unit(benchmark::kMillisecond);

} // namespace
