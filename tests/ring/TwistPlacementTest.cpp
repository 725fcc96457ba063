// The twist's corners placed with the vector sines and cosines (ring/SineCosine) are the floats
// that std::cos and std::sin give, bit for bit: over a table of designs at the screen's and the
// file's sample counts, and at a corner built to land next to a point halfway between two floats,
// where the vector results alone round the other way. No display.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/ShapeModes.h"
#include "ring/SineCosine.h"

namespace {

const ShapeMode& twist() {
    for (int m = 0; m < shapeModeCount(); ++m)
        if (std::string(shapeModes()[m].optionName) == "twist") return shapeModes()[m];
    ADD_FAILURE() << "no twist row";
    return shapeModes()[0];
}

// The twist's corner placed through std::cos and std::sin, as the coordinates are defined: the
// section turned by the term about its origin, X = rho cos(theta), Y = h, Z = rho sin(theta) with
// rho = R + r cos(angle), h = R' + r sin(angle), each worked in double and rounded once.
void scalarTwist(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    for (int i = 0; i < s.count; ++i) {
        const double angle = static_cast<double>(a) + static_cast<double>(term[i]);
        const double rho = static_cast<double>(s.ringRadius) + static_cast<double>(r) * std::cos(angle);
        const double h = static_cast<double>(s.ringOffsetY) + static_cast<double>(r) * std::sin(angle);
        X[i] = static_cast<float>(rho * static_cast<double>(s.cosTheta[i]));
        Y[i] = static_cast<float>(h);
        Z[i] = static_cast<float>(rho * static_cast<double>(s.sinTheta[i]));
    }
}

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Sample positions i + offset of a ring of `samples`, their angles' cosines and sines in float,
// as the screen's and the file's sweeps make them.
struct Positions {
    std::vector<float> index, cosTheta, sinTheta;
    float step;
    Positions(int samples, float offset) : step(static_cast<float>(-2.0 * ofPi / samples)) {
        for (int i = 0; i < samples; ++i) {
            const float u = static_cast<float>(i) + offset;
            index.push_back(u);
            cosTheta.push_back(std::cos(u * step));
            sinTheta.push_back(std::sin(u * step));
        }
    }
};

struct TwistDesign {
    const char* name;
    float ringRadius, ringOffsetY, cycle;
    float cornerX[3], cornerY[3];
    int samples;
};

// The screen's reference triangle, finger-sized sections at the file's counts (cycle 16 at
// 100,000 samples is past the finest the sliders allow), a section off the centre line, one
// counter-clockwise, and a corner on the section's origin.
const TwistDesign designs[] = {
    {"screen, cycle 3", 30.0f, 0.0f, 3.0f, {4.42135f, 0.13804f, -9.70721f}, {-1.46210f, -7.18861f, -1.56803f}, 128},
    {"size 60, cycle 16", 9.55f, 0.0f, 16.0f, {1.2f, 0.05f, -1.3f}, {-0.4f, -1.9f, -0.45f}, 100000},
    {"cycle 12, raised", 8.5f, 0.7f, 12.0f, {1.0f, -0.2f, -0.9f}, {0.3f, -1.5f, 0.2f}, 40000},
    {"counter-clockwise, lowered", 10.25f, -1.3f, 1.0f, {-1.3f, 0.05f, 1.2f}, {-0.45f, -1.9f, -0.4f}, 5000},
    {"corner on the origin", 7.0f, 0.0f, 7.0f, {0.0f, 2.5f, -2.5f}, {0.0f, -2.0f, -2.0f}, 3000},
};

TEST(TwistPlacement, EveryCornerIsTheScalarPlacementBitForBit) {
    if (!SineCosine::vectorised()) GTEST_SKIP() << "the scalar path is the only one here";
    for (const TwistDesign& d : designs) {
        for (const float offset : {0.0f, 0.25f, 0.5f, 0.75f}) {
            const Positions p(d.samples, offset);
            const ShapeSamples s = {d.samples,   p.index.data(), p.step,  p.cosTheta.data(), p.sinTheta.data(),
                                    d.ringRadius, d.ringOffsetY,  d.cycle, 0.0f};
            std::vector<float> term(d.samples);
            twist().sampleTerms(s, term.data());
            for (int c = 0; c < 3; ++c) {
                std::vector<float> placed[3], expected[3];
                for (int k = 0; k < 3; ++k) placed[k].assign(d.samples, 0.0f), expected[k].assign(d.samples, 0.0f);
                twist().placeCorner(s, term.data(), d.cornerX[c], d.cornerY[c], placed[0].data(), placed[1].data(),
                                    placed[2].data());
                scalarTwist(s, term.data(), d.cornerX[c], d.cornerY[c], expected[0].data(), expected[1].data(),
                            expected[2].data());
                int differing = 0, first = -1;
                for (int i = 0; i < d.samples; ++i)
                    for (int k = 0; k < 3; ++k)
                        if (bitsOf(placed[k][i]) != bitsOf(expected[k][i]) && differing++ == 0) first = i;
                EXPECT_EQ(differing, 0) << d.name << ", offset " << offset << ", corner " << c << ": first at sample "
                                        << first;
            }
        }
    }
}

// A corner (1, 0) has r = 1 and angle 0, so its angle at a position is the term there. Among the
// angles t, one whose vector sine differs from std::sin and whose sine lies within 2^-30 of a
// float s0: with the ring lowered by s0, the height sin t - s0 is that small, the floats there lie
// closer than the two sines differ, and the two heights round to different floats.
TEST(TwistPlacement, HeightNextToAHalfwayPointTakesTheScalarRounding) {
    if (!SineCosine::vectorised()) GTEST_SKIP() << "the scalar path is the only one here";
    float angle = 0.1f, offsetY = 0.0f;
    double vectorHeight = 0.0, scalarHeight = 0.0;
    bool found = false;
    for (int tries = 0; tries < 1000000 && !found; ++tries) {
        if (tries > 0) angle = std::nextafter(angle, 1.0f);
        const double t = angle;
        double cosine, sine;
        SineCosine::fours(&t, 1, &cosine, &sine);
        const double scalarSine = std::sin(t);
        offsetY = -static_cast<float>(scalarSine);
        vectorHeight = static_cast<double>(offsetY) + sine;
        scalarHeight = static_cast<double>(offsetY) + scalarSine;
        found = std::fabs(scalarHeight) < 0x1p-30 && static_cast<float>(vectorHeight) != static_cast<float>(scalarHeight);
    }
    ASSERT_TRUE(found) << "no angle near a halfway point among those tried";

    const float index = 0.0f, cosTheta = 0.6f, sinTheta = 0.8f;
    const ShapeSamples s = {1, &index, -0.01f, &cosTheta, &sinTheta, 10.0f, offsetY, 1.0f, 0.0f};
    float X, Y, Z, expectedX, expectedY, expectedZ;
    twist().placeCorner(s, &angle, 1.0f, 0.0f, &X, &Y, &Z);
    scalarTwist(s, &angle, 1.0f, 0.0f, &expectedX, &expectedY, &expectedZ);
    EXPECT_EQ(bitsOf(Y), bitsOf(expectedY)) << "angle " << angle << ": the vector sine alone gives "
                                            << static_cast<float>(vectorHeight);
    EXPECT_EQ(bitsOf(Y), bitsOf(static_cast<float>(scalarHeight)));
    EXPECT_EQ(bitsOf(X), bitsOf(expectedX));
    EXPECT_EQ(bitsOf(Z), bitsOf(expectedZ));
}

// The bound the check rests on: over the angles the twist meets (its section's angle and up to
// sixteen turns on), and for runs whose length is not a multiple of four.
TEST(SineCosine, WithinTheDifferenceBoundOfTheScalarCalls) {
    std::vector<double> angles;
    for (int k = 0; k <= 400000; ++k) angles.push_back(-110.0 + 220.0 * k / 400000.0 + 1e-9 * (k % 7));
    for (const double special : {0.0, -0.0, ofPi / 2, -ofPi, 1e-300, 2 * ofPi * 16}) angles.push_back(special);
    for (const int count : {static_cast<int>(angles.size()), 1, 2, 3, 5, 7}) {
        std::vector<double> cosine(count), sine(count);
        SineCosine::fours(angles.data(), count, cosine.data(), sine.data());
        for (int k = 0; k < count; ++k) {
            ASSERT_LE(std::fabs(cosine[k] - std::cos(angles[k])), SineCosine::differenceBound) << angles[k];
            ASSERT_LE(std::fabs(sine[k] - std::sin(angles[k])), SineCosine::differenceBound) << angles[k];
        }
    }
}

}  // namespace
