// The ring rebuild: sweep and normals alone, and with the three strips' uploads in a real GL
// context (run under xvfb-run). A counting allocator shows that a rebuild allocates nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "kit/ofGL.h"
#include "kit/ofStandaloneWindow.h"
#include "ring/My3DObject.h"

namespace {
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};
}  // namespace

// Every operator new goes through here (and on to malloc).
void* operator new(std::size_t size) {
    ++newCalls;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++newCalls;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The C allocator as well, so that the GL driver's allocations show too. Sanitizer builds keep
// their own malloc.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    ++mallocCalls;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++mallocCalls;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++mallocCalls;
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}
#define RING_BENCH_COUNTS_MALLOC 1
#endif

namespace {

// 1 January 2000, Mercury, Venus, Earth at scale 10, clockwise.
float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

// Counts what one rebuild allocates, read on both sides of the call so that the benchmark
// library's own bookkeeping between iterations does not show.
struct AllocationCount {
    long news = 0, mallocs = 0;
    template <typename F>
    void around(F&& rebuild) {
        const long newBefore = newCalls.load(std::memory_order_relaxed);
        const long mallocBefore = mallocCalls.load(std::memory_order_relaxed);
        rebuild();
        news += newCalls.load(std::memory_order_relaxed) - newBefore;
        mallocs += mallocCalls.load(std::memory_order_relaxed) - mallocBefore;
    }
    void report(benchmark::State& state) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["new_per_rebuild"] = static_cast<double>(news) / iterations;
#ifdef RING_BENCH_COUNTS_MALLOC
        state.counters["malloc_per_rebuild"] = static_cast<double>(mallocs) / iterations;
#endif
    }
};

// Arg: shape mode.
void BM_RingSweepAndNormals(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto ring = std::make_unique<My3DObject>();
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { ring->rebuild(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f, false); });
        benchmark::DoNotOptimize(ring->normals[2][257]);
        benchmark::ClobberMemory();
    }
    count.report(state);
}

// With --benchmark_repetitions, the fastest run: the least disturbed figure on a busy machine.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_RingSweepAndNormals)
    ->DenseRange(0, 4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

ofStandaloneWindow* glWindow() {
    static ofStandaloneWindow* window = std::getenv("DISPLAY") ? new ofStandaloneWindow(64, 64) : nullptr;
    return window;
}

// The rebuild as the application runs it, uploads included. Arg: shape mode. The malloc count
// here is the GL driver's: each buffer upload gives the buffer new storage.
void BM_RingInitWithUploads(benchmark::State& state) {
    if (glWindow() == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    auto ring = std::make_unique<My3DObject>();
    ring->init(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f);  // creates the buffers
    glFinish();
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { ring->init(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f); });
        benchmark::ClobberMemory();
    }
    glFinish();
    count.report(state);
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("GL error during the uploads");
}
BENCHMARK(BM_RingInitWithUploads)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
