#pragma once
// A picture of the ring as a customer would see it, drawn without a window or an X server: Mesa's
// off-screen renderer (OSMesa, llvmpipe) on a thread of its own, so the caller's GL context, if it
// has one, is left alone. The solid is lit as polished metal: normals shared across smooth edges
// and split at creases, a studio of soft boxes reflected in it, key, fill and rim highlights, a
// soft shadow on the ground, supersampled. The same mesh, metal, view and size give the same pixels.
//
// Links OSMesa and the kit's GL-free part only (no freeglut, no X11, no libGL).

#include <string>
#include <vector>

#include "kit/ofVec3f.h"
#include "views/PictureOptions.h"

// How a metal looks: its reflectance at normal incidence (linear RGB) and how blurred its
// reflections are.
struct MetalLook {
    const char* name;  // as the sheet writes it: "sterling silver"
    float reflectance[3];
    float roughness;  // 0 mirror to 1 matte
};

// Where the picture is taken from, in the mesh's millimetres: a perspective camera when
// fieldOfView (vertical, degrees) is above 0, else an orthographic one showing halfHeight
// millimetres above and below the target. Screen x is (target - eye) x up to the right.
struct PictureCamera {
    ofVec3f eye, target, up;
    double fieldOfView = 0;
    double halfHeight = 0;
    double nearPlane = 0, farPlane = 0;
};

// Rows top first; rgb holds 3 bytes a pixel; coverage one byte a pixel, 255 where the ring covers
// the pixel wholly, 0 where only the background or shadow shows.
struct PictureImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> coverage;
};

class RingPicture {
public:
    static constexpr int metalCount = 11;
    // Sterling silver, yellow, white and rose gold, platinum, palladium, titanium, stainless
    // steel, bronze; then resin and plastic.
    static const MetalLook metals[metalCount];
    // The look of a material by name ("sterling silver", "14k yellow gold", "18k rose gold",
    // "platinum 950", "plastic (PLA)", ...): matched by the words silver, platinum, palladium,
    // titanium, steel, bronze, resin, plastic, then white, rose and gold; nullptr for none of them.
    static const MetalLook* metalNamed(const std::string& name);
    // The same, sterling silver for a name that is none of them (or empty).
    static const MetalLook& metalOrSilver(const std::string& name) {
        const MetalLook* look = metalNamed(name);
        return look ? *look : metals[0];
    }

    // The camera of a view that frames the mesh's vertices in a picture of this aspect (width /
    // height): three-quarter looks down at 35 degrees from the front right; top looks down the
    // axis; front looks level along -z; inside looks down the axis into the bore from as high above the
    // band as the bore is wide, +z at the top (where an inscription starts, so it reads upright).
    static PictureCamera camera(PictureView view, const PictureMesh& mesh, double aspect);

    // Draws the mesh. False (error says why: no mesh, a size out of range, no off-screen context)
    // leaves the image empty.
    static bool render(const PictureMesh& mesh, const MetalLook& metal, PictureView view, int width,
                       int height, PictureImage& image, std::string& error);

    // The image as PNG bytes (8-bit RGB, no time or text chunks, so equal pixels give equal bytes).
    static std::string encodePng(const PictureImage& image);
};
