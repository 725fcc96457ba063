// The window's readout worker: the measures first, then the judged build, of the latest design
// only, and never an older design's as the latest. Runs without a display.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/ReadoutWorker.h"

namespace {

RingDesign withRadius(float radius) {
    RingDesign design = RingDesign::defaults();
    design.radius = radius;
    return design;
}

// 16 turns of twist: about 100,000 facets, whose wall through the metal takes seconds to find.
RingDesign slowToJudge() {
    RingDesign design = RingDesign::defaults();
    design.shapeMode = 2;
    design.cycle = 16;
    return design;
}

ReadoutWorker::Latest firstOf(const ReadoutWorker& worker) {
    ReadoutWorker::Latest latest;
    while ((latest = worker.latest()).build == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return latest;
}

// A slow design and then a plain one handed over: the slow one's measures come first, its
// judgement is overtaken, and what comes back is the plain one's build, the pipeline's own.
TEST(ReadoutWorker, GivesBackTheLatestDesignOnly) {
    ReadoutWorker worker;
    EXPECT_EQ(worker.latest().build, nullptr);
    EXPECT_EQ(worker.waitForLatest(), nullptr);
    const RingDesign slow = slowToJudge();
    EXPECT_EQ(worker.submit(slow), 1u);
    const ReadoutWorker::Latest measured = firstOf(worker);
    EXPECT_EQ(measured.number, 1u);
    EXPECT_TRUE(measured.build->design == slow);
    if (!measured.judged) {
        // The sizes before the verdict: the file's solid's measures, no verdict yet.
        EXPECT_EQ(measured.build->measure.innerDiameter(), RingPipeline::buildForFile(slow).measure.innerDiameter());
        EXPECT_TRUE(measured.build->verdict.empty());
    }

    const RingDesign plain = withRadius(18.3f);
    EXPECT_EQ(worker.submit(plain), 2u);
    // Whatever the worker has done so far, it is not the slow design's as the latest.
    const ReadoutWorker::Latest early = worker.latest();
    EXPECT_EQ(early.number, 2u);
    if (early.build != nullptr) {
        EXPECT_TRUE(early.build->design == plain);
    }
    const auto build = worker.waitForLatest();
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->design == plain);
    const RingBuild direct = RingPipeline::buildJudged(plain);
    EXPECT_EQ(build->verdict, direct.verdict);
    EXPECT_EQ(build->solid.vertices, direct.solid.vertices);
    const ReadoutWorker::Latest done = worker.latest();
    EXPECT_TRUE(done.judged);
    EXPECT_EQ(done.build, build);

    // A newer design makes the last build no longer the latest, until its own is had.
    const RingDesign next = withRadius(20);
    worker.submit(next);
    const ReadoutWorker::Latest pending = worker.latest();
    if (pending.build != nullptr) {
        EXPECT_TRUE(pending.build->design == next);
    }
    EXPECT_TRUE(worker.waitForLatest()->design == next);
}

// The window sleeps until woken: each wake comes with something new in latest(), the measures
// and then the judged build, and nothing is new without one.
TEST(ReadoutWorker, WakesWhoeverShowsItEachTimeItHasMore) {
    std::atomic<int> wakes{0};
    ReadoutWorker worker([&wakes] { ++wakes; });
    auto wokenAtLeast = [&wakes](int n) {
        for (int waited = 0; wakes < n && waited < 20000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return wakes >= n;
    };
    const RingDesign plain = withRadius(18.3f);
    worker.submit(plain);
    ASSERT_TRUE(wokenAtLeast(1)) << "no wake for the measures";
    const ReadoutWorker::Latest first = worker.latest();
    ASSERT_NE(first.build, nullptr);
    EXPECT_TRUE(first.build->design == plain);
    ASSERT_TRUE(wokenAtLeast(2)) << "no wake for the judged build";
    EXPECT_TRUE(worker.latest().judged);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(wakes, 2) << "woken with nothing new";
}

}  // namespace
