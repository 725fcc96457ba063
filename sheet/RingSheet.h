#pragma once
// The ring's product sheet: one A4 page of PDF, vector text and lines (cairo and pango, DejaVu
// Sans), for showing a ring to a customer, a caster or a friend: the ring drawn large in three
// quarters and small from the top, the front and inside; the sky of its date, the three bodies in
// plan with their triangle; its numbers; the design's values and the command line that makes it
// again; the program's version. The page is laid out from what it holds: every block is measured
// before it is placed, so none overlaps another or runs off the page, whatever the values.
//
// Takes its content as text and numbers made elsewhere (the command line's sheet, the parameter
// table's values), so it links no ring computation, no panel and no window.

#include <string>
#include <vector>

#include "views/RingPicture.h"

// A body of the plan: its name and place in the ecliptic plane, astronomical units, x towards
// the vernal equinox, y a quarter turn on (seen from the north ecliptic pole).
struct SheetBody {
    std::string name;
    double x = 0, y = 0;
};

struct SheetContent {
    std::string title;                   // "Ring of 20 July 1969"
    std::string sky;                     // "20 July 1969 · Earth, Mars, Venus"
    std::vector<SheetBody> bodies;       // the three, in the triangle's order
    std::vector<std::string> numbers;    // the ring's sheet, a line each (as --info prints it)
    std::vector<std::string> values;     // the design's values, "label: value" each
    std::string commandLine;             // the command that makes this ring again
    std::string version;                 // "trivolute 1.0"
    PictureMesh mesh;                    // the solid as exported
    std::string metal;                   // the chosen metal, "18k rose gold"; sterling silver when none
};

// A placed block of the page, in PDF points from the top left. Level 0 blocks share the page and
// must not overlap; level 1 blocks lie inside the plan and must not overlap one another.
struct SheetBox {
    std::string what;
    double x = 0, y = 0, width = 0, height = 0;
    int level = 0;
};

class RingSheet {
public:
    static constexpr double pageWidth = 595.2756;   // A4, 210 mm in points
    static constexpr double pageHeight = 841.8898;  // 297 mm
    static constexpr double margin = 42.0;

    // The page as PDF bytes. False (error says why: the ring could not be drawn, or the content
    // does not fit on one page at the smallest type) leaves pdf empty. boxes, when given, receive
    // every block as placed.
    static bool render(const SheetContent& content, std::string& pdf, std::string& error,
                       std::vector<SheetBox>* boxes = nullptr);
};
