#pragma once
// A run that only proves the benchmarks work (scripts/bench-once sets
// ZANDREL_BENCH_SMOKE): a benchmark whose only size takes seconds takes a
// token size instead, and measures nothing worth reading. The same for a
// benchmark's own minimum time, which the run's shorter one does not
// override.

#include <QtGlobal>

template <typename T>
T BenchSize(T measured, T smoke)
{
    return qEnvironmentVariableIsSet("ZANDREL_BENCH_SMOKE") ? smoke : measured;
}
