// The readout's three lines for rings worked by hand, each obstacle in its order, the verdict's
// line in the forms that fit the panel, and the length that fits it. Runs without a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ring/MakingProcess.h"
#include "ring/RingReadout.h"
#include "tests/ring/ScreenSolid.h"
#include "tests/ring/WellMadeFacts.h"

namespace {

struct ReadoutCase {
    const char* name;
    int mode;
    float radius, cycle, width;
    std::vector<float> x, y;
    const char* lines[3];
};

// 1 January 2000, Mercury, Venus, Earth at scale 10 (clockwise), radius 30: inner edge at
// 30 - 9.70721 on the chords, 2 x 20.29279 x cos(pi / 128) = 40.576 mm; band 7.18861 - 1.46210
// high, 4.42135 + 9.70721 thick; the wall 80.4536 mm^2 (twice the area) over the longest side
// 14.1290; the volume by Pappus over the 128-gon, 128 sin(2 pi / 128) x 28.28406 x 40.2268 =
// 7146 mm^3. At radius 18.3: inner 2 x 8.59279 x cos(pi / 128) = 17.183 mm, circumference
// 53.98, 0.6765 in (US 6.83). Line 2 is the obstacle the measure finds, if any (the verdict of
// a ring with none is worked out on the solid through the metal: tests/design).
const float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
const float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

const ReadoutCase cases[] = {
    {"default ring, a bangle",
     0,
     30,
     1,
     1,
     {triangleX[0], triangleX[1], triangleX[2]},
     {triangleY[0], triangleY[1], triangleY[2]},
     {"inner 40.6 mm  bangle", "band 5.7 x 14.1 mm  wall 5.69 mm", ""}},
    {"default triangle at a finger size",
     0,
     18.3f,
     1,
     1,
     {triangleX[0], triangleX[1], triangleX[2]},
     {triangleY[0], triangleY[1], triangleY[2]},
     {"inner 17.2 mm  ISO 54  US 6.75", "band 5.7 x 14.1 mm  wall 5.69 mm", ""}},
    // The same body twice is the worst: it outranks the axis, which the band also touches here.
    {"two equal bodies across the axis",
     0,
     5,
     1,
     1,
     {-6, -6, 2},
     {0, 0, 3},
     {"0.0 mm: a band through its axis", "band 3.0 x 8.0 mm  wall 0.00 mm", "no triangle: two bodies the same"}},
    {"corners in a row",
     0,
     20,
     1,
     1,
     {0, 1, 2},
     {0, 1, 2},
     {"inner 40.0 mm  bangle", "band 2.0 x 2.0 mm  wall 0.00 mm", "no triangle: bodies in a line"}},
    // Axis before wall: the wall, 0.5 x 6 / 6.0208, is too thin as well.
    {"thin band across the axis",
     0,
     3,
     1,
     1,
     {-6, -6, 0},
     {0, 0.5f, 0},
     {"0.0 mm: a band through its axis", "band 0.5 x 6.0 mm  wall 0.50 mm", "band touches/crosses the axis"}},
    {"thin wall",
     0,
     9,
     1,
     1,
     {0, 0, 6},
     {0, 0.5f, 0},
     {"inner 18.0 mm  ISO 57  US 7.75", "band 0.5 x 6.0 mm  wall 0.50 mm", "wall under 0.8 mm: too thin"}},
};

TEST(RingReadout, LinesOfRingsWorkedByHand) {
    RingReadout readout;
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RingMeasure measure;
        measure.measure(screenSolid(c.mode, c.radius, c.x.data(), c.y.data(), c.cycle, c.width));
        readout.measured(measure);
        EXPECT_EQ(readout.line(0), c.lines[0]);
        EXPECT_EQ(readout.line(1), c.lines[1]);
        // Until the verdict comes, line 2 says it is being measured.
        EXPECT_EQ(readout.line(2), RingReadout::measuringText);
        EXPECT_STREQ(RingReadout::obstacle(measure), c.lines[2]);
        if (c.lines[2][0] != '\0') {
            readout.refused(RingReadout::obstacle(measure));
            EXPECT_EQ(readout.line(2), c.lines[2]);
        }
    }
}

// Line 0 in the system "ring size:" lists: the size beside ISO's where both fit, the system's
// alone where not, and words for a ring no system sizes. Radius 18.3 gives the 17.183 mm above
// (ISO 54: US 6 3/4, UK N, Japan 14, Switzerland 14); radius 9 with the thin triangle 18.0 mm
// (ISO 57: US 7 3/4, UK P 1/2 at 56.875 mm round, Japan (3 x 18 - 38) = 16, Switzerland 17);
// radius 4 with it 8.0 mm across, too small for any finger.
TEST(RingReadout, TheSizeLineInTheChosenSystem) {
    using S = SizeSystems::System;
    const struct {
        S system;
        float radius;
        bool thin;
        const char* line;
    } lineCases[] = {
        {S::iso, 18.3f, false, "inner 17.2 mm  ISO 54  US 6.75"},
        {S::us, 18.3f, false, "inner 17.2 mm  ISO 54  US 6 3/4"},
        {S::ukAu, 18.3f, false, "inner 17.2 mm  ISO 54  UK N"},
        {S::japan, 18.3f, false, "inner 17.2 mm  ISO 54  Japan 14"},
        {S::swiss, 18.3f, false, "inner 17.2 mm  Switzerland 14"},
        {S::ukAu, 9, true, "inner 18.0 mm  ISO 57  UK P"},
        {S::japan, 9, true, "inner 18.0 mm  ISO 57  Japan 16"},
        {S::iso, 4, true, "8.0 mm: too small for a finger"},
        {S::us, 4, true, "8.0 mm: too small for a finger"},
        {S::japan, 30, false, "inner 40.6 mm  bangle"},
    };
    const float thinX[3] = {0, 0, 6}, thinY[3] = {0, 0.5f, 0};
    for (const auto& c : lineCases) {
        SCOPED_TRACE(c.line);
        RingMeasure measure;
        measure.measure(screenSolid(0, c.radius, c.thin ? thinX : triangleX, c.thin ? thinY : triangleY, 1, 1));
        RingReadout readout;
        readout.setSizeSystem(c.system);
        readout.measured(measure);
        EXPECT_EQ(readout.line(0), c.line);
        EXPECT_LE(RingReadout::characters(readout.line(0)), RingReadout::lineLength);
    }
}

VerdictFacts factsFor(int process) { return wellMadeFacts(process, 600); }  // 6.24 g of sterling silver, 0.74 g of PLA

// The verdict's line: the process, the first problem and the weight in the material, in the
// first form that fits the panel's 32 characters.
TEST(RingReadout, TheVerdictsLineInTheFirstFormThatFits) {
    const int cast = MakingProcesses::cast(), plastic = MakingProcesses::byOption("plastic-print");
    struct Case {
        const char* what;
        int process;
        void (*change)(VerdictFacts&);
        const char* line;
    } cases[] = {
        {"ready, in full", cast, [](VerdictFacts&) {}, "cast in metal: ready, ~6.2 g"},
        {"ready in gold", cast, [](VerdictFacts& f) { f.metal = &Metals::table()[Metals::byOption("18k-yellow-gold")]; },
         "cast in metal: ready, ~9.3 g"},
        // With the weight it is 33 characters: the process comes first.
        {"ready, printed in plastic", plastic, [](VerdictFacts&) {}, "printed in plastic: ready"},
        // "cast in metal: wall 0.62 mm at 212°, needs 0.8, ~6.2 g" and its brief form with the
        // process are too long: the brief problem and the weight.
        {"a thin wall", cast,
         [](VerdictFacts& f) {
             f.wall = 0.62;
             f.wallAngle = 211.7;
         },
         "wall 0.62 at 212\xC2\xB0 < 0.8, ~6.2 g"},
        {"a crossing", cast,
         [](VerdictFacts& f) {
             f.crosses = true;
             f.crossingAngle = 95.2;
         },
         "crosses itself at 95\xC2\xB0, ~6.2 g"},
        {"a thick band, heavy", cast,
         [](VerdictFacts& f) {
             f.bandThickness = 14.1;
             f.volume = 7146;
         },
         "band 14.1 mm thick > 3, ~74.3 g"},
        {"a ring of metres", cast,
         [](VerdictFacts& f) {
             f.bandHeight = 1234.5;
             f.volume = 7.0e8;
         },
         "band 1234.5 mm high > 12"},
        {"on an edge on the bed", plastic, [](VerdictFacts& f) { f.firstLayerWidth = 0.12; },
         "first layer 0.12 < 0.45, ~0.7 g"},
    };
    RingReadout readout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerdictFacts f = factsFor(c.process);
        c.change(f);
        readout.judged(f);
        EXPECT_EQ(readout.line(2), c.line);
        EXPECT_LE(RingReadout::characters(readout.line(2)), RingReadout::lineLength);
    }
}

// Line 1's wall: a band of revolution's section width is its wall, given at once; a tilted or
// twisted band's section can be 9.8 mm wide where the metal is 0.5 mm thick, so until it is
// judged line 1 gives no wall. Once judged the wall is the one through the metal, which the
// verdict rules on; where none was found, the section's, if the band revolves.
TEST(RingReadout, TheWallIsTheOneThroughTheMetal) {
    RingMeasure measure;
    measure.measure(screenSolid(0, 18.3f, triangleX, triangleY, 1, 1));
    VerdictFacts facts = factsFor(MakingProcesses::cast());
    facts.bandHeight = measure.bandHeight();
    facts.bandThickness = measure.radialThickness();
    facts.wall = 0.52;
    facts.wallAngle = 307;
    for (bool revolves : {true, false}) {
        SCOPED_TRACE(revolves ? "a band of revolution" : "a shaped band");
        RingReadout readout;
        readout.measured(measure, revolves);
        const std::string section = revolves ? "band 5.7 x 14.1 mm  wall 5.69 mm" : "band 5.7 x 14.1 mm";
        EXPECT_EQ(readout.line(1), section);
        facts.wallFound = true;
        readout.judged(facts);
        EXPECT_EQ(readout.line(1), "band 5.7 x 14.1 mm  wall 0.52 mm");
        EXPECT_EQ(readout.line(2), "wall 0.52 at 307\xC2\xB0 < 0.8, ~6.2 g");
        readout.measured(measure, revolves);
        facts.wallFound = false;
        readout.judged(facts);
        EXPECT_EQ(readout.line(1), section);
    }
}

// An export is not judged: its readout's last line is the weight in the material.
TEST(RingReadout, AWeightWithoutAVerdict) {
    RingReadout readout;
    readout.weighed(Metals::table()[Metals::sterlingSilver()], 4190);
    EXPECT_EQ(readout.line(2), "~43.6 g sterling silver");
    readout.weighed(Metals::table()[Metals::sterlingSilver()], 7.0e8);
    EXPECT_EQ(readout.line(2), "~7280000 g sterling silver");
    // A refusal too long for the line is cut, whole characters, and says so.
    readout.refused("the band passes through itself at 212\xC2\xB0 and more");
    EXPECT_EQ(readout.line(2), "the band passes through itsel...");
    EXPECT_EQ(RingReadout::characters(readout.line(2)), RingReadout::lineLength);
}

// Neptune, Uranus and Saturn at scale 20 make a ring of metres: the lines still fit.
TEST(RingReadout, LinesFitThePanelForTheLargestRings) {
    const float x[3] = {598.0f, -380.0f, 150.0f}, y[3] = {-10.0f, 260.0f, -190.0f};
    RingReadout readout;
    for (int mode = 0; mode <= 4; ++mode) {
        for (float radius : {0.0f, 50.0f}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " radius " << radius);
            RingMeasure measure;
            measure.measure(screenSolid(mode, radius, x, y, 16, 30));
            readout.measured(measure);
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(RingReadout::characters(readout.line(k)), RingReadout::lineLength) << readout.line(k);
        }
    }
}

}  // namespace
