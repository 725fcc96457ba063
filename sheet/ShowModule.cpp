// The loadable library's entry points: the program opens it (dlopen) for --render, --sheet and
// the window's sheet key only.

#include "sheet/RingShow.h"
#include "sheet/ShowEntry.h"

extern "C" {

// C linkage keeps the name unmangled, so dlsym finds it; it must stay spelled as
// writeRingPictureSymbol in sheet/ShowEntry.h, which the compiler does not check. Default
// visibility exports it even from a build that hides symbols.
__attribute__((visibility("default"))) bool trivoluteWriteRingPicture(const PictureMesh& mesh, const std::string& metal,
                                                                       PictureView view, int width, int height,
                                                                       const ShowTarget& target, std::string& error) {
    return writeRingPicture(mesh, metal, view, width, height, target, error);
}

__attribute__((visibility("default"))) bool trivoluteWriteRingSheet(const SheetContent& content,
                                                                     const ShowTarget& target, std::string& error) {
    return writeRingSheet(content, target, error);
}
}

// dlsym returns an untyped pointer, so a changed parameter list would go unnoticed at the call;
// here it stops the build instead.
static_assert(std::is_same<decltype(&trivoluteWriteRingPicture), WriteRingPictureEntry>::value,
              "the picture's entry point has the type the program calls it by");
static_assert(std::is_same<decltype(&trivoluteWriteRingSheet), WriteRingSheetEntry>::value,
              "the sheet's entry point has the type the program calls it by");
