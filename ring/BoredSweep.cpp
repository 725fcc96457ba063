#include "ring/BoredSweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/ShapeModes.h"

namespace {

constexpr int twistMode = 2;

float sampleStep(int samples) { return static_cast<float>(-2.0 * ofPi / samples); }

}  // namespace

bool BoredSweep::takesBore(int shapeMode) { return isShapeMode(shapeMode) && shapeMode != twistMode; }

int BoredSweep::samplesFor(const SweepInput& input, const BoreProfile::Shape& shape, double tolerance) {
    int samples = SweptSolid::samplesFor(input, tolerance);
    // The bore's corners lie at radius / cos(pi / n), its chords touching the radius: they stray
    // radius (1 / cos(pi / n) - 1) from it.
    if (shape.radius > 0) {
        const double n = ofPi / std::acos(shape.radius / (shape.radius + tolerance));
        samples = std::max(samples, static_cast<int>(std::ceil(n)));
    }
    return std::min(std::max(samples, SweptSolid::fewestSamples), SweptSolid::mostSamples);
}

RingSolid BoredSweep::sweep(const SweepInput& input, const BoreProfile::Shape& shape, int samples,
                            double tolerance, SweptBore* bore, double* moved) {
    assert(takesBore(input.shapeMode) && input.cornerCount == 3 && samples >= 3 &&
           "a bore is swept for a triangle in a mode that keeps its turn");
    const float step = sampleStep(samples);
    std::vector<float> u(samples), cosTheta(samples), sinTheta(samples), term(samples);
    for (int i = 0; i < samples; ++i) {
        u[i] = static_cast<float>(i);
        const float theta = u[i] * step;
        cosTheta[i] = std::cos(theta);
        sinTheta[i] = std::sin(theta);
    }
    const ShapeSamples at = {samples,           u.data(),        step,
                             cosTheta.data(),   sinTheta.data(), input.ringRadius,
                             input.ringOffsetY, input.waveCycle, input.waveWidth};
    const ShapeMode& mode = shapeModes()[input.shapeMode];
    if (mode.sampleTerms != nullptr) mode.sampleTerms(at, term.data());
    std::vector<float> X[3], Y[3], Z[3];
    for (int c = 0; c < 3; ++c) {
        X[c].resize(samples);
        Y[c].resize(samples);
        Z[c].resize(samples);
        mode.placeCorner(at, term.data(), input.cornerX[c], input.cornerY[c], X[c].data(), Y[c].data(),
                         Z[c].data());
    }

    double sectionRho[3], sectionH[3];
    for (int c = 0; c < 3; ++c) {
        sectionRho[c] = input.cornerX[c];
        sectionH[c] = input.cornerY[c];
    }
    const BoreProfile::Roles roles = BoreProfile::roles(sectionRho, sectionH);
    double lowest = 1e300, highest = 0, bottomLo = 1e300, bottomHi = -1e300, topLo = 1e300, topHi = -1e300;
    for (int i = 0; i < samples; ++i) {
        const double band = Y[roles.top][i] - Y[roles.bottom][i];
        lowest = std::min(lowest, band);
        highest = std::max(highest, band);
        bottomLo = std::min<double>(bottomLo, Y[roles.bottom][i]);
        bottomHi = std::max<double>(bottomHi, Y[roles.bottom][i]);
        topLo = std::min<double>(topLo, Y[roles.top][i]);
        topHi = std::max<double>(topHi, Y[roles.top][i]);
    }
    const int profile = BoreProfile::profileCorners(shape, lowest, highest, tolerance);
    const double vertexRadius = shape.radius / std::cos(ofPi / samples);
    // A comfort bore's crown keeps the size, and its dome stands out toward the band's edges:
    // a corner of the triangle inside the dome is moved out with the whole triangle, by the
    // least that clears it at every sample (the triangle keeps its shape, the ring its size).
    double clearance = 0;
    if (shape.kind == BoreProfile::Kind::comfort) {
        for (int i = 0; i < samples; ++i) {
            for (int c = 0; c < 3; ++c) {
                const double rho =
                    static_cast<double>(X[c][i]) * cosTheta[i] + static_cast<double>(Z[c][i]) * sinTheta[i];
                const double dome = BoreProfile::profileRadius(shape, vertexRadius, Y[roles.bottom][i],
                                                               Y[roles.top][i], Y[c][i]);
                clearance = std::max(clearance, dome - rho);
            }
        }
    }
    if (moved != nullptr) *moved = clearance;
    // The signed distance of corner c at sample i from the axis.
    auto rhoOf = [&](int c, int i) {
        return static_cast<double>(X[c][i]) * cosTheta[i] + static_cast<double>(Z[c][i]) * sinTheta[i] +
               clearance;
    };
    double topGap = 1e300, bottomGap = 1e300;
    // The bore's profile at sample i and height y (its dome, or its cylinder).
    auto boreAt = [&](int i, double y) {
        return BoreProfile::profileRadius(shape, vertexRadius, Y[roles.bottom][i], Y[roles.top][i], y);
    };
    for (int i = 0; i < samples; ++i) {
        const double top = Y[roles.top][i] - BoreProfile::endInset,
                     bottom = Y[roles.bottom][i] + BoreProfile::endInset;
        topGap = std::min(topGap, rhoOf(roles.top, i) - boreAt(i, top));
        bottomGap = std::min(bottomGap, rhoOf(roles.bottom, i) - boreAt(i, bottom));
    }
    BoreProfile::Ends ends;
    ends.top = topGap < BoreProfile::mergeGap;
    ends.bottom = bottomGap < BoreProfile::mergeGap;
    const int corners = BoreProfile::sectionCorners(profile, ends);

    RingSolid solid;
    solid.samples = samples;
    solid.corners = corners;
    solid.tolerance = tolerance;
    solid.vertices.resize(static_cast<std::size_t>(samples) * corners);
    solid.sampleAngles.resize(samples);
    std::vector<double> rho(corners), h(corners);
    for (int i = 0; i < samples; ++i) {
        solid.sampleAngles[i] = static_cast<float>(i) * step;
        double r[3], y[3];
        for (int c = 0; c < 3; ++c) {
            r[c] = rhoOf(c, i);
            y[c] = Y[c][i];
        }
        BoreProfile::section(r, y, roles, shape, vertexRadius, profile, ends, rho.data(), h.data());
        for (int k = 0; k < corners; ++k)
            solid.vertices[static_cast<std::size_t>(i) * corners + k].set(
                static_cast<float>(rho[k] * cosTheta[i]), static_cast<float>(h[k]),
                static_cast<float>(rho[k] * sinTheta[i]));
    }
    SweptSolid::joinSections(solid);

    if (bore != nullptr) {
        *bore = SweptBore();
        // A surface of revolution: the flat bore always, the dome when the band's top and bottom
        // keep their heights round the ring (as the designed dome is then the same at every angle).
        const bool still = bottomHi - bottomLo <= 1e-6 && topHi - topLo <= 1e-6;
        const int kept = profile - (ends.top ? 1 : 0) - (ends.bottom ? 1 : 0);
        // A corner that took the place of the bore's end is on the bore when it stays on the
        // bore's profile round the ring (normal, wave all): the bore then runs up to it.
        auto onBore = [&](int c) {
            for (int i = 0; i < samples; ++i)
                if (std::fabs(rhoOf(c, i) - boreAt(i, Y[c][i])) > tolerance) return false;
            return true;
        };
        std::vector<int> boreCorners;
        if (ends.bottom && onBore(roles.bottom)) boreCorners.push_back(corners - 1);
        for (int k = 0; k < kept; ++k) boreCorners.push_back(k);
        if (ends.top && onBore(roles.top)) boreCorners.push_back(kept);
        if ((shape.kind == BoreProfile::Kind::flat || still) && boreCorners.size() >= 2) {
            bore->samples = samples;
            bore->corners = corners;
            bore->sampleAngles = solid.sampleAngles;
            bore->boreCorners = boreCorners;
            const BoreProfile::Shape s = shape;
            const double bottom = bottomLo, top = topHi;
            bore->radius = [s, vertexRadius, bottom, top](double y) {
                return BoreProfile::profileRadius(s, vertexRadius, bottom, top, y);
            };
        }
    }
    return solid;
}

RingSolid BoredSweep::sweepWithin(const SweepInput& input, const BoreProfile::Shape& shape, double tolerance,
                                  SweptBore* bore, double* moved) {
    const int samples = samplesFor(input, shape, tolerance);
    RingSolid solid = sweep(input, shape, samples, tolerance, bore, moved);
    // The triangle's sides stray as the sweep without a bore does; the bore's corners lie
    // radius (1 / cos(pi / n) - 1) outside it, its chords touch it, and the dome's chords keep
    // within the tolerance by their count.
    solid.deviation = std::max(SweptSolid::deviation(input, samples),
                               shape.radius / std::cos(ofPi / samples) - shape.radius);
    return solid;
}
