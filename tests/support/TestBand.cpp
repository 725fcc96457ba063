/*
 * Builds a ring-shaped solid as an indexed triangle mesh, checks it and saves it as binary STL.
 * The builder sweeps a closed section round the y axis, joins neighbouring samples with two
 * triangles per section side, then takes the sign of the enclosed volume to decide whether to flip
 * every triangle. The edge check and the STL writer only read the mesh, and both depend on the
 * corner order in each triangle, one to pair edges and the other to work out facet normals.
 */
#include "tests/support/TestBand.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

TestBand TestBand::make(double innerRadius, double outerRadius, double height, double dome, int samples,
                        int boreCorners) {
    TestBand band;
    const double half = height / 2;
    // The dome's crown is the bore's radius; its edges stand dome further out.
    band.bore.radius = [=](double y) {
        // t runs from -1 at y = 0 to 1 at y = height: with innerRadius 8.6, dome 0.3 and height 4,
        // the radius is 8.9 at both edges and 8.6 at y = 2.
        const double t = (y - half) / half;
        return innerRadius + dome * t * t;
    };
    const int corners = boreCorners + 2;
    band.bore.samples = samples;
    band.bore.corners = corners;
    for (int k = 0; k < boreCorners; ++k) band.bore.boreCorners.push_back(k);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < samples; ++i) {
        const double a = -2 * pi * i / samples;
        band.bore.sampleAngles.push_back(static_cast<float>(a));
        auto put = [&](double r, double y) {
            band.vertices.push_back(ofVec3f(static_cast<float>(r * std::cos(a)), static_cast<float>(y),
                                            static_cast<float>(r * std::sin(a))));
        };
        for (int k = 0; k < boreCorners; ++k) {
            // boreCorners must be at least 2, or the divisor is zero. Seventeen corners over a
            // height of 4 stand 0.25 apart.
            const double y = height * k / (boreCorners - 1);
            put(band.bore.radius(y), y);
        }
        put(outerRadius, height);
        put(outerRadius, 0);
    }
    for (int i = 0; i < samples; ++i) {
        // The remainder closes the ring without duplicate vertices: of 720 samples, number 719
        // joins number 0.
        const std::uint32_t a = corners * i, b = corners * ((i + 1) % samples);
        for (int c = 0; c < corners; ++c) {
            const std::uint32_t c1 = (c + 1) % corners;
            band.triangles.push_back({a + c, b + c, b + c1});
            band.triangles.push_back({a + c, b + c1, a + c1});
        }
    }
    if (band.signedVolume() < 0) {
        for (auto& t : band.triangles) std::swap(t[1], t[2]);
    }
    return band;
}

// Adds up the signed tetrahedra from the origin to each triangle; for a closed mesh the sum is
// positive when the triangles face outward.
double TestBand::signedVolume() const {
    double v = 0;
    for (const auto& t : triangles) {
        const ofVec3f &a = vertices[t[0]], &b = vertices[t[1]], &c = vertices[t[2]];
        v += static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) -
             static_cast<double>(a.y) * (static_cast<double>(b.x) * c.z - static_cast<double>(b.z) * c.x) +
             static_cast<double>(a.z) * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x);
    }
    return v / 6;
}

int TestBand::faultyEdges() const {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) directed[{t[k], t[(k + 1) % 3]}]++;
    }
    int faults = 0;
    // Counts directed edges, so taking one triangle out of a closed mesh gives 3: each neighbour's
    // edge loses its reverse.
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++faults;
    }
    return faults;
}

bool TestBand::writeStl(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    char header[80] = "test band";
    std::fwrite(header, 1, 80, f);
    const std::uint32_t count = static_cast<std::uint32_t>(triangles.size());
    std::fwrite(&count, 4, 1, f);
    for (const auto& t : triangles) {
        const ofVec3f &a = vertices[t[0]], &b = vertices[t[1]], &c = vertices[t[2]];
        const ofVec3f u = b - a, w = c - a;
        ofVec3f n(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
        const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A triangle without area keeps a zero normal rather than dividing by zero.
        if (l > 0) n = ofVec3f(n.x / l, n.y / l, n.z / l);
        const float data[12] = {n.x, n.y, n.z, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        std::fwrite(data, 4, 12, f);
        const std::uint16_t attribute = 0;
        std::fwrite(&attribute, 2, 1, f);
    }
    return std::fclose(f) == 0;
}
