#pragma once
// Counts what a piece of code allocates: every operator new, and (outside sanitizer builds,
// which keep their own allocator) every malloc, calloc and realloc, so that the GL driver's
// allocations show too. Linking AllocationCounter.cpp replaces the global allocators.

#include <benchmark/benchmark.h>

#include <atomic>

namespace allocation_counter {
extern std::atomic<long> newCalls;
extern std::atomic<long> mallocCalls;
bool countsMalloc();
}  // namespace allocation_counter

// Read on both sides of each measured call, so that the benchmark library's own bookkeeping
// between iterations does not show.
struct AllocationCount {
    long news = 0, mallocs = 0;

    template <typename F>
    void around(F&& work) {
        const long newBefore = allocation_counter::newCalls.load(std::memory_order_relaxed);
        const long mallocBefore = allocation_counter::mallocCalls.load(std::memory_order_relaxed);
        work();
        news += allocation_counter::newCalls.load(std::memory_order_relaxed) - newBefore;
        mallocs += allocation_counter::mallocCalls.load(std::memory_order_relaxed) - mallocBefore;
    }

    // Counters "new_per_<what>" and, where malloc is counted, "malloc_per_<what>".
    void report(benchmark::State& state, const char* what) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters[std::string("new_per_") + what] = static_cast<double>(news) / iterations;
        if (allocation_counter::countsMalloc()) {
            state.counters[std::string("malloc_per_") + what] = static_cast<double>(mallocs) / iterations;
        }
    }
};
