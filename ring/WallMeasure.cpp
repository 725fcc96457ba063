#include "ring/WallMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "ring/CylinderGrid.h"

using solid::Point;
using Facet = CylinderGrid::Facet;

namespace {

// Points of a facet tried along its middle line, from the middle of its shortest edge to the
// opposite corner: across the band for a ring's long thin facets. A coarse scan, then a golden-
// section search about the deepest point of the scan.
constexpr int scanPoints = 9;
constexpr int searchSteps = 18;  // the bracket shrinks to 0.618^18 of a scan step
// Points are kept this fraction of the facet's middle line in from its ends, and of the way to
// its centre in from its rim, so that a ray leaves the facet's inside: little, since next to an
// obtuse corner of the section the depth falls steeply from the corner.
constexpr double inset = 1e-4;
// A facet shorter than this across (mm, its middle line) casts no ray: the metal behind so small a
// facet (the micron between a bore's end and the corner beside it) is a corner's tip, no wall.
constexpr double smallestSource = 0.05;
// A facet met nearer than this (mm) is a neighbour the ray grazes at the edge it started by,
// not the far side of the metal.
constexpr double nearestWall = 1e-3;

// Casts rays through a shared grid; one caster a thread, for its own marks of facets tried.
class RayCaster {
public:
    RayCaster(const std::vector<Facet>& facets, const CylinderGrid& grid, double tolerance, double reach)
        : facets_(facets), grid_(grid), stamp_(facets.size(), 0), tolerance_(tolerance), reach_(reach) {}

    // Distance along the unit direction from origin to the first facet met, other than skip;
    // negative when none is met within the mesh's reach, or when the first is met from outside
    // (the ray left the metal by an edge it started at, and what it meets is across a gap).
    double firstHit(const Point& origin, const Point& direction, std::uint32_t skip) {
        ++ray_;
        if (ray_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            ray_ = 1;
        }
        const auto& entries = grid_.entries();
        double best = -1;
        std::uint32_t met = 0;
        std::uint64_t last = CylinderGrid::noCell;
        for (double t = 0; t <= reach_;) {
            const Point p = origin + direction * t;
            const std::uint64_t key = grid_.keyAt(p);
            // A point in the cell just tried meets no facet that cell has not.
            const auto cell = key == last ? std::pair<std::size_t, std::size_t>{0, 0} : grid_.cell(key);
            last = key;
            if (key == CylinderGrid::noCell) break;  // out of the grid: past every facet
            for (std::size_t e = cell.first; e < cell.second; ++e) {
                const std::uint32_t f = entries[e].second;
                if (f == skip || stamp_[f] == ray_) continue;
                stamp_[f] = ray_;
                const double hit = intersect(origin, direction, facets_[f]);
                if (hit > nearestWall && (best < 0 || hit < best)) {
                    best = hit;
                    met = f;
                }
            }
            const double leave = t + grid_.exitOf(p, direction);
            if (best >= 0 && best <= leave) break;
            // Just past the cell's bound, into the next cell.
            t = leave + tolerance_;
        }
        if (best < 0) return -1;
        const Facet& f = facets_[met];
        return solid::dot(solid::cross(f[1] - f[0], f[2] - f[0]), direction) > 0 ? best : -1;
    }

private:
    // Moeller and Trumbore: the ray's distance to the facet, or -1.
    static double intersect(const Point& o, const Point& d, const Facet& f) {
        const Point e1 = f[1] - f[0], e2 = f[2] - f[0];
        const Point p = solid::cross(d, e2);
        const double det = solid::dot(e1, p);
        if (std::fabs(det) < 1e-300) return -1;
        const double inv = 1 / det;
        const Point s = o - f[0];
        const double u = solid::dot(s, p) * inv;
        if (u < 0 || u > 1) return -1;
        const Point q = solid::cross(s, e1);
        const double v = solid::dot(d, q) * inv;
        if (v < 0 || u + v > 1) return -1;
        return solid::dot(e2, q) * inv;
    }

    const std::vector<Facet>& facets_;
    const CylinderGrid& grid_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t ray_ = 0;
    double tolerance_, reach_;
};

struct Deepest {
    double depth = -1;
    Point from, to;
};

// The facet's middle line, from the middle of its shortest edge to the opposite corner, and the
// inward ray's depth from a point along it (s from 0 to 1).
class FacetLine {
public:
    FacetLine(RayCaster& rays, const Facet& f, std::uint32_t index, const Point& inward)
        : rays_(rays), index_(index), inward_(inward) {
        int shortest = 0;
        double shortestLength = 0;
        for (int k = 0; k < 3; ++k) {
            const double l = solid::length(f[(k + 1) % 3] - f[k]);
            if (k == 0 || l < shortestLength) {
                shortest = k;
                shortestLength = l;
            }
        }
        middle_ = (f[shortest] + f[(shortest + 1) % 3]) * 0.5;
        corner_ = f[(shortest + 2) % 3];
        centre_ = (f[0] + f[1] + f[2]) * (1.0 / 3);
    }

    double length() const { return solid::length(corner_ - middle_); }

    double at(double s) {
        Point p = middle_ + (corner_ - middle_) * (inset + (1 - 2 * inset) * s);
        p = p + (centre_ - p) * inset;
        const double depth = rays_.firstHit(p, inward_, index_);
        if (depth > best.depth) {
            best.depth = depth;
            best.from = p;
            best.to = p + inward_ * depth;
        }
        return depth;
    }

    Deepest best;

private:
    RayCaster& rays_;
    std::uint32_t index_;
    Point inward_, middle_, corner_, centre_;
};

// A first look: the depth at the line's two ends and its middle. The facet's own deepest ray is
// at least this deep.
Deepest glance(FacetLine& line) {
    for (double s : {0.0, 0.5, 1.0}) line.at(s);
    return line.best;
}

// The deepest inward ray from points along the facet's middle line: a scan, then a golden-
// section search about the scan's deepest point. A scan already as deep as enough is not
// searched further: the facet's wall is then no thinner than enough.
Deepest deepestBehind(FacetLine& line, double enough) {
    int deepest = 0;
    double deepestDepth = -1;
    for (int k = 0; k < scanPoints; ++k) {
        const double d = line.at(static_cast<double>(k) / (scanPoints - 1));
        if (d > deepestDepth) {
            deepestDepth = d;
            deepest = k;
        }
    }
    if (deepestDepth < 0 || deepestDepth >= enough) return line.best;
    const double stepS = 1.0 / (scanPoints - 1);
    double lo = std::max(0.0, deepest * stepS - stepS), hi = std::min(1.0, deepest * stepS + stepS);
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    double da = line.at(a), db = line.at(b);
    for (int i = 0; i < searchSteps; ++i) {
        if (da >= db) {
            hi = b;
            b = a;
            db = da;
            a = hi - golden * (hi - lo);
            da = line.at(a);
        } else {
            lo = a;
            a = b;
            da = db;
            b = lo + golden * (hi - lo);
            db = line.at(b);
        }
    }
    return line.best;
}

}  // namespace

WallMeasure::Wall WallMeasure::thinnest(const std::vector<ofVec3f>& vertices,
                                        const std::vector<solid::Triangle>& triangles,
                                        std::uint32_t sourceVertices, const std::atomic<bool>* abandon) {
    Wall wall;
    auto abandoned = [abandon] { return abandon != nullptr && abandon->load(std::memory_order_relaxed); };
    const std::size_t n = triangles.size();
    if (n == 0) return wall;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const ofVec3f& v : vertices) {
        const double c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    const double diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                      (hi[2] - lo[2]) * (hi[2] - lo[2]));
    const double tolerance = std::max(diagonal, 1e-3) * 1e-7;

    std::vector<Facet> facets(n);
    for (std::size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k) facets[t][k] = solid::point(vertices[triangles[t][k]]);
    // Cells of about sixteen facets' span round the axis: a ray across a tilted band passes
    // fewer of them, at a few more facets a cell.
    const CylinderGrid grid(facets, tolerance, false, 16);
    const double reach = diagonal * 1.01 + tolerance;
    RayCaster rays(facets, grid, tolerance, reach);

    // A glance at every facet first: its wall is at least the glance's depth, so only facets
    // whose glance is below the thinnest wall found so far are searched through, thinnest first.
    std::vector<Point> inward(n);
    std::vector<double> glanced(n, -1);
    auto glanceAt = [&](RayCaster& caster, std::size_t first, std::size_t step) {
        for (std::size_t t = first; t < n; t += step) {
            if (abandoned()) return;
            const auto& tri = triangles[t];
            if (tri[0] >= sourceVertices || tri[1] >= sourceVertices || tri[2] >= sourceVertices) continue;
            const Facet& f = facets[t];
            const Point normal = solid::cross(f[1] - f[0], f[2] - f[0]);
            const double area2 = solid::length(normal);
            if (area2 == 0) continue;
            inward[t] = normal * (-1 / area2);
            FacetLine line(caster, f, static_cast<std::uint32_t>(t), inward[t]);
            if (line.length() < smallestSource) continue;
            glanced[t] = glance(line).depth;
        }
    };
    // The glances are independent: on as many threads as the machine has, up to eight, for a
    // solid large enough to be worth them (the web page's build has no threads).
#ifdef __EMSCRIPTEN__
    glanceAt(rays, 0, 1);
#else
    const unsigned threads = n < 20000 ? 1u : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    if (threads == 1) {
        glanceAt(rays, 0, 1);
    } else {
        std::vector<std::thread> workers;
        for (unsigned k = 0; k < threads; ++k) {
            workers.emplace_back([&, k] {
                RayCaster own(facets, grid, tolerance, reach);
                glanceAt(own, k, threads);
            });
        }
        for (std::thread& w : workers) w.join();
    }
#endif
    if (abandoned()) return Wall();
    std::vector<std::pair<double, std::uint32_t>> glances;
    for (std::size_t t = 0; t < n; ++t)
        if (glanced[t] >= 0) glances.emplace_back(glanced[t], static_cast<std::uint32_t>(t));
    std::sort(glances.begin(), glances.end());
    for (const auto& g : glances) {
        if (wall.found && g.first >= wall.thickness) break;
        if (abandoned()) return Wall();
        const std::uint32_t t = g.second;
        FacetLine line(rays, facets[t], t, inward[t]);
        const Deepest d =
            deepestBehind(line, wall.found ? wall.thickness : std::numeric_limits<double>::infinity());
        if (d.depth < 0) continue;
        if (!wall.found || d.depth < wall.thickness) {
            wall.found = true;
            wall.thickness = d.depth;
            wall.facet = t;
            wall.from = d.from;
            wall.to = d.to;
        }
    }
    if (wall.found) wall.angle = solid::angleRoundRing((wall.from + wall.to) * 0.5);
    return wall;
}
