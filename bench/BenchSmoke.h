#pragma once
// A run that only proves the benchmarks work (scripts/bench-once sets
// ZANDREL_BENCH_SMOKE): every benchmark takes a token size instead of the
// one it measures, a fixed count of passes one pass, and set-up that only
// feeds a figure (a peer's time to compare with) is left out; the run
// measures nothing worth reading, but each benchmark's own checks of its
// result still hold. The same for a benchmark's own minimum time, which the
// run's shorter one does not override, and its fixed iteration count.

#include <QtGlobal>

inline bool IsBenchSmokeRun()
{
    return qEnvironmentVariableIsSet("ZANDREL_BENCH_SMOKE");
}

template <typename T>
T BenchSize(T measured, T smoke)
{
    return IsBenchSmokeRun() ? smoke : measured;
}
