#pragma once
// The ring's solid for a file: the section swept round the axis through the shape modes' table,
// like the screen's ring, but at as many samples as it takes for the triangles to stay within a
// tolerance of the surface the design describes (the section's corners on their closed-form
// curves, the straight edges between them), seam included. Millimetres, the axis y; no GL.

#include "ring/RingSolid.h"

// One sweep's inputs: the shape and the section, corners clockwise (x radial, y height).
struct SweepInput {
    int shapeMode = 0;
    float ringRadius = 0, ringOffsetY = 0;  // millimetres
    float waveCycle = 0, waveWidth = 0;
    int cornerCount = 0;
    const float* cornerX = nullptr;
    const float* cornerY = nullptr;
};

class SweptSolid {
public:
    static constexpr double defaultTolerance = 0.005;  // mm
    static constexpr double finestTolerance = 0.001;   // mm: below this float coordinates blur it
    static constexpr double coarsestTolerance = 0.1;   // mm
    // Never coarser than the screen's ring, never so fine that one file outgrows memory (about
    // 3 million triangles, a 150 MB STL): a design that needs more gets this many, and its
    // deviation says how far the file then strays.
    static constexpr int fewestSamples = 128;
    static constexpr int mostSamples = 1 << 19;

    // The section swept at `samples` samples evenly round the ring, welded and closed: corner c of
    // sample i is vertex corners * i + c. The shape mode must be known.
    static RingSolid sweep(const SweepInput& input, int samples);
    // The triangles of a solid whose vertices are its sections' corners, sample after sample
    // (samples and corners set): every strip between neighbouring corners, closed round the ring.
    static void joinSections(RingSolid& solid);
    // The largest distance between the triangles of sweep(input, samples) and the designed
    // surface, from the surface's closed form at points between the samples.
    static double deviation(const SweepInput& input, int samples);
    // A sample count that keeps the deviation within tolerance, not far above the fewest that
    // do (half as many would not), and the deviation it gives into found. Without found only
    // whether a count is within the tolerance is worked out, which is much less work than how
    // far it strays; the count is the same.
    static int samplesFor(const SweepInput& input, double tolerance, double* found = nullptr);
    // sweep at samplesFor, with tolerance and deviation recorded in the solid; unmeasured
    // (measured false), the solid's deviation is NaN: for a solid whose sample count and
    // vertices are wanted, not how far it strays.
    static RingSolid sweepWithin(const SweepInput& input, double tolerance, bool measured = true);

private:
    // What deviation would say, from a few points of each quad with no search for the nearest
    // triangle: to choose the sample count by.
    static double estimate(const SweepInput& input, int samples);
};
