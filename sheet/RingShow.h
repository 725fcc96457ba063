#pragma once
// The two files that show a ring, written whole or not at all (through AtomicFileWriter): its
// picture as PNG and its product sheet as PDF. The program reaches them through the loadable
// library trivolute_show (sheet/ShowModule.cpp, the entry points of sheet/ShowEntry.h), so that a
// process that only exports never loads OSMesa, cairo or pango.

#include <string>

#include "sheet/RingSheet.h"
#include "sheet/ShowEntry.h"
#include "views/RingPicture.h"

// metal is the metal's name ("18k rose gold"; sterling silver when none matches). True when the
// file is in place; otherwise error says why in one line ("ring.png: the file exists", "out/: no
// such folder", a picture that cannot be drawn) and nothing was written.
bool writeRingPicture(const PictureMesh& mesh, const std::string& metal, PictureView view, int width, int height,
                      const ShowTarget& target, std::string& error);
bool writeRingSheet(const SheetContent& content, const ShowTarget& target, std::string& error);
