// Cost of one position computation: Planet::getCoordinates solves and rotates all nine rows.
#include <benchmark/benchmark.h>

#include "ephemeris/Planet.h"

namespace {

struct Date {
    int year, month, day;
};

// Spread over the panel's range, including Mercury's two-pass cases and the negative-time branch.
const Date kDates[] = {{1900, 1, 1}, {1955, 6, 17},  {1979, 7, 1},
                       {2000, 1, 1}, {2013, 11, 30}, {2030, 12, 31}};

void BM_GetCoordinatesAllRows(benchmark::State& state) {
    Planet planet;
    double out[10][3] = {};
    size_t i = 0;
    for (auto _ : state) {
        const Date& d = kDates[i];
        i = (i + 1) % (sizeof(kDates) / sizeof(kDates[0]));
        planet.getCoordinates(d.year, d.month, d.day, 0, 0, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GetCoordinatesAllRows);

}  // namespace

BENCHMARK_MAIN();
