// The moment of a design through the pipeline: the model's positions as they have always been
// asked for at 00:00 UTC, the precise sky at the instant a local time names, the other sky and
// the model's offset, which is how far the ring's corners move between the two skies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "design/ModelSky.h"
#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "ephemeris/Planet.h"
#include "ephemeris/PreciseSky.h"

namespace {

RingDesign designAt(int year, int month, int day, const char* time, const char* zone, int sky) {
    RingDesign d = RingDesign::defaults();
    d.year = year;
    d.month = month;
    d.day = day;
    d.time = time;
    d.zone = zone;
    d.sky = sky;
    return d;
}

bool sameBits(const BodyPositions& a, const double (*b)[3]) {
    return std::memcmp(a.rows, b, sizeof a.rows) == 0;
}

TEST(SkyPipeline, TheModelAtMidnightUtcIsTheCallItHasAlwaysHad) {
    // Days past a month's end included: the model's own calendar counts them on.
    const int dates[][3] = {{1900, 1, 1}, {1900, 2, 29}, {1969, 7, 20}, {2001, 2, 31}, {2030, 12, 31}};
    for (const auto& d : dates) {
        SCOPED_TRACE(std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" + std::to_string(d[2]));
        double expected[10][3] = {};
        Planet().getCoordinates(d[0], d[1], d[2], 0, 0, expected);
        const RingDesign defaults = designAt(d[0], d[1], d[2], "00:00", "UTC", RingPipeline::model);
        EXPECT_TRUE(sameBits(RingPipeline::positions(defaults), expected));
        // London's winter clock is UTC: the same instant, the same call.
        if (d[1] <= 2) {
            EXPECT_TRUE(sameBits(
                RingPipeline::positions(designAt(d[0], d[1], d[2], "00:00", "Europe/London", 0)), expected));
        }
        // Its calendar keeps 0 h of the UTC day whatever the hour.
        EXPECT_TRUE(
            sameBits(RingPipeline::positions(designAt(d[0], d[1], d[2], "23:59", "UTC", 0)), expected));
    }
    // A local time east of Greenwich just after midnight is the previous UTC day.
    double day20[10][3] = {};
    Planet().getCoordinates(1969, 7, 20, 0, 0, day20);
    EXPECT_TRUE(sameBits(RingPipeline::positions(designAt(1969, 7, 21, "00:30", "+05:30", 0)), day20));
}

TEST(SkyPipeline, ThePreciseSkyIsAtTheInstantTheLocalTimeNames) {
    // 21:17 in Paris, which kept CET all of 1969, is 20:17 UTC.
    const RingDesign paris = designAt(1969, 7, 20, "21:17", "Europe/Paris", RingPipeline::precise);
    double expected[10][3] = {};
    PreciseSky().getCoordinates(UtcInstant::fromUtc(1969, 7, 20, 20, 17), expected);
    EXPECT_TRUE(sameBits(RingPipeline::positions(paris), expected));
    UtcInstant at;
    std::string problem;
    ASSERT_TRUE(RingPipeline::instant(paris, at, problem)) << problem;
    EXPECT_EQ(at.text(), "1969-07-20 20:17 UTC");
    // The years the theory covers, beyond the panel's.
    EXPECT_TRUE(RingPipeline::instant(designAt(1000, 1, 1, "00:00", "UTC", 1), at, problem)) << problem;
    EXPECT_TRUE(RingPipeline::instant(designAt(3000, 12, 31, "23:59", "-12:00", 1), at, problem)) << problem;
}

TEST(SkyPipeline, TheRingsCornersMoveByTheModelsOffset) {
    const struct {
        int year, month, day;
        const char* time;
        int bodies[3];
    } cases[] = {
        {1969, 7, 20, "20:17", {3, 4, 6}},  // Earth, Mars, Saturn
        {2024, 6, 21, "12:00", {1, 3, 5}},  // Mercury, Earth, Jupiter
        {1910, 4, 20, "06:00", {0, 7, 8}},  // the Sun, Uranus, Neptune
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + c.time);
        RingDesign model = designAt(c.year, c.month, c.day, c.time, "UTC", RingPipeline::model);
        for (int k = 0; k < 3; ++k) model.bodies[k] = c.bodies[k];
        model.scale = 12.5f;
        RingDesign precise = model;
        precise.sky = RingPipeline::precise;
        const RingBuild fromModel = RingPipeline::build(model);
        const RingBuild fromPrecise = RingPipeline::build(precise);
        // Both builds tell the same offset, from either side.
        EXPECT_EQ(fromModel.moment.offset.body, fromPrecise.moment.offset.body);
        EXPECT_NEAR(fromModel.moment.offset.millimetres, fromPrecise.moment.offset.millimetres, 1e-12);
        // The corner of each body in the two rings (in their winding orders), and the largest move.
        double largest = 0;
        int where = -1;
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j) {
                if (fromPrecise.triangle.order[j] != fromModel.triangle.order[k]) continue;
                const double move = std::hypot(fromPrecise.triangle.x[j] - fromModel.triangle.x[k],
                                               fromPrecise.triangle.y[j] - fromModel.triangle.y[k]);
                if (move > largest) {
                    largest = move;
                    where = fromModel.triangle.order[k];
                }
            }
        }
        EXPECT_EQ(fromPrecise.moment.offset.body, where);
        // The corners are floats of some millimetres: within their rounding.
        EXPECT_NEAR(fromPrecise.moment.offset.millimetres, largest, 1e-5);
        EXPECT_GT(largest, 0.0);
        // The other sky of one is the sky of the other.
        EXPECT_TRUE(sameBits(fromModel.moment.other, fromPrecise.positions.rows));
    }
}

TEST(SkyPipeline, AMomentThatCannotBeHadIsRefusedAndTheDateAtMidnightShown) {
    const struct {
        RingDesign design;
        const char* problem;
    } cases[] = {
        {designAt(1969, 7, 20, "24:00", "UTC", 0), "time \"24:00\" is not a time of day"},
        {designAt(1969, 7, 20, "20:17", "Atlantis/Capital", 1),
         "zone \"Atlantis/Capital\" is not a known time zone"},
        {designAt(2024, 3, 31, "02:30", "Europe/Paris", 1), "did not happen in Europe/Paris"},
        {designAt(2024, 10, 27, "02:30", "Europe/Paris", 0), "happened twice in Europe/Paris"},
        {designAt(999, 12, 30, "00:00", "UTC", 1), "the precise sky covers the years 1000 to 3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        UtcInstant at;
        std::string problem;
        EXPECT_FALSE(RingPipeline::instant(c.design, at, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        const RingBuild build = RingPipeline::build(c.design);
        EXPECT_EQ(build.refusal, problem);
        EXPECT_EQ(build.moment.problem, problem);
        EXPECT_EQ(build.moment.instant.posixSeconds(),
                  UtcInstant::fromUtc(c.design.year, c.design.month, c.design.day, 0, 0).posixSeconds());
    }
}

TEST(SkyPipeline, TheModelsMissingMercuryIsNamed) {
    // Before about 1016 the model's Kepler solver has no Mercury; the precise sky has one.
    RingDesign d = designAt(1010, 5, 1, "00:00", "UTC", RingPipeline::precise);
    d.bodies[0] = 1;
    const RingBuild build = RingPipeline::build(d);
    EXPECT_TRUE(build.moment.offset.modelMissing);
    EXPECT_EQ(build.moment.offset.text(), "the model has no Mercury then");
    EXPECT_TRUE(std::isnan(build.moment.other.rows[1][0]));
    EXPECT_FALSE(std::isnan(build.moment.other.rows[3][0]));
}

// The program answers a design of the model sky in UTC or at a fixed offset without the sky
// library (ModelSky): the same instant, refusal and positions, to the bit, as the whole stage
// through cctz. Days past a month's end, offsets that cross a day or a year, the ends of the
// offsets in use, and the refusals of a time or an offset.
TEST(SkyPipeline, TheModelInAFixedZoneIsAnsweredWithoutTheZoneLibraryAsWithIt) {
    const struct {
        int year, month, day;
        const char* time;
        const char* zone;
    } cases[] = {
        {1969, 7, 20, "00:00", "UTC"},   {1969, 7, 20, "20:17", "UTC"},    {2001, 2, 31, "00:00", "UTC"},
        {2001, 2, 31, "23:59", "UTC"},   {1969, 7, 21, "00:30", "+05:30"}, {1900, 1, 1, "00:00", "+14:00"},
        {2030, 12, 31, "23:59", "-12:00"}, {1999, 12, 31, "18:00", "-06:00"}, {2024, 2, 29, "12:00", "+00:00"},
        {1969, 7, 20, "24:00", "UTC"},   {1969, 7, 20, "20:17", "+14:01"}, {1969, 7, 20, "20:17", "-12:30"},
        {1969, 7, 20, "7:00", "+01:00"},
    };
    for (const auto& c : cases) {
        const RingDesign d = designAt(c.year, c.month, c.day, c.time, c.zone, RingPipeline::model);
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                     c.time + " " + c.zone);
        ASSERT_TRUE(ModelSky::answers(d));
        UtcInstant whole, alone;
        std::string wholeProblem, aloneProblem;
        const bool byWhole = RingPipeline::instant(d, whole, wholeProblem);
        EXPECT_EQ(ModelSky::instant(d, alone, aloneProblem), byWhole);
        EXPECT_EQ(aloneProblem, wholeProblem);
        if (byWhole) {
            EXPECT_EQ(alone.posixSeconds(), whole.posixSeconds());
        }
        const UtcInstant at = byWhole ? alone : ModelSky::midnight(d);
        BodyPositions rows;
        ModelSky::rows(d, at, rows.rows);
        EXPECT_TRUE(sameBits(RingPipeline::positions(d), rows.rows));
    }
    // The precise sky and a zone of the tz database are the library's.
    EXPECT_FALSE(ModelSky::answers(designAt(1969, 7, 20, "20:17", "UTC", RingPipeline::precise)));
    EXPECT_FALSE(ModelSky::answers(designAt(1969, 7, 20, "20:17", "Europe/London", RingPipeline::model)));
    EXPECT_FALSE(ModelSky::answers(designAt(1969, 7, 20, "20:17", "utc", RingPipeline::model)));
}

}  // namespace
