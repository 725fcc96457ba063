#include "ring/SweptSolid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/ShapeModes.h"
#include "ring/VectorLoop.h"

namespace {

// The corners placed at a run of sample positions: per corner, one array per coordinate.
struct PlacedCorners {
    int count = 0;
    std::vector<float> x, y, z;  // corner c at position k: [c * count + k]
    float at(const std::vector<float>& v, int corner, int k) const { return v[corner * count + k]; }
};

float sampleStep(int samples) { return static_cast<float>(-2.0 * ofPi / samples); }

// Places every corner at the sample positions u (sample numbers, fractional between samples).
PlacedCorners place(const SweepInput& in, int samples, const std::vector<float>& u) {
    assert(isShapeMode(in.shapeMode) && "the sweep is for a known shape mode");
    const int n = static_cast<int>(u.size());
    const float step = sampleStep(samples);
    std::vector<float> cosTheta(n), sinTheta(n), term(n);
    for (int k = 0; k < n; ++k) {
        const float theta = u[k] * step;
        cosTheta[k] = std::cos(theta);
        sinTheta[k] = std::sin(theta);
    }
    const ShapeSamples shape = {n, u.data(), step, cosTheta.data(), sinTheta.data(), in.ringRadius,
                                in.ringOffsetY, in.waveCycle, in.waveWidth};
    const ShapeMode& mode = shapeModes()[in.shapeMode];
    if (mode.sampleTerms != nullptr) mode.sampleTerms(shape, term.data());
    PlacedCorners placed;
    placed.count = n;
    placed.x.resize(static_cast<std::size_t>(n) * in.cornerCount);
    placed.y.resize(placed.x.size());
    placed.z.resize(placed.x.size());
    for (int c = 0; c < in.cornerCount; ++c) {
        const std::size_t at = static_cast<std::size_t>(c) * n;
        mode.placeCorner(shape, term.data(), in.cornerX[c], in.cornerY[c], &placed.x[at], &placed.y[at],
                         &placed.z[at]);
    }
    return placed;
}

std::vector<float> samplePositions(int samples, int perSample, const float* offsets) {
    std::vector<float> u(static_cast<std::size_t>(samples) * perSample);
    for (int i = 0; i < samples; ++i)
        for (int k = 0; k < perSample; ++k) u[i * perSample + k] = static_cast<float>(i) + offsets[k];
    return u;
}

struct Point {
    double x, y, z;
};

Point pointOf(const PlacedCorners& p, int corner, int k) {
    return {p.at(p.x, corner, k), p.at(p.y, corner, k), p.at(p.z, corner, k)};
}

Point lerp(const Point& a, const Point& b, double s) {
    return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
}

Point sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Squared distance from p to the triangle abc: the closest point by the regions of the
// triangle's vertices, edges and face (Ericson, Real-Time Collision Detection, 5.1.5).
double squaredDistanceToTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    const Point ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    auto squared = [&p](const Point& q) { return dot(sub(p, q), sub(p, q)); };
    if (d1 <= 0 && d2 <= 0) return squared(a);
    const Point bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return squared(b);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return squared(lerp(a, b, d1 / (d1 - d3)));
    const Point cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return squared(c);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return squared(lerp(a, c, d2 / (d2 - d6)));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return squared(lerp(b, c, (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    const double denominator = va + vb + vc;
    if (denominator == 0.0) return std::min({squared(a), squared(b), squared(c)});  // no area: its corners
    const double v = vb / denominator, w = vc / denominator;
    const Point q = {a.x + ab.x * v + ac.x * w, a.y + ab.y * v + ac.y * w, a.z + ab.z * v + ac.z * w};
    return squared(q);
}

Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr double farAway = std::numeric_limits<double>::infinity();

// A segment set up for the points near it.
struct Segment {
    Point from, along;
    double inverseLength2;
    Segment(const Point& a, const Point& b) : from(a), along(sub(b, a)) {
        const double ll = dot(along, along);
        inverseLength2 = ll > 0.0 ? 1.0 / ll : 0.0;
    }
    // The squared distance from p to the segment.
    double squared(const Point& p) const {
        const Point ap = sub(p, from);
        const double t = std::min(1.0, std::max(0.0, dot(ap, along) * inverseLength2));
        const Point off = {ap.x - t * along.x, ap.y - t * along.y, ap.z - t * along.z};
        return dot(off, off);
    }
    bool near(const Point& p, double limit2) const { return squared(p) < limit2; }
};

// One of a quad's triangles set up for the points near it: the dual vectors of its edges from
// its first corner (a point's coordinates along them are those of its foot on the plane) and its
// normal (along which the point's height over the plane is measured). Usable false for a sliver whose corners are
// all but in a line, whose coordinates are too blurred to trust.
struct TriangleFrame {
    Point origin, ev, ew, normal;
    double normal2 = 0;  // the normal's squared length
    bool usable = false;
};

TriangleFrame frameOf(const Point& a, const Point& b, const Point& c) {
    TriangleFrame f;
    f.origin = a;
    const Point ab = sub(b, a), ac = sub(c, a);
    const Point n = cross(ab, ac);
    const double nn = dot(n, n);
    f.usable = nn > 1e-12 * dot(ab, ab) * dot(ac, ac);
    if (!f.usable) return f;
    const double inverse = 1.0 / nn;
    const Point v = cross(ac, n), w = cross(n, ab);
    f.ev = {v.x * inverse, v.y * inverse, v.z * inverse};
    f.ew = {w.x * inverse, w.y * inverse, w.z * inverse};
    f.normal = n;
    f.normal2 = nn;
    return f;
}

// The squared distance from p to its foot on the triangle, or farAway when the foot falls
// outside it (or the triangle is a sliver).
double squaredToFoot(const TriangleFrame& f, const Point& p) {
    if (!f.usable) return farAway;
    const Point ap = sub(p, f.origin);
    const double v = dot(ap, f.ev), w = dot(ap, f.ew);
    if (!(v >= 0.0 && w >= 0.0 && v + w <= 1.0)) return farAway;
    const double h = dot(ap, f.normal);
    return h * h / f.normal2;
}

// The margin on an upper bound of the distance found through a foot or a segment, in squares:
// far above what rounding does to it and to the full measure, so that a point it lets pass (or
// skip) would pass (or not count) when measured in full.
constexpr double upperMargin = 1.0 + 1e-4;

// The corners at the samples and between them, placed once for a sample count and read by the
// estimate, the deviation's check and the sweep alike.
struct Placements {
    int samples = 0;
    PlacedCorners at, quarter, middle, threeQuarters;  // at i, i + 1/4, i + 1/2, i + 3/4
    // The corners at the check's places between the samples, in its order (checkBetween below):
    // the middles, the quarters, the three quarters.
    const PlacedCorners& between(int k) const { return k == 0 ? middle : k == 1 ? quarter : threeQuarters; }
};

PlacedCorners placedAt(const SweepInput& in, int samples, float offset) {
    return place(in, samples, samplePositions(samples, 1, &offset));
}

// The sections at the samples and halfway between them, which the estimate reads.
void placeForEstimate(const SweepInput& in, int samples, Placements& p) {
    p = Placements();
    p.samples = samples;
    p.at = placedAt(in, samples, 0.0f);
    p.middle = placedAt(in, samples, 0.5f);
}

// The quarters too, which the full check reads.
void placeForCheck(const SweepInput& in, Placements& p) {
    if (p.quarter.count == 0) p.quarter = placedAt(in, p.samples, 0.25f);
    if (p.threeQuarters.count == 0) p.threeQuarters = placedAt(in, p.samples, 0.75f);
}

// The quad (ai, bi, aj, bj)'s point at t between the samples and s across the strip: on the
// triangle (ai, bi, aj) while s + t <= 1, else on (bi, bj, aj).
Point quadPoint(const Point& ai, const Point& bi, const Point& aj, const Point& bj, double t, double s) {
    if (s + t <= 1.0)
        return {ai.x + s * (bi.x - ai.x) + t * (aj.x - ai.x), ai.y + s * (bi.y - ai.y) + t * (aj.y - ai.y),
                ai.z + s * (bi.z - ai.z) + t * (aj.z - ai.z)};
    return {bj.x + (1.0 - t) * (bi.x - bj.x) + (1.0 - s) * (aj.x - bj.x),
            bj.y + (1.0 - t) * (bi.y - bj.y) + (1.0 - s) * (aj.y - bj.y),
            bj.z + (1.0 - t) * (bi.z - bj.z) + (1.0 - s) * (aj.z - bj.z)};
}

// The margin on the bound to the quad's point: far above rounding, so what it skips could not
// count.
constexpr double boundMargin = 1.0 + 1e-6;

// The points the check looks at in each quad: between the samples (the halfway points first, as
// they stray the most) and across the strip.
constexpr double checkBetween[] = {0.5, 0.25, 0.75};
constexpr double checkAcross[] = {0.0, 0.25, 0.5, 0.75, 1.0};
constexpr int checkBetweenCount = 3, checkAcrossCount = 5;

// Whether a point of quad (ai, bi, aj, bj) between the samples at t and across at s, on the
// designed section's edge from pa to pb, is within the tolerance as deviationOf measures it (the
// nearer of the quad's two triangles), its squared distance into beyond2 when it is not.
bool pointWithin(const Point& ai, const Point& bi, const Point& aj, const Point& bj, const Point& pa, const Point& pb,
                 double t, double s, double tolerance, double safe2, double& beyond2) {
    const Point designed = lerp(pa, pb, s);
    const Point onQuad = quadPoint(ai, bi, aj, bj, t, s);
    const Point off = sub(designed, onQuad);
    if (dot(off, off) * boundMargin < safe2) return true;
    const double d1 = squaredDistanceToTriangle(designed, ai, bi, aj);
    if (std::sqrt(d1) <= tolerance) return true;
    const double d = std::min(d1, squaredDistanceToTriangle(designed, bi, bj, aj));
    if (std::sqrt(d) <= tolerance) return true;
    beyond2 = d;
    return false;
}

// One strip's corners for the screen below: corner a and corner b at the samples, and both at
// each of the check's places between the samples (float, as placed).
struct StripCorners {
    const float *ax, *ay, *az, *bx, *by, *bz;
    const float *pax[checkBetweenCount], *pay[checkBetweenCount], *paz[checkBetweenCount];
    const float *pbx[checkBetweenCount], *pby[checkBetweenCount], *pbz[checkBetweenCount];
};

// Strip (a, b)'s corners of placed sections; those of the check's places between the samples
// that are not placed (the quarters, for the estimate) are null.
StripCorners stripCorners(const Placements& p, int a, int b) {
    const std::size_t at = static_cast<std::size_t>(a) * p.samples, bt = static_cast<std::size_t>(b) * p.samples;
    auto of = [](const std::vector<float>& v, std::size_t from) { return v.empty() ? nullptr : v.data() + from; };
    StripCorners c;
    c.ax = of(p.at.x, at), c.ay = of(p.at.y, at), c.az = of(p.at.z, at);
    c.bx = of(p.at.x, bt), c.by = of(p.at.y, bt), c.bz = of(p.at.z, bt);
    for (int k = 0; k < checkBetweenCount; ++k) {
        const PlacedCorners& placed = p.between(k);
        c.pax[k] = of(placed.x, at), c.pay[k] = of(placed.y, at), c.paz[k] = of(placed.z, at);
        c.pbx[k] = of(placed.x, bt), c.pby[k] = of(placed.y, bt), c.pbz[k] = of(placed.z, bt);
    }
    return c;
}

// The check's screen of quads 0 to quads - 1 of one strip (quad i between samples i and i + 1):
// bit checkAcrossCount * k + m of flags[i] is set when point (checkBetween[k], checkAcross[m])
// is not let through by a point of the quad's triangles near enough, within the root of limit2:
// its foot on either triangle (by the dual vectors of their edges, the foot's coordinates and
// the height over the plane linear across the strip), or, on a corner's curve, the nearest
// point of that corner's chord. What it finds are points of the triangles, so a point let
// through is no farther from them than that. Written as one straight loop over the quads, with
// no branch, for the compiler to vectorise.
TRIVOLUTE_VECTOR_LOOP
void screenStrip(const StripCorners& c, int quads, double limit2, std::uint32_t* flags) {
    const float* __restrict ax = c.ax;
    const float* __restrict ay = c.ay;
    const float* __restrict az = c.az;
    const float* __restrict bx = c.bx;
    const float* __restrict by = c.by;
    const float* __restrict bz = c.bz;
    for (int i = 0; i < quads; ++i) {
        const double aix = ax[i], aiy = ay[i], aiz = az[i], ajx = ax[i + 1], ajy = ay[i + 1], ajz = az[i + 1];
        const double bix = bx[i], biy = by[i], biz = bz[i], bjx = bx[i + 1], bjy = by[i + 1], bjz = bz[i + 1];
        // The first triangle (ai, bi, aj): edges u = bi - ai, w = aj - ai (corner a's chord).
        const double u1x = bix - aix, u1y = biy - aiy, u1z = biz - aiz;
        const double w1x = ajx - aix, w1y = ajy - aiy, w1z = ajz - aiz;
        const double n1x = u1y * w1z - u1z * w1y, n1y = u1z * w1x - u1x * w1z, n1z = u1x * w1y - u1y * w1x;
        const double nn1 = n1x * n1x + n1y * n1y + n1z * n1z;
        const double uu1 = u1x * u1x + u1y * u1y + u1z * u1z, ww1 = w1x * w1x + w1y * w1y + w1z * w1z;
        const bool usable1 = nn1 > 1e-12 * uu1 * ww1;
        const double inverse1 = 1.0 / nn1;  // unused (masked) when not usable
        const double e1x = (w1y * n1z - w1z * n1y) * inverse1, e1y = (w1z * n1x - w1x * n1z) * inverse1,
                     e1z = (w1x * n1y - w1y * n1x) * inverse1;  // along u
        const double f1x = (n1y * u1z - n1z * u1y) * inverse1, f1y = (n1z * u1x - n1x * u1z) * inverse1,
                     f1z = (n1x * u1y - n1y * u1x) * inverse1;  // along w
        const double chordA = 1.0 / ww1;
        // The second triangle (bi, bj, aj): edges u = bj - bi (corner b's chord), w = aj - bi.
        const double u2x = bjx - bix, u2y = bjy - biy, u2z = bjz - biz;
        const double w2x = ajx - bix, w2y = ajy - biy, w2z = ajz - biz;
        const double n2x = u2y * w2z - u2z * w2y, n2y = u2z * w2x - u2x * w2z, n2z = u2x * w2y - u2y * w2x;
        const double nn2 = n2x * n2x + n2y * n2y + n2z * n2z;
        const double uu2 = u2x * u2x + u2y * u2y + u2z * u2z, ww2 = w2x * w2x + w2y * w2y + w2z * w2z;
        const bool usable2 = nn2 > 1e-12 * uu2 * ww2;
        const double inverse2 = 1.0 / nn2;
        const double e2x = (w2y * n2z - w2z * n2y) * inverse2, e2y = (w2z * n2x - w2x * n2z) * inverse2,
                     e2z = (w2x * n2y - w2y * n2x) * inverse2;
        const double f2x = (n2y * u2z - n2z * u2y) * inverse2, f2y = (n2z * u2x - n2x * u2z) * inverse2,
                     f2z = (n2x * u2y - n2y * u2x) * inverse2;
        const double chordB = 1.0 / uu2;
        const double limit1 = limit2 * nn1, limit2b = limit2 * nn2;
        std::uint32_t flag = 0;
#pragma GCC unroll 3
        for (int k = 0; k < checkBetweenCount; ++k) {
            const double pax = c.pax[k][i], pay = c.pay[k][i], paz = c.paz[k][i];
            const double pbx = c.pbx[k][i], pby = c.pby[k][i], pbz = c.pbz[k][i];
            const double dx = pbx - pax, dy = pby - pay, dz = pbz - paz;  // across the designed strip
            const double r1x = pax - aix, r1y = pay - aiy, r1z = paz - aiz;
            const double r2x = pax - bix, r2y = pay - biy, r2z = paz - biz;
            const double v1 = r1x * e1x + r1y * e1y + r1z * e1z, dv1 = dx * e1x + dy * e1y + dz * e1z;
            const double w1 = r1x * f1x + r1y * f1y + r1z * f1z, dw1 = dx * f1x + dy * f1y + dz * f1z;
            const double h1 = r1x * n1x + r1y * n1y + r1z * n1z, dh1 = dx * n1x + dy * n1y + dz * n1z;
            const double v2 = r2x * e2x + r2y * e2y + r2z * e2z, dv2 = dx * e2x + dy * e2y + dz * e2z;
            const double w2 = r2x * f2x + r2y * f2y + r2z * f2z, dw2 = dx * f2x + dy * f2y + dz * f2z;
            const double h2 = r2x * n2x + r2y * n2y + r2z * n2z, dh2 = dx * n2x + dy * n2y + dz * n2z;
            // Corner a's curve point against its chord, corner b's against its.
            // (Its foot on the chord's line, when that lies on the chord: NaN for a chord of no
            // length, which lets nothing through.)
            const double ta = (r1x * w1x + r1y * w1y + r1z * w1z) * chordA;
            const double oax = r1x - ta * w1x, oay = r1y - ta * w1y, oaz = r1z - ta * w1z;
            const bool nearA = (ta >= 0.0) & (ta <= 1.0) & (oax * oax + oay * oay + oaz * oaz < limit2);
            const double qx = pbx - bix, qy = pby - biy, qz = pbz - biz;
            const double tb = (qx * u2x + qy * u2y + qz * u2z) * chordB;
            const double obx = qx - tb * u2x, oby = qy - tb * u2y, obz = qz - tb * u2z;
            const bool nearB = (tb >= 0.0) & (tb <= 1.0) & (obx * obx + oby * oby + obz * obz < limit2);
#pragma GCC unroll 5
            for (int m = 0; m < checkAcrossCount; ++m) {
                const double s = checkAcross[m];
                const double va = v1 + s * dv1, wa = w1 + s * dw1, ha = h1 + s * dh1;
                const double vb = v2 + s * dv2, wb = w2 + s * dw2, hb = h2 + s * dh2;
                const bool onFirst = usable1 & (va >= 0.0) & (wa >= 0.0) & (va + wa <= 1.0) & (ha * ha < limit1);
                const bool onSecond = usable2 & (vb >= 0.0) & (wb >= 0.0) & (vb + wb <= 1.0) & (hb * hb < limit2b);
                const bool onChord = (m == 0 ? nearA : false) | (m == checkAcrossCount - 1 ? nearB : false);
                const bool through = onFirst | onSecond | onChord;
                flag |= static_cast<std::uint32_t>(!through) << (checkAcrossCount * k + m);
            }
        }
        flags[i] = flag;
    }
}

// Every strip's screen into flags (strip a's quads from a * samples), the last quad of each, which
// closes the ring through sample 0, flagged whole.
void screenStrips(const SweepInput& input, const Placements& p, double limit2, std::vector<std::uint32_t>& flags) {
    const int samples = p.samples;
    flags.resize(static_cast<std::size_t>(input.cornerCount) * samples);
    for (int a = 0; a < input.cornerCount; ++a) {
        std::uint32_t* strip = &flags[static_cast<std::size_t>(a) * samples];
        screenStrip(stripCorners(p, a, (a + 1) % input.cornerCount), samples - 1, limit2, strip);
        strip[samples - 1] = (1u << (checkBetweenCount * checkAcrossCount)) - 1;
    }
}

// The estimate's pass over quads 0 to quads - 1 of strip (a, b), written, like the screen, as one
// straight loop for the compiler to vectorise: into sag2[i] the squared sag across corner a's
// chord between samples i and i + 1, exactly as estimateOf works it out (the same operations in
// the same order), and into centre2[i] a squared distance from the middle of the designed section
// halfway between the samples to a point of the quad's triangles (the foot on either, when it
// falls inside, else the middle of their shared diagonal): no less than the middle's own.
TRIVOLUTE_VECTOR_LOOP
void estimateStrip(const StripCorners& c, int quads, double* sag2, double* centre2) {
    const float* __restrict ax = c.ax;
    const float* __restrict ay = c.ay;
    const float* __restrict az = c.az;
    const float* __restrict bx = c.bx;
    const float* __restrict by = c.by;
    const float* __restrict bz = c.bz;
    const float* __restrict amx = c.pax[0];
    const float* __restrict amy = c.pay[0];
    const float* __restrict amz = c.paz[0];
    const float* __restrict bmx = c.pbx[0];
    const float* __restrict bmy = c.pby[0];
    const float* __restrict bmz = c.pbz[0];
    for (int i = 0; i < quads; ++i) {
        const double aix = ax[i], aiy = ay[i], aiz = az[i], ajx = ax[i + 1], ajy = ay[i + 1], ajz = az[i + 1];
        const double bix = bx[i], biy = by[i], biz = bz[i], bjx = bx[i + 1], bjy = by[i + 1], bjz = bz[i + 1];
        const double pax = amx[i], pay = amy[i], paz = amz[i], pbx = bmx[i], pby = bmy[i], pbz = bmz[i];
        // The sag: sub(am, lerp(ai, aj, 0.5)) across chord = sub(aj, ai).
        const double sx = pax - (aix + 0.5 * (ajx - aix)), sy = pay - (aiy + 0.5 * (ajy - aiy)),
                     sz = paz - (aiz + 0.5 * (ajz - aiz));
        const double cx = ajx - aix, cy = ajy - aiy, cz = ajz - aiz;
        const double chord2 = cx * cx + cy * cy + cz * cz;
        // (A chord of no length gives NaN here, which estimateOf works out again as it does the
        // last quad.)
        const double along = (sx * cx + sy * cy + sz * cz) / chord2;
        const double qx = sx - along * cx, qy = sy - along * cy, qz = sz - along * cz;
        sag2[i] = qx * qx + qy * qy + qz * qz;
        // The middle: lerp(am, bm, 0.5).
        const double mx = pax + 0.5 * (pbx - pax), my = pay + 0.5 * (pby - pay), mz = paz + 0.5 * (pbz - paz);
        const double dx = mx - (bix + 0.5 * (ajx - bix)), dy = my - (biy + 0.5 * (ajy - biy)),
                     dz = mz - (biz + 0.5 * (ajz - biz));
        const double diagonal2 = dx * dx + dy * dy + dz * dz;
        // Its foot on the first triangle (ai, bi, aj) and on the second (bi, bj, aj), as the
        // screen finds feet.
        const double u1x = bix - aix, u1y = biy - aiy, u1z = biz - aiz;
        const double n1x = u1y * cz - u1z * cy, n1y = u1z * cx - u1x * cz, n1z = u1x * cy - u1y * cx;
        const double nn1 = n1x * n1x + n1y * n1y + n1z * n1z;
        const bool usable1 = nn1 > 1e-12 * (u1x * u1x + u1y * u1y + u1z * u1z) * chord2;
        const double inverse1 = 1.0 / nn1;
        const double r1x = mx - aix, r1y = my - aiy, r1z = mz - aiz;
        const double v1 = (r1x * (cy * n1z - cz * n1y) + r1y * (cz * n1x - cx * n1z) + r1z * (cx * n1y - cy * n1x)) * inverse1;
        const double w1 = (r1x * (n1y * u1z - n1z * u1y) + r1y * (n1z * u1x - n1x * u1z) + r1z * (n1x * u1y - n1y * u1x)) * inverse1;
        const double h1 = r1x * n1x + r1y * n1y + r1z * n1z;
        const bool on1 = usable1 & (v1 >= 0.0) & (w1 >= 0.0) & (v1 + w1 <= 1.0);
        const double u2x = bjx - bix, u2y = bjy - biy, u2z = bjz - biz;
        const double w2x = ajx - bix, w2y = ajy - biy, w2z = ajz - biz;
        const double n2x = u2y * w2z - u2z * w2y, n2y = u2z * w2x - u2x * w2z, n2z = u2x * w2y - u2y * w2x;
        const double nn2 = n2x * n2x + n2y * n2y + n2z * n2z;
        const bool usable2 =
            nn2 > 1e-12 * (u2x * u2x + u2y * u2y + u2z * u2z) * (w2x * w2x + w2y * w2y + w2z * w2z);
        const double inverse2 = 1.0 / nn2;
        const double r2x = mx - bix, r2y = my - biy, r2z = mz - biz;
        const double v2 =
            (r2x * (w2y * n2z - w2z * n2y) + r2y * (w2z * n2x - w2x * n2z) + r2z * (w2x * n2y - w2y * n2x)) * inverse2;
        const double w2 =
            (r2x * (n2y * u2z - n2z * u2y) + r2y * (n2z * u2x - n2x * u2z) + r2z * (n2x * u2y - n2y * u2x)) * inverse2;
        const double h2 = r2x * n2x + r2y * n2y + r2z * n2z;
        const bool on2 = usable2 & (v2 >= 0.0) & (w2 >= 0.0) & (v2 + w2 <= 1.0);
        const double foot1 = h1 * h1 * inverse1 + (on1 ? 0.0 : farAway);
        const double foot2 = h2 * h2 * inverse2 + (on2 ? 0.0 : farAway);
        const double foot = foot1 < foot2 ? foot1 : foot2;
        centre2[i] = foot < diagonal2 ? foot : diagonal2;
    }
}

// SweptSolid::estimate on placed sections.
// centre2, when given, gets the largest squared distance of the strips' middles that it measured
// (0 for none): points that deviationOf measures the same way (its halfway points across the
// middle of each strip), so the deviation at this count is no less. worstQuads, when given,
// gets for each strip a the quads (sample i to i + 1) where its sag strays most ([2a]) and where
// its middle may stray most ([2a + 1]).
double estimateOf(const SweepInput& input, const Placements& p, double* centre2 = nullptr,
                  std::vector<int>* worstQuads = nullptr) {
    // From the corners halfway between the samples alone: the sag of each corner's chord (its
    // middle against the curve's middle, across the chord), and how far the middle of each
    // strip's designed section lies from the quad's two triangles. The sags first, all of them
    // (cheap, and most often the worst); then a middle is measured only where a point of the
    // triangles near it is not nearer than the worst so far, as otherwise the triangles cannot
    // be farther.
    const int samples = p.samples, corners = input.cornerCount;
    std::vector<double> sag2(static_cast<std::size_t>(corners) * samples), near2(sag2.size());
    for (int a = 0; a < corners; ++a) {
        const int b = (a + 1) % corners;
        const std::size_t strip = static_cast<std::size_t>(a) * samples;
        // The last quad, through sample 0, as the loop would have it, its middle always measured.
        estimateStrip(stripCorners(p, a, b), samples - 1, &sag2[strip], &near2[strip]);
        near2[strip + samples - 1] = farAway;
        for (int i = 0; i < samples; ++i) {
            if (i < samples - 1 && !std::isnan(sag2[strip + i])) continue;
            const int j = (i + 1) % samples;
            const Point ai = pointOf(p.at, a, i), aj = pointOf(p.at, a, j), am = pointOf(p.middle, a, i);
            const Point sag = sub(am, lerp(ai, aj, 0.5)), chord = sub(aj, ai);
            const double chord2 = dot(chord, chord), along = chord2 > 0.0 ? dot(sag, chord) / chord2 : 0.0;
            const Point across = {sag.x - along * chord.x, sag.y - along * chord.y, sag.z - along * chord.z};
            sag2[strip + i] = dot(across, across);
        }
    }
    double worst2 = 0.0, worstCentre2 = 0.0;
    for (const double sag : sag2) worst2 = std::max(worst2, sag);
    if (worstQuads != nullptr) {
        worstQuads->assign(2 * static_cast<std::size_t>(corners), 0);
        for (int a = 0; a < corners; ++a) {
            const std::size_t strip = static_cast<std::size_t>(a) * samples;
            double sagMost = -1.0, nearMost = -1.0;
            for (int i = 0; i < samples; ++i) {
                if (sag2[strip + i] > sagMost) sagMost = sag2[strip + i], (*worstQuads)[2 * a] = i;
                if (near2[strip + i] < farAway && near2[strip + i] > nearMost)
                    nearMost = near2[strip + i], (*worstQuads)[2 * a + 1] = i;
            }
        }
    }
    for (int a = 0; a < corners; ++a) {
        const int b = (a + 1) % corners;
        for (int i = 0; i < samples; ++i) {
            if (near2[static_cast<std::size_t>(a) * samples + i] * upperMargin < worst2) continue;
            const int j = (i + 1) % samples;
            const Point ai = pointOf(p.at, a, i), bi = pointOf(p.at, b, i), aj = pointOf(p.at, a, j), bj = pointOf(p.at, b, j);
            const Point centre = lerp(pointOf(p.middle, a, i), pointOf(p.middle, b, i), 0.5);
            const double centreAt2 = std::min(squaredDistanceToTriangle(centre, ai, bi, aj),
                                              squaredDistanceToTriangle(centre, bi, bj, aj));
            worst2 = std::max(worst2, centreAt2);
            worstCentre2 = std::max(worstCentre2, centreAt2);
        }
    }
    if (centre2 != nullptr) *centre2 = worstCentre2;
    return std::sqrt(worst2);
}

// The points of the designed surface that the deviation measures: between samples i and i + 1
// the designed surface of strip (a, b) is the section's straight edge from corner a to corner b
// at every angle; the file has the two triangles of the quad. Points of the surface between the
// samples, on the corners' curves and across the strip, are measured to those two triangles: the
// nearest part of the file is no farther. A quad strays most at its middle: halfway between the
// samples, on the corners' curves (the chord's sag) and halfway across (the fold of its
// diagonal); the quarters between the samples are looked at too, and the quarters across.
//
// Each point is handed to judge(squaredBound, first, second, upper): squaredBound is the squared
// distance to the quad's point at the same place between the samples and across, which lies on
// one of its triangles, so the point's distance to the file is no more than that (a margin far
// above rounding is kept by the callers); first() and second() give the squared distances to the
// quad's two triangles, worked out only when called; upper(below) is a tighter bound of the same
// kind that costs a little more than squaredBound and much less than first() (callers keep
// upperMargin on it). judge returns false to stop.
// flags, when given, holds each strip's screen (screenStrip, strip a's quads from a * samples):
// only the points it flags are handed to judge.
template <typename Judge>
void measurePoints(const SweepInput& input, const Placements& p, const std::uint32_t* flags, Judge&& judge) {
    const int samples = p.samples;
    // In checkBetween's order: the halfway points go first, as they stray the most.
    for (int k = 0; k < checkBetweenCount; ++k) {
        const double t = checkBetween[k];
        const int screenGroup = checkAcrossCount * k;
        const PlacedCorners& placed = p.between(k);
        for (int a = 0; a < input.cornerCount; ++a) {
            const int b = (a + 1) % input.cornerCount;
            for (int i = 0; i < samples; ++i) {
                const std::uint32_t flag =
                    flags == nullptr ? ~0u : flags[static_cast<std::size_t>(a) * samples + i] >> screenGroup;
                if ((flag & ((1u << checkAcrossCount) - 1)) == 0) continue;
                const int j = (i + 1) % samples;
                const Point ai = pointOf(p.at, a, i), bi = pointOf(p.at, b, i);
                const Point aj = pointOf(p.at, a, j), bj = pointOf(p.at, b, j);
                const Point pa = pointOf(placed, a, i), pb = pointOf(placed, b, i);
                // Set up for the first point of the quad that asks for them.
                bool framed = false;
                TriangleFrame faces[2];
                for (int m = 0; m < checkAcrossCount; ++m) {
                    if ((flag >> m & 1u) == 0) continue;
                    const double s = checkAcross[m];
                    const Point designed = lerp(pa, pb, s);
                    const Point onQuad = quadPoint(ai, bi, aj, bj, t, s);
                    const Point off = sub(designed, onQuad);
                    auto first = [&] { return squaredDistanceToTriangle(designed, ai, bi, aj); };
                    auto second = [&] { return squaredDistanceToTriangle(designed, bi, bj, aj); };
                    // A squared distance from the point to a point of the quad's triangles: its
                    // feet on them and, on a corner's curve, the nearest point of that corner's
                    // edge; the first found below `below`, else the least (farAway for none).
                    auto upper = [&](double below) {
                        if (!framed) {
                            faces[0] = frameOf(ai, bi, aj);
                            faces[1] = frameOf(bi, bj, aj);
                            framed = true;
                        }
                        double best = farAway;
                        if (m == 0) best = Segment(ai, aj).squared(designed);
                        if (m == checkAcrossCount - 1) best = Segment(bi, bj).squared(designed);
                        if (best < below) return best;
                        const bool firstSide = s + t <= 1.0;
                        best = std::min(best, squaredToFoot(faces[firstSide ? 0 : 1], designed));
                        if (best < below) return best;
                        return std::min(best, squaredToFoot(faces[firstSide ? 1 : 0], designed));
                    };
                    if (!judge(dot(off, off), first, second, upper)) return;
                }
            }
        }
    }
}

// SweptSolid::deviation on placed sections (the quarters placed).
// The largest squared distance, as deviationOf measures it, of every point of some quads: of
// each strip's worst quads as the estimate found them (worstQuads, see estimateOf) and their
// neighbours, and of a few quads of every strip spread round the ring. What the largest of all
// the points is no less than, to start deviationOf from: near it, as a strip's worst points lie
// near where its sag or its middle strays most.
double seedOf(const SweepInput& input, const Placements& p, const std::vector<int>& worstQuads) {
    const int samples = p.samples, corners = input.cornerCount, spread = 8;
    double worst2 = 0.0;
    auto measureQuad = [&](int a, int i) {
        i = ((i % samples) + samples) % samples;
        const int b = (a + 1) % corners, j = (i + 1) % samples;
        const Point ai = pointOf(p.at, a, i), bi = pointOf(p.at, b, i);
        const Point aj = pointOf(p.at, a, j), bj = pointOf(p.at, b, j);
        for (int k = 0; k < checkBetweenCount; ++k) {
            const Point pa = pointOf(p.between(k), a, i), pb = pointOf(p.between(k), b, i);
            for (int m = 0; m < checkAcrossCount; ++m) {
                const Point designed = lerp(pa, pb, checkAcross[m]);
                worst2 = std::max(worst2, std::min(squaredDistanceToTriangle(designed, ai, bi, aj),
                                                   squaredDistanceToTriangle(designed, bi, bj, aj)));
            }
        }
    };
    for (int a = 0; a < corners; ++a) {
        for (int q = 0; q < spread; ++q) measureQuad(a, static_cast<int>(static_cast<long long>(samples) * q / spread));
        if (worstQuads.size() != 2 * static_cast<std::size_t>(corners)) continue;
        for (int w = 0; w < 2; ++w)
            for (int d = -1; d <= 1; ++d) measureQuad(a, worstQuads[2 * a + w] + d);
    }
    return worst2;
}

// known2: 0, or the squared distance of one of the points as measured here (the point beyond the
// tolerance that withinOf found), which the largest cannot be under.
double deviationOf(const SweepInput& input, const Placements& p, double known2 = 0.0) {
    // The largest of the points' distances, each the nearer of the quad's two triangles. A point
    // cannot raise it when the bound lies within it, so most points are measured by that bound
    // alone, and the second triangle only when the first is not near enough.
    double worst2 = known2;
    // A point that a point of its quad's triangles lies nearer than that to cannot raise it: the
    // screen sets such points aside at once.
    std::vector<std::uint32_t> flags;
    if (known2 > 0.0) screenStrips(input, p, known2 / upperMargin, flags);
    measurePoints(input, p, flags.empty() ? nullptr : flags.data(), [&worst2](double bound2, auto&& first, auto&& second, auto&& upper) {
        if (bound2 * boundMargin < worst2) return true;
        const double below = worst2 / upperMargin;
        if (upper(below) < below) return true;
        const double d1 = first();
        if (d1 <= worst2) return true;
        worst2 = std::max(worst2, std::min(d1, second()));
        return true;
    });
    return std::sqrt(worst2);
}

// Whether deviationOf would be within the tolerance, stopping at the first point beyond it (its
// squared distance, as deviationOf measures it, into beyond2). The same points, strip by strip:
// the screen lets through each point that a point of the quad's triangles lies near enough to,
// by a margin (upperMargin) far above what rounding does to the screen and to the full measure;
// only the rest are measured as deviationOf measures them. At a count that passes, that is
// hardly any.
bool withinOf(const SweepInput& input, const Placements& p, double tolerance, double* beyond2 = nullptr) {
    // Squared, a little below the tolerance's square: a bound under it has its root under the
    // tolerance whatever the rounding.
    const double safe2 = tolerance * tolerance * (1.0 - 1e-9);
    const int samples = p.samples;
    double found2 = 0.0;
    std::vector<std::uint32_t> flags(samples);
    for (int a = 0; a < input.cornerCount; ++a) {
        const int b = (a + 1) % input.cornerCount;
        // The last quad closes the ring through sample 0: measured in full.
        screenStrip(stripCorners(p, a, b), samples - 1, safe2 / upperMargin, flags.data());
        flags[samples - 1] = (1u << (checkBetweenCount * checkAcrossCount)) - 1;
        for (int i = 0; i < samples; ++i) {
            if (flags[i] == 0) continue;
            const int j = i + 1 < samples ? i + 1 : 0;
            const Point ai = pointOf(p.at, a, i), bi = pointOf(p.at, b, i);
            const Point aj = pointOf(p.at, a, j), bj = pointOf(p.at, b, j);
            for (int k = 0; k < checkBetweenCount; ++k) {
                const Point pa = pointOf(p.between(k), a, i), pb = pointOf(p.between(k), b, i);
                for (int m = 0; m < checkAcrossCount; ++m) {
                    if ((flags[i] >> (checkAcrossCount * k + m) & 1u) == 0) continue;
                    if (pointWithin(ai, bi, aj, bj, pa, pb, checkBetween[k], checkAcross[m], tolerance, safe2, found2))
                        continue;
                    if (beyond2 != nullptr) *beyond2 = found2;
                    return false;
                }
            }
        }
    }
    return true;
}

// The solid of placed sections: sample i's corners are vertices corners * i to corners * i + 2.
RingSolid solidOf(const SweepInput& input, const PlacedCorners& placed, int samples) {
    const int corners = input.cornerCount;
    RingSolid solid;
    solid.samples = samples;
    solid.corners = corners;
    solid.vertices.resize(static_cast<std::size_t>(samples) * corners);
    solid.sampleAngles.resize(samples);
    const float step = sampleStep(samples);
    for (int i = 0; i < samples; ++i) {
        solid.sampleAngles[i] = static_cast<float>(i) * step;
        for (int c = 0; c < corners; ++c)
            solid.vertices[static_cast<std::size_t>(i) * corners + c].set(
                placed.at(placed.x, c, i), placed.at(placed.y, c, i), placed.at(placed.z, c, i));
    }
    SweptSolid::joinSections(solid);
    return solid;
}

// The sample count's search (SweptSolid::samplesFor), leaving the sections of the count it
// returns in kept. found null: only whether a count is within the tolerance is worked out.
int search(const SweepInput& input, double tolerance, double* found, Placements& kept) {
    // The deviation falls as a power of the sample count, between 1 (the fold of quads that are
    // not flat) and 2 (the sag of chords): the estimates at the last two counts tried give the
    // power and the next count to try, a little above where the power says the tolerance is met.
    // A count whose estimate passes is taken when the deviation measured in full passes too.
    const int fewest = SweptSolid::fewestSamples, most = SweptSolid::mostSamples;
    // A count that fails the full check is not taken, and its deviation stands for its estimate
    // in choosing the next count (so only a count that passes is spared the measuring).
    Placements p;
    // What the estimate at p's count measured of the points deviationOf measures (0: none).
    double centre2 = 0.0;
    std::vector<int> worstQuads;
    auto estimateAt = [&](int n) {
        placeForEstimate(input, n, p);
        return estimateOf(input, p, &centre2, &worstQuads);
    };
    auto accept = [&](int n, double& e) {
        placeForCheck(input, p);
        double beyond2 = 0.0;
        if (found == nullptr && n < most && withinOf(input, p, tolerance, &beyond2)) {
            kept = std::move(p);
            return true;
        }
        e = deviationOf(input, p, std::max({beyond2, centre2, seedOf(input, p, worstQuads)}));
        if (e > tolerance && n < most) return false;
        if (found != nullptr) *found = e;
        kept = std::move(p);
        return true;
    };
    double n1 = fewest, e1 = estimateAt(fewest);
    if (e1 <= tolerance && accept(fewest, e1)) return fewest;
    double n2 = 2.0 * fewest, e2 = estimateAt(2 * fewest);
    for (int round = 0; round < 40; ++round) {
        double power = 2.0;
        if (e1 > 0.0 && e2 > 0.0 && e1 != e2) power = std::log(e1 / e2) / std::log(n2 / n1);
        power = std::min(2.2, std::max(0.8, power));
        const double wanted = e2 > 0.0 ? n2 * std::pow(e2 / tolerance, 1.0 / power) * 1.02 : n2;
        int n = static_cast<int>(std::min<double>(most, std::max<double>(fewest + 1, std::ceil(wanted))));
        if (n == static_cast<int>(n2)) n = std::min(most, static_cast<int>(n2 * 1.05) + 1);
        double e = estimateAt(n);
        if ((e <= tolerance || n == most) && accept(n, e)) return n;
        n1 = n2;
        e1 = e2;
        n2 = n;
        e2 = e;
    }
    placeForEstimate(input, most, p);
    centre2 = 0.0;
    worstQuads.clear();
    double e = 0;
    accept(most, e);
    return most;
}

}  // namespace

RingSolid SweptSolid::sweep(const SweepInput& input, int samples) {
    assert(samples >= 3 && input.cornerCount >= 3 && "a solid needs three samples and three corners");
    return solidOf(input, placedAt(input, samples, 0.0f), samples);
}

void SweptSolid::joinSections(RingSolid& solid) {
    // Strip s joins corners s and s + 1; with the section clockwise, (a_i, b_i, a_i+1) and
    // (b_i, b_i+1, a_i+1) run counter-clockwise seen from outside.
    const int samples = solid.samples, corners = solid.corners;
    solid.triangles.clear();
    solid.triangles.reserve(static_cast<std::size_t>(2) * samples * corners);
    auto vertex = [&](int sample, int corner) {
        return static_cast<std::uint32_t>((sample % samples) * corners + corner);
    };
    for (int s = 0; s < corners; ++s) {
        const int a = s, b = (s + 1) % corners;
        for (int i = 0; i < samples; ++i) {
            solid.triangles.push_back({vertex(i, a), vertex(i, b), vertex(i + 1, a)});
            solid.triangles.push_back({vertex(i, b), vertex(i + 1, b), vertex(i + 1, a)});
        }
    }
}

double SweptSolid::deviation(const SweepInput& input, int samples) {
    Placements p;
    placeForEstimate(input, samples, p);
    placeForCheck(input, p);
    // Started from the estimate's strip middles and its worst quad, as the search has them.
    double centre2 = 0.0;
    std::vector<int> worstQuads;
    estimateOf(input, p, &centre2, &worstQuads);
    return deviationOf(input, p, std::max(centre2, seedOf(input, p, worstQuads)));
}

double SweptSolid::estimate(const SweepInput& input, int samples) {
    Placements p;
    placeForEstimate(input, samples, p);
    return estimateOf(input, p);
}

int SweptSolid::samplesFor(const SweepInput& input, double tolerance, double* found) {
    Placements kept;
    return search(input, tolerance, found, kept);
}

RingSolid SweptSolid::sweepWithin(const SweepInput& input, double tolerance, bool measured) {
    double deviationFound = std::numeric_limits<double>::quiet_NaN();
    Placements kept;
    const int samples = search(input, tolerance, measured ? &deviationFound : nullptr, kept);
    RingSolid solid = solidOf(input, kept.at, samples);
    solid.tolerance = tolerance;
    solid.deviation = deviationFound;
    return solid;
}
