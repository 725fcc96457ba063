// Whole-program figures of the real program on a private Xvfb server, each beside the same figure
// of the bare window (bench/bare_window.cpp: a freeglut window of the same size on the same driver
// that only clears), measured in interleaved rounds so both see the same load:
//   - start-up: from fork to the first frame on the screen;
//   - idle: CPU time per second when nothing happens;
//   - frame pacing while the pointer drags over the perspective view: the time between frames
//     whose pixels change, and the CPU time (all threads) per frame;
//   - peak resident memory (VmHWM) at the end of the round.
// Then, for the program alone, the pacing of a "year:" slider drag and VmRSS while dragging for
// a while (does it grow?).
// Run by scripts/measure-figures.sh; prints one "figure: value" line each, medians over the rounds
// and their ratios to the bare window.
//
//   trivolute_figures [--binary PATH] [--bare PATH] [--rounds N] [--pacing-seconds S]
//                     [--drag-seconds S] [--env NAME=VALUE]...
// --env sets a variable for the program only (LP_NUM_THREADS, say): the bare window always runs
// as any program would, in the environment it is given.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/PanelLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double k = p * static_cast<double>(v.size() - 1);
    std::size_t i = static_cast<std::size_t>(k);
    double f = k - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

struct Memory {
    long rssKb = 0, hwmKb = 0;
    long anonKb = 0, fileKb = 0;  // RssAnon (heaps, the driver's JIT code) and RssFile (libraries)
};

Memory memoryOf(pid_t pid) {
    Memory m;
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.hwmKb = std::atol(line.c_str() + 6);
        if (line.rfind("RssAnon:", 0) == 0) m.anonKb = std::atol(line.c_str() + 8);
        if (line.rfind("RssFile:", 0) == 0) m.fileKb = std::atol(line.c_str() + 8);
    }
    return m;
}

// utime + stime of a process, in seconds.
double cpuSecondsOf(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may hold blanks: count fields after it.
    std::size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream s(all.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && s >> field; i++) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU milliseconds per second of a program left alone for ten seconds (the clock ticks are
// 10 ms, so a shorter look could not tell a resting program from one that draws now and then).
double idleCpu(pid_t pid) {
    const double c0 = cpuSecondsOf(pid), t0 = seconds();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return (cpuSecondsOf(pid) - c0) * 1000.0 / (seconds() - t0);
}

// A circle of pointer positions around (cx, cy), for a drag that keeps moving.
void circleStep(E2eSession& s, int cx, int cy, int radius, int step) {
    const double a = step * 0.15;
    s.moveTo(cx + static_cast<int>(radius * std::cos(a)), cy + static_cast<int>(radius * std::sin(a)));
}

// One subject's figures of one round.
struct RoundFigures {
    double firstFrameMs = 0;
    double idleCpuMsPerS = 0;
    double frameIntervalMedianMs = 0, frameIntervalP90Ms = 0;
    double framesPerSecond = 0;
    double cpuMsPerFrame = 0;
    long hwmKb = 0, rssAnonKb = 0, rssFileKb = 0;
};

// Starts the subject and lets it idle, then drags while watching a patch for changed frames:
// `step` puts the pointer where the press goes (step 0) and moves it on; `patch` is where every
// frame of the drag changes pixels.
RoundFigures measureRound(const E2eOptions& options, double pacingSeconds, const Rect& patch,
                          const std::function<void(E2eSession&, int)>& step) {
    RoundFigures f;
    E2eOptions o = options;
    o.probeIntervalMs = 0.25;
    E2eSession s(o);
    s.start();
    f.firstFrameMs = s.startSeconds() * 1000.0;
    s.settle();
    const pid_t pid = s.programPid();
    f.idleCpuMsPerS = idleCpu(pid);

    step(s, 0);
    s.press(1);
    std::atomic<bool> stop{false};
    std::thread mover([&] {
        for (int i = 1; !stop; i++) {
            step(s, i);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    });
    // Let the orbit get going, then watch.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double cpu0 = cpuSecondsOf(pid);
    const double t0 = seconds();
    std::vector<double> changes;
    Image prev = s.grab(patch);
    while (seconds() - t0 < pacingSeconds) {
        Image cur = s.grab(patch);
        if (!cur.same(prev, Rect(0, 0, patch.w, patch.h))) {
            changes.push_back(seconds());
            prev = cur;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double cpu1 = cpuSecondsOf(pid);
    const double t1 = seconds();
    stop = true;
    mover.join();
    s.release(1);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < changes.size(); i++)
        intervals.push_back((changes[i] - changes[i - 1]) * 1000);
    f.frameIntervalMedianMs = percentile(intervals, 0.5);
    f.frameIntervalP90Ms = percentile(intervals, 0.9);
    f.framesPerSecond = static_cast<double>(changes.size()) / (t1 - t0);
    f.cpuMsPerFrame = changes.empty() ? 0.0 : (cpu1 - cpu0) * 1000.0 / static_cast<double>(changes.size());
    const Memory m = memoryOf(pid);
    f.hwmKb = m.hwmKb;
    f.rssAnonKb = m.anonKb;
    f.rssFileKb = m.fileKb;
    s.key("Escape");
    s.waitForExit(5);
    return f;
}

void printRound(const char* who, int round, const RoundFigures& f) {
    std::printf(
        "%s round %d: first_frame_ms %.1f idle_cpu_ms_per_s %.1f frame_interval_ms %.1f (p90 %.1f) "
        "fps %.1f cpu_ms_per_frame %.2f hwm_kb %ld rss_anon_kb %ld rss_file_kb %ld\n",
        who, round, f.firstFrameMs, f.idleCpuMsPerS, f.frameIntervalMedianMs, f.frameIntervalP90Ms,
        f.framesPerSecond, f.cpuMsPerFrame, f.hwmKb, f.rssAnonKb, f.rssFileKb);
}

// Medians over the rounds, the program's beside the bare window's, and their ratio.
void printSummary(const std::vector<RoundFigures>& program, const std::vector<RoundFigures>& bare) {
    struct Figure {
        const char* name;
        double RoundFigures::*value;
    };
    const Figure doubles[] = {
        {"first_frame_ms", &RoundFigures::firstFrameMs},
        {"idle_cpu_ms_per_s", &RoundFigures::idleCpuMsPerS},
        {"cpu_ms_per_drag_frame", &RoundFigures::cpuMsPerFrame},
        {"frame_interval_ms", &RoundFigures::frameIntervalMedianMs},
        {"frame_interval_p90_ms", &RoundFigures::frameIntervalP90Ms},
        {"frames_per_second", &RoundFigures::framesPerSecond},
    };
    auto median = [](const std::vector<RoundFigures>& rounds, auto get) {
        std::vector<double> v;
        for (const RoundFigures& f : rounds) v.push_back(get(f));
        return percentile(v, 0.5);
    };
    std::printf("%-24s %12s %12s %8s\n", "figure (median)", "trivolute", "bare window", "ratio");
    for (const Figure& fig : doubles) {
        const double p = median(program, [&](const RoundFigures& f) { return f.*fig.value; });
        const double b = median(bare, [&](const RoundFigures& f) { return f.*fig.value; });
        std::printf("%-24s %12.2f %12.2f %8.2f\n", fig.name, p, b, b != 0 ? p / b : 0.0);
    }
    const struct {
        const char* name;
        long RoundFigures::*value;
    } longs[] = {{"hwm_kb", &RoundFigures::hwmKb},
                 {"rss_anon_kb", &RoundFigures::rssAnonKb},
                 {"rss_file_kb", &RoundFigures::rssFileKb}};
    for (const auto& fig : longs) {
        const double p = median(program, [&](const RoundFigures& f) { return double(f.*fig.value); });
        const double b = median(bare, [&](const RoundFigures& f) { return double(f.*fig.value); });
        std::printf("%-24s %12.0f %12.0f %8.2f\n", fig.name, p, b, b != 0 ? p / b : 0.0);
    }
}

std::string besideMe(const std::string& name) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) throw std::runtime_error("cannot find my own program");
    return (std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path() / name)
        .string();
}

void memoryFigures(const E2eOptions& options, double dragSeconds) {
    E2eSession s(options);
    s.start();
    s.settle();
    const pid_t pid = s.programPid();
    const Memory start = memoryOf(pid);
    std::vector<std::pair<double, Memory>> samples;
    const double t0 = seconds();
    double nextSample = t0;
    int round = 0;
    auto sample = [&] {
        if (seconds() >= nextSample) {
            samples.emplace_back(seconds() - t0, memoryOf(pid));
            nextSample += 5.0;
        }
    };
    using namespace layout;
    while (seconds() - t0 < dragSeconds) {
        sample();
        switch (round++ % 4) {
            case 0:  // orbit the perspective view (the centre view alone is redrawn)
                s.drag(380, 330, 480, 250, 1, 30, 10);
                break;
            case 1:  // the year slider back and forth: new positions, triangle and ring per event
                s.drag(year.xFor(1905), year.trackMidY(), year.xFor(2025), year.trackMidY(), 1, 30, 10);
                break;
            case 2:  // the cycle slider under "shape settings": a ring rebuild per event
                s.click(tab(shapeSettings).x, tab(shapeSettings).y);
                s.drag(cycle.xFor(1), cycle.trackMidY(), cycle.xFor(15), cycle.trackMidY(), 1, 30, 10);
                s.click(tab(planetSettings).x, tab(planetSettings).y);
                break;
            case 3:  // zoom in and out with the right button
                s.drag(400, 200, 400, 400, 3, 15, 10);
                s.drag(400, 400, 400, 200, 3, 15, 10);
                break;
        }
    }
    samples.emplace_back(seconds() - t0, memoryOf(pid));
    std::printf("drag_seconds: %.0f\n", seconds() - t0);
    std::printf("rss_start_kb: %ld\n", start.rssKb);
    std::printf("rss_first_sample_kb: %ld\n", samples.front().second.rssKb);
    std::printf("rss_last_sample_kb: %ld\n", samples.back().second.rssKb);
    std::printf("hwm_after_drag_kb: %ld\n", samples.back().second.hwmKb);
    std::printf("rss_anon_first_last_kb: %ld %ld\n", samples.front().second.anonKb,
                samples.back().second.anonKb);
    std::printf("rss_samples_kb:");
    for (const auto& p : samples) std::printf(" %.0fs=%ld", p.first, p.second.rssKb);
    std::printf("\nrss_anon_samples_kb:");
    for (const auto& p : samples) std::printf(" %.0fs=%ld", p.first, p.second.anonKb);
    std::printf("\n");
    s.key("Escape");
    s.waitForExit(5);
}

}  // namespace

int main(int argc, char** argv) {
    // Each figure as soon as it is known, also into a file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string binary, bare;
    std::vector<std::string> environment;
    int rounds = 5;
    double pacingSeconds = 5;
    double dragSeconds = 60;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--binary")
            binary = next();
        else if (a == "--bare")
            bare = next();
        else if (a == "--rounds")
            rounds = std::max(1, std::atoi(next().c_str()));
        else if (a == "--pacing-seconds")
            pacingSeconds = std::atof(next().c_str());
        else if (a == "--drag-seconds")
            dragSeconds = std::atof(next().c_str());
        else if (a == "--env") {
            const std::string kv = next();
            if (kv.find('=') == std::string::npos || kv[0] == '=') {
                std::fprintf(stderr, "--env needs NAME=VALUE, not \"%s\"\n", kv.c_str());
                return 2;
            }
            environment.push_back(kv);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--binary PATH] [--bare PATH] [--rounds N] [--pacing-seconds S] "
                         "[--drag-seconds S] [--env NAME=VALUE]...\n",
                         argv[0]);
            return 2;
        }
    }
    if (binary.empty()) {
        const char* b = std::getenv("TRIVOLUTE_BINARY");
        if (!b) {
            std::fprintf(stderr, "give --binary or set TRIVOLUTE_BINARY\n");
            return 2;
        }
        binary = b;
    }
    try {
        if (bare.empty()) bare = besideMe("trivolute_bare_window");
        E2eOptions program;
        program.binary = binary;
        program.environment = environment;
        E2eOptions bareWindow;
        bareWindow.binary = bare;
        // Orbiting: a circle in the centre view, watched on a patch of the ring left of the panel
        // (the bare window changes all over with every frame).
        const Rect orbitPatch(300, 150, 200, 350);
        const auto orbit = [](E2eSession& s, int i) {
            if (i == 0) {
                s.moveTo(420 + 60, 330);
            } else {
                circleStep(s, 420, 330, 60, i);
            }
        };
        std::vector<RoundFigures> programRounds, bareRounds;
        for (int r = 1; r <= rounds; r++) {
            // Alternate which goes first, so neither always meets the other's after-effects.
            for (int k = 0; k < 2; k++) {
                const bool programTurn = (k == 0) == (r % 2 == 1);
                if (programTurn) {
                    programRounds.push_back(measureRound(program, pacingSeconds, orbitPatch, orbit));
                    printRound("trivolute", r, programRounds.back());
                } else {
                    bareRounds.push_back(measureRound(bareWindow, pacingSeconds, orbitPatch, orbit));
                    printRound("bare_window", r, bareRounds.back());
                }
            }
        }
        printSummary(programRounds, bareRounds);
        // "year:" swept back and forth two pixels a step: new positions in the near plan view.
        const RoundFigures slider =
            measureRound(program, pacingSeconds, layout::inner(layout::nearPlan()), [](E2eSession& s, int i) {
                const int k = (2 * i) % 340;
                const int offset = k < 170 ? k : 340 - k;
                s.moveTo(layout::year.xFor(1905) + offset, layout::year.trackMidY());
            });
        printRound("trivolute_slider_drag", 1, slider);
        if (dragSeconds > 0) memoryFigures(program, dragSeconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trivolute_figures: %s\n", e.what());
        return 1;
    }
    return 0;
}
