#pragma once
// For a straight loop written for the compiler to vectorise: with GCC on x86-64 the function is
// built for AVX-512 and AVX2 beside the plain code, and the widest the processor has is taken at
// run time. Fused multiply-adds stay off in the whole build, so every lane does exactly what the
// plain loop does: the width changes the speed, never the bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TRIVOLUTE_VECTOR_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define TRIVOLUTE_VECTOR_LOOP
#endif
