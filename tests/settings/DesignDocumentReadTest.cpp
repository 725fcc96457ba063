// The design document's rules on their own, as a reader without a panel (the command line) uses
// them: how each kind of value is taken from the document, what is said about what it cannot
// take or does not give, the form values are written in, and whether a file was there, whole
// or damaged. Expected texts are written out by hand.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "panel/settings/DesignDocument.h"
#include "panel/settings/ofxXmlSettings.h"

namespace {

// Parses in-memory bytes, so a test needs no file. A parse failure is recorded by EXPECT_TRUE but
// does not stop the caller, which goes on with whatever was loaded.
ofxXmlSettings documentOf(const std::string& bytes) {
    ofxXmlSettings d;
    EXPECT_TRUE(d.loadFromBuffer(bytes.data(), bytes.size()));
    return d;
}

// Runs the calls and returns all they print to standard output, which is where the tests expect
// the log lines. Calls must not be nested, as googletest allows one capture of stdout at a time.
// An EXPECT that fails inside run prints into the captured text too.
std::string warnings(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(DesignDocumentRead, EachKindIsTakenAsItsControlTakesIt) {
    // Each element meets a different rule: DEPTH lies in its range, HEIGHT is above it, and WIDTH
    // would be 4, well inside 1 to 12, if hexadecimal were accepted. BORE is among its choices and
    // METAL is not.
    ofxXmlSettings d = documentOf(
        "<DEPTH value=\"0.25\" /><HEIGHT value=\"9\" /><WIDTH value=\"0x1p2\" />"
        "<BORE value=\"comfort\" /><METAL value=\"gold\" /><TEXT value=\"  two  \" /><LONG value=\"abcdef\" />");
    // The starting values differ from those in the document, so a value that was kept can be told
    // from one that was taken.
    float depth = 0.3f, height = 1.0f, width = 2.0f, missing = 7.0f;
    std::string out = warnings([&] {
        EXPECT_TRUE(DesignDocument::takeNumber(d, "DEPTH", 0.1f, 0.5f, depth, "designxml"));
        EXPECT_TRUE(DesignDocument::takeNumber(d, "HEIGHT", 0.8f, 3.0f, height, "designxml"));
        EXPECT_TRUE(DesignDocument::takeNumber(d, "WIDTH", 1.0f, 12.0f, width, "designxml"));
        // Only the absent key gives false. HEIGHT, clamped, and WIDTH, refused, give true above,
        // so the result says that the key was there, not that its value was used.
        EXPECT_FALSE(DesignDocument::takeNumber(d, "NONE", 0.0f, 10.0f, missing, "designxml"));
    });
    EXPECT_EQ(depth, 0.25f);
    EXPECT_EQ(height, 3.0f);
    EXPECT_EQ(width, 2.0f) << "hexadecimal is no plain decimal number";
    EXPECT_EQ(missing, 7.0f);
    // The whole output is compared, so it also shows that DEPTH, taken as it is, and NONE, absent,
    // print nothing.
    EXPECT_EQ(out,
              "OF: OF_LOG_WARNING: designxml: HEIGHT of 9 is outside 0.8 to 3: clamped to 3\n"
              "OF: OF_LOG_WARNING: designxml: WIDTH of \"0x1p2\" is not a number: kept at 2\n");

    std::string bore = "as-drawn", metal = "silver", text, cut;
    out = warnings([&] {
        EXPECT_TRUE(DesignDocument::takeChoice(d, "BORE", {"as-drawn", "flat", "comfort"}, bore, "designxml"));
        EXPECT_TRUE(DesignDocument::takeChoice(d, "METAL", {"silver", "platinum"}, metal, "designxml"));
        // The spaces at both ends must survive: the text is not trimmed.
        EXPECT_TRUE(DesignDocument::takeText(d, "TEXT", 40, text, "designxml"));
        EXPECT_TRUE(DesignDocument::takeText(d, "LONG", 4, cut, "designxml"));
    });
    EXPECT_EQ(bore, "comfort");
    EXPECT_EQ(metal, "silver");
    EXPECT_EQ(text, "  two  ");
    EXPECT_EQ(cut, "abcd");
    EXPECT_EQ(out,
              "OF: OF_LOG_WARNING: designxml: METAL of \"gold\" is none of silver, platinum: kept at silver\n"
              "OF: OF_LOG_WARNING: designxml: LONG is longer than 4 characters: cut to \"abcd\"\n");
}

TEST(DesignDocumentRead, KeysNotGivenAreNamedOnceByHowTheFileWasRead) {
    struct Case {
        DesignDocument::Read read;
        std::vector<std::string> keys;
        std::string said;
    } cases[] = {
        {DesignDocument::Read::missing, {"A", "B"}, "OF: OF_LOG_WARNING: f is missing: A, B keep their values\n"},
        {DesignDocument::Read::missing, {}, ""},
        {DesignDocument::Read::damaged, {"A"}, ""},  // its load has said so
        {DesignDocument::Read::whole, {"A"}, "OF: OF_LOG_WARNING: f does not give A: it keeps its value\n"},
        {DesignDocument::Read::whole, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(warnings([&] { DesignDocument::reportNotGiven(c.read, c.keys, "f"); }), c.said);
    }
}

TEST(DesignDocumentRead, ValuesAreWrittenInTheirShortestExactForm) {
    ofxXmlSettings d;
    DesignDocument::putNumber(d, "A", 0.3f);
    // Written as 1e-07 and read back further down, where it must be the very same float.
    DesignDocument::putNumber(d, "B", 1e-7f);
    DesignDocument::putNumber(d, "C", 2030.0f);
    // Text holding a double quote is written between single quotes, with its own quotes, ampersand
    // and angle brackets escaped.
    DesignDocument::putText(d, "D", "a \"b\" & <c>");
    // The byte FF can't occur in UTF-8, so it is expected as EF BF BD, the replacement character.
    DesignDocument::putText(d, "E", std::string("x\xFFy"));
    DesignDocument::putNumber(d, "A", 0.5f);  // the same key again: its element is rewritten
    EXPECT_EQ(d.toString(),
              "<A value=\"0.5\" />\n<B value=\"1e-07\" />\n<C value=\"2030\" />\n"
              "<D value='a &quot;b&quot; &amp; &lt;c&gt;' />\n<E value=\"x\xEF\xBF\xBDy\" />\n");
    float b = 0.0f;
    EXPECT_TRUE(DesignDocument::takeNumber(d, "B", 0.0f, 1.0f, b, "f"));
    EXPECT_EQ(b, 1e-7f);
    EXPECT_EQ(DesignDocument::besideSettings("controlPanelxml"), "designxml");
    EXPECT_EQ(DesignDocument::besideSettings("/home/u/.config/trivolute/controlPanelxml"),
              "/home/u/.config/trivolute/designxml");
    EXPECT_EQ(DesignDocument::besideSettings("/controlPanelxml"), "designxml");
}

TEST(DesignDocumentRead, LoadTellsMissingWholeAndDamaged) {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/trivolute-design-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/designxml";
    ofxXmlSettings d;
    EXPECT_EQ(DesignDocument::load(d, path), DesignDocument::Read::missing);
    // The temporary stream closes at the end of the statement, so the file exists, with no bytes,
    // before the load below.
    std::ofstream(path, std::ios::binary) << "";
    EXPECT_EQ(DesignDocument::load(d, path), DesignDocument::Read::whole) << "empty, but nothing is wrong with it";
    std::ofstream(path, std::ios::binary) << "<A value=\"1\" />\n";
    EXPECT_EQ(DesignDocument::load(d, path), DesignDocument::Read::whole);
    // The text breaks off inside B's value, after a complete A.
    std::ofstream(path, std::ios::binary) << "<A value=\"1\" />\n<B value=\"2";
    // Keeps the load's own message out of the test's output; its wording isn't checked here.
    testing::internal::CaptureStdout();
    EXPECT_EQ(DesignDocument::load(d, path), DesignDocument::Read::damaged);
    testing::internal::GetCapturedStdout();
    float a = 0.0f;
    EXPECT_TRUE(DesignDocument::takeNumber(d, "A", 0.0f, 5.0f, a, path)) << "what came before the fault stays";
    EXPECT_EQ(a, 1.0f);
    ::unlink(path.c_str());
    ::rmdir(folder);
}
