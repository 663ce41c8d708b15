#pragma once
// A run that only proves the benchmarks work (scripts/bench-once sets
// ZANDREL_BENCH_SMOKE): a benchmark whose only size takes seconds takes a
// token size instead, and measures nothing worth reading.

#include <QtGlobal>

inline int BenchSize(int measured, int smoke)
{
    return qEnvironmentVariableIsSet("ZANDREL_BENCH_SMOKE") ? smoke : measured;
}
