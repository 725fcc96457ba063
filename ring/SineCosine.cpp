#include "ring/SineCosine.h"

#include <cassert>
#include <cmath>

#if defined(TRIVOLUTE_LIBMVEC) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// libmvec's four-lane AVX2 functions, under their vector ABI names (math.h declares them only
// for -ffast-math builds, which this one is not).
extern "C" __m256d _ZGVdN4v_cos(__m256d);
extern "C" __m256d _ZGVdN4v_sin(__m256d);

bool SineCosine::vectorised() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

__attribute__((target("avx2"))) void SineCosine::fours(const double* angle, int count, double* cosine,
                                                       double* sine) {
    assert(vectorised() && "the vector sines and cosines need AVX2");
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d a = _mm256_loadu_pd(angle + k);
        _mm256_storeu_pd(cosine + k, _ZGVdN4v_cos(a));
        _mm256_storeu_pd(sine + k, _ZGVdN4v_sin(a));
    }
    if (k == count) return;
    alignas(32) double a[4] = {0, 0, 0, 0}, c[4], s[4];
    for (int i = k; i < count; ++i) a[i - k] = angle[i];
    _mm256_store_pd(c, _ZGVdN4v_cos(_mm256_load_pd(a)));
    _mm256_store_pd(s, _ZGVdN4v_sin(_mm256_load_pd(a)));
    for (int i = k; i < count; ++i) {
        cosine[i] = c[i - k];
        sine[i] = s[i - k];
    }
}

#else

bool SineCosine::vectorised() { return false; }

void SineCosine::fours(const double* angle, int count, double* cosine, double* sine) {
    for (int k = 0; k < count; ++k) {
        cosine[k] = std::cos(angle[k]);
        sine[k] = std::sin(angle[k]);
    }
}

#endif
