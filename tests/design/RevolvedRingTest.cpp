// A ring of the normal mode is a sampled solid of revolution, which cannot pass through itself,
// so the pipeline does not search it for facets that cross. The search itself must agree: it
// finds nothing in such rings however they are drawn, bored or sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "ring/SelfCrossing.h"
#include "ring/ShapeModes.h"

namespace {

struct Revolved {
    const char* name;
    int year, month, day;
    int bodies[3];
    float scale, radius;
    int bore;  // 0 as drawn, 1 flat, 2 comfort
    double tolerance;
};

// Thin and fat sections, a band close to the axis, a wide one far from it, both bores, the
// finest tolerance (the most samples, the narrowest pieces between them).
const Revolved rings[] = {
    {"the default", 2000, 1, 1, {1, 2, 3}, 10, 30, 0, 0.005},
    {"1969-07-20 earth mars venus, radius 9", 1969, 7, 20, {3, 4, 2}, 10, 9, 0, 0.005},
    {"a flat bore", 1969, 7, 20, {3, 4, 2}, 4, 9, 1, 0.005},
    {"a comfort bore", 1969, 7, 20, {3, 4, 2}, 4, 9, 2, 0.005},
    {"a sliver of a triangle, mercury venus earth in 1987", 1987, 3, 17, {1, 2, 4}, 20, 45, 0, 0.001},
    {"near the axis", 2016, 10, 1, {2, 1, 4}, 1, 1.5, 0, 0.001},
    {"the outer planets, tiny", 1954, 8, 28, {5, 6, 7}, 0.2, 20, 0, 0.001},
};

TEST(RevolvedRing, TheNormalModeIsTheOneThatRevolves) {
    ASSERT_TRUE(shapeModes()[0].revolves);
    for (int m = 1; m < shapeModeCount(); ++m) EXPECT_FALSE(shapeModes()[m].revolves) << shapeModes()[m].panelName;
}

TEST(RevolvedRing, TheSearchFindsNoCrossingInAnyRingOfRevolution) {
    for (const Revolved& r : rings) {
        SCOPED_TRACE(r.name);
        RingDesign d = RingDesign::defaults();
        d.year = r.year;
        d.month = r.month;
        d.day = r.day;
        std::copy(std::begin(r.bodies), std::end(r.bodies), d.bodies);
        d.scale = r.scale;
        d.radius = r.radius;
        d.bore = r.bore;
        d.tolerance = r.tolerance;
        const RingBuild b = RingPipeline::buildForFile(d);
        ASSERT_EQ(b.refusal, "");
        EXPECT_FALSE(b.crosses);
        const std::optional<SelfCrossing::Crossing> found = SelfCrossing::find(b.solid.vertices, b.solid.triangles);
        EXPECT_FALSE(found.has_value()) << "crosses at " << found->angle << " degrees, " << b.solid.samples
                                        << " samples";
    }
}

}  // namespace
