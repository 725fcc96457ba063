#pragma once
// Decides whether settings bytes may be handed to TinyXML at all, before it sees them: UTF-8
// text without NUL bytes (toText makes any bytes that), elements nested at most maxDepth deep,
// at most maxAttributes attributes per element, numeric character references that name
// characters. Each of those bounds keeps TinyXML from a crash or from taking minutes. Pure
// functions on bytes; no files, no logging.

#include <cstddef>
#include <string>
#include <vector>

class XmlInputGuard {
public:
    // The most a settings file may hold, read or written: whatever loads prints within it and
    // so can be saved (the nesting bound keeps printing from growing without bound).
    static constexpr size_t maxBytes = 2 * 1024 * 1024;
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

    // The bytes as UTF-8 text: each NUL and each piece that is not UTF-8 (the longest start of
    // a character that breaks off, or a single byte) becomes U+FFFD. True when any did. With
    // `origins`, origins[k] is the offset in `bytes` of what text[k] came from, and
    // origins[text.size()] is `length`.
    static bool toText(const char* bytes, size_t length, std::string& text,
                       std::vector<size_t>* origins = nullptr);

    // Where an element stands in the bytes, found by the same walk as the nesting bound: its
    // name, its content between the start and end tags, and its parent (an index into the
    // list, -1 at the document level). A self-closing element has an empty content at its "/>".
    struct Attribute {
        size_t nameBegin = 0, nameEnd = 0;
        size_t end = 0;  // just after its value
    };
    struct Element {
        size_t nameBegin = 0, nameEnd = 0;
        size_t tagEnd = 0;  // the "/>" or ">" that ends the start tag
        size_t contentBegin = 0, contentEnd = 0;
        size_t end = 0;  // just after its end tag
        int parent = -1;
        bool selfClosing = false;
        bool closed = false;  // its end tag was reached
        std::vector<Attribute> attributes;
    };
    // The elements in document order, up to where TinyXML 2.6.2 would stop; valid UTF-8 without
    // NUL assumed, as for nestingDepth.
    static std::vector<Element> elements(const char* bytes, size_t length);
};
