// Saving and loading the options: a registry of a few thousand values, with
// one section rewritten per save as the options window does on OK.

#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Zandrel;

namespace ZANDREL_BENCH_FILE {

// Times rewriting 150 values beside a filled registry of 4,000, and a first read after the loaded
// state is dropped. Both benchmarks redirect the program directory to a temporary folder, discard
// the loaded state and only then call FillRegistry; that order keeps earlier values out of the
// measurement. The redirection and the loaded state outlive a single benchmark, so each one resets
// both at its end.
const QString Root = QStringLiteral("Software\\Kestar\\Zandrel II for Symbian phones");

void FillRegistry()
{
    RegIniFile ini(Root);
    for (int section = 0; section < 40; ++section) {
        for (int i = 0; i < 100; ++i)
            ini.WriteString(QStringLiteral("Section%1").arg(section), QStringLiteral("Value%1").arg(i),
                            QStringLiteral("text %1").arg(i));
    }
}

void SaveOptions(benchmark::State &state)
{
    QTemporaryDir home;
    SetProgramDirOverride(home.path());
    Registry::DiscardLoadedState();
    FillRegistry();
    int round = 0;
    for (auto _ : state) {
        RegIniFile ini(Root + QStringLiteral("\\Options"));
        // Adding the round changes every value on each pass: Value0 gets 0, then 1, then 2.
        for (int i = 0; i < 150; ++i)
            ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("Value%1").arg(i), round + i);
        benchmark::DoNotOptimize(ini.UpdateFile());
        ++round;
    }
    Registry::DiscardLoadedState();
    SetProgramDirOverride(QString());
}
BENCHMARK(SaveOptions)->Unit(benchmark::kMillisecond);

void LoadRegistry(benchmark::State &state)
{
    QTemporaryDir home;
    SetProgramDirOverride(home.path());
    Registry::DiscardLoadedState();
    FillRegistry();
    for (auto _ : state) {
        // Dropped on every pass, so that the read below has to load the values again.
        Registry::DiscardLoadedState();
        RegIniFile ini(Root, HKEY_CURRENT_USER, RegAccess::ReadOnly);
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Section0"), QStringLiteral("Value0"), QString()));
    }
    Registry::DiscardLoadedState();
    SetProgramDirOverride(QString());
}
BENCHMARK(LoadRegistry)->Unit(benchmark::kMillisecond);

} // namespace

