// PreciseSky: the planets' positions held against an outside ephemeris, the Swiss Ephemeris
// program swetest (run here, never linked): JPL's DE431 from its data files over 1800 to 2400,
// its built-in Moshier theory (fit to JPL's DE404) outside them. The precession to B1950.0 is held
// against a worked example of Meeus and against swetest's own precession; the frame against the
// model's Earth and Venus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ephemeris/EclipticPrecession.h"
#include "ephemeris/Planet.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/UtcInstant.h"
#include "kit/ofConstants.h"

namespace {

const double arcsecondsPerRadian = 3600.0 * ofRadToDeg;

struct Spherical {
    double longitude, latitude, distance;  // degrees, degrees, AU
};

void toRectangular(const Spherical& s, double xyz[3]) {
    const double L = s.longitude * ofDegToRad, B = s.latitude * ofDegToRad;
    xyz[0] = s.distance * std::cos(B) * std::cos(L);
    xyz[1] = s.distance * std::cos(B) * std::sin(L);
    xyz[2] = s.distance * std::sin(B);
}

// Angle between two directions in arcseconds, well conditioned for small angles.
double angleArcseconds(const double a[3], const double b[3]) {
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
                 cz = a[0] * b[1] - a[1] * b[0];
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * arcsecondsPerRadian;
}

double length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// swetest's heliocentric geometric (-true) positions of Mercury to Neptune at a Julian date in TT
// (-bj without -ut is ephemeris time), J2000.0 ecliptic (-j2000) or mean ecliptic of date without
// nutation (-nonut). jplFiles picks the DE431 files (-eswe) or the Moshier theory (-emos).
enum class Frame { j2000, meanOfDate };
bool swetest(double julianDateTT, Frame frame, bool jplFiles, std::array<Spherical, 8>& out) {
    char command[256];
    std::snprintf(command, sizeof command,
                  "swetest -bj%.8f -p23C45678 -hel -true %s -fPlbr -head %s 2>/dev/null", julianDateTT,
                  frame == Frame::j2000 ? "-j2000" : "-nonut", jplFiles ? "-eswe" : "-emos");
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr) return false;
    int read = 0;
    char name[64];
    while (read < 8 && std::fscanf(pipe, "%63s %lf %lf %lf", name, &out[read].longitude, &out[read].latitude,
                                   &out[read].distance) == 4) {
        ++read;
    }
    return pclose(pipe) == 0 && read == 8;
}

// The JPL files of swe-basic-data span 1800 to 2400.
bool insideJplFiles(double julianDateTT) { return julianDateTT >= 2378496.5 && julianDateTT < 2597641.5; }

// The largest differences from the reference each body may show: the bar of 3" over 1900 to 2100,
// and beyond it the bounds of libnova's series, which leave out the smallest terms of VSOP87, so
// that Uranus and Neptune drift from the full theory's 1" away from J2000.0 (found over 61 dates
// spread across 1000 to 3000; see the README).
struct Tolerance {
    double arcseconds, au;
};
const Tolerance modernTolerance[8] = {{3, 1e-6}, {3, 1e-6}, {3, 1e-6}, {3, 1e-5},
                                      {3, 1e-5}, {3, 2e-5}, {3, 1e-4}, {3, 1e-4}};
const Tolerance wholeRangeTolerance[8] = {{1, 1e-6}, {1, 1e-6}, {1, 1e-6},  {6, 5e-6},
                                          {3, 2e-5}, {4, 3e-5}, {30, 5e-4}, {35, 3e-4}};

TEST(PreciseSkyAgainstSwetest, J2000PositionsAgreeAtDatesSpreadOverTheRange) {
    // 61 dates from 1000 to 3000, a little over 33 years apart and each at another hour, and the
    // first step on the Moon (1969-07-20 20:17 UTC).
    std::vector<double> dates;
    for (int k = 0; k <= 60; ++k) dates.push_back(2086308.0 + k * 12174.76 + 0.137 * k);
    dates.push_back(UtcInstant::fromUtc(1969, 7, 20, 20, 17).julianDateTT());

    // [1900-2100 (DE431), 1800-2400 (DE431), outside (Moshier)][body][arcseconds, AU]
    double largest[3][8][2] = {};
    for (double jd : dates) {
        SCOPED_TRACE("JD " + std::to_string(jd));
        const bool jpl = insideJplFiles(jd);
        std::array<Spherical, 8> reference;
        ASSERT_TRUE(swetest(jd, Frame::j2000, jpl, reference)) << "swetest did not run (Debian swetest)";
        const bool modern = jd >= 2415020.5 && jd < 2488069.5;  // 1900 to 2100
        for (int body = 1; body <= 8; ++body) {
            SCOPED_TRACE(PreciseSky::bodyName(body));
            double ours[3], theirs[3];
            PreciseSky::j2000Position(body, jd, ours);
            toRectangular(reference[body - 1], theirs);
            const double arcseconds = angleArcseconds(ours, theirs);
            const double au = std::fabs(length(ours) - length(theirs));
            const Tolerance& t = modern ? modernTolerance[body - 1] : wholeRangeTolerance[body - 1];
            EXPECT_LT(arcseconds, t.arcseconds);
            EXPECT_LT(au, t.au);
            for (int span = 0; span < 3; ++span) {
                if ((span == 0 && !modern) || (span == 1 && !jpl) || (span == 2 && jpl)) continue;
                double* worst = largest[span][body - 1];
                worst[0] = std::max(worst[0], arcseconds);
                worst[1] = std::max(worst[1], au);
            }
        }
    }
    // The figures the README quotes.
    const char* const spans[3] = {"1900-2100, against DE431:", "1800-2400, against DE431:",
                                  "1000-1800 and 2400-3000, against Moshier:"};
    for (int span = 0; span < 3; ++span) {
        std::printf("%s\n", spans[span]);
        for (int body = 1; body <= 8; ++body) {
            std::printf("  %-8s %6.2f\" %.1e AU\n", PreciseSky::bodyName(body), largest[span][body - 1][0],
                        largest[span][body - 1][1]);
        }
    }
}

TEST(EclipticPrecession, MeeusWorkedExampleThetaPersei) {
    // Meeus, Astronomical Algorithms (2nd ed.), example 21.b: theta Persei at J2000.0 (proper motion
    // applied) alpha 41.054063, delta 49.227750 degrees, precessed to 2028 November 13.19 TD
    // (JD 2462088.69): alpha 41.547214, delta 49.348483. Taken through the ecliptic with the IAU 1976
    // obliquity: equator of J2000.0 -> ecliptic of J2000.0 -> precession -> ecliptic and equator of date.
    const double jd = 2462088.69;
    const double T = (jd - 2451545.0) / 36525.0;
    const double eps0 = (84381.448) / arcsecondsPerRadian;
    const double epsA =
        (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) / arcsecondsPerRadian;
    const double a0 = 41.054063 * ofDegToRad, d0 = 49.227750 * ofDegToRad;
    const double equatorial[3] = {std::cos(d0) * std::cos(a0), std::cos(d0) * std::sin(a0), std::sin(d0)};
    const double ecliptic[3] = {equatorial[0],
                                std::cos(eps0) * equatorial[1] + std::sin(eps0) * equatorial[2],
                                -std::sin(eps0) * equatorial[1] + std::cos(eps0) * equatorial[2]};
    double ofDate[3];
    EclipticPrecession(jd).apply(ecliptic, ofDate);
    const double result[3] = {ofDate[0], std::cos(epsA) * ofDate[1] - std::sin(epsA) * ofDate[2],
                              std::sin(epsA) * ofDate[1] + std::cos(epsA) * ofDate[2]};
    const double a = 41.547214 * ofDegToRad, d = 49.348483 * ofDegToRad;
    const double expected[3] = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    // The example's figures are rounded to a millionth of a degree (0.0036").
    EXPECT_LT(angleArcseconds(result, expected), 0.005);
}

TEST(EclipticPrecession, ToB1950AgreesWithSwetestsMeanEclipticOfThatDate) {
    // At the instant B1950.0 the mean ecliptic of date is the B1950.0 frame: swetest's J2000.0
    // positions precessed here must land on its own positions of date. Its precession (Vondrak
    // 2011) and the IAU 1976 one part by the correction of 2006 to the precession rate, 0.3" a
    // century: 0.15" over these 50 years.
    const double jd = EclipticPrecession::b1950JulianDate;
    std::array<Spherical, 8> j2000, ofDate;
    ASSERT_TRUE(swetest(jd, Frame::j2000, true, j2000));
    ASSERT_TRUE(swetest(jd, Frame::meanOfDate, true, ofDate));
    const EclipticPrecession precession(jd);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(PreciseSky::bodyName(k + 1));
        double from[3], to[3], expected[3];
        toRectangular(j2000[k], from);
        precession.apply(from, to);
        toRectangular(ofDate[k], expected);
        EXPECT_LT(angleArcseconds(to, expected), 0.25);
        // A rotation: distances kept.
        EXPECT_NEAR(length(to), length(from), 1e-12 * length(from));
    }
}

double modelLongitude(const double row[3]) { return std::atan2(-row[0], row[1]) * ofRadToDeg; }

TEST(PreciseSkyFrame, ModelEarthAndVenusFollowTheB1950LongitudesOver1900To2030) {
    // The model's elements are of the B1950.0 frame: its Earth and Venus, whose orbits it models
    // best, keep to the precise B1950.0 longitudes, on average within a few thousandths of a degree;
    // on the J2000.0 ecliptic they sit 0.70 degrees (50 years of precession) away. One date counts
    // the fixed elements' drift too: within 0.02 degrees.
    Planet planet;
    PreciseSky sky;
    double model[10][3], precise[10][3];
    const int bodies[2] = {2, 3};
    double sum[2] = {}, sumJ2000[2] = {};
    int count = 0;
    for (int year = 1900; year <= 2030; ++year) {
        for (int day = 1; day <= 365; day += 7) {
            planet.getCoordinates(year, 1, day, 0, 0, model);
            const UtcInstant instant = UtcInstant::fromUtc(year, 1, day, 0, 0);
            sky.getCoordinates(instant, precise);
            ++count;
            for (int k = 0; k < 2; ++k) {
                const int b = bodies[k];
                const double d = std::remainder(modelLongitude(model[b]) - modelLongitude(precise[b]), 360.0);
                double j2000[3];
                PreciseSky::j2000Position(b, instant.julianDateTT(), j2000);
                const double dJ2000 = std::remainder(
                    modelLongitude(model[b]) - std::atan2(j2000[1], j2000[0]) * ofRadToDeg, 360.0);
                sum[k] += d;
                sumJ2000[k] += dJ2000;
                EXPECT_LT(std::fabs(d), 0.02)
                    << PreciseSky::bodyName(b) << " on day " << day << " of " << year;
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(PreciseSky::bodyName(bodies[k]));
        EXPECT_LT(std::fabs(sum[k] / count), 0.003);
        EXPECT_NEAR(sumJ2000[k] / count, -0.70, 0.02);
    }
}

TEST(PreciseSkyRows, SunAtTheOriginSpareRowZeroPlanetsInTheModelsAxes) {
    // Rows as Planet fills them; the model's axes turn the usual ecliptic (X, Y, Z) into (-Y, X, Z),
    // after the rotation to B1950.0.
    PreciseSky sky;
    double rows[10][3];
    for (auto& r : rows) r[0] = r[1] = r[2] = 99.0;
    const double jd = 2451545.0;
    sky.getCoordinatesTT(jd, rows);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(rows[0][c], 0.0);
        EXPECT_EQ(rows[9][c], 0.0);
    }
    const EclipticPrecession toB1950(EclipticPrecession::b1950JulianDate);
    for (int body = 1; body <= 8; ++body) {
        SCOPED_TRACE(PreciseSky::bodyName(body));
        double j2000[3], b1950[3];
        PreciseSky::j2000Position(body, jd, j2000);
        toB1950.apply(j2000, b1950);
        EXPECT_DOUBLE_EQ(rows[body][0], -b1950[1]);
        EXPECT_DOUBLE_EQ(rows[body][1], b1950[0]);
        EXPECT_DOUBLE_EQ(rows[body][2], b1950[2]);
    }
}

TEST(PreciseSkyRange, CoversTheYears1000To3000InEveryZone) {
    const struct {
        int year, month, day, hour, minute;
        bool covered;
    } cases[] = {
        {999, 12, 31, 0, 0, true},  // 1000-01-01 in a zone up to 24 hours east
        {999, 12, 30, 23, 59, false}, {1000, 1, 1, 0, 0, true},
        {3000, 12, 31, 23, 59, true}, {3001, 1, 1, 23, 59, true},  // 3000-12-31 in a zone west of UTC
        {3001, 1, 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(PreciseSky::covers(UtcInstant::fromUtc(c.year, c.month, c.day, c.hour, c.minute)),
                  c.covered);
    }
    EXPECT_TRUE(PreciseSky::coversYear(1000));
    EXPECT_TRUE(PreciseSky::coversYear(3000));
    EXPECT_FALSE(PreciseSky::coversYear(999));
    EXPECT_FALSE(PreciseSky::coversYear(3001));
    EXPECT_EQ(PreciseSky::yearRangeText(), "1000 to 3000");
}

}  // namespace
