#pragma once
// Medians for the benchmarks that compare two ways of doing one thing. The
// two run in turn inside one loop and each pair gives its own ratio, so a
// machine that speeds up or slows down over the run moves both sides of a
// pair alike; the median of the pairs' ratios is the figure to quote.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace BenchPairs {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of a[i] / b[i] over the pairs both sides measured.
inline double MedianRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return Median(std::move(ratios));
}

} // namespace BenchPairs
