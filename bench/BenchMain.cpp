// The one main of every benchmark program: the link waits on the Qt event
// queue, and many benchmarks make windows, so a QApplication exists (on the
// offscreen platform unless one is asked for); each run gets a throw-away
// program folder so no benchmark touches the user's data. It is the
// environment's folder ($ZANDREL_HOME), not an override: a benchmark that
// points the program at a folder of its own and back (an empty override)
// comes back to it, and the benchmarks after it too.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("ZANDREL_HOME", QFile::encodeName(home.path()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
