#pragma once
// Decides whether settings bytes may be handed to TinyXML at all, before it sees them: at most
// maxBytes of UTF-8 text without NUL bytes, elements nested at most maxDepth deep, at most
// maxAttributes attributes per element, numeric character references that name characters.
// Pure functions on bytes; no files, no logging.

#include <cstddef>
#include <string>

class XmlInputGuard {
public:
    static constexpr size_t maxBytes = 1024 * 1024;
    // TinyXML parses, prints, copies and deletes elements by recursion, one stack frame per
    // level: bounded nesting is what keeps all of those off the end of the stack.
    static constexpr size_t maxDepth = 64;
    // TinyXML looks up every new attribute among the earlier ones of its element: the bound
    // keeps that quadratic search short.
    static constexpr size_t maxAttributes = 256;

    // Empty when the bytes may be parsed, otherwise why not (a phrase that follows a file name).
    static std::string check(const char* bytes, size_t length);

    // The deepest element nesting that TinyXML 2.6.2 (UTF-8 mode) can build from these bytes,
    // an upper bound; the count stops at stopAbove + 1. The bytes must be valid UTF-8.
    static size_t nestingDepth(const char* bytes, size_t length, size_t stopAbove);

    static bool isValidUtf8(const char* bytes, size_t length);
};
