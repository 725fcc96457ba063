#pragma once
// Sines and cosines of runs of angles in double, four at a time through glibc's vector math
// library (libmvec, its AVX2 functions, opened on first use) where the C library has it and the
// processor has AVX2.
// Each result is within libmvec's error bound of the exact value, not always the bits of
// std::cos and std::sin: a caller whose results must be those of the scalar calls checks them
// against differenceBound and takes the scalar calls where the check cannot tell (ShapeModes'
// twist). No state but the functions looked up once.

namespace SineCosine {

// Whether fours() takes the vector functions: false in a build for another system than glibc on
// x86-64 (the web page's), where the C library has no libmvec and on a processor without AVX2.
bool vectorised();

// cosine[k] and sine[k] of angle[k] for k < count: where vectorised(), a run of four at a time
// (the last run padded); elsewhere one at a time by std::cos and std::sin.
void fours(const double* angle, int count, double* cosine, double* sine);

// An upper bound of |fours' cosine - std::cos| and |fours' sine - std::sin| for any angle: both
// results lie in [-1, 1], where a unit in the last place is at most 2^-53; libmvec's functions are
// within 4 of those units of the exact value and glibc's scalar sin and cos within 1, so the two
// differ by at most 5 units, under 2^-50. Taken twice that.
constexpr double differenceBound = 0x1p-49;

}  // namespace SineCosine
