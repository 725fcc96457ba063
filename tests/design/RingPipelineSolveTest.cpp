// A size's solve hands the build the solid it made at the radius it found: the build that takes
// it must be the build that sweeps its own, to the bit, and a solid of another design must not be
// taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "kit/ofConstants.h"

namespace {

struct Order {
    const char* name;
    int year, month, day;
    int bodies[3];
    int mode, cycle;
    float parameter;
    double isoSize;  // inner circumference, mm
    // Whether the solve's rounds settle the sample count, so that it made the solid at the
    // radius it returns: the twist's count still moves by one or two samples a round after the
    // last (10,110, 10,108, 10,109, 10,111), and then there is nothing to hand over.
    bool settles;
};

// Orders a shop could be given: every shape mode, small and large sizes, cycles and parameters.
const Order orders[] = {
    {"normal, ISO 54", 1969, 7, 20, {3, 4, 2}, 0, 3, 3, 54, true},
    {"wave all 12 x 2, ISO 60", 1999, 12, 31, {3, 4, 2}, 1, 12, 2, 60, true},
    {"twist 12, ISO 48", 2001, 2, 3, {1, 2, 3}, 2, 12, 2, 48, false},
    {"twist 3, ISO 56", 2001, 2, 3, {1, 2, 3}, 2, 3, 2, 56, true},
    {"sun 7 x 3, ISO 66", 1954, 8, 28, {1, 3, 4}, 3, 7, 3, 66, true},
    {"scale 5 x 1, ISO 52", 2016, 10, 1, {2, 1, 4}, 4, 5, 1, 52, true},
};

RingDesign designOf(const Order& o) {
    RingDesign d = RingDesign::defaults();
    d.year = o.year;
    d.month = o.month;
    d.day = o.day;
    std::copy(std::begin(o.bodies), std::end(o.bodies), d.bodies);
    d.shapeMode = o.mode;
    d.cycle = o.cycle;
    d.parameter = o.parameter;
    return d;
}

bool sameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void expectSameSolid(const RingSolid& a, const RingSolid& b) {
    EXPECT_EQ(a.samples, b.samples);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    EXPECT_TRUE(std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                           [](const ofVec3f& p, const ofVec3f& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }));
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_TRUE(sameBits(a.deviation, b.deviation)) << a.deviation << " against " << b.deviation;
}

void expectSameBuild(const RingBuild& a, const RingBuild& b) {
    expectSameSolid(a.solid, b.solid);
    EXPECT_EQ(a.measure.innerDiameter(), b.measure.innerDiameter());
    EXPECT_EQ(a.refusal, b.refusal);
    EXPECT_EQ(a.crosses, b.crosses);
    EXPECT_EQ(a.verdict, b.verdict);
}

TEST(RingPipelineSolve, TheBuildThatTakesTheSolvesSolidIsTheBuildThatSweepsItsOwn) {
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        RingDesign d = designOf(o);
        const RingTriangle triangle = RingPipeline::triangle(d, RingPipeline::positions(d));
        SweptRing swept;
        d.radius = static_cast<float>(RingPipeline::radiusForInnerDiameter(d, triangle, o.isoSize / ofPi, &swept));
        EXPECT_EQ(swept.made, o.settles);
        EXPECT_EQ(RingPipeline::sweeps(swept, d, triangle), o.settles);
        // The solve's own solids are not measured for how far they stray; the whole build
        // measures the one it takes.
        if (swept.made) {
            EXPECT_TRUE(std::isnan(swept.solid.deviation));
        }
        const RingBuild whole = RingPipeline::build(d);
        expectSameBuild(RingPipeline::build(d, swept), whole);
        EXPECT_LE(whole.solid.deviation, d.tolerance);
        // The file's build measures no deviation either way.
        const RingBuild file = RingPipeline::buildForFile(d);
        EXPECT_TRUE(std::isnan(file.solid.deviation));
        expectSameBuild(RingPipeline::buildForFile(d, swept), file);
        expectSameSolid(file.solid, [&] {
            RingSolid s = whole.solid;
            s.deviation = file.solid.deviation;
            return s;
        }());
    }
}

TEST(RingPipelineSolve, ASolidOfAnotherDesignIsNotTaken) {
    RingDesign d = designOf(orders[1]);
    const RingTriangle triangle = RingPipeline::triangle(d, RingPipeline::positions(d));
    SweptRing swept;
    d.radius = static_cast<float>(RingPipeline::radiusForInnerDiameter(d, triangle, 60 / ofPi, &swept));
    ASSERT_TRUE(swept.made);
    struct Change {
        const char* name;
        void (*apply)(RingDesign&);
    };
    const Change changes[] = {
        {"radius a float's step larger", [](RingDesign& x) { x.radius = std::nextafter(x.radius, 100.0f); }},
        {"another cycle", [](RingDesign& x) { x.cycle += 1; }},
        {"another parameter", [](RingDesign& x) { x.parameter += 0.5f; }},
        {"another mode", [](RingDesign& x) { x.shapeMode = 3; }},
        {"a finer tolerance", [](RingDesign& x) { x.tolerance = 0.004; }},
        {"another date, so another triangle", [](RingDesign& x) { x.day += 1; }},
        {"a larger scale, so another triangle", [](RingDesign& x) { x.scale *= 1.01f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        RingDesign other = d;
        c.apply(other);
        EXPECT_FALSE(RingPipeline::sweeps(swept, other, RingPipeline::triangle(other, RingPipeline::positions(other))));
        expectSameBuild(RingPipeline::buildForFile(other, swept), RingPipeline::buildForFile(other));
    }
    // Nothing made, nothing taken.
    EXPECT_FALSE(RingPipeline::sweeps(SweptRing(), d, triangle));
}

}  // namespace
