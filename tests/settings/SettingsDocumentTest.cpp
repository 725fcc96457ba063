// The settings document in memory: paths, values read and written, the bytes TinyXML prints,
// round trips and the byte order mark. Expected bytes are written out by hand in TinyXML's
// printed form (four spaces per level, an element with one text child on one line, "<E />" for
// an empty element, one top-level node per line).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "panel/settings/ofxXmlSettings.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/TempConfigDir.h"

namespace {

// Builds the printed form of one top-level element holding a val_0 child, so key("C_X", "2") gives
// three lines with the child indented by four spaces. Name and text go in unescaped: a text with
// an ampersand or an angle bracket would not match what the printer writes. It serves both as
// expected output and as input already in printed form.
std::string key(const std::string& name, const std::string& text) {
    return "<" + name + ">\n    <val_0>" + text + "</val_0>\n</" + name + ">\n";
}

// The arguments of one setValue call, kept as data so that a case can make several calls in order.
struct Write {
    std::string path;
    double value;
    // Counts from 0 among elements of the same name. With one C_X loaded, 0 replaces its value, 1
    // equals the count and appends a second C_X, and 2 or -1 changes nothing.
    int which;
};

// One row of the write table: load, write, then compare the whole printed document.
struct DocumentCase {
    const char* name;
    std::string before;  // the loaded bytes
    std::vector<Write> writes;
    std::string after;  // toString() after the writes
};

// Each case compares the complete output, so it checks the untouched neighbours and their order as
// well as the written value. Inputs are mostly in compact form while the expected text is
// indented: the layout comes from the printer, not from the loaded bytes. A loaded "1" that no
// write touches prints as "1", whereas a written 1 prints as "1.000000", which shows which
// elements were really rewritten.
TEST(SettingsDocument, SetValueWritesTheBytesTinyXmlPrints) {
    const std::vector<DocumentCase> cases = {
        {"a key into an empty document", "", {{"YEAR:val_0", 2000, 0}}, key("YEAR", "2000.000000")},
        {"keys follow in the order they were written",
         "",
         {{"YEAR:val_0", 2000, 0}, {"MONTH:val_0", 1, 0}, {"PLANET_SCALE:val_0", 10, 0}},
         key("YEAR", "2000.000000") + key("MONTH", "1.000000") + key("PLANET_SCALE", "10.000000")},
        {"an existing value is replaced",
         "<YEAR><val_0>1969</val_0></YEAR>",
         {{"YEAR:val_0", 2030, 0}},
         key("YEAR", "2030.000000")},
        {"the full value, fraction and sign kept",
         "",
         {{"YEAR:val_0", 1999.5, 0}, {"C_X:val_0", -12.25, 0}, {"planet_1:val_0", 2, 0}},
         key("YEAR", "1999.500000") + key("C_X", "-12.250000") + key("planet_1", "2.000000")},
        {"a key element without val_0 gets one",
         "<YEAR></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"an empty val_0 is filled",
         "<YEAR><val_0/></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"a second element of the same name is left alone",
         "<C_X><val_0>1</val_0></C_X><C_X><val_0>2</val_0></C_X>",
         {{"C_X:val_0", 30, 0}},
         key("C_X", "30.000000") + key("C_X", "2")},
        {"which picks the second of two",
         "<C_X><val_0>1</val_0></C_X><C_X><val_0>2</val_0></C_X>",
         {{"C_X:val_0", 30, 1}},
         key("C_X", "1") + key("C_X", "30.000000")},
        {"which one past the last appends one more",
         "<C_X><val_0>1</val_0></C_X>",
         {{"C_X:val_0", 7, 1}},
         key("C_X", "1") + key("C_X", "7.000000")},
        {"which beyond that changes nothing",
         "<C_X><val_0>1</val_0></C_X>",
         {{"C_X:val_0", 7, 2}, {"C_X:val_0", 7, -1}},
         key("C_X", "1")},
        {"unknown elements stay, in order, and a new key goes after the last element",
         "<year><val_0>7</val_0></year><extra a=\"1\"/><YEAR><val_0>1</val_0></YEAR>",
         {{"MONTH:val_0", 3, 0}},
         key("year", "7") + "<extra a=\"1\" />\n" + key("YEAR", "1") + key("MONTH", "3.000000")},
        {"a new key goes before a trailing comment",
         "<YEAR><val_0>1</val_0></YEAR><!-- end -->",
         {{"MONTH:val_0", 3, 0}},
         key("YEAR", "1") + key("MONTH", "3.000000") + "<!-- end -->\n"},
        {"empty names in a path are skipped", "", {{"::YEAR::val_0:", 4, 0}}, key("YEAR", "4.000000")},
        {"a longer path makes every missing level",
         "<a><x/></a>",
         {{"a:b:c", 1, 0}},
         "<a>\n    <x />\n    <b>\n        <c>1.000000</c>\n    </b>\n</a>\n"},
        {"a one-name path puts the text in the element",
         "",
         {{"WAVE_CYCLE", 3, 0}},
         "<WAVE_CYCLE>3.000000</WAVE_CYCLE>\n"},
        // An element child inside a value stayed and the text went before it, where the next read
        // did not find it: the whole content is replaced.
        {"an element child inside a value is replaced with it",
         "<YEAR><val_0><x/>1969</val_0></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"a comment inside a value is replaced with it",
         "<YEAR><val_0><!--c--></val_0></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"so is whatever follows the text",
         "<YEAR><val_0>1969<x/>tail</val_0></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"CDATA text is replaced by plain text",
         "<YEAR><val_0><![CDATA[1]]></val_0></YEAR>",
         {{"YEAR:val_0", 5, 0}},
         key("YEAR", "5.000000")},
        {"names that are not XML names change nothing",
         "",
         {{"a b:val_0", 1, 0}, {"1YEAR:val_0", 1, 0}, {"YE<AR", 1, 0}, {"", 1, 0}, {":::", 1, 0}},
         ""},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ofxXmlSettings settings;
        // Cases with no starting bytes skip the load, so they write into a freshly constructed
        // document.
        if (!c.before.empty()) {
            ASSERT_TRUE(settings.loadFromBuffer(c.before.data(), c.before.size()));
        }
        // All writes of a case go to the same document, so a later one sees what the earlier ones
        // made; this is how the order of new keys is tested.
        for (const Write& w : c.writes) settings.setValue(w.path, w.value, w.which);
        EXPECT_EQ(settings.toString(), c.after);
    }
}

// The limit is 64 names in a path. A write beyond it would produce a document that could be saved
// but not loaded again.
TEST(SettingsDocument, SetValueRefusesPathsDeeperThanALoadAccepts) {
    std::string path;
    // Gives 65 names. The colon at the end adds only an empty name, which is skipped and does not
    // count towards the depth.
    for (int i = 0; i < 65; ++i) path += "a:";
    ofxXmlSettings settings;
    settings.setValue(path, 1, 0);
    // The refusal leaves nothing behind: no chain of the first 64 elements without a value.
    EXPECT_EQ(settings.toString(), "");
    // Takes off one "a:", two characters, which leaves the longest path that is still accepted.
    path.erase(0, 2);  // 64 names
    settings.setValue(path, 1, 0);
    EXPECT_NE(settings.toString(), "");
    // The default is -1, so reading 1 proves that the value was found at the bottom of the 64
    // levels.
    EXPECT_EQ(settings.getValue(path, -1, 0), 1.0);
}

// One row of the read table: a document, the path and index asked for, and the number expected
// back.
struct ReadCase {
    const char* name;
    std::string document;
    std::string path;
    int which;
    // -7 means that no text was found, while 0 means that a text was found but gave no usable
    // finite number. A default of 0 would hide that difference.
    double expected;  // with the default -7
};

// Two outcomes are kept apart. A missing element, an empty one, or one whose first child is not
// text gives the default. A text that is there is always converted: "abc", "nan" and "1e999" give
// 0, and "1,5" gives 1 because the conversion stops at the comma.
TEST(SettingsDocument, GetValueReadsTheLeadingNumberOrTheDefault) {
    const std::vector<ReadCase> cases = {
        {"a number", "<YEAR><val_0>1969.500000</val_0></YEAR>", "YEAR:val_0", 0, 1969.5},
        {"a negative number", "<C_X><val_0>-0.25</val_0></C_X>", "C_X:val_0", 0, -0.25},
        {"a text that is not a number reads as 0", "<YEAR><val_0>abc</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"nan reads as 0", "<YEAR><val_0>nan</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"NAN(123) reads as 0", "<YEAR><val_0>NAN(123)</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"inf reads as 0", "<YEAR><val_0>inf</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"-Infinity reads as 0", "<YEAR><val_0>-Infinity</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"an overflowing number reads as 0", "<YEAR><val_0>1e999</val_0></YEAR>", "YEAR:val_0", 0, 0},
        {"the number a text begins with", "<YEAR><val_0>  42xyz</val_0></YEAR>", "YEAR:val_0", 0, 42},
        {"a comma is not a decimal point", "<YEAR><val_0>1,5</val_0></YEAR>", "YEAR:val_0", 0, 1},
        {"strtod reads hexadecimal", "<YEAR><val_0>0x10</val_0></YEAR>", "YEAR:val_0", 0, 16},
        {"a character reference is read as its character", "<YEAR><val_0>&#x31;&#57;</val_0></YEAR>",
         "YEAR:val_0", 0, 19},
        {"CDATA is text", "<YEAR><val_0><![CDATA[7]]></val_0></YEAR>", "YEAR:val_0", 0, 7},
        {"an empty element gives the default", "<YEAR><val_0></val_0></YEAR>", "YEAR:val_0", 0, -7},
        {"white space alone gives the default", "<YEAR><val_0>  \n </val_0></YEAR>", "YEAR:val_0", 0, -7},
        {"a missing val_0 gives the default", "<YEAR></YEAR>", "YEAR:val_0", 0, -7},
        {"a missing key gives the default", "<MONTH><val_0>3</val_0></MONTH>", "YEAR:val_0", 0, -7},
        {"a comment before the text gives the default", "<YEAR><val_0><!--c-->5</val_0></YEAR>", "YEAR:val_0",
         0, -7},
        {"an element before the text gives the default", "<YEAR><val_0><x/>5</val_0></YEAR>", "YEAR:val_0", 0,
         -7},
        {"case matters", "<year><val_0>3</val_0></year>", "YEAR:val_0", 0, -7},
        {"the first of two", "<C_X><val_0>1</val_0></C_X><C_X><val_0>2</val_0></C_X>", "C_X:val_0", 0, 1},
        {"which 1 is the second", "<C_X><val_0>1</val_0></C_X><C_X><val_0>2</val_0></C_X>", "C_X:val_0", 1,
         2},
        {"which past the last", "<C_X><val_0>1</val_0></C_X>", "C_X:val_0", 1, -7},
        {"negative which", "<C_X><val_0>1</val_0></C_X>", "C_X:val_0", -1, -7},
        {"only the first val_0 child is read", "<C_X><val_0/><val_0>4</val_0></C_X>", "C_X:val_0", 0, -7},
        {"a later name is a child, not a top-level element", "<YEAR/><val_0>3</val_0>", "YEAR:val_0", 0, -7},
        {"empty names are skipped", "<YEAR><val_0>8</val_0></YEAR>", ":YEAR::val_0:", 0, 8},
        {"an empty path gives the default", "<YEAR>8</YEAR>", "", 0, -7},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFromBuffer(c.document.data(), c.document.size()));
        // Exact comparison is sound here, as the expected values, such as 1969.5 and -0.25, have
        // exact binary forms.
        EXPECT_EQ(settings.getValue(c.path, -7, c.which), c.expected);
    }
}

// A file in TinyXML's printed form loads and prints back byte for byte.
TEST(SettingsDocument, TinyXmlPrintedFileRoundTripsByteForByte) {
    // Gathers what a rewrite could lose: the declaration, a comment, escaped attribute text, names
    // differing only in case, an empty val_0 and a sibling after val_0.
    const std::string file =
        "<?xml version=\"1.0\" ?>\n"
        "<!-- trivolute -->\n" +
        key("YEAR", "1969.000000") + "<extra a=\"1\" b=\"two &amp; &lt;three&gt;\" />\n" + key("year", "7") +
        "<MONTH>\n    <val_0 />\n</MONTH>\n"
        "<C_X>\n    <val_0>30.000000</val_0>\n    <note>kept</note>\n</C_X>\n";
    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFromBuffer(file.data(), file.size()));
    EXPECT_EQ(settings.toString(), file);

    // Writing the values it already holds changes no byte; a new value changes only its own.
    settings.setValue("YEAR:val_0", 1969, 0);
    // 30 prints as "30.000000", the very text already there, so the bytes stay equal. The note
    // beside val_0 must survive the write too.
    settings.setValue("C_X:val_0", 30, 0);
    EXPECT_EQ(settings.toString(), file);
    // The empty val_0 gains a text child, so its tag changes from the short empty form to an open
    // and close pair on one line.
    settings.setValue("MONTH:val_0", 12, 0);
    const std::string expected =
        "<?xml version=\"1.0\" ?>\n"
        "<!-- trivolute -->\n" +
        key("YEAR", "1969.000000") + "<extra a=\"1\" b=\"two &amp; &lt;three&gt;\" />\n" + key("year", "7") +
        key("MONTH", "12.000000") + "<C_X>\n    <val_0>30.000000</val_0>\n    <note>kept</note>\n</C_X>\n";
    EXPECT_EQ(settings.toString(), expected);
}

// Both a CR LF pair and a lone CR become one LF, even inside a comment, and the output has LF
// only.
TEST(SettingsDocument, WindowsLineEndsReadAsTinyXmlReadsThemFromAFile) {
    const std::string file = "<!-- a\r\nb\rc -->\r\n<YEAR>\r\n    <val_0>1.000000</val_0>\r\n</YEAR>\r\n";
    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFromBuffer(file.data(), file.size()));
    EXPECT_EQ(settings.toString(), "<!-- a\nb\nc -->\n" + key("YEAR", "1.000000"));
}

// The mark is remembered beside the document and put back by toString; it is not part of any
// element's text.
TEST(SettingsDocument, ByteOrderMarkWrittenOnlyWhenTheLoadedBytesBeganWithOne) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string plain = key("YEAR", "1969.000000");

    ofxXmlSettings withMark;
    // The joined string is a temporary that ends with this statement, so the reads below depend on
    // the document holding its own copy of the bytes.
    ASSERT_TRUE(withMark.loadFromBuffer((bom + plain).data(), bom.size() + plain.size()));
    EXPECT_TRUE(withMark.hadByteOrderMark());
    EXPECT_EQ(withMark.getValue("YEAR:val_0", 0, 0), 1969);
    EXPECT_EQ(withMark.toString(), bom + plain);

    ofxXmlSettings without;
    ASSERT_TRUE(without.loadFromBuffer(plain.data(), plain.size()));
    EXPECT_FALSE(without.hadByteOrderMark());
    EXPECT_EQ(without.toString(), plain);

    // A fresh document has none, and loading other bytes forgets an earlier one.
    ofxXmlSettings fresh;
    EXPECT_FALSE(fresh.hadByteOrderMark());
    // Loads into the object that had a mark: the flag must follow the newest load, or a mark would
    // be added to a file that never had one.
    ASSERT_TRUE(withMark.loadFromBuffer(plain.data(), plain.size()));
    EXPECT_FALSE(withMark.hadByteOrderMark());
    EXPECT_EQ(withMark.toString(), plain);
}

TEST(SettingsDocument, CopiesAreIndependentAndSelfAssignmentKeepsTheDocument) {
    const std::string file = key("YEAR", "1969.000000");
    ofxXmlSettings original;
    ASSERT_TRUE(original.loadFromBuffer(file.data(), file.size()));
    ofxXmlSettings copy = original;
    // Changes the copy alone; if the two shared nodes, the original would read 2000 as well.
    copy.setValue("YEAR:val_0", 2000, 0);
    EXPECT_EQ(original.getValue("YEAR:val_0", 0, 0), 1969);
    EXPECT_EQ(copy.getValue("YEAR:val_0", 0, 0), 2000);

    // Makes the next line a self-assignment without naming the same variable on both sides, which
    // compilers may warn about. An assignment that cleared its target before copying would lose
    // the document here.
    ofxXmlSettings& alias = original;
    original = alias;
    EXPECT_EQ(original.toString(), file);

    ofxXmlSettings moved;
    // From here on copy is moved from and is not read again.
    moved = std::move(copy);
    EXPECT_EQ(moved.getValue("YEAR:val_0", 0, 0), 2000);

    // After clear the document prints as nothing and reads fall back to the default, here -1.
    original.clear();
    EXPECT_EQ(original.toString(), "");
    EXPECT_EQ(original.getValue("YEAR:val_0", -1, 0), -1);
}

// "%f" and strtod follow LC_NUMERIC: a program running under a locale with a decimal comma must
// still write and read points. The locale (only a comma for the decimal point) is compiled for
// the test, and used in a child so the suite's own locale stays as it was.
TEST(SettingsDocument, NumbersUseAPointUnderAnyLocale) {
    TempConfigDir scratch;
    const std::string source = scratch.path() + "/comma.src";
    {
        // The stream lives in its own block so that it is flushed and closed before localedef
        // reads the file.
        std::ofstream out(source);
        // U002C is the comma. Character types are copied from POSIX, so only the numeric category
        // differs.
        out << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
               "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
    }
    // The slash in the output name makes localedef write into the scratch directory instead of the
    // system's locale archive; -c keeps the result despite warnings.
    const std::string compile =
        "localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + scratch.path() + "/comma' >/dev/null 2>&1";
    // -1 means only that no process could be started. If localedef is absent or fails, the missing
    // locale shows up in the child instead.
    if (std::system(compile.c_str()) == -1) GTEST_SKIP() << "cannot run localedef";
    const ForkedRun::Result run = ForkedRun::run(
        [&] {
            // Must come before setlocale, which looks in this directory for the name "comma".
            setenv("LOCPATH", scratch.path().c_str(), 1);
            // The child reports by its returned string, since the decision to skip has to be made
            // in the parent.
            if (!std::setlocale(LC_NUMERIC, "comma")) return std::string("no locale");
            char check[32];
            std::snprintf(check, sizeof check, "%.1f", 1.5);
            // Proves that the comma is in force; without this the test could pass under a locale
            // with a point. Unlike "no locale", this answer is not skipped but fails the last
            // comparison.
            if (std::string(check) != "1,5") return std::string("no comma");
            ofxXmlSettings settings;
            // The writing half: a plain "%f" would give "1999,500000" here.
            settings.setValue("YEAR:val_0", 1999.5, 0);
            const std::string file = key("C_X", "12.750000");
            ofxXmlSettings loaded;
            // The reading half: a plain strtod would stop at the point and give 12, not 12.75.
            loaded.loadFromBuffer(file.data(), file.size());
            // Reduces the read to a 1 or 0, which is printed without a decimal sign and so does
            // not depend on the locale.
            std::snprintf(check, sizeof check, "%d", loaded.getValue("C_X:val_0", 0, 0) == 12.75 ? 1 : 0);
            return settings.toString() + check;
        },
        20);
    // Checked first, as the value means something only if the child ran to its end.
    ASSERT_TRUE(run.finished) << run.describe();
    if (run.value == "no locale") GTEST_SKIP() << "localedef could not make a locale with a decimal comma";
    // Covers both halves at once: the written element with a point, then "1" for the correct read.
    EXPECT_EQ(run.value, key("YEAR", "1999.500000") + "1");
}

}  // namespace
