#include "panel/settings/XmlInputGuard.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// A walk over the bytes that takes every decision the way TinyXML 2.6.2's parser takes it in
// UTF-8 mode (the mode the settings are always parsed in), so that it reaches at least the
// nesting the parser will reach. Text, comments, CDATA, declarations, "<!...>" and "<?...>"
// nodes, quoted and unquoted attribute values and character references are skipped exactly
// where the parser skips them; a character reference in particular runs to the next ';' of the
// whole input, whatever lies between. Where the parser stops with an error the walk stops too:
// nothing after that point is ever parsed. Character classes come from <cctype> in the current
// locale, as in the parser. Valid UTF-8 is assumed, so no multi-byte character can hide a
// structural byte and the walk may go byte by byte where the parser goes character by character.
class NestingScan {
public:
    NestingScan(const char* bytes, size_t length, size_t stopAbove)
        : s(reinterpret_cast<const unsigned char*>(bytes)),
          // The parser reads a NUL-terminated string: a NUL ends the input.
          n(bytes ? strnlen(bytes, length) : 0),
          limit(stopAbove) {}

    void run();

    size_t deepest = 0;
    size_t mostAttributes = 0;
    bool badReference = false;
    // When set, every element is recorded here.
    std::vector<XmlInputGuard::Element>* found = nullptr;

private:
    static constexpr size_t none = static_cast<size_t>(-1);

    unsigned at(size_t i) const { return i < n ? s[i] : 0u; }

    // TiXmlBase::IsWhiteSpace
    static bool isSpaceByte(unsigned c) {
        return c != 0 && (std::isspace(static_cast<int>(c)) || c == '\n' || c == '\r');
    }
    // TiXmlBase::IsAlpha and IsAlphaNum: every byte from 127 up counts as a letter.
    static bool isNameStart(unsigned c) {
        return c != 0 && (c >= 127 || std::isalpha(static_cast<int>(c)) || c == '_');
    }
    static bool isNameByte(unsigned c) {
        return c != 0 && (c >= 127 || std::isalnum(static_cast<int>(c)) || c == '_' || c == '-' || c == '.' ||
                          c == ':');
    }

    bool startsWith(size_t i, const char* literal) const {
        for (; *literal; ++i, ++literal) {
            if (at(i) != static_cast<unsigned char>(*literal)) return false;
        }
        return true;
    }
    bool startsWithNoCase(size_t i, const char* literal) const {
        for (; *literal; ++i, ++literal) {
            unsigned c = at(i);
            if (c == 0 ||
                std::tolower(static_cast<int>(c)) != std::tolower(static_cast<unsigned char>(*literal))) {
                return false;
            }
        }
        return true;
    }

    size_t find(unsigned char c, size_t from) const {
        if (from >= n) return none;
        const void* hit = std::memchr(s + from, c, n - from);
        return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - s) : none;
    }
    size_t findText(const char* text, size_t from) const {
        const size_t len = std::strlen(text);
        if (from >= n || n - from < len) return none;
        const unsigned char* hit = std::search(s + from, s + n, text, text + len);
        return hit == s + n ? none : static_cast<size_t>(hit - s);
    }
    // strchr(p, ';') in the parser; positions asked for only grow, so one search serves many.
    size_t nextSemicolon(size_t from) {
        if (semicolonSearched && (semicolon == none || semicolon >= from)) return semicolon;
        semicolon = find(';', from);
        semicolonSearched = true;
        return semicolon;
    }

    // TiXmlBase::SkipWhiteSpace in UTF-8 mode: the encodings of U+FEFF, U+FFFE and U+FFFF are
    // skipped as white space too.
    size_t skipSpace(size_t i) const {
        for (;;) {
            if (at(i) == 0xEF && ((at(i + 1) == 0xBB && at(i + 2) == 0xBF) ||
                                  (at(i + 1) == 0xBF && (at(i + 2) == 0xBE || at(i + 2) == 0xBF)))) {
                i += 3;
            } else if (isSpaceByte(at(i))) {
                ++i;
            } else {
                return i;
            }
        }
    }

    size_t stop() {
        stopped = true;
        return n;
    }

    size_t name(size_t i) const {
        while (isNameByte(at(i))) ++i;
        return i;
    }

    size_t entity(size_t i);
    size_t text(size_t i);
    size_t quoted(size_t i, unsigned quote);
    size_t attribute(size_t i);
    size_t declaration(size_t i);
    size_t element(size_t i, size_t& depth);

    const unsigned char* s;
    size_t n;
    size_t limit;
    bool stopped = false;
    size_t semicolon = none;
    bool semicolonSearched = false;
    std::vector<int> open;  // indices into found of the elements not yet closed
};

// TiXmlBase::GetEntity, at an '&'. A numeric reference runs from "&#" (or "&#x") to the next ';'
// anywhere after it; only the digits just before that ';', back to the nearest '#' (or 'x'), are
// checked. Its value is computed with the parser's own 32-bit arithmetic and must name a
// character: the parser would otherwise store bytes that are not UTF-8.
size_t NestingScan::entity(size_t i) {
    if (at(i + 1) != '#' || at(i + 2) == 0) return i + 1;  // named or bare '&': plain characters
    const bool hex = at(i + 2) == 'x';
    if (hex && at(i + 3) == 0) return stop();
    const size_t end = nextSemicolon(hex ? i + 3 : i + 2);
    if (end == none) return stop();
    uint64_t ucs = 0;
    uint32_t mult = 1;
    for (size_t q = end - 1; at(q) != (hex ? 'x' : '#'); --q) {
        const unsigned c = at(q);
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return stop();
        }
        ucs += static_cast<uint32_t>(mult * digit);
        mult *= hex ? 16u : 10u;
    }
    // The parser goes on after such a reference, and so does the count.
    if (ucs > 0x10FFFF || (ucs >= 0xD800 && ucs <= 0xDFFF)) badReference = true;
    return end + 1;
}

// TiXmlText::Parse outside CDATA: characters up to the next '<'. Running off the end is an error.
size_t NestingScan::text(size_t i) {
    i = skipSpace(i);
    while (!stopped) {
        const unsigned c = at(i);
        if (c == 0) return stop();
        if (c == '<') return i;
        i = c == '&' ? entity(i) : i + 1;
    }
    return n;
}

// TiXmlBase::ReadText for a quoted attribute value, just after the opening quote.
size_t NestingScan::quoted(size_t i, unsigned quote) {
    while (!stopped) {
        const unsigned c = at(i);
        if (c == 0) return stop();
        if (c == quote) return i + 1;
        i = c == '&' ? entity(i) : i + 1;
    }
    return n;
}

// TiXmlAttribute::Parse.
size_t NestingScan::attribute(size_t i) {
    i = skipSpace(i);
    if (!isNameStart(at(i))) return stop();
    i = skipSpace(name(i));
    if (at(i) != '=') return stop();
    i = skipSpace(i + 1);
    const unsigned c = at(i);
    if (c == 0) return stop();
    if (c == '"' || c == '\'') return quoted(i + 1, c);
    while (at(i) != 0 && !isSpaceByte(at(i)) && at(i) != '/' && at(i) != '>') {
        if (at(i) == '"' || at(i) == '\'') return stop();
        ++i;
    }
    return i;
}

// TiXmlDeclaration::Parse, at "<?xml" (any case): runs to the first '>' outside the values of
// its version, encoding and standalone attributes.
size_t NestingScan::declaration(size_t i) {
    i += 5;
    while (!stopped) {
        if (at(i) == 0) return stop();
        if (at(i) == '>') return i + 1;
        i = skipSpace(i);
        if (startsWithNoCase(i, "version") || startsWithNoCase(i, "encoding") ||
            startsWithNoCase(i, "standalone")) {
            i = attribute(i);
        } else {
            while (at(i) != 0 && at(i) != '>' && !isSpaceByte(at(i))) ++i;
        }
    }
    return n;
}

// TiXmlElement::Parse up to its content, at a '<' followed by a name's first byte. Returns the
// position after the start tag; depth is left one deeper unless the tag closed itself.
size_t NestingScan::element(size_t i, size_t& depth) {
    ++depth;
    deepest = std::max(deepest, depth);
    if (depth > limit) return stop();
    i = skipSpace(i + 1);
    if (!isNameStart(at(i))) return stop();
    XmlInputGuard::Element record;
    record.nameBegin = i;
    i = name(i);
    record.nameEnd = i;
    record.parent = open.empty() ? -1 : open.back();
    size_t attributes = 0;
    while (!stopped) {
        i = skipSpace(i);
        const unsigned c = at(i);
        if (c == 0) return stop();
        if (c == '/') {
            if (at(i + 1) != '>') return stop();
            --depth;
            if (found) {
                record.tagEnd = record.contentBegin = record.contentEnd = i;
                record.end = i + 2;
                record.selfClosing = record.closed = true;
                found->push_back(record);
            }
            return i + 2;
        }
        if (c == '>') {
            if (found) {
                record.tagEnd = i;
                record.contentBegin = i + 1;
                open.push_back(static_cast<int>(found->size()));
                found->push_back(record);
            }
            return i + 1;
        }
        ++attributes;
        mostAttributes = std::max(mostAttributes, attributes);
        if (attributes > XmlInputGuard::maxAttributes) return stop();
        const size_t attributeBegin = i;
        i = attribute(i);
        if (found && !stopped) {
            XmlInputGuard::Attribute span;
            span.nameBegin = attributeBegin;
            span.nameEnd = name(attributeBegin);
            span.end = i;
            record.attributes.push_back(span);
        }
        if (at(i) == 0) return stop();
    }
    return n;
}

// TiXmlDocument::Parse and TiXmlElement::ReadValue folded into one loop over the nodes; depth 0
// is the document level, where the parser stops quietly at the first text.
void NestingScan::run() {
    size_t depth = 0;
    size_t i = skipSpace(0);
    while (!stopped && i < n) {
        if (at(i) != '<') {
            if (depth == 0) return;
            i = text(i);
            continue;
        }
        if (depth > 0 && at(i + 1) == '/') {
            // An end tag: the parser closes the element at the first '>' or fails.
            const size_t close = find('>', i + 2);
            if (close == none) return;
            --depth;
            if (found && !open.empty()) {
                XmlInputGuard::Element& closing = (*found)[static_cast<size_t>(open.back())];
                closing.contentEnd = i;
                closing.end = close + 1;
                closing.closed = true;
                open.pop_back();
            }
            i = skipSpace(close + 1);
            continue;
        }
        size_t next;
        if (startsWithNoCase(i, "<?xml")) {
            next = declaration(i);
        } else if (startsWith(i, "<!--")) {
            const size_t end = findText("-->", i + 4);
            next = end == none ? stop() : end + 3;
        } else if (startsWith(i, "<![CDATA[")) {
            const size_t end = findText("]]>", i + 9);
            next = end == none ? stop() : end + 3;
        } else if (isNameStart(at(i + 1))) {
            next = element(i, depth);
        } else {
            // "<!...>", "<?...>" and anything else after '<' up to the first '>'.
            const size_t end = find('>', i + 1);
            next = end == none ? stop() : end + 1;
        }
        i = skipSpace(next);
    }
}

}  // namespace

namespace {

// The length of the UTF-8 character at p[0..n) (good), or of the longest start of one that is cut
// short or broken there (not good; at least 1): Unicode's "maximal subpart", what one U+FFFD
// replaces.
size_t sequenceAt(const unsigned char* p, size_t n, bool& good) {
    const unsigned c = p[0];
    good = false;
    if (c < 0x80) {
        good = true;
        return 1;
    }
    size_t more;
    unsigned lowest;  // the smallest allowed second byte; overlong forms and surrogates excluded
    unsigned highest;
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1, lowest = 0x80, highest = 0xBF;
    } else if (c == 0xE0) {
        more = 2, lowest = 0xA0, highest = 0xBF;
    } else if (c >= 0xE1 && c <= 0xEC) {
        more = 2, lowest = 0x80, highest = 0xBF;
    } else if (c == 0xED) {
        more = 2, lowest = 0x80, highest = 0x9F;
    } else if (c >= 0xEE && c <= 0xEF) {
        more = 2, lowest = 0x80, highest = 0xBF;
    } else if (c == 0xF0) {
        more = 3, lowest = 0x90, highest = 0xBF;
    } else if (c >= 0xF1 && c <= 0xF3) {
        more = 3, lowest = 0x80, highest = 0xBF;
    } else if (c == 0xF4) {
        more = 3, lowest = 0x80, highest = 0x8F;
    } else {
        return 1;
    }
    if (n < 2 || p[1] < lowest || p[1] > highest) return 1;
    for (size_t k = 2; k <= more; ++k) {
        if (k >= n || p[k] < 0x80 || p[k] > 0xBF) return k;
    }
    good = true;
    return more + 1;
}

}  // namespace

bool XmlInputGuard::isValidUtf8(const char* bytes, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    bool good = true;
    for (size_t i = 0; i < length && good; i += sequenceAt(p + i, length - i, good)) {
    }
    return good;
}

bool XmlInputGuard::toText(const char* bytes, size_t length, std::string& text, std::vector<size_t>* origins) {
    static const char replacement[] = "\xEF\xBF\xBD";  // U+FFFD
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    text.clear();
    text.reserve(length);
    if (origins) {
        origins->clear();
        origins->reserve(length + 1);
    }
    bool replaced = false;
    for (size_t i = 0; i < length;) {
        bool good;
        const size_t n = sequenceAt(p + i, length - i, good);
        if (good && p[i] != 0) {
            text.append(bytes + i, n);
            if (origins)
                for (size_t k = 0; k < n; ++k) origins->push_back(i + k);
        } else {
            text.append(replacement, 3);
            if (origins) origins->insert(origins->end(), 3, i);
            replaced = true;
        }
        i += n;
    }
    if (origins) origins->push_back(length);
    return replaced;
}

std::vector<XmlInputGuard::Element> XmlInputGuard::elements(const char* bytes, size_t length) {
    std::vector<Element> found;
    NestingScan scan(bytes, length, maxDepth);
    scan.found = &found;
    scan.run();
    return found;
}

size_t XmlInputGuard::nestingDepth(const char* bytes, size_t length, size_t stopAbove) {
    NestingScan scan(bytes, length, stopAbove);
    scan.run();
    return scan.deepest;
}

std::string XmlInputGuard::check(const char* bytes, size_t length) {
    if (length > 0 && std::memchr(bytes, 0, length)) return "contains a NUL byte";
    if (!isValidUtf8(bytes, length)) return "is not valid UTF-8 text";
    NestingScan scan(bytes, length, maxDepth);
    scan.run();
    if (scan.deepest > maxDepth) return "has elements nested deeper than 64 levels";
    if (scan.mostAttributes > maxAttributes) return "has an element with more than 256 attributes";
    if (scan.badReference) return "has a character reference to no character";
    return {};
}
