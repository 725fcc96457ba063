// ModelOffset: the distance between the model's and the precise ring corners, worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/ModelOffset.h"

namespace {

// Two 10-row position tables, indexed by body number, that agree at the origin except for Earth
// (row 3) and Saturn (row 6). Each test gets a fresh pair.
class ModelOffsetRows : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 3; ++c) model[r][c] = precise[r][c] = 0.0;
        }
        // Earth: 0.003 AU apart in y and far apart in z, which the ring's corners do not see.
        model[3][0] = 1.0;
        precise[3][0] = 1.0;
        precise[3][1] = 0.003;
        // If z counted, Earth would be about 5 AU off and beat Saturn's 0.05.
        precise[3][2] = 5.0;
        // Saturn: a 3-4-5 triangle, 0.05 AU apart.
        model[6][0] = 9.0;
        model[6][1] = 1.0;
        // Differences 0.03 and 0.04 give sqrt(0.0009 + 0.0016) = 0.05.
        precise[6][0] = 9.03;
        precise[6][1] = 1.04;
    }
    double model[10][3];
    double precise[10][3];
};

// The scale is millimetres per AU: Saturn gives 0.05 * 10 = 0.5 against Earth's 0.03. Without
// Saturn, at scale 20, Earth gives 0.003 * 20 = 0.06.
TEST_F(ModelOffsetRows, LargestCornerDistanceAtTheScale) {
    const int bodies[3] = {0, 3, 6};
    const ModelOffset offset = ModelOffset::largest(model, precise, bodies, 10.0);
    EXPECT_EQ(offset.body, 6);
    EXPECT_NEAR(offset.millimetres, 0.5, 1e-12);
    EXPECT_FALSE(offset.modelMissing);
    EXPECT_EQ(offset.text(), "model off by 0.50 mm at Saturn");

    const int withoutSaturn[3] = {3, 0, 0};
    const ModelOffset earth = ModelOffset::largest(model, precise, withoutSaturn, 20.0);
    EXPECT_EQ(earth.body, 3);
    EXPECT_NEAR(earth.millimetres, 0.06, 1e-12);
    EXPECT_EQ(earth.text(), "model off by 0.06 mm at Earth");
}

// Row 0 is zero in both tables, so the distance is exactly 0 and a body must still be named.
TEST_F(ModelOffsetRows, TheSunAloneIsNeverOff) {
    const int bodies[3] = {0, 0, 0};
    const ModelOffset offset = ModelOffset::largest(model, precise, bodies, 10.0);
    EXPECT_EQ(offset.body, 0);
    EXPECT_EQ(offset.millimetres, 0.0);
    EXPECT_EQ(offset.text(), "model off by 0.00 mm at Sun");
}

TEST_F(ModelOffsetRows, ABodyTheModelHasNoPositionForIsNamed) {
    model[1][0] = model[1][1] = model[1][2] = std::nan("");
    // Mercury stands between two valid bodies, so the missing position must win over Saturn's 0.5
    // mm found before it and survive Earth after it. NaN compares false with any number, so a
    // plain search for the maximum would pass over it.
    const int bodies[3] = {6, 1, 3};
    const ModelOffset offset = ModelOffset::largest(model, precise, bodies, 10.0);
    EXPECT_TRUE(offset.modelMissing);
    EXPECT_EQ(offset.body, 1);
    EXPECT_EQ(offset.text(), "the model has no Mercury then");
}

}  // namespace
