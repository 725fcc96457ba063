#include "ring/CylinderGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

using solid::Point;

namespace {

using Box = CylinderGrid::Box;

// Least distance from the origin to the triangle of the plane (x, z) with these corners.
double distanceToOrigin2d(const double px[3], const double pz[3]) {
    const double area = (px[1] - px[0]) * (pz[2] - pz[0]) - (px[2] - px[0]) * (pz[1] - pz[0]);
    if (area != 0) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            const double side = (px[j] - px[k]) * (0 - pz[k]) - (pz[j] - pz[k]) * (0 - px[k]);
            if (side * area < 0) inside = false;
        }
        if (inside) return 0;
    }
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        const double ex = px[j] - px[k], ez = pz[j] - pz[k];
        const double e2 = ex * ex + ez * ez;
        const double t = std::clamp(e2 > 0 ? -(px[k] * ex + pz[k] * ez) / e2 : 0.0, 0.0, 1.0);
        const double qx = px[k] + t * ex, qz = pz[k] + t * ez;
        best = std::min(best, qx * qx + qz * qz);
    }
    // The root of the least square: the least root, the root being rounded monotonically.
    return std::sqrt(best);
}

// The box of a facet from its corners: x, z and y in millimetres, and each corner's angle
// (atan2(z, x)) and distance from the axis (sqrt(x^2 + z^2)).
Box boxOf(const double px[3], const double pz[3], const double py[3], const double angle[3],
          const double radius[3], double tolerance) {
    Box box{};
    box.yLo = box.yHi = py[0];
    box.rHi = 0;
    for (int k = 0; k < 3; ++k) {
        box.yLo = std::min(box.yLo, py[k]);
        box.yHi = std::max(box.yHi, py[k]);
        box.rHi = std::max(box.rHi, radius[k]);
    }
    box.rLo = distanceToOrigin2d(px, pz);
    if (box.rLo <= tolerance) {
        // Round the axis or on it: every angle.
        box.rLo = 0;
        box.angleLo = -ofPi;
        box.angleHi = 3 * ofPi;
        return box;
    }
    // Seen from the axis the facet spans less than half a turn: its angles are its corners'.
    double lo = 0, hi = 0;
    for (int k = 1; k < 3; ++k) {
        double d = angle[k] - angle[0];
        if (d > ofPi) d -= 2 * ofPi;
        if (d < -ofPi) d += 2 * ofPi;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    box.angleLo = angle[0] + lo;
    box.angleHi = angle[0] + hi;
    if (box.angleLo < -ofPi) {
        box.angleLo += 2 * ofPi;
        box.angleHi += 2 * ofPi;
    }
    return box;
}

// Reorders v.
double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

CylinderGrid::CylinderGrid(const std::vector<Facet>& facets, double tolerance, bool padded, double angleSpans,
                           bool lookups) {
    std::vector<Box> boxes(facets.size());
    for (std::size_t t = 0; t < facets.size(); ++t) {
        const Facet& f = facets[t];
        double px[3], pz[3], py[3], angle[3], radius[3];
        for (int k = 0; k < 3; ++k) {
            px[k] = f[k].x;
            pz[k] = f[k].z;
            py[k] = f[k].y;
            radius[k] = std::sqrt(px[k] * px[k] + pz[k] * pz[k]);
            angle[k] = std::atan2(pz[k], px[k]);
        }
        boxes[t] = boxOf(px, pz, py, angle, radius, tolerance);
    }
    build(boxes, padded, angleSpans, lookups, true);
}

CylinderGrid::CylinderGrid(const std::vector<ofVec3f>& vertices,
                           const std::vector<solid::Triangle>& triangles, double tolerance, bool padded,
                           double angleSpans, bool lookups, bool fileFacets) {
    std::vector<double> angles(vertices.size()), radii(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const double x = vertices[v].x, z = vertices[v].z;
        radii[v] = std::sqrt(x * x + z * z);
        angles[v] = std::atan2(z, x);
    }
    std::vector<Box> boxes(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        double px[3], pz[3], py[3], angle[3], radius[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = triangles[t][k];
            px[k] = vertices[v].x;
            pz[k] = vertices[v].z;
            py[k] = vertices[v].y;
            radius[k] = radii[v];
            angle[k] = angles[v];
        }
        boxes[t] = boxOf(px, pz, py, angle, radius, tolerance);
    }
    build(boxes, padded, angleSpans, lookups, fileFacets);
}

void CylinderGrid::build(const std::vector<Box>& boxes, bool padded, double angleSpans, bool lookups,
                         bool fileFacets) {
    const std::size_t n = boxes.size();
    // A facet flat in one of distance and height (the top of a band, its inner cylinder) is still
    // as large in the other: span holds the larger.
    std::vector<double> angleSpan, span(n);
    angleSpan.reserve(n);
    double yLo = std::numeric_limits<double>::infinity(), yHi = -yLo, rHi = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const Box& b = boxes[t];
        if (b.angleHi - b.angleLo < 2 * ofPi) angleSpan.push_back(b.angleHi - b.angleLo);
        span[t] = std::max(b.rHi - b.rLo, b.yHi - b.yLo);
        yLo = std::min(yLo, b.yLo);
        yHi = std::max(yHi, b.yHi);
        rHi = std::max(rHi, b.rHi);
    }
    const double size = std::max({yHi - yLo, rHi, 1e-3});
    yBase_ = yLo - size;  // room below for padding
    nearAxis_ = size * 1e-2;

    cellAngle_ = std::clamp(angleSpans * median(angleSpan), 2 * ofPi / (1 << 20), 2 * ofPi);
    // One size out from the axis and along it.
    cellR_ = cellY_ = std::max(2 * median(span), size * 1e-5);
    ranges_.resize(n);
    std::int64_t cells = 0;
    for (;;) {
        angleBins_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(2 * ofPi / cellAngle_)));
        cellAngle_ = 2 * ofPi / static_cast<double>(angleBins_);
        rBins_ = yBins_ = 1;
        cells = 0;
        for (std::size_t t = 0; t < n; ++t) {
            Box b = boxes[t];
            if (padded) {
                // Near the axis a walked point's angle turns fast: those facets take every angle.
                if (b.rLo <= 3 * nearAxis_) {
                    b.angleLo = -ofPi;
                    b.angleHi = 3 * ofPi;
                } else {
                    b.angleLo -= cellAngle_ / 2;
                    b.angleHi += cellAngle_ / 2;
                    if (b.angleLo < -ofPi) {
                        b.angleLo += 2 * ofPi;
                        b.angleHi += 2 * ofPi;
                    }
                }
                b.rLo = std::max(0.0, b.rLo - cellR_ / 2);
                b.rHi += cellR_ / 2;
                b.yLo -= cellY_ / 2;
                b.yHi += cellY_ / 2;
            }
            std::int64_t angleLo = 0, angleHi = angleBins_ - 1;
            if (b.angleHi - b.angleLo < 2 * ofPi - cellAngle_) {
                angleLo = std::clamp<std::int64_t>(
                    static_cast<std::int64_t>(std::floor((b.angleLo + ofPi) / cellAngle_)), 0,
                    angleBins_ - 1);
                angleHi = static_cast<std::int64_t>(std::floor((b.angleHi + ofPi) / cellAngle_));
                angleHi = std::max(angleLo, std::min(angleHi, angleLo + angleBins_ - 1));
            }
            const auto rLo = static_cast<std::int64_t>(std::floor(b.rLo / cellR_));
            const auto rHi = static_cast<std::int64_t>(std::floor(b.rHi / cellR_));
            const auto yLo = static_cast<std::int64_t>(std::floor((b.yLo - yBase_) / cellY_));
            const auto yHi = static_cast<std::int64_t>(std::floor((b.yHi - yBase_) / cellY_));
            Range& c = ranges_[t];
            c.angleLo = static_cast<std::int32_t>(angleLo);
            c.angleHi = static_cast<std::int32_t>(angleHi);
            c.rLo = static_cast<std::int32_t>(rLo);
            c.rHi = static_cast<std::int32_t>(rHi);
            c.yLo = static_cast<std::int32_t>(yLo);
            c.yHi = static_cast<std::int32_t>(yHi);
            c.wraps = angleHi >= angleBins_ || (angleLo == 0 && angleHi == angleBins_ - 1);
            rBins_ = std::max(rBins_, rHi + 1);
            yBins_ = std::max(yBins_, yHi + 1);
            cells += (angleHi - angleLo + 1) * (rHi - rLo + 1) * (yHi - yLo + 1);
        }
        // Padding files a facet in at least two cells of each coordinate.
        const std::int64_t cellsPerFacet = padded ? 27 : 8;
        if (cells <= cellsPerFacet * static_cast<std::int64_t>(n) + 4096) break;
        cellAngle_ *= 2;
        cellR_ *= 2;
        cellY_ *= 2;
    }
    // Room above for the points a ray walks past the facets.
    rBins_ += 2;
    yBins_ += static_cast<std::int64_t>(std::ceil(size / cellY_)) + 2;
    if (!fileFacets) return;

    // Filed facet by facet, so that a stable sort by cell alone keeps each cell's facets in order:
    // by cell, then facet, as sorting the pairs would give.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> filed;
    filed.reserve(static_cast<std::size_t>(cells));
    for (std::size_t t = 0; t < n; ++t) {
        const Range& c = ranges_[t];
        for (std::int64_t a = c.angleLo; a <= c.angleHi; ++a)
            for (std::int64_t r = c.rLo; r <= c.rHi; ++r)
                for (std::int64_t y = c.yLo; y <= c.yHi; ++y)
                    filed.emplace_back(key(a % angleBins_, r, y), static_cast<std::uint32_t>(t));
    }
    // A radix sort, eleven bits of the key a pass, as many passes as the largest key needs.
    const std::uint64_t largest = key(angleBins_ - 1, rBins_ - 1, yBins_ - 1);
    constexpr int bits = 11;
    constexpr std::size_t buckets = std::size_t{1} << bits;
    entries_.resize(filed.size());
    std::vector<std::size_t> start(buckets);
    for (int shift = 0; shift == 0 || (shift < 64 && (largest >> shift) != 0); shift += bits) {
        std::fill(start.begin(), start.end(), 0);
        for (const auto& e : filed) ++start[(e.first >> shift) & (buckets - 1)];
        std::size_t at = 0;
        for (std::size_t& s : start) {
            const std::size_t count = s;
            s = at;
            at += count;
        }
        for (const auto& e : filed) entries_[start[(e.first >> shift) & (buckets - 1)]++] = e;
        filed.swap(entries_);
    }
    entries_.swap(filed);
    if (!lookups) return;
    cells_.reserve(entries_.size() / 4 + 1);
    for (std::size_t begin = 0; begin < entries_.size();) {
        std::size_t end = begin;
        while (end < entries_.size() && entries_[end].first == entries_[begin].first) ++end;
        cells_.emplace(entries_[begin].first, std::make_pair(begin, end));
        begin = end;
    }
}

std::uint64_t CylinderGrid::key(std::int64_t angleBin, std::int64_t rBin, std::int64_t yBin) const {
    return (static_cast<std::uint64_t>(angleBin) * static_cast<std::uint64_t>(rBins_) +
            static_cast<std::uint64_t>(rBin)) *
               static_cast<std::uint64_t>(yBins_) +
           static_cast<std::uint64_t>(yBin);
}

std::uint64_t CylinderGrid::keyAt(const Point& p) const {
    const double r = std::sqrt(p.x * p.x + p.z * p.z);
    const auto rBin = static_cast<std::int64_t>(std::floor(r / cellR_));
    const auto yBin = static_cast<std::int64_t>(std::floor((p.y - yBase_) / cellY_));
    if (rBin < 0 || rBin >= rBins_ || yBin < 0 || yBin >= yBins_) return noCell;
    auto angleBin = static_cast<std::int64_t>(std::floor((std::atan2(p.z, p.x) + ofPi) / cellAngle_));
    angleBin = std::clamp<std::int64_t>(angleBin, 0, angleBins_ - 1);
    return key(angleBin, rBin, yBin);
}

std::pair<std::size_t, std::size_t> CylinderGrid::cell(std::uint64_t k) const {
    const auto found = cells_.find(k);
    return found == cells_.end() ? std::pair<std::size_t, std::size_t>{0, 0} : found->second;
}

double CylinderGrid::exitOf(const Point& p, const Point& d) const {
    double exit = std::numeric_limits<double>::infinity();
    auto take = [&exit](double s) {
        if (s > 0 && s < exit) exit = s;
    };
    // Height.
    const double yBin = std::floor((p.y - yBase_) / cellY_);
    if (d.y != 0) {
        take((yBase_ + yBin * cellY_ - p.y) / d.y);
        take((yBase_ + (yBin + 1) * cellY_ - p.y) / d.y);
    }
    // Distance from the axis: |(p + s d) in x, z| = R.
    const double a = d.x * d.x + d.z * d.z, b = 2 * (p.x * d.x + p.z * d.z), c0 = p.x * p.x + p.z * p.z;
    const double rBin = std::floor(std::sqrt(c0) / cellR_);
    if (a > 0) {
        for (double bound : {rBin * cellR_, (rBin + 1) * cellR_}) {
            if (bound <= 0) continue;
            const double disc = b * b - 4 * a * (c0 - bound * bound);
            if (disc < 0) continue;
            const double root = std::sqrt(disc);
            take((-b - root) / (2 * a));
            take((-b + root) / (2 * a));
        }
        // Angle: the half-planes through the axis at the bin's two bounds.
        const double angleBin = std::floor((std::atan2(p.z, p.x) + ofPi) / cellAngle_);
        for (double bound : {angleBin * cellAngle_ - ofPi, (angleBin + 1) * cellAngle_ - ofPi}) {
            const double cs = std::cos(bound), sn = std::sin(bound);
            const double across = -d.x * sn + d.z * cs;
            if (across == 0) continue;
            const double s = (p.x * sn - p.z * cs) / across;
            // On the half-plane's own side of the axis.
            if ((p.x + s * d.x) * cs + (p.z + s * d.z) * sn >= 0) take(s);
        }
    }
    return exit;
}
