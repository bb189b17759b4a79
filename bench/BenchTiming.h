#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Timing and statistics shared by the server benchmarks.
namespace BenchTiming {

inline double millisSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The value below which `share` of the values lie (nearest rank).
inline double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(share * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median time of `runs` runs of the work, in milliseconds.
inline double medianMillis(int runs, const std::function<void()>& work)
{
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        millis.push_back(millisSince(clock));
    }
    return median(millis);
}

inline double mebibytes(qsizetype bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace BenchTiming
