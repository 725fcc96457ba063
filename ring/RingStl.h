#pragma once
// The binary STL of a ring's solid, as bytes in memory: an 80-byte header that does not begin with
// "solid", the facet count, then per facet its outward normal, three corners counter-clockwise seen
// from outside and an attribute of 0, all little-endian. Pure: no file, no library.

#include <string>

#include "ring/RingSolid.h"

class RingStl {
public:
    static std::string bytes(const RingSolid& solid);
};
