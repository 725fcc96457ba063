#include "design/RingPipeline.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/Planet.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"

namespace {

// The lists offer bodies 0 to 8 and loading clamps a stored value into them; a design made
// elsewhere gets the same clamp before a body becomes a row.
int clampBody(int body) { return std::min(std::max(body, 0), 8); }

}  // namespace

void RingPipeline::bodiesOf(const RingDesign& design, int bodies[3]) {
    for (int k = 0; k < 3; ++k) bodies[k] = clampBody(design.bodies[k]);
}

RingTriangle RingPipeline::triangle(const RingDesign& design, const BodyPositions& positions) {
    RingTriangle t;
    int bodies[3];
    bodiesOf(design, bodies);
    PlanetTriangle(positions.rows).build(bodies, design.scale, t.order, t.x, t.y);
    return t;
}

SweepInput RingPipeline::sweepInput(const RingDesign& design, const RingTriangle& triangle) {
    SweepInput in;
    in.shapeMode = design.shapeMode;
    in.ringRadius = design.radius;
    in.ringOffsetY = 0.0f;
    in.waveCycle = static_cast<float>(design.cycle);
    in.waveWidth = design.parameter;
    in.cornerCount = 3;
    in.cornerX = triangle.x;
    in.cornerY = triangle.y;
    return in;
}

RingSolid RingPipeline::solid(const RingDesign& design, const RingTriangle& triangle) {
    return SweptSolid::sweepWithin(sweepInput(design, triangle), design.tolerance);
}

std::string RingPipeline::refusalOf(const RingMeasure& measure, const RingSolid& solid) {
    // In the words of the readout's third line.
    if (measure.noTriangle() || measure.throughAxis()) return RingReadout::obstacle(measure);
    const RingSolid::Closedness closedness = solid.checkClosedness();
    if (!closedness.closed() || closedness.degenerateTriangles > 0) return "the ring's surface is not closed";
    if (solid.signedVolume() <= 0.0) return "the ring's surface faces inward";
    return std::string();
}

RingBuild RingPipeline::build(const RingDesign& design) {
    RingBuild b;
    b.design = design;
    b.positions = positions(design);
    b.triangle = triangle(design, b.positions);
    b.solid = solid(design, b.triangle);
    b.measure.measure(b.solid);
    b.moment = moment(design, b.positions);
    b.refusal = b.moment.problem.empty() ? refusalOf(b.measure, b.solid) : b.moment.problem;
    if (b.refusal.empty() && !design.inscription.empty()) {
        // The ring's inside is the triangle's own side: no bore of revolution to cut into.
        const std::string why = inscribe(design, nullptr, b.solid, b.inscription);
        if (!why.empty()) b.refusal = "inscription: " + why;
    }
    return b;
}

double RingPipeline::radiusForInnerDiameter(const RingDesign& design, const RingTriangle& triangle,
                                            double innerDiameter) {
    RingDesign trial = design;
    RingSolid at = solid(trial, triangle);
    double radius = RingSize::radiusForInnerDiameter(at, trial.radius, innerDiameter);
    // The solve is exact for a solid of the same samples; the sample count follows the size of
    // the ring, so a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        trial.radius = static_cast<float>(radius);
        const RingSolid next = solid(trial, triangle);
        if (next.samples == at.samples) break;
        at = next;
        radius = RingSize::radiusForInnerDiameter(at, trial.radius, innerDiameter);
    }
    return radius;
}
