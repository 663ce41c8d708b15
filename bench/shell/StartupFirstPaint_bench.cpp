// The program's start-up beside a bare Qt main window with the same frame
// (BareMainWindow), in turn in the same run: each is started as a process on
// the offscreen platform with FirstPaintShim preloaded, which ends it when
// its main window has painted its first frame, and a fresh program folder.
//
// - "program_ms" and "bare_ms": the median time from starting the process
//   to that paint; "program_per_bare" their ratio (the target is 1.3).
// - "text_ms" and "program_per_text": the same bare window showing one line
//   of text, which pays the font system's set-up that the bare window never
//   does and any window with a word on it must.
// - "parts_ms" and "program_per_parts": the same for a plain Qt program of
//   the parts the program's first frame shows (BareMainWindow --parts: a
//   splash painted first, then the splitter, folder combo box, tree and
//   status bar), so the figure shows what the program's own start-up adds
//   beside what those widgets cost anyway. "parts_per_text" is that plain
//   program against the one-line window. On a loaded machine these wall
//   ratios swing by a tenth and more from run to run; the instructions each
//   process runs to its first paint do not (valgrind --tool=callgrind on the
//   same command lines, with the same environment), and tell the parts'
//   cost from the program's own work where the clock cannot.
// - "splash_ms": the program's first paint of any window (its splash).
// - "baseline_ms" and "baseline_per_bare": the same for another build of the
//   program named by $ZANDREL_BASELINE_PROGRAM (an older one, to compare a
//   change with in the same run, under the same load), when set.
//
// $ZANDREL_STARTUP_QPA names the platform the processes start on (offscreen
// when unset): "xcb" with $DISPLAY set measures them on an X server (an Xvfb
// is one, with a framebuffer in memory), where a user's start also waits for
// the server's answers. A smoke run (BenchSmoke.h) starts each program once,
// offscreen whatever that names.

#include "BenchSmoke.h"
#include "PairedRatio.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace ZANDREL_BENCH_FILE {

QString Platform()
{
    const QString chosen = BenchSize(qEnvironmentVariable("ZANDREL_STARTUP_QPA"), QString());
    return chosen.isEmpty() ? QStringLiteral("offscreen") : chosen;
}

// Milliseconds from the start to the end of the process; -1 when it did not
// end by itself within 30 seconds or failed.
double TimeToPaint(const QString &program, const QString &title, const QStringList &arguments = {})
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), Platform());
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANDREL_FIRST_PAINT_SHIM));
    environment.insert(QStringLiteral("ZANDREL_HOME"), home.path());
    if (title.isEmpty())
        environment.remove(QStringLiteral("FIRSTPAINT_TITLE"));
    else
        environment.insert(QStringLiteral("FIRSTPAINT_TITLE"), title);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

using BenchPairs::Median;
using BenchPairs::MedianRatio;

void BM_StartupToFirstPaint(benchmark::State &state)
{
    const QString title = QStringLiteral("Zandrel II");
    const QString baselineProgram = qEnvironmentVariable("ZANDREL_BASELINE_PROGRAM");
    std::vector<double> program;
    std::vector<double> splash;
    std::vector<double> bare;
    std::vector<double> text;
    std::vector<double> parts;
    std::vector<double> baseline;
    for (auto _ : state) {
        const double b = TimeToPaint(QStringLiteral(ZANDREL_BARE_MAIN_WINDOW), QString());
        const double t = TimeToPaint(QStringLiteral(ZANDREL_BARE_MAIN_WINDOW), QString(), {QStringLiteral("--text")});
        const double a = TimeToPaint(QStringLiteral(ZANDREL_BARE_MAIN_WINDOW), title, {QStringLiteral("--parts")});
        const double p = TimeToPaint(QStringLiteral(ZANDREL_PROGRAM), title);
        const double s = TimeToPaint(QStringLiteral(ZANDREL_PROGRAM), QString());
        const double o = baselineProgram.isEmpty() ? 0 : TimeToPaint(baselineProgram, title);
        if (b < 0 || t < 0 || a < 0 || p < 0 || s < 0 || o < 0) {
            state.SkipWithError("a program did not reach its first paint");
            return;
        }
        bare.push_back(b);
        text.push_back(t);
        parts.push_back(a);
        program.push_back(p);
        splash.push_back(s);
        baseline.push_back(o);
    }
    state.counters["bare_ms"] = Median(bare);
    state.counters["program_ms"] = Median(program);
    state.counters["splash_ms"] = Median(splash);
    state.counters["program_per_bare"] = MedianRatio(program, bare);
    state.counters["text_ms"] = Median(text);
    state.counters["program_per_text"] = MedianRatio(program, text);
    state.counters["parts_ms"] = Median(parts);
    state.counters["program_per_parts"] = MedianRatio(program, parts);
    state.counters["parts_per_text"] = MedianRatio(parts, text);
    if (!baselineProgram.isEmpty()) {
        state.counters["baseline_ms"] = Median(baseline);
        state.counters["baseline_per_bare"] = MedianRatio(baseline, bare);
    }
}
BENCHMARK(BM_StartupToFirstPaint)->Iterations(BenchSize(15, 1))->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
