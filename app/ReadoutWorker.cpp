#include "app/ReadoutWorker.h"

#include <utility>

ReadoutWorker::ReadoutWorker(std::function<void()> ready) : ready_(std::move(ready)), thread_([this] { run(); }) {}

ReadoutWorker::~ReadoutWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        abandon_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint64_t ReadoutWorker::submit(const RingDesign& design) {
    std::uint64_t number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = design;
        hasWaiting_ = true;
        number = ++submitted_;
        // The build under way is of an older design: it stops, and this one is built next. Set
        // under the lock, so it cannot land on a build that starts after this design is taken.
        abandon_ = true;
    }
    changed_.notify_all();
    return number;
}

ReadoutWorker::Latest ReadoutWorker::latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    Latest out;
    if (submitted_ == 0) return out;
    out.number = submitted_;
    if (doneNumber_ == submitted_) {
        out.build = done_;
        out.judged = true;
    } else if (measuredNumber_ == submitted_) {
        out.build = measured_;
    }
    return out;
}

std::shared_ptr<const RingBuild> ReadoutWorker::waitForLatest() const {
    std::unique_lock<std::mutex> lock(mutex_);
    if (submitted_ == 0) return nullptr;
    wanted_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return doneNumber_ == submitted_; });
    return done_;
}

void ReadoutWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || hasWaiting_; });
        if (stopping_) return;
        const RingDesign design = waiting_;
        const std::uint64_t number = submitted_;
        hasWaiting_ = false;
        abandon_ = false;
        lock.unlock();
        // The measures as soon as they are had: a copy of what the readout's sizes need.
        auto measured = [this, number](const RingBuild& b) {
            auto sizes = std::make_shared<RingBuild>();
            sizes->design = b.design;
            sizes->measure = b.measure;
            sizes->inscription = b.inscription;
            std::unique_lock<std::mutex> hold(mutex_);
            if (number != submitted_) return;
            measured_ = std::move(sizes);
            measuredNumber_ = number;
            if (ready_) ready_();
            // A drag hands over a new design every frame, each soon replaced: the judgement,
            // most of a build's cost, waits until the design has rested a moment, or an export
            // or a sheet wants it now. A newer design abandons this build before it is judged.
            changed_.wait_for(hold, settleTime, [this, number] { return number != submitted_ || stopping_ || wanted_; });
        };
        auto build = std::make_shared<const RingBuild>(RingPipeline::buildJudged(design, &abandon_, measured));
        lock.lock();
        // A build overtaken by a newer design (and so maybe abandoned) is dropped: the newer
        // one is waiting.
        if (stopping_) return;
        if (number == submitted_) {
            done_ = std::move(build);
            doneNumber_ = number;
            wanted_ = false;
            measured_.reset();
            changed_.notify_all();
            if (ready_) ready_();
        }
    }
}
