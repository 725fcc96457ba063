#pragma once
// What the program hands the picture and sheet library (trivolute_show): the sheet's content,
// where a file goes, and the types of the library's two entry points. Plain data only, so that
// the program, which links no GL, includes it and loads the library only when it draws.

#include <string>
#include <vector>

#include "views/PictureOptions.h"

// A body of the plan: its name and its place in the ecliptic plane, astronomical units, as the
// program's positions give x and y (drawn x to the right, y up: seen from the north ecliptic pole).
struct SheetBody {
    std::string name;
    double x = 0, y = 0;
};

struct SheetContent {
    std::string title;                   // "Ring of 20 July 1969"
    std::string sky;                     // "20 July 1969 · Earth, Mars, Venus"
    std::vector<SheetBody> bodies;       // the three, in the triangle's order
    std::vector<std::string> numbers;    // the ring's sheet, a line each (as --info prints it)
    std::vector<std::string> skyNotes;   // the sky's lines of --info: the moment, the positions
    std::vector<std::string> values;     // the design's values, "label: value" each
    std::string commandLine;             // the command that makes this ring again
    std::string version;                 // "trivolute 1.0"
    PictureMesh mesh;                    // the solid as exported
    std::string metal;                   // the chosen metal, "18k rose gold"; sterling silver when none
};

// Where a file goes: replace says whether a file already at path may be replaced.
struct ShowTarget {
    std::string path;
    bool replace = false;
};

// The library's entry points (dlsym by these names), as RingShow's writeRingPicture and
// writeRingSheet: metal is the metal's name; true when the file is in place, otherwise error says
// why in one line and nothing was written.
constexpr const char* writeRingPictureSymbol = "trivoluteWriteRingPicture";
constexpr const char* writeRingSheetSymbol = "trivoluteWriteRingSheet";
using WriteRingPictureEntry = bool (*)(const PictureMesh& mesh, const std::string& metal, PictureView view, int width,
                                       int height, const ShowTarget& target, std::string& error);
using WriteRingSheetEntry = bool (*)(const SheetContent& content, const ShowTarget& target, std::string& error);
