/*
 * Replaces the global operator new and delete and, outside sanitizer builds, the C allocator, so
 * that each request raises an atomic counter before the memory is fetched. The new operators take
 * their memory from std::malloc, so where malloc is replaced too, one new raises both counters.
 * Frees pass through uncounted.
 */
#include "bench/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace allocation_counter {
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};
}  // namespace allocation_counter

using allocation_counter::mallocCalls;
using allocation_counter::newCalls;

// Every operator new goes through here (and on to malloc).
void* operator new(std::size_t size) {
    ++newCalls;
    // A size of zero asks for one byte, because malloc(0) may return null, which the next line
    // would take for exhausted memory.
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
// glibc's own entry points; a replacement that called malloc by its plain name would call itself
// without end.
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
#define COUNTS_MALLOC 1
#endif

bool allocation_counter::countsMalloc() {
#ifdef COUNTS_MALLOC
    return true;
#else
    return false;
#endif
}

