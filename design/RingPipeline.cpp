#include "design/RingPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "ephemeris/Planet.h"
#include "ring/BoredSweep.h"
#include "ring/RingLaying.h"
#include "ring/MakingProcess.h"
#include "ring/Metals.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"
#include "ring/ShapeModes.h"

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

RingSolid RingPipeline::solid(const RingDesign& design, const RingTriangle& triangle, bool measured) {
    return SweptSolid::sweepWithin(sweepInput(design, triangle), design.tolerance, measured);
}

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

SweptRing sweptOf(const RingDesign& design, const RingTriangle& triangle, RingSolid solid) {
    SweptRing swept;
    swept.made = true;
    swept.shapeMode = design.shapeMode;
    swept.cycle = design.cycle;
    swept.radius = design.radius;
    swept.parameter = design.parameter;
    swept.tolerance = design.tolerance;
    std::copy(std::begin(triangle.x), std::end(triangle.x), swept.x);
    std::copy(std::begin(triangle.y), std::end(triangle.y), swept.y);
    swept.solid = std::move(solid);
    return swept;
}

}  // namespace

bool RingPipeline::sweeps(const SweptRing& swept, const RingDesign& design, const RingTriangle& triangle) {
    if (!swept.made || swept.shapeMode != design.shapeMode || swept.cycle != design.cycle ||
        !sameBits(swept.radius, design.radius) || !sameBits(swept.parameter, design.parameter) ||
        std::memcmp(&swept.tolerance, &design.tolerance, sizeof swept.tolerance) != 0)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!sameBits(swept.x[k], triangle.x[k]) || !sameBits(swept.y[k], triangle.y[k])) return false;
    return true;
}

std::string RingPipeline::refusalOf(const RingMeasure& measure, const RingSolid& solid) {
    // In the words of the readout's third line.
    if (measure.noTriangle() || measure.throughAxis()) return RingReadout::obstacle(measure);
    const RingSolid::Closedness closedness = solid.checkClosedness();
    if (!closedness.closed() || closedness.degenerateTriangles > 0) return "the ring's surface is not closed";
    if (solid.signedVolume() <= 0.0) return "the ring's surface faces inward";
    return std::string();
}

std::string RingPipeline::bored(const RingDesign& design, const RingTriangle& triangle, RingSolid& solid,
                                RingMeasure& measure, SweptBore& bore) {
    bore = SweptBore();
    const BoreProfile::Kind kind = BoreProfile::kindOf(design.bore);
    if (kind == BoreProfile::Kind::asDrawn) return std::string();
    if (!BoredSweep::takesBore(design.shapeMode)) {
        return std::string("bore: ") + BoreProfile::panelName(kind) +
               ": twist turns the section round the ring, and no bore follows it (take \"as drawn\")";
    }
    // The bore keeps the ring's size: the largest cylinder inside the ring as drawn.
    BoreProfile::Shape shape;
    shape.kind = kind;
    shape.radius = measure.innerDiameter() / 2;
    shape.dome = design.dome;
    solid = BoredSweep::sweepWithin(sweepInput(design, triangle), shape, design.tolerance, &bore);
    measure.measure(solid);
    return std::string();
}

const Metal& RingPipeline::materialOf(const RingDesign& design) {
    const int p = std::min(std::max(design.process, 0), MakingProcesses::count() - 1);
    const MakingProcess& process = MakingProcesses::table()[p];
    const Metal& chosen = Metals::table()[std::min(std::max(design.metal, 0), Metals::count() - 1)];
    // Resin and plastic are what those processes print in; casting and printing in metal take
    // the metal chosen.
    if (!Metals::table()[process.defaultMaterial].metal) return Metals::table()[process.defaultMaterial];
    return chosen.metal ? chosen : Metals::table()[process.defaultMaterial];
}

bool RingPipeline::revolvesUncut(const RingBuild& b) {
    return isShapeMode(b.design.shapeMode) && shapeModes()[b.design.shapeMode].revolves && !b.inscription.cut;
}

void RingPipeline::judgeCrossing(RingBuild& b) {
    // A solid of revolution, its bore included, cannot pass through itself; letters cut into it
    // could, where they reach the outside.
    if (revolvesUncut(b)) {
        b.crosses = false;
        b.crossing = SelfCrossing::Crossing();
        b.facts.crosses = false;
        b.facts.crossingAngle = 0;
        return;
    }
    const std::optional<SelfCrossing::Crossing> crossing = SelfCrossing::find(b.solid);
    b.crosses = crossing.has_value();
    if (b.crosses) b.crossing = *crossing;
    b.facts.crosses = b.crosses;
    b.facts.crossingAngle = b.crosses ? b.crossing.angle : 0;
}

void RingPipeline::judge(RingBuild& b, const std::atomic<bool>* abandon) {
    const int p = std::min(std::max(b.design.process, 0), MakingProcesses::count() - 1);
    VerdictFacts& f = b.facts;
    f = VerdictFacts();
    f.process = &MakingProcesses::table()[p];
    f.metal = &materialOf(b.design);
    judgeCrossing(b);
    // Rays from the swept band only: the letters' own walls are no wall of the band, but the
    // band's wall down to their floors is.
    const auto swept = static_cast<std::uint32_t>(b.solid.samples * b.solid.corners);
    b.wall = WallMeasure::thinnest(b.solid.vertices, b.solid.triangles, swept, abandon);
    f.wallFound = b.wall.found;
    f.wall = b.wall.thickness;
    f.wallAngle = b.wall.angle;
    f.bandHeight = b.measure.bandHeight();
    f.bandThickness = b.measure.radialThickness();
    f.volume = b.solid.signedVolume();
    f.inscribed = b.inscription.cut;
    f.stroke = b.inscription.thinnestStroke;
    f.depth = b.inscription.depth;
    // How the file will lie on a printer's bed: its first layer's widest run across the band.
    f.laid = true;
    f.firstLayerWidth = RingLaying::choose(b.solid).bedWidth;
    b.problems = RingVerdict::problems(f);
    b.verdict = RingVerdict::line(f);
    if (b.refusal.empty()) b.refusal = RingVerdict::refusal(f);
}

RingBuild RingPipeline::build(const RingDesign& design, SweptRing swept) {
    return buildWith(design, Stages::whole, swept);
}

RingBuild RingPipeline::buildForFile(const RingDesign& design, SweptRing swept) {
    return buildWith(design, Stages::file, swept);
}

RingBuild RingPipeline::buildJudged(const RingDesign& design, const std::atomic<bool>* abandon,
                                    const std::function<void(const RingBuild&)>& measured) {
    SweptRing none;
    return buildWith(design, Stages::judgedFile, none, abandon, measured);
}

RingBuild RingPipeline::buildWith(const RingDesign& design, Stages stages, SweptRing& swept,
                                  const std::atomic<bool>* abandon,
                                  const std::function<void(const RingBuild&)>& measured) {
    const bool whole = stages == Stages::whole;
    // How far the solid strays from the design is told by --info and the sheet, not the file.
    const bool measureDeviation = stages != Stages::file;
    RingBuild b;
    b.design = design;
    b.positions = positions(design);
    b.triangle = triangle(design, b.positions);
    if (sweeps(swept, design, b.triangle)) {
        b.solid = std::move(swept.solid);
        // What the sweep would have measured at the same samples.
        if (measureDeviation && std::isnan(b.solid.deviation))
            b.solid.deviation = SweptSolid::deviation(sweepInput(design, b.triangle), b.solid.samples);
    } else {
        b.solid = solid(design, b.triangle, measureDeviation);
    }
    b.measure.measure(b.solid);
    b.moment = whole ? moment(design, b.positions) : instantMoment(design);
    b.refusal = b.moment.problem.empty() ? refusalOf(b.measure, b.solid) : b.moment.problem;
    if (!b.refusal.empty()) return b;
    SweptBore bore;
    b.refusal = bored(design, b.triangle, b.solid, b.measure, bore);
    if (b.refusal.empty()) b.refusal = refusalOf(b.measure, b.solid);
    if (!b.refusal.empty()) return b;
    if (!design.inscription.empty()) {
        const bool ofRevolution = bore.samples > 0;
        // The thinnest stroke is the verdict's: a file's build leaves it out.
        const std::string why =
            inscribe(design, ofRevolution ? &bore : nullptr, b.solid, b.inscription, stages == Stages::whole);
        if (!why.empty()) b.refusal = "inscription: " + why;
        // The cut solid is checked as the swept one was.
        if (b.refusal.empty()) b.refusal = refusalOf(b.measure, b.solid);
        if (!b.refusal.empty()) return b;
    }
    if (measured) measured(b);
    // Abandoned while `measured` waited: the verdict is not wanted.
    if (abandon != nullptr && abandon->load()) return b;
    // A judged file's letters go to `measured` before their thinnest stroke, the slowest of the
    // stage, is measured for the verdict.
    if (stages == Stages::judgedFile && b.inscription.cut)
        b.inscription.thinnestStroke = thinnestStroke(design, b.inscription.letterHeight);
    if (stages != Stages::file) {
        judge(b, abandon);
    } else {
        // What refuses a file: a solid that crosses itself. The wall through the metal and the
        // verdict's other lines are the sheet's, not the file's; what the ring weighs, in the
        // material it is made of, is the export's readout.
        judgeCrossing(b);
        if (b.refusal.empty()) b.refusal = RingVerdict::refusal(b.facts);
        b.facts.process = &MakingProcesses::table()[std::min(std::max(design.process, 0), MakingProcesses::count() - 1)];
        b.facts.metal = &materialOf(design);
        b.facts.volume = b.solid.signedVolume();
    }
    // A cast ring is made from a pattern that the metal shrinks from as it cools: the file is
    // that pattern, scaled about the axis's middle by the shrinkage. The measures and verdict
    // are the cast ring's.
    if (b.design.process == MakingProcesses::cast() && b.design.shrinkage > 0) {
        const float grow = 1.0f + b.design.shrinkage / 100.0f;
        for (ofVec3f& v : b.solid.vertices) v *= grow;
    }
    return b;
}

double RingPipeline::radiusForInnerDiameter(const RingDesign& design, const RingTriangle& triangle,
                                            double innerDiameter, SweptRing* atRadius) {
    if (atRadius != nullptr) *atRadius = SweptRing();
    // The solve reads the solids' samples and vertices, not how far they stray.
    RingDesign trial = design;
    RingSolid at = solid(trial, triangle, false);
    double radius = RingSize::radiusForInnerDiameter(at, trial.radius, innerDiameter);
    // The solve is exact for a solid of the same samples; the sample count follows the size of
    // the ring, so a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        const float solvedAt = trial.radius;
        trial.radius = static_cast<float>(radius);
        // The solid is a function of the design alone: at the radius it was solved on (where a
        // twist's solve often lands), it is the one in hand.
        if (sameBits(trial.radius, solvedAt)) {
            if (atRadius != nullptr) *atRadius = sweptOf(trial, triangle, std::move(at));
            break;
        }
        RingSolid next = solid(trial, triangle, false);
        if (next.samples == at.samples) {
            if (atRadius != nullptr) *atRadius = sweptOf(trial, triangle, std::move(next));
            break;
        }
        at = std::move(next);
        radius = RingSize::radiusForInnerDiameter(at, trial.radius, innerDiameter);
    }
    return radius;
}

RingPipeline::BandScale RingPipeline::scaleForBandHeight(const RingDesign& design, double bandHeight) {
    const BodyPositions at = positions(design);
    RingDesign trial = design;
    auto heightAt = [&](double scale) {
        trial.scale = static_cast<float>(scale);
        RingMeasure measure;
        // Its height, not how far it strays.
        measure.measure(solid(trial, triangle(trial, at), false));
        return measure.bandHeight();
    };
    BandScale out;
    double lo = lowestScale, hi = highestScale;
    out.lowest = heightAt(lo);
    out.highest = heightAt(hi);
    if (!(bandHeight >= out.lowest && bandHeight <= out.highest)) return out;
    out.reached = true;
    // Regula falsi with the Illinois step: the height is close to linear in the scale, so a few
    // solids find it; a bracket that keeps its end halves that end's weight, and the bracket
    // always holds the answer, whatever the sample counts do between its ends.
    double fLo = out.lowest - bandHeight, fHi = out.highest - bandHeight;
    double scale = fLo == 0 ? lo : hi;
    int side = 0;
    for (int round = 0; round < 60 && fLo != 0 && fHi != 0 && hi - lo > 1e-7; ++round) {
        scale = (lo * fHi - hi * fLo) / (fHi - fLo);
        if (!(scale > lo && scale < hi)) scale = (lo + hi) / 2;
        const double f = heightAt(scale) - bandHeight;
        if (std::fabs(f) < 1e-7) break;
        if ((f < 0) == (fLo < 0)) {
            lo = scale;
            fLo = f;
            if (side == -1) fHi /= 2;
            side = -1;
        } else {
            hi = scale;
            fHi = f;
            if (side == 1) fLo /= 2;
            side = 1;
        }
    }
    out.scale = scale;
    return out;
}
