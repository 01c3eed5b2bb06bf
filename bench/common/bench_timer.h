// Wall-clock timing shared by the Windows benchmarks: the performance counter in seconds, the best
// of a few runs and one timed run. Timed work says whether it did what was asked (its result code,
// the length and type of its result): a failed call gives no figure.
#pragma once
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace bench {

inline double Seconds() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Best time of `runs` runs of `work`; `prepare` runs untimed before each. Nothing when any run
// reported failure.
inline std::optional<double> Best(int runs, const std::function<bool()>& work,
                                  const std::function<void()>& prepare = [] {}) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        double start = Seconds();
        if (!work()) return std::nullopt;
        best = std::min(best, Seconds() - start);
    }
    return best;
}

// Seconds that `work` took, or -1 when it reported failure.
inline double Time(const std::function<bool()>& work) {
    double start = Seconds();
    return work() ? Seconds() - start : -1;
}

}  // namespace bench
