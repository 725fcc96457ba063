#pragma once
// What the picture and the sheet show of a built ring, and the library that draws them. The
// sheet's content is made here from the pipeline's build: the date and the bodies, their places,
// the command line's sheet of numbers line for line (so the page says what --info says), the
// design's values as the table names them and the command that makes the ring again. The
// drawing itself is in the loadable library trivolute_show (OSMesa, cairo, pango), opened on the
// first picture or sheet a process makes, never for an export.

#include <string>
#include <vector>

#include "design/RingPipeline.h"
#include "sheet/ShowEntry.h"

class RingShowing {
public:
    // The material the picture shows: the design's "metal:" as the sheet names it.
    static std::string metalOf(const RingDesign& design);

    // The sheet of a build, with the command line's sheet of it and of its sky (their lines are
    // the page's numbers and sky notes: what --info prints) and the program's version; its mesh
    // borrows build.solid, which must outlive it.
    static SheetContent sheetContent(const RingBuild& build, const std::string& numbers, const std::string& sky,
                                     const std::string& version);
    // "date: 1969-07-20", "bodies: earth, mars, venus", "triangle scale: 2 mm/AU", ...: every
    // value of the table that makes the ring, as its option takes it, with its unit.
    static std::vector<std::string> designValues(const RingDesign& design);
    // "trivolute --export ring.stl --date 1969-07-20 --bodies earth,mars,venus --scale 2 ...":
    // every option of the design's values, each number in the shortest decimal that reads back
    // as the value the design holds.
    static std::string remakeCommand(const RingDesign& design);
    // The design's day as --date takes it: a day past the month's end is the day it rolls over
    // to, which the positions are computed for.
    static std::string isoDate(const RingDesign& design);

    // The loaded library's entry points, or nullptr with error saying why it could not be
    // loaded. Looked for beside the program (the build tree), then in ../lib/trivolute/ (an
    // install); loaded once per process.
    struct Library {
        WriteRingPictureEntry writePicture = nullptr;
        WriteRingSheetEntry writeSheet = nullptr;
    };
    static const Library* library(std::string& error);
    static constexpr const char* libraryFile = "libtrivolute_show.so";
};
