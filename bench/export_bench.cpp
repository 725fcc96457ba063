// The ring's export: the file's solid and its measure, encoding it as binary STL and as 3MF, the
// safe write of the STL, and `trivolute --export` as a whole process (fork, exec, settings, ephemeris, sweep,
// write, exit), which opens no display. Run from the build tree: the program's path is built in.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/RingExporter.h"
#include "bench/support/QuietProcess.h"
#include "files/AtomicFileWriter.h"
#include "files/FileOps.h"
#include "ring/RingLaying.h"
#include "ring/RingMeasure.h"
#include "ring/RingStl.h"
#include "ring/SweptSolid.h"

extern char** environ;

namespace {

// 1 January 2000, Mercury, Venus, Earth at scale 10, clockwise.
float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

SweepInput defaultInput() {
    SweepInput in;
    in.ringRadius = 30.0f;
    in.waveCycle = 3.0f;
    in.waveWidth = 3.0f;
    in.cornerCount = 3;
    in.cornerX = triangleX;
    in.cornerY = triangleY;
    return in;
}

// The default ring's file: mode 0 at the default tolerance.
struct DefaultRing {
    DefaultRing() : mesh(SweptSolid::sweepWithin(defaultInput(), SweptSolid::defaultTolerance)) {
        measure.measure(mesh);
    }
    RingSolid mesh;
    RingMeasure measure;
};

std::string temporaryFolder() {
    char pattern[] = "/tmp/trivolute-export-bench-XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? pattern : "";
}

void BM_MeasureAndVolume(benchmark::State& state) {
    DefaultRing ring;
    RingMeasure measure;
    for (auto _ : state) {
        measure.measure(ring.mesh);
        benchmark::DoNotOptimize(ring.mesh.signedVolume());
    }
}
BENCHMARK(BM_MeasureAndVolume)->Unit(benchmark::kMicrosecond);

void BM_StlBytes(benchmark::State& state) {
    DefaultRing ring;
    for (auto _ : state) benchmark::DoNotOptimize(RingStl::bytes(ring.mesh));
}
BENCHMARK(BM_StlBytes)->Unit(benchmark::kMicrosecond);

// Laying the file as it is printed (RingLaying: both ways up measured, the chosen one turned and
// lowered), which every export does before its bytes: the default ring / a wave of 12 cycles of
// 2 mm (mode 1).
void BM_LayTheFile(benchmark::State& state) {
    SweepInput in = defaultInput();
    if (state.range(0) == 1) {
        in.shapeMode = 1;
        in.waveCycle = 12;
        in.waveWidth = 2;
    }
    const RingSolid mesh = SweptSolid::sweepWithin(in, SweptSolid::defaultTolerance);
    for (auto _ : state) benchmark::DoNotOptimize(RingLaying::laid(mesh).vertices.data());
    state.SetLabel(std::to_string(mesh.triangles.size()) + " triangles");
}
BENCHMARK(BM_LayTheFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ThreeMfBytes(benchmark::State& state) {
    DefaultRing ring;
    std::string bytes, why;
    for (auto _ : state) {
        if (!RingExporter::threeMfBytes(ring.mesh, bytes, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ThreeMfBytes)->Unit(benchmark::kMicrosecond);

// Refusal checks, the bytes, and the synced write beside the target with its rename.
void BM_WriteStl(benchmark::State& state) {
    DefaultRing ring;
    const std::string folder = temporaryFolder();
    RingExporter exporter;
    for (auto _ : state) {
        if (!exporter.write(ring.mesh, ring.measure, folder + "/ring.stl", true)) {
            state.SkipWithError(exporter.failure().c_str());
        }
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_WriteStl)->Unit(benchmark::kMicrosecond);

// The atomic writer's own work for one STL, replacing it, in a folder that holds
// state.range(0) other files: the syncs are left out (they are the disk's, and would hide the
// rest), so what is left is the cost that could grow with the folder.
void BM_WriteInFolderOf(benchmark::State& state) {
    class NoSync : public FileOps {
    public:
        int fsync(int) override { return 0; }
    } calls;
    DefaultRing ring;
    const std::string bytes = RingStl::bytes(ring.mesh);
    const std::string folder = temporaryFolder();
    for (int64_t i = 0; i < state.range(0); ++i) {
        const int fd = ::open((folder + "/ring-" + std::to_string(i) + ".stl").c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    AtomicFileWriter writer(calls);
    for (auto _ : state) {
        if (!writer.write(folder + "/ring.stl", bytes)) state.SkipWithError(writer.failure().c_str());
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_WriteInFolderOf)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One process from spawn to exit, again and again, in an environment of its own, standard output
// thrown away; false (and the benchmark marked failed) when it did not start or did not exit 0.
bool runEachIteration(benchmark::State& state, std::vector<std::string> args, std::vector<std::string> env) {
    QuietProcess process(std::move(args), std::move(env));
    for (auto _ : state) {
        if (process.run() != 0) {
            state.SkipWithError("the process did not start or failed");
            return false;
        }
    }
    return true;
}

std::vector<std::string> programEnvironment(const std::string& folder) { return QuietProcess::homeIn(folder); }

// The whole program, without DISPLAY, from an empty configuration home (the defaults).
void BM_CommandLineExport(benchmark::State& state) {
    const std::string folder = temporaryFolder();
    runEachIteration(state, {TRIVOLUTE_PROGRAM, "--export", folder + "/ring.stl", "--force"}, programEnvironment(folder));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_CommandLineExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);

// The floor of that process (bench/export_floor.c): the same file, exported once by the program,
// read and put in place by a plain C program through the same system calls.
void BM_ExportFloor(benchmark::State& state) {
    const std::string folder = temporaryFolder();
    const std::string made = folder + "/made.stl";
    const std::string once = "'" TRIVOLUTE_PROGRAM "' --export '" + made + "' > /dev/null";
    if (std::system(("env XDG_CONFIG_HOME='" + folder + "' HOME='" + folder + "' " + once).c_str()) != 0) {
        state.SkipWithError("the program did not export the file");
    } else {
        runEachIteration(state, {TRIVOLUTE_EXPORT_FLOOR, made, folder + "/ring.stl"}, programEnvironment(folder));
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);

// The program's start-up and exit alone: `--version` loads, relocates and initialises what an
// export does and prints one line.
void BM_CommandLineVersion(benchmark::State& state) {
    const std::string folder = temporaryFolder();
    runEachIteration(state, {TRIVOLUTE_PROGRAM, "--version"}, programEnvironment(folder));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_CommandLineVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
