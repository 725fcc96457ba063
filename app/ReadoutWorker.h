#pragma once
// The window's ring built and judged on a thread of its own, so that a drag never waits for the
// file's solid, the wall through the metal and the verdict: the main thread hands over each new
// design and goes on drawing the screen's strips; the worker builds the latest design only (a
// design handed over while another is being built replaces any that waits and abandons the
// judgement under way), and hands back what it has of the latest design only: first its
// measures, soon after the solid is made, then the whole judged build, judged once the design
// has rested for settleTime (a drag's designs are measured, not judged). Never an older design's
// as the current one. Plain data in and out (RingPipeline::buildJudged); no GL, no panel.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "design/RingDesign.h"
#include "design/RingPipeline.h"

class ReadoutWorker {
public:
    // What the worker has of the latest design handed over.
    struct Latest {
        std::uint64_t number = 0;  // the design's, counting from 1; 0 with nothing yet
        // Nothing yet; the build measured but not judged (its design, measure and inscription
        // only: no solid, no verdict); or, with judged, the whole build.
        std::shared_ptr<const RingBuild> build;
        bool judged = false;
    };

    // ready, if any, is called on the worker's thread each time latest() has something new of the
    // latest design (its measures, then its judged build), to wake whoever shows it; it must do
    // no more than that (the worker's lock is held).
    explicit ReadoutWorker(std::function<void()> ready = nullptr);
    // Abandons the build under way, if any, and ends the thread.
    ~ReadoutWorker();
    ReadoutWorker(const ReadoutWorker&) = delete;
    ReadoutWorker& operator=(const ReadoutWorker&) = delete;

    // The design now shown: the one to build next. Returns its number, counting from 1.
    std::uint64_t submit(const RingDesign& design);
    // What there is of the latest design handed over. Never waits.
    Latest latest() const;
    // The judged build of the latest design handed over, waited for (an export writes it);
    // nullptr before any design.
    std::shared_ptr<const RingBuild> waitForLatest() const;

private:
    void run();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    RingDesign waiting_;
    bool hasWaiting_ = false;
    bool stopping_ = false;
    mutable bool wanted_ = false;  // waitForLatest waits: the judgement starts at once
    // How long a design's measures wait for a newer design before it is judged.
    static constexpr std::chrono::milliseconds settleTime{150};
    std::uint64_t submitted_ = 0;  // the latest design's number
    std::uint64_t measuredNumber_ = 0, doneNumber_ = 0;
    std::shared_ptr<const RingBuild> measured_, done_;
    const std::function<void()> ready_;
    // Set when the build under way is no longer wanted; cleared (under the lock) as one starts.
    std::atomic<bool> abandon_{false};
    std::thread thread_;  // last: started once the members above are
};
