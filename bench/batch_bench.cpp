// `trivolute --batch ORDERS.csv --out DIR` as a whole process, fork to exit, no display: a shop's
// list of orders (dates, bodies, sizes, every shape mode, cycles and parameters drawn from a fixed
// seed, so every run makes the same rings), each ring built on all cores through the pipeline and
// written synced by the atomic writer into an empty folder. The counters: rings (rows) per second
// and the files written (a row the pipeline refuses is reported and the others go on). Beside it
// what a row costs on one thread without its write: the order read as the command line reads it
// (its size solved for the radius), then the file's build (the solid, its measures and the
// self-crossing search).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/BatchOrders.h"
#include "app/CommandLine.h"
#include "bench/support/QuietProcess.h"
#include "design/RingPipeline.h"

namespace {

std::string temporaryFolder() {
    char pattern[] = "/tmp/trivolute-batch-bench-XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? pattern : "";
}

// The number of files in a folder.
int listed(const std::string& folder) {
    int count = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++count;
        ::closedir(d);
    }
    return count;
}

// The orders: each row a ring a shop could be asked for.
void writeOrders(const std::string& path, int rows) {
    std::mt19937 draw(20260101);
    const char* const bodies[] = {"mercury", "venus", "earth", "mars"};
    const char* const modes[] = {"normal", "wave-all", "twist", "sun", "scale"};
    auto between = [&draw](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    std::ofstream out(path, std::ios::binary);
    out << "date,bodies,size,mode,cycle,parameter,file\r\n";
    for (int r = 0; r < rows; ++r) {
        int order[] = {0, 1, 2, 3};
        std::shuffle(std::begin(order), std::end(order), draw);
        char row[160];
        std::snprintf(row, sizeof row, "%04d-%02d-%02d,\"%s,%s,%s\",%d,%s,%d,%d,ring%05d.stl\r\n", between(1950, 2030),
                      between(1, 12), between(1, 28), bodies[order[0]], bodies[order[1]], bodies[order[2]],
                      between(48, 66), modes[between(0, 4)], between(0, 12), between(0, 3), r);
        out << row;
    }
}

void BM_BatchProcess(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string folder = temporaryFolder(), orders = folder + "/orders.csv", rings = folder + "/rings";
    writeOrders(orders, rows);
    QuietProcess batch({TRIVOLUTE_PROGRAM, "--batch", orders, "--out", rings}, QuietProcess::homeIn(folder));
    for (auto _ : state) {
        state.PauseTiming();
        std::system(("rm -rf '" + rings + "'").c_str());
        ::mkdir(rings.c_str(), 0700);
        state.ResumeTiming();
        // 2 when a row is refused (a band that passes through itself): the others are made.
        const int status = batch.run();
        if (status != 0 && status != 2) {
            state.SkipWithError("the batch did not finish");
            break;
        }
    }
    state.counters["written"] = static_cast<double>(listed(rings));
    state.counters["rings/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cores"] = static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_BatchProcess)->Arg(1000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->UseRealTime();

// The first rows of the same orders on one thread, each as the batch makes it: read over the
// default settings (the size solved for the radius), then the file's build. Nothing written.
void BM_BatchRowPipeline(benchmark::State& state) {
    const std::string folder = temporaryFolder(), orders = folder + "/orders.csv";
    writeOrders(orders, static_cast<int>(state.range(0)));
    std::ifstream in(orders, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::system(("rm -rf '" + folder + "'").c_str());
    std::vector<BatchOrders::Record> records;
    std::string why;
    if (!BatchOrders::parse(text, records, why) || records.size() < 2) {
        state.SkipWithError("the orders were not read");
        return;
    }
    const std::vector<std::string>& header = records.front().fields;
    const RingDesign stored = RingDesign::defaults();
    int refused = 0;
    for (auto _ : state) {
        refused = 0;
        for (std::size_t r = 1; r < records.size(); ++r) {
            std::vector<std::string> arguments = {"--export", "ring.stl"};
            for (std::size_t c = 0; c < header.size(); ++c) {
                if (header[c] == "file") continue;
                arguments.push_back("--" + header[c]);
                arguments.push_back(records[r].fields[c]);
            }
            CommandLine line;
            RingDesign design;
            if (!line.parse(arguments) || !line.designFrom(stored, design)) {
                state.SkipWithError("an order was refused");
                return;
            }
            // As a batch's row builds it: on the solid the size's solve made at the radius it set.
            const RingBuild build = RingPipeline::buildForFile(design, line.takeSwept());
            refused += build.refusal.empty() ? 0 : 1;
            benchmark::DoNotOptimize(build.solid.vertices.data());
        }
    }
    const double rows = static_cast<double>(records.size() - 1);
    state.counters["refused"] = refused;
    state.counters["rings/s"] = benchmark::Counter(rows * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchRowPipeline)->Arg(200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
