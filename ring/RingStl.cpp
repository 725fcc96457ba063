/*
 * Fills one string, sized up front, through a cursor that each put function advances and returns,
 * so the writes must follow the format's order and together cover the exact size reserved.
 */
#include "ring/RingStl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Little-endian whatever the machine, written in place.
char* putU32(char* out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<char>((v >> shift) & 0xff);
    return out;
}

char* putVec(char* out, const ofVec3f& v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The machine's own order is the file's: the three floats as they lie.
    const float xyz[3] = {v.x, v.y, v.z};
    std::memcpy(out, xyz, sizeof xyz);
    return out + sizeof xyz;
#else
    for (float f : {v.x, v.y, v.z}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        out = putU32(out, bits);
    }
    return out;
#endif
}

}  // namespace

std::string RingStl::bytes(const RingSolid& solid) {
    // 84 is the 80-byte header plus the 4-byte count, and 50 is twelve 4-byte floats plus 2
    // attribute bytes, so 2 triangles take 184.
    std::string out(84 + 50 * solid.triangles.size(), '\0');
    const std::string header = "trivolute ring, binary STL, millimetres";
    std::fill(out.begin(), out.begin() + 80, ' ');
    std::copy(header.begin(), header.end(), out.begin());
    char* at = putU32(&out[80], static_cast<std::uint32_t>(solid.triangles.size()));
    for (std::size_t t = 0; t < solid.triangles.size(); ++t) {
        at = putVec(at, solid.facetNormal(t));
        for (std::uint32_t v : solid.triangles[t]) at = putVec(at, solid.vertices[v]);
        // Already zero from the string's construction, so only the cursor moves.
        at += 2;  // attribute 0
    }
    return out;
}
