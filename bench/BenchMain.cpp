// The one main of every benchmark program: the link waits on the Qt event
// queue, so a QCoreApplication must exist (a QApplication for the shell's
// benchmarks, which make windows); each run gets a throw-away program folder
// so no benchmark touches the user's data.

#include "platform/ProgramDir.h"

#ifdef ZANDREL_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
#ifdef ZANDREL_BENCH_WIDGETS
    // Windows without a display: the offscreen platform unless one is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Zandrel::SetProgramDirOverride(QString());
    return 0;
}
