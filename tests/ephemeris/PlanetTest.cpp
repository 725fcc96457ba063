// Planet: the elements table, the day number, the Kepler solver and the positions it yields.
// Expected figures are the published ones (given to six decimals) or come from an independent
// reference below (bisection on Kepler's equation and a rotation by matrices).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ephemeris/Planet.h"
#include "kit/ofConstants.h"

namespace {

const double epochMjd = 44055.0;  // 1 July 1979, 0 h
// Half a unit in the sixth decimal: the published positions are rounded to six decimals.
const double publishedTolerance = 5e-7;
// Agreement with the reference, in AU: both evaluate sines of mean anomalies tens of thousands of
// radians large, where one rounding of the angle is a few 1e-12 rad.
const double referenceTolerance = 1e-9;

// The elements as printed, one string per entry; strtod gives the double nearest each decimal.
const char* const printedRows[8][7] = {
    {"0.3870987", "0.20563043", "125.253869", "4.092338839", "47.701647", "7.002003", "29.023967"},
    {"0.7233322", "0.00678269", "291.256694", "1.602130497", "76.147331", "3.393742", "54.720439"},
    {"1.0", "0.01671774", "175.877219", "0.985609127", "174.345189", "0.003836", "287.825581"},
    {"1.5236912", "0.09338096", "54.732061", "0.524033071", "49.0842", "1.847511", "286.184381"},
    {"5.2028335", "0.04828668", "118.066117", "0.083091846", "99.781633", "1.308117", "273.511644"},
    {"9.5387621", "0.05603612", "67.204208", "0.0334581", "113.488386", "2.488108", "338.052139"},
    {"19.1913913", "0.04612449", "53.435917", "0.011730655", "73.71725", "0.773292", "98.308736"},
    {"30.0610691", "0.01006989", "223.863619", "0.005981893", "131.24005", "1.774117", "263.765372"},
};

struct Vec3 {
    double v[3];
};

// Eccentric anomaly by bisection on f(E) = E - e sin E - M, which is increasing for e < 1 and has its
// root within [M - 1, M + 1].
double bisectKepler(double e, double M) {
    double lo = M - 1.0;
    double hi = M + 1.0;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        if (mid - e * std::sin(mid) - M < 0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

// Reference position of one row t days after the epoch: mean anomaly reduced to one turn, Kepler by
// bisection, then R = Rz(node) * Rx(incl) * Rz(peri) applied to the orbital-plane point, and the usual
// ecliptic (X, Y, Z) turned into this system's (-Y, X, Z).
Vec3 referencePosition(const double* row, double t) {
    double a = row[0], e = row[1];
    double meanDeg = std::fmod(row[2] + row[3] * t, 360.0);
    if (meanDeg < 0) meanDeg += 360.0;
    double E = bisectKepler(e, meanDeg * ofDegToRad);
    double p[3] = {a * (std::cos(E) - e), a * std::sqrt(1 - e * e) * std::sin(E), 0.0};

    auto rotZ = [](double ang, double m[3][3]) {
        double c = std::cos(ang), s = std::sin(ang);
        double r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
    };
    auto rotX = [](double ang, double m[3][3]) {
        double c = std::cos(ang), s = std::sin(ang);
        double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
    };
    auto apply = [](double m[3][3], double in[3], double res[3]) {
        for (int i = 0; i < 3; ++i) res[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    };
    double m[3][3], q[3], s[3];
    rotZ(row[6] * ofDegToRad, m);
    apply(m, p, q);
    rotX(row[5] * ofDegToRad, m);
    apply(m, q, s);
    rotZ(row[4] * ofDegToRad, m);
    apply(m, s, q);
    return Vec3{{-q[1], q[0], q[2]}};
}

void fill(double (*out)[3], double value) {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 3; ++c) out[r][c] = value;
}

}  // namespace

// ---- The elements table ----

TEST(ElementsTable, RowsOneToEightHoldTheNearestDoublesOfThePrintedDecimals) {
    Planet planet;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(planet.elements[r][c], std::strtod(printedRows[r - 1][c], nullptr));
        }
    }
}

TEST(ElementsTable, SunAndSpareRowAreZeroEarthIsOneAuAndAxesGrowOutward) {
    Planet planet;
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(planet.elements[0][c], 0.0) << "Sun, column " << c;
        EXPECT_EQ(planet.elements[9][c], 0.0) << "row 9, column " << c;
    }
    EXPECT_EQ(planet.elements[3][0], 1.0);
    for (int r = 2; r <= 8; ++r) {
        EXPECT_LT(planet.elements[r - 1][0], planet.elements[r][0]) << "row " << r;
    }
    EXPECT_EQ(planet.epoch, epochMjd);
}

// ---- Day number ----

struct DateCase {
    int year, month, day, hour, minute;
    double mjd;
    const char* what;
};

const DateCase dateCases[] = {
    {1979, 7, 1, 0, 0, 44055, "the epoch"},
    {2000, 1, 1, 0, 0, 51544, "J2000 day"},
    {1900, 1, 1, 0, 0, 15020, "first day of the panel's range"},
    {2030, 12, 31, 0, 0, 62866, "last day of the panel's range"},
    {2001, 2, 31, 0, 0, 51971, "31 February counts on into March"},
    {2001, 3, 3, 0, 0, 51971, "3 March 2001"},
    {1900, 2, 29, 0, 0, 15079, "1900 is no leap year: 29 February is 1 March"},
    {1900, 3, 1, 0, 0, 15079, "1 March 1900"},
    // The hour and minute terms are truncated to whole days toward zero.
    {1979, 7, 1, 23, 59, 44055, "late in the day is still day 44055"},
    {1979, 7, 1, 32, 0, 44055, "hour 32 truncates to no day"},
    {1979, 7, 1, 33, 0, 44056, "hour 33 adds a day"},
    {1979, 7, 1, -14, 0, 44055, "hour -14 truncates toward zero"},
    {1979, 7, 1, -15, 0, 44054, "hour -15 takes a day off"},
    {1979, 7, 1, 0, 1439, 44055, "minute 1439 truncates to no day"},
    {1979, 7, 1, 0, 1440, 44056, "minute 1440 adds a day"},
    {1979, 7, 1, 0, -1440, 44054, "minute -1440 takes a day off"},
};

TEST(DayNumber, CalendarCasesGiveTheirModifiedJulianDate) {
    for (const DateCase& c : dateCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Planet::dayNumber(c.year, c.month, c.day, c.hour, c.minute), c.mjd);
    }
}

// The same dates through getCoordinates: every planet must sit where the reference puts it at
// t = MJD - 44055, which ties the positions to the day number and cross-checks solver and rotation.
TEST(DayNumber, PositionsForEachDateMatchTheReferenceAtThatDayNumber) {
    Planet planet;
    for (const DateCase& c : dateCases) {
        SCOPED_TRACE(c.what);
        double out[10][3];
        fill(out, 0.0);
        planet.getCoordinates(c.year, c.month, c.day, c.hour, c.minute, out);
        for (int r = 1; r <= 8; ++r) {
            Vec3 ref = referencePosition(planet.elements[r], c.mjd - epochMjd);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(out[r][k], ref.v[k], referenceTolerance) << "row " << r << " coordinate " << k;
            }
        }
    }
}

// ---- Positions ----

struct PositionCase {
    int year, month, day;
    int row;
    double x, y, z;
    const char* what;
};

TEST(Positions, MatchThePublishedFigures) {
    const PositionCase cases[] = {
        {1979, 7, 1, 3, 1.006325, 0.144707, 0.000066, "Earth at the epoch (t = 0)"},
        {2000, 1, 1, 1, 0.442135, -0.146210, -0.023263, "Mercury, 1 January 2000"},
        {2000, 1, 1, 3, -0.970721, -0.156803, -0.000064, "Earth, 1 January 2000"},
        {2000, 1, 1, 5, -2.897374, 4.035371, -0.102048, "Jupiter, 1 January 2000"},
        {2000, 1, 1, 8, 25.356319, 16.165184, 0.141235, "Neptune, 1 January 2000"},
    };
    Planet planet;
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.what);
        double out[10][3];
        fill(out, 0.0);
        planet.getCoordinates(c.year, c.month, c.day, 0, 0, out);
        EXPECT_NEAR(out[c.row][0], c.x, publishedTolerance);
        EXPECT_NEAR(out[c.row][1], c.y, publishedTolerance);
        EXPECT_NEAR(out[c.row][2], c.z, publishedTolerance);
    }
}

TEST(Positions, RowZeroIsLeftAsTheCallerHadItAndRowNineIsAtTheOrigin) {
    Planet planet;
    double out[10][3];
    fill(out, 123.25);
    out[0][0] = -7.5;
    out[0][1] = 1e300;
    out[0][2] = -0.0;
    planet.getCoordinates(2000, 1, 1, 0, 0, out);
    EXPECT_EQ(out[0][0], -7.5);
    EXPECT_EQ(out[0][1], 1e300);
    EXPECT_TRUE(out[0][2] == 0.0 && std::signbit(out[0][2]));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out[9][k], 0.0) << "coordinate " << k;  // either sign of zero
    }
    for (int r = 1; r <= 8; ++r) {
        EXPECT_NE(out[r][0], 123.25) << "row " << r << " was not written";
    }
}

TEST(Positions, EveryCallMeasuresFromTheFixedEpochEvenIfTheMemberWasChanged) {
    Planet fresh;
    Planet tampered;
    tampered.epoch = 0.0;
    double expected[10][3], got[10][3];
    fill(expected, 0.0);
    fill(got, 0.0);
    fresh.getCoordinates(2000, 1, 1, 0, 0, expected);
    tampered.getCoordinates(2000, 1, 1, 0, 0, got);
    EXPECT_EQ(tampered.epoch, epochMjd);
    for (int r = 1; r <= 9; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[r][k], expected[r][k]) << "row " << r;
}

// Mercury's Kepler equation has no result more than 4000 turns before the epoch (before about 1016).
TEST(Positions, RowWithoutAKeplerResultKeepsItsPreviousPosition) {
    Planet planet;
    const double sentinel = 42.0;
    double out[10][3];
    fill(out, sentinel);
    planet.getCoordinates(1000, 1, 1, 0, 0, out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[1][k], sentinel) << "Mercury coordinate " << k;
    // The slower planets still get their positions that day.
    double t = Planet::dayNumber(1000, 1, 1, 0, 0) - epochMjd;
    for (int r = 2; r <= 8; ++r) {
        Vec3 ref = referencePosition(planet.elements[r], t);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[r][k], ref.v[k], referenceTolerance) << "row " << r;
    }
    // A century later Mercury is solved again.
    planet.getCoordinates(1100, 1, 1, 0, 0, out);
    Vec3 ref = referencePosition(planet.elements[1], Planet::dayNumber(1100, 1, 1, 0, 0) - epochMjd);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[1][k], ref.v[k], referenceTolerance);
}

// ---- Unchanged bits ----

uint64_t bitsOf(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// The positions as the code computed them before the rotations were made once per table; any change
// of operation order, fused multiply-add or sign of zero shows here, where the reference tests'
// tolerance would let it through.
TEST(UnchangedBits, PositionsForATableOfDatesKeepTheirSavedBits) {
    std::ifstream in(PLANET_BITS_FILE);
    ASSERT_TRUE(in) << "cannot read " << PLANET_BITS_FILE;
    Planet planet;
    int dates = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int year, month, day, hour, minute;
        ASSERT_TRUE(fields >> year >> month >> day >> hour >> minute) << line;
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + " " +
                     std::to_string(hour) + ":" + std::to_string(minute));
        double out[10][3];
        fill(out, 42.0);
        planet.getCoordinates(year, month, day, hour, minute, out);
        for (int r = 1; r <= 9; ++r) {
            for (int k = 0; k < 3; ++k) {
                std::string hex;
                ASSERT_TRUE(fields >> hex) << "row " << r << " coordinate " << k << " missing";
                EXPECT_EQ(bitsOf(out[r][k]), std::strtoull(hex.c_str(), nullptr, 16))
                    << "row " << r << " coordinate " << k << ": " << out[r][k];
            }
        }
        ++dates;
    }
    EXPECT_GT(dates, 0) << "no dates in " << PLANET_BITS_FILE;
}

// Every date the panel can set (1900-2030, days 1 to 31 of every month): FNV-1a over the bytes of
// rows 1 to 9, least significant byte first, against the digest the earlier code gave.
TEST(UnchangedBits, PositionsOverThePanelsWholeDateRangeKeepTheirDigest) {
    const uint64_t savedDigest = 0x1f200df61309fa99ull;
    Planet planet;
    uint64_t digest = 1469598103934665603ull;
    for (int year = 1900; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                double out[10][3];
                fill(out, 0.0);
                planet.getCoordinates(year, month, day, 0, 0, out);
                for (int r = 1; r <= 9; ++r) {
                    for (int k = 0; k < 3; ++k) {
                        const uint64_t u = bitsOf(out[r][k]);
                        for (int b = 0; b < 8; ++b) {
                            digest ^= (u >> (8 * b)) & 0xff;
                            digest *= 1099511628211ull;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(digest, savedDigest) << std::hex << digest;
}

// ---- Kepler solver ----

TEST(KeplerEquation, WritesNothingOnlyWhenMoreThan4000TurnsBeforeTheEpoch) {
    Planet planet;
    const double* mercury = planet.elements[1];
    // n*t + M0 + 1440000 is about +2.6 degrees at t = -351907 and -1.5 degrees a day earlier.
    struct {
        double t;
        bool written;
    } cases[] = {{-351907.0, true}, {-351908.0, false}, {-1e7, false}, {-1.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        double xy[2] = {-99.0, -99.0};
        planet.kepler_equation(mercury[0], mercury[1], mercury[2], mercury[3], c.t, xy);
        if (c.written) {
            // Compare with the reference in the orbital plane: rotation angles set to zero turn the
            // reference's output into (-y', x', 0).
            double planeRow[7] = {mercury[0], mercury[1], mercury[2], mercury[3], 0, 0, 0};
            Vec3 ref = referencePosition(planeRow, c.t);
            EXPECT_NEAR(xy[0], ref.v[1], referenceTolerance);
            EXPECT_NEAR(xy[1], -ref.v[0], referenceTolerance);
            EXPECT_GE(planet.lastPassCount, 1);
        } else {
            EXPECT_EQ(xy[0], -99.0);
            EXPECT_EQ(xy[1], -99.0);
            EXPECT_EQ(planet.lastPassCount, 0);
        }
    }
}

TEST(KeplerEquation, CircularOrbitConvergesInTheFirstPassWithEEqualToM) {
    struct {
        double M0, n, t;
        double angleDeg;  // M reduced to one turn, worked by hand
    } cases[] = {
        {30.0, 0.0, 0.0, 30.0},
        {0.0, 1.0, 135.0, 135.0},
        {10.0, 2.0, 1000.0, 210.0},  // 2010 degrees = 5 turns + 210
        // Negative t: 4000 turns are added, -910 + 1440000 = 1439090 = 3997 turns + 170.
        {90.0, 1.0, -1000.0, 170.0},
    };
    const double a = 2.0;
    Planet planet;
    for (const auto& c : cases) {
        SCOPED_TRACE("M0 = " + std::to_string(c.M0) + ", n = " + std::to_string(c.n) +
                     ", t = " + std::to_string(c.t));
        double xy[2] = {0, 0};
        planet.kepler_equation(a, 0.0, c.M0, c.n, c.t, xy);
        EXPECT_EQ(planet.lastPassCount, 1);
        // Large angles carry the rounding of a multi-turn argument (|M| up to 25000 rad).
        EXPECT_NEAR(xy[0], a * std::cos(c.angleDeg * ofDegToRad), 1e-10);
        EXPECT_NEAR(xy[1], a * std::sin(c.angleDeg * ofDegToRad), 1e-10);
    }
}

TEST(KeplerEquation, NewtonStopsAfterElevenPassesWhenItCannotConverge) {
    // e = 1 at M = 0: the series start is E = 0, where 1 - e cos E vanishes, so every step is NaN and
    // never drops below the tolerance; only the pass limit ends the loop.
    Planet planet;
    double xy[2] = {0, 0};
    planet.kepler_equation(1.0, 1.0, 0.0, 0.0, 0.0, xy);
    EXPECT_EQ(planet.lastPassCount, 11);
}

// Over the panel's whole date range (every day 1..31 of every month, 1900-2030) the series start is
// close enough that Newton ends after at most two passes for Mercury and one for every other row.
TEST(KeplerEquation, PanelDateRangeNeedsAtMostTwoPassesForMercuryAndOneElsewhere) {
    Planet planet;
    int worst[10] = {0};
    int worstYear[10] = {0}, worstMonth[10] = {0}, worstDay[10] = {0};
    for (int year = 1900; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                double t = Planet::dayNumber(year, month, day, 0, 0) - epochMjd;
                for (int r = 1; r <= 9; ++r) {
                    const double* row = planet.elements[r];
                    double xy[2];
                    planet.kepler_equation(row[0], row[1], row[2], row[3], t, xy);
                    if (planet.lastPassCount > worst[r]) {
                        worst[r] = planet.lastPassCount;
                        worstYear[r] = year;
                        worstMonth[r] = month;
                        worstDay[r] = day;
                    }
                }
            }
        }
    }
    for (int r = 1; r <= 9; ++r) {
        int allowed = (r == 1) ? 2 : 1;
        EXPECT_GE(worst[r], 1) << "row " << r << " was never solved";
        EXPECT_LE(worst[r], allowed) << "row " << r << " took " << worst[r] << " passes on " << worstYear[r]
                                     << "-" << worstMonth[r] << "-" << worstDay[r];
    }
    // The series leaves out Mercury's e^8 terms, about 3e-6 rad, well above the 1e-7 tolerance, so some
    // dates must take the second pass; seeing none would mean the tolerance or the count is off.
    EXPECT_EQ(worst[1], 2);
}
