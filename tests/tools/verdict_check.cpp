// The verdict tried as a jeweller would: rings of many designs (five sets of bodies, ISO 48, 54
// and 62, scales 1 to 5, every shape mode calm and steep, the three bores) built as the command
// line builds them; for those the verdict calls ready for a process, the wall is checked
// against the process's minimum, CGAL's self-intersection test looks for facets that cross, and
// the ones ready for "printed in plastic" are written to OUT_DIR for a slicer
// (scripts/verdict-check.sh slices them with PrusaSlicer's default profile).
//
//   trivolute_verdict_check OUT_DIR

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <cstdio>
#include <cmath>
#include <fstream>
#include "design/RingPipeline.h"
#include "ring/RingLaying.h"
#include "ring/RingStl.h"
#include "ring/RingVerdict.h"
typedef CGAL::Exact_predicates_inexact_constructions_kernel K;
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trivolute_verdict_check OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    int designs = 0, ready[4] = {0, 0, 0, 0}, crossedReady = 0, refusedCrossing = 0, files = 0, thinReady = 0;
    const int bodySets[][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {1, 3, 4}, {3, 4, 2}};
    for (auto& bs : bodySets) for (int size : {48, 54, 62}) for (float scale : {1.f, 2.f, 3.f, 4.f, 5.f})
    for (int mode = 0; mode < 5; ++mode) for (int cp : {0, 1}) for (int bore = 0; bore < 3; ++bore) {
        RingDesign d = RingDesign::defaults();
        d.year = 1969; d.month = 7; d.day = 20;
        for (int k = 0; k < 3; ++k) d.bodies[k] = bs[k];
        d.scale = scale; d.shapeMode = mode; d.cycle = cp ? 8 : 3; d.parameter = cp ? 5 : 2; d.bore = bore;
        RingTriangle tri = RingPipeline::triangle(d, RingPipeline::positions(d));
        d.radius = static_cast<float>(RingPipeline::radiusForInnerDiameter(d, tri, size / M_PI));
        if (!(d.radius >= 0 && d.radius <= 50)) continue;
        d.process = 0;
        RingBuild b = RingPipeline::build(d);
        ++designs;
        if (b.crosses) ++refusedCrossing;
        if (b.verdict.empty()) continue;
        bool any = false;
        for (int p = 0; p < MakingProcesses::count(); ++p) {
            VerdictFacts f = b.facts;
            f.process = &MakingProcesses::table()[p];
            RingDesign dp = d; dp.process = p;
            f.metal = &RingPipeline::materialOf(dp);
            if (!RingVerdict::problems(f).empty()) continue;
            ++ready[p];
            any = true;
            if (b.wall.thickness < MakingProcesses::table()[p].thinnestWall) ++thinReady;
            if (p == 3) {
                // As every export lays it.
                std::ofstream(out + "/ready-" + std::to_string(files++) + ".stl", std::ios::binary)
                    << RingStl::bytes(RingLaying::laid(b.solid));
            }
        }
        if (any) {
            CGAL::Surface_mesh<K::Point_3> m; std::vector<CGAL::Surface_mesh<K::Point_3>::Vertex_index> vi;
            for (auto& v : b.solid.vertices) vi.push_back(m.add_vertex(K::Point_3(v.x, v.y, v.z)));
            for (auto& f : b.solid.triangles) m.add_face(vi[f[0]], vi[f[1]], vi[f[2]]);
            if (CGAL::Polygon_mesh_processing::does_self_intersect(m)) ++crossedReady;
        }
    }
    std::printf("designs judged %d; ready: cast %d, metal-print %d, resin-print %d, plastic-print %d; "
                "ready with a wall under its process's minimum: %d; ready that CGAL finds crossing: %d; "
                "refused as crossing: %d\n",
                designs, ready[0], ready[1], ready[2], ready[3], thinReady, crossedReady, refusedCrossing);
    return thinReady == 0 && crossedReady == 0 ? 0 : 1;
}
