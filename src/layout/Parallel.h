#pragma once
// Work split over a few threads in fixed chunks: each chunk writes only its
// own slots, so the result never depends on the number of threads.
#include <algorithm>
#include <thread>
#include <vector>

namespace layout {

// `wanted` threads, or when 0 as many as the machine has, at most 4.
inline int ThreadCount(int wanted) {
    if (wanted > 0)
        return wanted;
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(machine, 1, 4);
}

// Runs f(begin, end) over [0, n) split among `threads` threads; below
// `serialBelow` items on the calling thread alone (starting threads costs more).
template <class F>
void InParallel(int n, int threads, int serialBelow, F&& f) {
    if (threads <= 1 || n < serialBelow) {
        f(0, n);
        return;
    }
    std::vector<std::thread> workers;
    const int chunk = (n + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&, t] { f(std::min(n, t * chunk), std::min(n, (t + 1) * chunk)); });
    f(0, std::min(n, chunk));
    for (std::thread& w : workers)
        w.join();
}

}  // namespace layout
