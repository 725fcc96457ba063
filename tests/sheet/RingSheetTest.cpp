// The product sheet, made with DISPLAY unset and read back with poppler's tools as a customer's
// viewer would: one A4 page (pdfinfo), its text (pdftotext) holding every number it was given, its
// first page as pixels (pdftoppm) showing the ring where the layout put the picture; and the
// layout's blocks, for short and for the longest content the program makes, inside the page and
// clear of one another. Then the files: written whole, never over a file unless asked.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/RingSheet.h"
#include "sheet/RingShow.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/TempConfigDir.h"
#include "tests/support/TestRingMesh.h"

namespace {

// What the program writes for the ring of 20 July 1969 (the command line's sheet of it).
SheetContent typicalContent(const TestRingMesh& ring) {
    SheetContent c;
    c.title = "Ring of 20 July 1969";
    c.sky = "20 July 1969 · Earth, Mars, Venus";
    c.bodies = {{"Earth", -0.3, 0.95}, {"Mars", 1.2, -0.8}, {"Venus", 0.5, 0.5}};
    c.numbers = {"inner diameter: 17.19 mm, circumference 54.00 mm",
                 "sizes: ISO 54, US 6.75, Japan 14, Switzerland 14",
                 "band: 5.39 mm high x 14.39 mm thick",
                 "thinnest wall: 0.73 mm",
                 "volume: 578.08 mm^3",
                 "weight (an estimate): sterling silver 6.01 g, 14k yellow gold 7.56 g, 18k yellow gold 9.01 g, "
                 "platinum 12.40 g",
                 "warnings: walls under 0.8 mm are too thin to cast or print in metal"};
    c.values = {"date: 1969-07-20", "bodies: earth, mars, venus", "triangle scale: 2 mm/AU", "radius: 8.6 mm",
                "shape mode: normal", "cycle: 0", "parameter: 0"};
    c.commandLine = "trivolute --export ring.stl --date 1969-07-20 --bodies earth,mars,venus --scale 2 "
                    "--radius 8.60000038 --mode normal --cycle 0 --parameter 0";
    c.version = "trivolute 1.0";
    c.mesh = ring.mesh();
    return c;
}

// The most the program puts on a sheet: the longest names, every warning, a long inscription,
// every value at its widest, bodies at one place and at the Sun.
SheetContent longestContent(const TestRingMesh& ring) {
    SheetContent c = typicalContent(ring);
    c.title = "Ring of 31 February 2001 = 3 March 2001";
    c.sky = "31 February 2001 = 3 March 2001, 23:59 UTC+14:00, precise sky · Neptune, Uranus, Saturn";
    c.bodies = {{"Neptune", 29.9, 0.1}, {"Uranus", 29.9, 0.12}, {"Saturn", -9.5, -0.3}};
    c.numbers.push_back("warnings: no triangle: bodies in a line; band touches/crosses the axis; wall under 0.8 mm: "
                        "too thin; a bangle: over 25 mm inside");
    c.numbers.push_back("inscription: \"For ever and a day, from the morning star to the evening star, yours "
                        "always\" (64 characters, 1.2 mm high, engraved 0.3 mm deep)");
    c.numbers.push_back("sizes: ISO 76, US 16, UK/AU Z+5, Japan 38, Switzerland 36");
    c.values = {"date: 2001-02-31",        "bodies: neptune, uranus, saturn", "triangle scale: 19.9999999 mm/AU",
                "radius: 49.9999999 mm",   "shape mode: wave all",           "cycle: 16",
                "parameter: 29.9999999",   "tolerance: 0.005 mm",            "metal: 18k rose gold",
                "inscription: For ever and a day, from the morning star to the evening star, yours always"};
    c.skyNotes = {"sky: precise (VSOP87 through libnova), at 2001-03-03 09:59 UTC (23:59 +14:00), TT - UTC 64.2 s",
                  "positions (AU, heliocentric, mean ecliptic and equinox of B1950.0; x toward longitude 270, y toward 0, "
                  "z north):",
                  "  Neptune  x 29.912345678  y 0.100000000  z -0.123456789",
                  "  Uranus   x 29.912345678  y 0.120000000  z -0.123456789",
                  "  Saturn   x -9.512345678  y -0.300000000  z 0.123456789",
                  "model off by 12.34 mm at Neptune (its corners against the precise sky's, at 19.9999999 mm/AU)"};
    c.commandLine = "trivolute --export ring.stl --date 2001-02-31 --bodies neptune,uranus,saturn --scale "
                    "19.9999999 --radius 49.9999999 --mode wave-all --cycle 16 --parameter 29.9999999 "
                    "--tolerance 0.005 --metal '18k rose gold' --inscription 'For ever and a day, from the "
                    "morning star to the evening star, yours always' --bore comfort";
    c.version = "trivolute 1.0";
    return c;
}

bool overlap(const SheetBox& a, const SheetBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers of a text, in order: "17.19", "54", "6.75", ...
std::vector<std::string> numbersOf(const std::string& text) {
    std::vector<std::string> numbers;
    const std::regex number("[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(it->str());
    return numbers;
}

struct SheetCase {
    const char* name;
    SheetContent (*make)(const TestRingMesh&);
};

class SheetLayout : public ::testing::TestWithParam<SheetCase> {
protected:
    TestRingMesh ring;
    TempConfigDir folder;
};

// The page's blocks lie inside the margins and clear of one another; the names in the plan
// inside it and clear of one another, even for bodies at one place.
TEST_P(SheetLayout, NothingOverlapsOrLeavesThePage) {
    const SheetContent content = GetParam().make(ring);
    std::string pdf, error;
    std::vector<SheetBox> boxes;
    ASSERT_TRUE(RingSheet::render(content, pdf, error, &boxes)) << error;
    const SheetBox* plan = nullptr;
    for (const SheetBox& b : boxes)
        if (b.what == "sky plan") plan = &b;
    ASSERT_NE(plan, nullptr);
    int names = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const SheetBox& a = boxes[i];
        EXPECT_GT(a.width, 0) << a.what;
        EXPECT_GT(a.height, 0) << a.what;
        if (a.level == 0) {
            EXPECT_GE(a.x, RingSheet::margin - 1e-9) << a.what;
            EXPECT_GE(a.y, RingSheet::margin - 1e-9) << a.what;
            EXPECT_LE(a.x + a.width, RingSheet::pageWidth - RingSheet::margin + 1e-9) << a.what;
            EXPECT_LE(a.y + a.height, RingSheet::pageHeight - RingSheet::margin + 1e-9) << a.what;
        } else {
            ++names;
            EXPECT_GE(a.x, plan->x) << a.what;
            EXPECT_GE(a.y, plan->y) << a.what;
            EXPECT_LE(a.x + a.width, plan->x + plan->width) << a.what;
            EXPECT_LE(a.y + a.height, plan->y + plan->height) << a.what;
        }
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[j].level != a.level) continue;
            EXPECT_FALSE(overlap(a, boxes[j])) << a.what << " and " << boxes[j].what;
        }
    }
    EXPECT_EQ(names, 3);
    for (const char* what : {"title", "sky line", "three-quarter view", "top view", "front view", "inside view",
                             "numbers", "values", "command line", "footer"}) {
        bool found = false;
        for (const SheetBox& b : boxes) found |= b.what == what;
        EXPECT_TRUE(found) << what;
    }
}

// One A4 page whose text holds every number of the ring's sheet and of the command line, in
// order, the names and the version.
TEST_P(SheetLayout, OneA4PageWithAllItsText) {
    const SheetContent content = GetParam().make(ring);
    const std::string path = folder.path() + "/ring.pdf";
    std::string error;
    ASSERT_TRUE(writeRingSheet(content, {path, false}, error)) << error;

    const std::string info = run("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;

    const std::string text = run("pdftotext -raw '" + path + "' -");
    std::string numbers;
    for (const std::string& line : content.numbers) numbers += line + "\n";
    for (const std::string& line : content.skyNotes) numbers += line + "\n";
    std::string page = text;
    // Numbers keep their units on their line with a no-break space; pdftotext gives it back.
    for (std::size_t at; (at = page.find("\xc2\xa0")) != std::string::npos;) page.replace(at, 2, " ");
    const std::vector<std::string> expected = numbersOf(numbers), found = numbersOf(page);
    std::size_t next = 0;
    for (const std::string& n : expected) {
        while (next < found.size() && found[next] != n) ++next;
        EXPECT_LT(next, found.size()) << "missing " << n << " in\n" << page;
        ++next;
    }
    for (const SheetBody& b : content.bodies) EXPECT_NE(page.find(b.name), std::string::npos) << b.name;
    EXPECT_NE(page.find(content.version), std::string::npos);
    // The command line comes out whole once its wrapped lines are joined.
    std::string joined;
    for (char c : page) joined += c == '\n' ? ' ' : c;
    std::string flat;
    for (char c : joined) flat += c == ' ' ? std::string() : std::string(1, c);
    std::string command;
    for (char c : content.commandLine) command += c == ' ' ? std::string() : std::string(1, c);
    EXPECT_NE(flat.find(command), std::string::npos) << page;
}

INSTANTIATE_TEST_SUITE_P(Contents, SheetLayout,
                         ::testing::Values(SheetCase{"typical", typicalContent}, SheetCase{"longest", longestContent}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first page, as poppler draws it, shows the ring in the large picture's box: the box's middle
// holds many pixels of the metal's colour, neither the page's white nor the picture's background.
TEST(SheetPage, ShowsTheRingWhereThePictureIs) {
    TestRingMesh ring;
    TempConfigDir folder;
    SheetContent content = typicalContent(ring);
    if (const char* keep = std::getenv("TRIVOLUTE_KEEP_SHEET")) {
        std::string e;
        writeRingSheet(longestContent(ring), {keep, true}, e);
    }
    content.metal = "18k yellow gold";
    std::string pdf, error;
    std::vector<SheetBox> boxes;
    ASSERT_TRUE(RingSheet::render(content, pdf, error, &boxes)) << error;
    const std::string path = folder.path() + "/ring.pdf";
    std::ofstream(path, std::ios::binary) << pdf;
    const int dpi = 36;
    const std::string ppm = folder.path() + "/page.ppm";
    run("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + path + "' '" + folder.path() + "/page'");
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    ASSERT_EQ(magic, "P6");
    EXPECT_EQ(width, int(std::lround(RingSheet::pageWidth * dpi / 72)));
    EXPECT_EQ(height, int(std::lround(RingSheet::pageHeight * dpi / 72)));
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    ASSERT_TRUE(in);

    for (const SheetBox& b : boxes) {
        if (b.what != "three-quarter view" && b.what != "values") continue;
        int gold = 0;
        for (int y = int(b.y * dpi / 72); y < int((b.y + b.height) * dpi / 72); ++y)
            for (int x = int(b.x * dpi / 72); x < int((b.x + b.width) * dpi / 72); ++x) {
                const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
                gold += p[0] > 120 && p[0] - p[2] > 50;
            }
        if (b.what == "three-quarter view")
            EXPECT_GT(gold, 200) << "the ring in its box";
        else
            EXPECT_EQ(gold, 0) << "text is ink, not gold";
    }
}

// A file already there stays unless asked to be replaced; a missing folder is named; nothing half
// written is left either way.
TEST(SheetFiles, WrittenWholeAndNeverOverAFileUnlessAsked) {
    TestRingMesh ring;
    TempConfigDir folder;
    const SheetContent content = typicalContent(ring);
    const std::string sheet = folder.path() + "/ring.pdf", picture = folder.path() + "/ring.png";
    std::ofstream(sheet) << "keep";
    std::ofstream(picture) << "keep";
    std::string error;
    EXPECT_FALSE(writeRingSheet(content, {sheet, false}, error));
    EXPECT_EQ(error, sheet + ": the file exists");
    EXPECT_FALSE(writeRingPicture(content.mesh, "sterling silver", PictureView::top, 64, 48, {picture, false}, error));
    EXPECT_EQ(error, picture + ": the file exists");
    EXPECT_EQ(readFile(sheet), "keep");
    EXPECT_EQ(readFile(picture), "keep");

    EXPECT_FALSE(writeRingSheet(content, {folder.path() + "/none/ring.pdf", true}, error));
    EXPECT_EQ(error, folder.path() + "/none/: no such folder");
    EXPECT_FALSE(writeRingPicture(PictureMesh(), "sterling silver", PictureView::top, 64, 48,
                                  {folder.path() + "/empty.png", true}, error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_EQ(listDirectory(folder.path()), (std::vector<std::string>{"ring.pdf", "ring.png"}));

    ASSERT_TRUE(writeRingSheet(content, {sheet, true}, error)) << error;
    EXPECT_EQ(readFile(sheet).substr(0, 5), "%PDF-");
    ASSERT_TRUE(writeRingPicture(content.mesh, "sterling silver", PictureView::top, 64, 48, {picture, true}, error))
        << error;
    EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
    EXPECT_EQ(listDirectory(folder.path()), (std::vector<std::string>{"ring.pdf", "ring.png"}));
}

}  // namespace
