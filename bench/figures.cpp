// Whole-program figures of the real program on a private Xvfb server:
//   - start-up: from fork to the first frame on the screen, over several starts;
//   - frame pacing while the perspective view is orbited: the time between frames whose
//     pixels change, and the CPU time the program spends per frame;
//   - memory: VmRSS and VmHWM from /proc after start and while dragging for a while.
// Run by scripts/measure-figures.sh; prints one "figure: value" line each, then a summary.
//
//   trivolute_figures [--binary PATH] [--starts N] [--pacing-seconds S] [--drag-seconds S]

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The floor under the memory figures: a bare freeglut window of the program's size and name
// that only clears itself, on the same OpenGL driver. Escape ends it.
int bareWindow() {
    int argc = 1;
    char name[] = "trivolute";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(1024, 650);
    glutCreateWindow("trivolute");
    glutDisplayFunc([] {
        glClearColor(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
    });
    glutKeyboardFunc([](unsigned char key, int, int) {
        if (key == 27) std::exit(0);
    });
    glutIdleFunc([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        glutPostRedisplay();
    });
    glutMainLoop();
    return 0;
}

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

void startupFigures(const std::string& binary, int starts) {
    std::vector<double> ms;
    Memory firstMemory;
    for (int i = 0; i < starts; i++) {
        E2eOptions o;
        o.binary = binary;
        o.probeIntervalMs = 0.25;
        E2eSession s(o);
        s.start();
        ms.push_back(s.startSeconds() * 1000.0);
        if (i == 0) {
            s.settle();
            firstMemory = memoryOf(s.programPid());
            std::printf("idle_cpu_ms_per_s: %.0f\n", idleCpu(s.programPid()));
        }
        s.key("Escape");
        s.waitForExit(5);
    }
    std::printf("first_frame_ms_median: %.1f\n", percentile(ms, 0.5));
    std::printf("first_frame_ms_min: %.1f\n", percentile(ms, 0.0));
    std::printf("first_frame_ms_max: %.1f\n", percentile(ms, 1.0));
    std::printf("first_frame_starts: %d\n", starts);
    std::printf("rss_after_start_kb: %ld\n", firstMemory.rssKb);
    std::printf("hwm_after_start_kb: %ld\n", firstMemory.hwmKb);
    std::printf("rss_anon_after_start_kb: %ld\n", firstMemory.anonKb);
    std::printf("rss_file_after_start_kb: %ld\n", firstMemory.fileKb);
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) throw std::runtime_error("cannot find my own program");
    return std::string(buf, static_cast<std::size_t>(n));
}

// Memory of the bare window after its first frames: what the driver costs any program.
void baselineFigures(const std::string& self) {
    E2eOptions o;
    o.binary = self;
    o.arguments = {"--bare-window"};
    E2eSession s(o);
    s.start();
    s.settle();
    const Memory m = memoryOf(s.programPid());
    std::printf("bare_window_first_frame_ms: %.1f\n", s.startSeconds() * 1000.0);
    std::printf("bare_window_idle_cpu_ms_per_s: %.0f\n", idleCpu(s.programPid()));
    std::printf("bare_window_hwm_kb: %ld\n", m.hwmKb);
    std::printf("bare_window_rss_anon_kb: %ld\n", m.anonKb);
    std::printf("bare_window_rss_file_kb: %ld\n", m.fileKb);
    s.key("Escape");
    s.waitForExit(5);
}

// Frames while a drag keeps moving: `start` puts the pointer where the press goes, `step`
// moves it on; `patch` is where every frame of the drag changes pixels. Figures are printed
// with `prefix` before their names.
void pacingFigures(const std::string& binary, double pacingSeconds, const char* prefix, const Rect& patch,
                   const std::function<void(E2eSession&, int)>& step) {
    E2eOptions o;
    o.binary = binary;
    E2eSession s(o);
    s.start();
    s.settle();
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
    const double cpu0 = cpuSecondsOf(s.programPid());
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
    const double cpu1 = cpuSecondsOf(s.programPid());
    const double t1 = seconds();
    stop = true;
    mover.join();
    s.release(1);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < changes.size(); i++)
        intervals.push_back((changes[i] - changes[i - 1]) * 1000);
    std::printf("%sframe_interval_ms_median: %.1f\n", prefix, percentile(intervals, 0.5));
    std::printf("%sframe_interval_ms_p90: %.1f\n", prefix, percentile(intervals, 0.9));
    std::printf("%sframes_per_second: %.1f\n", prefix, static_cast<double>(changes.size()) / (t1 - t0));
    std::printf("%scpu_ms_per_frame: %.1f\n", prefix,
                changes.empty() ? 0.0 : (cpu1 - cpu0) * 1000.0 / static_cast<double>(changes.size()));
    s.key("Escape");
    s.waitForExit(5);
}

void memoryFigures(const std::string& binary, double dragSeconds) {
    E2eOptions o;
    o.binary = binary;
    E2eSession s(o);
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
            case 0:  // orbit the perspective view (positions are recomputed on every drag too)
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
    if (argc == 2 && std::string(argv[1]) == "--bare-window") return bareWindow();
    // Each figure as soon as it is known, also into a file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string binary;
    int starts = 20;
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
        else if (a == "--starts")
            starts = std::atoi(next().c_str());
        else if (a == "--pacing-seconds")
            pacingSeconds = std::atof(next().c_str());
        else if (a == "--drag-seconds")
            dragSeconds = std::atof(next().c_str());
        else {
            std::fprintf(stderr,
                         "usage: %s [--binary PATH] [--starts N] [--pacing-seconds S] [--drag-seconds S]\n",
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
        startupFigures(binary, starts);
        baselineFigures(selfPath());
        // Orbiting: a circle in the centre view, watched on a patch of the ring left of the panel.
        pacingFigures(binary, pacingSeconds, "", Rect(300, 150, 200, 350), [](E2eSession& s, int i) {
            if (i == 0) {
                s.moveTo(420 + 60, 330);
            } else {
                circleStep(s, 420, 330, 60, i);
            }
        });
        // "year:" swept back and forth two pixels a step: new positions in the near plan view.
        pacingFigures(binary, pacingSeconds, "slider_", layout::inner(layout::nearPlan()),
                      [](E2eSession& s, int i) {
                          const int k = (2 * i) % 340;
                          const int offset = k < 170 ? k : 340 - k;
                          s.moveTo(layout::year.xFor(1905) + offset, layout::year.trackMidY());
                      });
        memoryFigures(binary, dragSeconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trivolute_figures: %s\n", e.what());
        return 1;
    }
    return 0;
}
