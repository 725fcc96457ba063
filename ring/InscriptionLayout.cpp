#include "ring/InscriptionLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <polyclipping/clipper.hpp>

#include "ring/InscriptionText.h"

namespace {

// Clipper works in integers: nanometres keep the outlines' own precision and leave room for any
// ring (a coordinate of a metre is 1e9).
constexpr double unitsPerMm = 1e6;

ClipperLib::IntPoint toInt(const InscriptionLayout::Point& p) {
    return {static_cast<ClipperLib::cInt>(std::llround(p[0] * unitsPerMm)),
            static_cast<ClipperLib::cInt>(std::llround(p[1] * unitsPerMm))};
}

InscriptionLayout::Contour toContour(const ClipperLib::Path& path) {
    InscriptionLayout::Contour c;
    c.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        c.push_back({static_cast<double>(p.X) / unitsPerMm, static_cast<double>(p.Y) / unitsPerMm});
    return c;
}

double signedArea(const InscriptionLayout::Contour& c) {
    double a = 0;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        a += c[j][0] * c[i][1] - c[i][0] * c[j][1];
    return a / 2;
}

void collect(const ClipperLib::PolyNode& outer, std::vector<InscriptionLayout::Region>& out) {
    InscriptionLayout::Region r;
    r.outer = toContour(outer.Contour);
    if (signedArea(r.outer) < 0) std::reverse(r.outer.begin(), r.outer.end());
    for (const ClipperLib::PolyNode* hole : outer.Childs) {
        r.holes.push_back(toContour(hole->Contour));
        if (signedArea(r.holes.back()) > 0) std::reverse(r.holes.back().begin(), r.holes.back().end());
        for (const ClipperLib::PolyNode* island : hole->Childs) collect(*island, out);
    }
    out.push_back(std::move(r));
}

}  // namespace

double InscriptionLayout::defaultLetterHeight(double bandHeight) {
    return std::max(lowestLetterHeight, std::min(2.0, bandHeight - 1.0));
}

bool InscriptionLayout::lay(const std::u32string& text, const InscriptionFont& font, double letterHeight,
                            double tolerance, InscriptionLayout& out, std::string& why) {
    out = InscriptionLayout();
    out.text = text;
    out.letterHeight = letterHeight;
    const double mmPerUnit = letterHeight / font.capHeight();
    ClipperLib::Paths paths;
    double pen = 0;  // font units
    double inkLeft = std::numeric_limits<double>::max(), inkRight = -inkLeft;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char32_t c = text[k];
        if (!font.hasGlyph(c)) {
            why = "the font has no glyph for \"" + InscriptionText::utf8(c) + "\"";
            return false;
        }
        if (k > 0) pen += font.kerning(text[k - 1], c);
        for (Contour contour : font.outline(c, mmPerUnit, tolerance)) {
            ClipperLib::Path path;
            for (Point& p : contour) {
                p[0] += pen * mmPerUnit;
                inkLeft = std::min(inkLeft, p[0]);
                inkRight = std::max(inkRight, p[0]);
                path.push_back(toInt(p));
            }
            paths.push_back(std::move(path));
        }
        out.prefixWidths.push_back(inkRight > inkLeft ? inkRight - inkLeft : 0);
        pen += font.advance(c);
    }
    if (paths.empty()) return true;

    // The font's contours overlap where a glyph is built of parts; the non-zero rule is the one
    // TrueType fills by, and strictly simple output has no two contours touching at a point.
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    for (const ClipperLib::PolyNode* outer : tree.Childs) collect(*outer, out.regions);

    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-lo[0], -lo[1]};
    for (const Region& r : out.regions) {
        for (const Point& p : r.outer) {
            for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
        }
    }
    const double du = (lo[0] + hi[0]) / 2, dv = (lo[1] + hi[1]) / 2;
    auto centre = [&](Contour& c) {
        for (Point& p : c) p[0] -= du, p[1] -= dv;
    };
    for (Region& r : out.regions) {
        centre(r.outer);
        for (Contour& h : r.holes) centre(h);
    }
    out.width = hi[0] - lo[0];
    out.height = hi[1] - lo[1];
    return true;
}

double InscriptionLayout::area() const {
    double a = 0;
    for (const Region& r : regions) {
        a += signedArea(r.outer);
        for (const Contour& h : r.holes) a += signedArea(h);  // negative: clockwise
    }
    return a;
}

double InscriptionLayout::thinnestStroke(double resolution) const {
    if (regions.empty()) return 0;
    ClipperLib::Paths ink;
    for (const Region& r : regions) {
        ClipperLib::Path p;
        for (const Point& q : r.outer) p.push_back(toInt(q));
        ink.push_back(std::move(p));
        for (const Contour& h : r.holes) {
            ClipperLib::Path hp;
            for (const Point& q : h) hp.push_back(toInt(q));
            ink.push_back(std::move(hp));
        }
    }
    // Rolling a disc of radius r inside the outline (an inward offset by r, then outward by r)
    // keeps every stroke at least 2r wide; of those it takes only the convex corners, each of
    // angle a losing r^2 (cot(a / 2) - (pi - a) / 2). What it takes beyond that, by more than
    // r^2, is a stroke or the end of one narrower than 2r. The arcs of the offsets are
    // flattened far finer than the resolution.
    double cornerLoss = 0;  // per r^2
    const double pi = std::acos(-1.0);
    for (const ClipperLib::Path& path : ink) {
        const std::size_t n = path.size();
        const double turn = ClipperLib::Orientation(path) ? 1 : -1;  // the ink to the left
        for (std::size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint &a = path[(i + n - 1) % n], &b = path[i], &c = path[(i + 1) % n];
            const double ux = static_cast<double>(b.X - a.X), uy = static_cast<double>(b.Y - a.Y);
            const double vx = static_cast<double>(c.X - b.X), vy = static_cast<double>(c.Y - b.Y);
            const double cross = (ux * vy - uy * vx) * turn, dot = ux * vx + uy * vy;
            if (cross <= 0) continue;                          // a concave corner, or none
            const double angle = pi - std::atan2(cross, dot);  // the corner's inner angle
            cornerLoss += 1 / std::tan(angle / 2) - (pi - angle) / 2;
        }
    }
    double inkArea = 0;
    for (const ClipperLib::Path& p : ink) inkArea += ClipperLib::Area(p);
    const double arcTolerance = resolution * unitsPerMm / 20;
    ClipperLib::ClipperOffset inward(2.0, arcTolerance);
    inward.AddPaths(ink, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    auto keeps = [&](double r) {
        ClipperLib::Paths eroded, opened;
        inward.Execute(eroded, -r * unitsPerMm);
        ClipperLib::ClipperOffset outward(2.0, arcTolerance);
        outward.AddPaths(eroded, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        outward.Execute(opened, r * unitsPerMm);
        double kept = 0;
        for (const ClipperLib::Path& p : opened) kept += ClipperLib::Area(p);
        const double r2 = r * r * unitsPerMm * unitsPerMm;
        return inkArea - kept - cornerLoss * r2 <= r2;
    };
    // A stroke once gone stays gone, so steps of 0.02 mm find the first disc that takes one,
    // and halving narrows it down.
    const double step = 0.02;
    double kept = 0, lost = step;
    while (keeps(lost)) {
        kept = lost;
        lost += step;
    }
    while (lost - kept > resolution / 2) {
        const double mid = (kept + lost) / 2;
        (keeps(mid) ? kept : lost) = mid;
    }
    return kept + lost;  // twice the midpoint
}
