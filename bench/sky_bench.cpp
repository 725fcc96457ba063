// Cost of one precise sky: PreciseSky::getCoordinates, all nine rows from libnova's VSOP87 series
// and the precession to B1950.0, beside Planet::getCoordinates, and what it takes to get the
// instant: a local date and time in an IANA zone to UTC, and TT from UTC.
#include <benchmark/benchmark.h>

#include <string>

#include "ephemeris/Planet.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/TimeZone.h"
#include "ephemeris/UtcInstant.h"

namespace {

// Spread over the accepted years, at hours that change with the date.
const UtcInstant instants[] = {
    UtcInstant::fromUtc(1000, 1, 1, 0, 0),    UtcInstant::fromUtc(1650, 3, 9, 7, 41),
    UtcInstant::fromUtc(1969, 7, 20, 20, 17), UtcInstant::fromUtc(2024, 6, 21, 12, 0),
    UtcInstant::fromUtc(2500, 10, 30, 3, 3),  UtcInstant::fromUtc(3000, 12, 31, 23, 59)};
constexpr int instantCount = sizeof(instants) / sizeof(instants[0]);

void BM_PreciseSkyAllRows(benchmark::State& state) {
    PreciseSky sky;
    double out[10][3] = {};
    int i = 0;
    for (auto _ : state) {
        sky.getCoordinates(instants[i], out);
        i = (i + 1) % instantCount;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PreciseSkyAllRows);

// The same nine rows from the model, for comparison.
void BM_ModelAllRows(benchmark::State& state) {
    Planet planet;
    double out[10][3] = {};
    int i = 0;
    for (auto _ : state) {
        const UtcInstant::Fields f = instants[i].utc();
        planet.getCoordinates(f.year, f.month, f.day, f.hour, f.minute, out);
        i = (i + 1) % instantCount;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ModelAllRows);

void BM_LocalTimeToUtcInParis(benchmark::State& state) {
    TimeZone paris;
    std::string error;
    TimeZone::parse("Europe/Paris", paris, error);
    UtcInstant out;
    int day = 1;
    for (auto _ : state) {
        paris.toUtc(2024, 7, day, TimeOfDay(12, 0), out, error);
        day = day % 28 + 1;
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_LocalTimeToUtcInParis);

void BM_TerrestrialTimeOfAnInstant(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(instants[i].julianDateTT());
        i = (i + 1) % instantCount;
    }
}
BENCHMARK(BM_TerrestrialTimeOfAnInstant);

}  // namespace

BENCHMARK_MAIN();
