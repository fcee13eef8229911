#pragma once
// Timing helpers shared by the benchmarks: milliseconds of one piece of work, and the
// median of repeated runs (the figure every benchmark reports, robust to a busy machine).
#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

namespace kes::bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

inline double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

} // namespace kes::bench
