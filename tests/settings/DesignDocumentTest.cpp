// The design document beside the settings file, through the panel: the values of texts, choices
// kept by name and new numbers written to "designxml" and read back, the settings file's bytes
// left as they were, each file's damage costing only its own values, save and restore of both,
// and the unsaved-changes test over both. Each test has its own configuration directory; the
// expected files are written out by hand in the printed form of the documents.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panel/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"
#include "tests/support/DesignDefaults.h"
#include "tests/support/DesignDefaults.h"
#include "tests/support/TempConfigDir.h"

namespace {

std::string key(const std::string& name, const std::string& text) {
    return "<" + name + ">\n    <val_0>" + text + "</val_0>\n</" + name + ">\n";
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

// The program's own design values (the sky, the time, its zone, the plan views' marks, how the
// ring is made and its band width, the inscription), then the three of this test's page. The
// panel here is built without the size systems, so its list is not among them.
const std::string skyDefaults = [] {
    std::string values = testing_support::designDefaults;
    const std::string sizeSystem = "<SIZE_SYSTEM value=\"iso\" />\n";
    values.erase(values.find(sizeSystem), sizeSystem.size());
    return values;
}();
const std::string designDefaults =
    skyDefaults + "<NOTE value=\"\" />\n<PROFILE value=\"as-drawn\" />\n<DEPTH value=\"0.3\" />\n";

const std::string earth = "\xE2\x99\x81";  // U+2641

std::string repeated(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; i++) all += part;
    return all;
}

// The program's table and, on a page of their own, a text, a choice kept by name and a number
// of the design document, as the next parameters are added.
struct DesignPanel {
    DesignPanel() {
        setDefaultGuiColors();
        const std::string labels[3];
        buildParameterTable(panel, labels);
        const int page = static_cast<int>(panel.getPanels().size());
        panel.addPanel("design", 1, false);
        panel.setWhichPanel(page);
        panel.addTextField("note:", "NOTE", "", 40);
        panel.addChoice("profile:", "PROFILE", {{"as-drawn", "as drawn"}, {"flat", ""}, {"comfort", ""}}, "as-drawn");
        panel.addDesignSlider("depth(mm):", "DEPTH", 0.3f, 0.1f, 0.5f, false);
        panel.update();
    }
    ~DesignPanel() { setDefaultGuiColors(); }
    ofxControlPanel panel;
};

class DesignSettings : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.dataDir() + name; }
    void writeFile(const std::string& name, const std::string& bytes) const {
        dir.createDataDir();
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Loads into a fresh panel, with what the load said on standard output.
    std::string load(DesignPanel& p) const {
        testing::internal::CaptureStdout();
        p.panel.loadSettings("controlPanelxml");
        return testing::internal::GetCapturedStdout();
    }

    TempConfigDir dir;
};

}  // namespace

TEST_F(DesignSettings, SaveWritesBothFilesAndTheSettingsFileKeepsItsBytes) {
    DesignPanel p;
    load(p);
    ASSERT_TRUE(p.panel.saveSettings());
    EXPECT_EQ(readFile("controlPanelxml"), allDefaults) << "the eleven keys alone, as before";
    EXPECT_EQ(readFile("designxml"), designDefaults);

    p.panel.setParameterValue("NOTE", ParameterValue::text("20 VII 1969"));
    p.panel.setParameterValue("PROFILE", ParameterValue::choice("comfort"));
    p.panel.setParameterValue("DEPTH", ParameterValue(0.25f));
    p.panel.setParameterValue("YEAR", ParameterValue(1969.0f));
    ASSERT_TRUE(p.panel.saveSettings());
    EXPECT_EQ(readFile("controlPanelxml"), key("YEAR", "1969.000000") + allDefaults.substr(key("YEAR", "2000.000000").size()));
    EXPECT_EQ(readFile("designxml"), skyDefaults + "<NOTE value=\"20 VII 1969\" />\n<PROFILE value=\"comfort\" />\n"
                                                   "<DEPTH value=\"0.25\" />\n");

    // A panel without design controls writes no design document.
    TempConfigDir own;
    ofxControlPanel plain;
    plain.setup("control panel", 580, 20, 290, 600, true);
    plain.addPanel("numbers", 1, false);
    plain.setWhichPanel(0);
    plain.addSlider("year:", "YEAR", 2000, 1900, 2030, true);
    plain.loadSettings("controlPanelxml");
    ASSERT_TRUE(plain.saveSettings());
    EXPECT_FALSE(std::filesystem::exists(own.dataDir() + "designxml"));
    setDefaultGuiColors();
}

// A design document loaded from a file, with a comment of the user's, is saved with the new
// values in it.
TEST_F(DesignSettings, ASaveOfALoadedDocumentWritesTheNewValues) {
    writeFile("designxml", "<!-- mine -->\n" + skyDefaults +
                               "<NOTE value=\"old\" />\n<PROFILE value=\"flat\" />\n<DEPTH value=\"0.2\" />\n");
    DesignPanel p;
    EXPECT_EQ(load(p), "");
    p.panel.setParameterValue("NOTE", ParameterValue::text("new"));
    p.panel.setParameterValue("PROFILE", ParameterValue::choice("comfort"));
    ASSERT_TRUE(p.panel.saveSettings());
    const std::string saved = readFile("designxml");
    EXPECT_NE(saved.find("<NOTE value=\"new\" />"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<PROFILE value=\"comfort\" />"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<DEPTH value=\"0.2\" />"), std::string::npos) << saved;
    EXPECT_EQ(saved.rfind("<!-- mine -->\n", 0), 0u) << "the user's comment stays";
    DesignPanel q;
    EXPECT_EQ(load(q), "");
    EXPECT_EQ(q.panel.getText("NOTE"), "new");
    EXPECT_EQ(q.panel.getText("PROFILE"), "comfort");
}

TEST_F(DesignSettings, TextsComeBackAsTyped) {
    const std::string texts[] = {
        "",
        "  spaces at both ends and  two inside  ",
        "&#x41; is no A",
        "<b> & \"quoted\" 'and' ]]>",
        "20\xC2\xB7VII\xC2\xB7" "1969 " + earth + "\xE2\x99\x82\xE2\x99\x80",
        "tab\there, line\nbreak",
        repeated("\xE2\x98\x89", 40),  // forty suns: the most, in 120 bytes
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TempConfigDir own;
        std::string firstWrite;
        {
            DesignPanel p;
            p.panel.loadSettings("controlPanelxml");
            ASSERT_TRUE(p.panel.setParameterValue("NOTE", ParameterValue::text(text)));
            ASSERT_TRUE(p.panel.saveSettings());
            std::ifstream in(own.dataDir() + "designxml", std::ios::binary);
            firstWrite.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        DesignPanel q;
        testing::internal::CaptureStdout();
        q.panel.loadSettings("controlPanelxml");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(q.panel.getText("NOTE"), text);
        EXPECT_FALSE(q.panel.hasUnsavedChanges());
        ASSERT_TRUE(q.panel.saveSettings());
        std::ifstream in(own.dataDir() + "designxml", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), firstWrite)
            << "written again as it was";
    }
}

TEST_F(DesignSettings, ChoicesAndNumbersComeBack) {
    {
        DesignPanel p;
        load(p);
        p.panel.setParameterValue("PROFILE", ParameterValue::choice("flat"));
        p.panel.setParameterValue("DEPTH", ParameterValue(0.1234567f));
        ASSERT_TRUE(p.panel.saveSettings());
    }
    DesignPanel q;
    EXPECT_EQ(load(q), "");
    EXPECT_EQ(q.panel.getText("PROFILE"), "flat");
    EXPECT_EQ(q.panel.getValueF("DEPTH"), 0.1234567f) << "the float itself, not a rounding of it";
}

// The items of a choice may be reordered or added to: the stored key finds its item.
TEST_F(DesignSettings, AChoiceIsFoundByItsKeyInAnyOrder) {
    writeFile("designxml", "<PROFILE value=\"comfort\" />\n");
    ofxControlPanel p;
    p.setup("control panel", 580, 20, 290, 600, true);
    p.addPanel("design", 1, false);
    p.setWhichPanel(0);
    p.addChoice("profile:", "PROFILE", {{"comfort", ""}, {"knife-edge", ""}, {"as-drawn", ""}}, "as-drawn");
    p.loadSettings("controlPanelxml");
    EXPECT_EQ(p.getText("PROFILE"), "comfort");
    EXPECT_EQ(p.getValueI("PROFILE"), 0);
    setDefaultGuiColors();
}

TEST_F(DesignSettings, ValuesItsControlsCannotTakeAreNamed) {
    const std::string file = path("designxml");
    struct Case {
        const char* name;
        std::string bytes;
        std::string warning;
        std::string inscription, bore;
        float depth;
    } cases[] = {
        {"a number that is none", "<DEPTH value=\"0,3\" />\n",
         file + ": DEPTH of \"0,3\" is not a number: kept at 0.3", "", "as-drawn", 0.3f},
        {"a number outside its range", "<DEPTH value=\"2\" />\n",
         file + ": DEPTH of 2 is outside 0.1 to 0.5: clamped to 0.5", "", "as-drawn", 0.5f},
        {"a choice of no item", "<PROFILE value=\"domed\" />\n",
         file + ": PROFILE of \"domed\" is none of as-drawn, flat, comfort: kept at as-drawn", "", "as-drawn", 0.3f},
        {"a text too long", "<NOTE value=\"" + repeated("ab", 25) + "\" />\n",
         file + ": NOTE is longer than 40 characters: cut to \"" + repeated("ab", 20) + "\"",
         repeated("ab", 20), "as-drawn", 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = designDefaults;
        writeFile("designxml", c.bytes + whole);  // the first of each name is the one read
        DesignPanel p;
        EXPECT_EQ(load(p), "OF: OF_LOG_WARNING: " + c.warning + "\n");
        EXPECT_EQ(p.panel.getText("NOTE"), c.inscription);
        EXPECT_EQ(p.panel.getText("PROFILE"), c.bore);
        EXPECT_FLOAT_EQ(p.panel.getValueF("DEPTH"), c.depth);
    }
}

TEST_F(DesignSettings, AMissingDesignDocumentCostsOnlyItsOwnValues) {
    writeFile("controlPanelxml", key("YEAR", "1969.000000"));
    DesignPanel p;
    EXPECT_EQ(load(p), "OF: OF_LOG_WARNING: " + path("designxml") +
                           " is missing: SKY, TIME, ZONE, OTHER_SKY, BORE, DOME, PROCESS, METAL, SHRINKAGE, BAND_WIDTH, "
                           "INSCRIPTION, INSCRIPTION_HEIGHT, INSCRIPTION_DEPTH, INSCRIPTION_ANGLE, NOTE, PROFILE, DEPTH "
                           "keep their values\n");
    EXPECT_EQ(p.panel.getValueI("YEAR"), 1969);
    EXPECT_EQ(p.panel.getText("PROFILE"), "as-drawn");
    EXPECT_FALSE(p.panel.hasUnsavedChanges());

    // On a first start, with neither file there, nothing is said.
    TempConfigDir fresh;
    DesignPanel q;
    testing::internal::CaptureStdout();
    q.panel.loadSettings("controlPanelxml");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DesignSettings, ADamagedDesignDocumentLeavesTheSettingsFileValues) {
    const std::string year = key("YEAR", "1969.000000") + key("C_X", "12.000000");
    struct Case {
        const char* name;
        std::string bytes;
        std::string inscription, bore;  // what was read before the fault
    } cases[] = {
        {"cut short", "<NOTE value=\"kept\" />\n<PROFILE value=\"fl", "kept", "as-drawn"},
        {"an unclosed element", "<NOTE value=\"kept\" />\n<PROFILE value=\"flat\">\n", "kept", "flat"},
        {"nested 100 deep", "<NOTE value=\"lost\" />\n" + repeated("<a>", 100) + repeated("</a>", 100), "",
         "as-drawn"},
        {"a reference to no character", "<NOTE value=\"&#x110000;\" />\n", "", "as-drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir own;
        own.createDataDir();
        std::ofstream(own.dataDir() + "controlPanelxml", std::ios::binary) << year;
        std::ofstream(own.dataDir() + "designxml", std::ios::binary) << c.bytes;
        DesignPanel p;
        testing::internal::CaptureStdout();
        p.panel.loadSettings("controlPanelxml");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(own.dataDir() + "designxml"), std::string::npos) << "the file is named: " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one message: " << out;
        EXPECT_EQ(out.find("controlPanelxml"), std::string::npos) << out;
        EXPECT_EQ(p.panel.getValueI("YEAR"), 1969);
        EXPECT_FLOAT_EQ(p.panel.getValueF("C_X"), 12.0f);
        EXPECT_EQ(p.panel.getText("NOTE"), c.inscription);
        EXPECT_EQ(p.panel.getText("PROFILE"), c.bore);

        testing::internal::CaptureStdout();
        ASSERT_TRUE(p.panel.saveSettings());
        testing::internal::GetCapturedStdout();
        std::ifstream first(own.dataDir() + "controlPanelxml", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
        EXPECT_NE(saved.find(key("YEAR", "1969.000000")), std::string::npos);
        EXPECT_NE(saved.find(key("C_X", "12.000000")), std::string::npos);
        // Kept aside by the save, as a damaged settings file is.
        std::ifstream kept(own.dataDir() + "designxml.refused", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), c.bytes);
    }
}

// Each value is read from its own document only: a design key written into the settings file
// by hand is not the design's value, and a settings key in the design document is not the
// settings file's.
TEST_F(DesignSettings, EachDocumentGivesOnlyItsOwnKeys) {
    writeFile("controlPanelxml", key("DEPTH", "0.450000") + key("YEAR", "1969.000000"));
    writeFile("designxml", skyDefaults + "<YEAR value=\"1950\" />\n<PROFILE value=\"flat\" />\n<NOTE value=\"\" />\n");
    DesignPanel p;
    EXPECT_EQ(load(p), "OF: OF_LOG_WARNING: " + path("designxml") + " does not give DEPTH: it keeps its value\n");
    EXPECT_FLOAT_EQ(p.panel.getValueF("DEPTH"), 0.3f);
    EXPECT_EQ(p.panel.getValueI("YEAR"), 1969);
}

TEST_F(DesignSettings, ADamagedSettingsFileLeavesTheDesignValues) {
    writeFile("controlPanelxml", key("YEAR", "1969.000000") + repeated("<a>", 100) + repeated("</a>", 100));
    writeFile("designxml",
              skyDefaults + "<PROFILE value=\"comfort\" />\n<NOTE value=\"ok\" />\n<DEPTH value=\"0.2\" />\n");
    DesignPanel p;
    const std::string out = load(p);
    EXPECT_EQ(out.find("designxml"), std::string::npos) << out;
    EXPECT_EQ(p.panel.getValueI("YEAR"), 2000);
    EXPECT_EQ(p.panel.getText("PROFILE"), "comfort");
    EXPECT_EQ(p.panel.getText("NOTE"), "ok");
}

TEST_F(DesignSettings, UnsavedChangesCoverBothDocuments) {
    DesignPanel p;
    load(p);
    EXPECT_FALSE(p.panel.hasUnsavedChanges());
    p.panel.setParameterValue("NOTE", ParameterValue::text("a"));
    EXPECT_TRUE(p.panel.hasUnsavedChanges()) << "a text";
    ASSERT_TRUE(p.panel.saveSettings());
    EXPECT_FALSE(p.panel.hasUnsavedChanges());
    p.panel.setParameterValue("PROFILE", ParameterValue::choice("flat"));
    EXPECT_TRUE(p.panel.hasUnsavedChanges()) << "a choice";
    p.panel.setParameterValue("PROFILE", ParameterValue::choice("as-drawn"));
    EXPECT_FALSE(p.panel.hasUnsavedChanges()) << "back as saved";

    // The design document cannot be written (a directory holds its name): the settings file is
    // saved, the design values stay unsaved, and the failure names the design document.
    p.panel.setParameterValue("YEAR", ParameterValue(1969.0f));
    p.panel.setParameterValue("DEPTH", ParameterValue(0.2f));
    std::filesystem::remove(path("designxml"));
    std::filesystem::create_directory(path("designxml"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.panel.saveAndReport());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("saving settings!\n"), std::string::npos) << out;
    EXPECT_EQ(err, "OF: OF_LOG_ERROR: Could not save designxml.\n");
    EXPECT_EQ(p.panel.getStatusText(), "save failed");
    EXPECT_NE(readFile("controlPanelxml").find(key("YEAR", "1969.000000")), std::string::npos);
    EXPECT_TRUE(p.panel.hasUnsavedChanges());
    p.panel.setParameterValue("DEPTH", ParameterValue(0.3f));
    EXPECT_FALSE(p.panel.hasUnsavedChanges()) << "what stays unsaved is the design document's alone";
}

TEST_F(DesignSettings, RestoreReadsBothFilesEachOnItsOwn) {
    DesignPanel p;
    load(p);
    p.panel.setParameterValue("NOTE", ParameterValue::text("saved"));
    p.panel.setParameterValue("YEAR", ParameterValue(1969.0f));
    ASSERT_TRUE(p.panel.saveSettings());
    p.panel.setParameterValue("NOTE", ParameterValue::text("changed"));
    p.panel.setParameterValue("YEAR", ParameterValue(1970.0f));
    p.panel.reloadSettings();
    EXPECT_EQ(p.panel.getText("NOTE"), "saved");
    EXPECT_EQ(p.panel.getValueI("YEAR"), 1969);
    EXPECT_FALSE(p.panel.hasUnsavedChanges());

    // The design document gone: restore takes the settings file and leaves the design values.
    p.panel.setParameterValue("NOTE", ParameterValue::text("changed"));
    p.panel.setParameterValue("YEAR", ParameterValue(1970.0f));
    std::filesystem::remove(path("designxml"));
    testing::internal::CaptureStderr();
    p.panel.reloadSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OF: OF_LOG_ERROR: Could not load designxml.\n");
    EXPECT_EQ(p.panel.getValueI("YEAR"), 1969);
    EXPECT_EQ(p.panel.getText("NOTE"), "changed");
    EXPECT_TRUE(p.panel.hasUnsavedChanges());
}

// The design document gets the settings file's care: a save changes its values and nothing
// else, its comments, own layout, other elements and bytes that are not UTF-8 included, and a
// value it lacks is added after its last element.
TEST_F(DesignSettings, SaveWritesBackEveryByteOfTheDesignDocumentButItsValues) {
    // The program's own values as the file has them, unchanged by the save.
    const std::string sky =
        "<SKY value=\"model\" />\r\n<TIME value=\"00:00\" />\r\n<ZONE value=\"UTC\" />\r\n<OTHER_SKY value=\"hidden\" />\r\n"
        "<BORE value=\"as-drawn\" />\r\n<DOME value=\"0.3\" />\r\n<PROCESS value=\"cast\" />\r\n"
        "<METAL value=\"sterling-silver\" />\r\n<SHRINKAGE value=\"0\" />\r\n<BAND_WIDTH value=\"free\" />\r\n"
        "<INSCRIPTION value=\"\" />\r\n<INSCRIPTION_HEIGHT value=\"0\" />\r\n<INSCRIPTION_DEPTH value=\"0.3\" />\r\n"
        "<INSCRIPTION_ANGLE value=\"0\" />\r\n";
    const std::string before =
        "<!-- caf\xE9, written by hand -->\r\n" + sky + "<NOTE   value='old'/>\r\n<PROFILE value=\"flat\" note=\"x\">"
        "<why>&#233;</why></PROFILE>\r\n";
    writeFile("designxml", before);
    DesignPanel p;
    load(p);
    p.panel.setParameterValue("NOTE", ParameterValue::text("20 VII 1969"));
    p.panel.setParameterValue("PROFILE", ParameterValue::choice("comfort"));
    ASSERT_TRUE(p.panel.saveSettings());
    EXPECT_EQ(readFile("designxml"),
              "<!-- caf\xE9, written by hand -->\r\n" + sky + "<NOTE   value=\"20 VII 1969\"/>\r\n<PROFILE value=\"comfort\" "
              "note=\"x\"><why>&#233;</why></PROFILE>\r\n<DEPTH value=\"0.3\" />\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("designxml.refused")));

    DesignPanel next;
    load(next);
    EXPECT_EQ(next.panel.getParameterValue("NOTE").str(), "20 VII 1969");
}
