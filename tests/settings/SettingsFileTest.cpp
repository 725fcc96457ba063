// The settings file through the panel: what loading makes of a file, the exact bytes the
// next save writes, restoring, and the messages of failed saves and restores. Each test has
// its own configuration directory. The expected files are written out by hand in the
// printed form of the settings document: per key
//     <KEY>
//         <val_0>2000.000000</val_0>
//     </KEY>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panel/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"
#include "tests/support/DesignDefaults.h"
#include "tests/support/TempConfigDir.h"

namespace {

std::string key(const std::string& name, const std::string& text) {
    return "<" + name + ">\n    <val_0>" + text + "</val_0>\n</" + name + ">\n";
}

// Every key with its default, in the order of the controls, leaving out `skip`.
std::string defaultsExcept(const std::vector<std::string>& skip) {
    const std::pair<const char*, const char*> defaults[] = {
        {"YEAR", "2000.000000"},       {"MONTH", "1.000000"},      {"DATE", "1.000000"},
        {"planet_0", "1.000000"},      {"planet_1", "2.000000"},   {"planet_2", "3.000000"},
        {"PLANET_SCALE", "10.000000"}, {"C_X", "30.000000"},       {"shape_mode", "0.000000"},
        {"WAVE_CYCLE", "3.000000"},    {"WAVE_WIDTH", "3.000000"},
    };
    std::string out;
    for (const auto& d : defaults) {
        bool skipped = false;
        for (const std::string& s : skip) skipped = skipped || s == d.first;
        if (!skipped) out += key(d.first, d.second);
    }
    return out;
}

const std::string allDefaults =
    "<YEAR>\n    <val_0>2000.000000</val_0>\n</YEAR>\n"
    "<MONTH>\n    <val_0>1.000000</val_0>\n</MONTH>\n"
    "<DATE>\n    <val_0>1.000000</val_0>\n</DATE>\n"
    "<planet_0>\n    <val_0>1.000000</val_0>\n</planet_0>\n"
    "<planet_1>\n    <val_0>2.000000</val_0>\n</planet_1>\n"
    "<planet_2>\n    <val_0>3.000000</val_0>\n</planet_2>\n"
    "<PLANET_SCALE>\n    <val_0>10.000000</val_0>\n</PLANET_SCALE>\n"
    "<C_X>\n    <val_0>30.000000</val_0>\n</C_X>\n"
    "<shape_mode>\n    <val_0>0.000000</val_0>\n</shape_mode>\n"
    "<WAVE_CYCLE>\n    <val_0>3.000000</val_0>\n</WAVE_CYCLE>\n"
    "<WAVE_WIDTH>\n    <val_0>3.000000</val_0>\n</WAVE_WIDTH>\n";

const std::string bom = "\xEF\xBB\xBF";

// Standard output of a button press: the panel's own line once, in its place among whatever
// warnings the settings document gives about the file (its reasons are its own business).
void expectLineAmongWarnings(const std::string& out, const std::string& line, bool lineFirst) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_FALSE(lines.empty()) << "no output";
    EXPECT_TRUE(out.empty() || out.back() == '\n') << out;
    const size_t at = lineFirst ? 0 : lines.size() - 1;
    EXPECT_EQ(lines[at], line) << out;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i == at) continue;
        EXPECT_EQ(lines[i].rfind("OF: OF_LOG_WARNING: ", 0), 0u) << lines[i];
    }
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultGuiColors();
        const std::string labels[3];
        buildParameterTable(panel, labels);
        panel.update();
    }
    void TearDown() override { setDefaultGuiColors(); }

    std::string settingsPath(const std::string& name = "controlPanelxml") const {
        return dir.dataDir() + name;
    }

    // A settings file, and beside it a whole design document of the defaults (the sky's values),
    // unless one is there: these cases are about the settings file alone.
    void writeFile(const std::string& bytes, const std::string& name = "controlPanelxml") const {
        dir.createDataDir();
        std::ofstream(settingsPath(name), std::ios::binary) << bytes;
        if (name == "controlPanelxml" && !std::filesystem::exists(settingsPath("designxml"))) {
            std::ofstream(settingsPath("designxml"), std::ios::binary)
                << testing_support::designDefaults;
        }
    }

    std::string readFile(const std::string& name = "controlPanelxml") const {
        std::ifstream in(settingsPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The centre of a top bar button, as the user presses it.
    void press(const ofRectangle& r) {
        panel.mousePressed(r.x + r.width / 2, r.y + r.height / 2, 0);
        panel.mouseReleased();
    }

    TempConfigDir dir;
    ofxControlPanel panel;
};

}  // namespace

TEST_F(SettingsFile, LoadThenSaveWritesTheExpectedBytes) {
    struct Case {
        const char* name;
        bool hasFile;
        std::string fileName;
        std::string input;
        float year;
        std::string output;
    } cases[] = {
        {"no file", false, "", "", 2000, allDefaults},
        {"the defaults", true, "controlPanelxml", allDefaults, 2000, allDefaults},
        {"only YEAR 1969", true, "controlPanelxml", key("YEAR", "1969.000000"), 1969,
         key("YEAR", "1969.000000") + defaultsExcept({"YEAR"})},
        {"YEAR 2100 clamps to 2030", true, "controlPanelxml", key("YEAR", "2100.000000"), 2030,
         key("YEAR", "2030.000000") + defaultsExcept({"YEAR"})},
        {"abc reads as 0, clamped to 1900", true, "controlPanelxml", key("YEAR", "abc"), 1900,
         key("YEAR", "1900.000000") + defaultsExcept({"YEAR"})},
        {"nan reads as 0, clamped to 1900", true, "controlPanelxml", key("YEAR", "nan"), 1900,
         key("YEAR", "1900.000000") + defaultsExcept({"YEAR"})},
        {"empty val_0 keeps the default and is filled", true, "controlPanelxml",
         "<YEAR>\n    <val_0></val_0>\n</YEAR>\n", 2000, allDefaults},
        {"key without val_0 gets one", true, "controlPanelxml", "<YEAR></YEAR>\n", 2000, allDefaults},
        {"two C_X: the first is read and written, the second kept", true, "controlPanelxml",
         key("C_X", "12.000000") + key("C_X", "40.000000"), 2000,
         key("C_X", "12.000000") + key("C_X", "40.000000") + defaultsExcept({"C_X"})},
        {"lower-case year is another element", true, "controlPanelxml", key("year", "1969.000000"), 2000,
         key("year", "1969.000000") + allDefaults},
        {"planet_1 2.5 is written back with its fraction", true, "controlPanelxml",
         key("planet_1", "2.500000"), 2000, key("planet_1", "2.500000") + defaultsExcept({"planet_1"})},
        {"out of range values clamp", true, "controlPanelxml",
         key("planet_0", "12.000000") + key("C_X", "-5.000000"), 2000,
         key("planet_0", "8.000000") + key("C_X", "0.000000") + defaultsExcept({"planet_0", "C_X"})},
        {"a byte order mark is kept", true, "controlPanelxml", bom + key("YEAR", "1969.000000"), 1969,
         bom + key("YEAR", "1969.000000") + defaultsExcept({"YEAR"})},
        {"controlPanel.xml is not the settings file", true, "controlPanel.xml", key("YEAR", "1969.000000"),
         2000, allDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir own;
        ofxControlPanel p;
        const std::string labels[3];
        buildParameterTable(p, labels);
        if (c.hasFile) {
            own.createDataDir();
            std::ofstream(own.dataDir() + c.fileName, std::ios::binary) << c.input;
        }
        p.loadSettings("controlPanelxml");
        EXPECT_EQ(p.getSettingsFileName(), "controlPanelxml");
        EXPECT_EQ(p.getSettingsDirectory(), "");
        EXPECT_FLOAT_EQ(p.getValueF("YEAR"), c.year);
        ASSERT_TRUE(p.saveSettings());
        std::ifstream in(own.dataDir() + "controlPanelxml", std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, c.output);
        setDefaultGuiColors();
    }
}

TEST_F(SettingsFile, LoadedValuesReachEveryControl) {
    writeFile(key("YEAR", "1987.500000") + key("MONTH", "7.000000") + key("DATE", "31.000000") +
              key("planet_0", "12.000000") + key("planet_1", "2.600000") + key("planet_2", "0.000000") +
              key("PLANET_SCALE", "0.100000") + key("C_X", "-5.000000") + key("shape_mode", "3.000000") +
              key("WAVE_CYCLE", "0.000000") + key("WAVE_WIDTH", "12.750000"));
    panel.loadSettings("controlPanelxml");
    EXPECT_FLOAT_EQ(panel.getValueF("YEAR"), 1987.5f);
    EXPECT_EQ(panel.getValueI("YEAR"), 1987);
    EXPECT_EQ(panel.getValueI("MONTH"), 7);
    EXPECT_EQ(panel.getValueI("DATE"), 31);
    EXPECT_EQ(panel.getValueI("planet_0"), 8);
    EXPECT_EQ(panel.getValueI("planet_1"), 2);
    EXPECT_EQ(panel.getValueI("planet_2"), 0);
    EXPECT_EQ(panel.getValueF("PLANET_SCALE"), 0.2f);
    EXPECT_FLOAT_EQ(panel.getValueF("C_X"), 0);
    EXPECT_EQ(panel.getValueI("shape_mode"), 3);
    EXPECT_EQ(panel.getValueI("WAVE_CYCLE"), 0);
    EXPECT_FLOAT_EQ(panel.getValueF("WAVE_WIDTH"), 12.75f);
    // The shown text follows at the next update.
    panel.update();
    EXPECT_EQ(panel.getPanels()[0]->getElements()[0]->getDisplayText(), "year: 1987");
    EXPECT_EQ(panel.getPanels()[2]->getElements()[2]->getDisplayText(), "parameter: 12");
}

// A value the file asks for and does not get is named in the log with what was done; values
// taken as they are (fractions of a list included) say nothing.
TEST_F(SettingsFile, ValuesNotTakenAsStoredAreNamedInTheLog) {
    writeFile(key("YEAR", "2100.000000") + key("MONTH", "abc") + key("DATE", "31.000000") +
              key("planet_1", "2.600000") + key("PLANET_SCALE", "0.100000") + key("C_X", "-5") +
              key("WAVE_CYCLE", "inf") + key("WAVE_WIDTH", "12abc"));
    testing::internal::CaptureStdout();
    panel.loadSettings("controlPanelxml");
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "OF: OF_LOG_WARNING: controlPanelxml: YEAR of 2100 is outside 1900 to 2030: clamped to 2030\n"
        "OF: OF_LOG_WARNING: controlPanelxml: MONTH is not a number: read as 0, which gives 1\n"
        "OF: OF_LOG_WARNING: controlPanelxml: PLANET_SCALE of 0.1 is outside 0.2 to 20: clamped to 0.2\n"
        "OF: OF_LOG_WARNING: controlPanelxml: C_X of -5 is outside 0 to 50: clamped to 0\n"
        "OF: OF_LOG_WARNING: controlPanelxml: WAVE_CYCLE is not a number: read as 0, which gives 0\n");
    // "12abc" reads as 12 (the number it begins with), as it always has.
    EXPECT_FLOAT_EQ(panel.getValueF("WAVE_WIDTH"), 12);
}

TEST_F(SettingsFile, SaveButtonWritesAndSays) {
    panel.loadSettings("controlPanelxml");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    panel.mousePressed(710, 30, 0);
    EXPECT_TRUE(panel.isSavePressed());
    panel.mouseReleased();
    EXPECT_FALSE(panel.isSavePressed());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "saving settings!\n");
    // The data directory did not exist; the save made it.
    EXPECT_EQ(readFile(), allDefaults);
    // The press is offered to the panel too, which finds no control under the top bar, and it
    // does not start a move.
    EXPECT_FALSE(panel.isMovingBox());
    EXPECT_EQ(panel.getValueI("YEAR"), 2000);
}

TEST_F(SettingsFile, SaveFailureIsLoggedAfterTheLine) {
    panel.loadSettings("controlPanelxml");
    // A directory where the file should be: no write can replace it, whoever runs the test.
    std::filesystem::create_directories(settingsPath());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    press(panel.getSaveButton());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OF: OF_LOG_ERROR: Could not save controlPanelxml.\n");
    // The line comes after the save, so last.
    expectLineAmongWarnings(testing::internal::GetCapturedStdout(), "saving settings!", false);
    EXPECT_TRUE(std::filesystem::is_directory(settingsPath()));
}

TEST_F(SettingsFile, SaveWithoutALoadUsesTheDefaultName) {
    dir.createDataDir();
    EXPECT_TRUE(panel.saveSettings());
    EXPECT_EQ(panel.getSettingsFileName(), "controlPanelSettings.xml");
    EXPECT_EQ(readFile("controlPanelSettings.xml"), allDefaults);
}

TEST_F(SettingsFile, RestoreReadsTheFileAgain) {
    writeFile(key("year", "1.000000") + key("YEAR", "1969.000000"));
    panel.loadSettings("controlPanelxml");
    EXPECT_EQ(panel.getValueI("YEAR"), 1969);
    panel.getPanels()[0]->getElements()[1]->setValue(5);  // MONTH, changed by hand
    // Another copy of the program wrote the file meanwhile.
    writeFile(key("MONTH", "11.000000") + key("YEAR", "1980.000000"));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    panel.mousePressed(790, 30, 0);
    EXPECT_TRUE(panel.isRestorePressed());
    panel.mouseReleased();
    EXPECT_FALSE(panel.isRestorePressed());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "restoring settings!\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(panel.getValueI("YEAR"), 1980);
    EXPECT_EQ(panel.getValueI("MONTH"), 11);
    // Keys the new file lacks keep their values.
    EXPECT_EQ(panel.getValueI("planet_1"), 2);
    // The new file is the document now: the old "year" element is gone.
    ASSERT_TRUE(panel.saveSettings());
    EXPECT_EQ(readFile(),
              key("MONTH", "11.000000") + key("YEAR", "1980.000000") + defaultsExcept({"YEAR", "MONTH"}));
}

TEST_F(SettingsFile, FailedRestoreChangesNothing) {
    const std::string original = key("year", "1.000000") + key("YEAR", "1969.000000");
    enum Then { Removed, Malformed, Directory };
    struct Case {
        const char* name;
        Then then;
    } cases[] = {
        {"file gone", Removed}, {"malformed file", Malformed}, {"directory in its place", Directory}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(settingsPath());
        writeFile(original);
        ofxControlPanel p;
        const std::string labels[3];
        buildParameterTable(p, labels);
        p.update();
        p.loadSettings("controlPanelxml");
        p.getPanels()[0]->getElements()[1]->setValue(5);  // MONTH
        std::filesystem::remove(settingsPath());
        // A parse of this one would give YEAR 1980 before failing; none of it may apply.
        if (c.then == Malformed) writeFile("<YEAR>\n    <val_0>1980.000000</val_0>\n");
        if (c.then == Directory) std::filesystem::create_directories(settingsPath());

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const ofRectangle& r = p.getRestoreButton();
        p.mousePressed(r.x + 1, r.y + 1, 0);
        p.mouseReleased();
        // The line comes before the attempt to read, so first.
        expectLineAmongWarnings(testing::internal::GetCapturedStdout(), "restoring settings!", true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "OF: OF_LOG_ERROR: Could not load controlPanelxml.\n");
        EXPECT_EQ(p.getValueI("YEAR"), 1969);
        EXPECT_EQ(p.getValueI("MONTH"), 5);
        // The document in memory is still the one loaded at start.
        std::filesystem::remove_all(settingsPath());
        ASSERT_TRUE(p.saveSettings());
        EXPECT_EQ(readFile(), key("year", "1.000000") + key("YEAR", "1969.000000") +
                                  key("MONTH", "5.000000") + defaultsExcept({"YEAR", "MONTH"}));
        setDefaultGuiColors();
    }
}

TEST_F(SettingsFile, RestoreBeforeAnyLoadDoesNothing) {
    writeFile(key("YEAR", "1969.000000"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    press(panel.getRestoreButton());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "restoring settings!\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(panel.getValueI("YEAR"), 2000);
}

TEST_F(SettingsFile, MalformedFileAtStartAppliesWhatWasRead) {
    // Cut off in the middle of the second key: whatever parsed applies, the rest keeps the
    // defaults, and the warning says where the reading stopped.
    writeFile(key("YEAR", "1969.000000") + "<MONTH>\n    <val_0>7.0");
    testing::internal::CaptureStdout();
    panel.loadSettings("controlPanelxml");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OF: OF_LOG_WARNING: Could not read all of " + settingsPath() +
                  ": line 5, where the file ends: error reading element value; the values before it are used, "
                  "the others keep their defaults\n");
    EXPECT_EQ(panel.getValueI("YEAR"), 1969);
    EXPECT_EQ(panel.getValueI("DATE"), 1);
    EXPECT_EQ(panel.getValueI("planet_0"), 1);
}

TEST_F(SettingsFile, DirectoryPartOfTheName) {
    struct Case {
        const char* name;
        const char* directory;
    } cases[] = {
        {"controlPanelxml", ""}, {"sub/dir/file.xml", "sub/dir/"}, {"/file.xml", ""}, {"/a/b", "/a/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofxControlPanel p;
        p.loadSettings(c.name);
        EXPECT_EQ(p.getSettingsFileName(), c.name);
        EXPECT_EQ(p.getSettingsDirectory(), c.directory);
    }
}

namespace {

std::string repeated(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; i++) all += part;
    return all;
}

std::string manyAttributes(int count) {
    std::string tag = "<a";
    for (int i = 0; i < count; i++) tag += " a" + std::to_string(i) + "=\"\"";
    return tag + "/>\n";
}

}  // namespace

// A file the input check refused was treated as no file, and the next save wrote over it: the
// user's values, comments and unknown elements were gone. Now it is moved beside the settings
// first, never over one kept before.
TEST_F(SettingsFile, RefusedFileIsKeptBesideTheNewOne) {
    const std::string year = key("YEAR", "1969.000000");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nested 100 deep", year + repeated("<a>", 100) + repeated("</a>", 100)},
        {"300 attributes on one element", year + manyAttributes(300)},
        {"a reference to no character", year + "<note>&#x110000;</note>\n"},
        {"larger than 2 MiB", year + "<!--" + std::string(2 * 1024 * 1024, 'x') + "-->\n"},
        {"printing larger than a save may write",
         year + repeated("<a>", 60) + repeated("<b/>", 10000) + repeated("</a>", 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir own;
        own.createDataDir();
        const std::string path = own.dataDir() + "controlPanelxml";
        std::vector<std::string> kept;
        // The second file refused is kept as well, under the next free name.
        for (const std::string& name : {std::string(".refused"), std::string(".refused-2")}) {
            std::ofstream(path, std::ios::binary) << c.bytes << (kept.empty() ? "" : "<!-- second -->");
            kept.push_back(c.bytes + (kept.empty() ? "" : "<!-- second -->"));
            ofxControlPanel p;
            const std::string labels[3];
            buildParameterTable(p, labels);
            testing::internal::CaptureStdout();
            p.loadSettings("controlPanelxml");
            const std::string atLoad = testing::internal::GetCapturedStdout();
            EXPECT_EQ(atLoad.rfind("OF: OF_LOG_WARNING: Could not read " + path + ": ", 0), 0u) << atLoad;
            EXPECT_EQ(p.getValueI("YEAR"), 2000);

            testing::internal::CaptureStdout();
            ASSERT_TRUE(p.saveSettings());
            EXPECT_EQ(
                testing::internal::GetCapturedStdout(),
                "OF: OF_LOG_WARNING: Kept " + path + ", which could not be read, as " + path + name + "\n");
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                      allDefaults);
            setDefaultGuiColors();
        }
        for (size_t i = 0; i < kept.size(); i++) {
            std::ifstream in(path + (i == 0 ? ".refused" : ".refused-2"), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(bytes == kept[i])
                << "kept file " << i << " differs: " << bytes.size() << " bytes, not " << kept[i].size();
        }
    }
}

// A file that loads is written over as before, and nothing is kept beside it.
TEST_F(SettingsFile, FilesThatLoadAreNotKept) {
    writeFile(key("YEAR", "1969.000000") + "<!-- caf\xE9 -->\n");
    testing::internal::CaptureStdout();
    panel.loadSettings("controlPanelxml");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OF: OF_LOG_WARNING: " + settingsPath() +
                  " holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD\n");
    EXPECT_EQ(panel.getValueI("YEAR"), 1969);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(panel.saveSettings());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // New keys go after the last element, so before the comment, and the comment keeps its
    // Latin-1 byte (it was written back as U+FFFD).
    EXPECT_EQ(readFile(), key("YEAR", "1969.000000") + defaultsExcept({"YEAR"}) + "<!-- caf\xE9 -->\n");
    EXPECT_FALSE(std::filesystem::exists(settingsPath() + ".refused"));
}

// An element child inside a value: the save put the new text before it, where the next load
// did not look. The save replaces the value's whole content.
TEST_F(SettingsFile, ElementChildInsideAValueIsReplacedBySave) {
    struct Case {
        const char* name;
        std::string bytes;
        float year;  // as loaded: the first child of val_0 must be its text
    } cases[] = {
        {"an element before the number", "<YEAR>\n    <val_0><x/>1969</val_0>\n</YEAR>\n", 2000},
        {"an element after the number", "<YEAR>\n    <val_0>1969<x/></val_0>\n</YEAR>\n", 1969},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        ofxControlPanel p;
        const std::string labels[3];
        buildParameterTable(p, labels);
        p.loadSettings("controlPanelxml");
        EXPECT_FLOAT_EQ(p.getValueF("YEAR"), c.year);
        ASSERT_TRUE(p.saveSettings());
        const std::string yearText = c.year == 2000 ? "2000.000000" : "1969.000000";
        EXPECT_EQ(readFile(), key("YEAR", yearText) + defaultsExcept({"YEAR"}));
        // And the saved value is the one the next start reads.
        ofxControlPanel next;
        buildParameterTable(next, labels);
        next.loadSettings("controlPanelxml");
        EXPECT_FLOAT_EQ(next.getValueF("YEAR"), c.year);
        setDefaultGuiColors();
    }
}

// A file refused by "restore" (written meanwhile by something else) is kept by the next save
// as well; the values in memory are what that save writes.
TEST_F(SettingsFile, FileRefusedAtRestoreIsKeptByTheNextSave) {
    writeFile(key("YEAR", "1969.000000"));
    panel.loadSettings("controlPanelxml");
    const std::string refused = key("YEAR", "1980.000000") + repeated("<a>", 100);
    writeFile(refused);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    press(panel.getRestoreButton());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OF: OF_LOG_ERROR: Could not load controlPanelxml.\n");
    EXPECT_EQ(panel.getValueI("YEAR"), 1969);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(panel.saveSettings());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(), key("YEAR", "1969.000000") + defaultsExcept({"YEAR"}));
    EXPECT_TRUE(readFile("controlPanelxml.refused") == refused);
}

namespace {

std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

}  // namespace

// A mistyped end tag, or a DOCTYPE with entities before the values, stopped the reading in
// silence: every value after it took its default, and the next save wrote those over the
// user's file. Now the warning names the line and the fault, the values before it are used,
// and the file is kept beside the new one before the save writes.
TEST_F(SettingsFile, FileReadUpToAFaultIsKeptBeforeTheSaveWrites) {
    struct Case {
        const char* name;
        std::string bytes;
        int year, month;  // as loaded
        const char* fault;
    } cases[] = {
        {"a mistyped end tag",
         key("YEAR", "1969.000000") + "<MONTH>\n    <val_0>7.000000</val_0>\n</MONTh>\n" + key("DATE", "20.000000"),
         1969, 7, "line 6: error reading end tag"},
        {"a DOCTYPE with entities",
         key("YEAR", "1969.000000") + "<!DOCTYPE r [<!ENTITY a \"b\">]>\n" + key("MONTH", "7.000000"), 1969, 1,
         "line 4: a DOCTYPE with declarations of its own (entities), which are not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir own;
        own.createDataDir();
        const std::string path = own.dataDir() + "controlPanelxml";
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The design document beside it whole: the case is the settings file's.
        std::ofstream(own.dataDir() + "designxml", std::ios::binary)
            << testing_support::designDefaults;
        ofxControlPanel p;
        const std::string labels[3];
        buildParameterTable(p, labels);
        testing::internal::CaptureStdout();
        p.loadSettings("controlPanelxml");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "OF: OF_LOG_WARNING: Could not read all of " + path + ": " + c.fault +
                      "; the values before it are used, the others keep their defaults\n");
        EXPECT_EQ(p.getValueI("YEAR"), c.year);
        EXPECT_EQ(p.getValueI("MONTH"), c.month);
        EXPECT_EQ(p.getValueI("DATE"), 1);

        testing::internal::CaptureStdout();
        ASSERT_TRUE(p.saveSettings());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "OF: OF_LOG_WARNING: Kept " + path + ", which could not be read, as " + path + ".refused\n");
        std::ifstream kept(path + ".refused", std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()) ==
                    c.bytes);
        setDefaultGuiColors();
    }
}

// A save wrote TinyXML's printing of the document: a Latin-1 byte in a comment came back as
// U+FFFD (under an ISO-8859-1 declaration too), and so did a NUL; character references became
// the characters, Windows line ends Unix ones, a UTF-16 file was not read at all. Now a save
// changes the values and nothing else.
TEST_F(SettingsFile, SaveWritesBackEveryByteButTheValues) {
    const std::string year1969 = key("YEAR", "1969.000000"), year1970 = key("YEAR", "1970.000000");
    struct Case {
        const char* name;
        std::string before, after;  // YEAR set to 1970 between them
    } cases[] = {
        {"a Latin-1 comment under its declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- caf\xE9 -->\n" + year1969 + defaultsExcept({"YEAR"}),
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- caf\xE9 -->\n" + year1970 + defaultsExcept({"YEAR"})},
        {"a NUL in a comment", year1969 + std::string("<!-- a\0b -->\n", 13) + defaultsExcept({"YEAR"}),
         year1970 + std::string("<!-- a\0b -->\n", 13) + defaultsExcept({"YEAR"})},
        {"character references and other elements",
         "<note lang='fr'>caf&#233; &amp; th&#xE9;</note>\n<YEAR><val_0>1969</val_0><!--kept--></YEAR>\n" +
             defaultsExcept({"YEAR"}),
         "<note lang='fr'>caf&#233; &amp; th&#xE9;</note>\n<YEAR><val_0>1970.000000</val_0><!--kept--></YEAR>\n" +
             defaultsExcept({"YEAR"})},
        {"own layout and Windows line ends",
         "<YEAR>\r\n\t<val_0> 1969 </val_0>\r\n</YEAR>\r\n<MONTH><val_0>1.000000</val_0></MONTH>\r\n",
         "<YEAR>\r\n\t<val_0>1970.000000</val_0>\r\n</YEAR>\r\n<MONTH><val_0>1.000000</val_0></MONTH>\r\n" +
             [] {
                 // The keys the file lacked, after its last element, with its line ends.
                 std::string added = defaultsExcept({"YEAR", "MONTH"}), crlf;
                 for (char ch : added) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                 return crlf;
             }()},
        {"UTF-16, little endian", utf16(year1969 + defaultsExcept({"YEAR"}), false),
         utf16(year1970 + defaultsExcept({"YEAR"}), false)},
        {"UTF-16, big endian", utf16("<!-- x -->\n" + year1969 + defaultsExcept({"YEAR"}), true),
         utf16("<!-- x -->\n" + year1970 + defaultsExcept({"YEAR"}), true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir own;
        own.createDataDir();
        const std::string path = own.dataDir() + "controlPanelxml";
        std::ofstream(path, std::ios::binary) << c.before;
        ofxControlPanel p;
        const std::string labels[3];
        buildParameterTable(p, labels);
        testing::internal::CaptureStdout();
        p.loadSettings("controlPanelxml");
        const std::string atLoad = testing::internal::GetCapturedStdout();
        EXPECT_EQ(atLoad.find("Could not"), std::string::npos) << atLoad;
        EXPECT_EQ(p.getValueI("YEAR"), 1969);
        p.getControl("YEAR")->setValue(1970, 0);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(p.saveSettings());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::ifstream in(path, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(saved == c.after) << saved;
        EXPECT_FALSE(std::filesystem::exists(path + ".refused"));
        // And the next start reads it as saved.
        ofxControlPanel next;
        buildParameterTable(next, labels);
        testing::internal::CaptureStdout();
        next.loadSettings("controlPanelxml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next.getValueI("YEAR"), 1970);
        setDefaultGuiColors();
    }
}
