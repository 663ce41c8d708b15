// The one main of every benchmark program: the link waits on the Qt event
// queue, so a QCoreApplication must exist; each run gets a throw-away
// program folder so no benchmark touches the user's data.

#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Zandrel::SetProgramDirOverride(QString());
    return 0;
}
