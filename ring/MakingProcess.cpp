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
//   one under two layers (0.4 mm at 0.2 mm layers) deep hardly shows.
const MakingProcess processes[] = {
    {"cast in metal", "cast", 0.8, 0.3, 0.2, false, 0},
    {"printed in metal", "metal-print", 1.0, 0.5, 0.5, true, 9},
    {"printed in resin", "resin-print", 1.0, 0.3, 0.3, true, 11},
    {"printed in plastic", "plastic-print", 0.8, 0.45, 0.4, true, 12},
};

}  // namespace

const MakingProcess* MakingProcesses::table() { return processes; }

int MakingProcesses::count() { return static_cast<int>(sizeof processes / sizeof processes[0]); }

int MakingProcesses::byOption(const std::string& option) {
    for (int p = 0; p < count(); ++p)
        if (option == processes[p].option) return p;
    return -1;
}
