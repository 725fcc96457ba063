// The window's export, pressed as a person would: the file lands in the documents folder that
// user-dirs.dirs names, under the date and the bodies, never over an earlier one, and holds the
// same triangles as the command line's export of the same stored settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/MeshFiles.h"

using namespace layout;

namespace {

constexpr double waitSeconds = 10.0;

// 20 July 1969, Earth, Mars and Venus, twist with 2 turns at radius 22; `second` for "planet 2:".
std::string storedSettings(const char* second = "4.000000") {
    return settings::textWith({{"YEAR", "1969.000000"},
                               {"MONTH", "7.000000"},
                               {"DATE", "20.000000"},
                               {"planet_0", "3.000000"},
                               {"planet_1", second},
                               {"planet_2", "2.000000"},
                               {"C_X", "22.000000"},
                               {"shape_mode", "2.000000"},
                               {"WAVE_CYCLE", "2.000000"}});
}

class Export : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        if (IsSkipped()) return;
        char pattern[] = "/tmp/trivolute-e2e-export-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        config = base + "/config";
        documents = base + "/My Documents";
        ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((config + "/trivolute").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(documents.c_str(), 0700), 0);
        settings::writeFile(config + "/trivolute/controlPanelxml", storedSettings());
        settings::writeFile(config + "/user-dirs.dirs",
                            "# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                            "XDG_DOCUMENTS_DIR=\"" +
                                documents + "\"\n");
    }
    void TearDown() override {
        E2eTest::TearDown();
        session.reset();
        if (!base.empty()) std::system(("rm -rf '" + base + "'").c_str());
    }

    std::string base, config, documents;
};

TEST_F(Export, ButtonAndKeyWriteTheRingIntoTheDocumentsFolderNeverOverAnEarlierOne) {
    E2eOptions options;
    options.configHome = config;
    E2eSession& s = startProgram(options);
    const Image before = s.settle();
    s.savePng(before, "before");
    // The button is drawn: its light fill, where the dark panel would be.
    const Rect area = exportButtonArea();
    EXPECT_GT(area.w * area.h - before.count(area, Rgb{0, 0, 0}), area.w * area.h / 2);

    s.click(exportButton.x, exportButton.y);
    const std::string first = documents + "/ring-1969-07-20-earth-mars-venus.stl";
    ASSERT_TRUE(s.waitForStdout("exported " + first + "\n", waitSeconds)) << s.stdoutText();
    s.click(exportButton.x, exportButton.y);
    const std::string second = documents + "/ring-1969-07-20-earth-mars-venus-2.stl";
    ASSERT_TRUE(s.waitForStdout("exported " + second + "\n", waitSeconds)) << s.stdoutText();
    // E does the same, and says where the file went at the foot of the panel.
    s.key("e");
    const std::string third = documents + "/ring-1969-07-20-earth-mars-venus-3.stl";
    ASSERT_TRUE(s.waitForStdout("exported " + third + "\n", waitSeconds)) << s.stdoutText();
    const Image after = s.settle();
    s.savePng(after, "after");
    const Rect foot(boxX + 10, boxY + boxH - 45, boxW - 20, 40);
    EXPECT_GT(foot.w * foot.h - after.count(foot, before.at(foot.x, foot.y)), 50) << "no notice at the foot";

    // With a slider's text field open, E is the field's.
    s.click(year.xFor(1969.5f), year.trackMidY());
    s.key("Return");
    s.key("e");
    s.key("Escape");
    s.settle();
    EXPECT_EQ(s.stdoutText().find("-4.stl"), std::string::npos) << s.stdoutText();

    EXPECT_EQ(listDirectory(documents), (std::vector<std::string>{"ring-1969-07-20-earth-mars-venus-2.stl",
                                                                  "ring-1969-07-20-earth-mars-venus-3.stl",
                                                                  "ring-1969-07-20-earth-mars-venus.stl"}));
    EXPECT_EQ(settings::readFile(first), settings::readFile(second));
    EXPECT_EQ(settings::readFile(first), settings::readFile(third));

    StlFile stl;
    ASSERT_TRUE(readStl(first, stl));
    EXPECT_GT(stl.count, 768u);  // finer than the screen's ring
    EXPECT_EQ(runAdmesh(first).defects(static_cast<int>(stl.count)), "");

    // The command line, from the same stored settings, writes the same bytes.
    const std::string fromCommandLine = base + "/cli.stl";
    const std::string command = "env -u DISPLAY XDG_CONFIG_HOME='" + config + "' '" +
                                E2eSession::programPath(options) + "' --export '" + fromCommandLine +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(settings::readFile(fromCommandLine), settings::readFile(first));
}

// Holding E for two seconds wrote a file per key repeat (34 of them). A key that writes a file
// acts once per press; the repeats of a held key still move a slider.
TEST_F(Export, HoldingEWritesOneFile) {
    E2eOptions options;
    options.configHome = config;
    E2eSession& s = startProgram(options);
    s.settle();
    s.holdKey("e", 2.0);
    ASSERT_TRUE(s.waitForStdout("exported " + documents + "/ring-1969-07-20-earth-mars-venus.stl\n", waitSeconds))
        << s.stdoutText();
    s.settle();
    EXPECT_EQ(listDirectory(documents), std::vector<std::string>{"ring-1969-07-20-earth-mars-venus.stl"})
        << s.stdoutText();

    // "year:" has the focus after a click; Right held goes on stepping it.
    s.click(year.xFor(1969.5f), year.trackMidY());
    s.settle();
    const std::string before = s.windowName();
    s.holdKey("Right", 2.0);
    s.settle();
    const std::string after = s.windowName();
    ASSERT_EQ(before.rfind("trivolute — 1969-", 0), 0u) << before;
    ASSERT_EQ(after.rfind("trivolute — ", 0), 0u) << after;
    const int year = std::stoi(after.substr(std::string("trivolute — ").size(), 4));
    EXPECT_GT(year, 1972) << after;
}

// The first bytes of a PNG file's header: its width and height.
bool pngSize(const std::string& path, unsigned& width, unsigned& height) {
    const std::string bytes = settings::readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    auto word = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(bytes[at])) << 24 | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8 | unsigned(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = word(16);
    height = word(20);
    return true;
}

// "sheet" and P write the product sheet and the picture side by side where exports go, under the
// export's name, never over earlier ones; the sheet says what --info says for the same settings.
// Holding P writes one pair.
TEST_F(Export, SheetButtonAndKeyWriteThePageAndThePictureBesideTheExports) {
    E2eOptions options;
    options.configHome = config;
    E2eSession& s = startProgram(options);
    const Image before = s.settle();
    const Rect area = sheetButtonArea();
    EXPECT_GT(area.w * area.h - before.count(area, Rgb{0, 0, 0}), area.w * area.h / 2) << "the button is drawn";

    s.click(sheetButton.x, sheetButton.y);
    const std::string first = documents + "/ring-1969-07-20-earth-mars-venus";
    ASSERT_TRUE(s.waitForStdout("sheet " + first + ".pdf, picture .png\n", waitSeconds)) << s.stdoutText();
    s.holdKey("p", 2.0);
    const std::string second = first + "-2";
    ASSERT_TRUE(s.waitForStdout("sheet " + second + ".pdf, picture .png\n", waitSeconds)) << s.stdoutText();
    const Image after = s.settle();
    s.savePng(after, "after-sheet");
    const Rect foot(boxX + 10, boxY + boxH - 45, boxW - 20, 40);
    EXPECT_GT(foot.w * foot.h - after.count(foot, before.at(foot.x, foot.y)), 50) << "no notice at the foot";
    EXPECT_EQ(listDirectory(documents),
              (std::vector<std::string>{"ring-1969-07-20-earth-mars-venus-2.pdf", "ring-1969-07-20-earth-mars-venus-2.png",
                                        "ring-1969-07-20-earth-mars-venus.pdf", "ring-1969-07-20-earth-mars-venus.png"}))
        << s.stdoutText();
    unsigned width = 0, height = 0;
    ASSERT_TRUE(pngSize(first + ".png", width, height));
    EXPECT_EQ(width, 1600u);
    EXPECT_EQ(height, 1200u);
    EXPECT_EQ(settings::readFile(first + ".png"), settings::readFile(second + ".png"));
    EXPECT_EQ(settings::readFile(first + ".pdf").rfind("%PDF-", 0), 0u);

    // The command line's picture of the same stored settings is the same picture.
    const std::string fromCommandLine = base + "/cli.png";
    const std::string command = "env -u DISPLAY XDG_CONFIG_HOME='" + config + "' '" +
                                E2eSession::programPath(options) + "' --render '" + fromCommandLine + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(settings::readFile(fromCommandLine), settings::readFile(first + ".png"));
}

// Earth twice: no triangle. The press says why, and nothing lands in the folder.
TEST_F(Export, ARingThatIsNoSolidIsNotExported) {
    settings::writeFile(config + "/trivolute/controlPanelxml", storedSettings("3.000000"));
    E2eOptions options;
    options.configHome = config;
    E2eSession& s = startProgram(options);
    s.settle();
    s.click(exportButton.x, exportButton.y);
    ASSERT_TRUE(s.waitForStdout("not exported: no triangle: two bodies the same\n", waitSeconds))
        << s.stdoutText();
    EXPECT_TRUE(listDirectory(documents).empty());
}

// A plain band at ISO 54 with a flat bore and the date cut inside, set through the design
// document: the window's export writes what --export writes for the same two documents, the bore
// and the letters included (the same ring as drawn is another file, and without the letters it
// has fewer facets).
TEST_F(Export, TheWindowsFileWithABoreAndAnInscriptionIsTheCommandLines) {
    settings::writeFile(config + "/trivolute/controlPanelxml",
                        settings::textWith({{"YEAR", "1969.000000"},
                                            {"MONTH", "7.000000"},
                                            {"DATE", "20.000000"},
                                            {"planet_0", "3.000000"},
                                            {"planet_1", "4.000000"},
                                            {"planet_2", "2.000000"},
                                            {"C_X", "18.300000"},
                                            {"shape_mode", "0.000000"}}));
    settings::writeFile(config + "/trivolute/designxml",
                        "<BORE value=\"flat\" />\n<INSCRIPTION value=\"20\u00B7VII\u00B7" "1969\" />\n");
    E2eOptions options;
    options.configHome = config;
    E2eSession& s = startProgram(options);
    s.settle();
    s.key("e");
    const std::string file = documents + "/ring-1969-07-20-earth-mars-venus.stl";
    ASSERT_TRUE(s.waitForStdout("exported " + file + "\n", waitSeconds)) << s.stdoutText();

    auto exported = [&](const std::string& path, const std::string& extra) {
        const std::string command = "env -u DISPLAY XDG_CONFIG_HOME='" + config + "' '" +
                                    E2eSession::programPath(options) + "' --export '" + path + "'" + extra +
                                    " > /dev/null";
        return std::system(command.c_str());
    };
    const std::string fromCommandLine = base + "/cli.stl";
    ASSERT_EQ(exported(fromCommandLine, ""), 0);
    EXPECT_EQ(settings::readFile(fromCommandLine), settings::readFile(file));
    const std::string asDrawn = base + "/as-drawn.stl";
    ASSERT_EQ(exported(asDrawn, " --bore as-drawn --inscription ''"), 0);
    EXPECT_NE(settings::readFile(asDrawn), settings::readFile(file));
    const std::string plain = base + "/plain.stl";
    ASSERT_EQ(exported(plain, " --inscription ''"), 0);
    StlFile withLetters, without;
    ASSERT_TRUE(readStl(file, withLetters));
    ASSERT_TRUE(readStl(plain, without));
    EXPECT_GT(withLetters.count, without.count);
    EXPECT_EQ(runAdmesh(file).defects(static_cast<int>(withLetters.count)), "");
}

}  // namespace
