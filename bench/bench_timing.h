// Timing of the benchmarks: one piece of work timed, and the best of several rounds.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

namespace zorv::bench {

// Seconds the work took, by the performance counter.
inline double seconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    work();
    ::QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best time of the rounds after one warm-up round.
inline double best(const std::function<void()>& work, int rounds = 5) {
    work();
    double fastest = 1e30;
    for (int round = 0; round < rounds; ++round) fastest = std::min(fastest, seconds(work));
    return fastest;
}

}  // namespace zorv::bench
