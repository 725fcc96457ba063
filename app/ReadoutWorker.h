#pragma once
// The window's ring built and judged on a thread of its own, so that a drag never waits for the
// file's solid, the wall through the metal and the verdict: the main thread hands over each new
// design and goes on drawing the screen's strips; the worker builds the latest design only (a
// design handed over while another is being built replaces any that waits), and its build is
// given back only while it is of the latest design, never an older one as the current. Plain
// data in and out (RingPipeline::buildJudged); no GL, no panel.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "design/RingDesign.h"
#include "design/RingPipeline.h"

class ReadoutWorker {
public:
    ReadoutWorker();
    // Waits for the build under way, if any, and ends the thread.
    ~ReadoutWorker();
    ReadoutWorker(const ReadoutWorker&) = delete;
    ReadoutWorker& operator=(const ReadoutWorker&) = delete;

    // The design now shown: the one to build next. Returns its number, counting from 1.
    std::uint64_t submit(const RingDesign& design);
    // The build of the latest design handed over, once it is done; nullptr until then (and
    // before any design). Never waits.
    std::shared_ptr<const RingBuild> latest() const;
    // The build of the latest design handed over, waited for (an export writes it).
    std::shared_ptr<const RingBuild> waitForLatest() const;
    // The number of the latest design handed over.
    std::uint64_t latestNumber() const;

private:
    void run();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    RingDesign waiting_;
    bool hasWaiting_ = false;
    bool stopping_ = false;
    std::uint64_t submitted_ = 0;  // the latest design's number
    std::uint64_t doneNumber_ = 0;
    std::shared_ptr<const RingBuild> done_;
    // Set when the build under way is no longer wanted; cleared (under the lock) as one starts.
    std::atomic<bool> abandon_{false};
    std::thread thread_;  // last: started once the members above are
};
