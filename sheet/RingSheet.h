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

#include "sheet/ShowEntry.h"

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
