#include "ring/RingSize.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/RingMeasure.h"

namespace {

const double millimetresPerInch = 25.4;
const double usBaseInches = 0.458;     // inner diameter of US size 0
const double usInchesPerSize = 0.032;  // a half size is 0.016 in

// The radius at which the edge from p1 (radial distance R + f1, direction theta1) to p2
// (R + f2, theta2) comes to t from the axis at a point inside it, if there is one; otherwise
// the edge is nearest at an end and the vertices decide. Each point moves out along its own
// ray as R grows, so the distance grows with R and there is at most one such radius.
//
// With rho = R + (f1 + f2) / 2, e = (f1 - f2) / 2 and the angle d between the rays, the line's
// distance h satisfies h^2 (r1^2 + r2^2 - 2 r1 r2 cos d) = (r1 r2 sin d)^2, r1 r2 = rho^2 - e^2,
// which for h = t is a quadratic in u = rho^2:
//   s^2 u^2 - (2 s^2 e^2 + 2 t^2 (1 - c)) u + s^2 e^4 - 2 t^2 (1 + c) e^2 = 0.
// s and half: sin d and sin d / 2 of the angle d = theta2 - theta1 between the rays.
bool edgeRadius(double f1, double f2, double s, double half, double t, double& radius) {
    if (s == 0.0) return false;  // along one ray: nearest at an end
    const double s2 = s * s;
    const double oneMinusC = 2.0 * half * half;
    const double onePlusC = 2.0 - oneMinusC;
    const double c = 1.0 - oneMinusC;
    const double e = 0.5 * (f1 - f2), e2 = e * e, mid = 0.5 * (f1 + f2);
    const double b = 2.0 * s2 * e2 + 2.0 * t * t * oneMinusC;
    const double cc = s2 * e2 * e2 - 2.0 * t * t * onePlusC * e2;
    const double discriminant = b * b - 4.0 * s2 * cc;
    if (discriminant < 0.0) return false;
    const double root = std::sqrt(discriminant);
    bool found = false;
    for (double u : {(b + root) / (2.0 * s2), (b - root) / (2.0 * s2)}) {
        if (u <= 0.0) continue;
        const double r = std::sqrt(u) - mid;
        const double r1 = r + f1, r2 = r + f2;
        // The foot of the perpendicular lies inside the edge when both its angles at the ends
        // are acute.
        if (r1 <= 0.0 || r2 <= 0.0 || r2 * c >= r1 || r1 * c >= r2) continue;
        radius = found ? std::max(radius, r) : r;
        found = true;
    }
    return found;
}

}  // namespace

int RingSize::iso(double innerDiameter) { return static_cast<int>(std::lround(ofPi * innerDiameter)); }

double RingSize::us(double innerDiameter) {
    const double size = (innerDiameter / millimetresPerInch - usBaseInches) / usInchesPerSize;
    return std::round(size * 4.0) / 4.0;
}

int RingSize::japanese(double innerDiameter) {
    return static_cast<int>(std::lround(3.0 * innerDiameter - 38.0));
}

int RingSize::swiss(double innerDiameter) { return iso(innerDiameter) - 40; }

double RingSize::innerDiameterOfIso(int iso) { return iso / ofPi; }

double RingSize::innerDiameterOfUs(double us) {
    return (usBaseInches + usInchesPerSize * us) * millimetresPerInch;
}

std::string RingSize::usText(double us) {
    if (us < 0.0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%g", us);
    return text;
}

std::string RingSize::isoItem(int iso) {
    return "ISO " + std::to_string(iso) + "  US " + usText(us(innerDiameterOfIso(iso)));
}

double RingSize::radiusForInnerDiameter(const RingSolid& solid, float ringRadius, double innerDiameter) {
    const double t = 0.5 * innerDiameter;
    // f of every vertex: its signed radial distance less the radius.
    std::vector<double> f;
    RingMeasure::radialDistances(solid, f);
    double smallest = std::numeric_limits<double>::infinity();
    for (double& fv : f) {
        fv -= ringRadius;
        smallest = std::min(smallest, fv);
    }
    // Every vertex at least t from the axis; then every edge (the chords of each corner and the
    // diagonals of each strip; an edge within a section lies along one ray and has no inner foot).
    double radius = t - smallest;
    const std::size_t corners = static_cast<std::size_t>(solid.corners);
    const std::size_t samples = static_cast<std::size_t>(solid.samples);
    // The sines of the angles between rays, taken once for each pair of neighbouring samples and
    // each way round: nearly every edge runs between neighbours.
    struct Sines {
        double s, half;
    };
    auto sinesOf = [](double d) { return Sines{std::sin(d), std::sin(0.5 * d)}; };
    std::vector<Sines> ahead(samples), behind(samples);  // sample i to i + 1, and back
    for (std::size_t i = 0; i < samples; ++i) {
        const double theta1 = solid.sampleAngles[i], theta2 = solid.sampleAngles[(i + 1) % samples];
        ahead[i] = sinesOf(theta2 - theta1);
        behind[i] = sinesOf(theta1 - theta2);
    }
    // Each edge of a swept solid runs once each way between neighbouring samples, and the two ways
    // give the same radius when the sines each way differ only in sign (edgeRadius reads their
    // squares): then the edges running ahead alone are solved, a strip's diagonal and the chord
    // of its second corner (each corner's chord is some strip's second).
    bool eachWayAlike = solid.joinedSections();
    for (std::size_t i = 0; i < samples && eachWayAlike; ++i)
        eachWayAlike = std::fabs(ahead[i].s) == std::fabs(behind[i].s) && std::fabs(ahead[i].half) == std::fabs(behind[i].half);
    if (eachWayAlike) {
        // An edge whose ends lie at R + f1 and R + f2 on rays d apart is nowhere nearer the axis
        // than min(R + f1, R + f2) cos(d / 2): its ends lie beyond the chord at that distance
        // across the bisector of the rays, and so does the whole edge. Where that is more than t
        // at the radius found so far, by a margin far above the rounding of the solve, the
        // edge's own radius lies below it and cannot raise it; the radius only grows, so such an
        // edge is passed over. Nearly every edge is: only those along the inside count.
        std::vector<double> cosHalf(samples);
        for (std::size_t i = 0; i < samples; ++i)
            cosHalf[i] = std::sqrt(std::max(0.0, 1.0 - ahead[i].half * ahead[i].half)) * (1.0 - 1e-12);
        const double clear = t * (1.0 + 1e-6);
        for (std::size_t a = 0; a < corners; ++a) {
            const std::size_t b = (a + 1) % corners;
            for (std::size_t i = 0; i < samples; ++i) {
                const std::size_t j = i + 1 < samples ? i + 1 : 0;
                const double fb = f[i * corners + b];
                double r;
                for (const double fj : {f[j * corners + a], f[j * corners + b]}) {
                    if ((radius + std::min(fb, fj)) * cosHalf[i] > clear) continue;
                    if (edgeRadius(fb, fj, ahead[i].s, ahead[i].half, t, r)) radius = std::max(radius, r);
                }
            }
        }
        return radius;
    }
    for (const RingSolid::Triangle& tri : solid.triangles) {
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t p = tri[e], q = tri[(e + 1) % 3];
            const std::size_t i = p / corners, j = q / corners;
            if (i == j) continue;  // along one ray
            const bool swept = i < samples && j < samples;
            const Sines sines = swept && j == (i + 1) % samples   ? ahead[i]
                                : swept && i == (j + 1) % samples ? behind[j]
                                                         : sinesOf(static_cast<double>(solid.sampleAngles[j]) -
                                                                   static_cast<double>(solid.sampleAngles[i]));
            double r;
            if (edgeRadius(f[p], f[q], sines.s, sines.half, t, r)) radius = std::max(radius, r);
        }
    }
    return radius;
}
