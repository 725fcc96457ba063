// Draws a binary STL file, as a slicer's preview would, into a PPM picture: the facets with the
// file's own normals under one light, seen from above at an angle, framed by the mesh's bounds;
// or, with --inside, the inside of the band as one holding the ring looks into it: from inside
// the band, across the axis, at the wall that faces angle DEG, up the bed's normal, under a light
// raking down across it. The file lies as it is printed, its axis z and the bed z = 0; it is
// drawn turned so that the file's +z is up on the screen (the drawing's y): its (x, y, z) drawn at
// (x, z, -y), which for a ring on its lower face is the design's frame, and DEG is the angle about
// the file's axis from -y (the design's +z) toward +x.
// Reads the file only through the test set-up's STL reader, so the picture shows what the file
// holds, not what the program meant. Needs a display (run it under scripts/xvfb.sh).
//
//   trivolute_stl_picture RING.stl PICTURE.ppm [WIDTH HEIGHT] [--inside DEG]

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/MeshFiles.h"
#include "tests/support/ofStandaloneWindow.h"

int main(int argc, char** argv) {
    bool inside = false;
    double insideAngle = 0;
    if (argc >= 5 && std::string(argv[argc - 2]) == "--inside") {
        inside = true;
        insideAngle = std::atof(argv[argc - 1]) * 3.14159265358979323846 / 180.0;
        argc -= 2;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s RING.stl PICTURE.ppm [WIDTH HEIGHT] [--inside DEG]\n", argv[0]);
        return 2;
    }
    StlFile stl;
    if (!readStl(argv[1], stl) || stl.triangles.empty()) {
        std::fprintf(stderr, "%s: not a binary STL with facets\n", argv[1]);
        return 1;
    }
    const int w = argc == 5 ? std::atoi(argv[3]) : 640, h = argc == 5 ? std::atoi(argv[4]) : 400;
    // The bed's normal up the screen: a turn, so the facets keep their winding.
    for (StlTriangle& t : stl.triangles) {
        t.normal = {t.normal[0], t.normal[2], -t.normal[1]};
        for (auto& c : t.corners) c = {c[0], c[2], -c[1]};
    }

    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const StlTriangle& t : stl.triangles) {
        for (const auto& c : t.corners) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
    }
    const double centre[3] = {(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, (lo[2] + hi[2]) / 2.0};
    double radius = 0;
    for (int k = 0; k < 3; ++k) radius = std::max(radius, (hi[k] - lo[k]) / 2.0);

    ofStandaloneWindow window(w, h, "stl picture");
    glViewport(0, 0, w, h);
    glClearColor(0.16f, 0.17f, 0.19f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (inside) {
        // The eye inside the bore, three quarters of the way from the axis to the wall behind
        // it: the faces between are the band's outside and the near wall's bore, turned away
        // and not drawn.
        double r = 1e30;
        for (const StlTriangle& t : stl.triangles) {
            for (const auto& c : t.corners) r = std::min(r, std::hypot(c[0] - centre[0], c[2] - centre[2]));
        }
        const double dx = std::sin(insideAngle), dz = std::cos(insideAngle);
        gluPerspective(50.0, static_cast<double>(w) / h, r * 0.05, r * 4.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(centre[0] - 0.75 * r * dx, centre[1], centre[2] - 0.75 * r * dz, centre[0] + r * dx,
                  centre[1], centre[2] + r * dz, 0, 1, 0);
    } else {
        gluPerspective(24.0, static_cast<double>(w) / h, radius * 0.5, radius * 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The ring's axis, the file's z, is up the screen: look down on it at 30 degrees.
        const double distance = radius * 4.2, tilt = 30.0 * 3.14159265358979323846 / 180.0;
        gluLookAt(centre[0], centre[1] + distance * std::sin(tilt), centre[2] + distance * std::cos(tilt),
                  centre[0], centre[1], centre[2], 0, 1, 0);
    }

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The outside view's light is fixed to the scene; the inside view's to the eye: from above
    // and a little to the left, grazing the bore so the letters' walls catch it or fall in shade.
    const GLfloat outside[4] = {-0.8f, 0.6f, 0.5f, 0.0f}, raking[4] = {-0.6f, 0.7f, 0.4f, 0.0f};
    const GLfloat white[4] = {0.85f, 0.85f, 0.85f, 1.0f}, ambient[4] = {0.25f, 0.25f, 0.27f, 1.0f};
    glPushMatrix();
    if (inside) glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, inside ? raking : outside);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Sterling silver, roughly.
    const GLfloat metal[4] = {0.80f, 0.81f, 0.84f, 1.0f}, shine[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, metal);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 40.0f);
    // Only the outward faces: a facet turned inward would show as a hole.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    // Inside, the facets darken with their distance from the axis beyond the bore's least
    // radius, 40 % at half a millimetre: what is cut in reads even where the light falls flat.
    double boreRadius = 1e30;
    if (inside) {
        for (const StlTriangle& t : stl.triangles) {
            for (const auto& c : t.corners)
                boreRadius = std::min(boreRadius, std::hypot(c[0] - centre[0], c[2] - centre[2]));
        }
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    }
    glBegin(GL_TRIANGLES);
    for (const StlTriangle& t : stl.triangles) {
        if (inside) {
            double x = 0, z = 0;
            for (const auto& c : t.corners)
                x += c[0] / 3.0 - centre[0] / 3.0, z += c[2] / 3.0 - centre[2] / 3.0;
            const double depth = std::min(1.0, std::max(0.0, (std::hypot(x, z) - boreRadius) / 0.5));
            const float shade = static_cast<float>(1.0 - 0.4 * depth);
            glColor4f(metal[0] * shade, metal[1] * shade, metal[2] * shade, 1.0f);
        }
        glNormal3f(t.normal[0], t.normal[1], t.normal[2]);
        for (const auto& c : t.corners) glVertex3f(c[0], c[1], c[2]);
    }
    glEnd();
    glFinish();

    const std::vector<unsigned char> pixels = window.readPixels(true);
    std::ofstream out(argv[2], std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return out ? 0 : 1;
}
