// The one main of every benchmark program: the link waits on the Qt event
// queue, and many benchmarks make windows, so a QApplication exists (on the
// offscreen platform unless one is asked for); each run gets a throw-away
// program folder so no benchmark touches the user's data.

#include "platform/ProgramDir.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Zandrel::SetProgramDirOverride(QString());
    return 0;
}
