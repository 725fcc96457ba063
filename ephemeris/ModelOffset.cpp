/*
 * Compares two position tables for three bodies and keeps the largest distance in x and y, or the
 * first body the model lacks; text puts that result into words.
 */
#include "ephemeris/ModelOffset.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "ephemeris/PreciseSky.h"

ModelOffset ModelOffset::largest(const double (*model)[3], const double (*precise)[3], const int bodies[3],
                                 double millimetresPerAu) {
    ModelOffset result;
    result.body = bodies[0];
    for (int k = 0; k < 3; ++k) {
        const int b = bodies[k];
        assert(b >= 0 && b <= 8 && "a body is 0 (the Sun) to 8 (Neptune)");
        // Tested before the distance: a NaN would lose every comparison below or, if it came
        // first, never be replaced.
        if (std::isnan(model[b][0]) || std::isnan(model[b][1])) {
            result.body = b;
            result.millimetres = 0.0;
            result.modelMissing = true;
            return result;
        }
        const double d =
            std::hypot(model[b][0] - precise[b][0], model[b][1] - precise[b][1]) * millimetresPerAu;
        // The first body always sets the distance, even at 0; a tie keeps the earlier body.
        if (k == 0 || d > result.millimetres) {
            result.body = b;
            result.millimetres = d;
        }
    }
    return result;
}

std::string ModelOffset::text() const {
    char buf[96];
    if (modelMissing) {
        std::snprintf(buf, sizeof buf, "the model has no %s then", PreciseSky::bodyName(body));
    } else {
        std::snprintf(buf, sizeof buf, "model off by %.2f mm at %s", millimetres, PreciseSky::bodyName(body));
    }
    return buf;
}
