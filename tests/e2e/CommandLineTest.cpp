// The program run from the command line with no display: every refusal with its one line, status
// 2 and no file; exports that admesh takes for one closed part in every shape mode; the stored
// settings and the options agreeing value by value; the settings file never written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramFolders.h"
#include "tests/e2e/SettingsFile.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/DesignDefaults.h"
#include "tests/support/DesignedCorner.h"
#include "tests/support/MeshFiles.h"
#include "views/RingPicture.h"

#include <png.h>

#include <regex>

namespace {

using Outcome = ProgramOutcome;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

class CommandLine : public ProgramFolders {
protected:
    CommandLine() : ProgramFolders("trivolute-cli") {}
};

// The libraries the dynamic loader initialises for one command (LD_DEBUG=libs: a "calling init:"
// line each, on standard error), by file name; "status N" last.
std::vector<std::string> librariesLoaded(const Outcome& o) {
    std::vector<std::string> names;
    std::size_t at = 0;
    const std::string mark = "calling init: ";
    while ((at = o.err.find(mark, at)) != std::string::npos) {
        at += mark.size();
        const std::string path = o.err.substr(at, o.err.find('\n', at) - at);
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    names.push_back("status " + std::to_string(o.status));
    return names;
}

// The command line loads only what its use needs: an STL export, --info and a refusal none of the
// window's libraries (freeglut, GL, X), lib3mf or the inscription's (FreeType, Clipper, GMP); a
// 3MF loads lib3mf and still nothing of the window. The program's C++ library and TinyXML are
// linked in: an export of the model sky in UTC or at a fixed offset loads neither as a shared
// library, nor the sky's (libnova, cctz, the date library); the precise sky, a zone of the tz
// database and --info's other sky open the sky library, which brings them.
TEST_F(CommandLine, LoadsOnlyTheLibrariesItsUseNeeds) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> loaded, notLoaded;
    };
    const std::vector<std::string> window = {"libglut", "libGL", "libGLX", "libGLU", "libX11", "libxcb",
                                             "libtrivolute_window"};
    const std::vector<std::string> other = {"lib3MF", "libzip", "libcrypto", "libfreetype", "libpolyclipping",
                                            "libgmp", "libtrivolute_inscribe", "libOSMesa", "libcairo"};
    const std::vector<std::string> sky = {"libtrivolute_sky_stage", "libnova", "libcctz", "libdate-tz"};
    const std::vector<std::string> runtime = TRIVOLUTE_STATIC_RUNTIME ? std::vector<std::string>{"libstdc++", "libtinyxml"}
                                                                     : std::vector<std::string>{};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> all = join(window, other);
    std::vector<std::string> allBut3mf = window;
    allBut3mf.insert(allBut3mf.end(), other.begin() + 3, other.end());
    const Case cases[] = {
        {{"--export", "ring.stl"}, {"libc.so", "status 0"}, join(join(all, sky), runtime)},
        {{"--export", "fixed.stl", "--zone", "+05:30", "--time", "20:17"}, {"status 0"}, join(join(all, sky), runtime)},
        {{"--export", "ring.stl", "--radius", "60"}, {"status 2"}, join(join(all, sky), runtime)},
        {{"--export", "ring.3mf"}, {"lib3MF", "status 0"}, join(allBut3mf, sky)},
        {{"--export", "precise.stl", "--sky", "precise"}, {"libtrivolute_sky_stage", "libnova", "status 0"}, all},
        {{"--export", "paris.stl", "--zone", "Europe/Paris"}, {"libtrivolute_sky_stage", "libcctz", "status 0"}, all},
        {{"--info"}, {"libc.so", "libtrivolute_sky_stage", "status 0"}, all},
    };
    extraEnvironment = {"LD_DEBUG=libs"};
    for (const Case& c : cases) {
        const std::vector<std::string> loaded = librariesLoaded(run(c.arguments));
        std::string list;
        for (const std::string& name : loaded) list += name + " ";
        auto has = [&loaded](const std::string& prefix) {
            return std::any_of(loaded.begin(), loaded.end(),
                               [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
        };
        for (const std::string& name : c.loaded) EXPECT_TRUE(has(name)) << c.arguments[0] << ": no " << name << " in " << list;
        for (const std::string& name : c.notLoaded)
            EXPECT_FALSE(has(name)) << c.arguments[0] << " " << c.arguments[1] << ": " << name << " in " << list;
    }
}

TEST_F(CommandLine, BadInvocationsSayWhatIsAcceptedExitWith2AndWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--export"}, "--export: missing value"},
        {{"--export", "ring.stl", "--radius"}, "--radius: missing value"},
        {{"--export", "ring.obj"}, "--export: accepts a file name ending in .stl or .3mf"},
        {{"--export", "ring"}, "--export: accepts a file name ending in .stl or .3mf"},
        {{"--export", "ring.stl", "--radius", "abc"}, "--radius: not a number: \"abc\""},
        {{"--export", "ring.stl", "--radius", "30mm"}, "--radius: not a number"},
        {{"--export", "ring.stl", "--radius", "60"}, "--radius: 60 is out of range (accepts 0 to 50)"},
        {{"--export", "ring.stl", "--radius", "-0.5"}, "--radius: -0.5 is out of range (accepts 0 to 50)"},
        {{"--export", "ring.stl", "--scale", "0.1"}, "--scale: 0.1 is out of range (accepts 0.2 to 20)"},
        {{"--export", "ring.stl", "--scale", "inf"}, "--scale: not a number"},
        {{"--export", "ring.stl", "--cycle", "17"}, "--cycle: 17 is out of range (accepts 0 to 16)"},
        // Outside by less than a float's rounding: refused, not clamped.
        {{"--export", "ring.stl", "--radius", "50.000001"}, "--radius: 50.000001 is out of range (accepts 0 to 50)"},
        {{"--export", "ring.stl", "--scale", "20.0000001"},
         "--scale: 20.0000001 is out of range (accepts 0.2 to 20)"},
        // Hex is no plain decimal.
        {{"--info", "--size", "0x36"}, "--size: accepts an ISO size 41 to 76"},
        {{"--export", "ring.stl", "--radius", "0x1p4"}, "--radius: not a number: \"0x1p4\""},
        {{"--export", "ring.stl", "--radius", "25", "--radius", "26"}, "--radius: given twice"},
        {{"--export", "ring.stl", "--force", "--force"}, "--force: given twice"},
        {{"--export", "ring.stl", "--export", "other.stl"}, "--export: given twice"},
        {{"--export", std::string(5000, 'a') + "/ring.stl"}, "the path is too long"},
        {{"--export", "ring.stl", "--settings", std::string(5000, 's') + ".xml"}, "--settings: the path is too long"},
        {{"--export", "ring.stl", "--cycle", "2.5"}, "--cycle: accepts a whole number"},
        {{"--export", "ring.stl", "--parameter", "31"}, "--parameter: 31 is out of range (accepts 0 to 30)"},
        {{"--export", "ring.stl", "--mode", "wavy"}, "--mode: accepts normal, wave-all, twist, sun"},
        {{"--export", "ring.stl", "--date", "2001-02-29"}, "--date: accepts a calendar day YYYY-MM-DD"},
        {{"--export", "ring.stl", "--date", "1899-12-31"}, "--date: accepts a calendar day"},
        {{"--export", "ring.stl", "--date", "2031-01-01"}, "--date: accepts a calendar day"},
        {{"--export", "ring.stl", "--date", "2000-1-1"}, "--date: accepts a calendar day"},
        {{"--export", "ring.stl", "--bodies", "earth,mars"}, "--bodies: accepts three bodies"},
        {{"--export", "ring.stl", "--bodies", "earth,pluto,mars"}, "--bodies: accepts three bodies"},
        {{"--export", "ring.stl", "--bodies", "earth,9,mars"}, "--bodies: accepts three bodies"},
        {{"--export", "ring.stl", "--bodies", "earth,earth,mars"},
         "not exported: no triangle: two bodies the same"},
        {{"--export", "ring.stl", "--radius", "0"}, "not exported: band touches/crosses the axis"},
        {{"--export", "missing/ring.stl"}, "no such folder"},
        {{"--export", "ring.stl", "--settings", "none.xml"}, "--settings: cannot read \"none.xml\""},
        {{"--export", "ring.stl", "--info"}, "--export and --info: give one of them"},
        {{"--date", "2000-01-01"}, "needs --export FILE, --info, --render FILE.png or --sheet FILE.pdf"},
        {{"--render"}, "--render: missing value"},
        {{"--render", "ring.jpg"}, "--render: accepts a file name ending in .png, not \"ring.jpg\""},
        {{"--render", ".png"}, "--render: accepts a file name ending in .png"},
        {{"--sheet", "ring.png"}, "--sheet: accepts a file name ending in .pdf, not \"ring.png\""},
        {{"--render", "ring.png", "--view", "side"}, "--view: accepts three-quarter, top, front or inside, not \"side\""},
        {{"--render", "ring.png", "--pixels", "15x100"}, "--pixels: accepts WxH, each 16 to 8192 pixels, not \"15x100\""},
        {{"--render", "ring.png", "--pixels", "100x8193"}, "--pixels: accepts WxH, each 16 to 8192 pixels"},
        {{"--render", "ring.png", "--pixels", "100"}, "--pixels: accepts WxH"},
        {{"--render", "ring.png", "--pixels", "100X100"}, "--pixels: accepts WxH"},
        {{"--sheet", "ring.pdf", "--view", "top"}, "--view: goes with --render FILE.png"},
        {{"--export", "ring.stl", "--pixels", "100x100"}, "--pixels: goes with --render FILE.png"},
        {{"--render", "ring.png", "--sheet", "ring.pdf"}, "--export, --info, --render and --sheet: give one of them"},
        {{"--batch", "orders.csv", "--out", "rings", "--sheet", "ring.pdf"}, "--batch: give it alone"},
        {{"--render", "ring.png", "--bodies", "earth,earth,mars"}, "--render: not drawn: no triangle: two bodies the same"},
        {{"--sheet", "ring.pdf", "--radius", "0"}, "--sheet: not drawn: band touches/crosses the axis"},
        {{"--render", "missing/ring.png"}, "--render: missing/: no such folder"},
        {{"--sheet", "missing/ring.pdf"}, "--sheet: missing/: no such folder"},
        {{"--info", "--size", "40"}, "--size: accepts an ISO size 41 to 76, or us:N for a US size 0 to 16"},
        {{"--info", "--size", "54.5"}, "--size: accepts an ISO size 41 to 76"},
        {{"--info", "--size", "us:seven"}, "--size: accepts an ISO size 41 to 76"},
        {{"--info", "--size", "us:17"}, "--size: accepts an ISO size 41 to 76"},
        {{"--info", "--size", "54", "--radius", "20"}, "--size and --radius: give one of them"},
        {{"--export", "ring.stl", "--size", "41", "--scale", "20", "--bodies", "sun,jupiter,saturn"},
         "--size: 41 needs a radius of 135.4 mm, outside the radius range 0 to 50"},
        {{"--export", "ring.stl", "--inscription", "5 \u20AC"},
         "--inscription: character \"\u20AC\" (U+20AC) is not one the inscription can cut; it takes Latin letters"},
        {{"--export", "ring.stl", "--inscription", "bad \xFF"}, "--inscription: byte 0xFF at offset 4 is not UTF-8"},
        {{"--export", "ring.stl", "--inscription", std::string(41, 'A')},
         "--inscription: the text is 41 characters long; it takes at most 40"},
        {{"--export", "ring.stl", "--inscription"}, "--inscription: missing value"},
        {{"--export", "ring.stl", "--inscription", "A", "--inscription-suggested"},
         "--inscription and --inscription-suggested: give one of them"},
        {{"--export", "ring.stl", "--inscription", "A", "--inscription-height", "0.5"},
         "--inscription-height: 0.5 is out of range (accepts 0.8 to 3)"},
        {{"--export", "ring.stl", "--inscription", "A", "--inscription-height", "two"},
         "--inscription-height: not a number: \"two\""},
        {{"--export", "ring.stl", "--inscription", "A", "--inscription-depth", "0.6"},
         "--inscription-depth: 0.6 is out of range (accepts 0.1 to 0.5)"},
        {{"--export", "ring.stl", "--inscription", "A", "--inscription-angle", "400"},
         "--inscription-angle: 400 is out of range (accepts -360 to 360)"},
        {{"--export", "ring.stl", "--band-width", "13"}, "--band-width: accepts a band height of 1 to 12 mm, not \"13\""},
        {{"--export", "ring.stl", "--band-width", "5", "--scale", "2"},
         "--band-width and --scale: give one of them, the band's width sets the scale"},
        {{"--export", "ring.stl", "--band-width", "1", "--bodies", "sun,jupiter,saturn"},
         "--band-width: 1 mm is not reached at any scale from 0.2 to 20 mm/AU"},
        {{"--export", "ring.stl", "--bore", "oval"}, "--bore: accepts as-drawn, flat or comfort, not \"oval\""},
        {{"--export", "ring.stl", "--dome", "0.7"}, "--dome: 0.7 is out of range (accepts 0.2 to 0.6)"},
        {{"--export", "ring.stl", "--dome", "x"}, "--dome: not a number: \"x\""},
        {{"--export", "ring.stl", "--process", "laser"},
         "--process: accepts cast, metal-print, resin-print or plastic-print, not \"laser\""},
        {{"--export", "ring.stl", "--metal", "gold"}, "--metal: accepts sterling-silver, 9k-yellow-gold, "},
        {{"--export", "ring.stl", "--shrinkage", "4"}, "--shrinkage: 4 is out of range (accepts 0 to 3)"},
        {{"--export", "ring.stl", "--shrinkage", "-1"}, "--shrinkage: -1 is out of range (accepts 0 to 3)"},
        {{"--export", "ring.stl", "--mode", "twist", "--bore", "flat"},
         "not exported: bore: flat: twist turns the section round the ring, and no bore follows it"},
        // Steep waves round a small radius: the file's facets cut through each other (CGAL's
        // self-intersection test finds 5256 pairs that cross in this solid).
        {{"--export", "ring.stl", "--date", "1969-07-20", "--bodies", "earth,mars,venus", "--scale", "2", "--mode",
          "wave-all", "--cycle", "16", "--parameter", "30", "--radius", "3"},
         "not exported: the band passes through itself at "},
        // The bore as drawn is the triangle's own side: no surface of revolution to cut letters into.
        {{"--export", "ring.stl", "--inscription-suggested"},
         "not exported: inscription: an inscription is cut into a bore of revolution, and this ring's inside is "
         "none: take the bore flat, or comfort where the band keeps its height round the ring"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.err.rfind("trivolute: ", 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(listDirectory(work).empty());
        EXPECT_FALSE(exists(config + "/trivolute/controlPanelxml"));
    }
}

// "--info --settings such.xml" said nothing and used the defaults for whatever it could not
// read, and an export from "--settings ." or a FIFO was written from the defaults. A file named
// on purpose is used whole or refused; the user's own file, read up to a fault, says so on
// standard error and its values before the fault are used.
TEST_F(CommandLine, ASettingsFileThatCannotBeUsedIsRefused) {
    const std::string damaged = settings::element("YEAR", "1969.000000") +
                                "<MONTH>\n    <val_0>7.000000</val_0>\n</MONTh>\n" +
                                settings::element("DATE", "20.000000");
    const std::string folder = base + "/files";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    settings::writeFile(folder + "/damaged.xml", damaged);
    settings::writeFile(folder + "/large.xml", std::string(2500000, ' '));
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {folder + "/damaged.xml", "cannot be read whole: line 6: error reading end tag"},
        {folder, "is a directory, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {folder + "/fifo", "is a named pipe, not a regular file"},
        {folder + "/large.xml", "is larger than 2097152 bytes"},
    };
    for (const Case& c : cases) {
        for (const char* action : {"--info", "--export"}) {
            SCOPED_TRACE(c.file + " " + action);
            std::vector<std::string> arguments = {action};
            if (action == std::string("--export")) arguments.push_back("ring.stl");
            arguments.insert(arguments.end(), {"--settings", c.file});
            const Outcome o = run(arguments);
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.err, "trivolute: --settings: \"" + c.file + "\" " + c.message + "\n");
            EXPECT_EQ(o.out, "");
            EXPECT_TRUE(listDirectory(work).empty());
        }
    }

    ASSERT_EQ(::mkdir((config + "/trivolute").c_str(), 0700), 0);
    settings::writeFile(config + "/trivolute/controlPanelxml", damaged);
    // The design document beside it whole: the damage is the settings file's alone.
    settings::writeFile(config + "/trivolute/designxml", testing_support::designDefaults);
    const Outcome stored = run({"--info"});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.err, "OF: OF_LOG_WARNING: Could not read all of " + config +
                              "/trivolute/controlPanelxml: line 6: error reading end tag; the values before it are "
                              "used, the others keep their defaults\n");
    // The sheet of the values before the fault: July 1969, the rest the defaults.
    settings::writeFile(folder + "/before.xml", settings::element("YEAR", "1969.000000") +
                                                    settings::element("MONTH", "7.000000"));
    const Outcome before = run({"--info", "--settings", folder + "/before.xml"});
    EXPECT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(stored.out, before.out);
    EXPECT_TRUE(settings::readFile(config + "/trivolute/controlPanelxml") == damaged);
}

// /sys takes no new files, not even from root (whom a permission check lets through): the
// write itself is refused there.
TEST_F(CommandLine, AFolderThatCannotBeWrittenIsRefused) {
    const Outcome o = run({"--export", "/sys/trivolute-ring.stl"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind("trivolute: --export: /sys", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_FALSE(exists("/sys/trivolute-ring.stl"));
}

TEST_F(CommandLine, AnExistingFileIsReplacedOnlyWithForce) {
    const std::string path = work + "/ring.stl";
    settings::writeFile(path, "mine");
    Outcome o = run({"--export", "ring.stl"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--export: \"ring.stl\" exists (give --force to replace it)"), std::string::npos)
        << o.err;
    EXPECT_EQ(readAll(path), "mine");
    o = run({"--export", "ring.stl", "--force"});
    EXPECT_EQ(o.status, 0) << o.err;
    StlFile stl;
    EXPECT_TRUE(readStl(path, stl));
    EXPECT_EQ(listDirectory(work), std::vector<std::string>{"ring.stl"});
}

// "--force" refused names of 248 to 255 bytes ("could not name the temporary file: File name
// too long"), which worked without it; a name longer than the system takes is refused as such.
TEST_F(CommandLine, TheLongestLegalNameIsExportedAndReplaced) {
    const std::string longest = std::string(251, 'r') + ".stl";
    Outcome o = run({"--export", longest});
    EXPECT_EQ(o.status, 0) << o.err;
    o = run({"--export", longest, "--force", "--mode", "twist"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(listDirectory(work), std::vector<std::string>{longest});
    o = run({"--export", "r" + longest, "--force"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("File name too long"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(listDirectory(work), std::vector<std::string>{longest});
}

// What a slicer sees of rings from several dates, bodies and every shape mode.
TEST_F(CommandLine, ExportsAreOneClosedPartInEveryModeForSeveralDatesAndBodies) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--date", "1969-07-20", "--bodies", "earth,mars,venus"},
        {"--date", "1900-01-01", "--bodies", "SUN,Jupiter,saturn", "--scale", "0.5", "--radius", "20"},
        {"--date", "2030-12-31", "--bodies", "0,3,4", "--mode", "wave-all", "--cycle", "5", "--parameter",
         "4"},
        {"--date", "2012-02-29", "--bodies", "marcury,venus,mars", "--mode", "twist", "--cycle", "2"},
        {"--bodies", "mercury,earth,mars", "--mode", "sun", "--cycle", "7", "--parameter", "3", "--scale",
         "4"},
        {"--date", "1985-06-15", "--bodies", "venus,earth,mars", "--mode", "scale", "--cycle", "16"},
        {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54"},
    };
    int n = 0;
    for (std::vector<std::string> arguments : cases) {
        const std::string file = "ring" + std::to_string(n++) + ".stl";
        arguments.insert(arguments.begin(), {"--export", file});
        std::string shown;
        for (const std::string& a : arguments) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome o = run(arguments);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.substr(0, o.out.find('\n')), file);
        // The sheet says how many triangles the file has: six a sample, two for each side of the
        // section.
        std::vector<std::string> info = arguments;
        info[0] = "--info";
        info.erase(info.begin() + 1);
        const Outcome sheet = run(info);
        const size_t at = sheet.out.find("file: ");
        ASSERT_NE(at, std::string::npos) << sheet.out;
        int samples = 0, triangles = 0;
        ASSERT_EQ(std::sscanf(sheet.out.c_str() + at, "file: %d samples, %d triangles", &samples, &triangles), 2);
        EXPECT_EQ(triangles, 6 * samples);
        EXPECT_GE(samples, 128);
        EXPECT_EQ(runAdmesh(work + "/" + file).defects(triangles), "");
    }
}

// Mercury, Earth and Jupiter on the default date, 1 January 2000, at scale 1 and the default
// radius 30: the ring's smallest and largest distances from the axis and its lowest and highest
// points are the corners, at the published positions plus 30, to the ephemeris' 1e-6 au.
// From the exported file alone: its vertices at angle 0 give the section's corners, each corner's
// vertices in angle order are its ridge, and every ridge keeps within the tolerance of its curve
// in closed form (both ways: the curve to the ridge, the ridge's segments to the curve), the
// seam included.
// "parameter:" is an int slider whose drag leaves it between whole numbers, and the ring is built
// from what it holds: the option takes such a value as the stored file gives it, while "cycle:"
// holds whole numbers only.
TEST_F(CommandLine, AParameterBetweenWholeNumbersIsTakenAsTheStoredOneIs) {
    const std::string file = base + "/stored.xml";
    settings::writeFile(file, settings::textWith({{"shape_mode", "1.000000"}, {"WAVE_WIDTH", "2.500000"}}));
    ASSERT_EQ(run({"--export", "stored.stl", "--settings", file}).status, 0);
    const Outcome o = run({"--export", "option.stl", "--mode", "wave-all", "--parameter", "2.5"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(readAll(work + "/stored.stl"), readAll(work + "/option.stl"));
}

TEST_F(CommandLine, TheFilesRidgesFollowTheirDesignedCurves) {
    struct Case {
        const char* mode;
        int modeNumber;
        const char* tolerance;  // nullptr: the default, 0.005 mm
        double within;
    };
    const Case cases[] = {{"wave-all", 1, nullptr, 0.005}, {"twist", 2, nullptr, 0.005}, {"wave-all", 1, "0.001", 0.001}};
    const double R = 20, cycle = 12, width = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + (c.tolerance ? c.tolerance : "default"));
        std::vector<std::string> arguments = {"--export", "ring.stl", "--force", "--date", "1969-07-20",
                                              "--bodies", "earth,mars,venus", "--radius", "20", "--mode", c.mode,
                                              "--cycle", "12", "--parameter", "2"};
        if (c.tolerance != nullptr) arguments.insert(arguments.end(), {"--tolerance", c.tolerance});
        ASSERT_EQ(run(arguments).status, 0);
        StlFile stl;
        ASSERT_TRUE(readStl(work + "/ring.stl", stl));
        std::vector<std::array<float, 3>> laid;
        for (const StlTriangle& t : stl.triangles)
            for (const auto& v : t.corners) laid.push_back(v);
        std::sort(laid.begin(), laid.end());
        laid.erase(std::unique(laid.begin(), laid.end()), laid.end());
        // The file lies as it is printed; the curves are the design's, about its axis y. Which way
        // up --info says; how far it was lowered onto the bed follows from the corners at angle 0
        // (the file's y = 0, x > 0), each at (R + x, y + wave, 0) in the design, with the wave's
        // lift there its width and x, y the bodies' model positions at 00:00 UTC (as --info
        // prints them) at 10 mm/AU.
        arguments[0] = "--info";
        arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
        const Outcome info = run(arguments);
        ASSERT_EQ(info.status, 0) << info.err;
        const bool upsideDown = laidUpsideDown(info.out);
        const double bodyX[3] = {9.06693296, 14.26229179, -0.12795703}, bodyY[3] = {4.58778346, 1.86630571, 7.25155113};
        const double wave = c.modeNumber == 1 ? width : 0.0;
        double lift = 0;
        int matched = 0;
        for (const auto& v : laid) {
            if (v[1] != 0.0f || v[0] <= 0.0f) continue;
            for (int k = 0; k < 3; ++k) {
                if (std::abs(v[0] - (R + bodyX[k])) > 1e-4) continue;
                lift = upsideDown ? -(bodyY[k] + wave) - v[2] : bodyY[k] + wave - v[2];
                ++matched;
            }
        }
        ASSERT_EQ(matched, 3);
        std::vector<std::array<double, 3>> vertices;
        for (const auto& v : laid) vertices.push_back(designFrame(v, upsideDown, lift));
        std::vector<std::array<double, 2>> section;
        for (const auto& v : vertices)
            if (v[2] == 0.0 && v[0] > 0.0) section.push_back({v[0] - R, v[1] - wave});
        ASSERT_EQ(section.size(), 3u);
        // Each vertex on the curve of its corner, at its own angle; the ridges in angle order.
        std::vector<std::vector<std::pair<double, std::array<double, 3>>>> ridges(3);
        for (const auto& v : vertices) {
            double theta = std::atan2(double(v[2]), double(v[0]));
            if (theta > 0) theta -= 2 * 3.14159265358979323846;
            int corner = -1;
            for (int k = 0; k < 3; ++k) {
                const DesignedPoint p = designedCorner(c.modeNumber, cycle, width, R, section[k][0], section[k][1], theta);
                if (std::hypot(p.x - v[0], p.y - v[1], p.z - v[2]) < 1e-4) corner = k;
            }
            ASSERT_GE(corner, 0) << "a vertex on no corner's curve";
            ridges[corner].push_back({theta, v});
        }
        for (int k = 0; k < 3; ++k) {
            auto& ridge = ridges[k];
            std::sort(ridge.begin(), ridge.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            ASSERT_EQ(ridge.size() * 6, stl.triangles.size());
            const std::size_t n = ridge.size();
            double worst = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const auto& a = ridge[i].second;
                const auto& b = ridge[(i + 1) % n].second;
                const double from = ridge[i].first;
                const double to = i + 1 < n ? ridge[i + 1].first : ridge[0].first - 2 * 3.14159265358979323846;
                auto toSegment = [&](const DesignedPoint& p) {
                    const double d[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
                    const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                    double t = ((p.x - a[0]) * d[0] + (p.y - a[1]) * d[1] + (p.z - a[2]) * d[2]) / l2;
                    t = std::min(1.0, std::max(0.0, t));
                    return std::hypot(p.x - (a[0] + t * d[0]), p.y - (a[1] + t * d[1]), p.z - (a[2] + t * d[2]));
                };
                double farthestCurvePoint = 0, nearestToMiddle = 1e9;
                const DesignedPoint middle = {0.5 * (double(a[0]) + b[0]), 0.5 * (double(a[1]) + b[1]),
                                              0.5 * (double(a[2]) + b[2])};
                for (int step = 0; step <= 16; ++step) {
                    const double theta = from + (to - from) * step / 16.0;
                    const DesignedPoint p = designedCorner(c.modeNumber, cycle, width, R, section[k][0], section[k][1], theta);
                    farthestCurvePoint = std::max(farthestCurvePoint, toSegment(p));
                    nearestToMiddle = std::min(nearestToMiddle, std::hypot(p.x - middle.x, p.y - middle.y, p.z - middle.z));
                }
                worst = std::max({worst, farthestCurvePoint, nearestToMiddle});
            }
            // The file's floats near 30 mm are good to 2e-6 mm, and the heights a float step
            // of the lowering more.
            EXPECT_LE(worst, c.within + 5e-6) << "corner " << k;
        }
        EXPECT_EQ(runAdmesh(work + "/ring.stl").defects(static_cast<int>(stl.count)), "");
    }
}

TEST_F(CommandLine, TheRingSitsWhereTheBodiesAre) {
    ASSERT_EQ(run({"--export", "ring.stl", "--bodies", "mercury,earth,jupiter", "--scale", "1"}).status, 0);
    StlFile stl;
    ASSERT_TRUE(readStl(work + "/ring.stl", stl));
    double minRho = 1e9, maxRho = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const StlTriangle& t : stl.triangles) {
        for (const auto& c : t.corners) {
            const double rho = std::hypot(c[0], c[1]);
            minRho = std::min(minRho, rho);
            maxRho = std::max(maxRho, rho);
            minZ = std::min<double>(minZ, c[2]);
            maxZ = std::max<double>(maxZ, c[2]);
        }
    }
    // Mercury (0.442135, -0.146210), Earth (-0.970721, -0.156803), Jupiter (-2.897374, 4.035371):
    // out from the axis z by the bodies' x, and from Earth's y to Jupiter's high, resting on z = 0.
    EXPECT_NEAR(maxRho, 30 + 0.442135, 1e-5);
    EXPECT_NEAR(minRho, 30 - 2.897374, 1e-5);
    EXPECT_EQ(minZ, 0.0);
    EXPECT_NEAR(maxZ, 4.035371 + 0.156803, 1e-5);
}

TEST_F(CommandLine, OptionsOverrideTheStoredValuesOneByOneAndTheFileIsNeverWritten) {
    // Stored: 20 July 1969, Earth, Mars, Venus, scale 12, radius 22, twist, 2 turns.
    const std::string stored = settings::textWith({{"YEAR", "1969.000000"},
                                                   {"MONTH", "7.000000"},
                                                   {"DATE", "20.000000"},
                                                   {"planet_0", "3.000000"},
                                                   {"planet_1", "4.000000"},
                                                   {"planet_2", "2.000000"},
                                                   {"PLANET_SCALE", "12.000000"},
                                                   {"C_X", "22.000000"},
                                                   {"shape_mode", "2.000000"},
                                                   {"WAVE_CYCLE", "2.000000"}});
    const std::string file = base + "/stored.xml";
    settings::writeFile(file, stored);
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_EQ(run({"--export", "a.stl", "--settings", file}).status, 0);
    const std::vector<std::string> same = {"--date",  "1969-07-20", "--bodies", "earth,mars,venus",
                                           "--scale", "12",         "--radius", "22",
                                           "--mode",  "twist",      "--cycle",  "2"};
    std::vector<std::string> spelledOut = {"--export", "b.stl"};
    spelledOut.insert(spelledOut.end(), same.begin(), same.end());
    ASSERT_EQ(run(spelledOut).status, 0);
    EXPECT_EQ(readAll(work + "/a.stl"), readAll(work + "/b.stl"));

    // The user's own file is read the same way when no --settings is given.
    ASSERT_EQ(::mkdir((config + "/trivolute").c_str(), 0700), 0);
    settings::writeFile(config + "/trivolute/controlPanelxml", stored);
    ASSERT_EQ(run({"--export", "c.stl"}).status, 0);
    EXPECT_EQ(readAll(work + "/a.stl"), readAll(work + "/c.stl"));

    // One option changes one value: the radius alone moves every vertex outward by 3 mm.
    ASSERT_EQ(run({"--export", "d.stl", "--settings", file, "--radius", "25"}).status, 0);
    EXPECT_NE(readAll(work + "/a.stl"), readAll(work + "/d.stl"));
    spelledOut[1] = "e.stl";
    spelledOut[9] = "25";
    ASSERT_EQ(spelledOut[8], "--radius");
    ASSERT_EQ(run(spelledOut).status, 0);
    EXPECT_EQ(readAll(work + "/d.stl"), readAll(work + "/e.stl"));

    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(readAll(file), stored);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(CommandLine, ThreeMfHoldsTheStlsTriangles) {
    ASSERT_EQ(run({"--export", "ring.3mf", "--mode", "sun"}).status, 0);
    ASSERT_EQ(run({"--export", "ring.STL", "--mode", "sun"}).status, 0);
    ThreeMfMesh three;
    std::string why;
    ASSERT_TRUE(readThreeMf(work + "/ring.3mf", three, why)) << why;
    StlFile stl;
    ASSERT_TRUE(readStl(work + "/ring.STL", stl));
    EXPECT_TRUE(three.millimetres);
    EXPECT_EQ(three.buildItems, 1);
    ASSERT_EQ(three.triangles.size(), stl.triangles.size());
    // lib3mf writes six decimals: within 4e-6 mm of the floats below 64 mm.
    for (size_t t = 0; t < stl.triangles.size(); ++t) {
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(three.vertices[three.triangles[t][c]][k], stl.triangles[t].corners[c][k], 4e-6);
            }
        }
    }
}

// The ring of TheRingSitsWhereTheBodiesAre at radius 12: its innermost corner, Jupiter, lies at
// 12 - 2.897374 = 9.102626 mm from the axis, and the facets between the file's N samples come
// nearest at their chords' middles, cos(pi / N) of that. So the inner diameter is about 18.20 mm,
// its circumference 57.19 mm (ISO 57), 0.7167 in (US (0.7167 - 0.458) / 0.032 = 8.08, a quarter
// size 8), Japan 3 x 18.2 - 38 = 16.6 (17), Switzerland 57 - 40. The volume is the triangle's
// area times N sin(2 pi / N) times the mean radial distance of its corners.
TEST_F(CommandLine, InfoPrintsTheSheetOfSizesVolumeAndWeights) {
    const Outcome o = run({"--info", "--bodies", "mercury,earth,jupiter", "--scale", "1", "--radius", "12"});
    ASSERT_EQ(o.status, 0) << o.err;
    const size_t file = o.out.find("file: ");
    ASSERT_NE(file, std::string::npos) << o.out;
    const int samples = std::atoi(o.out.c_str() + file + 6);
    ASSERT_GE(samples, 128);
    const double inner = 2 * 9.102626 * std::cos(3.14159265358979323846 / samples);
    char diameter[96];
    std::snprintf(diameter, sizeof diameter, "inner diameter: %.2f mm, circumference %.2f mm\n", inner,
                  3.14159265358979323846 * inner);
    EXPECT_NE(o.out.find(diameter), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("sizes: ISO 57, US 8, UK/AU "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(", Japan 17, Switzerland 17\n"), std::string::npos) << o.out;
    // 4.19 mm high and 3.34 mm thick: thicker than a finger ring usually is, which is all the
    // verdict has against it.
    EXPECT_NE(o.out.find("verdict: cast in metal: band 3.3 mm thick: a ring is rarely over 3\n"), std::string::npos)
        << o.out;
    const double x[3] = {0.442135, -0.970721, -2.897374}, y[3] = {-0.146210, -0.156803, 4.035371};
    const double area = 0.5 * std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
    const double rhoBar = 12 + (x[0] + x[1] + x[2]) / 3;
    const double volume = samples * std::sin(2 * 3.14159265358979323846 / samples) * area * rhoBar;
    const size_t at = o.out.find("volume: ");
    ASSERT_NE(at, std::string::npos) << o.out;
    EXPECT_NEAR(std::stod(o.out.substr(at + 8)) / volume, 1.0, 1e-4);
    // Weights: volume in cm^3 times the specific gravities.
    const std::pair<const char*, double> metals[] = {{"sterling silver ", 10.40}, {"9k yellow gold ", 11.20},
                                                     {"14k yellow gold ", 13.07}, {"18k yellow gold ", 15.58},
                                                     {"22k yellow gold ", 17.75}, {"platinum 950 ", 20.75},
                                                     {"titanium ", 4.51}};
    for (const auto& metal : metals) {
        SCOPED_TRACE(metal.first);
        const size_t m = o.out.find(metal.first);
        ASSERT_NE(m, std::string::npos) << o.out;
        EXPECT_NEAR(std::stod(o.out.substr(m + std::strlen(metal.first))), volume / 1000 * metal.second,
                    0.006);
    }
    EXPECT_TRUE(listDirectory(work).empty());
}

// The file lies on the face with the larger first layer, and a ring for printing in plastic
// whose first layer is an edge is told so: PrusaSlicer's default profile, which decides, slices
// the one and finds "no extrusions in the first layer" in the other. Resin is printed on
// supports, so its verdict has no rule of the bed.
TEST_F(CommandLine, TheFileLiesOnItsFlatterFaceAndAnEdgeIsNoFirstLayer) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* face;
        bool onAnEdge;  // for the verdict of its process
        bool slices;
    };
    const std::vector<std::string> ring = {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54"};
    const Case cases[] = {
        {"as drawn, for plastic", {"--process", "plastic-print"}, "lower", true, false},
        {"as drawn, for resin", {"--process", "resin-print"}, "lower", false, false},
        {"a comfort bore, for plastic", {"--process", "plastic-print", "--bore", "comfort"}, "lower", false, true},
        {"the default ring, for plastic", {"--process", "plastic-print"}, "upper", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> info = {"--info"};
        if (std::string(c.what).find("default") == std::string::npos) info.insert(info.end(), ring.begin(), ring.end());
        info.insert(info.end(), c.options.begin(), c.options.end());
        const Outcome o = run(info);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(std::string("\nlaid: axis along z, on its ") + c.face + " face: "), std::string::npos)
            << o.out;
        EXPECT_EQ(o.out.find("in its first layer, needs 0.45") != std::string::npos, c.onAnEdge) << o.out;
        std::vector<std::string> exporting = info;
        exporting[0] = "--export";
        exporting.insert(exporting.begin() + 1, {"ring.stl", "--force"});
        ASSERT_EQ(run(exporting).status, 0);
        StlFile stl;
        ASSERT_TRUE(readStl(work + "/ring.stl", stl));
        float lowest = 1e9f;
        for (const StlTriangle& t : stl.triangles)
            for (const auto& v : t.corners) lowest = std::min(lowest, v[2]);
        EXPECT_EQ(lowest, 0.0f);
        const std::string log = work + "/slicer.txt";
        const int sliced = std::system(("prusa-slicer --export-gcode -o '" + work + "/ring.gcode' '" + work +
                                        "/ring.stl' > '" + log + "' 2>&1")
                                           .c_str());
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(sliced == 0, c.slices) << said;
        if (!c.slices) {
            EXPECT_NE(said.find("no extrusions in the first layer"), std::string::npos) << said;
        }
        std::system(("rm -f '" + log + "' '" + work + "/ring.gcode'").c_str());
    }
}

TEST_F(CommandLine, InfoWarnsOfAThinWallAndARingThatIsNoSolid) {
    Outcome o = run({"--info", "--scale", "0.2", "--radius", "10"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The verdict names the wall, where it is and what casting needs; every process its own.
    EXPECT_NE(o.out.find("\nverdict: cast in metal: wall 0.07 mm at "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(", needs 0.8\n"), std::string::npos) << o.out;
    o = run({"--info", "--scale", "0.2", "--radius", "10", "--process", "metal-print"});
    EXPECT_NE(o.out.find("\nverdict: printed in metal: wall 0.07 mm at "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(", needs 1\n"), std::string::npos) << o.out;
    o = run({"--info", "--bodies", "venus,venus,earth"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("volume: none, the ring is no solid\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("warnings: no triangle: two bodies are the same\n"), std::string::npos) << o.out;
}

// The fit's round trip: after --size N the sheet reads N, in every shape mode, and the export
// prints the readout, which says N too, after the file's name.
TEST_F(CommandLine, ASizeGivesThatSizeInEveryMode) {
    for (const char* mode : {"normal", "wave-all", "twist", "sun", "scale"}) {
        for (const char* size : {"41", "54", "76"}) {
            SCOPED_TRACE(std::string(mode) + " ISO " + size);
            const Outcome o = run(
                {"--info", "--size", size, "--mode", mode, "--scale", "2", "--bodies", "venus,earth,mars"});
            ASSERT_EQ(o.status, 0) << o.err;
            EXPECT_NE(o.out.find(std::string("sizes: ISO ") + size + ","), std::string::npos) << o.out;
        }
    }
    Outcome o = run({"--info", "--size", "us:7", "--bodies", "earth,mars,venus"});
    EXPECT_NE(o.out.find(", US 7, "), std::string::npos) << o.out;
    o = run({"--export", "ring.stl", "--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The readout's three lines, as the panel shows them.
    EXPECT_EQ(o.out.rfind("ring.stl\ninner 17.2 mm  ISO 54  US 6.75\nband ", 0), 0u) << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 4) << o.out;
}

TEST_F(CommandLine, InfoNamesTheInscriptionTheDesignSuggestsAndWhyItIsNotCut) {
    const Outcome o = run({"--info", "--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54",
                           "--inscription-suggested"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("inscription: \"20\u00B7VII\u00B71969 \u2641\u2642\u2640\", not cut: an inscription is "
                         "cut into a bore of revolution"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(run({"--info"}).out.find("inscription:"), std::string::npos);
}

// A PNG file's size and pixels (RGB).
bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::vector<std::string> numbersOf(const std::string& text) {
    std::vector<std::string> numbers;
    const std::regex number("[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(it->str());
    return numbers;
}

const std::vector<std::string> waveRing = {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54",
                                           "--scale", "2", "--mode", "wave-all", "--cycle", "3", "--parameter", "2"};

std::vector<std::string> with(std::vector<std::string> action, const std::vector<std::string>& options) {
    action.insert(action.end(), options.begin(), options.end());
    return action;
}

// The picture from the front (no ground there: every pixel the ring leaves is the background) is
// the exported solid's outline: the STL's triangles projected through the view's camera, by this
// test's own arithmetic, and rasterised at the pixel centres. Of the size asked, and the same
// bytes when drawn again.
TEST_F(CommandLine, RenderDrawsTheExportedSolidAtTheAskedSize) {
    ASSERT_EQ(run(with({"--export", "ring.stl"}, waveRing)).status, 0);
    const Outcome o = run(with({"--render", "ring.png", "--view", "front", "--pixels", "320x200"}, waveRing));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "ring.png\n");
    // Nothing said on standard error (a sanitizer build may add its own report there).
    EXPECT_EQ(o.err.find("trivolute"), std::string::npos) << o.err;

    StlFile stl;
    ASSERT_TRUE(readStl(work + "/ring.stl", stl));
    // The picture draws the ring as the design holds it, the file lies as it is printed: turned
    // back (the camera frames the ring's box, so how far it was lowered does not matter).
    const Outcome info = run(with({"--info"}, waveRing));
    ASSERT_EQ(info.status, 0) << info.err;
    const bool upsideDown = laidUpsideDown(info.out);
    std::vector<ofVec3f> corners;
    for (const StlTriangle& t : stl.triangles)
        for (const auto& c : t.corners) {
            const std::array<double, 3> d = designFrame(c, upsideDown, 0);
            corners.emplace_back(float(d[0]), float(d[1]), float(d[2]));
        }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    for (std::uint32_t i = 0; i < corners.size(); i += 3) triangles.push_back({i, i + 1, i + 2});
    const int width = 320, height = 200;
    const PictureCamera camera = RingPicture::camera(
        PictureView::front, {corners.data(), corners.size(), triangles.data(), triangles.size()}, double(width) / height);
    ASSERT_EQ(camera.fieldOfView, 0) << "the front view is orthographic";

    // Orthographic along the camera's forward: right and up scaled by the half height.
    const ofVec3f forward = (camera.target - camera.eye).getNormalized();
    const ofVec3f right = forward.getCrossed(camera.up).getNormalized(), up = right.getCrossed(forward);
    std::vector<bool> expected(std::size_t(width) * height, false);
    for (const auto& t : triangles) {
        double px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            const ofVec3f d = corners[t[k]] - camera.eye;
            px[k] = (d.dot(right) / (camera.halfHeight * width / height) + 1) / 2 * width;
            py[k] = (1 - d.dot(up) / camera.halfHeight) / 2 * height;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                double s[3];
                for (int k = 0; k < 3; ++k) {
                    const int j = (k + 1) % 3;
                    s[k] = (px[j] - px[k]) * (cy - py[k]) - (py[j] - py[k]) * (cx - px[k]);
                }
                if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0))
                    expected[std::size_t(y) * width + x] = true;
            }
    }
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(readPng(work + "/ring.png", w, h, rgb));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    std::size_t inside = 0, differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char* p = &rgb[i * 3];
        const bool background = std::abs(p[0] - 246) + std::abs(p[1] - 245) + std::abs(p[2] - 242) <= 24;
        inside += expected[i];
        differing += expected[i] == background;
    }
    EXPECT_GT(inside, expected.size() / 20);
    EXPECT_LT(differing, std::size_t(2 * (width + height))) << differing << " of " << inside;

    ASSERT_EQ(run(with({"--render", "again.png", "--view", "front", "--pixels", "320x200"}, waveRing)).status, 0);
    EXPECT_TRUE(readAll(work + "/again.png") == readAll(work + "/ring.png"));
    // The default: 1600 x 1200, three-quarter.
    ASSERT_EQ(run(with({"--render", "default.png"}, waveRing)).status, 0);
    ASSERT_TRUE(readPng(work + "/default.png", w, h, rgb));
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);
}

// The design's material gives the picture its colour: gold warm, silver grey, bronze between.
TEST_F(CommandLine, ThePictureIsInTheDesignsMetal) {
    auto warmth = [&](const std::string& metal) {
        const std::string file = metal + ".png";
        const Outcome o = run(with({"--render", file, "--view", "front", "--pixels", "160x100", "--metal", metal}, waveRing));
        EXPECT_EQ(o.status, 0) << o.err;
        int w = 0, h = 0;
        std::vector<unsigned char> rgb;
        EXPECT_TRUE(readPng(work + "/" + file, w, h, rgb));
        double sum = 0;
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            if (std::abs(rgb[i] - 246) + std::abs(rgb[i + 1] - 245) + std::abs(rgb[i + 2] - 242) <= 24) continue;
            sum += rgb[i] - rgb[i + 2];
            ++n;
        }
        EXPECT_GT(n, 300) << metal;
        return n ? sum / n : 0.0;
    };
    const double silver = warmth("sterling-silver"), gold = warmth("18k-yellow-gold"), bronze = warmth("bronze");
    EXPECT_LT(std::abs(silver), 20);
    EXPECT_GT(gold, 50);
    EXPECT_GT(bronze, silver + 20);
}

// One A4 page whose text holds every number --info prints for the same ring, in order, and whose
// first page, drawn by poppler, shows the ring at the top: metal greys in the picture's place.
TEST_F(CommandLine, SheetIsOneA4PageWithTheNumbersOfInfoAndThePicture) {
    const Outcome info = run(with({"--info"}, waveRing));
    ASSERT_EQ(info.status, 0) << info.err;
    const Outcome o = run(with({"--sheet", "ring.pdf"}, waveRing));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "ring.pdf\n");
    const std::string path = work + "/ring.pdf";
    const std::string pdfinfo = capture("pdfinfo '" + path + "'");
    EXPECT_NE(pdfinfo.find("Pages:           1\n"), std::string::npos) << pdfinfo;
    EXPECT_NE(pdfinfo.find("595.276 x 841.89 pts (A4)"), std::string::npos) << pdfinfo;

    std::string text = capture("pdftotext -raw '" + path + "' -");
    for (std::size_t at; (at = text.find("\xc2\xa0")) != std::string::npos;) text.replace(at, 2, " ");
    const std::vector<std::string> expected = numbersOf(info.out), found = numbersOf(text);
    std::size_t next = 0;
    for (const std::string& n : expected) {
        while (next < found.size() && found[next] != n) ++next;
        EXPECT_LT(next, found.size()) << "missing " << n << " of --info in\n" << text;
        ++next;
    }
    EXPECT_NE(text.find("Earth"), std::string::npos);
    EXPECT_NE(text.find("trivolute 1.0"), std::string::npos);

    capture("pdftoppm -r 36 -f 1 -l 1 -singlefile '" + path + "' '" + work + "/page'");
    std::ifstream in(work + "/page.ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    ASSERT_EQ(magic, "P6");
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    ASSERT_TRUE(in);
    // The large picture lies between 100 and 300 points from the top; metal is darker than the
    // page and the picture's background, and not coloured like ink or the sky's red.
    int metal = 0;
    for (int y = 100 * 36 / 72; y < 300 * 36 / 72; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
            metal += p[0] < 225 && p[0] > 60 && std::abs(p[0] - p[2]) < 30;
        }
    EXPECT_GT(metal, 300);
}

TEST_F(CommandLine, PicturesAndSheetsReplaceAFileOnlyWithForce) {
    for (const char* action : {"--render", "--sheet"}) {
        const std::string name = action == std::string("--render") ? "ring.png" : "ring.pdf";
        SCOPED_TRACE(name);
        settings::writeFile(work + "/" + name, "mine");
        Outcome o = run({action, name, "--pixels", "64x48"});
        if (action == std::string("--sheet")) o = run({action, name});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "trivolute: " + std::string(action) + ": \"" + name + "\" exists (give --force to replace it)\n");
        EXPECT_TRUE(settings::readFile(work + "/" + name) == "mine");
        o = action == std::string("--render") ? run({action, name, "--pixels", "64x48", "--force"})
                                              : run({action, name, "--force"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_FALSE(settings::readFile(work + "/" + name) == "mine");
        EXPECT_EQ(listDirectory(work), std::vector<std::string>{name});
        ::unlink((work + "/" + name).c_str());
    }
}

// An export is a small process: the program itself links none of the picture's and sheet's
// libraries (OSMesa, cairo, pango), which only --render and --sheet load, from a library that
// itself needs no window system.
TEST_F(CommandLine, TheProgramLinksNoneOfThePicturesLibraries) {
    const std::string libraries = capture("ldd '" + program + "'");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* name : {"libOSMesa", "libcairo", "libpango"})
        EXPECT_EQ(libraries.find(name), std::string::npos) << name << " in\n" << libraries;
    // And the library that draws needs no window system of its own: OSMesa, not libGL, freeglut or Xlib.
    const std::string show = program.substr(0, program.rfind('/') + 1) + "libtrivolute_show.so";
    const std::string needed = capture("readelf -d '" + show + "'");
    ASSERT_NE(needed.find("[libOSMesa.so"), std::string::npos) << needed;
    for (const char* name : {"[libGL.so", "[libglut.so", "[libX11.so", "[libGLX"})
        EXPECT_EQ(needed.find(name), std::string::npos) << name << " in\n" << needed;
}

// The ring a jeweller asked for: a comfort bore of ISO 54 with the design's suggestion cut into
// it. The file is one closed part (admesh); its largest inner cylinder, the least distance from
// the axis to any facet read back from the file, is 54.00 mm round; the letters take away about
// their area times their depth (the volumes admesh finds with and without them).
TEST_F(CommandLine, AComfortBoreTakesTheInscriptionAndKeepsTheSize) {
    const std::vector<std::string> ring = {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54",
                                           "--bore", "comfort"};
    std::vector<std::string> plain = {"--export", "plain.stl"}, lettered = {"--export", "lettered.stl"};
    plain.insert(plain.end(), ring.begin(), ring.end());
    lettered.insert(lettered.end(), ring.begin(), ring.end());
    lettered.insert(lettered.end(), {"--inscription", "20\u00B7VII\u00B71969 \u2641\u2642\u2640"});
    ASSERT_EQ(run(plain).status, 0);
    const Outcome o = run(lettered);
    ASSERT_EQ(o.status, 0) << o.err;
    StlFile stl;
    ASSERT_TRUE(readStl(work + "/lettered.stl", stl));
    const AdmeshReport report = runAdmesh(work + "/lettered.stl");
    EXPECT_EQ(report.defects(static_cast<int>(stl.count)), "");
    double nearest = 1e9;
    for (const StlTriangle& t : stl.triangles) {
        // The distance from the file's axis z to the facet: from the origin to its shadow on (x, y).
        const double px[3] = {t.corners[0][0], t.corners[1][0], t.corners[2][0]};
        const double pz[3] = {t.corners[0][1], t.corners[1][1], t.corners[2][1]};
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            const double ex = px[j] - px[k], ez = pz[j] - pz[k];
            const double e2 = ex * ex + ez * ez;
            double u = e2 > 0 ? -(px[k] * ex + pz[k] * ez) / e2 : 0;
            u = std::min(1.0, std::max(0.0, u));
            nearest = std::min(nearest, std::hypot(px[k] + u * ex, pz[k] + u * ez));
        }
    }
    EXPECT_NEAR(2 * 3.14159265358979323846 * nearest, 54.0, 0.05);
    std::vector<std::string> info = lettered;
    info[0] = "--info";
    info.erase(info.begin() + 1);
    const Outcome sheet = run(info);
    // 54.00 mm round: BS 6820's N is 37.5 + 13 x 1.25 = 53.75 mm, N 1/2 54.375.
    EXPECT_NE(sheet.out.find("sizes: ISO 54, US 6.75, UK/AU N, Japan 14, Switzerland 14\n"), std::string::npos)
        << sheet.out;
    double height = 0, depth = 0, area = 0;
    const size_t at = sheet.out.find("letters ");
    ASSERT_NE(at, std::string::npos) << sheet.out;
    ASSERT_EQ(std::sscanf(sheet.out.c_str() + at, "letters %lf mm high, %lf mm deep, %lf mm^2", &height, &depth,
                          &area),
              3)
        << sheet.out;
    const double removed = runAdmesh(work + "/plain.stl").volume - report.volume;
    EXPECT_NEAR(removed, area * depth, 0.1 * area * depth);
}

// The band's width asked for works out the scale, and the size still holds: both at once, in a
// calm mode and a waving one.
TEST_F(CommandLine, ABandWidthGivesThatBandAtTheSizeAskedFor) {
    for (const char* mode : {"normal", "wave-all"}) {
        SCOPED_TRACE(mode);
        const Outcome o = run({"--info", "--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54",
                               "--band-width", "6", "--mode", mode, "--cycle", "3", "--parameter", "1"});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("circumference 54.00 mm\n"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("band: 6.00 mm high"), std::string::npos) << o.out;
    }
}

TEST_F(CommandLine, HelpAndVersionPrintAndSucceed) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("--export FILE"), std::string::npos);
    EXPECT_NE(o.out.find("--bodies A,B,C"), std::string::npos);
    o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("trivolute ", 0), 0u);
    EXPECT_TRUE(listDirectory(work).empty());
}

}  // namespace

namespace {

// The x, y, z the sky's lines print for a body ("  Earth    x 0.900111094  y ...  z ..."); false
// when there is no such line.
bool printedPosition(const std::string& out, const std::string& body, double xyz[3]) {
    const size_t at = out.find("  " + body + " ");
    if (at == std::string::npos) return false;
    return std::sscanf(out.c_str() + at, " %*s x %lf y %lf z %lf", &xyz[0], &xyz[1], &xyz[2]) == 3;
}

}  // namespace

TEST_F(CommandLine, SkyTimeAndZoneRefusalsSayWhatIsAccepted) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--time", "25:00"}, "--time: time \"25:00\" is not a time of day: give HH:MM from 00:00 to 23:59"},
        {{"--time", "8:30"}, "give HH:MM from 00:00 to 23:59"},
        {{"--zone", "Mars/Olympus"}, "--zone: zone \"Mars/Olympus\" is not a known time zone: give an IANA"},
        {{"--zone", "+15:00"}, "--zone: zone \"+15:00\" is outside the offsets in use"},
        {{"--sky", "exact"}, "--sky: accepts model or precise, not \"exact\""},
        // The model keeps the panel's years; the precise sky takes the theory's.
        {{"--date", "1969-07-20", "--sky", "exact"}, "--sky: accepts model or precise"},
        {{"--date", "1000-01-01"}, "--date: accepts a calendar day YYYY-MM-DD from 1900-01-01 to 2030-12-31, with "
                                   "--sky precise 1000-01-01 to 3000-12-31, not \"1000-01-01\""},
        {{"--date", "0999-12-31", "--sky", "precise"}, "with --sky precise 1000-01-01 to 3000-12-31, not \"0999-12-31\""},
        {{"--date", "3001-01-01", "--sky", "precise"}, "not \"3001-01-01\""},
        {{"--date", "2024-03-31", "--time", "02:30", "--zone", "Europe/Paris"},
         "2024-03-31 02:30 did not happen in Europe/Paris: the clocks went from +01:00 to +02:00 then"},
        {{"--date", "2024-10-27", "--time", "02:30", "--zone", "Europe/Paris"},
         "2024-10-27 02:30 happened twice in Europe/Paris (at +02:00 and at +01:00)"},
    };
    for (const auto& c : cases) {
        for (const char* action : {"--info", "--export"}) {
            std::vector<std::string> args = {action};
            if (std::string(action) == "--export") args.push_back("ring.stl");
            args.insert(args.end(), c.args.begin(), c.args.end());
            SCOPED_TRACE(testing::PrintToString(args));
            const Outcome o = run(args);
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
        }
    }
    EXPECT_TRUE(listDirectory(work).empty());
}

// A fixed offset is worked out by the program itself, a zone of the tz database in the sky library:
// the same instant gives the same file either way, in the model sky (which the program places
// itself) and in the precise sky (which the library places).
TEST_F(CommandLine, AFixedOffsetAndTheZoneThatKeepsItGiveTheSameFile) {
    const struct {
        const char *date, *time, *offset, *zone;
    } cases[] = {
        {"1969-01-20", "21:17", "+01:00", "Europe/Paris"},
        {"1969-07-20", "20:17", "+00:00", "UTC"},
        {"2024-07-04", "09:30", "-04:00", "America/New_York"},
    };
    for (const auto& c : cases) {
        for (const char* sky : {"model", "precise"}) {
            SCOPED_TRACE(std::string(c.date) + " " + c.time + " " + c.zone + " " + sky);
            const std::vector<std::string> common = {"--date", c.date, "--time", c.time, "--sky", sky, "--force"};
            std::vector<std::string> byOffset = {"--export", "offset.stl", "--zone", c.offset};
            std::vector<std::string> byZone = {"--export", "zone.stl", "--zone", c.zone};
            byOffset.insert(byOffset.end(), common.begin(), common.end());
            byZone.insert(byZone.end(), common.begin(), common.end());
            ASSERT_EQ(run(byOffset).status, 0);
            ASSERT_EQ(run(byZone).status, 0);
            const std::string made = readAll(work + "/offset.stl");
            EXPECT_GT(made.size(), 84u);
            EXPECT_EQ(made, readAll(work + "/zone.stl"));
        }
    }
}

TEST_F(CommandLine, InfoGivesTheInstantThePositionsAndTheModelsOffset) {
    const Outcome o = run({"--date", "1969-07-20", "--time", "20:17", "--zone", "UTC", "--sky", "precise", "--info"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("sky: precise (VSOP87 through libnova), at 1969-07-20 20:17 UTC (20:17 UTC), TT - UTC 39.7 s\n"),
              std::string::npos)
        << o.out;
    // Earth against the Swiss Ephemeris at the same UTC instant: on the J2000.0 ecliptic there,
    // turned back to B1950.0 by the general precession in longitude over those 50 years, which
    // for a body on the ecliptic is all the rotation does (IAU 1976: p_A = 5029.0966" t +
    // 1.11113" t^2, t = -0.500002 Julian centuries).
    double earth[3];
    ASSERT_TRUE(printedPosition(o.out, "Earth", earth)) << o.out;
    FILE* pipe = popen("swetest -b20.7.1969 -utc20:17 -pC -hel -j2000 -true -fPlbr -head -eswe 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    char name[32];
    double L = 0, B = 0, R = 0;
    ASSERT_EQ(std::fscanf(pipe, "%31s %lf %lf %lf", name, &L, &B, &R), 4) << "swetest (Debian swetest) did not run";
    pclose(pipe);
    const double t = -0.500002;
    const double pA = (5029.0966 * t + 1.11113 * t * t) / 3600.0;  // degrees
    const double longitude = std::atan2(-earth[0], earth[1]) * 180.0 / 3.14159265358979323846;
    EXPECT_NEAR(std::remainder(longitude - (L + pA), 360.0) * 3600.0, 0.0, 0.5) << "arcseconds";
    EXPECT_NEAR(std::sqrt(earth[0] * earth[0] + earth[1] * earth[1] + earth[2] * earth[2]), R, 1e-7);
    // Nine decimals, for each of the three bodies.
    EXPECT_NE(o.out.find("  Earth    x 0.900111"), std::string::npos) << o.out;
    double mercury[3], venus[3];
    ASSERT_TRUE(printedPosition(o.out, "Mercury", mercury)) << o.out;
    ASSERT_TRUE(printedPosition(o.out, "Venus", venus)) << o.out;

    // The model keeps 0 h of the day: its Mercury, printed by the model's own --info, is where
    // the offset is largest, by ten times (the scale) the distance in the ecliptic plane.
    const Outcome m = run({"--date", "1969-07-20", "--info"});
    ASSERT_EQ(m.status, 0) << m.err;
    EXPECT_NE(m.out.find("sky: model (mean elements of 1979, Kepler), at 1969-07-20 00:00 UTC"), std::string::npos)
        << m.out;
    double modelMercury[3];
    ASSERT_TRUE(printedPosition(m.out, "Mercury", modelMercury)) << m.out;
    const double mm = 10 * std::hypot(modelMercury[0] - mercury[0], modelMercury[1] - mercury[1]);
    char offset[96];
    std::snprintf(offset, sizeof offset, "model off by %.2f mm at Mercury (its corners against the precise sky's, at 10.0 mm/AU)\n", mm);
    EXPECT_NE(o.out.find(offset), std::string::npos) << o.out;
}

// How the ring is made and its band width, as the window stores them: the export is the ring of
// the same options; a stored band width the day's bodies cannot reach is refused in one line.
TEST_F(CommandLine, TheStoredMakingChoicesAndBandWidthComeFromTheDesignDocument) {
    ASSERT_EQ(::mkdir((config + "/trivolute").c_str(), 0700), 0);
    settings::writeFile(config + "/trivolute/controlPanelxml",
                        settings::textWith({{"YEAR", "1969.000000"}, {"MONTH", "7.000000"}, {"DATE", "20.000000"}}));
    settings::writeFile(config + "/trivolute/designxml",
                        "<SKY value=\"model\" />\n<TIME value=\"00:00\" />\n<ZONE value=\"UTC\" />\n"
                        "<BORE value=\"flat\" />\n<DOME value=\"0.3\" />\n<PROCESS value=\"plastic-print\" />\n"
                        "<METAL value=\"sterling-silver\" />\n<SHRINKAGE value=\"0\" />\n<BAND_WIDTH value=\"1\" />\n"
                        "<INSCRIPTION value=\"\" />\n<INSCRIPTION_HEIGHT value=\"0\" />\n<INSCRIPTION_DEPTH value=\"0.3\" />\n"
                        "<INSCRIPTION_ANGLE value=\"0\" />\n");
    const Outcome stored = run({"--info"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.err, "");
    const Outcome given = run({"--info", "--bore", "flat", "--process", "plastic-print", "--band-width", "1"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(stored.out, given.out);
    EXPECT_NE(stored.out.find("band: 1.00 mm high"), std::string::npos) << stored.out;

    const Outcome unreachable = run({"--export", "ring.stl", "--bodies", "sun,jupiter,saturn"});
    EXPECT_EQ(unreachable.status, 2);
    EXPECT_EQ(unreachable.err.rfind("trivolute: band width: the stored 1.0 mm is not reached at any scale from 0.2 to "
                                    "20 mm/AU (the band is ",
                                    0),
              0u)
        << unreachable.err;
    EXPECT_EQ(std::count(unreachable.err.begin(), unreachable.err.end(), '\n'), 1);
    EXPECT_TRUE(listDirectory(work).empty());
    // A scale given frees it.
    EXPECT_EQ(run({"--info", "--bodies", "sun,jupiter,saturn", "--scale", "1"}).status, 0);
}

TEST_F(CommandLine, TheStoredSkyTimeAndZoneComeFromTheDesignDocument) {
    ASSERT_EQ(::mkdir((config + "/trivolute").c_str(), 0700), 0);
    settings::writeFile(config + "/trivolute/controlPanelxml",
                        settings::textWith({{"YEAR", "1969.000000"}, {"MONTH", "7.000000"}, {"DATE", "20.000000"}}));
    settings::writeFile(config + "/trivolute/designxml",
                        "<SKY value=\"precise\" />\n<TIME value=\"21:17\" />\n<ZONE value=\"Europe/Paris\" />\n");
    const Outcome stored = run({"--info"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    // Paris kept CET (+01:00) all year in 1969.
    EXPECT_NE(stored.out.find("sky: precise (VSOP87 through libnova), at 1969-07-20 20:17 UTC (21:17 Europe/Paris)"),
              std::string::npos)
        << stored.out;
    // The same moment given as options prints the same positions; an option overrides the stored one.
    const Outcome given = run({"--info", "--zone", "UTC", "--time", "20:17"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(stored.out.substr(stored.out.find("positions")), given.out.substr(given.out.find("positions")));
    const Outcome model = run({"--info", "--sky", "model"});
    EXPECT_NE(model.out.find("sky: model"), std::string::npos) << model.out;
    // A file holding no sky's values at all gives the defaults: the model at 00:00 UTC.
    settings::writeFile(config + "/trivolute/designxml", "<OTHER value=\"x\" />\n");
    const Outcome none = run({"--info"});
    EXPECT_NE(none.out.find("sky: model (mean elements of 1979, Kepler), at 1969-07-20 00:00 UTC (00:00 UTC)"),
              std::string::npos)
        << none.out;
}
