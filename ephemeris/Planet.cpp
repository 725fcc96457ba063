#include "ephemeris/Planet.h"

#include <cmath>

#include "kit/ofConstants.h"

namespace {

// Mean Keplerian elements of the planets, all for the one epoch 1 July 1979 at 0 h (MJD 44055).
// They are fixed: no perturbation or secular drift is applied, so positions are best near 1979 and
// slowly lose accuracy away from it, which is ample for the shape of a ring.
// Columns: a (AU), e, M0 (deg), n (deg/day), node (deg), inclination (deg), argument of perihelion (deg).
const double planetRows[8][7] = {
    /* Mercury */ {0.3870987, 0.20563043, 125.253869, 4.092338839, 47.701647, 7.002003, 29.023967},
    /* Venus   */ {0.7233322, 0.00678269, 291.256694, 1.602130497, 76.147331, 3.393742, 54.720439},
    /* Earth   */ {1.0, 0.01671774, 175.877219, 0.985609127, 174.345189, 0.003836, 287.825581},
    /* Mars    */ {1.5236912, 0.09338096, 54.732061, 0.524033071, 49.0842, 1.847511, 286.184381},
    /* Jupiter */ {5.2028335, 0.04828668, 118.066117, 0.083091846, 99.781633, 1.308117, 273.511644},
    /* Saturn  */ {9.5387621, 0.05603612, 67.204208, 0.0334581, 113.488386, 2.488108, 338.052139},
    /* Uranus  */ {19.1913913, 0.04612449, 53.435917, 0.011730655, 73.71725, 0.773292, 98.308736},
    /* Neptune */ {30.0610691, 0.01006989, 223.863619, 0.005981893, 131.24005, 1.774117, 263.765372},
};

const double epochMjd = 44055.0;  // 1 July 1979, 0 h
// 4000 full turns: lifts a negative mean anomaly back to positive for about 960 years before the
// epoch for Mercury (far longer for the slower planets) without changing the angle.
const double negativeTimeLift = 1440000.0;
const double newtonTolerance = 1e-7;  // radians
const int maxNewtonPasses = 11;

// Truncation toward zero to a 32-bit int. The calendar formula relies on it for negative quotients
// too (the hour and minute terms), so floor would be wrong here. Dates stay far inside its range:
// 365.25 * year only leaves it beyond about five million years.
int truncate(double v) { return static_cast<int>(v); }

}  // namespace

Planet::Planet() : epoch(epochMjd), lastPassCount(0) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 7; ++c) {
            elements[r][c] = 0.0;
        }
    }
    // Rows 0 (the Sun) and 9 stay zero: a zero semi-major axis puts them at the origin.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            elements[r + 1][c] = planetRows[r][c];
        }
    }
    for (int r = 0; r < 10; ++r) {
        const double* row = elements[r];
        const double node = row[4] * ofDegToRad;
        const double incl = row[5] * ofDegToRad;
        const double peri = row[6] * ofDegToRad;
        const double sinO = std::sin(node);
        const double cosO = std::cos(node);
        const double sinI = std::sin(incl);
        const double cosI = std::cos(incl);
        const double sinW = std::sin(peri);
        const double cosW = std::cos(peri);
        constants[r].series = seriesFor(row[0], row[1]);
        // Orbital plane -> ecliptic, then (X, Y, Z) -> (-Y, X, Z) so that +y points to longitude 0.
        Rotation& rot = constants[r].rotation;
        rot.xFromXp = sinO * cosW + cosO * cosI * sinW;
        rot.xFromYp = cosO * cosI * cosW - sinO * sinW;
        rot.yFromXp = cosO * cosW - sinO * cosI * sinW;
        rot.yFromYp = sinO * cosI * cosW + cosO * sinW;
        rot.sinI = sinI;
        rot.sinW = sinW;
        rot.cosW = cosW;
    }
}

double Planet::dayNumber(int year, int month, int day, int hour, int minute) {
    // January and February count as months 13 and 14 of the previous year, so the leap day falls at
    // the end of the counted year and the 30.59-day month term works for every month.
    double Y = year;
    double M = month;
    if (month < 3) {
        M = M + 12;
        Y = Y - 1;
    }
    // Gregorian leap rule by truncation: +1/4 day a year, -1 a century, +1 every 400 years.
    int K = truncate(365.25 * Y) - truncate(Y / 100) + truncate(Y / 400) + truncate((M - 2) * 30.59);
    // The hour and minute terms are truncated to whole days on purpose: the result is always the day
    // number at 0 h. The offset -678912 puts the count on the Modified Julian Date scale.
    return static_cast<double>(K) + day + truncate((hour - 9.0) / 24.0) + truncate(minute / 1440.0) -
           678912.0;
}

void Planet::getCoordinates(int year, int month, int day, int hour, int minute, double (*out)[3]) {
    epoch = epochMjd;
    double t = dayNumber(year, month, day, hour, minute) - epoch;

    for (int r = 1; r <= 8; ++r) {
        const double* row = elements[r];
        const RowConstants& terms = constants[r];
        double xy[2];
        // A row the solver has no result for keeps what it had.
        if (!solveKepler(terms.series, row[0], row[1], row[2], row[3], t, xy)) {
            continue;
        }
        const double xp = xy[0];
        const double yp = xy[1];
        const Rotation& rot = terms.rotation;
        out[r][0] = -(rot.xFromXp * xp + rot.xFromYp * yp);
        out[r][1] = rot.yFromXp * xp - rot.yFromYp * yp;
        out[r][2] = rot.sinI * (rot.sinW * xp + rot.cosW * yp);
    }
    // Row 9 is all zeros: whatever the date, its solution is x' = +0 and y' = a zero, and the
    // rotation by zero angles turns that into (-0, +0, +0). Written as such, not solved.
    out[9][0] = -0.0;
    out[9][1] = 0.0;
    out[9][2] = 0.0;
}

Planet::KeplerSeries Planet::seriesFor(double a, double e) {
    // Series of E in powers of e up to e^7; it starts Newton so close that, over 1900-2030, one pass
    // ends it for every planet but Mercury, which needs at most two.
    double e2 = e * e;
    double e3 = e2 * e;
    double e4 = e3 * e;
    double e5 = e4 * e;
    double e6 = e5 * e;
    double e7 = e6 * e;
    KeplerSeries series;
    series.c1 = e - e3 * 0.125 + e5 * 0.005208333333333333 - e7 * 0.00010850694444444444;
    series.c2 = e2 * 0.5 - e4 * 0.16666666666666666 + e6 * 0.020833333333333332;
    series.c3 = e3 * 0.375 - e5 * 0.2109375 + e7 * 0.0474609375;
    series.c4 = e4 * 0.3333333333333333 - e6 * 0.26666666666666666;
    series.c5 = e5 * 0.3255208333333333 - e7 * 0.3390842013888889;
    series.c6 = e6 * 0.3375;
    series.c7 = e7 * 0.36473524305555555;
    series.semiMinorAxis = std::sqrt(1 - e * e) * a;
    return series;
}

void Planet::kepler_equation(double a, double e, double M0, double n, double t, double* out) {
    solveKepler(seriesFor(a, e), a, e, M0, n, t, out);
}

bool Planet::solveKepler(const KeplerSeries& series, double a, double e, double M0, double n, double t,
                         double* out) {
    lastPassCount = 0;
    if (t < 0) {
        M0 = M0 + negativeTimeLift;
        if (n * t + M0 < 0) {
            return false;
        }
    }
    // Not reduced to one turn: sin and cos take the whole angle, so the result does not depend on
    // where a reduction would cut.
    double M = ((n * t + M0) * 2) * ofPi / 360;
    double E = M + series.c1 * std::sin(M) + series.c2 * std::sin(2 * M) + series.c3 * std::sin(3 * M) +
               series.c4 * std::sin(4 * M) + series.c5 * std::sin(5 * M) + series.c6 * std::sin(6 * M) +
               series.c7 * std::sin(7 * M);

    // Newton on E - e sin E = M; the step that falls below the tolerance is still applied.
    for (int pass = 1; pass <= maxNewtonPasses; ++pass) {
        double dE = (e * std::sin(E) + (M - E)) / (1 - e * std::cos(E));
        E = E + dE;
        lastPassCount = pass;
        if (std::fabs(dE) < newtonTolerance) {
            break;
        }
    }

    out[0] = (std::cos(E) - e) * a;
    out[1] = series.semiMinorAxis * std::sin(E);
    return true;
}
