// The phone finder at rest: switched on, searching USB cable interfaces and
// eight COM ports the user marked as serial cables, none of which has a
// device behind it. That is how the program spends most of its life, so the
// finder must cost next to nothing then. "cpu_percent" is the process's CPU
// time in percent of one core over the run (the UI thread serving the
// finder's reports included), "wakeups_per_s" its voluntary context switches
// a second. The program folder comes from $ZANDREL_HOME, as in the program.

#include "BenchSmoke.h"

#include "link/transport/PhoneFind.h"
#include "link/transport/PhoneFinderSwitches.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

namespace ZANDREL_BENCH_FILE {

constexpr int RestSeconds = 20;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long VoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// The UI thread's part: asleep in its event loop, serving the finder's calls.
void ServeEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_FinderAtRest(benchmark::State &state)
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("ZANDREL_HOME");
    qputenv("ZANDREL_HOME", QFile::encodeName(home.path()));
    Zandrel::SetProgramDirOverride(QString());
    for (auto _ : state) {
        TPhoneFinder finder;
        finder.OnPhoneFound = [](TPhoneFinder *, TBasicReader *link, const QString &, bool &) { delete link; };
        for (int port = 1; port <= TPhoneFinder::MaxPort; ++port)
            finder.SetPortEnabled(port, false);
        for (int port = 2; port <= 9; ++port) {
            finder.SetPortEnabled(port, true);
            finder.SetPortType(port, ctSerial);
        }
        finder.SearchUSB = true;
        finder.SetActive(true);
        // The first cycles number the machine's ports; rest starts after them.
        ServeEvents(1000);
        const double cpuBefore = ProcessCpuSeconds();
        const long switchesBefore = VoluntarySwitches();
        QElapsedTimer clock;
        clock.start();
        ServeEvents(BenchSize(RestSeconds * 1000, 500));
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const long switches = VoluntarySwitches() - switchesBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["wakeups_per_s"] = double(switches) / wall;
        finder.Stop();
    }
    if (previousHome.isNull())
        qunsetenv("ZANDREL_HOME");
    else
        qputenv("ZANDREL_HOME", previousHome);
}
BENCHMARK(BM_FinderAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
