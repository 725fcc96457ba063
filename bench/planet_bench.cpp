// Cost of one position computation: Planet::getCoordinates solves and rotates the planets' rows,
// beside its floor, the sines and cosines that no rewriting without changing a bit can drop.
#include <benchmark/benchmark.h>

#include <cmath>

#include "ephemeris/Planet.h"
#include "kit/ofConstants.h"

namespace {

struct Date {
    int year, month, day;
};

// Spread over the panel's range, including Mercury's two-pass cases and the negative-time branch.
const Date dates[] = {{1900, 1, 1}, {1955, 6, 17},  {1979, 7, 1},
                      {2000, 1, 1}, {2013, 11, 30}, {2030, 12, 31}};
constexpr int dateCount = sizeof(dates) / sizeof(dates[0]);

void BM_GetCoordinatesAllRows(benchmark::State& state) {
    Planet planet;
    double out[10][3] = {};
    int i = 0;
    for (auto _ : state) {
        const Date& d = dates[i];
        i = (i + 1) % dateCount;
        planet.getCoordinates(d.year, d.month, d.day, 0, 0, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GetCoordinatesAllRows);

// The trigonometric floor of one call: for each planet the seven sines of the series start (of M to
// 7M) and one sine and cosine per Newton pass and for the result, on angles of the same size as the
// solver's (the eccentric anomaly stays within e of M), with none of the arithmetic between them.
// Mean anomalies and pass counts are worked out before timing.
void BM_GetCoordinatesTrigonometricFloor(benchmark::State& state) {
    Planet planet;
    double meanAnomaly[dateCount][8];
    int passes[dateCount][8];
    for (int d = 0; d < dateCount; ++d) {
        const double t = Planet::dayNumber(dates[d].year, dates[d].month, dates[d].day, 0, 0) - 44055.0;
        for (int r = 1; r <= 8; ++r) {
            const double* row = planet.elements[r];
            const double m0 = t < 0 ? row[2] + 1440000.0 : row[2];
            meanAnomaly[d][r - 1] = ((row[3] * t + m0) * 2) * ofPi / 360;
            double xy[2];
            planet.kepler_equation(row[0], row[1], row[2], row[3], t, xy);
            passes[d][r - 1] = planet.lastPassCount;
        }
    }
    int i = 0;
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < 8; ++r) {
            double M = meanAnomaly[i][r];
            benchmark::DoNotOptimize(M);
            for (int k = 1; k <= 7; ++k) sum += std::sin(k * M);
            for (int p = 0; p <= passes[i][r]; ++p) {
                double E = M + 1e-3 * p;
                benchmark::DoNotOptimize(E);
                sum += std::sin(E) * std::cos(E);
            }
        }
        i = (i + 1) % dateCount;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetCoordinatesTrigonometricFloor);

}  // namespace

BENCHMARK_MAIN();
