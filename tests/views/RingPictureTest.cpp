// The ring's picture drawn without a display (this test runs with DISPLAY unset): its silhouette
// against the mesh's triangles projected and rasterised here, with the camera's eye, target, up
// and field worked through by hand rather than by the picture's matrices; the metals' colours; the
// same bytes for the same input; the refusals.

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/ofConstants.h"
#include "tests/support/TestRingMesh.h"
#include "views/RingPicture.h"

namespace {

using TestRing = TestRingMesh;

struct Point {
    double x, y;
};

// Where a point lands in the picture, in pixels from the top left, by the camera's own terms.
Point project(const PictureCamera& camera, const ofVec3f& p, int width, int height) {
    ofVec3f forward = (camera.target - camera.eye).getNormalized();
    ofVec3f right = forward.getCrossed(camera.up).getNormalized();
    ofVec3f up = right.getCrossed(forward);
    ofVec3f d = p - camera.eye;
    double aspect = double(width) / height, sx, sy;
    if (camera.fieldOfView > 0) {
        double t = std::tan(camera.fieldOfView * ofDegToRad / 2), depth = d.dot(forward);
        sx = d.dot(right) / (depth * t * aspect);
        sy = d.dot(up) / (depth * t);
    } else {
        sx = d.dot(right) / (camera.halfHeight * aspect);
        sy = d.dot(up) / camera.halfHeight;
    }
    return {(sx + 1) / 2 * width, (1 - sy) / 2 * height};
}

bool insideTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    auto side = [&](const Point& u, const Point& v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    double s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Which pixel centres some projected triangle covers.
std::vector<bool> projectedSilhouette(const TestRing& ring, const PictureCamera& camera, int width, int height) {
    std::vector<Point> points;
    for (const ofVec3f& v : ring.vertices) points.push_back(project(camera, v, width, height));
    std::vector<bool> covered(std::size_t(width) * height, false);
    for (const auto& t : ring.triangles) {
        const Point &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
        int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))), x1 = std::min(width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))), y1 = std::min(height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (insideTriangle({x + 0.5, y + 0.5}, a, b, c)) covered[std::size_t(y) * width + x] = true;
    }
    return covered;
}

PictureImage draw(const TestRing& ring, const MetalLook& metal, PictureView view, int width, int height) {
    PictureImage image;
    std::string error;
    EXPECT_TRUE(RingPicture::render(ring.mesh(), metal, view, width, height, image, error)) << error;
    return image;
}

struct SilhouetteCase {
    PictureView view;
    int width, height;
    bool flat = false;  // a wide flat band, 17 mm inside and 46 mm outside, 5.4 mm high
};

TestRing ringOf(const SilhouetteCase& c) {
    return c.flat ? TestRing(96, {8.6, 23.0, 9.4}, {-2.7, 0.4, 2.7}) : TestRing();
}

class PictureSilhouette : public ::testing::TestWithParam<SilhouetteCase> {};

// The ring covers the pixels its projected triangles cover: a wrong matrix, a picture upside down
// or mirrored, a wrong aspect or a view that misses the ring shows as thousands of pixels off. Only
// pixels the solid's outline crosses may differ (supersampled coverage of one half either way).
TEST_P(PictureSilhouette, MatchesTheProjectedTriangles) {
    const SilhouetteCase& c = GetParam();
    const TestRing ring = ringOf(c);
    const PictureImage image = draw(ring, RingPicture::metals[0], c.view, c.width, c.height);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    const PictureCamera camera =
        RingPicture::camera(c.view, ring.mesh(), double(c.width) / c.height);
    const std::vector<bool> expected = projectedSilhouette(ring, camera, c.width, c.height);

    std::size_t inside = 0, differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        inside += expected[i];
        differing += expected[i] != (image.coverage[i] >= 128);
    }
    EXPECT_GT(inside, expected.size() / 20) << "the ring fills a good part of the frame";
    // Whole in the frame, filling it one way; but for the inside view, which looks into the bore
    // and shows the band's top only as far as the frame reaches.
    if (c.view != PictureView::inside) {
        for (int x = 0; x < c.width; ++x) {
            EXPECT_FALSE(expected[x]) << "cut at the top";
            EXPECT_FALSE(expected[std::size_t(c.height - 1) * c.width + x]) << "cut at the bottom";
        }
        for (int y = 0; y < c.height; ++y) {
            EXPECT_FALSE(expected[std::size_t(y) * c.width]) << "cut at the left";
            EXPECT_FALSE(expected[std::size_t(y) * c.width + c.width - 1]) << "cut at the right";
        }
        // And it fills the frame one way: it reaches within an eighth of the frame of two opposite sides.
        int top = c.height, bottom = -1, left = c.width, right = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (expected[std::size_t(y) * c.width + x]) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        EXPECT_TRUE((top < c.height / 8 && bottom > c.height * 7 / 8) || (left < c.width / 8 && right > c.width * 7 / 8))
            << "rows " << top << " to " << bottom << ", columns " << left << " to " << right;
    } else {
        // Through the bore at the middle, the band all round it.
        const int mx = c.width / 2, my = c.height / 2;
        EXPECT_FALSE(expected[std::size_t(my) * c.width + mx]) << "the bore at the middle";
        bool leftOf = false, rightOf = false, above = false, below = false;
        for (int x = 0; x < c.width; ++x)
            (x < mx ? leftOf : rightOf) |= expected[std::size_t(my) * c.width + x];
        for (int y = 0; y < c.height; ++y) (y < my ? above : below) |= expected[std::size_t(y) * c.width + mx];
        EXPECT_TRUE(leftOf && rightOf && above && below) << "the band round the bore";
    }
    // The outline is some 4 x (width + height) pixels long at most; half of it may round either way.
    EXPECT_LT(differing, std::size_t(2 * (c.width + c.height))) << differing << " of " << inside;
}

INSTANTIATE_TEST_SUITE_P(Views, PictureSilhouette,
                         ::testing::Values(SilhouetteCase{PictureView::threeQuarter, 200, 150},
                                           SilhouetteCase{PictureView::top, 200, 150},
                                           SilhouetteCase{PictureView::front, 200, 150},
                                           SilhouetteCase{PictureView::inside, 200, 150},
                                           SilhouetteCase{PictureView::threeQuarter, 120, 240},
                                           SilhouetteCase{PictureView::top, 300, 100},
                                           SilhouetteCase{PictureView::threeQuarter, 200, 150, true},
                                           SilhouetteCase{PictureView::threeQuarter, 300, 100, true},
                                           SilhouetteCase{PictureView::front, 200, 150, true},
                                           SilhouetteCase{PictureView::inside, 150, 200, true}));

// The mean colour of the ring's wholly covered pixels.
std::array<double, 3> meanColour(const PictureImage& image) {
    std::array<double, 3> sum = {0, 0, 0};
    std::size_t n = 0;
    for (std::size_t i = 0; i < image.coverage.size(); ++i)
        if (image.coverage[i] == 255) {
            for (int c = 0; c < 3; ++c) sum[c] += image.rgb[i * 3 + c];
            ++n;
        }
    for (double& s : sum) s /= n ? double(n) : 1;
    return sum;
}

// Each metal shows in its own colour: silver and platinum grey, the golds warm (red over blue),
// rose gold redder than yellow gold, which is the yellowest (green over blue); and no two alike.
TEST(PictureMetals, EachShowsItsOwnColour) {
    const TestRing ring;
    constexpr int jewellers = 5;  // silver, the three golds, platinum
    std::array<std::array<double, 3>, jewellers> mean;
    for (int m = 0; m < jewellers; ++m)
        mean[m] = meanColour(draw(ring, RingPicture::metals[m], PictureView::threeQuarter, 160, 120));
    auto warmth = [&](int m) { return mean[m][0] - mean[m][2]; };
    EXPECT_LT(std::abs(warmth(0)), 20) << "sterling silver";
    EXPECT_LT(std::abs(warmth(4)), 25) << "platinum";
    EXPECT_GT(warmth(1), 50) << "yellow gold";
    EXPECT_GT(warmth(3), 40) << "rose gold";
    EXPECT_GT(mean[1][1] - mean[1][2], mean[3][1] - mean[3][2] + 15) << "yellow gold against rose gold";
    EXPECT_GT(mean[0][0] + mean[0][1] + mean[0][2], mean[4][0] + mean[4][1] + mean[4][2] + 15) << "silver against platinum";
    for (int a = 0; a < jewellers; ++a)
        for (int b = a + 1; b < jewellers; ++b) {
            double d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(mean[a][c] - mean[b][c]);
            EXPECT_GT(d, 10) << RingPicture::metals[a].name << " against " << RingPicture::metals[b].name;
        }
}

TEST(PictureMetals, NamedAsTheProgramNamesThem) {
    const struct {
        const char* name;
        const char* look;
    } cases[] = {{"sterling silver", "sterling silver"}, {"14k yellow gold", "yellow gold"},
                 {"18k yellow gold", "yellow gold"},      {"18k white gold", "white gold"},
                 {"14k rose gold", "rose gold"},          {"Platinum", "platinum"},
                 {"platinum 950", "platinum"},            {"palladium 950", "palladium"},
                 {"9k yellow gold", "yellow gold"},       {"22k yellow gold", "yellow gold"},
                 {"titanium", "titanium"},                {"stainless steel", "stainless steel"},
                 {"bronze", "bronze"},                    {"resin", "resin"},
                 {"plastic (PLA)", "plastic"}};
    for (const auto& c : cases) {
        const MetalLook* look = RingPicture::metalNamed(c.name);
        ASSERT_NE(look, nullptr) << c.name;
        EXPECT_STREQ(look->name, c.look) << c.name;
    }
    EXPECT_EQ(RingPicture::metalNamed("wood"), nullptr);
    EXPECT_STREQ(RingPicture::metalOrSilver("wood").name, "sterling silver");
}

// The bytes a PNG reader sees: its size and pixels.
bool readPng(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = int(image.width);
    height = int(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// Drawn twice, the same bytes; the file reads back at the asked size with the drawn pixels.
TEST(PicturePng, SameInputSameBytesAndPixels) {
    const TestRing ring;
    const PictureImage first = draw(ring, RingPicture::metals[1], PictureView::threeQuarter, 240, 180);
    const PictureImage second = draw(ring, RingPicture::metals[1], PictureView::threeQuarter, 240, 180);
    const std::string bytes = RingPicture::encodePng(first);
    EXPECT_EQ(bytes, RingPicture::encodePng(second));
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(readPng(bytes, width, height, rgb));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 180);
    EXPECT_EQ(rgb, first.rgb);
}

TEST(PictureRefusals, NamesWhatIsWrong) {
    const TestRing ring;
    PictureImage image;
    std::string error;
    EXPECT_FALSE(RingPicture::render(PictureMesh(), RingPicture::metals[0], PictureView::top, 100, 100, image, error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;

    std::vector<std::array<std::uint32_t, 3>> bad = ring.triangles;
    bad[5][1] = std::uint32_t(ring.vertices.size());
    PictureMesh broken{ring.vertices.data(), ring.vertices.size(), bad.data(), bad.size()};
    EXPECT_FALSE(RingPicture::render(broken, RingPicture::metals[0], PictureView::top, 100, 100, image, error));
    EXPECT_NE(error.find("vertex"), std::string::npos) << error;

    EXPECT_FALSE(RingPicture::render(ring.mesh(), RingPicture::metals[0], PictureView::top, 15, 100, image, error));
    EXPECT_NE(error.find("16 to 8192"), std::string::npos) << error;
    EXPECT_TRUE(image.rgb.empty());
}

TEST(PictureOptions, ViewsAndPixels) {
    for (const char* name : {"three-quarter", "top", "front", "inside"}) {
        PictureView view = PictureView::front;
        ASSERT_TRUE(PictureOptions::parseView(name, view)) << name;
        EXPECT_STREQ(PictureOptions::viewName(view), name);
    }
    PictureView view = PictureView::front;
    EXPECT_FALSE(PictureOptions::parseView("side", view));
    EXPECT_FALSE(PictureOptions::parseView("Top", view));

    const struct {
        const char* text;
        bool ok;
        int width, height;
    } cases[] = {{"1600x1200", true, 1600, 1200}, {"16x8192", true, 16, 8192}, {"15x100", false, 0, 0},
                 {"100x8193", false, 0, 0},       {"100X100", false, 0, 0},   {"x100", false, 0, 0},
                 {"100x", false, 0, 0},           {"-100x100", false, 0, 0},  {"100x100x1", false, 0, 0},
                 {"99999999999x1", false, 0, 0},  {" 100x100", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(PictureOptions::parsePixels(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.text;
            EXPECT_EQ(h, c.height) << c.text;
        }
    }
}

}  // namespace
