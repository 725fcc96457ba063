#pragma once
// The facts of a band that every rule of its process passes: a wall of 1.6 mm at 10°, 5 mm
// high, 2 mm thick, laid on a first layer 2 mm wide, in the process's own material, of the
// volume given. A test changes the one fact it is about.

#include "ring/MakingProcess.h"
#include "ring/Metals.h"
#include "ring/RingVerdict.h"

inline VerdictFacts wellMadeFacts(int process, double volume) {
    VerdictFacts f;
    f.process = &MakingProcesses::table()[process];
    f.metal = &Metals::table()[f.process->defaultMaterial];
    f.wallFound = true;
    f.wall = 1.6;
    f.wallAngle = 10;
    f.bandHeight = 5;
    f.bandThickness = 2;
    f.volume = volume;
    f.laid = true;
    f.firstLayerWidth = 2;
    return f;
}
