// Planet owns the mean orbital elements of the eight planets and turns a calendar date into their
// heliocentric ecliptic positions. Units: astronomical units, degrees, days (Modified Julian Date).
// It writes only the rows of the caller's position array it computes (1 to 9), never row 0, the Sun;
// its only other state is what each row's solution needs that does not depend on the date, made
// from the table once; it touches no display, file or setting.
#pragma once

class Planet {
public:
    // Row r belongs to body index r (0 Sun, 1..8 Mercury..Neptune, 9 unused). Columns:
    // a (AU), e, M0 (degrees), n (degrees per day), node, inclination, argument of perihelion (degrees).
    double elements[10][7];
    // Day number (Modified Julian Date) at which every row of elements holds.
    double epoch;

    // Instrumentation, read by the tests: the number of Newton passes the last kepler_equation call made,
    // or 0 if that call wrote no result. Nothing in the computation reads it.
    int lastPassCount;

    // Fills the table and takes each row's date-independent terms from it, so elements must not change
    // afterwards.
    Planet();

    // Writes rows 1 to 9 of out with (x, y, z) in AU, heliocentric ecliptic: +y toward longitude 0,
    // +x toward longitude 270 degrees, +z toward the north ecliptic pole. Row 0 is left as it is; a row
    // whose Kepler equation has no result (Mercury before about the year 1016) keeps what it had.
    void getCoordinates(int year, int month, int day, int hour, int minute, double (*out)[3]);

    // Position in the orbital plane, in the unit of a: out[0] toward perihelion, out[1] ninety degrees
    // ahead in the direction of motion. t is days since the epoch. Writes nothing when t lies so far
    // before the epoch that n*t + M0 + 1440000 is still negative.
    void kepler_equation(double a, double e, double M0, double n, double t, double* out);

    // The day number of a date at 0 h, as getCoordinates computes it; days past the end of a month
    // count on into the next one.
    static double dayNumber(int year, int month, int day, int hour, int minute);

private:
    // What a row's solution needs that does not depend on the date. Each is taken once, by the same
    // operations in the same order as a per-call computation would take it, so the positions keep
    // every bit.
    struct KeplerSeries {
        double c1, c2, c3, c4, c5, c6, c7;  // coefficients of sin kM in the start value of E
        double semiMinorAxis;               // sqrt(1 - e^2) a
    };
    // The rotation of the orbital plane into the ecliptic frame from the node, inclination and
    // argument of perihelion.
    struct Rotation {
        double xFromXp, xFromYp;  // x = -(xFromXp x' + xFromYp y')
        double yFromXp, yFromYp;  // y = yFromXp x' - yFromYp y'
        double sinI, sinW, cosW;  // z = sinI (sinW x' + cosW y')
    };
    struct RowConstants {
        KeplerSeries series;
        Rotation rotation;
    };

    static KeplerSeries seriesFor(double a, double e);
    // kepler_equation with the row's series; false when it writes nothing.
    bool solveKepler(const KeplerSeries& series, double a, double e, double M0, double n, double t,
                     double* out);

    RowConstants constants[10];
};
