// What the sheet shows of a built ring: the command it prints makes the same design again when
// the command line reads it back (every value to the bit), its values as the table names them,
// and its numbers the lines of --info. Runs without a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RingShowing.h"
#include "design/RingPipeline.h"
#include "sheet/RingSheet.h"

namespace {

// The words of a command as a shell splits it: spaces between words, '...' quoting, '\'' a quote.
std::vector<std::string> shellWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            if (c == '\'') quoted = false;
            else word += c;
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

RingDesign designOf(int year, int month, int day, std::vector<int> bodies, float scale, float radius, int mode,
                    int cycle, float parameter) {
    RingDesign d = RingDesign::defaults();
    d.year = year, d.month = month, d.day = day;
    for (int k = 0; k < 3; ++k) d.bodies[k] = bodies[k];
    d.scale = scale, d.radius = radius, d.shapeMode = mode, d.cycle = cycle, d.parameter = parameter;
    return d;
}

// The design the command line makes of the command's words, from the defaults.
RingDesign remade(const std::string& command) {
    std::vector<std::string> words = shellWords(command);
    EXPECT_EQ(words.at(0), "trivolute");
    words.erase(words.begin());
    CommandLine line;
    EXPECT_TRUE(line.parse(words)) << line.error();
    EXPECT_EQ(line.action(), CommandLine::Action::Export);
    RingDesign design;
    EXPECT_TRUE(line.designFrom(RingDesign::defaults(), design)) << line.error();
    return design;
}

TEST(RingShowing, TheCommandMakesTheSameDesignAgain) {
    RingDesign inscribed = designOf(1969, 7, 20, {3, 4, 2}, 2, 8.724113f, 1, 3, 2);
    inscribed.inscription = "For Ana, it's \"always\"";
    inscribed.inscriptionHeight = 1.25f;
    inscribed.inscriptionDepth = 0.3f;
    inscribed.inscriptionAngle = -90.5f;
    RingDesign fine = RingDesign::defaults();
    fine.tolerance = 0.0012345;
    const RingDesign designs[] = {
        RingDesign::defaults(),
        designOf(1969, 7, 20, {3, 4, 2}, 2, 8.724113f, 1, 3, 2),
        // The ends of every range, and floats with no short decimal of their own.
        designOf(1900, 1, 1, {0, 8, 5}, 0.2f, 50, 4, 16, 30),
        designOf(2030, 12, 31, {1, 7, 6}, 19.99999f, 0.1f, 2, 0, 0),
        designOf(2000, 2, 29, {8, 0, 1}, 1.0f / 3, 3.14159265f, 3, 1, 7),
        inscribed,
        fine,
    };
    for (const RingDesign& design : designs) {
        const std::string command = RingShowing::remakeCommand(design);
        SCOPED_TRACE(command);
        EXPECT_EQ(command.rfind("trivolute --export ring.stl --date ", 0), 0u);
        EXPECT_TRUE(remade(command) == design);
    }
}

// A day past the month's end is given as the day it rolls over to: the same positions, the same ring.
TEST(RingShowing, ADayPastTheMonthsEndIsGivenAsTheDayItIs) {
    const RingDesign design = designOf(2001, 2, 31, {3, 4, 2}, 10, 20, 0, 3, 3);
    const std::string command = RingShowing::remakeCommand(design);
    EXPECT_NE(command.find("--date 2001-03-03 "), std::string::npos) << command;
    const RingDesign again = remade(command);
    const BodyPositions a = RingPipeline::positions(design), b = RingPipeline::positions(again);
    for (int row = 0; row < PlanetTriangle::bodyRowCount; ++row)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(a.rows[row][c], b.rows[row][c]) << row;
    EXPECT_EQ(RingPipeline::build(design).solid.vertices, RingPipeline::build(again).solid.vertices);
}

TEST(RingShowing, ValuesAsTheTableNamesThem) {
    const RingDesign design = designOf(1969, 7, 20, {3, 4, 2}, 2, 8.724113f, 1, 3, 2);
    const std::vector<std::string> expected = {"date: 1969-07-20",    "bodies: earth, mars, venus",
                                               "sky: model",          "time: 00:00",
                                               "zone: UTC",           "triangle scale: 2 mm/AU",
                                               "radius: 8.724113 mm",
                                               "shape mode: wave-all", "cycle: 3",
                                               "parameter: 2 mm",     "tolerance: 0.005 mm"};
    EXPECT_EQ(RingShowing::designValues(design), expected);
}

// The sheet's numbers are --info's lines; its bodies the triangle's corners in their winding order,
// at their places; its mesh the solid that is exported.
TEST(RingShowing, SheetContentOfABuild) {
    const RingBuild build = RingPipeline::build(designOf(1969, 7, 20, {3, 4, 2}, 2, 8.724113f, 1, 3, 2));
    const SheetContent content = RingShowing::sheetContent(build, CommandLine::sheet(build), CommandLine::skySheet(build),
                                                                   CommandLine::version());
    EXPECT_EQ(content.title, "Ring of 20 July 1969");
    EXPECT_EQ(content.sky, "20 July 1969, 00:00 UTC, model sky · Earth, Mars, Venus");
    std::string lines, sky;
    for (const std::string& line : content.numbers) lines += line + "\n";
    for (const std::string& line : content.skyNotes) sky += line + "\n";
    EXPECT_EQ(lines + sky, CommandLine::sheet(build) + CommandLine::skySheet(build));
    ASSERT_EQ(content.bodies.size(), 3u);
    const char* const names[] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
    for (int k = 0; k < 3; ++k) {
        const int body = build.triangle.order[k];
        EXPECT_EQ(content.bodies[k].name, names[body]);
        EXPECT_EQ(content.bodies[k].x, build.positions.rows[body][0]);
        EXPECT_EQ(content.bodies[k].y, build.positions.rows[body][1]);
    }
    EXPECT_EQ(content.mesh.vertices, build.solid.vertices.data());
    EXPECT_EQ(content.mesh.triangleCount, build.solid.triangles.size());
    EXPECT_EQ(content.version, "trivolute 1.0");
    EXPECT_EQ(content.metal, "sterling silver");
}

// At the ends of what the sliders allow, rings that can be made (and one whose inscription is
// refused, for the longest numbers) get sheets whose blocks lie inside the page and clear of one
// another, the names inside the plan.
TEST(RingShowing, SheetsOfTheSlidersExtremesFitTheirPage) {
    RingDesign inscribed = designOf(2030, 12, 31, {0, 1, 2}, 20, 50, 2, 16, 30);
    inscribed.inscription = std::string(40, 'W');
    const RingDesign designs[] = {
        designOf(1900, 1, 1, {0, 1, 2}, 20, 50, 2, 16, 30),  // a bangle, twisted at its most
        designOf(2030, 12, 31, {1, 2, 3}, 0.2f, 5, 0, 0, 0),  // the smallest triangle, close in
        designOf(2000, 1, 1, {3, 1, 2}, 20, 50, 3, 16, 10),  // "sun" with sixteen lobes
        designOf(2001, 2, 31, {5, 6, 7}, 0.2f, 50, 1, 16, 30),
        inscribed,
    };
    for (const RingDesign& design : designs) {
        const RingBuild build = RingPipeline::build(design);
        if (build.refusal.rfind("inscription: ", 0) != 0 && !build.refusal.empty()) {
            ADD_FAILURE() << "refused: " << build.refusal << ": " << RingShowing::remakeCommand(design);
            continue;
        }
        SCOPED_TRACE(RingShowing::remakeCommand(design));
        const SheetContent content = RingShowing::sheetContent(build, CommandLine::sheet(build),
                                                               CommandLine::skySheet(build), CommandLine::version());
        std::string pdf, error;
        std::vector<SheetBox> boxes;
        ASSERT_TRUE(RingSheet::render(content, pdf, error, &boxes)) << error;
        const SheetBox* plan = nullptr;
        for (const SheetBox& b : boxes)
            if (b.what == "sky plan") plan = &b;
        ASSERT_NE(plan, nullptr);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const SheetBox& a = boxes[i];
            const double left = a.level == 0 ? RingSheet::margin : plan->x,
                         top = a.level == 0 ? RingSheet::margin : plan->y,
                         right = a.level == 0 ? RingSheet::pageWidth - RingSheet::margin : plan->x + plan->width,
                         bottom = a.level == 0 ? RingSheet::pageHeight - RingSheet::margin : plan->y + plan->height;
            EXPECT_GE(a.x, left - 1e-9) << a.what;
            EXPECT_GE(a.y, top - 1e-9) << a.what;
            EXPECT_LE(a.x + a.width, right + 1e-9) << a.what;
            EXPECT_LE(a.y + a.height, bottom + 1e-9) << a.what;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const SheetBox& b = boxes[j];
                if (a.level != b.level) continue;
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                    << a.what << " and " << b.what;
            }
        }
    }
}

}  // namespace
