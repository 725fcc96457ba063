#include "ring/WallMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ring/CylinderGrid.h"

using solid::Point;
using Facet = CylinderGrid::Facet;

namespace {

// Points of a facet tried along its middle line, from the middle of its shortest edge to the
// opposite corner: across the band for a ring's long thin facets. A coarse scan, then a golden-
// section search about the deepest point of the scan.
constexpr int scanPoints = 9;
constexpr int searchSteps = 18;  // the bracket shrinks to 0.618^18 of a scan step
// Points are kept this fraction of the way in from the facet's edges, so that a ray leaves the
// facet's inside and not its rim.
constexpr double inset = 0.02;

class RayCaster {
public:
    RayCaster(const std::vector<Facet>& facets, double tolerance, double reach)
        : facets_(facets),
          grid_(facets, tolerance, true),
          stamp_(facets.size(), 0),
          tolerance_(tolerance),
          reach_(reach) {}

    // Distance along the unit direction from origin to the first facet met, other than skip;
    // negative when none is met within the mesh's reach.
    double firstHit(const Point& origin, const Point& direction, std::uint32_t skip) {
        ++ray_;
        if (ray_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            ray_ = 1;
        }
        const auto& entries = grid_.entries();
        double best = -1;
        for (double t = 0; t <= reach_;) {
            const Point p = origin + direction * t;
            const auto cell = grid_.cellAt(p);
            for (std::size_t e = cell.first; e < cell.second; ++e) {
                const std::uint32_t f = entries[e].second;
                if (f == skip || stamp_[f] == ray_) continue;
                stamp_[f] = ray_;
                const double hit = intersect(origin, direction, facets_[f]);
                if (hit > tolerance_ && (best < 0 || hit < best)) best = hit;
            }
            if (best >= 0 && best <= t) break;
            t += step(p, direction);
        }
        return best;
    }

private:
    // At most half a cell of each coordinate per step, as the grid's padding asks. Along a line
    // at distance lineDistance from the axis the angle turns by lineDistance / r^2 per unit of
    // length, r the distance from the axis, never below lineDistance nor r less the step.
    double step(const Point& p, const Point& d) const {
        double h = 0.5 * std::min(grid_.cellR(), grid_.cellY());
        const double r = std::sqrt(p.x * p.x + p.z * p.z);
        const double lineDistance =
            std::fabs(p.x * d.z - p.z * d.x) / std::max(std::sqrt(d.x * d.x + d.z * d.z), 1e-300);
        double nearest = std::max(lineDistance, r - h);
        if (nearest < 2 * grid_.nearAxis()) {
            // Within 2.5 nearAxis of the axis the facets take every angle.
            h = std::min(h, grid_.nearAxis() / 2);
            nearest = std::max(lineDistance, r - h);
        }
        if (nearest >= 2 * grid_.nearAxis() && lineDistance > 0)
            h = std::min(h, 0.5 * grid_.cellAngle() * nearest * nearest / lineDistance);
        return std::max(h, tolerance_);
    }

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
    CylinderGrid grid_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t ray_ = 0;
    double tolerance_, reach_;
};

struct Deepest {
    double depth = -1;
    Point from, to;
};

// The deepest inward ray from points along the facet's middle line.
Deepest deepestBehind(RayCaster& rays, const Facet& f, std::uint32_t index, const Point& inward) {
    int shortest = 0;
    double shortestLength = 0;
    for (int k = 0; k < 3; ++k) {
        const double l = solid::length(f[(k + 1) % 3] - f[k]);
        if (k == 0 || l < shortestLength) {
            shortest = k;
            shortestLength = l;
        }
    }
    const Point middle = (f[shortest] + f[(shortest + 1) % 3]) * 0.5;
    const Point corner = f[(shortest + 2) % 3];
    const Point centre = (f[0] + f[1] + f[2]) * (1.0 / 3);
    auto at = [&](double s) {
        const Point p = middle + (corner - middle) * (inset + (1 - 2 * inset) * s);
        return p + (centre - p) * inset;
    };
    Deepest best;
    auto tryAt = [&](double s) {
        const Point from = at(s);
        const double depth = rays.firstHit(from, inward, index);
        if (depth > best.depth) {
            best.depth = depth;
            best.from = from;
            best.to = from + inward * depth;
        }
        return depth;
    };
    int deepest = 0;
    double deepestDepth = -1;
    for (int k = 0; k < scanPoints; ++k) {
        const double d = tryAt(static_cast<double>(k) / (scanPoints - 1));
        if (d > deepestDepth) {
            deepestDepth = d;
            deepest = k;
        }
    }
    if (deepestDepth < 0) return best;
    const double stepS = 1.0 / (scanPoints - 1);
    double lo = std::max(0.0, deepest * stepS - stepS), hi = std::min(1.0, deepest * stepS + stepS);
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    double da = tryAt(a), db = tryAt(b);
    for (int i = 0; i < searchSteps; ++i) {
        if (da >= db) {
            hi = b;
            b = a;
            db = da;
            a = hi - golden * (hi - lo);
            da = tryAt(a);
        } else {
            lo = a;
            a = b;
            da = db;
            b = lo + golden * (hi - lo);
            db = tryAt(b);
        }
    }
    return best;
}

}  // namespace

WallMeasure::Wall WallMeasure::thinnest(const std::vector<ofVec3f>& vertices,
                                        const std::vector<solid::Triangle>& triangles,
                                        std::uint32_t sourceVertices) {
    Wall wall;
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
    RayCaster rays(facets, tolerance, diagonal * 1.01 + tolerance);

    for (std::size_t t = 0; t < n; ++t) {
        const auto& tri = triangles[t];
        if (tri[0] >= sourceVertices || tri[1] >= sourceVertices || tri[2] >= sourceVertices) continue;
        const Facet& f = facets[t];
        const Point normal = solid::cross(f[1] - f[0], f[2] - f[0]);
        const double area2 = solid::length(normal);
        if (area2 == 0) continue;
        const Point inward = normal * (-1 / area2);
        const Deepest d = deepestBehind(rays, f, static_cast<std::uint32_t>(t), inward);
        if (d.depth < 0) continue;
        if (!wall.found || d.depth < wall.thickness) {
            wall.found = true;
            wall.thickness = d.depth;
            wall.facet = static_cast<std::uint32_t>(t);
            wall.from = d.from;
            wall.to = d.to;
        }
    }
    if (wall.found) wall.angle = solid::angleRoundRing((wall.from + wall.to) * 0.5);
    return wall;
}
