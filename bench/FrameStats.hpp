#pragma once

// Per-frame CPU figures of the frame benchmarks.

#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The value at fraction `p` (0.5 median, 0.99 p99) of `values`; 0 for none.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(std::ceil(p * values.size())) - 1);
    return values[i];
}
