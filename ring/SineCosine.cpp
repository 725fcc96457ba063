#include "ring/SineCosine.h"

#include <cmath>

namespace {

void oneAtATime(const double* angle, int count, double* cosine, double* sine) {
    for (int k = 0; k < count; ++k) {
        cosine[k] = std::cos(angle[k]);
        sine[k] = std::sin(angle[k]);
    }
}

}  // namespace

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <immintrin.h>

namespace {

// libmvec's four-lane AVX2 functions under their vector ABI names, taken from the library on the
// first call: a process that places no twist never loads it. Both null where the processor lacks
// AVX2 or the C library has no libmvec. Set once, read only from then on.
struct VectorFunctions {
    void* cosine = nullptr;
    void* sine = nullptr;
};

const VectorFunctions& vectorFunctions() {
    static const VectorFunctions functions = [] {
        VectorFunctions f;
        if (!__builtin_cpu_supports("avx2")) return f;
        void* library = dlopen("libmvec.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return f;
        f.cosine = dlsym(library, "_ZGVdN4v_cos");
        f.sine = dlsym(library, "_ZGVdN4v_sin");
        if (f.cosine == nullptr || f.sine == nullptr) f = VectorFunctions();
        return f;
    }();
    return functions;
}

}  // namespace

bool SineCosine::vectorised() { return vectorFunctions().cosine != nullptr; }

namespace {

// Only ever entered where the processor has AVX2.
__attribute__((target("avx2"))) void byFours(const double* angle, int count, double* cosine, double* sine) {
    using Function = __m256d (*)(__m256d);
    const Function cos4 = reinterpret_cast<Function>(vectorFunctions().cosine);
    const Function sin4 = reinterpret_cast<Function>(vectorFunctions().sine);
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d a = _mm256_loadu_pd(angle + k);
        _mm256_storeu_pd(cosine + k, cos4(a));
        _mm256_storeu_pd(sine + k, sin4(a));
    }
    if (k == count) return;
    alignas(32) double a[4] = {0, 0, 0, 0}, c[4], s[4];
    for (int i = k; i < count; ++i) a[i - k] = angle[i];
    _mm256_store_pd(c, cos4(_mm256_load_pd(a)));
    _mm256_store_pd(s, sin4(_mm256_load_pd(a)));
    for (int i = k; i < count; ++i) {
        cosine[i] = c[i - k];
        sine[i] = s[i - k];
    }
}

}  // namespace

void SineCosine::fours(const double* angle, int count, double* cosine, double* sine) {
    if (vectorised())
        byFours(angle, count, cosine, sine);
    else
        oneAtATime(angle, count, cosine, sine);
}

#else

bool SineCosine::vectorised() { return false; }

void SineCosine::fours(const double* angle, int count, double* cosine, double* sine) {
    oneAtATime(angle, count, cosine, sine);
}

#endif
