// The scale worked out for a band height (RingPipeline::scaleForBandHeight): in the normal mode
// the band's height is the triangle's extent along the axis, so the scale is the height over the
// bodies' extent in AU; in the shaped modes the file's solid at the scale found is that high; a
// height no scale of the range reaches is said with the heights at the range's ends.

#include <gtest/gtest.h>

#include <algorithm>

#include "design/ParameterTable.h"
#include "design/RingPipeline.h"
#include "ring/RingMeasure.h"
#include "ring/ShapeModes.h"

namespace {

double bandHeightOf(const RingDesign& design) {
    RingMeasure measure;
    measure.measure(RingPipeline::solid(design, RingPipeline::triangle(design, RingPipeline::positions(design))));
    return measure.bandHeight();
}

RingDesign design(int mode, int cycle, float parameter) {
    RingDesign d = RingDesign::defaults();
    d.year = 1969;
    d.month = 7;
    d.day = 20;
    d.bodies[0] = 3;  // Earth, Mars, Venus
    d.bodies[1] = 4;
    d.bodies[2] = 2;
    d.radius = 17;
    d.shapeMode = mode;
    d.cycle = cycle;
    d.parameter = parameter;
    return d;
}

}  // namespace

TEST(BandWidth, NormalModeScaleIsTheHeightOverTheBodiesExtent) {
    const RingDesign d = design(0, 3, 3);
    const BodyPositions at = RingPipeline::positions(d);
    int bodies[3];
    RingPipeline::bodiesOf(d, bodies);
    double lo = at.rows[bodies[0]][1], hi = lo;
    for (int k : bodies) {
        lo = std::min(lo, at.rows[k][1]);
        hi = std::max(hi, at.rows[k][1]);
    }
    // The three within 0.53 AU along the axis: 12 mm is past the largest scale's 10.6 mm.
    ASSERT_LT(RingPipeline::highestScale * (hi - lo), 12.0);
    for (double height : {1.0, 4.5, 6.0, 12.0}) {
        SCOPED_TRACE(height);
        const RingPipeline::BandScale fitted = RingPipeline::scaleForBandHeight(d, height);
        EXPECT_NEAR(fitted.lowest, RingPipeline::lowestScale * (hi - lo), 1e-5);
        EXPECT_NEAR(fitted.highest, RingPipeline::highestScale * (hi - lo), 1e-4);
        EXPECT_EQ(fitted.reached, height < 12.0);
        if (fitted.reached) {
            EXPECT_NEAR(fitted.scale, height / (hi - lo), 1e-5);
        }
    }
}

TEST(BandWidth, EveryModesSolidAtTheScaleFoundIsThatHigh) {
    for (int mode = 0; mode < shapeModeCount(); ++mode) {
        for (double height : {3.0, 8.0}) {
            SCOPED_TRACE(testing::Message() << shapeModes()[mode].optionName << " " << height << " mm");
            RingDesign d = design(mode, 4, 1);
            const RingPipeline::BandScale fitted = RingPipeline::scaleForBandHeight(d, height);
            ASSERT_TRUE(fitted.reached) << fitted.lowest << " to " << fitted.highest << " mm";
            d.scale = static_cast<float>(fitted.scale);
            EXPECT_NEAR(bandHeightOf(d), height, 1e-4);
        }
    }
}

TEST(BandWidth, AHeightNoScaleReachesIsRefusedWithTheRange) {
    // The Sun, Jupiter and Saturn: even the smallest scale makes a band over 1 mm high.
    RingDesign d = design(0, 3, 3);
    d.bodies[0] = 0;
    d.bodies[1] = 5;
    d.bodies[2] = 6;
    const RingPipeline::BandScale fitted = RingPipeline::scaleForBandHeight(d, 1.0);
    EXPECT_FALSE(fitted.reached);
    EXPECT_GT(fitted.lowest, 1.0);
    RingDesign smallest = d;
    smallest.scale = static_cast<float>(RingPipeline::lowestScale);
    EXPECT_DOUBLE_EQ(fitted.lowest, bandHeightOf(smallest));
}

// "band width:" as the window lists it and the design document keeps it: "free", then 1 to 12
// mm by halves, each key the number it stands for.
TEST(BandWidth, TheListsKeysAndTheirNumbers) {
    const ParameterTable::Parameter& row = ParameterTable::bandWidth();
    const std::vector<std::string> keys = ParameterTable::listKeys(row);
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys.front(), "free");
    EXPECT_EQ(keys[1], "1");
    EXPECT_EQ(keys[2], "1.5");
    EXPECT_EQ(keys.back(), "12");
    EXPECT_EQ(ParameterTable::listItems(row)[11], "6 mm");
    const struct {
        const char* key;
        double value;
    } cases[] = {{"free", 0}, {"1", 1}, {"6.5", 6.5}, {"12", 12}, {"12.5", -1}, {"6.50", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(ParameterTable::listValue(row, c.key), c.value) << c.key;
    // A number as the command line gives it goes to the nearest item's key.
    EXPECT_EQ(ParameterTable::listKey(row, 0), "free");
    EXPECT_EQ(ParameterTable::listKey(row, 6.3), "6.5");
    EXPECT_EQ(ParameterTable::listKey(row, 20), "12");
}
