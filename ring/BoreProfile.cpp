/*
 * Works out the cross-section of a ring with a bore, in the plane of distance from the axis (rho)
 * and height (h). BoredSweep takes the roles and the profile count once and hands the same values
 * to section for each sample, which keeps the corners' order and number alike round the ring.
 * There the bore's corners and the triangle's go into one list, a convex hull is drawn round them,
 * and the output corners are placed by that outline. Nothing is kept between calls.
 */
#include "ring/BoreProfile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

struct P {
    double rho, h;
};

// Positive when o, a, b turn counter-clockwise, zero when they lie in line or two of them
// coincide; hull drops a point on zero, so duplicates go too.
double crossZ(const P& o, const P& a, const P& b) {
    return (a.rho - o.rho) * (b.h - o.h) - (a.h - o.h) * (b.rho - o.rho);
}

// Andrew's monotone chain: the convex hull, counter-clockwise, without collinear points.
std::vector<P> hull(std::vector<P> points) {
    std::sort(points.begin(), points.end(),
              [](const P& a, const P& b) { return a.rho < b.rho || (a.rho == b.rho && a.h < b.h); });
    std::vector<P> out(2 * points.size());
    std::size_t k = 0;
    for (const P& p : points) {
        while (k >= 2 && crossZ(out[k - 2], out[k - 1], p) <= 0) --k;
        out[k++] = p;
    }
    // The way back starts above t, so it cannot pop corners the first pass settled.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        const P& p = points[i];
        while (k >= t && crossZ(out[k - 2], out[k - 1], p) <= 0) --k;
        out[k++] = p;
    }
    // The second pass ends on the point the first began with; that repeat is cut off.
    out.resize(k > 1 ? k - 1 : k);
    return out;
}

// Where the outline crosses height h: its least and greatest distance from the axis there.
void across(const std::vector<P>& outline, double h, double& left, double& right) {
    // If no edge reaches h, both stay infinite, which section tests for with isfinite.
    left = std::numeric_limits<double>::infinity();
    right = -left;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const P& a = outline[i];
        const P& b = outline[(i + 1) % outline.size()];
        const double lo = std::min(a.h, b.h), hi = std::max(a.h, b.h);
        if (h < lo || h > hi) continue;
        double rho;
        // A level edge has no single crossing and would divide by zero below, so both its ends
        // count.
        if (hi == lo) {
            left = std::min({left, a.rho, b.rho});
            right = std::max({right, a.rho, b.rho});
            continue;
        }
        rho = a.rho + (b.rho - a.rho) * (h - a.h) / (b.h - a.h);
        left = std::min(left, rho);
        right = std::max(right, rho);
    }
}

// The comfort dome as a circular arc: its radius for a chord (the bore's height) and a sagitta
// (the dome), both mm.
double arcRadius(double chord, double dome) { return (chord * chord / 4 + dome * dome) / (2 * dome); }

// A row a kind, in the kinds' order.
struct KindNames {
    const char* panel;
    const char* option;
};
constexpr KindNames kindNames[BoreProfile::kindCount] = {
    {"as drawn", "as-drawn"}, {"flat", "flat"}, {"comfort", "comfort"}};

}  // namespace

// -1 gives asDrawn and 7 gives comfort; the name lookups go through here too, so their table index
// stays in range.
BoreProfile::Kind BoreProfile::kindOf(int number) {
    return static_cast<Kind>(std::min(std::max(number, 0), kindCount - 1));
}

const char* BoreProfile::panelName(Kind kind) {
    return kindNames[static_cast<int>(kindOf(static_cast<int>(kind)))].panel;
}

const char* BoreProfile::optionName(Kind kind) {
    return kindNames[static_cast<int>(kindOf(static_cast<int>(kind)))].option;
}

int BoreProfile::profileCorners(const Shape& shape, double lowest, double highest, double tolerance) {
    if (shape.kind != Kind::comfort) return 2;
    assert(shape.dome > 0 && tolerance > 0 && "a comfort bore is domed, within a tolerance");
    // Three corners at least, so that one falls on the crown.
    int most = 3;
    for (double band : {lowest, highest}) {
        // The floor keeps the chord positive for a band thinner than its two insets.
        const double chord = std::max(band - 2 * endInset, 1e-6);
        const double r = arcRadius(chord, shape.dome);
        const double halfAngle = std::asin(std::min(1.0, chord / 2 / r));
        // A chord of the arc spanning angle a strays r (1 - cos(a / 2)) from it.
        const double step = 2 * std::acos(std::max(-1.0, 1 - tolerance / r));
        // Chord 6, dome 0.3 and tolerance 0.01 give r = 15.15, an arc of 0.399 rad and steps of
        // 0.0727: six chords, seven corners.
        most = std::max(most, static_cast<int>(std::ceil(2 * halfAngle / step)) + 1);
    }
    return most;
}

// With radius 8, dome 0.3 and a band from 0 to 6.002, this gives 8 at height 3.001 and 8.3 at
// 0.001 and 6.001.
double BoreProfile::profileRadius(const Shape& shape, double radius, double bottom, double top, double h) {
    if (shape.kind != Kind::comfort) return radius;
    const double lo = bottom + endInset, hi = top - endInset;
    const double r = arcRadius(hi - lo, shape.dome);
    const double off = h - (lo + hi) / 2;
    return radius + r - std::sqrt(std::max(0.0, r * r - off * off));
}

BoreProfile::Roles BoreProfile::roles(const double rho[3], const double h[3]) {
    // Of two corners at one height the one nearer the axis is the top (or the bottom): the other
    // then follows it on the outer side.
    auto higher = [&](int a, int b) { return h[a] > h[b] || (h[a] == h[b] && rho[a] < rho[b]); };
    auto lower = [&](int a, int b) { return h[a] < h[b] || (h[a] == h[b] && rho[a] < rho[b]); };
    Roles r;
    r.top = 0;
    r.bottom = 0;
    for (int c = 1; c < 3; ++c) {
        if (higher(c, r.top)) r.top = c;
        if (lower(c, r.bottom)) r.bottom = c;
    }
    if (r.bottom == r.top) r.bottom = (r.top + 1) % 3;  // three corners at one height: no triangle
    // The three indices sum to 3, so top 0 and bottom 2 leave 1.
    r.middle = 3 - r.top - r.bottom;
    return r;
}

// Must match what section writes, as callers size their arrays by it: a flat bore gives 5 corners,
// or 3 with both ends left out.
int BoreProfile::sectionCorners(int profile, const Ends& ends) {
    return profile + 3 - (ends.top ? 1 : 0) - (ends.bottom ? 1 : 0);
}

void BoreProfile::section(const double rho[3], const double h[3], const Roles& roles, const Shape& shape,
                          double vertexRadius, int profile, const Ends& ends, double* outRho, double* outH) {
    assert(shape.kind != Kind::asDrawn && profile >= 2 && "a bore has a profile of two corners or more");
    const int top = roles.top, middle = roles.middle, bottom = roles.bottom;
    const double lo = h[bottom] + endInset, hi = h[top] - endInset;

    std::vector<P> points;
    points.reserve(static_cast<std::size_t>(profile) + 3);
    for (int k = 0; k < profile; ++k) {
        const double hk = lo + (hi - lo) * k / (profile - 1);
        if (shape.kind == Kind::comfort) {
            // Evenly in angle along the arc, so its chords stray alike.
            const double r = arcRadius(hi - lo, shape.dome);
            const double half = std::asin(std::min(1.0, (hi - lo) / 2 / r));
            const double a = -half + 2 * half * k / (profile - 1);
            points.push_back({vertexRadius + r - r * std::cos(a), (lo + hi) / 2 + r * std::sin(a)});
        } else {
            points.push_back({vertexRadius, hk});
        }
    }
    for (int c : {top, middle, bottom}) points.push_back({rho[c], h[c]});

    // hull sorts its own copy, so points still begins with the bore's corners from the bottom up,
    // as the loop below needs.
    const std::vector<P> outline = hull(points);
    double left, right;
    int w = 0;
    for (int k = 0; k < profile; ++k) {
        // An end left out here has still helped to shape the outline.
        if ((k == 0 && ends.bottom) || (k == profile - 1 && ends.top)) continue;
        across(outline, points[k].h, left, right);
        outRho[w] = std::isfinite(left) ? left : points[k].rho;
        outH[w] = points[k].h;
        ++w;
    }
    outRho[w] = rho[top];
    outH[w] = h[top];
    // The middle corner takes the outer crossing, where the bore's corners took the inner one.
    across(outline, h[middle], left, right);
    outRho[w + 1] = std::isfinite(right) ? right : rho[middle];
    outH[w + 1] = h[middle];
    outRho[w + 2] = rho[bottom];
    outH[w + 2] = h[bottom];
}
