#pragma once
// Facets of a mesh filed into cells of the ring's own coordinates: angle about the y axis,
// distance from it, height. A ring's facets are long across the band and thin round it, so a box
// about each in x, y, z would hold thousands of its neighbours, while in these coordinates each
// covers a cell or a few. The self-crossing search reads the cells' facets; the wall measure
// walks rays through them. Holds the cells only (facet numbers), not the facets; no GL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/ofVec3f.h"
#include "ring/SolidGeometry.h"

class CylinderGrid {
public:
    using Facet = std::array<solid::Point, 3>;

    // The cells a facet covers: angle bins angleLo to angleHi (modulo angleBins when it spans the
    // seam), distance and height bins (at most a few hundred thousand of each).
    struct Range {
        std::int32_t angleLo, angleHi, rLo, rHi, yLo, yHi;
        bool wraps;  // spans the seam, or every angle
    };

    // Cells about twice a typical facet's extent in each coordinate, grown while the facets
    // would fill more than eight each on average (27 padded). Padded: each facet is filed also in the cells
    // within half a cell of it in every coordinate, and at every angle within 3 nearAxis() of
    // the axis, so that a point walked along a ray by at most half a cell of each coordinate at
    // a time (by nearAxis() / 2 where the step comes within 2 nearAxis() of the axis) finds, in
    // its own cell, every facet the ray meets before the next point.
    // tolerance (mm): a facet this close to the axis spans every angle.
    // angleSpans: the angle cells' size in typical facets' angle spans (a ray walked through the
    // cells takes a step a cell, so fewer, larger cells serve it better).
    // lookups: whether cell() and cellAt() will be asked (a search that reads entries() in order
    // needs no index of the cells).
    CylinderGrid(const std::vector<Facet>& facets, double tolerance, bool padded, double angleSpans = 2,
                 bool lookups = true);
    // The same grid, to the bit, of the facets of an indexed mesh: each vertex's angle and
    // distance from the axis are worked out once for all the facets that share it. fileFacets: whether
    // to file the facets in their cells (entries(), and lookups if asked); without, the grid
    // holds only each facet's range and the cells' sizes, for a search that files them itself.
    CylinderGrid(const std::vector<ofVec3f>& vertices, const std::vector<solid::Triangle>& triangles,
                 double tolerance, bool padded, double angleSpans = 2, bool lookups = true,
                 bool fileFacets = true);

    const Range& range(std::size_t facet) const { return ranges_[facet]; }
    std::uint64_t key(std::int64_t angleBin, std::int64_t rBin, std::int64_t yBin) const;
    // (cell key, facet) for every cell of every facet, sorted by cell.
    const std::vector<std::pair<std::uint64_t, std::uint32_t>>& entries() const { return entries_; }
    // The key of the cell holding p, or noCell outside the grid.
    static constexpr std::uint64_t noCell = ~std::uint64_t{0};
    std::uint64_t keyAt(const solid::Point& p) const;
    // The entries of a cell, as [first, last) into entries(); empty for a cell of no facet (and
    // for every cell of a grid made without lookups).
    std::pair<std::size_t, std::size_t> cell(std::uint64_t key) const;
    std::pair<std::size_t, std::size_t> cellAt(const solid::Point& p) const { return cell(keyAt(p)); }
    // How far along the unit direction d from p the ray leaves p's cell (through its angle,
    // distance or height bounds): a ray walked from cell to cell by these steps meets, in the
    // cells it passes, every facet it crosses.
    double exitOf(const solid::Point& p, const solid::Point& d) const;

    // Cell sizes: radians round the axis, millimetres out from it and along it.
    double cellAngle() const { return cellAngle_; }
    std::int64_t angleBins() const { return angleBins_; }
    double cellR() const { return cellR_; }
    double cellY() const { return cellY_; }
    double nearAxis() const { return nearAxis_; }  // millimetres: a hundredth of the mesh's size

    // A facet's place in the ring's coordinates: angle about the axis (radians from atan2, its
    // range possibly past pi when it spans the seam), distance from the axis and height.
    struct Box {
        double angleLo, angleHi;  // angleHi - angleLo >= 2 pi: every angle
        double rLo, rHi, yLo, yHi;
    };

private:
    void build(const std::vector<Box>& boxes, bool padded, double angleSpans, bool lookups, bool fileFacets);

    double cellAngle_ = 0, cellR_ = 0, cellY_ = 0, yBase_ = 0, nearAxis_ = 0;
    std::int64_t angleBins_ = 1, rBins_ = 1, yBins_ = 1;
    std::vector<Range> ranges_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries_;
    std::unordered_map<std::uint64_t, std::pair<std::size_t, std::size_t>> cells_;  // key: its entries
};
