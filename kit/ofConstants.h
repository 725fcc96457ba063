#pragma once
// The kit's mathematical constants in double precision: pi and the factors between degrees and
// radians. The one definition of pi for the program, its tests and benchmarks. Each is the
// double nearest its exact value, the same bits as M_PI and its quotients.

constexpr double ofPi = 3.14159265358979323846;
constexpr double ofDegToRad = ofPi / 180.0;
constexpr double ofRadToDeg = 180.0 / ofPi;
