#include "ring/InscriptionCut.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <utility>

#include "kit/ofConstants.h"

namespace {

using Point2 = InscriptionLayout::Point;
using Contour = InscriptionLayout::Contour;

// Per vertex of the triangulation: the solid's vertex it is, on the bore and on the floor (-1
// until made; a vertex of the patch's rim is the solid's own from the start).
struct VertexInfo {
    int bore = -1, floor = -1;
};
// Per face: how many constraints lie between it and the outside of the patch. 1 is the bore,
// 2 a letter's floor, 3 the bore inside a letter's counter, and so on.
struct FaceInfo {
    int nesting = -1;
    bool inPatch() const { return nesting > 0; }
    bool isFloor() const { return nesting > 0 && nesting % 2 == 0; }
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using CdtPoint = Cdt::Point;

// Flood from each face across unconstrained edges; a constrained edge leads one level deeper.
void markNesting(Cdt& cdt) {
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info().nesting = -1;
    std::list<Cdt::Edge> border;
    auto flood = [&](Cdt::Face_handle start, int level) {
        std::list<Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            Cdt::Face_handle f = queue.front();
            queue.pop_front();
            if (f->info().nesting != -1) continue;
            f->info().nesting = level;
            for (int i = 0; i < 3; ++i) {
                Cdt::Face_handle n = f->neighbor(i);
                if (n->info().nesting != -1) continue;
                if (cdt.is_constrained(Cdt::Edge(f, i)))
                    border.emplace_back(f, i);
                else
                    queue.push_back(n);
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    while (!border.empty()) {
        const Cdt::Edge e = border.front();
        border.pop_front();
        Cdt::Face_handle n = e.first->neighbor(e.second);
        if (n->info().nesting == -1) flood(n, e.first->info().nesting + 1);
    }
}

// The bore and its floor as functions of the unrolled plane: u along the line as read (mm of
// arc at the reference radius), v the height.
struct Unrolled {
    double centreAngle;      // radians, 0 at +z, right-handed about +y
    double referenceRadius;  // mm
    double depth;
    std::function<double(double)> radius, slope;  // the bore's distance from the axis, and dr/dy

    // The line reads to the right of a viewer on the axis looking out with +y up: toward smaller
    // angles by the right-hand rule.
    void place(double u, double r, double y, double out[3]) const {
        const double a = centreAngle - u / referenceRadius;
        out[0] = r * std::sin(a);
        out[1] = y;
        out[2] = r * std::cos(a);
    }
    void bore(double u, double v, double out[3]) const { place(u, radius(v), v, out); }
    // Square to the bore by depth, away from the axis.
    void floor(double u, double v, double out[3]) const {
        const double s = slope(v), n = std::sqrt(1 + s * s);
        place(u, radius(v) + depth / n, v - depth * s / n, out);
    }
    void map(bool onFloor, double u, double v, double out[3]) const {
        onFloor ? floor(u, v, out) : bore(u, v, out);
    }
    // How far the straight chord from a to b strays from the surface's image of the segment,
    // at its middle and quarters.
    double chordError(bool onFloor, const Point2& a, const Point2& b) const {
        double pa[3], pb[3];
        map(onFloor, a[0], a[1], pa);
        map(onFloor, b[0], b[1], pb);
        double worst = 0;
        for (double t : {0.25, 0.5, 0.75}) {
            double q[3];
            map(onFloor, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), q);
            double d2 = 0;
            for (int k = 0; k < 3; ++k) {
                const double d = pa[k] + t * (pb[k] - pa[k]) - q[k];
                d2 += d * d;
            }
            worst = std::max(worst, std::sqrt(d2));
        }
        return worst;
    }
};

// The bore's profile through its corners in one section, from the bottom up: straight between
// them, as the solid's quads are, and level beyond its ends. Its slope is blended from segment to
// segment (each corner takes the mean of its two), so the floor square to it has no seam.
struct CornerProfile {
    std::vector<double> y, r;

    double radius(double at) const {
        if (at <= y.front()) return r.front();
        if (at >= y.back()) return r.back();
        const std::size_t k = segment(at);
        return r[k] + (r[k + 1] - r[k]) * (at - y[k]) / (y[k + 1] - y[k]);
    }
    double slope(double at) const {
        if (y.size() < 2 || at <= y.front() || at >= y.back()) return 0;
        const std::size_t k = segment(at);
        const double t = (at - y[k]) / (y[k + 1] - y[k]);
        return cornerSlope(k) * (1 - t) + cornerSlope(k + 1) * t;
    }

private:
    std::size_t segment(double at) const {
        std::size_t k = 0;
        while (k + 2 < y.size() && at > y[k + 1]) ++k;
        return k;
    }
    double segmentSlope(std::size_t k) const { return (r[k + 1] - r[k]) / (y[k + 1] - y[k]); }
    double cornerSlope(std::size_t k) const {
        if (k == 0) return segmentSlope(0);
        if (k + 1 == y.size()) return segmentSlope(k - 1);
        return (segmentSlope(k - 1) + segmentSlope(k)) / 2;
    }
};

double wrapAngle(double a) {
    while (a > ofPi) a -= 2 * ofPi;
    while (a <= -ofPi) a += 2 * ofPi;
    return a;
}

std::string millimetres(double mm) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", mm);
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s + " mm";
}

double distanceToSegment(const Point2& p, const Point2& a, const Point2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

std::string InscriptionCut::fitProblem(const InscriptionLayout& layout, double boreHeight,
                                       double circumference) {
    const double h = layout.letterHeight;
    const double room = boreHeight - 2 * edgeMargin;
    const bool tooTall = layout.height > room;
    const bool tooLong = layout.width + h > circumference;
    if (!tooTall && !tooLong) return "";
    // Everything scales with the letter height; the rounding is down, so what is named fits.
    auto floorTo = [](double x) { return std::floor(x * 100 + 1e-9) / 100; };
    const double tallest =
        floorTo(std::min(h * room / layout.height, h * circumference / (layout.width + h)));
    std::string why;
    if (tooTall) {
        why = "letters " + millimetres(h) + " high stand " + millimetres(layout.height) + ", more than the " +
              millimetres(std::max(0.0, room)) + " the bore has for them (" + millimetres(boreHeight) +
              " high less " + millimetres(edgeMargin) + " at each edge)";
    }
    if (tooLong) {
        if (!why.empty()) why += ", and ";
        why += "the line of " + std::to_string(layout.text.size()) + " characters runs " +
               millimetres(layout.width) + ", more than the " + millimetres(circumference - h) +
               " round the bore less a gap of one letter height";
    }
    if (tooTall) {
        if (tallest >= InscriptionLayout::lowestLetterHeight)
            return why + ": fits letters up to " + millimetres(tallest) + " high";
        return why + ": fits no letters, the lowest being " +
               millimetres(InscriptionLayout::lowestLetterHeight);
    }
    std::size_t fitting = 0;
    while (fitting < layout.prefixWidths.size() && layout.prefixWidths[fitting] + h <= circumference)
        ++fitting;
    why += ": fits " + std::to_string(fitting) + " characters at " + millimetres(h);
    if (tallest >= InscriptionLayout::lowestLetterHeight)
        why += ", or all " + std::to_string(layout.text.size()) + " at " + millimetres(tallest);
    return why;
}

double InscriptionCut::boreHeightAt(const std::vector<ofVec3f>& vertices, const SweptBore& bore,
                                    double angle) {
    if (bore.samples < 1 || bore.boreCorners.size() < 2) return 0;
    const double centre = angle * ofDegToRad;
    int nearest = 0;
    for (int i = 0; i < bore.samples; ++i) {
        if (std::fabs(wrapAngle(centre - (ofPi / 2 - bore.sampleAngles[i]))) <
            std::fabs(wrapAngle(centre - (ofPi / 2 - bore.sampleAngles[nearest]))))
            nearest = i;
    }
    const ofVec3f& low =
        vertices[static_cast<std::size_t>(bore.corners) * nearest + bore.boreCorners.front()];
    const ofVec3f& high =
        vertices[static_cast<std::size_t>(bore.corners) * nearest + bore.boreCorners.back()];
    return static_cast<double>(high.y) - low.y;
}

bool InscriptionCut::cut(std::vector<ofVec3f>& vertices, std::vector<Triangle>& triangles,
                         const SweptBore& bore, const InscriptionLayout& layout,
                         const InscriptionPlacement& placement, std::string& why, Figures* figures) {
    const int n = bore.samples, corners = bore.corners;
    const int boreCorners = static_cast<int>(bore.boreCorners.size());
    if (n < 3 || boreCorners < 2 || static_cast<int>(bore.sampleAngles.size()) != n ||
        static_cast<std::size_t>(n) * corners > vertices.size()) {
        why = "the solid has no swept bore to cut into";
        return false;
    }
    if (layout.regions.empty()) return true;
    const double tol = placement.tolerance;
    auto vertexOf = [&](int sample, int k) { return corners * sample + bore.boreCorners[k]; };
    auto yOf = [&](int sample, int k) { return static_cast<double>(vertices[vertexOf(sample, k)].y); };

    // The sample nearest the centre angle, and the heights there.
    Unrolled un{placement.angle * ofDegToRad, 0, placement.depth, {}, {}};
    std::vector<double> arc(n);  // each sample's angle from the centre, along the line as read
    int centre = 0;
    for (int i = 0; i < n; ++i) {
        arc[i] = wrapAngle(un.centreAngle - (ofPi / 2 - bore.sampleAngles[i]));
        if (std::fabs(arc[i]) < std::fabs(arc[centre])) centre = i;
    }
    const double middle = (yOf(centre, 0) + yOf(centre, boreCorners - 1)) / 2;
    auto radiusOf = [](const ofVec3f& p) {
        return std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.z) * p.z);
    };
    CornerProfile profile;
    for (int k = 0; k < boreCorners; ++k) {
        const ofVec3f& p = vertices[vertexOf(centre, k)];
        if (!profile.y.empty() && p.y <= profile.y.back()) continue;  // a corner on the one before
        profile.y.push_back(p.y);
        profile.r.push_back(radiusOf(p));
    }
    if (profile.y.size() < 2) {
        why = "the solid's bore has no height to cut into";
        return false;
    }
    un.referenceRadius = profile.radius(middle);
    const double circumference = 2 * ofPi * un.referenceRadius;

    // The samples whose columns the line covers, one beyond it at each end, in order along it.
    const double halfWidth = layout.width / 2 + 0.05;
    std::vector<int> columns{centre};
    for (int dir : {1, -1}) {
        for (int step = 1; step < n; ++step) {
            const int i = ((centre + dir * step) % n + n) % n;
            if (std::find(columns.begin(), columns.end(), i) != columns.end()) break;
            columns.push_back(i);
            if (std::fabs(arc[i] * un.referenceRadius) > halfWidth) break;
        }
    }
    std::sort(columns.begin(), columns.end(), [&](int a, int b) { return arc[a] < arc[b]; });
    double boreHeight = 1e300;
    for (int i : columns) boreHeight = std::min(boreHeight, yOf(i, boreCorners - 1) - yOf(i, 0));
    double lowestTop = 1e300, highestBottom = -1e300;
    for (int i : columns) {
        lowestTop = std::min(lowestTop, yOf(i, boreCorners - 1));
        highestBottom = std::max(highestBottom, yOf(i, 0));
    }
    const bool spansLine = arc[columns.front()] * un.referenceRadius < -halfWidth &&
                           arc[columns.back()] * un.referenceRadius > halfWidth &&
                           static_cast<int>(columns.size()) < n - 1;
    std::string problem = fitProblem(layout, boreHeight, circumference);
    if (problem.empty() && !spansLine)
        problem = "the line runs " + millimetres(layout.width) + ", too long for the samples round the bore";
    if (problem.empty() && (middle + layout.height / 2 + edgeMargin > lowestTop ||
                            middle - layout.height / 2 - edgeMargin < highestBottom))
        problem = "the bore moves up and down under the letters, leaving them less than " +
                  millimetres(edgeMargin) + " from its edges";
    if (!problem.empty()) {
        why = problem;
        return false;
    }
    // The surface the letters are cut into: the designed one when every corner of the bore under
    // them lies on it, else the one through the corners (where the triangle stands inside the
    // designed bore, the solid's inside is its convex outline); either way the same at every
    // sample, or a new vertex would leave a seam.
    auto onProfile = [&](const std::function<double(double)>& radius) {
        for (int i : columns) {
            for (int k = 0; k < boreCorners; ++k) {
                const ofVec3f& p = vertices[vertexOf(i, k)];
                if (std::fabs(radiusOf(p) - radius(p.y)) > tol) return false;
            }
        }
        return true;
    };
    const std::function<double(double)> throughCorners = [profile](double y) { return profile.radius(y); };
    // The designed surface only where the solid's own chords between the bore's corners keep to
    // it: the patch's rim is those chords, and triangles beside them cannot keep closer.
    auto chordsKeepTo = [&](const std::function<double(double)>& radius) {
        for (std::size_t k = 0; k + 1 < profile.y.size(); ++k) {
            const double y = (profile.y[k] + profile.y[k + 1]) / 2, r = (profile.r[k] + profile.r[k + 1]) / 2;
            if (std::fabs(r - radius(y)) > 0.8 * tol) return false;
        }
        return true;
    };
    if (bore.radius && onProfile(bore.radius) && chordsKeepTo(bore.radius)) {
        un.radius = bore.radius;
        const std::function<double(double)> designed = bore.radius;
        un.slope = [designed](double y) { return (designed(y + 1e-4) - designed(y - 1e-4)) / 2e-4; };
    } else if (onProfile(throughCorners)) {
        un.radius = throughCorners;
        un.slope = [profile](double y) { return profile.slope(y); };
    } else {
        why = "the solid's bore is no surface of revolution under the letters";
        return false;
    }

    // The patch: the quads between the columns, unrolled. Its rim is the solid's own vertices:
    // along the bore's lower edge, up the last column, back along the upper edge, down the first.
    Cdt cdt;
    const int m = static_cast<int>(columns.size());
    std::vector<std::pair<Point2, int>> rim;
    for (int j = 0; j < m; ++j)
        rim.push_back({{arc[columns[j]] * un.referenceRadius, yOf(columns[j], 0)}, vertexOf(columns[j], 0)});
    for (int k = 1; k < boreCorners; ++k)
        rim.push_back({{arc[columns[m - 1]] * un.referenceRadius, yOf(columns[m - 1], k)},
                       vertexOf(columns[m - 1], k)});
    for (int j = m - 2; j >= 0; --j)
        rim.push_back({{arc[columns[j]] * un.referenceRadius, yOf(columns[j], boreCorners - 1)},
                       vertexOf(columns[j], boreCorners - 1)});
    for (int k = boreCorners - 2; k >= 1; --k)
        rim.push_back({{arc[columns[0]] * un.referenceRadius, yOf(columns[0], k)}, vertexOf(columns[0], k)});
    std::vector<Cdt::Vertex_handle> rimHandles;
    for (const auto& r : rim) {
        Cdt::Vertex_handle h = cdt.insert(CdtPoint(r.first[0], r.first[1]));
        h->info().bore = r.second;
        rimHandles.push_back(h);
    }
    for (std::size_t k = 0; k < rimHandles.size(); ++k)
        cdt.insert_constraint(rimHandles[k], rimHandles[(k + 1) % rimHandles.size()]);

    // The letters, moved to the bore's middle height, their edges split until the chords stay on
    // the bore and on the floor.
    std::vector<Contour> outlines;
    for (const InscriptionLayout::Region& region : layout.regions) {
        outlines.push_back(region.outer);
        for (const Contour& h : region.holes) outlines.push_back(h);
    }
    for (Contour& c : outlines) {
        Contour fine;
        for (std::size_t k = 0; k < c.size(); ++k) {
            Point2 a = c[k], b = c[(k + 1) % c.size()];
            a[1] += middle;
            b[1] += middle;
            std::vector<std::pair<Point2, Point2>> stack{{a, b}};
            while (!stack.empty()) {
                auto [p, q] = stack.back();
                stack.pop_back();
                if (std::max(un.chordError(false, p, q), un.chordError(true, p, q)) > 0.5 * tol) {
                    const Point2 mid{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
                    stack.push_back({mid, q});
                    stack.push_back({p, mid});
                } else {
                    fine.push_back(p);
                }
            }
        }
        c = std::move(fine);
        std::vector<Cdt::Vertex_handle> hs;
        for (const Point2& p : c) hs.push_back(cdt.insert(CdtPoint(p[0], p[1])));
        for (std::size_t k = 0; k < hs.size(); ++k) {
            if (hs[k] != hs[(k + 1) % hs.size()]) cdt.insert_constraint(hs[k], hs[(k + 1) % hs.size()]);
        }
    }
    auto nearOutline = [&](const Point2& p, double clearance) {
        for (const Contour& c : outlines) {
            for (std::size_t k = 0; k < c.size(); ++k) {
                if (distanceToSegment(p, c[k], c[(k + 1) % c.size()]) < clearance) return true;
            }
        }
        return false;
    };

    // Columns at the samples between the rim's (more between two samples further apart than a
    // chord that stays within the tolerance) and rows at the bore's corners, or at that spacing
    // on a bore of two corners, start the triangulation as fine as the quads it replaces; the
    // bore's own corners stand where they are clear of the letters. Corners inside the letters
    // go out of use: the cut removes the metal they bounded.
    const double spacing = 0.9 * std::sqrt(8 * un.referenceRadius * tol);
    std::vector<double> rows;
    if (boreCorners > 2) {
        for (int k = 1; k + 1 < boreCorners; ++k) rows.push_back(yOf(centre, k));
    } else {
        const int gaps = std::max(1, static_cast<int>(std::ceil((lowestTop - highestBottom) / spacing)));
        for (int k = 1; k < gaps; ++k) rows.push_back(highestBottom + (lowestTop - highestBottom) * k / gaps);
    }
    double rowGap = lowestTop - highestBottom;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) rowGap = std::min(rowGap, rows[k + 1] - rows[k]);
    for (int j = 0; j + 1 < m; ++j) {
        const double ua = arc[columns[j]] * un.referenceRadius, ub = arc[columns[j + 1]] * un.referenceRadius;
        const int parts = std::max(1, static_cast<int>(std::ceil((ub - ua) / spacing)));
        const double clearance = 0.25 * std::min(rowGap, (ub - ua) / parts);
        for (int s = 0; s < parts; ++s) {
            if (s == 0 && j == 0) continue;  // the rim's first column
            const double u = ua + (ub - ua) * s / parts;
            const bool sampleColumn = s == 0;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                const bool ownCorner = sampleColumn && boreCorners > 2;
                const Point2 p{u, ownCorner ? yOf(columns[j], static_cast<int>(k) + 1) : rows[k]};
                if (nearOutline(p, clearance)) continue;
                Cdt::Vertex_handle h = cdt.insert(CdtPoint(p[0], p[1]));
                if (ownCorner) h->info().bore = vertexOf(columns[j], static_cast<int>(k) + 1);
            }
        }
    }
    markNesting(cdt);

    // Refine: where a triangle of the bore or a floor strays further than the tolerance from the
    // surface it lies on, at its middle or the middle of an edge that is no constraint, that
    // point goes in.
    auto uvOf = [](Cdt::Vertex_handle h) { return Point2{h->point().x(), h->point().y()}; };
    for (int round = 0; round < 60; ++round) {
        std::vector<Point2> extra;
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            if (!f->info().inPatch()) continue;
            const bool onFloor = f->info().isFloor();
            const Point2 a = uvOf(f->vertex(0)), b = uvOf(f->vertex(1)), c = uvOf(f->vertex(2));
            double worst = 0, ownEdges = 0;
            Point2 at{};
            for (int i = 0; i < 3; ++i) {
                const Point2 p = uvOf(f->vertex(Cdt::ccw(i))), q = uvOf(f->vertex(Cdt::cw(i)));
                const double e = un.chordError(onFloor, p, q);
                // A constraint stays as it is: the rim is the solid's own edges, the outlines were
                // split above. What it strays itself a triangle on it may stray too.
                if (cdt.is_constrained(Cdt::Edge(f, i))) {
                    ownEdges = std::max(ownEdges, e);
                    continue;
                }
                if (e > worst) worst = e, at = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
            }
            // The middle of the triangle, against the surface there.
            const Point2 g{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3};
            double pa[3], pb[3], pc[3], pg[3];
            un.map(onFloor, a[0], a[1], pa);
            un.map(onFloor, b[0], b[1], pb);
            un.map(onFloor, c[0], c[1], pc);
            un.map(onFloor, g[0], g[1], pg);
            double d2 = 0;
            for (int k = 0; k < 3; ++k) {
                const double d = (pa[k] + pb[k] + pc[k]) / 3 - pg[k];
                d2 += d * d;
            }
            if (std::sqrt(d2) > worst && std::sqrt(d2) > 1.05 * ownEdges) worst = std::sqrt(d2), at = g;
            // Never a point hard by a constraint: the slivers it makes vanish in the file's floats.
            bool clear = true;
            for (int i = 0; i < 3; ++i) {
                if (cdt.is_constrained(Cdt::Edge(f, i)) &&
                    distanceToSegment(at, uvOf(f->vertex(Cdt::ccw(i))), uvOf(f->vertex(Cdt::cw(i)))) < 0.01)
                    clear = false;
            }
            if (worst > 0.8 * tol && clear) extra.push_back(at);
        }
        if (extra.empty()) break;
        for (const Point2& p : extra) cdt.insert(CdtPoint(p[0], p[1]));
        markNesting(cdt);
    }

    // Every edge of the rim must still be one edge of the triangulation, or the patch would not
    // join the solid around it.
    for (std::size_t k = 0; k < rimHandles.size(); ++k) {
        if (!cdt.is_edge(rimHandles[k], rimHandles[(k + 1) % rimHandles.size()])) {
            why = "the bore under the letters could not be triangulated to the tolerance";
            return false;
        }
    }

    // The solid's new vertices and triangles.
    std::vector<ofVec3f> newVertices = vertices;
    std::vector<Triangle> added;
    auto vertexFor = [&](Cdt::Vertex_handle h, bool onFloor) {
        int& id = onFloor ? h->info().floor : h->info().bore;
        if (id < 0) {
            double p[3];
            un.map(onFloor, h->point().x(), h->point().y(), p);
            id = static_cast<int>(newVertices.size());
            newVertices.push_back(
                ofVec3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])));
        }
        return static_cast<std::uint32_t>(id);
    };
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!f->info().inPatch()) continue;
        const bool onFloor = f->info().isFloor();
        // Counter-clockwise in the unrolled plane is counter-clockwise seen from the axis, the
        // side the bore and the floors face.
        added.push_back({vertexFor(f->vertex(0), onFloor), vertexFor(f->vertex(1), onFloor),
                         vertexFor(f->vertex(2), onFloor)});
    }
    // The walls: along every edge between the bore and a floor, from the bore's edge p -> q (as
    // the bore's triangle runs it) down to the floor's.
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!f->info().inPatch() || f->info().isFloor()) continue;
        for (int i = 0; i < 3; ++i) {
            if (!f->neighbor(i)->info().isFloor()) continue;
            Cdt::Vertex_handle p = f->vertex(Cdt::ccw(i)), q = f->vertex(Cdt::cw(i));
            const std::uint32_t ps = vertexFor(p, false), qs = vertexFor(q, false);
            const std::uint32_t pf = vertexFor(p, true), qf = vertexFor(q, true);
            added.push_back({qs, ps, pf});
            added.push_back({qs, pf, qf});
        }
    }

    // No triangle may vanish in the file's floats: one that does is no facet of a solid.
    for (const Triangle& t : added) {
        const ofVec3f &a = newVertices[t[0]], &b = newVertices[t[1]], &c = newVertices[t[2]];
        const ofVec3f u = b - a, w = c - a;
        if (u.y * w.z - u.z * w.y == 0 && u.z * w.x - u.x * w.z == 0 && u.x * w.y - u.y * w.x == 0) {
            why = "the bore under the letters could not be triangulated to the tolerance";
            return false;
        }
    }

    // Out go the bore's quads between the columns: triangles whose corners all lie on the bore
    // within one quad's two columns and two corners.
    std::vector<std::pair<int, int>> place(vertices.size(), {-1, -1});  // solid vertex -> (column, corner)
    for (int j = 0; j < m; ++j) {
        for (int k = 0; k < boreCorners; ++k) place[vertexOf(columns[j], k)] = {j, k};
    }
    std::vector<Triangle> kept;
    int removed = 0;
    for (const Triangle& t : triangles) {
        int jLo = m, jHi = -1, kLo = boreCorners, kHi = -1;
        bool onBore = true;
        for (std::uint32_t v : t) {
            const std::pair<int, int> at = v < place.size() ? place[v] : std::pair<int, int>{-1, -1};
            if (at.first < 0) {
                onBore = false;
                break;
            }
            jLo = std::min(jLo, at.first), jHi = std::max(jHi, at.first);
            kLo = std::min(kLo, at.second), kHi = std::max(kHi, at.second);
        }
        if (onBore && jHi - jLo <= 1 && kHi - kLo <= 1) {
            ++removed;
        } else {
            kept.push_back(t);
        }
    }
    kept.insert(kept.end(), added.begin(), added.end());
    if (figures) {
        figures->outlines.clear();
        for (const Contour& c : outlines) {
            std::vector<ofVec3f> loop;
            for (const Point2& q : c) {
                double p[3];
                un.bore(q[0], q[1], p);
                loop.push_back(ofVec3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])));
            }
            figures->outlines.push_back(std::move(loop));
        }
        figures->area = layout.area();
        figures->referenceRadius = un.referenceRadius;
        figures->boreHeight = boreHeight;
        figures->trianglesRemoved = removed;
        figures->trianglesAdded = static_cast<int>(added.size());
        figures->verticesAdded = static_cast<int>(newVertices.size() - vertices.size());
    }
    vertices = std::move(newVertices);
    triangles = std::move(kept);
    return true;
}
