#include "ring/MakingProcess.h"

namespace {

// Sources, for each process:
// - cast in metal (lost wax from a printed pattern): walls at least 0.8 mm after finishing,
//   silver 0.8-1.0 and gold 1.0-1.2 mm in casting houses' design guides; polishing takes
//   0.1-0.25 mm. Engraved letters: strokes at least about 0.3 mm wide, 0.2-0.4 mm deep, to
//   survive casting and polishing (the same guides).
// - printed in metal (stainless steel, binder jet or laser): print services' design rules give
//   a 1.0 mm least wall (2 mm recommended) and engraved detail of about 0.5 mm, 0.5 mm deep.
// - printed in resin (SLA): about 1.0 mm walls for a ring that is worn (services' rules; thin
//   features print to 0.3 mm but do not last), engraved detail 0.3 mm wide, 0.3 mm deep.
// - printed in plastic (FDM with a 0.4 mm nozzle): walls of two lines, 0.8-1.0 mm (slicer and
//   service guides); an engraved stroke narrower than a line, about 0.45 mm, is not laid, and
//   one under two layers (0.4 mm at 0.2 mm layers) deep hardly shows. The ring stands on the
//   bed as its file lies (RingLaying), with no supports in the slicer's default profile: its
//   first layer must hold at least one line of the nozzle, 0.45 mm wide (PrusaSlicer's default
//   extrusion width for a 0.4 mm nozzle). PrusaSlicer 2.5's default profile lays nothing at all
//   for a ring whose first layer is 0.17 mm wide or less ("no extrusions in the first layer")
//   and slices one of 0.18 mm (rings of radius 8, 10 and 20 mm), which would stand on an edge.
// Resin and metal printers build a ring on supports, and a cast ring's pattern is printed on
// supports too: no face of it rests on the bed, and the bed sets no rule.
const MakingProcess processes[] = {
    {"cast in metal", "cast", 0.8, 0.3, 0.2, false, 0, 0},
    {"printed in metal", "metal-print", 1.0, 0.5, 0.5, true, 9, 0},
    {"printed in resin", "resin-print", 1.0, 0.3, 0.3, true, 11, 0},
    {"printed in plastic", "plastic-print", 0.8, 0.45, 0.4, true, 12, 0.45},
};

}  // namespace

const MakingProcess* MakingProcesses::table() { return processes; }

int MakingProcesses::count() { return static_cast<int>(sizeof processes / sizeof processes[0]); }

int MakingProcesses::byOption(const std::string& option) {
    for (int p = 0; p < count(); ++p)
        if (option == processes[p].option) return p;
    return -1;
}
