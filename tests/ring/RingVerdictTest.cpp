// The verdict's rules on facts worked by hand, the tables of materials and processes, and finger
// sizes in each system against their formulas (ISO 8653, the US formula, BS 6820's letters,
// Japan's and Switzerland's), with the rings no system sizes said in words.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/ofConstants.h"
#include "ring/RingVerdict.h"
#include "ring/SizeSystems.h"
#include "tests/ring/WellMadeFacts.h"

namespace {

// Checks the ring rules as plain table-driven tests: the materials and processes come first,
// because the later cases lean on their densities and limits. The verdict cases each take a well
// made ring, spoil a fact or two and compare the whole sentence that comes back, so both the order
// of the rules and the rounding of the numbers are pinned. The size cases turn an inner diameter
// into a size's name or a refusal in words, then send every offered size back through the same
// conversion.
TEST(MaterialsAndProcesses, NamedOnceAndFoundByTheirOptions) {
    std::set<std::string> options;
    for (int m = 0; m < Metals::count(); ++m) {
        const Metal& metal = Metals::table()[m];
        // The insert reports false for an option already in the set, so two metals sharing one
        // option fail here.
        EXPECT_TRUE(options.insert(metal.option).second) << metal.option;
        EXPECT_EQ(Metals::byOption(metal.option), m);
        // Densities are in g/cm^3; the bounds catch a figure entered in another unit, such as
        // 10400 for silver.
        EXPECT_GT(metal.density, 1.0);
        EXPECT_LT(metal.density, 22.0);
    }
    // An unknown option gives -1, which is no index into the table, so a caller must test for it
    // before looking up.
    EXPECT_EQ(Metals::byOption("unobtainium"), -1);
    // A jeweller's specific gravities.
    EXPECT_DOUBLE_EQ(Metals::table()[Metals::byOption("sterling-silver")].density, 10.40);
    EXPECT_DOUBLE_EQ(Metals::table()[Metals::byOption("18k-yellow-gold")].density, 15.58);
    // 1000 mm^3 is 1 cm^3, so the weight in grams equals the density.
    EXPECT_NEAR(Metals::weight(1000, Metals::table()[Metals::sterlingSilver()]), 10.4, 1e-12);
    for (int p = 0; p < MakingProcesses::count(); ++p) {
        const MakingProcess& process = MakingProcesses::table()[p];
        EXPECT_EQ(MakingProcesses::byOption(process.option), p);
        // The default material is an index into the metals table, so shortening that table can
        // break a process.
        EXPECT_LT(process.defaultMaterial, Metals::count());
    }
    EXPECT_EQ(std::string(MakingProcesses::table()[MakingProcesses::cast()].name), "cast in metal");
    // The verdict cases below quote this limit in their text ("needs 0.8"), so the two change
    // together.
    EXPECT_DOUBLE_EQ(MakingProcesses::table()[MakingProcesses::cast()].thinnestWall, 0.8);
}

VerdictFacts wellMade(int process) { return wellMadeFacts(process, 500); }

TEST(RingVerdict, TheFirstRuleThatFailsAndWhere) {
    struct Case {
        const char* what;
        int process;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(VerdictFacts&);
        const char* line;
    } cases[] = {
        {"a well made band", MakingProcesses::cast(), [](VerdictFacts&) {}, "cast in metal: ready"},
        {"a thin wall", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.wall = 0.62;
             // Printed to the whole degree: 211.7 reads 212.
             f.wallAngle = 211.7;
         },
         "cast in metal: wall 0.62 mm at 212\xC2\xB0, needs 0.8"},
        {"a wall that casts but does not print in metal", MakingProcesses::byOption("metal-print"),
         [](VerdictFacts& f) { f.wall = 0.9; }, "printed in metal: wall 0.90 mm at 10\xC2\xB0, needs 1"},
        {"crossing before anything else", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.crosses = true;
             // Rounds to 360, which has to be printed as 0.
             f.crossingAngle = 359.6;
             // Also under the 0.8 limit, so the case shows that a crossing is reported ahead of a
             // thin wall.
             f.wall = 0.1;
         },
         "cast in metal: the band passes through itself at 0\xC2\xB0"},
        {"the default scale's band", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.bandHeight = 23.7;
             // Over its own limit of 3 as well, yet the line names the height: height is judged
             // before thickness.
             f.bandThickness = 14.4;
         },
         "cast in metal: band 23.7 mm high: a ring is rarely over 12"},
        {"a thick band", MakingProcesses::cast(), [](VerdictFacts& f) { f.bandThickness = 3.4; },
         "cast in metal: band 3.4 mm thick: a ring is rarely over 3"},
        {"a thread of a band", MakingProcesses::cast(), [](VerdictFacts& f) { f.bandHeight = 1.5; },
         "cast in metal: band 1.5 mm high: a ring is rarely under 2"},
        // 20 g of silver is 1923 mm^3; in 18k yellow gold that is 29.96 g.
        {"heavy in gold", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.metal = &Metals::table()[Metals::byOption("18k-yellow-gold")];
             // 2000 mm^3 at 15.58 g/cm^3 is 31.16 g, shown as 31.2 and over the 30 allowed.
             f.volume = 2000;
         },
         "cast in metal: 31.2 g of 18k yellow gold: a ring of it rarely weighs over 30"},
        {"fine letters", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.inscribed = true;
             f.stroke = 0.21;
             // Deep enough for the 0.2 needed, which leaves the stroke as the one failure.
             f.depth = 0.3;
         },
         "cast in metal: letters' strokes 0.21 mm, need 0.3"},
        {"shallow letters", MakingProcesses::cast(),
         [](VerdictFacts& f) {
             f.inscribed = true;
             f.stroke = 0.4;
             f.depth = 0.1;
         },
         "cast in metal: letters 0.10 mm deep, need 0.2"},
        {"on an edge on the bed", MakingProcesses::byOption("plastic-print"),
         [](VerdictFacts& f) { f.firstLayerWidth = 0.12; },
         "printed in plastic: rests on 0.12 mm in its first layer, needs 0.45"},
        {"one line of the nozzle on the bed", MakingProcesses::byOption("plastic-print"),
         [](VerdictFacts& f) { f.firstLayerWidth = 0.45; }, "printed in plastic: ready"},
        {"a cast ring lies on no bed", MakingProcesses::cast(),
         [](VerdictFacts& f) { f.firstLayerWidth = 0.12; }, "cast in metal: ready"},
        {"a resin ring is printed on supports", MakingProcesses::byOption("resin-print"),
         [](VerdictFacts& f) { f.firstLayerWidth = 0.12; }, "printed in resin: ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh facts for each case, so one case's change can't reach the next.
        VerdictFacts f = wellMade(c.process);
        c.change(f);
        EXPECT_EQ(RingVerdict::line(f), c.line);
        // Only a band that passes through itself is refused; the other failures are told in the
        // line while the refusal stays empty.
        EXPECT_EQ(RingVerdict::refusal(f).empty(), !f.crosses);
    }
    // Every failing rule is listed, worst first.
    VerdictFacts f = wellMade(MakingProcesses::cast());
    // Two limits broken at once, 0.5 under 0.8 and 13 over 12, where the line would tell only the
    // first.
    f.wall = 0.5;
    f.bandHeight = 13;
    EXPECT_EQ(RingVerdict::problems(f).size(), 2u);
}

TEST(SizeSystems, SizesInEachSystem) {
    using S = SizeSystems::System;
    // ISO 54: 54 / pi = 17.189 mm across. US 6 3/4 is 17.120 mm, US 7 17.323; BS 6820's N is
    // 37.5 + 13 x 1.25 = 53.75 mm round (17.109 mm), N 1/2 54.375; Japan (3 x 17.189 - 38) =
    // 13.57, so 14; Switzerland 54 - 40.
    const double iso54 = 54 / ofPi;
    struct Case {
        S system;
        double innerDiameter;
        // Overrides the diameter: 17.0 mm would otherwise have a Swiss size.
        bool throughAxis;
        // Sizes go to the nearest step: ISO 54 is 0.6767 in across, (0.6767 - 0.458) / 0.032 =
        // 6.84, so US 6 3/4. The general refusals come before a system's own range: 12.0 mm is
        // below Japan 1 (13.0 mm), but 11.0 mm is too small in any system.
        const char* text;
    } cases[] = {
        {S::iso, iso54, false, "ISO 54"},
        {S::us, iso54, false, "US 6 3/4"},
        {S::ukAu, iso54, false, "UK N"},
        {S::ukAu, 54.4 / ofPi, false, "UK N 1/2"},
        {S::japan, iso54, false, "Japan 14"},
        {S::swiss, iso54, false, "Switzerland 14"},
        {S::us, (0.458 + 0.032 * 7) * 25.4, false, "US 7"},
        {S::ukAu, 37.5 / ofPi, false, "UK A"},
        {S::japan, 12.0, false, "smaller than Japan 1"},
        {S::ukAu, 24.0, false, "larger than UK Z"},
        {S::iso, 11.0, false, "too small for a finger"},
        {S::japan, 26.0, false, "a bangle"},
        {S::swiss, 17.0, true, "a band through its axis"},
        {S::iso, 0.0, false, "a band through its axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SizeSystems::sizeText(c.system, c.innerDiameter, c.throughAxis), c.text);
    }
    // Every size a system offers reads back as itself.
    for (int s = 0; s < SizeSystems::systemCount; ++s) {
        // This also holds the general limits clear of the offered sizes: US 0 is 11.63 mm and US
        // 16 is 24.64 mm, and neither may be called too small or a bangle.
        for (const SizeSystems::Size& size : SizeSystems::sizes(static_cast<S>(s)))
            EXPECT_EQ(SizeSystems::sizeText(static_cast<S>(s), size.innerDiameter, false), size.name);
    }
    // 16 x 4 steps and one more for size 0.
    EXPECT_EQ(SizeSystems::sizes(S::us).size(), 65u);  // 0 to 16 in quarters
}

}  // namespace
