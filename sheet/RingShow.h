#pragma once
// The two files that show a ring, written whole or not at all (through AtomicFileWriter): its
// picture as PNG and its product sheet as PDF. The program reaches them through the loadable
// library trivolute_show (sheet/ShowModule.cpp, its two C entry points below), so that a process
// that only exports never loads OSMesa, cairo or pango.

#include <string>

#include "sheet/RingSheet.h"
#include "views/RingPicture.h"

// Where a file goes: replace says whether a file already at path may be replaced.
struct ShowTarget {
    std::string path;
    bool replace = false;
};

// metal is the metal's name ("18k rose gold"; sterling silver when none matches).
// True when the file is in place; otherwise error says why in one line ("ring.png: the file
// exists", "out/: no such folder", a picture that cannot be drawn) and nothing was written.
bool writeRingPicture(const PictureMesh& mesh, const std::string& metal, PictureView view, int width, int height,
                      const ShowTarget& target, std::string& error);
bool writeRingSheet(const SheetContent& content, const ShowTarget& target, std::string& error);

// The loadable library's entry points, by these names (dlsym), with these types.
extern "C" {
bool trivoluteWriteRingPicture(const PictureMesh& mesh, const std::string& metal, PictureView view, int width,
                               int height, const ShowTarget& target, std::string& error);
bool trivoluteWriteRingSheet(const SheetContent& content, const ShowTarget& target, std::string& error);
}
using WriteRingPictureEntry = decltype(&trivoluteWriteRingPicture);
using WriteRingSheetEntry = decltype(&trivoluteWriteRingSheet);
