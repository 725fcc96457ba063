// The check before TinyXML: the nesting it counts must never fall below what TinyXML builds,
// however the input hides tags (in comments, CDATA, quoted values, declarations, character
// references that run to a far ';'); TinyXML itself is the reference. And the UTF-8 rule.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "panel/settings/XmlInputGuard.h"

namespace {

// Counts elements only: text, comments and declarations add nothing, and the document node itself
// is not a level, so "<a><b/></a>" gives 2 and a tree without elements 0. It recurses once per
// level, so keep it to shallow trees.
size_t depthOf(const TiXmlNode* node) {
    size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement()) deepest = std::max(deepest, 1 + depthOf(child));
    }
    return deepest;
}

// The parse result is left unchecked because many cases are malformed on purpose: what counts is
// the tree TinyXML had built when it stopped, such as depth 1 for "<a b><c><d><e>".
size_t tinyXmlDepth(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return depthOf(&document);
}

std::string repeat(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += part;
    return all;
}

struct NestingCase {
    const char* name;
    std::string text;
    size_t depth;  // worked out by hand; TinyXML builds the same
};

TEST(XmlInputGuard, CountsTheNestingTinyXmlBuilds) {
    // In the reference cases the text from "&#" to the next ';' is one reference, so in
    // "<a>&#x</a>x1;" the end tag is swallowed and the element stays open; ten repeats therefore
    // nest 10 deep, not 1. When adding bytes as "\x" escapes, end the escape before a letter a to
    // f or a digit, as the space before 'b' does in the byte order mark case, or the compiler
    // takes that character into the escape.
    const std::vector<NestingCase> cases = {
        {"a settings key", "<YEAR>\n    <val_0>2000.000000</val_0>\n</YEAR>\n", 2},
        {"siblings and empty elements", "<a/><b></b><c><d/><e/></c>", 2},
        {"end tag with space", "<a></a ><b><c/></b>", 2},
        {"tags in a comment", "<a><!-- <b><c><d> --></a>", 1},
        {"tags in CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
        {"'>' in a quoted value", "<a x='>'><b/></a>", 2},
        {"'/>' in a quoted value", "<a x=\"/>\"><b/></a>", 2},
        {"the other quote in a quoted value", "<a b='x\"y'><c/></a>", 2},
        {"an unquoted value ends at '/'", "<a b=c/><d/>", 1},
        {"'/>' in text closes nothing", "<a>x /> y<b/></a>", 2},
        {"an end tag hidden in a hexadecimal reference", "<a>&#x</a><b>x1;<c/></a>", 2},
        {"end tags hidden in hexadecimal references", repeat("<a>&#x</a>x1;", 10), 10},
        {"end tags hidden in decimal references", repeat("<a>&#</a>#;", 10), 10},
        {"a reference hides the closing quote", "<a x=\"&#\"/><b>#;\"><c/></a>", 2},
        {"tags in a declaration's quoted version", "<?xml version=\"><a>\"?><b><c/></b>", 2},
        {"a declaration inside an element", "<a><?xml v><b/></a>", 2},
        {"a DOCTYPE ends at the first '>'", "<a><!DOCTYPE <b>><c/></a>", 2},
        {"a processing instruction ends at the first '>'", "<a><?pi <b> ?><c/></a>", 2},
        {"an end tag at the top is a node of its own", "</x><a><b/></a>", 2},
        {"a byte order mark after '<' is skipped", "<\xEF\xBB\xBF b><c/></b>", 2},
        {"U+FFFE as white space in content", "<a>\xEF\xBF\xBE<b/></a>", 2},
        {"names with '_', ':', '.', '-' and non-ASCII", "<_a><b:c><d.e-f><\xC3\xA9/></d.e-f></b:c></_a>", 4},
        {"'<' before a digit is not a tag", "<a><1b><c/></a>", 2},
        {"the parser stops at a bad attribute", "<a b><c><d><e>", 1},
        {"the parser stops at top-level text", "<a/>text<b><c><d>", 1},
        {"the parser stops at a bad reference", "<a>&#12a;<b><c><d>", 1},
        {"the parser stops at a quote in an unquoted value", "<a b=c\"><c><d>", 1},
        {"unclosed elements", "<a><b><c>", 3},
        // Found by the fuzzer: the count stopped at the reference, the parser did not.
        {"the parser goes on after a reference to no character", "<l>&#x31eeee;<Y", 2},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 1000 is far above the depths in the table, so the count is not cut short
        // and can be compared exactly.
        EXPECT_EQ(XmlInputGuard::nestingDepth(c.text.data(), c.text.size(), 1000), c.depth);
        // Holds the hand-worked depth against the linked TinyXML, so a parser that behaves
        // differently fails here even if the guard still agrees with the table.
        EXPECT_EQ(tinyXmlDepth(c.text), c.depth);
    }
}

TEST(XmlInputGuard, CountStopsJustPastTheLimit) {
    const std::string deep = repeat("<a>", 100000);
    // One past the limit is enough to refuse the input, hence 65 and not 100000. This text is not
    // given to tinyXmlDepth, whose recursion would go as deep as the tags.
    EXPECT_EQ(XmlInputGuard::nestingDepth(deep.data(), deep.size(), 64), 65u);
    EXPECT_EQ(XmlInputGuard::check(deep.data(), deep.size()), "has elements nested deeper than 64 levels");
    // The boundary from the other side: exactly 64 levels pass, and an empty message means
    // accepted.
    const std::string limit = repeat("<a>", 64) + repeat("</a>", 64);
    EXPECT_EQ(XmlInputGuard::check(limit.data(), limit.size()), "");
}

struct TextCase {
    const char* name;
    // Built from a literal, so a zero byte inside a case would cut it short there.
    std::string bytes;
    bool valid;
};

TEST(XmlInputGuard, AcceptsOnlyWellFormedUtf8) {
    // The refused forms sit next to allowed ones: F4 8F BF BF is U+10FFFF, the last code point,
    // and F4 90 80 80 would be U+110000. C0 BC and E0 80 BC would both decode to 0x3C, a '<' in
    // disguise, and ED A0 80 to the surrogate U+D800.
    const std::vector<TextCase> cases = {
        {"ASCII", "<a>1</a>", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
        {"a byte order mark", "\xEF\xBB\xBF<a/>", true},
        {"a Latin-1 byte", "caf\xE9", false},
        {"a lone continuation byte", "\x80", false},
        {"a character cut at the end", "<a>\xEF", false},
        {"a four-byte character cut at the end", "\xF0\x9F\x98", false},
        {"an overlong '<'", "\xC0\xBC", false},
        {"an overlong three-byte form", "\xE0\x80\xBC", false},
        {"an encoded surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a lead byte before ASCII", "\xC3<a>", false},
        {"0xFF", "\xFF", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size marks the end, so a cut character such as the final EF must be refused for its
        // missing continuation bytes.
        EXPECT_EQ(XmlInputGuard::isValidUtf8(c.bytes.data(), c.bytes.size()), c.valid);
    }
}

}  // namespace
