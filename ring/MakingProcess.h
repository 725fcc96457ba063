#pragma once
// The ways a ring is made, with the rules their makers publish as typical: the thinnest wall,
// the finest detail an inscription's strokes may have and how deep letters must go to survive
// finishing, whether it is printed (and so lies on a bed) and what it is made of by default.
// Each figure's source is beside it in MakingProcess.cpp. Data only.

#include <string>

struct MakingProcess {
    const char* name;      // as "made by:" lists it and the verdict begins: "cast in metal"
    const char* option;    // as --process takes it: "cast"
    double thinnestWall;   // mm, through the metal where it is thinnest
    double finestStroke;   // mm: the narrowest stroke of an inscription that survives
    double shallowestCut;  // mm: letters shallower than this are lost to finishing
    bool printed;          // laid on a printer's bed
    int defaultMaterial;   // a row of Metals
    // mm: the least width of the first layer a printer lays straight on its bed, across the band
    // where the first layer is widest; 0 for a process that builds the ring on supports or casts it.
    double narrowestFirstLayer;
};

class MakingProcesses {
public:
    static const MakingProcess* table();
    static int count();
    static int cast() { return 0; }
    static int byOption(const std::string& option);
};
