// The window's readout worker: the latest design only, and never an older design's build as the
// latest. Runs without a display.

#include <gtest/gtest.h>

#include "app/ReadoutWorker.h"

namespace {

RingDesign withRadius(float radius) {
    RingDesign design = RingDesign::defaults();
    design.radius = radius;
    return design;
}

// A slow design (16 turns of twist, about 100,000 facets to judge) and then a plain one handed
// over at once: the slow one is overtaken, and what comes back is the plain one's build, the
// same as the pipeline's.
TEST(ReadoutWorker, GivesBackTheLatestDesignOnly) {
    ReadoutWorker worker;
    EXPECT_EQ(worker.latest(), nullptr);
    EXPECT_EQ(worker.waitForLatest(), nullptr);
    RingDesign slow = RingDesign::defaults();
    slow.shapeMode = 2;
    slow.cycle = 16;
    EXPECT_EQ(worker.submit(slow), 1u);
    const RingDesign plain = withRadius(18.3f);
    EXPECT_EQ(worker.submit(plain), 2u);
    // Whatever the worker has done so far, it is not the slow design's as the latest.
    const auto early = worker.latest();
    if (early != nullptr) {
        EXPECT_TRUE(early->design == plain);
    }
    const auto build = worker.waitForLatest();
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->design == plain);
    const RingBuild direct = RingPipeline::buildJudged(plain);
    EXPECT_EQ(build->verdict, direct.verdict);
    EXPECT_EQ(build->solid.vertices, direct.solid.vertices);
    EXPECT_EQ(worker.latest(), build);

    // A newer design makes the last build no longer the latest, until its own is done.
    const RingDesign next = withRadius(20);
    worker.submit(next);
    const auto pending = worker.latest();
    if (pending != nullptr) {
        EXPECT_TRUE(pending->design == next);
    }
    EXPECT_TRUE(worker.waitForLatest()->design == next);
}

}  // namespace
